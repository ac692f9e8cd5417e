#include "ZuliDPGerarBoleto.h"

#include "ZuliBoletoConta.h"
#include "ZuliPkMenus.h"

#include <platform/db.h>
#include <platform/error.h>
#include <platform/handles.h>
#include <platform/messages.h>
#include <platform/modules.h>
#include <platform/registry.h>
#include <platform/reports.h>
#include <platform/text.h>

using namespace platform;

namespace {

// No page layout of its own: the generic one, titled by the process.
const QString RelatorioPreImpresso = QStringLiteral("TZuliDPGerarBoleto");

QString Txt(const Dataset& ds, const char* campo) {
  const Field* f = ds.findField(QLatin1String(campo));
  return f && !f->isNull() ? f->asString().trimmed() : QString();
}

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
  int pos = 0;
  const auto add = [&](ParamDef d) {
    d.position = pos++;
    params.AddParam(std::move(d));
  };
  const auto oculto = [&](const char* alias) {
    add({.alias = QString::fromLatin1(alias), .kind = TnTipoParam::ntpOculto});
  };
  add({.alias = "pCodigoEscrit",
       .caption = "Escritório",
       .kind = TnTipoParam::ntpInteiro,
       .dictionary = "CODIGOESCRIT",
       .required = true});
  add({.alias = "pCodigoCaixaConta",
       .caption = "Conta Caixa",
       .kind = TnTipoParam::ntpInteiro,
       .dictionary = "CODIGOCAIXACONTA",
       .lookupClass = "TZuliDCCaixaConta",
       .required = true});
  add({.alias = "pFiltroCliente",
       .caption = "Filtrar Clientes",
       .kind = TnTipoParam::ntpCombo,
       .list = "Sim=1;Não=0",
       .required = true,
       .defaultValue = "1",
       .hint = "Se informar 'sim', serão gerados os boletos de clientes quando a Conta Caixa do processo é igual ao "
               "do cliente."});
  add({.alias = "pCodigoCliente",
       .caption = "Clientes",
       .kind = TnTipoParam::ntpMultiSelecao,
       .dictionary = "CODIGOCLIENTE",
       .lookupClass = "TZuliDCCliente"});
  add({.alias = "pSerieNS",
       .caption = "Série",
       .dictionary = "SERIENS",
       .lookupClass = "ZuliDCServicoNotaSerie",
       .maxLength = 4});
  add({.alias = "pNotaInicial",
       .caption = "Número Inicial Nota",
       .kind = TnTipoParam::ntpInteiro,
       .dictionary = "NUMERONS"});
  add({.alias = "pNotaFinal",
       .caption = "Número Final Nota",
       .kind = TnTipoParam::ntpInteiro,
       .dictionary = "NUMERONS"});
  add({.alias = "pNumeroDctoInicial",
       .caption = "Número Inicial Documento",
       .dictionary = "NUMERODCTOCR",
       .maxLength = 15});
  add({.alias = "pNumeroDctoFinal",
       .caption = "Número Final Documento",
       .dictionary = "NUMERODCTOCR",
       .maxLength = 15});
  // 0 stands for "no number" on a receivable: every title would get it.
  add({.alias = "pNossoNumero",
       .caption = "Primeiro Nosso Número",
       .kind = TnTipoParam::ntpInteiro,
       .required = true,
       .rangeMin = 1,
       .rangeMax = qint64(9999999999LL)});
  add({.alias = "pProtesto",
       .caption = "Protestar em (dias)",
       .kind = TnTipoParam::ntpInteiro,
       .rangeMin = 0,
       .rangeMax = 99});
  add({.alias = "pOrdem",
       .caption = "Ordenar",
       .kind = TnTipoParam::ntpCombo,
       .list = "Cliente=1;Data Emissão=2;Data Vencimento=3;Número Documento=4"});
  oculto("pRelatorioProcesso");
  oculto("pNossoNumeroInicial");
  oculto("pNossoNumeroFinal");
  oculto("pBoletoGrafico");
  oculto("pBoletoPreImpresso");
  oculto("pBancoValidar");
}

QString TZuliDPGerarBoleto::PegarVerificaSelecao() const {
  return QStringLiteral("DATAMOVFIN_MAIORIGUAL;DATAMOVFIN_MENORIGUAL");
}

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

