/*
 * Walks the cost centre tree of the managerial trial balance, works out for each account balance
 * the side that clears it, and writes the collected items as numbered rows. ValidarDado has to run
 * before Executar in both classes, as ValidarComum fills the office and date that Executar uses.
 * The items stay in memory until SalvarLancamentosZeramento writes them in one transaction; the
 * cancellation deletes the rows of that office and date.
 */
#include "KuxDPZeramentoSaldoGer.h"
#include "KuxPkPbMenus.h"

#include <platform/dialogs.h>
#include <platform/error.h>
#include <platform/finance_model.h>
#include <platform/messages.h>
#include <platform/modules.h>
#include <platform/registry.h>
#include <platform/session.h>

#include <functional>

using namespace platform;

namespace kux {

// The sign is lost here, so the movement type must be worked out from the signed balance
// beforehand: -120 is stored as 120.
void TnZeramentoGer::AddItem(qint64 centro, int conta, int tipoMovimento, const Decimal& valor) {
  FItens.push_back({centro, conta, tipoMovimento, valor.abs()});
}

int TnZeramentoGer::SalvarLancamentosZeramento(TnDMConexao& conexao) {
  // The commit follows the last insert, so an insert that throws leaves before it. seq ends as the
  // row count, 0 for an empty list, and starts over at the next call.
  TransactionGuard transacao(conexao);
  int seq = 0;
  for (const Item& i : FItens)
    conexao.ExecuteDirect(
        QStringLiteral("insert into KUXZERAMENTOGER (CODIGOESCRIT, DATAZERAGER, SEQZERAGER, CODIGOCENTROCUSTO,"
                       " CODIGOCONTA, TIPOMOVCAIXA, VALOR) values (?, ?, ?, ?, ?, ?, ?)"),
        {FCodigoEscrit, FData, ++seq, i.CodigoCentroCusto, i.CodigoConta, i.TipoMovimento,
         QVariant::fromValue(i.Valor)});
  transacao.commit();
  return seq;
}

}  // namespace kux

void TnKuxDPZeramentoSaldoGer::ValidarComum(const char* pergunta) {
  TnKuxDPZeramento::ValidarDado();
  if (Ndialogs::nMessageDlg(Vdconsts::text(pergunta), DlgKind::Confirmation,
                            {QStringLiteral("Sim"), QStringLiteral("Não")}) != 0)
    throw EAbort();
  LerEscritorioEData();
  const QVariant inicio =
      nDMSQLDataSet().PegarValorCampo(QStringLiteral("KUXCFGFINANCEIRO"), QStringLiteral("DATAINICIOUTILKUX"),
                                      QStringLiteral("CODIGOESCRIT = ?"), {FCodigoEscrit});
  // A null or absent start of use sets no limit. With a start of 1 March, 28 February is refused
  // and 1 March itself passes.
  if (inicio.toDate().isValid() && inicio.toDate() > FDataBase)
    throw EnParam(QStringLiteral("pDataBase"), Vdconsts::text("KuxSZeramentoGerAntesInicio"));
}

void TnKuxDPZeramentoSaldoGer::ValidarDado() {
  ValidarComum("KuxSZeramentoConfirma");
  if (nDMSQLDataSet().PegarTemRegistro(QStringLiteral("KUXZERAMENTOGER"), QStringLiteral("SEQZERAGER"),
                                       QStringLiteral("CODIGOESCRIT = ? and DATAZERAGER = ?"),
                                       {FCodigoEscrit, FDataBase}))
    throw EnParam(QStringLiteral("pDataBase"), Vdconsts::text("KuxSZeramentoJaRealizado"));
}

int TnKuxDPZeramentoSaldoGer::TipoMovimento(const QString& classifCentro, const Decimal& valor,
                                            const QVariantList& naturezas) {
  // "5.02" picks the fifth nature; an empty classification, a letter or a leading 0 picks the
  // first.
  const int digito = classifCentro.isEmpty() ? -1 : classifCentro.at(0).digitValue();
  const int grupo = digito >= 1 && digito <= 9 ? digito : 1;
  // Outside the list, value() gives an invalid QVariant, which reads as 0 and takes the second
  // branch. Under nature 1, 250 is credited and -250 debited; otherwise the sides swap. A balance
  // of 0 is credited in both cases, hence >= here and > below.
  if (naturezas.value(grupo - 1).toInt() == 1) return valor >= Decimal(0) ? kux::MovCredito : kux::MovDebito;
  return valor > Decimal(0) ? kux::MovDebito : kux::MovCredito;
}

