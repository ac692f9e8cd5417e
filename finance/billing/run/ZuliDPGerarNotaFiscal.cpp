#include "ZuliDPGerarNotaFiscal.h"
#include "ZuliPkMenus.h"

#include "ZuliGerarNotaFiscalUtil.h"

#include <platform/actions.h>
#include <platform/componente.h>
#include <platform/db.h>
#include <platform/dialogs.h>
#include <platform/error.h>
#include <platform/handles.h>
#include <platform/menu.h>
#include <platform/messages.h>
#include <platform/modules.h>
#include <platform/registry.h>
#include <platform/reports.h>
#include <platform/schema.h>
#include <platform/session.h>
#include <platform/ui_service.h>

#include <QScopeGuard>
#include <QRegularExpression>

using namespace platform;
using namespace ZuliGerarNotaFiscal;

TZuliDPGerarNotaFiscal::TZuliDPGerarNotaFiscal() = default;
TZuliDPGerarNotaFiscal::~TZuliDPGerarNotaFiscal() = default;

void TZuliDPGerarNotaFiscal::DataModuleCreate() {
  TnDMPowerParam::DataModuleCreate();
  SetMsgTreeExibir(true);
  DepoisConfigurar();
  cdsMatrizFilial.setFieldDefs(
      {{.name = "ClienteOrigem", .type = FieldType::Integer}, {.name = "ClienteOldFil", .type = FieldType::Integer}});
  cdsMatrizFilial.createDataSet();
  cdsMatrizFilial.setIndexFieldNames("ClienteOrigem");
  const auto valor = [](const char* nome) {
    return FieldDef{.name = nome, .type = FieldType::Decimal, .precision = 18, .scale = 6};
  };
  cdsBasePCC.setFieldDefs({valor("BaseCSLL"), valor("BasePIS"), valor("BaseCOFINS"), valor("ValorCSLL"),
                           valor("ValorPIS"), valor("ValorCOFINS")});
  cdsBasePCC.createDataSet();
  cdsBaseIRRF.setFieldDefs({valor("AliqImposto"),
                            {.name = "CodigoImposto", .type = FieldType::Integer},
                            {.name = "VariacaoImposto", .type = FieldType::SmallInt},
                            {.name = "UtilizadoIRRF", .type = FieldType::String, .size = 1},
                            valor("ValorIRRF"),
                            valor("BaseIRRF")});
  cdsBaseIRRF.createDataSet();
  cdsBaseIRRF.setIndexFieldNames("AliqImposto");
  for (Dataset* d : {&cdsBasePCCInf, &cdsBaseIRRFInf}) {
    d->setFieldDefs({{.name = "id", .type = FieldType::Integer},
                     {.name = "CodigoEscrit", .type = FieldType::Integer},
                     {.name = "SerieNS", .type = FieldType::String, .size = 4},
                     {.name = "NumeroNS", .type = FieldType::Integer},
                     {.name = "SerieNSDet", .type = FieldType::String, .size = 4},
                     {.name = "NumeroNSDet", .type = FieldType::Integer},
                     {.name = "TipoImposto", .type = FieldType::SmallInt}});
    d->createDataSet();
    d->setIndexFieldNames("CodigoEscrit;SerieNS;NumeroNS");
  }
  cdsServicoNotaComplem.setFieldDefs(DefsServicoNotaComplem());
  cdsServicoNotaComplem.createDataSet();
  cdsServicoNotaComplem.setIndexFieldNames("CODIGOESCRIT;SERIENS;NUMERONS");
  cdsServicoFixoFaturado.setFieldDefs({{.name = "CodigoEscrit", .type = FieldType::SmallInt},
                                       {.name = "CodigoPessoaFin", .type = FieldType::Integer},
                                       {.name = "CodigoServicoEscrit", .type = FieldType::Integer},
                                       {.name = "Competencia", .type = FieldType::Date}});
  cdsServicoFixoFaturado.createDataSet();
  cdsServicoFixoFaturado.setIndexFieldNames("CodigoEscrit;CodigoServicoEscrit;CodigoPessoaFin;Competencia");
}

