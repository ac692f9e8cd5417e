/*
 * Collects the parameters of a bank remittance, shapes them to the chosen layout and runs the
 * layout to produce the file. A value can arrive from the form (npqPowerParamParamChange, then
 * Regras) or from code (Observar, then Reaplicar). FEmRegra counts rules in progress, so that what
 * a rule writes is not taken for a value given from outside. Executar builds source, layout and
 * manager in that order and lets the manager do the work; DepoisExecutareFecharTransacao then puts
 * the file in place, commits and offers the report. Values are saved per layout and come back when
 * that layout is chosen again.
 */
#include "ZuliDPGerarRemessa.h"
#include "ZuliPkMenus.h"

#include "ZuliLeiautesRemessa.h"
#include <platform/finance/nosso_numero.h>
#include "ZuliSelecaoBoleto.h"

#include <platform/clock.h>
#include <platform/db.h>
#include <platform/dialogs.h>
#include <platform/error.h>
#include <platform/messages.h>
#include <platform/modules.h>
#include <platform/registry.h>
#include <platform/reports.h>
#include <platform/session.h>
#include <platform/text.h>

#include <QFile>
#include <QSettings>
#include <QScopeGuard>

using namespace platform;
using namespace platform::Nutil;
using namespace platform::Vdsfuncoes_u;
using namespace zuli::remessa;
using namespace zuli;

namespace {

// Prefix of the section names under which the values are saved per layout; with another text here
// the values already saved would no longer be found.
const QString Classe = QStringLiteral("TZuliDPGerarRemessa");

// The values that belong to the run, not to the layout: never saved nor loaded per layout.
const QString NaoCarregados = QStringLiteral(
    ";pCodigoEscrit;pContaCaixa;pFiltrarCliente;pData;pSerieNS;pNotaInicial;pNotaFinal;pNumeroDctoInicial;"
    "pNumeroDctoFinal;pMensagem;pLayout;");

// The form's own lists, where a layout puts none of its own.
const Opcoes Multas{QStringLiteral("Sem Multa=0\r\nValor Fixo=1\r\nPercentual=2\r\n"), QStringLiteral("1")};
const Opcoes Juros{QStringLiteral("Valor por Dia=1\r\nTaxa Mensal=2\r\nIsento=3\r\n"), QStringLiteral("1")};
const Opcoes Ocorrencias{QStringLiteral("Inclusão=01\r\nPedido de baixa=02\r\nAlteração de vencimento=06\r\nPedido "
                                        "de Protesto=09\r\nSustar protesto e baixar título=18\r\nSustar protesto e "
                                        "manter carteira=19"),
                         QStringLiteral("01")};
const Opcoes Emissoes{QStringLiteral("Banco Emite=1\r\nCliente Emite=2\r\nBanco Emite e Gera Nosso Número=3"),
                      QStringLiteral("1")};
// Has no proposed value because ConfigurarFormaNegativacao asks Oferecer for the list alone and
// fills an empty parameter itself.
const Opcoes Negativacoes{
    QStringLiteral("Não Incluir=0\r\nNão negativar automaticamente=1\r\nNegativar automaticamente=2"), {}};
const Opcoes Postagens{QStringLiteral("Postar o título=S\r\nNão postar e remeter para o Cedente=N"),
                       QStringLiteral("S")};

// What the form shows for a value: a list's caption rather than its code.
QString Mostrado(const TnpqParamItem& p, const QString& valor) {
  // The code must match exactly: for pJuro "2" gives "Taxa Mensal". A value outside the list, or a
  // parameter without one, comes back as it is.
  for (const ParamListItem& i : p.itens())
    if (i.value == valor) return i.caption;
  return valor;
}

}  // namespace

TZuliDPGerarRemessa::TZuliDPGerarRemessa() = default;

TZuliDPGerarRemessa::~TZuliDPGerarRemessa() = default;

