// The tables a transaction writes as a whole, each reachable by name through
// one register: one class built from its row, no rules of its own (the
// transaction entity checks a transaction before saving it).
#include "KuxPkMenus.h"

#include <platform/modules.h>
#include <platform/register.h>
#include <platform/registry.h>

#include <vector>

using namespace platform;

namespace {

// Without a dictionary name the column's own name is used, so Int("CODIGOACERTO") looks up
// CODIGOACERTO, while Int("CODIGOESCRIT", "CODIGOPESSOAFIN") keeps the column CODIGOESCRIT but
// describes it by the entry CODIGOPESSOAFIN. Columns are required unless the third argument is
// false; passing nullptr before it keeps the default dictionary.
ColumnDef Int(const char* nome, const char* dicionario = nullptr, bool obrigatorio = true) {
  return {
      .name = nome, .type = FieldType::Integer, .dictionary = dicionario ? dicionario : nome, .required = obrigatorio};
}
// Follows the same defaults as Int and differs only in the field type, which has to match the
// column's width in the table.
ColumnDef Small(const char* nome, const char* dicionario = nullptr, bool obrigatorio = true) {
  return {
      .name = nome, .type = FieldType::SmallInt, .dictionary = dicionario ? dicionario : nome, .required = obrigatorio};
}
// The second argument here is a label, not a dictionary name as in Int and Small: all amounts
// share DICVALOR. A null label becomes an empty string before it reaches the definition.
ColumnDef Valor(const char* nome, const char* rotulo = nullptr, bool obrigatorio = true) {
  return {.name = nome,
          .type = FieldType::Decimal,
          .precision = 18,
          .scale = 2,
          .label = rotulo ? rotulo : "",
          .dictionary = "DICVALOR",
          .required = obrigatorio,
          .displayFormat = "#,##0.00"};
}

// One row describes one register class completely, so adding a table means adding a row to
// Registros and no new class. The same row feeds both the class registration and the data module
// built later.
struct RegistroAcerto {
  // Converted as Latin-1 when registered, whereas caption and categoria are read as UTF-8.
  // Accented text such as "Transação" therefore belongs in those two and not here.
  const char* classe;
  const char* caption;
  const char* categoria;
  int menuIndex;
  // Set only for KUXACERTO and KUXCAIXA, the two rows whose def also names CODIGOESCRIT in
  // verificaSelecao. The flag drives the menu entry and PegarVerificaSelecao, so flag and def have
  // to be changed together.
  bool selecaoEscritorio;
  // In each row the key columns also appear among campos, and ordem lists them in key order under
  // the alias T_T, which gives every listing a complete and repeatable sort.
  RegisterDef def;
};

// The list is a function-local static, built on the first call, so it is ready when the
// registration below asks for it during program start-up. It is const and never grows afterwards,
// which keeps the address of each row stable; the modules and their factories hold references to
// those rows.
const std::vector<RegistroAcerto>& Registros() {
  // clang-format off
  static const std::vector<RegistroAcerto> registros{
      {"TnKuxDMKuxAcerto", "Transação", KuxPkMenu::Cadastros01, 0, true,
       {.tabela = "KUXACERTO", .chave = "CODIGOESCRIT;CODIGOACERTO",
        .campos = {Int("CODIGOESCRIT"), Int("CODIGOACERTO"),
                   {.name = "DATAACERTO", .type = FieldType::Date, .label = "Data", .dictionary = "DICDATA", .required = true},
                   Small("TIPOACERTO"), Small("FINALIDADEACERTO", nullptr, false), Valor("VALORACERTO", "Valor", false),
                   {.name = "TEMEXTORNO", .type = FieldType::SmallInt, .visible = false},
                   Small("CODIGOUSUARIO", nullptr, false),
                   {.name = "DATAHORAALTERACAO", .type = FieldType::DateTime, .label = "Última Alteração", .readOnly = true},
                   Small("ORIGEMDADO", nullptr, false)},
        .ordem = "T_T.CODIGOESCRIT, T_T.CODIGOACERTO", .verificaSelecao = "CODIGOESCRIT",
        .cadCons = "TnKuxDCKUXACERTO", .carimbaUsuario = false}},
      {"TnKuxDMKUXACERTOCH", "Acerto - Cheque", KuxPkMenu::Cadastros01, 0, false,
       {.tabela = "KUXACERTOCH", .chave = "CODIGOESCRIT;CODIGOACERTO;CODIGOCHEQUE",
        .campos = {Int("CODIGOESCRIT", "CODIGOPESSOAFIN"), Int("CODIGOACERTO"), Int("CODIGOCAIXA"), Int("CODIGOCHEQUE")},
        .ordem = "T_T.CODIGOESCRIT, T_T.CODIGOACERTO, T_T.CODIGOCHEQUE"}},
      {"TnKuxDMKUXACERTOCP", "Acerto - Cp", KuxPkMenu::Cadastros01, 0, false,
       {.tabela = "KUXACERTOCP", .chave = "CODIGOESCRIT;CODIGOACERTO;CODIGOPAGARCAB;CODIGOPAGAR",
        .campos = {Int("CODIGOESCRIT"), Int("CODIGOACERTO"), Int("CODIGOPAGARCAB"), Int("CODIGOPAGAR"), Small("OPERACAOACERTO")},
        .ordem = "T_T.CODIGOESCRIT, T_T.CODIGOACERTO, T_T.CODIGOPAGARCAB, T_T.CODIGOPAGAR"}},
      {"TnKuxDMKUXACERTOCR", "Acerto - CR", KuxPkMenu::Cadastros01, 0, false,
       {.tabela = "KUXACERTOCR", .chave = "CODIGOESCRIT;CODIGOACERTO;CODIGORECEBERCAB;CODIGORECEBER",
        .campos = {Int("CODIGOESCRIT", "CODIGOPESSOAFIN"), Int("CODIGOACERTO"), Int("CODIGORECEBERCAB"), Int("CODIGORECEBER"),
                   Small("OPERACAOACERTO")},
        .ordem = "T_T.CODIGOESCRIT, T_T.CODIGOACERTO, T_T.CODIGORECEBERCAB, T_T.CODIGORECEBER"}},
      {"TnKuxDMKUXACERTOCX", "Acerto - CX", KuxPkMenu::Cadastros01, 0, false,
       {.tabela = "KUXACERTOCX", .chave = "CODIGOESCRIT;CODIGOACERTO;CODIGOCAIXA",
        .campos = {Int("CODIGOESCRIT"), Int("CODIGOACERTO"), Int("CODIGOCAIXA"), Int("CODIGOCONTA"), Small("TIPOMOVCAIXA"),
                   Valor("VALORCAIXA"), Valor("VALORJURO", nullptr, false), Valor("VALORMULTA", nullptr, false),
                   Valor("VALORDESCONTO", nullptr, false), Valor("VALORTARIFA", nullptr, false), Small("ORIGEMCAIXA"),
                   Int("CODIGORECEBERCAB", nullptr, false), Int("CODIGORECEBER", nullptr, false),
                   Int("CODIGOPAGARCAB", nullptr, false), Int("CODIGOPAGAR", nullptr, false),
                   Int("CODIGOTITULO", nullptr, false), Int("CODIGOTITULOBAIXA", nullptr, false)},
        .ordem = "T_T.CODIGOESCRIT, T_T.CODIGOACERTO, T_T.CODIGOCAIXA"}},
      {"TnKuxDMKUXCAIXA", "Caixa", KuxPkMenu::Cadastros01, 0, true,
       {.tabela = "KUXCAIXA", .chave = "CODIGOESCRIT;CODIGOCAIXA",
        .campos = {Int("CODIGOESCRIT"),
                   {.name = "CODIGOCAIXA", .type = FieldType::Integer, .dictionary = "CODIGOCAIXA", .required = true, .autoIncrement = true},
                   {.name = "DATACAIXA", .type = FieldType::Date, .dictionary = "DICDATA", .required = true},
                   Small("TIPOMOVCAIXA"), Int("CODIGOCONTA"), Small("ORIGEMLCTOCAIXA"), Small("CODIGOHISTCTB", "CODIGOHISTCTBKUX"),
                   {.name = "HISTORICOCAIXA", .size = 300}, Valor("VALORCAIXA"),
                   {.name = "LCTOCONCICAIXA", .type = FieldType::SmallInt},
                   {.name = "CODIGOUSUARIO", .type = FieldType::SmallInt, .required = true},
                   {.name = "DATAHORALCTO", .type = FieldType::DateTime, .dictionary = "DICDATAHORA", .required = true, .readOnly = true}},
        .ordem = "T_T.CODIGOESCRIT, T_T.CODIGOCAIXA", .verificaSelecao = "CODIGOESCRIT", .carimbaUsuario = false}},
      {"TnKuxDMKUXCAIXACUSTO", "Caixa - Custo", KuxPkMenu::Cadastros01, 0, false,
       {.tabela = "KUXCAIXACUSTO", .chave = "CODIGOESCRIT;CODIGOCAIXA;CODIGOCENTROCUSTO",
        .campos = {Int("CODIGOESCRIT"), Int("CODIGOCAIXA"),
                   {.name = "CODIGOCENTROCUSTO", .type = FieldType::LargeInt, .dictionary = "KUXCODIGOCENTROCUSTO", .required = true},
                   Valor("VALORCUSTO"), Small("NATURLCTOCUSTO", "NATURCUSTO")},
        .ordem = "T_T.CODIGOESCRIT, T_T.CODIGOCAIXA, T_T.CODIGOCENTROCUSTO"}},
      {"TnKuxDMKuxAcertoCxTT", "Acerto/Titulos", KuxPkMenu::Cadastros01Barra, 40, false,
       {.tabela = "KUXACERTOCXTT", .chave = "CODIGOESCRIT;CODIGOTITULO;CODIGOTITULOBAIXA;CODIGOACERTO;CODIGOCAIXA;CODIGOCONTA",
        .campos = {Int("CODIGOESCRIT"), Int("CODIGOTITULO"), Int("CODIGOTITULOBAIXA"), Int("CODIGOACERTO"), Int("CODIGOCAIXA"),
                   Int("CODIGOCONTA")},
        .ordem = "T_T.CODIGOESCRIT, T_T.CODIGOTITULO, T_T.CODIGOTITULOBAIXA, T_T.CODIGOACERTO, T_T.CODIGOCAIXA, T_T.CODIGOCONTA"}},
      {"TnKuxDMKuxAcertoRemessa", "Acerto/Remessa", KuxPkMenu::Cadastros01Barra, 40, false,
       {.tabela = "KUXACERTOREMESSA", .chave = "CODIGOESCRIT;CODIGOACERTO;CODIGOCONTABANC;CODIGOREMESSA",
        .campos = {Int("CODIGOESCRIT"), Int("CODIGOCONTABANC"), Int("CODIGOREMESSA"), Int("CODIGOACERTO")},
        .ordem = "T_T.CODIGOESCRIT, T_T.CODIGOACERTO, T_T.CODIGOCONTABANC, T_T.CODIGOREMESSA"}},
      {"TnKuxDMKUXACERTOTT", "Negociação - Titulos (ARRUMAR)", KuxPkMenu::Cadastros01, 0, false,
       {.tabela = "KUXACERTOTT", .chave = "CODIGOESCRIT;CODIGOACERTO;CODIGOTITULO",
        .campos = {Int("CODIGOESCRIT", "CODIGOPESSOAFIN"), Int("CODIGOACERTO"), Int("CODIGOTITULO")},
        .ordem = "T_T.CODIGOESCRIT, T_T.CODIGOACERTO, T_T.CODIGOTITULO"}},
      {"TWemoDMKuxAcertoCXVCR", "", "", 0, false,
       {.tabela = "KUXACERTOCXVCR",
        .chave = "CODIGOESCRIT;CODIGOVENDA;CODIGOCOMISSAOREC;CODIGOBAIXA;CODIGOACERTO;CODIGOCAIXA;CODIGOCONTA",
        .campos = {Int("CODIGOESCRIT"), Int("CODIGOVENDA"), Small("CODIGOCOMISSAOREC"), Small("CODIGOBAIXA", "SEQSMALL"),
                   Int("CODIGOACERTO"), Int("CODIGOCAIXA"), Int("CODIGOCONTA")},
        .ordem = "T_T.CODIGOESCRIT, T_T.CODIGOVENDA, T_T.CODIGOCOMISSAOREC, T_T.CODIGOBAIXA, T_T.CODIGOACERTO,"
                 " T_T.CODIGOCAIXA, T_T.CODIGOCONTA"}},
  };
  // clang-format on
  return registros;
}

// A single class serves all the tables: what differs between two instances is the row they were
// given. The shared behaviour comes from the base class, which reads the definition through the
// overrides here.
class TnKuxDMRegistroAcerto : public TnDMClientDataSet {
 public:
  explicit TnKuxDMRegistroAcerto(const RegistroAcerto& linha) : FLinha(linha) {}
  const RegisterDef& Definicao() const override { return FLinha.def; }
  // Gives the selection column for rows marked with selecaoEscritorio and an empty string for the
  // others, the same choice Registrar makes for the menu entry.
  QString PegarVerificaSelecao() const override {
    return FLinha.selecaoEscritorio ? QStringLiteral("CODIGOESCRIT") : QString();
  }

