// The ledger's print: its lines painted straight from the query's dataset,
// a page at a time. Every text is measured by the font's own advances and
// goes out as one glyph run per font and page; a heading runs across the
// row and a history wraps inside its column, neither is cut. Counting the
// pages lays the lines out by width alone: nothing is formatted, nothing
// copied.
#include "KuxRRRazao.h"

#include <platform/clock.h>
#include <platform/error.h>
#include <platform/glifos.h>
#include <platform/reports.h>

#include <QFont>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QTextOption>

#include <array>
#include <cmath>
#include <memory>
#include <optional>
#include <vector>

using namespace platform;

namespace {

enum Coluna { Data, Acerto, Historico, Valor, Saldo, Origem, Colunas };

class LayoutRazao {
 public:
  LayoutRazao(const ReportRequest& pedido, const Dataset& linhas, QPagedPaintDevice& device)
      : FPedido(pedido), FLinhas(linhas), FDevice(device) {
    FCorpo = QFont(QStringLiteral("DejaVu Sans"), 8);
    FNegrito = FCorpo;
    FNegrito.setBold(true);
    FTitulo = QFont(QStringLiteral("DejaVu Sans"), 12, QFont::Bold);
    FRodape = QFont(QStringLiteral("DejaVu Sans"), 7);
    FDevice.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(10, 10, 10, 10),
                                      QPageLayout::Millimeter));
    FGlifos = std::make_unique<Glifos>(FCorpo, FDevice);
    FGlifosNegrito = std::make_unique<Glifos>(FNegrito, FDevice);
    FGlifosRodape = std::make_unique<Glifos>(FRodape, FDevice);
    FMetricas = std::make_unique<QFontMetricsF>(FCorpo, &FDevice);
    FMetricasNegrito = std::make_unique<QFontMetricsF>(FNegrito, &FDevice);
    const QFontMetricsF titulo(FTitulo, &FDevice), rodape(FRodape, &FDevice);
    FAlturaTitulo = titulo.height();
    FAlturaRodape = rodape.height();
    FAscenteRodape = rodape.ascent();
    FAltura = FMetricasNegrito->height();
    FLargura = FDevice.width();
    FLimite = FDevice.height() - FAlturaRodape * 2;
    FPad = FDevice.logicalDpiX() / 25.4;
    // Fixed columns sized by their widest possible text; the history takes the rest.
    const auto largura = [this](const QString& modelo) {
      return FMetricasNegrito->horizontalAdvance(modelo) + 2 * FPad;
    };
    FLarguras[Data] = largura(QStringLiteral("00/00/0000"));
    FLarguras[Acerto] = largura(QStringLiteral("Transação"));
    FLarguras[Valor] = FLarguras[Saldo] = largura(QStringLiteral("999.999.999,99D"));
    FLarguras[Origem] = largura(QStringLiteral("Origem"));
    double resto = FLargura;
    for (int c = 0; c < Colunas; ++c)
      if (c != Historico) resto -= FLarguras[c];
    FLarguras[Historico] = std::max(resto, FLargura * 0.3);
    double x = 0;
    for (int c = 0; c < Colunas; ++c) {
      FX[c] = x;
      x += FLarguras[c];
    }
    for (const char* nome : {"DATA", "CODIGOACERTO", "HISTORICO", "VALOR", "SALDO", "ORIGEM"}) {
      const Field* f = FLinhas.findField(QLatin1String(nome));
      if (!f) throw Error(QStringLiteral("O razão não tem a coluna %1.").arg(QLatin1String(nome)));
      FCampos.push_back(f->index());
    }
    const Field* conta = FLinhas.findField(QStringLiteral("CONTA"));
    FCampoConta = conta ? conta->index() : -1;
    FCabecalho = pedido.tables.isEmpty() ? QStringList() : pedido.tables.first().header;
    FTituloTexto = PdfReports::TituloDe(pedido);
    FEmissao = QStringLiteral("Emitido em ") + Clock::current().now().toString(QStringLiteral("dd/MM/yyyy hh:mm"));
  }

  void Desenhar() {
    FTotal = percorrer(nullptr);
    QPainter pintor;
    if (!pintor.begin(&FDevice))
      throw Error(QStringLiteral("Não foi possível iniciar a impressão do relatório %1.").arg(FPedido.name));
    percorrer(&pintor);
    pintor.end();
  }

 private:
  int percorrer(QPainter* p) {
    FPainter = p;
    FPagina = 1;
    FY = 0;
    cabecalhoPagina(true);
    QString texto;
    for (int r = 0; r < FLinhas.recordCount(); ++r) {
      const bool titulo = FCampoConta >= 0 && FLinhas.valueAt(r, FCampoConta).isNull();
      texto = FLinhas.valueAt(r, FCampos[Historico]).toString();
      if (titulo) {
        // Across the row, in bold, wrapped when longer.
        const std::vector<QStringView> partes = quebrar(texto, FLargura - 2 * FPad, *FGlifosNegrito, FNegrito);
        garantir(FAltura * static_cast<double>(partes.size()) + FPad);
        FY += FPad / 2;
        for (QStringView parte : partes) {
          escrever(parte, FPad, FLargura - 2 * FPad, Qt::AlignLeft, *FGlifosNegrito, FNegrito);
          FY += FAltura;
        }
        FY += FPad / 2;
        continue;
      }
      const std::vector<QStringView> partes = quebrar(texto, FLarguras[Historico] - 2 * FPad, *FGlifos, FCorpo);
      garantir(FAltura * static_cast<double>(partes.size()));
      if (FPainter) {
        const QVariant data = FLinhas.valueAt(r, FCampos[Data]);
        if (!data.isNull())
          celula(data.toDate().toString(QStringLiteral("dd/MM/yyyy")), Data, Qt::AlignLeft, *FGlifos, FCorpo);
        for (const auto& [c, alinhamento] : {std::pair{Acerto, Qt::AlignRight}, std::pair{Valor, Qt::AlignRight},
                                             std::pair{Saldo, Qt::AlignRight}, std::pair{Origem, Qt::AlignHCenter}}) {
          const QVariant v = FLinhas.valueAt(r, FCampos[c]);
          if (!v.isNull()) celula(v.toString(), c, alinhamento, *FGlifos, FCorpo);
        }
      }
      for (QStringView parte : partes) {
        escrever(parte, FX[Historico] + FPad, FLarguras[Historico] - 2 * FPad, Qt::AlignLeft, *FGlifos, FCorpo);
        FY += FAltura;
      }
      if (partes.empty()) FY += FAltura;
    }
    rodape();
    return FPagina;
  }

  // The text's lines within the width: at spaces, and a word wider than the
  // width at the character where it reaches the edge.
  std::vector<QStringView> quebrar(const QString& texto, double largura, Glifos& g, const QFont& fonte) {
    std::vector<QStringView> out;
    QStringView resto = QStringView(texto).trimmed();
    if (resto.isEmpty()) return out;
    if (const auto w = g.Largura(resto); w && *w <= largura) return {resto};
    if (!g.Largura(resto)) {
      // Outside the font's Latin glyphs: the painter lays it out, as many lines as it takes.
      const QFontMetricsF& fm = &fonte == &FNegrito ? *FMetricasNegrito : *FMetricas;
      const double h = fm.boundingRect(QRectF(0, 0, largura, 1e9), Qt::TextWrapAnywhere, resto.toString()).height();
      const int n = std::max(1, static_cast<int>(std::ceil(h / FAltura - 0.01)));
      out.push_back(resto);
      for (int i = 1; i < n; ++i) out.push_back(QStringView());
      return out;
    }
    while (!resto.isEmpty()) {
      qsizetype corte = 0, ultimoEspaco = -1;
      double x = 0;
      for (qsizetype i = 0; i < resto.size(); ++i) {
        const double w = *g.Largura(resto.mid(i, 1));
        if (x + w > largura && i > 0) break;
        x += w;
        corte = i + 1;
        if (resto[i] == QLatin1Char(' ')) ultimoEspaco = i;
      }
      if (corte < resto.size() && ultimoEspaco > 0) corte = ultimoEspaco;
      out.push_back(resto.left(corte).trimmed());
      resto = resto.mid(corte).trimmed();
    }
    return out;
  }

  void escrever(QStringView texto, double x, double largura, Qt::Alignment alinhamento, Glifos& g, const QFont& fonte) {
    if (!FPainter || texto.isEmpty()) return;
    const QFontMetricsF& fm = &fonte == &FNegrito ? *FMetricasNegrito : *FMetricas;
    if (const auto w = g.Largura(texto)) {
      const double deslocamento = alinhamento & Qt::AlignRight     ? largura - *w
                                  : alinhamento & Qt::AlignHCenter ? (largura - *w) / 2
                                                                   : 0;
      g.Juntar(texto, QPointF(x + deslocamento, FY + fm.ascent()));
      return;
    }
    FPainter->setFont(fonte);
    FPainter->drawText(QRectF(x, FY, largura, FLimite - FY), alinhamento | Qt::AlignTop | Qt::TextWrapAnywhere,
                       texto.toString());
  }

  void celula(const QString& texto, int coluna, Qt::Alignment alinhamento, Glifos& g, const QFont& fonte) {
    escrever(texto, FX[coluna] + FPad, FLarguras[coluna] - 2 * FPad, alinhamento, g, fonte);
  }

  void garantir(double h) {
    if (FY + h <= FLimite) return;
    rodape();
    if (FPainter) FDevice.newPage();
    ++FPagina;
    FY = 0;
    cabecalhoPagina(false);
  }

  void cabecalhoPagina(bool primeira) {
    if (FPainter) {
      FPainter->setFont(FTitulo);
      FPainter->drawText(QRectF(0, FY, FLargura, FAlturaTitulo), Qt::AlignLeft | Qt::AlignTop, FTituloTexto);
    }
    FY += FAlturaTitulo * 1.5;
    if (primeira)
      for (const QString& l : FCabecalho) {
        escrever(l, 0, FLargura, Qt::AlignLeft, *FGlifos, FCorpo);
        FY += FAltura;
      }
    FY += FPad;
    static const char* const titulos[] = {"Data", "Transação", "Histórico", "Valor", "Saldo", "Origem"};
    for (int c = 0; c < Colunas; ++c)
      escrever(QString::fromUtf8(titulos[c]), FX[c] + FPad, FLarguras[c] - 2 * FPad,
               c == Acerto || c == Valor || c == Saldo ? Qt::AlignRight
               : c == Origem                           ? Qt::AlignHCenter
                                                       : Qt::AlignLeft,
               *FGlifosNegrito, FNegrito);
    FY += FAltura;
    if (FPainter) FPainter->drawLine(QPointF(0, FY), QPointF(FLargura, FY));
    FY += FPad;
  }

  void rodape() {
    if (!FPainter) return;
    const double base = FDevice.height() - FAlturaRodape + FAscenteRodape;
    if (const auto w = FGlifosRodape->Largura(FEmissao)) FGlifosRodape->Juntar(FEmissao, QPointF(0, base));
    const QString pagina = QStringLiteral("Página %1 de %2").arg(FPagina).arg(FTotal);
    if (const auto w = FGlifosRodape->Largura(pagina)) FGlifosRodape->Juntar(pagina, QPointF(FLargura - *w, base));
    for (Glifos* g : {FGlifos.get(), FGlifosNegrito.get(), FGlifosRodape.get()}) g->Pintar(*FPainter);
  }

  const ReportRequest& FPedido;
  const Dataset& FLinhas;
  QPagedPaintDevice& FDevice;
  QFont FCorpo, FNegrito, FTitulo, FRodape;
  std::unique_ptr<Glifos> FGlifos, FGlifosNegrito, FGlifosRodape;
  std::unique_ptr<QFontMetricsF> FMetricas, FMetricasNegrito;
  std::vector<int> FCampos;
  int FCampoConta = -1;
  QStringList FCabecalho;
  QString FTituloTexto, FEmissao;
  std::array<double, Colunas> FLarguras{}, FX{};
  double FAltura = 0, FAlturaTitulo = 0, FAlturaRodape = 0, FAscenteRodape = 0;
  double FLargura = 0, FLimite = 0, FPad = 0, FY = 0;
  QPainter* FPainter = nullptr;
  int FPagina = 1, FTotal = 0;
};

}  // namespace

namespace kux {

const QString NomeRelatorioRazao = QStringLiteral("nKuxRRRazaoGrafico");
const QString DadosRelatorioRazao = QStringLiteral("Razao");

void DesenharRazao(const ReportRequest& pedido, QPagedPaintDevice& device) {
  const Dataset* linhas = pedido.datasets.value(DadosRelatorioRazao);
  if (!linhas) throw Error(QStringLiteral("O razão a imprimir não foi informado."));
  LayoutRazao(pedido, *linhas, device).Desenhar();
}

}  // namespace kux

static const bool registrado = [] {
  ReportService::registerTemplate(kux::NomeRelatorioRazao, kux::DesenharRazao);
  return true;
}();
