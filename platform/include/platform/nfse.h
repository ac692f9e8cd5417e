#pragma once
// NFS-e services over xml.h, xmldsig.h, soap.h and http.h: the office's
// CFGNFSE configuration, the certificate of the run, signing, SOAP sending
// with request and answer logs (secrets redacted), answer records and the
// small converters the providers share. Kept in the framework with the XML,
// signing and HTTP layers it builds on; the NFS-e providers derive from it.
#include <platform/nfse_sistema.h>
#include <platform/soap.h>
#include <platform/xml.h>
#include <platform/xmldsig.h>

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace platform {

using TnSistemaNFSe = quint8;
using TnStringArray = QStringList;

// One CFGNFSE row. The secrets stay enciphered until asked for.
class TCfgNfse {
 public:
  int codigo = 0;
  QString descricao;
  QString tipoAmbiente;   // "1" produção, "2" homologação (testes)
  QString configuracoes;  // "Key=value" lines, CR LF

  QString senha() const;
  // The PKCS#12 bytes; empty when none is kept.
  QByteArray certificado() const;
  QString senhaCertificado() const;
  // The value of one key of CONFIGURACOES, the key's letter case ignored
  // ("UrlEnvio" and "URLEnvio" alike); empty when absent, or an error naming
  // the key when `obrigatoria`.
  QString ExtrairURLDaCfgNfse(const QString& chave, bool obrigatoria = false) const;

  QString FSenhaCifrada;
  QString FCertConteudoCifrado;     // base64 of the PKCS#12, enciphered
  QByteArray FCertConteudoBinario;  // a PKCS#12 kept as plain bytes in a blob
  QString FCertSenhaCifrada;
};

struct TNFSeGerada {
  QString chave;
  QString codigoEscrit, numeroRps, serieRps, status /* "1" emitida */, codigoVerificacao, dataEmissao, dataCancelamento,
      numeroNfse, cnpjPrestador, inscricaoMunicipal, codigoMunicipio, codigoVerificacaoCancelamento;
  QString dadosCancelamento;
};
using TNFSeGeradaArray = QList<TNFSeGerada>;

// One web-service answer; a fresh one is empty, zero and false.
struct TRetornoWS {
  QString status;  // "3": cancelamento apenas solicitado
  QString complementoStatus;
  int numeroLote = 0;
  qint32 situacaoLote = 0;
  QString arquivo;
  QString protocolo;
  QDateTime dataCancelamento;
  QDateTime dataRecebimento;
  QString mensagem;
  TnStringArray mensagens;
  bool sucesso = false;
  TNFSeGeradaArray nfses;
};

// Request and answer logs: written as UTF-8, "***" in place of the values of
// elements, members, "key=value" lines and attributes whose name
// Settings::ehSecreta calls secret, and of every secret met at run time.
namespace ExchangeLog {
// A secret value met at run time (a deciphered password, a token read from
// the configuration); every log written afterwards hides it.
void RegistrarSegredo(const QString& valor);
QString Redigir(const QString& texto);
void Gravar(const QString& arquivo, const QString& texto);
// A copy of an answer that could not be written: the answer is still handed
// to its caller, which may keep what it holds (a protocol); the failure is
// kept here for the run to say and to act on.
void RegistrarCopiaNaoGravada(const QString& erro);
// Every such failure of this process, in order.
QStringList CopiasNaoGravadas();
}  // namespace ExchangeLog

// The certificates an office may use: the one kept in its CFGNFSE row, and
// the PKCS#12 files of the folder the "NfseCertificadosPasta" setting names
// (each opened with the setting "NfseSenhaCertificado_" + file name).
class CertificateStore {
 public:
  struct Info {
    QString id;
    QString descricao;
  };
  QList<Info> disponiveis(int codigoEscrit) const;
  LoadedCertificate carregar(const QString& id) const;
};

// Hands the certificate to the HTTP client for the TLS handshake.
class TTratador {
 public:
  explicit TTratador(QString certificado) : FCertificado(std::move(certificado)) {}
  void OnNeedClientCertificate(HttpRequest& pedido) const;

 private:
  QString FCertificado;
};

// How EnviarMensagemSoap sends: `{.corpoSomente = true}` and the like.
struct OpcoesEnvioSoap {
  bool corpoSomente = false;         // the text is a body: wrap it in the standard envelope
  bool certificadoNaConexao = true;  // present the client certificate on TLS
};

struct TnUtilNFSE {
  static TnSistemaNFSe PegarSistemaNFSeEscritorio(int codigoEscrit);
  static std::optional<TCfgNfse> PegarCfgNfsePorEscrit(int codigoEscrit);
  static QString ExtrairURLDaCfgNfse(const TCfgNfse& cfg, const QString& chave, bool obrigatoria = false);
  // Empty when the office has no configuration (an error when `obrigatoria`).
  static QString VarNfse(const QString& chave, int codigoEscrit, bool obrigatoria = false);
  // Login: the first of the keys "Login", "Usuario", "UsuarioPrefeitura";
  // pass code: SENHA deciphered.
  static void PegarLoginSenhaSistemaNfseEscrit(int codigoEscrit, QString& login, QString& senha);

  // The certificate's identifier, chosen once per run: through the dialog
  // service; without a screen the office's only one or the one the
  // "NfseCertificado" setting names.
  static QString PegarCertificado();
  static QString PegarCertificado(int codigoEscrit);
  static LoadedCertificate CarregarCertificado(const QString& id);
  // Forgets the choice of the run.
  static void EsquecerCertificado();

  // Every signing entry point below (and NfseComponent's, TAssinadorXML's)
  // is one signer: XmlSigner with the certificate loaded once per run.
  // Signs the element named `tag` in place; transforms are ";"-joined names.
  static void AssinarTagXML(QString& xml, const QString& tag, const QString& certificado,
                            const QString& transforms = QString());
  // `elemento`: a name or "XPath:" + expression; `local`: "XPath:" + the
  // signature's parent, empty for the default.
  static QString AssinarXml2(const QString& xml, const QString& elemento, const QString& certificado,
                             const QString& local = QString(), const QString& transforms = QString());

  // Every sending entry point below (and TnEnviarMensagemSoapClass::Exec,
  // TWsdlServico's) is one exchange: the request logged, posted, a SOAP
  // fault and an HTTP status of 400 or above raised, the answer logged
  // (also the body of an error answer), the logs' secrets masked.
  // Posts the message (an envelope; a bare body is wrapped first) and
  // answers the reply envelope. An empty certificate is chosen here and
  // handed back. Logs: pasta + descricao + "_request.xml" / "_response.xml".
  static QString EnviarMensagemSoap(const QString& xml, const QString& url, const QString& acao,
                                    const QString& pastaLog, const QString& descricao, QString& certificado,
                                    const OpcoesEnvioSoap& opcoes = {});
  // The same without a certificate (`certificadoNaConexao` is not read).
  static QString EnviarMensagemSoap2(const QString& envelope, const QString& url, const QString& acao,
                                     const QString& pastaLog, const QString& descricao,
                                     const OpcoesEnvioSoap& opcoes = {});
  static QString EnveloparParaSoapPadrao(const QString& corpo);

  static XmlNode PegarNodePorNome(const XmlNode& no, const QString& nome);
  // "2019-03-04T10:20:30", with or without fraction and zone (a zone is
  // converted to local time); a date alone is midnight. Empty: null.
  static QDateTime DateTimeXMLToDateTime(const QString& texto);
  static QString DateTimeToDateTimeXML(const QDateTime& momento);
  // The date of an XML date or date-time text.
  static QDate TransformarDate(const QString& texto);
  static QString MontarDescrNFSe(const TNFSeGerada& nfse);
  static QString MontarDescrNFSe(const TNFSeGeradaArray& nfses);
  // "Código: E160 - Mensagem: ... - Correção: ..." of a MensagemRetorno.
  static QString MontarMensagemRetornoPadraoAbrasf(const XmlNode& mensagem);
  static void SalvarArquivoComoUTF8(const QString& texto, const QString& arquivo);
  static QString PegarConteudoArquivo(const QString& arquivo);
  static QString RemoverZerosEsquerda(const QString& texto);
  // The registration without punctuation or blanks; applying it again changes nothing.
  static QString AjustarInscrMunicipal(const QString& inscricao, int codigoRais);
  static QString ConverterTextoParaXML(const QString& texto);
  // The headline of an ABRASF batch situation ("1" to "4"); empty for any other code.
  static QString GetDescricaoSituacaoLote(int situacao);
};

namespace TnXmlConversores {
// The date of `texto` written as the mask says ("yyyy-mm-dd", "dd/mm/yyyy")
// with that separator; null when it does not fit.
QDate DateComMascara(const QString& mascara, const QString& separador, const QString& texto);
QDateTime DateAbrasf(const QString& texto);
// The number with at most that many digits (the rightmost ones).
QString IntegerComMaxDigitos(qint64 valor, int digitos);
}  // namespace TnXmlConversores

// The base of every SOAP (and REST) call object. A descendant says how one
// call is made (`Chamar`); the base logs it.
class TWsdlServico {
 public:
  TWsdlServico(QString url, QString descricao, QString pastaLog, bool mostrarExceptionPadrao = true);
  virtual ~TWsdlServico();

  virtual QString Chamar(const QString& xml) = 0;
  // Writes the request log, calls, writes the answer log (also the body of
  // an error answer) and answers what Chamar answered.
  virtual QString ChamarAndLog(const QString& xml);
  virtual void GravarArquivoResponse(const QString& resposta);
  QString PegarNomeArqLogResponse() const;
  QString PegarNomeArqLogRequest() const;

  QString FUrl;
  QString FDescricao;
  QString FPastaLog;
  bool FMostrarExceptionPadrao;
  QString FCertificado;  // identifier; empty: no client certificate on TLS

 protected:
  // One SOAP post to FUrl with FCertificado on the connection; a fault raises ESoapFault.
  QString Postar(const QString& envelope, const QString& acao, SoapVersion versao);
  // The same for a request already built (its headers the caller's).
  QString Postar(HttpRequest pedido);
};

struct TnEnviarMensagemSoapRequest {
  QString Mensagem;
  QString Url;
  QString SoapAction;
  QString PastaLog;
  QString NomeArquivoLog;
  QString Certificado;
  bool Flag1 = false;
  bool Soap12 = false;
  void Init() { *this = TnEnviarMensagemSoapRequest(); }
};

struct TnEnviarMensagemSoapResponse {
  QString Resposta;
  QString CertificadoUtilizado;
};

// The native stand-in for the outside signer components: the certificate
// choice and the signing of a named tag, on CertificateStore and XmlSigner.
class NfseComponent {
 public:
  // The identifier of the run's certificate; empty when the office has none
  // or the user cancels.
  QString EscolherCertificado(int codigoEscrit);
  QString AssinarTag(const QString& xml, const QString& tag, const QString& certificado,
                     const QString& transforms = QString());
};
NfseComponent& GetCoDSAssinadorInstancia();
NfseComponent& CriarDllDSAssinador();

// Signs a file's XML: the certificate comes from the office's store ("My").
class TAssinadorXML {
 public:
  explicit TAssinadorXML(QString loja = QStringLiteral("My")) : FLoja(std::move(loja)) {}
  // Empty when none could be chosen.
  QString SelecionarCertificado(int codigoEscrit);
  // The file's text with the element `tag` signed.
  QString AssinarArquivo(const QString& arquivo, const QString& certificado, const QString& tag);

 private:
  QString FLoja;
};

class TnEnviarMensagemSoapClass {
 public:
  TnEnviarMensagemSoapResponse Exec(const TnEnviarMensagemSoapRequest& pedido);
};
TnEnviarMensagemSoapClass& EnviarMensagemSoapClass();

}  // namespace platform
