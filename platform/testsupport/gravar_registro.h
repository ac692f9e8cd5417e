#pragma once
// Posts a register's row and applies it, catching the refusal:
//
//   EXPECT_EQ(platform::test::Gravar(dm).mensagem, "O campo ... não pode ser nulo!");
#include <platform/register.h>

#include <functional>

namespace platform::test {

struct Gravacao {
  QString campo;     // the field an EnField named; empty for any other refusal
  QString mensagem;  // empty: posted and applied; "não gravado": the apply failed
};

// What the row does after a refusal: cancelled, or kept in edit for the
// test to put right and post again.
enum class AposRecusa { Cancelar, Manter };

// Runs preencher (when given) and posts; a refusal of either is caught, the
// apply runs only after a post that went through.
Gravacao Gravar(TnDMClientDataSet& dm, AposRecusa apos = AposRecusa::Cancelar,
                const std::function<void(Dataset&)>& preencher = {});

}  // namespace platform::test
