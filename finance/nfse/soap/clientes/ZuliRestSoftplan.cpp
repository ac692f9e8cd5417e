#include "ZuliRestSoftplan.h"

#include <platform/crypto.h>
#include <platform/error.h>
#include <platform/json.h>
#include <platform/messages.h>
#include <platform/settings.h>

#include <QRegularExpression>
#include <memory>

#include "ZuliNFSeFactory.h"
#include "ZuliPortasSoap.h"

using namespace platform;

namespace zuli::nfse::soap {

namespace {

QString Configuracao(const char* chave) {
  const QString v = Settings::current().value(QLatin1String(chave)).toString().trimmed();
  if (v.isEmpty()) throw Error(Vdconsts::text("ZuliSSoftplanSemCliente", QLatin1String(chave)));
  ExchangeLog::RegistrarSegredo(v);
  return v;
}

}  // namespace

TRestServicoSoftplan::TRestServicoSoftplan(QString url, QString descricao, QString pastaLog, QString login,
                                           QString senha, QString urlToken)
    : TnClienteSoftplan(std::move(url), std::move(descricao), std::move(pastaLog)),
      FLogin(std::move(login)),
      FSenha(std::move(senha)),
      FUrlToken(std::move(urlToken)) {
  ExchangeLog::RegistrarSegredo(FSenha);
  ExchangeLog::RegistrarSegredo(PegarSenhaMD5());
}

QString TRestServicoSoftplan::PegarSenhaMD5() const { return Nutil::GetMD5(FSenha).toUpper(); }

HttpRequest TRestServicoSoftplan::CriarConexao(const QString& url, const QByteArray& tipo,
                                               const QByteArray& autorizacao) const {
  HttpRequest r;
  r.metodo = QStringLiteral("POST");
  r.url = url;
  // The credentials go to that host only.
  r.seguirRedirecionamentos = false;
  if (!tipo.isEmpty()) r.AddHeader("Content-Type", tipo);
  if (!autorizacao.isEmpty()) r.AddHeader("Authorization", autorizacao);
  return r;
}

QString TRestServicoSoftplan::CorpoToken() const {
  const QString id = Configuracao(kSoftplanClienteId);
  const QString secret = Configuracao(kSoftplanClienteSecret);
  return QStringLiteral("grant_type=password&username=%1&password=%2&client_id=%3&client_secret=%4")
      .arg(CodificarUrl(FLogin), CodificarUrl(PegarSenhaMD5()), CodificarUrl(id), CodificarUrl(secret));
}

QString TRestServicoSoftplan::PegarTokenAutenticacao() {
  const QString endereco = EnderecoServico(FUrlToken, QStringLiteral("URLToken"));
  const QString id = Configuracao(kSoftplanClienteId);
  const QString secret = Configuracao(kSoftplanClienteSecret);
  HttpRequest r = CriarConexao(endereco, "application/x-www-form-urlencoded",
                               "Basic " + (id + u':' + secret).toLatin1().toBase64());
  r.corpo = CorpoToken().toUtf8();
  try {
    const HttpResponse resp = HttpClient().send(r);
    if (resp.status >= 300) throw Error(QStringLiteral("HTTP %1").arg(resp.status));
    const Json j = TnUtilJson::Parse(QString::fromUtf8(resp.corpo));
    if (!j.is_object() || !j.contains("access_token") || j["access_token"].is_null())
      throw Error(Vdconsts::text("ZuliSSoftplanSemToken"));
    QString token = TnUtilJson::Escrever(j["access_token"]);
    token.remove(u'"');
    if (token.isEmpty()) throw Error(Vdconsts::text("ZuliSSoftplanSemToken"));
    ExchangeLog::RegistrarSegredo(token);
    return token;
  } catch (const std::exception& e) {
    const auto* z = dynamic_cast<const Error*>(&e);
    throw Error(Vdconsts::text("ZuliSSoftplanFalhaToken", z ? z->mensagem() : QString::fromUtf8(e.what())));
  }
}

QString TRestServicoSoftplan::LimparRetorno(const QString& resposta) {
  // The entity "&quot;" stays: it is a quote of the answer's own text.
  QString r = resposta;
  r.remove(QRegularExpression(QStringLiteral("<\\?xml version=\"1\\.0\" encoding=\"UTF-8\"\\?>"),
                              QRegularExpression::CaseInsensitiveOption));
  r.remove(u'\n');
  return r;
}

QString TRestServicoSoftplan::Chamar(const QString& xml) {
  const QString chave =
      FDescricao == QLatin1String("CancelarNfse") ? QStringLiteral("URLCancelamento") : QStringLiteral("URLEnvio");
  const QString endereco = EnderecoServico(FUrl, chave);
  const QString token = PegarTokenAutenticacao();
  HttpRequest r = CriarConexao(endereco, "application/xml", "Bearer " + token.toUtf8());
  r.corpo = xml.toUtf8();
  const HttpResponse resp = HttpClient().send(r, true);
  // A refusal of the document comes as 400 with the reasons in its body.
  if (resp.status >= 300 && resp.status != 400)
    throw EHttp(Vdconsts::text("ZuliSSoftplanHttp", resp.status), resp.status, resp.corpo);
  return LimparRetorno(QString::fromUtf8(resp.corpo));
}

QString TRestServicoSoftplan::PegarAedfCfgNfse(const QString& valor, const TCfgNfse& cfg) {
  QString aedf = valor.trimmed();
  if (aedf.isEmpty()) aedf = cfg.ExtrairURLDaCfgNfse(QStringLiteral("AEDF"));
  if (cfg.tipoAmbiente.trimmed() == QLatin1String("2")) aedf.chop(1);
  if (aedf.size() < 6 || aedf.size() > 7) throw Error(Vdconsts::text("ZuliSSoftplanAedf"));
  return aedf;
}

namespace {

const ObjetoNfseRegistrar registro(
    QStringLiteral("TRestServicoSoftplan"),
    zuli::cancelamento::FabricaSoftplan([](const QString& url, const QString& descricao, const QString& pastaLog,
                                           const QString& login, const QString& senha, const QString& urlToken) {
      return std::unique_ptr<zuli::cancelamento::TnClienteSoftplan>(
          std::make_unique<TRestServicoSoftplan>(url, descricao, pastaLog, login, senha, urlToken));
    }));

}  // namespace

}  // namespace zuli::nfse::soap
