#pragma once
// What the object-model providers share, so that a provider file states only
// its tables and overrides: an ordered text-rewrite table, the descriptor of
// one exchange and the one path that runs it, the mapping of an answer's
// NFS-e onto TnNfseResumo, message rewrites, and the bases of the ABRASF 1.00
// family (generator, transmitter, query with an optional situation step,
// canceller).
#include <platform/json.h>
#include <platform/messages.h>
#include <platform/nfse.h>
#include <platform/xml.h>

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

#include "ZuliNFSeFactory.h"
#include "ZuliNfseClasses.h"
#include "ZuliNfseKitXml.h"

namespace zuli::nfse::kit {

// ---- text rewrites -----------------------------------------------------------

// One row: `de` becomes `para`, at its first occurrence only or everywhere.
struct Troca {
  QString de;
  QString para;
  bool soPrimeira = false;
  bool semCaixa = false;  // any letter case matches `de`
};
using TabelaTrocas = QList<Troca>;

// The rows in order, each on the result of the one before; case counts.
QString AplicarTrocas(QString texto, const TabelaTrocas& tabela);

// ---- one exchange ------------------------------------------------------------

// How one web-service operation is called.
struct DescritorTroca {
  QString chaveUrl{};        // the CFGNFSE key of the address
  bool obrigatoria = false;  // a missing key is an error naming it, before anything is sent
  bool soap12 = false;
  QString acao{};                     // the SOAP action, may be empty
  QString prefixoLog{};               // the log name, before the number
  QString elementoResposta{};         // where the answer document sits ("return", "Outputxml"); empty: the whole answer
  bool certificadoNaConexao = false;  // the client certificate on TLS
  // The answer document cut from the whole answer text, in place of `elementoResposta`.
  QString (*recortar)(const QString& resposta) = nullptr;
  // A SOAP fault is the provider's to read: handed back as the answer (no document), not raised.
  bool falhaNaResposta = false;
  // Secrets travel in the request: a plain "http:" address is refused.
  bool exigeHttps = false;
  // The key names the service's WSDL: its "?wsdl" ending is dropped, the rest is the endpoint.
  bool semWsdl = false;
};

struct ResultadoTroca {
  QString resposta;  // the whole answer text
  QString conteudo;  // the text of `elementoResposta`
  QString logResposta;
  std::unique_ptr<platform::TnXMLDocument> doc;  // `conteudo` parsed
  bool falha = false;                            // a SOAP fault handed back (`falhaNaResposta`)
  platform::XmlNode raiz() const { return doc->DocumentElement(); }
};

// Posts the envelope as the descriptor says (logs pasta/prefixo+numero) and
// parses the answer document. An answer that is not the XML expected raises
// platform::Error, a SOAP fault or an error status EHttp, each naming the
// answer's log.
ResultadoTroca Trocar(const DescritorTroca& d, const platform::TCfgNfse* cfg, const QString& envelope,
                      const QString& pastaLog, const QString& numero, const QString& certificado = QString());

// ---- one JSON exchange -------------------------------------------------------

struct TrocaJson {
  QString url;
  QString corpo;                                      // empty: a GET
  QList<QPair<QByteArray, QByteArray>> cabecalhos{};  // besides the JSON content type
  QString pastaLog{};                                 // empty: the temporary folder
  QString nomeLog{};                                  // the logs' name, before "_request.json"
};
struct ResultadoJson {
  QString resposta;
  QString logResposta;
};
// Posts the JSON (logs both sides, secrets masked): an address that is empty
// or not https is refused before anything is sent; a transport failure or an
// error status raises EHttp naming the answer's log.
ResultadoJson TrocarJson(const TrocaJson& t);
// The answer parsed; a text that is not JSON raises platform::Error naming the log.
platform::Json LerJson(const ResultadoJson& r);

// The certificate of the request, or the run's when it has none (`escolhido` then tells which).
QString Certificado(const QString& doPedido, QString* escolhido = nullptr);

// The caller's mapper of the batch's rows, or one over its dataset.
inline const TnMapperRps& MapperRps(const TnGeradorLoteRequest& req) {
  return req.MapperRps ? *req.MapperRps : req.CdsRps->Map<TnMapperRps>();
}
inline const TnMapperItensNota& MapperItens(const TnGeradorLoteRequest& req) {
  return req.MapperItensNota ? *req.MapperItensNota : req.CdsItensNota->Map<TnMapperItensNota>();
}

// The folder named, or the temporary one when none is.
QString PastaOuTemp(const QString& pasta);

// Registers class T under its name, as the factory of its kind of object.
template <class Fabrica, class T>
ObjetoNfseRegistrar Registrar(const char* nome) {
  return ObjetoNfseRegistrar(QString::fromLatin1(nome), Fabrica([] { return std::make_unique<T>(); }));
}

// The first row of every table here: the declaration names UTF-8 (the first
// occurrence is always the declaration's, no value is touched).
inline Troca DeclaracaoUtf8() { return {QStringLiteral("=\"UTF-16"), QStringLiteral("=\"UTF-8"), true}; }

inline const QString kAbrasf10 = QStringLiteral("http://www.abrasf.org.br/ABRASF/arquivos/nfse.xsd");

// The key's value in the office's configuration; no configuration, or no value, is an error naming it.
QString Chave(const platform::TCfgNfse* cfg, const QString& chave);

// The summary of an NFS-e the service issued at once for the batch's first RPS, dated now.
TnNfseResumo EmitidaAgora(const TnTransmitidorLoteRequest& req, const QString& numero);

// The environment of the office's configuration is the test one ("2").
bool Homologacao(const platform::TCfgNfse* cfg);

// ---- answers ------------------------------------------------------------------

using Conversor = void (*)(TnNfseResumo&, const QString&);
// One row: the text at a path below each `Nfse` (local names, first match) goes to a field.
struct CampoResumo {
  QStringList caminho;
  Conversor gravar;
};
using MapaResumo = QList<CampoResumo>;

namespace conversores {
void Numero(TnNfseResumo& r, const QString& t);
void NumeroRps(TnNfseResumo& r, const QString& t);  // an RPS number that is not an integer raises
void Serie(TnNfseResumo& r, const QString& t);
void CodigoVerificacao(TnNfseResumo& r, const QString& t);
void DataEmissao(TnNfseResumo& r, const QString& t);  // "yyyy-mm-dd"
}  // namespace conversores

// Numero, IdentificacaoRps/Numero, Serie, CodigoVerificacao, DataEmissao: what the ABRASF 1.00 answers give.
const MapaResumo& MapaAbrasf10();
// One summary per `Nfse` below the node, in document order; `serie` non-empty replaces the series read.
TnNfseResumoArray LerResumos(const platform::XmlNode& raiz, const MapaResumo& mapa, const QString& serie = QString());
// The texts of each `MensagemRetorno`.
QStringList Mensagens(const platform::XmlNode& raiz);
// The text of the first element of that local name; empty when none.
QString Primeiro(const platform::XmlNode& raiz, const QString& nome);
// The texts of every element of that local name, in document order.
QStringList Todos(const platform::XmlNode& raiz, const QString& nome);

// A message that contains `contem` is replaced by `vira`.
struct ReescritaMensagem {
  QString contem;
  QString vira;
};
QStringList ReescreverMensagens(QStringList mensagens, const QList<ReescritaMensagem>& tabela);

// ---- the ABRASF 1.00 family -----------------------------------------------------

// The batch of the shared ABRASF 1.00 builder, cleaned, edited on the tree,
// declared UTF-8 and rewritten by the provider's table.
class TnGeradorLoteAbrasf10 : public TnGeradorLote {
 public:
  TnGeradorLoteResponse Exec(const TnGeradorLoteRequest& req) override;

