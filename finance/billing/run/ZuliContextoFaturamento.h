#pragma once
// The billing run as steps over one context. Executar reads the parameters
// once into a Parametros, builds the ContextoFaturamento over the process's
// datasets, progress and message tree, and calls the steps in their order;
// each step reads and writes only the context, so a test builds one and
// checks a step by what it leaves there.
#include <platform/dataset.h>
#include <platform/error.h>
#include <platform/decimal.h>
#include <platform/msgtree.h>

#include <QDate>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

namespace platform {
class DataModule;
class TnDMPowerParam;
class TnFraProgresso;
class TnrwReport;
}  // namespace platform

namespace zuli::impostos {
struct NotaCalculada;
}

namespace ZuliGerarNotaFiscal {

// What the run takes from its parameters, read once before the first step.
struct Parametros {
  bool interativo = true;                     // pRelatorioProcesso empty or 1
  platform::TnrwReport* relatorio = nullptr;  // the calling report otherwise
  platform::Dataset* fatPresumido = nullptr;  // pFatPresumido: the presumed-billing rows
  int codigoEscrit = 0;
  QDate dataEmissao, dataBase;  // today when not given
  QString dataEmissaoTexto;     // as given, for the report chosen at the end
  qint64 numeroInicial = 0;
  QDate dataInicial, dataFinal, dataVcto;  // invalid when not given
  QString clientes, servicos;              // pCliente, pServico: selections of codes
  QString observacao, periodoBase, serie;
  QString observacaoCaixa;  // an interactive run's only
  int formaPgto = 1, desconsidDataVcto = 1, codigoCaixaConta = 0, codigoCaixaPlano = 0;
  int ordenacao = 1, ordenaServicoEscrit = 1;
  bool gerarFixo = false, gerarVariavel = false, gerarHonorarioBalanco = false;
  bool honorarioBalanco = false;                 // pHonorarioBalanco is 1
  std::optional<int> servicoHonorarioInformado;  // pHBCodigoServicoEscrit, when a number
  int servicoHonorario = 0;
  platform::Decimal porcentagemHonorario;  // pPorcentagem / 100
  std::optional<platform::EnParam> porcentagemRecusada;
};

// Reads the process's parameters; a first invoice number that is no number
// or out of bounds is refused here.
Parametros LerParametros(platform::TnDMPowerParam& dp);

// The in-memory datasets of the run; a calling report reads them afterwards.
struct Conjuntos {
  platform::Dataset servicoNota, servicoNotaItem, servicoVariavel;
  platform::Dataset excecaoIrrf, excecaoInss, excecaoIss;
  platform::Dataset matrizFilial, basePcc, baseIrrf, basePccInf, baseIrrfInf;
  platform::Dataset servicoNotaComplem, servicoFixoFaturado;
  // Those that live with the process (the others are made by the run).
  void AbrirPermanentes();
  // What the previous run left.
  void Esvaziar();
};

// The tables the steps read, each loaded once per run.
struct Fontes {
  std::unique_ptr<platform::Dataset> clientes, mesmaEmpresa, configuracao, minimoIssRetido;
  std::unique_ptr<platform::Dataset> servicosFixos, servicosFixosFaturados, servicosVariaveis, contratos;
  std::unique_ptr<platform::Dataset> servicosEscrit, excecoesIss, excecoesIrrf, excecoesInss, listaServicos;
  std::unique_ptr<platform::Dataset> aliquotasIbpt;
  void Destruir();
};

class ContextoFaturamento {
 public:
  ContextoFaturamento(Parametros parametros, Conjuntos& conjuntos, platform::TnFraProgresso& progresso,
                      platform::MessageTree& arvore);
  ~ContextoFaturamento();
  ContextoFaturamento(const ContextoFaturamento&) = delete;
  ContextoFaturamento& operator=(const ContextoFaturamento&) = delete;

  Parametros p;
  Conjuntos& ds;
  Fontes fontes;
  platform::TnFraProgresso& progresso;
  platform::MessageTree& arvore;

  // Set by MontarFiltros: the selections as statement conditions, the period and the due date.
  QString filtroCliente, filtroClienteSF, filtroServico, filtroServicoSF;
  QDate dataInicial, dataFinal, dataVcto;
  bool dataVctoInformada = false;
  // Read with the office's configuration.
  int sistemaNFSe = 0, detalhaServicos = 0;
  bool retencoesFin = false;
  // The pairs of matrizFilial by ClienteOrigem, read once with them.
  QHash<int, QList<int>> paresMesmaEmpresa;
  QDate periodoFatInicial, periodoFatFinal;
  // Clients already billed in the period whom the clerk chose not to bill again.
  QSet<int> naoFaturarNovamente;

