#include "DabuDMPESSOA.h"
#include "SuitePkMenus.h"

#include "InscricaoFederal.h"

#include <platform/clock.h>
#include <platform/modules.h>
#include <platform/registry.h>

using namespace platform;

TDabuDMPESSOA::TDabuDMPESSOA(QObject* parent) : TnDMClientDataSet(parent) {
  AddInfoDetalhe("TDabuDMPessoaEndereco", "CODIGOPESSOAFIN", "Endereços");
  AddInfoDetalhe("TDabuDMPESSOAContato", "CODIGOPESSOAFIN", "Contatos");
  // The finance module's client data, in the programs that load it.
  if (FindClassInfo(QStringLiteral("TZuliDMPessoaFinCliente")))
    AddInfoDetalhe("TZuliDMPessoaFinCliente", "CODIGOPESSOAFIN", "Cliente");
}

const RegisterDef& TDabuDMPESSOA::Definicao() const {
  // clang-format off
  static const RegisterDef def{
      .tabela = "PESSOAFINANCEIRO",
      .chave = "CODIGOPESSOAFIN",
      .campos = {
          {.name = "CODIGOPESSOAFIN", .type = FieldType::Integer, .label = "Código", .required = true,
           .rangeMin = 1, .rangeMessage = "Código da pessoa inválido!", .autoIncrement = true},
          {.name = "NOME", .type = FieldType::String, .size = 100, .label = "Nome", .required = true},
          {.name = "NOMEFANTASIA", .type = FieldType::String, .size = 100, .label = "Nome Fantasia"},
          {.name = "TIPOINSCFEDERAL", .type = FieldType::SmallInt, .label = "Tipo de Inscrição", .required = true,
           .defaultValue = 2, .pickList = "CPF=1;CNPJ=2;CNO=3"},
          {.name = "INSCFEDERAL", .type = FieldType::String, .size = 20, .label = "CNPJ/CPF", .required = true},
          {.name = "SEQUENCIA", .type = FieldType::SmallInt, .label = "Sequência", .required = true,
           .defaultValue = 0, .rangeMin = 0},
          {.name = "CODIGOEMPRESA", .type = FieldType::Integer, .label = "Empresa"},
          {.name = "CODIGOESTAB", .type = FieldType::Integer, .label = "Estabelecimento"},
          {.name = "CODIGOPESSOA", .type = FieldType::Integer, .label = "Pessoa (Escrita Fiscal)",
           .link = LinkDef{.lookupClass = "THiroDMPessoa", .keyFields = "CODIGOPESSOA"}},
          {.name = "DTCADASTRO", .type = FieldType::Date, .label = "Data do Cadastro", .dictionary = "DICDATA"},
          {.name = "DTBAIXA", .type = FieldType::Date, .label = "Data da Baixa", .dictionary = "DICDATA"},
          {.name = "OBSERVACAO", .type = FieldType::String, .size = 200, .label = "Observação"},
          {.name = "CODIGOUSUARIO", .type = FieldType::Integer, .label = "Usuário", .readOnly = true,
           .notImported = true},
      },
      .ordem = "T_T.NOME",
  };
  // clang-format on
  return def;
}

void TDabuDMPESSOA::nClientDataSetNewRecord() {
  TnDMClientDataSet::nClientDataSetNewRecord();
  nClientDataSet["DTCADASTRO"].setValue(Clock::current().today());
}

// One person per federal number and sequence: a second sequence is another
// address of the same taxpayer. Checked in import mode too.
void TDabuDMPESSOA::nClientDataSetBeforePost() {
  TnDMClientDataSet::nClientDataSetBeforePost();
  suite::ChecarInscricaoFederal(nClientDataSet, "TIPOINSCFEDERAL", "INSCFEDERAL");
  suite::ChecarInscricaoDuplicada(nClientDataSet, "PESSOAFINANCEIRO", "INSCFEDERAL", "CODIGOPESSOAFIN",
                                  "uma pessoa financeira", "SEQUENCIA");
}

static const ClassRegistrar registro{{
    .name = "TDabuDMPESSOA",
    .kind = "DM",
    .create = fabrica<TDabuDMPESSOA>,
    .menus = {{.category = SuitePkMenu::Cadastros01_Clientes20,
               .caption = "Pessoas",
               .index = 40,
               .modules = {Modulo::Zuli}}},
}};
