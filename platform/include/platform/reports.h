#pragma once
// Reports: named templates fed with text parameters and tables, printed to PDF.
// A name without a registered template prints in the generic tabular layout.
#include <platform/dataset.h>
#include <platform/messages.h>
#include <platform/process.h>

#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPair>
#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QPagedPaintDevice;

namespace platform {

using ReportParams = QList<QPair<QString, QString>>;

struct ReportColumn {
  QString caption;
  Qt::Alignment alignment = Qt::AlignLeft;
  int width = 10;  // width hint, in average characters
};

// What the generic layout prints: every cell already in its display text.
struct ReportTable {
  QString title;
  QStringList header;  // parameter lines under the title ("Período: 01/01/2024 a 31/01/2024")
  QList<ReportColumn> columns;
  QList<QStringList> rows;
  QStringList totals;  // one text per column; empty when there is no totals row
  // Rows drawn across the whole table (a group's heading): their cells' texts
  // joined, in bold, widening no column.
  QList<int> spanRows;
};

// A dataset's visible fields (or `campos`, in that order) as a table, rows in
// the cursor's order: labels as headings, decimals by `formatos` (field name ->
// mask) or "#,##0" with the field's decimals, dates dd/mm/yyyy; `somar` names
// the fields of the totals row.
ReportTable TabelaDoDataset(const Dataset& dataset, const QString& title, const QStringList& somar = {},
                            const QHash<QString, QString>& formatos = {}, const QStringList& campos = {});

struct ReportRequest {
  QString name;
  ReportParams params;
  QList<ReportTable> tables;
  // Printed by the generic layout after the tables, each in TabelaDoDataset's form.
  QMap<QString, const Dataset*> datasets;
  bool preview = true;
  bool modal = false;
  bool progress = false;

  // A parameter's value by name, without regard to case; empty when absent.
  QString param(const QString& paramName) const;
  bool hasParam(const QString& paramName) const;
};

// A template paints the whole request onto the device, page layout included.
using ReportRenderer = std::function<void(const ReportRequest&, QPagedPaintDevice&)>;

class ReportService {
 public:
  virtual ~ReportService() = default;

  // Prints the named template with text parameters only; gives the output
  // file's path, or an empty text when nothing was written.
  QString ShowReport(const QString& name, bool preview, bool modal, bool progress, const ReportParams& params);
  virtual QString print(const ReportRequest& request) = 0;

  // Templates are shared by every service, so libraries can register theirs at
  // load whatever service is installed later. Names are compared without case.
  static void registerTemplate(const QString& name, ReportRenderer renderer);
  static void unregisterTemplate(const QString& name);
  static ReportRenderer templateFor(const QString& name);

  // The installed service; a PdfReports until another is installed.
  // Installing null puts the default back.
  static ReportService& current();
  static void install(std::unique_ptr<ReportService> service);
};

// Paints the request in the generic tabular layout: per table its title and
// parameter lines, column headings repeated on every page, rows, totals, and
// "Página N de M" at the foot. Turns the page to landscape when the columns do
// not fit portrait.
void RenderTabularReport(const ReportRequest& request, QPagedPaintDevice& device);

// The office and movement period of the user's selection, as a report
// shows them in its header and its file name.
struct ReportContext {
  int escritorio = 0;  // 0: none selected
  QString nomeEscritorio;
  QDate inicio, fim;

  // "Escritório: 1 - ESCRITORIO MODELO", "Período: 01/01/2024 a 31/01/2024";
  // a line for each part that is known.
  QStringList linhas() const;
  // "Serviços - Escritório 1 - 2024-01": the parts that are known.
  QString nomeArquivo(const QString& titulo) const;
};

// A report whose file could not be written (no folder, a full disk): the
// work it follows stands, and the user is told.
class ERelatorioNaoGravado : public Error {
 public:
  using Error::Error;
};

// The real service: renders to a PDF file in the report folder and names it
// in a message. Showing the file is left to an installable preview hook.
class PdfReports : public ReportService {
 public:
  using PreviewHook = std::function<void(const QString& path, const ReportRequest& request)>;
  using NomeEscritorioHook = std::function<QString(int codigo)>;
  using MessageHook = std::function<void(int kind, const QString& text)>;

