/*
 * Prints boletos as A4 pages and gathers the texts that go on them. ImprimirBoletos packs the
 * caller's dataset and the values common to the run into a report request; the template registered
 * here as RelatorioBoleto then draws one page per row, with the payer's receipt above the bank's
 * slip and its barcode. Values common to the run travel as string parameters, while those of each
 * boleto come from the row's columns. PegarDadosEscrit, MontarEndereco and InstrucoesDaConta
 * prepare office, address and instruction texts for callers.
 */
#include <platform/finance/boleto_impressao.h>

#include <platform/decimal.h>
#include <platform/db.h>
#include <platform/error.h>
#include <platform/impresso.h>
#include <platform/text.h>

#include <QFont>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>

using namespace platform;

namespace zuli::boleto {

// The page drawing looks these columns up by name, mostly through Txt, which gives blank for an
// unknown name. A column renamed here alone would thus print empty, with no error.
QList<FieldDef> CamposInformBoleto() {
  // Sets no type, so text columns depend on the default type of FieldDef.
  const auto s = [](const char* n, int tam) { return FieldDef{.name = QString::fromLatin1(n), .size = tam}; };
  const auto t = [](const char* n, FieldType tipo) {
    return FieldDef{.name = QString::fromLatin1(n), .type = tipo, .precision = 18, .scale = 2};
  };
  return {t("DataDocumento", FieldType::Date),
          s("NumeroDcto", 50),
          t("DataVencimento", FieldType::Date),
          t("ValorDocumento", FieldType::Decimal),
          s("Sacado", 100),
          s("InscrFederalSacado", 18),
          s("LogradSacado", 20),
          s("EnderSacado", 100),
          s("NumEnderSacado", 10),
          s("ComplEnderSacado", 50),
          s("BairroEnderSacado", 50),
          s("CepEnderSacado", 10),
          s("EstadoSacado", 2),
          s("MunicSacado", 100),
          s("LinhaDigitavel", 55),
          s("CodigoBarra", 44),
          s("NossoNumero", 25),
          s("NomeEscritorio", 100),
          s("InscrFederalCedente", 20),
          s("DigitaoCobranca", 20),
          s("SerieNS", 20),
          t("NumeroNS", FieldType::Integer),
          s("Carteira", 25),
          t("DDDSacado", FieldType::Integer),
          t("FoneSacado", FieldType::LargeInt),
          s("ConvenioBescTRX", 20),
          t("CodigoClienteTxt", FieldType::Integer),
          s("NfseNumero", 25),
          s("EnderEscritorio", 200)};
}

// Encodes digits as Interleaved 2 of 5 and returns element widths in modules, bar first and then
// alternating with spaces. Digits go in pairs, the first carried by five bars and the second by
// the five spaces between them. A 44-digit code gives 4 + 220 + 3 = 227 elements, 405 modules
// wide.
QVector<int> ModulosI25(const QString& digitos) {
  // Indexed by digit; a '1' marks a wide element, and each pattern has exactly two, so every digit
  // takes 9 modules.
  static const char* padroes[] = {"00110", "10001", "01001", "11000", "00101",
                                  "10100", "01100", "00011", "10010", "01010"};
  // An odd count would leave the last digit without a partner. The empty result makes DesenharI25
  // draw nothing.
  if (digitos.isEmpty() || digitos.size() % 2 != 0) return {};
  for (const QChar c : digitos)
    if (!c.isDigit()) return {};
  QVector<int> m{1, 1, 1, 1};  // start: bar, space, bar, space, all narrow
  // For the pair "10", digit 1 (10001) sets the bars and digit 0 (00110) the spaces, giving
  // 3,1,1,1,1,3,1,3,3,1.
  for (int i = 0; i < digitos.size(); i += 2) {
    const char* barras = padroes[digitos[i].digitValue()];
    const char* espacos = padroes[digitos[i + 1].digitValue()];
    for (int k = 0; k < 5; ++k) {
      m << (barras[k] == '1' ? 3 : 1);
      m << (espacos[k] == '1' ? 3 : 1);
    }
  }
  m << 3 << 1 << 1;  // stop: wide bar, narrow space, narrow bar
  return m;
}

// Stretches the code to fill the whole width of area, so the quiet zones must be left outside it
// by the caller. At 103 mm, 405 modules come to about 0.25 mm each.
void DesenharI25(QPainter& p, const QRectF& area, const QString& digitos) {
  const QVector<int> m = ModulosI25(digitos);
  if (m.isEmpty()) return;
  int total = 0;
  for (const int w : m) total += w;
  const double unidade = area.width() / total;
  double x = area.left();
  // The pen is switched off because an outline would widen the bars and narrow the spaces. Save
  // and restore give the caller its own pen back, which later boxes and text need.
  p.save();
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::black);
  for (int i = 0; i < m.size(); ++i) {
    const double w = m[i] * unidade;
    // Even positions are bars; odd ones are spaces and only move x forward.
    if (i % 2 == 0) p.drawRect(QRectF(x, area.top(), w, area.height()));
    x += w;
  }
  p.restore();
}

