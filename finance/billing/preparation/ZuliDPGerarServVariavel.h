#pragma once
// Shares a client's variable services between two offices that both bill
// it. "Gerar" copies the period's services of the origin office into the
// destination, each valued at the origin's total times the client's ratio of
// fixed fees (destination over origin), quantity 1, marked "SV"; "Excluir"
// deletes the destination's unbilled "SV" copies and lists what stays. Each
// run writes everything or nothing.
#include <platform/decimal.h>
#include <platform/process.h>

class TZuliDPGerarServVariavel : public platform::TnDMPowerParam {
  Q_OBJECT
 public:
  TZuliDPGerarServVariavel() = default;

  void DataModuleCreate() override;
  void ConfigurarParametros(platform::TnpqPowerParam& params) override;
  void Executar() override;

  // Destination over origin, each rounded to cents; 0 when either is missing
  // or the origin's is 0; just under 1 (above 0.999) counts as 1.
  static platform::Decimal FatorCliente(const platform::Decimal& origem, const platform::Decimal& destino);

 private:
  void Gerar();
  void Excluir();
  QString CondicaoServico() const;
  QString CondicaoCliente(const QString& coluna) const;
};
