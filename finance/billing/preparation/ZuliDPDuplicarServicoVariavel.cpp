/*
 * Builds a grid of proposed copies and saves the marked ones. DataModuleCreate sets up the
 * in-memory dataset and its events, Executar fills it by crossing the source services with the
 * destination offices, and actGravarExecute inserts the marked rows and takes them out of the
 * grid. Two members tie the steps together. FPreenchendo is raised while code rather than the user
 * changes rows, which lets the dataset events stand aside. FMarcados follows the number of rows
 * whose mark is 1 and drives the change flag.
 */
#include "ZuliDPDuplicarServicoVariavel.h"
#include "ZuliPkMenus.h"

#include <platform/db.h>
#include <platform/decimal.h>
#include <platform/dialogs.h>
#include <platform/error.h>
#include <platform/modules.h>
#include <platform/registry.h>
#include <platform/parametros_periodo.h>

#include <QScopeGuard>

using namespace platform;

namespace {

// The mark column: 1 is a row to save, 0 one to leave. actGravarExecute reads the same column
// through the literal "SELECIONAR", so a rename has to reach both places.
const QString Marca = QStringLiteral("SELECIONAR");

}  // namespace

void TZuliDPDuplicarServicoVariavel::DataModuleCreate() {
  TnDMPowerParamTab::DataModuleCreate();
  FNaoCriarTrans = true;
  SetMsgExibir(true);
  SetActionGravar(true);
  SetActionCancelar(true);
  SetDBGridReadOnly(false);
  SetPesquisa(false);
  using T = FieldType;
  // Of the fields shown in the grid, the user may change only those without readOnly: date,
  // quantity, unit value and observation. The office, client and service codes stay as Executar
  // proposed them.
  nClientDataSet.setFieldDefs({
      {.name = "CODIGOESCRIT", .type = T::Integer, .label = "Escritório", .readOnly = true},
      {.name = "NOMEESCRIT", .type = T::String, .size = 100, .label = "Nome / Razão Social", .readOnly = true},
      {.name = "CODIGOCLIENTE", .type = T::Integer, .label = "Cliente", .readOnly = true},
      {.name = "NOMECLIENTE", .type = T::String, .size = 100, .label = "Nome / Razão Social", .readOnly = true},
      {.name = "CODIGOSERVICOESCRIT", .type = T::Integer, .label = "Serviço", .readOnly = true},
      {.name = "DESCRSERVICO", .type = T::String, .size = 100, .label = "Descrição", .readOnly = true},
      {.name = "DATASERVICO", .type = T::Date, .label = "Data"},
      {.name = "QUANTIDADESERVICO", .type = T::Decimal, .precision = 18, .scale = 2, .label = "Quantidade"},
      {.name = "VALORUNITSERVICO", .type = T::Decimal, .precision = 18, .scale = 2, .label = "Valor Unitário"},
      {.name = "VALORTOTALSERVICO",
       .type = T::Decimal,
       .precision = 18,
       .scale = 2,
       .label = "Valor Total",
       .readOnly = true},
      {.name = "OBSERVSERVICO", .type = T::String, .size = 50, .label = "Observação"},
      {.name = "ORIGEMDADO", .type = T::SmallInt, .label = "Origem Dado", .readOnly = true},
      {.name = Marca, .type = T::SmallInt},
  });
  nClientDataSet.createDataSet();
  // The rows are the proposals: none is added by hand.
  nClientDataSet.events.BeforeInsert.connect([this](Dataset&) {
    // Executar appends and actGravarExecute removes rows through this same dataset, so both raise
    // FPreenchendo first; with the flag down the operation is aborted here.
    if (!FPreenchendo) throw EAbort();
  });
  nClientDataSet.events.BeforeDelete.connect([this](Dataset&) {
    if (!FPreenchendo) throw EAbort();
  });
  // Money is kept exact: the total is quantity times unit, to the cent.
  const auto total = [this](Field&) {
    Dataset& ds = nClientDataSet;
    // The handler writes to the row, so it acts only while the row is being edited or inserted.
    // Example: 1.25 times 10.33 is 12.9125, stored as 12.91.
    if (ds.state() != DataSetState::Edit && ds.state() != DataSetState::Insert) return;
    ds["VALORTOTALSERVICO"].setValue(
        Nutil::RoundValor(ds["QUANTIDADESERVICO"].asDecimal() * ds["VALORUNITSERVICO"].asDecimal(), 2).toVariant());
  };
  nClientDataSet["QUANTIDADESERVICO"].onChange.connect(total);
  nClientDataSet["VALORUNITSERVICO"].onChange.connect(total);
  // An edited row is one to copy.
  nClientDataSet.events.BeforePost.connect([this](Dataset& ds) {
    // A row that is already marked returns here, so editing it twice does not count it twice in
    // FMarcados. Posts made by the code itself are let through unmarked, otherwise loading the
    // proposals would mark them all.
    if (FPreenchendo || ds[Marca].asInteger() == 1) return;
    ds[Marca].setValue(1);
    ++FMarcados;
    SetTemAlteracao(true);
  });
  ColunasGrade.clear();
  for (const FieldDef& f : nClientDataSet.fieldDefs()) {
    // The mark gets no grid column; a marked row is shown by the highlight that LinhaDestacada
    // decides below.
    if (f.name == Marca) continue;
    ColumnDef c{.name = f.name, .type = f.type, .size = f.size, .label = f.label, .readOnly = f.readOnly};
    // Turns the stored origin codes into words. Code 4, Duplicado, is the one actGravarExecute
    // writes on the new services.
    if (f.name == QLatin1String("ORIGEMDADO"))
      c.pickList = QStringLiteral("Automático=1;Digitado=2;Importado=3;Duplicado=4");
    if (f.type == T::Decimal) c.displayFormat = QStringLiteral("#,##0.00");
    ColunasGrade << c;
  }
  SetPaginaGrade(CriarTab(QStringLiteral("Serviços Duplicados")));
  AddAcaoGrade({QStringLiteral("Marcar"), QStringLiteral("Marca ou desmarca o serviço"), QStringLiteral("Ctrl+Return"),
                [this] { Marcar(); }});
  AddAcaoGrade({QStringLiteral("Marcar Todos"), QStringLiteral("Marca ou desmarca todos os serviços"),
                QStringLiteral("Ctrl+Ins"), [this] { MarcarTodos(); }});
  LinhaDestacada = [this](int linha) {
    const Dataset& ds = nClientDataSet;
    // The row is read by its position, without moving the dataset's cursor. The checks come before
    // valueAt so that a closed dataset or a row number out of range gives false.
    return ds.active() && linha >= 0 && linha < ds.recordCount() && ds.valueAt(linha, ds[Marca].index()).toInt() == 1;
  };
}

