/*
 * Prints service invoices, each starting on a page of its own. Montar reads them in batches
 * through the print data module, completes each with due dates, receipts and, if asked, the
 * previous balance, and delivers them one by one. A run from the parameters keeps them in a
 * temporary file that the registered template reads back while printing; a print from a register's
 * table keeps them in a list. Both end in Desenhar, which goes through the invoices twice, first
 * to count pages and then to paint, so a source of invoices must be able to start again.
 */
#include "ZuliRRServicoNota.h"
#include "ZuliPkMenus.h"

#include "ZuliDPDadosImpNotaFiscal.h"

#include <platform/db.h>
#include <platform/decimal.h>
#include <platform/error.h>
#include <platform/glifos.h>
#include <platform/handles.h>
#include <platform/impresso.h>
#include <platform/modules.h>
#include <platform/registry.h>
#include <platform/text.h>
#include <platform/parametros_periodo.h>

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QScopeGuard>
#include <QTemporaryFile>
#include <QDataStream>

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

using namespace platform;

namespace {

// The same name registers the drawing template, selects the report and creates it again in
// DesenharDoCadastro, so the three must agree.
const QString NomeRelatorio = QStringLiteral("ZuliRRServicoNota");

QString Valor(const Decimal& v) { return FormatarDecimal(v, QStringLiteral("#,##0.00")); }
QString DataBr(const QDate& d) { return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString(); }

// Blank parts are dropped along with their separator: "Rua A", "", "Centro" joined by ", " gives
// "Rua A, Centro".
QString Juntar(const QStringList& partes, const QString& sep) {
  QStringList cheias;
  for (const QString& p : partes)
    if (!p.trimmed().isEmpty()) cheias << p.trimmed();
  return cheias.join(sep);
}

// An invoice: its series and number.
using ChaveNota = std::pair<QString, qint64>;

// A field the dataset does not have reads as empty text, so a column absent from a query leaves a
// blank instead of stopping the print.
QString Texto(const Dataset& ds, const char* campo) {
  const Field* f = ds.findField(QLatin1String(campo));
  return f ? f->asString().trimmed() : QString();
}

// A null or absent field counts as 0, so the sums and the tests for zero need no check of their
// own.
Decimal Dec(const Dataset& ds, const char* campo) {
  const Field* f = ds.findField(QLatin1String(campo));
  return f && !f->isNull() ? f->asDecimal() : Decimal();
}

// Lays the invoices out line by line, one at a time. Each starts on a page of
// its own, so what it takes depends on it alone: a first pass without a
// painter counts the pages, so every foot can say "de M".
class LayoutNota {
 public:
  // The page is set up before anything is measured, because widths, heights and font metrics all
  // come from the device. The office is held by reference and must outlive the layout.
  LayoutNota(const ZuliRRServicoNota::Escritorio& escritorio, QPagedPaintDevice& device)
      : FEscritorio(escritorio), FDevice(device) {
    FCorpo = QFont(QStringLiteral("DejaVu Sans"), 8);
    FNegrito = FCorpo;
    FNegrito.setBold(true);
    FRodape = QFont(QStringLiteral("DejaVu Sans"), 7);
    FDevice.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(12, 12, 12, 12),
                                      QPageLayout::Millimeter));
    // Metrics are asked once: every line would otherwise look its font up again.
    FMetricas = std::make_unique<QFontMetricsF>(FCorpo, &FDevice);
    FMetricasNegrito = std::make_unique<QFontMetricsF>(FNegrito, &FDevice);
    FGlifos = std::make_unique<Glifos>(FCorpo, FDevice);
    FGlifosNegrito = std::make_unique<Glifos>(FNegrito, FDevice);
    FGlifosRodape = std::make_unique<Glifos>(FRodape, FDevice);
    const QFontMetricsF rodape(FRodape, &FDevice);
    FAlturaRodape = rodape.height();
    FAscenteRodape = rodape.ascent();
    FAlturaCorpo = FMetricas->height();
    FAlturaNegrito = FMetricasNegrito->height();
    // A paragraph of one line, as the layout engine measures it.
    FAlturaTexto =
        FMetricas->boundingRect(QRectF(0, 0, FDevice.width(), 1e9), Qt::TextWordWrap, QStringLiteral("X")).height();
    FLargura = FDevice.width();
    // The room of two body lines at the bottom is kept for the foot, which is drawn against the
    // page's lower edge.
    FLimite = FDevice.height() - FAlturaCorpo * 2;
  }

  // The pages the invoice takes.
  int Paginas(const ZuliRRServicoNota::Nota& n) {
    // Without a painter the same code that paints just advances the position and turns pages, so
    // the count cannot drift from the painting as long as both passes ask for the same heights.
    // The pointer stays null until Iniciar, so the counting must be finished before it.
    FPainter = nullptr;
    FPagina = 1;
    FY = 0;
    nota(n);
    return FPagina;
  }

  void Iniciar(int totalPaginas) {
    // The total covers the whole print, not one invoice: invoices of 2 and 1 pages give feet from
    // "1 de 3" to "3 de 3".
    FTotal = totalPaginas;
    if (!FPintor.begin(&FDevice)) throw Error(QStringLiteral("Não foi possível iniciar a impressão da nota fiscal."));
    FPainter = &FPintor;
    FPagina = 1;
    FY = 0;
    FPrimeira = true;
  }
  void Pintar(const ZuliRRServicoNota::Nota& n) {
    // The page is turned before an invoice and not after it, so the last one leaves no blank page
    // behind.
    if (!FPrimeira) novaPagina();
    FPrimeira = false;
    nota(n);
  }
  void Encerrar() {
    // The last page has no page turn after it, so its foot and its gathered glyphs are drawn here,
    // while the painter is still active.
    rodape();
    FPintor.end();
  }

 private:
  // The font is recognised by its address. Callers must pass the member FNegrito itself: a copy of
  // it would be measured as body text.
  double altura(const QFont& f) const { return &f == &FNegrito ? FAlturaNegrito : FAlturaCorpo; }
  const QFontMetricsF& metricas(const QFont& f) const { return &f == &FNegrito ? *FMetricasNegrito : *FMetricas; }

  void novaPagina() {
    // The foot goes first, since it also paints the glyphs gathered for the page being left; after
    // newPage they would land on the next one.
    rodape();
    if (FPainter) FDevice.newPage();
    ++FPagina;
    FY = 0;
  }

  void garantir(double h) {
    // Called before something is drawn, with its full height. With a limit of 1000 and the
    // position at 990, a line of 11.5 moves to the next page as a whole.
    if (FY + h > FLimite) novaPagina();
  }

  Glifos& glifos(const QFont& f) const { return &f == &FNegrito ? *FGlifosNegrito : *FGlifos; }

  // Texts at fractions of the width: {start, end, alignment, text}.
  struct Celula {
    // Fractions from 0 to 1 of the printable width, so the columns do not depend on the device's
    // resolution.
    double de, ate;
    Qt::Alignment alinhamento;
    QString texto;
  };
  void linha(const QList<Celula>& celulas, const QFont& fonte) {
    // The height depends on the font and not on the cells, which lets the counting pass send an
    // empty list and still reserve the same line.
    const double h = altura(fonte) * 1.15;
    garantir(h);
    if (FPainter) {
      const QFontMetricsF& fm = metricas(fonte);
      // Centred on the line's height, at the cell's edge: what a rectangle
      // would give, without laying each cell out as a paragraph.
      const double base = FY + (h - fm.height()) / 2 + fm.ascent();
      for (const Celula& c : celulas) {
        if (c.texto.isEmpty()) continue;
        const std::optional<double> largura = glifos(fonte).Largura(c.texto);
        // No width means the glyph cache cannot handle this text, so the painter draws it inside
        // the cell's rectangle instead.
        if (!largura) {
          FPainter->setFont(fonte);
          FPainter->drawText(QRectF(c.de * FLargura, FY, (c.ate - c.de) * FLargura, h),
                             c.alinhamento | Qt::AlignVCenter, c.texto);
          continue;
        }
        // A right-aligned text ends at the cell's right edge: with a width of 1000, an edge at
        // 0.88 and a text of 60, it starts at 820.
        const double x = (c.alinhamento & Qt::AlignRight) ? c.ate * FLargura - *largura : c.de * FLargura;
        glifos(fonte).Juntar(c.texto, QPointF(x, base));
      }
    }
    FY += h;
  }
  void texto(const QString& t) {
    // A line of Latin text well within the width takes one line; the layout
    // engine is asked only about the others.
    const QFontMetricsF& fm = *FMetricas;
    std::optional<double> g = FGlifos->Largura(t);
    // From 95% of the width on, the quick measure is given up and the layout engine decides
    // whether the text wraps. The height then comes from the same choice that the drawing below
    // follows.
    if (g && *g >= FLargura * 0.95) g.reset();
    const double h = g ? FAlturaTexto : fm.boundingRect(QRectF(0, FY, FLargura, 1e9), Qt::TextWordWrap, t).height();
    garantir(h);
    if (FPainter) {
      if (g) {
        FGlifos->Juntar(t, QPointF(0, FY + fm.ascent()));
      } else {
        FPainter->setFont(FCorpo);
        FPainter->drawText(QRectF(0, FY, FLargura, h), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, t);
      }
    }
    FY += h;
  }
  void traco() {
    // The space is added on both sides without asking for a new page; the next line's own check
    // turns the page if needed.
    FY += FAlturaCorpo * 0.3;
    if (FPainter) FPainter->drawLine(QPointF(0, FY), QPointF(FLargura, FY));
    FY += FAlturaCorpo * 0.3;
  }
  void secao(const QString& titulo) {
    FY += FAlturaCorpo * 0.5;
    // Asks for three bold heights though the title takes 1.15, so a title is not left at the foot
    // of a page without at least the line after it.
    garantir(FAlturaNegrito * 3);
    linha({{0, 1, Qt::AlignLeft, titulo}}, FNegrito);
  }
  // A line's height is its font's alone: counting pages formats no value.
  void valores(const QList<ZuliRRServicoNota::Linha>& linhas, const QFont& fonte) {
    for (const auto& l : linhas)
      linha(FPainter ? QList<Celula>{{0, 0.75, Qt::AlignLeft, l.texto}, {0.75, 1, Qt::AlignRight, Valor(l.valor)}}
                     : QList<Celula>{},
            fonte);
  }

  void nota(const ZuliRRServicoNota::Nota& n) {
    // Office and the invoice's number.
    linha({{0, 0.62, Qt::AlignLeft, FEscritorio.nome},
           {0.62, 1, Qt::AlignRight,
            n.aVista && n.vencimentos.isEmpty() ? QStringLiteral("RECIBO / NOTA FISCAL DE SERVIÇO")
                                                : QStringLiteral("NOTA FISCAL DE SERVIÇO")}},
          FNegrito);
    linha({{0, 0.62, Qt::AlignLeft, FEscritorio.endereco},
           {0.62, 1, Qt::AlignRight, QStringLiteral("Série %1  Nº %2").arg(n.serie).arg(n.numero)}},
          FCorpo);
    linha({{0, 0.62, Qt::AlignLeft, FEscritorio.municipio},
           {0.62, 1, Qt::AlignRight, QStringLiteral("Emissão: %1").arg(DataBr(n.emissao))}},
          FCorpo);
    if (!FEscritorio.inscricaoMunicipal.isEmpty() || !n.nfseNumero.isEmpty())
      linha({{0, 0.5, Qt::AlignLeft,
              FEscritorio.inscricaoMunicipal.isEmpty()
                  ? QString()
                  : QStringLiteral("Inscrição Municipal: %1").arg(FEscritorio.inscricaoMunicipal)},
             {0.5, 1, Qt::AlignRight,
              n.nfseNumero.isEmpty()
                  ? QString()
                  : QStringLiteral("NFS-e Nº %1  Verificação %2").arg(n.nfseNumero, n.nfseCodigoVerif)}},
            FCorpo);
    traco();

    // Client.
    linha({{0, 1, Qt::AlignLeft, QStringLiteral("Tomador: %1").arg(n.cliente)}}, FNegrito);
    if (!n.documentoCliente.isEmpty()) texto(n.documentoCliente);
    if (!n.enderecoCliente.isEmpty()) texto(n.enderecoCliente);
    if (!n.municipioCliente.isEmpty()) texto(n.municipioCliente);
    if (!n.emailCliente.isEmpty()) texto(QStringLiteral("E-mail: %1").arg(n.emailCliente));
    if (!n.periodo.isEmpty()) texto(QStringLiteral("Período: %1").arg(n.periodo));
    traco();

    // Items.
    const QList<Celula> cabecalho = {{0, 0.07, Qt::AlignLeft, QStringLiteral("Código")},
                                     {0.07, 0.45, Qt::AlignLeft, QStringLiteral("Descrição")},
                                     {0.45, 0.53, Qt::AlignRight, QStringLiteral("Qtde")},
                                     {0.53, 0.65, Qt::AlignRight, QStringLiteral("Valor Unit.")},
                                     {0.65, 0.76, Qt::AlignRight, QStringLiteral("Desconto")},
                                     {0.76, 0.88, Qt::AlignRight, QStringLiteral("Unit. c/ Desc.")},
                                     {0.88, 1, Qt::AlignRight, QStringLiteral("Valor Total")}};
    linha(cabecalho, FNegrito);
    for (const auto& it : n.itens) {
      // When counting, an item is one line of body height whatever it contains, so its texts and
      // numbers are not formatted.
      if (!FPainter) {
        linha({}, FCorpo);
        continue;
      }
      // Copies the heading's cells to reuse their edges and alignment; the seven texts are then
      // replaced by position.
      QList<Celula> c = cabecalho;
      const QString descricao =
          Juntar({it.descricao, it.unidade.isEmpty() ? QString() : QStringLiteral("(%1)").arg(it.unidade)},
                 QStringLiteral(" "));
      c[0].texto = it.codigo;
      c[1].texto = descricao;
      c[2].texto = Valor(it.quantidade);
      c[3].texto = Valor(it.unitario);
      // A deduction has no discount of its own, as it is what the other items share, so both
      // discount columns stay blank.
      c[4].texto = it.deducao() ? QString() : Valor(it.desconto);
      c[5].texto = it.deducao() ? QString() : Valor(it.unitarioDescontado);
      // A deduction prints as negative whichever sign it was stored with: 10.00 and -10.00 both
      // give -10.00.
      c[6].texto = Valor(it.deducao() ? -it.total.abs() : it.total);
      linha(c, FCorpo);
    }
    traco();

    // Totals and withheld taxes.
    valores({{QStringLiteral("Valor dos Serviços"), n.valorServico},
             {QStringLiteral("(-) Bonificação / Desconto"), n.valorBonif},
             {QStringLiteral("Valor Bruto"), n.valorBruto}},
            FCorpo);
    // The section and its title appear only when some tax was withheld; NotasDoLote has already
    // left out the zero ones.
    if (!n.retidos.isEmpty()) {
      secao(QStringLiteral("Impostos Retidos"));
      valores(n.retidos, FCorpo);
    }
    valores({{QStringLiteral("Valor Líquido"), n.valorLiquido}}, FNegrito);

    secao(QStringLiteral("Vencimentos"));
    // Without any receivable the text tells a cash invoice from one on credit that has nothing to
    // receive.
    if (n.vencimentos.isEmpty())
      texto(n.aVista ? QStringLiteral("À vista") : QStringLiteral("Sem conta a receber"));
    else
      for (const auto& v : n.vencimentos) texto(v.texto);
    // The balance is the net value less what was received: 500.00 with 210.00 received leaves
    // 290.00. With nothing received both lines are left out.
    if (!n.recebido.isZero())
      valores({{QStringLiteral("Valor já recebido"), n.recebido},
               {QStringLiteral("Saldo a receber"), n.valorLiquido - n.recebido}},
              FNegrito);

    // Depends on the balance having been asked for, not on its amount, so a balance of zero is
    // printed too.
    if (n.saldoDemonstrado) {
      secao(QStringLiteral("Saldo Anterior em Aberto"));
      valores(n.saldoPorNota, FCorpo);
      valores({{QStringLiteral("Saldo Anterior"), n.saldoAnterior}}, FNegrito);
    }
    if (!n.impostos.isEmpty()) {
      secao(QStringLiteral("Impostos a Recolher"));
      valores(n.impostos, FCorpo);
    }
    if (!n.observacao.isEmpty()) {
      secao(QStringLiteral("Observação"));
      texto(n.observacao);
    }
  }

  // The page's foot, and the glyphs the page kept.
  void rodape() {
    // The counting pass also comes here at each page turn, but has neither a painter nor gathered
    // glyphs.
    if (!FPainter) return;
    const QString texto = QStringLiteral("Página %1 de %2").arg(FPagina).arg(FTotal);
    const double h = FAlturaRodape;
    // The same choice as in linha: placed by its measured width when the glyph cache knows the
    // text, otherwise drawn by the painter.
    if (const std::optional<double> largura = FGlifosRodape->Largura(texto)) {
      FGlifosRodape->Juntar(texto, QPointF(FLargura - *largura, FDevice.height() - h + FAscenteRodape));
    } else {
      FPainter->setFont(FRodape);
      FPainter->drawText(QRectF(0, FDevice.height() - h, FLargura, h), Qt::AlignRight | Qt::AlignBottom, texto);
    }
    // The texts gathered on the page, this foot included, are painted in one go for each font.
    // This must come after the last text of the page and before the next page starts.
    for (Glifos* g : {FGlifos.get(), FGlifosNegrito.get(), FGlifosRodape.get()}) g->Pintar(*FPainter);
  }

  const ZuliRRServicoNota::Escritorio& FEscritorio;
  QPagedPaintDevice& FDevice;
  QFont FCorpo, FNegrito, FRodape;
  std::unique_ptr<QFontMetricsF> FMetricas, FMetricasNegrito;
  std::unique_ptr<Glifos> FGlifos, FGlifosNegrito, FGlifosRodape;
  double FAlturaCorpo = 0, FAlturaNegrito = 0, FAlturaTexto = 0, FLargura = 0;
  double FAlturaRodape = 0, FAscenteRodape = 0;
  QPainter FPintor;
  // Null while counting; points to FPintor once Iniciar has begun the print.
  QPainter* FPainter = nullptr;
  // FY is the top of the next line, measured from the top of the page; FLimite is the lowest point
  // that a line may reach.
  double FY = 0, FLimite = 0;
  int FPagina = 1, FTotal = 0;
  // Cleared by the first Pintar, so the page Iniciar opened is used instead of being left blank.
  bool FPrimeira = true;
};

