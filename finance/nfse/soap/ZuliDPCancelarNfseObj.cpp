#include "ZuliDPCancelarNfseObj.h"

#include <platform/db.h>
#include <platform/files.h>
#include <platform/messages.h>

using namespace platform;
using namespace zuli::nfse;

TZuliDPCancelarNfseObj::TZuliDPCancelarNfseObj(int codigoEscrit, QString pathLog, TnXMLDocument* xmlDocAux,
                                               std::unique_ptr<TnCanceladorNfse> cancelador)
    : TZuliCancelarNfseAbrasfGenerico(codigoEscrit, std::move(pathLog), xmlDocAux),
      FCancelador(std::move(cancelador)) {}

TZuliDPCancelarNfseObj::~TZuliDPCancelarNfseObj() = default;

// The IBGE code, as the services name municipalities; what the register holds otherwise.
QString TZuliDPCancelarNfseObj::CodigoMunicipioEscritorio(int codigoEscrit) {
  QString visto;
  const QString ibge = CodigoIbgeEscritorio(codigoEscrit, &visto);
  return ibge.isEmpty() ? visto : ibge;
}

TRetornoWS TZuliDPCancelarNfseObj::Cancelar(const TNFSeGerada& nfse) {
  FNFSeGerada = nfse;
  TRetornoWS r;
  if (nfse.numeroNfse.trimmed().isEmpty()) {
    r.mensagem = Vdconsts::text("ZuliSCancelarObjSemNumeroNfse", nfse.numeroRps, nfse.serieRps);
    return r;
  }
  if (!FCancelador) throw Error(Vdconsts::text("ZuliSCancelarObjSemCancelador"));
  bool inteiro = false;
  const int numeroRps = nfse.numeroRps.trimmed().toInt(&inteiro);
  if (!inteiro) throw Error(Vdconsts::text("ZuliSCancelarObjRpsInvalido", nfse.numeroRps));

  const std::optional<TCfgNfse> cfg = TnUtilNFSE::PegarCfgNfsePorEscrit(FCodigoEscrit);
  TnCanceladorNfseRequest req;
  req.CodigoEscrit = FCodigoEscrit;
  req.CnpjEscrit = nfse.cnpjPrestador;
  req.InscrMunicipalEscrit = nfse.inscricaoMunicipal;
  req.CodigoMunicipioEscrit = CodigoMunicipioEscritorio(FCodigoEscrit);
  req.CodigoMunicipioNota = nfse.codigoMunicipio;
  req.NfseResumo.NfseNumero = nfse.numeroNfse;
  req.NfseResumo.NumeroNS = numeroRps;
  req.NfseResumo.SerieNS = nfse.serieRps;
  req.NfseResumo.CodigoVerif = nfse.codigoVerificacao;
  req.Certificado = FCertificado;
  req.PastaLogs = FPathLog;
  req.CfgNfse = cfg ? &*cfg : nullptr;

  const TnCanceladorNfseResponse resp = FCancelador->Exec(req);
  r.sucesso = resp.Sucesso;
  r.dataCancelamento = resp.DataCancelamento;
  r.complementoStatus = resp.ComplementoStatus;
  if (!resp.Erros.isEmpty()) r.mensagem = resp.Erros.first();
  // Only requested: the municipality's inspector still has to approve it.
  if (resp.SomenteSolicitacao) r.status = QStringLiteral("3");
  if (!resp.CertificadoUtilizado.isEmpty()) FCertificado = resp.CertificadoUtilizado;

  const QString ext = resp.ExtensaoArquivo.trimmed().isEmpty() ? QStringLiteral("xml") : resp.ExtensaoArquivo.trimmed();
  const QString nome = QStringLiteral("Cancelar_Nfse_") + ParteNomeArquivo(nfse.numeroNfse) + u'.' +
                       (ext.startsWith(u'.') ? ext.mid(1) : ext);
  r.arquivo = FPathLog.isEmpty() ? nome : Nutilarquivo::JuntarCaminho(FPathLog, nome);
  // What the provider answered may quote the office's secrets.
  ExchangeLog::Gravar(r.arquivo, resp.Conteudo);
  return r;
}

namespace {

const ObjetoNfseRegistrar registroAdaptador(
    QString::fromLatin1(NomesNfse::AdaptadorCancelamento),
    FabricaAdaptadorCancelamento([](int codigoEscrit, const QString& pastaLog, TnXMLDocument* doc,
                                    std::unique_ptr<TnCanceladorNfse> cancelador) {
      return NovoCancelador<TZuliDPCancelarNfseObj>(codigoEscrit, pastaLog, doc, std::move(cancelador));
    }));

}  // namespace
