// The columns the finance integration writes into the fiscal module's entry
// tables, products and product groups: the entry heads, their nature lines,
// withheld taxes, item rows and PIS/COFINS detail.
#include <platform/schema.h>

#include "SuiteSchema.h"

namespace {

const char* const kValor = " NUMERIC(18,2) DEFAULT 0";
const char* const kAliq = " NUMERIC(18,4) DEFAULT 0";

QStringList Colunas(const char* tabela, std::initializer_list<std::pair<const char*, const char*>> colunas) {
  QStringList ddl;
  for (const auto& [nome, tipo] : colunas)
    ddl << QStringLiteral("ALTER TABLE %1 ADD %2 %3")
               .arg(QLatin1String(tabela), QLatin1String(nome), QLatin1String(tipo));
  return ddl;
}

QStringList Valores(const char* tabela, std::initializer_list<const char*> nomes, const char* tipo = kValor) {
  QStringList ddl;
  for (const char* n : nomes)
    ddl << QStringLiteral("ALTER TABLE %1 ADD %2%3").arg(QLatin1String(tabela), QLatin1String(n), QLatin1String(tipo));
  return ddl;
}

// Head columns both movements share.
QStringList CabecaComum(const char* t) {
  QStringList d;
  d << QStringLiteral("ALTER TABLE %1 ALTER NUMERONF TYPE BIGINT").arg(QLatin1String(t));
  d << Colunas(t, {{"COMPLHIST", "VARCHAR(100)"},
                   {"SUBSERIENF", "VARCHAR(5)"},
                   {"SIGLAESTADOORIGEM", "CHAR(2)"},
                   {"MODALIDADEFRETE", "SMALLINT"},
                   {"CODIGOTIPODCTOSINTEGRA", "SMALLINT"},
                   {"CDMODELO", "VARCHAR(2)"},
                   {"EMITENTENF", "CHAR(1)"},
                   {"FINALIDADEOPERACAO", "CHAR(1)"},
                   {"MEIOPAGAMENTO", "SMALLINT"},
                   {"CDSITUACAO", "SMALLINT DEFAULT 0"},
                   {"CONCILIADA", "CHAR(1)"},
                   {"CODIGOUSUARIO", "INTEGER"},
                   {"DATAHORALCTOFIS", "TIMESTAMP"},
                   {"ORIGEMDADO", "SMALLINT"}});
  d << Valores(t, {"BASECALCULOIPI", "VALORIPI", "ISENTASIPI", "OUTRASIPI"});
  return d;
}

QStringList Natureza(const char* t) {
  QStringList d = Colunas(t, {{"TIPOIMPOSTO", "SMALLINT"},
                              {"DATALCTOFIS", "DATE"},
                              {"CODIGOESTAB", "INTEGER"},
                              {"ALIQIMPOSTO", "NUMERIC(18,4) DEFAULT 0"}});
  d << Valores(t, {"BASECALCULOIMPOSTO", "VALORIMPOSTO", "ISENTASIMPOSTO", "OUTRASIMPOSTO", "VALORCONTABILIMPOSTO",
                   "VALOREXVALORADICIONAL"});
  return d;
}

// A key column is renamed with its key taken off meanwhile.
QStringList RenomearSeq(const char* t, const char* chave) {
  const QString tabela = QLatin1String(t);
  return {QStringLiteral("ALTER TABLE %1 DROP CONSTRAINT PK%1").arg(tabela),
          QStringLiteral("ALTER TABLE %1 ALTER COLUMN SEQUENCIA TO SEQ").arg(tabela),
          QStringLiteral("ALTER TABLE %1 ADD CONSTRAINT PK%1 PRIMARY KEY (CODIGOEMPRESA, %2, SEQ)")
              .arg(tabela, QLatin1String(chave))};
}

QStringList Itens(const char* t, const char* chave) {
  QStringList d = RenomearSeq(t, chave);
  d << Colunas(t, {{"CODIGOCFOP", "INTEGER"},
                   {"CODIGOESTAB", "INTEGER"},
                   {"DATALCTOFIS", "DATE"},
                   {"CODIGOSITUACAOTRIBUT", "SMALLINT DEFAULT 0"},
                   {"UNIDADEMEDIDA", "VARCHAR(6)"},
                   {"CSTISS", "VARCHAR(2)"}});
  d << Valores(t, {"VALORUNITARIO", "BASECALCULOICMS", "VALORICMS", "ISENTASICMS", "OUTRASICMS", "BASECALCULOIPI",
                   "VALORIPI", "ISENTASIPI", "OUTRASIPI", "BASECALCULOISS", "VALORISS", "ISENTASISS", "OUTRASISS",
                   "BASECALCULOSUBTRIBUT", "VALORSUBTRIBUT", "VALORDESCONTO", "VALORDESPESA"});
  d << Valores(t, {"ALIQICMS", "ALIQIPI", "ALIQISS", "ALIQSUBTRIBUT"}, kAliq);
  return d;
}

// Withholding columns both withheld tables share.
QStringList Retencoes(const char* t) {
  QStringList d = Valores(t, {"BASECALCULOINSS", "VALORINSS", "BASECALCULOIRPJ", "VALORIRPJ", "BASECALCULOISSQN",
                              "VALORISSQN", "BASECALCULOIRRF", "VALORIRRF", "TOTALPISCOFINSCSLL", "BASECALCULOPIS",
                              "VALORPIS", "BASECALCULOCOFINS", "VALORCOFINS", "BASECALCULOCSLL", "VALORCSLL"});
  d << Valores(t, {"ALIQINSS", "ALIQIRPJ", "ALIQISSQN", "ALIQIRRF", "ALIQPIS", "ALIQCOFINS", "ALIQCSLL"}, kAliq);
  d << Colunas(t, {{"CODIGOIMPOSTOIRRF", "INTEGER"},
                   {"VARIACAOIMPOSTOIRRF", "SMALLINT"},
                   {"CODIGOIMPOSTOPIS", "INTEGER"},
                   {"VARIACAOIMPOSTOPIS", "SMALLINT"},
                   {"CODIGOIMPOSTOCOFINS", "INTEGER"},
                   {"VARIACAOIMPOSTOCOFINS", "SMALLINT"},
                   {"CODIGOIMPOSTOCSLL", "INTEGER"},
                   {"VARIACAOIMPOSTOCSLL", "SMALLINT"},
                   {"CONCILIADA", "CHAR(1)"},
                   {"CODIGOUSUARIO", "INTEGER"},
                   {"DATAHORALCTOFIS", "TIMESTAMP"}});
  return d;
}

QStringList Passo() {
  QStringList d;
  d << CabecaComum("LCTOFISSAI");
  d << Colunas("LCTOFISSAI",
               {{"NUMERONFFINAL", "BIGINT"}, {"CONTRIBUINTE", "CHAR(1)"}, {"CODIGOMUNICORIGEM", "INTEGER"}});
  d << Valores("LCTOFISSAI", {"ACRESCIMOFINANCEIRO"});
  d << Natureza("LCTOFISSAICFOP");
  // One withheld row per entry: the tax columns sit side by side.
  d << "ALTER TABLE LCTOFISSAIRETIDO DROP CONSTRAINT PKLCTOFISSAIRETIDO"
    << "ALTER TABLE LCTOFISSAIRETIDO DROP CODIGOIMPOSTO"
    << "ALTER TABLE LCTOFISSAIRETIDO ADD CONSTRAINT PKLCTOFISSAIRETIDO PRIMARY KEY (CODIGOEMPRESA, CHAVELCTOFISSAI)";
  d << Retencoes("LCTOFISSAIRETIDO");
  d << Colunas("LCTOFISSAIRETIDO", {{"CODIGOESTAB", "INTEGER"},
                                    {"DATALCTOFIS", "DATE"},
                                    {"TIPORETENCAO", "SMALLINT"},
                                    {"SITUACAOPIS", "CHAR(1)"},
                                    {"SITUACAOCOFINS", "CHAR(1)"},
                                    {"SITUACAOCSLL", "CHAR(1)"},
                                    {"SITUACAOIRPJ", "CHAR(1)"},
                                    {"SITUACAOIRRF", "CHAR(1)"},
                                    {"SITUACAOISSQN", "CHAR(1)"},
                                    {"DATAPREVIRRFIRPJ", "DATE"},
                                    {"DATAPREVPISCOFINSCSLL", "DATE"}});
  d << Itens("LCTOFISSAIPRODUTO", "CHAVELCTOFISSAI");
  d << RenomearSeq("LCTOFISSAIPISCOFINS", "CHAVELCTOFISSAI");
  d << Colunas("LCTOFISSAIPISCOFINS", {{"CODIGOESTAB", "INTEGER"},
                                       {"DATALCTOFIS", "DATE"},
                                       {"CODIGOPRODUTO", "INTEGER"},
                                       {"CODIGOCFOP", "INTEGER"},
                                       {"QUANTIDADE", "NUMERIC(18,5) DEFAULT 0"},
                                       {"CDSITUATRIBUTPIS", "VARCHAR(2)"},
                                       {"CDSITUATRIBUTCOFINS", "VARCHAR(2)"},
                                       {"TIPODEBITO", "VARCHAR(10)"},
                                       {"TIPODEBITOPIS", "VARCHAR(10)"}});
  d << Valores("LCTOFISSAIPISCOFINS", {"RECEITAPISCOFINS", "BASECALCULOPISCOFINS"});

  d << CabecaComum("LCTOFISENT");
  d << Colunas("LCTOFISENT", {{"DATAEMISSAO", "DATE"},
                              {"INDPAGTO", "SMALLINT"},
                              {"CANCELADA", "CHAR(1) DEFAULT '0'"},
                              {"ALIQFUNRURAL", "NUMERIC(18,4) DEFAULT 0"}});
  d << Valores("LCTOFISENT", {"BASECALCULOFUNRURAL", "VALORFUNRURAL"});
  d << Natureza("LCTOFISENTCFOP");
  d << Retencoes("LCTOFISENTRETIDO");
  d << Colunas("LCTOFISENTRETIDO", {{"CHAVELCTOFISENT", "INTEGER"},
                                    {"NUMERONF", "BIGINT"},
                                    {"ESPECIENF", "VARCHAR(5)"},
                                    {"SERIENF", "VARCHAR(5)"},
                                    {"DATAEMISSAO", "DATE"},
                                    {"CODIGOCFOP", "INTEGER"},
                                    {"CODIGOTABCTBFIS", "INTEGER"},
                                    {"APURADOIRRF", "CHAR(1)"},
                                    {"APURADOIRPJ", "CHAR(1)"},
                                    {"APURADOPISCOFINSCSLL", "CHAR(1)"},
                                    {"TIPORETPISCOFINSCSLL", "SMALLINT"},
                                    {"DATAPGTOPISCOFINSCSLL", "DATE"},
                                    {"DATAIRRF", "DATE"},
                                    {"ORIGEMDADO", "SMALLINT"}});
  d << Valores("LCTOFISENTRETIDO", {"VALORCONTABIL"});
  d << Itens("LCTOFISENTPRODUTO", "CHAVELCTOFISENT");

  d << "ALTER TABLE GRUPOPRODUTO ADD TIPOGRUPOPRODUTO SMALLINT DEFAULT 2";
  // A product's reference is the office service's description or the standard one, of up to 100.
  d << "ALTER TABLE PRODUTO DROP CONSTRAINT UKPRODUTOREFERENCIA"
    << "ALTER TABLE PRODUTO ALTER REFERENPRODUTO TYPE VARCHAR(100)"
    << "ALTER TABLE PRODUTO ADD CONSTRAINT UKPRODUTOREFERENCIA UNIQUE (CODIGOEMPRESA, REFERENPRODUTO)";
  d << Colunas("PRODUTO", {{"UNIDADEMEDIDA", "VARCHAR(6)"},
                           {"DATAATUALIZACAO", "TIMESTAMP"},
                           {"CODIGOUSUARIO", "INTEGER"},
                           {"DNF", "CHAR(1)"},
                           {"DACON", "CHAR(1)"},
                           {"TIPOCREDITO", "VARCHAR(10)"},
                           {"TIPODEBITO", "VARCHAR(10)"},
                           {"CSTENTRADA", "VARCHAR(2)"},
                           {"CSTSAIDA", "VARCHAR(2)"},
                           {"CSTCOFINSENTRADA", "VARCHAR(2)"},
                           {"CSTCOFINSSAIDA", "VARCHAR(2)"},
                           {"TIPOCREDITOCOFINS", "VARCHAR(10)"},
                           {"TIPODEBITOCOFINS", "VARCHAR(10)"},
                           {"INDICADORTIPO", "CHAR(1)"},
                           {"DACONALIQPISENT", "NUMERIC(18,4)"},
                           {"DACONALIQPISSAI", "NUMERIC(18,4)"},
                           {"DACONALIQCOFINSENT", "NUMERIC(18,4)"},
                           {"DACONALIQCOFINSSAI", "NUMERIC(18,4)"}});
  return d;
}

const bool registrado = [] {
  platform::SchemaRegistry::instance().addStep(suite::BibliotecaSuite, 120,
                                               "Colunas dos lançamentos fiscais gerados pelo financeiro", Passo());
  return true;
}();

}  // namespace
