// Earlier-invoice accumulations on stored invoices, on Firebird.
#include <gtest/gtest.h>

#include <QDateTime>

#include "ZuliAcumularBases.h"
#include "ZuliConjuntosFaturamento.h"
#include "test_database.h"

using namespace platform;
using namespace zuli::impostos;
using namespace zuli::faturamento;

namespace {

Decimal D(const char* t) { return Decimal::fromString(QString::fromLatin1(t)); }

class AcumularBases : public test::BancoTeste {
 protected:
  void SetUp() override {
    FConexao = &test::AbrirBancoTeste(true);
    FConexao->StartTransaction();
    // The run's own datasets.
    Abrir(nota, EsquemaServicoNota());
    Abrir(baseIrrf, EsquemaBaseIRRF());
    Abrir(basePcc, EsquemaBasePCC());
    Abrir(irrfInf, EsquemaBaseDetalhe());
    Abrir(pccInf, EsquemaBaseDetalhe());
    Abrir(matriz, EsquemaMatrizFilial());
  }

  // A stored invoice with PIS/COFINS/CSLL of 1000 and its IRRF rows.
  void Gravar(int numero, int cliente, QDate emissao, int vistaPrazo, QList<std::pair<const char*, const char*>> irrf,
              const char* cancelada = "0") {
    FConexao->ExecuteDirect(
        "insert into SERVICONOTA (CODIGOESCRIT, SERIENS, NUMERONS, CODIGOCLIENTE, DATAEMISSAONS, DATABASENS, "
        "VISTAPRAZO, VALORBRUTO, VALORSERVICO, VALORBONIF, VALORLIQUIDO, CANCELADANS, BASEIRRF, BASECSLL, BASEPIS, "
        "BASECOFINS, BASEISS, BASEINSS, BASEISSRETIDO, VALORIRRF, VALORCSLL, VALORPIS, VALORCOFINS, VALORISS, "
        "VALORINSS, VALORISSRETIDO, CODIGOUSUARIO, DATAHORALCTO, ORIGEMDADO, ALIQIRRF, ALIQCSLL, ALIQPIS, "
        "ALIQCOFINS, ALIQISS, ALIQINSS, ALIQISSRETIDO) values (1, 'A', ?, ?, ?, ?, ?, 1000, 1000, 0, 1000, ?, 1000, "
        "1000, 1000, 1000, 0, 0, 0, 15, 10, 6.5, 30, 0, 0, 0, 1, ?, 1, 1.5, 1, 0.65, 3, 0, 0, 0)",
        {numero, cliente, emissao, emissao, vistaPrazo, cancelada, QDateTime(emissao, QTime(8, 0))});
    int seq = 0;
    for (auto [aliq, base] : irrf) {
      const Decimal b = D(base), a = D(aliq);
      FConexao->ExecuteDirect(
          "insert into SERVICONOTAIMPOSTO (CODIGOESCRIT, SERIENS, NUMERONS, SEQNOTAIMPOSTO, TIPOIMPOSTO, "
          "CODIGOIMPOSTO, VARIACAOIMPOSTO, VALORBRUTO, VALORSERVICO, VALORBONIF, BASEIMPOSTO, VALORIMPOSTO, "
          "ALIQIMPOSTO) values (1, 'A', ?, ?, 3, 1708, 1, ?, ?, 0, ?, ?, ?)",
          {numero, ++seq, b.toVariant(), b.toVariant(), b.toVariant(),
           Nutil::RoundValor((b * a).divide(100, 6, Rounding::HalfAwayFromZero), 2).toVariant(), a.toVariant()});
    }
  }

  void Receber(int numero, int cliente, int parcela, QDate vcto) {
    FConexao->ExecuteDirect(
        "insert into CONTARECEBER (CODIGOESCRIT, NUMERODCTOCR, CODIGOCLIENTE, SERIENS, NUMERONS, DATAEMISSAOCR, "
        "DATAVCTOCR, VALORCR, CODIGOUSUARIO, DATAHORALCTO, ORIGEMDADO) values (1, ?, ?, 'A', ?, ?, ?, 500, 1, ?, 1)",
        {QStringLiteral("A%1/%2").arg(numero).arg(parcela), cliente, numero, vcto, vcto, QDateTime(vcto, QTime())});
  }

  void Cabecalho(int cliente, int numero, int calculou, const char* baseIrrf = "0", const char* valorIrrf = "0") {
    nota.append();
    nota["CODIGOCLIENTE"].setValue(cliente);
    nota["SERIENS"].setValue("A");
    nota["NUMERONS"].setValue(numero);
    nota["CALCULOUIMP"].setValue(calculou);
    nota["BASEIRRF"].setValue(D(baseIrrf).toVariant());
    nota["VALORIRRF"].setValue(D(valorIrrf).toVariant());
    for (const char* c : {"BASECSLL", "BASEPIS", "BASECOFINS"}) nota[c].setValue(D("300").toVariant());
    for (const char* c : {"VALORCSLL", "VALORPIS", "VALORCOFINS"}) nota[c].setValue(D("0").toVariant());
    nota.post();
  }

