/*
 * Lists the tax debts of a period, lets the user mark them and issues the marked ones as bar-coded
 * DARF slips, printed or as PDF. Executar collects the debts into FDebitos, sorts them by office
 * and builds the grid rows from them, with a header row per office. ObjDarf ties a row to its debt
 * by position in FDebitos, so rows and debts must be rebuilt together. Marking only changes
 * Preencher; EmitirCodigoBarras then walks the rows, finds each marked debt through Debito and
 * hands it to a TnSicalc driver.
 */
#include "ZuliDPEmitirDarfCodigoBarras.h"

#include "ZuliPkMenus.h"

#include <platform/linhas_em_edicao.h>
#include <platform/clock.h>
#include <platform/db.h>
#include <platform/error.h>
#include <platform/messages.h>
#include <platform/modules.h>
#include <platform/registry.h>
#include <platform/parametros_periodo.h>

#include <QMap>
#include <QScopeGuard>

using namespace platform;

// Replaceable source of printer names; the default knows none. It is asked when the parameters are
// configured and again when slips are issued, and the choice is kept as a position, so both calls
// must give the same order.
std::function<QStringList()> TZuliDPEmitirDarfCodigoBarras::ImpressorasDoSistema = [] { return QStringList(); };

namespace {
// ObjDarf of an office's header row: it carries no debt.
constexpr int SemDebito = -1;
// Takes a 0-based row and reads it without moving the cursor. Null counts as a header too; 0 does
// not, being the first debt's position.
bool Cabecalho(const Dataset& ds, int linha) {
  const QVariant v = ds.valueAt(linha, ds["ObjDarf"].index());
  return v.isNull() || v.toInt() < 0;
}
const char* const CategoriaDarf = "070 Relatórios\\03 Movimentos\\02 Faturamento\\034 DARF";
}  // namespace

TZuliDPEmitirDarfCodigoBarras::TZuliDPEmitirDarfCodigoBarras(QObject* parent) : TnDMPowerParamTab(parent) {
  FNaoCriarTrans = true;  // it only reads
}

void TZuliDPEmitirDarfCodigoBarras::ConfigurarParametros(TnpqPowerParam& params) {
  TnDMPowerParamTab::ConfigurarParametros(params);
  // The period takes positions 10 and 20, so the parameters declared here go on from 30.
  AddParamsPeriodo(params, 10, 20);
  params.AddParam({.alias = "pCodigoEscrit",
                   .caption = "Escritório",
                   .kind = TnTipoParam::ntpMultiSelecao,
                   .position = 30,
                   .dictionary = "CODIGOESCRIT"});
  params.AddParam({.alias = "pCodigoCliente",
                   .caption = "Cliente",
                   .kind = TnTipoParam::ntpMultiSelecao,
                   .position = 40,
                   .dictionary = "CODIGOCLIENTE",
                   .lookupClass = "TZuliDCCliente"});
  // The values, not the captions, reach Executar: "0;1" is split at the semicolon and each part
  // found there runs one PreencherDebitos.
  params.AddParam({.alias = "pTipoImposto",
                   .caption = "Tipo Imposto",
                   .kind = TnTipoParam::ntpCheckLista,
                   .position = 50,
                   .list = "IRRF=0;COFINS/CSLL/PIS=1",
                   .required = true,
                   .defaultValue = "0;1"});
  // Hidden, and not read by this class itself: it goes along with the whole parameter set that
  // PreencherDebitos gives to the source.
  params.AddParam({.alias = "pOrdem",
                   .caption = "Ordenar",
                   .kind = TnTipoParam::ntpCombo,
                   .position = 60,
                   .list = "Cliente=1;Nome Cliente=2;Inscrição Federal=3",
                   .defaultValue = "1",
                   .visible = false});
  // Without a printer (headless) the slips are written as PDF.
  const QString impressoras = ListaImpressorasDarf(ImpressorasDoSistema());
  // Required only when there is something to choose; with an empty list nobody could fill it in.
  params.AddParam({.alias = "pImpressora",
                   .caption = "Impressora Física",
                   .kind = TnTipoParam::ntpCombo,
                   .position = 70,
                   .list = impressoras,
                   .required = !impressoras.isEmpty()});
}

