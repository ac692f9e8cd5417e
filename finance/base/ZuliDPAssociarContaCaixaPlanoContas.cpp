/*
 * Lists the cash accounts whose CODIGOCAIXAPLANO is null, checks the chart account picked for each
 * and writes the picks to CAIXACONTA. CarregarContasCaixa fills the in-memory grid, DefinirConta
 * puts an account in the current row, and ValidarContaPlano checks it against KUXCONTA,
 * KUXCFGCONTA and the bank data. Executar finishes a row still being edited, asks for confirmation
 * and hands the grid to GravarAssociacoes. The grid is the state these methods share, so it has to
 * be loaded before an account is chosen or the process is run.
 */
#include "ZuliDPAssociarContaCaixaPlanoContas.h"
#include "ZuliPkPbMenus.h"

#include <platform/db.h>
#include <platform/dialogs.h>
#include <platform/error.h>
#include <platform/finance/texts.h>
#include <platform/modules.h>
#include <platform/registry.h>

using namespace platform;
using kux::TKuxListDescricao;

namespace {

// The position is the leading digit less one: digit 3 reads index 2, TIPOGRUPO3. Inserting or
// reordering names here would read another group's type.
const char* const ColunasTipoGrupo[] = {"TIPOGRUPO1", "TIPOGRUPO2", "TIPOGRUPO3", "TIPOGRUPO4", "TIPOGRUPO5",
                                        "TIPOGRUPO6", "TIPOGRUPO7", "TIPOGRUPO8", "TIPOGRUPO9"};

QString d(int modalidade) { return TKuxListDescricao::DescricaoModalidadeConta(modalidade); }

}  // namespace

TZuliDPAssociarContaCaixaPlanoContas::TZuliDPAssociarContaCaixaPlanoContas(QObject* parent)
    : TnDMPowerParamGrid(parent) {
  FNaoCriarTrans = true;  // the write has a transaction of its own
  nClientDataSet.setFieldDefs({
      {.name = "CodigoCaixaConta", .type = FieldType::Integer, .label = "Conta Caixa", .readOnly = true},
      {.name = "DESCRCAIXACONTA", .type = FieldType::String, .size = 50, .label = "Descrição", .readOnly = true},
      {.name = "CodigoConta", .type = FieldType::Integer, .label = "Conta"},
      {.name = "DESCRCONTA", .type = FieldType::String, .size = 100, .label = "Descrição Conta", .readOnly = true},
  });
  nClientDataSet.createDataSet();
}

void TZuliDPAssociarContaCaixaPlanoContas::DataModuleCreate() {
  TnDMPowerParamGrid::DataModuleCreate();
  FExecutado = false;
}

// The grid is emptied first, so a second call does not double the rows. Accounts associated since
// the last load drop out, because the query takes just those with a null CODIGOCAIXAPLANO.
void TZuliDPAssociarContaCaixaPlanoContas::CarregarContasCaixa() {
  nClientDataSet.emptyDataSet();
  auto contas =
      nDMConexao().ExecuteQueryView(QStringLiteral("SELECT CODIGOCAIXACONTA, DESCRCAIXACONTA FROM CAIXACONTA WHERE "
                                                   "CODIGOCAIXAPLANO IS NULL ORDER BY CODIGOCAIXACONTA"));
  for (contas->first(); !contas->eof(); contas->next()) {
    nClientDataSet.append();
    nClientDataSet["CodigoCaixaConta"].setValue(contas->field(0).value());
    nClientDataSet["DESCRCAIXACONTA"].setValue(contas->field(1).value());
    nClientDataSet.post();
  }
  nClientDataSet.first();
}

// Modality 4 needs bank data, 1 to 3 need its absence. So modality 4 with temDadosBancarios true
// returns an empty text, while modality 2 with it true returns a refusal that points to modality
// 4.
QString TZuliDPAssociarContaCaixaPlanoContas::ValidarModalidade(int conta, int modalidade, bool temDadosBancarios) {
  const QString inicio = QStringLiteral("A conta %1 tem modalidade \"%2\"").arg(conta).arg(d(modalidade));
  const QString botao =
      QStringLiteral("Para realizar a configuração da modalidade das contas, utilize o botão Plano Receita/Despesa");
  if (modalidade == 4)
    return temDadosBancarios
               ? QString()
               : inicio +
                     QStringLiteral(
                         " e não pode ser associada a uma conta caixa que não possui informações bancárias. "
                         "Utilize uma conta com modalidade \"%1\" ou \"%2\". \r\n")
                         .arg(d(1), d(3)) +
                     botao;
  if (modalidade >= 1 && modalidade <= 3)
    return !temDadosBancarios ? QString()
                              : inicio +
                                    QStringLiteral(
                                        " e não pode ser associada a uma conta caixa que possui informações bancárias. "
                                        "Utilize uma conta com modalidade \"%1\". \r\n")
                                        .arg(d(4)) +
                                    botao;
  // Reached by a value outside 1 to 4, such as the 0 that a null MODALIDADECONTA turns into; bank
  // data makes no difference here.
  return inicio + QStringLiteral(".\r\nA modalidade dever ser: %1, %2, %3 ou %4.\r\n").arg(d(1), d(2), d(3), d(4)) +
         QStringLiteral("Utilize o botão Plano Receita/Despesa para realizar a configuração da modalidade das contas");
}

