// A detail register bound to its master by the master's key fields.
#include <platform/register.h>

namespace platform {

void TnDMClientDataSet::LigarAoMestre(TnDMClientDataSet& mestre, const QString& chaves) {
  DmMaster = &mestre;
  FChavesMestre.clear();
  for (const QString& k : chaves.split(QLatin1Char(';'), Qt::SkipEmptyParts)) FChavesMestre << k.trimmed();
  garantirCampos();
  // The key comes from the master's row: the user neither types nor changes it.
  for (const QString& k : FChavesMestre)
    if (Field* f = nClientDataSet.findField(k); f && f->extension<FieldScreen>()) EdReadOnlyFieldControl(*f, true);
}

void TnDMClientDataSet::PreencherChavesMestre() {
  if (!DmMaster || nClientDataSet.state() != DataSetState::Insert) return;
  const Dataset& m = DmMaster->nClientDataSet;
  if (!m.active() || (m.isEmpty() && m.state() == DataSetState::Browse)) return;
  for (const QString& k : FChavesMestre) {
    Field* f = nClientDataSet.findField(k);
    const Field* origem = m.findField(k);
    if (f && origem && !origem->isNull()) f->setValue(origem->value());
  }
}

}  // namespace platform