QString Txt(const Dataset& ds, const char* campo) {
  const Field* f = ds.findField(QLatin1String(campo));
  return f && !f->isNull() ? f->asString().trimmed() : QString();
}
// An absent column counts as null, but a blank text does not, unlike the empty result Txt gives
// for it.
bool Nulo(const Dataset& ds, const char* campo) {
  const Field* f = ds.findField(QLatin1String(campo));
  return !f || f->isNull();
}
// Blank parts are dropped before joining, so no separator is left dangling: "Rua A", "" and
// "Centro" with ", " give "Rua A, Centro". Calls can be nested, since an inner join with nothing
// in it yields an empty part.
QString Juntar(const QStringList& partes, const QString& sep) {
  QStringList cheias;
  for (const QString& p : partes)
    if (!p.trimmed().isEmpty()) cheias << p.trimmed();
  return cheias.join(sep);
}

namespace {

QString DataBr(const Field& f) { return f.isNull() ? QString() : f.asDate().toString(QStringLiteral("dd/MM/yyyy")); }

// The check digit printed beside the bank's code (modulo 11 of its three digits).
QString BancoComDigito(int banco) {
  // Padding keeps the three index reads valid for low codes, as 1 becomes "001".
  const QString b = QString::number(banco).rightJustified(3, u'0');
  int soma = 0, peso = 2;
  for (int i = 2; i >= 0; --i) {
    // Weights run 2, 3, 4 from the right. For 341 the sum is 1*2 + 4*3 + 3*4 = 26, the remainder 4
    // and the digit 7, so "341-7".
    soma += b[i].digitValue() * peso;
    peso = peso == 9 ? 2 : peso + 1;
  }
  // Remainders 0 and 1 give 11 and 10, which have no single digit and print as 0: 104 sums to 12,
  // remainder 1, hence "104-0".
  const int r = 11 - soma % 11;
  return b + QLatin1Char('-') + (r >= 10 ? QStringLiteral("0") : QString::number(r));
}

// Draws the current row of a dataset on the current page. It keeps only references, so the painter
// must already be active on the device and both must outlive it.
class PaginaBoleto {
 public:
  PaginaBoleto(QPainter& p, QPagedPaintDevice& device) : P(p), D(device) {
    // Device units per millimetre, about 11.8 at 300 dpi. Every offset and height below is
    // multiplied by it, vertical ones included, so the layout counts on equal resolution on both
    // axes.
    mm = D.logicalDpiX() / 25.4;
    rotulo = QFont(QStringLiteral("DejaVu Sans"), 5);
    valor = QFont(QStringLiteral("DejaVu Sans"), 8);
    negrito = QFont(QStringLiteral("DejaVu Sans"), 9, QFont::Bold);
    grande = QFont(QStringLiteral("DejaVu Sans"), 11, QFont::Bold);
  }

