#include <platform/clock.h>
#include <platform/error.h>
#include <platform/handles.h>
#include <platform/registry.h>
#include <platform/reports.h>
#include <platform/session.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHash>
#include <QLoggingCategory>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <platform/arquivo_seguro.h>
#include <QRegularExpression>
#include <algorithm>
#include <numeric>

Q_LOGGING_CATEGORY(lcReports, "zuli.reports")

namespace platform {

static constexpr int KindInformacao = static_cast<int>(TnTipoMensagem::ntMsgInformacao);

// ---------------------------------------------------------------- requests

QString ReportRequest::param(const QString& paramName) const {
  for (const auto& p : params)
    if (p.first.compare(paramName, Qt::CaseInsensitive) == 0) return p.second;
  return QString();
}

bool ReportRequest::hasParam(const QString& paramName) const {
  return std::any_of(params.begin(), params.end(),
                     [&](const auto& p) { return p.first.compare(paramName, Qt::CaseInsensitive) == 0; });
}

// ---------------------------------------------------------------- datasets

static QString MascaraPadrao(const FieldDef& def) {
  return def.scale > 0 ? QStringLiteral("#,##0.") + QString(def.scale, QLatin1Char('0')) : QStringLiteral("#,##0");
}

static QString TextoCelula(const FieldDef& def, const QVariant& v, const QHash<QString, QString>& formatos) {
  if (!v.isValid() || v.isNull()) return QString();
  switch (def.type) {
    case FieldType::Decimal:
      return FormatarDecimal(Decimal::fromVariant(v), formatos.value(def.name, MascaraPadrao(def)));
    case FieldType::Date:
      return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case FieldType::DateTime:
      return v.toDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    case FieldType::Time:
      return v.toTime().toString(QStringLiteral("hh:mm:ss"));
    case FieldType::Blob:
      return QString();
    default:
      return v.toString();
  }
}

static int LarguraPadrao(const FieldDef& def) {
  switch (def.type) {
    case FieldType::Date:
      return 10;
    case FieldType::DateTime:
      return 19;
    case FieldType::Time:
      return 8;
    case FieldType::Decimal:
      return std::max(8, def.precision + def.precision / 3 + 1);
    case FieldType::SmallInt:
    case FieldType::Integer:
    case FieldType::LargeInt:
      return 6;
    default:
      return def.size > 0 ? std::min(def.size, 40) : 20;
  }
}

ReportTable TabelaDoDataset(const Dataset& dataset, const QString& title, const QStringList& somar,
                            const QHash<QString, QString>& formatos, const QStringList& campos) {
  ReportTable t;
  t.title = title;
  QList<int> indices;
  if (campos.isEmpty()) {
    for (int i = 0; i < dataset.fieldCount(); ++i)
      if (dataset.field(i).def().visible) indices << i;
  } else {
    for (const QString& nome : campos)
      if (const Field* f = dataset.findField(nome)) indices << f->index();
  }
  QList<int> colunas;
  for (int i : indices) {
    const FieldDef& def = dataset.field(i).def();
    if (def.type == FieldType::Blob) continue;
    colunas << i;
    t.columns << ReportColumn{def.displayLabel(), EhNumerico(def.type) ? Qt::AlignRight : Qt::AlignLeft,
                              LarguraPadrao(def)};
  }
  for (int r = 0; r < dataset.recordCount(); ++r) {
    QStringList row;
    for (int c : colunas) row << TextoCelula(dataset.field(c).def(), dataset.valueAt(r, c), formatos);
    t.rows << row;
  }
  if (!somar.isEmpty()) {
    for (int c : colunas) {
      const FieldDef& def = dataset.field(c).def();
      const bool soma = somar.contains(def.name, Qt::CaseInsensitive);
      t.totals << (soma ? TextoCelula(def, dataset.sum(def.name).toVariant(), formatos) : QString());
    }
    // The caption goes into the first column that is not summed.
    for (auto& texto : t.totals)
      if (texto.isEmpty()) {
        texto = QStringLiteral("Total");
        break;
      }
  }
  return t;
}

// ---------------------------------------------------------------- service

static QHash<QString, ReportRenderer>& Templates() {
  static QHash<QString, ReportRenderer> templates;
  return templates;
}

static std::unique_ptr<ReportService>& Installed() {
  static std::unique_ptr<ReportService> service;
  return service;
}

QString ReportService::ShowReport(const QString& name, bool preview, bool modal, bool progress,
                                  const ReportParams& params) {
  ReportRequest r;
  r.name = name;
  r.params = params;
  r.preview = preview;
  r.modal = modal;
  r.progress = progress;
  return print(r);
}

void ReportService::registerTemplate(const QString& name, ReportRenderer renderer) {
  Templates().insert(name.toLower(), std::move(renderer));
}

void ReportService::unregisterTemplate(const QString& name) { Templates().remove(name.toLower()); }

ReportRenderer ReportService::templateFor(const QString& name) { return Templates().value(name.toLower()); }

ReportService& ReportService::current() {
  auto& s = Installed();
  if (!s) s = std::make_unique<PdfReports>();
  return *s;
}

void ReportService::install(std::unique_ptr<ReportService> service) { Installed() = std::move(service); }

// ---------------------------------------------------------------- generic layout

namespace {

// Lays out and paints the tables. Run once without a painter to count the
// pages, then again with one, so every foot can say "de M".
class TabularLayout {
 public:
  TabularLayout(const ReportRequest& request, QPagedPaintDevice& device) : FRequest(request), FDevice(device) {
    FCorpo = QFont(QStringLiteral("DejaVu Sans"), 8);
    FNegrito = FCorpo;
    FNegrito.setBold(true);
    FTitulo = QFont(QStringLiteral("DejaVu Sans"), 12, QFont::Bold);
    FRodape = QFont(QStringLiteral("DejaVu Sans"), 7);
    FTabelas = request.tables;
    for (auto it = request.datasets.begin(); it != request.datasets.end(); ++it)
      if (it.value()) FTabelas << TabelaDoDataset(*it.value(), PdfReports::TituloDe(request));
    if (FTabelas.isEmpty()) {
      // Parameters only: print them under the report's name.
      ReportTable t;
      for (const auto& p : request.params) t.header << p.first + QStringLiteral(": ") + p.second;
      FTabelas << t;
    }
    for (auto& t : FTabelas)
      if (t.title.isEmpty()) t.title = PdfReports::TituloDe(request);
    FEmissao = Clock::current().now().toString(QStringLiteral("dd/MM/yyyy hh:mm"));
  }

