#include "ZuliDMContaReceberDiv.h"
#include "ZuliCalculoPisCofinsCsll.h"
#include "ZuliPkMenus.h"

#include <platform/db.h>
#include <platform/dialogs.h>
#include <platform/error.h>
#include <platform/linha_progresso.h>
#include <platform/modules.h>
#include <platform/register.h>
#include <platform/registry.h>
#include <platform/runner.h>
#include <platform/text.h>
#include <platform/ui_service.h>

#include <QDateTime>
#include <QSqlQuery>
#include <QTextStream>

#include <algorithm>

using namespace platform;
using Nutil::RoundValor;

namespace {

Decimal Dec(const QVariant& v) { return Decimal::fromVariant(v); }
Decimal R2(const Decimal& v) { return RoundValor(v, 2); }

// NUMERODCTOCR of CONTARECEBER.
constexpr int kTamanhoDocumento = 15;

const char* const ColunasRetidas[] = {"BaseCsll", "ValorCsll", "BasePis", "ValorPis", "BaseCofins", "ValorCofins"};

}  // namespace

TZuliDMContaReceberDiv::TZuliDMContaReceberDiv(QObject* parent) : DataModule(parent) {}

bool TZuliDMContaReceberDiv::PegarCalculoRetidosPorVencimento() {
  const QVariant v = nDMSQLDataSet().PegarValorCampo(
      QStringLiteral("OPCAOSISTEMA"), QStringLiteral("VENCIMENTOPISCOFINSCSLL"), QStringLiteral("1 = 1"));
  return !v.isNull() && v.toInt() == 2;
}

void TZuliDMContaReceberDiv::CriarClientDataSetParcela() {
  auto dec = [](const char* nome, const char* rotulo, int precisao, bool somenteLeitura) {
    return FieldDef{.name = QLatin1String(nome),
                    .type = FieldType::Decimal,
                    .precision = precisao,
                    .scale = 2,
                    .label = QString::fromUtf8(rotulo),
                    .readOnly = somenteLeitura};
  };
  QList<FieldDef> defs{
      {.name = "CODIGOESCRIT", .type = FieldType::Integer, .visible = false},
      {.name = "NUMERODCTOCR", .type = FieldType::String, .size = kTamanhoDocumento, .visible = false},
      {.name = "DATAVCTOCR", .type = FieldType::Date, .label = "Data Vencimento", .required = true},
  };
  if (FCalculoRetidosPorVcto)
    defs << dec("SaldoCsll", "Saldo CSLL", 14, true) << dec("SaldoPis", "Saldo PIS", 14, true)
         << dec("SaldoCofins", "Saldo COFINS", 14, true);
  defs << FieldDef{
      .name = "VALORCR", .type = FieldType::Decimal, .precision = 18, .scale = 2, .label = "Valor", .required = true};
  if (FCalculoRetidosPorVcto)
    defs << dec("BaseCsll", "Base CSLL", 14, true) << dec("ValorCsll", "Valor CSLL", 14, true)
         << dec("BasePis", "Base PIS", 14, true) << dec("ValorPis", "Valor PIS", 14, true)
         << dec("BaseCofins", "Base COFINS", 14, true) << dec("ValorCofins", "Valor COFINS", 14, true);
  nClientDataSet.close();
  nClientDataSet.setFieldDefs(defs);
  nClientDataSet.createDataSet();
}

void TZuliDMContaReceberDiv::Reiniciar() {
  FIniciado = false;
  FTotalRetido = {};
  FVctoParcelaAnterior = {};
  FBaseImpVencimento.clear();
  FContaReceberOrigem = {};
}

