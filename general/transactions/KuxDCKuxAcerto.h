#pragma once
#include <platform/lookup.h>

// The office's transactions (KUXACERTO) to pick one from. Operations the user
// may not read stay out of every statement it opens, the export's included.
class TnKuxDCKuxAcerto : public platform::TnDMLookup {
  Q_OBJECT
 public:
  using TnDMLookup::TnDMLookup;

  const platform::RegisterDef& Definicao() const override;
  QString PegarVerificaSelecao() const override;
  QString ChavePrimaria() const override { return QStringLiteral("CODIGOESCRIT;CODIGOACERTO"); }

  // The operations (1 receipts, 2 payments, 3 movements) the user may not
  // read, joined by ","; empty when all may be read.
  static QString OperacoesSemLeitura();

 protected:
  QStringList CondicoesDoRegistro() const override;
};
