/*
 * Describes the link table between a receivable and its accounting entries, and registers the
 * class that shows it. The columns are the key and nothing else, so a row says just that the two
 * belong together.
 */
#include "ZuliDMCONTARECEBERCTB.h"
#include "ZuliPkMenus.h"

#include <platform/modules.h>
#include <platform/registry.h>

using namespace platform;

TZuliDMCONTARECEBERCTB::TZuliDMCONTARECEBERCTB(QObject* parent) : TnDMClientDataSet(parent) {}

// With the entry's number in the key, one document can have several entries. All three fields are
// required and read-only, so they are not meant to be typed in by the user. NUMERODCTOCR is text,
// so documents "007" and "7" are different keys.
const RegisterDef& TZuliDMCONTARECEBERCTB::Definicao() const {
  // clang-format off
  static const RegisterDef def{
      .tabela = "CONTARECEBERCTB",
      .chave = "CODIGOESCRIT;NUMERODCTOCR;KUXCHAVELCTOCTB",
      .campos =
          {
              {.name = "CODIGOESCRIT",
               .type = FieldType::SmallInt,
               .dictionary = "CODIGOESCRIT",
               .required = true,
               .readOnly = true},
              {.name = "NUMERODCTOCR",
               .type = FieldType::String,
               .size = 15,
               .label = "Documento",
               .required = true,
               .readOnly = true},
              {.name = "KUXCHAVELCTOCTB",
               .type = FieldType::Integer,
               .label = "Lançamento Contábil",
               .required = true,
               .readOnly = true,
               .maxLength = 9},
          },
      .ordem = "T_T.CODIGOESCRIT, T_T.NUMERODCTOCR, T_T.KUXCHAVELCTOCTB",
  };
  // clang-format on
  return def;
}

static const ClassRegistrar registro(ClasseOculta("TZuliDMCONTARECEBERCTB", "DM", fabrica<TZuliDMCONTARECEBERCTB>,
                                                  {.category = ZuliPkMenu::Movimentos02_Raiz,
                                                   .caption = "Prévia Lançamento Contábil",
                                                   .index = 0,
                                                   .modules = {Modulo::Zuli}},
                                                  "TZuliDMContaReceber"));
