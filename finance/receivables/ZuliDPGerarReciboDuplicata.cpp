#include "ZuliDPGerarReciboDuplicata.h"

#include <platform/db.h>
#include <platform/decimal.h>
#include <platform/dialogs.h>
#include <platform/error.h>
#include <platform/modules.h>
#include <platform/registry.h>
#include <platform/reports.h>

#include "ZuliPkMenus.h"

#include <QFont>
#include <QColor>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>

using namespace platform;

namespace {

const char* const kContinuo = "ZuliRRReciboDuplicataContinuo";
const char* const kGrafico = "ZuliRRReciboDuplicataGrafico";
const char* const kLogotipo = "ZuliRRReciboDuplicataLogotipo";

// Columns of the table handed to the prints, in this order.
enum Coluna {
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
  ValorCR
};

QString Valor(const QString& v) { return FormatarDecimal(Decimal::fromString(v), QStringLiteral("#,##0.00")); }

enum class Estilo { Continuo, Grafico, Logotipo };

// One receipt per block, blocks down the page: plain text lines for the
// continuous form, a frame for the graphic one, and the office's name in a
// band over the frame for the one with a logo.
void Desenhar(const ReportRequest& pedido, QPagedPaintDevice& device, Estilo estilo) {
  device.setPageLayout(
      QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(12, 12, 12, 12), QPageLayout::Millimeter));
  QPainter p(&device);
  const QRect area = p.viewport();
  const int dpi = device.logicalDpiY();
  const auto mm = [dpi](double v) { return static_cast<int>(v * dpi / 25.4); };
  QFont corpo(QStringLiteral("DejaVu Sans"), 9);
  QFont titulo(QStringLiteral("DejaVu Sans"), 12, QFont::Bold);
  if (estilo == Estilo::Continuo) corpo = QFont(QStringLiteral("DejaVu Sans Mono"), 9);
  const int altura = mm(estilo == Estilo::Logotipo ? 85 : 70);
  int y = area.top();
  const QList<QStringList> linhas = pedido.tables.isEmpty() ? QList<QStringList>() : pedido.tables.first().rows;
  if (linhas.isEmpty()) {
    p.setFont(titulo);
    p.drawText(QRect(area.left(), y, area.width(), mm(10)), Qt::AlignLeft,
               QStringLiteral("Nenhum recebimento no período."));
    return;
  }
  for (const QStringList& r : linhas) {
    if (y + altura > area.bottom()) {
      device.newPage();
      y = area.top();
    }
    QRect bloco(area.left(), y, area.width(), altura - mm(5));
    int x = bloco.left() + mm(3), linha = bloco.top() + mm(3);
    if (estilo != Estilo::Continuo) p.drawRect(bloco);
    if (estilo == Estilo::Logotipo) {
      QRect faixa(bloco.left(), bloco.top(), bloco.width(), mm(14));
      p.fillRect(faixa, QColor(230, 230, 230));
      p.setFont(QFont(QStringLiteral("DejaVu Sans"), 14, QFont::Bold));
      p.drawText(faixa.adjusted(mm(3), 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, r.value(NomeEscrit));
      linha = faixa.bottom() + mm(3);
    }
    p.setFont(titulo);
    p.drawText(QRect(x, linha, bloco.width() - mm(6), mm(7)), Qt::AlignLeft,
               QStringLiteral("RECIBO - Documento %1").arg(r.value(Documento)));
    linha += mm(8);
    p.setFont(corpo);
    const QStringList textos{
        QStringLiteral("Escritório: %1 - %2").arg(r.value(Escrit), r.value(NomeEscrit)),
        QStringLiteral("Cliente: %1 - %2").arg(r.value(Cliente), r.value(Razao)),
        QStringLiteral("Data do recebimento: %1").arg(r.value(Data)),
        QStringLiteral("Valor do documento: %1").arg(Valor(r.value(ValorCR))),
        QStringLiteral("Valor recebido: %1   Multa: %2   Juros: %3")
            .arg(Valor(r.value(Recebido)), Valor(r.value(Multa)), Valor(r.value(Juro))),
        QStringLiteral("Desconto: %1   Tarifa: %2").arg(Valor(r.value(Desconto)), Valor(r.value(Tarifa))),
        QStringLiteral("Observação: %1").arg(r.value(Obs)),
    };
    for (const QString& t : textos) {
      p.drawText(QRect(x, linha, bloco.width() - mm(6), mm(5)), Qt::AlignLeft, t);
      linha += mm(5);
    }
    y += altura;
  }
}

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
  }
  ~RegistroModelos() {
    for (const char* n : {kContinuo, kGrafico, kLogotipo}) ReportService::unregisterTemplate(QLatin1String(n));
  }
};
const RegistroModelos registroModelos;

}  // namespace

TZuliDPGerarReciboDuplicata::TZuliDPGerarReciboDuplicata(QObject* parent) : TnDMPowerParamGrid(parent) {
  FNaoCriarTrans = true;
}