// The request names the module that collected the print; a register's print
// names its invoices in its table instead.
void DesenharPedido(const ReportRequest& pedido, QPagedPaintDevice& device) {
  if (!pedido.hasParam(QStringLiteral("pReferReport"))) {
    // Without the reference the request must carry the register's table; the first table is the
    // one that names the invoices.
    if (pedido.tables.isEmpty()) throw Error(QStringLiteral("Nenhuma nota fiscal lida para a impressão."));
    ZuliRRServicoNota::DesenharDoCadastro(pedido.tables.first(), device);
    return;
  }
  // The reference is the text Executar made from its own object. The invoices can be drawn only
  // while that Executar is still running, because their file is dropped when it ends.
  FromHandle<ZuliRRServicoNota>(pedido.param(QStringLiteral("pReferReport")))->DesenharGuardadas(device);
}

// An invoice kept aside in the run's file, as it is read back.
using Nota = ZuliRRServicoNota::Nota;
using Linha = ZuliRRServicoNota::Linha;
using Item = ZuliRRServicoNota::Item;

// Written as text and read back by fromString below, so a value does not pass through a binary
// floating-point type.
void Escrever(QDataStream& s, const Decimal& d) { s << d.toString(); }
void Ler(QDataStream& s, Decimal& d) {
  QString t;
  s >> t;
  d = Decimal::fromString(t);
}
void Escrever(QDataStream& s, const QList<Linha>& linhas) {
  // The count goes first so that the reader knows where the list ends. It is cast to a fixed
  // 32-bit type, as the size type differs between platforms.
  s << static_cast<qint32>(linhas.size());
  for (const Linha& l : linhas) {
    s << l.texto;
    Escrever(s, l.valor);
  }
}
void Ler(QDataStream& s, QList<Linha>& linhas) {
  qint32 n = 0;
  s >> n;
  linhas.clear();
  linhas.reserve(n);
  // The status is tested at each turn, so a count followed by too little data stops at the first
  // failed read.
  for (qint32 i = 0; i < n && s.status() == QDataStream::Ok; ++i) {
    Linha l;
    s >> l.texto;
    Ler(s, l.valor);
    linhas << l;
  }
}

