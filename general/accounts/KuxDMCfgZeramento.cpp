/*
 * Defines the record that configures the zeroing of result accounts and keeps two rules on it. A
 * group's flag may be set only if the chart configuration gives that group type 3, and the four
 * fields of the automatic entry are open and required only while GERALCTOAUTO is on.
 * ConfigurarCampo applies the rules to the form's fields. ConfigurarAutoValor applies them again
 * while a record is inserted or edited, and there it also resets the flags of the other groups.
 */
#include "KuxDMCfgZeramento.h"
#include "KuxPkPbMenus.h"

#include <platform/db.h>
#include <platform/modules.h>
#include <platform/registry.h>

using namespace platform;

namespace {

// These names must match the columns built in colunas, where the same four are declared optional;
// RegraLancamentoAutomatico switches them as one set.
const char* const CamposAutomatico[] = {"CODIGOCONTALUCRO", "CODIGOHISTCONLUCRO", "CODIGOCONTAPREJU",
                                        "CODIGOHISTCONPREJU"};

// The field is its own lookup key: its value is matched with CODIGOCONTA in the chart lookup.
// Without a group the caption stays empty.
ColumnDef conta(const char* nome, const char* rotulo, const char* dica, bool obrigatorio, const char* grupo = nullptr) {
  return {.name = nome,
          .type = FieldType::Integer,
          .label = QString::fromUtf8(rotulo),
          .hint = QString::fromUtf8(dica),
          .dictionary = "CODIGOCONTA",
          .required = obrigatorio,
          .link = LinkDef{.lookupClass = "TnKuxDCKUXCONTA", .keyFields = nome, .resultField = "CODIGOCONTA"},
          .groupCaption = grupo ? QString::fromUtf8(grupo) : QString()};
}

// Differs from conta in holding a SmallInt and having no lookup link.
ColumnDef historico(const char* nome, const char* rotulo, const char* dica, bool obrigatorio,
                    const char* grupo = nullptr) {
  return {.name = nome,
          .type = FieldType::SmallInt,
          .label = QString::fromUtf8(rotulo),
          .hint = QString::fromUtf8(dica),
          .required = obrigatorio,
          .groupCaption = grupo ? QString::fromUtf8(grupo) : QString()};
}

// The two bracketed tags are added to each hint here, so callers pass only the part that differs.
ColumnDef complemento(const char* nome, const char* rotulo, const char* dica) {
  return {
      .name = nome,
      .size = 300,
      .label = QString::fromUtf8(rotulo),
      .hint = QString::fromUtf8(dica) + QStringLiteral(" (Nome da Conta [NOMCON], Classificação da Conta [CLACON])"),
      .control = ControlKind::History};
}

std::vector<ColumnDef> colunas() {
  std::vector<ColumnDef> c{
      {.name = "CODIGOZERAMENTO",
       .type = FieldType::SmallInt,
       .required = true,
       .visible = false,
       .autoIncrement = true},
      conta("CODIGOCONTACONPART", "Conta de Contrapartida",
            "Informe o código da conta que servirá como contrapartida para os lançamentos de zeramento.", true),
      historico("CODIGOHISTCONPART", "Histórico para Contrapartida", "Informe o código do histórico para contrapartida",
                true),
      complemento("COMPLHISTCONPART", "Complemento para Contrapartida", "Informe o complemento para a contrapartida"),
      historico("CODIGOHISTCONREST", "Histórico para Conta Resultado",
                "Informe o código do histórico para conta de resultado", true),
      complemento("COMPLHISTCONREST", "Complemento para Conta Resultado",
                  "Informe o complemento para a conta de resultado"),
  };
  // Flags are one-character text, not numbers, and start at "0", so a new record zeroes no group
  // until the user chooses one.
  for (int n = 1; n <= 9; ++n)
    c.push_back({.name = QStringLiteral("ZERAGRUPO%1").arg(n),
                 .type = FieldType::FixedString,
                 .size = 1,
                 .label = QStringLiteral("Zerar Grupo %1").arg(n),
                 .dictionary = "DICSIMNAO",
                 .required = true,
                 .defaultValue = "0"});
  c.push_back({.name = "GERALCTOAUTO",
               .type = FieldType::FixedString,
               .size = 1,
               .label = "Gerar Lançamento Automático",
               .hint = "Gerar Lançamento Automático",
               .required = true,
               .defaultValue = "0",
               .pickList = "Sim=1;Não=0",
               .control = ControlKind::Combo,
               .groupCaption = "Lançamento Automático"});
  // This field and the three after it are not required here, because they may stay empty while
  // GERALCTOAUTO is "0", its default.
  c.push_back(conta("CODIGOCONTALUCRO", "Conta de Lucro",
                    "Informe o código da conta de lucro para os lançamentos de zeramento.", false,
                    "Lançamento Automático"));
  c.push_back(historico("CODIGOHISTCONLUCRO", "Histórico para lucro", "Informe o código do histórico para lucro", false,
                        "Lançamento Automático"));
  c.push_back(conta("CODIGOCONTAPREJU", "Conta de Prejuízo",
                    "Informe o código da conta de prejuízo para os lançamentos de zeramento.", false,
                    "Lançamento Automático"));
  c.push_back(historico("CODIGOHISTCONPREJU", "Histórico para Prejuízo", "Informe o código do histórico para prejuízo",
                        false, "Lançamento Automático"));
  return c;
}

}  // namespace