QString TZuliDMContaReceberDiv::ProcessarContasReceber(int codigoEscrit, const QString& numeroDctoCR) {
  Reiniciar();
  const QVariant linha = nDMSQLDataSet().PegarValorCampo(
      QStringLiteral("CONTARECEBER"), QStringLiteral("CODIGOCLIENTE, SERIENS, NUMERONS, STATUSCR, DATAVCTOCR, VALORCR"),
      QStringLiteral("CODIGOESCRIT = ? and NUMERODCTOCR = ?"), {codigoEscrit, numeroDctoCR});
  if (linha.isNull()) return QStringLiteral("Conta a receber %1 não encontrada.").arg(numeroDctoCR);
  const QVariantList c = linha.toList();
  if (c.at(2).isNull())
    return QStringLiteral(
        "É permitido dividir em várias parcelas somente as Contas a Receber referente as Notas Fiscais!");
  if (c.at(3).toInt() >= 2)
    return QStringLiteral("É permitido dividir em várias parcelas somente as Contas a Receber em aberto!");
  Origem& o = FContaReceberOrigem;
  o.CodigoEscrit = codigoEscrit;
  o.CodigoCliente = c.at(0).toInt();
  o.SerieNS = c.at(1).toString().trimmed();
  o.NumeroNS = c.at(2).toInt();
  o.NumeroDctoCR = numeroDctoCR;
  o.DataVctoCR = c.at(4).toDate();
  o.ValorCR = Dec(c.at(5));
  FCalculoRetidosPorVcto = PegarCalculoRetidosPorVencimento();
  if (FCalculoRetidosPorVcto) {
    if (numeroDctoCR.contains(QLatin1Char('-'))) return QStringLiteral("A nota em questão já está parcelada!");
    if (nDMSQLDataSet().PegarQtdRegistro(
            QStringLiteral("SERVICONOTA"), QStringLiteral("*"),
            QStringLiteral("CODIGOESCRIT = ? and CODIGOCLIENTE = ? and SERIENS = ? and NUMERONS > ?"),
            {o.CodigoEscrit, o.CodigoCliente, o.SerieNS, o.NumeroNS}) > 0)
      return QStringLiteral("Cliente possuí nota posterior emitida, portanto não é permitido parcelar!");
    CarregarDadosNotaFiscal();
  }
  CriarClientDataSetParcela();
  FValorOrigem = o.ValorCR;
  FIniciado = true;
  return {};
}

void TZuliDMContaReceberDiv::DividirDoCadastro(QObject* cadastro, QObject* form) {
  auto* cad = dynamic_cast<TnDMClientDataSet*>(cadastro);
  if (!cad || !cad->nClientDataSet.active() || cad->nClientDataSet.isEmpty()) return;
  const Dataset& ds = cad->nClientDataSet;
  const QString recusa = ProcessarContasReceber(ds["CODIGOESCRIT"].asInteger(), ds["NUMERODCTOCR"].asString());
  if (!recusa.isEmpty()) {
    Ndialogs::nMessageDlg(recusa, DlgKind::Warning, {QStringLiteral("Ok")});
    return;
  }
  ShowFormModal(*this, form);
  FecharFormParcela();
}