  // Works down the page with y as a running top edge; each block adds its own height, so a changed
  // height shifts all that follows. As laid out, the barcode ends 166 mm down, within the 277 mm
  // that A4 leaves between its margins.
  void desenhar(const Dataset& r, const ReportRequest& pedido) {
    const int banco = pedido.param(QStringLiteral("pBanco")).toInt();
    const QString bancoDv = BancoComDigito(banco);
    const QString nomeBanco = pedido.param(QStringLiteral("pNomeBanco"));
    const QString agenciaCodigo = pedido.param(QStringLiteral("pAgenciaCodigo"));
    const QString valorDoc =
        FormatarDecimal(r.field(QStringLiteral("ValorDocumento")).asDecimal(), QStringLiteral("#,##0.00"));
    const QString cedente = Juntar({Txt(r, "NomeEscritorio"), Txt(r, "InscrFederalCedente")}, QStringLiteral(" - "));
    const QString sacado = Juntar({Txt(r, "Sacado"), Txt(r, "InscrFederalSacado")}, QStringLiteral(" - "));
    // Street and number are joined by a space first, so the commas fall only between street,
    // complement and district.
    const QString enderSacado = Juntar(
        {Juntar({platform::LogradouroComTipo(Txt(r, "LogradSacado"), Txt(r, "EnderSacado")), Txt(r, "NumEnderSacado")},
                " "),
         Txt(r, "ComplEnderSacado"), Txt(r, "BairroEnderSacado")},
        QStringLiteral(", "));
    const QString municSacado = Juntar(
        {Nutil::FormatarCEP(Txt(r, "CepEnderSacado")), Juntar({Txt(r, "MunicSacado"), Txt(r, "EstadoSacado")}, "/")},
        " - ");
    const double w = D.width();
    // Must equal the box height used in campos, or the rows would overlap or leave gaps.
    const double linha = 8 * mm;

    // The payer's receipt.
    double y = 0;
    cabecalho(y, bancoDv, nomeBanco, QStringLiteral("Recibo do Pagador"));
    // The heading's rule lies 8.5 mm below its top, so 9 mm clears it.
    y += 9 * mm;
    campos(y, {{0, 0.6, "Beneficiário", cedente},
               {0.6, 0.8, "Agência/Código Beneficiário", agenciaCodigo},
               {0.8, 1, "Vencimento", DataBr(r.field(QStringLiteral("DataVencimento")))}});
    y += linha;
    campos(y, {{0, 0.6, "Endereço do Beneficiário", Txt(r, "EnderEscritorio")},
               {0.6, 0.8, "Nosso Número", Txt(r, "NossoNumero")},
               {0.8, 1, "Valor do Documento", valorDoc}});
    y += linha;
    campos(y, {{0, 0.6, "Pagador", sacado},
               {0.6, 0.8, "Número do Documento", Txt(r, "NumeroDcto")},
               {0.8, 1, "Carteira", Txt(r, "Carteira")}});
    y += linha + 4 * mm;
    // The dashes mark where the receipt is cut off; the solid pen used for the box outlines comes
    // back right after.
    P.setPen(QPen(Qt::black, 0.2 * mm, Qt::DashLine));
    P.drawLine(QPointF(0, y), QPointF(w, y));
    P.setPen(QPen(Qt::black, 0.2 * mm));
    y += 6 * mm;

    // The bank's slip.
    cabecalho(y, bancoDv, nomeBanco, Txt(r, "LinhaDigitavel"));
    y += 9 * mm;
    campos(y, {{0, 0.8, "Local de Pagamento", "Pagável em qualquer banco até o vencimento"},
               {0.8, 1, "Vencimento", DataBr(r.field(QStringLiteral("DataVencimento")))}});
    y += linha;
    campos(y, {{0, 0.8, "Beneficiário", cedente}, {0.8, 1, "Agência/Código Beneficiário", agenciaCodigo}});
    y += linha;
    campos(y, {{0, 0.8, "Endereço do Beneficiário", Txt(r, "EnderEscritorio")},
               {0.8, 1, "Nosso Número", Txt(r, "NossoNumero")}});
    y += linha;
    campos(y, {{0, 0.16, "Data do Documento", DataBr(r.field(QStringLiteral("DataDocumento")))},
               {0.16, 0.36, "Número do Documento", Txt(r, "NumeroDcto")},
               {0.36, 0.48, "Espécie Doc.", "DS"},
               {0.48, 0.56, "Aceite", "N"},
               {0.56, 0.68, "Carteira", Txt(r, "Carteira")},
               {0.68, 0.8, "Espécie", "R$"},
               {0.8, 1, "(=) Valor do Documento", valorDoc}});
    y += linha;
    // Undoes the newline join made in ImprimirBoletos. An instruction that itself holds a newline
    // takes two lines here.
    const QStringList instrucoes = pedido.param(QStringLiteral("pInstrucoes")).split(u'\n', Qt::SkipEmptyParts);
    const double alturaInstr = 5 * linha;
    P.drawRect(QRectF(0, y, 0.8 * w, alturaInstr));
    P.drawRect(QRectF(0.8 * w, y, 0.2 * w, alturaInstr));
    texto(QRectF(0.5 * mm, y, 0.8 * w, 3 * mm), rotulo,
          QStringLiteral("Instruções (texto de responsabilidade do beneficiário)"));
    // Eight lines are what the 40 mm box holds: the eighth starts at 35.5 mm and ends at 39.5 mm,
    // and a ninth would start at the border. Further instructions are not printed.
    for (int i = 0; i < instrucoes.size() && i < 8; ++i)
      texto(QRectF(1 * mm, y + (4 + 4.5 * i) * mm, 0.78 * w, 4 * mm), valor, instrucoes[i]);
    const char* totais[] = {"(-) Desconto/Abatimento", "(+) Mora/Multa", "(=) Valor Cobrado"};
    // Only the captions are drawn, one every 8 mm, leaving the space under them blank.
    for (int i = 0; i < 3; ++i)
      texto(QRectF(0.8 * w + 0.5 * mm, y + i * linha, 0.2 * w, 3 * mm), rotulo, QString::fromUtf8(totais[i]));
    y += alturaInstr;
    P.drawRect(QRectF(0, y, w, 3 * linha));
    texto(QRectF(0.5 * mm, y, w, 3 * mm), rotulo, QStringLiteral("Pagador"));
    texto(QRectF(1 * mm, y + 3.5 * mm, w, 4 * mm), valor, sacado);
    texto(QRectF(1 * mm, y + 8 * mm, w, 4 * mm), valor, enderSacado);
    texto(QRectF(1 * mm, y + 12.5 * mm, w, 4 * mm), valor, municSacado);
    y += 3 * linha + 1 * mm;
    texto(QRectF(0.6 * w, y, 0.4 * w, 3 * mm), rotulo, QStringLiteral("Autenticação mecânica - Ficha de Compensação"),
          Qt::AlignRight);
    y += 4 * mm;
    // FEBRABAN's barcode: 103 mm by 13 mm, with quiet zones on both sides.
    const QString barra = Txt(r, "CodigoBarra");
    // Starting 5 mm in keeps the left quiet zone. Without a code the rest of the slip is still
    // printed.
    if (!barra.isEmpty()) DesenharI25(P, QRectF(5 * mm, y, 103 * mm, 13 * mm), barra);
  }

