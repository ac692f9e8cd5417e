#pragma once
// A client's page of values per office service: every service in one grid
// with the client's value, edited in place; the rows whose value differs from
// the one loaded are drawn green, and only they are written, in one
// transaction. A failed save leaves the grid as the clerk left it. Headless,
// a file of "service;value" lines (pArquivo) is typed into the grid and saved
// as the button does. A subclass names its value column and its statements.
#include <platform/process_tab.h>

#include <QHash>
#include <QVariant>
#include <vector>

class TZuliGradeServicoCliente : public platform::TnDMPowerParamTab {
  Q_OBJECT
 public:
  struct Alteracao {
    int servico = 0;
    QVariant antes;  // as loaded
    QVariant agora;
  };

  explicit TZuliGradeServicoCliente(QObject* parent = nullptr);

  void DataModuleCreate() override;
  void ConfigurarParametros(platform::TnpqPowerParam& params) override;
  void ValidarDado() override;
  void Executar() override;
  void actGravarExecute(QObject* sender = nullptr) override;
  void actCancelarExecute(QObject* sender = nullptr) override;
  void nDBGridKeyDown(int& key, Qt::KeyboardModifiers modifiers) override;
  void nDBGridDblClick() override;

  // Ctrl+Del: the current row takes the empty value (saving then removes it).
  void LimparLinha();
  // Whether the row differs from what was loaded (drawn green).
  bool LinhaAlterada(int linha) const;
  // The rows that differ from what was loaded, in service order.
  std::vector<Alteracao> Alteracoes() const;
  int CodigoCliente() const { return FCodigoCliente; }

 protected:
  // The value column of the grid (its name, label, format).
  virtual platform::ColumnDef ColunaValor() const = 0;
  // The page's caption.
  virtual QString TituloPagina() const = 0;
  // The client's stored values: service -> value.
  virtual QHash<int, QVariant> CarregarValores(int cliente) = 0;
  // The value of a service the client has none for.
  virtual QVariant ValorVazio() const = 0;
  virtual bool Iguais(const QVariant& a, const QVariant& b) const = 0;
  // A value read from a file line; raises platform::Error with what was expected.
  virtual QVariant LerValor(const QString& texto) const = 0;
  // Writes the changes in the open transaction.
  virtual void GravarAlteracoes(int cliente, const std::vector<Alteracao>& alteracoes) = 0;
  // The caption of the Ctrl+Del action over the grid.
  virtual QString CaptionExcluir() const { return QStringLiteral("Excluir"); }
  // Called after a save committed.
  virtual void DepoisGravar() {}

  const QString& NomeValor() const { return FNomeValor; }

 private:
  void Carregar();
  void AplicarArquivo(const QString& arquivo);
  int FCodigoCliente = -1;
  QString FNomeValor;
  QHash<int, QVariant> FCarregado;
};