void TZuliDMContaReceberDiv::CarregarDadosNotaFiscal() {
  Origem& o = FContaReceberOrigem;
  auto ds = Nutildb::ExecutarSQL(
      QStringLiteral(
          "select sn.ALIQCOFINS, sn.ALIQCSLL, sn.ALIQPIS, sn.VALORBRUTO, CO.PIS, CO.COFINS, CO.CSLL,"
          " CG.LIMITEPISCONFINSCSLL, CG.CODIGOIMPOSTOPISCOFINSCSLL, CG.CODIGOIMPOSTOPIS, CG.CODIGOIMPOSTOCOFINS,"
          " CG.CODIGOIMPOSTOCSLL, CG.VARIACAOIMPOSTOPISCOFINSCSLL, CG.VARIACAOIMPOSTOPIS, CG.VARIACAOIMPOSTOCOFINS,"
          " CG.VARIACAOIMPOSTOCSLL,"
          " coalesce(sn.VALORINSS, 0) + coalesce(sn.VALORISSRETIDO, 0) + coalesce(sn.VALORIRRF, 0) as "
          "TotalValorOutroImposto,"
          " case when sn.VALORIRRF <> 0 then sn.ALIQIRRF else 0 end + case when sn.VALORINSS <> 0 then sn.ALIQINSS "
          "else 0 end"
          " as TotalAliqOutroImposto,"
          " sum(case when es.PIS = '1' then sni.VALORTOTALSERVNOTAITEM else 0 end) as TotalServPis,"
          " sum(case when es.COFINS = '1' then sni.VALORTOTALSERVNOTAITEM else 0 end) as TotalServCofins,"
          " sum(case when es.CSLL = '1' then sni.VALORTOTALSERVNOTAITEM else 0 end) as TotalServCsll"
          " from SERVICONOTA sn"
          " join SERVICOCONTRATO CO on CO.CODIGOESCRIT = sn.CODIGOESCRIT and CO.CODIGOCLIENTE = sn.CODIGOCLIENTE"
          " join CFGESCRITORIO CG on CG.CODIGOESCRIT = sn.CODIGOESCRIT"
          " left join SERVICONOTAITEM sni on sni.CODIGOESCRIT = sn.CODIGOESCRIT and sni.SERIENS = sn.SERIENS"
          " and sni.NUMERONS = sn.NUMERONS"
          " join SERVICOESCRIT es on es.CODIGOSERVICOESCRIT = sni.CODIGOSERVICOESCRIT"
          " where sn.CODIGOESCRIT = ? and sn.SERIENS = ? and sn.NUMERONS = ? and es.TIPOSERVICO > 0"
          " group by 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18"),
      {o.CodigoEscrit, o.SerieNS, o.NumeroNS});
  ds->first();
  if (ds->eof()) {
    // No invoice row: nothing to gross up, every share 0.
    FSaldoParcelar = o.ValorCR;
    return;
  }
  const Dataset& r = *ds;
  auto sim = [&](const char* c) { return r[QLatin1String(c)].asString().trimmed() == QLatin1String("1"); };
  auto inteiro = [&](const char* c) { return r[QLatin1String(c)].asInteger(); };
  auto variacao = [&](const char* codigo, const char* var) { return inteiro(codigo) >= 1 ? inteiro(var) : -1; };
  o.Pis = sim("PIS");
  o.Cofins = sim("COFINS");
  o.Csll = sim("CSLL");
  o.LimitePisCofinsCsll = r["LIMITEPISCONFINSCSLL"].asDecimal();
  o.CodigoImpostoPisCofinsCsll = inteiro("CODIGOIMPOSTOPISCOFINSCSLL");
  o.CodigoImpostoPis = inteiro("CODIGOIMPOSTOPIS");
  o.CodigoImpostoCofins = inteiro("CODIGOIMPOSTOCOFINS");
  o.CodigoImpostoCsll = inteiro("CODIGOIMPOSTOCSLL");
  o.VariacaoImpostoPisCofinsCsll = inteiro("VARIACAOIMPOSTOPISCOFINSCSLL");
  o.VariacaoImpostoPis = variacao("CODIGOIMPOSTOPIS", "VARIACAOIMPOSTOPIS");
  o.VariacaoImpostoCofins = variacao("CODIGOIMPOSTOCOFINS", "VARIACAOIMPOSTOCOFINS");
  o.VariacaoImpostoCsll = variacao("CODIGOIMPOSTOCSLL", "VARIACAOIMPOSTOCSLL");
  o.AliqCofins = r["ALIQCOFINS"].asDecimal();
  o.AliqCssl = r["ALIQCSLL"].asDecimal();
  o.AliqPis = r["ALIQPIS"].asDecimal();
  o.ValorBrutoNS = r["VALORBRUTO"].asDecimal();
  o.TotalImposto = r["TOTALVALOROUTROIMPOSTO"].asDecimal();
  o.SomaAliquotaComImposto = r["TOTALALIQOUTROIMPOSTO"].asDecimal();
  FTotalRetido = {};
  FSaldoParcelar = o.ValorBrutoNS - o.TotalImposto;
  // A gross of 0 gives 0 % (Dividir answers 0 for a zero divisor).
  o.PercentCsll = Dividir(r["TOTALSERVCSLL"].asDecimal() * 100, o.ValorBrutoNS);
  o.PercentPis = Dividir(r["TOTALSERVPIS"].asDecimal() * 100, o.ValorBrutoNS);
  o.PercentCofins = Dividir(r["TOTALSERVCOFINS"].asDecimal() * 100, o.ValorBrutoNS);
}

// The period's base on which nothing was withheld yet, per tax; `periodo`
// tells which taxes were already withheld in the due date's month.
TZuliDMContaReceberDiv::Bases TZuliDMContaReceberDiv::SaldosVencimento(const QDate& vencimento, bool periodo[3]) {
  const Origem& o = FContaReceberOrigem;
  const QDate inicio(vencimento.year(), vencimento.month(), 1);
  const QVariant v = nDMSQLDataSet().PegarValorCampo(
      QStringLiteral("CONTARECEBER cr join SERVICONOTA sn on sn.CODIGOESCRIT = cr.CODIGOESCRIT"
                     " and sn.SERIENS = cr.SERIENS and sn.NUMERONS = cr.NUMERONS"),
      QStringLiteral("sum(cr.BASECSLL), sum(cr.BASEPIS), sum(cr.BASECOFINS),"
                     " sum(cr.VALORCSLL), sum(cr.VALORPIS), sum(cr.VALORCOFINS)"),
      QStringLiteral("cr.CODIGOESCRIT = ? and cr.CODIGOCLIENTE = ? and cr.DATAVCTOCR between ? and ?"
                     " and coalesce(sn.CANCELADANS, '0') <> '1'"
                     " and (not (sn.SERIENS = ? and sn.NUMERONS = ?))"),
      {o.CodigoEscrit, o.CodigoCliente, inicio, inicio.addMonths(1).addDays(-1), o.SerieNS, o.NumeroNS});
  const QVariantList c = v.toList();
  Bases saldo;
  Decimal* bases[3] = {&saldo.Csll, &saldo.Pis, &saldo.Cofins};
  const bool mesmaData = FBaseImpVencimento.contains(vencimento);
  const Bases anterior = FBaseImpVencimento.value(vencimento);
  const Decimal basesAnteriores[3] = {anterior.Csll, anterior.Pis, anterior.Cofins};
  for (int i = 0; i < 3; ++i) {
    const Decimal retido = Dec(c.value(3 + i));
    periodo[i] = !retido.isZero();
    *bases[i] = periodo[i] ? Decimal() : mesmaData ? basesAnteriores[i] : Dec(c.value(i));
  }
  return saldo;
}

