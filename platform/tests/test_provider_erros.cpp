// A row the server refuses is told in Portuguese by the field or key it concerns.
#include <platform/provider.h>

#include "test_database.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

// Each decimal gets precision 4 and scale 2, as in numeric(4,2). A caller whose column is wider
// must change the definition afterwards, as LoteTudoOuNada does.
FieldDef campo(const QString& nome, FieldType tipo, const QString& rotulo, int tamanho = 0) {
  FieldDef f;
  f.name = nome;
  f.type = tipo;
  f.label = rotulo;
  f.size = tamanho;
  if (tipo == FieldType::Decimal) {
    f.precision = 4;
    f.scale = 2;
  }
  return f;
}

class ErrosGravacao : public test::BancoTeste {};

TEST_F(ErrosGravacao, OverflowRepeatedAndMissingKeysNameTheirFields) {
  FConexao->ExecuteDefinition("create table ERRPAI (CODIGO integer not null primary key)");
  FConexao->ExecuteDefinition(
      "create table ERRFILHO (CODIGO integer not null primary key, PAI integer references ERRPAI (CODIGO),"
      " TAXA numeric(4,2), NOME varchar(10))");
  // These rows set up the cases: code 1 is taken in ERRFILHO, and parent 1 exists while parent 9
  // does not.
  FConexao->ExecuteDirect("insert into ERRPAI values (1)");
  FConexao->ExecuteDirect("insert into ERRFILHO (CODIGO, PAI) values (1, 1)");
  const QList<FieldDef> defs{campo("CODIGO", FieldType::Integer, "Código"), campo("PAI", FieldType::Integer, "Pai"),
                             campo("TAXA", FieldType::Decimal, "Taxa"), campo("NOME", FieldType::String, "Nome")};
  // Firebird stores numeric(4,2) in 16 bits, so the column takes up to 327,67. The value 400,00 is
  // 40000 hundredths, past 32767, and overflows.
  const struct {
    QVariantList valores;
    QString erro;
  } casos[] = {
      {{2, 1, Decimal::parseBr("400,00").toVariant(), "a"}, "O valor do campo \"Taxa\" é grande demais para a coluna."},
      {{1, 1, QVariant(), "a"}, "Já existe um registro com \"Código\" = 1."},
      {{3, 9, QVariant(), "a"}, "Registro ligado não encontrado: \"Pai\" = 9."},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.erro.toStdString());
    Dataset ds;
    ds.load(defs, {});
    ds.append();
    for (int i = 0; i < defs.size(); ++i) ds.field(i).setValue(c.valores[i]);
    ds.post();
    TnDataSetProvider p(*FConexao);
    p.tabela = "ERRFILHO";
    p.chavePrimaria = "CODIGO";
    // The result is the number of refused rows. The refused row stays in the delta and carries its
    // message there.
    EXPECT_EQ(p.ApplyUpdates(ds, 0), 1);
    ASSERT_EQ(ds.delta().size(), 1u);
    EXPECT_EQ(ds.delta().front().error(), c.erro);
  }
}

// A batch saved all or nothing goes through commands prepared once: a row the
// server refuses in its middle leaves nothing written and is told as a row
// written alone is told; the rows that stand keep their cents, their NULLs,
// the trigger's numbering and an update's check that its row is still there.
class LoteTudoOuNada : public test::BancoTeste {
 protected:
  void SetUp() override {
    test::BancoTeste::SetUp();
    // The check accepts a NULL VALOR and refuses a negative one, which gives the tests a refusal
    // that comes from the server.
    FConexao->ExecuteDefinition(
        "create table LOTE (CODIGO integer not null primary key, NUMERO integer, VALOR numeric(15,2),"
        " TAXA numeric(18,6), NOME varchar(10), DATA date, OBS blob sub_type 1, check (VALOR is null or VALOR >= 0))");
    FConexao->ExecuteDefinition("create generator G_LOTE");
    // Only a row without NUMERO is numbered, so the datasets must leave that field unset.
    FConexao->ExecuteDefinition(
        "create trigger LOTE_BI for LOTE before insert as begin"
        " if (new.NUMERO is null) then new.NUMERO = gen_id(G_LOTE, 1); end");
    FDefs = {campo("CODIGO", FieldType::Integer, "Código"), campo("NUMERO", FieldType::Integer, "Número"),
             campo("VALOR", FieldType::Decimal, "Valor"),   campo("TAXA", FieldType::Decimal, "Taxa"),
             campo("NOME", FieldType::String, "Nome"),      campo("DATA", FieldType::Date, "Data"),
             campo("OBS", FieldType::Memo, "Observação")};
    // campo() gave these decimals precision 4 and scale 2; here they are brought to numeric(15,2)
    // and numeric(18,6). The scale of VALOR is already right.
    FDefs[2].precision = 15;
    FDefs[3].precision = 18;
    FDefs[3].scale = 6;
  }

