/*
 * Numbers an office's receivables for one cash account and builds the rows a pre-printed boleto is
 * filled from. Executar reads the parameters, loads the account, runs the query from MontarSelecao
 * and, title by title, decides whether to keep the number or take the next one, which Numerar
 * stores. Each accepted title becomes a row of cdsInformBoleto. DepoisExecutareFecharTransacao
 * runs after the numbers are saved and prints only when no report called the process. FReport, set
 * early in Executar, decides both where messages go and who prints.
 */
#include "ZuliDPGerarBoleto.h"

#include <platform/finance/boleto_conta.h>
#include "ZuliSelecaoBoleto.h"
#include "ZuliPkMenus.h"

#include <platform/db.h>
#include <platform/error.h>
#include <platform/handles.h>
#include <platform/messages.h>
#include <platform/modules.h>
#include <platform/registry.h>
#include <platform/reports.h>
#include <platform/text.h>

#include <QSet>

using namespace platform;
using namespace zuli;

namespace {

// No page layout of its own: the generic one, titled by the process.
const QString RelatorioPreImpresso = QStringLiteral("TZuliDPGerarBoleto");

// An absent column, a null and a blank text all come back as an empty string, so callers need a
// single isEmpty() test.
QString Txt(const Dataset& ds, const char* campo) {
  const Field* f = ds.findField(QLatin1String(campo));
  return f && !f->isNull() ? f->asString().trimmed() : QString();
}

// Names here must match the ones Executar sets row by row, and the columns IndiceDaOrdem sorts on.
// The typed helper gives one precision and scale to dates and integers too; they matter for the
// decimal.
QList<FieldDef> CamposPreImpresso() {
  const auto s = [](const char* n, int tam) { return FieldDef{.name = QString::fromLatin1(n), .size = tam}; };
  const auto t = [](const char* n, FieldType tipo) {
    return FieldDef{.name = QString::fromLatin1(n), .type = tipo, .precision = 18, .scale = 2};
  };
  return {t("DataDocumento", FieldType::Date),
          s("NumeroDcto", 15),
          t("DataVencimento", FieldType::Date),
          t("ValorDocumento", FieldType::Decimal),
          s("Sacado", 50),
          s("InscrFederalSacado", 18),
          s("LogradSacado", 4),
          s("EnderSacado", 40),
          s("NumEnderSacado", 5),
          s("ComplEnderSacado", 20),
          s("BairroEnderSacado", 30),
          s("CepEnderSacado", 10),
          s("EstadoSacado", 2),
          s("NomeMunicSacado", 35),
          s("SerieNS", 20),
          t("NumeroNS", FieldType::Integer),
          t("NossoNumero", FieldType::LargeInt)};
}

}  // namespace

// The structure is created once per object; Executar then only empties the rows, so it can run
// again on the same dataset.
TZuliDPGerarBoleto::TZuliDPGerarBoleto() {
  cdsInformBoleto.setFieldDefs(CamposPreImpresso());
  cdsInformBoleto.createDataSet();
}

TZuliDPGerarBoleto::~TZuliDPGerarBoleto() = default;

void TZuliDPGerarBoleto::ConfigurarParametros(TnpqPowerParam& params) {
  TnDMPowerParam::ConfigurarParametros(params);
  DeclararParametros(params);
}

void TZuliDPGerarBoleto::DeclararParametros(TnpqPowerParam& params) {
  const selecao_boleto::Adicionar add = selecao_boleto::EmSequencia(params);
  const auto oculto = [&](const char* alias) {
    add({.alias = QString::fromLatin1(alias), .kind = TnTipoParam::ntpOculto});
  };
  selecao_boleto::ParametrosEscritorioConta(add);
  selecao_boleto::ParametrosNota(add);
  selecao_boleto::ParametrosDocumento(add);
  // 0 stands for "no number" on a receivable: every title would get it.
  add({.alias = "pNossoNumero",
       .caption = "Primeiro Nosso Número",
       .kind = TnTipoParam::ntpInteiro,
       .required = true,
       .rangeMin = 1,
       .rangeMax = qint64(9999999999LL)});
  add(selecao_boleto::ParametroProtesto());
  // The values are the case labels in MontarSelecao and also choose the final index in Executar,
  // so the three change together. A blank choice reads as 0 and adds no order by.
  add({.alias = "pOrdem",
       .caption = "Ordenar",
       .kind = TnTipoParam::ntpCombo,
       .list = "Cliente=1;Data Emissão=2;Data Vencimento=3;Número Documento=4"});
  // Not shown to the user. Executar takes pRelatorioProcesso as the handle of the calling report
  // and reads a blank pBoletoGrafico or pBoletoPreImpresso as 1.
  oculto("pRelatorioProcesso");
  oculto("pNossoNumeroInicial");
  oculto("pNossoNumeroFinal");
  oculto("pBoletoGrafico");
  oculto("pBoletoPreImpresso");
  oculto("pBancoValidar");
}

