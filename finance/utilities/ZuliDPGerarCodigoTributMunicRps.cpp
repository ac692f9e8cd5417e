/*
 * Rewrites CODIGOTRIBMUNICSERVICO in SERVICONOTACOMPLEM for the invoices that match an office, a
 * series, an issue period and an optional number range. While parameters are being filled in, the
 * operation decides whether a code may be typed and proposes the one kept on the office.
 * ValidarDado then copies the parameters into fields, and Executar works from those fields alone,
 * so validation has to come first. Executar lists the invoice numbers, builds one update for each,
 * runs them, and leaves the closing message to a scope guard.
 */
#include "ZuliDPGerarCodigoTributMunicRps.h"

#include <platform/parametros_periodo.h>
#include <platform/db.h>
#include <platform/error.h>
#include <platform/modules.h>
#include <platform/registry.h>
#include <platform/session.h>

#include <QScopeGuard>

#include "ZuliPkMenus.h"

using namespace platform;

namespace {
const QString kOperacao = QStringLiteral("pOperacao");
const QString kCodigo = QStringLiteral("pCodigoTribMunic");
const QString kEscritorio = QStringLiteral("pCodigoEscrit");

// Text that is blank or not a whole number counts as 0, so " 1 " gives 1 while "" and "x" give 0.
// An operation not yet chosen is therefore handled like Limpar.
int inteiroOuZero(const QString& texto) {
  bool ok = false;
  const int v = texto.trimmed().toInt(&ok);
  return ok ? v : 0;
}
}  // namespace

// The run keeps the framework's transaction: a failing update leaves every
// invoice as it was, not the first ones changed.
TZuliDPGerarCodigoTributMunicRps::TZuliDPGerarCodigoTributMunicRps() = default;

void TZuliDPGerarCodigoTributMunicRps::DataModuleCreate() {
  TnDMPowerParam::DataModuleCreate();
  SetMsgExibir(true);
  PreencherEscritorio();
}

