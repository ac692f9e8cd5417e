// The demo office's receipts: a part of an instalment invoice typed on the
// register, and a whole invoice with interest received through the variant
// that the bank return drives, settled in the cash.
#include <platform/db.h>
#include <platform/decimal.h>
#include <platform/demo.h>
#include <platform/registry.h>
#include <platform/schema.h>

#include <QDate>
#include <algorithm>

#include "ZuliDMContaRecebida.h"

using namespace platform;

namespace {

QVariant D(const char* v) { return Decimal::fromString(QString::fromLatin1(v)).toVariant(); }

// Interest and discount accounts of the demo chart, and the office's receipt plans on them.
int GravarPlanosRecebimento() {
  TnDMConexao& con = nDMConexao();
  if (!TabelaExiste(con, QStringLiteral("KUXCONTA")) ||
      !con.ExecuteQuery(QStringLiteral("select 1 from KUXCONTA where CODIGOCONTA = 10")).next() ||
      !con.ExecuteQuery(QStringLiteral("select 1 from CFGESCRITORIO where CODIGOESCRIT = 1")).next())
    return 0;
  int n = 0;
  const struct {
    int codigo;
    const char* classif;
    const char* descricao;
    int natureza;
  } contas[] = {{15, "3.01.002", "Juros Recebidos", -1}, {16, "4.01.003", "Descontos Concedidos", 1}};
  for (const auto& c : contas)
    if (!con.ExecuteQuery(QStringLiteral("select 1 from KUXCONTA where CODIGOCONTA = ?"), {c.codigo}).next())
      n += con.ExecuteDirect(QStringLiteral("insert into KUXCONTA (CODIGOCONTA, TIPOCONTA, CLASSIFCONTA, DESCRCONTA,"
                                            " NATURSALDO, MODALIDADECONTA) values (?, 2, ?, ?, ?, 0)"),
                             {c.codigo, QString::fromLatin1(c.classif), QString::fromUtf8(c.descricao), c.natureza});
  n +=
      con.ExecuteDirect(QStringLiteral("update CFGESCRITORIO set CODIGOCAIXAPLANORCTOJURO = 15,"
                                       " CODIGOCAIXAPLANORCTODCTO = 16 where CODIGOESCRIT = 1 and"
                                       " CODIGOCAIXAPLANORCTOJURO is null and CODIGOCAIXAPLANORCTODCTO is null"));
  // The settlement books on the office's financial settings.
  if (TabelaExiste(con, QStringLiteral("KUXCFGFINANCEIRO")) &&
      !con.ExecuteQuery(QStringLiteral("select 1 from KUXCFGFINANCEIRO where CODIGOESCRIT = 1")).next())
    n += con.ExecuteDirect(QStringLiteral("insert into KUXCFGFINANCEIRO (CODIGOESCRIT, CONTABILIZA) values (1, '0')"));
  return n;
}

// The demo chart's analytic account of the first description it holds, else
// a new one of the last, numbered past the codes the other demo steps take.
int ContaAnalitica(TnDMConexao& con, const QString& grupo, const QStringList& descricoes, int natureza) {
  for (const QString& d : descricoes)
    if (auto l = con.PrimeiraLinha(QStringLiteral("select first 1 CODIGOCONTA from KUXCONTA where TIPOCONTA = 2 and"
                                                  " DESCRCONTA = ? order by CODIGOCONTA"),
                                   {d}))
      return l->value(0).toInt();
  const int codigo = std::max(
      50,
      con.PrimeiraLinha(QStringLiteral("select coalesce(max(CODIGOCONTA), 0) + 1 from KUXCONTA"))->value(0).toInt());
  con.ExecuteDirect(
      QStringLiteral("insert into KUXCONTA (CODIGOCONTA, TIPOCONTA, CLASSIFCONTA, DESCRCONTA,"
                     " NATURSALDO, MODALIDADECONTA) values (?, 2, ?, ?, ?, 0)"),
      {codigo, QStringLiteral("%1.%2").arg(grupo).arg(codigo, 3, 10, QLatin1Char('0')), descricoes.last(), natureza});
  return codigo;
}

// The fine and fee accounts of the office's receipt plans: with all four set,
// "Ajustar Recebimentos" settles the demo's receipts in the cash.
int GravarPlanosMultaTarifa() {
  TnDMConexao& con = nDMConexao();
  if (!TabelaExiste(con, QStringLiteral("KUXCONTA")) ||
      !con.ExecuteQuery(QStringLiteral("select 1 from KUXCONTA where CODIGOCONTA = 10")).next())
    return 0;
  const auto cfg = con.PrimeiraLinha(
      QStringLiteral("select CODIGOCAIXAPLANORCTOMULTA, CODIGOCAIXAPLANORCTOTARIFA from CFGESCRITORIO where"
                     " CODIGOESCRIT = 1"));
  if (!cfg || (!cfg->value(0).isNull() && !cfg->value(1).isNull())) return 0;
  int n = 0;
  if (cfg->value(0).isNull())
    n += con.ExecuteDirect(
        QStringLiteral("update CFGESCRITORIO set CODIGOCAIXAPLANORCTOMULTA = ? where CODIGOESCRIT = 1"),
        {ContaAnalitica(con, QStringLiteral("3.01"),
                        {QStringLiteral("Juros e Multas Recebidos"), QStringLiteral("Multas Recebidas")}, -1)});
  if (cfg->value(1).isNull())
    n += con.ExecuteDirect(
        QStringLiteral("update CFGESCRITORIO set CODIGOCAIXAPLANORCTOTARIFA = ? where CODIGOESCRIT = 1"),
        {ContaAnalitica(con, QStringLiteral("4.01"),
                        {QStringLiteral("Tarifas Bancárias"), QStringLiteral("Despesas Bancárias")}, 1)});
  return n;
}

// Two fees of the demo month left open past their due dates: the collective
// receipt and the interest on open notes list them, and the receipts the
// collective writes (not settled in the cash) are the ones "Ajustar
// Recebimentos" then settles.
int GravarVencidasDoMes() {
  TnDMConexao& con = nDMConexao();
  if (!con.PrimeiraLinha(QStringLiteral("select 1 from ESCRITORIO where CODIGOESCRIT = 1")) ||
      !con.PrimeiraLinha(QStringLiteral("select 1 from CAIXACONTA where CODIGOCAIXACONTA = 1")) ||
      !con.PrimeiraLinha(QStringLiteral("select 1 from KUXCONTA where CODIGOCONTA = 10")))
    return 0;
  const auto cliente = con.PrimeiraLinha(
      QStringLiteral("select first 1 C.CODIGOCLIENTE from CLIENTE C order by iif(exists(select 1 from"
                     " SERVICOCONTRATO S where S.CODIGOESCRIT = 1 and S.CODIGOCLIENTE = C.CODIGOCLIENTE), 0, 1),"
                     " C.CODIGOCLIENTE"));
  if (!cliente) return 0;
  const struct {
    const char* documento;
    QDate vcto;
    const char* valor;
  } parcelas[] = {{"D1226-1", {2026, 12, 10}, "480.00"}, {"D1226-2", {2026, 12, 15}, "520.00"}};
  int n = 0;
  for (const auto& p : parcelas) {
    if (con.PrimeiraLinha(QStringLiteral("select 1 from CONTARECEBER where CODIGOESCRIT = 1 and NUMERODCTOCR = ?"),
                          {QString::fromLatin1(p.documento)}))
      continue;
    n += con.ExecuteDirect(
        QStringLiteral("insert into CONTARECEBER (CODIGOESCRIT, NUMERODCTOCR, CODIGOCLIENTE, DATAEMISSAOCR,"
                       " DATAVCTOCR, VALORCR, STATUSCR, CODIGOCAIXAPLANO, CODIGOCAIXACONTA, CODIGOUSUARIO,"
                       " DATAHORALCTO, ORIGEMDADO) values (1, ?, ?, ?, ?, ?, 1, 10, 1, 1, current_timestamp, 1)"),
        {QString::fromLatin1(p.documento), cliente->value(0), QDate(2026, 12, 1), p.vcto,
         Decimal::fromString(QString::fromLatin1(p.valor)).toVariant()});
  }
  return n;
}

bool EmAberto(const char* documento) {
  return nDMSQLDataSet().PegarTemRegistro(QStringLiteral("CONTARECEBER"), QStringLiteral("*"),
                                          QStringLiteral("CODIGOESCRIT = 1 and NUMERODCTOCR = ? and STATUSCR = 1"),
                                          {QString::fromLatin1(documento)}) &&
         !nDMSQLDataSet().PegarTemRegistro(QStringLiteral("CONTARECEBIDA"), QStringLiteral("*"),
                                           QStringLiteral("CODIGOESCRIT = 1 and NUMERODCTOCR = ?"),
                                           {QString::fromLatin1(documento)});
}

// Typed on the register: the first instalment partly received, with a discount.
int GravarRecebimentoParcial() {
  if (!EmAberto("2-1")) return 0;
  return GravarDemo(QStringLiteral("TZuliDMContaRecebida"), {{QStringLiteral("CODIGOESCRIT"), 1},
                                                             {QStringLiteral("NUMERODCTOCR"), QStringLiteral("2-1")},
                                                             {QStringLiteral("SEQCR"), 1},
                                                             {QStringLiteral("VALORRCTOCR"), D("200.00")},
                                                             {QStringLiteral("DESCONTORCTOCR"), D("10.00")},
                                                             {QStringLiteral("DATARCTOCR"), QDate(2025, 2, 10)},
                                                             {QStringLiteral("CODIGOCAIXACONTA"), 1}})
             ? 1
             : 0;
}

// As the bank return hands it over: the whole invoice with interest, settled in the bank.
int GravarRecebimentoIntegrado() {
  if (!EmAberto("1") || !FindClassInfo(QStringLiteral("TZuliDMContaRecebidaTransacao"))) return 0;
  nDMConexao().ExecuteDirect(
      QStringLiteral("update CONTARECEBER set CODIGOCAIXAPLANO = 10 where CODIGOESCRIT = 1 and"
                     " NUMERODCTOCR = '1' and CODIGOCAIXAPLANO is null"));
  DMPtr<TZuliDMContaRecebidaTransacao> dm =
      CriarDMNovoAs<TZuliDMContaRecebidaTransacao>(QStringLiteral("TZuliDMContaRecebidaTransacao"));
  dm->IniciarRecebimentos();
  const int falhas = dm->InserirRecebimento({{QStringLiteral("CodigoEscrit"), 1},
                                             {QStringLiteral("NumeroDctoCR"), QStringLiteral("1")},
                                             {QStringLiteral("DataRctoCR"), QDate(2024, 2, 15)},
                                             {QStringLiteral("ValorRctoCR"), D("850.00")},
                                             {QStringLiteral("JuroRctoCR"), D("8.50")},
                                             {QStringLiteral("CodigoCaixaConta"), 1}});
  dm->FinalizarRecebimentos();
  if (falhas > 0) throw Error(dm->ErrosInserirRecebimento().join(QStringLiteral(" ")));
  return 1;
}

const DemoStep passoMultaTarifa{122, QStringLiteral("Contas de multas e tarifas dos recebimentos"),
                                GravarPlanosMultaTarifa};
const DemoStep passoVencidas{123, QStringLiteral("Contas a receber vencidas no mês de demonstração"),
                             GravarVencidasDoMes};
const DemoStep passoPlanos{149, QStringLiteral("Contas de juros e descontos dos recebimentos"),
                           GravarPlanosRecebimento};
const DemoStep passoParcial{150, QStringLiteral("Recebimento parcial de uma nota a prazo"), GravarRecebimentoParcial};
const DemoStep passoIntegrado{151, QStringLiteral("Recebimento com juros integrado ao caixa"),
                              GravarRecebimentoIntegrado};

}  // namespace
