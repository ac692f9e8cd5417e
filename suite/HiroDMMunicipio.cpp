/*
 * Describes the MUNICIPIO table, adds one of its columns to older databases and numbers its rows
 * across states. A municipality has two identities: the key SIGLAESTADO plus CODIGOMUNIC, and the
 * single number CODIGOMUNICIPIO. The user cannot type the second one, so nClientDataSetBeforePost
 * fills it in. The schema step and Definicao both describe CODIGOSECUND and have to agree on it.
 */
#include "HiroDMMunicipio.h"
#include "SuitePkMenus.h"

#include <platform/db.h>
#include <platform/modules.h>
#include <platform/registry.h>
#include <platform/schema.h>

using namespace platform;

namespace {

// Some municipal NFS-e systems number the municipalities their own way.
const SchemaStep passo220{QStringLiteral("SuitePk"), 220, "Código secundário do município", [](TnDMConexao& con) {
                            // The test lets the step run on a database that already has the
                            // column, where a plain ALTER TABLE would fail. Rows that exist
                            // beforehand get null. VARCHAR(20) matches the size of 20 in
                            // Definicao.
                            if (!CampoExiste(con, QStringLiteral("MUNICIPIO"), QStringLiteral("CODIGOSECUND")))
                              con.ExecuteDirect(QStringLiteral("ALTER TABLE MUNICIPIO ADD CODIGOSECUND VARCHAR(20)"));
                          }};

}  // namespace

// SISTEMANFSE 0 means that no NFS-e system is configured, which is also the default, so code
// choosing a system has to treat 0 as none.
const RegisterDef& THiroDMMunicipio::Definicao() const {
  // clang-format off
  static const RegisterDef def{
      .tabela = "MUNICIPIO",
      .chave = "SIGLAESTADO;CODIGOMUNIC",
      .campos = {
          {.name = "SIGLAESTADO", .type = FieldType::FixedString, .size = 2, .label = "UF", .required = true,
           .link = LinkDef{.lookupClass = "THiroDMEstado", .keyFields = "SIGLAESTADO"}},
          {.name = "CODIGOMUNIC", .type = FieldType::Integer, .label = "Código", .required = true,
           .autoIncrement = true},
          {.name = "CODIGOMUNICIPIO", .type = FieldType::Integer, .label = "Código Geral", .readOnly = true},
          {.name = "NOMEMUNIC", .type = FieldType::String, .size = 100, .label = "Nome", .required = true},
          {.name = "CODIGOFEDERAL", .type = FieldType::Integer, .label = "Código IBGE"},
          {.name = "CODIGORAIS", .type = FieldType::Integer, .label = "Código RAIS"},
          {.name = "CODIGOESTAD", .type = FieldType::Integer, .label = "Código Estadual"},
          {.name = "VALORMINISSRETIDO", .type = FieldType::Decimal, .precision = 18, .scale = 2,
           .label = "Valor Mínimo ISS Retido", .displayFormat = "#,##0.00", .rangeMin = 0},
          {.name = "INTEGRARNFSEAPITERC", .type = FieldType::SmallInt, .label = "NFS-e por API de Terceiros",
           .defaultValue = 0, .pickList = "Sim=1;Não=0"},
          {.name = "SISTEMANFSE", .type = FieldType::SmallInt, .label = "Sistema NFS-e",
           .hint = "Código do sistema de NFS-e do município; 0 = não configurado", .defaultValue = 0, .rangeMin = 0,
           .rangeMessage = "Sistema de NFS-e inválido!"},
          {.name = "CODIGOSECUND", .type = FieldType::String, .size = 20, .label = "Código Secundário",
           .hint = "Código do município na tabela própria da prefeitura, quando o sistema de NFS-e o pede"},
      },
      .ordem = "T_T.SIGLAESTADO, T_T.NOMEMUNIC",
  };
  // clang-format on
  return def;
}

// CODIGOMUNICIPIO is the one key the address tables point at: unique across states.
void THiroDMMunicipio::nClientDataSetBeforePost() {
  // The inherited handling comes first, so the general code is assigned after it.
  TnDMClientDataSet::nClientDataSetBeforePost();
  Field& geral = nClientDataSet["CODIGOMUNICIPIO"];
  // A code is drawn just for a row that has none. A new municipality takes the next number, while
  // one already holding 350 keeps 350 on every later edit, so the addresses pointing at it stay
  // valid.
  if (geral.isNull()) geral.setValue(nDMSQLDataSet().PegarProximoCodigo("MUNICIPIO", "CODIGOMUNICIPIO", "", 0, 1));
}

static const ClassRegistrar registro{{
    .name = "THiroDMMunicipio",
    .kind = "DM",
    .create = fabrica<THiroDMMunicipio>,
    .menus = {{.category = SuitePkMenu::Cadastros01_TabelasGerais90,
               .caption = "Municípios",
               .index = 20,
               .modules = {Modulo::Zuli}}},
}};