// What is declared here is the starting state; DepoisConfigurar runs the layout rules, which
// replace lists, values and required marks. The order matters too: CarregarParametrosLayout goes
// through the parameters one by one and fires rules on the way, so a parameter that some rule
// clears has to stand after the one that rules it, as pProtestoDias stands after pProtesto.
void TZuliDPGerarRemessa::ConfigurarParametros(TnpqPowerParam& params) {
  TnDMPowerParam::ConfigurarParametros(params);
  const selecao_boleto::Adicionar add = selecao_boleto::EmSequencia(params);
  add({.alias = "pCodigoEscrit",
       .caption = "Escritório",
       .kind = TnTipoParam::ntpInteiro,
       .dictionary = "CODIGOESCRIT",
       .required = true,
       .hint = "Informe quem deve emitir os boletos bancários"});
  add({.alias = "pContaCaixa",
       .caption = "Conta Caixa",
       .kind = TnTipoParam::ntpInteiro,
       .dictionary = "CODIGOCAIXACONTA",
       .lookupClass = "TZuliDCCaixaConta",
       .required = true});
  add({.alias = "pFiltrarCliente",
       .caption = "Filtrar Clientes",
       .dictionary = "DICSIMNAO",
       .required = true,
       .defaultValue = "0"});
  // The date is taken when the parameters are declared, not when the run starts, so a form left
  // open overnight still shows the day before.
  add({.alias = "pData",
       .caption = "Data",
       .dictionary = "DICDATA",
       .required = true,
       .defaultValue = Clock::current().today().toString(QStringLiteral("dd/MM/yyyy"))});
  selecao_boleto::ParametrosNota(add);
  selecao_boleto::ParametrosDocumento(add);
  add({.alias = "pMensagem",
       .caption = "Mensagem Boleto",
       .hint = "Mensagem que será impressa no boleto bancário. "
               "Deverá conter, no máximo, 40 caracteres.",
       .maxLength = 40});
  add({.alias = "pLayout",
       .caption = "Leiaute",
       .kind = TnTipoParam::ntpCombo,
       .list = ListaLeiautes(),
       .required = true});
  add({.alias = "pPrefixoNossoNumero", .caption = "Prefixo Nosso Número", .maxLength = 3});
  add({.alias = "pCaminhoArquivo", .caption = "Arquivo", .dictionary = "DICARQUIVOSALVAR", .required = true});
  add({.alias = "pCaminhoPastaDestino", .caption = "Pasta Destino", .dictionary = "DICDIRETORIO", .required = true});
  add({.alias = "pCarteira", .caption = "Carteira", .dictionary = "DICNUMERICO"});
  add({.alias = "pVariacao", .caption = "Variação da Carteira", .dictionary = "DICNUMERICO"});
  add({.alias = "pTipo",
       .caption = "Tipo",
       .kind = TnTipoParam::ntpCombo,
       .list = "Produção=1;Teste=2",
       .required = true,
       .defaultValue = "1"});
  add({.alias = "pTipoCobranca",
       .caption = "Tipo Cobrança",
       .kind = TnTipoParam::ntpCombo,
       .list = "Cobrança com registro=1;Cobrança sem registro=2",
       .required = true});
  add({.alias = "pPostagemTitulo",
       .caption = "Postagem do titulo",
       .kind = TnTipoParam::ntpCombo,
       .list = "Postar o título=S;Não postar e remeter para o Cedente=N",
       .required = true,
       .hint = "Informe o tipo de postagem do título"});
  add({.alias = "pEmissaoBoleto",
       .caption = "Emissão Boleto",
       .kind = TnTipoParam::ntpCombo,
       .list = "Banco Emite=1;Cliente Emite=2;Banco Emite e Gera Nosso Número=3",
       .required = true,
       .defaultValue = "2"});
  add({.alias = "pNossoNumero",
       .caption = "Nosso Número Inicial",
       .kind = TnTipoParam::ntpInteiro,
       .hint = "Nosso Número Inicial",
       .rangeMin = 0});
  add({.alias = "pJuro",
       .caption = "Juro",
       .kind = TnTipoParam::ntpCombo,
       .list = "Valor por Dia=1;Taxa Mensal=2;Isento=3",
       .required = true,
       .defaultValue = "1",
       .hint = "Informe o tipo de cobrança de juro"});
  add({.alias = "pMulta",
       .caption = "Multa",
       .kind = TnTipoParam::ntpCombo,
       .list = "Sem Multa=0;Valor Fixo=1;Percentual=2",
       .required = true,
       .defaultValue = "0",
       .hint = "Informe o tipo de cobrança de multa"});
  add({.alias = "pDiaCobrancaMulta",
       .caption = "Dias Cobrança Multa",
       .kind = TnTipoParam::ntpInteiro,
       .dictionary = "DICINTERGER",
       .rangeMin = 0,
       .rangeMax = 99});
  add({.alias = "pAceite", .caption = "Aceite", .dictionary = "DICSIMNAO", .required = true});
  add({.alias = "pIdentificacaoOcorrencia",
       .caption = "Identificação da Ocorrência",
       .kind = TnTipoParam::ntpCombo,
       .list = "Inclusão=01;Pedido de baixa=02;Alteração de vencimento=06;Pedido de Protesto=09;Sustar protesto e "
               "baixar título=18;Sustar protesto e manter carteira=19"});
  // "Não Incluir" is 0: a "-0" would never match the layouts' 0.
  add({.alias = "pFormaNegativacao",
       .caption = "Forma de negativação",
       .kind = TnTipoParam::ntpCombo,
       .list = "Não Incluir=0;Não negativar automaticamente=1;Negativar automaticamente=2",
       .required = true,
       .defaultValue = "0"});
  add({.alias = "pNegativacaoDias",
       .caption = "Número de dias para negativação automática",
       .kind = TnTipoParam::ntpInteiro,
       .dictionary = "DICINTERGER",
       .rangeMin = 0});
  add({.alias = "pProtesto",
       .caption = "Protestar Título",
       .kind = TnTipoParam::ntpCombo,
       .list = "Protestar Dias Corridos=1;Protestar Dias Úteis=2;Não Protestar=3",
       .required = true,
       .defaultValue = "3",
       .hint = "Informe se o título deve ser protestado"});
  add({.alias = "pProtestoDias",
       .caption = "Dias Protestar",
       .kind = TnTipoParam::ntpInteiro,
       .dictionary = "DICINTEIRO2",
       .hint = "Quantidade de dias corridos para protestar título"});
  // The species come one per line; the line breaks become semicolons and chopped(1) drops the one
  // left at the end, so "A=1\nB=2\n" becomes "A=1;B=2".
  add({.alias = "pEspecieTitulo",
       .caption = "Espécie do Título",
       .kind = TnTipoParam::ntpCombo,
       .list = EspeciesPadrao().replace(QLatin1Char('\n'), QLatin1Char(';')).chopped(1),
       .required = true,
       .defaultValue = "2"});
  add({.alias = "pRelatorioProcesso", .caption = "RelatorioProcesso", .kind = TnTipoParam::ntpOculto});
  // Filled at the end of Executar with the reference to the run's data, which MostrarRelatorio
  // hands to the report as its pClientDataSet.
  add({.alias = "pCds", .caption = "CDS", .kind = TnTipoParam::ntpOculto});
  add({.alias = "pBxaDevolucao",
       .caption = "Baixa/Devolução",
       .kind = TnTipoParam::ntpCombo,
       .list = "Baixar/Devolver=1;Não Baixar/Não Devolver=2",
       .hint = "Informe se o título deve ser baixado/devolvido"});
  add({.alias = "pBxaDevolucaoDias",
       .caption = "Dias para Baixa/Devolução",
       .kind = TnTipoParam::ntpInteiro,
       .dictionary = "DICINTEIRO3",
       .hint = "Quantidade de dias corridos para baixar/devolver título",
       .rangeMin = 0,
       .rangeMax = 999});
  add({.alias = "pCodigoBancoCorrespondente", .kind = TnTipoParam::ntpOculto, .defaultValue = "0"});
}

