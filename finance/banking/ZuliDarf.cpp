#include "ZuliDarf.h"

#include <platform/clock.h>
#include <platform/db.h>
#include <platform/error.h>
#include <platform/params.h>
#include <platform/reports.h>

#include <QMap>
#include <QPagedPaintDevice>
#include <QPainter>
#include <algorithm>

using namespace platform;

namespace {

const QString RelatorioDarf = QStringLiteral("ZuliRRDarf");
const QString ConjuntoDarf = QStringLiteral("cdsDarf");

QList<FieldDef> CamposDebito() {
  const auto s = [](const char* n) { return FieldDef{.name = QString::fromLatin1(n), .size = 100}; };
  const auto t = [](const char* n, FieldType tipo) {
    return FieldDef{.name = QString::fromLatin1(n), .type = tipo, .precision = 18, .scale = 2};
  };
  return {t("CODIGOESCRIT", FieldType::Integer),
          t("CODIGOCLIENTE", FieldType::Integer),
          s("VALOR1NOME"),
          s("VALOR1TELEFONE"),
          t("VALOR2", FieldType::Date),
          s("VALOR3"),
          t("VALOR4", FieldType::Integer),
          t("VARIACAOIMPOSTO", FieldType::Integer),
          s("VALOR5"),
          t("VALOR7", FieldType::Decimal),
          t("VALOR8", FieldType::Decimal),
          t("VALOR9", FieldType::Decimal),
          t("DATAVENCIMENTO", FieldType::Date),
          t("DATAEMISSAO", FieldType::Date),
          s("TEXTOCOMPL1")};
}

QString Texto(const TnpqPowerParam& p, const char* alias) {
  const TnpqParamItem* i = p.ParamUnCheck(QLatin1String(alias));
  return i ? i->GetAsString().trimmed() : QString();
}

void DesenharDarf(const ReportRequest& pedido, QPagedPaintDevice& device) {
  const Dataset* ds = pedido.datasets.value(ConjuntoDarf);
  if (!ds) return;
  QPainter p;
  if (!p.begin(&device)) throw Error(QStringLiteral("Não foi possível iniciar a impressão dos DARF."));
  const QRect area = p.viewport();
  const int linha = area.height() / 30;
  QFont fonte = p.font();
  fonte.setPixelSize(linha / 2);
  p.setFont(fonte);
  for (int r = 0; r < ds->recordCount(); ++r) {
    if (r > 0) device.newPage();
    const auto v = [&](const char* campo) { return ds->valueAt(r, ds->field(QLatin1String(campo)).index()); };
    const auto valor = [&](const char* campo) { return FormatarDecimal(Decimal::fromVariant(v(campo))); };
    const QStringList textos{
        QStringLiteral("DARF - Documento de Arrecadação de Receitas Federais"),
        QStringLiteral("01 Nome / Telefone: %1 / %2").arg(v("NOME").toString(), v("TELEFONE").toString()),
        QStringLiteral("02 Período de Apuração: %1").arg(v("APURACAO").toDate().toString(QStringLiteral("dd/MM/yyyy"))),
        QStringLiteral("03 Número do CPF ou CNPJ: %1").arg(v("INSCRICAO").toString()),
        QStringLiteral("04 Código da Receita: %1").arg(v("RECEITA").toString()),
        QStringLiteral("05 Número de Referência: %1").arg(v("REFERENCIA").toString()),
        QStringLiteral("06 Data de Vencimento: %1")
            .arg(v("VENCIMENTO").toDate().toString(QStringLiteral("dd/MM/yyyy"))),
        QStringLiteral("07 Valor do Principal: %1").arg(valor("PRINCIPAL")),
        QStringLiteral("08 Valor da Multa: %1").arg(valor("MULTA")),
        QStringLiteral("09 Valor dos Juros e/ou Encargos: %1").arg(valor("JURO")),
        QStringLiteral("10 Valor Total: %1").arg(valor("TOTAL")),
        QString(),
        QStringLiteral("O código de barras é emitido pelo programa de cálculo da Receita Federal."),
    };
    for (int i = 0; i < textos.size(); ++i)
      p.drawText(QRect(area.left() + linha, area.top() + linha * (i + 1), area.width() - 2 * linha, linha),
                 Qt::AlignLeft | Qt::AlignVCenter, textos[i]);
  }
  p.end();
}

struct RegistroModelo {
  RegistroModelo() { ReportService::registerTemplate(RelatorioDarf, DesenharDarf); }
  ~RegistroModelo() { ReportService::unregisterTemplate(RelatorioDarf); }
};
const RegistroModelo registroModelo;

}  // namespace

