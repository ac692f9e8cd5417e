/*
 * Shows the chart of accounts as a tree that can be filtered, searched, folded and printed, and
 * that also serves as a picker for other screens. Executar reads the chart once into FCdsConta,
 * and CarregarCdsGrid copies the rows that pass the filter into the grid dataset. Folding,
 * unfolding and switching the filter work from that copy without a new query. FNaGrade holds the
 * account codes now in the grid, and every path that adds or removes single rows must keep it in
 * step. The chosen account leaves through the pResult parameter.
 */
#include "KuxDPListaPlanoConta.h"
#include "KuxPkPbMenus.h"

#include <platform/db.h>
#include <platform/dialogs.h>
#include <platform/error.h>
#include <platform/modules.h>
#include <platform/register.h>
#include <platform/registry.h>
#include <platform/reports.h>
#include <platform/session.h>
#include <platform/ui_service.h>

#include <QRegularExpression>

using namespace platform;

namespace {

QString Texto(const Dataset& ds, const char* campo) { return ds.field(QLatin1String(campo)).asString(); }

}  // namespace

TnKuxDPListaPlanoConta::TnKuxDPListaPlanoConta(QObject* parent) : TnDMPowerParamGrid(parent) {
  FNaoCriarTrans = true;
  SetDBGridReadOnly(true);
  // The tree depends on the rows staying in classification order, with children below their
  // parent, so the user cannot sort by another column.
  SetDBGridOrdenar(false);
  const bool porEscritorio = Session::current().PegarProduto() == 2;
  nClientDataSet.setFieldDefs({
      {.name = "Controle", .type = FieldType::String, .size = 3, .label = " "},
      {.name = "Tipo", .type = FieldType::String, .size = 5, .label = "Tipo"},
      {.name = "DescrConta", .type = FieldType::String, .size = 185, .label = "Classificação / Descrição"},
      {.name = "Conta", .type = FieldType::Integer, .label = "Conta"},
      {.name = "ClassifConta", .type = FieldType::String, .size = 30, .visible = false},
      {.name = "TipoConta", .type = FieldType::String, .size = 1, .visible = false},
      {.name = "CodigoEscrit", .type = FieldType::Integer, .label = "Empresa", .visible = porEscritorio},
      {.name = "Nome",
       .type = FieldType::String,
       .size = 100,
       .label = "Nome / Razão Social",
       .visible = porEscritorio},
  });
  nClientDataSet.createDataSet();
  SetExecutarAoAbrir(true);
}

void TnKuxDPListaPlanoConta::ConfigurarDBGrid() {
  // Clears the list first, so that configuring the grid again does not add each action twice.
  LimparAcoesGrade();
  AddAcaoGrade({QStringLiteral("Filtro"), QStringLiteral("Limpar o filtro e exibir todas as contas"),
                QStringLiteral("Ctrl+L"), [this] { actLimparFiltroExecute(); }});
  AddAcaoGrade({QStringLiteral("Pesquisar"), QStringLiteral("Pesquisa conta contábil por palavra chave"),
                QStringLiteral("Return"), [this] { actPesquisarExecute(); }});
  AddAcaoGrade({QStringLiteral("Pesquisar próxima"),
                QStringLiteral("Pesquisa próxima conta contábil por palavra chave"), QStringLiteral("F3"),
                [this] { actPesquisarNextExecute(); }});
  AddAcaoGrade({QStringLiteral("Imprimir"), QStringLiteral("Imprimir Dados da Consulta"), QStringLiteral("F6"),
                [this] { actExibirRelatorioPlanoContasSemSaldo(); }});
  // A filter type means that a caller opened the list to choose an account, so Ctrl+Return
  // confirms the choice. Otherwise the same shortcut does what a double click does.
  if (!Param(QStringLiteral("pTipoFiltro")).GetAsString().trimmed().isEmpty())
    AddAcaoGrade({QStringLiteral("Confirmar"), QStringLiteral("Confirmar seleção da conta contábil selecionada"),
                  QStringLiteral("Ctrl+Return"), [this] {
                    if (actConfirmarExecute() && OnConfirmarForm) OnConfirmarForm();
                  }});
  else
    AddAcaoGrade({QStringLiteral("Cadastro"), QStringLiteral("Cadastro de Plano de Contas"),
                  QStringLiteral("Ctrl+Return"), [this] { nDBGridDblClick(); }});
}