void TZuliDMContaReceberDiv::CalcularRetidos(const QDate& vencimento, const Decimal& valor) {
  const Origem& o = FContaReceberOrigem;
  bool periodo[3] = {false, false, false};
  const Bases saldo = SaldosVencimento(vencimento, periodo);
  Dataset& ds = nClientDataSet;
  ds["SaldoCsll"].setValue(saldo.Csll.toVariant());
  ds["SaldoPis"].setValue(saldo.Pis.toVariant());
  ds["SaldoCofins"].setValue(saldo.Cofins.toVariant());
  // Grossed up by the other withheld taxes' rates.
  const Decimal baseParcela = R2(Dividir(valor, Dividir(Decimal(100) - o.SomaAliquotaComImposto, 100)));
  const Decimal baseCsll = R2(saldo.Csll + R2(Dividir(baseParcela * o.PercentCsll, 100)));
  const Decimal basePis = R2(saldo.Pis + R2(Dividir(baseParcela * o.PercentPis, 100)));
  const Decimal baseCofins = R2(saldo.Cofins + R2(Dividir(baseParcela * o.PercentCofins, 100)));
  TZuliCalculoPisCofinsCsll calc;
  auto entrada = [&](TZuliCalculoPisCofinsCsll::Imposto i, const Decimal& base, bool aplica, const Decimal& aliq,
                     int codigo, int variacao) {
    calc[i].base = base;
    calc[i].aplica = aplica;
    calc[i].aliquota = aplica ? aliq : Decimal();
    calc[i].codigoRecolhimento = codigo;
    calc[i].variacaoImposto = variacao;
  };
  entrada(TZuliCalculoPisCofinsCsll::Pis, basePis, o.Pis, o.AliqPis, o.CodigoImpostoPis, o.VariacaoImpostoPis);
  entrada(TZuliCalculoPisCofinsCsll::Cofins, baseCofins, o.Cofins, o.AliqCofins, o.CodigoImpostoCofins,
          o.VariacaoImpostoCofins);
  entrada(TZuliCalculoPisCofinsCsll::Csll, baseCsll, o.Csll, o.AliqCssl, o.CodigoImpostoCsll, o.VariacaoImpostoCsll);
  calc.CodigoRecolhimentoPisCofinsCsll = o.CodigoImpostoPisCofinsCsll;
  calc.VariacaoImpostoPisCofinsCsll = o.VariacaoImpostoPisCofinsCsll;
  calc.Limite = (periodo[0] || periodo[1] || periodo[2]) ? Decimal() : o.LimitePisCofinsCsll;
  calc.CalcularImpostosRetidos();
  ds["BaseCsll"].setValue(baseCsll.toVariant());
  ds["BasePis"].setValue(basePis.toVariant());
  ds["BaseCofins"].setValue(baseCofins.toVariant());
  ds["ValorCsll"].setValue(calc.ValorRetidoCsll().toVariant());
  ds["ValorPis"].setValue(calc.ValorRetidoPis().toVariant());
  ds["ValorCofins"].setValue(calc.ValorRetidoCofins().toVariant());
}