void Escrever(QDataStream& s, const Nota& n) {
  // The fields have no tags in the file, so their order and types are the format. A field added to
  // an invoice must be added here and at the same place in the matching Ler, or what follows it is
  // read wrongly.
  s << n.serie << n.numero << n.codigoCliente << n.emissao << n.periodo << n.observacao << n.nfseNumero
    << n.nfseCodigoVerif << n.cliente << n.documentoCliente << n.enderecoCliente << n.municipioCliente << n.emailCliente
    << n.aVista << n.saldoDemonstrado;
  Escrever(s, n.vencimentos);
  s << static_cast<qint32>(n.itens.size());
  for (const Item& it : n.itens) {
    s << it.codigo << it.descricao << it.unidade << static_cast<qint32>(it.tipo);
    for (const Decimal* d : {&it.quantidade, &it.unitario, &it.total, &it.desconto, &it.unitarioDescontado})
      Escrever(s, *d);
  }
  for (const Decimal* d :
       {&n.valorServico, &n.valorBonif, &n.valorBruto, &n.valorLiquido, &n.recebido, &n.saldoAnterior})
    Escrever(s, *d);
  Escrever(s, n.retidos);
  Escrever(s, n.saldoPorNota);
  Escrever(s, n.impostos);
}

bool Ler(QDataStream& s, Nota& n) {
  // Being at the end before an invoice begins is the normal end of the list. Running out in the
  // middle of one is caught by the status test at the end.
  if (s.atEnd()) return false;
  // The caller reuses one object for all invoices; starting from an empty one keeps the items of
  // the previous invoice from staying in the list.
  n = Nota{};
  s >> n.serie >> n.numero >> n.codigoCliente >> n.emissao >> n.periodo >> n.observacao >> n.nfseNumero >>
      n.nfseCodigoVerif >> n.cliente >> n.documentoCliente >> n.enderecoCliente >> n.municipioCliente >>
      n.emailCliente >> n.aVista >> n.saldoDemonstrado;
  Ler(s, n.vencimentos);
  qint32 itens = 0;
  s >> itens;
  n.itens.reserve(itens);
  for (qint32 i = 0; i < itens && s.status() == QDataStream::Ok; ++i) {
    Item it;
    qint32 tipo = 1;
    s >> it.codigo >> it.descricao >> it.unidade >> tipo;
    // Read through a 32-bit variable because that is the type it was written with.
    it.tipo = tipo;
    for (Decimal* d : {&it.quantidade, &it.unitario, &it.total, &it.desconto, &it.unitarioDescontado}) Ler(s, *d);
    n.itens << it;
  }
  for (Decimal* d : {&n.valorServico, &n.valorBonif, &n.valorBruto, &n.valorLiquido, &n.recebido, &n.saldoAnterior})
    Ler(s, *d);
  Ler(s, n.retidos);
  Ler(s, n.saldoPorNota);
  Ler(s, n.impostos);
  // One test covers the whole invoice, since a failed stream keeps its status through the reads
  // that follow.
  if (s.status() != QDataStream::Ok)
    throw Error(QStringLiteral("Não foi possível ler de volta as notas fiscais guardadas para a impressão."));
  return true;
}

