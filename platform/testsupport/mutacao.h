#pragma once
// Mangled copies of a valid input, for the tests of every reader of outside
// files (CSV imports, bank returns, web service answers, tax tables): cut
// short, bytes flipped, quotes, separators, NULs and line breaks inserted,
// lines doubled. Seeded, so that a failing copy is made again by its number,
// and bounded in count and in time.
//
//   const int lidas = platform::test::LerMutacoes(valido, {}, [&](const QByteArray& copia) {
//     ... read `copia`: accepted or refused by name, never a crash ...
//   });
#include <QByteArray>
#include <functional>

namespace platform::test {

struct LimitesMutacao {
  quint32 semente = 20240115;
  int maximo = 3000;     // copies at most
  int limiteMs = 10000;  // and for no longer than this
};

// Copy `numero` of `valido` under `semente`: one to three of the changes above.
QByteArray Mutacao(const QByteArray& valido, quint32 semente, int numero);

// Calls `ler` on copies of `valido`, the first one unchanged, each under a
// SCOPED_TRACE that shows its number and text; stops at the first failure,
// at `maximo` copies or after `limiteMs`. Returns how many copies were read.
int LerMutacoes(const QByteArray& valido, const LimitesMutacao& limites,
                const std::function<void(const QByteArray& copia)>& ler);

}  // namespace platform::test
