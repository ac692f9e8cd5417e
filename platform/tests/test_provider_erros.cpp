// A row the server refuses is told in Portuguese by the field or key it concerns.
#include <platform/provider.h>

#include "test_database.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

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
  FConexao->ExecuteDirect("insert into ERRPAI values (1)");
  FConexao->ExecuteDirect("insert into ERRFILHO (CODIGO, PAI) values (1, 1)");
  const QList<FieldDef> defs{campo("CODIGO", FieldType::Integer, "Código"), campo("PAI", FieldType::Integer, "Pai"),
                             campo("TAXA", FieldType::Decimal, "Taxa"), campo("NOME", FieldType::String, "Nome")};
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
    EXPECT_EQ(p.ApplyUpdates(ds, 0), 1);
    ASSERT_EQ(ds.delta().size(), 1u);
    EXPECT_EQ(ds.delta().front().error(), c.erro);
  }
}

}  // namespace
