#pragma once
// Pronim's cancellation: the caller's request inside a plain SOAP 1.1
// envelope, a copy of it kept, posted over a plain request and answer.
#include <platform/nfse.h>
#include <platform/xml.h>

#include <QString>

namespace zuli::nfse::soap {

class TWsdlServicoCancelarNFSePronim : public platform::TWsdlServico {
 public:
  using platform::TWsdlServico::TWsdlServico;

  QString Chamar(const QString& xml) override;
  // Posts the message to the address; false with the reason in `erro`.
  static bool UsarWebService(const QString& envio, QString& retorno, QString& erro, const QString& url);
  static QString Acao();
  QString ArquivoRequisicao() const;

  platform::TnXMLDocument* FXmlDoc = nullptr;  // the caller's; the reply is loaded into it

 private:
  platform::TnXMLDocument FXmlProprio;
};

}  // namespace zuli::nfse::soap