  // The rows applied in one go, all or nothing; the codes of the rows told to the handler.
  int aplicar(Dataset& ds, QStringList* falhas = nullptr) {
    TnDataSetProvider p(*FConexao);
    p.tabela = "LOTE";
    p.chavePrimaria = "CODIGO";
    // This switches on the all-or-nothing batch that the tests are about; erroSozinha leaves it
    // off to get the message of a row written alone.
    p.abortarNaPrimeiraFalha = true;
    p.OnReconcileError = [&](const Delta& d, const QString&, UpdateKind, ReconcileAction&) {
      if (falhas) *falhas << d.PegarValorDelta("CODIGO").toString();
    };
    return p.ApplyUpdates(ds, 0);
  }

  // The values skip NUMERO: linha[0] goes to field 0 and linha[1] to field 2, VALOR. A list of
  // five values ends at DATA and leaves OBS null.
  void incluir(Dataset& ds, const QVariantList& linha) {
    ds.append();
    for (int i = 0; i < linha.size(); ++i) ds.field(i == 0 ? 0 : i + 1).setValue(linha[i]);
    ds.post();
  }

  // Gives the message the server's refusal produces outside a batch. The row must be one that is
  // refused, otherwise it would stay in the table and upset the counts that follow.
  QString erroSozinha(const QVariantList& linha) {
    Dataset ds;
    ds.load(FDefs, {});
    incluir(ds, linha);
    TnDataSetProvider p(*FConexao);
    p.tabela = "LOTE";
    p.chavePrimaria = "CODIGO";
    EXPECT_EQ(p.ApplyUpdates(ds, 0), 1);
    return ds.delta().empty() ? QString() : ds.delta().front().error();
  }

  int linhas() { return FConexao->PrimeiraLinha("select count(*) from LOTE").value().at(0).toInt(); }
  // The result is unwrapped with no test, so the code must exist in the table.
  QVariantList linha(int codigo) {
    return FConexao
        ->PrimeiraLinha("select CODIGO, NUMERO, VALOR, TAXA, NOME, DATA, OBS from LOTE where CODIGO = ?", {codigo})
        .value();
  }

  QList<FieldDef> FDefs;
};

QVariant dec(const char* texto) { return Decimal::parseBr(texto).toVariant(); }