// The same text stands in the menu entry registered at the end of this file; keep the two equal.
QString TZuliDPGerarBoleto::PegarVerificaSelecao() const {
  return QStringLiteral("DATAMOVFIN_MAIORIGUAL;DATAMOVFIN_MENORIGUAL");
}

// A parameter that was not declared reads like a blank one, so optional filters need no separate
// test.
QString TZuliDPGerarBoleto::Texto(const char* alias) const {
  const TnpqParamItem* i = npqPowerParam.ParamUnCheck(QLatin1String(alias));
  return i ? i->GetAsString().trimmed() : QString();
}

void TZuliDPGerarBoleto::Mensagem(TnTipoMensagem tipo, const QString& texto) {
  if (FReport)
    FReport->MsgMensagem(tipo, texto);
  else
    Msg(tipo, texto);
}

// The counter holds the last number given, and 0 means none yet. With pNossoNumero = 500 the first
// call returns 500 and the second 501. A double holds whole numbers of this size exactly, since
// the parameter stops at 9999999999.
double TZuliDPGerarBoleto::PegarProximoNossoNumero() {
  if (FNossoNumeroCtrl == 0) {
    bool ok = false;
    const qint64 n = Texto("pNossoNumero").toLongLong(&ok);
    if (!ok || n <= 0) throw Error(Vdconsts::text("ZuliSPreImpressoSemNumero"));
    FNossoNumeroCtrl = static_cast<double>(n);
  } else {
    FNossoNumeroCtrl += 1;
  }
  return FNossoNumeroCtrl;
}

// Each "?" takes its value by position, so binds must grow in the order the text does: the office,
// the common filters, then the document range. The order by comes last because no condition may
// follow it. It also decides which title gets which number, as Executar numbers in query order.
QString TZuliDPGerarBoleto::MontarSelecao(QVariantList& binds) const {
  QString sql = selecao_boleto::SelecaoTitulos(QString(), QString());
  binds << FCodigoEscrit.toInt();
  selecao_boleto::FiltrosComuns(
      sql, binds, [this](const char* a) { return Texto(a); }, FCodigoCaixaConta.toInt());
  const auto cond = [&](const char* alias, const char* trecho) {
    const QString v = Texto(alias);
    if (v.isEmpty()) return;
    sql += QLatin1String(trecho);
    binds << v;
  };
  cond("pNumeroDctoInicial", " and contrec.NUMERODCTOCR >= ?");
  cond("pNumeroDctoFinal", " and contrec.NUMERODCTOCR <= ?");
  switch (Texto("pOrdem").toInt()) {
    case 1:
      sql += QStringLiteral(" order by contrec.CODIGOCLIENTE");
      break;
    case 2:
      sql += QStringLiteral(" order by contrec.DATAEMISSAOCR");
      break;
    case 3:
      sql += QStringLiteral(" order by contrec.DATAVCTOCR");
      break;
    case 4:
      sql += QStringLiteral(" order by contrec.SERIENS, contrec.NUMERONS");
      break;
    default:
      break;
  }
  return sql;
}

// A number the cash account already carries on another receivable would let
// the bank's return post a receipt to the wrong one.
void TZuliDPGerarBoleto::Numerar(const QString& documento, qint64 numero, const QVariant& barra) {
  const int conta = FCodigoCaixaConta.toInt();
  const int escrit = FCodigoEscrit.toInt();
  // The title itself is left out of the search, so writing back a number it already holds passes.
  // If document 12 is to get 500 and document 15 holds 500 on this account, the error names both
  // and nothing is updated for 12.
  if (numero > 0) {
    const QVariant outro = nDMSQLDataSet().PegarValorCampo(
        QStringLiteral("CONTARECEBER"), QStringLiteral("NUMERODCTOCR"),
        QStringLiteral("CODIGOCAIXACONTA = ? and NOSSONUMERO = ? and not (CODIGOESCRIT = ? and NUMERODCTOCR = ?)"),
        {conta, numero, escrit, documento});
    if (outro.isValid() && !outro.isNull())
      throw Error(Vdconsts::text("ZuliSPreImpressoNumeroUsado", QString::number(numero), documento,
                                 outro.toString().trimmed(), FCodigoCaixaConta));
  }
  // Zero is stored as null, never as 0. The account is written with the number because a number
  // has meaning only within its account.
  nDMConexao().ExecuteDirect(
      QStringLiteral("update CONTARECEBER set NOSSONUMERO = ?, CODIGOBARRA = ?, CODIGOCAIXACONTA = ?"
                     " where CODIGOESCRIT = ? and NUMERODCTOCR = ?"),
      {numero > 0 ? QVariant(numero) : QVariant(), barra, conta, escrit, documento});
}

