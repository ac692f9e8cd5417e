/*
 * Defines a lookup over CONTATOCOMERCIAL that reads through a connection of its own. The
 * constructor opens the way by handing that connection to the inherited provider, and Definicao()
 * then describes the key and name columns.
 */
#include "YakiDCContatoComercial.h"

#include <platform/modules.h>
#include <platform/registry.h>

using namespace platform;

// The base is built first, so nDataSetProvider exists when the body runs. The provider gets a
// reference while FConexao keeps ownership, so the connection must not be replaced without calling
// setConexao again.
TYakiDCContatoComercial::TYakiDCContatoComercial(QObject* parent)
    : TnDMLookup(parent), FConexao(nSQLConnectionConfigurada(QString::fromLatin1(SettingBanco))) {
  nDataSetProvider.setConexao(*FConexao);
}

// Built on the first call and shared by every instance, so it must hold nothing specific to one
// object.
const RegisterDef& TYakiDCContatoComercial::Definicao() const {
  // clang-format off
  static const RegisterDef def{
      .tabela = "CONTATOCOMERCIAL",
      .chave = "CODIGOCONTATOCOM",
      .campos =
          {
              {.name = "CODIGOCONTATOCOM",
               .type = FieldType::Integer,
               .label = "Código Contato Comercial",
               .hint = "Código do contato comercial",
               .required = true,
               .maxLength = 9,
               .autoIncrement = true},
              {.name = "NOMECONTATOCOM",
               .type = FieldType::String,
               .size = 100,
               .label = "Nome ",
               .hint = "Nome do contato comercial",
               .required = true},
          },
      .ordem = "T_T.CODIGOCONTATOCOM",
      .cadCons = "YakiDMContatoComercial",
  };
  // clang-format on
  return def;
}

static const ClassRegistrar registro(ClasseOculta("TYakiDCContatoComercial", "DC", fabrica<TYakiDCContatoComercial>,
                                                  {.caption = "Contato Comercial", .modules = {Modulo::Zuli}},
                                                  "TDabuDMPESSOA"));
