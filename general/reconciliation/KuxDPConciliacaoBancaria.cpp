/*
 * Matches cash entries with bank statement lines. ValidarDado checks the parameters and finds the
 * chart account; Executar then has the shared engine load and match both sides and spreads the
 * result over three datasets: open cash, open statement lines and links. The user marks rows, and
 * Ligar or the detail dialog turns them into a link, which RemoverLigacao undoes. Rows refer to
 * engine objects by HashCode, so changes have to reach both the grids and the engine. Links stay
 * in memory until actGravarExecute has the engine save them.
 */
#include "KuxDPConciliacaoBancaria.h"

#include "KuxDialogosConciliacao.h"
#include "KuxPkPbMenus.h"

#include <platform/dialogs.h>
#include <platform/error.h>
#include <platform/finance/functions.h>
#include <platform/finance/texts.h>
#include <platform/messages.h>
#include <platform/modules.h>
#include <platform/registry.h>
#include <platform/ui_service.h>

#include <QScopeGuard>

using namespace platform;
using kux::CaixaPtr;
using kux::ExtratoPtr;
using kux::GrupoPtr;
using kux::TKuxMensagens;

namespace {

QString formatar(const Decimal& v) { return platform::FormatarDecimal(v, QStringLiteral("#,##0.00")); }

// For amounts shown as they stand, at two decimals; amounts that are typed or added up use
// dinheiroLivre.
FieldDef dinheiro(const char* nome, const char* rotulo) {
  return {.name = nome, .type = FieldType::Decimal, .precision = 15, .scale = 2, .label = rotulo};
}

// The cash rows may hold more than two decimals while a partial amount is
// typed: the link compares the values rounded to the cent.
FieldDef dinheiroLivre(const char* nome, const char* rotulo) {
  return {.name = nome, .type = FieldType::Decimal, .precision = 18, .scale = 6, .label = rotulo};
}

}  // namespace

TnKuxDPConciliacaoBancaria::TnKuxDPConciliacaoBancaria(QObject* parent)
    : TnDMPowerParamTab(parent), FMotor(&kux::TnConciliacaoBancaria::GetInstance()) {
  // Loading only reads; the save runs the engine's own transaction.
  FNaoCriarTrans = true;
}

void TnKuxDPConciliacaoBancaria::ConfigurarParametros(TnpqPowerParam& params) {
  TnDMPowerParamTab::ConfigurarParametros(params);
  params.AddParam({.alias = "pDataInicial",
                   .caption = "Data Inicial",
                   .kind = TnTipoParam::ntpData,
                   .position = 0,
                   .group = "Filtros",
                   .dictionary = "DicData"});
  params.AddParam({.alias = "pDataFinal",
                   .caption = "Data Final",
                   .kind = TnTipoParam::ntpData,
                   .position = 1,
                   .group = "Filtros",
                   .dictionary = "DicData"});
  params.AddParam({.alias = "pCodigoEscrit",
                   .caption = "Escritórios",
                   .kind = TnTipoParam::ntpMultiSelecao,
                   .position = 2,
                   .group = "Filtros",
                   .dictionary = "CODIGOESCRIT"});
  params.AddParam({.alias = "pCodigoPessoaFin",
                   .caption = "Banco",
                   .kind = TnTipoParam::ntpInteiro,
                   .position = 3,
                   .group = "Extrato",
                   .dictionary = "CODIGOPESSOAFIN",
                   .lookupClass = "TDabuDMPESSOA",
                   .required = true});
  params.AddParam({.alias = "pContaBco",
                   .caption = "Conta Bancária",
                   .kind = TnTipoParam::ntpInteiro,
                   .position = 4,
                   .group = "Extrato",
                   .dictionary = "CODIGOCONTABANC",
                   .lookupClass = "TnKuxDCPESSOACONTABANC",
                   .required = true,
                   .hint = "Informe a conta contábil para destino dos lançamentos bancários"});
  params.AddParam({.alias = "pTipoArquivo",
                   .caption = "Tipo Arquivo",
                   .kind = TnTipoParam::ntpCombo,
                   .position = 5,
                   .group = "Extrato",
                   .list = kux::extrato::ValoresTipoArquivo(),
                   .required = true,
                   .defaultValue = "1",
                   .hint = "Selecione o tipo de arquivo com o extrato do banco"});
  params.AddParam({.alias = "pCaminhoArq",
                   .caption = "Arquivo",
                   .kind = TnTipoParam::ntpTexto,
                   .position = 6,
                   .group = "Extrato",
                   .dictionary = "DICARQUIVOABRIR",
                   .required = true,
                   .hint = "Selecione o arquivo com o extrato do banco"});
}

