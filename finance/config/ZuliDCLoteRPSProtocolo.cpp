#include "ZuliDCLoteRPSProtocolo.h"
#include "ZuliPkMenus.h"

#include <platform/modules.h>
#include <platform/registry.h>

using namespace platform;

const RegisterDef& TZuliDCLoteRPSProtocolo::Definicao() const {
  // clang-format off
  static const RegisterDef def{
      .tabela = "LOTERPSPROTOCOLO",
      .chave = "CODIGOESCRIT;NUMEROLOTERPS",
      .campos =
          {
              {.name = "CODIGOESCRIT", .type = FieldType::SmallInt, .dictionary = "CODIGOESCRIT", .required = true},
              {.name = "NUMEROLOTERPS", .type = FieldType::Integer, .label = "Nº Lote RPS", .required = true,
               .rangeMin = 0, .rangeMax = 999999999},
              {.name = "PROTOCOLORECEB", .type = FieldType::String, .size = 50, .label = "Protocolo Recebimento",
               .required = true},
              {.name = "DATAEMISSAO", .type = FieldType::DateTime, .label = "Data Emissão", .required = true,
               .displayFormat = "dd/MM/yyyy hh:mm"},
              {.name = "STATUS", .type = FieldType::FixedString, .size = 1, .label = "Status do Lote",
               .required = true,
               .pickList = "Não Recebido=1;Não Processado=2;Processado com Erro=3;Processado com Sucesso=4"},
              {.name = "SERIERPSORIGINAL", .type = FieldType::String, .size = 4, .label = "Série Original"},
              {.name = "NUMERONSINICIO", .type = FieldType::Integer, .label = "Nº RPS Inicial"},
              {.name = "NUMERONSFIM", .type = FieldType::Integer, .label = "Nº RPS Final"},
          },
      .ordem = "T_T.CODIGOESCRIT, T_T.NUMEROLOTERPS",
  };
  // clang-format on
  return def;
}

static const ClassRegistrar registro({
    .name = "TZuliDCLoteRPSProtocolo",
    .kind = "DC",
    .create = fabrica<TZuliDCLoteRPSProtocolo>,
    .menus = {{.category = ZuliPkMenu::Movimentos00_Faturamento00,
               .caption = "Protocolo de Recebimento de Lote RPS",
               .criarMenu = false,
               .modules = {Modulo::Zuli}}},
});
