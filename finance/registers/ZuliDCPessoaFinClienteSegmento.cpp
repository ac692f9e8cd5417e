/*
 * Offers the clients' segments as a lookup derived from the matching register, with
 * OBSERVACAOSEGMENTO passed along to the derivation.
 */
#include "ZuliDCPessoaFinClienteSegmento.h"
#include "ZuliDMPessoaFinClienteSegmento.h"
#include "ZuliPkMenus.h"

#include <platform/modules.h>
#include <platform/registry.h>

using namespace platform;

TZuliDCPessoaFinClienteSegmento::TZuliDCPessoaFinClienteSegmento(QObject* parent) : TnDMLookup(parent) {}

// That column is named as text, so the compiler will not notice if the register renames it. The
// definition is built on the first call and then reused.
const RegisterDef& TZuliDCPessoaFinClienteSegmento::Definicao() const {
  // clang-format off
  static const RegisterDef def = ConsultaDoCadastro(TZuliDMPessoaFinClienteSegmento::Tabela(), "TZuliDMPessoaFinClienteSegmento", {"OBSERVACAOSEGMENTO"});
  // clang-format on
  return def;
}

// Index 1 belongs to this menu category; the register's own entry is declared elsewhere.
static const ClassRegistrar registro(ClasseOculta("TZuliDCPessoaFinClienteSegmento", "DC",
                                                  fabrica<TZuliDCPessoaFinClienteSegmento>,
                                                  {.category = ZuliPkMenu::Cadastros01_Consultas00,
                                                   .caption = "Segmentação de Clientes",
                                                   .index = 1,
                                                   .modules = {Modulo::Zuli}}));