 protected:
  // The shared builder's document and the element of each RPS in it.
  virtual std::unique_ptr<platform::TnXMLDocument> Documento(const TnGeradorLoteRequest& req) const;
  virtual QString ElementoRps() const { return QStringLiteral("InfRps"); }
  // Per RPS, its row current: problems go into the response (the batch is still written).
  virtual void ValidarRps(const TnMapperRps&, TnGeradorLoteResponse&) const {}
  // Before the document: edits of the caller's rows.
  virtual void PrepararLinhas(const TnGeradorLoteRequest&) {}
  // On the built tree, before cleaning (per-RPS values).
  virtual void AjustarRps(platform::XmlNode /*infRps*/, const TnMapperRps&) {}
  // Elements counted as empty when zero.
  virtual QStringList ZeroEhVazio() const { return {}; }
  // On the cleaned tree.
  virtual void AjustarDocumento(platform::XmlNode /*raiz*/, const TnGeradorLoteRequest&) {}
  virtual TabelaTrocas Trocas(const TnGeradorLoteRequest&) const { return {}; }
  // On the final text (signing a file batch).
  virtual void Finalizar(QString& /*lote*/, const TnGeradorLoteRequest&, TnGeradorLoteResponse&) {}
  // `id` in place of `Id` on every attribute.
  static void IdMinusculo(platform::XmlNode raiz) { platform::Nutilxml::RenomearAtributo(raiz, "Id", "id"); }
};

// Signs the i-th InfRps into the i-th Rps (i = 1..qtde), then LoteRps into `localLote`.
QString AssinarRpsELote(QString lote, int qtde, const QString& certificado, const QString& localLote);
// The same over the i-th `elementoRps` (the 2.0x declarations), with the signer's transforms.
QString AssinarRpsELote(QString lote, int qtde, const QString& certificado, const QString& localLote,
                        const QString& elementoRps, const QString& transforms);

// Signs (or not), wraps, sends and reads the protocol and the messages.
class TnTransmitidorLoteAbrasf10 : public TnTransmitidorLote {
 public:
  TnTransmitidorLoteResponse Exec(const TnTransmitidorLoteRequest& req) override;

