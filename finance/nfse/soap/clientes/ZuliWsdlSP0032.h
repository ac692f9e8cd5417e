#pragma once
// SP0032's ISS-online service: one `Execute` with an operation code, the
// office's login and the password's digest, and the request as text.
#include <platform/nfse.h>

#include <QString>
#include <functional>
#include <memory>

#include "ZuliCancelamentoClientes.h"

namespace zuli::nfse::soap {

class TWsdlServicoSP0032 : public platform::TWsdlServico, public zuli::cancelamento::TnClienteComLogin {
 public:
  TWsdlServicoSP0032(int operacao, const char* chave, QString url, QString descricao, QString pastaLog,
                     const QString& login, const QString& senha);

  QString Chamar(const QString& xml) override;
  void DefinirLogin(const QString& login, const QString& senha) override;
  QString MontarEnvelope(const QString& xml) const;

  int FOperacao;  // 1 send, 2 cancel, 3 query
  QString FUsuario;
  QString FSenha;  // lower-case MD5 of the password; the password itself is not kept

 private:
  const char* FChave;
};

// (address, description, log folder, login, password)
using FabricaSP0032 = std::function<std::unique_ptr<TWsdlServicoSP0032>(
    const QString& url, const QString& descricao, const QString& pastaLog, const QString& login, const QString& senha)>;

// The lower-case MD5 digest the service takes for a password.
QString SenhaSP0032(const QString& senha);

}  // namespace zuli::nfse::soap