void TZuliDPGerarRemessa::DataModuleCreate() {
  TnDMPowerParam::DataModuleCreate();
  SetMsgExibir(true);
  FDeveCarregarParamsLayout = false;
  // The office the clerk works in is the one proposed.
  if (const int escritorio = gCodigoEscrit(); escritorio > 0 && Param("pCodigoEscrit").isEmpty())
    Param("pCodigoEscrit").SetAsInteger(escritorio);
  DepoisConfigurar();
  // The texts are noted after the set-up and before the observer is added. The proposed office and
  // the rules' own values thus count as already known and do not enter FExplicitos as given from
  // outside.
  for (TnpqParamItem* p : npqPowerParam.items()) FUltimoTexto.insert(p->alias().toUpper(), p->GetAsString());
  npqPowerParam.addObserver([this](TnpqParamItem& item) { Observar(item); });
}

// Catches values set by code. Each one is remembered in FExplicitos, so that it survives a later
// change of layout; pLayout itself never enters that list, it only triggers AplicarLayout.
void TZuliDPGerarRemessa::Observar(TnpqParamItem& item) {
  const QString chave = item.alias().toUpper();
  const QString texto = item.GetAsString();
  const auto it = FUltimoTexto.find(chave);
  if (it != FUltimoTexto.end() && *it == texto) return;
  // Noted even while a rule is running. If a rule turns pMulta from "1" to "0" and a caller then
  // sets "1" again, the comparison above must see a change; with the old text kept, the caller's
  // value would be ignored.
  FUltimoTexto.insert(chave, texto);
  if (FEmRegra > 0) return;
  if (chave == QLatin1String("PLAYOUT")) {
    if (texto.trimmed() != FLayoutAplicado) AplicarLayout();
    return;
  }
  // Removing and appending keeps one entry per parameter and puts the latest at the end, so that
  // its rules fire after those of the earlier ones.
  FExplicitos.removeIf([&chave](const auto& p) { return p.first == chave; });
  FExplicitos.append({chave, texto});
  // Its rules, and those of the values given before it, which keep their texts.
  ++FEmRegra;
  const auto fim = qScopeGuard([this] { --FEmRegra; });
  Reaplicar();
}

// Two passes, because the rules of one given value can overwrite another. With an account chosen,
// pNossoNumero "500" followed by pEmissaoBoleto "1" makes the first pass put the account's next
// number over the 500; the second pass fires no rules and writes 500 back. Callers must hold
// FEmRegra above zero: otherwise Observar would change FExplicitos while this loop walks it.
void TZuliDPGerarRemessa::Reaplicar() {
  for (int passo = 0; passo < 2; ++passo)
    for (const auto& [alias, texto] : FExplicitos) {
      TnpqParamItem& p = Param(alias);
      try {
        p.SetAsString(texto);
      } catch (const EnParam&) {
        continue;  // not an option of this layout: the rule's value stays
      }
      if (passo == 0) Regras(p);
    }
  // The second pass may have written pVariacao without firing rules; this empties it again for a
  // layout that does not take it and puts "0" where one is needed.
  ConfigurarVariacao();
}

void TZuliDPGerarRemessa::AplicarLayout() {
  ++FEmRegra;
  const auto fim = qScopeGuard([this] { --FEmRegra; });
  // Set before any rule runs, so that another notice of the same layout ends at the comparison in
  // Observar or Regras instead of applying it twice.
  FLayoutAplicado = Texto("pLayout");
  // The layout's own proposals come first and the saved values go over them; the other way round,
  // each proposal would wipe out what was saved.
  ConfigurarLayout();
  if (FDeveCarregarParamsLayout) CarregarParametrosLayout();
  // Values given from outside win: first with their rules, then as given.
  Reaplicar();
}

QString TZuliDPGerarRemessa::Texto(const char* alias) const {
  return npqPowerParam.Param(QLatin1String(alias)).GetAsString().trimmed();
}

// Gives 0 while no layout is chosen or the text is not a number, and Formulario then asks for the
// form of layout 0.
int TZuliDPGerarRemessa::Layout() const { return Texto("pLayout").toInt(); }

// Enabled and required move together, so a field that is closed to the user is not demanded
// either.
void TZuliDPGerarRemessa::Habilitar(const char* alias, bool v) {
  TnpqParamItem& p = Param(QLatin1String(alias));
  p.SetEnabled(v);
  p.SetRequired(v);
}

// Looked up at each call from the current text of pLayout, so the rules follow a new layout as
// soon as that text changes.
const FormularioRemessa& TZuliDPGerarRemessa::Formulario() const { return FormularioDoLeiaute(Layout()); }

void TZuliDPGerarRemessa::Tomar(const char* alias) { Habilitar(alias, Formulario().Toma(alias)); }

// List and value are chosen apart: a layout that gives only the value "2" for pMulta keeps the
// form's list and proposes "Percentual". The result tells only whether the list is the layout's
// own, which ConfiguraComboEmissaoBoleto relies on. The list goes in before the value, since a
// value that is not among the options can be refused with EnParam.
bool TZuliDPGerarRemessa::Oferecer(const char* alias, const Opcoes& proprias, bool proporValor) {
  TnpqParamItem& p = Param(QLatin1String(alias));
  const Opcoes* doLeiaute = Formulario().Lista(alias);
  const bool itensDoLeiaute = doLeiaute && !doLeiaute->itens.isEmpty();
  p.SetItens(itensDoLeiaute ? doLeiaute->itens : proprias.itens);
  if (proporValor) p.SetAsString(doLeiaute && !doLeiaute->valor.isEmpty() ? doLeiaute->valor : proprias.valor);
  return itensDoLeiaute;
}

