// The TecnoSpeed gateway's transport: its base address and secret members,
// the key header, and the reading of a refused answer, its "fields" and its dates.
#include "ZuliNfseTecnoSpeed.h"

using namespace platform;
using namespace zuli::nfse::gateway;

namespace zuli::nfse::tecnospeed {

// Built on the first call and shared by reference afterwards, so its address holds for the life of
// the program.
const TnDescricaoGateway& Gateway() {
  static const TnDescricaoGateway g{.Nome = QStringLiteral("TecnoSpeed"),
                                    .ChaveUrlBase = QString::fromLatin1(kChaveUrl),
                                    .UrlBasePadrao = QStringLiteral("https://api.tecnospeed.com.br/nfse/"),
                                    .MembrosSecretos = {QStringLiteral("senha")}};
  return g;
}

QString ListaFields(const QString& resposta) {
  // Skips the ten characters of `fields":{"` and reads up to the next brace:
  // `"fields":{"cep":"curto"}` gives `cep:curto`. With no closing brace the rest of the text is
  // taken.
  const qsizetype i = resposta.indexOf(QLatin1String("fields"));
  if (i < 0) return {};
  const qsizetype inicio = i + 10;
  if (inicio >= resposta.size()) return {};
  const qsizetype fim = resposta.indexOf(u'}', inicio);
  QString lista = resposta.mid(inicio, fim < 0 ? -1 : fim - inicio);
  return lista.remove(u'"');
}

TnHeaders Chave(const QString& chave) { return MontarHeaders({QStringLiteral("x-api-key"), chave}); }

// Prefers the gateway's own text at `caminho`. Without it, an empty document is reported as
// unreadable and any other as refused, both with the HTTP status.
void Recusa(TnResponseComum& r, const TnResponseJson& http, const Json& j, const QString& caminho) {
  r.Sucesso = false;
  r.Codigo = QString::number(http.CodeResponse);
  QString m = Valor(j, caminho);
  if (m.isEmpty())
    m = j.empty()
            ? QStringLiteral("A resposta do serviço TecnoSpeed não pôde ser lida (HTTP %1).").arg(http.CodeResponse)
            : QStringLiteral("O serviço TecnoSpeed recusou o pedido (HTTP %1).").arg(http.CodeResponse);
  r.AddMensagem(m);
}

QDateTime DataDoTexto(const QString& texto) {
  // Only the first ten characters count: "2024-03-05T10:00" gives midnight of 2024-03-05. Other
  // forms give an invalid date.
  const QDate d = QDate::fromString(texto.trimmed().left(10), QStringLiteral("yyyy-MM-dd"));
  return d.isValid() ? QDateTime(d, QTime(0, 0)) : QDateTime();
}

}  // namespace zuli::nfse::tecnospeed