void TnKuxDPConciliacaoBancaria::DataModuleCreate() {
  TnDMPowerParamTab::DataModuleCreate();
  SetMsgExibir(true);
  SetActionGravar(true);
  SetActionCancelar(true);
  SetDBGridReadOnly(true);
  SetDBGridConfirmaExclusao(false);
  SetPesquisa(false);
  // HashCode is the hidden tie between a row and its engine object; Ligar looks the object up by
  // it. ValorConciliado holds what earlier links have taken, and ValorConciliar what is marked for
  // the next one, where a positive amount is the selection mark.
  CdsCaixa.setFieldDefs({
      {.name = "HashCode", .type = FieldType::Integer, .visible = false},
      {.name = "CodigoEscrit", .type = FieldType::Integer, .label = "Escritório"},
      {.name = "CodigoCaixa", .type = FieldType::Integer, .label = "Caixa"},
      {.name = "CodigoConta", .type = FieldType::Integer, .visible = false},
      {.name = "DataCaixa", .type = FieldType::Date, .label = "Data"},
      {.name = "TipoMovCaixa", .type = FieldType::SmallInt, .label = "Tipo"},
      dinheiro("ValorCaixa", "Valor Caixa"),
      dinheiroLivre("ValorConciliado", "Valor Conciliado"),
      dinheiroLivre("ValorConciliar", "Valor Conciliar"),
      {.name = "HistoricoCaixa", .type = FieldType::String, .size = 100, .label = "Histórico"},
  });
  CdsCaixa.setLogChanges(false);
  CdsCaixa.createDataSet();
  // This order is also restored by RemoverLigacao, which switches the index for a while to search
  // by office and entry code.
  CdsCaixa.setIndexFieldNames(QStringLiteral("DataCaixa;TipoMovCaixa"));
  CdsExtrato.setFieldDefs({
      {.name = "HashCode", .type = FieldType::Integer, .visible = false},
      {.name = "CodigoExtrato", .type = FieldType::Integer, .label = "Extrato", .visible = false},
      {.name = "CodigoConta", .type = FieldType::Integer, .visible = false},
      {.name = "DataExtrato", .type = FieldType::Date, .label = "Data"},
      dinheiro("ValorExtrato", "Valor"),
      {.name = "TipoMovCaixa", .type = FieldType::SmallInt, .label = "Tipo"},
      {.name = "HistoricoExtrato", .type = FieldType::String, .size = 100, .label = "Histórico"},
      {.name = "NumeroCheque", .type = FieldType::String, .size = 30, .label = "Documento"},
      {.name = "Selecionado", .type = FieldType::Integer, .visible = false},
  });
  CdsExtrato.setLogChanges(false);
  CdsExtrato.createDataSet();
  CdsExtrato.setIndexFieldNames(QStringLiteral("DataExtrato;TipoMovCaixa"));
  // The user removes nothing from the open lists; links and unlinks do.
  CdsCaixa.events.BeforeDelete.connect([this](Dataset&) {
    if (!FRemocaoInterna) ExcluirCaixa();
  });
  CdsExtrato.events.BeforeDelete.connect([this](Dataset&) {
    if (!FRemocaoInterna) ExcluirExtrato();
  });
  // In a link row, an empty CodigoCaixa stands for an entry yet to be created, and for a cash
  // group the field holds the group number. CodigoConta is filled when the counterpart account
  // differs from the bank's own, and such a row needs an office before saving.
  Dataset& ligacoes = CdsCaixaExtrato();
  ligacoes.setFieldDefs({
      {.name = "HashCode", .type = FieldType::Integer, .visible = false},
      {.name = "CodigoCaixa", .type = FieldType::Integer, .label = "Caixa"},
      {.name = "DescricaoCaixa", .type = FieldType::String, .size = 100, .label = "Histórico Caixa"},
      dinheiro("ValorCaixa", "Valor Conta"),
      {.name = "DescricaoExtrato", .type = FieldType::String, .size = 100, .label = "Histórico Extrato"},
      dinheiro("ValorExtrato", "Valor Extrato"),
      {.name = "CodigoConta", .type = FieldType::Integer, .label = "Conta"},
      {.name = "DescrConta", .type = FieldType::String, .size = 100, .label = "Descrição da Conta de Contrapartida"},
      {.name = "TemGrupoCaixa", .type = FieldType::SmallInt, .visible = false},
      {.name = "TemGrupoExtrato", .type = FieldType::SmallInt, .visible = false},
      {.name = "Data", .type = FieldType::Date, .label = "Data"},
      {.name = "CodigoEscrit", .type = FieldType::Integer, .label = "Escritório"},
  });
  ligacoes.setLogChanges(false);
  ligacoes.createDataSet();
  SetPaginaGrade(CriarTab(QStringLiteral("Conciliação")));
}

void TnKuxDPConciliacaoBancaria::ValidarDado() {
  TnDMPowerParamTab::ValidarDado();
  // The parameters are copied into members here, and Executar hands them to the engine from there.
  // A new parameter therefore has to be added in both places.
  FEscritorios = Param("pCodigoEscrit").GetAsString().trimmed();
  FTipoArquivo = Param("pTipoArquivo").GetAsString().toInt();
  FCaminho = Param("pCaminhoArq").GetAsString().trimmed();
  // An empty date becomes an invalid QDate, and the order check is skipped unless both dates are
  // given.
  FDataInicial = Param("pDataInicial").isEmpty() ? QDate() : Param("pDataInicial").GetAsDate();
  FDataFinal = Param("pDataFinal").isEmpty() ? QDate() : Param("pDataFinal").GetAsDate();
  if (FDataFinal.isValid() && FDataInicial.isValid() && FDataInicial > FDataFinal)
    throw EnParam(QStringLiteral("pDataInicial"),
                  QStringLiteral("Data inicial não pode ser maior que a data final. Verifique!"));
  // Empty or non-numeric text converts to 0, which the check below treats as no bank chosen.
  const qint64 banco = Param("pCodigoPessoaFin").GetAsString().toLongLong();
  const qint64 conta = Param("pContaBco").GetAsString().toLongLong();
  // Without the bank there is no statement to read: said at its field.
  if (banco <= 0) throw EnParam(QStringLiteral("pCodigoPessoaFin"), QStringLiteral("Informe o Banco."));
  // Finds the chart account tied to this bank and bank account. If several match, the lowest
  // CODIGOCONTA is taken; if none does, the run stops at the account field.
  const auto linha = nDMConexao().PrimeiraLinha(
      QStringLiteral("select CTA.CODIGOCONTA from KUXCONTA CTA where CTA.CODIGOPESSOACONTA = ?"
                     " and CTA.CODIGOCONTABANC = ? order by CTA.CODIGOCONTA"),
      {banco, conta});
  if (!linha) throw EnParam(QStringLiteral("pContaBco"), TKuxMensagens::ContaPlanoNaoPossuiContaBancaria());
  FCodigoConta = linha->value(0).toInt();
  FMotor->CodigoConta = FCodigoConta;
}

// Empties what the screen shows and restarts the group numbering. The engine keeps its own lists,
// so Executar clears it separately.
void TnKuxDPConciliacaoBancaria::limpar() {
  FGrupoCaixa = FGrupoExtrato = 0;
  SetTemAlteracao(false);
  CdsCaixa.emptyDataSet();
  CdsExtrato.emptyDataSet();
  CdsCaixaExtrato().emptyDataSet();
}

void TnKuxDPConciliacaoBancaria::adicionarExtrato(const kux::TnExtrato& e) {
  CdsExtrato.append();
  CdsExtrato["HashCode"].setValue(e.HashCode);
  CdsExtrato["CodigoExtrato"].setValue(e.CodigoExtrato);
  // The account comes from the run and not from the line, since the statement as a whole belongs
  // to the chosen bank account.
  CdsExtrato["CodigoConta"].setValue(FCodigoConta);
  CdsExtrato["DataExtrato"].setValue(e.DataExtrato);
  CdsExtrato["ValorExtrato"].setValue(e.ValorExtrato.toVariant());
  CdsExtrato["TipoMovCaixa"].setValue(e.TipoMovCaixa);
  CdsExtrato["HistoricoExtrato"].setValue(e.HistoricoExtrato);
  CdsExtrato["NumeroCheque"].setValue(e.NumeroCheque);
  // Lines enter unselected, including those that RemoverLigacao brings back.
  CdsExtrato["Selecionado"].setValue(0);
  CdsExtrato.post();
}

void TnKuxDPConciliacaoBancaria::adicionarCaixa(const kux::TnCaixa& c, const Decimal& conciliado) {
  CdsCaixa.append();
  CdsCaixa["HashCode"].setValue(c.HashCode);
  CdsCaixa["CodigoEscrit"].setValue(c.CodigoEscrit);
  CdsCaixa["CodigoCaixa"].setValue(c.CodigoCaixa);
  CdsCaixa["CodigoConta"].setValue(c.CodigoConta);
  CdsCaixa["DataCaixa"].setValue(c.DataCaixa);
  CdsCaixa["TipoMovCaixa"].setValue(c.TipoMovCaixa);
  CdsCaixa["ValorCaixa"].setValue(c.ValorCaixa.toVariant());
  // The field stays empty when nothing has been reconciled yet. ValorConciliar is not set at all,
  // so a new row starts unmarked.
  if (conciliado.sign() > 0) CdsCaixa["ValorConciliado"].setValue(conciliado.toVariant());
  CdsCaixa["HistoricoCaixa"].setValue(kux::MontarHistoricoCaixa(c.Historico, c.Complemento).left(100));
  CdsCaixa.post();
}