void TZuliDMContaReceberDiv::AdicionarParcela(const QDate& vencimento, const Decimal& valor) {
  if (!FIniciado) throw Error(QStringLiteral("Nenhuma conta a receber em divisão."));
  const Origem& o = FContaReceberOrigem;
  Dataset& ds = nClientDataSet;
  if (FCalculoRetidosPorVcto) {
    // Nothing left to share out: the row is dropped.
    if (FSaldoParcelar <= Decimal())
      throw Error(QStringLiteral("A soma das parcelas é maior que a Conta Receber atual!"));
    if (ds.isEmpty() && vencimento != o.DataVctoCR)
      throw Error(QStringLiteral(
          "Não é possível alterar o vencimento da primeira parcela, deve ser igual ao vencimento da nota."));
    if (FVctoParcelaAnterior.isValid() && FVctoParcelaAnterior > vencimento)
      throw Error(QStringLiteral("Há parcelas com vencimento posterior ao informado, verifique!"));
    if (valor <= Decimal()) throw Error(QStringLiteral("Valor inválido para a parcela"));
  }
  if (vencimento.isValid() && vencimento < o.DataVctoCR)
    throw Error(QStringLiteral("Data de vencimento da parcela menor que o vencimento atual!"));
  ds.append();
  try {
    ds["CODIGOESCRIT"].setValue(o.CodigoEscrit);
    ds["NUMERODCTOCR"].setValue(o.NumeroDctoCR);
    ds["DATAVCTOCR"].setValue(vencimento);
    ds["VALORCR"].setValue(valor.toVariant());
    if (FCalculoRetidosPorVcto) CalcularRetidos(vencimento, valor);
    ds.post();
  } catch (...) {
    ds.cancel();
    throw;
  }
  if (FCalculoRetidosPorVcto) {
    const Decimal retido = R2(ds["ValorCsll"].asDecimal() + ds["ValorPis"].asDecimal() + ds["ValorCofins"].asDecimal());
    FTotalRetido += retido;
    FSaldoParcelar = R2(FSaldoParcelar - retido - valor);
    FVctoParcelaAnterior = vencimento;
    FBaseImpVencimento[vencimento] = {ds["BaseCsll"].asDecimal(), ds["BasePis"].asDecimal(),
                                      ds["BaseCofins"].asDecimal()};
  } else {
    FValorOrigem = FValorOrigem - valor;
  }
}

void TZuliDMContaReceberDiv::ExcluirParcela(int recNo) {
  Dataset& ds = nClientDataSet;
  ds.setRecNo(recNo);
  const Decimal valor = ds["VALORCR"].asDecimal();
  if (FCalculoRetidosPorVcto) {
    const Decimal retido = R2(ds["ValorCsll"].asDecimal() + ds["ValorPis"].asDecimal() + ds["ValorCofins"].asDecimal());
    FTotalRetido -= retido;
    FSaldoParcelar = R2(FSaldoParcelar + retido + valor);
  } else {
    FValorOrigem += valor;
  }
  ds.remove();
  if (!FCalculoRetidosPorVcto) return;
  // The bases of each due date are those of its last instalment still typed.
  FBaseImpVencimento.clear();
  FVctoParcelaAnterior = {};
  for (ds.first(); !ds.eof(); ds.next()) {
    FVctoParcelaAnterior = ds["DATAVCTOCR"].asDate();
    FBaseImpVencimento[FVctoParcelaAnterior] = {ds["BaseCsll"].asDecimal(), ds["BasePis"].asDecimal(),
                                                ds["BaseCofins"].asDecimal()};
  }
}

void TZuliDMContaReceberDiv::ValidarParcelas() const {
  const Dataset& ds = nClientDataSet;
  if (!FCalculoRetidosPorVcto) {
    if (FValorOrigem <= Decimal())
      throw Error(QStringLiteral("A soma das parcelas é maior que a Conta Receber atual!"));
  } else {
    if (ds.isEmpty()) throw Error(QStringLiteral("Nenhuma parcela lançada!"));
    if (FSaldoParcelar > Decimal()) throw Error(QStringLiteral("Ainda há saldo a parcelar, verifique!"));
  }
  Dataset& d = const_cast<Dataset&>(ds);
  for (d.first(); !d.eof(); d.next())
    if (d["VALORCR"].asDecimal() <= Decimal())
      throw Error(QStringLiteral("Verifique os valores informados, está gerando valores negativos ou zerados!"));
}

