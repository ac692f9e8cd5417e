/*
 * Holds the registers that tie finance documents to accounting accounts: a master table of
 * accounting codes and three link tables that point services, plan accounts and cash accounts at
 * those codes. Each register is a pair: a DM class that owns a static RegisterDef, and a DC lookup
 * that derives its own definition from it through ConsultaDoCadastro, so columns are declared
 * once. A new row first gets its office in nClientDataSetAfterInsert; where ValidarDado is
 * overridden, it runs the base checks, then queries the database and refuses the row by throwing
 * EnField. The registrars at the end publish the classes under the same names that the definitions
 * use as strings, so a rename has to touch both.
 */
#include "ZuliTabelasCtbFin.h"
#include "ZuliIntegracaoMenus.h"

#include "../registers/ZuliColunas.h"

#include <platform/db.h>
#include <platform/dialogs.h>
#include <platform/error.h>
#include <platform/formvisual.h>
#include <platform/messages.h>
#include <platform/modules.h>
#include <platform/registry.h>
#include <platform/session.h>

using namespace platform;

namespace {

// Compared with TIPOCONTA of both PLANOESPEC and KUXCONTA, so the two charts have to keep the same
// value for this type.
constexpr int TipoContaSintetica = 1;
// A TIPOSERVICO value; TZuliDMServicoEscritCtb::ValidarDado refuses to link a service that has it.
constexpr int TipoTrocoCredito = -2;

// The office of the user's selection, for a row typed on the screen.
void OfficeDaSelecao(TnDMClientDataSet& dm) {
  // An imported row keeps the office it came with, even an empty one, instead of taking whatever
  // office is selected on the screen.
  if (dm.Importacao()) return;
  const QVariant escrit = TnSelecao::GetParams().value(QStringLiteral("CodigoEscrit"));
  Field& f = dm.nClientDataSet["CODIGOESCRIT"];
  // Only an empty field is filled, so an office that is already set wins over the selection. A
  // null selection and 0 both mean that no office is chosen, and the field stays empty.
  if (f.isNull() && !escrit.isNull() && escrit.toInt() != 0) f.setValue(escrit.toInt());
}

// A refusal that names the field and the value, on the screen and in an import's report.
EnField Recusa(const Field& campo, const QString& texto) {
  // A value shown as 1001 in CONTACTB reads "Conta Contábil 1001: " and then the reason. The
  // three-argument arg() fills the markers in one pass, so a "%1" inside a typed value is not
  // replaced again.
  return EnField(campo.name(), QStringLiteral("%1 %2: %3").arg(campo.def().displayLabel(), campo.asString(), texto));
}

// A table code of the office, linked to its accounting table.
ColumnDef TabelaDoEscritorio(const char* nome, const char* rotulo, const char* dica = nullptr) {
  // The link pairs the office with the local column, in the order of TABELACTBFIN's key:
  // CODIGOTABCTBFINVISTA gives "CODIGOESCRIT;CODIGOTABCTBFINVISTA". The result field keeps the
  // master's column name whatever the local one is called, which lets two columns of one table
  // link to the same lookup.
  return {.name = nome,
          .type = FieldType::SmallInt,
          .label = rotulo,
          .hint = dica ? QString::fromUtf8(dica) : QString(),
          .required = true,
          .link = LinkDef{.lookupClass = "TZuliDCTabelaCtbFin",
                          .keyFields = QStringLiteral("CODIGOESCRIT;") + QLatin1String(nome),
                          .resultField = "CODIGOTABCTBFIN",
                          .showDescription = true}};
}

}  // namespace

// ---- TABELACTBFIN