 private:
  // de and ate are fractions of the page width, so 0.6 to 0.8 on a 190 mm line spans 114 to 152
  // mm. The caption is a bare pointer read as UTF-8, meant for string literals.
  struct Campo {
    double de, ate;
    const char* rotulo;
    QString valor;
  };

  // Sets the font on each call, so no drawing step depends on the font left by another.
  void texto(const QRectF& r, const QFont& f, const QString& t, Qt::Alignment a = Qt::AlignLeft) {
    P.setFont(f);
    P.drawText(r, a | Qt::AlignVCenter | Qt::TextSingleLine, t);
  }

  // Draws one row of boxes, each with a 3 mm caption strip over a 5 mm value strip, together the 8
  // mm height. It outlines with the current pen and sets none itself.
  void campos(double y, const QList<Campo>& lista) {
    const double w = D.width(), h = 8 * mm;
    for (const Campo& c : lista) {
      const QRectF r(c.de * w, y, (c.ate - c.de) * w, h);
      P.drawRect(r);
      texto(QRectF(r.left() + 0.5 * mm, y, r.width() - mm, 3 * mm), rotulo, QString::fromUtf8(c.rotulo));
      // Measured with the device's own metrics, so the cut with an ellipsis matches what is
      // printed; the width leaves half a millimetre free on each side.
      const QString v = QFontMetricsF(valor, &D).elidedText(c.valor, Qt::ElideRight, r.width() - mm);
      texto(QRectF(r.left() + 0.5 * mm, y + 3 * mm, r.width() - mm, 5 * mm), valor, v,
            c.de >= 0.8 ? Qt::AlignRight : Qt::AlignLeft);
    }
  }