QDate VencimentoDarf(const QDate& apuracao) {
  QDate d(apuracao.year(), apuracao.month(), 1);
  d = d.addMonths(1).addDays(19);
  while (d.dayOfWeek() > 5) d = d.addDays(-1);
  return d;
}

Decimal MultaMoraDarf(const Decimal& principal, const QDate& vencimento, const QDate& pagamento) {
  const qint64 dias = vencimento.isValid() && pagamento.isValid() ? vencimento.daysTo(pagamento) : 0;
  if (dias <= 0) return Decimal();
  static const Decimal porDia = Decimal::fromString(QStringLiteral("0.33"));
  static const Decimal teto = Decimal::fromString(QStringLiteral("20"));
  static const Decimal centesimo = Decimal::fromString(QStringLiteral("0.01"));
  const Decimal percentual = std::min(porDia * Decimal(static_cast<int>(std::min<qint64>(dias, 1000))), teto);
  return Nutil::RoundValor(principal * percentual * centesimo, 2);
}

void TnOrigemDarf::Gerar(const TnpqPowerParam& params) {
  Debitos.setFieldDefs(CamposDebito());
  Debitos.createDataSet();
  Debitos.emptyDataSet();
  QStringList tipos;
  for (int t : Tipos()) tipos << QString::number(t);
  QVariantList binds{params.Param(QStringLiteral("pDataInicial")).GetAsDate(),
                     params.Param(QStringLiteral("pDataFinal")).GetAsDate()};
  QString sql = QStringLiteral(
                    "select n.CODIGOESCRIT, n.CODIGOCLIENTE, n.DATAEMISSAONS, n.SERIENS, n.NUMERONS, i.CODIGOIMPOSTO,"
                    " i.VARIACAOIMPOSTO, i.VALORIMPOSTO, c.RAZAOSOCIALCLIENTE, c.INSCRFEDERAL, c.DDDFONECLIENTE,"
                    " c.NUMEROFONECLIENTE from SERVICONOTAIMPOSTO i"
                    " join SERVICONOTA n on n.CODIGOESCRIT = i.CODIGOESCRIT and n.SERIENS = i.SERIENS"
                    " and n.NUMERONS = i.NUMERONS"
                    " join CLIENTE c on c.CODIGOCLIENTE = n.CODIGOCLIENTE"
                    " where n.DATAEMISSAONS between ? and ? and n.CANCELADANS = '0' and i.VALORIMPOSTO > 0"
                    " and i.TIPOIMPOSTO in (%1)")
                    .arg(tipos.join(QLatin1Char(',')));
  sql += Nutilinclusao::FilterInterval(QStringLiteral("n.CODIGOESCRIT"), Texto(params, "pCodigoEscrit"),
                                       Nutilinclusao::tiNumeric, true, &binds);
  sql += Nutilinclusao::FilterInterval(QStringLiteral("n.CODIGOCLIENTE"), Texto(params, "pCodigoCliente"),
                                       Nutilinclusao::tiNumeric, true, &binds);
  sql += QStringLiteral(" order by n.CODIGOESCRIT, n.CODIGOCLIENTE, n.DATAEMISSAONS, i.CODIGOIMPOSTO, n.NUMERONS");
  const auto q = nDMConexao().ExecuteQueryView(sql, binds);
  // One debt per office, client, month and tax: the withheld values summed.
  struct Debito {
    QVariantList chave;
    QDate apuracao, emissao;
    Decimal valor;
    QString nome, inscricao, telefone, notas;
  };
  QList<Debito> debitos;
  QMap<QString, int> indice;
  for (q->first(); !q->eof(); q->next()) {
    const QDate emissao = q->field(QStringLiteral("DATAEMISSAONS")).asDate();
    const QDate apuracao = QDate(emissao.year(), emissao.month(), 1).addMonths(1).addDays(-1);
    const QVariantList chave{
        q->field(QStringLiteral("CODIGOESCRIT")).value(), q->field(QStringLiteral("CODIGOCLIENTE")).value(), apuracao,
        q->field(QStringLiteral("CODIGOIMPOSTO")).value(), q->field(QStringLiteral("VARIACAOIMPOSTO")).value()};
    QStringList partes;
    for (const QVariant& c : chave) partes << c.toString();
    const QString k = partes.join(QLatin1Char('|'));
    const QString nota = q->field(QStringLiteral("SERIENS")).asString().trimmed() + QLatin1Char('/') +
                         q->field(QStringLiteral("NUMERONS")).asString();
    if (!indice.contains(k)) {
      indice.insert(k, debitos.size());
      debitos.append({chave, apuracao, emissao, Decimal(),
                      q->field(QStringLiteral("RAZAOSOCIALCLIENTE")).asString().trimmed(),
                      q->field(QStringLiteral("INSCRFEDERAL")).asString().trimmed(),
                      (q->field(QStringLiteral("DDDFONECLIENTE")).asString().trimmed() + QLatin1Char(' ') +
                       q->field(QStringLiteral("NUMEROFONECLIENTE")).asString().trimmed())
                          .trimmed(),
                      QString()});
    }
    Debito& d = debitos[indice.value(k)];
    d.valor = d.valor + q->field(QStringLiteral("VALORIMPOSTO")).asDecimal();
    d.notas += (d.notas.isEmpty() ? QStringLiteral("Notas ") : QStringLiteral(", ")) + nota;
  }
  for (const Debito& d : debitos) {
    Debitos.append();
    const auto set = [this](const char* c, const QVariant& v) { Debitos.field(QLatin1String(c)).setValue(v); };
    set("CODIGOESCRIT", d.chave[0]);
    set("CODIGOCLIENTE", d.chave[1]);
    set("VALOR1NOME", d.nome);
    set("VALOR1TELEFONE", d.telefone);
    set("VALOR2", d.apuracao);
    set("VALOR3", d.inscricao);
    set("VALOR4", d.chave[3]);
    set("VARIACAOIMPOSTO", d.chave[4]);
    set("VALOR7", d.valor.toVariant());
    const QDate vencimento = VencimentoDarf(d.apuracao);
    set("VALOR8", MultaMoraDarf(d.valor, vencimento, Clock::current().today()).toVariant());
    set("VALOR9", Decimal().toVariant());
    set("DATAVENCIMENTO", vencimento);
    set("DATAEMISSAO", d.emissao);
    set("TEXTOCOMPL1", d.notas.left(100));
    Debitos.post();
  }
}

