#pragma once
// Observer subjects: registers whose rows the transaction screens cache tell
// the shared dataset cache (TListaCds) that it must reload.
#include <platform/db.h>

#include <QHash>
#include <QString>
#include <vector>

namespace platform {

// Whoever keeps data that a register's changes make stale.
class TnObservador {
 public:
  virtual ~TnObservador() = default;
  virtual void Atualizar(const QString& assunto) = 0;
};

// A subject: the observers attached to it are told on Notify.
class TnSujeito {
 public:
  explicit TnSujeito(QString assunto) : FAssunto(std::move(assunto)) {}
  virtual ~TnSujeito() = default;

  void Attach(TnObservador* observador);  // once per observer
  void Detach(TnObservador* observador);
  int QtdObservadores() const { return static_cast<int>(FObservadores.size()); }
  void Notify();

 private:
  QString FAssunto;
  std::vector<TnObservador*> FObservadores;
};

// One subject per register whose rows the transaction screens cache.
struct TnSujeitoConta : TnSujeito {
  TnSujeitoConta() : TnSujeito(QStringLiteral("KUXCONTA")) {}
};
struct TnSujeitoCentroCusto : TnSujeito {
  TnSujeitoCentroCusto() : TnSujeito(QStringLiteral("KUXCENTROCUSTO")) {}
};
struct TnSujeitoContaRateioAut : TnSujeito {
  TnSujeitoContaRateioAut() : TnSujeito(QStringLiteral("KUXCONTARATEIOAUTOR")) {}
};
struct TnSujeitoContaCusto : TnSujeito {
  TnSujeitoContaCusto() : TnSujeito(QStringLiteral("KUXCONTACUSTO")) {}
};
struct TnSujeitoContaRateioRest : TnSujeito {
  TnSujeitoContaRateioRest() : TnSujeito(QStringLiteral("KUXCONTARATEIORESTR")) {}
};
// Subjects of one office: the cache reloads only that office's rows.
struct TnSujeitoCfgFinanceiro : TnSujeito {
  explicit TnSujeitoCfgFinanceiro(int escrit) : TnSujeito(QStringLiteral("KUXCFGFINANCEIRO/%1").arg(escrit)) {}
};
// Titles of one kind (1 receivables, 2 payables) and office.
struct TnSujeitoContaRecPag : TnSujeito {
  TnSujeitoContaRecPag(int tipo, int escrit) : TnSujeito(QStringLiteral("CONTARECPAG/%1/%2").arg(tipo).arg(escrit)) {}
};
struct TnSujeitoCheque : TnSujeito {
  explicit TnSujeitoCheque(int escrit) : TnSujeito(QStringLiteral("KUXCHEQUE/%1").arg(escrit)) {}
};

// The shared cache of datasets of the transaction screens. It exists while a
// screen uses it; a notified subject marks its datasets for reloading.
class TListaCds : public TnObservador {
 public:
  // The instance, or null when none exists.
  static TListaCds* Instancia();
  static TListaCds& Criar();
  static void Destruir();

  void Atualizar(const QString& assunto) override;
  // Whether the datasets of the subject must be read again, and how many
  // notifications came since the last reload.
  bool Desatualizado(const QString& assunto) const { return FAvisos.value(assunto) > 0; }
  int Avisos(const QString& assunto) const { return FAvisos.value(assunto); }
  void Recarregado(const QString& assunto) { FAvisos.remove(assunto); }

 private:
  QHash<QString, int> FAvisos;
};

// Attaches the cache when it exists and has not been attached, then notifies.
void NotificarObservadores(TnSujeito& sujeito);

// Whether an account takes an automatic cost-centre split: the account, or
// one of its synthetic ancestors, is listed among the accounts with
// apportionment (KUXCONTARATEIOAUTOR).
bool VerificarContasCentros(const QString& classificacao, TnDMConexao& conexao = nDMConexao());

// The cost centres an account's shares may use: its own restriction entries
// (KUXCONTARATEIORESTR), else those of its nearest ancestor by classification
// that has any; a synthetic centre brings its whole subtree. Empty: any.
QList<qint64> CentrosCustoPermitidos(int codigoConta, TnDMConexao& conexao = nDMConexao());
// Whether a cost centre may take a share of the account, by that list.
bool CentroCustoPermitido(int codigoConta, qint64 codigoCentroCusto, TnDMConexao& conexao = nDMConexao());

}  // namespace platform
