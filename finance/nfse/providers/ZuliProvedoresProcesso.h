#pragma once
// What the process providers share, so that a provider states only its
// difference from the ABRASF 1.00 chain: the batch file as written (its
// encoding declared and used alike, extra declarations on the root, always
// cleaned), the namespaces the installation sets, the send client looked up by name (the
// batch kept signed when this installation lacks it), and the batch query
// with its clients, its request namespace and its situation gate.
#include <platform/decimal.h>
#include <platform/nfse.h>
#include <platform/registry.h>

#include <QList>
#include <QPair>
#include <QString>
#include <functional>
#include <optional>
#include <memory>
#include <optional>

#include "ZuliDPConsultarLoteRPSAbrasf.h"
#include "ZuliDPGerarArqRPSAbrasfWS.h"
#include "ZuliNfseKit.h"
#include "ZuliProvedoresConsultaRps.h"
#include "ZuliProvedoresRetorno.h"

namespace zuli::rps {
struct TomadorDeclaracao;
}

namespace zuli::nfse::provedores {

inline const QString kAbrasf10 = QStringLiteral("http://www.abrasf.org.br/ABRASF/arquivos/nfse.xsd");
inline const QString kAbrasf2 = QStringLiteral("http://www.abrasf.org.br/nfse.xsd");
inline const QString kXsi = QStringLiteral("http://www.w3.org/2001/XMLSchema-instance");
inline const QString kXsd = QStringLiteral("http://www.w3.org/2001/XMLSchema");
// The transforms of providers that canonicalise the signed element themselves.
inline const QString kTransformsC14N = QStringLiteral("TransformEnvelopedSignature;TransformC14N");

using Buracos = QList<QPair<QString, QString>>;

// A namespace the municipality's maker publishes and the installation sets
// under that CFGNFSE key ("NamespaceServico", "NamespaceSchema"); a missing
// one refuses the run naming the key.
QString NamespaceDaInstalacao(int codigoEscrit, const QString& chave);

// The first address of a ";" list, at most 80 characters.
QString PrimeiroEmail(const QString& lista);
// The element `nome` of an answer loaded into `doc`, null where the answer is no XML or lacks it.
platform::XmlNode ElementoDaResposta(platform::TnXMLDocument& doc, const QString& resposta, const QString& nome);

// A rate in percent as a fraction with that many decimals ("0.0500").
QString AliquotaFracao(const platform::Decimal& percentual, int casas);

// The first character of each element's own text below `no` that ISO-8859-1 lacks, in document order.
void ForaDoLatin1(const platform::XmlNode& no, QList<QPair<platform::XmlNode, QChar>>& achados);

enum class Codificacao { Utf8, Iso88591 };
QString Declaracao(Codificacao c);

// How the batch file is written.
struct ArquivoLote {
  Codificacao codificacao = Codificacao::Utf8;
  // Declarations (prefix, URI) put on the root before its own.
  Buracos declaracoesRaiz{};
  // Rewrites of the text saved, in order, before its declaration is made to name its encoding.
  zuli::nfse::kit::TabelaTrocas trocas{};
};

// One signature: `elemento` a local name (every element of it, in document
// order) or "XPath:" + an expression (the first match); `local` where it goes
// ("XPath:" + its parent; empty: right after the element).
struct Assinatura {
  QString elemento;
  QString local{};
  QString transforms{};
};
using Assinaturas = QList<Assinatura>;
// The rows in order, each over the text the one before signed.
QString Assinar(QString xml, const Assinaturas& linhas, const QString& certificado);

// One reply message as a line: the values of all its children joined by
// " - ", untrimmed; empty when it has none.
QString MontarMensagemRetorno(const platform::XmlNode& mensagem);
// The lines of a message list, one per child that has children of its own.
QStringList MensagensRetorno(const platform::XmlNode& lista);

// The schema declarations some providers put on the root (xsi, xsd).
Buracos DeclaracoesSchema();

// The ABRASF 1.00 web-service generator of a provider.
class TZuliDPGerarArqRPSProvedor : public TZuliDPGerarArqRPSAbrasfWS {
  Q_OBJECT
 public:
  void GravarLoteEmArquivo() override;
  QString PegarConteudoArqXMLLote() override;
  QString AdicionarCabecalho(const QString& xml) override;
  std::unique_ptr<platform::TWsdlServico> CriarWsdlServicoEnviar() override;
  void GerarNFSe() override;
  platform::TRetornoWS MontarRetorno(const QString& resposta) override;
  // Through the system's own by-RPS client, where it states one.
  ConsultaRps ConsultaPorRps(const zuli::rps::EnvioEmCurso& envio) override;