struct RegistroModelo {
  // Runs when the library is loaded, and the destructor withdraws the template when it is
  // unloaded, so the service does not keep a pointer to a function that is gone.
  RegistroModelo() { ReportService::registerTemplate(NomeRelatorio, DesenharPedido); }
  ~RegistroModelo() { ReportService::unregisterTemplate(NomeRelatorio); }
};
const RegistroModelo registroModelo;

}  // namespace

ZuliRRServicoNota::ZuliRRServicoNota(QObject* parent) : TnDMReport(parent) {
  // The print reads the database and writes only files, so the run needs no transaction.
  FNaoCriarTrans = true;
  SetRelatorios({NomeRelatorio});
}

void ZuliRRServicoNota::ConfigurarParametros(TnpqPowerParam& params) {
  TnDMReport::ConfigurarParametros(params);
  // Adds the office parameter at position 0; the ones below continue from 1. Montar copies them to
  // the print data module under that module's own names, so a new parameter here has no effect
  // until it is handed on there.
  AddParamEscritorio(params, 0);
  params.AddParam(
      {.alias = "pSerieNota", .caption = "Série", .kind = TnTipoParam::ntpTexto, .position = 1, .maxLength = 4});
  params.AddParam({.alias = "pNotaInicial", .caption = "Nota Inicial", .kind = TnTipoParam::ntpInteiro, .position = 2});
  params.AddParam({.alias = "pNotaFinal", .caption = "Nota Final", .kind = TnTipoParam::ntpInteiro, .position = 3});
  params.AddParam({.alias = "pDataEmissao",
                   .caption = "Data Emissão",
                   .kind = TnTipoParam::ntpData,
                   .position = 4,
                   .hint = "Usada quando a série e as notas não são informadas"});
  params.AddParam({.alias = "pCodigoCliente",
                   .caption = "Clientes",
                   .kind = TnTipoParam::ntpMultiSelecao,
                   .position = 5,
                   .dictionary = "CODIGOCLIENTE",
                   .lookupClass = "TZuliDCCliente"});
  // The default 0 leaves cancelled invoices out; the value goes unchanged to the print data
  // module, which applies it.
  params.AddParam({.alias = "pExibirCancelada",
                   .caption = "Exibir Cancelada",
                   .kind = TnTipoParam::ntpCombo,
                   .position = 6,
                   .list = "Não=0;Somente sem Complemento=1;Todas=2",
                   .defaultValue = "0",
                   .hint = "Informa se deseja emitir o relatório com as notas canceladas"});
  params.AddParam({.alias = "pListarImpostos",
                   .caption = "Listar Impostos",
                   .kind = TnTipoParam::ntpCombo,
                   .position = 7,
                   .list = "Somente Impostos Abertos=1;Todos Impostos=2;Não=3",
                   .defaultValue = "3"});
  params.AddParam({.alias = "pDataInicial",
                   .caption = "Vencimento Inicial dos Impostos",
                   .kind = TnTipoParam::ntpData,
                   .position = 8});
  params.AddParam(
      {.alias = "pDataFinal", .caption = "Vencimento Final dos Impostos", .kind = TnTipoParam::ntpData, .position = 9});
  params.AddParam({.alias = "pDemonsSaldoAnterior",
                   .caption = "Demonstrar Saldo Anterior",
                   .kind = TnTipoParam::ntpCheck,
                   .position = 10,
                   .defaultValue = "0"});
}