void TnKuxDPZeramentoSaldoGer::Executar() {
  TnKuxDPZeramento::Executar();
  kux::TnBalancete balancete(FCodigoEscrit, FDataBase);
  balancete.ProcessarDados();
  QVariantList naturezas;
  {
    QSqlQuery q = nDMConexao().ExecuteQuery(QStringLiteral(
        "select first 1 NATURGRUPO1, NATURGRUPO2, NATURGRUPO3, NATURGRUPO4, NATURGRUPO5, NATURGRUPO6, NATURGRUPO7,"
        " NATURGRUPO8, NATURGRUPO9 from KUXCFGCENTROCUSTO"));
    // With no configuration row the list stays empty, and TipoMovimento then treats all groups as
    // not being of nature 1.
    if (q.next())
      for (int i = 0; i < 9; ++i) naturezas << q.value(i);
  }
  kux::TnZeramentoGer zeramento(FCodigoEscrit, FDataBase);
  TnFraProgresso& progresso = GetProgresso();
  progresso.MostrarSimples();
  // A std::function, since the lambda calls itself for the children and a plain auto variable
  // cannot be used in its own initializer.
  const std::function<void(const kux::TnBalancete::NoCentroCusto&)> processar =
      [&](const kux::TnBalancete::NoCentroCusto& no) {
        const QString texto = QStringLiteral("Gerando zeramento centro de custo %1").arg(no.Codigo);
        progresso.IncProgressoTotal(texto);
        for (const auto& item : balancete.RetornaListaAnalitica(no.Codigo)) {
          progresso.IncProgressoParcial(texto + QStringLiteral(" conta %1").arg(item.CodigoConta));
          zeramento.AddItem(item.CodigoCentroCusto, item.CodigoConta,
                            TipoMovimento(no.Classificacao, item.Valor, naturezas), item.Valor);
        }
        for (const auto* filho : no.Filhos) processar(*filho);
      };
  for (const auto* raiz : balancete.Raizes()) processar(*raiz);
  progresso.Ocultar();
  if (zeramento.Itens().empty()) throw Error(Vdconsts::text("KuxSZeramentoSemLancamentos"));
  const int n = zeramento.SalvarLancamentosZeramento();
  Msg(TnTipoMensagem::ntMsgConfirmacao, Vdconsts::text("KuxSZeramentoGerSucesso", n));
}

// Leaves out the parent's check for existing rows, which would refuse exactly when there is
// something to cancel.
void TnKuxDPCancelarZeramentoSaldoGer::ValidarDado() { ValidarComum("KuxSZeramentoGerConfirmaCancelar"); }

void TnKuxDPCancelarZeramentoSaldoGer::Executar() {
  // Goes past the parent's Executar, which would generate a zeroing instead.
  TnKuxDPZeramento::Executar();
  const int n = nDMConexao().ExecuteDirect(
      QStringLiteral("delete from KUXZERAMENTOGER where DATAZERAGER = ? and CODIGOESCRIT = ?"),
      {FDataBase, FCodigoEscrit});
  if (n == 0) throw Error(Vdconsts::text("KuxSZeramentoNaoEncontrado"));
  Msg(TnTipoMensagem::ntMsgConfirmacao, Vdconsts::text("KuxSZeramentoCancelado", n));
}

static const ClassRegistrar registroZeramento{{
    .name = "TnKuxDPZeramentoSaldoGer",
    .kind = "DP",
    .create = fabrica<TnKuxDPZeramentoSaldoGer>,
    .menus = {{.category = KuxPkPbMenu::Utilitarios05_Zeramento03,
               .caption = "Zeramento dos Saldos Gerenciais",
               .index = 20,
               .modules = {Modulo::Zuli, Modulo::nKux}}},
}};

static const ClassRegistrar registroCancelamento{{
    .name = "TnKuxDPCancelarZeramentoSaldoGer",
    .kind = "DP",
    .create = fabrica<TnKuxDPCancelarZeramentoSaldoGer>,
    .menus = {{.category = KuxPkPbMenu::Utilitarios05_Zeramento03,
               .caption = "Cancelar Zeramento dos Saldos Gerenciais",
               .index = 20,
               .modules = {Modulo::Zuli, Modulo::nKux}}},
}};