void TnKuxDPConciliacaoBancaria::Executar() {
  TnDMPowerParamTab::Executar();
  // Links from the previous run would be lost by the reload, so the user decides first. Answer 0
  // saves and any other answer undoes them. The save is called without a sender and so does not
  // ask a second time.
  if (GetTemAlteracao()) {
    if (Ndialogs::nMessageDlg(QStringLiteral("Existem alterações pendentes. Deseja gravar as mesmas?"),
                              DlgKind::Confirmation) == 0)
      actGravarExecute();
    else
      actCancelarExecute();
  }
  kux::TnConciliacaoBancaria& m = *FMotor;
  CdsCaixa.disableControls();
  CdsExtrato.disableControls();
  CdsCaixaExtrato().disableControls();
  // Runs on every way out, including the early return and exceptions, so the three grids are not
  // left with their display switched off.
  const auto fim = qScopeGuard([this] {
    CdsCaixa.first();
    CdsExtrato.first();
    CdsCaixaExtrato().first();
    CdsCaixa.enableControls();
    CdsExtrato.enableControls();
    CdsCaixaExtrato().enableControls();
  });
  limpar();
  m.Clear();
  // Set after Clear, although ValidarDado has already passed the same account, so that the value
  // holds whatever Clear resets.
  m.CodigoConta = FCodigoConta;
  m.CarregarConfiguracao();
  // Messages at this point come from loading the configuration. They are shown and the run ends
  // with empty lists, before the statement file is read.
  if (!m.Mensagens.isEmpty()) {
    LimparMsgLista();
    for (const kux::TMensagem& msg : m.Mensagens) Msg(msg.Tipo, msg.Mensagem);
    return;
  }
  m.TipoArquivo = FTipoArquivo;
  m.Escritorios = FEscritorios;
  m.CaminhoArquivo = FCaminho;
  m.DataInicial = FDataInicial;
  m.DataFinal = FDataFinal;
  m.CarregarArquivo();
  m.CarregarExtrato();
  m.CarregarCaixa();
  TnFraProgresso& progresso = GetProgresso();
  progresso.ConfigurarProgressoTotal(0, QStringLiteral("Realizando conciliação automática.."));
  // The automatic matching has to come before the grids are filled, because the loops below use
  // its outcome: items still at Conciliado 0 go to the open lists, and the engine's groups become
  // link rows.
  m.ConciliarArquivo();
  progresso.ConfigurarProgressoTotal(static_cast<int>(m.Extratos.size()),
                                     QStringLiteral("Carregando extrato: %1").arg(m.Extratos.size()));
  for (const ExtratoPtr& e : m.Extratos)
    if (e->Conciliado == 0) adicionarExtrato(*e);
  progresso.ConfigurarProgressoTotal(static_cast<int>(m.Caixas.size()),
                                     QStringLiteral("Carregando caixa: %1").arg(m.Caixas.size()));
  for (const CaixaPtr& c : m.Caixas)
    if (c->Conciliado == 0) adicionarCaixa(*c, c->ValorConciliado);
  // These groups already sit in the engine's list, so montarLigacao is told not to hand them over
  // again.
  for (const GrupoPtr& g : m.CaixasExtratos) montarLigacao(g, false);
  // Links found automatically count as pending changes too, so leaving them unsaved triggers the
  // question at the next run.
  SetTemAlteracao(!CdsCaixaExtrato().isEmpty());
  if (PaginaGrade() >= 0) SetActivePageIndexExecute(PaginaGrade());
}

// Adds up the marked amounts, not the full entry values: an entry of 100 marked for 40 adds 40.
// Rows are read by index, so the current row does not move.
Decimal TnKuxDPConciliacaoBancaria::TotalCaixa() const {
  Decimal t;
  const int col = CdsCaixa["ValorConciliar"].index();
  for (int i = 0; i < CdsCaixa.recordCount(); ++i) t += Decimal::fromVariant(CdsCaixa.valueAt(i, col));
  return t;
}

// A statement line counts with its full value, since lines are either selected or not and have no
// partial amount.
Decimal TnKuxDPConciliacaoBancaria::TotalExtrato() const {
  Decimal t;
  const int sel = CdsExtrato["Selecionado"].index(), val = CdsExtrato["ValorExtrato"].index();
  for (int i = 0; i < CdsExtrato.recordCount(); ++i)
    if (CdsExtrato.valueAt(i, sel).toInt() == 1) t += Decimal::fromVariant(CdsExtrato.valueAt(i, val));
  return t;
}

// The movement kind of the side's selected rows other than `excetoRecNo`; 0: none.
int TnKuxDPConciliacaoBancaria::tipoSelecionado(const Dataset& ds, const char* marca, int excetoRecNo) const {
  const int col = ds[QLatin1String(marca)].index(), tipo = ds["TipoMovCaixa"].index();
  const bool caixa = &ds == &CdsCaixa;
  for (int i = 0; i < ds.recordCount(); ++i) {
    // Record numbers start at 1, so passing 0 leaves no row out. The row being marked is left out
    // because its own earlier mark must not decide whether the new one is allowed.
    if (i + 1 == excetoRecNo) continue;
    const QVariant v = ds.valueAt(i, col);
    // The two sides mark rows differently: cash by a positive ValorConciliar, statement lines by
    // Selecionado = 1. The first marked row is enough, because marking refuses to mix kinds on one
    // side.
    const bool marcado = caixa ? Decimal::fromVariant(v).sign() > 0 : v.toInt() == 1;
    if (marcado) return ds.valueAt(i, tipo).toInt();
  }
  return 0;
}

// Returns record numbers counted from 1, in ascending order. Ligar depends on that order when it
// walks the list backwards to remove rows.
QList<int> TnKuxDPConciliacaoBancaria::linhasMarcadas(const Dataset& ds, bool caixa) const {
  QList<int> saida;
  const int col = caixa ? ds["ValorConciliar"].index() : ds["Selecionado"].index();
  for (int i = 0; i < ds.recordCount(); ++i) {
    const QVariant v = ds.valueAt(i, col);
    if (caixa ? Decimal::fromVariant(v).sign() > 0 : v.toInt() == 1) saida << i + 1;
  }
  return saida;
}