void TZuliDPGerarBoleto::Executar() {
  TnDMPowerParam::Executar();
  // Anything that is not a whole number, blank included, counts as key 1.
  const auto chave = [this](const char* a) {
    bool ok = false;
    const int v = Texto(a).toInt(&ok);
    return ok ? v : 1;
  };
  FCodigoEscrit = Texto("pCodigoEscrit");
  FCodigoCaixaConta = Texto("pCodigoCaixaConta");
  const QString referencia = Texto("pRelatorioProcesso");
  FReport = referencia.isEmpty() || referencia == QLatin1String("0") ? nullptr : FromHandle<TnrwReport>(referencia);
  const int chaveGrafico = chave("pBoletoGrafico");
  const int chavePreImpresso = chave("pBoletoPreImpresso");
  FArquivo.clear();
  if (FReport) FReport->MsgLimparListaMensagem();
  cdsInformBoleto.emptyDataSet();
  cdsInformBoleto.setIndexFieldNames(QString());
  {
    // Checked before any title is read, so a run without a usable first number stops with nothing
    // written. toLongLong sets ok before the second test reads it. Once the counter has started,
    // the parameter is no longer consulted.
    bool ok = false;
    if (FNossoNumeroCtrl == 0 && (Texto("pNossoNumero").toLongLong(&ok) <= 0 || !ok))
      throw Error(Vdconsts::text("ZuliSPreImpressoSemNumero"));
  }

  zuli::boleto::ContaBoleto conta = zuli::boleto::LerContaBoleto(FCodigoCaixaConta.toInt());
  // Kept in the member because the print after the transaction still needs the account's row.
  cdsCaixaConta = std::move(conta.linha);
  if (!cdsCaixaConta || cdsCaixaConta->isEmpty())
    throw Error(Vdconsts::text("ZuliSPreImpressoSemConta", FCodigoCaixaConta));
  cdsCaixaConta->first();
  const QString banco = Txt(*cdsCaixaConta, "CODIGOBANCO");
  // Both sides are wrapped in ";" so that only whole codes match: in "341;1" bank 1 is found as
  // ";1;", while bank 34 is not. A bank outside the list only brings a warning and the run goes
  // on.
  const TnpqParamItem* validar = npqPowerParam.ParamUnCheck(QStringLiteral("pBancoValidar"));
  if (validar && !validar->GetAsString().trimmed().isEmpty() &&
      !(QStringLiteral(";") + validar->GetAsString().trimmed() + QStringLiteral(";"))
           .contains(QStringLiteral(";%1;").arg(banco)))
    Mensagem(TnTipoMensagem::ntMsgAviso, Vdconsts::text("ZuliSBoletoLeiaute"));

  QVariantList binds;
  const auto q = nDMConexao().ExecuteQueryView(MontarSelecao(binds), binds);
  QSet<QString> mudados;
  for (q->first(); !q->eof(); q->next()) {
    const QString doc = Txt(*q, "NUMERODCTOCR");
    const QVariant contaDoTitulo = q->field(QStringLiteral("CODIGOCAIXACONTA")).value();
    // Left out before any number is taken, so a refused title leaves no gap in the sequence.
    if (zuli::selecao_boleto::DeOutraConta(q->field(QStringLiteral("NOSSONUMERO")).value(), contaDoTitulo,
                                           FCodigoCaixaConta.toInt())) {
      Mensagem(TnTipoMensagem::ntMsgAviso, zuli::selecao_boleto::DeixadoDeFora(doc, contaDoTitulo));
      continue;
    }
    if (zuli::selecao_boleto::MudaDeConta(contaDoTitulo, FCodigoCaixaConta.toInt()) && !mudados.contains(doc)) {
      mudados.insert(doc);
      Mensagem(TnTipoMensagem::ntMsgAviso,
               zuli::selecao_boleto::MudouDeConta(doc, contaDoTitulo, FCodigoCaixaConta.toInt()));
    }
    const qint64 atual = Txt(*q, "NOSSONUMERO").toLongLong();
    qint64 numero = atual;
    if (Txt(*q, "CODIGOBARRA").isEmpty()) {
      // Without a barcode, key 1 always takes a new number and key 2 only when the title has none.
      // With any other key the title is not updated and its row carries the number it had.
      if (chavePreImpresso == 1 || (chavePreImpresso == 2 && atual == 0)) {
        numero = static_cast<qint64>(PegarProximoNossoNumero());
        Numerar(doc, numero, QVariant());
      }
    } else {
      // With a barcode, key 1 drops the barcode and keeps the number, key 2 drops it and takes a
      // new number, and any other key keeps both. Dropping matters because a barcode carries the
      // number it was made with. Numerar is called in each case, so a kept number is also checked
      // for duplicates.
      const QVariant barra = chaveGrafico == 1 || chaveGrafico == 2 ? QVariant() : q->field("CODIGOBARRA").value();
      if (chaveGrafico == 2) numero = static_cast<qint64>(PegarProximoNossoNumero());
      Numerar(doc, numero, barra);
    }

    const selecao_boleto::Gravar set = selecao_boleto::NovaLinha(cdsInformBoleto);
    const auto de = [&q](const char* campo) { return selecao_boleto::ValorDe(*q, campo); };
    set("DataDocumento", de("DATAEMISSAOCR"));
    set("NumeroDcto", doc);
    set("DataVencimento", de("DATAVCTOCR"));
    set("ValorDocumento", q->field(QStringLiteral("VALORCR")).asDecimal().toVariant());
    set("Sacado", de("RAZAOSOCIALCLIENTE"));
    set("InscrFederalSacado", de("INSCRFEDERALCLI"));
    set("SerieNS", de("SERIENS"));
    set("NumeroNS", de("NUMERONS"));
    set("NossoNumero", numero > 0 ? QVariant(numero) : QVariant());
    if (selecao_boleto::EnderecoSacado(*q, set, "NomeMunicSacado")) {
      // This column is read as a number, so null, zero and non-numeric text all print as "SN"; the
      // client's own column below is kept as text.
      const qint64 n = Txt(*q, "NUMENDERCOBRANCA").toLongLong();
      set("NumEnderSacado", n == 0 ? QStringLiteral("SN") : QString::number(n));
    } else {
      const QString n = Txt(*q, "NUMENDERCLIENTE");
      set("NumEnderSacado", n.isEmpty() ? QStringLiteral("SN") : n);
    }
    cdsInformBoleto.post();
  }

  // Set after the last post, so the rows are sorted once and the report reads them in the order
  // the user chose.
  const QString indice = selecao_boleto::IndiceDaOrdem(Texto("pOrdem").toInt(), {QStringLiteral("SerieNS;NumeroNS")});
  if (!indice.isEmpty()) cdsInformBoleto.setIndexFieldNames(indice);
}

