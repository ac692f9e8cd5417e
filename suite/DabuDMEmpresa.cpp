#include "DabuDMEmpresa.h"
#include "SuitePkMenus.h"

#include <platform/db.h>
#include <platform/error.h>
#include <platform/modules.h>
#include <platform/registry.h>

using namespace platform;

const RegisterDef& TDabuDMEmpresa::Definicao() const {
  // clang-format off
  static const RegisterDef def{
      .tabela = "ESCRITORIO",
      .chave = "CODIGOESCRIT",
      .campos = {
          {.name = "CODIGOESCRIT", .type = FieldType::Integer, .label = "Escritório", .required = true,
           .autoIncrement = true},
          {.name = "NOMEESCRIT", .type = FieldType::String, .size = 100, .label = "Nome", .required = true},
          {.name = "CODIGOEMPRESA", .type = FieldType::Integer, .label = "Empresa", .required = true,
           .link = LinkDef{.lookupClass = "THiroDMEmpresa", .keyFields = "CODIGOEMPRESA"}},
          {.name = "CODIGOESTAB", .type = FieldType::Integer, .label = "Estabelecimento", .required = true,
           .link = LinkDef{.lookupClass = "THiroDMEstab", .keyFields = "CODIGOEMPRESA;CODIGOESTAB",
                           .resultField = "CODIGOESTAB"}},
          {.name = "DATAINICIALFATUSU", .type = FieldType::Date, .label = "Início do Faturamento por Usuário",
           .dictionary = "DICDATA"},
          {.name = "DATAFINALFATUSU", .type = FieldType::Date, .label = "Fim do Faturamento por Usuário",
           .dictionary = "DICDATA"},
          {.name = "CODIGOTRIBMUNICSERVICO", .type = FieldType::String, .size = 20,
           .label = "Tributação Municipal do Serviço"},
          {.name = "CODIGOCFGNFSE", .type = FieldType::Integer, .label = "Configuração NFS-e"},
      },
      .ordem = "T_T.CODIGOESCRIT",
      .cadCons = "TDabuDCEmpresa",
  };
  // clang-format on
  return def;
}

void TDabuDMEmpresa::ValidarDado() {
  TnDMClientDataSet::ValidarDado();
  const Field& inicio = nClientDataSet["DATAINICIALFATUSU"];
  const Field& fim = nClientDataSet["DATAFINALFATUSU"];
  if (!inicio.isNull() && !fim.isNull() && fim.asDate() < inicio.asDate())
    throw EnField("DATAFINALFATUSU", QStringLiteral("A data final do faturamento é anterior à inicial."));
}

// The office is also a finance person under its own code (bank accounts and
// receivables hang on it); a new office gets that row from its establishment.
void TDabuDMEmpresa::nDataSetProviderAfterUpdateRecord(const Delta& delta) {
  TnDMClientDataSet::nDataSetProviderAfterUpdateRecord(delta);
  if (delta.kind() != UpdateKind::Insert) return;
  const QVariant codigo = delta.PegarValorDelta("CODIGOESCRIT");
  auto& sql = nDMSQLDataSet();
  if (sql.PegarTemRegistro("PESSOAFINANCEIRO", "CODIGOPESSOAFIN", "CODIGOPESSOAFIN = ?", {codigo})) return;
  sql.executar(
      "insert into PESSOAFINANCEIRO (CODIGOPESSOAFIN, CODIGOEMPRESA, CODIGOESTAB, NOME, NOMEFANTASIA, TIPOINSCFEDERAL,"
      " INSCFEDERAL, DTCADASTRO, SEQUENCIA)"
      " select ?, ES.CODIGOEMPRESA, ES.CODIGOESTAB, ?, ES.NOMEFANTASIA, coalesce(ES.TIPOINSCR, 2),"
      " coalesce(ES.INSCRFEDERAL, ''), current_date, 0"
      " from ESTAB ES where ES.CODIGOEMPRESA = ? and ES.CODIGOESTAB = ?",
      {codigo, delta.PegarValorDelta("NOMEESCRIT"), delta.PegarValorDelta("CODIGOEMPRESA"),
       delta.PegarValorDelta("CODIGOESTAB")});
}

static const ClassRegistrar registro{{
    .name = "TDabuDMEmpresa",
    .kind = "DM",
    .create = fabrica<TDabuDMEmpresa>,
    .menus = {{.category = SuitePkMenu::Cadastros01_Escritorios10,
               .caption = "Escritórios",
               .index = 10,
               .modules = {Modulo::Zuli}}},
}};