void TnKuxDPConciliacaoBancaria::DefinirValorConciliar(const Decimal& valor) {
  if (CdsCaixa.isEmpty()) return;
  // Checks apply when a mark is set, not when it is cleared. Marked cash rows must share one
  // movement kind, and the selected statement lines must be of a different one: a cash row of kind
  // 1 is refused while a selected line also has kind 1.
  if (valor.sign() > 0) {
    const int tipo = CdsCaixa["TipoMovCaixa"].asInteger();
    const int lado = tipoSelecionado(CdsCaixa, "ValorConciliar", CdsCaixa.recNo());
    if (lado != 0 && lado != tipo) throw Error(TKuxMensagens::AgruparItensMesmoTipoOperacao());
    const int outro = tipoSelecionado(CdsExtrato, "Selecionado", 0);
    if (outro != 0 && outro == tipo) throw Error(TKuxMensagens::AgruparItensInversaTipoOperacao());
  }
  CdsCaixa.edit();
  // Zero or a negative amount clears the mark, leaving the field empty instead of storing the
  // number.
  if (valor.sign() > 0)
    CdsCaixa["ValorConciliar"].setValue(valor.toVariant());
  else
    CdsCaixa["ValorConciliar"].clear();
  CdsCaixa.post();
}

void TnKuxDPConciliacaoBancaria::SelecionarCaixa() {
  if (CdsCaixa.isEmpty()) return;
  const Decimal atual = CdsCaixa["ValorConciliar"].asDecimal();
  // Works as a toggle. An unmarked row gets what is still open: an entry of 100 with 30 already
  // reconciled is marked for 70.
  if (atual.sign() > 0)
    DefinirValorConciliar(Decimal());
  else
    DefinirValorConciliar(CdsCaixa["ValorCaixa"].asDecimal() - CdsCaixa["ValorConciliado"].asDecimal());
}

Decimal TnKuxDPConciliacaoBancaria::ValorConciliarProposto() const {
  if (CdsCaixa.isEmpty()) return {};
  const Decimal marcado = CdsCaixa["ValorConciliar"].asDecimal();
  // An amount already marked is offered again, so reopening the partial dialog does not lose it.
  if (marcado.sign() > 0) return marcado;
  const Decimal resto = CdsCaixa["ValorCaixa"].asDecimal() - CdsCaixa["ValorConciliado"].asDecimal();
  const Decimal extrato = TotalExtrato();
  // Suggests the statement total when it fits in what is left and no cash row is marked yet. With
  // 100 open and lines of 60 selected it proposes 60; with 50 open it proposes the whole 50.
  if (extrato.sign() > 0 && resto >= extrato && TotalCaixa().isZero()) return extrato;
  return resto;
}

void TnKuxDPConciliacaoBancaria::SelecionarExtrato() {
  if (CdsExtrato.isEmpty()) return;
  const bool selecionar = CdsExtrato["Selecionado"].asInteger() != 1;
  // Mirrors the rules in DefinirValorConciliar from the statement side; both are needed because
  // the user may begin marking on either side. Deselecting skips them.
  if (selecionar) {
    const int tipo = CdsExtrato["TipoMovCaixa"].asInteger();
    const int lado = tipoSelecionado(CdsExtrato, "Selecionado", CdsExtrato.recNo());
    if (lado != 0 && lado != tipo) throw Error(TKuxMensagens::AgruparItensMesmoTipoOperacao());
    const int outro = tipoSelecionado(CdsCaixa, "ValorConciliar", 0);
    if (outro != 0 && outro == tipo) throw Error(TKuxMensagens::AgruparItensInversaTipoOperacao());
  }
  CdsExtrato.edit();
  CdsExtrato["Selecionado"].setValue(selecionar ? 1 : 0);
  CdsExtrato.post();
}

bool TnKuxDPConciliacaoBancaria::PodeAdicionar() const {
  const bool caixa = TotalCaixa().sign() > 0, extrato = TotalExtrato().sign() > 0;
  // One line without cash rows gets a new entry through the detail dialog.
  return (caixa && extrato) || (!caixa && linhasMarcadas(CdsExtrato, false).size() == 1);
}

// Gives how much of a cash entry is taken outside one link: the amount already recorded plus the
// share held by each pending group except exceto. With 20 recorded and pending links of 30 and 10,
// leaving out the 10 gives 50. Passing nullptr leaves no group out.
Decimal TnKuxDPConciliacaoBancaria::conciliadoFora(const kux::TnCaixa& c, const kux::TnCaixaExtrato* exceto) const {
  Decimal total;
  // Entries are compared by office and code instead of by pointer, because an entry split over
  // several links is held as separate copies.
  for (const CaixaPtr& o : FMotor->Caixas)
    if (o->CodigoEscrit == c.CodigoEscrit && o->CodigoCaixa == c.CodigoCaixa) {
      total = o->ValorConciliadoGravado;
      break;
    }
  for (const GrupoPtr& g : FMotor->CaixasExtratos) {
    if (g.get() == exceto) continue;
    for (const CaixaPtr& o : g->Caixas)
      if (o->CodigoEscrit == c.CodigoEscrit && o->CodigoCaixa == c.CodigoCaixa) total += o->ValorConciliar;
  }
  return total;
}

