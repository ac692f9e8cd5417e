/*
 * Derives its definition from the client register's table instead of listing columns, then adds
 * three flags for display.
 */
#include "ZuliDCPessoaFinCliente.h"
#include "ZuliDMPessoaFinCliente.h"

#include <platform/modules.h>
#include <platform/registry.h>

using namespace platform;

TZuliDCPessoaFinCliente::TZuliDCPessoaFinCliente(QObject* parent) : TnDMLookup(parent) {}

const RegisterDef& TZuliDCPessoaFinCliente::Definicao() const {
  static const RegisterDef def = [] {
    // Starting from the register keeps both in step when its columns change.
    RegisterDef d = ConsultaDoCadastro(TZuliDMPessoaFinCliente::Tabela(), QStringLiteral("TZuliDMPessoaFinCliente"));
    // The flags store one character, 1 for Sim and 0 for Não, with the column name as label.
    for (const char* c : {"CONSIDLIMPIS", "CONSIDLIMCOFINS", "CONSIDLIMCSLL"})
      d.campos.push_back({.name = c, .type = FieldType::FixedString, .size = 1, .label = c, .pickList = "Sim=1;Não=0"});
    return d;
  }();
  return def;
}

static const ClassRegistrar registro(ClasseOculta("TZuliDCPessoaFinCliente", "DC", fabrica<TZuliDCPessoaFinCliente>,
                                                  {.caption = "Cliente", .modules = {Modulo::Zuli, Modulo::nKux}}));
