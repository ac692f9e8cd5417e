/*
 * Walks the billed items and, for each, looks up link rows by a key that grows with the mode, then
 * copies the item's invoice number and sequence into them. The first item to reach a key wins:
 * rows it marked are no longer unassigned, so a later item with the same key passes them by.
 */
#include "ZuliItensServicoVariavel.h"

namespace zuli::faturamento {

using platform::Dataset;

namespace {

bool NaoAtribuida(const Dataset& ds) {
  return ds.field(QStringLiteral("NUMERONS")).asInteger() == 0 &&
         ds.field(QStringLiteral("SEQSERVNOTAITEM")).asInteger() == 0;
}

void Atribuir(Dataset& vinculo, const Dataset& item) {
  vinculo.edit();
  vinculo.field(QStringLiteral("NUMERONS")).setValue(item.field(QStringLiteral("NUMERONS")).value());
  vinculo.field(QStringLiteral("SEQSERVNOTAITEM")).setValue(item.field(QStringLiteral("SEQSERVNOTAITEM")).value());
  vinculo.post();
}

}  // namespace

void AtualizarItensServicoVariavel(Dataset& servicoVariavel, Dataset& itens, int modo,
                                   const std::function<void()>& porItem) {
  if (servicoVariavel.isEmpty() || modo < 1 || modo > 3) return;
  QStringList chave{QStringLiteral("CODIGOCLIENTE"), QStringLiteral("CODIGOSERVICOESCRIT")};
  if (modo == 2) chave << QStringLiteral("VALORUNITSERVNOTAITEM");
  if (modo == 3)
    chave << QStringLiteral("CODIGOSERVICOORIGINAL") << QStringLiteral("DATASERVVAR") << QStringLiteral("SEQSERVVAR");
  // FindKey takes its values in this field order, and the loop below relies on rows of one key
  // being adjacent.
  servicoVariavel.setIndexFieldNames(chave.join(QLatin1Char(';')));

  auto item = itens.cloneCursor();
  for (item->first(); !item->eof(); item->next()) {
    if (porItem) porItem();
    if (modo == 2 &&
        item->field(QStringLiteral("FIXOVARIAVEL")).asString().compare(QLatin1String("F"), Qt::CaseInsensitive) == 0)
      continue;
    QVariantList valores;
    for (const QString& c : chave) valores << item->field(c).value();
    if (!servicoVariavel.FindKey(valores) || !NaoAtribuida(servicoVariavel)) continue;
    // The mode 3 key includes the sequence, so one row is written and the walk below is skipped.
    if (modo == 3) {
      Atribuir(servicoVariavel, *item);
      continue;
    }
    auto mesmaChave = [&] {
      for (const QString& c : chave) {
        // The price is compared as a decimal because as integers 10.20 and 10.90 could pass as
        // equal.
        if (modo == 2 && c == QLatin1String("VALORUNITSERVNOTAITEM")) {
          if (servicoVariavel.field(c).asDecimal() != item->field(c).asDecimal()) return false;
        } else if (servicoVariavel.field(c).asInteger() != item->field(c).asInteger()) {
          return false;
        }
      }
      return true;
    };
    while (!servicoVariavel.eof() && mesmaChave()) {
      // Atribuir writes no index field, so the row keeps its place and next() goes on through the
      // key.
      Atribuir(servicoVariavel, *item);
      servicoVariavel.next();
    }
  }
}

}  // namespace zuli::faturamento
