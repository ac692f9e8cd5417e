/*
 * Lists the receipts of a period and prints a signed receipt for each in one of three layouts.
 * Executar fills the grid's dataset, ImprimirResultado asks for the layout, and Imprimir turns the
 * rows into text and sends them to the report service, which calls Desenhar through the templates
 * that RegistroModelos registers at load. Columns travel by position: the select, the field
 * definitions and the Coluna values must keep the same order, or a receipt prints one field in
 * place of another.
 */
#include "ZuliDPGerarReciboDuplicata.h"

#include <platform/db.h>
#include <platform/decimal.h>
#include <platform/dialogs.h>
#include <platform/error.h>
#include <platform/impresso.h>
#include <platform/modules.h>
#include <platform/registry.h>
#include <platform/reports.h>
#include <platform/session.h>
#include <platform/text.h>
#include <platform/titulos_relatorios.h>
#include <platform/parametros_periodo.h>

#include "ZuliPkMenus.h"

#include <QFont>
#include <QColor>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>

using namespace platform;

namespace {

// These names are the link between the parts: the templates are registered under them, Impressoes
// offers them and Imprimir puts one in the request.
const char* const kContinuo = "ZuliRRReciboDuplicataContinuo";
const char* const kGrafico = "ZuliRRReciboDuplicataGrafico";
const char* const kLogotipo = "ZuliRRReciboDuplicataLogotipo";

// Columns of the table handed to the prints, in this order.
enum Coluna {
  // Each value is an index into a row of text, counted from 0: Documento is 2 and Data is 3. A
  // column added in the middle has to be added at the same place in the select and in the field
  // definitions.
  Escrit,
  NomeEscrit,
  Documento,
  Data,
  Recebido,
  Multa,
  Juro,
  Desconto,
  Tarifa,
  Obs,
  Cliente,
  Razao,
  ValorCR,
  // Who received and who paid, as the receipt names them.
  NomeEstab,
  InscrEstab,
  // Start of eight columns that Endereco reads by offset: street type, street, number, complement,
  // district, CEP, city and state. They must stay together and in this order.
  TipoLogradEstab,
  EnderecoEstab,
  NumeroEstab,
  ComplEstab,
  BairroEstab,
  CepEstab,
  MunicEstab,
  UfEstab,
  InscrCliente,
  // The client's address repeats the office's eight-column layout, so the same Endereco serves
  // both; CepCliente, for one, is LogradCliente + 5.
  LogradCliente,
  EnderecoCliente,
  NumeroCliente,
  ComplCliente,
  BairroCliente,
  CepCliente,
  MunicCliente,
  UfCliente
};

// Blank parts take their separator with them: "Centro" and "" joined by ", " give "Centro", with
// no loose comma. When every part is blank the result is empty, which the callers use as the test
// for nothing to print.
QString Juntar(const QStringList& partes, const QString& sep) {
  QStringList cheias;
  for (const QString& p : partes)
    if (!p.trimmed().isEmpty()) cheias << p.trimmed();
  return cheias.join(sep);
}

// "Rua X, 10, sala 2, Centro - Florianópolis/SC - CEP 88010-000".
QString Endereco(const QStringList& r, int tipo) {
  // tipo is the index of the street type and the rest is counted from it. QList::value gives an
  // empty string past the end of a row, so a short row loses parts of the address instead of
  // failing.
  const QString rua = Juntar(
      {LogradouroComTipo(r.value(tipo), r.value(tipo + 1)), r.value(tipo + 2), r.value(tipo + 3), r.value(tipo + 4)},
      QStringLiteral(", "));
  const QString cidade = Juntar({r.value(tipo + 6), r.value(tipo + 7)}, QStringLiteral("/"));
  const QString cep = r.value(tipo + 5).trimmed().isEmpty()
                          ? QString()
                          : QStringLiteral("CEP ") + Nutil::FormatarCEP(r.value(tipo + 5));
  return Juntar({rua, cidade, cep}, QStringLiteral(" - "));
}

// Chosen by the number of digits, punctuation ignored: 11 make a CPF, and any other text that is
// not blank is labelled CNPJ. Blank input gives an empty string, and Desenhar then leaves out the
// separator before it as well.
QString Inscricao(const QString& v) {
  const QString d = Nutil::SoDigitos(v);
  if (d.size() == 11) return QStringLiteral("CPF ") + Nutil::FormatarCPF(v);
  return v.trimmed().isEmpty() ? QString() : QStringLiteral("CNPJ ") + Nutil::FormatarCNPJ(v);
}

// "05/03/2024" becomes "5 de março de 2024". The input must have the dd/MM/yyyy form that Imprimir
// writes; text that is no such date, an empty one included, comes back unchanged.
QString DataPorExtenso(const QString& ddmmyyyy) {
  static const char* const meses[] = {"janeiro", "fevereiro", "março",    "abril",   "maio",     "junho",
                                      "julho",   "agosto",    "setembro", "outubro", "novembro", "dezembro"};
  const QDate d = QDate::fromString(ddmmyyyy, QStringLiteral("dd/MM/yyyy"));
  if (!d.isValid()) return ddmmyyyy;
  return QStringLiteral("%1 de %2 de %3").arg(d.day()).arg(QString::fromUtf8(meses[d.month() - 1])).arg(d.year());
}

QString Valor(const QString& v) { return FormatarDecimal(Decimal::fromString(v), QStringLiteral("#,##0.00")); }

enum class Estilo { Continuo, Grafico, Logotipo };

// One receipt per block, blocks down the page: plain text lines for the
// continuous form, a frame for the graphic one, and the office's name in a
// band over the frame for the one with a logo.
void Desenhar(const ReportRequest& pedido, QPagedPaintDevice& device, Estilo estilo) {
  // Set before the painter begins, so that the first page already has the A4 size and the 12 mm
  // margins.
  device.setPageLayout(
      QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(12, 12, 12, 12), QPageLayout::Millimeter));
  QPainter p(&device);
  const QRect area = p.viewport();
  const int dpi = device.logicalDpiY();
  // Turns millimetres into the device's own dots, so the layout keeps its size at each resolution:
  // at 300 dpi, 5 mm are 59 dots, the fraction dropped.
  const auto mm = [dpi](double v) { return static_cast<int>(v * dpi / 25.4); };
  QFont corpo(QStringLiteral("DejaVu Sans"), 9);
  QFont titulo(QStringLiteral("DejaVu Sans"), 12, QFont::Bold);
  // The continuous form uses a fixed-width face for its body; the title stays in the proportional
  // one.
  if (estilo == Estilo::Continuo) corpo = QFont(QStringLiteral("DejaVu Sans Mono"), 9);
  // Distance from the top of one receipt to the top of the next. Between the margins A4 leaves 273
  // mm, which holds three receipts of 80 mm or two of 95 mm; the logo layout needs the extra room
  // for its band.
  const int altura = mm(estilo == Estilo::Logotipo ? 95 : 80);
  int y = area.top();
  const QList<QStringList> linhas = pedido.tables.isEmpty() ? QList<QStringList>() : pedido.tables.first().rows;
  // With no rows the document still gets a page saying so. The grid's own command and the double
  // click do not reach this point with an empty list, but a direct ImprimirResultado can.
  if (linhas.isEmpty()) {
    p.setFont(titulo);
    p.drawText(QRect(area.left(), y, area.width(), mm(10)), Qt::AlignLeft,
               QStringLiteral("Nenhum recebimento no período."));
    return;
  }
  for (const QStringList& r : linhas) {
    // Tested before anything of the receipt is drawn, so a receipt is never split between two
    // pages.
    if (y + altura > area.bottom()) {
      device.newPage();
      y = area.top();
    }
    // The frame is 5 mm shorter than the distance between receipts, which leaves the gap where the
    // sheet is cut apart or the next frame starts.
    QRect bloco(area.left(), y, area.width(), altura - mm(5));
    int x = bloco.left() + mm(3), linha = bloco.top() + mm(3);
    if (estilo != Estilo::Continuo) p.drawRect(bloco);
    if (estilo == Estilo::Logotipo) {
      QRect faixa(bloco.left(), bloco.top(), bloco.width(), mm(14));
      p.fillRect(faixa, QColor(230, 230, 230));
      p.setFont(QFont(QStringLiteral("DejaVu Sans"), 14, QFont::Bold));
      p.drawText(faixa.adjusted(mm(3), 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, r.value(NomeEscrit));
      // The text starts below the band instead of at the top of the frame; every later line is
      // placed from linha, so this one change moves them all.
      linha = faixa.bottom() + mm(3);
    }
    // The establishment comes from a left join and may be missing, in which case the office's own
    // name is printed and signed.
    const QString emitente = r.value(NomeEstab).trimmed().isEmpty() ? r.value(NomeEscrit) : r.value(NomeEstab);
    // What the client handed over: 1000 received, 20 of fine, 5 of interest and 10 of discount
    // make 1015. The bank fee is not part of it, nor is it printed anywhere on the receipt.
    const Decimal total = Decimal::fromString(r.value(Recebido)) + Decimal::fromString(r.value(Multa)) +
                          Decimal::fromString(r.value(Juro)) - Decimal::fromString(r.value(Desconto));
    const int largura = bloco.width() - mm(6);
    p.setFont(titulo);
    // The document on the left and the amount on the right share one rectangle, so they stand on
    // the same line.
    p.drawText(QRect(x, linha, largura, mm(7)), Qt::AlignLeft,
               QStringLiteral("RECIBO - Documento %1").arg(r.value(Documento)));
    p.drawText(QRect(x, linha, largura, mm(7)), Qt::AlignRight,
               QStringLiteral("R$ %1").arg(FormatarDecimal(total, QStringLiteral("#,##0.00"))));
    linha += mm(8);
    p.setFont(corpo);
    // All six values go in by one arg call, which replaces the markers in a single pass, so a "%1"
    // inside a client's name is printed as it is. The comma before "a importância" is written with
    // or without an address, while the one before the CPF or CNPJ depends on there being a number.
    const QString texto =
        QStringLiteral("Recebemos de %1%2%3 a importância de R$ %4 (%5), referente ao documento %6.")
            .arg(r.value(Razao).trimmed(),
                 Inscricao(r.value(InscrCliente)).isEmpty() ? QString()
                                                            : QStringLiteral(", ") + Inscricao(r.value(InscrCliente)),
                 Endereco(r, LogradCliente).isEmpty() ? QStringLiteral(",")
                                                      : QStringLiteral(", ") + Endereco(r, LogradCliente) + u',',
                 FormatarDecimal(total, QStringLiteral("#,##0.00")), ValorPorExtenso(total), r.value(Documento));
    const QRect corpoTexto(x, linha, largura, mm(15));
    p.drawText(corpoTexto, Qt::AlignLeft | Qt::TextWordWrap, texto);
    // Moves on by the full height of the text box, however few lines the sentence took, so the
    // lines below start at the same place on each receipt.
    linha += mm(15);
    const QStringList textos{
        QStringLiteral("Valor do documento: %1   Recebido: %2   Multa: %3   Juros: %4   Desconto: %5")
            .arg(Valor(r.value(ValorCR)), Valor(r.value(Recebido)), Valor(r.value(Multa)), Valor(r.value(Juro)),
                 Valor(r.value(Desconto))),
        QStringLiteral("Data do recebimento: %1").arg(r.value(Data)),
        r.value(Obs).trimmed().isEmpty() ? QString() : QStringLiteral("Observação: %1").arg(r.value(Obs)),
        QStringLiteral("Emitente: %1%2")
            .arg(emitente, Inscricao(r.value(InscrEstab)).isEmpty()
                               ? QString()
                               : QStringLiteral(" - ") + Inscricao(r.value(InscrEstab))),
        Endereco(r, TipoLogradEstab),
    };
    for (const QString& t : textos) {
      // A missing observation or address takes no space: the lines after it move up.
      if (t.isEmpty()) continue;
      p.drawText(QRect(x, linha, largura, mm(5)), Qt::AlignLeft, t);
      linha += mm(5);
    }
    // Place and date, then the line the office signs on.
    const QString lugar = Juntar({r.value(MunicEstab), r.value(UfEstab)}, QStringLiteral("/"));
    p.drawText(QRect(x, linha, largura, mm(5)), Qt::AlignLeft,
               Juntar({lugar, DataPorExtenso(r.value(Data))}, QStringLiteral(", ")) + u'.');
    // Measured from the bottom of the frame, not from the last text line, so optional lines do not
    // move the signature. In a 75 mm frame the fullest text ends 56 mm down and the signature line
    // lies at 66 mm.
    const int assinatura = bloco.bottom() - mm(9);
    const int meio = bloco.left() + bloco.width() / 2;
    p.drawLine(meio - mm(40), assinatura, meio + mm(40), assinatura);
    p.drawText(QRect(meio - mm(60), assinatura + mm(1), mm(120), mm(5)), Qt::AlignHCenter, emitente);
    y += altura;
  }
}

// Ties the three layouts to the report service for as long as the program's static objects live:
// the constructor registers each template and its title, the destructor removes both.
struct RegistroModelos {
  RegistroModelos() {
    ReportService::registerTemplate(QLatin1String(kContinuo), [](const ReportRequest& r, QPagedPaintDevice& d) {
      Desenhar(r, d, Estilo::Continuo);
    });
    ReportService::registerTemplate(
        QLatin1String(kGrafico), [](const ReportRequest& r, QPagedPaintDevice& d) { Desenhar(r, d, Estilo::Grafico); });
    ReportService::registerTemplate(QLatin1String(kLogotipo), [](const ReportRequest& r, QPagedPaintDevice& d) {
      Desenhar(r, d, Estilo::Logotipo);
    });
    // Names and titles are matched by index, so the two lists must keep the same length and order.
    const QStringList nomes = TZuliDPGerarReciboDuplicata::Impressoes();
    const QStringList titulos = TZuliDPGerarReciboDuplicata::TitulosImpressoes();
    for (int i = 0; i < nomes.size(); ++i) RegistrarTituloRelatorio(nomes[i], titulos[i]);
  }
  ~RegistroModelos() {
    for (const char* n : {kContinuo, kGrafico, kLogotipo}) {
      ReportService::unregisterTemplate(QLatin1String(n));
      RemoverTituloRelatorio(QLatin1String(n));
    }
  }
};
const RegistroModelos registroModelos;

}  // namespace

