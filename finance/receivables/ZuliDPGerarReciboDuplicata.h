#pragma once
// The receipts of one or more offices in a period, optionally of chosen
// documents, with the client and the receivable's value: what the three
// receipt prints (continuous, graphic, with the office's name as a logo) print.
// The statement is built afresh on every run with every value bound; the
// documents are taken as typed.
#include <platform/process_grid.h>

#include <QStringList>

class TZuliDPGerarReciboDuplicata : public platform::TnDMPowerParamGrid {
  Q_OBJECT
 public:
  explicit TZuliDPGerarReciboDuplicata(QObject* parent = nullptr);

  void DataModuleCreate() override;
  void ConfigurarParametros(platform::TnpqPowerParam& params) override;
  void Executar() override;
  QStringList PegarRelatorios() const override;
  void nDBGridDblClick() override;
  // Asks which print (its caption or number) and writes it; the file's path.
  QString ImprimirResultado() override;
  // Writes the named print of the rows now selected.
  QString Imprimir(const QString& relatorio);

  static QStringList Impressoes();
  static QStringList TitulosImpressoes();
};