TnKuxDPListaPlanoConta::EstiloCelula TnKuxDPListaPlanoConta::PegarEstiloCelula(int linha, const QString&) const {
  EstiloCelula e;
  const int tipo = nClientDataSet.field(QStringLiteral("Tipo")).index();
  // Sets synthetic accounts apart by text colour; analytic rows have an empty Tipo and keep the
  // default style.
  if (nClientDataSet.valueAt(linha, tipo).toString() == QLatin1String("S")) e.texto = 0xFF0000;
  return e;
}

void TnKuxDPListaPlanoConta::ConfigurarParametros(TnpqPowerParam& params) {
  // These parameters are hidden: they are how a caller sets the filter and the accepted account
  // type, and pResult brings the account code back. The office starts as the active one.
  TnDMPowerParamGrid::ConfigurarParametros(params);
  params.AddParam(
      {.alias = "pTipoFiltro", .caption = "Filtrar por", .list = "Descrição=1;Classificação=2", .visible = false});
  params.AddParam({.alias = "pTextoFiltro", .caption = "Texto do filtro", .visible = false});
  params.AddParam({.alias = "pTipoSelecao",
                   .caption = "Tipo de conta",
                   .list = "Ambas=0;Sintética=1;Analítica=2",
                   .visible = false});
  params.AddParam({.alias = "pResult", .caption = "Conta escolhida", .visible = false});
  params.AddParam(
      {.alias = "pSomenteSelecao", .caption = "Somente seleção", .dictionary = "DICSIMNAO", .visible = false});
  params.AddParam({.alias = "pCodigoEscrit", .caption = "Escritório", .visible = false});
  params.Param(QStringLiteral("pCodigoEscrit")).SetAsString(QString::number(gCodigoEscritAtiva()));
}

QStringList TnKuxDPListaPlanoConta::PegarRelatorios() const {
  // The report is offered only under this one instance name. The name is put in upper case before
  // comparing, so its spelling in the caller may differ in case.
  if (instanceName().toUpper() == QLatin1String("NKUXDPLISTAPLANOCONTACONTAPAG"))
    return {QStringLiteral("nKuxRRPlanoEspecSSaldo")};
  return {};
}

QStringList TnKuxDPListaPlanoConta::PegarSaidas() const {
  return {QStringLiteral("pResult=") + npqPowerParam.Param(QStringLiteral("pResult")).GetAsString()};
}

void TnKuxDPListaPlanoConta::LimparResultado() {
  Param(QStringLiteral("pResult")).Clear();
  FQtdAnaliticas = 0;
  FUltimaAnalitica = 0;
}

void TnKuxDPListaPlanoConta::Executar() {
  TnDMPowerParamGrid::Executar();
  // Must run before the grid is loaded, because CarregarCdsGrid may itself fill pResult when a
  // single analytic account is found.
  LimparResultado();
  CarregarCdsConta();
  CarregarCdsGrid();
}

// Takes the accounts without an office, which all offices see, plus those of the chosen one. Text
// that is not a number becomes office 0. The classification order matters to the callers only
// until the grid applies its own index.
void TnKuxDPListaPlanoConta::CarregarCdsConta() {
  bool ok = false;
  const int escritorio = Param(QStringLiteral("pCodigoEscrit")).GetAsString().trimmed().toInt(&ok);
  FCdsConta = nDMConexao().ExecuteQueryView(
      QStringLiteral("select C.CODIGOCONTA, C.TIPOCONTA, C.CLASSIFCONTA, C.DESCRCONTA, C.CODIGOESCRITORIO, E.NOME"
                     " from KUXCONTA C left join PESSOAFINANCEIRO E on E.CODIGOPESSOAFIN = C.CODIGOESCRITORIO"
                     " where (C.CODIGOESCRITORIO is null) or (C.CODIGOESCRITORIO = ?) order by C.CLASSIFCONTA"),
      {ok ? escritorio : 0});
}