const RegisterDef& TnKuxDMCfgZeramento::Tabela() {
  // clang-format off
  static const RegisterDef def{
      .tabela = "KUXCFGZERAMENTO",
      .chave = "CODIGOZERAMENTO",
      .campos = colunas(),
      .ordem = "T_T.CODIGOZERAMENTO",
  };
  // clang-format on
  return def;
}

// The range check also keeps the built column name valid: 0 or 10 returns 3 without a query for a
// TIPOGRUPO column that the nine groups do not have. The condition "1 = 1" takes the
// configuration's row without knowing its key.
int TnKuxDMCfgZeramento::TipoGrupo(int grupo) {
  if (grupo < 1 || grupo > 9) return 3;
  const QVariant tipo = nDMSQLDataSet().PegarValorCampo(
      QStringLiteral("KUXCFGCONTA"), QStringLiteral("TIPOGRUPO%1").arg(grupo), QStringLiteral("1 = 1"), {});
  // A stored 1 or 2 closes the group to zeroing; a null falls back to 3, which leaves it open.
  return tipo.isNull() ? 3 : tipo.toInt();
}

void TnKuxDMCfgZeramento::DepoisConfigurar(QObject* form) {
  TnDMClientDataSet::DepoisConfigurar(form);
  // One record, edited in place: a new one only while the table has none.
  ConfigurarActionForm({TnActBtnForm::Excluir}, false);
  if (nDMSQLDataSet().PegarTemRegistro(QStringLiteral("KUXCFGZERAMENTO"), QStringLiteral("CODIGOZERAMENTO"),
                                       QStringLiteral("1 = 1")))
    ConfigurarActionForm({TnActBtnForm::Inserir}, false);
  // The null field applies both rules at once, so that the form starts with its fields in the
  // right state if the data set is already open.
  ConfigurarCampo(nullptr);
}

void TnKuxDMCfgZeramento::ConfigurarCampo(Field* campo) {
  TnDMClientDataSet::ConfigurarCampo(campo);
  if (!nClientDataSet.active()) return;
  // The group flags depend on the chart configuration and not on a field of this record, so they
  // are set only in the full pass, at one query per group.
  if (!campo)
    for (int n = 1; n <= 9; ++n)
      EdEnabledField(nClientDataSet[QStringLiteral("ZERAGRUPO%1").arg(n)], TipoGrupo(n) == 3);
  if (!campo || campo->name().compare(QLatin1String("GERALCTOAUTO"), Qt::CaseInsensitive) == 0)
    RegraLancamentoAutomatico();
}

// An empty value and "0" both mean off, and other text means on. Turning it off does not clear the
// accounts and histories already entered.
void TnKuxDMCfgZeramento::RegraLancamentoAutomatico() {
  const QString g = nClientDataSet["GERALCTOAUTO"].asString().trimmed();
  const bool automatico = !g.isEmpty() && g != QLatin1String("0");
  for (const char* c : CamposAutomatico) {
    // Enabled and required change together: a field that was required but disabled would demand a
    // value the user could not enter.
    EdEnabledField(nClientDataSet[c], automatico);
    EdRequiredField(nClientDataSet[c], automatico);
  }
}

void TnKuxDMCfgZeramento::ConfigurarAutoValor(Field* campo) {
  TnDMClientDataSet::ConfigurarAutoValor(campo);
  // Runs only in the full pass and only while the record is being inserted or edited, since the
  // lines below write to its fields.
  if (campo || !(GetFormInsercao() || nClientDataSet.state() == DataSetState::Edit)) return;
  // Assets and liabilities are never zeroed, whatever a file says.
  for (int n = 1; n <= 9; ++n)
    if (TipoGrupo(n) != 3) nClientDataSet[QStringLiteral("ZERAGRUPO%1").arg(n)].setValue(QStringLiteral("0"));
  // Recomputes the required marks from the current value of GERALCTOAUTO, however that value was
  // entered.
  RegraLancamentoAutomatico();
}

static const ClassRegistrar registro({
    .name = "TnKuxDMCfgZeramento",
    .kind = "DM",
    .create = fabrica<TnKuxDMCfgZeramento>,
    .menus = {{.category = KuxPkPbMenu::Utilitarios05_Zeramento03,
               .caption = "Configuração dos Zeramentos Contábeis",
               .index = 5,
               .modules = {Modulo::Zuli, Modulo::nKux}}},
});
