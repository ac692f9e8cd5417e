// Tables of the billing run.
#include <platform/db.h>
#include <platform/schema.h>

namespace {

const platform::SchemaStep passo600{
    QStringLiteral("ZuliPk"), 600, "Serviços fixos faturados por competência", {R"(CREATE TABLE SERVICOFIXOFATURADO (
          CODIGOESCRIT SMALLINT NOT NULL,
          CODIGOPESSOAFIN INTEGER NOT NULL,
          CODIGOSERVICOESCRIT SMALLINT NOT NULL,
          COMPETENCIA DATE NOT NULL,
          CONSTRAINT PKSERVICOFIXOFATURADO
            PRIMARY KEY (CODIGOESCRIT, CODIGOSERVICOESCRIT, CODIGOPESSOAFIN, COMPETENCIA)))"}};

// What a run reads of the office's history, by the run's dates and clients:
// the fixed services billed in the competence, the invoices and receivables of
// the accumulation windows, a client's invoices of a day, a document number.
const platform::SchemaStep passo950{
    QStringLiteral("ZuliPk"), 950, "Índices das leituras do histórico no faturamento", [](platform::TnDMConexao& con) {
      static const char* const indices[][3] = {
          {"SERVICOFIXOFATURADO", "IXSERVICOFIXOFATCOMPET", "CODIGOESCRIT, COMPETENCIA"},
          {"SERVICONOTA", "IXSERVICONOTAEMISSAO", "CODIGOESCRIT, DATAEMISSAONS"},
          {"SERVICONOTA", "IXSERVICONOTACLIENTE", "CODIGOESCRIT, CODIGOCLIENTE, DATAEMISSAONS"},
          {"CONTARECEBER", "IXCONTARECEBERVCTO", "CODIGOESCRIT, DATAVCTOCR"},
          {"CONTARECEBER", "IXCONTARECEBERDCTO", "CODIGOESCRIT, NUMERODCTOCR"},
      };
      for (const auto& [tabela, indice, colunas] : indices)
        platform::CriarIndiceSeFaltar(con, QLatin1String(tabela), QLatin1String(indice), QLatin1String(colunas));
      // the next invoice number of a series: max() down a descending index
      platform::CriarIndiceSeFaltar(con, QStringLiteral("SERVICONOTA"), QStringLiteral("IXSERVICONOTAULTIMO"),
                                    QStringLiteral("CODIGOESCRIT, SERIENS, NUMERONS"), true);
    }};

// A batch of clients reads the fixed services billed in the competence down
// its own range of clients, not every client's of the month.
const platform::SchemaStep passo1360{
    QStringLiteral("ZuliPk"), 1360, "Índice dos serviços fixos faturados por competência e cliente",
    [](platform::TnDMConexao& con) {
      platform::CriarIndiceSeFaltar(con, QStringLiteral("SERVICOFIXOFATURADO"),
                                    QStringLiteral("IXSERVICOFIXOFATCLIENTE"),
                                    QStringLiteral("CODIGOESCRIT, COMPETENCIA, CODIGOPESSOAFIN"));
    }};

}  // namespace
