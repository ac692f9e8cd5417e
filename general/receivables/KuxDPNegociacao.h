#pragma once
// The debt negotiation page of the financial work area: a client's open
// titles offered in the origin grid, each selected one recalculated, their
// total planned into new instalments (destination grid), saved, reopened,
// deleted, its boletos printed. Every write is the negotiation entity's.
#include "KuxNegociacao.h"

#include <platform/process_tab.h>

#include <QDate>

class TnKuxDPNegociacao : public platform::TnDMPowerParamTab {
  Q_OBJECT
 public:
  // The largest titles file read (pArquivo): thousands of lines of a few dozen
  // characters; a larger file or a device giving more is refused unread.
  static constexpr qint64 TamanhoMaximoArquivo = qint64(8) * 1024 * 1024;

  explicit TnKuxDPNegociacao(QObject* parent = nullptr);

  QString PegarVerificaSelecao() const override { return QStringLiteral("CodigoEscrit"); }
  void DataModuleCreate() override;
  void ConfigurarParametros(platform::TnpqPowerParam& params) override;
  void npqPowerParamParamChange(platform::TnpqParamItem& item) override;
  void npqPowerParamParamExit(platform::TnpqParamItem& item) override;
  void ValidarDado() override;
  void Executar() override;
  void actGravarExecute(QObject* sender = nullptr) override;
  void actCancelarExecute(QObject* sender = nullptr) override;
  void nPageControlOnChanging(bool& allow) override;
  void nDBGridDblClick() override { MarcarOrigem(); }
  void nDBGridKeyDown(int& key, Qt::KeyboardModifiers modifiers) override;
  EstiloCelula PegarEstiloCelula(int linha, const QString& campo) const override;
  void ConcluirSemTela() override;
  QString ImprimirResultado() override { return {}; }

  // The origin grid is the process's grid; the new instalments have their own.
  platform::Dataset& CdsOrigem() { return nClientDataSet; }
  platform::Dataset CdsDestino;

  // Toggles the current origin row: a selected one leaves the negotiation,
  // another is recalculated first (the title dialog) and joins it.
  void MarcarOrigem();
  // Recalculates the current row (selected or not) through the title dialog.
  void Detalhamento();
  // The instalment plan dialog.
  void Negociar();
  void ExcluirNegociacao();
  void Boletos();

  // The recalculation of the current row with these values, as the title
  // dialog does it; false (and the row untouched) when a value is refused.
  bool RecalcularOrigem(const platform::Decimal& multa, const platform::Decimal& taxa,
                        const platform::Decimal& desconto, QString* erro = nullptr);
  // The plan from the plan dialog's parameters given by alias; false and
  // the message when refused, the negotiation's plan untouched.
  bool Planejar(const QMap<QString, QString>& parametros, QString* erro = nullptr);
  // Drops the plan (destinations).
  void CancelarNegociacao();

  bool BtnDetalharLigado() const { return FDetalhar; }
  bool BtnNegociarLigado() const { return FNegociar; }
  bool BtnExcluirLigado() const { return FExcluir; }
  bool BtnBoletoLigado() const { return FBoleto; }
  QString TotalOrigem() const { return FTotalOrigem; }
  QString TotalDestino() const { return FTotalDestino; }
  QString PessoaOrigem() const { return FPessoaOrigem; }
  QString PessoaDestino() const { return FPessoaDestino; }
  QString Rodape() const { return FRodape; }
  // Set by the form: shows the messages of a save, a deletion or a print.
  std::function<void()> OnMensagens;
  // The offered rows as the headless run prints them.
  QStringList LinhasOrigem();

 private:
  void CarregarParametros();
  void CarregarCds();
  void CarregarCdsOrigemInserir(const class QSqlQuery& q, int registro);
  void CarregarNegociacao();
  void CarregarCdsDestinos();
  void CarregarParcelas();
  void ProcurarDadosNegociacao();
  void AtribuirTituloAtual();
  void AdicionarOrigem();
  void CopiarTituloAtualParaLinha();
  void RecalcularTotais();
  void LerArquivo(const QString& caminho);
  QString GetSQLTitulos(int operacao, QVariantList& binds) const;
  QString FiltroCliente(const QString& coluna, QVariantList& binds) const;
  bool ConfirmarTrocaSelecao();
  void Avisar();
  void MensagensDaNegociacao();

  kux::TnNegociacao& FNegociacao;
  int FCODIGOESCRIT = 0;
  int FCODIGOPESSOAFINOrigem = 0;
  int FCodigoAcerto = 0;
  QDate FDataOper;
  QString FCODIGOPESSOAFIN;
  int FPaginaLancamentos = -1;
  int FCabecalhoGravado = 0;  // header of the last committed save
  bool FExcluida = false;     // the last deletion was committed
  bool FDetalhar = false, FNegociar = false, FExcluir = false, FBoleto = false;
  QString FTotalOrigem = QStringLiteral("0,00"), FTotalDestino = QStringLiteral("0,00");
  QString FPessoaOrigem, FPessoaDestino, FRodape;
};
