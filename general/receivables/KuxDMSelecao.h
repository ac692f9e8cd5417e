#pragma once
// The general financial module's selection: the office, carried also under
// two temporary names that the registers filtering by the office are
// refreshed with, and the office's name and address as external values.
#include <platform/actions.h>
#include <platform/session.h>

#include <QStringList>

class TnKuxDMSelecao : public platform::TnDMSelecao {
 public:
  TnKuxDMSelecao();

  bool Atualizar(QObject* form, const QString& nomes) override;
  bool ShowSelecionar(const QStringList& nomes) override;
  void FormCloseQuery(QObject* form, bool& podeFechar) override;
  void DepoisConfirmacao(QObject* form) override;
  void CarregarExternalVal(QObject* sender) override;

  // The list a refresh hands on: the two temporaries after the office.
  static QString CamposComTemporarios(const QString& campos);
  static const QStringList& Temporarios();

 private:
  void RecriarTemporarioAntesDeAtualizarDMDC();
  void DeletarTemporariosSelecao();
};

// The module's right actions: the agenda permission (when the agenda's
// module offers it) and the transaction rights of the work area.
void nKuxDoGerarPrincAction(platform::ActionList& lista);
