// Keeps the moc output of TnDMPowerParamGrid inside platform.
#include <platform/process_grid.h>
#include <platform/registry.h>
#include <platform/reports.h>

namespace platform {

QString TnDMPowerParamGrid::ImprimirResultado() {
  const QStringList relatorios = PegarRelatorios();
  // The report falls back to the name of the concrete class, which metaObject gives even when a
  // derived module runs this method, so a module without a report list still has a name to print
  // under.
  const QString nome = relatorios.isEmpty() ? QString::fromLatin1(metaObject()->className()) : relatorios.first();
  ReportRequest r;
  r.name = nome;
  r.preview = true;
  r.tables << TabelaDoDataset(nClientDataSet, CaptionDaClasse(QString::fromLatin1(metaObject()->className())));
  return ReportService::current().print(r);
}

}  // namespace platform