const RegisterDef& TZuliDMTabelaCtbFin::Tabela() {
  // clang-format off
  static const RegisterDef def{
      .tabela = "TABELACTBFIN",
      .chave = "CODIGOESCRIT;CODIGOTABCTBFIN",
      .campos = {
          zuli::coluna::Escritorio(),
          {.name = "CODIGOTABCTBFIN", .type = FieldType::SmallInt, .label = "Código Contábil", .required = true,
           .rangeMin = 1, .rangeMax = 9999, .rangeMessage = "Código contábil inválido!", .autoIncrement = true},
          {.name = "DESCRTABCTBFIN", .type = FieldType::String, .size = 50, .label = "Descrição Contábil",
           .hint = "Descrição da tabela contábil do financeiro", .required = true},
          {.name = "CODIGOHISTCTB", .type = FieldType::SmallInt, .label = "Código histórico Contábil",
           .required = true},
          {.name = "COMPLHISTCTB", .type = FieldType::String, .size = 100, .label = "Complemento Histórico Contábil",
           .hint = "Inserir o complemento do histórico contábil"},
          {.name = "CONTACTB", .type = FieldType::LargeInt, .label = "Conta Contábil", .required = true},
      },
      .ordem = "T_T.CODIGOESCRIT, T_T.CODIGOTABCTBFIN",
      .cadCons = "TZuliDCTabelaCtbFin",
      .relatorios = {"ZuliRRTabelaCtbFin"},
  };
  // clang-format on
  return def;
}

// InserirMacro cuts the bracketed token out of the chosen line, so each entry has to carry its
// token as the first bracket pair; the text after the dash is there for the user to read.
const QStringList& TZuliDMTabelaCtbFin::Macros() {
  static const QStringList m{QStringLiteral("[NUMNOT] - Número da Nota Fiscal"),
                             QStringLiteral("[NOMSER] - Nome do Serviço"),
                             QStringLiteral("[NOMCLI] - Nome do Cliente"),
                             QStringLiteral("[NOMFOR] - Nome do Fornecedor/Cliente"),
                             QStringLiteral("[OBSERV] - Observação do Caixa"),
                             QStringLiteral("[COMPET] - Data Geração"),
                             QStringLiteral("[DTEMISSAONF] - Data Emissão Nota Fiscal")};
  return m;
}

// Takes a whole line of Macros() or a bare token: "[NUMNOT] - Número da Nota Fiscal" appends just
// "[NUMNOT]".
void TZuliDMTabelaCtbFin::InserirMacro(const QString& macro) {
  const int inicio = macro.indexOf(QLatin1Char('['));
  const int fim = macro.indexOf(QLatin1Char(']'), inicio);
  // Text without a bracket pair, or a closed data set, is ignored without a message. Both
  // positions are tested because a missing "[" gives -1, which makes the second search start at
  // the last character, where it may still find a "]".
  if (inicio < 0 || fim < 0 || !nClientDataSet.active()) return;
  const auto estado = nClientDataSet.state();
  // The row must be open for editing before its field is written; one that is being inserted stays
  // in Insert.
  if (estado != DataSetState::Edit && estado != DataSetState::Insert) nClientDataSet.edit();
  Field& compl_ = nClientDataSet["COMPLHISTCTB"];
  // The + 1 keeps the closing bracket: for "[NUMNOT]" the positions are 0 and 7, so 8 characters
  // are taken. No blank is added between the old text and the token.
  const QString texto = compl_.asString() + macro.mid(inicio, fim - inicio + 1);
  // The limit repeats the size of COMPLHISTCTB in Tabela(), and the two must change together.
  // Checking before setValue keeps a cut token out of the field: 95 characters plus "[NUMNOT]"
  // make 103 and are refused with the old text kept, while exactly 100 still fits.
  if (texto.size() > 100)
    throw EnField(compl_.name(), QStringLiteral("O complemento do histórico contábil não comporta a macro."));
  compl_.setValue(texto);
}

// When the list box returns false, the complement and the state of the row stay as they were.
void TZuliDMTabelaCtbFin::EscolherMacro() {
  QString escolha;
  if (Ndialogs::nInputQueryListBox(QStringLiteral("Macros para Complementos"), Macros(), escolha))
    InserirMacro(escolha);
}