 protected:
  virtual DescritorTroca Envio(const platform::TCfgNfse* cfg) const = 0;
  // Signs with the certificate; the default signs nothing and uses none.
  virtual bool Assina() const { return false; }
  virtual QString Assinar(const QString& lote, const TnTransmitidorLoteRequest&, const QString& certificado) const {
    return lote;
  }
  virtual QString Envelope(const QString& lote, const TnTransmitidorLoteRequest& req) const = 0;
  // `Conteudo`: the whole answer, or (default) the answer document's text.
  virtual bool ConteudoInteiro() const { return false; }
  // Reads the answer: the default takes the messages and the protocol.
  virtual void LerResposta(const ResultadoTroca& r, const TnTransmitidorLoteRequest& req,
                           TnTransmitidorLoteResponse& resp) const;
};

// Asks the situation first when the provider has that step, then the batch.
class TnConsultadorNfseAbrasf10 : public TnConsultadorNfse {
 public:
  TnConsultadorNfseResponse Exec(const TnConsultadorNfseRequest& req) override;

 protected:
  // Empty: no situation step.
  virtual QString EnvelopeSituacao(const TnConsultadorNfseRequest&, const QString& /*certificado*/) const { return {}; }
  virtual DescritorTroca Situacao(const platform::TCfgNfse*) const { return {}; }
  // The situation read: true goes on to the batch; may add messages.
  virtual bool SeguirSituacao(const QString& /*situacao*/, TnConsultadorNfseResponse&) const { return true; }
  virtual bool Assina() const { return false; }
  virtual QString EnvelopeLote(const TnConsultadorNfseRequest&, const QString& certificado) const = 0;
  virtual DescritorTroca Lote(const platform::TCfgNfse*) const = 0;
  // Where `XML` comes from: the content (default) or the whole answer; a second answer is appended.
  virtual bool XmlEhRespostaInteira() const { return false; }
  virtual TabelaTrocas TrocasResposta() const { return {}; }
  // The series written in each summary: empty keeps what the answer says.
  virtual QString Serie(const TnConsultadorNfseRequest&) const { return {}; }
  virtual const MapaResumo& Mapa() const { return MapaAbrasf10(); }
};

// Sends one cancellation; success when the answer confirms.
class TnCanceladorNfseAbrasf10 : public TnCanceladorNfse {
 public:
  TnCanceladorNfseResponse Exec(const TnCanceladorNfseRequest& req) override;

 protected:
  virtual bool Assina() const { return false; }
  virtual QString Envelope(const TnCanceladorNfseRequest& req, const QString& certificado) const = 0;
  virtual DescritorTroca Cancelamento(const platform::TCfgNfse*) const = 0;
  // Default: a `Confirmacao` anywhere.
  virtual bool Confirmou(const platform::XmlNode& raiz) const;
  // Reads the answer: the default confirms by Confirmou, dated now, with the messages.
  virtual void LerCancelamento(const ResultadoTroca& r, TnCanceladorNfseResponse& resp) const;
};

}  // namespace zuli::nfse::kit
