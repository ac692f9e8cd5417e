#include <platform/http.h>

#include <platform/settings.h>

#include <QUrl>

#include <curl/curl.h>
#include <dlfcn.h>

#include <atomic>
#include <type_traits>

namespace platform {

namespace {

// libcurl, and the thirty libraries it brings, load with the first request:
// linked, they were mapped and relocated at every start of every command.
struct Curl {
  decltype(&curl_global_init) global_init = nullptr;
  decltype(&curl_easy_init) easy_init = nullptr;
  decltype(&curl_easy_setopt) easy_setopt = nullptr;
  decltype(&curl_easy_perform) easy_perform = nullptr;
  decltype(&curl_easy_getinfo) easy_getinfo = nullptr;
  decltype(&curl_easy_cleanup) easy_cleanup = nullptr;
  decltype(&curl_easy_strerror) easy_strerror = nullptr;
  decltype(&curl_slist_append) slist_append = nullptr;
  decltype(&curl_slist_free_all) slist_free_all = nullptr;
  decltype(&curl_mime_init) mime_init = nullptr;
  decltype(&curl_mime_addpart) mime_addpart = nullptr;
  decltype(&curl_mime_name) mime_name = nullptr;
  decltype(&curl_mime_data) mime_data = nullptr;
  decltype(&curl_mime_filedata) mime_filedata = nullptr;
  decltype(&curl_mime_type) mime_type = nullptr;
  decltype(&curl_mime_free) mime_free = nullptr;
  QString falha;
};

const Curl& curl() {
  static const Curl c = [] {
    Curl r;
    void* biblioteca = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
    if (!biblioteca) {
      r.falha = QString::fromLocal8Bit(dlerror());
      return r;
    }
    const auto pegar = [&](auto& funcao, const char* nome) {
      funcao = reinterpret_cast<std::remove_reference_t<decltype(funcao)>>(dlsym(biblioteca, nome));
      if (!funcao && r.falha.isEmpty()) r.falha = QStringLiteral("a função %1 não está na biblioteca").arg(nome);
    };
    pegar(r.global_init, "curl_global_init");
    pegar(r.easy_init, "curl_easy_init");
    pegar(r.easy_setopt, "curl_easy_setopt");
    pegar(r.easy_perform, "curl_easy_perform");
    pegar(r.easy_getinfo, "curl_easy_getinfo");
    pegar(r.easy_cleanup, "curl_easy_cleanup");
    pegar(r.easy_strerror, "curl_easy_strerror");
    pegar(r.slist_append, "curl_slist_append");
    pegar(r.slist_free_all, "curl_slist_free_all");
    pegar(r.mime_init, "curl_mime_init");
    pegar(r.mime_addpart, "curl_mime_addpart");
    pegar(r.mime_name, "curl_mime_name");
    pegar(r.mime_data, "curl_mime_data");
    pegar(r.mime_filedata, "curl_mime_filedata");
    pegar(r.mime_type, "curl_mime_type");
    pegar(r.mime_free, "curl_mime_free");
    if (r.falha.isEmpty()) r.global_init(CURL_GLOBAL_DEFAULT);
    return r;
  }();
  if (!c.falha.isEmpty())
    throw EHttp(QStringLiteral("Não foi possível carregar a biblioteca de comunicação libcurl: %1").arg(c.falha), 0,
                {});
  return c;
}

// 8 MiB is far above any real NFS-e answer; "HttpLimiteRespostaMiB" may raise it.
constexpr qint64 kLimitePadraoMiB = 8;

struct Corpo {
  QByteArray* destino;
  qint64 limite;
  bool excedido = false;
};

// Called with the decoded bytes, so a compressed answer counts at its real size.
size_t receberCorpo(char* dados, size_t tamanho, size_t n, void* destino) {
  auto* corpo = static_cast<Corpo*>(destino);
  if (corpo->destino->size() + qint64(tamanho * n) > corpo->limite) {
    corpo->excedido = true;
    return 0;  // libcurl stops reading
  }
  corpo->destino->append(dados, qsizetype(tamanho * n));
  return tamanho * n;
}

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

QString mensagemFalha(CURLcode rc, const QString& url, const char* detalhe) {
  const QString host = QUrl(url).host();
  const QString extra = detalhe && *detalhe ? QString::fromUtf8(detalhe) : QString::fromUtf8(curl().easy_strerror(rc));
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

std::atomic<int> semResposta{0};
std::atomic<int> respondidos{0};
std::atomic<int> semEnvio{0};

}  // namespace

int HttpClient::EnviosSemResposta() { return semResposta.load(); }
int HttpClient::EnviosRespondidos() { return respondidos.load(); }

SemEnvioHttp::SemEnvioHttp() { ++semEnvio; }
SemEnvioHttp::~SemEnvioHttp() { --semEnvio; }
bool SemEnvioHttp::Ativo() { return semEnvio.load() > 0; }

QByteArray HttpResponse::header(const QByteArray& nome) const {
  for (const auto& [n, v] : cabecalhos)
    if (n.compare(nome, Qt::CaseInsensitive) == 0) return v;
  return {};
}

HttpResponse HttpClient::send(const HttpRequest& pedido, bool aceitarErros) {
  const QUrl url(pedido.url);
  if (!url.isValid() || (url.scheme() != QLatin1String("https") && url.scheme() != QLatin1String("http")))
    throw EHttp(QStringLiteral("Endereço inválido: %1").arg(pedido.url), 0, {});
  if (SemEnvioHttp::Ativo())
    throw EHttp(QStringLiteral("Geração sem envio: o pedido ao servidor %1 não foi enviado.").arg(url.host()), 0, {});

  const Curl& api = curl();
  CURL* c = api.easy_init();
  HttpResponse resposta;
  char detalhe[CURL_ERROR_SIZE] = {};
  curl_slist* lista = nullptr;
  const QByteArray endereco = pedido.url.toUtf8();
  const QByteArray metodo = pedido.metodo.toUpper().toLatin1();
  const QString caConfigurado = pedido.caArquivo.isEmpty()
                                    ? Settings::current().value(QStringLiteral("HttpCAArquivo")).toString()
                                    : pedido.caArquivo;
  const QByteArray ca = caConfigurado.toUtf8();
  const QByteArray senha = pedido.senhaCertificado.toUtf8();

  api.easy_setopt(c, CURLOPT_URL, endereco.constData());
  api.easy_setopt(c, CURLOPT_ERRORBUFFER, detalhe);
  api.easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  api.easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
  api.easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  api.easy_setopt(c, CURLOPT_FOLLOWLOCATION, pedido.seguirRedirecionamentos ? 1L : 0L);
  api.easy_setopt(c, CURLOPT_MAXREDIRS, 10L);
  // gzip and deflate, not every encoding libcurl decodes: a server asked for
  // brotli may spend seconds compressing a large answer at its best quality.
  api.easy_setopt(c, CURLOPT_ACCEPT_ENCODING, "gzip, deflate");
  int limiteMs = pedido.tempoLimiteMs;
  if (limiteMs <= 0) limiteMs = Settings::current().value(QStringLiteral("HttpTempoLimiteMs")).toInt();
  if (limiteMs <= 0) limiteMs = 60000;
  api.easy_setopt(c, CURLOPT_TIMEOUT_MS, long(limiteMs));
  api.easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, long(std::min(limiteMs, 30000)));
  api.easy_setopt(c, CURLOPT_SSLVERSION, long(CURL_SSLVERSION_TLSv1_2));
  api.easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
  api.easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!ca.isEmpty()) api.easy_setopt(c, CURLOPT_CAINFO, ca.constData());
  curl_blob blob{};
  if (!pedido.certificadoPkcs12.isEmpty()) {
    blob.data = const_cast<char*>(pedido.certificadoPkcs12.constData());
    blob.len = size_t(pedido.certificadoPkcs12.size());
    blob.flags = CURL_BLOB_COPY;
    api.easy_setopt(c, CURLOPT_SSLCERT_BLOB, &blob);
    api.easy_setopt(c, CURLOPT_SSLCERTTYPE, "P12");
    api.easy_setopt(c, CURLOPT_KEYPASSWD, senha.constData());
  }
  curl_mime* formulario = nullptr;
  QList<QByteArray> arquivos;
  if (!pedido.formulario.isEmpty()) {
    formulario = api.mime_init(c);
    for (const auto& parte : pedido.formulario) {
      curl_mimepart* p = api.mime_addpart(formulario);
      api.mime_name(p, parte.nome.constData());
      if (parte.arquivo.isEmpty()) {
        api.mime_data(p, parte.valor.constData(), size_t(parte.valor.size()));
      } else {
        arquivos << parte.arquivo.toLocal8Bit();
        api.mime_filedata(p, arquivos.last().constData());
      }
      if (!parte.tipo.isEmpty()) api.mime_type(p, parte.tipo.constData());
    }
    api.easy_setopt(c, CURLOPT_MIMEPOST, formulario);
    if (metodo != "POST") api.easy_setopt(c, CURLOPT_CUSTOMREQUEST, metodo.constData());
  } else if (metodo == "GET") {
    api.easy_setopt(c, CURLOPT_HTTPGET, 1L);
  } else {
    api.easy_setopt(c, CURLOPT_CUSTOMREQUEST, metodo.constData());
    api.easy_setopt(c, CURLOPT_POSTFIELDS, pedido.corpo.constData());
    api.easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(pedido.corpo.size()));
  }
  lista = api.slist_append(lista, "Expect:");
  for (const auto& [nome, valor] : pedido.cabecalhos)
    lista = api.slist_append(lista, (nome + ": " + valor).constData());
  api.easy_setopt(c, CURLOPT_HTTPHEADER, lista);
  qint64 limiteMiB = Settings::current().value(QStringLiteral("HttpLimiteRespostaMiB")).toLongLong();
  if (limiteMiB <= 0) limiteMiB = kLimitePadraoMiB;
  Corpo corpo{&resposta.corpo, limiteMiB * 1024 * 1024};
  api.easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(corpo.limite));
  api.easy_setopt(c, CURLOPT_WRITEFUNCTION, receberCorpo);
  api.easy_setopt(c, CURLOPT_WRITEDATA, &corpo);
  api.easy_setopt(c, CURLOPT_HEADERFUNCTION, receberCabecalho);
  api.easy_setopt(c, CURLOPT_HEADERDATA, &resposta);

  const CURLcode rc = api.easy_perform(c);
  long status = 0;
  api.easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
  char* final = nullptr;
  api.easy_getinfo(c, CURLINFO_EFFECTIVE_URL, &final);
  resposta.urlFinal = final ? QString::fromUtf8(final) : pedido.url;
  resposta.status = int(status);
  long enviado = 0;
  api.easy_getinfo(c, CURLINFO_REQUEST_SIZE, &enviado);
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
  api.slist_free_all(lista);
  api.easy_cleanup(c);
  api.mime_free(formulario);

  if (rc != CURLE_OK) {
    if (corpo.excedido || rc == CURLE_FILESIZE_EXCEEDED) resposta.corpo.clear();
    throw EHttp(erro, resposta.status, resposta.corpo);
  }
  if (resposta.status >= 400 && !aceitarErros)
    throw EHttp(QStringLiteral("O servidor %1 respondeu com o erro HTTP %2.").arg(url.host()).arg(resposta.status),
                resposta.status, resposta.corpo);
  return resposta;
}

QString CodificarUrl(const QString& texto) { return QString::fromLatin1(QUrl::toPercentEncoding(texto)); }

}  // namespace platform
