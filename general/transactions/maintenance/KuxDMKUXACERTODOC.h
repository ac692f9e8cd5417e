#pragma once
// Files attached to a transaction (KUXACERTODOC): name, content and a
// comment. The transaction page opens the register as a detail of the
// transaction it edits; its changes wait in the change log until the
// transaction is saved, and go when it is cancelled. Lists read one byte of
// each file; the whole content is read only when it is saved back to disk.
#include <platform/register.h>

#include <QByteArray>

class TnKuxDMKUXACERTODOC : public platform::TnDMClientDataSet {
  Q_OBJECT
 public:
  explicit TnKuxDMKUXACERTODOC(QObject* parent = nullptr) : TnDMClientDataSet(parent) {}

  static const platform::RegisterDef& Tabela();
  const platform::RegisterDef& Definicao() const override;
  QString ChavePrimaria() const override { return QStringLiteral("CODIGOESCRIT;CODIGOACERTO;CODIGOVENDADOC"); }
  void DataModuleCreate() override;
  void DepoisConfigurar(QObject* form) override;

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

  // Puts the file into the current row (editing it), with its name.
  void CarregarArquivo(const QString& caminho);
  // The current row's whole content: as typed when it changed, else as stored.
  QByteArray PegarConteudo() const;
  void SalvarArquivo(const QString& caminho) const;
  void actCarregarArquivo();
  void actSalvarArquivo();

 protected:
  void nClientDataSetNewRecord() override;
  void nDataSetProviderReconcileError(const platform::Delta& delta, const QString& erro, platform::UpdateKind kind,
                                      platform::ReconcileAction& acao) override;

 private:
  int FEscrit = 0, FCodigo = -1;
  QString FUltimoErro;
};
