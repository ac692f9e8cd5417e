// The right a class asks for headless: its own action's, else its owner's.
#include <platform/lookup.h>
#include <platform/menu.h>
#include <platform/modules.h>
#include <platform/register.h>
#include <platform/registry.h>

#include <gtest/gtest.h>
#include <memory>

using namespace platform;

namespace {

// Builds each definition once and hands out references to it. The key joins both names because the
// same table appears with different cadCons values, such as MESTRE with TDirConsulta and MESTRE
// with none. Map nodes do not move, so earlier references survive later insertions.
const RegisterDef& tabela(const char* nome, const char* cadCons = "") {
  static std::map<std::string, RegisterDef> defs;
  auto [it, novo] = defs.try_emplace(std::string(nome) + cadCons);
  if (novo)
    it->second = RegisterDef{.tabela = nome,
                             .chave = "CODIGO",
                             .campos = {{.name = "CODIGO", .type = FieldType::Integer}},
                             .cadCons = cadCons};
  return it->second;
}

class TDirMestre : public TnDMClientDataSet {
 public:
  // Naming the detail class here is the link by which TDirDetalhe finds its owner.
  TDirMestre() { AddInfoDetalhe("TDirDetalhe", "CODIGO"); }
  const RegisterDef& Definicao() const override { return tabela("MESTRE", "TDirConsulta"); }
};
class TDirDetalhe : public TnDMClientDataSet {
 public:
  const RegisterDef& Definicao() const override { return tabela("DETALHE", "TDirConsultaDetalhe"); }
};
// Names no register itself; the link to its owner comes from TDirMestre, whose definition names
// this class.
class TDirConsulta : public TnDMLookup {
 public:
  const RegisterDef& Definicao() const override { return tabela("MESTRE"); }
};
// Points at TDirDetalhe, which has no right of its own, so the search must go one step further to
// TDirMestre.
class TDirConsultaDetalhe : public TnDMLookup {
 public:
  const RegisterDef& Definicao() const override { return tabela("DETALHE", "TDirDetalhe"); }
};
// Has no global registrar like the classes above, since the test registers and removes it while
// running.
class TDirTardia : public TnDMLookup {
 public:
  const RegisterDef& Definicao() const override { return tabela("MESTRE", "TDirMestre"); }
};
// Carries no definition, so only the menus and dono given at registration can decide its right.
class TDirSimples : public DataModule {};

// The first flag puts the item in the menu, the second places it under right control. They are
// independent: a hidden action can still carry a right, and a visible one can be open.
MenuEntry entrada(bool menu, bool controla, int modulo = Modulo::Zuli) {
  return {.category = "01 Cadastros",
          .caption = "Item",
          .criarMenu = menu,
          .controlaDireito = controla,
          .modules = {modulo}};
}

const ClassRegistrar regMestre{
    {.name = "TDirMestre", .kind = "DM", .create = fabrica<TDirMestre>, .menus = {entrada(true, true)}}};
// Its own action, hidden and under no right control, gives it no right of its own.
const ClassRegistrar regDetalhe{
    {.name = "TDirDetalhe", .kind = "DM", .create = fabrica<TDirDetalhe>, .menus = {entrada(false, false)}}};
const ClassRegistrar regConsulta{{.name = "TDirConsulta", .kind = "DC", .create = fabrica<TDirConsulta>}};
const ClassRegistrar regConsultaDetalhe{
    {.name = "TDirConsultaDetalhe", .kind = "DC", .create = fabrica<TDirConsultaDetalhe>}};
const ClassRegistrar regProcesso{
    {.name = "TDirProcesso", .kind = "DP", .create = fabrica<TDirSimples>, .dono = "TDirMestre"}};
const ClassRegistrar regOculta{
    {.name = "TDirOculta", .kind = "DP", .create = fabrica<TDirSimples>, .menus = {entrada(false, true)}}};
const ClassRegistrar regAberta{
    {.name = "TDirAberta", .kind = "DP", .create = fabrica<TDirSimples>, .menus = {entrada(true, false)}}};
// Belongs to a module other than the one the test asks about, yet must still yield its own right.
const ClassRegistrar regOutroPrograma{{.name = "TDirOutroPrograma",
                                       .kind = "DM",
                                       .create = fabrica<TDirSimples>,
                                       .menus = {entrada(true, true, Modulo::nKux)}}};
const ClassRegistrar regOrfa{{.name = "TDirOrfa", .kind = "DM", .create = fabrica<TDirSimples>}};
const ClassRegistrar regSemControle{
    {.name = "TDirSemControle", .kind = "DP", .create = fabrica<TDirSimples>, .menus = {entrada(false, false)}}};
// The declared owner is not registered, so the search ends without a right, and the class must not
// count as open.
const ClassRegistrar regDonoAusente{
    {.name = "TDirDonoAusente", .kind = "DP", .create = fabrica<TDirSimples>, .dono = "TDirNaoCarregada"}};

TEST(DireitoDaClasse, AClassTakesItsOwnRightElseItsOwnersAndNoneIsOpenByDefault) {
  struct Caso {
    const char* classe;
    QStringList direitos;
    // Separates the two reasons for an empty list: true means open through an uncontrolled menu
    // item, false means that no owner was found, which semDono reports.
    bool livre;
  };
  const Caso casos[] = {
      {"TDirMestre", {"actTDirMestre"}, false},
      {"TDirDetalhe", {"actTDirMestre"}, false},               // its master's
      {"TDirConsulta", {"actTDirMestre"}, false},              // the register that pairs with it
      {"TDirConsultaDetalhe", {"actTDirMestre"}, false},       // the register it opens, then that one's master
      {"TDirProcesso", {"actTDirMestre"}, false},              // declared
      {"TDirOculta", {"actTDirOculta"}, false},                // a hidden action under right control
      {"TDirOutroPrograma", {"actTDirOutroPrograma"}, false},  // the right is the same in every program
      {"TDirAberta", {}, true},                                // a menu item under no right control
      {"TDirOrfa", {}, false},
      {"TDirSemControle", {}, false},
      {"TDirDonoAusente", {}, false},
      {"TDirDesconhecida", {}, false},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.classe);
    const ExigenciaDeDireito e = ExigenciaDaClasse(c.classe, {Modulo::Zuli});
    EXPECT_EQ(e.direitos, c.direitos);
    EXPECT_EQ(e.livre, c.livre);
    // semDono must agree with the other two fields: it holds only when there is no right and the
    // class is not open.
    EXPECT_EQ(e.semDono(), c.direitos.isEmpty() && !c.livre);
  }

  // A lookup registered later is read with the classes as they then stand.
  auto tardia =
      std::make_unique<ClassRegistrar>(ClassInfo{.name = "TDirTardia", .kind = "DC", .create = fabrica<TDirTardia>});
  // The lookup names TDirMestre in its definition and takes that right at once, so a class
  // registered after earlier queries is still seen.
  EXPECT_EQ(ExigenciaDaClasse("TDirTardia", {Modulo::Zuli}).direitos, QStringList{"actTDirMestre"});
  // Destroying the registrar removes the class, and the same query then finds no owner. This is
  // why it is held by a pointer and not as a global.
  tardia.reset();
  EXPECT_TRUE(ExigenciaDaClasse("TDirTardia", {Modulo::Zuli}).semDono());
}

}  // namespace