// The aliases are the keys that Executar looks up with Param, so a rename has to be made there
// too. The first group narrows the source services; the second sets the offices and the date of
// the copies.
void TZuliDPDuplicarServicoVariavel::ConfigurarParametros(TnpqPowerParam& params) {
  TnDMPowerParamTab::ConfigurarParametros(params);
  using K = TnTipoParam;
  AddParamEscritorio(params, 5, {.grupo = "Serviço Variável"});
  AddParamsPeriodo(params, 10, 15, {.grupo = "Serviço Variável"});
  params.AddParam({.alias = "pCodigoServicoEscrit",
                   .caption = "Serviço",
                   .kind = K::ntpMultiSelecao,
                   .position = 20,
                   .group = "Serviço Variável",
                   .dictionary = "CODIGOSERVICOESCRIT",
                   .lookupClass = "TZuliDCServicoEscrit"});
  params.AddParam({.alias = "pCodigoCliente",
                   .caption = "Cliente",
                   .kind = K::ntpMultiSelecao,
                   .position = 25,
                   .group = "Serviço Variável",
                   .dictionary = "CODIGOCLIENTE",
                   .lookupClass = "TZuliDCCliente"});
  params.AddParam({.alias = "pCodigoEscritDestino",
                   .caption = "Escritório",
                   .kind = K::ntpMultiSelecao,
                   .position = 30,
                   .group = "Serviço Duplicado",
                   .dictionary = "CODIGOESCRIT"});
  params.AddParam({.alias = "pDataServicoDestino",
                   .caption = "Data Serviço",
                   .kind = K::ntpData,
                   .position = 35,
                   .group = "Serviço Duplicado",
                   .dictionary = "DICDATA",
                   .hint = "Informe a data para o novo serviço variável que será duplicado"});
}

