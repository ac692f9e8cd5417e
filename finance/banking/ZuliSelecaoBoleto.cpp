/*
 * Builds the parameter form, the query and the row filling that boleto and remittance runs have in
 * common. A run first offers the parameters through an Adicionar, then starts its statement with
 * SelecaoTitulos and lets FiltrosComuns append conditions from the answers, found again by the
 * same aliases. For the titles read, DeOutraConta and MudaDeConta compare the stored cash account
 * with the run's, and the remaining helpers copy a title into a boleto row and pick the sort
 * index. No state is kept here between calls: the dataset, the SQL text and the binds belong to
 * the caller.
 */
#include "ZuliSelecaoBoleto.h"

#include <memory>

#include <platform/db.h>
#include <platform/messages.h>
#include <platform/session.h>

using namespace platform;

namespace zuli::selecao_boleto {

Adicionar EmSequencia(platform::TnpqPowerParam& params) {
  // The counter sits behind a shared_ptr because a std::function may be copied: all copies go on
  // counting together, so no two parameters get the same position. `params` is held by reference
  // and must outlive the returned function.
  return [&params, pos = std::make_shared<int>(0)](platform::ParamDef d) {
    d.position = (*pos)++;
    params.AddParam(std::move(d));
  };
}

void ParametrosEscritorioConta(const Adicionar& add) {
  // The office the clerk works in is the one proposed.
  const int escritorio = gCodigoEscrit();
  // An office code of zero or less gives an empty proposal, so the clerk has to choose one.
  add({.alias = "pCodigoEscrit",
       .caption = "Escritório",
       .kind = TnTipoParam::ntpInteiro,
       .dictionary = "CODIGOESCRIT",
       .required = true,
       .defaultValue = escritorio > 0 ? QString::number(escritorio) : QString()});
  add({.alias = "pCodigoCaixaConta",
       .caption = "Conta Caixa",
       .kind = TnTipoParam::ntpInteiro,
       .dictionary = "CODIGOCAIXACONTA",
       .lookupClass = "TZuliDCCaixaConta",
       .required = true});
  // The value "1" of "Sim" is the exact text FiltrosComuns compares with; any other answer leaves
  // the contract condition out.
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
}

void ParametrosNota(const Adicionar& add) {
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
}

// FiltrosComuns does not read these two aliases, so a run that offers them has to add its own
// condition on NUMERODCTOCR.
void ParametrosDocumento(const Adicionar& add) {
  add({.alias = "pNumeroDctoInicial",
       .caption = "Número Inicial Documento",
       .dictionary = "NUMERODCTOCR",
       .maxLength = 15});
  add({.alias = "pNumeroDctoFinal",
       .caption = "Número Final Documento",
       .dictionary = "NUMERODCTOCR",
       .maxLength = 15});
}

// Returned rather than added, so the caller decides where it stands among the other parameters.
ParamDef ParametroProtesto() {
  return {.alias = "pProtesto",
          .caption = "Protestar em (dias)",
          .kind = TnTipoParam::ntpInteiro,
          .rangeMin = 0,
          .rangeMax = 99};
}

// `colunas` is glued straight after the last column and must begin with a comma; `juncoes` must
// begin with a space. The text ends inside the where clause, so further conditions start with "
// and". Its own placeholder is the office, to be bound before anything FiltrosComuns adds.
QString SelecaoTitulos(const QString& colunas, const QString& juncoes) {
  return QStringLiteral(
             "select contrec.CODIGOESCRIT, contrec.NUMERODCTOCR, contrec.CODIGOCLIENTE, contrec.SERIENS,"
             " contrec.NUMERONS, contrec.DATAEMISSAOCR, contrec.DATAVCTOCR, contrec.VALORCR, contrec.NOSSONUMERO,"
             " contrec.CODIGOBARRA, contrec.CODIGOCAIXACONTA, clie.INSCRFEDERAL as INSCRFEDERALCLI, "
             "clie.RAZAOSOCIALCLIENTE,"
             " clie.LOGRADCLIENTE, clie.ENDERECOCLIENTE, clie.NUMENDERCLIENTE, clie.COMPLENDERCLIENTE,"
             " clie.BAIRROENDERCLIENTE, clie.CEPENDERCLIENTE, mcli.NOMEMUNIC as NOMEMUNICCLI,"
             " mcli.SIGLAESTADO as SIGLAESTADOCLI, mcob.NOMEMUNIC as NOMEMUNICCOB,"
             " mcob.SIGLAESTADO as SIGLAESTADOCOB, cobra.LOGRADCOBRANCA, cobra.ENDERECOCOBRANCA,"
             " cobra.NUMENDERCOBRANCA, cobra.COMPLENDERCOBRANCA, cobra.BAIRROENDERCOBRANCA, cobra.CEPENDERCOBRANCA") +
         colunas +
         QStringLiteral(
             " from CONTARECEBER contrec"
             " join CLIENTE clie on clie.CODIGOCLIENTE = contrec.CODIGOCLIENTE"
             " left join MUNICIPIO mcli on mcli.CODIGOMUNIC = clie.CODIGOMUNIC and mcli.SIGLAESTADO = "
             "clie.SIGLAESTADO"
             " left join CLIENTECOBRANCA cobra on cobra.CODIGOCLIENTE = contrec.CODIGOCLIENTE"
             " left join MUNICIPIO mcob on mcob.CODIGOMUNICIPIO = cobra.CODIGOMUNIC") +
         juncoes +
         // A received or cancelled receivable is no debt to collect.
         QStringLiteral(" where contrec.CODIGOESCRIT = ? and contrec.STATUSCR <> 3");
}

void FiltrosComuns(QString& sql, QVariantList& binds, const Texto& texto, int codigoCaixaConta) {
  // Each receivable once, however many contracts its client has with the account.
  if (texto("pFiltroCliente") == QLatin1String("1")) {
    // An exists test, unlike a join to SERVICOCONTRATO, cannot repeat a receivable whose client
    // has several contracts.
    sql += QStringLiteral(
        " and exists (select 1 from SERVICOCONTRATO sc where sc.CODIGOESCRIT = contrec.CODIGOESCRIT"
        " and sc.CODIGOCLIENTE = contrec.CODIGOCLIENTE and sc.CODIGOCAIXACONTA = ?)");
    binds << codigoCaixaConta;
  }
  sql += Nutilinclusao::FilterInterval(QStringLiteral("contrec.CODIGOCLIENTE"), texto("pCodigoCliente"),
                                       Nutilinclusao::tiNumeric, true);
  // Appends a condition and its value together, which keeps the binds in the order of the
  // placeholders; `trecho` must therefore hold exactly one "?". An empty answer adds neither.
  const auto cond = [&](const char* alias, const char* trecho, bool numero) {
    const QString v = texto(alias);
    if (v.isEmpty()) return;
    sql += QLatin1String(trecho);
    binds << (numero ? QVariant(v.toLongLong()) : QVariant(v));
  };
  cond("pSerieNS", " and contrec.SERIENS = ?", false);
  // Both ends are inclusive and independent: 100 and 200 keep invoices 100 to 200, while 100 with
  // no final number keeps everything from 100 up.
  cond("pNotaInicial", " and contrec.NUMERONS >= ?", true);
  cond("pNotaFinal", " and contrec.NUMERONS <= ?", true);
  // A comparison with null is never true in SQL, so without the "is null" branch a receivable
  // still waiting for its number would drop out of the run.
  cond("pNossoNumeroInicial", " and (contrec.NOSSONUMERO >= ? or contrec.NOSSONUMERO is null)", true);
  cond("pNossoNumeroFinal", " and (contrec.NOSSONUMERO <= ? or contrec.NOSSONUMERO is null)", true);
}

// Null, blank and "0" all count as not numbered. With number "123" on account 5, a run of account
// 7 gets true; with "0" on account 5 it gets false, and MudaDeConta then decides whether the
// account changes.
bool DeOutraConta(const QVariant& nossoNumero, const QVariant& caixaConta, int conta) {
  const bool numerado = !nossoNumero.isNull() && nossoNumero.toString().trimmed() != QLatin1String("0") &&
                        !nossoNumero.toString().trimmed().isEmpty();
  return numerado && !caixaConta.isNull() && caixaConta.toInt() != conta;
}

QString DeixadoDeFora(const QString& documento, const QVariant& caixaConta) {
  return platform::Vdconsts::text("ZuliSOutraContaCaixa", documento.trimmed(), caixaConta.toString());
}

// Looks at the account only, not at the title number, so DeOutraConta has to be asked first to
// keep numbered titles where they are. Null and 0 mean no account, hence no change to report.
bool MudaDeConta(const QVariant& caixaConta, int conta) {
  return !caixaConta.isNull() && caixaConta.toInt() != 0 && caixaConta.toInt() != conta;
}

QString MudouDeConta(const QString& documento, const QVariant& caixaConta, int conta) {
  return platform::Vdconsts::text("ZuliSMudouDeContaCaixa", documento.trimmed(), caixaConta.toString(),
                                  QString::number(conta));
}

Gravar NovaLinha(platform::Dataset& boletos) {
  boletos.append();
  // The setter refers to the dataset, not to the row just appended: finish one row before
  // appending or moving to another, and keep `boletos` alive while the setter is in use.
  return [&boletos](const char* campo, const QVariant& v) { boletos.field(QLatin1String(campo)).setValue(v); };
}

// A missing column and a null value look the same to the caller, so a title query without some of
// the columns can still be read.
QVariant ValorDe(const platform::Dataset& titulo, const char* campo) {
  const platform::Field* f = titulo.findField(QLatin1String(campo));
  return f && !f->isNull() ? f->value() : QVariant();
}

bool EnderecoSacado(const platform::Dataset& titulo, const Gravar& set, const char* municipio) {
  const auto de = [&titulo](const char* campo) { return ValorDe(titulo, campo); };
  // The billing street alone decides, and blanks count as none. All fields then come from that one
  // address, so an empty billing complement stays empty instead of being filled from the client's.
  const bool cobranca = !de("ENDERECOCOBRANCA").toString().trimmed().isEmpty();
  const auto par = [&](const char* campo, const char* cliente, const char* deCobranca) {
    set(campo, de(cobranca ? deCobranca : cliente));
  };
  par("LogradSacado", "LOGRADCLIENTE", "LOGRADCOBRANCA");
  par("EnderSacado", "ENDERECOCLIENTE", "ENDERECOCOBRANCA");
  par("ComplEnderSacado", "COMPLENDERCLIENTE", "COMPLENDERCOBRANCA");
  par("BairroEnderSacado", "BAIRROENDERCLIENTE", "BAIRROENDERCOBRANCA");
  par("CepEnderSacado", "CEPENDERCLIENTE", "CEPENDERCOBRANCA");
  par("EstadoSacado", "SIGLAESTADOCLI", "SIGLAESTADOCOB");
  // The city's target field is passed in because its name depends on the caller's boleto rows.
  par(municipio, "NOMEMUNICCLI", "NOMEMUNICCOB");
  return cobranca;
}

QString IndiceDaOrdem(int ordem, const QStringList& outras) {
  const QStringList indices = QStringList{QStringLiteral("Sacado"), QStringLiteral("DataDocumento;Sacado"),
                                          QStringLiteral("DataVencimento;Sacado")} +
                              outras;
  // Orders count from 1: with two entries in `outras`, 4 gives the first of them and 6 gives an
  // empty string, since value() returns a default beyond the end of the list.
  return ordem >= 1 ? indices.value(ordem - 1) : QString();
}

}  // namespace zuli::selecao_boleto