  // Splits the line into bank name (up to 0.25 of the width), bank code (0.25 to 0.37) and
  // right-hand text (from 0.39). It leaves the 0.2 mm solid pen set, which the boxes drawn next
  // rely on.
  void cabecalho(double y, const QString& bancoDv, const QString& nome, const QString& direita) {
    const double w = D.width();
    texto(QRectF(0, y, 0.25 * w, 8 * mm), negrito, nome);
    texto(QRectF(0.25 * w, y, 0.12 * w, 8 * mm), grande, bancoDv, Qt::AlignHCenter);
    // The digitable line in the largest type that fits beside the bank's code.
    QFont f = direita.size() > 30 ? grande : negrito;
    const double largura = 0.61 * w;
    // Shrinks in half-point steps until the text fits or reaches 6 points; that floor also
    // guarantees the loop ends. f is a copy, so the shared fonts keep their size.
    while (f.pointSizeF() > 6 && QFontMetricsF(f, &D).horizontalAdvance(direita) > largura)
      f.setPointSizeF(f.pointSizeF() - 0.5);
    texto(QRectF(0.39 * w, y, largura, 8 * mm), f, direita, Qt::AlignRight);
    P.setPen(QPen(Qt::black, 0.4 * mm));
    P.drawLine(QPointF(0, y + 8.5 * mm), QPointF(w, y + 8.5 * mm));
    P.setPen(QPen(Qt::black, 0.2 * mm));
  }

  QPainter& P;
  QPagedPaintDevice& D;
  double mm = 1;
  QFont rotulo, valor, negrito, grande;
};

// The template the report service runs for RelatorioBoleto. A missing or empty dataset raises an
// error before the device is touched, so no blank page comes out.
void DesenharBoletos(const ReportRequest& pedido, QPagedPaintDevice& device) {
  const Dataset* ds = pedido.datasets.value(ConjuntoBoletos);
  if (!ds || ds->isEmpty()) throw Error(QStringLiteral("Nenhum boleto para imprimir."));
  // Set before the painter begins, so the first page already has this size and these margins.
  device.setPageLayout(
      QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter));
  QPainter painter;
  if (!painter.begin(&device)) throw Error(QStringLiteral("Não foi possível iniciar a impressão dos boletos."));
  painter.setPen(QPen(Qt::black, device.logicalDpiX() / 25.4 * 0.2));
  // A cursor of its own: the rows stay where the caller left them.
  Dataset& linhas = const_cast<Dataset&>(*ds);
  // Remembers the caller's row, because the loop below moves the cursor of the caller's own
  // dataset to its end.
  const Bookmark marca = linhas.bookmark();
  bool primeira = true;
  for (linhas.first(); !linhas.eof(); linhas.next()) {
    // The break comes before every boleto but the first, so the output has no blank page at either
    // end.
    if (!primeira) device.newPage();
    primeira = false;
    PaginaBoleto(painter, device).desenhar(linhas, pedido);
  }
  if (marca) linhas.gotoBookmark(marca);
  painter.end();
}