void TZuliDPDuplicarServicoVariavel::ValidarDado() {
  TnDMPowerParamTab::ValidarDado();
  // Equal dates pass and select a single day, since the query's between includes both ends.
  if (Param("pDataFinal").GetAsDate() < Param("pDataInicial").GetAsDate())
    throw EnParam(QStringLiteral("pDataFinal"),
                  QStringLiteral("A data final não pode anteceder a inicial, verifique!"));
}

// Rebuilds the grid from the database, so earlier marks and typed values are lost.
// actCancelarExecute relies on this to undo them.
void TZuliDPDuplicarServicoVariavel::Executar() {
  TnDMPowerParamTab::Executar();
  Dataset& ds = nClientDataSet;
  TnDMConexao& con = nDMConexao();
  ds.disableControls();
  FPreenchendo = true;
  // Runs on every way out, including the early return for no offices and an exception from a
  // query. Were FPreenchendo left raised, rows could be inserted or deleted by hand and edits
  // would no longer mark them.
  const auto fim = qScopeGuard([this, &ds] {
    FPreenchendo = false;
    ds.first();
    ds.enableControls();
  });
  ds.emptyDataSet();
  // The order is dropped while rows are appended and set again once the grid is full.
  ds.setIndexFieldNames(QString());
  FMarcados = 0;
  SetTemAlteracao(false);

  using Nutilinclusao::FilterInterval;
  // The selections are codes and ranges of integers: nothing typed reaches the SQL text.
  QString sqlEscrit = QStringLiteral(
      "select ES.CODIGOESCRIT, PF.NOME from ESCRITORIO ES"
      " left join PESSOAFINANCEIRO PF on PF.CODIGOPESSOAFIN = ES.CODIGOESCRIT where 1 = 1");
  // A blank selection adds no filter, so every office in ESCRITORIO becomes a destination, the
  // source office included.
  const QString destinos = Param("pCodigoEscritDestino").GetAsString().trimmed();
  if (!destinos.isEmpty())
    sqlEscrit += FilterInterval(QStringLiteral("ES.CODIGOESCRIT"), destinos, Nutilinclusao::tiNumeric, true);
  sqlEscrit += QStringLiteral(" order by 1");
  std::unique_ptr<Dataset> escritorios = con.ExecuteQueryView(sqlEscrit);
  if (escritorios->isEmpty()) return;

  // The left joins keep a service whose client or service description is not found; the name is
  // then null. The loop below reads these columns by position, 0 to 10, so a column added in the
  // middle shifts the later ones.
  QString sql = QStringLiteral(
      "select SV.CODIGOESCRIT, SV.CODIGOCLIENTE, CL.NOME, SV.CODIGOSERVICOESCRIT, SE.DESCRSERVICOESCRIT,"
      " SV.DATASERVVAR, SV.QTDADESERVVAR, SV.VALORUNITSERVVAR, SV.VALORTOTALSERVVAR, SV.OBSERVSERVVAR, SV.ORIGEMDADO"
      " from SERVICOVARIAVEL SV left join PESSOAFINANCEIRO CL on CL.CODIGOPESSOAFIN = SV.CODIGOCLIENTE"
      " left join SERVICOESCRIT SE on SE.CODIGOSERVICOESCRIT = SV.CODIGOSERVICOESCRIT"
      " where SV.CODIGOESCRIT = ? and SV.DATASERVVAR between ? and ?");
  // The filters go after the three placeholders and add none of their own, so the bind list stays
  // the same whether or not a selection was made.
  for (const auto& [alias, coluna] :
       {std::pair{"pCodigoCliente", "SV.CODIGOCLIENTE"}, std::pair{"pCodigoServicoEscrit", "SV.CODIGOSERVICOESCRIT"}}) {
    const QString selecao = Param(QString::fromLatin1(alias)).GetAsString().trimmed();
    if (!selecao.isEmpty()) sql += FilterInterval(QString::fromLatin1(coluna), selecao, Nutilinclusao::tiNumeric, true);
  }
  // Rows that tie in the grid's order (one destination date for all) are
  // saved in the order they were read: the sources' own, not the table's.
  sql += QStringLiteral(" order by SV.DATASERVVAR, SV.SEQSERVVAR, SV.CODIGOCLIENTE, SV.CODIGOSERVICOESCRIT");
  const int origem = Param("pCodigoEscrit").GetAsString().trimmed().toInt();
  std::unique_ptr<Dataset> fontes =
      con.ExecuteQueryView(sql, {origem, Param("pDataInicial").GetAsDate(), Param("pDataFinal").GetAsDate()});
  const QDate dataFixa = Param("pDataServicoDestino").GetAsDate();
  for (fontes->first(); !fontes->eof(); fontes->next()) {
    // The offices are rewound for each source service: 3 services and 2 offices give 6 proposals.
    for (escritorios->first(); !escritorios->eof(); escritorios->next()) {
      const int destino = static_cast<int>(escritorios->field(0).asInteger());
      ds.append();
      ds["CODIGOESCRIT"].setValue(destino);
      ds["NOMEESCRIT"].setValue(escritorios->field(1).value());
      ds["CODIGOCLIENTE"].setValue(fontes->field(1).value());
      ds["NOMECLIENTE"].setValue(fontes->field(2).value());
      ds["CODIGOSERVICOESCRIT"].setValue(fontes->field(3).value());
      ds["DESCRSERVICO"].setValue(fontes->field(4).value());
      // One fixed date serves all the copies when it was given. Otherwise each follows its own
      // source: 31 January becomes 28 February, or 29 in a leap year.
      ds["DATASERVICO"].setValue(dataFixa.isValid() ? dataFixa : DataDestino(fontes->field(5).value().toDate()));
      ds["QUANTIDADESERVICO"].setValue(fontes->field(6).value());
      ds["VALORUNITSERVICO"].setValue(fontes->field(7).value());
      // Must come after quantity and unit value, whose change handlers compute a total of their
      // own. The stored total of the source then prevails, even where it differs from the product,
      // until the user edits one of the two.
      ds["VALORTOTALSERVICO"].setValue(fontes->field(8).value());
      ds["OBSERVSERVICO"].setValue(fontes->field(9).value());
      // The source's origin is shown only on the row for its own office; for other offices the
      // field stays empty. It is for display, as the insert does not read it.
      if (destino == origem) ds["ORIGEMDADO"].setValue(fontes->field(10).value());
      ds[Marca].setValue(0);
      ds.post();
    }
  }
  ds.setIndexFieldNames(QStringLiteral("CODIGOESCRIT;CODIGOCLIENTE;DATASERVICO;CODIGOSERVICOESCRIT"));
  ds.mergeChangeLog();
  // Without a screen nobody marks: every proposal is saved.
  if (dynamic_cast<HeadlessDialogs*>(&Dialogs::current()) && !ds.isEmpty()) {
    FPreenchendo = false;
    ds.enableControls();
    // Every row was just loaded with mark 0, so toggling them all marks them all.
    MarcarTodos();
    // Controls were enabled for the marking; disabling them again leaves the guard's
    // enableControls a call to match.
    ds.disableControls();
    actGravarExecute();
    if (TemMsgErro()) throw Error(QStringLiteral("Serviços variáveis não duplicados."));
  }
}

