#include "KuxDMCfgClassificacao.h"

#include <platform/classification.h>
#include <platform/db.h>
#include <platform/messages.h>

using namespace platform;

static QString mascara(int n) { return QStringLiteral("MASCGRUPO%1").arg(n); }

void TnKuxDMCfgClassificacao::nClientDataSetNewRecord() {
  TnDMClientDataSet::nClientDataSetNewRecord();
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
  if (!campo) configurarMascaras();
}

void TnKuxDMCfgClassificacao::configurarMascaras() {
  if (!nClientDataSet.active()) return;
  for (int i = 0; i < nClientDataSet.fieldCount(); ++i) EdEnabledField(nClientDataSet.field(i), true);
  if (GetFormInsercao() || nClientDataSet.isEmpty() || nClientDataSet.field(ChavePrimaria()).isNull()) return;
  for (int n = 1; n <= 9; ++n) {
    const bool temRaiz = nDMSQLDataSet().PegarTemRegistro(TabelaRaizes(), CampoRaizes(),
                                                          CampoRaizes() + QStringLiteral(" = ?"), {QString::number(n)});
    EdEnabledField(nClientDataSet.field(mascara(n)), !temRaiz);
  }
}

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
    if (!m.startsWith(QLatin1String("9.")))
      throw EnField(mascara(n), Vdconsts::text("SekoSValidarPrimDigClassificacao", QString::number(n)));
    if (!ValidarMascaraPlanoContas(m))
      throw EnField(mascara(n), Vdconsts::text("SekoSFormatoMascGrupoInvalido", QString::number(n)));
  }
}
