// A return's rows turned into receipts: one row per outcome, the messages in
// order, the errors of failed saves, and the refusal when the receipts
// register is not loaded.
#include <platform/decimal.h>
#include <platform/messages.h>
#include <platform/modules.h>
#include <platform/register.h>

#include <optional>

#include "remessa_fixture.h"

using namespace remessa_teste;

namespace {

// Stands in for the receipts register, which its own library brings: the
// table's columns, saved as they are given.
class RecebidasTeste : public TnDMClientDataSet {
 public:
  const RegisterDef& Definicao() const override {
    static const RegisterDef def{
        .tabela = "CONTARECEBIDA",
        .chave = "CODIGOESCRIT;NUMERODCTOCR;SEQCR",
        .campos = {{.name = "CODIGOESCRIT", .type = FieldType::SmallInt, .required = true},
                   {.name = "NUMERODCTOCR", .type = FieldType::String, .size = 15, .required = true},
                   {.name = "SEQCR", .type = FieldType::SmallInt, .required = true},
                   {.name = "DATARCTOCR", .type = FieldType::Date, .required = true},
                   {.name = "VALORRCTOCR", .type = FieldType::Decimal, .precision = 18, .scale = 2},
                   {.name = "MULTARCTOCR", .type = FieldType::Decimal, .precision = 18, .scale = 2},
                   {.name = "JURORCTOCR", .type = FieldType::Decimal, .precision = 18, .scale = 2},
                   {.name = "DESCONTORCTOCR", .type = FieldType::Decimal, .precision = 18, .scale = 2},
                   {.name = "VALORTARIFA", .type = FieldType::Decimal, .precision = 18, .scale = 2},
                   {.name = "OBSERVRCTO", .type = FieldType::String, .size = 50},
                   {.name = "CODIGOCAIXACONTA", .type = FieldType::Integer},
                   {.name = "CODIGOCAIXAPLANOCR", .type = FieldType::Integer},
                   {.name = "CODIGOCAIXAPLANOCRMULTA", .type = FieldType::Integer},
                   {.name = "CODIGOCAIXAPLANOCRJURO", .type = FieldType::Integer},
                   {.name = "CODIGOCAIXAPLANOCRDCTO", .type = FieldType::Integer},
                   {.name = "CODIGOCAIXAPLANOTARIFA", .type = FieldType::Integer},
                   {.name = "VALORDEVOLVER", .type = FieldType::Decimal, .precision = 18, .scale = 2},
                   {.name = "CODIGOSERVICOESCRITDEV", .type = FieldType::SmallInt},
                   {.name = "DATADEVVALOR", .type = FieldType::Date},
                   {.name = "CODIGOUSUARIO", .type = FieldType::SmallInt},
                   {.name = "DATAHORALCTO", .type = FieldType::DateTime},
                   {.name = "ORIGEMDADO", .type = FieldType::SmallInt}},
    };
    return def;
  }
};

class Recebimentos : public Remessa {
 protected:
  void SetUp() override {
    Remessa::SetUp();
    // The stand-in takes the real register's name: it is given back after.
    if (const ClassInfo* real = FindClassInfo("TZuliDMContaRecebidaTransacao")) FReal = *real;
    FRegistro.emplace(ClasseOculta("TZuliDMContaRecebidaTransacao", "DM", fabrica<RecebidasTeste>,
                                   {.caption = "Recebimentos", .modules = {Modulo::Zuli}}));
    FConexao->ExecuteDirect("delete from CONTARECEBIDA");
    FConexao->ExecuteDirect("delete from CFGESCRITORIO");
    // Office 2 settles its receipts in the cash, with plan accounts for each part.
    FConexao->ExecuteDirect(
        "insert into CFGESCRITORIO (CODIGOESCRIT, USALEITRANSPARENCIA, USAALIQUOTAPADRAOTRANSP, CODIGOHISTCRED, "
        "CODIGOHISTCONTCRED, INTEGRARRCTOCAIXA, CODIGOCAIXAPLANORCTOMULTA, CODIGOCAIXAPLANORCTOJURO, "
        "CODIGOCAIXAPLANORCTODCTO, CODIGOCAIXAPLANORCTOTARIFA) values (2, '0', '0', 1, 1, '1', 11, 12, 13, 14)");
  }
  void TearDown() override {
    FRegistro.reset();
    if (FReal) nRegisterClass(*FReal);
    Remessa::TearDown();
  }

