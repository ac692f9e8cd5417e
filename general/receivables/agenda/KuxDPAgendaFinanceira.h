#pragma once
// The financial agenda: a month of 5 or 6 weeks whose day cells carry the
// open receivables and payables falling due that day; a day's titles are
// listed, all marked, and the marked ones handed to a new transaction. The
// form draws it; the state and the queries live here, so a headless run
// prints the same cells and titles.
#include <platform/dataset.h>
#include <platform/decimal.h>
#include <platform/process.h>

#include <QDate>
#include <QMap>
#include <QStringList>
#include <optional>

namespace kux {

// The cells a month shows: from the Sunday on or before its 1st to at least
// one day after its last, in whole weeks.
struct PeriodoAgenda {
  QDate dataIni;  // first cell
  QDate dataFin;  // the day after the last cell
  int linhas = 0;
  int celulas = 0;
};
PeriodoAgenda DefinePeriodo(const QDate& mes, int colunas = 7);

// "mmm dd ',' yyyy" on the first cell and each 1st, else "dd".
QString CaptionCelula(const QDate& dia, bool primeiraCelula);
QString CaptionHoje(const QTime& agora);  // "Hoje hh:mm"

struct CelulaAgenda {
  QDate data;
  QString caption;
  QStringList itens;  // "A Receber 100,00" first, then "A Pagar 80,00"
  int cor = 0;        // 0xRRGGBB
  bool hoje = false;
};

}  // namespace kux

class TnKuxDPAgendaFinanceira : public platform::TnDMPowerParam {
  Q_OBJECT
 public:
  explicit TnKuxDPAgendaFinanceira(QObject* parent = nullptr);

  void ConfigurarParametros(platform::TnpqPowerParam& params) override;
  QString GetFormClass() const override { return QStringLiteral("TnKuxFPAgendaFinanceira"); }
  // Headless: the month's cells, and with pData that day's titles and their hand-over text.
  void Executar() override;

  // Calendar.
  void SetMes(const QDate& dia);
  void CarregaCalendario();
  const kux::PeriodoAgenda& Periodo() const { return FPeriodo; }
  const QDate& DataMesAtual() const { return FDataMesAtual; }
  const std::vector<kux::CelulaAgenda>& Celulas() const { return FCelulas; }
  int IdxHoje() const { return FIdxListViewHoje; }
  int IndiceDe(const QDate& dia) const { return static_cast<int>(FPeriodo.dataIni.daysTo(dia)); }
  QDate FDataSelecionada;

  // Day titles: kind 1 receivables, 2 payables; the item's caption tells which.
  static int TipoDoItem(const QString& caption);
  void ExibirDadosGrid(const QDate& dia, int tipo);
  void LimpaGrid();
  void MarcarDesmarcarGrid(int valor);
  void AlternarMarca();  // the current row
  QString CaptionVencimento() const { return FCaptionVencimento; }
  int TipoOperacao() const { return FTipoOPeracao; }
  platform::Dataset nClientDataSet;  // Baixar, CodigoCabecalho, CodigoTitulo, ... Valor
  platform::Decimal TotalGrid() const;

  // "office|header|title|" per marked row, joined with ";".
  QString MontarListaBaixa() const;
  // The write-off: checks, asks the date, opens the transaction; true when opened.
  bool BaixarTitulos();
  QString TitulosBaixa() const { return FTitulosBaixa; }
  QDate DataBaixa() const { return FDataBaixa; }

 private:
  void CarregaResumo(QMap<QDate, platform::Decimal>& rec, QMap<QDate, platform::Decimal>& pag) const;
  void CarregaTitulosDoDia();
  void ChamaTransacao();
  int Escritorio() const;

  QDate FDataMesAtual;
  kux::PeriodoAgenda FPeriodo;
  std::vector<kux::CelulaAgenda> FCelulas;
  int FIdxListViewHoje = -1;
  int FTipoOPeracao = 1;
  QString FCaptionVencimento;
  QString FTitulosBaixa;
  QDate FDataBaixa;
};