void TnKuxDPListaPlanoConta::AddRegistroCdsGrid(const Dataset& conta, bool recolhida) {
  const int codigo = static_cast<int>(conta.field(QStringLiteral("CODIGOCONTA")).asInteger());
  // An account is added once, however many passes reach it. This lets the filter and
  // IncluirClassif offer rows without checking whether they are already there.
  if (FNaGrade.contains(codigo)) return;
  FNaGrade.insert(codigo);
  const bool sintetica = conta.field(QStringLiteral("TIPOCONTA")).asInteger() == 1;
  const QString classif = Texto(conta, "CLASSIFCONTA").trimmed();
  nClientDataSet.append();
  nClientDataSet[QStringLiteral("Conta")].setValue(codigo);
  nClientDataSet[QStringLiteral("ClassifConta")].setValue(classif.left(30));
  // The description starts with the classification, as in "1.1.02     Name". PesquisarChave relies
  // on this to find an account by the beginning of its number.
  nClientDataSet[QStringLiteral("DescrConta")].setValue(
      (classif + QStringLiteral("     ") + Texto(conta, "DESCRCONTA")).left(185));
  nClientDataSet[QStringLiteral("TipoConta")].setValue(sintetica ? QStringLiteral("1") : QStringLiteral("2"));
  if (!conta.field(QStringLiteral("CODIGOESCRITORIO")).isNull())
    nClientDataSet[QStringLiteral("CodigoEscrit")].setValue(conta.field(QStringLiteral("CODIGOESCRITORIO")).value());
  nClientDataSet[QStringLiteral("Nome")].setValue(Texto(conta, "NOME").left(100));
  if (sintetica) {
    nClientDataSet[QStringLiteral("Tipo")].setValue(QStringLiteral("S"));
    nClientDataSet[QStringLiteral("Controle")].setValue(recolhida ? QStringLiteral("+") : QStringLiteral("-"));
  } else {
    // Only analytic accounts are counted, as they are what CarregarCdsGrid may choose by itself.
    // The code of the last one is kept for that purpose.
    ++FQtdAnaliticas;
    FUltimaAnalitica = codigo;
  }
  nClientDataSet.post();
}

void TnKuxDPListaPlanoConta::CarregarCdsGrid() {
  nClientDataSet.disableControls();
  // The index is dropped while rows are appended and set again after the last one. Ancestors are
  // added after the matches they belong to, and the index then puts them above: "1.1.02" goes in
  // first, but ends below "1" and "1.1".
  nClientDataSet.setIndexFieldNames(QString());
  nClientDataSet.emptyDataSet();
  FNaGrade.clear();
  // The counter also grows when branches are unfolded and is not reset by a filter switch, so only
  // the difference shows what this load added. With 12 before and 13 after, exactly one analytic
  // account was found.
  const int antes = FQtdAnaliticas;
  const QString texto = Param(QStringLiteral("pTextoFiltro")).GetAsString().trimmed();
  const QString tipo = Param(QStringLiteral("pTipoFiltro")).GetAsString().trimmed();
  Dataset& plano = *FCdsConta;
  // Filters compare the text as data: quotes and wildcards in it are plain characters.
  if (!texto.isEmpty() && !tipo.isEmpty() && tipo != QLatin1String("2")) {
    const QString procurado = texto.toUpper();
    QStringList achadas;
    for (plano.first(); !plano.eof(); plano.next())
      if (plano.field(QStringLiteral("TIPOCONTA")).asInteger() == 2 &&
          Texto(plano, "DESCRCONTA").toUpper().contains(procurado)) {
        AddRegistroCdsGrid(plano, false);
        achadas << Texto(plano, "CLASSIFCONTA").trimmed();
      }
    if (achadas.isEmpty()) {
      // Nothing matched: the nine group roots, closed.
      for (plano.first(); !plano.eof(); plano.next()) {
        const QString c = Texto(plano, "CLASSIFCONTA").trimmed();
        if (c.size() == 1 && c.at(0) >= QLatin1Char('1') && c.at(0) <= QLatin1Char('9'))
          AddRegistroCdsGrid(plano, true);
      }
    } else {
      // Every synthetic ancestor of a match, once, open.
      QSet<QString> prefixos;
      // Collects each level of a matching classification: "1.1.02" gives "1", "1.1" and "1.1.02".
      // The set drops repeats shared by several matches, and the next loop picks only the
      // synthetic accounts among them.
      for (const QString& c : achadas) {
        QString atual;
        const QStringList partes = c.split(QLatin1Char('.'));
        for (int i = 0; i < partes.size(); ++i) {
          atual += (i ? QStringLiteral(".") : QString()) + partes.at(i).trimmed();
          prefixos.insert(atual);
        }
      }
      for (plano.first(); !plano.eof(); plano.next())
        if (plano.field(QStringLiteral("TIPOCONTA")).asInteger() == 1 &&
            prefixos.contains(Texto(plano, "CLASSIFCONTA").trimmed()))
          AddRegistroCdsGrid(plano, false);
    }
  } else {
    const bool porClassif = !texto.isEmpty() && tipo == QLatin1String("2");
    // The classification filter is a plain prefix without a closing dot, so "1.1" keeps "1.1" and
    // "1.1.02" and also "1.10".
    for (plano.first(); !plano.eof(); plano.next())
      if (!porClassif || Texto(plano, "CLASSIFCONTA").startsWith(texto)) AddRegistroCdsGrid(plano, false);
  }
  nClientDataSet.setIndexFieldNames(QStringLiteral("ClassifConta;TipoConta"));
  nClientDataSet.enableControls();
  if (!nClientDataSet.isEmpty()) nClientDataSet.first();
  // With exactly one analytic account there is nothing to choose, so it becomes the result without
  // being confirmed. With none or several, this line leaves pResult as it is.
  if (FQtdAnaliticas - antes == 1) Param(QStringLiteral("pResult")).SetAsString(QString::number(FUltimaAnalitica));
}

