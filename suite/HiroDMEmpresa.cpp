/*
 * Describes the EMPRESA table as a register with establishments attached as its detail. The
 * constructor names the detail class, Definicao gives the columns, and registro publishes the
 * class under a string name. THiroDMEstab links to that string and THiroDMOpcaoSistema gives it as
 * owner, so a rename must reach both.
 */
#include "HiroDMEmpresa.h"
#include "SuitePkMenus.h"

#include <platform/modules.h>
#include <platform/registry.h>

using namespace platform;

THiroDMEmpresa::THiroDMEmpresa(QObject* parent) : TnDMClientDataSet(parent) {
  // CODIGOEMPRESA is also the first part of THiroDMEstab's key, so company 3 pairs with the
  // establishments whose CODIGOEMPRESA is 3.
  AddInfoDetalhe("THiroDMEstab", "CODIGOEMPRESA", "Estabelecimentos");
}

const RegisterDef& THiroDMEmpresa::Definicao() const {
  // clang-format off
  static const RegisterDef def{
      .tabela = "EMPRESA",
      .chave = "CODIGOEMPRESA",
      .campos = {
          {.name = "CODIGOEMPRESA", .type = FieldType::Integer, .label = "Código", .required = true,
           .rangeMin = 1, .rangeMessage = "Código da empresa inválido!", .autoIncrement = true},
          {.name = "NOMEEMPRESA", .type = FieldType::String, .size = 100, .label = "Nome", .required = true},
      },
      .ordem = "T_T.CODIGOEMPRESA",
  };
  // clang-format on
  return def;
}

static const ClassRegistrar registro{{
    .name = "THiroDMEmpresa",
    .kind = "DM",
    .create = fabrica<THiroDMEmpresa>,
    .menus = {{.category = SuitePkMenu::Cadastros01_Escritorios10,
               .caption = "Empresas",
               .index = 20,
               .modules = {Modulo::Zuli}}},
}};
