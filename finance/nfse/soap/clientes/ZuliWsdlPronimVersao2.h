#pragma once
// Pronim's second version: `xmlEnvio` in CDATA under an ABRASF `cabecalho`
// SOAP header (2.02 or 2.03), the reply's body taken out after cleaning.
#include <platform/nfse.h>
#include <platform/xml.h>

#include <QString>
#include <functional>
#include <memory>

namespace zuli::nfse::soap {

class TWsdlServicoPronimVersao2 : public platform::TWsdlServico {
 public:
  TWsdlServicoPronimVersao2(const char* interface, const char* operacao, const char* chave, QString url,
                            QString descricao, QString pastaLog, int versaoCab);

  QString Chamar(const QString& xml) override;
  QString ChamarServico(const QString& xml, const QString& interface, const QString& operacao);
  // Also writes the request file.
  QString MontarEnvelope(const QString& xml, const QString& operacao) const;
  QString ExtrairCorpoRetorno(const QString& resposta);

  int FVersaoCab;                              // 2: ABRASF 2.02; 3: 2.03
  platform::TnXMLDocument* FXmlDoc = nullptr;  // the caller's; the reply is loaded into it

 private:
  const char* FInterface;
  const char* FOperacao;
  const char* FChave;
  platform::TnXMLDocument FXmlProprio;
};

// (address, description, log folder, header version)
using FabricaPronimVersao2 = std::function<std::unique_ptr<TWsdlServicoPronimVersao2>(
    const QString& url, const QString& descricao, const QString& pastaLog, int versaoCab)>;

}  // namespace zuli::nfse::soap