std::function<std::unique_ptr<TnSicalc>()> TnSicalc::Fabrica = [] { return std::make_unique<TnSicalcPdf>(); };

void TnSicalcPdf::AddDebito(const TnDadosSicalc& debito) {
  if (debito.CodigoReceita <= 0) throw Error(QStringLiteral("Débito de %1 sem código de receita.").arg(debito.Nome));
  FDebitos.push_back(debito);
}

QString TnSicalcPdf::Executar(const QString&) {
  if (FDebitos.empty()) return {};
  Dataset ds;
  const auto s = [](const char* n) { return FieldDef{.name = QString::fromLatin1(n), .size = 100}; };
  const auto t = [](const char* n, FieldType tipo) {
    return FieldDef{.name = QString::fromLatin1(n), .type = tipo, .precision = 18, .scale = 2};
  };
  ds.setFieldDefs({s("NOME"), s("TELEFONE"), t("APURACAO", FieldType::Date), s("INSCRICAO"),
                   t("RECEITA", FieldType::Integer), s("REFERENCIA"), t("VENCIMENTO", FieldType::Date),
                   t("PRINCIPAL", FieldType::Decimal), t("MULTA", FieldType::Decimal), t("JURO", FieldType::Decimal),
                   t("TOTAL", FieldType::Decimal)});
  ds.createDataSet();
  for (const TnDadosSicalc& d : FDebitos) {
    ds.append();
    ds.field(QStringLiteral("NOME")).setValue(d.Nome);
    ds.field(QStringLiteral("TELEFONE")).setValue(d.Telefone);
    ds.field(QStringLiteral("APURACAO")).setValue(d.PeriodoApuracao);
    ds.field(QStringLiteral("INSCRICAO")).setValue(d.InscricaoFederal);
    ds.field(QStringLiteral("RECEITA")).setValue(d.CodigoReceita);
    ds.field(QStringLiteral("REFERENCIA")).setValue(d.Referencia);
    ds.field(QStringLiteral("VENCIMENTO")).setValue(d.Vencimento);
    ds.field(QStringLiteral("PRINCIPAL")).setValue(d.Principal.toVariant());
    ds.field(QStringLiteral("MULTA")).setValue(d.Multa.toVariant());
    ds.field(QStringLiteral("JURO")).setValue(d.Juro.toVariant());
    ds.field(QStringLiteral("TOTAL")).setValue(d.Total().toVariant());
    ds.post();
  }
  ReportRequest pedido;
  pedido.name = RelatorioDarf;
  pedido.datasets.insert(ConjuntoDarf, &ds);
  pedido.preview = true;
  return ReportService::current().print(pedido);
}

QString ListaImpressorasDarf(const QStringList& impressoras) {
  QStringList itens;
  for (int i = 0; i < impressoras.size(); ++i) {
    const QString nome = impressoras[i].trimmed().toUpper();
    if (nome.contains(QLatin1String("PDFCREATOR")) || nome.contains(QLatin1String("BIO PDF"))) continue;
    itens << impressoras[i] + QLatin1Char('=') + QString::number(i);
  }
  return itens.join(QLatin1Char(';'));
}
