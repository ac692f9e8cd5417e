#pragma once
// Florianópolis's Softplan service: a password-grant token for every call,
// then the signed document posted with it as Bearer credential.
#include <platform/http.h>
#include <platform/nfse.h>

#include <QString>

#include "ZuliCancelamentoClientes.h"

namespace zuli::nfse::soap {

class TRestServicoSoftplan : public zuli::cancelamento::TnClienteSoftplan {
 public:
  TRestServicoSoftplan(QString url, QString descricao, QString pastaLog, QString login, QString senha,
                       QString urlToken);

  QString Chamar(const QString& xml) override;
  QString PegarTokenAutenticacao();
  QString PegarSenhaMD5() const;
  // The token request's form body, every value percent-encoded.
  QString CorpoToken() const;
  static QString LimparRetorno(const QString& resposta);
  QString PegarAedfCfgNfse(const QString& valor, const platform::TCfgNfse& cfg) override;

  QString FLogin;
  QString FSenha;
  QString FUrlToken;
  platform::TnXMLDocument* FXmlDoc = nullptr;  // the generator's; not read here

 private:
  platform::HttpRequest CriarConexao(const QString& url, const QByteArray& tipo, const QByteArray& autorizacao) const;
};

// The installation's OAuth client of the service (enciphered settings).
inline const char* const kSoftplanClienteId = "SoftplanTokenClienteId";
inline const char* const kSoftplanClienteSecret = "SoftplanTokenClienteSecret";

}  // namespace zuli::nfse::soap