namespace {

// The invoices of a batch the print data read, with their items and the
// taxes of their companies.
QList<ZuliRRServicoNota::Nota> NotasDoLote(TZuliDPDadosImpNotaFiscal& dados) {
  using Item = ZuliRRServicoNota::Item;
  using Linha = ZuliRRServicoNota::Linha;
  using Nota = ZuliRRServicoNota::Nota;
  QList<Nota> notas;
  Dataset& sv = *dados.cdsServico();
  Dataset& itens = *dados.cdsItemsNota();
  Dataset* impostos = dados.cdsImposto();
  // Items and taxes are read once and handed to their invoice by key, in
  // the cursor's order: a scan of every row for every invoice grew with the
  // square of the run.
  QHash<ChaveNota, QList<Item>> itensPorNota;
  for (itens.first(); !itens.eof(); itens.next()) {
    Item it;
    it.codigo = Texto(itens, "CODIGOSERVICOESCRIT");
    it.descricao = Juntar({Texto(itens, "DESCRSERVICOESCRIT"), Texto(itens, "OBSSERVNOTAITEM")}, QStringLiteral(" - "));
    it.unidade = Texto(itens, "UNIDSERVICOESCRIT");
    // A null service type counts as 1, the same default that an item read back from the temporary
    // file starts with.
    it.tipo = itens.field(QStringLiteral("TIPOSERVICO")).isNull()
                  ? 1
                  : static_cast<int>(itens.field(QStringLiteral("TIPOSERVICO")).asInteger());
    it.quantidade = Dec(itens, "QTDADESERVNOTAITEM");
    it.unitario = Dec(itens, "VALORUNITSERVNOTAITEM");
    it.total = Dec(itens, "VALORTOTALSERVNOTAITEM");
    // The key must be formed as in the loop over the invoices, with the series trimmed; a padded
    // series would not find its items. An invoice's items keep the order the cursor gave them.
    itensPorNota[ChaveNota{Texto(itens, "SERIENS"), itens.field(QStringLiteral("NUMERONS")).asInteger()}] << it;
  }
  QHash<QString, QList<Linha>> impostosPorEmpresa;
  // The tax dataset may be absent, and the invoices then simply have no tax lines. The key is the
  // company's code as text, as it is looked up below.
  if (impostos)
    for (impostos->first(); !impostos->eof(); impostos->next())
      impostosPorEmpresa[Texto(*impostos, "CODIGOEMPRESA")]
          << Linha{QStringLiteral("%1 - apuração %2 a %3 - vencimento %4")
                       .arg(Texto(*impostos, "DESCRIMPOSTO"),
                            DataBr(impostos->field(QStringLiteral("DATAINICIALAPURACAO")).asDate()),
                            DataBr(impostos->field(QStringLiteral("DATAFINALAPURACAO")).asDate()),
                            DataBr(impostos->field(QStringLiteral("DATAVCTOIMPOSTO")).asDate())),
                   Dec(*impostos, "VALORIMPOSTO")};
  for (sv.first(); !sv.eof(); sv.next()) {
    const QString serie = Texto(sv, "SERIENS");
    const qint64 numero = sv.field(QStringLiteral("NUMERONS")).asInteger();
    // Two instalments due the same first day come as two rows of one invoice.
    if (!notas.isEmpty() && notas.last().serie == serie && notas.last().numero == numero) {
      // Only the due date is added, as the other columns repeat the invoice already in the list.
      // The comparison is with the last invoice alone, so rows of one invoice must follow one
      // another.
      notas.last().vencimentos << Linha{
          QStringLiteral("Documento %1 - Vencimento %2 - %3")
              .arg(Texto(sv, "NUMERODCTOCR"), DataBr(sv.field(QStringLiteral("DATAVCTOCR")).asDate()),
                   Texto(sv, "DESCRCAIXACONTA")),
          {}};
      continue;
    }
    Nota n;
    n.serie = serie;
    n.numero = numero;
    n.emissao = sv.field(QStringLiteral("DATAEMISSAONS")).asDate();
    n.periodo = Texto(sv, "PERIODONOTA");
    n.observacao = Texto(sv, "OBSERVNOTA");
    n.nfseNumero = Texto(sv, "NFSENUMERO");
    n.nfseCodigoVerif = Texto(sv, "NFSECODIGOVERIF");
    n.codigoCliente = sv.field(QStringLiteral("CODIGOCLIENTE")).asInteger();
    n.cliente = QStringLiteral("%1 - %2").arg(Texto(sv, "CODIGOCLIENTE"), Texto(sv, "RAZAOSOCIALCLIENTE"));
    const QString inscricao = Texto(sv, "INSCRFEDERAL");
    // Inscription type "1" is labelled CPF and any other CNPJ. Without a number the line stays
    // empty, and the layout then skips it.
    if (!inscricao.isEmpty())
      n.documentoCliente =
          (Texto(sv, "TIPOINSCR") == QLatin1String("1") ? QStringLiteral("CPF: ") : QStringLiteral("CNPJ: ")) +
          inscricao;
    n.enderecoCliente =
        Juntar({LogradouroComTipo(Texto(sv, "LOGRADCLIENTE"), Texto(sv, "ENDERECOCLIENTE")),
                Texto(sv, "NUMENDERCLIENTE"), Texto(sv, "COMPLENDERCLIENTE"), Texto(sv, "BAIRROENDERCLIENTE")},
               QStringLiteral(", "));
    n.municipioCliente =
        Juntar({Texto(sv, "NOMEMUNIC") +
                    (Texto(sv, "SIGLAESTADO").isEmpty() ? QString() : QStringLiteral("/") + Texto(sv, "SIGLAESTADO")),
                Texto(sv, "CEPENDERCLIENTE").isEmpty()
                    ? QString()
                    : QStringLiteral("CEP ") + Nutil::FormatarCEP(Texto(sv, "CEPENDERCLIENTE"))},
               QStringLiteral(" - "));
    n.emailCliente = Texto(sv, "EMAILCLIENTE");
    // Everything but 2 counts as a cash sale, which also decides the title and the text printed
    // when there is no due date.
    n.aVista = sv.field(QStringLiteral("VISTAPRAZO")).asInteger() != 2;
    // An invoice without a receivable has no document here. These lines serve as a fallback:
    // Completar replaces them when it finds receivables, and adds each one's value.
    if (!sv.field(QStringLiteral("NUMERODCTOCR")).isNull())
      n.vencimentos << Linha{
          QStringLiteral("Documento %1 - Vencimento %2 - %3")
              .arg(Texto(sv, "NUMERODCTOCR"), DataBr(sv.field(QStringLiteral("DATAVCTOCR")).asDate()),
                   Texto(sv, "DESCRCAIXACONTA")),
          {}};
    n.valorServico = Dec(sv, "VALORSERVICO");
    n.valorBonif = Dec(sv, "VALORBONIF");
    n.valorBruto = Dec(sv, "VALORBRUTO");
    n.valorLiquido = Dec(sv, "VALORLIQUIDO");
    const std::pair<const char*, const char*> retidos[] = {{"IRRF", "VALORIRRF"},     {"PIS", "VALORPIS"},
                                                           {"COFINS", "VALORCOFINS"}, {"CSLL", "VALORCSLL"},
                                                           {"INSS", "VALORINSS"},     {"ISS Retido", "VALORISSRETIDO"}};
    for (const auto& [nome, campo] : retidos)
      if (!Dec(sv, campo).isZero()) n.retidos << Linha{QString::fromUtf8(nome), Dec(sv, campo)};

    n.itens = itensPorNota.value(ChaveNota{serie, numero});
    // The discount per item is not read from the data but worked out, and it needs the invoice's
    // complete list of items.
    ZuliRRServicoNota::RatearDescontos(n.itens);

    // The taxes belong to the company, so two invoices of one company each show the same lines.
    if (const QString empresa = Texto(sv, "CODIGOEMPRESA"); !empresa.isEmpty())
      n.impostos = impostosPorEmpresa.value(empresa);
    notas << n;
  }

  return notas;
}

// What each invoice of the batch received so far and, when asked, the
// client's open balance before the invoice was issued.
void Completar(QList<ZuliRRServicoNota::Nota>& notas, const QString& escritorio, bool saldo,
               TZuliDPDadosImpNotaFiscal& dados) {
  using Linha = ZuliRRServicoNota::Linha;
  using Nota = ZuliRRServicoNota::Nota;
  auto definir = [&](const char* alias, const QString& valor) { dados.Param(QLatin1String(alias)).SetAsString(valor); };
  // What each invoice received so far and, when asked, the client's open
  // balance before the invoice was issued. Receivables and receipts are read
  // per series over the numbers printed, not per invoice: a statement for
  // every invoice made the print of a run many times the run's own time.
  QHash<ChaveNota, QList<Linha>> parcelasPorNota;
  QHash<ChaveNota, QHash<qint64, Decimal>> recebidoPorNota;  // by client
  QHash<QString, std::pair<qint64, qint64>> faixas;          // series -> first and last number
  // Widens one range per series: invoices 12, 10 and 15 of series A give 10 to 15. Numbers in
  // between that are not printed may be read as well, but their rows are never looked up.
  for (const Nota& n : notas) {
    auto f = faixas.find(n.serie);
    if (f == faixas.end())
      faixas.insert(n.serie, {n.numero, n.numero});
    else
      *f = {std::min(f->first, n.numero), std::max(f->second, n.numero)};
  }
  for (auto f = faixas.cbegin(); f != faixas.cend(); ++f) {
    // Both statements take the same four values in this order: office, series, first and last
    // number.
    const QVariantList binds{escritorio.toInt(), f.key(), f->first, f->second};
    // Every receivable of the invoice, each instalment of a split too, by due date.
    const std::unique_ptr<Dataset> parcelas = nDMConexao().ExecuteQueryView(
        QStringLiteral("select cr.SERIENS, cr.NUMERONS, cr.NUMERODCTOCR, cr.DATAVCTOCR, cr.VALORCR,"
                       " cc.DESCRCAIXACONTA from CONTARECEBER cr"
                       " left join CAIXACONTA cc on cc.CODIGOCAIXACONTA = cr.CODIGOCAIXACONTA"
                       " where cr.CODIGOESCRIT = ? and cr.SERIENS = ? and cr.NUMERONS between ? and ?"
                       " order by cr.NUMERONS, cr.DATAVCTOCR, cr.NUMERODCTOCR"),
        binds);
    for (parcelas->first(); !parcelas->eof(); parcelas->next())
      parcelasPorNota[ChaveNota{Texto(*parcelas, "SERIENS"), parcelas->field(QStringLiteral("NUMERONS")).asInteger()}]
          << Linha{QStringLiteral("Documento %1 - Vencimento %2 - %3 - %4")
                       .arg(Texto(*parcelas, "NUMERODCTOCR"),
                            DataBr(parcelas->field(QStringLiteral("DATAVCTOCR")).asDate()),
                            FormatarDecimal(Dec(*parcelas, "VALORCR"), QStringLiteral("#,##0.00")),
                            Texto(*parcelas, "DESCRCAIXACONTA")),
                   {}};
    // What was received of each invoice, its cancelled receivables left out.
    const std::unique_ptr<Dataset> recebidos = nDMConexao().ExecuteQueryView(
        QStringLiteral("select cr.SERIENS, cr.NUMERONS, cr.CODIGOCLIENTE, sum(ra.VALORRCTOCR + ra.DESCONTORCTOCR)"
                       " from CONTARECEBIDA ra join CONTARECEBER cr on cr.CODIGOESCRIT = ra.CODIGOESCRIT"
                       " and cr.NUMERODCTOCR = ra.NUMERODCTOCR"
                       " where cr.CODIGOESCRIT = ? and cr.SERIENS = ? and cr.NUMERONS between ? and ?"
                       " and cr.STATUSCR <> 3 group by cr.SERIENS, cr.NUMERONS, cr.CODIGOCLIENTE"),
        binds);
    for (recebidos->first(); !recebidos->eof(); recebidos->next())
      if (!recebidos->field(3).isNull())
        recebidoPorNota[ChaveNota{recebidos->field(0).asString().trimmed(), recebidos->field(1).asInteger()}]
                       [recebidos->field(2).asInteger()] = recebidos->field(3).asDecimal();
  }
  for (Nota& n : notas) {
    const ChaveNota chave{n.serie, n.numero};
    // The receivables just read replace the lines from NotasDoLote, and are not added to them, so
    // no instalment appears twice.
    if (const auto p = parcelasPorNota.constFind(chave); p != parcelasPorNota.cend()) n.vencimentos = *p;
    // An invoice or client without receipts gives 0, and the received and balance lines are then
    // not printed.
    n.recebido = recebidoPorNota.value(chave).value(n.codigoCliente);
    if (!saldo) continue;
    // The balance depends on client and issue date, so it is asked for each invoice by running the
    // same data module again. That is why the batch had to be copied into notas first.
    definir("pCodigoClienteSaldoAnt", QString::number(n.codigoCliente));
    definir("pDemonsSaldoAnt", QStringLiteral("1"));
    definir("pDemonsSaldoAntInterno", QStringLiteral("1"));
    definir("pDataSaldoAnt", DataBr(n.emissao));
    dados.Executar();
    // Switched off again so that the module's next run, for the following batch, reads invoices
    // and not a balance.
    definir("pDemonsSaldoAnt", QStringLiteral("0"));
    n.saldoDemonstrado = true;
    n.saldoAnterior = dados.cdsSaldoAnterior().field(0).asDecimal();
    Dataset& pn = dados.cdsSaldoAnteriorPorNota();
    for (pn.first(); !pn.eof(); pn.next()) {
      // Series, number and due date may be absent in a balance row; they then print as empty, 0
      // and empty.
      const auto& saldo = pn.Map<zuli::impressao::SaldoPorNota>();
      n.saldoPorNota << Linha{QStringLiteral("Nota %1/%2 - vencimento %3")
                                  .arg(saldo.serie.value_or(QString()))
                                  .arg(saldo.numero.value_or(0))
                                  .arg(DataBr(saldo.vencimento.value_or(QDate()))),
                              saldo.valor};
    }
  }
}

}  // namespace