void TZuliDMContaReceberDiv::GravarParcelas() {
  if (!FIniciado) throw Error(QStringLiteral("Nenhuma conta a receber em divisão."));
  ValidarParcelas();
  const Origem& o = FContaReceberOrigem;
  Dataset& ds = nClientDataSet;
  const bool deduzir = FCalculoRetidosPorVcto && FSaldoParcelar < Decimal();
  if (deduzir)
    Ndialogs::nShowMessage(
        QStringLiteral("A última parcela possui impostos retidos, estes impostos serão deduzidos do "
                       "valor da parcela devido o valor liquido da nota."));

  struct Parcela {
    QDate vencimento;
    Decimal valor;
    Decimal base[3], retido[3];  // CSLL, PIS, COFINS
  };
  QList<Parcela> parcelas;
  if (!FCalculoRetidosPorVcto) parcelas << Parcela{o.DataVctoCR, FValorOrigem, {}, {}};
  for (ds.first(); !ds.eof(); ds.next()) {
    Parcela p{ds["DATAVCTOCR"].asDate(), ds["VALORCR"].asDecimal(), {}, {}};
    if (FCalculoRetidosPorVcto)
      for (int i = 0; i < 3; ++i) {
        p.base[i] = ds[QLatin1String(ColunasRetidas[2 * i])].asDecimal();
        p.retido[i] = ds[QLatin1String(ColunasRetidas[2 * i + 1])].asDecimal();
      }
    parcelas << p;
  }
  if (deduzir) parcelas.last().valor = R2(parcelas.last().valor - FSaldoParcelar.abs());
  if (FCalculoRetidosPorVcto) {
    // The last instalment absorbs a base difference under 0,10.
    Decimal total[3];
    for (const Parcela& p : parcelas)
      for (int i = 0; i < 3; ++i) total[i] += p.base[i];
    for (int i = 0; i < 3; ++i) {
      const Decimal diferenca = o.ValorBrutoNS - total[i];
      if (diferenca.abs() < Decimal::fromString(QStringLiteral("0.1"))) parcelas.last().base[i] += diferenca;
    }
  }

  TnDMConexao& con = nDMConexao();
  const int usuario = con.codigoUsuario();
  const QDateTime agora = QDateTime::currentDateTime();
  const QString primeiro = o.NumeroDctoCR + QStringLiteral("-1");
  const QVariant nulo;
  auto retidos = [&](const Parcela& p) {
    QVariantList v;
    if (!FCalculoRetidosPorVcto) return QVariantList{nulo, nulo, nulo, nulo, nulo, nulo, nulo, nulo, nulo};
    v << p.base[0].toVariant() << p.base[1].toVariant() << p.base[2].toVariant() << o.AliqCssl.toVariant()
      << o.AliqPis.toVariant() << o.AliqCofins.toVariant() << p.retido[0].toVariant() << p.retido[1].toVariant()
      << p.retido[2].toVariant();
    return v;
  };
  TransactionGuard transacao(con);
  {
    // A new title has no bank number or barcode yet: none of the instalments keeps the old ones.
    const Parcela& p = parcelas.first();
    QVariantList v{primeiro, p.valor.toVariant(), usuario, agora};
    if (FCalculoRetidosPorVcto) v << retidos(p);
    v << o.CodigoEscrit << o.NumeroDctoCR;
    con.ExecuteDirect(QStringLiteral("update CONTARECEBER set NUMERODCTOCR = ?, VALORCR = ?, NOSSONUMERO = null,"
                                     " CODIGOBARRA = null, CODIGOUSUARIO = ?, DATAHORALCTO = ?") +
                          (FCalculoRetidosPorVcto ? QStringLiteral(", BASECSLL = ?, BASEPIS = ?, BASECOFINS = ?,"
                                                                   " ALIQCSLL = ?, ALIQPIS = ?, ALIQCOFINS = ?,"
                                                                   " VALORCSLL = ?, VALORPIS = ?, VALORCOFINS = ?")
                                                  : QString()) +
                          QStringLiteral(" where CODIGOESCRIT = ? and NUMERODCTOCR = ?"),
                      v);
  }
  for (int n = 1; n < parcelas.size(); ++n) {
    const Parcela& p = parcelas.at(n);
    QVariantList v{o.NumeroDctoCR + QStringLiteral("-%1").arg(n + 1), p.vencimento, p.valor.toVariant(), usuario,
                   agora};
    v << retidos(p) << o.CodigoEscrit << primeiro;
    con.ExecuteDirect(
        QStringLiteral(
            "insert into CONTARECEBER (CODIGOESCRIT, NUMERODCTOCR, CODIGOCLIENTE, SERIENS, NUMERONS, DATAEMISSAOCR,"
            " DATAVCTOCR, VALORCR, CODIGOCAIXAPLANO, STATUSCR, OBSERVCR, CODIGOCAIXACONTA, NOSSONUMERO, CODIGOBARRA,"
            " CODIGOUSUARIO, DATAHORALCTO, ORIGEMDADO, BASECSLL, BASEPIS, BASECOFINS, ALIQCSLL, ALIQPIS, ALIQCOFINS,"
            " VALORCSLL, VALORPIS, VALORCOFINS)"
            " select CODIGOESCRIT, ?, CODIGOCLIENTE, SERIENS, NUMERONS, DATAEMISSAOCR, ?, ?, CODIGOCAIXAPLANO,"
            " STATUSCR, OBSERVCR, CODIGOCAIXACONTA, null, null, ?, ?, ORIGEMDADO, ?, ?, ?, ?, ?, ?, ?, ?, ?"
            " from CONTARECEBER where CODIGOESCRIT = ? and NUMERODCTOCR = ?"),
        v);
  }
  if (FCalculoRetidosPorVcto) {
    QStringList somas;
    for (const char* c : {"BASECSLL", "BASEPIS", "BASECOFINS", "VALORCSLL", "VALORPIS", "VALORCOFINS"})
      somas << QStringLiteral(
                   "%1 = (select coalesce(sum(cr.%1), 0) from CONTARECEBER cr where"
                   " cr.CODIGOESCRIT = SERVICONOTA.CODIGOESCRIT and cr.SERIENS = SERVICONOTA.SERIENS and"
                   " cr.NUMERONS = SERVICONOTA.NUMERONS)")
                   .arg(QLatin1String(c));
    const QString onde = QStringLiteral(" where CODIGOESCRIT = ? and SERIENS = ? and NUMERONS = ?");
    const QVariantList chave{o.CodigoEscrit, o.SerieNS, o.NumeroNS};
    con.ExecuteDirect(QStringLiteral("update SERVICONOTA set ") + somas.join(QStringLiteral(", ")) + onde, chave);
    con.ExecuteDirect(QStringLiteral("update SERVICONOTA set VALORLIQUIDO = (VALORBRUTO - coalesce(VALORIRRF,0) -"
                                     " coalesce(VALORCSLL,0) - coalesce(VALORPIS,0) - coalesce(VALORCOFINS,0) -"
                                     " coalesce(VALORINSS,0) - coalesce(VALORISSRETIDO,0))") +
                          onde,
                      chave);
  }
  transacao.commit();
  FecharFormParcela();
  AtualizarDM(QStringLiteral("TZuliDMContaReceber"));
  AtualizarDM(QStringLiteral("TZuliDCContaReceber"));
  if (FCalculoRetidosPorVcto) AtualizarDM(QStringLiteral("TZuliDMServicoNota"));
}

