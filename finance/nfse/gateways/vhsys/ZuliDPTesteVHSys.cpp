/*
 * Runs one hand-picked check against the VHSys gateway and shows the outcome as a message. The
 * parameter pTipoTeste picks the check; Executar first makes sure the settings that check needs
 * are filled in, then builds the request and reports the reply. Account data comes from the
 * VHSysTeste settings, apart from the certificate of type 4, which belongs to the selected office.
 * The class is registered for running by name regardless of its menu entry, which depends on a
 * marker file.
 */
#include "ZuliDPTesteVHSys.h"

#include <platform/actions.h>
#include <platform/modules.h>
#include <platform/nfse.h>
#include <platform/registry.h>
#include <platform/session.h>
#include <platform/settings.h>

#include <QFile>
#include <QMap>

#include "ZuliNfseVHSys.h"

using namespace platform;
using namespace zuli::nfse::vhsys;

namespace {

// Reads one setting of the test account and registers it as a secret with the exchange log before
// handing it out, so the log knows the value before a request can carry it. Values meant for a
// request should be read through here.
QString Teste(const char* chave) {
  const QString v = Settings::current().value(QStringLiteral("VHSysTeste/") + QString::fromLatin1(chave)).toString();
  ExchangeLog::RegistrarSegredo(v);
  return v;
}

}  // namespace

TZuliDPTesteVHSys::TZuliDPTesteVHSys() { FNaoCriarTrans = true; }

void TZuliDPTesteVHSys::ConfigurarParametros(TnpqPowerParam& params) {
  TnDMPowerParam::ConfigurarParametros(params);
  params.AddParam({.alias = "pTipoTeste",
                   .caption = "tipo teste",
                   .kind = TnTipoParam::ntpCombo,
                   .position = 0,
                   .list = "login=1;certificado=2; empresa=3;base64=4;municipio=5;dll=10",
                   .required = true});
}

void TZuliDPTesteVHSys::Executar() {
  const int tipo = int(Param("pTipoTeste").GetAsInteger());
  const auto mostrar = [this](const QString& texto) { MsgTree(TnTipoMensagem::ntMsgInformacao, texto); };
  // Nothing goes out without the test account the developer entered.
  static const QMap<int, QStringList> exigidas{{1, {"Login", "Senha", "SecretKey"}},
                                               {2, {"ChaveCertificado", "ConsumerId", "SecretKey", "TokenCertificado"}},
                                               {4, {"ConsumerId", "SecretKey", "Token"}},
                                               {5, {"Token"}}};
  // Collects every missing setting so that one message names them all: with only Login filled in,
  // type 1 lists Senha and SecretKey. Types without an entry in the map, such as 3 and 10, get an
  // empty list and go straight on.
  QStringList faltam;
  for (const QString& chave : exigidas.value(tipo))
    if (Settings::current().value(QStringLiteral("VHSysTeste/") + chave).toString().isEmpty())
      faltam << QStringLiteral("VHSysTeste/") + chave;
  if (!faltam.isEmpty()) {
    mostrar(QStringLiteral("nao: informe nas configurações da instalação %1.").arg(faltam.join(QStringLiteral(", "))));
    return;
  }
  switch (tipo) {
    case 1: {
      const TnWSLoginResponse r = TnWSLogin().Exec(Teste("Login"), Teste("Senha"), Teste("SecretKey"));
      // The + binds tighter than the conditional, so the error text joins only the "nao: " branch;
      // success shows "sim  " alone.
      mostrar(r.Sucesso ? QStringLiteral("sim  ") : QStringLiteral("nao: ") + r.Erro);
      break;
    }
    case 2: {
      TnWSCadastroCertificadoRequest q{Teste("ChaveCertificado"), Teste("SenhaCertificado"), Teste("ConsumerId"),
                                       Teste("SecretKey"), Teste("TokenCertificado")};
      const TnWSCadastroCertificadoResponse r = TnWSCadastroCertificado().Exec(q);
      mostrar(r.Sucesso ? QStringLiteral("Sim") : r.Erro);
      break;
    }
    case 3:
      mostrar(QStringLiteral("Não"));
      break;
    case 4: {
      // The office of the selection, never another one unasked.
      const int escrit = gCodigoEscrit();
      const std::optional<TCfgNfse> cfg = TnUtilNFSE::PegarCfgNfsePorEscrit(escrit);
      // No configuration and a configuration without a certificate end the same way, with an error
      // and before any request is built.
      if (!cfg || cfg->certificado().isEmpty()) {
        MsgTree(TnTipoMensagem::ntMsgErro,
                QStringLiteral("O escritório %1 não tem certificado na configuração de NFS-e.").arg(escrit));
        break;
      }
      // Certificate and password come from the office's configuration, while consumer, key and
      // token come from the test account. Type 2 differs in taking the certificate from the
      // settings too, with a token of its own.
      TnWSCadastroCertificadoRequest q{QString::fromLatin1(cfg->certificado().toBase64()), cfg->senhaCertificado(),
                                       Teste("ConsumerId"), Teste("SecretKey"), Teste("Token")};
      const TnWSCadastroCertificadoResponse r = TnWSCadastroCertificado().Exec(q);
      // The parentheses make the error text follow on a second line in both cases, unlike the
      // login message.
      mostrar((r.Sucesso ? QStringLiteral("True") : QStringLiteral("False")) + u'\n' + r.Erro);
      break;
    }
    case 5: {
      const TnMunicipioResponse r = TnWSConsultadorMunicipio().Exec(QStringLiteral("4313300"), Teste("Token"));
      if (r.Sucesso) mostrar(r.ID);
      break;
    }
    case 10:
      mostrar(QStringLiteral("A chamada de bibliotecas externas (dll) não faz parte desta plataforma."));
      break;
    default:
      break;
  }
}

namespace {

void GerarPrincAction(ActionList& lista, std::function<void(Action&)> handler, const ModuleSet& modulos) {
  // The marker's name is relative, so it is looked for in the process's current folder, each time
  // this function is called. The Zuli module must be present as well; failing either, the list is
  // left untouched.
  if (!modulos.count(Modulo::Zuli) || !QFile::exists(QStringLiteral("habilitar.vhsys"))) return;
  Action a;
  a.Name = QStringLiteral("actTZuliDPTesteVHSys");
  a.Category = QStringLiteral("01 Utilitários");
  a.Caption = QStringLiteral("template");
  a.Index = 1000;
  a.ImageIndex = 173;
  a.OnExecute = std::move(handler);
  lista.add(std::move(a));
}

const ClassRegistrar registro({
    .name = "TZuliDPTesteVHSys",
    .kind = "DP",
    .create = fabrica<TZuliDPTesteVHSys>,
    .gerarPrincAction = GerarPrincAction,
    .dono = "TZuliDMCFGNFSE",
});

}  // namespace
