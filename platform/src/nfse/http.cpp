/*
 * Turns an HttpRequest into one blocking libcurl transfer and hands back an HttpResponse or throws
 * EHttp. HttpClient::send sets up a handle of its own for each call; while the transfer runs,
 * receberCabecalho and receberCorpo fill the response, and the second stops it at the size limit.
 * What outlives a call is the one-time libcurl initialisation and three atomic counters: requests
 * that got no complete answer, requests answered, and live SemEnvioHttp guards. While a guard
 * exists, send refuses before touching the network.
 */
#include <platform/http.h>

#include <platform/settings.h>

#include <QUrl>

#include <curl/curl.h>

#include <atomic>
#include <mutex>

namespace platform {

namespace {

// curl_global_init must run once before other libcurl work; call_once makes threads that arrive
// together wait for it.
void iniciarCurl() {
  static std::once_flag pronto;
  std::call_once(pronto, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// 8 MiB is far above any real NFS-e answer; "HttpLimiteRespostaMiB" may raise it.
constexpr qint64 kLimitePadraoMiB = 8;

// Passed to receberCorpo as its user pointer. `excedido` tells a stop made here from other write
// failures, which libcurl reports with the same code.
struct Corpo {
  QByteArray* destino;
  qint64 limite;
  bool excedido = false;
};

// Called with the decoded bytes, so a compressed answer counts at its real size.
size_t receberCorpo(char* dados, size_t tamanho, size_t n, void* destino) {
  auto* corpo = static_cast<Corpo*>(destino);
  // Tested before appending, so `destino` stays within `limite`. With 8 MiB (8388608 bytes),
  // 8388000 held and 1000 arriving make 8389000: the piece is refused. Landing exactly on the
  // limit is accepted.
  if (corpo->destino->size() + qint64(tamanho * n) > corpo->limite) {
    corpo->excedido = true;
    return 0;  // libcurl stops reading
  }
  corpo->destino->append(dados, qsizetype(tamanho * n));
  return tamanho * n;
}

// libcurl delivers one complete header line per call. "Content-Type: text/xml" is stored as a name
// and value pair; the blank line that ends the headers has no colon and is passed over.
size_t receberCabecalho(char* dados, size_t tamanho, size_t n, void* destino) {
  auto* resposta = static_cast<HttpResponse*>(destino);
  const QByteArray linha = QByteArray(dados, qsizetype(tamanho * n)).trimmed();
  if (linha.startsWith("HTTP/")) {
    resposta->cabecalhos.clear();  // a redirect's headers give way to the final answer's
  } else if (const qsizetype p = linha.indexOf(':'); p > 0) {
    resposta->cabecalhos.append({linha.left(p).trimmed(), linha.mid(p + 1).trimmed()});
  }
  return tamanho * n;
}

// Words a failure for the user. The text libcurl left in `detalhe` is preferred as more specific;
// an empty buffer falls back to the general text of the code.
QString mensagemFalha(CURLcode rc, const QString& url, const char* detalhe) {
  const QString host = QUrl(url).host();
  const QString extra = detalhe && *detalhe ? QString::fromUtf8(detalhe) : QString::fromUtf8(curl_easy_strerror(rc));
  switch (rc) {
    case CURLE_PEER_FAILED_VERIFICATION:
      return QStringLiteral("O certificado do servidor %1 não é confiável ou não pertence a esse endereço: %2")
          .arg(host, extra);
    case CURLE_OPERATION_TIMEDOUT:
      return QStringLiteral("O servidor %1 não respondeu no tempo limite.").arg(host);
    case CURLE_COULDNT_RESOLVE_HOST:
      return QStringLiteral("O endereço %1 não foi encontrado.").arg(host);
    case CURLE_COULDNT_CONNECT:
      return QStringLiteral("Não foi possível conectar ao servidor %1.").arg(host);
    case CURLE_SSL_CERTPROBLEM:
      return QStringLiteral("O certificado digital do escritório não pôde ser usado na conexão: %1").arg(extra);
    case CURLE_SSL_CONNECT_ERROR:
      return QStringLiteral("Falha na conexão segura com o servidor %1: %2").arg(host, extra);
    case CURLE_UNSUPPORTED_PROTOCOL:
      return QStringLiteral("Endereço não suportado: %1").arg(url);
    default:
      return QStringLiteral("Falha na comunicação com o servidor %1: %2").arg(host, extra);
  }
}

// Shared by the whole process and changed from whichever thread sends, hence atomic. The first two
// only grow; `semEnvio` goes up and down with the guards.
std::atomic<int> semResposta{0};
std::atomic<int> respondidos{0};
std::atomic<int> semEnvio{0};

}  // namespace

int HttpClient::EnviosSemResposta() { return semResposta.load(); }
int HttpClient::EnviosRespondidos() { return respondidos.load(); }

// Counting instead of a flag lets guards nest: with two alive, destroying one leaves 1 and sending
// stays blocked until the other goes too.
SemEnvioHttp::SemEnvioHttp() { ++semEnvio; }
SemEnvioHttp::~SemEnvioHttp() { --semEnvio; }
bool SemEnvioHttp::Ativo() { return semEnvio.load() > 0; }

// Gives the first header of that name, whatever its case. An absent header and an empty one both
// come back empty.
QByteArray HttpResponse::header(const QByteArray& nome) const {
  for (const auto& [n, v] : cabecalhos)
    if (n.compare(nome, Qt::CaseInsensitive) == 0) return v;
  return {};
}

HttpResponse HttpClient::send(const HttpRequest& pedido, bool aceitarErros) {
  iniciarCurl();
  const QUrl url(pedido.url);
  // Both refusals come before the handle exists, so there is nothing to release. Their status 0
  // says that no server answered.
  if (!url.isValid() || (url.scheme() != QLatin1String("https") && url.scheme() != QLatin1String("http")))
    throw EHttp(QStringLiteral("Endereço inválido: %1").arg(pedido.url), 0, {});
  if (SemEnvioHttp::Ativo())
    throw EHttp(QStringLiteral("Geração sem envio: o pedido ao servidor %1 não foi enviado.").arg(url.host()), 0, {});

  CURL* c = curl_easy_init();
  HttpResponse resposta;
  char detalhe[CURL_ERROR_SIZE] = {};
  curl_slist* lista = nullptr;
  const QByteArray endereco = pedido.url.toUtf8();
  const QByteArray metodo = pedido.metodo.toUpper().toLatin1();
  // The request's own CA file wins over the setting; when both are empty, libcurl keeps its
  // default authorities.
  const QString caConfigurado = pedido.caArquivo.isEmpty()
                                    ? Settings::current().value(QStringLiteral("HttpCAArquivo")).toString()
                                    : pedido.caArquivo;
  const QByteArray ca = caConfigurado.toUtf8();
  const QByteArray senha = pedido.senhaCertificado.toUtf8();

  curl_easy_setopt(c, CURLOPT_URL, endereco.constData());
  curl_easy_setopt(c, CURLOPT_ERRORBUFFER, detalhe);
  // Keeps libcurl from using signals for its timeouts, which would disturb a program with several
  // threads.
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
  // The scheme test above sees just the first address; this one holds for the addresses redirects
  // lead to.
  curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, pedido.seguirRedirecionamentos ? 1L : 0L);
  curl_easy_setopt(c, CURLOPT_MAXREDIRS, 10L);
  // gzip and deflate, not every encoding libcurl decodes: a server asked for
  // brotli may spend seconds compressing a large answer at its best quality.
  curl_easy_setopt(c, CURLOPT_ACCEPT_ENCODING, "gzip, deflate");
  int limiteMs = pedido.tempoLimiteMs;
  // Request first, then setting, then 60000. With neither given, the transfer gets 60000 ms and
  // the connection 30000; a request of 5000 uses 5000 for both.
  if (limiteMs <= 0) limiteMs = Settings::current().value(QStringLiteral("HttpTempoLimiteMs")).toInt();
  if (limiteMs <= 0) limiteMs = 60000;
  curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, long(limiteMs));
  curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, long(std::min(limiteMs, 30000)));
  curl_easy_setopt(c, CURLOPT_SSLVERSION, long(CURL_SSLVERSION_TLSv1_2));
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!ca.isEmpty()) curl_easy_setopt(c, CURLOPT_CAINFO, ca.constData());
  curl_blob blob{};
  if (!pedido.certificadoPkcs12.isEmpty()) {
    blob.data = const_cast<char*>(pedido.certificadoPkcs12.constData());
    blob.len = size_t(pedido.certificadoPkcs12.size());
    blob.flags = CURL_BLOB_COPY;
    curl_easy_setopt(c, CURLOPT_SSLCERT_BLOB, &blob);
    curl_easy_setopt(c, CURLOPT_SSLCERTTYPE, "P12");
    curl_easy_setopt(c, CURLOPT_KEYPASSWD, senha.constData());
  }
  curl_mime* formulario = nullptr;
  QList<QByteArray> arquivos;
  if (!pedido.formulario.isEmpty()) {
    formulario = curl_mime_init(c);
    for (const auto& parte : pedido.formulario) {
      curl_mimepart* p = curl_mime_addpart(formulario);
      curl_mime_name(p, parte.nome.constData());
      if (parte.arquivo.isEmpty()) {
        curl_mime_data(p, parte.valor.constData(), size_t(parte.valor.size()));
      } else {
        arquivos << parte.arquivo.toLocal8Bit();
        curl_mime_filedata(p, arquivos.last().constData());
      }
      if (!parte.tipo.isEmpty()) curl_mime_type(p, parte.tipo.constData());
    }
    curl_easy_setopt(c, CURLOPT_MIMEPOST, formulario);
    // A form makes libcurl send POST; another method changes the verb and keeps the multipart
    // body.
    if (metodo != "POST") curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, metodo.constData());
  } else if (metodo == "GET") {
    curl_easy_setopt(c, CURLOPT_HTTPGET, 1L);
  } else {
    curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, metodo.constData());
    // libcurl keeps this pointer without copying the bytes, so `pedido` must stay unchanged until
    // the transfer ends. The explicit size lets the body hold zero bytes.
    curl_easy_setopt(c, CURLOPT_POSTFIELDS, pedido.corpo.constData());
    curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(pedido.corpo.size()));
  }
  // A name with nothing after the colon removes the header. Otherwise libcurl may announce a large
  // body with "Expect: 100-continue" and wait for the server's go-ahead.
  lista = curl_slist_append(lista, "Expect:");
  for (const auto& [nome, valor] : pedido.cabecalhos)
    lista = curl_slist_append(lista, (nome + ": " + valor).constData());
  curl_easy_setopt(c, CURLOPT_HTTPHEADER, lista);
  qint64 limiteMiB = Settings::current().value(QStringLiteral("HttpLimiteRespostaMiB")).toLongLong();
  if (limiteMiB <= 0) limiteMiB = kLimitePadraoMiB;
  Corpo corpo{&resposta.corpo, limiteMiB * 1024 * 1024};
  // Refuses at once an answer whose announced length is too big; receberCorpo covers lengths not
  // announced and data that grows when decompressed.
  curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(corpo.limite));
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, receberCorpo);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, &corpo);
  curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, receberCabecalho);
  curl_easy_setopt(c, CURLOPT_HEADERDATA, &resposta);

  const CURLcode rc = curl_easy_perform(c);
  long status = 0;
  curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
  char* final = nullptr;
  // The address belongs to the handle, so it is copied into `urlFinal` before the cleanup.
  curl_easy_getinfo(c, CURLINFO_EFFECTIVE_URL, &final);
  resposta.urlFinal = final ? QString::fromUtf8(final) : pedido.url;
  resposta.status = int(status);
  long enviado = 0;
  curl_easy_getinfo(c, CURLINFO_REQUEST_SIZE, &enviado);
  // A request that failed before sending anything, such as a refused connection, enters neither
  // count. An HTTP 500 is a completed transfer and counts as answered.
  if (rc != CURLE_OK && enviado > 0) ++semResposta;
  if (rc == CURLE_OK && enviado > 0) ++respondidos;
  const QString erro =
      rc == CURLE_OK ? QString()
      : corpo.excedido || rc == CURLE_FILESIZE_EXCEEDED
          ? QStringLiteral(
                "A resposta do servidor %1 passou do limite de %2 MiB (configuração \"HttpLimiteRespostaMiB\"); "
                "a leitura foi interrompida.")
                .arg(url.host())
                .arg(limiteMiB)
          : mensagemFalha(rc, pedido.url, detalhe);
  curl_slist_free_all(lista);
  curl_easy_cleanup(c);
  // The form goes after the handle that refers to it.
  curl_mime_free(formulario);

  if (rc != CURLE_OK) {
    // A cut answer is dropped so that callers don't take it for a whole one.
    if (corpo.excedido || rc == CURLE_FILESIZE_EXCEEDED) resposta.corpo.clear();
    throw EHttp(erro, resposta.status, resposta.corpo);
  }
  if (resposta.status >= 400 && !aceitarErros)
    throw EHttp(QStringLiteral("O servidor %1 respondeu com o erro HTTP %2.").arg(url.host()).arg(resposta.status),
                resposta.status, resposta.corpo);
  return resposta;
}

// For a single value, not a whole address, as separators are encoded too: "a b&c" becomes
// "a%20b%26c".
QString CodificarUrl(const QString& texto) { return QString::fromLatin1(QUrl::toPercentEncoding(texto)); }

}  // namespace platform
