#include "ZuliGerarArqRPS.h"

#include <platform/error.h>
#include <platform/messages.h>
#include <platform/modules.h>
#include <platform/registry.h>

#include "ZuliNfseParametros.h"

using namespace platform;
namespace par = zuli::nfse::parametros;
namespace rps = zuli::rps;

namespace {

// The visible "Gerar RPS NFSe" entry is the batch front end's; this one only
// holds the right and the place that generators are found under.
inline constexpr const char* CategoriaArquivos = "110 Arquivos";

}  // namespace

TZuliGerarArqRPS::TZuliGerarArqRPS() {
  // Generators open the transactions their steps need (the protocol and the
  // batch number of an accepted send are one).
  FNaoCriarTrans = true;
}

TZuliGerarArqRPS::~TZuliGerarArqRPS() = default;

void TZuliGerarArqRPS::DataModuleCreate() {
  TnDMPowerParam::DataModuleCreate();
  SetMsgTreeExibir(true);
  FCtx.FMsgTree = GetMsgTreeLista();
}

void TZuliGerarArqRPS::ConfigurarParametros(TnpqPowerParam& params) {
  TnDMPowerParam::ConfigurarParametros(params);
  using K = TnTipoParam;
  params.AddParam(par::Escritorio(0));
  params.AddParam(par::SerieNF(1));
  params.AddParam(par::NotaInicial(2));
  params.AddParam(par::NotaFinal(3));
  params.AddParam(par::TipoRps(4, true));
  params.AddParam(par::Lote(5));
  params.AddParam(
      {.alias = "pIdUnicoNfse", .caption = "Número Sequêncial RPS Enviada", .kind = K::ntpInteiro, .position = 6});
  params.AddParam(par::PastaRps(7));
  params.AddParam(par::Observacao(8));
  params.AddParam({.alias = "pCancelamento",
                   .kind = K::ntpInteiro,
                   .position = 9,
                   .dictionary = "DICSIMNAOINT",
                   .defaultValue = "0",
                   .visible = false});
}

void TZuliGerarArqRPS::ValidarDado() {
  TnDMPowerParam::ValidarDado();
  ValidarCarregarParametros();
}

void TZuliGerarArqRPS::Executar() { TnDMPowerParam::Executar(); }

void TZuliGerarArqRPS::ValidarCarregarParametros() { rps::ValidarCarregarParametros(FCtx, npqPowerParam); }

bool TZuliGerarArqRPS::EhAmbienteHomologacao() { return rps::EhAmbienteHomologacao(FCtx); }

void TZuliGerarArqRPS::GravarLoteRPSProtocolo(const QString& protocolo, qint64 numeroLote) {
  rps::GravarLoteRPSProtocolo(FCtx, protocolo, numeroLote);
}

QString TZuliGerarArqRPS::PegarEnderTomador(int tamanho) { return rps::PegarEnderTomador(FCtx, tamanho); }

QString TZuliGerarArqRPS::PegarBairroTomador(int tamanho) { return rps::PegarBairroTomador(FCtx, tamanho); }

QString TZuliGerarArqRPS::MontarDescrVencimentoObs() { return rps::MontarDescrVencimentoObs(FCtx); }

rps::TnItemDiscriminacaoArray TZuliGerarArqRPS::GerarItensDiscriminacao() { return rps::GerarItensDiscriminacao(FCtx); }

void TZuliGerarArqRPS::RelatarProblemaGeracaoRPS(const QString& mensagem, bool marcarComoErro) {
  rps::RelatarProblemaGeracaoRPS(FCtx, mensagem, marcarComoErro);
}

void TZuliGerarArqRPS::MostrarMensagemNaTree(const QString& mensagem, TnTipoMensagem tipo,
                                             const TnStringArray* secundarias) {
  rps::MostrarMensagemNaTree(FCtx, mensagem, tipo, secundarias);
}

void TZuliGerarArqRPS::MostrarNomeArquivoRetornoNaTree(const QString& nomeArquivo) {
  rps::MostrarNomeArquivoRetornoNaTree(FCtx, nomeArquivo);
}