// Ties the template's registration to an object's lifetime: the static instance below registers it
// during static initialisation and removes it at shutdown. Nothing refers to that instance by
// name, yet without it the service would not know RelatorioBoleto from here.
struct RegistroModelo {
  RegistroModelo() { ReportService::registerTemplate(RelatorioBoleto, DesenharBoletos); }
  ~RegistroModelo() { ReportService::unregisterTemplate(RelatorioBoleto); }
};
const RegistroModelo registroModelo;

}  // namespace

// Reads an office's name, tax registration and address. The office code doubles as the key in
// PESSOAFINANCEIRO. The establishment and that person are inner joins, so an office lacking either
// yields no row and comes back with only Codigo set; the address tables are left joins and may be
// missing.
TnDadosEscrit PegarDadosEscrit(int escritorio) {
  const auto q = nDMConexao().ExecuteQueryView(
      QStringLiteral("select P.NOME, ES.INSCRFEDERAL, EN.CODIGOENDERECO, TL.DSTIPOLOGRADORO, L.NOMELOGRADORO,"
                     " PE.NRENDERECO, PE.COMPLEMENTO, B.NOMEBAIRRO, M.NOMEMUNIC, M.SIGLAESTADO, EN.CEP,"
                     " TLE.DESCRTIPOLOGRAD as TIPOESTAB, ES.ENDERECOESTAB, ES.NUMENDERESTAB, ES.COMPLENDERESTAB,"
                     " ES.BAIRROENDERESTAB, ME.NOMEMUNIC as MUNICESTAB, ES.SIGLAESTADO as ESTADOESTAB,"
                     " ES.CEPENDERESTAB"
                     " from ESCRITORIO E"
                     " join ESTAB ES on ES.CODIGOEMPRESA = E.CODIGOEMPRESA and ES.CODIGOESTAB = E.CODIGOESTAB"
                     " left join TIPOLOGRADOURO TLE on TLE.CODIGOTIPOLOGRAD = ES.CODIGOTIPOLOGRAD"
                     " left join MUNICIPIO ME on ME.CODIGOMUNIC = ES.CODIGOMUNIC and ME.SIGLAESTADO = ES.SIGLAESTADO"
                     " join PESSOAFINANCEIRO P on P.CODIGOPESSOAFIN = E.CODIGOESCRIT"
                     " left join PESSOAENDERECO PE on PE.CODIGOPESSOAFIN = P.CODIGOPESSOAFIN and PE.PADRAO = 1"
                     " left join ENDERECO EN on EN.CODIGOENDERECO = PE.CODIGOENDERECO"
                     " left join MUNICIPIO M on M.CODIGOMUNICIPIO = EN.CODIGOMUNICIPIO"
                     " left join TIPOLOGRADORO TL on TL.CODIGOTIPOLOGRADORO = EN.CODIGOTIPOLOGRADORO"
                     " left join LOGRADORO L on L.CODIGOLOGRADORO = EN.CODIGOLOGRADORO"
                     " left join BAIRRO B on B.CODIGOBAIRRO = EN.CODIGOBAIRRO"
                     " where E.CODIGOESCRIT = ?"),
      {escritorio});
  TnDadosEscrit d;
  d.Codigo = escritorio;
  if (q->isEmpty()) return d;
  // Should several addresses be marked as default, only the first row returned is used.
  q->first();
  d.Nome = Txt(*q, "NOME");
  d.InscricaoFederal = Txt(*q, "INSCRFEDERAL");
  // Decided by the linked address record, not by its texts: an office with a linked but blank
  // address keeps it and does not fall back to the establishment's.
  d.TemEndereco = !Nulo(*q, "CODIGOENDERECO");
  d.EnderecoTipoLogradouro = Txt(*q, "DSTIPOLOGRADORO");
  d.EnderecoLogradouro = Txt(*q, "NOMELOGRADORO");
  d.EnderecoNumero = Txt(*q, "NRENDERECO");
  d.EnderecoComplemento = Txt(*q, "COMPLEMENTO");
  d.EnderecoBairro = Txt(*q, "NOMEBAIRRO");
  d.Municipio = Txt(*q, "NOMEMUNIC");
  d.Estado = Txt(*q, "SIGLAESTADO");
  d.Cep = Txt(*q, "CEP");
  // An office without a default address of its own is at its establishment's,
  // the address its remittances already carry.
  if (!d.TemEndereco && !Txt(*q, "ENDERECOESTAB").isEmpty()) {
    // Needed because MontarEndereco returns nothing while this is false. The address fields are
    // then replaced as a set, blanks included, so parts of two addresses never mix.
    d.TemEndereco = true;
    d.EnderecoTipoLogradouro = Txt(*q, "TIPOESTAB");
    d.EnderecoLogradouro = Txt(*q, "ENDERECOESTAB");
    d.EnderecoNumero = Txt(*q, "NUMENDERESTAB");
    d.EnderecoComplemento = Txt(*q, "COMPLENDERESTAB");
    d.EnderecoBairro = Txt(*q, "BAIRROENDERESTAB");
    d.Municipio = Txt(*q, "MUNICESTAB");
    d.Estado = Txt(*q, "ESTADOESTAB");
    d.Cep = Txt(*q, "CEPENDERESTAB");
  }
  return d;
}