  void render() {
    const double mm = FDevice.logicalDpiX() / 25.4;
    FPad = 1.0 * mm;
    const double retrato = (210.0 - 20.0) * mm;
    double largura = 0;
    for (const auto& t : FTabelas) largura = std::max(largura, sum(naturalWidths(t)));
    const auto orientacao = largura > retrato ? QPageLayout::Landscape : QPageLayout::Portrait;
    FDevice.setPageLayout(
        QPageLayout(QPageSize(QPageSize::A4), orientacao, QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter));

    FTotalPaginas = run(nullptr);
    QPainter painter;
    if (!painter.begin(&FDevice))
      throw Error(QStringLiteral("Não foi possível iniciar a impressão do relatório %1.").arg(FRequest.name));
    run(&painter);
    painter.end();
  }

 private:
  int run(QPainter* p) {
    FPainter = p;
    FPagina = 1;
    FY = 0;
    const double rodape = QFontMetricsF(FRodape, &FDevice).height() * 2;
    FLimite = FDevice.height() - rodape;
    for (qsizetype ti = 0; ti < FTabelas.size(); ++ti) {
      const ReportTable& t = FTabelas[ti];
      const QList<double> larguras = fitWidths(t);
      if (ti > 0) {
        FY += QFontMetricsF(FCorpo, &FDevice).height() * 2;
        if (FY + blockHeight(t, larguras) > FLimite) newPage();
      }
      drawTitle(t);
      for (const auto& linha : t.header) drawLine(linha, FCorpo);
      FY += FPad * 2;
      if (!t.columns.isEmpty()) drawRow(t, larguras, headings(t), FNegrito, true);
      for (qsizetype ri = 0; ri < t.rows.size(); ++ri) {
        const QStringList& row = t.rows[ri];
        if (t.spanRows.contains(static_cast<int>(ri))) {
          const QString texto = TextoAtravessado(row);
          if (FY + spanHeight(larguras, texto) > FLimite) continueTable(t, larguras);
          drawSpan(larguras, texto);
          continue;
        }
        if (FY + rowHeight(t, larguras, row, FCorpo) > FLimite) continueTable(t, larguras);
        drawRow(t, larguras, row, FCorpo, false);
      }
      if (!t.totals.isEmpty()) {
        if (FY + rowHeight(t, larguras, t.totals, FNegrito) > FLimite) continueTable(t, larguras);
        if (FPainter) FPainter->drawLine(QPointF(0, FY), QPointF(sum(larguras), FY));
        drawRow(t, larguras, t.totals, FNegrito, false);
      }
    }
    drawFooter();
    return FPagina;
  }

