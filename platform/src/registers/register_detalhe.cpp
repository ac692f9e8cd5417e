// A detail register bound to its master by the master's key fields.
#include <platform/register.h>
#include <platform/registry.h>
#include <platform/ui_service.h>

namespace platform {

void TnDMClientDataSet::LigarAoMestre(TnDMClientDataSet& mestre, const QString& chaves) {
  FDmMaster = &mestre;
  FChavesMestre.clear();
  for (const QString& k : chaves.split(QLatin1Char(';'), Qt::SkipEmptyParts)) FChavesMestre << k.trimmed();
  garantirCampos();
  // The key comes from the master's row: the user neither types nor changes it.
  for (const QString& k : FChavesMestre)
    if (Field* f = nClientDataSet.findField(CampoDaChaveMestre(k)); f && f->extension<FieldScreen>())
      EdReadOnlyFieldControl(*f, true);
}

void TnDMClientDataSet::PreencherChavesMestre() {
  if (!FDmMaster || nClientDataSet.state() != DataSetState::Insert) return;
  const Dataset& m = FDmMaster->nClientDataSet;
  if (!m.active() || (m.isEmpty() && m.state() == DataSetState::Browse)) return;
  for (const QString& k : FChavesMestre) {
    Field* f = nClientDataSet.findField(CampoDaChaveMestre(k));
    const Field* origem = m.findField(k);
    if (f && origem && !origem->isNull()) f->setValue(origem->value());
  }
}

void TnDMClientDataSet::AddInfoDetalhe(const QString& classe, const QString& chaves, const QString& caption) {
  FDetalhes.push_back({classe, chaves, caption});
}

DataModule* TnDMClientDataSet::CriarDetalhe(int indice, QObject* form) {
  const InfoDetalhe& d = FDetalhes.at(indice);
  DataModule* dm = platform::CriarDetalhe(d.classe, d.chaves, form, instanceName());
  if (auto* reg = dynamic_cast<TnDMClientDataSet*>(dm)) reg->LigarAoMestre(*this, d.chaves);
  return dm;
}

}  // namespace platform
