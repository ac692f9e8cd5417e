#pragma once
// What one RPS batch is made from: its parameters, the sources of its range
// with their column-index caches, the office settings and the messages. The
// generation base and every generator hand it to the steps of this folder;
// a step reads and writes only what it is given here.
#include <platform/dataset.h>
#include <platform/decimal.h>
#include <platform/msgtree.h>
#include <platform/nfse.h>
#include <platform/params.h>
#include <platform/xml.h>

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "ZuliRpsColunas.inc"

namespace zuli::rps {

// Office settings of the notes being generated.
struct TCfgEscritorio {
  bool DeduzirRessarcimentos = false;  // reimbursements are deducted from the note's total
  bool SomarTroco = false;             // change and credits are added (SOMARDESCONTOS)
  platform::Decimal AliquotaIssPadrao;
  QString DescrPadraoServicos;  // empty: the services are listed
};

struct TRPS {
  QString Numero;
  QString Serie;
};

// One discriminated item; the base fills what its steps say, generators the rest.
struct TnItemDiscriminacao {
  QString DescricaoServico;
  QString Descricao;
  qint64 IdCNAE = 0;
  qint64 CodigoAtividade = 0;
  QString ItemListaServico;
  platform::Decimal Quantidade, ValorUnitario, ValorUnitarioDescontado, ValorTotal, DescontoIncondicionado;
  platform::Decimal BasePis, AliqPis, ValorPis, BaseCofins, AliqCofins, ValorCofins, BaseIr, AliqIr, ValorIr;
  platform::Decimal BaseInss, AliqInss, ValorInss, BaseCsll, AliqCsll, ValorCsll, BaseIss, AliqIss, ValorIss;
  platform::Decimal BaseIssRetido, AliqIssRetido, ValorIssRetido;
};
using TnItemDiscriminacaoArray = QList<TnItemDiscriminacao>;

struct ContextoRps {
  // Parameters of the batch, as ValidarCarregarParametros loads them.
  int FParCodigoEscrit = 0;
  QString FParSerieNF;
  qint64 FParNumNotaInicio = 0;
  qint64 FParNumNotaFinal = 0;
  qint64 FParLote = 0;
  QString FParPath;  // always ends with the system's separator
  QString FParObservacao;
  int FParCancelamento = 0;

  // Set by whoever creates the generator.
  int FSistemaNFSe = 0;
  bool FIgnorarEnvio = false;
  // Set by generators from the office configuration.
  bool FSomarDescontos = false;
  bool FDeduzirRessarcimentos = false;

  platform::Decimal FAliquotaISSPadrao;
  TCfgEscritorio FCfgEscritorio;
  // The current batch number as text; IncrementarNumeroLote advances it.
  QString FNumeroLote;
  // True once any check has reported an error for the batch; only generators clear it.
  bool FOcorreramErros = false;

  // Sources of the range.
  std::unique_ptr<platform::Dataset> curCFGESCRITORIO;  // one row per note
  std::unique_ptr<platform::Dataset> curSERVICONOTACOMPLEM;
  std::unique_ptr<platform::Dataset> CurCONDICAOPAGAMENTO;
  std::unique_ptr<platform::Dataset> curSERVICONOTAITEM;  // items of the current note
  std::unique_ptr<platform::Dataset> FCdsExcecaoIss;
  // What the notes of the range each ask for, read once for the whole range
  // by the first note that asks (a statement per note was most of a batch's
  // reading): the items by note, the ISS exception by client.
  struct LidoDaFaixa {
    int escritorio = 0;
    QString serie;
    qint64 inicio = 0, fim = 0;
    std::optional<QList<platform::FieldDef>> campos;  // of the items, once read
    QHash<qint64, QList<QVariantList>> itens;
    struct Excecao {
      QString codigoMunicipal;
      platform::Decimal aliquota;
      bool valorMinimo = false;
    };
    std::optional<QHash<qint64, std::optional<Excecao>>> excecoes;  // every client of the range
  };
  std::optional<LidoDaFaixa> FLidoDaFaixa;

#define ZULI_RPS_DECLARAR_CACHE(ix, coluna) int ix = -1;
  ZULI_RPS_CACHES_RPS(ZULI_RPS_DECLARAR_CACHE)
  ZULI_RPS_CACHES_COMPLEMENTO(ZULI_RPS_DECLARAR_CACHE)
  ZULI_RPS_CACHES_ITENS(ZULI_RPS_DECLARAR_CACHE)
  ZULI_RPS_CACHES_VENCIMENTOS(ZULI_RPS_DECLARAR_CACHE)
#undef ZULI_RPS_DECLARAR_CACHE
  int ixComplemNATUREZAOPERACAO = -1;        // the office's municipal nature, or the complement's
  int ixComplemTIPOINSCRINTERMEDIARIO = -1;  // not loaded
  int ixItemBASEImpostos = -1;               // not loaded

