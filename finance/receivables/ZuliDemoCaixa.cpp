// The demo office's cash entries: one receiving money from the second client,
// left for the user to settle the client's open instalments from it, and one
// paying an office expense broken into an item.
#include <platform/db.h>
#include <platform/decimal.h>
#include <platform/demo.h>
#include <platform/registry.h>

#include <QDate>

#include "ZuliDMCaixaItem.h"

using namespace platform;

namespace {

QVariant D(const char* v) { return Decimal::fromString(QString::fromLatin1(v)).toVariant(); }
constexpr int Recebimento = 1, Pagamento = 2;

// The client the demo's instalment invoice is for: its instalments are written later, open.
QVariant SegundoCliente() {
  const auto linha = nDMConexao().PrimeiraLinha(
      QStringLiteral("select first 1 skip 1 CODIGOCLIENTE from CLIENTE order by CODIGOCLIENTE"));
  return linha ? linha->value(0) : QVariant();
}

int GravarCaixas() {
  TnDMConexao& con = nDMConexao();
  const QVariant cliente = SegundoCliente();
  if (cliente.isNull() || !FindClassInfo(QStringLiteral("TZuliDMCaixa")) ||
      !con.PrimeiraLinha(QStringLiteral("select 1 from CAIXACONTA where CODIGOCAIXACONTA = 1")))
    return 0;
  const auto gravar = [](int seq, int tipo, const QVariant& cliente, const char* valor, const char* historico) {
    return GravarDemo(QStringLiteral("TZuliDMCaixa"), {{QStringLiteral("CODIGOESCRIT"), 1},
                                                       {QStringLiteral("SEQLCTO"), seq},
                                                       {QStringLiteral("DATALCTO"), QDate(2024, 3, 10)},
                                                       {QStringLiteral("TIPOLCTO"), tipo},
                                                       {QStringLiteral("CODIGOCLIENTE"), cliente},
                                                       {QStringLiteral("CODIGOCAIXACONTA"), 1},
                                                       {QStringLiteral("CODIGOCAIXAPLANO"), 10},
                                                       {QStringLiteral("VALORLCTO"), D(valor)},
                                                       {QStringLiteral("HISTORICOLCTO"), QString::fromUtf8(historico)}})
               ? 1
               : 0;
  };
  return gravar(Recebimento, 1, cliente, "320.00", "Recebimento de parcela do cliente") +
         gravar(Pagamento, 2, QVariant(), "150.00", "Despesa do escritório com cartório");
}

// The expense's item, through the cash items as the screen writes it.
int GravarItemPagamento() {
  TnDMConexao& con = nDMConexao();
  if (!con.PrimeiraLinha(QStringLiteral("select 1 from CAIXA where CODIGOESCRIT = 1 and SEQLCTO = ?"), {Pagamento}) ||
      con.PrimeiraLinha(QStringLiteral("select 1 from CAIXAITEM where CODIGOESCRIT = 1 and SEQLCTO = ?"),
                        {Pagamento}) ||
      !con.PrimeiraLinha(QStringLiteral("select 1 from SERVICOESCRIT where CODIGOSERVICOESCRIT = 1")))
    return 0;
  DMPtr<TZuliDMCaixaItem> itens = CriarDMNovoAs<TZuliDMCaixaItem>(QStringLiteral("TZuliDMCaixaItem"));
  itens->Abrir();
  itens->CarregarCaixa(1, Pagamento);
  Dataset& ds = itens->nClientDataSet;
  ds.append();
  ds["CODIGOESCRIT"].setValue(1);
  ds["SEQLCTO"].setValue(Pagamento);
  ds["CODIGOSERVICOESCRIT"].setValue(1);
  ds["VALORCAIXAITEM"].setValue(D("150.00"));
  ds["SITANTECIPACAO"].setValue(3);
  itens->Gravar();
  return 1;
}

const DemoStep passoCaixas{48, QStringLiteral("Lançamentos de caixa de recebimento e de pagamento"), GravarCaixas};
const DemoStep passoItens{49, QStringLiteral("Item do lançamento de caixa de pagamento"), GravarItemPagamento};

}  // namespace