  // Counters. Numbers and sequences in 64 bits: each is checked against its column before it is used.
  qint64 proximoNumero = 0, seqItem = 1;
  qint64 contadorDetalhe = 0;  // next SNBASEIMPDET.ID of the run's detail rows
  int notasGravadas = 0;
  bool gravacaoDesfeita = false;  // the write found a receivable of one of its invoices and undid itself
  QStringList listaProximaLinha;  // the two exception codes of the last repeated pair
  // Billed in batches with matrix and branches summed: the invoices of the
  // summed clients that earlier batches computed, carried to the later ones.
  bool somaEntreLotes = false;
  std::vector<zuli::impostos::NotaCalculada> calculadasLotes;

  // The accounting process, created once for the run and ended with it.
  platform::DataModule* dmContabil = nullptr;
  platform::MessageNode* noInconsistenciaContabil = nullptr;

  // A node of the run's message tree.
  platform::MessageNode* Mensagem(platform::TnTipoMensagem tipo, const QString& texto,
                                  platform::MessageNode* pai = nullptr);
  // The run's one way of reporting: its tree, or the calling report's list;
  // `abortar` then stops the run silently.
  void Adicionar(platform::TnTipoMensagem tipo, const QString& texto, bool abortar = false);

  // Lookups over the sources.
  const platform::Dataset* Configuracao() const;  // null when the office has none
  QString DescricaoServico(int servico) const;
  QString CodigoMunicipalServico(int servico) const;
  QString CodigoAtivFederalServico(int servico) const;  // empty unless it has a digit
  bool CortarCodigoMunicipal() const;
  QString NomeCliente(int cliente) const;
  QString CodigoTribMunicServico(int servico) const;
  // The current client row and the office both in SC 137.
  bool ClienteEEscritorioEmSC137() const;
  bool ChamadoPelaConferenciaMovimento() const;
};

// The steps, in the order Executar calls them. A step that refuses the run
// says why through Adicionar (and throws EAbort when it stops it).
// The checks before anything is loaded; false: the run ends here.
bool ValidarPedido(ContextoFaturamento& ctx);
void MontarFiltros(ContextoFaturamento& ctx);
void ValidarPeriodoFaturamento(ContextoFaturamento& ctx);
void CarregarClientes(ContextoFaturamento& ctx);
// False when there is nothing to bill.
bool CarregarConfiguracao(ContextoFaturamento& ctx);
void CriarDataSetsTemporarios(ContextoFaturamento& ctx);
void OrdenarDataSetsTemporarios(ContextoFaturamento& ctx);
void GerarItensServicoFixo(ContextoFaturamento& ctx);
void GerarItensFatPresumido(ContextoFaturamento& ctx);
void CalcularBasesImpostos(ContextoFaturamento& ctx);
// A fixed service that no invoice took (its client refused, its item of
// value zero) is not recorded as billed for the month.
void DescartarServicosFixosSemNota(ContextoFaturamento& ctx);
void CalcularValoresImpostos(ContextoFaturamento& ctx);
void GerarTextoLeiTransparencia(ContextoFaturamento& ctx);
void AtualizarItensServicoVariavel(ContextoFaturamento& ctx);
// An interactive run's only: everything in one transaction.
void GravarNotasFiscais(ContextoFaturamento& ctx);
// A large office is billed a batch of clients at a time, so that what the run
// holds does not grow with the office: the clients of the selection in the
// order their invoices are numbered (by code, or by name), `tamanho` each;
// none (one pass) for a report's run, which reads every invoice afterwards.
std::vector<QList<int>> LotesDeClientes(ContextoFaturamento& ctx, int tamanho);
// The clients whose fixed service of the month already has its invoice of the
// period and may be billed again ("Faturamento Duplicado p/ Período"): "código - nome".
QStringList ClientesJaFaturadosNoPeriodo(const ContextoFaturamento& ctx);
// One billing of an office's competence at a time, held by the transaction
// open at depth 1 until it ends: another run of it waits here, then reads
// what that one billed. A client billed meanwhile that the clerk was not
// asked about (`perguntados`, as ClientesJaFaturadosNoPeriodo gave them) is
// not billed again.
void AguardarVezDaCompetencia(ContextoFaturamento& ctx, const QStringList& perguntados);
// The condition that narrows a statement's clients to a batch (nonempty):
// `faixa`, a run of the selection in the order of the codes; otherwise any set.
QString FiltroLote(const QString& coluna, const QList<int>& lote, bool faixa = true);
void GerarIntegracaoContabil(ContextoFaturamento& ctx);

// Whether the exception row after the current one repeats its client and
// service; ctx.listaProximaLinha gets both rows' `campo`.
bool ProximaLinhaMesmoClienteServico(ContextoFaturamento& ctx, platform::Dataset& dataset, const QString& campo);

}  // namespace ZuliGerarNotaFiscal