  struct Linha {
    int escritorio;
    const char* documento;
    const char* valor;
    const char* tarifa;
    bool falhar;  // a row without date: its receipt cannot be saved
    int statusEntrada;
  };
  void Adicionar(zuli::remessa::TnRemessaDados& r, const Linha& l) {
    r.Set("CodigoEscrit", l.escritorio);
    r.Set("NumeroDctoCR", l.documento);
    r.Set("ValorCR", Decimal::fromString(l.valor).toVariant());
    r.Set("TarifaBancaria", Decimal::fromString(l.tarifa).toVariant());
    r.Set("TaxaMultaConta", Decimal::fromString("2.00").toVariant());
    r.Set("TaxaJuroConta", Decimal::fromString("1.00").toVariant());
    r.Set("DescontoConta", Decimal::fromString("0.50").toVariant());
    r.Set("DataEmissaoCR", l.falhar ? QVariant() : QVariant(QDate(2024, 2, 1)));
    r.Set("CodigoCaixaConta", 1);
    r.Set("TipoInscr", l.statusEntrada);
    r.Adicionar(false);
  }
  QList<int> Status(TZuliDMRemessa& dm) {
    QList<int> s;
    for (dm.nClientDataSet.first(); !dm.nClientDataSet.eof(); dm.nClientDataSet.next())
      s << static_cast<int>(dm.nClientDataSet[QStringLiteral("TipoInscr")].asInteger());
    return s;
  }
  QVariantList Recebida(int escritorio, const char* documento, int seq, const char* colunas) {
    return nDMSQLDataSet()
        .PegarValorCampo("CONTARECEBIDA", colunas, "CODIGOESCRIT = ? and NUMERODCTOCR = ? and SEQCR = ?",
                         {escritorio, documento, seq})
        .toList();
  }