void TZuliDPEmitirDarfCodigoBarras::DataModuleCreate() {
  TnDMPowerParamTab::DataModuleCreate();
  SetMsgTreeExibir(true);
  SetDBGridReadOnly(true);
  SetDBGridConfirmaExclusao(false);
  SetDBGridOrdenar(false);
  const auto d = [](const char* n) {
    return FieldDef{.name = QString::fromLatin1(n), .type = FieldType::Decimal, .precision = 18, .scale = 2};
  };
  // Preencher holds the mark, "1" or "0", and ObjDarf the position in FDebitos, or SemDebito on a
  // header. Both are hidden but the rest of the class reads them by name, so a renamed field must
  // be renamed there too.
  nClientDataSet.setFieldDefs({
      {.name = "CodigoEscrit", .type = FieldType::Integer, .visible = false},
      {.name = "NomeEscrit", .size = 100, .visible = false},
      {.name = "NomeEmpresa", .size = 100, .label = "Cliente"},
      {.name = "PeriodoApuracao", .type = FieldType::Date, .label = "Apuração"},
      {.name = "Vencimento", .type = FieldType::Date, .label = "Vencimento"},
      {.name = "Imposto", .size = 20, .label = "Imposto"},
      {.name = "DescricaoImposto", .size = 50, .label = "Descrição"},
      d("ValorDebito"),
      d("Multa"),
      d("Juro"),
      d("Total"),
      {.name = "Preencher", .size = 8, .visible = false},
      {.name = "ObjDarf", .type = FieldType::Integer, .visible = false},
  });
  nClientDataSet.createDataSet();
  // Same precision as the dataset's money fields, plus caption and format. The captions are read
  // as UTF-8 because they carry accents; the field names are plain ASCII.
  const auto m = [](const char* n, const char* l) {
    return ColumnDef{.name = QString::fromLatin1(n),
                     .type = FieldType::Decimal,
                     .precision = 18,
                     .scale = 2,
                     .label = QString::fromUtf8(l),
                     .displayFormat = "#,##0.00"};
  };
  ColunasGrade = {
      {.name = "NomeEmpresa", .size = 100, .label = "Cliente"},
      {.name = "PeriodoApuracao", .type = FieldType::Date, .label = "Apuração"},
      {.name = "Vencimento", .type = FieldType::Date, .label = "Vencimento"},
      {.name = "Imposto", .size = 20, .label = "Imposto"},
      {.name = "DescricaoImposto", .size = 50, .label = "Descrição"},
      m("ValorDebito", "Valor Débito (R$)"),
      m("Multa", "Multa (R$)"),
      m("Juro", "Juro (R$)"),
      m("Total", "Total (R$)"),
  };
  SetPaginaGrade(CriarTab(QStringLiteral("Seleção ( &2 )")));
  // This action and the next share one method: false sends the slips to the chosen printer, true
  // leaves the printer out.
  AddAcaoGrade({QStringLiteral("Emitir Código de Barras"),
                QStringLiteral("Emitir Código de Barras dos Débitos Selecionados"), QStringLiteral("F6"),
                [this] { EmitirCodigoBarras(false); }});
  AddAcaoGrade({QStringLiteral("Gerar arquivos em PDF"),
                QStringLiteral("Emitir Código de Barras dos Débitos Selecionados"), QStringLiteral("Ctrl+I"),
                [this] { EmitirCodigoBarras(true); }});
  AddAcaoGrade({QStringLiteral("Marcar Selecionado"), QStringLiteral("Selecionar"), QStringLiteral("Space"),
                [this] { MarcarSelecionado(); }});
  // The argument picks the mode of MarcarTodos: 1 marks, 0 clears, -1 inverts.
  AddAcaoGrade({QStringLiteral("Marcar Todos os Lançamentos"), QStringLiteral("Selecionar"),
                QStringLiteral("Shift+Ctrl+T"), [this] { MarcarTodos(1); }});
  AddAcaoGrade({QStringLiteral("Limpar Seleção"), QStringLiteral("Selecionar"), QStringLiteral("Shift+Ctrl+L"),
                [this] { MarcarTodos(0); }});
  AddAcaoGrade({QStringLiteral("Inverter Seleção"), QStringLiteral("Selecionar"), QStringLiteral("Shift+Ctrl+I"),
                [this] { MarcarTodos(-1); }});
  // The range is tested before the row is read, so a row outside the list is simply not
  // highlighted. A marked header is not highlighted either; it keeps its header style.
  LinhaDestacada = [this](int linha) {
    const Dataset& ds = nClientDataSet;
    return ds.active() && linha >= 0 && linha < ds.recordCount() && !Cabecalho(ds, linha) &&
           ds.valueAt(linha, ds["Preencher"].index()).toString() == QLatin1String("1");
  };
}

