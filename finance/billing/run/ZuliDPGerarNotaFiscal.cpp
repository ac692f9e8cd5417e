/*
 * Turns the clerk's parameters into service invoices: Executar reads them into one context,
 * ValidarPedido turns down requests that contradict each other, and GerarNotas runs the
 * calculation steps over the in-memory datasets of FConjuntos. Each step reads what the earlier
 * ones left in that context, so their order is part of the logic. The result is written either in
 * a single pass or batch by batch under one transaction; without batches, a non-interactive run
 * stops after the calculation and leaves the datasets filled for its caller. Once the writing is
 * committed, the next invoice number is proposed and a report can be chosen, and a failing report
 * no longer touches the invoices.
 */
#include "ZuliDPGerarNotaFiscal.h"
#include "ZuliPkMenus.h"

#include "ZuliConjuntosFaturamento.h"
#include "ZuliGerarNotaFiscalUtil.h"
#include "ZuliAcumularBases.h"

#include <platform/actions.h>
#include <platform/componente.h>
#include <platform/db.h>
#include <platform/dialogs.h>
#include <platform/error.h>
#include <platform/handles.h>
#include <platform/menu.h>
#include <platform/messages.h>
#include <platform/modules.h>
#include <platform/progress.h>
#include <platform/registry.h>
#include <platform/reports.h>
#include <platform/schema.h>
#include <platform/session.h>
#include <platform/ui_service.h>

#include <QScopeGuard>
#include <QRegularExpression>
#include <optional>

using namespace platform;
using namespace ZuliGerarNotaFiscal;
namespace fat = zuli::faturamento;

TZuliDPGerarNotaFiscal::TZuliDPGerarNotaFiscal() = default;
TZuliDPGerarNotaFiscal::~TZuliDPGerarNotaFiscal() = default;

// The permanent datasets are opened once for the life of the module, while the ones
// CriarDataSetsTemporarios handles are opened within each calculation.
void TZuliDPGerarNotaFiscal::DataModuleCreate() {
  TnDMPowerParam::DataModuleCreate();
  SetMsgTreeExibir(true);
  DepoisConfigurar();
  FConjuntos.AbrirPermanentes();
}

