#pragma once
// The ABRASF batch sent to the municipality's web service: the written batch
// read back, each RPS and the lot signed, posted, the answer reported and its
// protocol kept, then the batch query once. Not sent, the batch is held in
// memory, signed from there and written together with its signed copy. The splitting class sends a range
// in batches of a limit of notes, each with a lot of its own; the generic
// class takes its transport from the office's NFS-e configuration.
#include <platform/nfse.h>

#include "ZuliDPGerarArqRPSAbrasf.h"

class TZuliDPGerarArqRPSAbrasfWS : public TZuliDPGerarArqRPSAbrasf {
  Q_OBJECT
 public:
  void Executar() override;
  void InicializarVariaveis() override;

  virtual void GerarNFSe();
  // A run that must not reach the municipality: the signed batch is kept
  // beside the file.
  virtual void GerarSemEnvio();
  // Whether that run keeps a signed copy beside the batch.
  virtual bool GuardaCopiaSemEnvio() const { return true; }
  // The batch as written to its file (or held for it), without the XML declaration.
  virtual QString PegarConteudoArqXMLLote();
  virtual QString ChamarAssinar(const QString& xml, const QString& certificado);
  virtual QString AdicionarCabecalho(const QString& xml) { return xml; }
  virtual platform::TRetornoWS MontarRetorno(const QString& resposta);
  virtual QString PegarCertificadoAbrasf();

  // Signs every "Inf" + prefix of the list (unless `somenteLote`) and then the
  // "Lote" + prefix element, each found by name in the document; with
  // `namespaceDecl`, "<" + prefix + " " + it loses the declaration; `transforms`
  // as the signer names them, empty for its default.
  QString AssinarRpsELote(const QString& xml, const QString& certificado, bool somenteLote,
                          const QString& namespaceDecl, const QString& transforms = QString());

  const QString& Certificado() const { return FCertificado; }

 protected:
  // The office's certificate as the platform chooses it (asked at most once
  // per run by the splitting class).
  virtual QString EscolherCertificado();
  // The signed request, kept beside the batch when nothing is to be sent.
  QString GuardarLoteAssinado(const QString& assinado);
  QString NomeLoteAssinado() const;
  // The first steps of every send: the request signed and posted, the answer read.
  platform::TRetornoWS EnviarLoteAssinado();
  QString FCertificado;
  bool FIncrementarLoteAposEnvio = true;
};

class TZuliDPGerarArqRPSAbrasfWSLimiteRps : public TZuliDPGerarArqRPSAbrasfWS {
  Q_OBJECT
 public:
  void Executar() override;
  void InicializarVariaveis() override;
  QString PegarCertificadoAbrasf() override;

  // The most notes a batch takes; 0: the whole range in one.
  virtual int PegarNroRPSLoteLimite();
  virtual bool DeveIncrementarNumeroLote() { return true; }
  int PegarCodigoRaisMunicipioEscritorio();

 protected:
  QString FCertificadoLimiteRps;
};

class TZuliDPGerarArqRPSAbrasfWSGenerico : public TZuliDPGerarArqRPSAbrasfWSLimiteRps {
  Q_OBJECT
 public:
  std::unique_ptr<platform::TWsdlServico> CriarWsdlServicoEnviar() override;
  void GerarNFSe() override;
  platform::TRetornoWS MontarRetorno(const QString& resposta) override;
  // Accepted only with a protocol: any other answer is refused with a line saying so.
  virtual void ExtrairDadosRetornoEnvio(platform::TRetornoWS& retorno, const platform::TnXMLDocument& doc);

  void GerarNFSeSincrono();
  bool TratarRetornoEnvioSincrono(const platform::TRetornoWS& retorno);
  // By the configuration's "URLConsultaNfseRps" call, where it is set.
  ConsultaRps ConsultaPorRps(const zuli::rps::EnvioEmCurso& envio) override;

  QString FTemplateEnvio;
  bool FEhSincrono = false;
  bool FGerouNFSe = false;
  bool FIgnorarEnveloparSoap = false;
};