TEST_F(LoteTudoOuNada, ARefusedRowUndoesTheBatchAndTheRowsThatStandReadBackExact) {
  const QVariantList um{1, dec("1234,56"), dec("0,000001"), "um", QDate(2026, 12, 1), "Observação\nem duas linhas"};
  const QVariantList dois{2, QVariant(), dec("12,5"), QVariant(), QVariant()};
  const QVariantList quatro{4, dec("0,07"), QVariant(), "quatro", QDate(2027, 1, 31)};
  const struct {
    QVariantList linha;
    QString erro;  // empty: as the row written alone is told
  } recusadas[] = {
      {{3, dec("-1,00"), QVariant(), "tres", QVariant()}, {}},
      {{3, dec("1,00"), QVariant(), "longo demais", QVariant()}, "Um dos valores é grande demais para a sua coluna."},
      {{1, dec("1,00"), QVariant(), "repetido", QVariant()}, "Já existe um registro com \"Código\" = 1."},
  };
  // The refused row goes third, after two good rows and before another, so there is work to undo
  // before it.
  for (const auto& r : recusadas) {
    const QString esperado = r.erro.isEmpty() ? erroSozinha(r.linha) : r.erro;
    SCOPED_TRACE(esperado.toStdString());
    ASSERT_FALSE(esperado.isEmpty());
    ASSERT_EQ(linhas(), 0);
    Dataset ds;
    ds.load(FDefs, {});
    for (const QVariantList* l : {&um, &dois, &r.linha, &quatro}) incluir(ds, *l);
    QStringList falhas;
    EXPECT_EQ(aplicar(ds, &falhas), 1);
    // The handler hears of the refused row alone, not of the good rows undone with it.
    EXPECT_EQ(falhas, QStringList{r.linha[0].toString()});
    EXPECT_EQ(linhas(), 0);
    // Nothing was written, so the four rows remain pending and could be applied again.
    EXPECT_EQ(ds.changeCount(), 4);
    ASSERT_EQ(ds.delta().size(), 4u);
    EXPECT_EQ(ds.delta()[2].error(), esperado);
  }

  Dataset ds;
  ds.load(FDefs, {});
  for (const QVariantList* l : {&um, &dois, &quatro}) incluir(ds, *l);
  EXPECT_EQ(aplicar(ds), 0);
  EXPECT_EQ(ds.changeCount(), 0);
  const QVariantList l1 = linha(1), l2 = linha(2), l4 = linha(4);
  EXPECT_EQ(Decimal::fromVariant(l1[2]), Decimal::parseBr("1234,56"));
  EXPECT_EQ(Decimal::fromVariant(l1[3]), Decimal::parseBr("0,000001"));
  EXPECT_EQ(l1[4].toString(), "um");
  EXPECT_EQ(l1[5].toDate(), QDate(2026, 12, 1));
  EXPECT_EQ(l1[6].toString(), "Observação\nem duas linhas");
  EXPECT_TRUE(l2[2].isNull());
  EXPECT_TRUE(l2[4].isNull());
  EXPECT_TRUE(l2[5].isNull());
  EXPECT_TRUE(l2[6].isNull());
  EXPECT_EQ(Decimal::fromVariant(l4[2]), Decimal::parseBr("0,07"));
  EXPECT_FALSE(l1[1].isNull());
  // Distinct numbers are checked rather than 1, 2 and 3, because a Firebird generator does not go
  // back when the refused batches are undone.
  EXPECT_EQ(QSet<int>({l1[1].toInt(), l2[1].toInt(), l4[1].toInt()}).size(), 3);  // each row numbered once

  // Updates: a value set to NULL stays NULL; a row gone from the table fails the batch.
  const auto carregar = [&](Dataset& d, const QList<QVariantList>& lidas) {
    // Needs at least two rows. The first gets a NULL TAXA and VALOR 0,10, the second VALOR 7,05,
    // and the cursor stays on the second, so a next() reaches the third.
    d.load(FDefs, lidas);
    d.first();
    d.edit();
    d.field("TAXA").setValue(QVariant());
    d.field("VALOR").setValue(dec("0,10"));
    d.post();
    d.next();
    d.edit();
    d.field("VALOR").setValue(dec("7,05"));
    d.post();
  };
  {
    Dataset d;
    carregar(d, {linha(1), linha(2), linha(4)});
    d.next();
    d.edit();
    d.field("NOME").setValue("sumiu");
    d.post();
    // Deleted after the dataset was loaded, so the update of row 4 finds no row to change.
    FConexao->ExecuteDirect("delete from LOTE where CODIGO = 4");
    EXPECT_EQ(aplicar(d), 1);
    EXPECT_EQ(d.delta()[2].error(), "O registro foi alterado ou excluído por outro usuário.");
    // Row 1 was updated to 0,10 earlier in the same batch; the old amount shows that this update
    // was undone.
    EXPECT_EQ(Decimal::fromVariant(linha(1)[2]), Decimal::parseBr("1234,56"));
  }
  Dataset d;
  carregar(d, {linha(1), linha(2)});
  EXPECT_EQ(aplicar(d), 0);
  EXPECT_TRUE(linha(1)[3].isNull());
  EXPECT_EQ(Decimal::fromVariant(linha(1)[2]), Decimal::parseBr("0,10"));
  EXPECT_EQ(Decimal::fromVariant(linha(2)[2]), Decimal::parseBr("7,05"));
}

}  // namespace
