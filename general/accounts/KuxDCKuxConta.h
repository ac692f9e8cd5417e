#pragma once
#include <platform/lookup.h>

// The whole chart as a tree-ordered list: one composite column
// "classification  marker  description", the marker "." for analytic rows.
class TnKuxDCKUXCONTA : public platform::TnDMLookup {
  Q_OBJECT
 public:
  explicit TnKuxDCKUXCONTA(QObject* parent = nullptr);

  const platform::RegisterDef& Definicao() const override;
  QString PegarVerificaSelecao() const override;
  void SincroCopiarDados(platform::TnDMClientDataSet& origem) override;

  // "1.01  .  Caixa" is shown "1.01     Caixa".
  static QString TextoComposto(const QString& classificacao, int tipo, const QString& descricao);
  static QString TextoExibido(const QString& composto, int tipo);

 protected:
  void nClientDataSetAfterOpen() override;
  static platform::RegisterDef Montar(bool comEscritorio);

  const int FProduto;
};