// Queries the database on each call and keeps nothing, so it follows the code currently in the
// row. An empty code gives an empty text without a query, and a null result also turns into an
// empty text.
QString TZuliDMTabelaCtbFin::DescricaoHistorico() {
  const Field& h = nClientDataSet["CODIGOHISTCTB"];
  if (h.isNull()) return {};
  return nDMSQLDataSet()
      .PegarValorCampo(QStringLiteral("HISTORICOCTB"), QStringLiteral("DESCRHISTCTB"),
                       QStringLiteral("CODIGOHISTCTB = ?"), {h.asInteger()})
      .toString();
}

// The button's action captures this object by pointer, so the data module has to live as long as
// the button can be pressed.
void TZuliDMTabelaCtbFin::DepoisConfigurar(QObject* form) {
  TnDMClientDataSet::DepoisConfigurar(form);
  CriarToolButton(
      form, QStringLiteral("actMacros"), QStringLiteral("Macros"), 129, [this] { EscolherMacro(); },
      QStringLiteral("F6"));
}

void TZuliDMTabelaCtbFin::nClientDataSetAfterInsert() {
  TnDMClientDataSet::nClientDataSetAfterInsert();
  // Takes the office from gCodigoEscrit() and not from the selection that the link registers use;
  // 0 means that there is no current office. Imported rows are left as they came.
  if (!Importacao() && gCodigoEscrit() != 0) nClientDataSet["CODIGOESCRIT"].setValue(gCodigoEscrit());
}

// The account must be an analytic one of the office's company chart, typed
// or imported alike: an entry to an account the chart lacks is lost.
void TZuliDMTabelaCtbFin::ValidarDado() {
  TnDMClientDataSet::ValidarDado();
  const Field& conta = nClientDataSet["CONTACTB"];
  // An empty account is not judged here; the column is already declared required in Tabela().
  if (conta.isNull()) return;
  // The same account number can exist in the charts of several companies, so the office's company
  // decides which one is searched.
  const QVariant empresa =
      nDMSQLDataSet().PegarValorCampo(QStringLiteral("ESCRITORIO"), QStringLiteral("CODIGOEMPRESA"),
                                      QStringLiteral("CODIGOESCRIT = ?"), {nClientDataSet["CODIGOESCRIT"].value()});
  // Without a company the account is searched in all charts. An aggregate yields one row even when
  // nothing matches, with a null value, so an unknown account is still noticed. If the number has
  // type 1 in one chart and 2 in another, min() gives 1 and the account is refused below as
  // synthetic.
  const QVariant tipo =
      empresa.isNull() ? nDMSQLDataSet().PegarValorCampo(QStringLiteral("PLANOESPEC"), QStringLiteral("min(TIPOCONTA)"),
                                                         QStringLiteral("CONTACTB = ?"), {conta.value()})
                       : nDMSQLDataSet().PegarValorCampo(QStringLiteral("PLANOESPEC"), QStringLiteral("TIPOCONTA"),
                                                         QStringLiteral("CODIGOEMPRESA = ? and CONTACTB = ?"),
                                                         {empresa, conta.value()});
  // The null test has to come first: a null variant converts to 0, which would pass the synthetic
  // test as a valid type.
  if (tipo.isNull()) throw Recusa(conta, Vdconsts::text("ZuliSFaltaContaCtb"));
  if (tipo.toInt() == TipoContaSintetica) throw Recusa(conta, Vdconsts::text("SekoSTipoContaInvalida"));
}

// The definition is built on the first call and then shared by all instances, so the returned
// reference stays valid. The second argument names the register class behind the lookup.
const RegisterDef& TZuliDCTabelaCtbFin::Definicao() const {
  static const RegisterDef def = ConsultaDoCadastro(TZuliDMTabelaCtbFin::Tabela(), "TZuliDMTabelaCtbFin");
  return def;
}

