#pragma once
// The finance module's selection: the active office and one movement period
// that every other date pair of the module follows.
#include <platform/session.h>

#include <QStringList>
#include <optional>

class TZuliDMSelecao : public platform::TnDMSelecao {
 public:
  TZuliDMSelecao();

  bool ShowSelecionar(const QStringList& nomes) override;
  bool Atualizar(QObject* form, const QString& nomes) override;
  void FormCloseQuery(QObject* form, bool& podeFechar) override;
  void DepoisConfirmacao(QObject* form) override;
  int QuantidadeDeParametrosMostrar() const override { return 3; }

  // The office followed by the eleven date pairs, in their order.
  static const QStringList& NomesParametros();
  // A date parameter's same-side bound of the movement period; the office and
  // unknown names as they are.
  static QString NomeDoPeriodo(const QString& nome);

 private:
  // Full copy of the parameters while the dialog is open.
  std::optional<platform::SelectionParams> FCopia;
};
