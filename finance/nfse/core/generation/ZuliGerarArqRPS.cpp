#include "ZuliGerarArqRPS.h"

#include <platform/db.h>
#include <platform/error.h>
#include <platform/messages.h>
#include <platform/nfse.h>
#include <platform/modules.h>
#include <platform/registry.h>

#include "ZuliNFSeFactory.h"
#include "ZuliNfseClasses.h"
#include "ZuliNfseParametros.h"

using namespace platform;
namespace par = zuli::nfse::parametros;
namespace rps = zuli::rps;
namespace nfse = zuli::nfse;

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

TZuliGerarArqRPS::ConsultaRps TZuliGerarArqRPS::ConsultaPorRps(const rps::EnvioEmCurso& envio) {
  // The system's object-model query, where the factory names one, asks for each RPS.
  const nfse::EntradaNfse consulta = nfse::TnNfseFactory::Linha(static_cast<TnSistemaNFSe>(FCtx.FSistemaNFSe)).consulta;
  if (consulta.tipo != nfse::TipoEntradaNfse::Objeto) return {};
  const auto* fabrica = nfse::RegistroNfse::Buscar<nfse::FabricaConsultadorNfse>(consulta.nome);
  if (!fabrica) return {};
  std::shared_ptr<nfse::TnConsultadorNfse> consultador = (*fabrica)();
  if (!consultador) return {};
  const int escritorio = envio.escritorio;
  const std::optional<TCfgNfse> configuracao = TnUtilNFSE::PegarCfgNfsePorEscrit(envio.escritorio);
  auto cfg = std::make_shared<TCfgNfse>(configuracao ? *configuracao : TCfgNfse());
  nfse::TnConsultadorNfseRequest req;
  req.CodigoEscrit = escritorio;
  req.NumeroLoteRPS = static_cast<int>(envio.lote);
  req.SerieRPSOriginal = envio.serie;
  req.PastaLogs = FCtx.FParPath;
  req.Certificado = TnUtilNFSE::PegarCertificado(escritorio);
  QSqlQuery estab = nDMConexao().ExecuteQuery(
      "SELECT ES.INSCRFEDERAL, ES.INSCRMUNIC, M.CODIGOFEDERAL, M.CODIGORAIS FROM ESTAB ES JOIN ESCRITORIO E ON"
      " E.CODIGOEMPRESA = ES.CODIGOEMPRESA AND E.CODIGOESTAB = ES.CODIGOESTAB LEFT JOIN MUNICIPIO M ON"
      " M.SIGLAESTADO = ES.SIGLAESTADO AND M.CODIGOMUNIC = ES.CODIGOMUNIC WHERE E.CODIGOESCRIT = ?",
      {escritorio});
  if (estab.next()) {
    for (const QChar c : estab.value(0).toString())
      if (c.isLetterOrNumber()) req.CnpjEscrit += c;
    req.InscrMunicEscrit = estab.value(1).toString().trimmed();
    req.CodigoFederal = estab.value(2).toInt();
    req.CodigoRAISEscrit = estab.value(3).toString().trimmed();
  }
  return [consultador, cfg, req, escritorio](qint64 n) mutable {
    req.CfgNfse = cfg.get();
    req.NumeroNSInicio = req.NumeroNSFim = static_cast<int>(n);
    consultador->Certificado = req.Certificado;
    const nfse::TnConsultadorNfseResponse resp = consultador->Exec(req);
    RespostaRps r;
    for (const TNFSeGerada& g : nfse::TnNfseUtils::CriarNFSeGeradaArray(resp.NfseGeradas, escritorio))
      if (g.numeroRps.trimmed().toLongLong() == n) r.nfses << g;
    if (!r.nfses.isEmpty()) {
      r.tipo = RespostaRps::Emitida;
      return r;
    }
    // No NFS-e and only the object's words: whether the service has the RPS
    // is not known, so it is never taken for a batch the service lacks.
    QStringList motivo = resp.Erros;
    if (!resp.Status.trimmed().isEmpty()) motivo << resp.Status.trimmed();
    r.motivo = motivo.isEmpty() ? Vdconsts::text("ZuliSNfseRespostaIlegivel") : motivo.join(QLatin1Char(' '));
    return r;
  };
}

rps::SituacaoEnvio TZuliGerarArqRPS::ConsultarEnvioPendente(const rps::EnvioEmCurso& envio) {
  using S = rps::SituacaoEnvio;
  const ConsultaRps consulta = ConsultaPorRps(envio);
  if (!consulta) return {S::Desconhecida, {}, Vdconsts::text("ZuliSRpsEnvioSemConsulta")};
  S situacao;
  QStringList semNota;
  for (qint64 n = envio.inicio; n <= envio.fim; ++n) {
    RespostaRps r;
    try {
      r = consulta(n);
    } catch (const Error& e) {
      r = {RespostaRps::Desconhecida, {}, e.mensagem()};
    } catch (const std::exception& e) {
      r = {RespostaRps::Desconhecida, {}, QString::fromUtf8(e.what())};
    }
    if (r.tipo == RespostaRps::Emitida && !r.nfses.isEmpty()) {
      situacao.nfses += r.nfses;
      continue;
    }
    if (r.tipo != RespostaRps::Ausente) return {S::Desconhecida, situacao.nfses, r.motivo};
    semNota << Vdconsts::text("ZuliSRpsSemNfse", QString::number(n), envio.serie);
  }
  if (semNota.isEmpty())
    situacao.tipo = S::Emitido;
  else if (situacao.nfses.isEmpty())
    situacao.tipo = S::NaoRecebido;
  else
    // Some issued and some not: the batch was received, and what it still
    // lacks is the service's to tell; nothing is sent again.
    situacao.motivo = Vdconsts::text("ZuliSRpsEnvioParcial", static_cast<int>(situacao.nfses.size()),
                                     static_cast<int>(semNota.size()), semNota.join(QStringLiteral(", ")));
  return situacao;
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