QString TZuliDPGerarBoleto::MontarSelecao(QVariantList& binds) const {
  QString sql = QStringLiteral(
      "select contrec.CODIGOESCRIT, contrec.NUMERODCTOCR, contrec.CODIGOCLIENTE, contrec.SERIENS, contrec.NUMERONS,"
      " contrec.DATAEMISSAOCR, contrec.DATAVCTOCR, contrec.VALORCR, contrec.NOSSONUMERO, contrec.CODIGOBARRA,"
      " clie.INSCRFEDERAL as INSCRFEDERALCLI, clie.RAZAOSOCIALCLIENTE, clie.LOGRADCLIENTE, clie.ENDERECOCLIENTE,"
      " clie.NUMENDERCLIENTE, clie.COMPLENDERCLIENTE, clie.BAIRROENDERCLIENTE, clie.CEPENDERCLIENTE,"
      " mcli.NOMEMUNIC as NOMEMUNICCLI, mcli.SIGLAESTADO as SIGLAESTADOCLI, mcob.NOMEMUNIC as NOMEMUNICCOB,"
      " mcob.SIGLAESTADO as SIGLAESTADOCOB, cobra.LOGRADCOBRANCA, cobra.ENDERECOCOBRANCA, cobra.NUMENDERCOBRANCA,"
      " cobra.COMPLENDERCOBRANCA, cobra.BAIRROENDERCOBRANCA, cobra.CEPENDERCOBRANCA"
      " from CONTARECEBER contrec"
      " join CLIENTE clie on clie.CODIGOCLIENTE = contrec.CODIGOCLIENTE"
      " left join MUNICIPIO mcli on mcli.CODIGOMUNIC = clie.CODIGOMUNIC and mcli.SIGLAESTADO = clie.SIGLAESTADO"
      " left join CLIENTECOBRANCA cobra on cobra.CODIGOCLIENTE = contrec.CODIGOCLIENTE"
      " left join MUNICIPIO mcob on mcob.CODIGOMUNICIPIO = cobra.CODIGOMUNIC"
      // A received or cancelled receivable is no debt to collect.
      " where contrec.CODIGOESCRIT = ? and contrec.STATUSCR <> 3");
  binds << FCodigoEscrit.toInt();
  if (Texto("pFiltroCliente") == QLatin1String("1")) {
    sql += QStringLiteral(
        " and exists (select 1 from SERVICOCONTRATO sc where sc.CODIGOESCRIT = contrec.CODIGOESCRIT"
        " and sc.CODIGOCLIENTE = contrec.CODIGOCLIENTE and sc.CODIGOCAIXACONTA = ?)");
    binds << FCodigoCaixaConta.toInt();
  }
  sql += Nutilinclusao::FilterInterval(QStringLiteral("contrec.CODIGOCLIENTE"), Texto("pCodigoCliente"),
                                       Nutilinclusao::tiNumeric, true);
  const auto cond = [&](const char* alias, const char* trecho, bool numero) {
    const QString v = Texto(alias);
    if (v.isEmpty()) return;
    sql += QLatin1String(trecho);
    binds << (numero ? QVariant(v.toLongLong()) : QVariant(v));
  };
  cond("pSerieNS", " and contrec.SERIENS = ?", false);
  cond("pNotaInicial", " and contrec.NUMERONS >= ?", true);
  cond("pNotaFinal", " and contrec.NUMERONS <= ?", true);
  cond("pNumeroDctoInicial", " and contrec.NUMERODCTOCR >= ?", false);
  cond("pNumeroDctoFinal", " and contrec.NUMERODCTOCR <= ?", false);
  cond("pNossoNumeroInicial", " and (contrec.NOSSONUMERO >= ? or contrec.NOSSONUMERO is null)", true);
  cond("pNossoNumeroFinal", " and (contrec.NOSSONUMERO <= ? or contrec.NOSSONUMERO is null)", true);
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
  if (numero > 0) {
    const QVariant outro = nDMSQLDataSet().PegarValorCampo(
        QStringLiteral("CONTARECEBER"), QStringLiteral("NUMERODCTOCR"),
        QStringLiteral("CODIGOCAIXACONTA = ? and NOSSONUMERO = ? and not (CODIGOESCRIT = ? and NUMERODCTOCR = ?)"),
        {conta, numero, escrit, documento});
    if (outro.isValid() && !outro.isNull())
      throw Error(Vdconsts::text("ZuliSPreImpressoNumeroUsado", QString::number(numero), documento,
                                 outro.toString().trimmed(), FCodigoCaixaConta));
  }
  nDMConexao().ExecuteDirect(
      QStringLiteral("update CONTARECEBER set NOSSONUMERO = ?, CODIGOBARRA = ?, CODIGOCAIXACONTA = ?"
                     " where CODIGOESCRIT = ? and NUMERODCTOCR = ?"),
      {numero > 0 ? QVariant(numero) : QVariant(), barra, conta, escrit, documento});
}