  std::optional<ClassRegistrar> FRegistro;
  std::optional<ClassInfo> FReal;
};

TEST_F(Recebimentos, OneRowPerOutcome) {
  TransactionGuard t;
  Receber("P");
  Receber("F", 3);
  Receber("R");
  Receber("E");
  Receber("S", 1, {}, {}, {}, {}, 1, 2);
  Receber("T", 1, {}, {}, {}, {}, 1, 2);
  Receber("U", 1, {}, {}, {}, {}, 1, 2);
  FConexao->ExecuteDirect("update CONTARECEBER set CODIGOCAIXAPLANO = 77 where NUMERODCTOCR in ('T', 'U')");
  FConexao->ExecuteDirect(
      "insert into CONTARECEBIDA (CODIGOESCRIT, NUMERODCTOCR, SEQCR, DATARCTOCR, VALORRCTOCR, CODIGOUSUARIO, "
      "DATAHORALCTO, ORIGEMDADO) values (1, 'R', 1, '2024-02-01', 10.00, 1, current_timestamp, 1)");

  zuli::remessa::TnRemessaDados retorno;
  const Linha linhas[] = {
      {1, "P", "100.50", "3.50", false, 0},  // 0 posted
      {1, "F", "50.00", "0.00", false, 0},   // 1 not open
      {1, "F", "0.00", "3.50", false, 0},    // 0 a fee-only row of it still posts
      {1, "R", "10.00", "0.00", false, 0},   // 2 same date and value already received
      {1, "X", "10.00", "0.00", false, 3},   // 3 on entry: left alone
      {1, "E", "10.00", "0.00", true, 0},    // 5 the save fails
      {1, "E", "11.00", "0.00", false, 0},   // 4 the key the failed save holds
      {2, "S", "10.00", "0.00", false, 0},   // 3 integrating, no invoice and no plan account
      {2, "T", "10.00", "0.00", false, 0},   // 0 integrating: the plan accounts go with it
      {2, "U", "10.00", "0.00", true, 0},    // 5 integrating as well
  };
  for (const Linha& l : linhas) Adicionar(retorno, l);
  TZuliDMRemessa& dm = retorno.Dados();
  dm.InserirCtRecebida();
  EXPECT_EQ(Status(dm), (QList<int>{0, 1, 0, 2, 3, 5, 4, 3, 0, 5}));

  const QVariantList p = Recebida(1, "P", 1,
                                  "VALORRCTOCR, MULTARCTOCR, JURORCTOCR, DESCONTORCTOCR, VALORTARIFA, DATARCTOCR, "
                                  "CODIGOCAIXACONTA, ORIGEMDADO, CODIGOCAIXAPLANOCR, CODIGOCAIXAPLANOCRMULTA, "
                                  "CODIGOCAIXAPLANOTARIFA");
  ASSERT_EQ(p.size(), 11);
  EXPECT_EQ(p.value(0).toString(), "100.50");
  EXPECT_EQ(p.value(1).toString(), "2.00");
  EXPECT_EQ(p.value(2).toString(), "1.00");
  EXPECT_EQ(p.value(3).toString(), "0.50");
  EXPECT_EQ(p.value(4).toString(), "3.50");
  EXPECT_EQ(p.value(5).toDate(), QDate(2024, 2, 1));
  EXPECT_EQ(p.value(6).toInt(), 1);
  EXPECT_EQ(p.value(7).toInt(), 3);
  EXPECT_TRUE(p.value(8).isNull() && p.value(9).isNull() && p.value(10).isNull());  // not integrating

  EXPECT_EQ(Recebida(1, "F", 1, "VALORRCTOCR, VALORTARIFA").value(1).toString(), "3.50");
  const QVariantList t2 = Recebida(2, "T", 1,
                                   "CODIGOCAIXAPLANOCR, CODIGOCAIXAPLANOCRMULTA, CODIGOCAIXAPLANOCRJURO, "
                                   "CODIGOCAIXAPLANOCRDCTO, CODIGOCAIXAPLANOTARIFA");
  EXPECT_EQ(t2, (QVariantList{77, 11, 12, 13, 14}));
  EXPECT_EQ(nDMSQLDataSet().PegarQtdRegistro("CONTARECEBIDA", "*", "NUMERODCTOCR in ('E', 'U', 'S', 'X')"), 0);
  EXPECT_EQ(nDMSQLDataSet().PegarQtdRegistro("CONTARECEBIDA", "*", "NUMERODCTOCR = 'R'"), 1);

  ASSERT_TRUE(dm.ProximaMsg());
  EXPECT_EQ(dm.GetMensagem(), Vdconsts::text("ZuliSRemessaSemPlano", "2", "S"));
  EXPECT_FALSE(dm.ProximaMsg());
  EXPECT_FALSE(dm.ErrosInserirRecebimento().isEmpty());

  // The same file again: what was posted is already received.
  for (dm.nClientDataSet.first(); !dm.nClientDataSet.eof(); dm.nClientDataSet.next())
    if (dm.nClientDataSet["NumeroDctoCR"].asString() != "X") {
      dm.nClientDataSet.edit();
      dm.nClientDataSet["TipoInscr"].setValue(0);
      dm.nClientDataSet.post();
    }
  dm.LimparMensagens();
  dm.InserirCtRecebida();
  const QList<int> segunda = Status(dm);
  EXPECT_EQ(segunda.value(0), 2);
  EXPECT_EQ(segunda.value(2), 2);
  EXPECT_EQ(segunda.value(8), 2);
  // After LimparMensagens, the second call's messages come from the first.
  ASSERT_TRUE(dm.ProximaMsg());
  EXPECT_EQ(dm.GetMensagem(), Vdconsts::text("ZuliSRemessaSemPlano", "2", "S"));
}

TEST_F(Recebimentos, WithoutTheReceiptsRegisterNothingIsTouched) {
  TransactionGuard t;
  Receber("P");
  FRegistro.reset();
  zuli::remessa::TnRemessaDados retorno;
  Adicionar(retorno, {1, "P", "100.50", "0.00", false, 0});
  try {
    retorno.Dados().InserirCtRecebida();
    FAIL() << "posted without the receipts register";
  } catch (const Error& e) {
    EXPECT_TRUE(e.mensagem().contains("TZuliDMContaRecebidaTransacao"));
  }
  EXPECT_EQ(Status(retorno.Dados()), QList<int>{0});
  EXPECT_EQ(nDMSQLDataSet().PegarQtdRegistro("CONTARECEBIDA", "*", "1 = 1"), 0);
}

}  // namespace