// Builds at most three lines, for protest, fine and interest in that order, leaving out any whose
// value is zero. cc must be on the account's row and have both rate columns, as the row read by
// LerContaBoleto does.
QStringList InstrucoesDaConta(const Dataset& cc, int protesto) {
  QStringList instrucoes;
  if (protesto > 0) instrucoes << QStringLiteral("Protestar após %1 dias do vencimento.").arg(protesto);
  const Decimal multa = cc.field(QStringLiteral("TAXAMULTACONTA")).asDecimal();
  const Decimal juro = cc.field(QStringLiteral("TAXAJUROCONTA")).asDecimal();
  if (!multa.isZero())
    instrucoes << QStringLiteral("Após o vencimento cobrar multa de %1%.").arg(FormatarDecimal(multa));
  if (!juro.isZero())
    instrucoes << QStringLiteral("Após o vencimento cobrar juros de %1% ao mês.").arg(FormatarDecimal(juro));
  return instrucoes;
}

// Entry point for printing. The parameter names must match those the page drawing asks for, and
// the numeric bank code travels as text and is parsed back there.
QString ImprimirBoletos(const Dataset& boletos, int banco, const QString& nomeBanco, const QString& agenciaCodigo,
                        const QStringList& instrucoes) {
  ReportRequest pedido;
  pedido.name = RelatorioBoleto;
  pedido.params = {{QStringLiteral("pBanco"), QString::number(banco)},
                   {QStringLiteral("pNomeBanco"), nomeBanco},
                   {QStringLiteral("pAgenciaCodigo"), agenciaCodigo},
                   {QStringLiteral("pInstrucoes"), instrucoes.join(u'\n')}};
  // Passes the address, not a copy: boletos must stay alive while the request is in use, and its
  // cursor is moved during drawing and then put back.
  pedido.datasets.insert(ConjuntoBoletos, &boletos);
  pedido.preview = true;
  return ReportService::current().print(pedido);
}

}  // namespace zuli::boleto

// Gives the address on one line, such as "Rua A 10, Centro - Curitiba/PR" when there is no CEP, or
// an empty string when TemEndereco is false.
QString TnDadosEscrit::MontarEndereco() const {
  using zuli::boleto::Juntar;
  if (!TemEndereco) return {};
  const QString rua = Juntar(
      {platform::LogradouroComTipo(EnderecoTipoLogradouro, EnderecoLogradouro), EnderecoNumero, EnderecoComplemento},
      QStringLiteral(" "));
  const QString local = Juntar({Municipio, Estado}, QStringLiteral("/"));
  // The label is added only when there is a code; otherwise Juntar would see "CEP" as a filled
  // part and print it alone.
  const QString cep = Cep.trimmed().isEmpty() ? QString() : QStringLiteral("CEP ") + Nutil::FormatarCEP(Cep);
  return Juntar({Juntar({rua, EnderecoBairro}, QStringLiteral(", ")), local, cep}, QStringLiteral(" - "));
}
