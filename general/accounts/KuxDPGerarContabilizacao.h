#pragma once
// "Gerar Contabilização": hands an office's generated accounting entries of
// a period to the accounting engine, as an export file or by integration,
// after checking source by source that each document's debits equal its
// credits (and offering the check report when they do not).
#include "KuxContabilizacaoKux.h"

#include <platform/process.h>

#include <QDate>

class TnKuxDPGerarContabilizacao : public platform::TnDMPowerParam {
  Q_OBJECT
 public:
  explicit TnKuxDPGerarContabilizacao(QObject* parent = nullptr);
  void ConfigurarParametros(platform::TnpqPowerParam& params) override;
  void npqPowerParamParamChange(platform::TnpqParamItem& item) override;
  void ValidarDado() override;
  void Executar() override;

  // The documents of a source whose sides differ in the period (or either is 0).
  int Divergentes(int codigo);

 private:
  void AjustarTipo();
  void ConferirSaldos();
  QString TabelaDerivada(int codigo, QVariantList& binds) const;
  void ImprimirConferencia();

  int FCodigoEscrit = 0;
  QDate FDataInicial;
  QDate FDataFinal;
  QList<int> FGerarCtb;
};