  static double sum(const QList<double>& v) { return std::accumulate(v.begin(), v.end(), 0.0); }

  static QString TextoAtravessado(const QStringList& row) {
    QStringList partes;
    for (const QString& c : row)
      if (!c.trimmed().isEmpty()) partes << c;
    return partes.join(QStringLiteral("    "));
  }

  double spanHeight(const QList<double>& larguras, const QString& texto) const {
    QFontMetricsF fm(FNegrito, &FDevice);
    const QRectF r(0, 0, std::max(1.0, sum(larguras) - 2 * FPad), 1e9);
    return std::min(fm.boundingRect(r, Qt::TextWordWrap, texto).height() + FPad, FLimite / 2);
  }

  void drawSpan(const QList<double>& larguras, const QString& texto) {
    const double h = spanHeight(larguras, texto);
    if (FPainter) {
      FPainter->setFont(FNegrito);
      FPainter->drawText(QRectF(FPad, FY, sum(larguras) - 2 * FPad, h), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                         texto);
    }
    FY += h;
  }

  static QStringList headings(const ReportTable& t) {
    QStringList h;
    for (const auto& c : t.columns) h << c.caption;
    return h;
  }

  // Widest of the hint, the heading and the cells, but a long text column
  // wraps rather than turning the page.
  QList<double> naturalWidths(const ReportTable& t) const {
    QFontMetricsF fm(FCorpo, &FDevice);
    QFontMetricsF fb(FNegrito, &FDevice);
    const double media = fm.averageCharWidth();
    QList<double> w;
    for (qsizetype i = 0; i < t.columns.size(); ++i) {
      const double dica = std::max(1, t.columns[i].width) * media;
      double n = std::max(dica, fb.horizontalAdvance(t.columns[i].caption));
      for (qsizetype r = 0; r < t.rows.size(); ++r)
        if (i < t.rows[r].size() && !t.spanRows.contains(static_cast<int>(r)))
          n = std::max(n, fm.horizontalAdvance(t.rows[r][i]));
      if (i < t.totals.size()) n = std::max(n, fb.horizontalAdvance(t.totals[i]));
      w << std::min(n, std::max(dica, 40 * media)) + 2 * FPad;
    }
    return w;
  }