bool TnKuxDPConciliacaoBancaria::montarLigacao(const GrupoPtr& g, bool entregar) {
  try {
    LimparMsgLista();
    if (!g || g->Caixas.empty()) return false;
    QString descrCaixa, descrExtrato, descrConta;
    Decimal valorCaixa, valorExtrato;
    int codigoCaixa = 0, contraPartida = 0, escritorio = 0;
    // Several cash items appear as one numbered group whose value is the sum of their marked
    // parts. The counterpart account stays at 0 for a group, so no account is written to its row.
    if (g->Caixas.size() > 1) {
      ++FGrupoCaixa;
      descrCaixa = QStringLiteral("Grupo Caixa %1").arg(FGrupoCaixa);
      for (const CaixaPtr& c : g->Caixas) valorCaixa += c->ValorConciliar;
      codigoCaixa = FGrupoCaixa;
    } else {
      const kux::TnCaixa& c = *g->Caixas.front();
      descrCaixa = kux::MontarHistoricoCaixa(c.Historico, c.Complemento);
      valorCaixa = c.ValorConciliar;
      codigoCaixa = c.CodigoCaixa;
      contraPartida = c.CodigoConta;
      descrConta = c.DescrConta;
      // The office is carried over just for an entry that does not exist yet, recognised by code
      // 0.
      if (c.CodigoCaixa == 0) escritorio = c.CodigoEscrit;
    }
    if (g->Extratos.size() > 1) {
      ++FGrupoExtrato;
      descrExtrato = QStringLiteral("Grupo Extrato %1").arg(FGrupoExtrato);
      for (const ExtratoPtr& e : g->Extratos) valorExtrato += e->ValorExtrato;
    } else if (!g->Extratos.empty()) {
      descrExtrato = g->Extratos.front()->HistoricoExtrato;
      valorExtrato = g->Extratos.front()->ValorExtrato;
    }
    // Both sums are compared after rounding to the cent, so 10.004 on one side matches 10.00 on
    // the other.
    if (Nutil::RoundValor(valorCaixa, 2) != Nutil::RoundValor(valorExtrato, 2)) {
      // Takes back the numbers used above, so that a refused link leaves no gap in the group
      // names.
      if (g->Caixas.size() > 1) --FGrupoCaixa;
      if (g->Extratos.size() > 1) --FGrupoExtrato;
      Msg(TnTipoMensagem::ntMsgErro, TKuxMensagens::ValorCaixaDiferenteValorExtrato());
      return false;
    }
    Dataset& ds = CdsCaixaExtrato();
    ds.append();
    ds["HashCode"].setValue(g->HashCode);
    ds["DescricaoCaixa"].setValue(descrCaixa.left(100));
    ds["ValorCaixa"].setValue(Nutil::RoundValor(valorCaixa, 2).toVariant());
    ds["DescricaoExtrato"].setValue(descrExtrato.left(100));
    ds["ValorExtrato"].setValue(Nutil::RoundValor(valorExtrato, 2).toVariant());
    ds["TemGrupoCaixa"].setValue(g->Caixas.size() > 1 ? 1 : 0);
    ds["TemGrupoExtrato"].setValue(g->Extratos.size() > 1 ? 1 : 0);
    // Left empty for an entry still to be created; ListarSemTela prints such a link as "novo".
    if (codigoCaixa > 0) ds["CodigoCaixa"].setValue(codigoCaixa);
    // An account equal to the bank's own is no counterpart, so the account, its description, the
    // date and the office stay empty in that case.
    if (contraPartida > 0 && contraPartida != FCodigoConta) {
      ds["CodigoConta"].setValue(contraPartida);
      ds["DescrConta"].setValue(descrConta.left(100));
      if (!g->Extratos.empty()) ds["Data"].setValue(g->Extratos.front()->DataExtrato);
      // The office of an entry the run knows (a single office chosen).
      if (escritorio > 0) ds["CodigoEscrit"].setValue(escritorio);
    }
    ds.post();
    // A link made by hand is handed to the engine once its row has been posted; a refused one
    // never gets this far.
    if (entregar) FMotor->AddCaixaExtrato(g);
    SetTemAlteracao(true);
    return true;
  } catch (const Error&) {
    throw Error(QStringLiteral("Erro ao tentar ligar Caixa/Extrato"));
  }
}

bool TnKuxDPConciliacaoBancaria::Ligar() {
  const QList<int> caixas = linhasMarcadas(CdsCaixa, true), linhas = linhasMarcadas(CdsExtrato, false);
  // Both sides need a mark. A statement line without cash takes the other path, through
  // PrepararLinhaSemCaixa.
  if (caixas.isEmpty() || linhas.isEmpty()) return false;
  // The values are compared before any engine item changes.
  Decimal totalCaixa, totalExtrato;
  for (int r : caixas) totalCaixa += Decimal::fromVariant(CdsCaixa.valueAt(r - 1, CdsCaixa["ValorConciliar"].index()));
  for (int r : linhas)
    totalExtrato += Decimal::fromVariant(CdsExtrato.valueAt(r - 1, CdsExtrato["ValorExtrato"].index()));
  if (Nutil::RoundValor(totalCaixa, 2) != Nutil::RoundValor(totalExtrato, 2)) {
    LimparMsgLista();
    Msg(TnTipoMensagem::ntMsgErro, TKuxMensagens::ValorCaixaDiferenteValorExtrato());
    return false;
  }
  auto g = std::make_shared<kux::TnCaixaExtrato>();
  for (int r : caixas) {
    CdsCaixa.setRecNo(r);
    CaixaPtr item = FMotor->GetCaixa(static_cast<int>(CdsCaixa["HashCode"].asInteger()));
    if (!item) throw Error(QStringLiteral("Erro ao tentar ligar Caixa/Extrato"));
    // A positive ValorConciliar means that the engine item already belongs to a link. Say 40 of an
    // entry of 100 was linked before and 60 is marked now: writing 60 into the same object would
    // change the first link, so the second one gets a copy.
    if (item->ValorConciliar.sign() > 0) {
      // An earlier partial link holds this item: a copy carries its identity.
      auto copia = std::make_shared<kux::TnCaixa>(*item);
      copia->ValorConciliar = Decimal();
      item = copia;
    }
    // Starts from what is taken elsewhere and then adds this link's share. In the example above
    // that is 40 + 60 = 100.
    item->ValorConciliado = conciliadoFora(*item, nullptr);
    item->ValorConciliar = CdsCaixa["ValorConciliar"].asDecimal();
    item->ValorConciliado += item->ValorConciliar;
    g->AddCaixa(item);
  }
  for (int r : linhas) {
    CdsExtrato.setRecNo(r);
    ExtratoPtr e = FMotor->GetExtrato(static_cast<int>(CdsExtrato["HashCode"].asInteger()));
    if (!e) throw Error(QStringLiteral("Erro ao tentar ligar Caixa/Extrato"));
    // Takes the line out of the open ones on the engine side; RemoverLigacao sets it back to 0.
    e->Conciliado = 1;
    g->AddExtrato(e);
  }
  montarLigacao(g, true);
  // Lets the removals below past the BeforeDelete handlers. The guard lowers the flag again even
  // if one of them throws.
  FRemocaoInterna = true;
  const auto fim = qScopeGuard([this] { FRemocaoInterna = false; });
  // Fully reconciled entries and every linked line leave the open lists.
  for (auto it = caixas.rbegin(); it != caixas.rend(); ++it) {
    // Going from the highest record number down keeps the lower ones valid while rows disappear.
    // The edits leave date and kind alone, so the index does not reorder the rows in between.
    CdsCaixa.setRecNo(*it);
    const Decimal valor = CdsCaixa["ValorCaixa"].asDecimal(), ja = CdsCaixa["ValorConciliado"].asDecimal(),
                  agora = CdsCaixa["ValorConciliar"].asDecimal();
    // Earlier and current amounts are added and rounded to the cent: for an entry of 100.00, a sum
    // of 99.996 becomes 100.00 and the row leaves. With 40 it stays open, shows 40 as reconciled
    // and loses its mark.
    if (Nutil::RoundValor(ja + agora, 2) >= valor) {
      CdsCaixa.remove();
    } else {
      CdsCaixa.edit();
      CdsCaixa["ValorConciliado"].setValue((ja + agora).toVariant());
      CdsCaixa["ValorConciliar"].clear();
      CdsCaixa.post();
    }
  }
  for (auto it = linhas.rbegin(); it != linhas.rend(); ++it) {
    // Statement lines go as a whole, since they have no partial amount that could stay open.
    CdsExtrato.setRecNo(*it);
    CdsExtrato.remove();
  }
  CdsCaixa.first();
  CdsExtrato.first();
  return true;
}

