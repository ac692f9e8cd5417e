#pragma once
// The chart of accounts as a collapsible tree: filtered by description or
// classification, searched by keyword, printed, and either confirmed into
// pResult or opened in the chart register.
#include <platform/process_grid.h>

#include <QSet>
#include <memory>

class TnKuxDPListaPlanoConta : public platform::TnDMPowerParamGrid {
  Q_OBJECT
 public:
  explicit TnKuxDPListaPlanoConta(QObject* parent = nullptr);

  void ConfigurarParametros(platform::TnpqPowerParam& params) override;
  QString PegarVerificaSelecao() const override { return QStringLiteral("CodigoEscrit"); }
  void Executar() override;
  QStringList PegarRelatorios() const override;
  QStringList PegarSaidas() const override;
  void nDBGridKeyDown(int& key, Qt::KeyboardModifiers modifiers) override;
  void nDBGridDblClick() override;
  void ConfigurarDBGrid() override;
  EstiloCelula PegarEstiloCelula(int linha, const QString& campo) const override;

  // The current synthetic row opened or closed.
  void IncluirClassif(const QString& classif);
  void ExcluirClassif();
  // Clears the filter, or puts the one set aside back.
  void actLimparFiltroExecute();
  // Asks for a text and searches from the current row; false when not found.
  bool actPesquisarExecute();
  bool actPesquisarNextExecute();
  // The search itself, from the current row on, after the text is known.
  bool Pesquisar(const QString& texto, bool proxima = false);
  // Takes the current row into pResult; false when its type is refused.
  bool actConfirmarExecute();
  QString actExibirRelatorioPlanoContasSemSaldo();
  QString ImprimirResultado() override { return actExibirRelatorioPlanoContasSemSaldo(); }
  void AbrirCadastroConta();

 private:
  void LimparResultado();
  void CarregarCdsConta();
  void CarregarCdsGrid();
  void AddRegistroCdsGrid(const platform::Dataset& conta, bool recolhida);
  bool PesquisarChave(const QString& texto);

  std::unique_ptr<platform::Dataset> FCdsConta;
  QSet<int> FNaGrade;
  QString FUltimaPesquisa;
  QString FFiltroGuardado;
  bool FTemFiltroGuardado = false;
  int FQtdAnaliticas = 0;
  int FUltimaAnalitica = 0;
};