// Layout 7 gives "TZuliDPGerarRemessa_L7". Without a layout the name would end at "_L", so both
// the saving and the loading check for an empty pLayout first.
QString TZuliDPGerarRemessa::NomeSecaoParametros() const {
  return Classe + QStringLiteral("_L") + npqPowerParam.Param(QStringLiteral("pLayout")).GetAsString().trimmed();
}

void TZuliDPGerarRemessa::DepoisConfigurar() {
  ++FEmRegra;
  const auto fim = qScopeGuard([this] { --FEmRegra; });
  FLayoutAplicado = Texto("pLayout");
  Param("pIdentificacaoOcorrencia").SetAsString(QStringLiteral("01"));
  ConfigurarComboPostagemTitulos();
  ConfigurarCampoDestinoArquivo();
  ConfiguraComboMulta();
  ConfigurarParametroAceite();
  ConfigurarParametroIdentificacaoOcorrencia();
  ConfiguraComboJuro();
  Tomar("pTipo");
  ConfigurarLayout();
  // Called directly because AplicarLayout does not load while FDeveCarregarParamsLayout is false;
  // from the next line on, each change of layout loads its own values.
  CarregarParametrosLayout();
  FDeveCarregarParamsLayout = true;
}

// --- Rules of the form, per layout -----------------------------------------

void TZuliDPGerarRemessa::ConfigurarCampoDestinoArquivo() {
  // Exactly one of the two destinations is open and required: the folder when the layout takes
  // one, the file path otherwise.
  const bool pasta = Formulario().Toma("pCaminhoPastaDestino");
  Habilitar("pCaminhoPastaDestino", pasta);
  Habilitar("pCaminhoArquivo", !pasta);
}

void TZuliDPGerarRemessa::ConfiguraComboMulta() { Oferecer("pMulta", Multas); }

void TZuliDPGerarRemessa::ConfigurarParametroAceite() { Tomar("pAceite"); }

void TZuliDPGerarRemessa::ConfiguraComboJuro() { Oferecer("pJuro", Juros); }

void TZuliDPGerarRemessa::ConfigurarParametroIdentificacaoOcorrencia() {
  Oferecer("pIdentificacaoOcorrencia", Ocorrencias);
  Tomar("pIdentificacaoOcorrencia");
}

void TZuliDPGerarRemessa::ConfiguraComboEmissaoBoleto() {
  // A list of the bank's own codes asks for no first number until its numbering code is chosen.
  if (Oferecer("pEmissaoBoleto", Emissoes)) {
    Param("pNossoNumero").SetEnabled(false);
    Param("pNossoNumero").SetRequired(false);
    Param("pNossoNumero").Clear();
  } else {
    // Does nothing while no account is chosen; pNossoNumero then stays as it was until a later
    // rule proposes a number.
    ConfigurarNossoNumero();
  }
}

void TZuliDPGerarRemessa::ConfigurarFormaNegativacao() {
  TnpqParamItem& p = Param("pFormaNegativacao");
  // The last argument keeps the value from being proposed anew; only an empty one becomes "0",
  // which ConfigurarProtesto reads as no negativation.
  Oferecer("pFormaNegativacao", Negativacoes, false);
  if (p.isEmpty()) p.SetAsString(QStringLiteral("0"));
  Tomar("pFormaNegativacao");
}

void TZuliDPGerarRemessa::ConfigurarComboPostagemTitulos() {
  Tomar("pPostagemTitulo");
  Oferecer("pPostagemTitulo", Postagens);
}

void TZuliDPGerarRemessa::ConfigurarEspecieTitulo() {
  TnpqParamItem& p = Param("pEspecieTitulo");
  const FormularioRemessa& f = Formulario();
  // The second list applies only when the layout has one and the bank issues the boleto. As the
  // choice depends on pEmissaoBoleto, Regras calls this method again when that parameter changes.
  const Opcoes& especies =
      f.especiesBancoEmite && Texto("pEmissaoBoleto") == QLatin1String("1") ? *f.especiesBancoEmite : f.especies;
  p.SetItens(QString());
  if (!especies.itens.isEmpty()) {
    p.SetItens(especies.itens);
    p.SetAsString(especies.valor);
  }
  // Decided last, so that a layout without species ends with the field closed, its list empty and
  // no value, whatever was offered above.
  const bool sem = f.Dispensa("pEspecieTitulo");
  Habilitar("pEspecieTitulo", !sem);
  if (sem) {
    p.SetItens(QString());
    p.Clear();
  }
}

// Proposes the account's next number and keeps it in FProximoLido with the account code. If 501
// was read for account 12, further calls for 12 propose 501 without asking the database, while
// account 13 or releitura reads again. The pair is dropped when the clerk changes a value and when
// a run starts.
void TZuliDPGerarRemessa::ConfigurarNossoNumero(bool releitura) {
  TnpqParamItem& p = Param("pNossoNumero");
  const TnpqParamItem& conta = Param("pContaCaixa");
  if (conta.isEmpty()) return;
  p.SetEnabled(true);
  p.SetRequired(true);
  const int codigo = static_cast<int>(conta.GetAsInteger());
  if (releitura || !FProximoLido || FProximoLido->first != codigo) {
    qint64 proximo = 0;
    try {
      proximo = TnOrigemRemessa::ProximoNossoNumero(codigo);
    } catch (const Error&) {
      proximo = 0;  // no number to propose: the user types one
    }
    // A failed read is kept as well, as 0, so the rules that follow do not repeat it one after the
    // other.
    FProximoLido.emplace(codigo, proximo);
  }
  p.SetAsInteger(FProximoLido->second);
}