void TZuliDPGerarCodigoTributMunicRps::ConfigurarParametros(TnpqPowerParam& params) {
  TnDMPowerParam::ConfigurarParametros(params);
  AddParamEscritorio(params, 5, {.grupo = "Filtros"});
  params.AddParam({.alias = "pDataIni",
                   .caption = "Data Inicial",
                   .kind = TnTipoParam::ntpData,
                   .position = 10,
                   .group = "Filtros",
                   .dictionary = "DICDATA",
                   .required = true,
                   .hint = "Informe a data inicial"});
  params.AddParam({.alias = "pDataFim",
                   .caption = "Data Final",
                   .kind = TnTipoParam::ntpData,
                   .position = 15,
                   .group = "Filtros",
                   .dictionary = "DICDATA",
                   .required = true,
                   .hint = "Informe a data final"});
  params.AddParam({.alias = "pSerieNS",
                   .caption = "Série",
                   .position = 20,
                   .group = "Filtros",
                   .dictionary = "SERIENS",
                   .lookupClass = "TZuliDCServicoNotaSerie",
                   .required = true,
                   .hint = "Série da nota fiscal",
                   .validChars = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"});
  params.AddParam({.alias = "pNumeroNSIni",
                   .caption = "Número Nota Inicial",
                   .kind = TnTipoParam::ntpInteiro,
                   .position = 25,
                   .group = "Filtros",
                   .dictionary = "NUMERONS"});
  params.AddParam({.alias = "pNumeroNSFim",
                   .caption = "Número Nota Final",
                   .kind = TnTipoParam::ntpInteiro,
                   .position = 30,
                   .group = "Filtros",
                   .dictionary = "NUMERONS"});
  // The values after the equals signs are what the code compares: 1 inserts, and anything else
  // clears.
  params.AddParam({.alias = kOperacao,
                   .caption = "Operação",
                   .kind = TnTipoParam::ntpCombo,
                   .position = 35,
                   .group = "Código Tributação Município",
                   .list = "Limpar=0;Inserir=1",
                   .required = true});
  // Not marked as required here, because AtualizarOperacao turns the requirement on and off with
  // the operation.
  params.AddParam({.alias = kCodigo,
                   .caption = "Código Tributação Município/Código Municipal do Serviço",
                   .position = 40,
                   .group = "Código Tributação Município",
                   .maxLength = 20});
}

// An active office of 0 means none and leaves the parameter blank instead of showing a zero. The
// refresh comes last because its proposal is looked up with the office just written.
void TZuliDPGerarCodigoTributMunicRps::PreencherEscritorio() {
  const int escritorio = gCodigoEscrit();
  if (escritorio != 0)
    Param(kEscritorio).SetAsString(QString::number(escritorio));
  else
    Param(kEscritorio).SetAsString(QString());
  AtualizarOperacao();
}

void TZuliDPGerarCodigoTributMunicRps::npqPowerParamParamChange(TnpqParamItem& item) {
  TnDMPowerParam::npqPowerParamParamChange(item);
  // Only the operation refreshes the proposal; a new office alone keeps what was typed.
  if (item.alias() == kOperacao) AtualizarOperacao();
}

// Keeps the code parameter in step with the operation: enabled and required when inserting,
// disabled, optional and empty when clearing. Choosing Inserir replaces whatever was typed with
// the office's code.
void TZuliDPGerarCodigoTributMunicRps::AtualizarOperacao() {
  const bool inserir = inteiroOuZero(Param(kOperacao).GetAsString()) == 1;
  TnpqParamItem& codigo = Param(kCodigo);
  codigo.SetEnabled(inserir);
  codigo.SetRequired(inserir);
  if (!inserir) {
    codigo.SetAsString(QString());
    return;
  }
  const int escritorio = inteiroOuZero(Param(kEscritorio).GetAsString());
  const QVariant proposto =
      nDMSQLDataSet().PegarValorCampo(QStringLiteral("ESCRITORIO"), QStringLiteral("CODIGOTRIBMUNICSERVICO"),
                                      QStringLiteral("CODIGOESCRIT = ?"), {escritorio});
  // An office with no code of its own yields an empty proposal, which the user has to fill in
  // because the parameter is now required.
  codigo.SetAsString(proposto.isNull() ? QString() : proposto.toString().trimmed());
}

// Stops at the first broken rule with an EnParam that names the parameter concerned. The dates may
// be equal, which selects a single day.
void TZuliDPGerarCodigoTributMunicRps::ValidarDado() {
  TnDMPowerParam::ValidarDado();
  FDataIni = Param("pDataIni").GetAsDate();
  FDataFim = Param("pDataFim").GetAsDate();
  if (FDataIni > FDataFim)
    throw EnParam(QStringLiteral("pDataFim"),
                  QStringLiteral("A data final não pode anteceder a data inicial, verifique!"));
  // A blank number becomes 0, which Executar reads as no limit on that side.
  FNumeroNotaIni = Param("pNumeroNSIni").isEmpty() ? 0 : Param("pNumeroNSIni").GetAsInteger();
  FNumeroNotaFim = Param("pNumeroNSFim").isEmpty() ? 0 : Param("pNumeroNSFim").GetAsInteger();
  // The two ends are compared only when both are given: 10 to 5 is refused, 7 to 7 picks one
  // number, and 10 to blank means from 10 onwards.
  if (FNumeroNotaIni >= 1 && FNumeroNotaFim >= 1 && FNumeroNotaFim < FNumeroNotaIni)
    throw EnParam(QStringLiteral("pNumeroNSFim"),
                  QStringLiteral("Número final da nota não pode ser menor que o incial, verifique!"));
  FCodigoEscrit = Param(kEscritorio).GetAsInteger();
  FSerieNS = Param("pSerieNS").GetAsString().trimmed();
  const bool inserir = inteiroOuZero(Param(kOperacao).GetAsString()) == 1;
  // When clearing, any text in the code parameter is ignored, so the updates carry an empty code.
  FCodigoTribMunic = inserir ? Param(kCodigo).GetAsString().trimmed() : QString();
  // Headless the operation fires no change event, so its requirement is checked here.
  if (inserir && FCodigoTribMunic.isEmpty())
    throw EnParam(kCodigo, QStringLiteral("Informe o %1.").arg(Param(kCodigo).titulo()));
}

void TZuliDPGerarCodigoTributMunicRps::Executar() {
  TnDMPowerParam::Executar();
  int atualizadas = 0;
  bool concluido = false;
  // Set up before any work so that the progress display is hidden on every way out, exceptions
  // included. It captures the two locals by reference, so they must stay declared above it. The
  // count field and the messages are touched only after a complete run.
  const auto resumo = qScopeGuard([&] {
    SetProgressoVisivel(npvOculto);
    // A failed run changed nothing: the transaction goes back whole.
    if (!concluido) return;
    FCountRegAtualizado = atualizadas;
    if (FCountRegAtualizado == 0)
      Msg(TnTipoMensagem::ntMsgAviso, QStringLiteral("Nenhuma nota atualizada"));
    else if (FCountRegAtualizado == 1)
      Msg(TnTipoMensagem::ntMsgConfirmacao, QStringLiteral("1 nota atualizada!"));
    else
      Msg(TnTipoMensagem::ntMsgConfirmacao,
          QString::number(FCountRegAtualizado) + QStringLiteral(" notas atualizadas!"));
  });

  // The inner join keeps only invoices that have a complement row, since that is the row to be
  // updated. The period includes both its first and its last day.
  QString sql = QStringLiteral(
      "select SN.NUMERONS from SERVICONOTA SN join SERVICONOTACOMPLEM C on C.CODIGOESCRIT = SN.CODIGOESCRIT and "
      "C.SERIENS = SN.SERIENS and C.NUMERONS = SN.NUMERONS where SN.CODIGOESCRIT = ? and SN.DATAEMISSAONS between ? "
      "and ? and SN.SERIENS = ?");
  QVariantList binds{FCodigoEscrit, FDataIni, FDataFim, FSerieNS};
  // Each optional limit adds its condition and its bind together, which keeps the values in the
  // order of the question marks. With 10 and 20 the query ends in two extra conditions; with
  // neither it covers the whole series in the period.
  if (FNumeroNotaIni > 0) {
    sql += QStringLiteral(" and SN.NUMERONS >= ?");
    binds << FNumeroNotaIni;
  }
  if (FNumeroNotaFim > 0) {
    sql += QStringLiteral(" and SN.NUMERONS <= ?");
    binds << FNumeroNotaFim;
  }
  sql += QStringLiteral(" order by SN.NUMERONS");
  // The numbers are read into memory in full, and the query's scope ends, before the updates on
  // the joined table begin.
  QList<qint64> numeros;
  {
    QSqlQuery q = nDMConexao().ExecuteQuery(sql, binds);
    while (q.next()) numeros << q.value(0).toLongLong();
  }

  // The commands are all built before the first one runs, so the second progress phase knows its
  // total: 300 invoices give 300 steps in each phase.
  TBlockCommand comandos;
  SetProgressoVisivel(npvSimples);
  GetProgresso().ConfigurarProgressoTotal(static_cast<int>(numeros.size()),
                                          QStringLiteral("Gerando comandos update..."));
  for (qint64 numero : numeros) {
    GetProgresso().IncProgressoTotal(QStringLiteral("Gerando comandos update..."));
    comandos.Add(QStringLiteral("update SERVICONOTACOMPLEM set CODIGOTRIBMUNICSERVICO = ? where CODIGOESCRIT = ? and "
                                "SERIENS = ? and NUMERONS = ?"),
                 {FCodigoTribMunic, FCodigoEscrit, FSerieNS, numero});
  }

  GetProgresso().ConfigurarProgressoTotal(comandos.count(), QStringLiteral("Gravando dados no banco de dados..."));
  for (const TBlockCommand::Comando& c : comandos.ToCommandList()) {
    // Cancelling is looked at before each update. The exception passes through the guard with the
    // run still unfinished, so no total is announced.
    if (Cancelado()) throw EAbort();
    GetProgresso().IncProgressoTotal(QStringLiteral("Gravando dados no banco de dados..."));
    // Adds the rows reported by each update, so the total counts rows changed and not commands
    // sent.
    atualizadas += nDMConexao().ExecuteDirect(c.sql, c.binds);
  }
  // Must remain the last statement: it is what allows the guard to report success.
  concluido = true;
}

static const ClassRegistrar registro{{
    .name = "TZuliDPGerarCodigoTributMunicRps",
    .kind = "DP",
    .create = fabrica<TZuliDPGerarCodigoTributMunicRps>,
    .menus = {{.category = ZuliPkMenu::Utilitarios15,
               .caption = "Gerar Código Tributação Município/Código Municipal do Serviço-RPS",
               .index = 135,
               .modules = {Modulo::Zuli}}},
}};
