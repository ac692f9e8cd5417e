#pragma once
// HTTP(S) over libcurl: TLS 1.2 or later, the server's certificate and host
// name always verified (against the system's CAs, or the file of the
// "HttpCAArquivo" setting), a client certificate presented from a PKCS#12,
// redirects followed, compressed answers decoded; an answer read up to the
// "HttpLimiteRespostaMiB" setting (8 MiB when unset), counted decoded.
#include <platform/error.h>

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

namespace platform {

struct HttpRequest {
  QString metodo = QStringLiteral("GET");  // GET, POST, PUT, PATCH, DELETE
  QString url;
  QByteArray corpo;
  QList<QPair<QByteArray, QByteArray>> cabecalhos;
  // 0: the "HttpTempoLimiteMs" setting when it is positive, else 60 s.
  int tempoLimiteMs = 0;
  // Client certificate (PKCS#12) and its password; empty for none.
  QByteArray certificadoPkcs12;
  QString senhaCertificado;
  // A PEM file of CAs to trust in place of the setting's; empty for the default.
  QString caArquivo;

  // false: a redirect comes back as the answer, for a caller that decides
  // which of its headers may follow it to another host.
  bool seguirRedirecionamentos = true;
  // A multipart form sent in place of `corpo`: a field, or a file read from
  // `arquivo` (its name in the form is the file's, its type `tipo`).
  struct ParteFormulario {
    QByteArray nome;
    QByteArray valor;
    QString arquivo;
    QByteArray tipo;
  };
  QList<ParteFormulario> formulario;

  void AddHeader(const QByteArray& nome, const QByteArray& valor) { cabecalhos.append({nome, valor}); }
};

struct HttpResponse {
  int status = 0;
  QByteArray corpo;
  QList<QPair<QByteArray, QByteArray>> cabecalhos;
  QString urlFinal;  // after redirects
  QByteArray header(const QByteArray& nome) const;
};

// A transport failure or an answer of status 400 or above. Carries the
// status (0 when none came) and the answer's body.
class EHttp : public Error {
 public:
  EHttp(const QString& mensagem, int status, QByteArray corpo)
      : Error(mensagem), FStatus(status), FCorpo(std::move(corpo)) {}
  int status() const { return FStatus; }
  const QByteArray& corpo() const { return FCorpo; }

 private:
  int FStatus;
  QByteArray FCorpo;
};

class HttpClient {
 public:
  // Raises EHttp on failure; with `aceitarErros` an answer of status >= 400
  // comes back instead.
  HttpResponse send(const HttpRequest& pedido, bool aceitarErros = false);
  // Requests of this process that left and got no whole answer (time-out,
  // connection dropped, answer past the limit): their fate is unknown.
  static int EnviosSemResposta();
  // Requests of this process that got a whole answer, whatever its status.
  static int EnviosRespondidos();
};

// While one lives, no request of the process leaves: send() refuses before it
// connects. A run told to generate only holds one around its generator, so a
// provider that would still reach its service fails instead of sending.
class SemEnvioHttp {
 public:
  SemEnvioHttp();
  ~SemEnvioHttp();
  SemEnvioHttp(const SemEnvioHttp&) = delete;
  SemEnvioHttp& operator=(const SemEnvioHttp&) = delete;
  static bool Ativo();
};

// Percent-encoding of a URL component.
QString CodificarUrl(const QString& texto);

}  // namespace platform
