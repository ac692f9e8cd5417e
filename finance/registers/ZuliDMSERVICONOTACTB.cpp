#include "ZuliDMSERVICONOTACTB.h"
#include "ZuliPkMenus.h"

#include <platform/modules.h>
#include <platform/registry.h>

using namespace platform;

TZuliDMSERVICONOTACTB::TZuliDMSERVICONOTACTB(QObject* parent) : TnDMClientDataSet(parent) {}

const RegisterDef& TZuliDMSERVICONOTACTB::Definicao() const {
  // clang-format off
  static const RegisterDef def{
      .tabela = "SERVICONOTACTB",
      .chave = "CODIGOESCRIT;NUMERONS;SERIENS;KUXCHAVELCTOCTB",
      .campos =
          {
              {.name = "CODIGOESCRIT",
               .type = FieldType::SmallInt,
               .dictionary = "CODIGOESCRIT",
               .required = true,
               .readOnly = true},
              {.name = "SERIENS",
               .type = FieldType::String,
               .size = 4,
               .label = "Série",
               .required = true,
               .readOnly = true},
              {.name = "NUMERONS", .type = FieldType::Integer, .label = "Número", .required = true, .readOnly = true},
              {.name = "KUXCHAVELCTOCTB",
               .type = FieldType::Integer,
               .label = "Lançamento Contábil",
               .required = true,
               .readOnly = true,
               .maxLength = 9},
          },
      .ordem = "T_T.CODIGOESCRIT, T_T.NUMERONS, T_T.SERIENS, T_T.KUXCHAVELCTOCTB",
  };
  // clang-format on
  return def;
}

static const ClassRegistrar registro(ClasseOculta("TZuliDMSERVICONOTACTB", "DM", fabrica<TZuliDMSERVICONOTACTB>,
                                                  {.category = ZuliPkMenu::Movimentos02_Raiz,
                                                   .caption = "Prévia Lançamento Contábil",
                                                   .index = 0,
                                                   .modules = {Modulo::Zuli}},
                                                  "TZuliDMServicoNota"));