// The column is ignored, so a whole row looks alike. It relies on LinhaDestacada, which
// DataModuleCreate sets.
TnDMPowerParamGrid::EstiloCelula TZuliDPEmitirDarfCodigoBarras::PegarEstiloCelula(int linha, const QString&) const {
  EstiloCelula e;
  const Dataset& ds = nClientDataSet;
  if (!ds.active() || linha < 0 || linha >= ds.recordCount()) return e;
  if (Cabecalho(ds, linha)) {
    e.negrito = true;
    e.fundo = 0xFFFFE1;
  } else if (LinhaDestacada(linha)) {
    e.texto = 0x008000;
  }
  return e;
}

// Gives null for a header, a row out of range or a position FDebitos does not have. The pointer
// goes into the vector, so it must not be kept past the next Executar, which clears and refills
// it.
const TnDadosSicalc* TZuliDPEmitirDarfCodigoBarras::Debito(int linha) const {
  const Dataset& ds = nClientDataSet;
  if (linha < 0 || linha >= ds.recordCount()) return nullptr;
  if (Cabecalho(ds, linha)) return nullptr;
  const int i = ds.valueAt(linha, ds["ObjDarf"].index()).toInt();
  return i >= 0 && i < static_cast<int>(FDebitos.size()) ? &FDebitos[static_cast<size_t>(i)] : nullptr;
}