void TnKuxDPListaPlanoConta::IncluirClassif(const QString& classif) {
  const int atual = static_cast<int>(nClientDataSet[QStringLiteral("Conta")].asInteger());
  Dataset& plano = *FCdsConta;
  // The dot keeps siblings out: "1.1." matches "1.1.02" but not "1.10", nor the parent "1.1"
  // itself. All deeper levels come in at once and unfolded, including accounts that the filter had
  // left out.
  const QString prefixo = classif + QLatin1Char('.');
  for (plano.first(); !plano.eof(); plano.next())
    if (Texto(plano, "CLASSIFCONTA").trimmed().startsWith(prefixo)) AddRegistroCdsGrid(plano, false);
  nClientDataSet.Locate(QStringLiteral("Conta"), {atual}, 0);
}

void TnKuxDPListaPlanoConta::ExcluirClassif() {
  const int atual = static_cast<int>(nClientDataSet[QStringLiteral("Conta")].asInteger());
  const QString prefixo = nClientDataSet[QStringLiteral("ClassifConta")].asString() + QLatin1Char('.');
  nClientDataSet.disableControls();
  for (nClientDataSet.first(); !nClientDataSet.eof();) {
    if (nClientDataSet[QStringLiteral("ClassifConta")].asString().startsWith(prefixo)) {
      // Without this, AddRegistroCdsGrid would take the account as still present and the branch
      // could not be unfolded again.
      FNaGrade.remove(static_cast<int>(nClientDataSet[QStringLiteral("Conta")].asInteger()));
      // Removing a row brings the next one into its place, so the loop advances only when it keeps
      // a row. Calling next() here as well would skip every second child.
      nClientDataSet.remove();
    } else {
      nClientDataSet.next();
    }
  }
  nClientDataSet.enableControls();
  nClientDataSet.Locate(QStringLiteral("Conta"), {atual}, 0);
}