// ---- SERVICOESCRITCTB

const RegisterDef& TZuliDMServicoEscritCtb::Tabela() {
  // clang-format off
  static const RegisterDef def{
      .tabela = "SERVICOESCRITCTB",
      .chave = "CODIGOESCRIT;CODIGOSERVICOESCRIT",
      .campos = {
          zuli::coluna::Escritorio(),
          [] {
            // Starts from a copy of the shared service column and changes only label and range, so
            // other users of zuli::coluna::ServicoEscrit are not affected. The lambda runs once,
            // while the static definition is being built.
            ColumnDef c = zuli::coluna::ServicoEscrit(false);
            c.label = "Código Serviço Escritório";
            c.rangeMin = 1;
            c.rangeMax = 9999;
            c.rangeMessage = "Código do serviço inválido!";
            return c;
          }(),
          TabelaDoEscritorio("CODIGOTABCTBFINVISTA", "Tabela Contábil Vista",
                             "Tabela contábil para pagamentos e recebimentos à vista"),
          TabelaDoEscritorio("CODIGOTABCTBFINPRAZO", "Tabela Contábil Prazo",
                             "Tabela contábil para pagamentos e recebimentos à prazo"),
      },
      .ordem = "T_T.CODIGOESCRIT, T_T.CODIGOSERVICOESCRIT",
      .verificaSelecao = "CodigoEscrit",
      .cadCons = "TZuliDCServicoEscritCtb",
      .relatorios = {"ZuliRRServicoEscritCtb"},
  };
  // clang-format on
  return def;
}

// The base step runs first: OfficeDaSelecao fills only an empty field, so an office set by the
// base would be kept.
void TZuliDMServicoEscritCtb::nClientDataSetAfterInsert() {
  TnDMClientDataSet::nClientDataSetAfterInsert();
  OfficeDaSelecao(*this);
}

// Judges the service by its type alone. An empty code ends the check early, and a null type
// passes; only the type in TipoTrocoCredito is refused.
void TZuliDMServicoEscritCtb::ValidarDado() {
  TnDMClientDataSet::ValidarDado();
  const Field& servico = nClientDataSet["CODIGOSERVICOESCRIT"];
  if (servico.isNull()) return;
  const QVariant tipo =
      nDMSQLDataSet().PegarValorCampo(QStringLiteral("SERVICOESCRIT"), QStringLiteral("TIPOSERVICO"),
                                      QStringLiteral("CODIGOSERVICOESCRIT = ?"), {servico.asInteger()});
  if (!tipo.isNull() && tipo.toInt() == TipoTrocoCredito)
    throw Recusa(servico, Vdconsts::text("ZuliSServicoEscritCTBTroco"));
}

const RegisterDef& TZuliDCServicoEscritCtb::Definicao() const {
  static const RegisterDef def = ConsultaDoCadastro(TZuliDMServicoEscritCtb::Tabela(), "TZuliDMServicoEscritCtb");
  return def;
}

// ---- TABELACTBFINCAIXAPLANO

const RegisterDef& TZuliDMTabelaCtbFinCaixaPlano::Tabela() {
  // clang-format off
  static const RegisterDef def{
      .tabela = "TABELACTBFINCAIXAPLANO",
      .chave = "CODIGOESCRIT;CODIGOTABCTBFIN;CODIGOCAIXAPLANO",
      .campos = {
          zuli::coluna::Escritorio(),
          TabelaDoEscritorio("CODIGOTABCTBFIN", "Código Contábil"),
          {.name = "CODIGOCAIXAPLANO", .type = FieldType::Integer, .label = "Conta", .required = true},
      },
      .ordem = "T_T.CODIGOESCRIT, T_T.CODIGOTABCTBFIN, T_T.CODIGOCAIXAPLANO",
      .verificaSelecao = "CodigoEscrit",
      .cadCons = "TZuliDCTabelaCtbFinCaixaPlano",
      .relatorios = {"ZuliRRTabelaCtbFinCaixaPlano"},
  };
  // clang-format on
  return def;
}