  PdfReports();

  QString print(const ReportRequest& request) override;

  // ZULI_REPORT_DIR when set, else the user's temporary folder.
  static QString PastaRelatoriosPadrao();
  void SetPastaRelatorios(const QString& folder) { FPasta = folder; }
  void SetPreview(PreviewHook hook) { FPreview = std::move(hook); }
  // Gives the office's name for the header; without it the code alone.
  void SetNomeEscritorio(NomeEscritorioHook hook) { FNomeEscritorio = std::move(hook); }
  // The selection's office and period in force now.
  ReportContext Contexto() const;
  // A title a person reads: the first table's, else the caption of the
  // report's class, else "Relatório".
  static QString TituloDe(const ReportRequest& request);
  // Where the "written to" message goes; the log when unset.
  void SetMensagem(MessageHook hook) { FMensagem = std::move(hook); }

 private:
  QString NovoArquivo(const QString& base) const;

  QString FPasta;
  PreviewHook FPreview;
  NomeEscritorioHook FNomeEscritorio;
  MessageHook FMensagem;
};

// For tests: keeps every request and writes nothing.
class RecordingReports : public ReportService {
 public:
  QString print(const ReportRequest& request) override;

  const QList<ReportRequest>& requests() const { return FRequests; }
  void clear() { FRequests.clear(); }

 private:
  QList<ReportRequest> FRequests;
};

// The report engine object a process runs under: it takes the run's messages
// and progress, answers whether the user cancelled, then prints what the run
// left for it.
class TnrwReport : public QObject {
  Q_OBJECT
 public:
  using ProgressHook = std::function<void(int count, int etapa)>;

  explicit TnrwReport(const QString& name, QObject* parent = nullptr);

  const QString& name() const { return FNome; }
  // What a process run on its behalf receives in pRelatorioProcesso.
  QString Referencia();

  void MsgMensagem(int kind, const QString& text);
  void MsgMensagem(TnTipoMensagem kind, const QString& text) { MsgMensagem(static_cast<int>(kind), text); }
  void MsgLimparListaMensagem();
  const MessageList& Mensagens() const { return FMensagens; }

  // Advances the report's progress; true when the user has cancelled.
  bool CSLShowProgress(int count, int etapa);
  void SetProgresso(ProgressHook hook) { FProgresso = std::move(hook); }
  int Progresso() const { return FContagem; }
  void Cancelar() { FCancelado = true; }
  bool Cancelado() const { return FCancelado; }

  ReportParams& params() { return FParams; }
  QList<ReportTable>& tables() { return FTabelas; }

  // Runs a process on the report's behalf: the report's parameters go to the
  // aliases the process has, its own reference to pRelatorioProcesso.
  RunResult ExecutarProcesso(TnDMPowerParam& processo);

  // Prints through the installed service; the output's path goes into the
  // message list. Gives the path, or empty when nothing was written.
  QString Imprimir(bool preview = true);

 private:
  QString FNome;
  ReportParams FParams;
  QList<ReportTable> FTabelas;
  MessageList FMensagens;
  ProgressHook FProgresso;
  int FContagem = 0;
  bool FCancelado = false;
};

// A report module: a process whose parameters a report is printed with.
class TnDMReport : public TnDMPowerParam {
  Q_OBJECT
 public:
  explicit TnDMReport(QObject* parent = nullptr) : TnDMPowerParam(parent) {}

  QStringList PegarRelatorios() const override { return FRelatorios; }
  void SetRelatorios(const QStringList& names) { FRelatorios = names; }

  // What a report is printed with: by default every parameter by alias as
  // its text, and no table.
  virtual ReportParams PegarParametros(const QString& report) const;
  virtual QList<ReportTable> PegarTabelas(const QString& report) const;

  // Prints one of its reports (the first when none is named).
  QString Imprimir(const QString& report = QString(), bool preview = true);

 private:
  QStringList FRelatorios;
};

}  // namespace platform
