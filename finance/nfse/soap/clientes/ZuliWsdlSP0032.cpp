#include "ZuliWsdlSP0032.h"

#include <platform/crypto.h>
#include <platform/session.h>
#include <platform/soap.h>

#include <memory>

#include "ZuliNFSeFactory.h"
#include "ZuliPortasSoap.h"

using namespace platform;

namespace zuli::nfse::soap {

QString SenhaSP0032(const QString& senha) { return Nutil::GetMD5(senha).toLower(); }

TWsdlServicoSP0032::TWsdlServicoSP0032(int operacao, const char* chave, QString url, QString descricao,
                                       QString pastaLog, const QString& login, const QString& senha)
    : TWsdlServico(std::move(url), std::move(descricao), std::move(pastaLog), false),
      FOperacao(operacao),
      FChave(chave) {
  DefinirLogin(login, senha);
}

void TWsdlServicoSP0032::DefinirLogin(const QString& login, const QString& senha) {
  FUsuario = login;
  FSenha = SenhaSP0032(senha);
  // The digest opens the office's account as the password does: no log shows it.
  ExchangeLog::RegistrarSegredo(FSenha);
}

QString TWsdlServicoSP0032::MontarEnvelope(const QString& xml) const {
  return platform::MontarEnvelope(PortaSP0032(), QStringLiteral("Nfse.Execute"),
                                  {{QStringLiteral("Operacao"), QString::number(FOperacao)},
                                   {QStringLiteral("Usuario"), FUsuario},
                                   {QStringLiteral("Senha"), FSenha},
                                   {QStringLiteral("Webxml"), xml}});
}

QString TWsdlServicoSP0032::Chamar(const QString& xml) {
  const QString endpoint = EnderecoServico(FUrl, QLatin1String(FChave));
  if (Session::current().EhUsoInterno())
    TnUtilNFSE::SalvarArquivoComoUTF8(xml, FPastaLog + FDescricao + QStringLiteral("_request_Envelope.xml"));
  const SoapBinding porta = PortaSP0032();
  // The service reads its login from the request, not from a certificate.
  const QString guardado = FCertificado;
  FCertificado.clear();
  QString resposta;
  try {
    resposta = Postar(PedidoSoap(endpoint, MontarEnvelope(xml), porta, QStringLiteral("Execute")));
  } catch (...) {
    FCertificado = guardado;
    throw;
  }
  FCertificado = guardado;
  return LerResultado(porta, QStringLiteral("Execute"), resposta, PegarNomeArqLogResponse());
}

namespace {

struct DefSP0032 {
  const char* classe;
  int operacao;
  const char* chave;
};
const DefSP0032 kSP0032[] = {
    {"TWsdlServicoSP0032Enviar", 1, "URLEnvio"},
    {"TWsdlServicoSP0032Cancelar", 2, "URLCancelamento"},
    {"TWsdlServicoSP0032Consultar", 3, "URLEnvio"},
};

struct Registros {
  std::vector<std::unique_ptr<ObjetoNfseRegistrar>> itens;
  Registros() {
    for (const DefSP0032& d : kSP0032) {
      const DefSP0032* p = &d;
      itens.push_back(std::make_unique<ObjetoNfseRegistrar>(
          QLatin1String(d.classe),
          FabricaSP0032([p](const QString& url, const QString& descricao, const QString& pastaLog, const QString& login,
                            const QString& senha) {
            return std::make_unique<TWsdlServicoSP0032>(p->operacao, p->chave, url, descricao, pastaLog, login, senha);
          })));
    }
    // The invoice cancellation finds it by the unit's name and gives the login afterwards.
    itens.push_back(std::make_unique<ObjetoNfseRegistrar>(
        QStringLiteral("TWsdlServicoSP0032"),
        zuli::cancelamento::FabricaClienteCancelamento(
            [](const QString& url, const QString& pastaLog, TnXMLDocument*, TnSistemaNFSe) {
              return std::unique_ptr<TWsdlServico>(std::make_unique<TWsdlServicoSP0032>(
                  2, "URLCancelamento", url, QString(), pastaLog, QString(), QString()));
            })));
  }
};
const Registros registros;

}  // namespace

}  // namespace zuli::nfse::soap
