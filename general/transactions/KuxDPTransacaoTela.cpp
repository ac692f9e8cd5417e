// The transaction page's screen: the texts of the entity's totals and the headless output.
#include "KuxDPTransacaoTela.h"
#include "KuxDPTransacaoComum.h"

#include <platform/finance_model.h>
#include <platform/decimal.h>

using namespace platform;
using kux::TConta;
using kux::TTransacao;
using namespace kux::transacao;

namespace {
// Fetched at each use, so the texts follow the transaction's current totals and nothing is cached
// here.
const TTransacao& entidade() { return TTransacao::GetInstance(); }
}  // namespace

QString TnKuxTransacaoTela::TextoTotalOrigem() const { return FormatarDecimal(entidade().TotalOrigem(), kMascara); }
QString TnKuxTransacaoTela::TextoTotalDestino() const { return FormatarDecimal(entidade().TotalDestino(), kMascara); }
QString TnKuxTransacaoTela::TextoSaldo() const { return FormatarDecimal(entidade().Saldo(), kMascara); }
// An empty transaction also has a zero balance, so the two totals are tested first; otherwise it
// would show the settled colour. Totals of zero give 0, a zero balance with amounts present gives
// 32768, and any other balance 255.
int TnKuxTransacaoTela::CorSaldo() const {
  const TTransacao& t = entidade();
  if (t.TotalOrigem().isZero() && t.TotalDestino().isZero()) return 0;
  return t.Saldo().isZero() ? 32768 : 255;
}

QStringList TnKuxTransacaoTela::Saidas() const {
  QStringList s{status};
  if (!painelAlteracao.isEmpty()) s << painelAlteracao;
  const auto linhas = [&s](const QString& lista, const QList<TConta*>& contas) {
    for (const TConta* c : contas) {
      // The title column stays empty for a line without a title, so the columns keep their places.
      s << QStringList{lista, QStringLiteral("%1 %2").arg(c->CodigoConta).arg(c->DescrConta),
                       c->Titulo ? QString::number(c->Titulo->CodigoTitulo) : QString(),
                       descricaoMovimento(c->TipoMovimento), FormatarDecimal(c->ValorConta, kMascara)}
               .join(QStringLiteral(" | "));
      // Each line's charges, cheques and shares, indented under it.
      QStringList encargos;
      // Pairs a label with a pointer to the line's amount. Zero charges are left out, and a line
      // whose charges are all zero prints no "Encargos" row.
      for (const auto& [nome, valor] : {std::pair{"Juros", &c->ValorJuro}, std::pair{"Multa", &c->ValorMulta},
                                        std::pair{"Desconto", &c->ValorDesconto}, std::pair{"Tarifa", &c->ValorTarifa},
                                        std::pair{"Troco", &c->ValorTroco}})
        if (!valor->isZero())
          encargos << QStringLiteral("%1 %2").arg(QLatin1String(nome), FormatarDecimal(*valor, kMascara));
      if (!encargos.isEmpty()) s << QStringLiteral("  Encargos: ") + encargos.join(QStringLiteral(", "));
      // Cheques in Estado 2, like the shares below, are still held by the line but are not
      // printed.
      for (const auto& ch : c->Cheques())
        if (ch->Estado != 2)
          s << QStringLiteral("  Cheque: %1 | status %2 | %3")
                   .arg(ch->NumeroCheque)
                   .arg(ch->StatusCheque)
                   .arg(FormatarDecimal(ch->Valor, kMascara));
      for (const auto& r : c->Rateios())
        if (r->Estado != 2)
          s << QStringLiteral("  Rateio: %1 | %2").arg(r->CodigoCentroCusto).arg(FormatarDecimal(r->Valor, kMascara));
    }
  };
  const TTransacao& t = entidade();
  // Calculated origins are printed between the origins and the destinations, under their own
  // label.
  linhas(QStringLiteral("Origem"), t.ContasOrigem());
  linhas(QStringLiteral("Origem Calculada"), t.ContasOrigemCalc());
  linhas(QStringLiteral("Destino"), t.ContasDestino());
  s << QStringLiteral("Total das Origens: %1").arg(TextoTotalOrigem())
    << QStringLiteral("Total dos Destinos: %1").arg(TextoTotalDestino())
    << QStringLiteral("Saldo: %1").arg(TextoSaldo());
  return s;
}