// Negativation and protest exclude each other. With pFormaNegativacao open at "2", protest is
// closed and forced to "3", the protest days are emptied and write-off gets "1", with its days
// open if the layout takes write-off. With pProtesto at "1" the protest days open, and write-off
// is closed with "2".
void TZuliDPGerarRemessa::ConfigurarProtesto() {
  TnpqParamItem& protesto = Param("pProtesto");
  const TnpqParamItem& neg = Param("pFormaNegativacao");
  const bool habilitado = !(neg.enabled() && !neg.isEmpty() && neg.GetAsString().trimmed() != QLatin1String("0"));
  protesto.SetEnabled(habilitado);
  protesto.SetRequired(habilitado);
  if (!habilitado) protesto.SetAsString(QStringLiteral("3"));
  // Read after the forced "3" above, so that the steps below see the value that now holds and not
  // the one just replaced.
  const QString v = protesto.GetAsString().trimmed();
  QString baixa;
  if (habilitado && (v == QLatin1String("1") || v == QLatin1String("2"))) {
    Habilitar("pProtestoDias", true);
    baixa = QStringLiteral("2");
  } else {
    Habilitar("pProtestoDias", false);
    Param("pProtestoDias").Clear();
    baixa = QStringLiteral("1");
  }
  const bool bxa = v == QLatin1String("3") && Formulario().Toma("pBxaDevolucao");
  Habilitar("pBxaDevolucao", bxa);
  Param("pBxaDevolucao").SetAsString(baixa);
  Habilitar("pBxaDevolucaoDias", baixa == QLatin1String("1") && bxa);
  // Emptied on each call, so the days have to be given after the protest choice; the loading of
  // saved values does so by its order.
  Param("pBxaDevolucaoDias").Clear();
}

void TZuliDPGerarRemessa::ConfigurarDiaCobrancaMulta() {
  const bool h = Formulario().Toma("pDiaCobrancaMulta") && Texto("pMulta") != QLatin1String("0");
  Habilitar("pDiaCobrancaMulta", h);
  // A closed field holds "0" rather than staying empty.
  if (!h) Param("pDiaCobrancaMulta").SetAsString(QStringLiteral("0"));
}

// Called at the end of Regras and of Reaplicar, so it must not disturb a value already there: only
// an empty one becomes "0", and only where the layout takes it.
void TZuliDPGerarRemessa::ConfigurarVariacao() {
  const bool h = Formulario().Toma("pVariacao");
  Habilitar("pVariacao", h);
  TnpqParamItem& v = Param("pVariacao");
  if (!h)
    v.Clear();
  else if (v.isEmpty())
    v.SetAsString(QStringLiteral("0"));
}

// Some steps read what earlier ones wrote, so their order must hold: the species need
// pEmissaoBoleto, protest needs pFormaNegativacao, and the days of the fine need pMulta.
void TZuliDPGerarRemessa::ConfigurarLayout() {
  ConfigurarCampoDestinoArquivo();
  ConfiguraComboMulta();
  ConfigurarParametroAceite();
  ConfiguraComboJuro();
  ConfigurarParametroIdentificacaoOcorrencia();
  ConfiguraComboEmissaoBoleto();
  ConfigurarFormaNegativacao();
  Tomar("pCarteira");
  if (!Param("pCarteira").enabled()) Param("pCarteira").Clear();
  ConfigurarComboPostagemTitulos();
  ConfigurarEspecieTitulo();
  Tomar("pPrefixoNossoNumero");
  ConfigurarProtesto();
  ConfigurarDiaCobrancaMulta();
  const bool semTipo = Formulario().Dispensa("pTipoCobranca");
  Habilitar("pTipoCobranca", !semTipo);
  if (semTipo) {
    // A layout that leaves the choice out still carries a value, "1", for whoever reads the
    // parameter.
    Param("pTipoCobranca").SetAsString(QStringLiteral("1"));
    Param("pTipoCobranca").SetRequired(false);
  }
}

void TZuliDPGerarRemessa::CarregarParametrosLayout() {
  // Emptied even when nothing is loaded afterwards, so that DizerValoresLembrados never speaks of
  // values from the previous layout.
  FLembrados.clear();
  if (Texto("pLayout").isEmpty()) return;
  QSettings ini(TnpqPowerParam::CaminhoArquivo(NomeArquivoParametros()), QSettings::IniFormat);
  ini.beginGroup(NomeSecaoParametros());
  QHash<QString, QString> salvos;
  // Keys are compared in capitals, so the case in which a name was saved does not matter.
  for (const QString& chave : ini.childKeys()) salvos.insert(chave.toUpper(), ini.value(chave).toString());
  if (salvos.isEmpty()) return;
  // While this is set, Regras neither changes the layout nor rebuilds the species list.
  FCarregando = true;
  const auto fim = qScopeGuard([this] { FCarregando = false; });
  // In order: each value shown, then its own rules fired.
  for (TnpqParamItem* p : npqPowerParam.items()) {
    // The semicolons on both sides make it a search for a whole name, so an alias that is merely
    // part of a longer one is not taken for it.
    if (NaoCarregados.contains(QLatin1Char(';') + p->alias() + QLatin1Char(';'), Qt::CaseInsensitive)) continue;
    const auto it = salvos.constFind(p->alias().toUpper());
    // Hidden parameters belong to a caller or to one run; an old pCds brought back here would
    // point to data of another run.
    if (it == salvos.cend() || p->kind() == TnTipoParam::ntpOculto) continue;
    try {
      p->SetAsString(*it);
    } catch (const EnParam&) {
      continue;  // saved under an older list: the rule's value stays
    }
    // Keeps the text as the parameter gives it back, not as it was saved, because
    // DizerValoresLembrados compares with GetAsString later.
    FLembrados.insert(p->alias().toUpper(), p->GetAsString());
    Regras(*p);
  }
}

