#pragma once
// Deletion of stored transactions in bulk: the office's transactions found by
// operation, kind, period, value, number, account, user, origin and the
// titles they settled are listed; the clerk marks rows and saves, and each
// marked transaction is removed by the entity model, its cheques cancelled.
// Integration transactions (kinds 5, 6 and 8) are listed but never marked;
// every deletion is checked first as the transaction page checks it.
#include <platform/process_tab.h>

#include <QDate>
#include <QVariantList>
#include <optional>

class TnKuxDPExcluirTransacao : public platform::TnDMPowerParamTab {
  Q_OBJECT
 public:
  explicit TnKuxDPExcluirTransacao(QObject* parent = nullptr);

  void DataModuleCreate() override;
  void ConfigurarParametros(platform::TnpqPowerParam& params) override;
  QString PegarVerificaSelecao() const override { return QStringLiteral("CodigoEscrit"); }
  void npqPowerParamParamChange(platform::TnpqParamItem& item) override;
  void Executar() override;
  void actGravarExecute(QObject* sender = nullptr) override;
  void actCancelarExecute(QObject* sender = nullptr) override;
  void ConfigurarDBGrid() override;
  void nDBGridDblClick() override { Selecionar(); }
  EstiloCelula PegarEstiloCelula(int linha, const QString& campo) const override;
  // Headless: one question naming how many rows go, then all of them.
  void ConcluirSemTela() override;
  QString ImprimirResultado() override { return {}; }

  // "Selecionar": toggles the mark of the current row.
  void Selecionar();
  // "Selecionar Todos": unmarks all when all deletable rows are marked, else marks them.
  void SelecionarTodos();
  int QuantidadeExcluiveis() const { return FExcluiveis; }
  int QuantidadeMarcadas() const { return FMarcadas; }
  static bool PodeExcluir(int tipoAcerto) { return tipoAcerto != 5 && tipoAcerto != 6 && tipoAcerto != 8; }

  // The statement and its bound values for the filters as they were read.
  struct Consulta {
    QString sql;
    QVariantList binds;
  };
  Consulta MontarSQLTransacoes() const;

 private:
  void lerFiltros();
  void definirMarca(bool marcar);
  void marcarTodos(bool marcar);
  bool excluirTransacaoAtual();
  bool linhaExcluivel() const;

  int FEscrit = 0, FCodigoPagarCab = 0, FNumeroNS = 0;
  QString FOperacao, FFinalidade, FCodigoAcerto, FCodigoConta, FCodigoPessoaFin, FCodigoUsuario, FOrigemDado,
      FContaReceber, FSerieNS;
  QDate FDataInicial, FDataFinal;
  std::optional<QVariant> FValor;  // a Decimal; empty: no value condition
  int FExcluiveis = 0, FMarcadas = 0;
};
