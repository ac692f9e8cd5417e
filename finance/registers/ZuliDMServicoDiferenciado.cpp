#include "ZuliDMServicoDiferenciado.h"
#include "ZuliColunas.h"
#include "ZuliPkMenus.h"

#include <platform/modules.h>
#include <platform/registry.h>

using namespace platform;

const RegisterDef& TZuliDMServicoDiferenciado::Tabela() {
  // clang-format off
  static const RegisterDef def{
      .tabela = "SERVICODIFERENCIADO",
      .chave = "CODIGOCLIENTE;CODIGOSERVICOESCRIT",
      .campos =
          {
              {.name = "CODIGOCLIENTE", .type = FieldType::Integer, .label = "Cliente", .dictionary = "CODIGOCLIENTE",
               .required = true,
               .link = LinkDef{.lookupClass = "TZuliDCCliente", .keyFields = "CODIGOCLIENTE", .showDescription = true},
               .maxLength = 9},
              zuli::coluna::ServicoEscrit(true),
              {.name = "VALORSERVICODIFEREN", .type = FieldType::Decimal, .precision = 18, .scale = 6, .label = "Valor",
               .hint = "Valor do Serviço", .required = true, .defaultValue = QStringLiteral("0"),
               .displayFormat = "#,##0.00"},
              {.name = "VALORANTERIORDIFEREN", .type = FieldType::Decimal, .precision = 18, .scale = 6,
               .label = "Valor anterior", .hint = "Valor anterior do Serviço", .defaultValue = QStringLiteral("0"),
               .enabled = false, .displayFormat = "#,##0.00"},
          },
      .ordem = "T_T.CODIGOCLIENTE, T_T.CODIGOSERVICOESCRIT",
      .cadCons = "TZuliDCServicoDiferenciado",
      .relatorios = {"ZuliRRServicoDiferenciado"},
  };
  // clang-format on
  return def;
}

const RegisterDef& TZuliDMServicoDiferenciado::Definicao() const { return Tabela(); }

void TZuliDMServicoDiferenciado::ConfigurarCampo(Field* campo) {
  TnDMClientDataSet::ConfigurarCampo(campo);
  EdEnabledField(nClientDataSet["VALORANTERIORDIFEREN"], false);
}

static const ClassRegistrar registro({
    .name = "TZuliDMServicoDiferenciado",
    .kind = "DM",
    .create = fabrica<TZuliDMServicoDiferenciado>,
    .menus = {{.category = ZuliPkMenu::Cadastros01_Clientes20,
               .caption = "Serviços Diferenciados",
               .index = 31,
               .imageIndex = 0,
               .criarMenu = false,
               .modules = {Modulo::Zuli}}},
});
