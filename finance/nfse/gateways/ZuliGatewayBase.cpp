#include "ZuliGatewayBase.h"

#include <platform/arquivo_anexo.h>
#include <platform/clock.h>
#include <platform/http.h>
#include <platform/nfse.h>
#include <platform/settings.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTimeZone>
#include <QUrl>

using namespace platform;

namespace zuli::nfse::gateway {

TnHeaders MontarHeaders(const QStringList& args) {
  TnHeaders h;
  for (qsizetype i = 0; i < args.size(); i += 2) h.append({args[i], i + 1 < args.size() ? args[i + 1] : QString()});
  return h;
}

// ---- log ---------------------------------------------------------------------

namespace LogNfse {

bool Ativo() { return Settings::current().ehUsoInterno(); }

void Gravar(const QString& texto) {
  if (!Ativo()) return;
  const QString arquivo = Settings::current().dataFolder() + QStringLiteral("/logs/nfse.log");
  // Appended in place, never read nor rewritten: a long log costs a send
  // nothing. A full disk cuts the append back and stops the exchange with
  // the file's name, the log as it was.
  AnexarAoArquivo(arquivo, (ExchangeLog::Redigir(texto) + QStringLiteral("\r\n")).toUtf8());
}

namespace {
void mascarar(Json& j, const QStringList& membros) {
  if (j.is_object()) {
    for (auto it = j.begin(); it != j.end(); ++it) {
      if (membros.contains(QString::fromStdString(it.key()), Qt::CaseInsensitive) && !it.value().is_null() &&
          !it.value().is_structured())
        it.value() = "***";
      else
        mascarar(it.value(), membros);
    }
  } else if (j.is_array()) {
    for (auto& e : j) mascarar(e, membros);
  }
}
}  // namespace

QString Mascarar(const QString& json, const QStringList& membros) {
  Json j = Json::parse(json.toStdString(), nullptr, false);
  if (j.is_discarded()) return json;
  mascarar(j, membros);
  return TnUtilJson::Escrever(j);
}

}  // namespace LogNfse

// ---- transport -----------------------------------------------------------------

TnHttpPoint::TnHttpPoint(TnDescricaoGateway gateway) : FGateway(std::move(gateway)) {}

QString TnHttpPoint::UrlBase() const {
  QString base = Settings::current().value(FGateway.ChaveUrlBase).toString().trimmed();
  if (base.isEmpty()) base = FGateway.UrlBasePadrao;
  if (!base.endsWith(u'/')) base += u'/';
  return base;
}

void TnHttpPoint::Registrar(const QString& metodo, const QString& url, const TnHeaders& headers,
                            const QString& corpo) const {
  if (!LogNfse::Ativo()) return;
  QStringList linhas{QStringLiteral("metodo: ") + metodo, QStringLiteral("url: ") + url};
  for (const TnHeader& h : headers) {
    const bool secreto = Settings::ehSecreta(h.Nome);
    linhas << QStringLiteral("header: ") + h.Nome + u'=' + (secreto ? QStringLiteral("***") : h.Valor);
  }
  linhas << QStringLiteral("body: ") + corpo;
  LogNfse::Gravar(linhas.join(QStringLiteral("\r\n")));
}

TnResponseJson TnHttpPoint::Get(const QString& caminho, const TnHeaders& headers) {
  TnResponseJson r;
  for (int tentativa = 1; tentativa <= kTentativasGet; ++tentativa) {
    r = Enviar(QStringLiteral("GET"), caminho, {}, headers);
    if (r.CodeResponse != 502) break;
    Clock::current().sleepFor(kEsperaMs);
  }
  return r;
}

TnResponseJson TnHttpPoint::Post(const QString& caminho, const QString& json, const TnHeaders& headers) {
  return Enviar(QStringLiteral("POST"), caminho, json.toUtf8(), headers);
}
TnResponseJson TnHttpPoint::Put(const QString& caminho, const QString& json, const TnHeaders& headers) {
  return Enviar(QStringLiteral("PUT"), caminho, json.toUtf8(), headers);
}
TnResponseJson TnHttpPoint::Patch(const QString& caminho, const QString& json, const TnHeaders& headers) {
  return Enviar(QStringLiteral("PATCH"), caminho, json.toUtf8(), headers);
}
TnResponseJson TnHttpPoint::PostFormulario(const QString& caminho, const QList<TnParteFormulario>& partes,
                                           const TnHeaders& headers) {
  return Enviar(QStringLiteral("POST"), caminho, {}, headers, partes);
}

TnResponseJson TnHttpPoint::Enviar(const QString& metodo, const QString& caminho, const QByteArray& corpo,
                                   const TnHeaders& headers, const QList<TnParteFormulario>& partes) {
  const QString url = UrlBase() + caminho;
  Registrar(metodo.toLower(), url, headers,
            partes.isEmpty() ? LogNfse::Mascarar(QString::fromUtf8(corpo), FGateway.MembrosSecretos)
                             : QStringLiteral("Enfio de arquivo"));
  HttpRequest pedido;
  pedido.metodo = metodo;
  pedido.url = QUrl::fromUserInput(url).toString(QUrl::FullyEncoded);
  pedido.corpo = corpo;
  pedido.seguirRedirecionamentos = false;
  pedido.AddHeader("Accept", "application/json");
  if (partes.isEmpty()) pedido.AddHeader("Content-Type", "application/json; charset=utf-8");
  for (const TnParteFormulario& p : partes)
    pedido.formulario.append({p.Nome.toUtf8(), p.Valor.toUtf8(), p.Arquivo, p.Tipo.toUtf8()});
  for (const TnHeader& h : headers) pedido.AddHeader(h.Nome.toUtf8(), h.Valor.toUtf8());
  const QString host = QUrl(pedido.url).host();

  HttpClient cliente;
  HttpResponse resposta;
  for (int salto = 0;; ++salto) {
    try {
      resposta = cliente.send(pedido, true);
    } catch (const EHttp& e) {
      throw Error(QStringLiteral("Falha na comunicação com o serviço %1: %2").arg(FGateway.Nome, e.mensagem()));
    }
    const int s = resposta.status;
    const QByteArray destino = resposta.header("Location");
    if (s < 300 || s >= 400 || destino.isEmpty() || salto >= 10) break;
    const QUrl proxima = QUrl(pedido.url).resolved(QUrl(QString::fromUtf8(destino)));
    // Another host gets the request without our credentials.
    if (proxima.host() != host || proxima.scheme() != QUrl(pedido.url).scheme() ||
        proxima.port() != QUrl(pedido.url).port()) {
      QList<QPair<QByteArray, QByteArray>> restantes;
      for (const auto& [n, v] : pedido.cabecalhos)
        if (n == "Accept" || n == "Content-Type") restantes.append({n, v});
      pedido.cabecalhos = restantes;
    }
    if (s == 303) {
      pedido.metodo = QStringLiteral("GET");
      pedido.corpo.clear();
      pedido.formulario.clear();
    }
    pedido.url = proxima.toString(QUrl::FullyEncoded);
  }
  TnResponseJson r{resposta.status, QString::fromUtf8(resposta.corpo)};
  if (r.CodeResponse >= 400 && metodo != QLatin1String("GET")) {
    try {
      LogNfse::Gravar(QStringLiteral("Resposta: ERRO -->  ") + r.JsonResponse + QStringLiteral(" - HTTP ") +
                      QString::number(r.CodeResponse) + QStringLiteral(" - "));
    } catch (const Error& e) {
      // The service's refusal is not lost behind the log's.
      throw Error(QStringLiteral("%1 O serviço %2 recusou o pedido: HTTP %3 %4")
                      .arg(e.mensagem(), FGateway.Nome)
                      .arg(r.CodeResponse)
                      .arg(r.JsonResponse));
    }
  }
  return r;
}

// ---- documents ------------------------------------------------------------------

namespace {
Json& objetoDo(Json& raiz, const QStringList& nomes) {
  Json* atual = &raiz;
  for (qsizetype i = 0; i + 1 < nomes.size(); ++i) {
    const std::string n = nomes[i].toStdString();
    Json& filho = (*atual)[n];
    if (filho.is_null()) filho = Json::object();
    if (!filho.is_object()) throw Error(QStringLiteral("O membro \"%1\" do documento não é um objeto.").arg(nomes[i]));
    atual = &filho;
  }
  return *atual;
}
}  // namespace

TnJsonCaminho& TnJsonCaminho::SetValor(const QString& caminho, platform::Json valor) {
  const QStringList nomes = caminho.split(u'/');
  objetoDo(FJson, nomes)[nomes.last().toStdString()] = std::move(valor);
  return *this;
}

TnJsonCaminho& TnJsonCaminho::SetString(const QString& caminho, const QString& valor, int tamMax) {
  if (valor.trimmed().isEmpty()) return *this;
  return SetValor(caminho, (tamMax > 0 ? valor.left(tamMax) : valor).toStdString());
}

TnJsonCaminho& TnJsonCaminho::SetTexto(const QString& caminho, const QString& valor) {
  return SetValor(caminho, valor.isEmpty() ? Json(nullptr) : Json(valor.toStdString()));
}

QString TnJsonCaminho::GetJsonStr() const { return TnUtilJson::Escrever(FJson); }

Json NumeroDoTexto(const QString& membro, const QString& texto) {
  static const QRegularExpression numero(QStringLiteral("^-?(0|[1-9][0-9]*)(\\.[0-9]+)?$"));
  const QString t = texto.trimmed();
  if (!numero.match(t).hasMatch())
    throw EDadoDocumento(
        QStringLiteral("O valor \"%1\" de \"%2\" não é um número: corrija o cadastro. Nada foi enviado.")
            .arg(t, membro));
  return Json::parse(t.toStdString());
}

QString FormatarMoeda(const Decimal& valor) {
  return valor.round(2, Rounding::HalfAwayFromZero).normalized().toString();
}

Json Numero(const Decimal& valor) {
  const QString t = valor.normalized().toString();
  // nlohmann keeps a number as a double: an amount's text reads back unchanged.
  return Json::parse(t.toStdString());
}

Json Ler(const QString& texto) {
  if (!TnJSONUtil::EhJSON(texto)) return Json::object();
  // Through the platform's reader: a number a double would change (an
  // amount of too many digits) is refused naming its member.
  Json j = TnUtilJson::Parse(texto);
  return j.is_object() ? j : Json::object();
}

QString Valor(const Json& j, const QString& caminho) { return TnUtilJson::GetValorJson(j, caminho); }

QDateTime LerDataGateway(const QString& texto) {
  const QString t = texto.trimmed();
  if (t.isEmpty()) return {};
  QDateTime d = QDateTime::fromString(t, Qt::ISODateWithMs);
  if (!d.isValid()) d = QDateTime::fromString(t, Qt::ISODate);
  if (!d.isValid()) d = QDateTime::fromString(t.left(19), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
  if (!d.isValid()) {
    const QDate so = QDate::fromString(t.left(10), QStringLiteral("yyyy-MM-dd"));
    if (so.isValid()) d = QDateTime(so, QTime(0, 0));
  }
  return d;
}

}  // namespace zuli::nfse::gateway
