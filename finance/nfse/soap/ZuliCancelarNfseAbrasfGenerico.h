#pragma once
// The cancellation of one issued NFS-e at the municipality: the ABRASF base
// and the family that states only where a provider differs (request, call
// object, configuration or the whole call). The factory creates them for an
// office through NovoCancelador, so that the configuration is read by the
// class that was asked for.
#include <platform/error.h>
#include <platform/nfse.h>
#include <platform/xml.h>

#include <QString>
#include <memory>
#include <utility>

#include "ZuliFaseCancelamentoNfse.h"
#include "ZuliNFSeFactory.h"
#include "ZuliNfseKitXml.h"

using zuli::cancelamento::ECancelarNfse;
using zuli::cancelamento::ENumeroNFSe;

class TZuliCancelarNfseAbrasfGenerico {
 public:
  TZuliCancelarNfseAbrasfGenerico(int codigoEscrit, QString pathLog, platform::TnXMLDocument* xmlDocAux);
  virtual ~TZuliCancelarNfseAbrasfGenerico();
  TZuliCancelarNfseAbrasfGenerico(const TZuliCancelarNfseAbrasfGenerico&) = delete;
  TZuliCancelarNfseAbrasfGenerico& operator=(const TZuliCancelarNfseAbrasfGenerico&) = delete;

  // The call object; the base's is kept and renamed for each NFS-e, a
  // variant's may be new on every call. Owned by this object either way.
  virtual platform::TWsdlServico* PegarWsdlServicoCancelarNfse();
  virtual QString MontarXMLCancelamento();
  virtual QString PegarCertificado();
  virtual void ValidarNumeroNfse();
  virtual void CarregarCfgNfse();
  virtual platform::TRetornoWS Cancelar(const platform::TNFSeGerada& nfse);

  // An ABRASF CancelarNfseResposta read into `doc`; never raises on a
  // negative or unreadable answer.
  static platform::TRetornoWS LerRespostaCancelamento(const QString& xml, platform::TnXMLDocument& doc);
  // The confirmation below a cancellation answer's root, in either form
  // (RetCancelamento with Confirmacao and DataHora, or Cancelamento/Confirmacao
  // with DataHoraCancelamento): success and its date; false where there is none.
  static bool LerConfirmacao(const platform::XmlNode& raiz, platform::TRetornoWS& r);

  int CodigoEscrit() const { return FCodigoEscrit; }
  const QString& PathLog() const { return FPathLog; }
  const platform::TNFSeGerada& NFSeGerada() const { return FNFSeGerada; }
  QString FCertificado;
  QString FTemplateCancelamento;
  bool FIgnorarEnveloparSoap = false;

 protected:
  platform::TnXMLDocument& XmlDocAux() { return nXmlDocAux ? *nXmlDocAux : FXmlProprio; }
  // The ABRASF 2 request in namespace `ns` with the Id given, signed inside Pedido.
  QString MontarXMLCancelamentoAbrasf2(const QString& ns, const QString& id, bool cnpjEmCpfCnpj = true);
  // "Cancelar_Nfse_<NFS-e>_Rps_<RPS>_Serie_<série>", the variants' own call description.
  QString DescricaoChamadaVariante() const;
  // The variants that make a new call object for each request keep it here.
  platform::TWsdlServico* GuardarChamada(std::unique_ptr<platform::TWsdlServico> chamada);

  std::unique_ptr<platform::TWsdlServico> FWsdlServico;
  int FCodigoEscrit = 0;
  platform::TNFSeGerada FNFSeGerada;
  platform::TnXMLDocument* nXmlDocAux = nullptr;
  QString FURLCancelamento;
  QString FSoapActionCancelamento;
  QString FElementoRespostaCancelamento;
  QString FPathLog;

 private:
  platform::TnXMLDocument FXmlProprio;
};

namespace zuli::nfse {

// The namespaces the ABRASF standard publishes for its schemas.
inline const QString NsAbrasf1 = QStringLiteral("http://www.abrasf.org.br/ABRASF/arquivos/nfse.xsd");
inline const QString NsAbrasf2 = QStringLiteral("http://www.abrasf.org.br/nfse.xsd");

using kit::Esc;
// A number that names a log file keeps to letters, digits, "-" and "_", so
// that nothing read from a register can point outside the log folder.
QString ParteNomeArquivo(const QString& texto);

// A canceller of class T for the office, its configuration read once built.
template <class T, class... Extra>
TnCanceladorPtr NovoCancelador(int codigoEscrit, const QString& pastaLog, platform::TnXMLDocument* doc,
                               Extra&&... extra) {
  auto* c = new T(codigoEscrit, pastaLog, doc, std::forward<Extra>(extra)...);
  TnCanceladorPtr p(c, [](TZuliCancelarNfseAbrasfGenerico* x) { delete x; });
  c->CarregarCfgNfse();
  return p;
}

}  // namespace zuli::nfse
