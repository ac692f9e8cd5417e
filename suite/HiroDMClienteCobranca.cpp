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
          // The grid shows whose code it is.
          {.name = "NOMEMUNIC", .type = FieldType::String, .size = 100, .label = "Nome do Município",
           .readOnly = true, .inTable = false},
      },
      .selecao = "T_T.CODIGOCLIENTE, T_T.LOGRADCOBRANCA, T_T.ENDERECOCOBRANCA, T_T.NUMENDERCOBRANCA,"
                 " T_T.COMPLENDERCOBRANCA, T_T.BAIRROENDERCOBRANCA, T_T.CEPENDERCOBRANCA, T_T.CODIGOMUNIC,"
                 " MU.NOMEMUNIC",
      .origem = "CLIENTECOBRANCA T_T left join MUNICIPIO MU on MU.CODIGOMUNICIPIO = T_T.CODIGOMUNIC",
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

// A row typed or changed shows its municipality's name before it is read again.
void THiroDMClienteCobranca::nClientDataSetBeforePost() {
  TnDMClientDataSet::nClientDataSetBeforePost();
  const Field& codigo = nClientDataSet["CODIGOMUNIC"];
  nClientDataSet["NOMEMUNIC"].setValue(
      codigo.isNull()
          ? QVariant()
          : nDMSQLDataSet().PegarValorCampo("MUNICIPIO", "NOMEMUNIC", "CODIGOMUNICIPIO = ?", {codigo.value()}));
}

static const ClassRegistrar registro{
    {.name = "THiroDMClienteCobranca", .kind = "DM", .create = fabrica<THiroDMClienteCobranca>}};
