/*
 * Builds and guards a one-row configuration that gives each of nine groups a mask, a nature and,
 * if the derived class wants it, a type. Derived classes pass the table's particulars to Tabela
 * and name, through virtual methods, the plan whose root rows lock a mask. During insertion, group
 * 1's mask serves as the model for the others. ValidarDado accepts the record only if all nine
 * masks pass.
 */
#include "KuxDMCfgClassificacao.h"

#include <platform/classification.h>
#include <platform/db.h>
#include <platform/messages.h>

using namespace platform;

static QString mascara(int n) { return QStringLiteral("MASCGRUPO%1").arg(n); }

RegisterDef TnKuxDMCfgClassificacao::Tabela(const Forma& forma) {
  const QString chave = QString::fromLatin1(forma.chave);
  std::vector<ColumnDef> c{
      {.name = chave, .type = FieldType::FixedString, .size = 1, .required = true, .visible = false}};
  for (int n = 1; n <= 9; ++n) {
    const QString g = QString::number(n);
    c.push_back({.name = "MASCGRUPO" + g,
                 .size = 30,
                 .label = "Classificação do Grupo nr. " + g,
                 .hint = "Máscara do grupo número " + g,
                 .required = true,
                 .validChars = ".9"});
    c.push_back({.name = "NATURGRUPO" + g,
                 .type = FieldType::SmallInt,
                 .label = QString::fromUtf8(forma.rotuloNatureza).arg(g),
                 .hint = QString::fromUtf8(forma.dicaNatureza).arg(g),
                 .required = true,
                 .defaultValue = forma.naturezaPadrao,
                 .pickList = "Devedor=1;Credor=-1",
                 .control = ControlKind::Combo});
    if (!forma.tipoGrupo) continue;
    c.push_back({.name = "TIPOGRUPO" + g,
                 .type = FieldType::SmallInt,
                 .label = "Tipo do Grupo nr. " + g,
                 .hint = "Tipo do grupo número " + g + " (Ativo/Passivo/Demonstrativo)",
                 .required = true,
                 .pickList = "Ativo=1;Passivo=2;Demonstrativo=3",
                 .control = ControlKind::Combo});
  }
  return {.tabela = forma.tabela, .chave = forma.chave, .campos = std::move(c), .ordem = "T_T." + chave};
}

void TnKuxDMCfgClassificacao::nClientDataSetNewRecord() {
  TnDMClientDataSet::nClientDataSetNewRecord();
  // The table holds a single row, so its key is a constant and not a sequence.
  nClientDataSet.field(ChavePrimaria()).setValue(QStringLiteral("1"));
}

// The table has one row and the form no insert button: an empty table opens
// with that row being inserted.
void TnKuxDMCfgClassificacao::nClientDataSetAfterOpen() {
  TnDMClientDataSet::nClientDataSetAfterOpen();
  if (nClientDataSet.isEmpty()) nClientDataSet.append();
}

void TnKuxDMCfgClassificacao::ConfigurarTabela(Field* campo) {
  TnDMClientDataSet::ConfigurarTabela(campo);
  SetAutoInsert(false);
  AcoesForm().setEnabled(TnActBtnForm::Inserir, false);
  AcoesForm().setEnabled(TnActBtnForm::Excluir, false);
  configurarMascaras();
}

void TnKuxDMCfgClassificacao::ConfigurarCampo(Field* campo) {
  TnDMClientDataSet::ConfigurarCampo(campo);
  // A null field stands for the whole record; a change to one field leaves the locks as they are,
  // which spares nine queries.
  if (!campo) configurarMascaras();
}

void TnKuxDMCfgClassificacao::configurarMascaras() {
  if (!nClientDataSet.active()) return;
  // Everything is enabled first, so a lock left by an earlier pass does not survive the early
  // return below or the removal of a root row.
  for (int i = 0; i < nClientDataSet.fieldCount(); ++i) EdEnabledField(nClientDataSet.field(i), true);
  if (GetFormInsercao() || nClientDataSet.isEmpty() || nClientDataSet.field(ChavePrimaria()).isNull()) return;
  for (int n = 1; n <= 9; ++n) {
    // A root row is one whose classification is the bare digit, such as "3" for group 3. Once it
    // exists the group is in use, and a new mask could disagree with classifications already
    // stored.
    const bool temRaiz = nDMSQLDataSet().PegarTemRegistro(TabelaRaizes(), CampoRaizes(),
                                                          CampoRaizes() + QStringLiteral(" = ?"), {QString::number(n)});
    EdEnabledField(nClientDataSet.field(mascara(n)), !temRaiz);
  }
}

// Works during insertion only, so a saved configuration is not overwritten. Natures alternate: odd
// groups get 1 (Devedor) and even ones -1 (Credor). Types run 1, 2 and then 3 for groups 3 to 9.
// Leaving the field again overwrites what was typed in the other groups.
void TnKuxDMCfgClassificacao::nClientDataSetMASCGRUPO1DefIntExit() {
  if (!GetFormInsercao()) return;
  const QString grupo1 = nClientDataSet.field(mascara(1)).asString();
  for (int n = 1; n <= 9; ++n) {
    if (n > 1) nClientDataSet.field(mascara(n)).setValue(grupo1);
    if (n > 1 || PreencherNaturezaGrupo1())
      nClientDataSet.field(QStringLiteral("NATURGRUPO%1").arg(n)).setValue(n % 2 == 1 ? 1 : -1);
    if (TemTipoGrupo()) nClientDataSet.field(QStringLiteral("TIPOGRUPO%1").arg(n)).setValue(n <= 2 ? n : 3);
  }
}

void TnKuxDMCfgClassificacao::ValidarDado() {
  TnDMClientDataSet::ValidarDado();
  for (int n = 1; n <= 9; ++n) {
    const QString m = nClientDataSet.field(mascara(n)).asString().trimmed();
    // This test comes first to give the wrong first digit its own message: "99.9" fails here,
    // while "9.99" goes on to the general format check.
    if (!m.startsWith(QLatin1String("9.")))
      throw EnField(mascara(n), Vdconsts::text("SekoSValidarPrimDigClassificacao", QString::number(n)));
    if (!ValidarMascaraPlanoContas(m))
      throw EnField(mascara(n), Vdconsts::text("SekoSFormatoMascGrupoInvalido", QString::number(n)));
  }
}
