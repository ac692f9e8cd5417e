#pragma once
// What waits to be billed for one client: the fixed services whose validity
// touches the interval and the unbilled variable services in it, converted
// by their currency's quotation and totalled by the sign of the service
// type, optionally grouped by origin. Writes nothing.
#include <platform/decimal.h>
#include <platform/process_grid.h>

#include <QDate>
#include <memory>

class TZuliDPPreviaCliente : public platform::TnDMPowerParamGrid {
  Q_OBJECT
 public:
  TZuliDPPreviaCliente();

  void DataModuleCreate() override;
  void ConfigurarParametros(platform::TnpqPowerParam& params) override;
  void npqPowerParamParamChange(platform::TnpqParamItem& item) override;
  void ValidarDado() override;
  void Executar() override;
  void nDBGridKeyDown(int& key, Qt::KeyboardModifiers modifiers) override;
  void nDBGridDblClick() override;
  EstiloCelula PegarEstiloCelula(int linha, const QString& campo) const override;
  QString ImprimirResultado() override;

  // The header: "Cliente: ", "Cobrador: ", "Dias Vencimento: ", "Total Geral: ".
  struct Cabecalho {
    QString cliente, cobrador, diasVencimento;
  };
  const Cabecalho& Informacoes() const { return FCabecalho; }
  const platform::Decimal& TotalGeral() const { return FTotalGeral; }
  QStringList LinhasCabecalho() const;

  // Group rows (Controle "-" open, "+" closed), on the grid's current row.
  bool FecharGrupo();
  bool AbrirGrupo();
  // The register of the current service row, opened modally, then the row
  // and the total follow what it holds.
  void AbrirServicoSelecionado();

  // The day of a currency's quotation for this preview: 1 the day, 2 the
  // first of the month, 7 the first of January, other types none.
  static QDate DiaCotacao(int tipo, const QDate& base);

 private:
  platform::Decimal PegarCotacao(int moeda) const;
  void AdicionarLinha(const platform::Dataset& origem, const platform::Decimal& taxa);
  void AdicionarGrupo(const QString& origem);
  bool EhGrupo(int linha) const;
  // +1, -1, or 0 for a service of no type.
  int SinalDoServico(int servico) const;
  void CarregarDadosCliente();
  void MostrarCabecalho();
  void EditarServico(bool fixo);

  std::unique_ptr<platform::Dataset> cdsServicos;
  Cabecalho FCabecalho;
  platform::Decimal FTotalGeral;
  bool FSepararServicos = false;
  int FCodigoCliente = -1;
  QDate FDataInicial, FDataFinal, FDataBase;
};
