#pragma once
// What the transaction page's screen shows after each change: the actions,
// the status line and the last change, the lock, the totals and balance.
#include <QString>
#include <QStringList>

struct TnKuxTransacaoTela {
  struct Acoes {
    bool excluir = false, detalhamento = false, titulos = false, cheques = false, integracao = false, rateio = false,
         documentos = false;
    bool titulosIntegracaoVisivel = false, imprimirReciboVisivel = false;
    QString captionTitulos = QStringLiteral("Títulos");
  };
  Acoes acoes;
  QString status, painelAlteracao;
  bool titulosVisiveis = true;
  // The origins of a transaction born elsewhere take no edits.
  bool origensBloqueadas = false;

  // "#,##0.00" texts of the entity's totals and the balance's colour (0
  // black, 255 red, 32768 green).
  QString TextoTotalOrigem() const;
  QString TextoTotalDestino() const;
  QString TextoSaldo() const;
  int CorSaldo() const;
  // Headless: status line, lines and totals.
  QStringList Saidas() const;
};