void TZuliDMTabelaCtbFinCaixaPlano::nClientDataSetAfterInsert() {
  TnDMClientDataSet::nClientDataSetAfterInsert();
  OfficeDaSelecao(*this);
}

// The checks go from the account itself to its links: it must exist in KUXCONTA, must not be
// synthetic, and must not belong to another accounting code of the same office.
void TZuliDMTabelaCtbFinCaixaPlano::ValidarDado() {
  TnDMClientDataSet::ValidarDado();
  const Field& plano = nClientDataSet["CODIGOCAIXAPLANO"];
  if (plano.isNull()) return;
  const QVariant tipo = nDMSQLDataSet().PegarValorCampo(QStringLiteral("KUXCONTA"), QStringLiteral("TIPOCONTA"),
                                                        QStringLiteral("CODIGOCONTA = ?"), {plano.asInteger()});
  // Tested before the type is read as a number, because null would become 0 and look like a usable
  // account.
  if (tipo.isNull()) throw Recusa(plano, QStringLiteral("Conta não cadastrada."));
  if (tipo.toInt() == TipoContaSintetica) throw Recusa(plano, Vdconsts::text("ZuliSCaixaPlanoSintetico"));
  // One table per plan: the origin would otherwise take whichever row came first.
  const QVariant outra = nDMSQLDataSet().PegarValorCampo(
      QStringLiteral("TABELACTBFINCAIXAPLANO"), QStringLiteral("CODIGOTABCTBFIN"),
      QStringLiteral("CODIGOESCRIT = ? and CODIGOCAIXAPLANO = ? and CODIGOTABCTBFIN <> ?"),
      {nClientDataSet["CODIGOESCRIT"].value(), plano.asInteger(), nClientDataSet["CODIGOTABCTBFIN"].value()});
  // The query leaves out the row's own accounting code, so saving an unchanged link does not
  // collide with itself. If plan account 50 is linked to code 3, a new link of 50 to code 4 finds
  // the 3 and is refused, with both numbers in the message.
  if (!outra.isNull())
    throw EnField(plano.name(), QStringLiteral("A conta %1 já está vinculada à tabela contábil %2 deste escritório.")
                                    .arg(plano.asInteger())
                                    .arg(outra.toInt()));
}

const RegisterDef& TZuliDCTabelaCtbFinCaixaPlano::Definicao() const {
  static const RegisterDef def =
      ConsultaDoCadastro(TZuliDMTabelaCtbFinCaixaPlano::Tabela(), "TZuliDMTabelaCtbFinCaixaPlano");
  return def;
}

// ---- TABELACTBFINCAIXACONTA

const RegisterDef& TZuliDMTabelaCtbFinCaixaConta::Tabela() {
  // clang-format off
  static const RegisterDef def{
      .tabela = "TABELACTBFINCAIXACONTA",
      .chave = "CODIGOESCRIT;CODIGOCAIXACONTA",
      .campos = {
          zuli::coluna::Escritorio(),
          {.name = "CODIGOCAIXACONTA", .type = FieldType::SmallInt, .label = "Conta Caixa", .required = true},
          TabelaDoEscritorio("CODIGOTABCTBFINDEB", "Tabela Contábil Débito", "Código da tabela contábil para débitos"),
          TabelaDoEscritorio("CODIGOTABCTBFINCRED", "Tabela Contábil Crédito",
                             "Código da tabela contábil para créditos"),
      },
      .ordem = "T_T.CODIGOESCRIT, T_T.CODIGOCAIXACONTA",
      .verificaSelecao = "CodigoEscrit",
      .cadCons = "TZuliDCTabelaCtbFinCaixaConta",
      .relatorios = {"ZuliRRTabelaCtbFinCaixaConta"},
  };
  // clang-format on
  return def;
}