ZuliRRServicoNota::~ZuliRRServicoNota() = default;

void ZuliRRServicoNota::Executar() {
  TnDMReport::Executar();
  // Cleared first, so a run that fails or finds nothing does not show the count and path of an
  // earlier one.
  FQuantidade = 0;
  FArquivo.clear();
  // The invoices wait in a file of their own, not in memory, while the
  // batches are read: the print holds one batch whatever the run's size.
  FGuardadas = std::make_unique<QTemporaryFile>();
  if (!FGuardadas->open())
    throw Error(QStringLiteral("Não foi possível criar o arquivo temporário da impressão das notas fiscais: %1")
                    .arg(FGuardadas->errorString()));
  // Drops the file however the method ends: after printing, with no invoice found or on an error.
  // DesenharGuardadas refuses to run once it is gone.
  const auto descartar = qScopeGuard([this] { FGuardadas.reset(); });
  {
    QDataStream saida(FGuardadas.get());
    // The inner block ends the data module before the printing starts, so its datasets are not
    // held in memory while the pages are drawn.
    TZuliDPDadosImpNotaFiscal dados;
    dados.DataModuleCreate();
    Montar(dados, [&](const Nota& n) {
      Escrever(saida, n);
      ++FQuantidade;
    });
    // The stream can report success while data still waits in the file's buffer. Flushing shows a
    // full disk here, before a page is drawn.
    if (saida.status() != QDataStream::Ok || !FGuardadas->flush())
      throw Error(QStringLiteral("Não foi possível guardar as notas fiscais para a impressão: %1")
                      .arg(FGuardadas->errorString()));
  }
  // Nothing found is a warning and not an error, and the empty file is not sent to print.
  if (FQuantidade == 0) {
    Msg(TnTipoMensagem::ntMsgAviso, QStringLiteral("Nenhuma nota fiscal encontrada para os parâmetros informados."));
    return;
  }
  ReportRequest pedido;
  pedido.name = NomeRelatorio;
  pedido.params = PegarParametros(NomeRelatorio);
  // Passes this object to the template as a text reference. DesenharPedido recognises the request
  // by this parameter and reads the invoices back from the file.
  pedido.params << qMakePair(QStringLiteral("pReferReport"), HandleFor(this));
  FArquivo = ReportService::current().print(pedido);
  if (!FArquivo.isEmpty())
    Msg(TnTipoMensagem::ntMsgInformacao, QStringLiteral("Nota fiscal gravada em %1").arg(FArquivo));
}

