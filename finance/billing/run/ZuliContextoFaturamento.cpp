/*
 * Turns the run's text parameters into typed values once and provides the state and lookups that
 * the billing steps share. LerParametros fills a Parametros, which the context takes over together
 * with references to the caller's datasets, progress and message tree. The lookups search the
 * tables in Fontes, which have to be loaded before any lookup that reads them, and searching moves
 * the current row of those shared tables. Messages go to the run's tree or to the calling report,
 * depending on who started the run. The context releases the source tables when it ends, while the
 * result datasets stay with the caller.
 */
#include "ZuliContextoFaturamento.h"

#include "ZuliConjuntosFaturamento.h"
#include "ZuliGerarNotaFiscalUtil.h"
#include "ZuliRegrasFaturamento.h"
#include "ZuliAcumularBases.h"

#include <platform/componente.h>
#include <platform/db.h>
#include <platform/error.h>
#include <platform/handles.h>
#include <platform/nfse_sistema.h>
#include <platform/process.h>
#include <platform/reports.h>

#include <QRegularExpression>

using namespace platform;
namespace fat = zuli::faturamento;

namespace ZuliGerarNotaFiscal {

Parametros LerParametros(TnDMPowerParam& dp) {
  Parametros p;
  const QString relatorio = dp.Param("pRelatorioProcesso").GetAsString().trimmed();
  // Empty or 1: the user runs it; anything else names the calling report.
  p.interativo = relatorio.isEmpty() || relatorio == QLatin1String("1");
  // The parameter carries a handle to a live report. The pointer is borrowed, so the report must
  // outlive the run.
  p.relatorio = p.interativo ? nullptr : FromHandle<TnrwReport>(relatorio);
  const QString presumido = dp.Param("pFatPresumido").GetAsString().trimmed();
  // Points at the dataset inside the caller's component, not at a copy: the rows belong to the
  // caller, and moving through them moves the caller's current row.
  p.fatPresumido = presumido.isEmpty() || presumido == QLatin1String("0")
                       ? nullptr
                       : &FromHandle<TnComponenteDataset>(presumido)->dataset();

  // Read once so that the issue date and the base date cannot fall on different days when both
  // default around midnight.
  const QDate hoje = QDate::currentDate();
  p.dataEmissao = DataDe(dp.Param("pDataEmissao"), hoje);
  p.dataEmissaoTexto = dp.Param("pDataEmissao").GetAsString();
  p.dataBase = DataDe(dp.Param("pDataBase"), hoje);
  p.numeroInicial = LerNumeroInicial(dp.Param("pNumeroInicialNota"));
  // An invalid QDate stands for "not given", so later code has to test isValid() before using
  // these three dates.
  p.dataInicial = DataDe(dp.Param("pDataInicial"), QDate());
  p.dataFinal = DataDe(dp.Param("pDataFinal"), QDate());
  p.dataVcto = DataDe(dp.Param("pDataVcto"), QDate());
  if (p.interativo) p.observacaoCaixa = dp.Param("pObservacaoCaixa").GetAsString();

  p.honorarioBalanco = dp.Param("pHonorarioBalanco").GetAsString() == QLatin1String("1");
  bool ok = false;
  // The flag tells a typed 0 from text that is no number: "0" gives an informed service 0, while
  // "abc" leaves servicoHonorarioInformado empty and servicoHonorario at 0.
  const int servico = dp.Param("pHBCodigoServicoEscrit").GetAsString().trimmed().toInt(&ok);
  if (ok) p.servicoHonorarioInformado = servico;
  p.servicoHonorario = InteiroDe(dp.Param("pHBCodigoServicoEscrit").GetAsString(), 0);
  try {
    // A percentage becomes a factor with ten decimal places: 12.5 gives 0.125.
    p.porcentagemHonorario =
        dp.Param("pPorcentagem").GetAsDecimal().divide(Decimal(100), 10, Rounding::HalfAwayFromZero);
  } catch (const EnParam& e) {
    // Refused where the fixed services are billed, as before any of them is read.
    p.porcentagemRecusada = e;
  }

  p.codigoEscrit = InteiroDe(dp.Param("pCodigoEscrit").GetAsString(), 0);
  p.clientes = dp.Param("pCliente").GetAsString();
  p.servicos = dp.Param("pServico").GetAsString();
  p.observacao = dp.Param("pObservacao").GetAsString();
  p.periodoBase = dp.Param("pPeriodoBase").GetAsString();
  p.serie = dp.Param("pSerie").GetAsString().trimmed();
  p.formaPgto = InteiroDe(dp.Param("pFormaPgto").GetAsString(), 1);
  p.desconsidDataVcto = InteiroDe(dp.Param("pDesconsidDataVcto").GetAsString(), 1);
  p.codigoCaixaConta = InteiroDe(dp.Param("pCodigoCaixaConta").GetAsString(), 0);
  // Only 2 selects the second order; any other number counts as 1, so later code has two cases to
  // handle.
  p.ordenacao = InteiroDe(dp.Param("pOrdenacao").GetAsString(), 1) == 2 ? 2 : 1;
  p.ordenaServicoEscrit = InteiroDe(dp.Param("pOrdenaServicoEscrit").GetAsString(), 1);
  p.codigoCaixaPlano = InteiroDe(dp.Param("pCodigoCaixaPlano").GetAsString(), 0);
  // A presumed-billing dataset switches off all three kinds of generated items, whatever their own
  // parameters say.
  p.gerarFixo = !p.fatPresumido && InteiroDe(dp.Param("pGerarValorServicoFixo").GetAsString(), 1) == 1;
  p.gerarVariavel = !p.fatPresumido && InteiroDe(dp.Param("pGerarValoresServicoVariavel").GetAsString(), 1) == 1;
  p.gerarHonorarioBalanco = !p.fatPresumido && InteiroDe(dp.Param("pHonorarioBalanco").GetAsString(), 1) == 1;
  return p;
}

// Must run before these datasets are filled. servicoNota, servicoNotaItem and servicoVariavel are
// not opened here because the run creates them itself.
void Conjuntos::AbrirPermanentes() {
  fat::Abrir(matrizFilial, fat::EsquemaMatrizFilial());
  fat::Abrir(basePcc, fat::EsquemaBasePCC());
  fat::Abrir(baseIrrf, fat::EsquemaBaseIRRF());
  fat::Abrir(basePccInf, fat::EsquemaBaseDetalhe());
  fat::Abrir(baseIrrfInf, fat::EsquemaBaseDetalhe());
  fat::Abrir(servicoNotaComplem, fat::EsquemaServicoNotaComplem());
  fat::Abrir(servicoFixoFaturado, fat::EsquemaServicoFixoFaturado());
}

// Removes the rows but keeps the datasets open with their fields. The active() test is needed
// because those made by a run do not exist as open datasets before the first one.
void Conjuntos::Esvaziar() {
  for (Dataset* d : {&matrizFilial, &basePcc, &baseIrrf, &basePccInf, &baseIrrfInf, &servicoNota, &servicoNotaItem,
                     &servicoNotaComplem, &servicoVariavel, &servicoFixoFaturado})
    if (d->active()) d->emptyDataSet();
}

// Covers every member of Fontes; a source added to the struct has to be added here as well to be
// released in the same way.
void Fontes::Destruir() {
  for (std::unique_ptr<Dataset>* d : {&clientes, &mesmaEmpresa, &configuracao, &minimoIssRetido, &servicosFixos,
                                      &servicosFixosFaturados, &servicosVariaveis, &contratos, &servicosEscrit,
                                      &excecoesIss, &excecoesIrrf, &excecoesInss, &listaServicos, &aliquotasIbpt})
    Nutildb::DestruirSQL(*d);
}

// The argument has been moved from by the time proximoNumero is set, so the number is read from
// the member p. That works because p is declared before proximoNumero, and members are initialized
// in declaration order. The three references must outlive the context.
ContextoFaturamento::ContextoFaturamento(Parametros parametros, Conjuntos& conjuntos, TnFraProgresso& prog,
                                         MessageTree& tree)
    : p(std::move(parametros)), ds(conjuntos), progresso(prog), arvore(tree), proximoNumero(p.numeroInicial) {}

ContextoFaturamento::~ContextoFaturamento() { fontes.Destruir(); }

MessageNode* ContextoFaturamento::Mensagem(TnTipoMensagem tipo, const QString& texto, MessageNode* pai) {
  return arvore.add(tipo, texto, pai);
}

// A report's run puts the message in the report's own list, any other in the tree. The message is
// recorded before EAbort is thrown, since the exception itself carries no text.
void ContextoFaturamento::Adicionar(TnTipoMensagem tipo, const QString& texto, bool abortar) {
  if (p.interativo || !p.relatorio)
    Mensagem(tipo, texto);
  else
    p.relatorio->MsgMensagem(tipo, texto);
  if (abortar) throw EAbort();
}

// Null covers both a configuration not loaded yet and one without rows, so callers need a single
// check before reading a field.
const Dataset* ContextoFaturamento::Configuracao() const {
  return fontes.configuracao && !fontes.configuracao->isEmpty() ? fontes.configuracao.get() : nullptr;
}

// Though const, this moves the current row of listaServicos, so it must not be called in the
// middle of a loop over that table. An unknown service gives an empty text.
QString ContextoFaturamento::DescricaoServico(int servico) const {
  Dataset& l = *fontes.listaServicos;
  return l.FindKey({servico}) ? l.field("DESCRSERVICOESCRIT").asString() : QString();
}

QString ContextoFaturamento::CodigoMunicipalServico(int servico) const {
  Dataset& l = *fontes.listaServicos;
  return l.FindKey({servico}) ? l.field("CODIGOMUNICIPAL").asString() : QString();
}

// A code made only of punctuation or letters, such as "-", counts as none. One with at least one
// digit is returned whole, trimmed but otherwise unchanged.
QString ContextoFaturamento::CodigoAtivFederalServico(int servico) const {
  Dataset& l = *fontes.listaServicos;
  if (!l.FindKey({servico})) return {};
  const QString codigo = l.field("CODIGOATIVFEDERAL").asString().trimmed();
  static const QRegularExpression digito(QStringLiteral("[0-9]"));
  return codigo.contains(digito) ? codigo : QString();
}

namespace {

zuli::regras::Localidade Local(const Field& uf, const Field& municipio) {
  return {uf.asString().trimmed(), static_cast<int>(municipio.asInteger())};
}

}  // namespace

bool ContextoFaturamento::CortarCodigoMunicipal() const {
  const CapacidadesNFSe sistema(sistemaNFSe);
  // Asked first without a place, for systems that cut the code wherever the office is. Only if
  // that says no do the office's state and municipality decide, and without a configuration the
  // answer stays no.
  if (sistema.cortaCodigoMunicipal({}, 0)) return true;
  const Dataset* cfg = Configuracao();
  if (!cfg) return false;
  return sistema.cortaCodigoMunicipal(cfg->field("SIGLAESTADO").asString(),
                                      static_cast<int>(cfg->field("CODIGOMUNIC").asInteger()));
}

// Leaves the clients table on the row it found. Code that depends on the current client, such as
// ClienteEEscritorioEmSC137, then sees that client, so the order of the calls matters.
QString ContextoFaturamento::NomeCliente(int cliente) const {
  Dataset& c = *fontes.clientes;
  return c.FindKey({cliente}) ? c.field("RAZAOSOCIALCLIENTE").asString() : QString();
}

QString ContextoFaturamento::CodigoTribMunicServico(int servico) const {
  const QString municipal = CodigoMunicipalServico(servico);
  const Dataset* cfg = Configuracao();
  // Without a configuration the rule still gets the service's municipal code and the system, with
  // the place and the office's federal activity left empty.
  if (!cfg) return zuli::regras::PegarCodigoTribMunicServico(CortarCodigoMunicipal(), municipal, sistemaNFSe, {}, {});
  return zuli::regras::PegarCodigoTribMunicServico(CortarCodigoMunicipal(), municipal, sistemaNFSe,
                                                   Local(cfg->field("SIGLAESTADO"), cfg->field("CODIGOMUNIC")),
                                                   cfg->field("CODIGOATIVFEDERAL").asString());
}

// Judges the row the clients table stands on, not a client passed in. Past the last row, or
// without a configuration, there is nothing to compare and the answer is false.
bool ContextoFaturamento::ClienteEEscritorioEmSC137() const {
  Dataset& cli = *fontes.clientes;
  const Dataset* cfg = Configuracao();
  if (!cfg || cli.eof()) return false;
  return zuli::regras::ClienteEEscritorioEmSC137(Local(cli.field("SIGLAESTADO"), cli.field("CODIGOMUNIC")),
                                                 Local(cfg->field("SIGLAESTADO"), cfg->field("CODIGOMUNIC")));
}

bool ContextoFaturamento::ChamadoPelaConferenciaMovimento() const {
  // A run without a calling report passes an empty name, which also avoids reading through a null
  // report pointer.
  return zuli::regras::ChamadoPelaConferenciaMovimento(p.interativo || !p.relatorio ? QString() : p.relatorio->name());
}

// Hands the context's own list to the rule, so the codes found stay available to the caller after
// the return.
bool ProximaLinhaMesmoClienteServico(ContextoFaturamento& ctx, Dataset& dataset, const QString& campo) {
  return zuli::regras::ProximaLinhaMesmoClienteServico(dataset, campo, ctx.listaProximaLinha);
}

}  // namespace ZuliGerarNotaFiscal
