#include "HiroDMClienteCobranca.h"

#include <platform/error.h>
#include <platform/registry.h>

using namespace platform;

const RegisterDef& THiroDMClienteCobranca::Definicao() const {
  // clang-format off
  static const RegisterDef def{
      .tabela = "CLIENTECOBRANCA",
      .chave = "CODIGOCLIENTE",
      .campos = {
          {.name = "CODIGOCLIENTE", .type = FieldType::Integer, .label = "Cliente", .required = true,
           .link = LinkDef{.lookupClass = "THiroDMCliente", .keyFields = "CODIGOCLIENTE"}},
          {.name = "LOGRADCOBRANCA", .type = FieldType::String, .size = 20, .label = "Logradouro"},
          {.name = "ENDERECOCOBRANCA", .type = FieldType::String, .size = 100, .label = "Endereço"},
          {.name = "NUMENDERCOBRANCA", .type = FieldType::Integer, .label = "Número", .rangeMin = 0},
          {.name = "COMPLENDERCOBRANCA", .type = FieldType::String, .size = 50, .label = "Complemento"},
          {.name = "BAIRROENDERCOBRANCA", .type = FieldType::String, .size = 50, .label = "Bairro"},
          {.name = "CEPENDERCOBRANCA", .type = FieldType::String, .size = 9, .label = "CEP"},
          // The municipality's single code (CODIGOMUNICIPIO), as the address tables keep it.
          {.name = "CODIGOMUNIC", .type = FieldType::Integer, .label = "Município",
           .link = LinkDef{.lookupClass = "THiroDCMunicipio", .keyFields = "CODIGOMUNIC",
                           .resultField = "CODIGOMUNICIPIO", .showDescription = true}},
      },
      .ordem = "T_T.CODIGOCLIENTE",
  };
  // clang-format on
  return def;
}

// The readers take a blank street type for "no billing address": an address
// typed without one would be dropped silently.
void THiroDMClienteCobranca::ValidarDado() {
  TnDMClientDataSet::ValidarDado();
  auto vazio = [this](const char* coluna) { return nClientDataSet[coluna].asString().trimmed().isEmpty(); };
  if (vazio("LOGRADCOBRANCA")) {
    for (const char* c : {"ENDERECOCOBRANCA", "BAIRROENDERCOBRANCA", "CEPENDERCOBRANCA", "CODIGOMUNIC"})
      if (!vazio(c)) throw EnField("LOGRADCOBRANCA", "Informe o logradouro do endereço de cobrança.");
    return;
  }
  if (vazio("ENDERECOCOBRANCA")) throw EnField("ENDERECOCOBRANCA", "Informe o endereço de cobrança.");
  if (vazio("CODIGOMUNIC")) throw EnField("CODIGOMUNIC", "Informe o município do endereço de cobrança.");
}

static const ClassRegistrar registro{
    {.name = "THiroDMClienteCobranca", .kind = "DM", .create = fabrica<THiroDMClienteCobranca>}};