void TZuliDPGerarBoleto::DepoisExecutareFecharTransacao() {
  TnDMPowerParam::DepoisExecutareFecharTransacao();
  // Without a calling report the run prints its boletos itself, once they are saved.
  if (FReport) return;
  if (cdsInformBoleto.isEmpty()) {
    Msg(TnTipoMensagem::ntMsgAviso, Vdconsts::text("ZuliSBoletoNenhum"));
    return;
  }
  ReportRequest pedido;
  pedido.name = RelatorioPreImpresso;
  pedido.params = {{QStringLiteral("pProtesto"), Texto("pProtesto")},
                   {QStringLiteral("pCodigoCaixaConta"), FCodigoCaixaConta}};
  pedido.datasets.insert(QStringLiteral("cdsInformBoleto"), &cdsInformBoleto);
  if (cdsCaixaConta) pedido.datasets.insert(QStringLiteral("cdsCaixaConta"), cdsCaixaConta.get());
  pedido.preview = true;
  // The numbers are already saved here, so a failed print is reported and not thrown on; FArquivo
  // stays empty.
  try {
    FArquivo = ReportService::current().print(pedido);
  } catch (const Error& e) {
    Msg(TnTipoMensagem::ntMsgErro, Vdconsts::text("ZuliSPreImpressoNaoImpresso", e.mensagem()));
    return;
  }
  if (!FArquivo.isEmpty()) Msg(TnTipoMensagem::ntMsgInformacao, Vdconsts::text("ZuliSBoletoImpresso", FArquivo));
}

static const ClassRegistrar registro{{
    .name = "TZuliDPGerarBoleto",
    .kind = "DP",
    .create = fabrica<TZuliDPGerarBoleto>,
    .menus = {{.category = ZuliPkMenu::Movimentos02_Financeiro03,
               .caption = "Gerar Boleto Bancário Pré-Impresso",
               .index = 30,
               .shortCut = "Shift+Ctrl+P",
               .imageIndex = 193,
               .separador = true,
               .verificaSelecao = "DATAMOVFIN_MAIORIGUAL;DATAMOVFIN_MENORIGUAL",
               .criarMenu = false,
               .modules = {Modulo::Zuli}}},
}};
