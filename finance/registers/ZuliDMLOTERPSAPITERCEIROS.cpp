#include "ZuliDMLOTERPSAPITERCEIROS.h"
#include "ZuliPkMenus.h"

#include <platform/modules.h>
#include <platform/registry.h>

using namespace platform;

TZuliDMLOTERPSAPITERCEIROS::TZuliDMLOTERPSAPITERCEIROS(QObject* parent) : TnDMClientDataSet(parent) {}

const RegisterDef& TZuliDMLOTERPSAPITERCEIROS::Tabela() {
  // clang-format off
  static const RegisterDef def{
      .tabela = "LOTERPSAPITERCEIROS",
      .chave = "CODIGOESCRIT;NUMEROLOTERPS;SERIENS;NUMERONS",
      .campos =
          {
              {.name = "CODIGOESCRIT",
               .type = FieldType::Integer,
               .hint = "Informe o código do Escritório",
               .dictionary = "CODIGOESCRIT",
               .required = true,
               .visible = false,
               .link = LinkDef{.lookupClass = "DabuDCEscritorio",
                               .keyFields = "CODIGOESCRIT",
                               .resultField = "CODIGOESCRIT",
                               .opensRegister = true}},
              {.name = "NUMEROLOTERPS", .type = FieldType::Integer, .label = "Lote RPS", .required = true},
              {.name = "SERIENS",
               .type = FieldType::String,
               .size = 4,
               .label = "Série",
               .hint = "Série da nota de serviço",
               .required = true,
               .editMask = ">",
               .link = LinkDef{.lookupClass = "ZuliDCServicoNota",
                               .keyFields = "CODIGOESCRIT;SERIENS",
                               .resultField = "SERIENS",
                               .opensRegister = true}},
              {.name = "NUMERONS",
               .type = FieldType::Integer,
               .label = "Número",
               .hint = "Número da nota de serviço",
               .required = true},
              {.name = "ID", .type = FieldType::Integer, .label = "Id"},
              {.name = "IDTOTAL", .type = FieldType::Integer, .label = "Id Total", .required = true},
              {.name = "IDNOTATERCEIROS", .type = FieldType::String, .size = 100, .label = "Id do Documento"},
          },
      .ordem = "T_T.CODIGOESCRIT, T_T.NUMEROLOTERPS, T_T.SERIENS, T_T.NUMERONS",
      .cadCons = "TZuliDCLOTERPSAPITERCEIROS",
  };
  // clang-format on
  return def;
}

const RegisterDef& TZuliDMLOTERPSAPITERCEIROS::Definicao() const { return Tabela(); }

static const ClassRegistrar registro(ClasseOculta("TZuliDMLOTERPSAPITERCEIROS", "DM",
                                                  fabrica<TZuliDMLOTERPSAPITERCEIROS>,
                                                  {.category = ZuliPkMenu::Cadastros01,
                                                   .caption = "RPSs de Lotes Emitidos Via API de Terceiros",
                                                   .index = 0,
                                                   .modules = {Modulo::Zuli}},
                                                  "TZuliDMServicoNota"));