void TZuliDPEmitirDarfCodigoBarras::Executar() {
  TnDMPowerParamTab::Executar();
  // Checked before anything is cleared, so a refused period leaves the earlier list in place.
  // Equal dates pass, as a period of one day.
  if (Param(QStringLiteral("pDataInicial")).GetAsDate() > Param(QStringLiteral("pDataFinal")).GetAsDate())
    throw EnParam(QStringLiteral("pDataInicial"), Vdconsts::text("ZuliSDarfPeriodo"));
  Dataset& ds = nClientDataSet;
  const TnLinhasEmEdicao edicao(ds);
  ds.emptyDataSet();
  // Emptied together with the rows: an old ObjDarf would otherwise point at a new debt.
  // PreencherDebitos only appends.
  FDebitos.clear();
  const QStringList tipos = Param(QStringLiteral("pTipoImposto")).GetAsString().split(QLatin1Char(';'));
  // Rows are appended office by office below: first collected per kind.
  if (tipos.contains(QStringLiteral("0"))) PreencherDebitos(0);
  // Runs after kind 0, and the sort below is stable, so within an office the IRRF debts come first
  // and each source's own order is kept.
  if (tipos.contains(QStringLiteral("1"))) PreencherDebitos(1);
  // Each office's header first, then its debts in the order they were added.
  std::stable_sort(FDebitos.begin(), FDebitos.end(),
                   [](const TnDadosSicalc& a, const TnDadosSicalc& b) { return a.CodigoEscrit < b.CodigoEscrit; });
  // Description and period type by tax code and variation, so each tax is queried once however
  // many debts share it.
  QMap<QPair<int, int>, QString> descricoes;
  QMap<QPair<int, int>, int> periodos;
  int escritAnterior = -1;
  for (size_t i = 0; i < FDebitos.size(); ++i) {
    const TnDadosSicalc& d = FDebitos[i];
    // Works only because the debts are sorted by office. Debts of offices 1, 1 and 3 give five
    // rows with ObjDarf -1, 0, 1, -1, 2.
    if (d.CodigoEscrit != escritAnterior) {
      escritAnterior = d.CodigoEscrit;
      ds.append();
      ds["CodigoEscrit"].setValue(d.CodigoEscrit);
      ds["NomeEscrit"].setValue(nDMSQLDataSet()
                                    .PegarValorCampo(QStringLiteral("PESSOAFINANCEIRO"), QStringLiteral("NOME"),
                                                     QStringLiteral("CODIGOPESSOAFIN = ?"), {d.CodigoEscrit})
                                    .toString()
                                    .trimmed());
      // Reads back the NomeEscrit set just above, so that comes first. The code is padded to four
      // digits: office 7 shows as 0007.
      ds["NomeEmpresa"].setValue(
          QStringLiteral("    %1 - %2").arg(d.CodigoEscrit, 4, 10, QLatin1Char('0')).arg(ds["NomeEscrit"].asString()));
      ds["Preencher"].setValue(QStringLiteral("0"));
      ds["ObjDarf"].setValue(SemDebito);
      ds.post();
    }
    const QPair<int, int> imposto{d.CodigoReceita, d.Variacao};
    ds.append();
    ds["CodigoEscrit"].setValue(d.CodigoEscrit);
    ds["NomeEmpresa"].setValue(d.Nome);
    ds["PeriodoApuracao"].setValue(d.PeriodoApuracao);
    ds["Vencimento"].setValue(d.Vencimento);
    ds["Imposto"].setValue(QStringLiteral("%1/%2").arg(d.CodigoReceita).arg(d.Variacao));
    if (!descricoes.contains(imposto)) {
      const QVariantList l =
          nDMSQLDataSet()
              .PegarValorCampo(QStringLiteral("IMPOSTO"), QStringLiteral("DESCRIMPOSTO, PERIODOAPURACAODCTF"),
                               QStringLiteral("CODIGOIMPOSTO = ? and VARIACAOIMPOSTO = ?"),
                               {d.CodigoReceita, d.Variacao})
              .toList();
      descricoes.insert(imposto, l.value(0).toString().trimmed());
      periodos.insert(imposto, l.value(1).toInt());
    }
    ds["DescricaoImposto"].setValue(descricoes.value(imposto));
    ds["ValorDebito"].setValue(d.Principal.toVariant());
    ds["Multa"].setValue(d.Multa.toVariant());
    ds["Juro"].setValue(d.Juro.toVariant());
    ds["Total"].setValue(d.Total().toVariant());
    ds["Preencher"].setValue(QStringLiteral("0"));
    // The position after sorting; FDebitos must not be reordered from here on, or rows would issue
    // other debts.
    ds["ObjDarf"].setValue(static_cast<int>(i));
    ds.post();
    // Sequencia counts from 1 across all offices. It and the period type are completed here
    // because the driver receives the debt itself, not the row.
    FDebitos[i].Sequencia = static_cast<int>(i) + 1;
    FDebitos[i].TipoPeriodo = periodos.value(imposto);
  }
  // The rows were built here rather than edited by the user, so they should not stand as pending
  // changes.
  ds.mergeChangeLog();
}