// The receipts register itself, as the program loads it: a return's row paid
// in full closes its receivable, and the same file again posts nothing more.
class RecebimentosPeloCadastro : public Remessa {
 protected:
  void SetUp() override {
    Remessa::SetUp();
    FConexao->ExecuteDirect("delete from CONTARECEBIDA");
    FConexao->ExecuteDirect("delete from CFGESCRITORIO");
    FConexao->ExecuteDirect(
        "insert into CFGESCRITORIO (CODIGOESCRIT, USALEITRANSPARENCIA, USAALIQUOTAPADRAOTRANSP, CODIGOHISTCRED, "
        "CODIGOHISTCONTCRED, INTEGRARRCTOCAIXA) values (1, '0', '0', 1, 1, '0')");
  }
};

TEST_F(RecebimentosPeloCadastro, APaidTitleClosesItsReceivable) {
  ASSERT_NE(FindClassInfo("TZuliDMContaRecebidaTransacao"), nullptr);
  TransactionGuard t;
  Receber("P");
  Receber("Q");
  zuli::remessa::TnRemessaDados retorno;
  for (const auto& [documento, valor] : {std::pair{"P", "100.50"}, std::pair{"Q", "40.00"}}) {
    retorno.Set("CodigoEscrit", 1);
    retorno.Set("NumeroDctoCR", documento);
    retorno.Set("ValorCR", Decimal::fromString(valor).toVariant());
    retorno.Set("TarifaBancaria", Decimal().toVariant());
    retorno.Set("DataEmissaoCR", QDate(2024, 2, 1));
    retorno.Set("CodigoCaixaConta", 1);
    retorno.Set("TipoInscr", 0);
    retorno.Adicionar(false);
  }
  TZuliDMRemessa& dm = retorno.Dados();
  dm.InserirCtRecebida();
  EXPECT_TRUE(dm.ErrosInserirRecebimento().isEmpty()) << dm.ErrosInserirRecebimento().join('\n').toStdString();
  const auto status = [](const char* documento) {
    return nDMSQLDataSet()
        .PegarValorCampo("CONTARECEBER", "STATUSCR", "CODIGOESCRIT = 1 and NUMERODCTOCR = ?", {documento})
        .toInt();
  };
  EXPECT_EQ(status("P"), 3);
  EXPECT_EQ(status("Q"), 2);
  EXPECT_EQ(nDMSQLDataSet().PegarValorCampo("CONTARECEBIDA", "ORIGEMDADO", "NUMERODCTOCR = 'P'").toInt(), 3);

  for (dm.nClientDataSet.first(); !dm.nClientDataSet.eof(); dm.nClientDataSet.next()) {
    dm.nClientDataSet.edit();
    dm.nClientDataSet["TipoInscr"].setValue(0);
    dm.nClientDataSet.post();
  }
  dm.InserirCtRecebida();
  EXPECT_EQ(nDMSQLDataSet().PegarQtdRegistro("CONTARECEBIDA", "*", "CODIGOESCRIT = 1"), 2);

  // The bank's fee on the title already received still posts, and the receivable stays received.
  zuli::remessa::TnRemessaDados tarifa;
  tarifa.Set("CodigoEscrit", 1);
  tarifa.Set("NumeroDctoCR", "P");
  tarifa.Set("ValorCR", Decimal().toVariant());
  tarifa.Set("TarifaBancaria", Decimal::fromString("3.50").toVariant());
  tarifa.Set("DataEmissaoCR", QDate(2024, 2, 2));
  tarifa.Set("CodigoCaixaConta", 1);
  tarifa.Set("TipoInscr", 0);
  tarifa.Adicionar(false);
  tarifa.Dados().InserirCtRecebida();
  EXPECT_TRUE(tarifa.Dados().ErrosInserirRecebimento().isEmpty())
      << tarifa.Dados().ErrosInserirRecebimento().join('\n').toStdString();
  EXPECT_EQ(
      nDMSQLDataSet().PegarValorCampo("CONTARECEBIDA", "VALORTARIFA", "NUMERODCTOCR = 'P' and SEQCR = 2").toString(),
      "3.50");
  EXPECT_EQ(status("P"), 3);
}