// Names the saved values that still hold in this run. A value is passed over when its field is
// closed, when it has changed since loading, or when it was given explicitly, even with the same
// text.
void TZuliDPGerarRemessa::DizerValoresLembrados() {
  for (const TnpqParamItem* p : npqPowerParam.items()) {
    const QString chave = p->alias().toUpper();
    const auto it = FLembrados.constFind(chave);
    if (it == FLembrados.cend() || !p->enabled() || p->GetAsString() != *it) continue;
    if (std::any_of(FExplicitos.cbegin(), FExplicitos.cend(), [&chave](const auto& e) { return e.first == chave; }))
      continue;
    const TnpqParamItem& layout = npqPowerParam.Param(QStringLiteral("pLayout"));
    Msg(TnTipoMensagem::ntMsgInformacao, Vdconsts::text("ZuliSRemessaValorLembrado", Mostrado(layout, Texto("pLayout")),
                                                        p->titulo(), Mostrado(*p, *it), p->alias(), *it));
  }
}

void TZuliDPGerarRemessa::npqPowerParamParamChange(TnpqParamItem& item) {
  TnDMPowerParam::npqPowerParamParamChange(item);
  // Typed on the form: the form's rules hold from here on.
  const QString chave = item.alias().toUpper();
  // Only the parameter just typed leaves the list; the others given by code are still put back at
  // the next change of layout.
  FExplicitos.removeIf([&chave](const auto& p) { return p.first == chave; });
  // What the clerk sees proposed is read when the clerk changes a value.
  FProximoLido.reset();
  Regras(item);
}

void TZuliDPGerarRemessa::Regras(TnpqParamItem& item) {
  // A counter and not a flag, because rules nest: an inner one that ends must not reopen Observar
  // for the outer one.
  ++FEmRegra;
  const auto fim = qScopeGuard([this] { --FEmRegra; });
  const QString a = item.alias();
  const auto eh = [&a](const char* nome) { return a.compare(QLatin1String(nome), Qt::CaseInsensitive) == 0; };
  if (eh("pLayout")) {
    if (!FCarregando && Texto("pLayout") != FLayoutAplicado) {
      --FEmRegra;
      AplicarLayout();
      ++FEmRegra;
    }
  } else if (eh("pEmissaoBoleto")) {
    const QString v = item.GetAsString().trimmed();
    const int numera = Formulario().emissaoComNossoNumero;
    // The test for 0 matters because an empty or non-numeric value also converts to 0 and would
    // otherwise match a layout that has no numbering code.
    if (v == QLatin1String("1") || (numera != 0 && v.toInt() == numera)) {
      ConfigurarNossoNumero();
    } else {
      Param("pNossoNumero").SetEnabled(false);
      Param("pNossoNumero").SetRequired(false);
      Param("pNossoNumero").Clear();
    }
    if (!FCarregando) ConfigurarEspecieTitulo();
  } else if (eh("pProtesto")) {
    ConfigurarProtesto();
  } else if (eh("pBxaDevolucao")) {
    const TnpqParamItem& b = Param("pBxaDevolucao");
    Habilitar("pBxaDevolucaoDias", b.enabled() && b.GetAsString().trimmed() == QLatin1String("1"));
    Param("pBxaDevolucaoDias").Clear();
  } else if (eh("pFormaNegativacao")) {
    const bool h =
        item.enabled() && Formulario().Toma("pNegativacaoDias") && item.GetAsString().trimmed() == QLatin1String("2");
    Habilitar("pNegativacaoDias", h);
    if (!h) Param("pNegativacaoDias").Clear();
    // Negativation decides whether protest may be chosen, so the protest fields are worked out
    // again.
    ConfigurarProtesto();
  } else if (eh("pMulta")) {
    ConfigurarDiaCobrancaMulta();
  } else if (eh("pContaCaixa")) {
    if (Texto("pEmissaoBoleto") == QLatin1String("1")) ConfigurarNossoNumero();
  }
  ConfigurarVariacao();
}

void TZuliDPGerarRemessa::npqPowerParamParamEnter(TnpqParamItem& item) {
  TnDMPowerParam::npqPowerParamParamEnter(item);
  if (item.alias().compare(QLatin1String("pNossoNumero"), Qt::CaseInsensitive) == 0 &&
      Texto("pEmissaoBoleto") == QLatin1String("1"))
    ConfigurarNossoNumero(true);
}

void TZuliDPGerarRemessa::npqPowerParamParamExit(TnpqParamItem& item) {
  TnDMPowerParam::npqPowerParamParamExit(item);
  if (item.alias().compare(QLatin1String("pContaCaixa"), Qt::CaseInsensitive) == 0) {
    ConfigurarComboPostagemTitulos();
    Tomar("pTipo");
  }
}

// --- The run ---------------------------------------------------------------

void TZuliDPGerarRemessa::ValidarDado() {
  TnDMPowerParam::ValidarDado();
  const TnpqParamItem& postagem = Param("pPostagemTitulo");
  if (postagem.enabled() && postagem.required() && postagem.isEmpty())
    throw EnParam(postagem.alias(), QStringLiteral("Gentileza informar novamente o parâmetro Postagem do Titulo"));
}

void TZuliDPGerarRemessa::AntesExecutareAbrirTransacao() {
  TnDMPowerParam::AntesExecutareAbrirTransacao();
  // File and section are the ones CarregarParametrosLayout reads; a change to one side has to be
  // made on the other too.
  if (!Texto("pLayout").isEmpty()) npqPowerParam.SaveParamToFile(NomeArquivoParametros(), NomeSecaoParametros());
}