void ZuliRRServicoNota::DesenharDoCadastro(const ReportTable& tabela, QPagedPaintDevice& device) {
  // A fresh report object is made just to hold parameters and run Montar. Office, series and
  // number range are set for each range below; its other parameters are left as created.
  auto relatorio = CriarDMNovoAs<ZuliRRServicoNota>(NomeRelatorio);
  TZuliDPDadosImpNotaFiscal dados;
  dados.DataModuleCreate();
  // The cells are display texts: "1.234" for a number.
  const auto numero = [](QString t) { return t.remove(QLatin1Char('.')).trimmed(); };
  // Consecutive numbers of one office and series are read as one range: one
  // query for a listing of a month's invoices, not one per row.
  struct Faixa {
    QString escritorio, serie;
    qlonglong inicial = 0, final = 0;
  };
  std::vector<Faixa> faixas;
  for (const QStringList& linha : tabela.rows) {
    // Expects office, series and number in the first three cells. Shorter rows and rows whose
    // number is blank or unreadable are passed over.
    if (linha.size() < 3 || numero(linha[2]).isEmpty()) continue;
    bool ok = false;
    const qlonglong n = numero(linha[2]).toLongLong(&ok);
    if (!ok) continue;
    const QString escritorio = numero(linha[0]), serie = linha[1].trimmed();
    // A range grows only by the next number up: 10, 11, 12 and 14 give 10 to 12 and 14 to 14. A
    // listing in descending order therefore gives one range per row, with the same invoices read
    // by more queries.
    if (!faixas.empty() && faixas.back().escritorio == escritorio && faixas.back().serie == serie &&
        faixas.back().final + 1 == n)
      faixas.back().final = n;
    else
      faixas.push_back({escritorio, serie, n, n});
  }
  QList<Nota> notas;
  for (const Faixa& f : faixas) {
    // All ranges share one data module. Each turn sets the four parameters anew, so nothing of the
    // previous range remains in them.
    relatorio->Param(QStringLiteral("pCodigoEscrit")).SetAsString(f.escritorio);
    relatorio->Param(QStringLiteral("pSerieNota")).SetAsString(f.serie);
    relatorio->Param(QStringLiteral("pNotaInicial")).SetAsString(QString::number(f.inicial));
    relatorio->Param(QStringLiteral("pNotaFinal")).SetAsString(QString::number(f.final));
    relatorio->Montar(dados, [&](const Nota& n) { notas << n; });
  }
  if (notas.isEmpty()) throw Error(QStringLiteral("Nenhuma nota fiscal encontrada para os parâmetros informados."));
  Desenhar(relatorio->DadosEscritorio(), notas, device);
}

void ZuliRRServicoNota::DesenharGuardadas(QPagedPaintDevice& device) const {
  if (!FGuardadas) throw Error(QStringLiteral("Nenhuma nota fiscal lida para a impressão."));
  QDataStream entrada(FGuardadas.get());
  // Called before each of the two passes. Moving the file back is not enough, since a stream that
  // has met an end or an error refuses to read until its status is reset.
  const auto voltar = [this, &entrada] {
    FGuardadas->seek(0);
    entrada.resetStatus();
  };
  voltar();
  Desenhar(
      FEscritorio, [&entrada](Nota& n) { return Ler(entrada, n); }, voltar, device);
}