TZuliDPGerarReciboDuplicata::TZuliDPGerarReciboDuplicata(QObject* parent) : TnDMPowerParamGrid(parent) {
  FNaoCriarTrans = true;
}

// The order counts: ImprimirResultado finds a position among the titles and takes the name at that
// same position here.
QStringList TZuliDPGerarReciboDuplicata::Impressoes() {
  return {QLatin1String(kContinuo), QLatin1String(kGrafico), QLatin1String(kLogotipo)};
}

QStringList TZuliDPGerarReciboDuplicata::TitulosImpressoes() {
  return {QStringLiteral("Recibo Contínuo"), QStringLiteral("Recibo Gráfico"), QStringLiteral("Recibo com Logotipo")};
}

QStringList TZuliDPGerarReciboDuplicata::PegarRelatorios() const { return Impressoes(); }

// The period takes positions 0 and 1, so the office, the documents and the hidden parameter follow
// from 2 on.
void TZuliDPGerarReciboDuplicata::ConfigurarParametros(TnpqPowerParam& params) {
  TnDMPowerParamGrid::ConfigurarParametros(params);
  AddParamsPeriodo(params, 0, 1);
  params.AddParam({.alias = "pCodigoEscrit",
                   .caption = "Escritório",
                   .kind = TnTipoParam::ntpMultiSelecao,
                   .position = 2,
                   .dictionary = "CODIGOESCRIT",
                   .required = true});
  params.AddParam({.alias = "pNumeroDcto",
                   .caption = "Número Documento",
                   .kind = TnTipoParam::ntpTexto,
                   .position = 3,
                   .dictionary = "NUMERODCTOCR"});
  params.AddParam({.alias = "pReferReport", .kind = TnTipoParam::ntpOculto, .position = 4, .visible = false});
}

