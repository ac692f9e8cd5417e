// The demo office's cash accounts gain the agreement numbers and assignor
// codes their banks number titles with, so that a remittance can run.
#include <platform/demo.h>
#include <platform/error.h>
#include <platform/register.h>
#include <platform/registry.h>

using namespace platform;

namespace {

int GravarConvenios() {
  struct Conta {
    int codigo;
    const char* convenio;
    const char* cedente;
  };
  // BB: a seven-digit agreement; CEF: the six-digit SIGCB code; the others
  // the account and digit, as each bank writes its assignor code.
  const Conta contas[] = {
      {1, "1234567", "00123456-7"},
      {2, "123456", "123456"},
      {3, "4567890", "0445566-1"},
      {4, "98765", "98765-4"},
  };
  auto cadastro = CriarDMNovoAs<TnDMClientDataSet>(QStringLiteral("TZuliDMCaixaConta"));
  int n = 0;
  for (const Conta& c : contas) {
    cadastro->AbrirCondicao(QStringLiteral("T_T.CODIGOCAIXACONTA = ? and T_T.NUMEROCONVENIO is null"), {c.codigo});
    Dataset& ds = cadastro->nClientDataSet;
    if (ds.isEmpty()) continue;
    ds.edit();
    ds[QStringLiteral("NUMEROCONVENIO")].setValue(QString::fromLatin1(c.convenio));
    ds[QStringLiteral("NUMEROCONVENIOREMESSA")].setValue(QString::fromLatin1(c.convenio));
    ds[QStringLiteral("CODIGOCEDENTE")].setValue(QString::fromLatin1(c.cedente));
    if (ds[QStringLiteral("NUMEROARQREM")].isNull()) ds[QStringLiteral("NUMEROARQREM")].setValue(1);
    ds.post();
    if (cadastro->ApplyUpdates(0) > 0)
      throw Error(QStringLiteral("Conta caixa %1 não gravada com o seu convênio.").arg(c.codigo));
    ++n;
  }
  return n;
}

const DemoStep passo{46, QStringLiteral("Convênios das contas caixa"), GravarConvenios};

}  // namespace
