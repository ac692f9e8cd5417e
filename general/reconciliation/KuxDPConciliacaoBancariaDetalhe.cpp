/*
 * Edits the cash entry that goes with the first statement line of a reconciliation group, and
 * creates that entry when the group has none. DeterminarExtrato must come first: it keeps the
 * group and fills the parameters from it. ValidarDado then checks the account, operation and
 * history and keeps the account's description, which Executar copies into the entry with the other
 * values. The result lives in the group and in FCaixa; the database is only read here.
 */
#include "KuxDialogosConciliacao.h"

#include "KuxPkPbMenus.h"

#include <platform/parametros_periodo.h>
#include <platform/db.h>
#include <platform/error.h>
#include <platform/finance/functions.h>
#include <platform/finance/texts.h>
#include <platform/modules.h>
#include <platform/registry.h>

using namespace platform;
using kux::TKuxMensagens;

namespace {

// DeterminarExtrato turns one operation into the other by changing the sign, so the two values
// must stay opposite numbers.
const QString TiposMov = QStringLiteral("Débito=1;Crédito=-1");

}  // namespace

// ---- Incluir Item do Extrato ----------------------------------------------

TnKuxDPConciliacaoBancariaDetalhe::TnKuxDPConciliacaoBancariaDetalhe(QObject* parent) : TnDMPowerParam(parent) {
  FNaoCriarTrans = true;
}

void TnKuxDPConciliacaoBancariaDetalhe::ConfigurarParametros(TnpqPowerParam& params) {
  TnDMPowerParam::ConfigurarParametros(params);
  // One counter numbers the parameters of both groups, so their order on screen follows the order
  // of the calls. The statement fields take 0 to 4, the office 5 and the account 6; a parameter
  // inserted between them moves the later ones down.
  int pos = 0;
  // Statement fields are disabled because they only show the line being handled; DeterminarExtrato
  // supplies their values. The counter is captured by reference, so the calls below and the direct
  // AddParam calls share one sequence.
  auto extrato = [&](const char* alias, const char* caption, TnTipoParam kind, const char* dic = "") {
    params.AddParam({.alias = alias,
                     .caption = caption,
                     .kind = kind,
                     .position = pos++,
                     .group = "Extrato",
                     .dictionary = dic,
                     .required = true,
                     .enabled = false});
  };
  extrato("pHistoricoExtrato", "Histórico", TnTipoParam::ntpTexto);
  extrato("pDataExtrato", "Data", TnTipoParam::ntpData, "DICDATA");
  params.AddParam({.alias = "pTipoMovExtrato",
                   .caption = "Operação",
                   .kind = TnTipoParam::ntpCombo,
                   .position = pos++,
                   .group = "Extrato",
                   .dictionary = "TIPOMOVCAIXA",
                   .list = TiposMov,
                   .required = true,
                   .enabled = false});
  extrato("pNumeroExtrato", "Nº Documento", TnTipoParam::ntpTexto);
  extrato("pValorExtrato", "Valor", TnTipoParam::ntpDecimal, "DICVALOR");
  AddParamEscritorio(params, pos++, {.grupo = "Lançamento no Caixa"});
  // The account is a text parameter, although it ends up as a numeric code, so that a
  // classification or a name can be typed too. npqPowerParamParamExit replaces such text with the
  // code it finds.
  params.AddParam({.alias = "pCodigoConta",
                   .caption = "Conta",
                   .kind = TnTipoParam::ntpTexto,
                   .position = pos++,
                   .group = "Lançamento no Caixa",
                   .dictionary = "CODIGOCONTA",
                   .lookupClass = "TnKuxDCKUXCONTA",
                   .required = true,
                   .maxLength = 100});
  params.AddParam({.alias = "pHistorico",
                   .caption = "Histórico",
                   .kind = TnTipoParam::ntpInteiro,
                   .position = pos++,
                   .group = "Lançamento no Caixa",
                   .dictionary = "CODIGOHISTCTBKUX",
                   .required = true});
  params.AddParam({.alias = "pComplemento",
                   .caption = "Complemento",
                   .kind = TnTipoParam::ntpTexto,
                   .position = pos++,
                   .group = "Lançamento no Caixa",
                   .maxLength = 300});
  params.AddParam({.alias = "pTipoMovCaixa",
                   .caption = "Operação",
                   .kind = TnTipoParam::ntpCombo,
                   .position = pos++,
                   .group = "Lançamento no Caixa",
                   .dictionary = "TIPOMOVCAIXA",
                   .list = TiposMov,
                   .required = true});
  // The amount cannot be typed: it comes from the statement line or from the entry already in the
  // group.
  params.AddParam({.alias = "pValorCaixa",
                   .caption = "Valor Caixa",
                   .kind = TnTipoParam::ntpDecimal,
                   .position = pos++,
                   .group = "Lançamento no Caixa",
                   .dictionary = "DICVALOR",
                   .required = true,
                   .enabled = false});
}