void TZuliDPGerarReciboDuplicata::DataModuleCreate() {
  TnDMPowerParamGrid::DataModuleCreate();
  SetMsgExibir(true);
  // The office and the period the clerk works in are the ones proposed.
  if (const int escritorio = gCodigoEscrit(); escritorio > 0 && Param("pCodigoEscrit").isEmpty())
    Param("pCodigoEscrit").SetAsInteger(escritorio);
  // Only a blank parameter is filled, so a date that the caller already gave is kept. With no
  // valid active period it stays blank and Executar refuses the run until it is typed.
  if (Param("pDataInicial").isEmpty() && Ntipos::gDataInicialAtivo().isValid())
    Param("pDataInicial").SetAsDate(Ntipos::gDataInicialAtivo());
  if (Param("pDataFinal").isEmpty() && Ntipos::gDataFinalAtivo().isValid())
    Param("pDataFinal").SetAsDate(Ntipos::gDataFinalAtivo());
  SetDBGridReadOnly(true);
  // The order is that of the select in Executar, which fills the fields by position, and of
  // Coluna. The hidden fields cannot be dropped, since Imprimir sends each field of the dataset to
  // the receipt.
  nClientDataSet.setFieldDefs({
      {.name = "CODIGOESCRIT", .type = FieldType::Integer, .label = "Escritório"},
      {.name = "NOMEESCRIT", .type = FieldType::String, .label = "Nome Escritório", .visible = false},
      {.name = "NUMERODCTOCR", .type = FieldType::String, .size = 20, .label = "Número Documento"},
      {.name = "DATARCTOCR", .type = FieldType::Date, .label = "Data Recebimento"},
      {.name = "VALORRCTOCR", .type = FieldType::Decimal, .precision = 18, .scale = 2, .label = "Valor Recebido"},
      {.name = "MULTARCTOCR", .type = FieldType::Decimal, .precision = 18, .scale = 2, .label = "Multa"},
      {.name = "JURORCTOCR", .type = FieldType::Decimal, .precision = 18, .scale = 2, .label = "Juros"},
      {.name = "DESCONTORCTOCR", .type = FieldType::Decimal, .precision = 18, .scale = 2, .label = "Desconto"},
      {.name = "VALORTARIFA", .type = FieldType::Decimal, .precision = 18, .scale = 2, .label = "Tarifa"},
      {.name = "OBSERVRCTO", .type = FieldType::String, .label = "Observação"},
      {.name = "CODIGOCLIENTE", .type = FieldType::Integer, .label = "Cliente"},
      {.name = "RAZAOSOCIALCLIENTE", .type = FieldType::String, .size = 50, .label = "Razão Social"},
      {.name = "VALORCR", .type = FieldType::Decimal, .precision = 18, .scale = 2, .label = "Valor Documento"},
      // What the receipt prints of the office and the client, out of the grid.
      {.name = "NOMEESTAB", .type = FieldType::String, .label = "Razão Social Escritório", .visible = false},
      {.name = "INSCRFEDERALESTAB", .type = FieldType::String, .label = "CNPJ Escritório", .visible = false},
      {.name = "TIPOLOGRADESTAB", .type = FieldType::String, .label = "Tipo Logradouro Escritório", .visible = false},
      {.name = "ENDERECOESTAB", .type = FieldType::String, .label = "Endereço Escritório", .visible = false},
      {.name = "NUMENDERESTAB", .type = FieldType::String, .label = "Número Escritório", .visible = false},
      {.name = "COMPLENDERESTAB", .type = FieldType::String, .label = "Complemento Escritório", .visible = false},
      {.name = "BAIRROENDERESTAB", .type = FieldType::String, .label = "Bairro Escritório", .visible = false},
      {.name = "CEPENDERESTAB", .type = FieldType::String, .label = "CEP Escritório", .visible = false},
      {.name = "MUNICESTAB", .type = FieldType::String, .label = "Município Escritório", .visible = false},
      {.name = "UFESTAB", .type = FieldType::String, .label = "UF Escritório", .visible = false},
      {.name = "INSCRFEDERAL", .type = FieldType::String, .label = "CNPJ/CPF Cliente", .visible = false},
      {.name = "LOGRADCLIENTE", .type = FieldType::String, .label = "Tipo Logradouro Cliente", .visible = false},
      {.name = "ENDERECOCLIENTE", .type = FieldType::String, .label = "Endereço Cliente", .visible = false},
      {.name = "NUMENDERCLIENTE", .type = FieldType::String, .label = "Número Cliente", .visible = false},
      {.name = "COMPLENDERCLIENTE", .type = FieldType::String, .label = "Complemento Cliente", .visible = false},
      {.name = "BAIRROENDERCLIENTE", .type = FieldType::String, .label = "Bairro Cliente", .visible = false},
      {.name = "CEPENDERCLIENTE", .type = FieldType::String, .label = "CEP Cliente", .visible = false},
      {.name = "MUNICCLIENTE", .type = FieldType::String, .label = "Município Cliente", .visible = false},
      {.name = "UFCLIENTE", .type = FieldType::String, .label = "UF Cliente", .visible = false},
  });
  nClientDataSet.createDataSet();
  // On the desk the receipts listed are printed from here, as --answer does headless.
  AddAcaoGrade({QStringLiteral("Imprimir Recibos"), QStringLiteral("Imprime os recibos listados"),
                QStringLiteral("Ctrl+P"), [this] {
                  // From the command an empty list is an error that tells the user what to do
                  // first; the double click on the grid just ignores it.
                  if (nClientDataSet.isEmpty())
                    throw Error(QStringLiteral("Nenhum recebimento listado: informe o período e clique em Executar."));
                  ImprimirResultado();
                }});
}

