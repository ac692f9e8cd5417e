#pragma once
// Aracaju-SE (system 106): the envelope is written here, with an empty
// `cabec` and the request in a CDATA section of `msg`; a copy of it stays in
// the log folder, and the answer is read by position.
#include <platform/nfse.h>
#include <platform/xml.h>

namespace zuli::nfse::soap {

class TWsdlServicoAracajuSE : public platform::TWsdlServico {
 public:
  TWsdlServicoAracajuSE(QString operacao, QString url, QString descricao, QString pastaLog,
                        QString certificado = QString());

  QString Chamar(const QString& xml) override;
  // The one-line envelope; written as "requisicao_soap_" + operação + ".xml" in the log folder.
  QString MontarEnvelope(const QString& xml) const;
  // Envelope → body → response → result: the result's text.
  QString ExtrairRetorno(const QString& resposta);

  QString FOperacao;
  platform::TnXMLDocument* FXmlDoc = nullptr;  // the creator's; null: one of its own

 private:
  platform::TnXMLDocument FXmlProprio;
};

}  // namespace zuli::nfse::soap
