#include "ZuliDesktop.h"

#include "ZuliSMenu.h"
#include "ZuliSSplash.h"

#include <platform/gui/TnProjetoDesktop.h>

// The finance program's window: its own splash and menu over the framework's forms.
void RegistrarDesktop(std::function<void()> aoAbrir) {
  static platform::TnFrmMenuTarvelo* menu = nullptr;
  platform::TnProjetoDesktop::Registrar({.titulo = QStringLiteral("FIN - Tarvelo"),
                                         .splash =
                                             [aoAbrir] {
                                               if (aoAbrir) aoAbrir();
                                               return new TZuliSSplash;
                                             },
                                         .menu = [] { return new TZuliSMenu; },
                                         .menuForm = &menu});
}
