#pragma once
// The registers' list prints (invoices, receivables, cash accounts): one row
// per report, naming the register's columns it prints, the column its rows
// are grouped by (a heading across the row, a subtotal under each group) and
// the columns summed. The register prints the row's columns; the report's
// template regroups them and adds the totals (ZuliRelatoriosCadastro.cpp).
#include <QLatin1String>
#include <QString>
#include <QStringList>
#include <array>

namespace platform {
struct ReportRequest;
}

namespace zuli::relatorios {

struct Coluna {
  const char* campo;
  bool somar = false;
};

struct RelatorioCadastro {
  const char* nome;
  const char* titulo;
  // The column the rows are grouped by (its first column), null for none;
  // the heading is the label and the code, with the name the query gives.
  const char* grupo;
  const char* rotuloGrupo;
  const char* nomeGrupo;  // "select NAME from T where CODE = ?", null: the code alone
  // Rows printed only when this column is filled and not zero (null: every row).
  const char* soComValor;
  std::array<Coluna, 10> colunas;
};

// clang-format off
inline constexpr std::array<RelatorioCadastro, 7> Relatorios{{
    {"ZuliRRImpressaoNotaFiscal", "Notas Fiscais", "CODIGOCLIENTE", "Cliente",
     "select RAZAOSOCIALCLIENTE from CLIENTE where CODIGOCLIENTE = ?", nullptr,
     {{{"CODIGOCLIENTE"}, {"SERIENS"}, {"NUMERONS"}, {"DATAEMISSAONS"}, {"PERIODONOTA"}, {"VALORSERVICO", true},
       {"VALORBONIF", true}, {"VALORBRUTO", true}, {"VALORLIQUIDO", true}}}},
    {"ZuliRRReciboNotaFiscalGraf", "Recibos das Notas Fiscais", "CODIGOCLIENTE", "Cliente",
     "select RAZAOSOCIALCLIENTE from CLIENTE where CODIGOCLIENTE = ?", nullptr,
     {{{"CODIGOCLIENTE"}, {"SERIENS"}, {"NUMERONS"}, {"DATAEMISSAONS"}, {"VALORBRUTO", true}, {"VALORIRRF", true},
       {"VALORPIS", true}, {"VALORCOFINS", true}, {"VALORCSLL", true}, {"VALORLIQUIDO", true}}}},
    {"ZuliRRReciboNotaFiscalCont", "Recibos das Notas Fiscais (Contínuo)", nullptr, nullptr, nullptr, nullptr,
     {{{"SERIENS"}, {"NUMERONS"}, {"DATAEMISSAONS"}, {"CODIGOCLIENTE"}, {"VALORBRUTO", true},
       {"VALORLIQUIDO", true}}}},
    {"ZuliRRReciboNotaFiscalGrafLogotipo", "Recibos das Notas Fiscais com Logotipo", "CODIGOCLIENTE", "Cliente",
     "select RAZAOSOCIALCLIENTE from CLIENTE where CODIGOCLIENTE = ?", nullptr,
     {{{"CODIGOCLIENTE"}, {"SERIENS"}, {"NUMERONS"}, {"DATAEMISSAONS"}, {"PERIODONOTA"}, {"VALORBRUTO", true},
       {"VALORLIQUIDO", true}}}},
    {"ZuliRRContaReceber", "Contas a Receber", "CODIGOCLIENTE", "Cliente",
     "select RAZAOSOCIALCLIENTE from CLIENTE where CODIGOCLIENTE = ?", nullptr,
     {{{"CODIGOCLIENTE"}, {"NUMERODCTOCR"}, {"SERIENS"}, {"NUMERONS"}, {"DATAEMISSAOCR"}, {"DATAVCTOCR"},
       {"STATUSCR"}, {"VALORCR", true}}}},
    {"ZuliRRConferNossoNumero", "Conferência do Nosso Número", "CODIGOCAIXACONTA", "Conta Caixa",
     "select DESCRCAIXACONTA from CAIXACONTA where CODIGOCAIXACONTA = ?", "NOSSONUMERO",
     {{{"CODIGOCAIXACONTA"}, {"NOSSONUMERO"}, {"NUMERODCTOCR"}, {"CODIGOCLIENTE"}, {"DATAVCTOCR"},
       {"VALORCR", true}, {"CODIGOBARRA"}}}},
    {"ZuliRRCaixaConta", "Contas Caixa", "CODIGOBANCO", "Banco",
     "select NOMEBANCO from BANCO where CODIGOBANCO = ?", nullptr,
     {{{"CODIGOBANCO"}, {"CODIGOCAIXACONTA"}, {"DESCRCAIXACONTA"}, {"NUMEROAGENCIA"}, {"NUMEROCONTA"},
       {"DIGITOCONTA"}, {"CODIGOCEDENTE"}, {"NUMEROCONVENIO"}, {"CODIGOCAIXAPLANO"}}}},
}};
// clang-format on

inline const RelatorioCadastro* Relatorio(const QString& nome) {
  for (const RelatorioCadastro& r : Relatorios)
    if (nome.compare(QLatin1String(r.nome), Qt::CaseInsensitive) == 0) return &r;
  return nullptr;
}

// The columns the register prints for the report, in its order.
inline QStringList Campos(const QString& nome) {
  QStringList campos;
  if (const RelatorioCadastro* r = Relatorio(nome))
    for (const Coluna& c : r->colunas)
      if (c.campo) campos << QLatin1String(c.campo);
  return campos;
}

// The register's print regrouped as the report's row says; a table whose
// columns are not the row's is left as it came.
platform::ReportRequest Agrupar(const RelatorioCadastro& relatorio, const platform::ReportRequest& pedido);

}  // namespace zuli::relatorios