// Flips the mark of the current row and keeps FMarcados in step. The callers check that there is a
// row and update the change flag afterwards.
void TZuliDPDuplicarServicoVariavel::AlternarMarca() {
  Dataset& ds = nClientDataSet;
  const bool marcado = ds[Marca].asInteger() == 1;
  FPreenchendo = true;  // a mark alone is not an edit
  const auto fim = qScopeGuard([this] { FPreenchendo = false; });
  ds.edit();
  ds[Marca].setValue(marcado ? 0 : 1);
  ds.post();
  FMarcados += marcado ? -1 : 1;
}

void TZuliDPDuplicarServicoVariavel::Marcar() {
  if (!nClientDataSet.active() || nClientDataSet.isEmpty()) return;
  AlternarMarca();
  // Taking off the last mark lowers the change flag again.
  SetTemAlteracao(FMarcados > 0);
}

void TZuliDPDuplicarServicoVariavel::MarcarTodos() {
  Dataset& ds = nClientDataSet;
  if (!ds.active() || ds.isEmpty()) return;
  const int atual = ds.recNo();
  // Each row is inverted on its own, not set to one common state: with 5 rows and 2 marked, the
  // other 3 end up marked. The mark is not among the index fields, so posting it does not move the
  // row during the loop.
  for (ds.first(); !ds.eof(); ds.next()) AlternarMarca();
  ds.setRecNo(atual);
  SetTemAlteracao(FMarcados > 0);
}