void TZuliDMContaReceberDiv::FecharFormParcela() {
  if (nClientDataSet.active()) nClientDataSet.emptyDataSet();
  Reiniciar();
}

QStringList TZuliDMContaReceberDiv::ColunasImportacao() const {
  return {QStringLiteral("CODIGOESCRIT"), QStringLiteral("NUMERODCTOCR"), QStringLiteral("DATAVCTOCR"),
          QStringLiteral("VALORCR")};
}

namespace {

struct ParcelaDoArquivo {
  int linha;
  QDate vencimento;
  Decimal valor;
};

// A source the file names that is no longer there because it was split as
// the file says: its instalments "-1", "-2"... stand with the file's due
// dates and values (in the plain split "-1" keeps what was left of the source
// and the file's rows are "-2" on; by due date the rows are "-1" on and the
// last one may have had its withheld taxes deducted).
bool JaDividida(int escrit, const QString& documento, const QList<ParcelaDoArquivo>& parcelas, bool porVencimento) {
  QSqlQuery q = nDMConexao().ExecuteQuery(QStringLiteral("select NUMERODCTOCR, DATAVCTOCR, VALORCR from CONTARECEBER"
                                                         " where CODIGOESCRIT = ? and NUMERODCTOCR starting with ?"),
                                          {escrit, documento + QLatin1Char('-')});
  QMap<int, std::pair<QDate, Decimal>> gravadas;
  while (q.next()) {
    bool ok = false;
    const int n = q.value(0).toString().trimmed().mid(documento.size() + 1).toInt(&ok);
    if (ok && n > 0) gravadas.insert(n, {q.value(1).toDate(), Decimal::fromVariant(q.value(2))});
  }
  const int primeira = porVencimento ? 1 : 2;
  if (gravadas.size() != parcelas.size() + primeira - 1 || (!porVencimento && !gravadas.contains(1))) return false;
  for (int k = 0; k < parcelas.size(); ++k) {
    const auto g = gravadas.constFind(primeira + k);
    if (g == gravadas.constEnd() || g->first != parcelas.at(k).vencimento) return false;
    const bool deduzida = porVencimento && k + 1 == parcelas.size();
    if (!deduzida && g->second != parcelas.at(k).valor) return false;
  }
  return true;
}

}  // namespace