int TZuliDPGerarRemessa::PegarCodigoBancoCaixaConta() {
  const QVariant banco =
      nDMSQLDataSet().PegarValorCampo(QStringLiteral("CAIXACONTA"), QStringLiteral("CODIGOBANCO"),
                                      QStringLiteral("CODIGOCAIXACONTA = ?"), {Param("pContaCaixa").GetAsInteger()});
  // The layout's class is looked up by bank and layout together, so without a bank there is
  // nothing to choose from.
  if (banco.isNull()) throw Error(Vdconsts::text("ZuliSCaixaContaBanco"));
  return banco.toInt();
}

// The two functions read when they are called, not when the object is made: texto gives the
// parameter as it stands then, and conta queries the account each time. Both hold this, so a
// Corrida must not outlive the process.
Corrida TZuliDPGerarRemessa::CorridaDoLeiaute(int layout) {
  return {.layout = layout,
          .texto = [this](const char* alias) { return Texto(alias); },
          .conta =
              [this](const char* coluna) {
                return nDMSQLDataSet().PegarValorCampo(QStringLiteral("CAIXACONTA"), QLatin1String(coluna),
                                                       QStringLiteral("CODIGOCAIXACONTA = ?"),
                                                       {Param("pContaCaixa").GetAsInteger()});
              }};
}

// The same error covers a layout the bank does not have and a class that cannot be made. Besides
// the layout object it leaves two marks: Sigcb on the source, if a run has one, and a non-zero
// correspondent bank in its hidden parameter.
TZuliDPGerarRemessa::Escolha TZuliDPGerarRemessa::CriarDestino(int banco, int layout) {
  const Descritor* descritor = DescritorDoLeiaute(banco, layout);
  if (!descritor) throw Error(Vdconsts::text("ZuliSCaixaContaLayout"));
  Escolha e{descritor->classe, zuli::remessa::CriarDestino(descritor->classe)};
  if (!e.destino) throw Error(Vdconsts::text("ZuliSCaixaContaLayout"));
  TnDestinoRem& d = *e.destino;
  d.Layout = layout;
  d.LerCorrida(CorridaDoLeiaute(layout));
  if (FOrigem) FOrigem->Sigcb = d.Sigcb;
  if (d.BancoCorrespondente() != 0)
    Param("pCodigoBancoCorrespondente").SetAsString(QString::number(d.BancoCorrespondente()));
  return e;
}

QString TZuliDPGerarRemessa::SetarNomeArquivo() {
  // Outside a run (a test, the form) the layout is made for the question.
  std::unique_ptr<TnDestinoRem> criado;
  const TnDestinoRem* destino = FDestino.get();
  if (!destino) {
    criado = CriarDestino(PegarCodigoBancoCaixaConta(), Layout()).destino;
    destino = criado.get();
  }
  // A name made by the layout replaces the path; with none, the typed path stays. Either way the
  // result goes back to pCaminhoArquivo, where the end of the run looks for the file.
  QString caminho = destino->NomeArquivo(CorridaDoLeiaute(Layout()));
  if (caminho.isEmpty()) caminho = Texto("pCaminhoArquivo");
  Param("pCaminhoArquivo").SetAsString(caminho);
  return caminho;
}

bool TZuliDPGerarRemessa::ModoRelatorio() const {
  return Texto("pRelatorioProcesso").compare(QLatin1String("R"), Qt::CaseInsensitive) == 0;
}

// The data still belongs to FOrigem: the pointer holds until the next Executar or the end of this
// object, and is null before the first run and after a refused one.
TZuliDMRemessa* TZuliDPGerarRemessa::DadosUltimaRemessa() const { return FOrigem ? &FOrigem->Dados() : nullptr; }

void TZuliDPGerarRemessa::Executar() {
  TnDMPowerParam::Executar();
  // The run numbers titles: a later proposal reads the account again.
  FProximoLido.reset();
  DizerValoresLembrados();
  FDestino.reset();
  FGerente.reset();
  FOrigem.reset();
  const int layout = Layout();
  const auto erro = [this](const QString& t) { Msg(TnTipoMensagem::ntMsgErro, t); };

  // Both limits are checked before anything is built, and only on open fields: a variation of 3
  // characters passes and one of 4 stops the run; 99 days pass and 100 do not.
  if (Param("pVariacao").enabled() && Texto("pVariacao").size() > 3)
    throw Error(QStringLiteral("A variação da carteira deve ter no máximo três dígitos"));
  if (Param("pNegativacaoDias").enabled() && Texto("pNegativacaoDias").toInt() >= 100)
    throw Error(QStringLiteral("O valor de \"Número de dias para negativação automática\" deve ser menor que 100"));
  // CriarDestino writes this code only when the layout has one, so without the reset the bank of
  // an earlier run would remain.
  Param("pCodigoBancoCorrespondente").SetAsString(QStringLiteral("0"));
  FLayout = layout;
  // Has to exist before CriarDestino, which passes Sigcb on to it.
  FOrigem = std::make_unique<TnOrigemRemessa>();
  FOrigem->Sigcb = false;
  FOrigem->SetMsgExibir(true);
  FOrigem->SetMsgLista(&GetMsgLista());
  Escolha escolha = CriarDestino(PegarCodigoBancoCaixaConta(), layout);
  FDestino = std::move(escolha.destino);
  // A refusal ends the run as if it had not begun: no source, no layout.
  const auto recusar = [&](const QString& t) {
    FDestino.reset();
    FOrigem.reset();
    erro(t);
  };
  if (Texto("pEmissaoBoleto") == QLatin1String("3") && !FDestino->BancoEmiteENumera())
    return recusar(QStringLiteral(
        "A Emissão de Boleto selecionada disponibiliza apenas os Leiautes \"BB - Padrão CNAB 240\", \"Leiaute "
        "BANCOOB - Padrão 240\" e \"Leiaute SICOOB - Padrão 240\"."));
  if (const QString recusa = FDestino->Recusa(CorridaDoLeiaute(layout)); !recusa.isEmpty()) return recusar(recusa);
  // Comes after the refusals, so a refused run leaves the path as typed, and before the manager,
  // which is given the parameters.
  SetarNomeArquivo();
  FGerente = std::make_unique<TnGerenteRemessa>(FOrigem.get(), FDestino.get(), &npqPowerParam);

  if (Texto("pEmissaoBoleto") == QLatin1String("2")) {
    // When the client issues the boleto, the number comes from the title already stored. Series
    // and first note are joined as text to find it: series "1" and note "250" look for document
    // "1250". Without a number there, "0" goes in.
    const QVariant n = nDMSQLDataSet().PegarValorCampo(
        QStringLiteral("CONTARECEBER"), QStringLiteral("NOSSONUMERO"),
        QStringLiteral("CODIGOESCRIT = ? and CODIGOCAIXACONTA = ? and NUMERODCTOCR = ?"),
        {Param("pCodigoEscrit").GetAsInteger(), Param("pContaCaixa").GetAsInteger(),
         Texto("pSerieNS") + Texto("pNotaInicial")});
    Param("pNossoNumero").SetAsString(n.isNull() ? QStringLiteral("0") : n.toString());
  }
  FGerente->Executar();
  Param("pCds").SetAsString(FOrigem->ReferenciaDados());
}