// Appends one kind of debt to FDebitos: 0 is IRRF, and any other value takes the PIS/COFINS/CSLL
// source.
void TZuliDPEmitirDarfCodigoBarras::PreencherDebitos(int tipo) {
  std::unique_ptr<TnOrigemDarf> origem;
  if (tipo == 0)
    origem = std::make_unique<TnOrigemDarfIRRF>();
  else
    origem = std::make_unique<TnOrigemDarfPISCOFINSCSLL>();
  origem->Gerar(npqPowerParam);
  // Belongs to the source, which must live until the loop ends; each row is copied into its own
  // debt.
  Dataset& o = origem->Debitos;
  // Read once, so debts of one run of this method share a base date even if midnight passes
  // meanwhile.
  const QDateTime agora = Clock::current().now();
  for (o.first(); !o.eof(); o.next()) {
    TnDadosSicalc d;
    d.CodigoEscrit = static_cast<int>(o.field(QStringLiteral("CODIGOESCRIT")).asInteger());
    // The source's columns have general names; this mapping gives them meaning. VALOR4 is the tax
    // code, and VALOR7, VALOR8 and VALOR9 are principal, fine and interest.
    d.Nome = o.field(QStringLiteral("CODIGOCLIENTE")).asString() + QStringLiteral(" - ") +
             o.field(QStringLiteral("VALOR1NOME")).asString();
    d.Telefone = o.field(QStringLiteral("VALOR1TELEFONE")).asString();
    d.PeriodoApuracao = o.field(QStringLiteral("VALOR2")).asDate();
    d.InscricaoFederal = o.field(QStringLiteral("VALOR3")).asString();
    d.CodigoReceita = static_cast<int>(o.field(QStringLiteral("VALOR4")).asInteger());
    d.Variacao = static_cast<int>(o.field(QStringLiteral("VARIACAOIMPOSTO")).asInteger());
    d.Referencia = o.field(QStringLiteral("VALOR5")).asString();
    d.Vencimento = o.field(QStringLiteral("DATAVENCIMENTO")).asDate();
    d.Principal = o.field(QStringLiteral("VALOR7")).asDecimal();
    d.Multa = o.field(QStringLiteral("VALOR8")).asDecimal();
    d.Juro = o.field(QStringLiteral("VALOR9")).asDecimal();
    d.DataInicial = o.field(QStringLiteral("DATAEMISSAO")).asDate();
    d.OBS = o.field(QStringLiteral("TEXTOCOMPL1")).asString();
    d.DataBase = agora.date();
    FDebitos.push_back(std::move(d));
  }
}

// Flips the current row. On a header, the header's new mark is copied to its debts, whatever each
// one had.
void TZuliDPEmitirDarfCodigoBarras::MarcarSelecionado() {
  Dataset& ds = nClientDataSet;
  if (!ds.active() || ds.isEmpty()) return;
  const QString marca = ds["Preencher"].asString() == QLatin1String("1") ? QStringLiteral("0") : QStringLiteral("1");
  ds.edit();
  ds["Preencher"].setValue(marca);
  ds.post();
  // recNo counts from 1 and Cabecalho from 0, hence the subtraction.
  if (!Cabecalho(ds, ds.recNo() - 1)) return;
  const int atual = ds.recNo();
  ds.disableControls();
  // Puts the cursor back on the header and the controls on again, also when an edit throws.
  const auto fim = qScopeGuard([&ds, atual] {
    ds.setRecNo(atual);
    ds.enableControls();
  });
  // Stops at the next header: with headers in rows 1 and 4, marking row 1 changes rows 2 and 3
  // only.
  for (ds.next(); !ds.eof() && !Cabecalho(ds, ds.recNo() - 1); ds.next()) {
    ds.edit();
    ds["Preencher"].setValue(marca);
    ds.post();
  }
}

void TZuliDPEmitirDarfCodigoBarras::MarcarTodos(int marca) {
  Dataset& ds = nClientDataSet;
  if (!ds.active()) return;
  const TnLinhasEmEdicao edicao(ds);
  for (ds.first(); !ds.eof(); ds.next()) {
    const bool marcada = ds["Preencher"].asString() == QLatin1String("1");
    ds.edit();
    // With -1 each row gets the opposite of its own mark; otherwise only 1 marks. Headers are
    // changed too, but issuing skips them.
    ds["Preencher"].setValue((marca == -1 ? !marcada : marca == 1) ? QStringLiteral("1") : QStringLiteral("0"));
    ds.post();
  }
}