// Starts a link for one statement line that has no cash entry yet. The returned group holds the
// line and no cash item; the detail dialog is expected to add one. Several selected lines raise an
// error, while no line, or a marked cash row, yields nullptr.
GrupoPtr TnKuxDPConciliacaoBancaria::PrepararLinhaSemCaixa() {
  const QList<int> linhas = linhasMarcadas(CdsExtrato, false);
  if (linhas.isEmpty()) return nullptr;
  if (linhas.size() > 1) throw Error(TKuxMensagens::ExtratoApenasUmLcto());
  if (!linhasMarcadas(CdsCaixa, true).isEmpty()) return nullptr;
  CdsExtrato.setRecNo(linhas.front());
  ExtratoPtr e = FMotor->GetExtrato(static_cast<int>(CdsExtrato["HashCode"].asInteger()));
  if (!e) return nullptr;
  auto g = std::make_shared<kux::TnCaixaExtrato>();
  g->AddExtrato(e);
  return g;
}

// Second half of the path begun by PrepararLinhaSemCaixa. A group still without a cash item, as
// after a cancelled dialog, returns false and leaves the line open and selected.
bool TnKuxDPConciliacaoBancaria::ConcluirLinhaSemCaixa(const GrupoPtr& g) {
  if (!g || g->Caixas.empty() || g->Extratos.empty()) return false;
  // The new entry reconciles the whole line.
  for (const CaixaPtr& c : g->Caixas)
    if (c->ValorConciliar.isZero()) c->ValorConciliar = c->ValorCaixa;
  // The line is marked and removed after the link row exists, so a refusal for unequal values
  // leaves it in the open list.
  if (!montarLigacao(g, true)) return false;
  FRemocaoInterna = true;
  const auto fim = qScopeGuard([this] { FRemocaoInterna = false; });
  for (const ExtratoPtr& e : g->Extratos) {
    e->Conciliado = 1;
    if (CdsExtrato.Locate(QStringLiteral("HashCode"), {e->HashCode}, 0)) CdsExtrato.remove();
  }
  CdsExtrato.first();
  return true;
}

// Copies the group's first cash item back into its link row after the detail dialog has worked on
// it. An office below 1 counts as none and empties the field.
void TnKuxDPConciliacaoBancaria::AtualizarLigacao(const GrupoPtr& g) {
  if (!g || g->Caixas.empty()) return;
  Dataset& ds = CdsCaixaExtrato();
  if (!ds.Locate(QStringLiteral("HashCode"), {g->HashCode}, 0)) return;
  const kux::TnCaixa& c = *g->Caixas.front();
  ds.edit();
  if (c.CodigoEscrit >= 1)
    ds["CodigoEscrit"].setValue(c.CodigoEscrit);
  else
    ds["CodigoEscrit"].clear();
  ds["CodigoConta"].setValue(c.CodigoConta);
  ds["DescrConta"].setValue(c.DescrConta.left(100));
  ds["DescricaoCaixa"].setValue(kux::MontarHistoricoCaixa(c.Historico, c.Complemento).left(100));
  ds.post();
}

// Gives several links the same office at once. Hashes without a group, a cash item or a row are
// skipped, and an office below 1 empties the field.
void TnKuxDPConciliacaoBancaria::DefinirEscritorio(const QList<int>& hashLigacoes, int escritorio) {
  Dataset& ds = CdsCaixaExtrato();
  for (int hash : hashLigacoes) {
    GrupoPtr g = FMotor->GetCaixaExtrato(hash);
    if (!g || g->Caixas.empty() || !ds.Locate(QStringLiteral("HashCode"), {hash}, 0)) continue;
    // The engine item and the row are both changed: the group is what the engine holds for the
    // save, and the row is what the office check in actGravarExecute reads.
    g->Caixas.front()->CodigoEscrit = escritorio;
    ds.edit();
    if (escritorio >= 1)
      ds["CodigoEscrit"].setValue(escritorio);
    else
      ds["CodigoEscrit"].clear();
    ds.post();
  }
}

// Undoes the current link: cash amounts are given back, statement lines reopen, and the group
// leaves the engine. The link row is removed even when the engine does not know the group, which
// actCancelarExecute needs for its loop to end.
void TnKuxDPConciliacaoBancaria::RemoverLigacao() {
  Dataset& ds = CdsCaixaExtrato();
  if (ds.isEmpty()) return;
  GrupoPtr g = FMotor->GetCaixaExtrato(static_cast<int>(ds["HashCode"].asInteger()));
  if (g) {
    // FindKey searches by the index fields, so the key order has to be active while the cash items
    // are looked up.
    CdsCaixa.setIndexFieldNames(QStringLiteral("CodigoEscrit;CodigoCaixa"));
    for (const CaixaPtr& c : g->Caixas) {
      if (c->CodigoCaixa <= 0) continue;  // an entry the link would have created
      // The group is still in the engine's list here, so it is passed as the one to leave out. If
      // an entry of 100 has links of 40 and 60 and the 60 is undone, 40 remains.
      const Decimal resto = conciliadoFora(*c, g.get());
      // The engine item loses what this link gave it.
      c->ValorConciliado = resto;
      // Zero has to be restored, because Ligar takes a positive amount as a sign that the item
      // belongs to a link.
      c->ValorConciliar = Decimal();
      c->Conciliado = 0;
      // When the link held a copy, the engine's own item is corrected as well, provided no link
      // uses it. If its ValorConciliar is not zero, it belongs to another link and keeps its
      // figures.
      if (CaixaPtr original = FMotor->GetCaixa(c->HashCode);
          original && original != c && original->ValorConciliar.isZero())
        original->ValorConciliado = resto;
      // A partly reconciled entry still has its row, which is updated in place. One that was fully
      // reconciled had left the list and is added again, with whatever other links still hold.
      if (CdsCaixa.FindKey({c->CodigoEscrit, c->CodigoCaixa})) {
        CdsCaixa.edit();
        if (resto.sign() > 0)
          CdsCaixa["ValorConciliado"].setValue(resto.toVariant());
        else
          CdsCaixa["ValorConciliado"].clear();
        CdsCaixa["ValorConciliar"].clear();
        CdsCaixa.post();
      } else {
        adicionarCaixa(*c, resto);
      }
    }
    // Back to the display order, by date and kind, once the searches are done.
    CdsCaixa.setIndexFieldNames(QStringLiteral("DataCaixa;TipoMovCaixa"));
    for (const ExtratoPtr& e : g->Extratos) {
      e->Conciliado = 0;
      adicionarExtrato(*e);
    }
    // Comes after the loops, which still walk the group's cash items and lines.
    FMotor->DelCaixaExtrato(g->HashCode);
  }
  ds.remove();
  CdsCaixa.first();
  CdsExtrato.first();
  // Undoing the last link leaves nothing to save, so the pending mark goes with it.
  SetTemAlteracao(!ds.isEmpty());
}

