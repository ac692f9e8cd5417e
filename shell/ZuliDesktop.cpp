#include "ZuliDesktop.h"

#include <platform/gui/TnProjetoDesktop.h>

// The finance program's window comes from the framework's forms.
void RegistrarDesktop() { platform::TnProjetoDesktop::Registrar({.titulo = QStringLiteral("FIN - Tarvelo")}); }