  // The widest word of a column's heading, cells and total: narrower, a
  // heading or a number would be cut at the column's edge.
  QList<double> minimumWidths(const ReportTable& t, const QList<double>& naturais) const {
    QFontMetricsF fm(FCorpo, &FDevice);
    QFontMetricsF fb(FNegrito, &FDevice);
    const auto palavra = [](const QFontMetricsF& m, const QString& texto) {
      double w = 0;
      for (const QString& p : texto.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        w = std::max(w, m.horizontalAdvance(p));
      return w;
    };
    QList<double> w;
    for (qsizetype i = 0; i < t.columns.size(); ++i) {
      double n = palavra(fb, t.columns[i].caption);
      for (qsizetype r = 0; r < t.rows.size(); ++r)
        if (i < t.rows[r].size() && !t.spanRows.contains(static_cast<int>(r)))
          n = std::max(n, palavra(fm, t.rows[r][i]));
      if (i < t.totals.size()) n = std::max(n, palavra(fb, t.totals[i]));
      w << std::min(n + 2 * FPad, naturais.value(i));
    }
    return w;
  }

  // The natural widths stretched or shrunk to the page; a table too wide for
  // it gives up the room its columns have beyond their widest word first.
  QList<double> fitWidths(const ReportTable& t) const {
    QList<double> w = naturalWidths(t);
    const double total = sum(w);
    const double pagina = FDevice.width();
    if (total <= 0) return w;
    const QList<double> minimos = minimumWidths(t, w);
    const double minimo = sum(minimos);
    if (total <= pagina || minimo >= pagina || total <= minimo) {
      for (auto& x : w) x = x * pagina / total;
      return w;
    }
    const double fator = (pagina - minimo) / (total - minimo);
    for (qsizetype i = 0; i < w.size(); ++i) w[i] = minimos[i] + (w[i] - minimos[i]) * fator;
    return w;
  }

  double rowHeight(const ReportTable& t, const QList<double>& larguras, const QStringList& row,
                   const QFont& font) const {
    QFontMetricsF fm(font, &FDevice);
    double h = fm.height();
    for (qsizetype i = 0; i < larguras.size() && i < row.size(); ++i) {
      const QRectF r(0, 0, std::max(1.0, larguras[i] - 2 * FPad), 1e9);
      h = std::max(h, fm.boundingRect(r, Qt::TextWordWrap | t.columns[i].alignment, row[i]).height());
    }
    return std::min(h + FPad, FLimite / 2);
  }

  // Title, header lines, headings and the first row must share a page.
  double blockHeight(const ReportTable& t, const QList<double>& larguras) const {
    double h = QFontMetricsF(FTitulo, &FDevice).height() * 1.5 + FPad * 2;
    h += t.header.size() * QFontMetricsF(FCorpo, &FDevice).height();
    if (!t.columns.isEmpty()) h += rowHeight(t, larguras, headings(t), FNegrito);
    if (!t.rows.isEmpty()) h += rowHeight(t, larguras, t.rows.first(), FCorpo);
    return h;
  }

  void continueTable(const ReportTable& t, const QList<double>& larguras) {
    newPage();
    drawTitle(t);
    FY += FPad * 2;
    if (!t.columns.isEmpty()) drawRow(t, larguras, headings(t), FNegrito, true);
  }

  void newPage() {
    drawFooter();
    if (FPainter) FDevice.newPage();
    ++FPagina;
    FY = 0;
  }

  void drawTitle(const ReportTable& t) {
    QFontMetricsF fm(FTitulo, &FDevice);
    if (FPainter) {
      FPainter->setFont(FTitulo);
      FPainter->drawText(QRectF(0, FY, FDevice.width(), fm.height()), Qt::AlignLeft | Qt::AlignTop, t.title);
    }
    FY += fm.height() * 1.5;
  }

  void drawLine(const QString& text, const QFont& font) {
    QFontMetricsF fm(font, &FDevice);
    const QRectF r(0, FY, FDevice.width(), 1e9);
    const double h = fm.boundingRect(r, Qt::TextWordWrap, text).height();
    if (FPainter) {
      FPainter->setFont(font);
      FPainter->drawText(QRectF(0, FY, FDevice.width(), h), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text);
    }
    FY += h;
  }

  void drawRow(const ReportTable& t, const QList<double>& larguras, const QStringList& row, const QFont& font,
               bool sublinhar) {
    const double h = rowHeight(t, larguras, row, font);
    if (FPainter) {
      FPainter->setFont(font);
      double x = 0;
      for (qsizetype i = 0; i < larguras.size(); ++i) {
        if (i < row.size()) {
          const QRectF r(x + FPad, FY, larguras[i] - 2 * FPad, h);
          const auto horizontal = t.columns[i].alignment & Qt::AlignHorizontal_Mask;
          FPainter->drawText(r, (horizontal ? horizontal : Qt::AlignLeft) | Qt::AlignTop | Qt::TextWordWrap, row[i]);
        }
        x += larguras[i];
      }
      if (sublinhar) FPainter->drawLine(QPointF(0, FY + h), QPointF(x, FY + h));
    }
    FY += h + (sublinhar ? FPad : 0);
  }

  void drawFooter() {
    if (!FPainter) return;
    QFontMetricsF fm(FRodape, &FDevice);
    const QRectF r(0, FDevice.height() - fm.height(), FDevice.width(), fm.height());
    FPainter->setFont(FRodape);
    FPainter->drawText(r, Qt::AlignLeft | Qt::AlignBottom, QStringLiteral("Emitido em %1").arg(FEmissao));
    FPainter->drawText(r, Qt::AlignRight | Qt::AlignBottom,
                       QStringLiteral("Página %1 de %2").arg(FPagina).arg(FTotalPaginas));
  }

  const ReportRequest& FRequest;
  QPagedPaintDevice& FDevice;
  QList<ReportTable> FTabelas;
  QFont FCorpo, FNegrito, FTitulo, FRodape;
  QString FEmissao;
  QPainter* FPainter = nullptr;
  double FPad = 0;
  double FY = 0;
  double FLimite = 0;
  int FPagina = 1;
  int FTotalPaginas = 0;
};

}  // namespace

void RenderTabularReport(const ReportRequest& request, QPagedPaintDevice& device) {
  TabularLayout(request, device).render();
}

// ---------------------------------------------------------------- PDF service

PdfReports::PdfReports() : FPasta(PastaRelatoriosPadrao()) {}

QString PdfReports::PastaRelatoriosPadrao() {
  const QString pasta = qEnvironmentVariable("ZULI_REPORT_DIR");
  return pasta.isEmpty() ? QDir::tempPath() : pasta;
}

QStringList ReportContext::linhas() const {
  QStringList out;
  if (escritorio > 0)
    out << QStringLiteral("Escritório: %1").arg(escritorio) +
               (nomeEscritorio.isEmpty() ? QString() : QStringLiteral(" - ") + nomeEscritorio);
  if (inicio.isValid() && fim.isValid())
    out << QStringLiteral("Período: %1 a %2")
               .arg(inicio.toString(QStringLiteral("dd/MM/yyyy")), fim.toString(QStringLiteral("dd/MM/yyyy")));
  return out;
}

QString ReportContext::nomeArquivo(const QString& titulo) const {
  QStringList partes{titulo};
  if (escritorio > 0) partes << QStringLiteral("Escritório %1").arg(escritorio);
  if (inicio.isValid() && fim.isValid()) {
    const bool umMes = inicio.year() == fim.year() && inicio.month() == fim.month() && inicio.day() == 1 &&
                       fim.day() == fim.daysInMonth();
    partes << (umMes ? inicio.toString(QStringLiteral("yyyy-MM"))
                     : inicio.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" a ") +
                           fim.toString(QStringLiteral("yyyy-MM-dd")));
  }
  return partes.join(QStringLiteral(" - "));
}

ReportContext PdfReports::Contexto() const {
  ReportContext c;
  c.escritorio = gCodigoEscrit();
  if (c.escritorio > 0 && FNomeEscritorio) c.nomeEscritorio = FNomeEscritorio(c.escritorio).trimmed();
  c.inicio = Ntipos::gDataInicialAtivo();
  c.fim = Ntipos::gDataFinalAtivo();
  return c;
}

QString PdfReports::TituloDe(const ReportRequest& request) {
  for (const ReportTable& t : request.tables)
    if (!t.title.trimmed().isEmpty()) return t.title.trimmed();
  const QString caption = CaptionDaClasse(request.name);
  // A class without a menu caption gives its own name back: never shown.
  return caption.isEmpty() || caption == request.name ? QStringLiteral("Relatório") : caption;
}

QString PdfReports::NovoArquivo(const QString& base) const {
  if (!QDir().mkpath(FPasta))
    throw ERelatorioNaoGravado(QStringLiteral("Não foi possível criar a pasta de relatórios %1.").arg(FPasta));
  QString nome = base;
  // Only what no file system takes is replaced; accents and spaces stay.
  nome.replace(QRegularExpression(QStringLiteral("[\\\\/:*?\"<>|\\x00-\\x1f]")), QStringLiteral("-"));
  nome = nome.trimmed();
  if (nome.isEmpty()) nome = QStringLiteral("Relatório");
  QDir dir(FPasta);
  QString path = dir.filePath(nome + QStringLiteral(".pdf"));
  for (int n = 2; QFileInfo::exists(path); ++n) path = dir.filePath(QStringLiteral("%1 (%2).pdf").arg(nome).arg(n));
  return path;
}

QString PdfReports::print(const ReportRequest& request) {
  // Fonts need the GUI application; without it Qt would abort the program.
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
    throw Error(
        QStringLiteral("O relatório %1 só pode ser impresso com a interface gráfica iniciada.").arg(request.name));
  const ReportRenderer renderer = templateFor(request.name);
  const ReportContext contexto = Contexto();
  const QString titulo = TituloDe(request);
  const QString path = NovoArquivo(contexto.nomeArquivo(titulo));
  // The generic layout heads each table with the office and the period,
  // unless the table names them already.
  ReportRequest pedido = request;
  if (!renderer)
    for (ReportTable& t : pedido.tables) {
      QStringList linhas;
      for (const QString& l : contexto.linhas()) {
        const QString rotulo = l.section(QLatin1Char(':'), 0, 0);
        const bool tem = std::any_of(t.header.begin(), t.header.end(),
                                     [&](const QString& h) { return h.startsWith(rotulo + QLatin1Char(':')); });
        if (!tem) linhas << l;
      }
      t.header = linhas + t.header;
    }
  // Written aside and renamed when whole: a full disk leaves no truncated
  // PDF, and the caller hears of it.
  try {
    ArquivoSeguro arquivo(path);
    {
      QPdfWriter writer(&arquivo);
      writer.setResolution(300);
      writer.setCreator(QStringLiteral("Zuli"));
      writer.setTitle(titulo);
      if (renderer)
        renderer(pedido, writer);
      else
        RenderTabularReport(pedido, writer);
    }
    // A renderer that drew nothing leaves no empty PDF where a report stood.
    if (arquivo.Falha().isEmpty() && arquivo.Escritos() == 0)
      throw ERelatorioNaoGravado(QStringLiteral("Não foi possível gravar o relatório %1 em %2: o relatório saiu vazio.")
                                     .arg(titulo, QDir::toNativeSeparators(path)));
    arquivo.Concluir();
  } catch (const ERelatorioNaoGravado&) {
    throw;
  } catch (const Error& e) {
    throw ERelatorioNaoGravado(QStringLiteral("Não foi possível gravar o relatório %1 em %2: %3")
                                   .arg(titulo, QDir::toNativeSeparators(path), e.mensagem()));
  }
  const QString texto = QStringLiteral("Relatório %1 gravado em %2").arg(titulo, QDir::toNativeSeparators(path));
  if (FMensagem)
    FMensagem(KindInformacao, texto);
  else
    qCInfo(lcReports).noquote() << texto;
  if (request.preview && FPreview) FPreview(path, pedido);
  return path;
}

// ---------------------------------------------------------------- recording

QString RecordingReports::print(const ReportRequest& request) {
  FRequests << request;
  return QString();
}

// ---------------------------------------------------------------- engine object

TnrwReport::TnrwReport(const QString& name, QObject* parent) : QObject(parent), FNome(name) {}

QString TnrwReport::Referencia() { return HandleFor(this); }

void TnrwReport::MsgMensagem(int kind, const QString& text) { FMensagens.add(kind, text); }

void TnrwReport::MsgLimparListaMensagem() { FMensagens.clear(); }

bool TnrwReport::CSLShowProgress(int count, int etapa) {
  FContagem = count;
  if (FProgresso) FProgresso(count, etapa);
  return FCancelado;
}

RunResult TnrwReport::ExecutarProcesso(TnDMPowerParam& processo) {
  for (const auto& p : FParams)
    if (auto* item = processo.npqPowerParam.ParamUnCheck(p.first)) item->SetAsString(p.second);
  if (auto* item = processo.npqPowerParam.ParamUnCheck(QStringLiteral("pRelatorioProcesso")))
    item->SetAsString(Referencia());
  return ProcessRunner().run(processo);
}

QString TnrwReport::Imprimir(bool preview) {
  ReportRequest r;
  r.name = FNome;
  r.params = FParams;
  r.tables = FTabelas;
  r.preview = preview;
  const QString path = ReportService::current().print(r);
  if (!path.isEmpty())
    MsgMensagem(KindInformacao, QStringLiteral("Relatório gravado em %1").arg(QDir::toNativeSeparators(path)));
  return path;
}

// ---------------------------------------------------------------- report module

ReportParams TnDMReport::PegarParametros(const QString&) const {
  ReportParams params;
  for (const TnpqParamItem* item : npqPowerParam.items()) params << qMakePair(item->alias(), item->GetAsString());
  return params;
}

QList<ReportTable> TnDMReport::PegarTabelas(const QString&) const { return {}; }

QString TnDMReport::Imprimir(const QString& report, bool preview) {
  const QStringList nomes = PegarRelatorios();
  const QString nome = report.isEmpty() ? nomes.value(0) : report;
  if (nome.isEmpty()) throw Error(QStringLiteral("Nenhum relatório disponível para %1.").arg(instanceName()));
  ReportRequest r;
  r.name = nome;
  r.params = PegarParametros(nome);
  r.tables = PegarTabelas(nome);
  r.preview = preview;
  return ReportService::current().print(r);
}

}  // namespace platform