void TnKuxDPConciliacaoBancaria::ExcluirCaixa() const {
  throw Error(QStringLiteral("Não é possível remover um item de caixa!"));
}

void TnKuxDPConciliacaoBancaria::ExcluirExtrato() const {
  throw Error(QStringLiteral("Não é possível remover um item de extrato!"));
}

void TnKuxDPConciliacaoBancaria::actCancelarExecute(QObject* sender) {
  TnDMPowerParamTab::actCancelarExecute(sender);
  Dataset& ds = CdsCaixaExtrato();
  // Always takes the first link until none is left. Going through RemoverLigacao, instead of
  // emptying the dataset, is what returns the amounts and lines to the open lists and the engine.
  while (!ds.isEmpty()) {
    ds.first();
    RemoverLigacao();
  }
  FGrupoCaixa = FGrupoExtrato = 0;
  SetTemAlteracao(false);
}

void TnKuxDPConciliacaoBancaria::actGravarExecute(QObject* sender) {
  TnDMPowerParamTab::actGravarExecute(sender);
  LimparMsgLista();  // what this save says, not what the search said before
  Dataset& ds = CdsCaixaExtrato();
  if (ds.isEmpty()) return;
  // A link with a counterpart account needs an office. The whole save stops at the first one
  // without it, before the engine is called. An empty office reads as 0 and is caught the same
  // way.
  const int conta = ds["CodigoConta"].index(), escrit = ds["CodigoEscrit"].index();
  for (int i = 0; i < ds.recordCount(); ++i)
    if (ds.valueAt(i, conta).toInt() > 0 && ds.valueAt(i, escrit).toInt() == 0) {
      Msg(TnTipoMensagem::ntMsgErro,
          QStringLiteral("Há Lançamentos de Caixa sem Informação do Escritório. Configure Através do Botão "
                         "Adicionar Caixa/Extrato (F6)"));
      return;
    }
  // From the form's button the clerk says yes first; the headless end asks on its own.
  if (sender && Ndialogs::nMessageDlg(QStringLiteral("Gravar as %1 ligações de Caixa/Extrato?").arg(ds.recordCount()),
                                      DlgKind::Confirmation, {QStringLiteral("Sim"), QStringLiteral("Não")}, 1) != 0)
    return;
  // Counted now, because the dataset is emptied before the number is reported.
  const int ligacoes = ds.recordCount();
  TnFraProgresso& progresso = GetProgresso();
  progresso.ConfigurarProgressoTotal(ds.recordCount(),
                                     QStringLiteral("Processando conciliação: %1").arg(ds.recordCount()));
  // The engine reports its outcome through Mensagens: an empty list means success, and otherwise
  // the messages are shown and the links kept.
  FMotor->SalvarConciliacao(&progresso);
  LimparMsgLista();
  if (FMotor->Mensagens.isEmpty()) {
    Msg(TnTipoMensagem::ntMsgConfirmacao, QStringLiteral("Conciliação realizada com sucesso!"));
    Msg(TnTipoMensagem::ntMsgConfirmacao, QStringLiteral("%1 ligação(ões) de Caixa/Extrato gravada(s).").arg(ligacoes));
    for (int codigo : FMotor->TransacoesGeradas)
      Msg(TnTipoMensagem::ntMsgConfirmacao,
          QStringLiteral("Transação Nº %1 foi gerada com sucesso a partir da conciliação!").arg(codigo));
    // The saved groups leave the engine together with their rows; conciliadoFora would otherwise
    // go on counting them as pending.
    FMotor->CaixasExtratos.clear();
    FGrupoCaixa = FGrupoExtrato = 0;
    ds.emptyDataSet();
    SetTemAlteracao(false);
    return;
  }
  // Nothing was written: the links stay, to be saved again or undone.
  for (const kux::TMensagem& m : FMotor->Mensagens) Msg(m.Tipo, m.Mensagem);
}

void TnKuxDPConciliacaoBancaria::ConcluirSemTela() {
  Dataset& ds = CdsCaixaExtrato();
  if (ds.isEmpty()) {
    ListarSemTela();
    return;
  }
  // Starts as a no, since only 0 means yes. An Error from the dialog is taken as a question left
  // unanswered, which lists the links and adds a hint instead of ending the run.
  int resposta = 1;
  bool respondida = true;
  try {
    resposta = Ndialogs::nMessageDlg(QStringLiteral("Gravar as %1 ligações de Caixa/Extrato?").arg(ds.recordCount()),
                                     DlgKind::Confirmation);
  } catch (const Error&) {
    respondida = false;
  }
  // A save says what it wrote and clears the messages before: the listing is
  // for an answer that saves nothing, not a line per link kept through the save.
  if (respondida && resposta == 0) {
    // Called without a sender, so the question just answered is not asked again.
    actGravarExecute();
    return;
  }
  ListarSemTela();
  if (!respondida)
    Msg(TnTipoMensagem::ntMsgInformacao, QStringLiteral("Nada gravado (responda Sim para gravar as ligações)."));
}

void TnKuxDPConciliacaoBancaria::ListarSemTela() {
  Dataset& ds = CdsCaixaExtrato();
  auto valor = [](const Dataset& d, int i, const char* campo) {
    return formatar(Decimal::fromVariant(d.valueAt(i, d[QLatin1String(campo)].index())));
  };
  auto texto = [](const Dataset& d, int i, const char* campo) {
    return d.valueAt(i, d[QLatin1String(campo)].index()).toString();
  };
  // Prints the links first and then what is still open on each side. An empty CodigoCaixa is shown
  // as "novo", and the counterpart is added just when the row has an account.
  for (int i = 0; i < ds.recordCount(); ++i)
    Msg(TnTipoMensagem::ntMsgInformacao,
        QStringLiteral("Ligação: caixa %1 \"%2\" %3 = extrato \"%4\" %5%6")
            .arg(texto(ds, i, "CodigoCaixa").isEmpty() ? QStringLiteral("novo") : texto(ds, i, "CodigoCaixa"),
                 texto(ds, i, "DescricaoCaixa"), valor(ds, i, "ValorCaixa"), texto(ds, i, "DescricaoExtrato"),
                 valor(ds, i, "ValorExtrato"),
                 texto(ds, i, "CodigoConta").isEmpty()
                     ? QString()
                     : QStringLiteral(" (contrapartida %1 %2)")
                           .arg(texto(ds, i, "CodigoConta"), texto(ds, i, "DescrConta"))));
  // Kind 1 is printed as D and any other kind as C. The reconciled part appears when it is above
  // zero.
  for (int i = 0; i < CdsCaixa.recordCount(); ++i)
    Msg(TnTipoMensagem::ntMsgInformacao,
        QStringLiteral("Caixa em aberto: %1/%2 %3 %4 %5 \"%6\"%7")
            .arg(texto(CdsCaixa, i, "CodigoEscrit"), texto(CdsCaixa, i, "CodigoCaixa"),
                 CdsCaixa.valueAt(i, CdsCaixa["DataCaixa"].index()).toDate().toString(QStringLiteral("dd/MM/yyyy")),
                 texto(CdsCaixa, i, "TipoMovCaixa") == QLatin1String("1") ? QStringLiteral("D") : QStringLiteral("C"),
                 valor(CdsCaixa, i, "ValorCaixa"), texto(CdsCaixa, i, "HistoricoCaixa"),
                 Decimal::fromVariant(CdsCaixa.valueAt(i, CdsCaixa["ValorConciliado"].index())).sign() > 0
                     ? QStringLiteral(" (conciliado %1)").arg(valor(CdsCaixa, i, "ValorConciliado"))
                     : QString()));
  for (int i = 0; i < CdsExtrato.recordCount(); ++i)
    Msg(TnTipoMensagem::ntMsgInformacao,
        QStringLiteral("Extrato em aberto: %1 %2 %3 \"%4\" %5")
            .arg(CdsExtrato.valueAt(i, CdsExtrato["DataExtrato"].index())
                     .toDate()
                     .toString(QStringLiteral("dd/MM/yyyy")),
                 texto(CdsExtrato, i, "TipoMovCaixa") == QLatin1String("1") ? QStringLiteral("D") : QStringLiteral("C"),
                 valor(CdsExtrato, i, "ValorExtrato"), texto(CdsExtrato, i, "HistoricoExtrato"),
                 texto(CdsExtrato, i, "NumeroCheque")));
}