void TnKuxDPListaPlanoConta::nDBGridKeyDown(int& key, Qt::KeyboardModifiers modifiers) {
  // Only synthetic rows can be folded. On any other row the key is left unchanged for its usual
  // use.
  if (nClientDataSet.isEmpty() || nClientDataSet[QStringLiteral("Tipo")].asString() != QLatin1String("S")) return;
  const bool teclado = modifiers & Qt::KeypadModifier;
  const bool alt = modifiers & Qt::AltModifier;
  const QString controle = nClientDataSet[QStringLiteral("Controle")].asString();
  // The sign in Controle is part of the test, so a branch already closed is not closed again. The
  // minus and plus keys count only on the numeric pad; Alt with Up or Down does the same from any
  // keyboard.
  if (((key == Qt::Key_Minus && teclado) || (key == Qt::Key_Up && alt)) && controle == QLatin1String("-")) {
    nClientDataSet.edit();
    nClientDataSet[QStringLiteral("Controle")].setValue(QStringLiteral("+"));
    // The new sign is posted before the children change, because ExcluirClassif and IncluirClassif
    // move through the dataset and should not leave this row in edit state.
    nClientDataSet.post();
    ExcluirClassif();
    key = 0;
  } else if (((key == Qt::Key_Plus && teclado) || (key == Qt::Key_Down && alt)) && controle == QLatin1String("+")) {
    nClientDataSet.edit();
    nClientDataSet[QStringLiteral("Controle")].setValue(QStringLiteral("-"));
    nClientDataSet.post();
    IncluirClassif(nClientDataSet[QStringLiteral("ClassifConta")].asString());
    key = 0;
  }
}

void TnKuxDPListaPlanoConta::nDBGridDblClick() {
  if (Param(QStringLiteral("pSomenteSelecao")).GetAsString().trimmed() == QLatin1String("1")) {
    // Runs the callback only if an account was accepted and a caller has set one. An account of
    // the wrong type raises an error in actConfirmarExecute, so the form stays open.
    if (actConfirmarExecute() && OnConfirmarForm) OnConfirmarForm();
  } else
    AbrirCadastroConta();
}

bool TnKuxDPListaPlanoConta::actConfirmarExecute() {
  if (nClientDataSet.isEmpty()) return false;
  // An empty or non-numeric parameter converts to 0, which accepts both types. Value 1 demands a
  // synthetic account and 2 an analytic one.
  const int tipo = Param(QStringLiteral("pTipoSelecao")).GetAsString().trimmed().toInt();
  const bool sintetica = nClientDataSet[QStringLiteral("TipoConta")].asString() == QLatin1String("1");
  if (tipo == 1 && !sintetica) throw Error(QStringLiteral("Selecione uma conta do tipo Sintética!"));
  if (tipo == 2 && sintetica) throw Error(QStringLiteral("Selecione uma conta do tipo Analítica!"));
  Param(QStringLiteral("pResult")).SetAsString(nClientDataSet[QStringLiteral("Conta")].asString());
  return true;
}

void TnKuxDPListaPlanoConta::actLimparFiltroExecute() {
  TnpqParamItem& filtro = Param(QStringLiteral("pTextoFiltro"));
  // Works as a switch: the first call stores the filter text and shows every account, and the next
  // one brings the text back. The separate flag is needed because the stored text may itself be
  // empty.
  if (FTemFiltroGuardado) {
    filtro.SetAsString(FFiltroGuardado);
    FFiltroGuardado.clear();
    FTemFiltroGuardado = false;
  } else {
    FFiltroGuardado = filtro.GetAsString();
    FTemFiltroGuardado = true;
    filtro.Clear();
  }
  CarregarCdsGrid();
}

bool TnKuxDPListaPlanoConta::PesquisarChave(const QString& texto) {
  const QString procurado = texto.toLower();
  if (procurado.isEmpty()) return false;
  static const QRegularExpression classificacao(QStringLiteral("^[0-9.]+$"));
  // Text made only of digits and dots is taken as a classification and must match the start of the
  // row: "1.1" finds "1.1.02     Name" but not a description with 1.1 in the middle. Other text
  // may appear anywhere. The search runs from the current row down and stops on the match.
  const bool porClassif = classificacao.match(procurado).hasMatch();
  for (; !nClientDataSet.eof(); nClientDataSet.next()) {
    const QString descr = nClientDataSet[QStringLiteral("DescrConta")].asString().toLower();
    if (porClassif ? descr.left(procurado.size()) == procurado : descr.contains(procurado)) return true;
  }
  return false;
}

bool TnKuxDPListaPlanoConta::Pesquisar(const QString& texto, bool proxima) {
  if (texto.isEmpty() || nClientDataSet.isEmpty()) return false;
  FUltimaPesquisa = texto;
  // The account code is remembered because the search moves the cursor to the end when it fails;
  // Locate then returns to the row where it began.
  const QVariant conta = nClientDataSet[QStringLiteral("Conta")].value();
  // Steps past the current row, which is normally the last match and would be found again. The
  // search does not wrap round, so from the last row it reports that nothing was found.
  if (proxima) nClientDataSet.next();
  if (!nClientDataSet.eof() && PesquisarChave(texto)) return true;
  nClientDataSet.Locate(QStringLiteral("Conta"), {conta}, 0);
  Dialogs::current().nShowMessage(QStringLiteral("Texto não encontrado!!"));
  return false;
}