 private:
  // A reference, not a copy: the row must outlive the module. This holds for rows of Registros,
  // but a temporary passed to the constructor would leave it dangling.
  const RegistroAcerto& FLinha;
};

// The hidden action of each: no menu item, no right of its own.
std::vector<std::unique_ptr<ClassRegistrar>> Registrar() {
  // Each registrar is held through a pointer, so when the vector grows only the pointers move and
  // a registrar keeps its address.
  std::vector<std::unique_ptr<ClassRegistrar>> saida;
  // The loop variable has to stay a reference. The factory lambda captures r by reference and runs
  // long after the loop has ended; it then reaches the element in the static list, whereas a copy
  // made per iteration would already be gone.
  for (const RegistroAcerto& r : Registros())
    saida.push_back(std::make_unique<ClassRegistrar>(ClassInfo{
        .name = QLatin1String(r.classe),
        .kind = QStringLiteral("DM"),
        .create = [&r]() -> std::unique_ptr<DataModule> { return std::make_unique<TnKuxDMRegistroAcerto>(r); },
        .menus = {{.category = QString::fromUtf8(r.categoria),
                   .caption = QString::fromUtf8(r.caption),
                   .index = r.menuIndex,
                   .imageIndex = 0,
                   .verificaSelecao = r.selecaoEscritorio ? QStringLiteral("CODIGOESCRIT") : QString(),
                   .criarMenu = false,
                   .controlaDireito = false,
                   .modules = {Modulo::nKux}}},
        // Written by the transactions: the chart's right, as the transaction's companions.
        .dono = QStringLiteral("TnKuxDMKUXCONTA"),
    }));
  return saida;
}

// Initialising this constant is what registers the classes, before main uses them. It also keeps
// the registrars alive until the program ends, so it must stay even though nothing reads it by
// name.
const auto registros = Registrar();

}  // namespace