// Works on the current row and leaves quietly when no account is filled in; GravarAssociacoes is
// what refuses the blank. The tests run in order: analytic account, asset group, then modality
// against the bank data. DESCRCONTA is filled only once they have passed.
void TZuliDPAssociarContaCaixaPlanoContas::ValidarContaPlano() {
  Field& conta = nClientDataSet["CodigoConta"];
  if (conta.isNull()) return;
  const int codigo = conta.asInteger();
  const QString caixa = nClientDataSet["CodigoCaixaConta"].asString();
  const QVariantList lida = nDMSQLDataSet()
                                .PegarValorCampo(QStringLiteral("KUXCONTA"),
                                                 QStringLiteral("TIPOCONTA, CLASSIFCONTA, MODALIDADECONTA, DESCRCONTA"),
                                                 QStringLiteral("CODIGOCONTA = ?"), {codigo})
                                .toList();
  // A code that KUXCONTA lacks also ends here: the missing value reads as 0, which is not 2.
  if (lida.value(0).toInt() != 2) {
    conta.clear();
    throw Error(QStringLiteral("A conta %1, associada à conta caixa %2, não é analítica").arg(codigo).arg(caixa));
  }
  // The group's column comes from the fixed list; a classification that does
  // not start with 1-9 has no configured group.
  const QString grupo = lida.value(1).toString().trimmed().left(1);
  // digitValue gives -1 for a character that is not a digit, so the range test below keeps it away
  // from the array. A classification "1.1.01" gives 1 and reads TIPOGRUPO1.
  const int digito = grupo.isEmpty() ? 0 : grupo.at(0).digitValue();
  const QVariant tipo = digito >= 1 && digito <= 9
                            ? nDMSQLDataSet().PegarValorCampo(QStringLiteral("KUXCFGCONTA"),
                                                              QString::fromLatin1(ColunasTipoGrupo[digito - 1]), {})
                            : QVariant();
  // A group without a configured type stays null, reads as 0 and is refused like a group of
  // another type.
  if (tipo.toInt() != 1) {
    conta.clear();
    throw Error(QStringLiteral("A conta %1, associada à conta caixa %2%3 não pertence a um grupo do tipo ATIVO")
                    .arg(codigo)
                    .arg(caixa, caixa.isEmpty() ? QString() : QStringLiteral(",")));
  }
  const QVariantList banco =
      nDMSQLDataSet()
          .PegarValorCampo(QStringLiteral("CAIXACONTA"), QStringLiteral("CODIGOBANCO, NUMEROAGENCIA, NUMEROCONTA"),
                           QStringLiteral("CODIGOCAIXACONTA = ?"), {caixa.toInt()})
          .toList();
  // One positive value among bank, agency and account number is enough to count as bank data;
  // nulls read as 0.
  const bool temDados =
      banco.value(0).toLongLong() > 0 || banco.value(1).toLongLong() > 0 || banco.value(2).toLongLong() > 0;
  const QString erro = ValidarModalidade(codigo, lida.value(2).toInt(), temDados);
  if (!erro.isEmpty()) throw Error(erro);
  nClientDataSet["DESCRCONTA"].setValue(lida.value(3));
}

void TZuliDPAssociarContaCaixaPlanoContas::DefinirConta(const QVariant& codigoConta) {
  if (nClientDataSet.isEmpty()) return;
  // Setting a field needs edit or insert state; a row already being edited goes on as it is.
  if (nClientDataSet.state() == DataSetState::Browse) nClientDataSet.edit();
  nClientDataSet["CodigoConta"].setValue(codigoConta);
  // The old description must not stay beside a new code. ValidarContaPlano writes the new one, and
  // with a null code it stays blank.
  nClientDataSet["DESCRCONTA"].clear();
  ValidarContaPlano();
  nClientDataSet.post();
}

void TZuliDPAssociarContaCaixaPlanoContas::GravarAssociacoes() {
  if (nClientDataSet.isEmpty()) return;
  {
    // One row without an account throws before the commit, so the updates already made in this
    // loop are not kept either.
    TransactionGuard guarda;
    for (nClientDataSet.first(); !nClientDataSet.eof(); nClientDataSet.next()) {
      const Field& conta = nClientDataSet["CodigoConta"];
      if (conta.isNull())
        throw Error(QStringLiteral("Você deve informar um plano de conta para a conta caixa ") +
                    nClientDataSet["CodigoCaixaConta"].asString());
      nDMConexao().ExecuteDirect(
          QStringLiteral("UPDATE CAIXACONTA SET CODIGOCAIXAPLANO = ? WHERE CODIGOCAIXACONTA = ?"),
          {conta.asInteger(), nClientDataSet["CodigoCaixaConta"].asInteger()});
    }
    guarda.commit();
  }
  Ndialogs::nMessageDlg(QStringLiteral("Contas Caixa atualizadas com sucesso!"), DlgKind::Information,
                        {QStringLiteral("OK")});
}

void TZuliDPAssociarContaCaixaPlanoContas::Executar() {
  TnDMPowerParamGrid::Executar();
  // A row the user is still typing in has not been through DefinirConta, so it is checked and
  // posted here before the question is asked.
  if (nClientDataSet.state() != DataSetState::Browse) {
    ValidarContaPlano();
    nClientDataSet.post();
  }
  // Any answer but the first button, index 0, aborts before anything is written, and FExecutado
  // stays false.
  if (Ndialogs::nMessageDlg(QStringLiteral("As contas caixa abaixo serão atualizadas. Deseja continuar?"),
                            DlgKind::Confirmation) != 0)
    throw EAbort();
  GravarAssociacoes();
  FExecutado = true;
}

// The financial conversion opens this process by the registered name, so renaming it here means
// changing that call too.
static const ClassRegistrar registro(ClasseOculta("TZuliDPAssociarContaCaixaPlanoContas", "DP",
                                                  fabrica<TZuliDPAssociarContaCaixaPlanoContas>,
                                                  {.category = ZuliPkPbMenu::Cadastros00,
                                                   .caption = "Associar Contas Caixa com Planos Contas",
                                                   .modules = {Modulo::Zuli, Modulo::nKux}},
                                                  "TZuliDMCaixaConta"));
