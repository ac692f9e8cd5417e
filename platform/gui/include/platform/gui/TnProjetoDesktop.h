#pragma once
// ExecutarProjeto on the desktop: splash, login, the menu built and shown,
// then the event loop. The runner has connected and loaded the libraries.
#include <platform/runner.h>

#include <QString>
#include <functional>

class QDialog;

namespace platform {

class TnFrmMenuTarvelo;
class TnFrmSplashTarvelo;

struct ProjetoDesktop {
  QString titulo;                                           // "FIN - Tarvelo"
  std::function<TnFrmSplashTarvelo*()> splash{};            // null: the base splash
  std::function<TnFrmMenuTarvelo*()> menu{};                // null: the base menu form
  TnFrmMenuTarvelo** menuForm = nullptr;                    // receives the menu while it runs
  std::function<QDialog*(const QString& usuario)> login{};  // null: the framework's login form
};

class TnProjetoDesktop {
 public:
  // Returns the event loop's exit code; 0 when the login was cancelled.
  static int ExecutarProjeto(const ProjetoDesktop& projeto, const ProgramOptions& options);
  // Hands this desktop to ProjectRunner.
  static void Registrar(ProjetoDesktop projeto);
};

}  // namespace platform
