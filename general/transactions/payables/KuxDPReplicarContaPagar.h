#pragma once
// The replication of a monthly bill: a payable of one instalment copied into
// one new payable per month of a range (at most 12), each dated in its month
// on the source's own day (clamped to the month's end), all in one database
// transaction.
#include <platform/process.h>

#include <QDate>

class TnKuxDPReplicarContaPagar : public platform::TnDMPowerParam {
  Q_OBJECT
 public:
  explicit TnKuxDPReplicarContaPagar(QObject* parent = nullptr);

  void ConfigurarParametros(platform::TnpqPowerParam& params) override;
  void ValidarDado() override;
  void Executar() override;

  // The date n months on, on its own day or the month's last.
  static QDate DeslocarMeses(const QDate& data, int meses);
  // Months from a's month to b's month.
  static int MesesEntre(const QDate& a, const QDate& b);
  // "MM/aaaa" or "dd/mm/aaaa": the first day of that month; invalid otherwise.
  static QDate LerMes(const QString& texto);

  int Criadas() const { return FCriadas; }

 private:
  void LerParametros();
  int FParCodigoEscrit = 0, FParCodigoPagarCab = 0, FParCodigoPagar = 0;
  QDate FParPeriodoInicial, FParPeriodoFinal, FParDataEmissaoContaPagar, FParDataVencimentoContaPagar;
  int FCriadas = 0;
};
