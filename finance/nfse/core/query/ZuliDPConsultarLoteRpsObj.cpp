#include "ZuliDPConsultarLoteRpsObj.h"

#include <platform/files.h>
#include <platform/messages.h>
#include <platform/modules.h>
#include <platform/registry.h>

#include "ZuliConsultaCapacidades.h"

using namespace platform;
using namespace zuli::nfse;

void TZuliDPConsultarLoteRpsObj::Consultar() {
  // Records the system; the systems this adapter serves have no path of the base.
  TZuliDPConsultarLoteRPS::Consultar();
  PegarDadosConsulta();
  if (!FConsultador) throw EConsultarLote(Vdconsts::text("ZuliSConsultaSemConsultaSistema"));
  const std::optional<TCfgNfse> cfg = TnUtilNFSE::PegarCfgNfsePorEscrit(FParCodigoEscrit);
  TnConsultadorNfseRequest req;
  req.CodigoEscrit = FParCodigoEscrit;
  req.CfgNfse = cfg ? &*cfg : nullptr;
  req.NumeroLoteRPS = FParNumeroLoteRPS;
  req.Protocolo = FProtocolo;
  req.SerieRPSOriginal = FSerieRPSOriginal;
  req.NumeroNSInicio = FNumeroNSInicio;
  req.NumeroNSFim = FNumeroNSFim;
  req.CnpjEscrit = FCnpjEscrit;
  req.InscrMunicEscrit = FInscrMunicEscrit;
  req.CodigoFederal = FCodigoFederal;
  // The services name the office's municipality by its IBGE code.
  const QString ibge = CodigoMunicipioIbge(FCodigoFederal ? QVariant(FCodigoFederal) : QVariant(),
                                           FCodigoRAIS.isEmpty() ? QVariant() : QVariant(FCodigoRAIS));
  req.CodigoRAISEscrit = ibge.isEmpty() ? FCodigoRAIS : ibge;
  req.PastaLogs = FParPastaDestino;
  req.Certificado = FCertSelecionado;
  req.DataEmissao = FDataEmissao;
  req.IDNotaTerceiros = FIDNotaTerceiros;
  TnFraProgresso& progresso = GetProgresso();
  progresso.ConfigurarProgressoTotal(2, QStringLiteral("Consulta NFS-e"));
  const TnConsultadorNfseResponse resp = FConsultador->Exec(req);

  if (!resp.NfseGeradas.isEmpty()) {
    const int gravadas =
        AtualizarDadosServicoNotaComplem(TnNfseUtils::CriarNFSeGeradaArray(resp.NfseGeradas, FParCodigoEscrit));
    QStringList linhas;
    for (const TnNfseResumo& n : resp.NfseGeradas)
      linhas << Vdconsts::text("ZuliSConsultaNfseItem", n.NfseNumero, n.NumeroNS, n.SerieNS);
    MostrarMensagemNaTree(TextoConfirmacao(gravadas), TnTipoMensagem::ntMsgConfirmacao, linhas);
  }
  if (!resp.Erros.isEmpty())
    MostrarMensagemNaTree(Vdconsts::text("ZuliSConsultaLoteProblemas"), TnTipoMensagem::ntMsgErro, resp.Erros);
  if (!resp.Status.isEmpty())
    MostrarMensagemNaTree(Vdconsts::text("ZuliSConsultaSituacaoLote") + resp.Status, TnTipoMensagem::ntMsgInformacao);
  if (!zuli::consulta::OcultaLinksAcesso(FSistemaNF) && !resp.Avisos.isEmpty())
    MostrarMensagemNaTree(Vdconsts::text("ZuliSConsultaLinks"), TnTipoMensagem::ntMsgInformacao, resp.Avisos);
  const QString arquivo = NomeArquivoResposta(resp);
  Nutilarquivo::GravarArquivo(resp.XML, arquivo, true);
  MostrarArquivo(arquivo);
  progresso.IncProgressoTotal();
}

QString TZuliDPConsultarLoteRpsObj::NomeArquivoResposta(const TnConsultadorNfseResponse& resposta) const {
  if (!zuli::consulta::RespostaTextoPorRps(FSistemaNF))
    return Nutilarquivo::JuntarCaminho(FParPastaDestino,
                                       QStringLiteral("NFSe_geradas_Lote_%1.xml").arg(FParNumeroLoteRPS));
  // Without an NFS-e there is no first RPS to name the file after.
  if (resposta.NfseGeradas.isEmpty())
    return Nutilarquivo::JuntarCaminho(FParPastaDestino,
                                       QStringLiteral("consulta_lote_%1_response.txt").arg(FParNumeroLoteRPS));
  const TnNfseResumo& primeira = resposta.NfseGeradas.first();
  return Nutilarquivo::JuntarCaminho(FParPastaDestino, QStringLiteral("consulta_lote_%1_rps_%2_serie_%3_response.txt")
                                                           .arg(FParNumeroLoteRPS)
                                                           .arg(primeira.NumeroNS)
                                                           .arg(primeira.SerieNS));
}

static const ClassRegistrar registro(ConsultaOculta("TZuliDPConsultarLoteRpsObj", fabrica<TZuliDPConsultarLoteRpsObj>));
