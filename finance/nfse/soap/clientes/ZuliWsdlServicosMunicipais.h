#pragma once
// The call objects of the municipal SOAP services: one class built from a
// row that names its port type, its operation, the header it sends and what
// it does to the request and the answer. Every row registers under its class
// name in the registry of NFS-e objects, where the core finds it.
#include <platform/nfse.h>

#include <QList>
#include <QString>

#include "ZuliPortasSoap.h"

namespace zuli::nfse::soap {

enum class CabecalhoSoap {
  Nenhum,
  Abrasf202,  // Betha version 2: `cabecalho` 2.02 in the service's namespace
  Abrasf200,  // Digifred: the ABRASF 2.00 header
};

// What a caller finds under the row's name.
enum class TipoRegistro {
  Servico,       // made from a ConfigServicoWsdl (queries, senders)
  Cancelamento,  // made by the invoice cancellation (address, log folder, document, system)
};

struct DefChamadaSoap {
  const char* classe;
  PortaSoap porta;
  // The operation; empty: the one the creator names as the SOAP action.
  const char* operacao;
  const char* chave;  // the configuration key of the address, named when it is empty
  TipoRegistro tipo = TipoRegistro::Servico;
  CabecalhoSoap cabecalho = CabecalhoSoap::Nenhum;
  bool comCertificado = false;       // presents the client certificate it is given
  bool retirarDeclaracao = false;    // the request goes without its XML declaration
  bool desescaparResultado = false;  // the answer comes as escaped text
  // Posted as a body in the standard envelope under this description (Caxias do Sul).
  const char* servicoPadrao = nullptr;
  // Posted unchanged, with no action, under this description (Olinda-PE); no port type.
  const char* postagemCrua = nullptr;
};

// The rows of the first group.
const QList<DefChamadaSoap>& ChamadasSoapMunicipais();
const DefChamadaSoap* ChamadaSoap(const QString& classe);

class TWsdlServicoMunicipal : public platform::TWsdlServico {
 public:
  TWsdlServicoMunicipal(const DefChamadaSoap& def, QString url, QString descricao, QString pastaLog,
                        QString operacao = QString());

  QString Chamar(const QString& xml) override;

  // The request as the operation's part takes it.
  QString PrepararPedido(const QString& xml) const;
  // The header part the row sends; empty for none.
  QString MontarCabecalho() const;
  // The envelope of one call, for the endpoint.
  QString MontarEnvelope(const QString& xml, const QString& endpoint) const;

  const DefChamadaSoap& FDef;
  QString FOperacao;
};

// Foz do Iguaçu: the request's leading XML declaration dropped; a request
// that does not parse is an error (nothing is sent).
QString RetirarDeclaracaoXml(const QString& xml);

}  // namespace zuli::nfse::soap
