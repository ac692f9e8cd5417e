#pragma once
// The result file system 21 gives back for an uploaded batch: one detail "2"
// of 947 characters per NFS-e issued, other records passed over. A detail
// that cannot be read refuses the whole file, naming its line.
#include <platform/nfse.h>

#include "ZuliRegistroFixo.h"

namespace zuli::nfse::texto::sp0563 {

using A = Ajuste;
// clang-format off
inline const QList<CampoFixo> kResultado = {
    {1, 1, 1, A::Exato},              // TIPOREGISTRO
    {2, 2, 8, A::BrancosDireita},     // SEQUENCIA1
    {3, 10, 8, A::BrancosDireita},    // NFSENUMERO
    {4, 18, 14, A::Exato},            // NFSEDATAEMISSAO, yyyyMMddHHmmss
    {5, 32, 8, A::BrancosDireita},    // NFSECODIGOVERIF
    {6, 40, 5, A::BrancosDireita},    // SEQUENCIA2
    {7, 45, 5, A::BrancosDireita},    // SERIENS
    {8, 50, 12, A::BrancosDireita},   // NUMERONS
    {9, 62, 16, A::BrancosDireita},   // SEQUENCIA3
    {10, 78, 1, A::Exato},            // NFSESTATUS: c for a cancelled one
    {11, 79, 869, A::BrancosDireita}, // SEQUENCIA4
};
// clang-format on

class TImporterFlifeNfseSP0563 {
 public:
  explicit TImporterFlifeNfseSP0563(int codigoEscrit) : FCodigoEscrit(codigoEscrit) {}
  // The details of the text, in file order; raises naming the first line that cannot be read.
  platform::TNFSeGeradaArray Ler(const QByteArray& conteudo) const;

 private:
  int FCodigoEscrit;
};

}  // namespace zuli::nfse::texto::sp0563