void TZuliDPGerarNotaFiscal::ConfigurarParametros(TnpqPowerParam& params) {
  TnDMPowerParam::ConfigurarParametros(params);
  using K = TnTipoParam;
  params.AddParam({.alias = "pGerarValorServicoFixo",
                   .caption = "Gerar Valores Serviço Fixo",
                   .kind = K::ntpCheck,
                   .position = 1,
                   .dictionary = "DICSIMNAO",
                   .required = true,
                   .defaultValue = "1",
                   .hint = "Buscar valores dos serviços fixos"});
  params.AddParam({.alias = "pGerarValoresServicoVariavel",
                   .caption = "Gerar Valores Serviço Variável",
                   .kind = K::ntpCheck,
                   .position = 2,
                   .dictionary = "DICSIMNAO",
                   .required = true,
                   .defaultValue = "1",
                   .hint = "Buscar valores dos serviços variáveis"});
  params.AddParam({.alias = "pDataInicial",
                   .caption = "Data Inicial",
                   .kind = K::ntpData,
                   .position = 3,
                   .dictionary = "DICDATA",
                   .hint = "Data inicial para geração da nota fiscal"});
  params.AddParam({.alias = "pDataFinal",
                   .caption = "Data Final",
                   .kind = K::ntpData,
                   .position = 4,
                   .dictionary = "DICDATA",
                   .hint = "Data final para geração da nota fiscal"});
  params.AddParam({.alias = "pHonorarioBalanco",
                   .caption = "Gerar Honorário Balanço",
                   .kind = K::ntpCheck,
                   .position = 5,
                   .dictionary = "DICSIMNAO",
                   .required = true,
                   .defaultValue = "0",
                   .hint = "Gerar valores para os honorários de balanço"});
  params.AddParam({.alias = "pHBCodigoServicoEscrit",
                   .caption = "Serviço Honorário Balanço",
                   .kind = K::ntpInteiro,
                   .position = 6,
                   .dictionary = "CODIGOSERVICOESCRIT",
                   .lookupClass = "TZuliDCServicoEscrit",
                   .hint = "Serviço do Honorário de Balanço"});
  params.AddParam({.alias = "pPorcentagem",
                   .caption = "Porcentagem Honorário Balanço (%)",
                   .kind = K::ntpDecimal,
                   .position = 7,
                   .dictionary = "DICPERCENTUAL",
                   .hint = "Porcentagem para cobrança de honorário de balanço"});
  params.AddParam({.alias = "pDataBase",
                   .caption = "Data Base",
                   .kind = K::ntpData,
                   .position = 9,
                   .dictionary = "DICDATA",
                   .required = true,
                   .hint = "Data base para geração da nota fiscal"});
  params.AddParam({.alias = "pPeriodoBase",
                   .caption = "Período Base",
                   .kind = K::ntpTexto,
                   .position = 10,
                   .hint = "Período base para geração da nota fiscal"});
  params.AddParam({.alias = "pCodigoEscrit",
                   .caption = "Escritório",
                   .kind = K::ntpInteiro,
                   .position = 11,
                   .dictionary = "CODIGOESCRIT",
                   .lookupClass = "TDabuDCEscritorio",
                   .required = true});
  params.AddParam({.alias = "pCliente",
                   .caption = "Cliente",
                   .kind = K::ntpMultiSelecao,
                   .position = 12,
                   .dictionary = "CODIGOCLIENTE",
                   .lookupClass = "TZuliDCCliente",
                   .hint = "Código do Cliente"});
  params.AddParam({.alias = "pServico",
                   .caption = "Serviço",
                   .kind = K::ntpMultiSelecao,
                   .position = 13,
                   .dictionary = "CODIGOSERVICOESCRIT",
                   .lookupClass = "TZuliDCServicoEscrit",
                   .hint = "Código do Serviço"});
  params.AddParam({.alias = "pDataEmissao",
                   .caption = "Data Emissão",
                   .kind = K::ntpData,
                   .position = 14,
                   .dictionary = "DICDATA",
                   .required = true,
                   .hint = "Data de emissão da nota fiscal"});
  params.AddParam({.alias = "pSerie",
                   .caption = "Série",
                   .kind = K::ntpTexto,
                   .position = 15,
                   .dictionary = "SERIENS",
                   .lookupClass = "TZuliDCServicoNotaSerie",
                   .required = true,
                   .hint = "Série da nota fiscal",
                   .maxLength = 4,
                   .validChars = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"});
  params.AddParam({.alias = "pNumeroInicialNota",
                   .caption = "Número Inicial Nota",
                   .kind = K::ntpTexto,
                   .position = 16,
                   .dictionary = "NUMERONS",
                   .required = true,
                   .hint = "Número da primeira nota fiscal gerada (as próximas seguirão a seqüência)"});
  params.AddParam({.alias = "pFormaPgto",
                   .caption = "Pagamento",
                   .kind = K::ntpCombo,
                   .position = 17,
                   .list = "A Vista=1;A Prazo=2",
                   .required = true,
                   .defaultValue = "1"});
  params.AddParam({.alias = "pCodigoCaixaConta",
                   .caption = "Caixa Conta",
                   .kind = K::ntpInteiro,
                   .position = 18,
                   .dictionary = "CODIGOCAIXACONTA",
                   .lookupClass = "TZuliDCCaixaConta",
                   .hint = "Caixa conta"});
  params.AddParam({.alias = "pCodigoCaixaPlano",
                   .caption = "Caixa Plano",
                   .kind = K::ntpInteiro,
                   .position = 19,
                   .dictionary = "CODIGOCAIXAPLANO",
                   .lookupClass = "TnKuxDCKUXCONTA",
                   .hint = "Caixa plano"});
  params.AddParam({.alias = "pDesconsidDataVcto",
                   .caption = "Utilizar Data Única Vencimento",
                   .kind = K::ntpCheck,
                   .position = 20,
                   .dictionary = "DICSIMNAO",
                   .hint = "Considera como dia de vencimento a data informada no parâmetro Dia Vencimento"});
  params.AddParam({.alias = "pDataVcto",
                   .caption = "Data Vencimento",
                   .kind = K::ntpData,
                   .position = 21,
                   .dictionary = "DICDATA"});
  params.AddParam({.alias = "pObservacaoCaixa", .caption = "Observação Caixa", .kind = K::ntpTexto, .position = 22});
  params.AddParam({.alias = "pObservacao",
                   .caption = "Observação Nota",
                   .kind = K::ntpTexto,
                   .position = 23,
                   .dictionary = "DICTEXTO",
                   .hint = "Observações referentes as notas fiscais que serão geradas",
                   .maxLength = 300});
  params.AddParam({.alias = "pOrdenacao",
                   .caption = "Ordenação",
                   .kind = K::ntpCombo,
                   .position = 24,
                   .list = "Cliente=1;Razão Social=2",
                   .defaultValue = "1",
                   .hint = "Ordem de geração das notas fiscais"});
  params.AddParam({.alias = "pRelatorioProcesso", .kind = K::ntpOculto, .position = 25, .visible = false});
  params.AddParam({.alias = "pFatPresumido", .kind = K::ntpOculto, .position = 26, .visible = false});
  params.AddParam({.alias = "pOrdenaServicoEscrit",
                   .caption = "Ordenar Serviço Escritório",
                   .kind = K::ntpCombo,
                   .position = 27,
                   .list = "Código Serviço=1;Descrição Serviço=2;Fixo/Variável + Código=3;Fixo/Variável + Descrição=4",
                   .defaultValue = "1",
                   .visible = false});
}

void TZuliDPGerarNotaFiscal::Refresh() {
  TnDMPowerParam::Refresh();
  // The two sum selections of the accumulations are cached per run of that step.
  cdsBasePCC.emptyDataSet();
  cdsBaseIRRF.emptyDataSet();
}

void TZuliDPGerarNotaFiscal::AdicionarMensagem(TnTipoMensagem tipo, const QString& texto, bool abortar) {
  if (FInterativo || !FRelatorio)
    MsgTree(tipo, texto);
  else
    FRelatorio->MsgMensagem(tipo, texto);
  if (abortar) throw EAbort();
}

namespace {

// The window of emission dates the user selected; null ends are open.
struct JanelaEmissao {
  QDate inicio, fim;
};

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

void TZuliDPGerarNotaFiscal::Executar() {
  TnDMPowerParam::Executar();

  // 2. What the previous run left.
  FDMContabil = nullptr;
  FNoInconsistenciaContabil = nullptr;
  for (Dataset* d : {&cdsMatrizFilial, &cdsBasePCC, &cdsBaseIRRF, &cdsBasePCCInf, &cdsBaseIRRFInf, &cdsServicoNota,
                     &cdsServicoNotaItem, &cdsServicoNotaComplem, &cdsServicoVariavel, &cdsServicoFixoFaturado})
    if (d->active()) d->emptyDataSet();
  FQtdadeNotasGravadas = 0;

  // 3. Who runs it.
  const QString relatorio = Param("pRelatorioProcesso").GetAsString().trimmed();
  // Empty or 1: the user runs it; anything else names the calling report.
  FInterativo = relatorio.isEmpty() || relatorio == QLatin1String("1");
  FRelatorio = FInterativo ? nullptr : FromHandle<TnrwReport>(relatorio);
  const QString presumido = Param("pFatPresumido").GetAsString().trimmed();
  FFatPresumido = presumido.isEmpty() || presumido == QLatin1String("0")
                      ? nullptr
                      : &FromHandle<TnComponenteDataset>(presumido)->dataset();

  // 5. Dates and numbering.
  const QDate hoje = QDate::currentDate();
  FDataEmissao = DataDe(Param("pDataEmissao"), hoje);
  FDataBase = DataDe(Param("pDataBase"), hoje);
  FProximoNumero = LerNumeroInicial(Param("pNumeroInicialNota"));
  FPrimeiroNumero = FProximoNumero;

  // 6. Emission window.
  JanelaEmissao janela{FDataEmissao, FDataEmissao};
  if (!Session::current().ModoTeste()) janela = JanelaDaSelecao();

  // 7-8. Cash observation template.
  FObservacaoCaixa.clear();
  if (FInterativo) {
    FObservacaoCaixa = Param("pObservacaoCaixa").GetAsString();
    for (const char* nome :
         {"TZuliDMServicoNota", "TZuliDMServicoNotaItem", "TZuliDMServicoVariavel", "TZuliDMContaReceber"})
      AtualizarDM(QString::fromLatin1(nome));
  }
  if (!ObservacaoCaixaValida(FObservacaoCaixa)) {
    MsgTree(TnTipoMensagem::ntMsgErro, QStringLiteral("Campo Observação Caixa não encontrou o campo desejado!"));
    return;
  }

  // 9.
  if ((janela.fim.isValid() && FDataEmissao > janela.fim) || (janela.inicio.isValid() && FDataEmissao < janela.inicio))
    throw Error(Vdconsts::text("ZuliSPeriodoSelecionado", janela.inicio, janela.fim));

  // 10.
  if (!FInterativo && !FFatPresumido) FRelatorio->MsgLimparListaMensagem();

  // 11.
  const QDate dataIni = DataDe(Param("pDataInicial"), QDate(1899, 12, 30));
  const QDate dataFim = DataDe(Param("pDataFinal"), QDate(1899, 12, 30));
  if (dataIni > dataFim) {
    AdicionarMensagem(TnTipoMensagem::ntMsgErro, Vdconsts::text("ZuliSGIVDataIniMaior"));
    return;
  }

  // 12. The fee service may not be a fee-by-salary service itself.
  if (Param("pHonorarioBalanco").GetAsString() == QLatin1String("1")) {
    bool ok = false;
    const int servico = Param("pHBCodigoServicoEscrit").GetAsString().trimmed().toInt(&ok);
    if (ok) {
      const QVariant flag =
          nDMSQLDataSet().PegarValorCampo("SERVICOESCRIT", "HONORARIOSALARIO", "CODIGOSERVICOESCRIT = ?", {servico});
      if (!flag.isNull() && flag.toString().trimmed() == QLatin1String("1")) {
        AdicionarMensagem(TnTipoMensagem::ntMsgErro, Vdconsts::text("ZuliSGerNotaHonBalanco"));
        return;
      }
    }
  }

  // 13. No invoice dated after this one.
  FCodigoEscrit = InteiroDe(Param("pCodigoEscrit").GetAsString(), 0);
  if (!nDMSQLDataSet().PegarTemRegistro("ESCRITORIO", "CODIGOESCRIT", "CODIGOESCRIT = ?", {FCodigoEscrit})) {
    AdicionarMensagem(TnTipoMensagem::ntMsgErro,
                      QStringLiteral("Escritório (pCodigoEscrit): o escritório %1 não existe.").arg(FCodigoEscrit));
    return;
  }
  if (FInterativo && TabelaExiste(nDMConexao(), QStringLiteral("SERVICONOTA"))) {
    const QVariant maior = nDMSQLDataSet().PegarValorCampo("SERVICONOTA", "max(DATAEMISSAONS)",
                                                           "CODIGOESCRIT = ? and CANCELADANS = '0'", {FCodigoEscrit});
    if (!maior.isNull() && maior.toDate() > FDataEmissao) {
      AdicionarMensagem(TnTipoMensagem::ntMsgErro, Vdconsts::text("ZuliSServicoNotaDataMaior"));
      return;
    }
  }

  // 14.
  MontarFiltros();
  ValidarPeriodoFaturamento();

  // 15.
  FQtdadeNotasGravadas = 0;
  FSeqItem = 1;

  TnFraProgresso& progresso = GetProgresso();
  const auto limpeza = qScopeGuard([this] {
    GetProgresso().Ocultar();
    DestruirFontes();
    if (FDMContabil) {
      DestruirDMDefinitivo(FDMContabil);
      FDMContabil = nullptr;
    }
  });

  if (FInterativo) progresso.MostrarMultiplo();
  progresso.ConfigurarProgressoTotal(0, 10, QStringLiteral("Gerando notas fiscais"));

  CarregarClientes();
  if (!FFatPresumido) {
    if (!FGerarFixo && !FGerarVariavel && !FGerarHonorarioBalanco) return;
    if (!CarregarConfiguracao()) return;
  } else {
    CarregarConfiguracao();
  }
  CriarDataSetsTemporarios();
  OrdenarDataSetsTemporarios();
  if (!FFatPresumido)
    GerarItensServicoFixo();
  else
    GerarItensFatPresumido();
  CalcularBasesImpostos();
  DescartarServicosFixosSemNota();
  CalcularValoresImpostos();
  GerarTextoLeiTransparencia();
  AtualizarItensServicoVariavel();
  if (!FInterativo) return;

  GravarNotasFiscais();
  // Numbers of invoices that were not written are proposed again: no gap in the fiscal numbering.
  FProximoNumero = FPrimeiroNumero + FQtdadeNotasGravadas;
  if (auto* controle = npqPowerParam.EdFindFieldControl(QStringLiteral("pNumeroInicialNota"))) {
    // Past the last invoice number there is nothing left to propose.
    if (FProximoNumero <= MaiorNumeroNota())
      controle->SetAsString(QString::number(FProximoNumero));
    else
      controle->Clear();
  }
  MsgTree(TnTipoMensagem::ntMsgInformacao, QStringLiteral("Foram geradas %1 nota(s)").arg(FQtdadeNotasGravadas));
  if (FQtdadeNotasGravadas > 0) MsgTree(TnTipoMensagem::ntMsgConfirmacao, QStringLiteral("Concluído!"));
  if (FQtdadeNotasGravadas > 0 && !cdsServicoNota.isEmpty()) {
    // The work is done: the progress says so before the report is asked for.
    GetProgresso().SetProgressoTotal(GetProgresso().totalMaximo());
    if (!Session::current().ModoTeste()) EscolherRelatorio();
    for (const char* nome : {"TZuliDMServicoNota", "TZuliDMServicoNotaItem", "TZuliDMServicoVariavel",
                             "TZuliDMContaReceber", "TZuliDCContaReceber"})
      AtualizarDM(QString::fromLatin1(nome));
  }
  if (FFatPresumido) FFatPresumido->emptyDataSet();
}

void TZuliDPGerarNotaFiscal::OrdenarDataSetsTemporarios() {
  const bool porRazao = FOrdenacao == 2;
  cdsServicoNota.setIndexFieldNames(porRazao ? "RAZAOSOCIALCLIENTE;CODIGOCLIENTE" : "CODIGOCLIENTE");
  cdsServicoNotaItem.setIndexFieldNames(OrdemItens(FOrdenacao, FSistemaNFSe, FInterativo ? 0 : FOrdenaServicoEscrit));
}

void TZuliDPGerarNotaFiscal::CriarDataSetsTemporarios() {
  GetProgresso().IncProgressoTotal();
  const std::pair<Dataset*, QList<FieldDef>> definicoes[] = {
      {&cdsServicoNotaItem, DefsServicoNotaItem()}, {&cdsServicoNota, DefsServicoNota()},
      {&cdsServicoVariavel, DefsServicoVariavel()}, {&cdsTmpExcecaoIRRF, DefsExcecao(false)},
      {&cdsTmpExcecaoINSS, DefsExcecao(false)},     {&cdsTmpExcecaoISS, DefsExcecao(true)},
  };
  for (const auto& [ds, defs] : definicoes) {
    if (ds->active()) {
      ds->emptyDataSet();
      continue;
    }
    ds->setFieldDefs(defs);
    ds->createDataSet();
  }
  for (Dataset* d : {&cdsTmpExcecaoIRRF, &cdsTmpExcecaoINSS, &cdsTmpExcecaoISS})
    d->setIndexFieldNames("CODIGOESCRIT;SERIENS;NUMERONS;CODIGOEXCECAO");
}

void TZuliDPGerarNotaFiscal::EscolherRelatorio() {
  struct Entrada {
    QString caption;
    Action* acao;
  };
  std::vector<Entrada> entradas;
  MenuModel menu;
  menu.build(Session::current().modulos());
  if (Action* principal = menu.find(QStringLiteral("actZuliRRServicoNota")))
    entradas.push_back({principal->Caption, principal});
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
  const int indice = static_cast<int>(captions.indexOf(escolhido));
  if (indice < 0) return;
  const Entrada& entrada = entradas[static_cast<size_t>(indice)];
  try {
    // A report of its own for this choice, freed when it closes.
    DMPtr<TnDMReport> rel = CriarDMNovoAs<TnDMReport>(entrada.acao->Name.mid(3), entrada.acao);
    {
      ParametrosSemEventos quieto(rel->npqPowerParam);
      const auto definir = [&rel](const char* alias, const QString& valor) {
        if (auto* p = rel->npqPowerParam.EdFindFieldControl(QString::fromLatin1(alias))) p->SetAsString(valor);
      };
      definir("pCodigoEscrit", QString::number(FCodigoEscrit));
      if (indice == 0) {
        definir("pDataInicial", Param("pDataEmissao").GetAsString());
        definir("pDataFinal", Param("pDataEmissao").GetAsString());
      } else {
        definir("pSerieNota", FSerie);
        definir("pNotaInicial", QString::number(FPrimeiroNumero));
        definir("pNotaFinal", QString::number(FProximoNumero));
      }
      DefinirParametroRelatorio(*rel);
    }
    try {
      rel->Executar();
    } catch (const ERelatorioNaoGravado& e) {
      // A file that could not be written is said; the billing stands.
      MsgTree(TnTipoMensagem::ntMsgAviso, QStringLiteral("Relatório não emitido: %1").arg(e.mensagem()));
    } catch (const std::exception&) {
      // The report's own failure does not undo the billing.
    }
    // Without a screen the printed file is the outcome.
    if (!dynamic_cast<HeadlessUi*>(&UiService::current())) ShowFormModal(*rel, this);
    // What the report said (the file it wrote) closes the run's messages; its
    // errors are notices here, the billing stands.
    for (const auto& dita : rel->GetMsgLista().roots())
      MsgTree(dita->kind == static_cast<int>(TnTipoMensagem::ntMsgErro) ? static_cast<int>(TnTipoMensagem::ntMsgAviso)
                                                                        : dita->kind,
              dita->text);
  } catch (const Error& e) {
    MsgTree(TnTipoMensagem::ntMsgAviso, QStringLiteral("Relatório não emitido: %1").arg(e.mensagem()));
  }
}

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

static const ClassRegistrar registro{{
    .name = "TZuliDPGerarNotaFiscal",
    .kind = "DP",
    .create = fabrica<TZuliDPGerarNotaFiscal>,
    .menus = {{.category = ZuliPkMenu::Movimentos02_Faturamento02,
               .caption = "Gerar Nota Fiscal",
               .index = 13,
               .modules = {Modulo::Zuli}}},
}};
