#pragma once
// Files attached to a transaction (KUXACERTODOC): name, content and a
// comment. The transaction page opens the register as a detail of the
// transaction it edits; its changes wait in the change log until the
// transaction is saved, and go when it is cancelled. Lists read one byte of
// each file; the whole content is read only when it is saved back to disk.
#include <platform/documentos.h>

class TnKuxDMKUXACERTODOC : public platform::TnDMDocumentosArquivo {
  Q_OBJECT
 public:
  explicit TnKuxDMKUXACERTODOC(QObject* parent = nullptr) : TnDMDocumentosArquivo(parent) {}

  static const platform::RegisterDef& Tabela();
  const platform::RegisterDef& Definicao() const override;
  QString ChavePrimaria() const override { return QStringLiteral("CODIGOESCRIT;CODIGOACERTO;CODIGOVENDADOC"); }
  void DataModuleCreate() override;

  // The documents of one transaction (0: one not yet saved), read again;
  // the same transaction again keeps what is pending, another one drops it.
  Q_INVOKABLE void VincularTransacao(int escrit, int codigo);
  Q_INVOKABLE int EscritVinculado() const { return FEscrit; }
  Q_INVOKABLE int CodigoVinculado() const { return FCodigo; }
  Q_INVOKABLE bool TemPendencias() const;
  // After the first save of the transaction: the documents typed while it
  // had no code take its new code. Then the pending changes are written;
  // answers the refusal's text, empty when everything was written.
  Q_INVOKABLE QString GravarPendencias(int codigoNovo);
  // Drops every pending change; the next link reads the table again.
  Q_INVOKABLE void DescartarPendencias();

 protected:
  void nClientDataSetNewRecord() override;
  void nDataSetProviderReconcileError(const platform::Delta& delta, const QString& erro, platform::UpdateKind kind,
                                      platform::ReconcileAction& acao) override;

 private:
  int FEscrit = 0, FCodigo = -1;
  QString FUltimoErro;
};