  ContextoAcumulacao Contexto(int sistema) {
    return {*FConexao, 1, emissao, sistema, nota, baseIrrf, basePcc, irrfInf, pccInf, matriz, contador};
  }

  static QList<int> Detalhes(Dataset& inf) {
    QList<int> numeros;
    for (inf.first(); !inf.eof(); inf.next()) numeros << static_cast<int>(inf["NumeroNSDet"].asInteger());
    return numeros;
  }

  const QDate emissao{2024, 3, 1};
  const QDate vcto{2024, 3, 11};
  Dataset nota, baseIrrf, basePcc, irrfInf, pccInf, matriz;
  qint64 contador = 500;
};

TEST_F(AcumularBases, CreditAndCashHalvesCountEachInvoiceOnceWithoutCancelled) {
  Gravar(11, 1, QDate(2024, 2, 20), 2, {{"1.5", "1000"}});  // credit, two receivables due on the date
  Receber(11, 1, 1, vcto);
  Receber(11, 1, 2, vcto);
  Gravar(12, 1, vcto, 1, {{"1.5", "1000"}});  // cash emitted on the date: an equal row
  Gravar(13, 1, vcto, 2, {{"1.5", "1000"}});  // credit emitted on the date, due later
  Receber(13, 1, 1, vcto.addDays(30));
  Gravar(14, 1, vcto, 1, {{"1.5", "1000"}}, "1");  // cancelled
  Gravar(15, 2, vcto, 1, {{"1.5", "1000"}});       // another client
  Cabecalho(1, 100, 0);
  auto ctx = Contexto(0);
  AcumularBasesIrrf(ctx, 2, vcto);
  AcumularBasesPisCofinsCsll(ctx, 2, vcto);

  const auto irrf = LerBaseIrrf(baseIrrf);
  ASSERT_EQ(irrf.size(), 2);  // both halves, also when equal
  EXPECT_EQ(irrf[0].baseIrrf + irrf[1].baseIrrf, D("2000"));
  EXPECT_EQ(irrf[0].valorIrrf + irrf[1].valorIrrf, D("30"));
  EXPECT_EQ(irrf[0].aliqImposto, D("1.5"));
  EXPECT_EQ(irrf[0].codigoImposto, 1708);
  EXPECT_EQ(Detalhes(irrfInf), (QList<int>{11, 12}));

  const auto pcc = SomarBasePcc(basePcc);
  EXPECT_EQ(basePcc.recordCount(), 2);
  EXPECT_EQ(pcc.basePis, D("2000"));
  EXPECT_EQ(pcc.valorCofins, D("60"));
  EXPECT_EQ(pcc.valorPis, D("13"));
  EXPECT_EQ(Detalhes(pccInf), (QList<int>{11, 12}));
  EXPECT_EQ(contador, 504);

  // The ids run on over both detail datasets; the header stays current.
  QList<int> ids;
  for (Dataset* d : {&irrfInf, &pccInf})
    for (d->first(); !d->eof(); d->next()) ids << static_cast<int>((*d)["id"].asInteger());
  EXPECT_EQ(ids, (QList<int>{500, 501, 502, 503}));
  EXPECT_EQ(nota["NUMERONS"].asInteger(), 100);
}

// The run asks the database only for the clients one query names: those
// with a stored invoice emitted, or a receivable due, within the run's dates.
TEST_F(AcumularBases, OnlyClientsWithStoredInvoicesInTheDatesAreAsked) {
  Gravar(31, 1, QDate(2024, 1, 20), 2, {{"1.5", "1000"}});  // emitted long before, due on the date
  Receber(31, 1, 1, vcto);
  Gravar(32, 2, vcto, 1, {{"1.5", "1000"}});             // cash emitted on the date
  Gravar(33, 3, vcto, 1, {{"1.5", "1000"}}, "1");        // cancelled
  Gravar(34, 4, vcto.addDays(1), 1, {{"1.5", "1000"}});  // the day after
  const struct {
    QDate de, ate;
    QSet<int> clientes;
  } casos[] = {
      {vcto, vcto, {1, 2}},
      {emissao, vcto.addDays(-1), {}},
      {vcto.addDays(1), vcto.addDays(5), {4}},
      {QDate(2024, 1, 20), QDate(2024, 1, 20), {1}},
  };
  for (const auto& c : casos)
    EXPECT_EQ(ClientesComNotasGravadas(*FConexao, 1, c.de, c.ate), c.clientes) << c.de.toString().toStdString();
  EXPECT_TRUE(ClientesComNotasGravadas(*FConexao, 2, vcto, vcto).isEmpty());  // another office

  // With the set the client named gathers what it gathered without it; the
  // others are not asked and gather nothing.
  const QSet<int> clientes = ClientesComNotasGravadas(*FConexao, 1, vcto, vcto);
  Cabecalho(1, 100, 0);
  auto ctx = Contexto(0);
  ctx.clientesComNotas = &clientes;
  AcumularBasesIrrf(ctx, 2, vcto);
  EXPECT_EQ(Detalhes(irrfInf), (QList<int>{31}));
  nota.emptyDataSet();
  irrfInf.emptyDataSet();
  Cabecalho(4, 101, 0);
  AcumularBasesIrrf(ctx, 1, vcto.addDays(1));
  EXPECT_EQ(irrfInf.recordCount(), 0);
}

TEST_F(AcumularBases, EmissionModeOwnInvoicesAndSameCompanyPair) {
  Gravar(21, 1, emissao, 2, {{"1.5", "1000"}, {"1", "400"}});  // two rates
  Receber(21, 1, 1, vcto);

  // Mode 1: one detail row per IRRF tax row; system 21 adds the invoice itself.
  Cabecalho(1, 200, 0);
  auto ctx = Contexto(21);
  AcumularBasesIrrf(ctx, 1, emissao);
  AcumularBasesPisCofinsCsll(ctx, 1, vcto);  // mode 1 takes the emission date
  EXPECT_EQ(baseIrrf.recordCount(), 2);
  EXPECT_EQ(Detalhes(irrfInf), (QList<int>{21, 21, 200}));
  EXPECT_EQ(Detalhes(pccInf), (QList<int>{21, 200}));
  EXPECT_EQ(SomarBasePcc(basePcc).baseCsll, D("1000"));

  // The other mode lists the invoice once.
  irrfInf.emptyDataSet();
  AcumularBasesIrrf(ctx, 2, vcto);
  EXPECT_EQ(Detalhes(irrfInf), (QList<int>{21, 200}));

  // Same company: B (3) after A (1) takes A's computed header of the run and
  // A's stored invoice; under system 0 not its own.
  nota.emptyDataSet();
  irrfInf.emptyDataSet();
  pccInf.emptyDataSet();
  Cabecalho(1, 201, 1, "500", "0");
  Cabecalho(3, 202, 0);
  matriz.append();
  matriz["ClienteOrigem"].setValue(3);
  matriz["ClienteOldFil"].setValue(1);
  matriz.post();
  auto par = Contexto(0);
  AcumularBasesIrrf(par, 1, emissao);
  AcumularBasesPisCofinsCsll(par, 1, emissao);
  EXPECT_EQ(nota["NUMERONS"].asInteger(), 202);
  EXPECT_EQ(Detalhes(irrfInf), (QList<int>{201, 21, 21}));
  EXPECT_EQ(Detalhes(pccInf), (QList<int>{201, 21}));
  Decimal baseTotal;
  for (const auto& b : LerBaseIrrf(baseIrrf)) baseTotal += b.baseIrrf;
  EXPECT_EQ(baseTotal, D("1900"));
  EXPECT_EQ(SomarBasePcc(basePcc).basePis, D("1300"));
  irrfInf.first();
  EXPECT_EQ(irrfInf["NumeroNS"].asInteger(), 202);

  // A client with nothing earlier under system 0: no rows, no details.
  nota.emptyDataSet();
  irrfInf.emptyDataSet();
  Cabecalho(9, 300, 0);
  AcumularBasesIrrf(par, 1, emissao);
  EXPECT_EQ(baseIrrf.recordCount(), 0);
  EXPECT_EQ(irrfInf.recordCount(), 0);
}

}  // namespace