void TZuliDPGerarReciboDuplicata::Executar() {
  TnDMPowerParamGrid::Executar();
  const QDate inicio = Param("pDataInicial").GetAsDate(), fim = Param("pDataFinal").GetAsDate();
  // A period of one day, with both dates equal, is accepted, and the between below includes both
  // ends.
  if (!inicio.isValid() || !fim.isValid() || inicio > fim)
    throw EnParam(QStringLiteral("pDataInicial"), QStringLiteral("Período inválido: informe a Data Inicial e a Data"
                                                                 " Final, a inicial antes da final."));
  // The values follow the question marks of the statement: first the two dates, then what the
  // office filter adds, then the documents. A condition added to the text must add its values at
  // the same point in this list.
  QVariantList binds{inicio, fim};
  // The receivable and the client are required, so a receipt without either is not listed. The
  // office, its establishment, the street type and the cities come by left join: when one is
  // missing the receipt is listed all the same, with those columns null.
  QString sql = QStringLiteral(
      "select CRA.CODIGOESCRIT, E.NOMEESCRIT, CRA.NUMERODCTOCR, CRA.DATARCTOCR, CRA.VALORRCTOCR, CRA.MULTARCTOCR,"
      " CRA.JURORCTOCR, CRA.DESCONTORCTOCR, CRA.VALORTARIFA, CRA.OBSERVRCTO, CL.CODIGOCLIENTE,"
      " CL.RAZAOSOCIALCLIENTE, CRE.VALORCR,"
      " ES.NOMEESTAB, ES.INSCRFEDERAL, TL.DESCRTIPOLOGRAD, ES.ENDERECOESTAB, ES.NUMENDERESTAB, ES.COMPLENDERESTAB,"
      " ES.BAIRROENDERESTAB, ES.CEPENDERESTAB, ME.NOMEMUNIC, ES.SIGLAESTADO,"
      " CL.INSCRFEDERAL, CL.LOGRADCLIENTE, CL.ENDERECOCLIENTE, CL.NUMENDERCLIENTE, CL.COMPLENDERCLIENTE,"
      " CL.BAIRROENDERCLIENTE, CL.CEPENDERCLIENTE, MC.NOMEMUNIC, CL.SIGLAESTADO"
      " from CONTARECEBIDA CRA"
      " join CONTARECEBER CRE on CRA.CODIGOESCRIT = CRE.CODIGOESCRIT and CRA.NUMERODCTOCR = CRE.NUMERODCTOCR"
      " join CLIENTE CL on CRE.CODIGOCLIENTE = CL.CODIGOCLIENTE"
      " left join ESCRITORIO E on E.CODIGOESCRIT = CRA.CODIGOESCRIT"
      " left join ESTAB ES on ES.CODIGOEMPRESA = E.CODIGOEMPRESA and ES.CODIGOESTAB = E.CODIGOESTAB"
      " left join TIPOLOGRADOURO TL on TL.CODIGOTIPOLOGRAD = ES.CODIGOTIPOLOGRAD"
      " left join MUNICIPIO ME on ME.SIGLAESTADO = ES.SIGLAESTADO and ME.CODIGOMUNIC = ES.CODIGOMUNIC"
      " left join MUNICIPIO MC on MC.SIGLAESTADO = CL.SIGLAESTADO and MC.CODIGOMUNIC = CL.CODIGOMUNIC"
      " where CRA.DATARCTOCR between ? and ?");
  const QString escritorios = Param("pCodigoEscrit").GetAsString();
  if (escritorios.trimmed().isEmpty())
    throw EnParam(QStringLiteral("pCodigoEscrit"), QStringLiteral("Informe o Escritório."));
  sql += Nutilinclusao::FilterInterval(QStringLiteral("CRA.CODIGOESCRIT"), escritorios, Nutilinclusao::tiNumeric, true,
                                       &binds);
  // The documents as typed, each one bound.
  QStringList documentos;
  for (const QString& d : Param("pNumeroDcto").GetAsString().split(QLatin1Char(';')))
    if (!d.trimmed().isEmpty()) documentos << d.trimmed();
  // "123; 456" adds "in (?, ?)" and two values. A blank parameter, or one holding only semicolons,
  // adds no condition and lists the documents of the whole period.
  if (!documentos.isEmpty()) {
    QStringList marcas;
    for (const QString& d : documentos) {
      marcas << QStringLiteral("?");
      binds << d;
    }
    sql += QStringLiteral(" and CRA.NUMERODCTOCR in (%1)").arg(marcas.join(QStringLiteral(", ")));
  }
  sql += QStringLiteral(" order by CRA.CODIGOESCRIT, CL.CODIGOCLIENTE, CRA.NUMERODCTOCR, CRA.DATARCTOCR");
  std::unique_ptr<Dataset> q = nDMConexao().ExecuteQueryView(sql, binds);
  Dataset& ds = nClientDataSet;
  ds.emptyDataSet();
  for (q->first(); !q->eof(); q->next()) {
    ds.append();
    // Copied by position, not by name: the select has two columns called NOMEMUNIC, and also
    // repeats INSCRFEDERAL and SIGLAESTADO, for the office and for the client.
    for (int i = 0; i < q->fieldCount() && i < ds.fieldCount(); ++i) ds.field(i).setValue(q->field(i).value());
    ds.post();
    // Checked after the row is posted, so cancelling leaves a list of whole rows up to that point,
    // which can still be printed.
    if (Cancelado()) break;
  }
  // The rows just loaded become the dataset's starting state instead of standing as insertions.
  ds.mergeChangeLog();
  ds.first();
}