void TZuliDPGerarRemessa::DepoisExecutareFecharTransacao() {
  // The file lands at its path as the numbers commit; a commit that fails takes it back.
  const QString caminho = Texto("pCaminhoArquivo");
  // Asked before the file is confirmed, so that a failed commit removes the file only when this
  // run had one, and not some other file that lies at the path.
  const bool comArquivo = FDestino && FDestino->TemArquivo();
  if (FDestino) FDestino->ConfirmarArquivo();
  try {
    TnDMPowerParam::DepoisExecutareFecharTransacao();
  } catch (...) {
    if (comArquivo) QFile::remove(caminho);
    throw;
  }
  // No source means the run was refused and has already said why; in report mode the caller goes
  // on with the data, so there is no message or question here.
  if (!FOrigem || ModoRelatorio()) return;
  if (FOrigem->Dados().nClientDataSet.isEmpty()) {
    Msg(TnTipoMensagem::ntMsgAviso, Vdconsts::text("ZuliSRemessaSemTitulos"));
  } else {
    for (const QString& m : FDestino->GetMensagens()) Msg(TnTipoMensagem::ntMsgInformacao, m);
    Msg(TnTipoMensagem::ntMsgConfirmacao, QStringLiteral("Concluído!"));
    Msg(TnTipoMensagem::ntMsgInformacao, caminho);
    // The answer is compared as the position of the button: 0 is "Sim", and any other leaves the
    // report out.
    if (Ndialogs::nMessageDlg(Vdconsts::text("ZuliSRemessaImpRelatorio"), DlgKind::Warning,
                              {QStringLiteral("Sim"), QStringLiteral("Não")}) == 0)
      MostrarRelatorio();
  }
  // The manager goes first because it was given plain pointers to the other two. FOrigem is kept,
  // so that DadosUltimaRemessa still has the data after the run.
  FGerente.reset();
  FDestino.reset();
}

void TZuliDPGerarRemessa::MostrarRelatorio() {
  auto relatorio = CriarDMNovo(QStringLiteral("ZuliRRRemessa"));
  auto* rr = dynamic_cast<TnDMPowerParam*>(relatorio.get());
  if (!rr) return;
  // Copies only what both sides know: ParamUnCheck gives null for a parameter the report does not
  // have, and that one is skipped.
  for (const char* alias : ParametrosRelatorioRemessa)
    if (TnpqParamItem* p = rr->npqPowerParam.ParamUnCheck(QLatin1String(alias))) {
      try {
        p->SetAsString(Texto(alias));
      } catch (const EnParam&) {
        // the report lists what it can show
      }
    }
  // Set after the copying, so these values hold whatever the run itself used.
  if (TnpqParamItem* p = rr->npqPowerParam.ParamUnCheck(QStringLiteral("pAceite"))) p->SetAsString("0");
  if (TnpqParamItem* p = rr->npqPowerParam.ParamUnCheck(QStringLiteral("pRelatorioProcesso"))) p->SetAsString("P");
  if (TnpqParamItem* p = rr->npqPowerParam.ParamUnCheck(QStringLiteral("pClientDataSet")))
    p->SetAsString(Texto("pCds"));
  FNaoEhPrimeiraVez = true;
  const RunResult r = ProcessRunner().run(*rr);
  // The report's messages as it gave them, each of its own kind.
  for (const auto& m : rr->GetMsgLista().roots()) Msg(m->kind, m->text);
  // A failed report only adds its message here; the remittance was committed before and stands.
  if (r.status == RunResult::Status::Falhou) Msg(TnTipoMensagem::ntMsgErro, r.mensagem);
}

// The object exists for its constructor, which enters the class under its name and menu as the
// program starts; nothing else needs to refer to it.
static const ClassRegistrar registro{{
    .name = "TZuliDPGerarRemessa",
    .kind = "DP",
    .create = fabrica<TZuliDPGerarRemessa>,
    .menus = {{.category = ZuliPkMenu::Movimentos02_Financeiro03,
               .caption = "Gerar Arquivo Remessa Bancária",
               .index = 32,
               .modules = {Modulo::Zuli}}},
}};
