// `--demo`: the demo steps of the loaded libraries, in order.
#include <platform/demo.h>
#include <platform/runner.h>

#include <QTextStream>

namespace platform {

// All steps run before the first result line is printed. A step that wrote no rows is reported as
// already present.
static int executarDemo(const ProgramOptions&) {
  QTextStream out(stdout);
  if (DemoRegistry::nomes().isEmpty()) {
    out << QStringLiteral("Nenhum passo de demonstração nesta instalação.") << '\n';
    return 1;
  }
  for (const DemoRegistry::Resultado& r : DemoRegistry::executar())
    out << r.nome << QStringLiteral(": ")
        << (r.gravados == 0 ? QStringLiteral("já existia")
                            : QStringLiteral("%1 registro(s) gravado(s)").arg(r.gravados))
        << '\n';
  return 0;
}

// The constant exists for its initialiser, which registers the command during static
// initialisation, before ExecutarProjeto looks it up.
static const bool registrado = [] {
  ProjectRunner::registerCommand(ProgramOptions::Comando::Demo, executarDemo);
  return true;
}();

}  // namespace platform
