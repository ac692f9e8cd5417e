#include <platform/lookup.h>

namespace platform {

TnDMLookup::TnDMLookup(QObject* parent) : TnDMClientDataSet(parent) {
  nClientDataSet.setLogChanges(false);  // a lookup only reads
}

void TnDMLookup::SetCampoData(const QString& coluna) {
  FCampoData = coluna;
  aplicarFiltroInativos();
}

void TnDMLookup::SetMostrarInativos(bool v) {
  FMostrarInativos = v;
  aplicarFiltroInativos();
}

void TnDMLookup::aplicarFiltroInativos() {
  if (FCampoData.isEmpty() || FMostrarInativos) {
    nClientDataSet.setOnFilterRecord({});
    nClientDataSet.setFiltered(false);
    return;
  }
  const QString coluna = FCampoData;
  nClientDataSet.setOnFilterRecord([coluna](const Dataset& ds) { return ds.field(coluna).isNull(); });
  nClientDataSet.setFiltered(true);
}

void TnDMLookup::Escolher() {
  FEscolhido.clear();
  if (!nClientDataSet.active() || nClientDataSet.isEmpty()) return;
  QStringList colunas = ColunasResultado;
  for (const QString& k : CamposChave())
    if (!colunas.contains(k, Qt::CaseInsensitive)) colunas << k;
  for (const QString& c : colunas) FEscolhido.insert(c.toUpper(), nClientDataSet.field(c).value());
  FModalResult = 1;
}

const Field* TnDMLookup::CampoDescricao() {
  const QStringList chaves = CamposChave();
  for (const ColumnDef& c : Colunas()) {
    const Field* f = nClientDataSet.findField(c.name);
    if (f && c.visible && !chaves.contains(c.name.toUpper()) &&
        (f->type() == FieldType::String || f->type() == FieldType::FixedString))
      return f;
  }
  return nullptr;
}

QVariant TnDMLookup::ValorEscolhido(const QString& coluna) const { return FEscolhido.value(coluna.toUpper()); }

QVariantList TnDMLookup::ChaveEscolhida() const {
  QVariantList out;
  for (const QString& k : CamposChave()) out << FEscolhido.value(k);
  return out;
}

}  // namespace platform