  // Where the steps write their messages; the process's tree.
  platform::MessageTree* FMsgTree = nullptr;
};

// A cache and the column it stands for, for callers that walk them all.
struct CacheColuna {
  const char* cache;
  const char* coluna;
  int ContextoRps::*indice;
};
const QList<CacheColuna>& CachesRps();
const QList<CacheColuna>& CachesComplemento();
const QList<CacheColuna>& CachesItens();
const QList<CacheColuna>& CachesVencimentos();

// The field a cache points at on the current row; a cache left unfilled
// raises an error naming it (a generator reading a column no load gave).
const platform::Field& Campo(const platform::Dataset* dados, int indice, const char* cache);

// ---- Parameters and messages -------------------------------------------------

// Loads the parameters; a missing destination folder or a first number above
// the last is refused (EnParam) before anything is loaded, written or sent.
void ValidarCarregarParametros(ContextoRps& ctx, const platform::TnpqPowerParam& params);
bool EhAmbienteHomologacao(const ContextoRps& ctx);
// `RPS "A1 15": ` and the message unchanged, as a warning of the current note.
void RelatarProblemaGeracaoRPS(ContextoRps& ctx, const QString& mensagem, bool marcarComoErro);
void MostrarMensagemNaTree(ContextoRps& ctx, const QString& mensagem, platform::TnTipoMensagem tipo,
                           const platform::TnStringArray* secundarias = nullptr);
void MostrarNomeArquivoRetornoNaTree(ContextoRps& ctx, const QString& nomeArquivo);
// The outside NFS-e COM component does not exist on this platform: always
// refused with a clear error, nothing is run or registered.
[[noreturn]] void CriarComNfse();

// ---- Sources of the range ---------------------------------------------------

// The e-mail sub-select of the client column given, by database kind.
QString MontarSQLEmailsCliente(int tipoConexao, const QString& colunaCliente);
// One row per note of the range, in series and number order; the notes of the
// range that the joins leave out are named in a warning.
void CarregarDadosRps(ContextoRps& ctx, int codigoEscrit, const QString& serie, qint64 inicio, qint64 fim);
void CarregarDadosComplemento(ContextoRps& ctx, int codigoEscrit, const QString& serie, qint64 inicio, qint64 fim);
void CarregarVencimentos(ContextoRps& ctx, int codigoEscrit, const QString& serie, qint64 inicio, qint64 fim);
void CarregarItensNota(ContextoRps& ctx, int codigoEscrit, const QString& serie, qint64 numero);
void CarregarCfgEscritorio(ContextoRps& ctx);
void CarregarAliquotaISSPadrao(ContextoRps& ctx, int codigoEscrit);
void PegarDatasInicialFinalNF(ContextoRps& ctx, QDate& inicial, QDate& final_);
// Fills the caches of a dataset from its column names (-1 where absent).
void PreencherCaches(ContextoRps& ctx, const QList<CacheColuna>& caches, const platform::Dataset& dados);
// The range's sources (notes, items, complements, ISS exceptions) let go.
void LiberarFontes(ContextoRps& ctx);
// The range's sources let go when the scope that loaded them ends, however it ends.
class FontesCarregadas {
 public:
  explicit FontesCarregadas(ContextoRps& ctx) : FCtx(ctx) {}
  ~FontesCarregadas() { LiberarFontes(FCtx); }
  FontesCarregadas(const FontesCarregadas&) = delete;
  FontesCarregadas& operator=(const FontesCarregadas&) = delete;

