#pragma once
// What the NFS-e gateways' REST clients share: the transport (an error status
// comes back with its body, a GET answered 502 is tried again after 5000 ms
// on the installed clock, 11 attempts at most; credential headers never
// follow a redirect to another host), the documents built by "a/b" paths,
// the header list and the masked "nfse" log of internal use.
#include <platform/decimal.h>
#include <platform/error.h>
#include <platform/json.h>

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace zuli::nfse::gateway {

struct TnHeader {
  QString Nome;
  QString Valor;
};
using TnHeaders = QList<TnHeader>;

// Name, value, name, value…; an odd count leaves the last name without a value.
TnHeaders MontarHeaders(const QStringList& args);

struct TnResponseJson {
  int CodeResponse = 0;
  QString JsonResponse;
};

// A field or a file of a multipart form.
struct TnParteFormulario {
  QString Nome;
  QString Valor;
  QString Arquivo;  // a file's path; empty for a field
  QString Tipo;
};

// What differs per gateway: its name in messages, the base address and the
// body members the log hides besides those Settings::ehSecreta calls secret
// (headers are hidden by that rule alone).
struct TnDescricaoGateway {
  QString Nome;                 // "VHSys", "TecnoSpeed"
  QString ChaveUrlBase;         // the installation setting of the base address
  QString UrlBasePadrao;        // when the setting is empty
  QStringList MembrosSecretos;  // body members, anywhere in the document
};

// One gateway's transport; a fresh HTTP client per call.
class TnHttpPoint {
 public:
  explicit TnHttpPoint(TnDescricaoGateway gateway);

  // The base address, ending in "/".
  QString UrlBase() const;
  TnResponseJson Get(const QString& caminho, const TnHeaders& headers);
  TnResponseJson Post(const QString& caminho, const QString& json, const TnHeaders& headers);
  TnResponseJson Put(const QString& caminho, const QString& json, const TnHeaders& headers);
  TnResponseJson Patch(const QString& caminho, const QString& json, const TnHeaders& headers);
  TnResponseJson PostFormulario(const QString& caminho, const QList<TnParteFormulario>& partes,
                                const TnHeaders& headers);

  static constexpr int kEsperaMs = 5000;
  static constexpr int kTentativasGet = 11;

 private:
  TnResponseJson Enviar(const QString& metodo, const QString& caminho, const QByteArray& corpo,
                        const TnHeaders& headers, const QList<TnParteFormulario>& partes = {});
  void Registrar(const QString& metodo, const QString& url, const TnHeaders& headers, const QString& corpo) const;

  TnDescricaoGateway FGateway;
};

// The "nfse" log of internal use (the "ehUsoInterno" setting): appended
// beside the other logs, secrets hidden.
namespace LogNfse {
bool Ativo();
// Appends the text; a log that cannot be written raises platform::Error naming it.
void Gravar(const QString& texto);
// The text of a JSON document with the values of those members as "***".
QString Mascarar(const QString& json, const QStringList& membros);
}  // namespace LogNfse

// A JSON object built by "a/b/c" paths: the objects on the way are created on
// first use and keep the order in which they first appear.
class TnJsonCaminho {
 public:
  // Blank values add nothing; the value itself is kept untrimmed, cut to
  // `tamMax` characters when that is positive.
  TnJsonCaminho& SetString(const QString& caminho, const QString& valor, int tamMax = 0);
  // Any value, null included, always written.
  TnJsonCaminho& SetValor(const QString& caminho, platform::Json valor);
  // A text, or null when it is empty.
  TnJsonCaminho& SetTexto(const QString& caminho, const QString& valor);
  TnJsonCaminho& SetSubjson(const QString& caminho, const platform::Json& array) { return SetValor(caminho, array); }
  const platform::Json& Objeto() const { return FJson; }
  QString GetJsonStr() const;

 private:
  platform::Json FJson = platform::Json::object();
};

// A data error of a document: nothing is sent.
class EDadoDocumento : public platform::Error {
 public:
  using platform::Error::Error;
};

// A number written from its text; an empty text or one that is not a number
// is a data error naming the member.
platform::Json NumeroDoTexto(const QString& membro, const QString& texto);
// An exact amount as a JSON number ("1500.5", "100").
platform::Json Numero(const platform::Decimal& valor);
// An amount as the gateways' texts want it: point decimal, no grouping, no
// trailing zeros ("10", "10.5").
QString FormatarMoeda(const platform::Decimal& valor);

// The answer parsed; an object is expected, anything else gives an empty one.
platform::Json Ler(const QString& texto);
QString Valor(const platform::Json& j, const QString& caminho);
// An ISO 8601 or "yyyy-mm-dd" date (time and zone optional); null when it does not read.
QDateTime LerDataGateway(const QString& texto);

}  // namespace zuli::nfse::gateway