void TZuliDPGerarReciboDuplicata::nDBGridDblClick() {
  if (!nClientDataSet.isEmpty()) ImprimirResultado();
}

QString TZuliDPGerarReciboDuplicata::ImprimirResultado() {
  const QStringList titulos = TitulosImpressoes();
  QString escolha;
  // Closing the question without choosing is no error: nothing is printed and the empty result
  // says so.
  if (!Dialogs::current().nInputQueryListBox(QStringLiteral("Recibos"), titulos, escolha)) return {};
  int indice = titulos.indexOf(escolha);
  if (indice < 0) {
    // The answer may also be the position counted from 1: "2" gives index 1, "Recibo Gráfico".
    // "0", "4" or an unknown title leaves the index negative and raises the error below.
    bool ok = false;
    const int n = escolha.trimmed().toInt(&ok);
    if (ok && n >= 1 && n <= titulos.size()) indice = n - 1;
  }
  if (indice < 0) throw ERelatorioNaoGravado(QStringLiteral("Impressão \"%1\" não existe.").arg(escolha));
  return Imprimir(Impressoes().at(indice));
}

// Reads the rows by index, so printing does not move the grid's cursor. Every row listed is
// printed, not just the one under the cursor.
QString TZuliDPGerarReciboDuplicata::Imprimir(const QString& relatorio) {
  const Dataset& ds = nClientDataSet;
  ReportTable tabela;
  tabela.title = QStringLiteral("Recibos");
  for (int linha = 0; linha < ds.recordCount(); ++linha) {
    QStringList r;
    for (int c = 0; c < ds.fieldCount(); ++c) {
      const QVariant v = ds.valueAt(linha, c);
      // The text forms are those Desenhar reads back: dates as dd/MM/yyyy for DataPorExtenso, and
      // amounts as plain decimals for Decimal::fromString, a null one becoming "0" so that it can
      // enter the total.
      if (ds.field(c).def().type == FieldType::Date)
        r << v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
      else if (ds.field(c).def().type == FieldType::Decimal)
        r << (v.isNull() ? QStringLiteral("0") : Decimal::fromVariant(v).toString());
      else
        r << v.toString();
    }
    tabela.rows << r;
  }
  // A name outside Impressoes keeps the general title "Recibos"; the name itself goes to the
  // report service unchecked.
  const int indice = Impressoes().indexOf(relatorio);
  if (indice >= 0) tabela.title = TitulosImpressoes().at(indice);
  ReportRequest pedido;
  // The service finds the layout by this name, so it must be one that RegistroModelos registered.
  pedido.name = relatorio;
  pedido.tables << tabela;
  pedido.preview = true;
  return ReportService::current().print(pedido);
}

// Makes the process known by its name and puts it in the finance menu, for the Zuli module only.
static const ClassRegistrar registro{{
    .name = "TZuliDPGerarReciboDuplicata",
    .kind = "DP",
    .create = fabrica<TZuliDPGerarReciboDuplicata>,
    .menus = {{.category = ZuliPkMenu::Movimentos02_Financeiro03,
               .caption = "Gerar Recibo das Contas Recebidas",
               .index = 22,
               .imageIndex = 0,
               .modules = {Modulo::Zuli}}},
}};