TZuliGerarArqRPS::Faixa TZuliGerarArqRPS::FaixaDoPainel() const {
  const auto inteiro = [this](const char* alias) {
    bool ok = false;
    const qint64 v = npqPowerParam.Param(QString::fromLatin1(alias)).GetAsString().trimmed().toLongLong(&ok);
    return ok ? v : 0;
  };
  return {static_cast<int>(inteiro("pCodigoEscrit")), npqPowerParam.Param("pSerieNF").GetAsString(),
          inteiro("pNumNotaInicio"), inteiro("pNumNotaFinal")};
}

void TZuliGerarArqRPS::CarregarDadosRps() {
  const Faixa f = FaixaDoPainel();
  rps::CarregarDadosRps(FCtx, f.escritorio, f.serie, f.inicio, f.fim);
}

void TZuliGerarArqRPS::CarregarDadosComplemento() {
  const Faixa f = FaixaDoPainel();
  rps::CarregarDadosComplemento(FCtx, f.escritorio, f.serie, f.inicio, f.fim);
}

void TZuliGerarArqRPS::CarregarVencimentos(int codigoEscrit, const QString& serie, qint64 inicio, qint64 fim) {
  rps::CarregarVencimentos(FCtx, codigoEscrit, serie, inicio, fim);
}

void TZuliGerarArqRPS::CarregarItensNota(int codigoEscrit, const QString& serie, qint64 numero) {
  rps::CarregarItensNota(FCtx, codigoEscrit, serie, numero);
}

TZuliGerarArqRPS::NotaAtual TZuliGerarArqRPS::CarregarNotaAtual() {
  const Dataset& notas = *FCtx.curCFGESCRITORIO;
  NotaAtual nota{notas.field(FCtx.ixSERIENS).asString(), notas.field(FCtx.ixNUMERONS).asInteger()};
  CarregarItensNota(static_cast<int>(notas.field(FCtx.ixCODIGOESCRIT).asInteger()), nota.serie, nota.numero);
  return nota;
}

void TZuliGerarArqRPS::CarregarCfgEscritorio() { rps::CarregarCfgEscritorio(FCtx); }

void TZuliGerarArqRPS::CarregarAliquotaISSPadrao() { rps::CarregarAliquotaISSPadrao(FCtx, FaixaDoPainel().escritorio); }

void TZuliGerarArqRPS::PegarDatasInicialFinalNF(QDate& inicial, QDate& final_) {
  rps::PegarDatasInicialFinalNF(FCtx, inicial, final_);
}

rps::SituacaoEnvio TZuliGerarArqRPS::ConsultarEnvioPendente(const rps::EnvioEmCurso&) {
  return {rps::SituacaoEnvio::Desconhecida, {}, Vdconsts::text("ZuliSRpsEnvioSemConsulta")};
}

void TZuliGerarArqRPS::IncrementarNumeroLote() { rps::IncrementarNumeroLote(FCtx); }

bool TZuliGerarArqRPS::TratarRetornoEnvio(const TRetornoWS& retorno, int esperaMs) {
  return rps::TratarRetornoEnvio(
      FCtx, retorno, [this](const QString& protocolo, qint64 lote) { GravarLoteRPSProtocolo(protocolo, lote); },
      esperaMs);
}

TnFraProgresso& TZuliGerarArqRPS::ProgressoDoForm() {
  if (auto* chamador = qobject_cast<TnDMPowerParam*>(FForm)) return chamador->GetProgresso();
  return GetProgresso();
}

void TZuliGerarArqRPS::ChamarConsultaLote(const QString& certificado) {
  rps::ChamarConsultaLote(FCtx, certificado, this);
}

QString TZuliGerarArqRPS::CriarNomeArquivoXML(const QString& fragmento, bool comLote) const {
  return rps::CriarNomeArquivoXML(FCtx, fragmento, comLote);
}

QString TZuliGerarArqRPS::SalvarArquivoXML(const QString& conteudo, const QString& fragmento, bool comLote) const {
  return rps::SalvarArquivoXML(FCtx, conteudo, fragmento, comLote);
}

static const ClassRegistrar registro({
    .name = "TZuliGerarArqRPS",
    .kind = "DP",
    .create = fabrica<TZuliGerarArqRPS>,
    .menus = {{.category = QString::fromLatin1(CategoriaArquivos),
               .caption = "Gerar RPS NFSe",
               .index = 15,
               .criarMenu = false,
               .modules = {Modulo::Zuli}}},
});