namespace {

TEST_F(AcumularBases, HolidaysOfTheEstablishmentsTableMoveTheDueDate) {
  FConexao->ExecuteDirect("insert into TABFERIADO (CODIGOTABFERIADO, DESCRTABFERIADO) values (77, 'TESTE')");
  FConexao->ExecuteDirect(
      "insert into FERIADO (CODIGOTABFERIADO, DATAFERIADO, DESCRFERIADO, ANUAL) values (77, ?, 'NATAL', '1')",
      {QDate(2000, 12, 25)});
  FConexao->ExecuteDirect(
      "insert into FERIADO (CODIGOTABFERIADO, DATAFERIADO, DESCRFERIADO, ANUAL) values (77, ?, 'PONTE', '0')",
      {QDate(2024, 12, 26)});
  const auto feriados = CarregarFeriados(*FConexao, 77);
  ASSERT_EQ(feriados.size(), 2);
  EXPECT_EQ(VencimentoFinal({0, 0, 1}, QDate(2024, 12, 25), feriados), QDate(2024, 12, 27));
  EXPECT_EQ(VencimentoFinal({0, 0, 1}, QDate(2025, 12, 25), feriados), QDate(2025, 12, 26));
  EXPECT_TRUE(CarregarFeriados(*FConexao, 78).isEmpty());
}

TEST_F(AcumularBases, DetailIdsContinueAfterTheStoredOnes) {
  EXPECT_EQ(PrimeiroIdDetalhe(*FConexao), 1);
  FConexao->ExecuteDirect(
      "insert into SNBASEIMPDET (ID, CODIGOESCRIT, SERIENS, NUMERONS, SERIENSDET, NUMERONSDET, TIPOIMPOSTO) "
      "values (41, 1, 'A', 10, 'A', 9, 3)");
  EXPECT_EQ(PrimeiroIdDetalhe(*FConexao), 42);
}

}  // namespace