void TZuliDPGerarBoleto::Executar() {
  TnDMPowerParam::Executar();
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
    bool ok = false;
    if (FNossoNumeroCtrl == 0 && (Texto("pNossoNumero").toLongLong(&ok) <= 0 || !ok))
      throw Error(Vdconsts::text("ZuliSPreImpressoSemNumero"));
  }

  zuli::boleto::ContaBoleto conta = zuli::boleto::LerContaBoleto(FCodigoCaixaConta.toInt());
  cdsCaixaConta = std::move(conta.linha);
  if (!cdsCaixaConta || cdsCaixaConta->isEmpty())
    throw Error(Vdconsts::text("ZuliSPreImpressoSemConta", FCodigoCaixaConta));
  cdsCaixaConta->first();
  const QString banco = Txt(*cdsCaixaConta, "CODIGOBANCO");
  const TnpqParamItem* validar = npqPowerParam.ParamUnCheck(QStringLiteral("pBancoValidar"));
  if (validar && !validar->GetAsString().trimmed().isEmpty() &&
      !(QStringLiteral(";") + validar->GetAsString().trimmed() + QStringLiteral(";"))
           .contains(QStringLiteral(";%1;").arg(banco)))
    Mensagem(TnTipoMensagem::ntMsgAviso, Vdconsts::text("ZuliSBoletoLeiaute"));

  QVariantList binds;
  const auto q = nDMConexao().ExecuteQueryView(MontarSelecao(binds), binds);
  for (q->first(); !q->eof(); q->next()) {
    const QString doc = Txt(*q, "NUMERODCTOCR");
    const qint64 atual = Txt(*q, "NOSSONUMERO").toLongLong();
    qint64 numero = atual;
    if (Txt(*q, "CODIGOBARRA").isEmpty()) {
      if (chavePreImpresso == 1 || (chavePreImpresso == 2 && atual == 0)) {
        numero = static_cast<qint64>(PegarProximoNossoNumero());
        Numerar(doc, numero, QVariant());
      }
    } else {
      const QVariant barra = chaveGrafico == 1 || chaveGrafico == 2 ? QVariant() : q->field("CODIGOBARRA").value();
      if (chaveGrafico == 2) numero = static_cast<qint64>(PegarProximoNossoNumero());
      Numerar(doc, numero, barra);
    }

    Dataset& r = cdsInformBoleto;
    r.append();
    const auto set = [&r](const char* campo, const QVariant& v) { r.field(QLatin1String(campo)).setValue(v); };
    const auto de = [&](const char* campo) {
      const Field* f = q->findField(QLatin1String(campo));
      return f && !f->isNull() ? f->value() : QVariant();
    };
    set("DataDocumento", de("DATAEMISSAOCR"));
    set("NumeroDcto", doc);
    set("DataVencimento", de("DATAVCTOCR"));
    set("ValorDocumento", q->field(QStringLiteral("VALORCR")).asDecimal().toVariant());
    set("Sacado", de("RAZAOSOCIALCLIENTE"));
    set("InscrFederalSacado", de("INSCRFEDERALCLI"));
    set("SerieNS", de("SERIENS"));
    set("NumeroNS", de("NUMERONS"));
    set("NossoNumero", numero > 0 ? QVariant(numero) : QVariant());
    if (Txt(*q, "ENDERECOCOBRANCA").isEmpty()) {
      set("LogradSacado", de("LOGRADCLIENTE"));
      set("EnderSacado", de("ENDERECOCLIENTE"));
      set("ComplEnderSacado", de("COMPLENDERCLIENTE"));
      set("BairroEnderSacado", de("BAIRROENDERCLIENTE"));
      set("CepEnderSacado", de("CEPENDERCLIENTE"));
      set("EstadoSacado", de("SIGLAESTADOCLI"));
      set("NomeMunicSacado", de("NOMEMUNICCLI"));
      const QString n = Txt(*q, "NUMENDERCLIENTE");
      set("NumEnderSacado", n.isEmpty() ? QStringLiteral("SN") : n);
    } else {
      set("LogradSacado", de("LOGRADCOBRANCA"));
      set("EnderSacado", de("ENDERECOCOBRANCA"));
      set("ComplEnderSacado", de("COMPLENDERCOBRANCA"));
      set("BairroEnderSacado", de("BAIRROENDERCOBRANCA"));
      set("CepEnderSacado", de("CEPENDERCOBRANCA"));
      set("EstadoSacado", de("SIGLAESTADOCOB"));
      set("NomeMunicSacado", de("NOMEMUNICCOB"));
      const qint64 n = Txt(*q, "NUMENDERCOBRANCA").toLongLong();
      set("NumEnderSacado", n == 0 ? QStringLiteral("SN") : QString::number(n));
    }
    r.post();
  }

  switch (Texto("pOrdem").toInt()) {
    case 1:
      cdsInformBoleto.setIndexFieldNames(QStringLiteral("Sacado"));
      break;
    case 2:
      cdsInformBoleto.setIndexFieldNames(QStringLiteral("DataDocumento;Sacado"));
      break;
    case 3:
      cdsInformBoleto.setIndexFieldNames(QStringLiteral("DataVencimento;Sacado"));
      break;
    case 4:
      cdsInformBoleto.setIndexFieldNames(QStringLiteral("SerieNS;NumeroNS"));
      break;
    default:
      break;
  }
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