void TZuliDPEmitirDarfCodigoBarras::nDBGridKeyDown(int& key, Qt::KeyboardModifiers modifiers) {
  TnDMPowerParamTab::nDBGridKeyDown(key, modifiers);
  // The base class sees the key first. A plain Space is then set to 0, so that it is not handled
  // once more as a key.
  if (key != Qt::Key_Space || modifiers != Qt::NoModifier) return;
  MarcarSelecionado();
  key = 0;
}

void TZuliDPEmitirDarfCodigoBarras::nDBGridDblClick() { MarcarSelecionado(); }

void TZuliDPEmitirDarfCodigoBarras::EmitirCodigoBarras(bool pdf) {
  LimparMsgTreeLista();
  const Dataset& ds = nClientDataSet;
  QString impressora;
  if (!pdf) {
    // The parameter holds a position in the printer list. Text that is not a number gives 0, the
    // first printer, and a position outside the list gives an empty name, as in the PDF case.
    const int indice = Param(QStringLiteral("pImpressora")).GetAsString().trimmed().toInt();
    impressora = ImpressorasDoSistema().value(indice);
  }
  // A new driver for each issue, so no debt of an earlier one is carried over.
  std::unique_ptr<TnSicalc> driver = TnSicalc::Fabrica();
  TnFraProgresso& progresso = GetProgresso();
  progresso.ConfigurarProgressoTotal(ds.recordCount(), QStringLiteral("Preenchendo..."));
  int adicionados = 0, marcados = 0;
  for (int linha = 0; linha < ds.recordCount(); ++linha) {
    progresso.IncProgressoTotal();
    const TnDadosSicalc* d = Debito(linha);
    // Headers give null and are passed over here even when marked.
    if (!d || ds.valueAt(linha, ds["Preencher"].index()).toString() != QLatin1String("1")) continue;
    ++marcados;
    // A refused debt is reported with its client's name and the rest go on.
    try {
      driver->AddDebito(*d);
      ++adicionados;
    } catch (const Error& e) {
      MsgTree(TnTipoMensagem::ntMsgErro, Vdconsts::text("ZuliSDarfRecusado", d->Nome, e.mensagem()));
    }
  }
  if (marcados == 0) {
    MsgTree(TnTipoMensagem::ntMsgAviso, Vdconsts::text("ZuliSDarfNenhum"));
    return;
  }
  // Marked debts existed but all were refused; each already has its message, so nothing more is
  // said.
  if (adicionados == 0) return;
  try {
    const QString arquivo = driver->Executar(impressora);
    if (!arquivo.isEmpty()) MsgTree(TnTipoMensagem::ntMsgInformacao, Vdconsts::text("ZuliSDarfGravado", arquivo));
  } catch (const Error& e) {
    MsgTree(TnTipoMensagem::ntMsgErro, Vdconsts::text("ZuliSDarfFalhou", e.mensagem()));
    // Leaves before the closing message, which would otherwise announce completion after a
    // failure.
    return;
  }
  MsgTree(TnTipoMensagem::ntMsgInformacao, QStringLiteral("Processo Concluído"));
}

// Without a screen every debt is marked and written as PDF.
void TZuliDPEmitirDarfCodigoBarras::ConcluirSemTela() {
  // Counts on Executar having filled FDebitos; without debts it warns instead of starting a
  // driver.
  if (FDebitos.empty()) {
    MsgTree(TnTipoMensagem::ntMsgAviso, Vdconsts::text("ZuliSDarfSemDebitos"));
    return;
  }
  MarcarTodos(1);
  EmitirCodigoBarras(true);
}

static const ClassRegistrar registro{{
    .name = "TZuliDPEmitirDarfCodigoBarras",
    .kind = "DP",
    .create = fabrica<TZuliDPEmitirDarfCodigoBarras>,
    .menus = {{.category = CategoriaDarf,
               .caption = "Emitir DARF com Código de Barras",
               .index = 300,
               .modules = {Modulo::Zuli}}},
}};
