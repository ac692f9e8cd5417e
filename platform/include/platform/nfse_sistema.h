#pragma once
// Which NFS-e system serves an office: the one set on the municipality of the
// office's establishment. Kept in the framework: ZuliPk and ZuliPkPb both ask it.

namespace platform {

// 0 when the municipality has none, or the office, its establishment or the
// municipality is missing.
int PegarSistemaNFSeEscritorio(int codigoEscrit);

}  // namespace platform