QStringList TZuliDPGerarReciboDuplicata::Impressoes() {
  return {QLatin1String(kContinuo), QLatin1String(kGrafico), QLatin1String(kLogotipo)};
}

QStringList TZuliDPGerarReciboDuplicata::TitulosImpressoes() {
  return {QStringLiteral("Recibo Contínuo"), QStringLiteral("Recibo Gráfico"), QStringLiteral("Recibo com Logotipo")};
}

QStringList TZuliDPGerarReciboDuplicata::PegarRelatorios() const { return Impressoes(); }

void TZuliDPGerarReciboDuplicata::ConfigurarParametros(TnpqPowerParam& params) {
  TnDMPowerParamGrid::ConfigurarParametros(params);
  params.AddParam({.alias = "pDataInicial",
                   .caption = "Data Inicial",
                   .kind = TnTipoParam::ntpData,
                   .position = 0,
                   .dictionary = "DICDATA",
                   .required = true});
  params.AddParam({.alias = "pDataFinal",
                   .caption = "Data Final",
                   .kind = TnTipoParam::ntpData,
                   .position = 1,
                   .dictionary = "DICDATA",
                   .required = true});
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
  SetDBGridReadOnly(true);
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
  });
  nClientDataSet.createDataSet();
}

void TZuliDPGerarReciboDuplicata::Executar() {
  TnDMPowerParamGrid::Executar();
  const QDate inicio = Param("pDataInicial").GetAsDate(), fim = Param("pDataFinal").GetAsDate();
  if (!inicio.isValid() || !fim.isValid() || inicio > fim)
    throw EnParam(QStringLiteral("pDataInicial"), QStringLiteral("Período inválido: informe a Data Inicial e a Data"
                                                                 " Final, a inicial antes da final."));
  QVariantList binds{inicio, fim};
  QString sql = QStringLiteral(
      "select CRA.CODIGOESCRIT, E.NOMEESCRIT, CRA.NUMERODCTOCR, CRA.DATARCTOCR, CRA.VALORRCTOCR, CRA.MULTARCTOCR,"
      " CRA.JURORCTOCR, CRA.DESCONTORCTOCR, CRA.VALORTARIFA, CRA.OBSERVRCTO, CL.CODIGOCLIENTE,"
      " CL.RAZAOSOCIALCLIENTE, CRE.VALORCR from CONTARECEBIDA CRA"
      " join CONTARECEBER CRE on CRA.CODIGOESCRIT = CRE.CODIGOESCRIT and CRA.NUMERODCTOCR = CRE.NUMERODCTOCR"
      " join CLIENTE CL on CRE.CODIGOCLIENTE = CL.CODIGOCLIENTE"
      " left join ESCRITORIO E on E.CODIGOESCRIT = CRA.CODIGOESCRIT"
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
    for (int i = 0; i < q->fieldCount() && i < ds.fieldCount(); ++i) ds.field(i).setValue(q->field(i).value());
    ds.post();
    if (Cancelado()) break;
  }
  ds.mergeChangeLog();
  ds.first();
}

QString TZuliDPGerarReciboDuplicata::ImprimirResultado() {
  const QStringList titulos = TitulosImpressoes();
  QString escolha;
  if (!Dialogs::current().nInputQueryListBox(QStringLiteral("Recibos"), titulos, escolha)) return {};
  int indice = titulos.indexOf(escolha);
  if (indice < 0) {
    bool ok = false;
    const int n = escolha.trimmed().toInt(&ok);
    if (ok && n >= 1 && n <= titulos.size()) indice = n - 1;
  }
  if (indice < 0) throw ERelatorioNaoGravado(QStringLiteral("Impressão \"%1\" não existe.").arg(escolha));
  return Imprimir(Impressoes().at(indice));
}

QString TZuliDPGerarReciboDuplicata::Imprimir(const QString& relatorio) {
  const Dataset& ds = nClientDataSet;
  ReportTable tabela;
  tabela.title = QStringLiteral("Recibos");
  for (int linha = 0; linha < ds.recordCount(); ++linha) {
    QStringList r;
    for (int c = 0; c < ds.fieldCount(); ++c) {
      const QVariant v = ds.valueAt(linha, c);
      if (ds.field(c).def().type == FieldType::Date)
        r << v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
      else if (ds.field(c).def().type == FieldType::Decimal)
        r << (v.isNull() ? QStringLiteral("0") : Decimal::fromVariant(v).toString());
      else
        r << v.toString();
    }
    tabela.rows << r;
  }
  const int indice = Impressoes().indexOf(relatorio);
  if (indice >= 0) tabela.title = TitulosImpressoes().at(indice);
  ReportRequest pedido;
  pedido.name = relatorio;
  pedido.tables << tabela;
  pedido.preview = true;
  return ReportService::current().print(pedido);
}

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
