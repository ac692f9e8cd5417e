#pragma once
// The billing run's in-memory datasets: one schema each (its columns and its
// index), which the run and its tests both open, and the rows they carry as
// structs mapped to those columns, read and written through FieldMapper.
#include <platform/dataset.h>
#include <platform/decimal.h>

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>
#include <optional>

#include "ZuliImpostosNota.h"

namespace zuli::faturamento {

struct Esquema {
  QList<platform::FieldDef> campos;
  QString indice;  // empty: the order the run sets
};

// Opens the dataset empty with the schema's columns, or empties it when it is
// open already; then sets the schema's index, when it has one.
void Abrir(platform::Dataset& d, const Esquema& e);

Esquema EsquemaServicoNota();          // cdsServicoNota: the invoice headers
Esquema EsquemaServicoNotaItem();      // cdsServicoNotaItem
Esquema EsquemaServicoVariavel();      // cdsServicoVariavel: variable services and their items
Esquema EsquemaExcecao(bool iss);      // cdsTmpExcecaoIRRF/INSS, with `iss` cdsTmpExcecaoISS
Esquema EsquemaServicoNotaComplem();   // cdsServicoNotaComplem: the NFS-e complements
Esquema EsquemaMatrizFilial();         // cdsMatrizFilial: clients of one company
Esquema EsquemaBasePCC();              // cdsBasePCC: earlier PIS/COFINS/CSLL sums
Esquema EsquemaBaseIRRF();             // cdsBaseIRRF: earlier IRRF sums by rate
Esquema EsquemaBaseDetalhe();          // cdsBasePCCInf/cdsBaseIRRFInf: the invoices behind them
Esquema EsquemaServicoFixoFaturado();  // cdsServicoFixoFaturado: fixed services billed for a month

// The amounts of an invoice header: its bases, its taxes and their rates.
struct ValoresNota {
  platform::Decimal valorBruto, valorServico, valorBonif, valorLiquido, valorAntecipado;
  platform::Decimal baseIrrf, baseCsll, basePis, baseCofins, baseIss, baseInss, baseIssRetido;
  platform::Decimal valorIrrf, valorCsll, valorPis, valorCofins, valorIss, valorInss, valorIssRetido;
  platform::Decimal aliqIssRetido, aliqIss, aliqIrrf, aliqInss, aliqCsll, aliqPis, aliqCofins;
  std::optional<QDate> dataVcto;
  int calculouImp = 0;  // 1: its taxes are computed
  static const platform::FieldMapper<ValoresNota>& MapearFields();
};

// An invoice header. The optional columns stay null when empty.
struct NotaServico : ValoresNota {
  int codigoEscrit = 0;
  QString serie;
  qint64 numero = 0;
  int cliente = 0;
  QString razaoSocial;
  std::optional<QDate> dataInicioAtiv, dataEmissao, dataBase;
  int vistaPrazo = 0;
  std::optional<int> codigoCaixaConta;
  QString cancelada, impressa, observacao, periodo;
  int codigoUsuario = 0;
  std::optional<QDateTime> dataHoraLcto;
  int origemDado = 0;
  static const platform::FieldMapper<NotaServico>& MapearFields();
};

// The NFS-e complement of an invoice. The values copied from the office's
// configuration keep their null (QVariant); the optional columns stay null when empty.
struct ComplementoNota {
  int codigoEscrit = 0;
  QString serie;
  qint64 numero = 0;
  QVariant naturezaOperacao, regimeEspecialTributacao, optanteSimplesNacional, incentivadorCultural,
      situacaoTributariaIpm;
  std::optional<QString> siglaEstadoLocalPrest, siglaEstadoLocalTrib;
  std::optional<int> codigoMunicLocalPrest, codigoMunicLocalTrib;
  QVariant codigoCnaeServico;  // the digits of the establishment's activity code
  std::optional<QString> tipoInscrIntermediario, rpsSubstituido, construcaoCivil, intermServico, codigoTribMunicServico;
  static const platform::FieldMapper<ComplementoNota>& MapearFields();
};

// One item of an invoice. The optional columns stay null when empty.
struct ItemNota {
  int codigoEscrit = 0;
  QString serie;
  qint64 numero = 0;
  int seq = 0;
  int cliente = 0;
  int servico = 0;
  int servicoOriginal = 0;
  QString nomeCliente, descricao, fixoVariavel;
  platform::Decimal qtdade, unitario, total;
  std::optional<QDate> dataServVar;
  int seqServVar = 0;
  std::optional<int> sitAntecipacao;
  int centralizado = 0;  // 1: the zero marker of a service grouped into another
  std::optional<QString> codigoMunicipal, codigoAtivFederal, observacao, observacaoLeiTransp;
  static const platform::FieldMapper<ItemNota>& MapearFields();
};

// A variable service and the invoice item that bills it (number 0: none yet).
struct VinculoServicoVariavel {
  int codigoEscrit = 0;
  int cliente = 0;
  int servico = 0;
  int servicoOriginal = 0;
  QDate dataServVar;
  int seqServVar = 0;
  QString serie;
  qint64 numero = 0;
  int seqItem = 0;
  platform::Decimal unitario;
  static const platform::FieldMapper<VinculoServicoVariavel>& MapearFields();
};

// An exception row of an invoice (IRRF and INSS).
struct ExcecaoNota : impostos::LinhaExcecao {
  int codigoEscrit = 0;
  QString serie;
  qint64 numero = 0;
  static const platform::FieldMapper<ExcecaoNota>& MapearFields();
};

// An ISS exception row: the normal/withheld kinds and the withheld minimum too.
struct ExcecaoNotaIss : ExcecaoNota {
  static const platform::FieldMapper<ExcecaoNotaIss>& MapearFields();
};

// An earlier IRRF sum of one rate.
struct BaseIrrf : impostos::BaseIrrfAnterior {
  static const platform::FieldMapper<BaseIrrf>& MapearFields();
};

// An earlier invoice counted in an accumulation of the invoice it details.
struct DetalheBase {
  qint64 id = 0;
  int codigoEscrit = 0;
  QString serie;
  qint64 numero = 0;
  QString serieDet;
  int numeroDet = 0;
  int tipoImposto = 0;
  static const platform::FieldMapper<DetalheBase>& MapearFields();
};

// Two clients of one company (the same root of the CNPJ).
struct MatrizFilial {
  int clienteOrigem = 0;
  int clienteOutro = 0;
  static const platform::FieldMapper<MatrizFilial>& MapearFields();
};

// A fixed service billed for a month (the first day of the month).
struct ServicoFixoFaturado {
  int codigoEscrit = 0;
  int cliente = 0;
  int servico = 0;
  QDate competencia;
  static const platform::FieldMapper<ServicoFixoFaturado>& MapearFields();
};

}  // namespace zuli::faturamento
