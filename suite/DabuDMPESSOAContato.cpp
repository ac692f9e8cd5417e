#include "DabuDMPESSOAContato.h"

#include <platform/clock.h>
#include <platform/error.h>
#include <platform/registry.h>
#include <platform/text.h>

#include <QRegularExpression>

using namespace platform;

namespace {

constexpr int PrimeiroTipoEmail = 7;
constexpr int UltimoTipoEmail = 9;

}  // namespace

const RegisterDef& TDabuDMPESSOAContato::Definicao() const {
  // clang-format off
  static const RegisterDef def{
      .tabela = "PESSOACONTATO",
      .chave = "CODIGOPESSOAFIN;CODIGOPESSOACONTATO",
      .campos = {
          {.name = "CODIGOPESSOAFIN", .type = FieldType::Integer, .label = "Pessoa", .required = true,
           .link = LinkDef{.lookupClass = "TDabuDMPESSOA", .keyFields = "CODIGOPESSOAFIN"}},
          {.name = "CODIGOPESSOACONTATO", .type = FieldType::Integer, .label = "Sequência", .required = true,
           .readOnly = true, .autoIncrement = true},
          {.name = "TIPOCONTATO", .type = FieldType::SmallInt, .label = "Tipo", .required = true,
           .defaultValue = 3,
           .pickList = "Telefone Residencial=0;Telefone Comercial=1;Celular=2;Telefone=3;Fax=4;Outro Telefone=5;"
                       "E-mail Pessoal=7;E-mail=8;E-mail Comercial=9"},
          {.name = "VALOR", .type = FieldType::String, .size = 200, .label = "Contato", .required = true},
          {.name = "MSN", .type = FieldType::FixedString, .size = 1, .label = "Mensageiro", .defaultValue = "0",
           .pickList = "Sim=1;Não=0"},
          {.name = "EDOC", .type = FieldType::FixedString, .size = 1, .label = "Recebe Documentos Eletrônicos",
           .defaultValue = "0", .pickList = "Sim=1;Não=0"},
          {.name = "DTCADASTRO", .type = FieldType::Date, .label = "Data do Cadastro", .dictionary = "DICDATA"},
      },
      .ordem = "T_T.CODIGOPESSOAFIN, T_T.CODIGOPESSOACONTATO",
  };
  // clang-format on
  return def;
}

void TDabuDMPESSOAContato::nClientDataSetNewRecord() {
  TnDMClientDataSet::nClientDataSetNewRecord();
  nClientDataSet["DTCADASTRO"].setValue(Clock::current().today());
}

// Electronic documents go to these addresses: one that cannot be an address
// would fail at sending time, far from where it was typed.
void TDabuDMPESSOAContato::ValidarDado() {
  TnDMClientDataSet::ValidarDado();
  const int tipo = nClientDataSet["TIPOCONTATO"].asInteger();
  const bool email = tipo >= PrimeiroTipoEmail && tipo <= UltimoTipoEmail;
  const QString valor = nClientDataSet["VALOR"].asString().trimmed();
  if (email && !Nutil::EhEnderecoEmail(valor))
    throw EnField("VALOR", QStringLiteral("E-mail inválido: %1.").arg(valor));
  if (!email && nClientDataSet["EDOC"].asString() == QLatin1String("1"))
    throw EnField("EDOC", "Somente e-mails recebem documentos eletrônicos.");
}

static const ClassRegistrar registro{
    {.name = "TDabuDMPESSOAContato", .kind = "DM", .create = fabrica<TDabuDMPESSOAContato>}};