// This register overrides no ValidarDado, so beyond the office filled in here its rows rely on the
// base checks and the column definitions.
void TZuliDMTabelaCtbFinCaixaConta::nClientDataSetAfterInsert() {
  TnDMClientDataSet::nClientDataSetAfterInsert();
  OfficeDaSelecao(*this);
}

const RegisterDef& TZuliDCTabelaCtbFinCaixaConta::Definicao() const {
  static const RegisterDef def =
      ConsultaDoCadastro(TZuliDMTabelaCtbFinCaixaConta::Tabela(), "TZuliDMTabelaCtbFinCaixaConta");
  return def;
}

// ---- registration

namespace {

// Menu entry for a register (DM) class; the caption is repeated by the matching lookup entry
// below.
MenuEntry Cadastro(const char* caption, int index, bool separador = false) {
  return {.category = zuli::menu::Cadastros01_Contabilizacao70,
          .caption = caption,
          .index = index,
          .separador = separador,
          .modules = {Modulo::Zuli}};
}

// Menu entry for a lookup (DC) class, in its own category and with criarMenu off, unlike the
// registers.
MenuEntry Consulta(const char* caption, int index) {
  return {.category = zuli::menu::Cadastros01_TabelasContabeis70_Consultas00,
          .caption = caption,
          .index = index,
          .criarMenu = false,
          .modules = {Modulo::Zuli}};
}

// These objects work through their constructors, which run during static initialisation. The name
// has to match the strings in cadCons, lookupClass and ConsultaDoCadastro exactly, since the
// compiler cannot check them.
const ClassRegistrar r1({.name = "TZuliDMTabelaCtbFin",
                         .kind = "DM",
                         .create = fabrica<TZuliDMTabelaCtbFin>,
                         .menus = {Cadastro("Tabelas Contábeis", 10)}});
const ClassRegistrar r2({.name = "TZuliDCTabelaCtbFin",
                         .kind = "DC",
                         .create = fabrica<TZuliDCTabelaCtbFin>,
                         .menus = {Consulta("Tabelas Contábeis", 17)}});
// The only entry here that sets separador.
const ClassRegistrar r3({.name = "TZuliDMServicoEscritCtb",
                         .kind = "DM",
                         .create = fabrica<TZuliDMServicoEscritCtb>,
                         .menus = {Cadastro("Configurações Contábeis Serviços", 30, true)}});
const ClassRegistrar r4({.name = "TZuliDCServicoEscritCtb",
                         .kind = "DC",
                         .create = fabrica<TZuliDCServicoEscritCtb>,
                         .menus = {Consulta("Configurações Contábeis Serviços", 18)}});
const ClassRegistrar r5({.name = "TZuliDMTabelaCtbFinCaixaPlano",
                         .kind = "DM",
                         .create = fabrica<TZuliDMTabelaCtbFinCaixaPlano>,
                         .menus = {Cadastro("Tabelas Contábeis Plano Despesa / Receita", 40)}});
const ClassRegistrar r6({.name = "TZuliDCTabelaCtbFinCaixaPlano",
                         .kind = "DC",
                         .create = fabrica<TZuliDCTabelaCtbFinCaixaPlano>,
                         .menus = {Consulta("Tabelas Contábeis Plano Despesa / Receita", 19)}});
const ClassRegistrar r7({.name = "TZuliDMTabelaCtbFinCaixaConta",
                         .kind = "DM",
                         .create = fabrica<TZuliDMTabelaCtbFinCaixaConta>,
                         .menus = {Cadastro("Tabelas Contábeis Conta", 50)}});
const ClassRegistrar r8({.name = "TZuliDCTabelaCtbFinCaixaConta",
                         .kind = "DC",
                         .create = fabrica<TZuliDCTabelaCtbFinCaixaConta>,
                         .menus = {Consulta("Tabelas Contábeis Conta", 20)}});

}  // namespace
