/*
 * Describes the PESSOA table and checks the federal number of a person before the row is posted.
 * Definicao supplies the columns, and nClientDataSetBeforePost passes several of them by name to
 * the checks shared through InscricaoFederal.h. THiroDMEstab uses the first of those checks too,
 * so the TIPOINSCR codes have to mean the same in both registers.
 */
#include "HiroDMPessoa.h"
#include "SuitePkMenus.h"

#include "InscricaoFederal.h"

#include <platform/modules.h>
#include <platform/registry.h>

using namespace platform;

// Some columns differ from their counterparts in THiroDMEstab, which matters when copying between
// the two. NUMENDERPESSOA is text, so it can hold "S/N", while the establishment's number is an
// integer; EMAIL takes 1000 characters here and 100 there; state and municipality may be empty
// here. ALIQSIMPLESNACIONAL runs from 0 to 100 with four decimals, so a rate of 6.5% is stored as
// 6.5000 and not as 0.065.
const RegisterDef& THiroDMPessoa::Definicao() const {
  // clang-format off
  static const RegisterDef def{
      .tabela = "PESSOA",
      .chave = "CODIGOPESSOA",
      .campos = {
          {.name = "CODIGOPESSOA", .type = FieldType::Integer, .label = "Código", .required = true,
           .autoIncrement = true},
          {.name = "NOMEPESSOA", .type = FieldType::String, .size = 100, .label = "Nome", .required = true},
          {.name = "TIPOINSCR", .type = FieldType::SmallInt, .label = "Tipo de Inscrição", .required = true,
           .defaultValue = 2, .pickList = "CPF=1;CNPJ=2;CNO=3"},
          {.name = "INSCRFEDERAL", .type = FieldType::String, .size = 18, .label = "CNPJ/CPF", .required = true},
          {.name = "SEQUENCIA", .type = FieldType::SmallInt, .label = "Sequência", .required = true,
           .defaultValue = 0, .rangeMin = 0},
          {.name = "LOGRADPESSOA", .type = FieldType::String, .size = 20, .label = "Logradouro"},
          {.name = "ENDERECOPESSOA", .type = FieldType::String, .size = 100, .label = "Endereço"},
          {.name = "NUMENDERPESSOA", .type = FieldType::String, .size = 10, .label = "Número"},
          {.name = "COMPLENDERPESSOA", .type = FieldType::String, .size = 50, .label = "Complemento"},
          {.name = "BAIRROENDERPESSOA", .type = FieldType::String, .size = 50, .label = "Bairro"},
          {.name = "SIGLAESTADO", .type = FieldType::FixedString, .size = 2, .label = "UF"},
          {.name = "CODIGOMUNIC", .type = FieldType::Integer, .label = "Município",
           .link = LinkDef{.lookupClass = "THiroDCMunicipio", .keyFields = "SIGLAESTADO;CODIGOMUNIC",
                           .resultField = "CODIGOMUNIC", .showDescription = true}},
          {.name = "CEPENDERPESSOA", .type = FieldType::String, .size = 9, .label = "CEP"},
          {.name = "DDDFONE", .type = FieldType::String, .size = 4, .label = "DDD"},
          {.name = "NUMEROFONE", .type = FieldType::String, .size = 15, .label = "Telefone"},
          {.name = "PRODUTRURAL", .type = FieldType::SmallInt, .label = "Produtor Rural", .defaultValue = 0,
           .pickList = "Sim=1;Não=0"},
          {.name = "INSCRPROD", .type = FieldType::String, .size = 20, .label = "Inscrição de Produtor"},
          {.name = "INSCRESTAD", .type = FieldType::String, .size = 20, .label = "Inscrição Estadual"},
          {.name = "INSCRMUNIC", .type = FieldType::String, .size = 20, .label = "Inscrição Municipal"},
          {.name = "EMAIL", .type = FieldType::String, .size = 1000, .label = "E-mail", .control = ControlKind::Email},
          {.name = "PAGINAINTERNET", .type = FieldType::String, .size = 100, .label = "Página na Internet"},
          {.name = "TIPOFORNECEDOR", .type = FieldType::SmallInt, .label = "Tipo de Fornecedor"},
          {.name = "ALIQSIMPLESNACIONAL", .type = FieldType::Decimal, .precision = 18, .scale = 4,
           .label = "Alíquota do Simples Nacional", .displayFormat = "#,##0.0000", .rangeMin = 0, .rangeMax = 100},
          {.name = "CODIGOEMPRESA", .type = FieldType::Integer, .label = "Empresa"},
          {.name = "CODIGOESTAB", .type = FieldType::Integer, .label = "Estabelecimento"},
      },
      .ordem = "T_T.NOMEPESSOA",
  };
  // clang-format on
  return def;
}

// A second row of one number is a new sequence (another address of the same
// taxpayer), never a second person of the same sequence.
void THiroDMPessoa::nClientDataSetBeforePost() {
  // Runs first so that the inherited handling is kept; the two checks below add to it.
  TnDMClientDataSet::nClientDataSetBeforePost();
  // The number is checked against its type before it is compared with other rows.
  suite::ChecarInscricaoFederal(nClientDataSet, "TIPOINSCR", "INSCRFEDERAL");
  // SEQUENCIA takes part in the comparison. With a number already stored under sequence 0, its
  // second address goes in as sequence 1. A new row defaults to 0, so the user has to raise it for
  // that second address. The strings are the table and column names of Definicao, apart from "uma
  // pessoa", which is wording.
  suite::ChecarInscricaoDuplicada(nClientDataSet, "PESSOA", "INSCRFEDERAL", "CODIGOPESSOA", "uma pessoa", "SEQUENCIA");
}

// The name registered here is a plain string and must equal the class name that other code asks
// for; the compiler does not compare them.
static const ClassRegistrar registro{{
    .name = "THiroDMPessoa",
    .kind = "DM",
    .create = fabrica<THiroDMPessoa>,
    .menus = {{.category = SuitePkMenu::Cadastros01_Clientes20,
               .caption = "Pessoas (Escrita Fiscal)",
               .index = 60,
               .modules = {Modulo::Zuli}}},
}};
