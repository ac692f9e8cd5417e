#pragma once
// The recalculation of one title of a negotiation: fine, monthly rate and
// discount give the interest (on value plus fine) and the new total, written
// into the negotiation's current title only when the recalculation went
// through; a cancel leaves the title as it was.
#include <platform/decimal.h>
#include <platform/process.h>

struct TnNegociacaoTituloCalculo {
  platform::Decimal Juro, Total, Diferenca;
};

class TnKuxDPNegociacaoTitulo : public platform::TnDMPowerParam {
  Q_OBJECT
 public:
  explicit TnKuxDPNegociacaoTitulo(QObject* parent = nullptr);

  QString PegarVerificaSelecao() const override { return QStringLiteral("CodigoEscrit"); }
  // A dialog of the negotiation: headless, the negotiation takes its parameters.
  QString MotivoSemTela() const override {
    return QStringLiteral("O recálculo de um título abre-se pela negociação: use TnKuxDPNegociacao com pArquivo.");
  }
  void ConfigurarParametros(platform::TnpqPowerParam& params) override;
  void ValidarDado() override;
  void Executar() override;
  std::pair<int, int> PegarTamanhoForm() const override { return {900, 450}; }

  // Fills the parameters from the negotiation's current title.
  void CarregarTitulo();
  // Whether the last run wrote the title back.
  bool Confirmado() const { return FConfirmado; }

  static TnNegociacaoTituloCalculo Calcular(const QDate& dataAcerto, const QDate& vencto,
                                            const platform::Decimal& nominal, const platform::Decimal& multa,
                                            const platform::Decimal& taxa, const platform::Decimal& desconto);

 private:
  bool FConfirmado = false;
};
