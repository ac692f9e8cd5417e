#pragma once
// The check of a period's transactions line by line: per transaction a
// heading (number, date, value, operation), each account line with its
// history and its debit or credit, and a total row, so that an unbalanced or
// mistyped transaction stands out. A heading opens its transaction.
#include "KuxConferenciaTransacoes.h"

#include <platform/process_grid.h>

class TnKuxDPConferenciaTransacoes : public platform::TnDMPowerParamGrid {
  Q_OBJECT
 public:
  explicit TnKuxDPConferenciaTransacoes(QObject* parent = nullptr);

  void ConfigurarParametros(platform::TnpqPowerParam& params) override;
  QString PegarVerificaSelecao() const override;
  QStringList PegarRelatorios() const override { return {QStringLiteral("nKuxRRConferenciaTransacoes")}; }
  void ValidarDado() override;
  void Executar() override;
  void ConfigurarDBGrid() override;
  void nDBGridKeyDown(int& key, Qt::KeyboardModifiers modifiers) override;
  void nDBGridDblClick() override { AbrirTransacao(); }
  EstiloCelula PegarEstiloCelula(int linha, const QString& campo) const override;
  bool LinhaAtravessada(int linha) const override;
  // "Imprimir Dados da Consulta": the report's path; nothing on an empty grid.
  QString ImprimirResultado() override;

  // The transaction of the current heading row in the work area; other rows do nothing.
  void AbrirTransacao();
  const std::vector<kux::TransacaoConferida>& Transacoes() const { return FTransacoes; }

 private:
  void montarGrade();

  QDate FParDataInicial, FParDataFinal;
  QString FParCodigoEscritIncl, FParTipoOperacaoIncl, FParCodigoAcertoIncl;
  platform::Decimal FParValorMinimo, FParValorMaximo;
  int FParOrdenar = 1;
  std::vector<kux::TransacaoConferida> FTransacoes;
};