// Needs a group with at least one statement line and raises an error otherwise. FCaixa is cleared
// before that test, so the result of an earlier group does not survive a failed call. Of several
// lines, only the first is shown.
void TnKuxDPConciliacaoBancariaDetalhe::DeterminarExtrato(const kux::GrupoPtr& grupo) {
  FGrupo = grupo;
  FCaixa.reset();
  if (!grupo || grupo->Extratos.empty()) throw Error(QStringLiteral("Nenhuma linha de extrato informada."));
  const kux::TnExtrato& e = *grupo->Extratos.front();
  Param("pHistoricoExtrato").SetAsString(e.HistoricoExtrato);
  Param("pNumeroExtrato").SetAsString(e.NumeroDocumento);
  Param("pValorExtrato").SetAsDecimal(e.ValorExtrato);
  Param("pDataExtrato").SetAsDate(e.DataExtrato);
  // The line as the bank account sees it; the new entry takes the line's own kind.
  Param("pTipoMovExtrato").SetAsInteger(-e.TipoMovCaixa);
  // A group that already has a cash entry is being edited again, so its values are shown.
  // Otherwise the entry is proposed from the line: a line of 150.00 with kind 1 proposes 150.00
  // and operation 1, while the statement side shows -1. The account is left blank for the user to
  // choose.
  if (!grupo->Caixas.empty()) {
    const kux::TnCaixa& c = *grupo->Caixas.front();
    // An entry without an office leaves the office parameter as it was.
    if (c.CodigoEscrit > 0) Param("pCodigoEscrit").SetAsInteger(c.CodigoEscrit);
    Param("pTipoMovCaixa").SetAsInteger(c.TipoMovCaixa);
    Param("pCodigoConta").SetAsInteger(c.CodigoConta);
    Param("pValorCaixa").SetAsDecimal(c.ValorCaixa);
    Param("pHistorico").SetAsInteger(c.CodigoHistCtb);
    Param("pComplemento").SetAsString(c.Complemento);
  } else {
    Param("pTipoMovCaixa").SetAsInteger(e.TipoMovCaixa);
    Param("pHistorico").SetAsInteger(0);
    Param("pValorCaixa").SetAsDecimal(e.ValorExtrato);
    Param("pCodigoConta").SetAsString({});
    Param("pComplemento").SetAsString(e.HistoricoExtrato);
  }
}

// Brings the account text to a numeric code or to blank. Blank text and zero, such as "000",
// become blank; "125" stays as typed and is only checked for existence in ValidarDado; "1.1.02" is
// not a whole number, so it is searched for. Digits alone are thus taken as a code, even when
// meant as a classification.
void TnKuxDPConciliacaoBancariaDetalhe::npqPowerParamParamExit(TnpqParamItem& item) {
  if (item.alias() != QLatin1String("pCodigoConta")) return;
  const QString texto = item.GetAsString().trimmed();
  bool numero = false;
  const qint64 codigo = texto.toLongLong(&numero);
  if (texto.isEmpty() || (numero && codigo == 0)) {
    item.SetAsString({});
  } else if (!numero) {
    // A classification or a name stands for the account it finds.
    const QString achado = kux::ProcurarConta(static_cast<int>(Param("pCodigoEscrit").GetAsInteger()), texto);
    // The search uses the current office, so the office has to be set before the account text is
    // resolved.
    item.SetAsString(achado);
  }
}

