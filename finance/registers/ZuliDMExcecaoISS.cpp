/*
 * Adds two ISS rules to the shared exception register: when the CNAE field is enabled, and which
 * ISS kinds are accepted.
 */
#include "ZuliDMExcecaoISS.h"

#include <platform/nfse_sistema.h>
#include <platform/registry.h>
#include <platform/session.h>

using namespace platform;

// The CNAE goes to the NFS-e only for the system that takes it.
void TZuliDMExcecaoISS::ConfigurarCampo(Field* campo) {
  TZuliDMExcecaoImposto::ConfigurarCampo(campo);
  if (!nClientDataSet.active()) return;
  // A null campo passes on, so a general refresh sets the CNAE field too; any other named field
  // stops here.
  if (campo && campo->name().compare(QLatin1String("CODIGOATIVFEDERAL"), Qt::CaseInsensitive) != 0) return;
  const QVariant escrit = TnSelecao::GetParams().value(QStringLiteral("CodigoEscrit"));
  // The order matters: the NFS-e system is looked up only for an office that is set and not 0.
  const bool habilitar = !escrit.isNull() && escrit.toInt() != 0 &&
                         CapacidadesNFSe(PegarSistemaNFSeEscritorio(escrit.toInt())).usaCodigoAtivFederal();
  EdEnabledField(nClientDataSet["CODIGOATIVFEDERAL"], habilitar);
}

// The check list of ISS kinds keeps "1", "2" or "1;2".
void TZuliDMExcecaoISS::ValidarDado() {
  TZuliDMExcecaoImposto::ValidarDado();
  // Empty parts are dropped and the others trimmed, so an empty value and "1; 2" pass, while "1;3"
  // throws.
  const QStringList tipos = nClientDataSet["NORMALRETIDO"].asString().split(QLatin1Char(';'), Qt::SkipEmptyParts);
  for (const QString& t : tipos)
    if (t.trimmed() != QLatin1String("1") && t.trimmed() != QLatin1String("2"))
      throw EnField(QStringLiteral("NORMALRETIDO"), QStringLiteral("Informe 1 (Normal), 2 (Retido) ou 1;2 (ambos)."));
}

static const ClassRegistrar registro({
    .name = "TZuliDMExcecaoISS",
    .kind = "DM",
    .create = fabrica<TZuliDMExcecaoISS>,
    .menus = {zuli::MenuExcecao(zuli::ExcecaoISS, false)},
});
