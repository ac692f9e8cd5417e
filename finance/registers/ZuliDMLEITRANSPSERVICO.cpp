#include "ZuliDMLEITRANSPSERVICO.h"
#include "ZuliPkMenus.h"

#include <platform/modules.h>
#include <platform/registry.h>

using namespace platform;

TZuliDMLEITRANSPSERVICO::TZuliDMLEITRANSPSERVICO(QObject* parent) : TnDMClientDataSet(parent) {
  AddInfoDetalhe(QStringLiteral("TZuliDMLeiTranspServicoAliquota"), QStringLiteral("CodigoServicoIbpt"),
                 QStringLiteral("Índices (%) IBPT-Lei Transparência"));
}

const RegisterDef& TZuliDMLEITRANSPSERVICO::Definicao() const {
  // clang-format off
  static const RegisterDef def{
      .tabela = "LEITRANSPSERVICO",
      .chave = "CODIGOSERVICOIBPT",
      .campos =
          {
              {.name = "CODIGOSERVICOIBPT",
               .type = FieldType::Integer,
               .label = "Serviço IBPT",
               .dictionary = "CODIGOSERVICOIBPT",
               .required = true,
               .maxLength = 9},
              {.name = "DESCRSERVICOIBPT",
               .type = FieldType::String,
               .size = 500,
               .label = "Descrição",
               .required = true},
              {.name = "TIPOSERVICOIBPT",
               .type = FieldType::SmallInt,
               .label = "Tipo",
               .dictionary = "TIPOSERVICOIBPT",
               .required = true},
          },
      .ordem = "T_T.CODIGOSERVICOIBPT",
      .cadCons = "TZuliDCLEITRANSPSERVICO",
  };
  // clang-format on
  return def;
}

void TZuliDMLEITRANSPSERVICO::DepoisConfigurar(QObject* form) {
  TnDMClientDataSet::DepoisConfigurar(form);
  SetAutoInsert(false);
}

static const ClassRegistrar registro({
    .name = "TZuliDMLEITRANSPSERVICO",
    .kind = "DM",
    .create = fabrica<TZuliDMLEITRANSPSERVICO>,
    .menus = {{.category = ZuliPkMenu::Cadastros02_Servicos35,
               .caption = "Índices (%) IBPT-Lei Transparência",
               .index = 40,
               .modules = {Modulo::Zuli}}},
});
