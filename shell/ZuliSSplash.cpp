#include "ZuliSSplash.h"

#include <QLabel>

TZuliSSplash::TZuliSSplash(QWidget* parent) : TnFrmSplashTarvelo(parent) {
  setObjectName(QStringLiteral("ZuliSSplash"));
  // The program has one window title; a form name is never shown.
  setWindowTitle(QStringLiteral("Financeiro - Tarvelo"));
  nImageFundo()->setFixedSize(700, 467);
}

QStringList TZuliSSplash::GetListaSplashItens() const {
  return QStringLiteral(
             "Financeiro;Faturamento;NFS-e;Contas a Receber;Contas a Pagar;Cobrança Bancária;"
             "Agenda Tributária;Contabilidade")
      .split(QLatin1Char(';'), Qt::SkipEmptyParts);
}