 protected:
  // What several 2.0x layouts of the family share: the Prestador with the
  // office's CpfCnpj by its inscription kind; the taker row that requires the
  // address number and the country, each missing one a problem naming the
  // client, with the client's first e-mail; the declaration's closing flags.
  platform::XmlNode CriarPrestadorCpfCnpj();
  // The Prestador with the office's CNPJ and its municipal registration.
  void CriarPrestadorCnpj();
  // The lot's number, the office's CNPJ and registration, and a quantity to be set.
  void CriarCabecalhoLoteCnpj();
  zuli::rps::TomadorDeclaracao TomadorExigido(const QString& cliente);
  void CriarRegimeOptanteIncentivo(const QString& regime);
  // How the system asks its service for one RPS; no client, no such query.
  virtual ConsultaRpsProvedor ConsultaRpsDoSistema(int /*escritorio*/) const { return {}; }
  // The registered name of the send client.
  virtual QString ClienteEnvio() const = 0;
  virtual ArquivoLote Arquivo() const { return {}; }
  // The declaration put in front of the signed text; none by default.
  virtual std::optional<Codificacao> DeclaracaoEnvio() const { return std::nullopt; }
  // What the client needs beyond address, log and certificate.
  virtual void ConfigurarCliente(zuli::nfse::ConfigServicoWsdl&) {}
  // The signatures of the sent text; none given: the chain's own (each RPS,
  // then the lot); an empty list: sent unsigned.
  virtual std::optional<Assinaturas> AssinaturasEnvio() const { return std::nullopt; }
  // Rewrites of the text read back from the file before it is signed and sent.
  virtual zuli::nfse::kit::TabelaTrocas TrocasEnvio() const { return {}; }
  // The batch query once an accepted send kept its protocol.
  virtual void ConsultarAposEnvio() { ChamarConsultaLote(FCertificado); }
  // The row the send's answer is read by; none: the chain's own reader.
  virtual const MapaRetorno* MapaEnvio() const { return nullptr; }
  // The send and its answer: a failure reports `FLogResposta`; an accepted
  // batch is asked after.
  void EnviarETratar(const std::function<platform::TRetornoWS()>& enviar);

 public:
  QString ChamarAssinar(const QString& xml, const QString& certificado) override;

 protected:
  // The send client's answer log, named when the send fails.
  QString FLogResposta;
};

// The ABRASF 1.00 batch query of a provider: the template's flow.
class TZuliDPConsultarLoteRPSProvedor : public TZuliDPConsultarLoteRPSAbrasf {
  Q_OBJECT
 public:
  void Consultar() override;
  QString MontarXMLConsultaSituacao() override;
  QString MontarXMLConsultaLote() override;
  std::unique_ptr<platform::TWsdlServico> PegarWsdlServicoConsultarSituacaoLote() override;
  std::unique_ptr<platform::TWsdlServico> PegarWsdlServicoConsultarLote() override;
  platform::TRetornoWS MontarRetornoWSSituacao(const QString& xml) override;
  platform::TRetornoWS MontarRetornoWSConsultaLote(const QString& xml) override;

 protected:
  virtual QString ClienteSituacao() const = 0;
  virtual QString ClienteLote() const = 0;
  // The batch is asked only once the situation is 3 or 4.
  virtual bool SomenteProcessado() const { return false; }
  virtual QString NamespaceRequisicao() const { return kAbrasf10; }
  // The declarations (prefix, URI) on the request's root; the default
  // namespace of `NamespaceRequisicao` unless told otherwise.
  virtual Buracos DeclaracoesRequisicao() const { return {{QString(), NamespaceRequisicao()}}; }
  // The rows the answers are read by; none: the core's readers.
  virtual const MapaRetorno* MapaSituacao() const { return nullptr; }
  virtual const MapaRetorno* MapaLote() const { return nullptr; }

 private:
  QString PrestadorProtocolo(const QString& raiz) const;
};

// The registration of a provider's generator and query: reached through
// "Gerar RPS NFSe" and "Consultar Lote de RPS", whose rights they take.
platform::ClassInfo Gerador(const char* nome, platform::DataModuleFactory criar);
platform::ClassInfo Consulta(const char* nome, platform::DataModuleFactory criar);

}  // namespace zuli::nfse::provedores