void ZuliRRServicoNota::Montar(TZuliDPDadosImpNotaFiscal& dados, const std::function<void(const Nota&)>& entregar) {
  TnrwReport relatorio(NomeRelatorio);
  relatorio.SetProgresso([this](int count, int) { GetProgresso().SetProgressoTotal(count); });
  GetProgresso().ConfigurarProgressoTotal(4, QStringLiteral("Lendo as notas fiscais"));
  const QString escritorio = Param(QStringLiteral("pCodigoEscrit")).GetAsString();
  // Parameters travel as text between the two modules, which is why numbers and dates are
  // converted before each call. The alias must be one that the data module declares.
  auto definir = [&](const char* alias, const QString& valor) { dados.Param(QLatin1String(alias)).SetAsString(valor); };
  definir("pCodigoEscrit", escritorio);
  definir("pSerie", Param(QStringLiteral("pSerieNota")).GetAsString().trimmed());
  definir("pNotaInicial", Param(QStringLiteral("pNotaInicial")).GetAsString());
  definir("pNotaFinal", Param(QStringLiteral("pNotaFinal")).GetAsString());
  definir("pDataEmissao", Param(QStringLiteral("pDataEmissao")).GetAsString());
  definir("pCodigoCliente", Param(QStringLiteral("pCodigoCliente")).GetAsString());
  definir("pExibirCancelada", Param(QStringLiteral("pExibirCancelada")).GetAsString());
  definir("pListarImpostos", Param(QStringLiteral("pListarImpostos")).GetAsString());
  definir("pDataInicial", Param(QStringLiteral("pDataInicial")).GetAsString());
  definir("pDataFinal", Param(QStringLiteral("pDataFinal")).GetAsString());
  const bool saldo = Param(QStringLiteral("pDemonsSaldoAnterior")).GetAsBoolean();
  // Emptied so that a run without any batch does not keep the office of an earlier run.
  FEscritorio = {};

  // A batch of invoices at a time, each a range of one series' numbers.
  const std::vector<TZuliDPDadosImpNotaFiscal::LoteNotas> lotes = dados.LotesDeNotas(FNotasPorLote);
  for (size_t i = 0; i < lotes.size(); ++i) {
    // The batch limits narrow the filters set above and do not replace them, so client, date and
    // cancelled choices stay in the parameters for each batch.
    definir("pLoteSerie", lotes[i].serie);
    definir("pLoteInicial", QString::number(lotes[i].inicial));
    definir("pLoteFinal", QString::number(lotes[i].final));
    definir("pReferReport", relatorio.Referencia());
    dados.Executar();
    // The report reference is given for the batch reading alone; the balance runs that Completar
    // makes on the same module find it empty.
    definir("pReferReport", QString());
    // The office is taken from the first batch only, as one run has one office. The pointer is
    // tested because the dataset may be absent.
    if (Dataset* e = dados.sdsDadosEscrit(); i == 0 && e && !e->isEmpty()) {
      e->first();
      FEscritorio.nome = Texto(*e, "NOMEESTAB");
      FEscritorio.endereco =
          Juntar({LogradouroComTipo(Texto(*e, "DESCRTIPOLOGRAD"), Texto(*e, "ENDERECOESTAB")),
                  Texto(*e, "NUMENDERESTAB"), Texto(*e, "COMPLENDERESTAB"), Texto(*e, "BAIRROENDERESTAB")},
                 QStringLiteral(", "));
      FEscritorio.municipio =
          Juntar({Texto(*e, "NOMEMUNIC") +
                      (Texto(*e, "SIGLAESTADO").isEmpty() ? QString() : QStringLiteral("/") + Texto(*e, "SIGLAESTADO")),
                  Texto(*e, "CEPENDERESTAB").isEmpty()
                      ? QString()
                      : QStringLiteral("CEP ") + Nutil::FormatarCEP(Texto(*e, "CEPENDERESTAB"))},
                 QStringLiteral(" - "));
      FEscritorio.inscricaoMunicipal = Texto(*e, "INSCRMUNIC");
    }
    QList<Nota> notas = NotasDoLote(dados);
    // Order matters: the batch is copied out, completed and only then delivered, because whoever
    // receives an invoice stores it at once and would not see later changes.
    Completar(notas, escritorio, saldo, dados);
    for (const Nota& n : notas) entregar(n);
  }
  // The module belongs to the caller, who may run another range with it, as DesenharDoCadastro
  // does; leftover batch limits would narrow that reading.
  for (const char* alias : {"pLoteSerie", "pLoteInicial", "pLoteFinal"}) definir(alias, QString());
}

void ZuliRRServicoNota::RatearDescontos(QList<Item>& itens) {
  // The first loop sums deductions and billed items apart and remembers the last billed item,
  // which will absorb the rounding difference. Deductions may be stored with either sign, so their
  // absolute value is taken.
  Decimal deducoes, soma;
  int ultimo = -1;
  for (int i = 0; i < itens.size(); ++i) {
    if (itens[i].deducao()) {
      deducoes += itens[i].total.abs();
    } else {
      soma += itens[i].total;
      ultimo = i;
    }
  }
  Decimal rateado;
  for (int i = 0; i < itens.size(); ++i) {
    Item& it = itens[i];
    if (it.deducao()) continue;
    // Nothing to share when the billed items sum to 0.
    it.desconto = soma.isZero()
                      ? Decimal()
                      : Nutil::RoundValor((deducoes * it.total).divide(soma, 10, Rounding::HalfAwayFromZero), 2);
    rateado += it.desconto;
    // The shares must add up to the deductions exactly. In the example rateado is 9.99 by now,
    // this item's 3.33 included, so the last one becomes 3.33 + 10.00 - 9.99 = 3.34.
    if (i == ultimo && !soma.isZero()) it.desconto = Nutil::RoundValor(it.desconto + deducoes - rateado, 2);
  }
  for (Item& it : itens) {
    if (it.deducao()) continue;
    // A quantity of 0 counts as 1, as the invoice items are stored.
    const Decimal qtde = it.quantidade.isZero() ? Decimal(1) : it.quantidade;
    // Without a discount the stored unit price is kept untouched, with all its decimals. Otherwise
    // 3 units of 100.00 with a discount of 10.00 give 290.00 / 3 = 96.67.
    it.unitarioDescontado = it.desconto.isZero()
                                ? it.unitario
                                : (it.unitario * qtde - it.desconto).divide(qtde, 2, Rounding::HalfAwayFromZero);
  }
}

void ZuliRRServicoNota::Desenhar(const Escritorio& escritorio, const QList<Nota>& notas, QPagedPaintDevice& device) {
  // Turns the list into the kind of source the other overload wants: one function gives the next
  // invoice, another sets the index back to 0 for the second pass.
  qsizetype i = 0;
  Desenhar(
      escritorio,
      [&](Nota& n) {
        if (i >= notas.size()) return false;
        n = notas[i++];
        return true;
      },
      [&i] { i = 0; }, device);
}

void ZuliRRServicoNota::Desenhar(const Escritorio& escritorio, const FonteNotas& proxima,
                                 const std::function<void()>& voltar, QPagedPaintDevice& device) {
  // The same layout serves both passes, so the fonts are measured once and the painting starts
  // with the metrics that the counting used.
  LayoutNota layout(escritorio, device);
  int paginas = 0;
  Nota n;
  while (proxima(n)) paginas += layout.Paginas(n);
  // The first pass has used up the source; without going back, the second would find no invoice
  // and paint an empty page.
  voltar();
  // Even without invoices the painter opens one page, so the total is at least 1.
  layout.Iniciar(std::max(1, paginas));
  while (proxima(n)) layout.Pintar(n);
  // Needed after the last invoice, because a page's text is painted along with its foot.
  layout.Encerrar();
}

// Static initialisation adds the class and its menu entry when the library loads. The name here
// must equal NomeRelatorio, through which DesenharDoCadastro creates the report.
static const ClassRegistrar registro({
    .name = "ZuliRRServicoNota",
    .kind = "RR",
    .create = fabrica<ZuliRRServicoNota>,
    .menus = {{.category = ZuliPkMenu::Relatorios070_Movimentos03_Faturamento02,
               .caption = "Nota Fiscal de Serviço",
               .index = 10,
               .modules = {Modulo::Zuli}}},
});