bool TnKuxDPListaPlanoConta::actPesquisarExecute() {
  const auto texto = Dialogs::current().InputQuery(QStringLiteral("Pesquisar..."),
                                                   QStringLiteral("Informe um texto para pesquisa:"), FUltimaPesquisa);
  if (!texto || texto->isEmpty()) return false;
  return Pesquisar(*texto);
}

bool TnKuxDPListaPlanoConta::actPesquisarNextExecute() {
  // With no earlier search to repeat, F3 asks for the text like the first search does.
  if (FUltimaPesquisa.isEmpty()) return actPesquisarExecute();
  return Pesquisar(FUltimaPesquisa, true);
}

QString TnKuxDPListaPlanoConta::actExibirRelatorioPlanoContasSemSaldo() {
  ReportRequest r;
  r.name = QStringLiteral("nKuxRRPlanoEspecSSaldo");
  r.params = {{QStringLiteral("ReportFor"), QStringLiteral("1")},
              {QStringLiteral("pQuebrarPorGrupo"), QStringLiteral("1")},
              {QStringLiteral("pImpSinteticas"), QStringLiteral("0")},
              {QStringLiteral("pPularLinhaCadaSintetica"), QStringLiteral("1")},
              {QStringLiteral("pCodigoConta"), QString()}};
  // The table is built from the grid dataset, so the report follows the current filter and leaves
  // out the children of folded branches, whose rows are no longer there.
  r.tables << TabelaDoDataset(nClientDataSet, QStringLiteral("Plano de Contas"), {}, {},
                              {"DescrConta", "Conta", "Tipo"});
  return ReportService::current().print(r);
}

void TnKuxDPListaPlanoConta::AbrirCadastroConta() {
  if (nClientDataSet.isEmpty() || nClientDataSet[QStringLiteral("Conta")].isNull()) return;
  const QVariant conta = nClientDataSet[QStringLiteral("Conta")].value();
  const QString classe = QStringLiteral("TnKuxDMKuxConta"), sufixo = QStringLiteral("Individual");
  auto& cadastro = CriarDMAs<TnDMClientDataSet>(classe, sufixo);
  {
    // The register goes however its form ends.
    struct Fim {
      QString classe, sufixo;
      ~Fim() { DestruirDM(classe, sufixo); }
    } fim{classe, sufixo};
    cadastro.SetAutoInsert(false);
    if (cadastro.nClientDataSet.active())
      cadastro.Refresh();
    else
      cadastro.Abrir();
    // Positions the register on the account of the current grid row before the form is shown.
    cadastro.nClientDataSet.Locate(QStringLiteral("CODIGOCONTA"), {conta}, 0);
    cadastro.ConfigurarActionForm({TnActBtnForm::Inserir, TnActBtnForm::Consultar, TnActBtnForm::Imprimir}, false);
    UiService::current().ShowFormModal(cadastro, this);
  }
  // Reads the chart again, since accounts may have changed in the register. This also clears
  // pResult and folds or unfolds the tree as a first load would.
  Executar();
}

static const ClassRegistrar registro{{
    .name = "TnKuxDPListaPlanoConta",
    .kind = "DP",
    .create = fabrica<TnKuxDPListaPlanoConta>,
    .menus =
        {{.category = KuxPkPbMenu::Consultas04, .caption = "Plano de Contas", .index = 10, .modules = {Modulo::nKux}},
         {.category = KuxPkPbMenu::Consultas04,
          .caption = "Plano de Contas",
          .index = 10,
          .separador = true,
          .modules = {Modulo::Zuli}},
         {.caption = "Plano de Contas",
          .criarMenu = false,
          .controlaDireito = false,
          .modules = {Modulo::Huva, Modulo::Dabu, Modulo::Buro, Modulo::Wemo, Modulo::Lavo}}},
}};