void TZuliDPDuplicarServicoVariavel::nDBGridDblClick() { Marcar(); }

void TZuliDPDuplicarServicoVariavel::actGravarExecute(QObject* sender) {
  TnDMPowerParamTab::actGravarExecute(sender);
  Dataset& ds = nClientDataSet;
  if (!ds.active()) return;
  TnDMConexao& con = nDMConexao();
  // The sequence is taken in the statement: two rows of one key follow each other.
  const QString insere = QStringLiteral(
      "insert into SERVICOVARIAVEL (CODIGOESCRIT, CODIGOCLIENTE, CODIGOSERVICOESCRIT, DATASERVVAR, SEQSERVVAR,"
      " QTDADESERVVAR, VALORUNITSERVVAR, VALORTOTALSERVVAR, OBSERVSERVVAR, CODIGOUSUARIO, DATAHORALCTO, ORIGEMDADO)"
      " values (?, ?, ?, ?, (select coalesce(max(SEQSERVVAR), 0) + 1 from SERVICOVARIAVEL where CODIGOESCRIT = ?"
      " and CODIGOCLIENTE = ? and CODIGOSERVICOESCRIT = ? and DATASERVVAR = ?), ?, ?, ?, ?, ?, current_timestamp, 4)");
  try {
    TransactionGuard transacao(con);
    for (int linha = 0; linha < ds.recordCount(); ++linha) {
      const auto v = [&](const char* campo) { return ds.valueAt(linha, ds[QString::fromLatin1(campo)].index()); };
      if (v("SELECIONAR").toInt() != 1) continue;
      // Bound twice, first as the new row's key and then inside the subselect that finds the next
      // sequence. If the highest stored is 2, two marked rows of that key get 3 and 4; a key with
      // none starts at 1.
      const QVariantList chave{v("CODIGOESCRIT"), v("CODIGOCLIENTE"), v("CODIGOSERVICOESCRIT"), v("DATASERVICO")};
      con.ExecuteDirect(insere, QVariantList(chave)
                                    << chave << v("QUANTIDADESERVICO") << v("VALORUNITSERVICO")
                                    << v("VALORTOTALSERVICO") << v("OBSERVSERVICO") << con.codigoUsuario());
    }
    // Reached only when every marked row was inserted; an error in any of them leaves the block
    // before the commit.
    transacao.commit();
  } catch (const Error& e) {
    Msg(TnTipoMensagem::ntMsgErro,
        QStringLiteral("Erro ao tentar suplicar os serviços variáveis, verifique!\r\n") + e.mensagem());
    Executar();
    return;
  }
  // The saved rows leave the grid; the unmarked stay.
  FPreenchendo = true;
  ds.disableControls();
  // The loop has no step of its own: removing a row brings the following one under the cursor, and
  // a next after it would skip that row.
  for (ds.first(); !ds.eof();) {
    if (ds[Marca].asInteger() == 1)
      ds.remove();
    else
      ds.next();
  }
  ds.mergeChangeLog();
  ds.first();
  ds.enableControls();
  FPreenchendo = false;
  // Only unmarked rows are left, so the count returns to zero with them.
  FMarcados = 0;
  SetTemAlteracao(false);
  Msg(TnTipoMensagem::ntMsgConfirmacao, QStringLiteral("Serviços variáveis duplicados com sucesso."));
  AtualizarDM(QStringLiteral("TZuliDMServicoVariavel"), {}, 0);
}

void TZuliDPDuplicarServicoVariavel::actCancelarExecute(QObject* sender) {
  TnDMPowerParamTab::actCancelarExecute(sender);
  // Running again reads the proposals afresh, which discards marks and typed values. With the
  // change flag down, the grid is left as it is.
  if (nClientDataSet.active() && GetTemAlteracao()) Executar();
}

static const ClassRegistrar registro{{
    .name = "TZuliDPDuplicarServicoVariavel",
    .kind = "DP",
    .create = fabrica<TZuliDPDuplicarServicoVariavel>,
    .menus = {{.category = ZuliPkMenu::Movimentos02_Faturamento02,
               .caption = "Duplicar Serviços Variáveis",
               .index = 30,
               .imageIndex = 0,
               .modules = {Modulo::Zuli}}},
}};
