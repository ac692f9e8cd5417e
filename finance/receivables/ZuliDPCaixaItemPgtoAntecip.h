#pragma once
// Pays a client's advances from a cash entry: a cash entry that receives pays
// the office's advances (kind 3), one that pays returns the client's (kind 2).
// Each advance chosen becomes a cash item of kind 4 and is marked with the
// item's key, both in one transaction. The cash items' ALT+I sets the four
// hidden parameters and runs it at once; headless, pArquivo names the
// advances to pay, one "service;sequence" a line.
#include <platform/decimal.h>
#include <platform/process_grid.h>

#include <QStringList>

class TZuliDPCaixaItemPgtoAntecip : public platform::TnDMPowerParamGrid {
  Q_OBJECT
 public:
  explicit TZuliDPCaixaItemPgtoAntecip(QObject* parent = nullptr);

  void ConfigurarParametros(platform::TnpqPowerParam& params) override;
  void DataModuleCreate() override;
  void Executar() override;
  void nDBGridKeyDown(int& key, Qt::KeyboardModifiers modifiers) override;
  void nDBGridDblClick() override;
  QString ImprimirResultado() override { return {}; }
  QString PegarTituloForm() const override { return FTitulo; }

  // Pays the advance of the line under the cursor; raises what refused it,
  // the line staying.
  void SelecionarAntecipacao();
  // Moves to the shown line of the service and sequence; false when none.
  bool IrPara(int servico, int seqServVar);
  // "service;sequence;value" of the items the last payments wrote.
  const QStringList& ItensGravados() const { return FGravados; }

 private:
  void Listar();
  void PagarArquivo(const QString& arquivo);

  int FCodigoEscrit = -1, FCodigoCliente = -1, FSeqLcto = -1, FSitAntecipacao = -1;
  QString FTitulo;
  QStringList FGravados;
};
