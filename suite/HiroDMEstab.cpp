/*
 * Describes the ESTAB table, whose rows belong to a company, and checks the federal number before
 * a row is posted. Definicao supplies the columns, defaults and links, and
 * nClientDataSetBeforePost then works on the same columns by name. THiroDMEmpresa opens this class
 * as its detail through the name given in registro.
 */
#include "HiroDMEstab.h"
#include "SuitePkMenus.h"

#include "InscricaoFederal.h"

#include <platform/modules.h>
#include <platform/registry.h>

using namespace platform;

// The definition is a function-local static, built on the first call and shared by later ones, so
// the returned reference stays valid. The key is the pair company and establishment: 1/1 and 2/1
// are different rows. A municipality is likewise found by SIGLAESTADO and CODIGOMUNIC together,
// while resultField brings back just CODIGOMUNIC, so the state column has to be right for the code
// to mean anything. TIPOINSCR starts at 2, CNPJ, and the 18 characters of INSCRFEDERAL hold a
// fully punctuated CNPJ.
const RegisterDef& THiroDMEstab::Definicao() const {
  // clang-format off
  static const RegisterDef def{
      .tabela = "ESTAB",
      .chave = "CODIGOEMPRESA;CODIGOESTAB",
      .campos = {
          {.name = "CODIGOEMPRESA", .type = FieldType::Integer, .label = "Empresa", .required = true,
           .link = LinkDef{.lookupClass = "THiroDMEmpresa", .keyFields = "CODIGOEMPRESA"}},
          {.name = "CODIGOESTAB", .type = FieldType::Integer, .label = "Estabelecimento", .required = true,
           .rangeMin = 1, .rangeMessage = "Código do estabelecimento inválido!", .autoIncrement = true},
          {.name = "NOMEESTAB", .type = FieldType::String, .size = 100, .label = "Razão Social", .required = true},
          {.name = "NOMEFANTASIA", .type = FieldType::String, .size = 100, .label = "Nome Fantasia"},
          {.name = "TIPOINSCR", .type = FieldType::SmallInt, .label = "Tipo de Inscrição", .required = true,
           .defaultValue = 2, .pickList = "CPF=1;CNPJ=2;CNO=3"},
          {.name = "INSCRFEDERAL", .type = FieldType::String, .size = 18, .label = "CNPJ/CPF", .required = true},
          {.name = "INSCRESTAD", .type = FieldType::String, .size = 20, .label = "Inscrição Estadual"},
          {.name = "INSCRMUNIC", .type = FieldType::String, .size = 20, .label = "Inscrição Municipal"},
          {.name = "CODIGOTIPOLOGRAD", .type = FieldType::Integer, .label = "Tipo de Logradouro"},
          {.name = "ENDERECOESTAB", .type = FieldType::String, .size = 100, .label = "Endereço"},
          {.name = "NUMENDERESTAB", .type = FieldType::Integer, .label = "Número"},
          {.name = "COMPLENDERESTAB", .type = FieldType::String, .size = 50, .label = "Complemento"},
          {.name = "BAIRROENDERESTAB", .type = FieldType::String, .size = 50, .label = "Bairro"},
          {.name = "CEPENDERESTAB", .type = FieldType::String, .size = 9, .label = "CEP"},
          {.name = "SIGLAESTADO", .type = FieldType::FixedString, .size = 2, .label = "UF", .required = true},
          {.name = "CODIGOMUNIC", .type = FieldType::Integer, .label = "Município", .required = true,
           .link = LinkDef{.lookupClass = "THiroDCMunicipio", .keyFields = "SIGLAESTADO;CODIGOMUNIC",
                           .resultField = "CODIGOMUNIC", .showDescription = true}},
          {.name = "DDDFONE", .type = FieldType::String, .size = 4, .label = "DDD"},
          {.name = "NUMEROFONE", .type = FieldType::String, .size = 15, .label = "Telefone"},
          {.name = "EMAIL", .type = FieldType::String, .size = 100, .label = "E-mail", .control = ControlKind::Email},
          {.name = "PAGINAINTERNET", .type = FieldType::String, .size = 100, .label = "Página na Internet"},
          {.name = "CODIGOATIVFEDERAL", .type = FieldType::String, .size = 9, .label = "CNAE"},
          {.name = "CODIGOATIVMUNIC", .type = FieldType::String, .size = 20, .label = "Atividade Municipal"},
          {.name = "DATAINICIOATIV", .type = FieldType::Date, .label = "Início das Atividades"},
          {.name = "CODIGOTABFERIADO", .type = FieldType::Integer, .label = "Tabela de Feriados",
           .link = LinkDef{.lookupClass = "THiroDMTabFeriado", .keyFields = "CODIGOTABFERIADO"}},
      },
      .ordem = "T_T.CODIGOEMPRESA, T_T.CODIGOESTAB",
  };
  // clang-format on
  return def;
}

void THiroDMEstab::nClientDataSetBeforePost() {
  // An override replaces the inherited handler, so the base version has to be called here or its
  // own work before a post is lost.
  TnDMClientDataSet::nClientDataSetBeforePost();
  // The type goes along with the number because the same column holds a CPF when TIPOINSCR is 1
  // and a CNPJ when it is 2. Both columns are passed as strings, so renaming one in Definicao
  // means renaming it here too.
  suite::ChecarInscricaoFederal(nClientDataSet, "TIPOINSCR", "INSCRFEDERAL");
}

static const ClassRegistrar registro{{
    .name = "THiroDMEstab",
    .kind = "DM",
    .create = fabrica<THiroDMEstab>,
    .menus = {{.category = SuitePkMenu::Cadastros01_Escritorios10,
               .caption = "Estabelecimentos",
               .index = 30,
               .modules = {Modulo::Zuli}}},
}};