namespace {

using K = TnTipoParam;

// The run's panel, in the order the clerk fills it.
const ParamDef kParametros[] = {
    {.alias = "pGerarValorServicoFixo",
     .caption = "Gerar Valores Serviço Fixo",
     .kind = K::ntpCheck,
     .position = 1,
     .dictionary = "DICSIMNAO",
     .required = true,
     .defaultValue = "1",
     .hint = "Buscar valores dos serviços fixos"},
    {.alias = "pGerarValoresServicoVariavel",
     .caption = "Gerar Valores Serviço Variável",
     .kind = K::ntpCheck,
     .position = 2,
     .dictionary = "DICSIMNAO",
     .required = true,
     .defaultValue = "1",
     .hint = "Buscar valores dos serviços variáveis"},
    {.alias = "pDataInicial",
     .caption = "Data Inicial",
     .kind = K::ntpData,
     .position = 3,
     .dictionary = "DICDATA",
     .hint = "Data inicial para geração da nota fiscal"},
    {.alias = "pDataFinal",
     .caption = "Data Final",
     .kind = K::ntpData,
     .position = 4,
     .dictionary = "DICDATA",
     .hint = "Data final para geração da nota fiscal"},
    {.alias = "pHonorarioBalanco",
     .caption = "Gerar Honorário Balanço",
     .kind = K::ntpCheck,
     .position = 5,
     .dictionary = "DICSIMNAO",
     .required = true,
     .defaultValue = "0",
     .hint = "Gerar valores para os honorários de balanço"},
    {.alias = "pHBCodigoServicoEscrit",
     .caption = "Serviço Honorário Balanço",
     .kind = K::ntpInteiro,
     .position = 6,
     .dictionary = "CODIGOSERVICOESCRIT",
     .lookupClass = "TZuliDCServicoEscrit",
     .hint = "Serviço do Honorário de Balanço"},
    {.alias = "pPorcentagem",
     .caption = "Porcentagem Honorário Balanço (%)",
     .kind = K::ntpDecimal,
     .position = 7,
     .dictionary = "DICPERCENTUAL",
     .hint = "Porcentagem para cobrança de honorário de balanço"},
    {.alias = "pDataBase",
     .caption = "Data Base",
     .kind = K::ntpData,
     .position = 9,
     .dictionary = "DICDATA",
     .required = true,
     .hint = "Data base para geração da nota fiscal"},
    {.alias = "pPeriodoBase",
     .caption = "Período Base",
     .kind = K::ntpTexto,
     .position = 10,
     .hint = "Período base para geração da nota fiscal"},
    {.alias = "pCodigoEscrit",
     .caption = "Escritório",
     .kind = K::ntpInteiro,
     .position = 11,
     .dictionary = "CODIGOESCRIT",
     .lookupClass = "TDabuDCEscritorio",
     .required = true},
    {.alias = "pCliente",
     .caption = "Cliente",
     .kind = K::ntpMultiSelecao,
     .position = 12,
     .dictionary = "CODIGOCLIENTE",
     .lookupClass = "TZuliDCCliente",
     .hint = "Código do Cliente"},
    {.alias = "pServico",
     .caption = "Serviço",
     .kind = K::ntpMultiSelecao,
     .position = 13,
     .dictionary = "CODIGOSERVICOESCRIT",
     .lookupClass = "TZuliDCServicoEscrit",
     .hint = "Código do Serviço"},
    {.alias = "pDataEmissao",
     .caption = "Data Emissão",
     .kind = K::ntpData,
     .position = 14,
     .dictionary = "DICDATA",
     .required = true,
     .hint = "Data de emissão da nota fiscal"},
    {.alias = "pSerie",
     .caption = "Série",
     .kind = K::ntpTexto,
     .position = 15,
     .dictionary = "SERIENS",
     .lookupClass = "TZuliDCServicoNotaSerie",
     .required = true,
     .hint = "Série da nota fiscal",
     .maxLength = 4,
     .validChars = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"},
    {.alias = "pNumeroInicialNota",
     .caption = "Número Inicial Nota",
     .kind = K::ntpTexto,
     .position = 16,
     .dictionary = "NUMERONS",
     .required = true,
     .hint = "Número da primeira nota fiscal gerada (as próximas seguirão a seqüência)"},
    {.alias = "pFormaPgto",
     .caption = "Pagamento",
     .kind = K::ntpCombo,
     .position = 17,
     .list = "A Vista=1;A Prazo=2",
     .required = true,
     .defaultValue = "1"},
    {.alias = "pCodigoCaixaConta",
     .caption = "Caixa Conta",
     .kind = K::ntpInteiro,
     .position = 18,
     .dictionary = "CODIGOCAIXACONTA",
     .lookupClass = "TZuliDCCaixaConta",
     .hint = "Caixa conta"},
    {.alias = "pCodigoCaixaPlano",
     .caption = "Caixa Plano",
     .kind = K::ntpInteiro,
     .position = 19,
     .dictionary = "CODIGOCAIXAPLANO",
     .lookupClass = "TnKuxDCKUXCONTA",
     .hint = "Caixa plano"},
    {.alias = "pDesconsidDataVcto",
     .caption = "Utilizar Data Única Vencimento",
     .kind = K::ntpCheck,
     .position = 20,
     .dictionary = "DICSIMNAO",
     .hint = "Considera como dia de vencimento a data informada no parâmetro Dia Vencimento"},
    {.alias = "pDataVcto", .caption = "Data Vencimento", .kind = K::ntpData, .position = 21, .dictionary = "DICDATA"},
    {.alias = "pObservacaoCaixa", .caption = "Observação Caixa", .kind = K::ntpTexto, .position = 22},
    {.alias = "pObservacao",
     .caption = "Observação Nota",
     .kind = K::ntpTexto,
     .position = 23,
     .dictionary = "DICTEXTO",
     .hint = "Observações referentes as notas fiscais que serão geradas",
     .maxLength = 300},
    {.alias = "pOrdenacao",
     .caption = "Ordenação",
     .kind = K::ntpCombo,
     .position = 24,
     .list = "Cliente=1;Razão Social=2",
     .defaultValue = "1",
     .hint = "Ordem de geração das notas fiscais"},
    {.alias = "pRelatorioProcesso", .kind = K::ntpOculto, .position = 25, .visible = false},
    {.alias = "pFatPresumido", .kind = K::ntpOculto, .position = 26, .visible = false},
    {.alias = "pOrdenaServicoEscrit",
     .caption = "Ordenar Serviço Escritório",
     .kind = K::ntpCombo,
     .position = 27,
     .list = "Código Serviço=1;Descrição Serviço=2;Fixo/Variável + Código=3;Fixo/Variável + Descrição=4",
     .defaultValue = "1",
     .visible = false},
};

}  // namespace

// The aliases in the table are also looked up by text in this file. Renaming pNumeroInicialNota
// only in the table would silently end the number proposal in Executar, because that lookup skips
// a parameter it does not find.
void TZuliDPGerarNotaFiscal::ConfigurarParametros(TnpqPowerParam& params) {
  TnDMPowerParam::ConfigurarParametros(params);
  for (const ParamDef& d : kParametros) params.AddParam(d);
}

void TZuliDPGerarNotaFiscal::Refresh() {
  TnDMPowerParam::Refresh();
  // The two sum selections of the accumulations are cached per run of that step.
  cdsBasePCC.emptyDataSet();
  cdsBaseIRRF.emptyDataSet();
}

namespace {

// The window of emission dates the user selected; null ends are open.
struct JanelaEmissao {
  QDate inicio, fim;
};

// Each end is resolved on its own: with an emission start of 05/03 and no emission end, the window
// runs from 05/03 to the end of the movement period. When neither date of a pair is valid, the
// invalid QDate is returned and ValidarPedido applies no limit on that side.
JanelaEmissao JanelaDaSelecao() {
  const SelectionParams& sel = TnSelecao::GetParams();
  // Every pair of the selection follows the movement period unless set apart.
  const auto data = [&sel](const char* emissao, const char* movimento) {
    const QDate d = sel.value(QString::fromLatin1(emissao)).toDate();
    return d.isValid() ? d : sel.value(QString::fromLatin1(movimento)).toDate();
  };
  return {data("DataEmissaoNS_MAIORIGUAL", "DataMovFin_MAIORIGUAL"),
          data("DataEmissaoNS_MENORIGUAL", "DataMovFin_MENORIGUAL")};
}

}  // namespace

namespace ZuliGerarNotaFiscal {

// Refuses in two ways: most checks leave a message and return false, upon which Executar leaves
// before loading anything, while an emission date outside the selected window throws an Error that
// Executar lets through.
bool ValidarPedido(ContextoFaturamento& ctx) {
  const Parametros& p = ctx.p;
  // In test mode the window is the emission date itself, so the window check below passes whatever
  // the session's selection holds.
  JanelaEmissao janela{p.dataEmissao, p.dataEmissao};
  if (!Session::current().ModoTeste()) janela = JanelaDaSelecao();

  if (!ObservacaoCaixaValida(p.observacaoCaixa)) {
    ctx.Mensagem(TnTipoMensagem::ntMsgErro, QStringLiteral("Campo Observação Caixa não encontrou o campo desejado!"));
    return false;
  }
  // Both ends are inclusive: a window of 01/03 to 31/03 accepts 31/03 and rejects 01/04. An
  // invalid end is skipped, not compared.
  if ((janela.fim.isValid() && p.dataEmissao > janela.fim) ||
      (janela.inicio.isValid() && p.dataEmissao < janela.inicio))
    throw Error(Vdconsts::text("ZuliSPeriodoSelecionado", janela.inicio, janela.fim));

  // A non-interactive request without fatPresumido must carry a relatorio, since its message list
  // is cleared here before this run adds to it.
  if (!p.interativo && !p.fatPresumido) p.relatorio->MsgLimparListaMensagem();

  // A blank date counts as 30/12/1899. Both blank compare equal and pass, a blank start passes
  // with any later end, but a start of 01/03/2024 with a blank end is greater than the zero date
  // and is refused.
  const QDate zero(1899, 12, 30);
  if ((p.dataInicial.isValid() ? p.dataInicial : zero) > (p.dataFinal.isValid() ? p.dataFinal : zero)) {
    ctx.Adicionar(TnTipoMensagem::ntMsgErro, Vdconsts::text("ZuliSGIVDataIniMaior"));
    return false;
  }

  // The fee service may not be a fee-by-salary service itself.
  if (p.honorarioBalanco && p.servicoHonorarioInformado) {
    // The flag is compared as trimmed text, so only "1" refuses the service. A null answer, from a
    // missing row or an empty column, lets the request go on.
    const QVariant flag = nDMSQLDataSet().PegarValorCampo("SERVICOESCRIT", "HONORARIOSALARIO",
                                                          "CODIGOSERVICOESCRIT = ?", {*p.servicoHonorarioInformado});
    if (!flag.isNull() && flag.toString().trimmed() == QLatin1String("1")) {
      ctx.Adicionar(TnTipoMensagem::ntMsgErro, Vdconsts::text("ZuliSGerNotaHonBalanco"));
      return false;
    }
  }

  // No invoice dated after this one.
  if (!nDMSQLDataSet().PegarTemRegistro("ESCRITORIO", "CODIGOESCRIT", "CODIGOESCRIT = ?", {p.codigoEscrit})) {
    ctx.Adicionar(TnTipoMensagem::ntMsgErro,
                  QStringLiteral("Escritório (pCodigoEscrit): o escritório %1 não existe.").arg(p.codigoEscrit));
    return false;
  }
  // The table is tested first because the query would fail where it does not exist. Invoices dated
  // the same day pass, cancelled ones do not count, and an office without invoices gives a null
  // maximum, which passes too. The series is not part of the condition, so a later invoice in
  // another series of the same office also blocks the run.
  if (p.interativo && TabelaExiste(nDMConexao(), QStringLiteral("SERVICONOTA"))) {
    const QVariant maior = nDMSQLDataSet().PegarValorCampo("SERVICONOTA", "max(DATAEMISSAONS)",
                                                           "CODIGOESCRIT = ? and CANCELADANS = '0'", {p.codigoEscrit});
    if (!maior.isNull() && maior.toDate() > p.dataEmissao) {
      ctx.Adicionar(TnTipoMensagem::ntMsgErro, Vdconsts::text("ZuliSServicoNotaDataMaior"));
      return false;
    }
  }
  return true;
}

// Called at the start of GerarNotas, hence once for each batch that has something to bill. The ISS
// list is the one opened with true: CalcularBasesImpostos appends ExcecaoNotaIss rows to it and
// the shorter ExcecaoNota rows to the other two.
void CriarDataSetsTemporarios(ContextoFaturamento& ctx) {
  ctx.progresso.IncProgressoTotal();
  Conjuntos& ds = ctx.ds;
  fat::Abrir(ds.servicoNotaItem, fat::EsquemaServicoNotaItem());
  fat::Abrir(ds.servicoNota, fat::EsquemaServicoNota());
  fat::Abrir(ds.servicoVariavel, fat::EsquemaServicoVariavel());
  fat::Abrir(ds.excecaoIrrf, fat::EsquemaExcecao(false));
  fat::Abrir(ds.excecaoInss, fat::EsquemaExcecao(false));
  fat::Abrir(ds.excecaoIss, fat::EsquemaExcecao(true));
}

// Ordering by company name keeps the client code as second key, so two clients with the same name
// do not get their rows mixed. An interactive run passes 0 as the service order, so
// pOrdenaServicoEscrit has effect only on the datasets of a non-interactive run.
void OrdenarDataSetsTemporarios(ContextoFaturamento& ctx) {
  const Parametros& p = ctx.p;
  ctx.ds.servicoNota.setIndexFieldNames(p.ordenacao == 2 ? "RAZAOSOCIALCLIENTE;CODIGOCLIENTE" : "CODIGOCLIENTE");
  ctx.ds.servicoNotaItem.setIndexFieldNames(
      OrdemItens(p.ordenacao, ctx.sistemaNFSe, p.interativo ? 0 : p.ordenaServicoEscrit));
}

}  // namespace ZuliGerarNotaFiscal

namespace {

// From the datasets of the items to the texts of the invoices, over the sources loaded.
void GerarNotas(ContextoFaturamento& ctx) {
  // The item step has to come first, because CalcularBasesImpostos cuts those items into the
  // invoice rows and sums their bases; whatever reads invoice rows or bases must stay after it.
  // When fatPresumido is set, the items come from GerarItensFatPresumido in place of the fixed
  // services.
  CriarDataSetsTemporarios(ctx);
  OrdenarDataSetsTemporarios(ctx);
  if (!ctx.p.fatPresumido)
    GerarItensServicoFixo(ctx);
  else
    GerarItensFatPresumido(ctx);
  CalcularBasesImpostos(ctx);
  DescartarServicosFixosSemNota(ctx);
  CalcularValoresImpostos(ctx);
  GerarTextoLeiTransparencia(ctx);
  AtualizarItensServicoVariavel(ctx);
}

// The batches one after the other in one transaction: what one batch wrote
// stands or falls with the others. The datasets keep the last batch's rows.
// False when no batch had anything to bill.
bool GravarEmLotes(ContextoFaturamento& ctx, const std::vector<QList<int>>& lotes) {
  // Called by Executar when LotesDeClientes returned batches. On return ctx.notasGravadas holds
  // the total of the batches and both filters are back to the selection's own.
  Conjuntos& ds = ctx.ds;
  // Each batch puts its own condition before these saved filters. Building on the current filter
  // instead would pile the conditions up, and a second batch would also carry the first one's
  // codes and match no client.
  const QString filtroCliente = ctx.filtroCliente, filtroClienteSF = ctx.filtroClienteSF;
  int gravadas = 0;
  bool faturou = false;
  // Matrix and branches sum the run's own invoices: those of the clients
  // summed are carried from batch to batch, not the whole run kept in memory.
  QSet<int> somados;
  {
    // A cloned cursor does the walk, so the position of matrizFilial itself is left alone for the
    // other steps.
    auto pares = ds.matrizFilial.cloneCursor();
    for (pares->first(); !pares->eof(); pares->next())
      somados.insert(pares->Map<zuli::faturamento::MatrizFilial>().clienteOutro);
  }
  // With no pairs loaded there is nothing to sum across invoices, and the carrying between batches
  // is switched off.
  ctx.somaEntreLotes = !somados.isEmpty();
  ctx.calculadasLotes.clear();
  TransactionGuard transacao;
  try {
    for (const QList<int>& lote : lotes) {
      // The batch's codes before the selection's: the server bounds its index
      // scan by the first range it meets on a column, and the selection's
      // would have every batch read all the selected clients' rows.
      const bool faixa = ctx.p.ordenacao != 2;
      // faixa is false for ordering by company name (ordenacao 2), since that order gives no
      // promise that a batch's codes follow one another.
      ctx.filtroCliente = FiltroLote(QStringLiteral("CodigoCliente"), lote, faixa) + filtroCliente;
      ctx.filtroClienteSF = FiltroLote(QStringLiteral("sf.CodigoCliente"), lote, faixa) + filtroClienteSF;
      // A batch without anything to bill is passed over without touching the datasets or faturou,
      // so one billed batch is enough for the method to return true.
      if (!CarregarConfiguracao(ctx)) continue;
      faturou = true;
      // What the previous batch wrote.
      for (Dataset* d : {&ds.servicoNotaComplem, &ds.servicoFixoFaturado})
        if (d->active()) d->emptyDataSet();
      GerarNotas(ctx);
      // Taken while this batch's invoices are still in servicoNota; the next GerarNotas opens that
      // dataset again for its own rows.
      if (ctx.somaEntreLotes) zuli::impostos::GuardarCalculadas(ds.servicoNota, somados, ctx.calculadasLotes);
      GravarNotasFiscais(ctx);
      // An undone write takes the earlier batches with it: if the first batch wrote 1400 invoices
      // and the second is undone, the count goes back to 0 and the remaining batches are not
      // tried.
      if (ctx.gravacaoDesfeita) {
        gravadas = 0;
        transacao.rollback();
        break;
      }
      // ctx.notasGravadas covers one batch at a time, so it is added up here and replaced by the
      // total after the loop.
      gravadas += ctx.notasGravadas;
    }
    ctx.filtroCliente = filtroCliente;
    ctx.filtroClienteSF = filtroClienteSF;
    transacao.commit();
  } catch (...) {
    // The cleanup guard in Executar copies this count on the way out, so it must not report
    // invoices of a transaction that was never committed.
    ctx.notasGravadas = 0;
    throw;
  }
  ctx.notasGravadas = gravadas;
  return faturou;
}

}  // namespace

// Returns early at several points; from the creation of limpeza on, each exit, by return or by
// exception, passes through that guard. The final messages, the number proposal and the report are
// reached only after the writing step.
void TZuliDPGerarNotaFiscal::Executar() {
  TnDMPowerParam::Executar();

  // What the previous run left.
  FConjuntos.Esvaziar();
  // Reset before any check, so that a refused request reports zero and not the count of the run
  // before.
  FQtdadeNotasGravadas = 0;

  ContextoFaturamento ctx(LerParametros(*this), FConjuntos, GetProgresso(), *GetMsgTreeLista());
  const Parametros& p = ctx.p;
  if (p.interativo)
    for (const char* nome :
         {"TZuliDMServicoNota", "TZuliDMServicoNotaItem", "TZuliDMServicoVariavel", "TZuliDMContaReceber"})
      AtualizarDM(QString::fromLatin1(nome));
  if (!ValidarPedido(ctx)) return;

  MontarFiltros(ctx);
  ValidarPeriodoFaturamento(ctx);

  TnFraProgresso& progresso = GetProgresso();
  // Declared after ctx, which it uses by reference, and before vez. Locals are destroyed in
  // reverse order, so an uncommitted vez ends before the sources are destroyed. dmContabil is set
  // to null after its destruction so that ctx keeps no dangling pointer.
  const auto limpeza = qScopeGuard([this, &ctx] {
    FQtdadeNotasGravadas = ctx.notasGravadas;
    GetProgresso().Ocultar();
    ctx.fontes.Destruir();
    if (ctx.dmContabil) {
      DestruirDMDefinitivo(ctx.dmContabil);
      ctx.dmContabil = nullptr;
    }
  });

  if (p.interativo) progresso.MostrarMultiplo();
  progresso.ConfigurarProgressoTotal(0, 10, QStringLiteral("Gerando notas fiscais"));

  CarregarClientes(ctx);
  // A second run of the month bills nobody again without the clerk's word.
  QStringList repetidos;
  // Asked before vez is opened, so this run does not hold its own transaction while the clerk
  // decides.
  if (p.interativo) {
    repetidos = ClientesJaFaturadosNoPeriodo(ctx);
    if (!repetidos.isEmpty()) {
      // Its yes issues a second invoice: headless only an answer that names it
      // ("--answer refaturar=Sim") answers it, never one given for another question.
      const int r = Ndialogs::nMessageDlgNomeada(
          QStringLiteral("refaturar"),
          QStringLiteral("Os clientes abaixo já foram faturados pelo Serviço Fixo na competência %1 e seriam"
                         " faturados novamente:\n%2\n\nFaturar estes clientes novamente? (Não: fatura os demais;"
                         " Cancelar: nenhuma nota é gerada.)")
              .arg(p.dataBase.toString(QStringLiteral("MM/yyyy")), repetidos.join(QLatin1Char('\n'))),
          DlgKind::Confirmation, {QStringLiteral("Sim"), QStringLiteral("Não"), QStringLiteral("Cancelar")}, 1);
      // The answer is the index of the button: 0 is Sim, 1 is Não, 2 is Cancelar, and a negative
      // value means that no answer came. Sim needs no branch, as it simply leaves
      // naoFaturarNovamente untouched.
      if (r == 2 || r < 0) {
        MsgTree(TnTipoMensagem::ntMsgAviso, QStringLiteral("Faturamento cancelado: nenhuma nota gerada."));
        return;
      }
      // Each text in repetidos must start with the client code followed by a space: "0012 - Alfa"
      // yields 12. A text in another layout would convert to 0 and its client would be billed
      // again.
      if (r == 1)
        for (const QString& c : repetidos) ctx.naoFaturarNovamente.insert(c.section(QLatin1Char(' '), 0, 0).toInt());
    }
  }
  // An empty result selects the single pass further down; otherwise GravarEmLotes both calculates
  // and writes.
  const std::vector<QList<int>> lotes = LotesDeClientes(ctx, FClientesPorLote);
  // The run's turn: its sources are read once no other run of the competence
  // is writing, and it writes inside the same transaction (the process's own
  // when it keeps one).
  std::optional<TransactionGuard> vez;
  if (p.interativo) {
    // A transaction the process already holds is used as it is and left for the process to commit.
    // On the early returns below, vez is destroyed without a commit.
    if (!nDMConexao().InTransaction()) vez.emplace();
    AguardarVezDaCompetencia(ctx, repetidos);
  }
  if (!lotes.empty()) {
    if (!p.gerarFixo && !p.gerarVariavel && !p.gerarHonorarioBalanco) return;
    if (!GravarEmLotes(ctx, lotes)) return;
  } else {
    // With fatPresumido neither the three generation flags nor the result of CarregarConfiguracao
    // can stop the run, because the items come from the caller's dataset.
    if (!p.fatPresumido) {
      if (!p.gerarFixo && !p.gerarVariavel && !p.gerarHonorarioBalanco) return;
      if (!CarregarConfiguracao(ctx)) return;
    } else {
      CarregarConfiguracao(ctx);
    }
    GerarNotas(ctx);
    // A non-interactive single pass ends here with nothing written, the invoices and items waiting
    // in the datasets that the class exposes.
    if (!p.interativo) return;

    GravarNotasFiscais(ctx);
  }
  // Committed before the messages and the report, so that nothing after this point can take the
  // invoices back.
  if (vez) vez->commit();
  FQtdadeNotasGravadas = ctx.notasGravadas;
  // Numbers of invoices that were not written are proposed again: no gap in the fiscal numbering.
  ctx.proximoNumero = p.numeroInicial + ctx.notasGravadas;
  // The number was advanced for each invoice cut, so it has just been recomputed from what was
  // written: starting at 100 with 3 invoices written, the panel shows 103.
  if (auto* controle = npqPowerParam.EdFindFieldControl(QStringLiteral("pNumeroInicialNota"))) {
    // Past the last invoice number there is nothing left to propose.
    if (ctx.proximoNumero <= MaiorNumeroNota())
      controle->SetAsString(QString::number(ctx.proximoNumero));
    else
      controle->Clear();
  }
  MsgTree(TnTipoMensagem::ntMsgInformacao, QStringLiteral("Foram geradas %1 nota(s)").arg(ctx.notasGravadas));
  if (ctx.notasGravadas > 0) MsgTree(TnTipoMensagem::ntMsgConfirmacao, QStringLiteral("Concluído!"));
  // After batches, servicoNota holds just the last batch's rows, so its being empty proves nothing
  // there and the batch list is tested as well.
  if (ctx.notasGravadas > 0 && (!cdsServicoNota.isEmpty() || !lotes.empty())) {
    // The work is done: the progress says so before the report is asked for.
    GetProgresso().SetProgressoTotal(GetProgresso().totalMaximo());
    if (!Session::current().ModoTeste()) EscolherRelatorio(ctx);
    for (const char* nome : {"TZuliDMServicoNota", "TZuliDMServicoNotaItem", "TZuliDMServicoVariavel",
                             "TZuliDMContaReceber", "TZuliDCContaReceber"})
      AtualizarDM(QString::fromLatin1(nome));
  }
  if (p.fatPresumido) p.fatPresumido->emptyDataSet();
}

// Runs after the commit. Cancelling the list or finding no menu entry just returns, and failures
// end as notices instead of leaving the method as an Error.
void TZuliDPGerarNotaFiscal::EscolherRelatorio(const ContextoFaturamento& ctx) {
  struct Entrada {
    QString caption;
    Action* acao;
  };
  std::vector<Entrada> entradas;
  MenuModel menu;
  menu.build(Session::current().modulos());
  if (Action* principal = menu.find(QStringLiteral("actZuliRRServicoNota")))
    entradas.push_back({principal->Caption, principal});
  // A caption of "-" is a menu separator, not a report, and is left out of the list.
  if (const MenuModel::Node* no = ProcurarMenuItem(menu.root(), QStringLiteral("Recibo ou Nota Fiscal")))
    for (Action* a : no->items)
      if (a->Caption != QLatin1String("-")) entradas.push_back({a->Caption, a});
  if (entradas.empty()) return;

  QStringList captions;
  for (const Entrada& e : entradas) captions << e.caption;
  QString escolhido;
  try {
    if (!Ndialogs::nInputQueryListBox(QStringLiteral("Relatórios"), captions, escolhido)) return;
  } catch (const Error& e) {
    // The invoices are written: a failed choice only means no report.
    MsgTree(TnTipoMensagem::ntMsgAviso, QStringLiteral("Relatório não emitido: %1").arg(e.mensagem()));
    return;
  }
  // The dialog returns the caption, not a position. If two entries share a caption the first one
  // wins, so the entry pushed first keeps index 0 even when the submenu lists it again.
  const int indice = static_cast<int>(captions.indexOf(escolhido));
  if (indice < 0) return;
  const Entrada& entrada = entradas[static_cast<size_t>(indice)];
  // The report class is found from the action's Name without its first three letters:
  // actZuliRRServicoNota gives ZuliRRServicoNota. An action named without such a prefix would lose
  // part of its class name.
  try {
    // A report of its own for this choice, freed when it closes.
    DMPtr<TnDMReport> rel = CriarDMNovoAs<TnDMReport>(entrada.acao->Name.mid(3), entrada.acao);
    {
      // The inner block limits the time the parameter events are silenced; they are back before
      // the report runs or its form opens.
      ParametrosSemEventos quieto(rel->npqPowerParam);
      // Reports differ in their parameters, so an alias that the chosen one does not have is
      // skipped.
      const auto definir = [&rel](const char* alias, const QString& valor) {
        if (auto* p = rel->npqPowerParam.EdFindFieldControl(QString::fromLatin1(alias))) p->SetAsString(valor);
      };
      definir("pCodigoEscrit", QString::number(ctx.p.codigoEscrit));
      if (indice == 0) {
        definir("pDataInicial", ctx.p.dataEmissaoTexto);
        definir("pDataFinal", ctx.p.dataEmissaoTexto);
      } else {
        definir("pSerieNota", ctx.p.serie);
        definir("pNotaInicial", QString::number(ctx.p.numeroInicial));
        definir("pNotaFinal", QString::number(ctx.proximoNumero));
      }
      // Comes after the explicit values because it fills only what is still empty.
      DefinirParametroRelatorio(*rel);
    }
    bool emitido = false;
    try {
      rel->Executar();
      emitido = true;
    } catch (const ERelatorioNaoGravado& e) {
      // A file that could not be written is said; the billing stands.
      MsgTree(TnTipoMensagem::ntMsgAviso, QStringLiteral("Relatório não emitido: %1").arg(e.mensagem()));
    } catch (const std::exception&) {
      // The report's own failure does not undo the billing.
    }
    // The report shown in its viewer is the outcome; only one that did not come
    // out opens its form, to be tried again. Without a screen the file is the outcome.
    if (!emitido && !dynamic_cast<HeadlessUi*>(&UiService::current())) ShowFormModal(*rel, this);
    // What the report said (the file it wrote) closes the run's messages; its
    // errors are notices here, the billing stands.
    for (const auto& dita : rel->GetMsgLista().roots())
      MsgTree(dita->kind == static_cast<int>(TnTipoMensagem::ntMsgErro) ? static_cast<int>(TnTipoMensagem::ntMsgAviso)
                                                                        : dita->kind,
              dita->text);
  } catch (const Error& e) {
    // Reached when creating the report, filling its parameters or showing its form fails.
    MsgTree(TnTipoMensagem::ntMsgAviso, QStringLiteral("Relatório não emitido: %1").arg(e.mensagem()));
  }
}

// Supplies starting values by alias. A parameter that already has a value, saved or set by
// EscolherRelatorio, is kept, and one the report lacks is ignored.
void TZuliDPGerarNotaFiscal::DefinirParametroRelatorio(TnDMPowerParam& relatorio) {
  const std::pair<const char*, QString> padroes[] = {
      {"pOcultarRessarcimento", "0"}, {"pDataEmissao", Param("pDataEmissao").GetAsString()},
      {"pImprimirImpItens", "0"},     {"pListarImpostos", "3"},
      {"pDemonsSaldoAnterior", "0"},  {"pCalcularJuros", "0"},
      {"pImprimirData", "0"},         {"pQuantItensNota", "1"},
  };
  for (const auto& [alias, valor] : padroes)
    if (auto* p = relatorio.npqPowerParam.EdFindFieldControl(QString::fromLatin1(alias)); p && p->isEmpty())
      p->SetAsString(valor);
}

// The constructor of this static object registers the class by its name while the program loads,
// so no other code has to call it.
static const ClassRegistrar registro{{
    .name = "TZuliDPGerarNotaFiscal",
    .kind = "DP",
    .create = fabrica<TZuliDPGerarNotaFiscal>,
    .menus = {{.category = ZuliPkMenu::Movimentos02_Faturamento02,
               .caption = "Gerar Nota Fiscal",
               .index = 13,
               .modules = {Modulo::Zuli}}},
}};
