#pragma once
// The suite's clients as the whole suite picks them by name. Product 3 reads
// enciphered names and e-mails; in the Gexo module only active clients.
#include <platform/lookup.h>

#include <functional>

class TZuliDCCliente : public platform::TnDMLookup {
  Q_OBJECT
 public:
  explicit TZuliDCCliente(QObject* parent = nullptr);

  const platform::RegisterDef& Definicao() const override { return FDef; }
  // "Cliente", or "Cliente ativo" where only active clients are read.
  const QString& Caption() const { return FCaption; }

  // The statement as product and module rewrite it (first occurrence, case ignored).
  static QString MontarSQL(const QString& sql, int produto, int modulo);
  // One value as read: names deciphered whole, e-mails address by address.
  static QVariant DecifrarCampo(const platform::FieldDef& campo, const QVariant& valor,
                                const std::function<QString(const QString&)>& decifrar);

  static const QString SQLBase;

 private:
  platform::RegisterDef FDef;
  QString FCaption;
};