void TnKuxDPConciliacaoBancariaDetalhe::ValidarDado() {
  TnDMPowerParam::ValidarDado();
  TnpqParamItem& conta = Param("pCodigoConta");
  // Validation may run without the user having left the account field, so the text is resolved
  // here again. The query below needs digits: toLongLong gives 0 for any other text.
  npqPowerParamParamExit(conta);
  const auto linha =
      nDMConexao().PrimeiraLinha(QStringLiteral("select TIPOCONTA, DESCRCONTA from KUXCONTA where CODIGOCONTA = ?"),
                                 {conta.GetAsString().toLongLong()});
  if (!linha) throw EnParam(conta.alias(), TKuxMensagens::ContaNaoLocalizada());
  // Only accounts with TIPOCONTA 2 are accepted for the entry.
  if (linha->value(0).toInt() != 2) throw EnParam(conta.alias(), TKuxMensagens::ContaAnalitica());
  // pTipoMovExtrato holds the line's kind with its sign changed, so equal values mean that the
  // entry runs against the line. For a line of kind 1 the parameter is -1: an entry of -1 is
  // refused and one of 1 passes.
  if (Param("pTipoMovCaixa").GetAsInteger() == Param("pTipoMovExtrato").GetAsInteger())
    throw EnParam(QStringLiteral("pTipoMovCaixa"), TKuxMensagens::MovimentacaoInversaExtrato());
  if (!nDMConexao().PrimeiraLinha(QStringLiteral("select 1 from KUXHISTORICO where CODIGOHISTCTB = ?"),
                                  {Param("pHistorico").GetAsInteger()}))
    throw EnParam(QStringLiteral("pHistorico"), TKuxMensagens::HistoricoNaoLocalizado());
  // Stored only after every check has passed. Executar takes the description from here without
  // querying again, so validation has to run before it for the same account.
  FDescrConta = linha->value(1).toString().trimmed();
}

// Writes the parameters into the group's cash entry. The first run adds an entry; a later run
// finds it in the group and updates it in place, so no second one is added. An existing entry
// keeps its ValorCaixa and ValorConciliar.
void TnKuxDPConciliacaoBancariaDetalhe::Executar() {
  TnDMPowerParam::Executar();
  if (!FGrupo) throw Error(QStringLiteral("Nenhuma linha de extrato informada."));
  kux::CaixaPtr c;
  if (FGrupo->Caixas.empty()) {
    c = std::make_shared<kux::TnCaixa>();
    c->CodigoCaixa = 0;
    c->Origem = 2;
    c->Conciliado = 1;
    c->ValorCaixa = Param("pValorCaixa").GetAsDecimal();
    // The new entry reconciles the whole line.
    c->ValorConciliar = c->ValorCaixa;
    // AddCaixa receives the entry with its amounts already set, but before the office, account,
    // operation and history are filled in below.
    FGrupo->AddCaixa(c);
  } else {
    c = FGrupo->Caixas.front();
  }
  c->DescrConta = FDescrConta;
  c->CodigoEscrit = static_cast<int>(Param("pCodigoEscrit").GetAsInteger());
  c->TipoMovCaixa = static_cast<int>(Param("pTipoMovCaixa").GetAsInteger());
  // ValidarDado has already reduced the account text to its code, so it can be converted directly.
  c->CodigoConta = static_cast<int>(Param("pCodigoConta").GetAsString().toLongLong());
  c->CodigoHistCtb = static_cast<int>(Param("pHistorico").GetAsInteger());
  const auto hist = nDMConexao().PrimeiraLinha(
      QStringLiteral("select DESCRHISTCTB from KUXHISTORICO where CODIGOHISTCTB = ?"), {c->CodigoHistCtb});
  // A history code that is not found gives an empty text instead of an error.
  c->Historico = hist ? hist->value(0).toString().trimmed() : QString();
  c->Complemento = Param("pComplemento").GetAsString();
  // Set last, so FCaixa points to an entry only once all its fields have been filled.
  FCaixa = c;
}

static const ClassRegistrar registro{{
    .name = "TnKuxDPConciliacaoBancariaDetalhe",
    .kind = "DP",
    .create = fabrica<TnKuxDPConciliacaoBancariaDetalhe>,
    .menus = {{.caption = "Incluir Item do Extrato",
               .index = 3,
               .separador = true,
               .verificaSelecao = "CodigoEscrit",
               .criarMenu = false,
               .controlaDireito = false,
               .modules = {Modulo::Zuli, Modulo::nKux}}},
    .dono = "TnKuxDPConciliacaoBancaria",
}};