ResultadoImportacao TZuliDMContaReceberDiv::ImportarArquivo(const QStringList& cabecalho,
                                                            const QList<QPair<int, QStringList>>& linhas,
                                                            QTextStream& err) {
  int coluna[4];
  const QStringList nomes = ColunasImportacao();
  for (int i = 0; i < 4; ++i) {
    coluna[i] = -1;
    for (int j = 0; j < cabecalho.size(); ++j)
      if (cabecalho.at(j).compare(nomes.at(i), Qt::CaseInsensitive) == 0) coluna[i] = j;
    if (coluna[i] < 0) throw EUsoInvalido(QStringLiteral("Arquivo sem a coluna %1.").arg(nomes.at(i)));
  }
  // The source receivables in the order they first appear, each with its rows.
  QList<QPair<QString, QList<QPair<int, QStringList>>>> grupos;
  for (const auto& l : linhas) {
    const QString chave = l.second.value(coluna[0]).trimmed() + QLatin1Char(';') + l.second.value(coluna[1]).trimmed();
    auto g = std::find_if(grupos.begin(), grupos.end(), [&](const auto& x) { return x.first == chave; });
    if (g == grupos.end())
      grupos.append({chave, {l}});
    else
      g->second.append(l);
  }
  static const FieldDef valorDoArquivo{
      .name = "VALORCR", .type = FieldType::Decimal, .precision = 18, .scale = 2, .label = "Valor"};
  ResultadoImportacao r;
  int jaFeitas = 0, feitas = 0;
  TnLinhaProgresso progresso(err);
  TnDMConexao& con = nDMConexao();
  for (const auto& [chave, linhasDaFonte] : grupos) {
    // The message names the row it is about: the source's first, or the instalment's own.
    int linhaDoErro = linhasDaFonte.first().first;
    QString erro, feita;
    // Each source in a savepoint of the file's transaction: a refused one leaves nothing behind.
    TransactionGuard fonte(con);
    try {
      const QStringList& c0 = linhasDaFonte.first().second;
      bool ok = false;
      const int escrit = c0.value(coluna[0]).trimmed().toInt(&ok);
      if (!ok) throw Error(QStringLiteral("Valor inválido para CODIGOESCRIT: %1.").arg(c0.value(coluna[0])));
      // A number longer than the column never reaches the database's comparison.
      const QString documento = c0.value(coluna[1]).trimmed();
      if (documento.size() > kTamanhoDocumento)
        throw Error(QStringLiteral("O campo \"NUMERODCTOCR\" aceita no máximo %1 caracteres: %2.")
                        .arg(kTamanhoDocumento)
                        .arg(documento));
      QList<ParcelaDoArquivo> parcelas;
      for (const auto& [linha, campos] : linhasDaFonte) {
        linhaDoErro = linha;
        const QDate data = QDate::fromString(campos.value(coluna[2]).trimmed(), QStringLiteral("dd/MM/yyyy"));
        if (!data.isValid())
          throw Error(QStringLiteral("data inválida para DATAVCTOCR: %1.").arg(campos.value(coluna[2])));
        parcelas.push_back({linha, data, DecimalDoArquivo(valorDoArquivo, campos.value(coluna[3]))});
      }
      linhaDoErro = linhasDaFonte.first().first;
      erro = ProcessarContasReceber(escrit, documento);
      if (!erro.isEmpty() && JaDividida(escrit, documento, parcelas, PegarCalculoRetidosPorVencimento())) {
        erro.clear();
        feita = QStringLiteral("a conta a receber %1 já está dividida como o arquivo diz; nada foi alterado.")
                    .arg(documento);
      } else if (erro.isEmpty()) {
        for (const ParcelaDoArquivo& p : parcelas) {
          linhaDoErro = p.linha;
          AdicionarParcela(p.vencimento, p.valor);
        }
        linhaDoErro = linhasDaFonte.first().first;
        GravarParcelas();
      }
    } catch (const EBancoDados&) {
      FecharFormParcela();
      throw;  // the database failed: nothing of the file stays
    } catch (const Error& e) {
      erro = e.mensagem();
    }
    FecharFormParcela();
    progresso.Apagar();
    if (!feita.isEmpty()) {
      jaFeitas += linhasDaFonte.size();
      err << QStringLiteral("Linha %1: %2").arg(linhaDoErro).arg(feita) << '\n';
    } else if (erro.isEmpty()) {
      fonte.commit();
      r.gravados += linhasDaFonte.size();
    } else {
      r.recusados += linhasDaFonte.size();
      err << QStringLiteral("Linha %1: %2").arg(linhaDoErro).arg(Nutil::TextoVisivel(erro)) << '\n';
    }
    feitas += linhasDaFonte.size();
    progresso.MostrarLinhas(feitas, static_cast<int>(linhas.size()));
  }
  progresso.Terminar();
  if (jaFeitas > 0 && jaFeitas == linhas.size())
    err << QStringLiteral("O arquivo já foi aplicado: todas as divisões estão gravadas como ele diz.") << '\n';
  return r;
}

static const ClassRegistrar registro(ClasseOculta("TZuliDMContaReceberDiv", "DM", fabrica<TZuliDMContaReceberDiv>,
                                                  {.category = ZuliPkMenu::Movimentos02_Financeiro03,
                                                   .caption = "Contas a Receber Divisão",
                                                   .index = 0,
                                                   .modules = {Modulo::Zuli}},
                                                  "TZuliDMContaReceber"));
