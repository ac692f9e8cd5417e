#include "ZuliDCCFGNFSE.h"

#include <platform/registry.h>

using namespace platform;

const RegisterDef& TZuliDCCFGNFSE::Definicao() const {
  static const RegisterDef def{
      .tabela = "CFGNFSE",
      .chave = "CODIGOCFGNFSE",
      .campos =
          {
              {.name = "CODIGOCFGNFSE", .type = FieldType::SmallInt, .label = "Código", .dictionary = "CODIGOCFGNFSE",
               .required = true, .autoIncrement = true},
              {.name = "DESCRICAO", .type = FieldType::String, .size = 100, .label = "Descrição", .required = true},
              {.name = "CONFIGURACOES", .type = FieldType::String, .size = 8000, .label = "Configurações",
               .control = ControlKind::Memo},
              {.name = "TIPOAMBIENTE", .type = FieldType::String, .size = 1, .label = "Tipo Ambiente",
               .required = true, .defaultValue = QStringLiteral("1"), .pickList = "Produção=1;Homologação (Testes)=2"},
              {.name = "SENHA", .type = FieldType::String, .size = 20, .label = "Senha (Somente Araçatuba-SP)",
               .readOnly = true, .enabled = false, .encrypted = true},
          },
      .ordem = "T_T.CODIGOCFGNFSE",
      .cadCons = "TZuliDMCFGNFSE",
  };
  return def;
}

static const ClassRegistrar registro({
    .name = "TZuliDCCFGNFSE",
    .kind = "DC",
    .create = fabrica<TZuliDCCFGNFSE>,
    .menus = {{.category = "00 Cadastros/NFSe", .caption = "Configuração de Sistema NFSe", .modules = {0}},
              {.category = "00 Cadastros\\30 NFSe", .caption = "Configuração de Sistema NFSe", .modules = {7}},
              {.category = "01 Cadastros\\00 Consultas\\30 NFSe", .caption = "Configuração de Sistema NFSe",
               .modules = {2}}},
});