// Lets the user mark part of the current cash entry. The dialog gets the entry's figures and a
// proposed amount, and nothing changes unless it is confirmed.
void TnKuxDPConciliacaoBancaria::ConciliacaoParcial() {
  if (CdsCaixa.isEmpty()) return;
  auto dlg = CriarDMNovoAs<TnKuxDPConciliacaoBancariaParcial>(QStringLiteral("TnKuxDPConciliacaoBancariaParcial"));
  if (!dlg) return;
  dlg->Param("pCodigoEscrit").SetAsString(CdsCaixa["CodigoEscrit"].asString());
  dlg->Param("pCodigoCaixa").SetAsString(CdsCaixa["CodigoCaixa"].asString());
  dlg->Param("pValorCaixa").SetAsDecimal(CdsCaixa["ValorCaixa"].asDecimal());
  dlg->Param("pValorConciliado").SetAsDecimal(CdsCaixa["ValorConciliado"].asDecimal());
  dlg->Param("pValorConciliar").SetAsDecimal(ValorConciliarProposto());
  // Runs after the values are filled in, so that the balance is worked out from them.
  dlg->AtualizarSaldo();
  if (!ShowFormModal(*dlg, nullptr, 500, 350)) return;
  // Goes through the same checks as a direct selection, so an amount typed in the dialog can still
  // be refused for its movement kind. Zero clears the mark.
  DefinirValorConciliar(dlg->Param("pValorConciliar").GetAsDecimal());
}

void TnKuxDPConciliacaoBancaria::AdicionarCaixaExtrato(bool naLigacao, const QList<int>& selecionadas) {
  if (naLigacao) {
    Dataset& ds = CdsCaixaExtrato();
    if (ds.isEmpty()) return;
    // With two or more links selected the action just sets their office; the detail dialog is for
    // a single link.
    if (selecionadas.size() >= 2) {
      const auto escolha = Ndialogs::SolicitarDado(QStringLiteral("CodigoEscrit"), QStringLiteral("Escritório"),
                                                   ds["CodigoEscrit"].asString());
      // No answer leaves the links as they are, while an empty answer converts to 0 and clears
      // their office.
      if (escolha) DefinirEscritorio(selecionadas, escolha->toInt());
      return;
    }
    GrupoPtr g = FMotor->GetCaixaExtrato(static_cast<int>(ds["HashCode"].asInteger()));
    if (!g) return;
    auto dlg = CriarDMNovoAs<TnKuxDPConciliacaoBancariaDetalhe>(QStringLiteral("TnKuxDPConciliacaoBancariaDetalhe"));
    if (!dlg) return;
    dlg->DeterminarExtrato(g);
    ShowFormModal(*dlg, nullptr, 800, 500);
    // Runs whatever the dialog returned, because the dialog works on the group itself and the row
    // has to follow it.
    AtualizarLigacao(g);
    return;
  }
  // Marked cash leads to an ordinary link. Without it, the single selected line gets a new entry
  // through the detail dialog.
  if (TotalCaixa().sign() > 0) {
    Ligar();
    return;
  }
  GrupoPtr g = PrepararLinhaSemCaixa();
  if (!g) return;
  auto dlg = CriarDMNovoAs<TnKuxDPConciliacaoBancariaDetalhe>(QStringLiteral("TnKuxDPConciliacaoBancariaDetalhe"));
  if (!dlg) return;
  dlg->DeterminarExtrato(g);
  // Cancelled: the group has no cash item and no link is made.
  ShowFormModal(*dlg, nullptr, 800, 500);
  ConcluirLinhaSemCaixa(g);
}

// Opens the grouping window on the current link's group. Its result is not read back, and the link
// row is left as it is.
void TnKuxDPConciliacaoBancaria::AgrupamentoCaixaExtrato() {
  Dataset& ds = CdsCaixaExtrato();
  if (ds.isEmpty()) return;
  GrupoPtr g = FMotor->GetCaixaExtrato(static_cast<int>(ds["HashCode"].asInteger()));
  if (!g) return;
  auto dlg =
      CriarDMNovoAs<TnKuxDPConciliacaoBancariaAgrupamento>(QStringLiteral("TnKuxDPConciliacaoBancariaAgrupamento"));
  if (!dlg) return;
  dlg->DeterminarExtrato(g);
  ShowFormModal(*dlg, nullptr, 800, 500);
}

TnDMPowerParamGrid::EstiloCelula TnKuxDPConciliacaoBancaria::PegarEstiloCelula(int, const QString&) const { return {}; }

static const ClassRegistrar registro{{
    .name = "TnKuxDPConciliacaoBancaria",
    .kind = "DP",
    .create = fabrica<TnKuxDPConciliacaoBancaria>,
    .menus = {{.category = KuxPkPbMenu::Movimentos02_AreaDeTrabalho,
               .caption = "Conciliação Bancária",
               .index = 15,
               .separador = true,
               .verificaSelecao = "CodigoEscrit",
               .criarMenu = false,
               .modules = {Modulo::Zuli, Modulo::nKux}}},
    // It writes transactions and reconciliation marks: the chart's right, not the desk's openness.
    .dono = "TnKuxDMKUXCONTA",
}};
