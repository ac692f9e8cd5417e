/*
 * Keeps a classified plan's dataset in step with nClassification, the structure that checks its
 * codes. Opening the dataset configures and activates the structure, and closing it deactivates
 * it. Posts and deletes are checked against it beforehand and recorded in it afterwards, and then
 * the observers are told. Derived classes supply the field names, the configuration table and the
 * subject.
 */
#include "KuxDMPlanoClassificado.h"

#include "KuxMascarasGrupo.h"

#include <platform/error.h>

using namespace platform;

TnKuxDMPlanoClassificado::TnKuxDMPlanoClassificado(QObject* parent) : TnDMClientDataSet(parent) {
  nClientDataSet.events.AfterClose.connect([this](Dataset&) { nClassification.Desativar(); });
}

void TnKuxDMPlanoClassificado::CarregarMascaras() { FMascaras = TnKuxMascarasGrupo::Carregar(TabelaConfiguracao()); }

QString TnKuxDMPlanoClassificado::PegarMascaraGrupo(const QString& classificacao) {
  // Masks are loaded again on each call, so a changed configuration takes effect without reopening
  // the dataset.
  CarregarMascaras();
  return TnKuxMascarasGrupo::MascaraDoGrupo(FMascaras, classificacao);
}

static bool teclaDeClassificacao(int tecla) {
  return (tecla >= 48 && tecla <= 57) || (tecla >= 96 && tecla <= 105) || tecla == 110 || tecla == 188 ||
         tecla == 190 || tecla == 194;
}

QString TnKuxDMPlanoClassificado::ClassifContaDoKeyUp(int tecla, const QString& texto) {
  if (!teclaDeClassificacao(tecla)) return texto;
  return ControlarDigitoClassificacao(tecla, texto, PegarMascaraGrupo(texto));
}

void TnKuxDMPlanoClassificado::nClientDataSetAfterOpen() {
  Field& classif = nClientDataSet.field(CampoClassificacao());
  // A handler that is already set is kept. Without a mask for the group, the text is stored as
  // typed.
  if (!classif.onSetText)
    classif.onSetText = [this](Field& f, const QString& texto) {
      const QString m = PegarMascaraGrupo(texto);
      f.setValue(m.isEmpty() ? texto : FormatarClassificacao(m, texto));
    };
  // The structure has to be configured before Ativar loads it.
  ConfigurarClassification();
  nClassification.Ativar(nDataSetProvider.conexao());
  TnDMClientDataSet::nClientDataSetAfterOpen();
}

void TnKuxDMPlanoClassificado::Refresh() {
  TnDMClientDataSet::Refresh();
  if (nClientDataSet.active()) nClassification.Refresh(nDataSetProvider.conexao());
}

TnClassificationType TnKuxDMPlanoClassificado::tipoAtual() const {
  return nClientDataSet.field(CampoTipo()).asInteger() == 2 ? TnClassificationType::ctAnalitica
                                                            : TnClassificationType::ctTitulo;
}

QString TnKuxDMPlanoClassificado::chaveAtual() const { return nClientDataSet.field(ChavePrimaria()).asString(); }

void TnKuxDMPlanoClassificado::nClientDataSetBeforePost() {
  TnDMClientDataSet::nClientDataSetBeforePost();
  const QString classif = nClientDataSet.field(CampoClassificacao()).asString();
  try {
    if (GetFormInsercao())
      nClassification.CheckInsert(classif, tipoAtual(), chaveAtual());
    else if (nClientDataSet.state() == DataSetState::Edit)
      nClassification.CheckUpdate(classif, tipoAtual(), chaveAtual());
  } catch (const EnField&) {
    // A field error already names its field, so it passes unchanged; other errors are tied to the
    // classification field below.
    throw;
  } catch (const Error& e) {
    throw EnField(CampoClassificacao(), e.mensagem());
  }
}

void TnKuxDMPlanoClassificado::nClientDataSetAfterPost() {
  nClassification.Adicionar(nClientDataSet.field(CampoClassificacao()).asString(), chaveAtual(), tipoAtual());
  NotificarObservadores();
  TnDMClientDataSet::nClientDataSetAfterPost();
}

void TnKuxDMPlanoClassificado::nClientDataSetBeforeDelete() {
  TnDMClientDataSet::nClientDataSetBeforeDelete();
  // The key is kept because the row is no longer current when nClientDataSetAfterDelete needs it.
  FChaveExcluida = chaveAtual();
  try {
    nClassification.CheckDelete(FChaveExcluida);
  } catch (const Error& e) {
    throw EnField(CampoClassificacao(), e.mensagem());
  }
}

void TnKuxDMPlanoClassificado::nClientDataSetAfterDelete() {
  nClassification.SincroDeletar(FChaveExcluida);
  NotificarObservadores();
  TnDMClientDataSet::nClientDataSetAfterDelete();
}

void TnKuxDMPlanoClassificado::NotificarObservadores() {
  // A plan without a subject notifies nobody. The platform:: prefix is needed because this
  // method's name hides the free function.
  if (FSujeito) platform::NotificarObservadores(*FSujeito);
}
