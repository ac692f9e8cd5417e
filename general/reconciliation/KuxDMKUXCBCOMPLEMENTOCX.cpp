/*
 * Maintains the KUXCBCOMPLEMENTOCX table, whose rows tie a complement code to an accounting
 * history code. Definicao describes the table and its two required key fields to the framework,
 * while ValidarDado checks a row against two other tables before letting it through. The registrar
 * at the end makes the class creatable by name and places it under TnKuxDMKUXCBCOMPLEMENTO.
 */
#include "KuxPkPbMenus.h"
#include "KuxRegrasConciliacao.h"

#include <platform/db.h>
#include <platform/error.h>
#include <platform/finance/texts.h>
#include <platform/modules.h>
#include <platform/registry.h>

using namespace platform;

// The definition is static because callers receive a reference, which has to stay valid after the
// call returns.
const RegisterDef& TnKuxDMKUXCBCOMPLEMENTOCX::Definicao() const {
  // clang-format off
  static const RegisterDef def{
      .tabela = "KUXCBCOMPLEMENTOCX",
      .chave = "CODIGOCOMPLEMENTO;CODIGOHISTCTB",
      .campos = {
          {.name = "CODIGOCOMPLEMENTO", .type = FieldType::SmallInt, .dictionary = "CODIGOCOMPLEMENTO",
           .required = true, .visible = false},
          {.name = "CODIGOHISTCTB", .type = FieldType::SmallInt, .label = "Histórico", .dictionary = "CODIGOHISTCTBKUX",
           .required = true},
      },
      .ordem = "T_T.CODIGOCOMPLEMENTO, T_T.CODIGOHISTCTB",
      .cadCons = "TnKuxDCKUXCBCOMPLEMENTOCX",
  };
  // clang-format on
  return def;
}

void TnKuxDMKUXCBCOMPLEMENTOCX::ValidarDado() {
  TnDMClientDataSet::ValidarDado();
  Dataset& ds = nClientDataSet;
  TnDMSQLDataSet& sql = nDMSQLDataSet();
  // The history needs a row in KUXCBDEFINICAO; the user is pointed to the menu where that row is
  // created.
  if (!sql.PegarTemRegistro(QStringLiteral("KUXCBDEFINICAO"), QStringLiteral("CODIGOHISTCTB"),
                            QStringLiteral("CODIGOHISTCTB = ?"), {ds["CODIGOHISTCTB"].value()}))
    throw Error(
        QStringLiteral("Histórico não está configurado para conciliação.\r\nAcesse o menu: Cadastros \\ "
                       "Conciliação Bancária / Históricos para Conciliação Bancária"));
  const QVariant tipo = sql.PegarValorCampo(QStringLiteral("KUXCBCOMPLEMENTO"), QStringLiteral("TIPOCONCILIACAO"),
                                            QStringLiteral("CODIGOCOMPLEMENTO = ?"), {ds["CODIGOCOMPLEMENTO"].value()});
  // A complement of type 2 takes no cash link. The history is blanked before the refusal, so the
  // rejected code does not linger in the row; a null type converts to 0 and passes.
  if (tipo.toInt() == 2) {
    ds["CODIGOHISTCTB"].clear();
    throw Error(kux::TKuxMensagens::TipoLancamentoNaoPossuiCaixa());
  }
}

static const ClassRegistrar registro{{
    .name = "TnKuxDMKUXCBCOMPLEMENTOCX",
    .kind = "DM",
    .create = fabrica<TnKuxDMKUXCBCOMPLEMENTOCX>,
    .menus = {{.category = KuxPkPbMenu::Cadastros01_ConciliacaoBancaria50,
               .caption = "Ligação Caixa",
               .index = 30,
               .criarMenu = false,
               .controlaDireito = false,
               .modules = {Modulo::Zuli, Modulo::nKux}}},
    .dono = "TnKuxDMKUXCBCOMPLEMENTO",
}};