 private:
  ContextoRps& FCtx;
};

// ---- Provider and client fields --------------------------------------------

// The simple types the municipal schemas share, one rule each for every family.
// tsTelefone: digits only, at most 11 (the DDD and a 9-digit number, the
// shortest length of the published schemas); leading digits beyond it are the
// country, trunk or carrier prefixes and are dropped.
inline constexpr int TamanhoTelefone = 11;
QString TelefoneNoEsquema(const QString& ddd, const QString& numero);
// A layout that keeps the DDD apart from the number (DSF): the DDD's digits,
// at most 3, and the number's last `tamanho` digits (what precedes them is a
// DDD typed into the number or the ninth digit a shorter field predates).
QString DddNoEsquema(const QString& ddd);
QString NumeroTelefoneNoEsquema(const QString& numero, int tamanho);
// tsCep: the 8 digits of a CEP typed with or without its mask; empty when it
// holds anything else.
QString CepNoEsquema(const QString& texto);
// A text type the schema collapses (whiteSpace collapse) and bounds: its
// spaces collapsed, then cut to the length.
QString TextoNoEsquema(const QString& texto, int tamanho);
// A text the schema bounds and the batch must not cut (an address number, the
// service's description), measured as the schema does, spaces collapsed:
// longer, it is reported naming the element and the client, and marks the batch.
QString VerificarTamanho(ContextoRps& ctx, const QString& texto, int tamanho, const char* elemento);

QString PegarInscrFederalEscrit(const ContextoRps& ctx);
QString PegarRazaoSocialEscrit(const ContextoRps& ctx);
QString PegarNomeFantasiaEscrit(const ContextoRps& ctx);
QString PegarCEPPrestador(const ContextoRps& ctx);
QString PegarEmailPrestadorUnico(const ContextoRps& ctx);
// The client getters report what is wrong and still answer what they found.
QString PegarInscrFederalTomador(ContextoRps& ctx);
// For a layout whose taker field takes digits only: the refusal naming the
// client when the current note's taker, in Brazil, has a valid CNPJ with
// letters (its letters dropped would name another taxpayer); else empty.
QString RecusaTomadorComLetras(const ContextoRps& ctx);
QString PegarCEPTomador(ContextoRps& ctx);
QString PegarEnderTomador(ContextoRps& ctx, int tamanho);
QString PegarBairroTomador(ContextoRps& ctx, int tamanho);
QString PegarEmailTomador(ContextoRps& ctx, int tamanho);
QString PegarEmailTomadorUnico(const ContextoRps& ctx);
qint64 PegarCodigoRaisMunicipioTomador(ContextoRps& ctx);
QString PegarTipoLogradouro(const QString& logradouro);

void PegarCamposExcecaoIss(ContextoRps& ctx, int codigoEscrit, int codigoCliente, QString& codigoMunicipal,
                           platform::Decimal& aliquotaExcecaoIss);
platform::Decimal PegarAliquota(ContextoRps& ctx);
platform::Decimal PegarAliquotaIssPadraoEscrit(int codigoEscrit);
bool PegarDeduzirRessarcimentosEscrit(int codigoEscrit);
bool PegarSomarDescontosEscrit(int codigoEscrit);
QString PegarCodigoMunicipal(ContextoRps& ctx, bool formatar);
QString FormatarCodigoMunicipal(const QString& codigo);
QString PegarCodigoMunicipalNumeric(ContextoRps& ctx);
QString PegarCodigoTributacaoMunicipio(ContextoRps& ctx, bool requerido);
platform::Decimal PegarValorIss(const ContextoRps& ctx);
QString PegarTemIssRetido(const ContextoRps& ctx, const QString& valorSim = QStringLiteral("1"),
                          const QString& valorNao = QStringLiteral("2"));
QString ExtraiCodigoTOM(const QString& codigoFederal);
QDate PegarDataVencimentoNF(int codigoEscrit, qint64 numeroNS, const QString& serieNS);
bool EhZeros(const QString& texto);
qint64 PegarCodigoMunicipioPrestacaoServico(const ContextoRps& ctx);
// A municipality as the ABRASF schemas name it (tsCodigoMunicipioIbge): its
// 7-digit IBGE code, from the register's IBGE column, or its RAIS code where
// that is the IBGE code. Any other value is reported naming the element and
// marks the batch. The place of service is the complement's when it names
// one, else the office's.
QString PegarCodigoIbgePrestacaoServico(ContextoRps& ctx, bool temComplemento = true,
                                        const char* elemento = "CodigoMunicipio");
QString PegarCodigoIbgeEscritorio(ContextoRps& ctx, const char* elemento = "CodigoMunicipio");
QString PegarCodigoIbgeTomador(ContextoRps& ctx, const char* elemento = "CodigoMunicipio");
QString PegarUFPrestacaoServico(const ContextoRps& ctx);
qint64 PegarCodigoPaisPrestacaoServico(const ContextoRps& ctx);
QString PegarCodigoMunicRaisLocalTrib(ContextoRps& ctx, bool requerido);

// ---- Discrimination, totals and value texts --------------------------------

QString MontarDiscriminacao(ContextoRps& ctx);
QString MontarDescrVencimentoObs(ContextoRps& ctx);
TnItemDiscriminacaoArray GerarItensDiscriminacao(ContextoRps& ctx);
bool ServicoEntraNaDiscriminacao(const ContextoRps& ctx);
platform::Decimal CalcularTotalDeducoesNota(ContextoRps& ctx);
platform::Decimal CalcularTotalServicosPorTipo(ContextoRps& ctx, int tipoServico);
platform::Decimal CalcularValorTotalNota(ContextoRps& ctx);
// The note's values, alike on every item row: the services' total, the
// federal withholdings, the ISS and the ISS withheld.
struct ValoresNota {
  platform::Decimal servicos, pis, cofins, inss, ir, csll, iss, retido;
};
// Read with the items at their first row, where they are left.
ValoresNota LerValoresNota(ContextoRps& ctx);
QString VerificaGeraValor(const QString& descricao, const platform::Field& campo, const QString& quebra);
QString VerificarGerarValor(const QString& descricao, const platform::Decimal& valor);
// The value with that many decimals and a point, whatever the locale.
QString IntFormatFloat(const platform::Decimal& valor, int casas);
QString IntFormatFloatForcarZerado(const platform::Decimal& valor);
QString ForcarTag(const QString& valor);
QString TrimCaractere(const QString& texto, const QString& caractere);
QString IntercalarStringsComSeparador(const QStringList& textos, const QString& separador);

// ---- Batch number, protocol, send reply and files ---------------------------

// Stores the batch number in the office configuration and advances it; in the
// systems that give each RPS a batch of its own, by the size of the range.
void IncrementarNumeroLote(ContextoRps& ctx);
void GravaLoteBanco(const ContextoRps& ctx);
// The LOTERPSPROTOCOLO row of an accepted batch, with the server's time.
void GravarLoteRPSProtocolo(const ContextoRps& ctx, const QString& protocolo, qint64 numeroLote);
// The row of a lot that holds invoices `inicio` to `fim` only.
void GravarLoteRPSProtocolo(const ContextoRps& ctx, const QString& protocolo, qint64 numeroLote, qint64 inicio,
                            qint64 fim);
using GravadorProtocolo = std::function<void(const QString& protocolo, qint64 numeroLote)>;
// The reply of a send: an accepted batch keeps its protocol row and the
// office's batch number in one transaction, then waits `esperaMs` (a second
// unless the system queries at once) through the installed clock. A protocol
// that cannot be kept is reported with its text.
bool TratarRetornoEnvio(ContextoRps& ctx, const platform::TRetornoWS& retorno, const GravadorProtocolo& gravar,
                        int esperaMs = 1000);
// The service's answer read into `doc`; false, with "ZuliSNfseRespostaIlegivel"
// among the answer's messages, when it is no XML.
bool LerRespostaXml(platform::TnXMLDocument& doc, const QString& resposta, platform::TRetornoWS& retorno);
// Runs the batch query front end once, when this installation has it.
void ChamarConsultaLote(ContextoRps& ctx, const QString& certificado, QObject* processoUser);
QString ArrumarBarraPathArquivo(const QString& pasta);
QString CriarArquivoNomeTemporal(const QString& conteudo, const QString& caminho, const QString& extensao,
                                 const QString& prefixo, bool salvarComoUTF8);
QString CriarNomeArquivoXML(const ContextoRps& ctx, const QString& fragmento, bool comLote);
QString SalvarArquivoXML(const ContextoRps& ctx, const QString& conteudo, const QString& fragmento, bool comLote);
// The copy of an answer the service gave: its path, or empty when the disk
// refused it (the failure kept for the run to say; what the answer holds is
// still read and kept).
QString GuardarCopiaResposta(const ContextoRps& ctx, const QString& conteudo, const QString& fragmento, bool comLote);
QString GuardarCopiaResposta(const QString& conteudo, const QString& arquivo);
// "Consulte o arquivo …" for a file that is there.
void NomearArquivo(ContextoRps& ctx, const QString& arquivo);
// The issued NFS-e of an answer into their invoices' complements, in one
// transaction; an invoice system 160 marked with state 2 is left as it is.
// An NFS-e without a readable issue date is kept without one, with a warning.
void AtualizarDadosServicoNotaComplem(ContextoRps& ctx, const platform::TNFSeGeradaArray& nfses);

}  // namespace zuli::rps
