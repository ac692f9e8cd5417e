#include "DabuDMPessoaEndereco.h"

#include <platform/db.h>
#include <platform/error.h>
#include <platform/registry.h>

using namespace platform;

const RegisterDef& TDabuDMPessoaEndereco::Definicao() const {
  // clang-format off
  static const RegisterDef def{
      .tabela = "PESSOAENDERECO",
      .chave = "CODIGOPESSOAFIN;SEQUENCIA",
      .campos = {
          {.name = "CODIGOPESSOAFIN", .type = FieldType::Integer, .label = "Pessoa", .required = true,
           .link = LinkDef{.lookupClass = "TDabuDMPESSOA", .keyFields = "CODIGOPESSOAFIN"}},
          {.name = "SEQUENCIA", .type = FieldType::SmallInt, .label = "Sequência", .required = true, .rangeMin = 0,
           .autoIncrement = true},
          {.name = "TIPOENDERECO", .type = FieldType::SmallInt, .label = "Tipo", .required = true, .defaultValue = 1,
           .pickList = "Principal=1;Cobrança=2;Entrega=3;Outro=4"},
          {.name = "CODIGOENDERECO", .type = FieldType::Integer, .label = "Endereço", .required = true,
           .link = LinkDef{.lookupClass = "TDabuDCEndereco", .keyFields = "CODIGOENDERECO",
                           .showDescription = true}},
          {.name = "NRENDERECO", .type = FieldType::Integer, .label = "Número", .rangeMin = 0},
          {.name = "COMPLEMENTO", .type = FieldType::String, .size = 100, .label = "Complemento"},
          {.name = "PADRAO", .type = FieldType::SmallInt, .label = "Padrão", .required = true, .defaultValue = 0,
           .pickList = "Sim=1;Não=0"},
      },
      .ordem = "T_T.CODIGOPESSOAFIN, T_T.SEQUENCIA",
  };
  // clang-format on
  return def;
}

// The readers join the default address as one row: a second one would
// double every line they print. Checked in import mode too.
void TDabuDMPessoaEndereco::nClientDataSetBeforePost() {
  TnDMClientDataSet::nClientDataSetBeforePost();
  if (nClientDataSet["PADRAO"].asInteger() != 1) return;
  const QVariant outra = nDMSQLDataSet().PegarValorCampo(
      "PESSOAENDERECO", "SEQUENCIA", "CODIGOPESSOAFIN = ? and PADRAO = 1 and SEQUENCIA <> ?",
      {nClientDataSet["CODIGOPESSOAFIN"].value(), nClientDataSet["SEQUENCIA"].value()});
  if (!outra.isNull())
    throw EnField("PADRAO", QStringLiteral("A pessoa já tem um endereço padrão (sequência %1).").arg(outra.toInt()));
}

static const ClassRegistrar registro{
    {.name = "TDabuDMPessoaEndereco", .kind = "DM", .create = fabrica<TDabuDMPessoaEndereco>}};
