#include "ZuliDMServicoNotaItem.h"
#include "ZuliPkMenus.h"

#include <platform/db.h>
#include <platform/error.h>
#include <platform/modules.h>
#include <platform/registry.h>

using namespace platform;

TZuliDMServicoNotaItem::TZuliDMServicoNotaItem(QObject* parent) : TnDMClientDataSet(parent) {
  // Items are added by processes, which import; from the screen nothing is added.
  nClientDataSet.events.BeforeInsert.connect([this](Dataset&) {
    if (!Importacao()) throw EAbort();
  });
}

const RegisterDef& TZuliDMServicoNotaItem::Tabela() {
  // clang-format off
  static const RegisterDef def{
      .tabela = "SERVICONOTAITEM",
      .chave = "CODIGOESCRIT;SERIENS;NUMERONS;SEQSERVNOTAITEM",
      .campos =
          {
              {.name = "CODIGOESCRIT", .type = FieldType::Integer, .dictionary = "CODIGOESCRIT", .required = true},
              {.name = "SERIENS", .type = FieldType::String, .size = 4, .label = "Série", .required = true,
               .enabled = false, .visible = false},
              {.name = "NUMERONS", .type = FieldType::Integer, .label = "Número", .required = true},
              {.name = "SEQSERVNOTAITEM", .type = FieldType::SmallInt, .label = "Sequência dos itens da NF",
               .hint = "Sequência dos itens da nota fiscal gerado pelos serviços fixos e variáveis", .required = true},
              {.name = "CODIGOSERVICOESCRIT", .type = FieldType::SmallInt, .label = "Serviço", .required = true,
               .link = LinkDef{.lookupClass = "TZuliDCServicoEscrit", .keyFields = "CODIGOSERVICOESCRIT",
                               .resultField = "CODIGOSERVICOESCRIT", .showDescription = true}},
              {.name = "OBSSERVNOTAITEM", .type = FieldType::String, .size = 600, .label = "Observação"},
              {.name = "QTDADESERVNOTAITEM", .type = FieldType::Decimal, .precision = 18, .scale = 2,
               .label = "Quantidade", .required = true, .displayFormat = "#,##0.00"},
              {.name = "VALORUNITSERVNOTAITEM", .type = FieldType::Decimal, .precision = 18, .scale = 2,
               .label = "Valor Unitário", .required = true, .displayFormat = "#,##0.00"},
              {.name = "VALORTOTALSERVNOTAITEM", .type = FieldType::Decimal, .precision = 18, .scale = 2,
               .label = "Valor Total", .required = true, .displayFormat = "#,##0.00"},
              {.name = "SITANTECIPACAO", .type = FieldType::SmallInt, .label = "Antecipação",
               .hint = "Informa se o registro gerado tem origem de uma antecipação de pagamento por que parte",
               // The billing run writes 0 on the items of fixed services: no advance, read as Normal.
               .pickList = "Normal=1;Cliente=2;Escritório=3;Normal=0"},
              {.name = "CODIGOMUNICIPAL", .type = FieldType::String, .size = 15, .label = "Código municipal"},
              {.name = "CODIGOATIVFEDERAL", .type = FieldType::String, .size = 9, .label = "Código CNAE",
               .visible = false},
              {.name = "OBSERVLEITRANSP", .type = FieldType::String, .size = 600, .visible = false},
          },
      .ordem = "T_T.CODIGOESCRIT, T_T.SERIENS, T_T.NUMERONS, T_T.SEQSERVNOTAITEM",
      .cadCons = "TZuliDCServicoNotaItem",
      .relatorios = {"ZuliRRServicoNotaItem"},
  };
  // clang-format on
  return def;
}

void TZuliDMServicoNotaItem::ConfigurarActionForm(const QList<TnActBtnForm>& acoes, bool habilitado) {
  QList<TnActBtnForm> permitidas;
  for (TnActBtnForm a : acoes)
    if (!habilitado || (a != TnActBtnForm::Inserir && a != TnActBtnForm::Excluir && a != TnActBtnForm::Consultar &&
                        a != TnActBtnForm::Imprimir))
      permitidas << a;
  TnDMClientDataSet::ConfigurarActionForm(permitidas, habilitado);
}

void TZuliDMServicoNotaItem::DepoisConfigurar(QObject* form) {
  TnDMClientDataSet::DepoisConfigurar(form);
  ConfigurarActionForm({TnActBtnForm::Inserir, TnActBtnForm::Excluir, TnActBtnForm::Imprimir, TnActBtnForm::Consultar},
                       false);
  const QVariant tipo =
      nDMSQLDataSet().PegarValorCampo(QStringLiteral("OPCAOSISTEMA"), QStringLiteral("TIPOCONTROLECAIXA"), {});
  EdVisibleField(nClientDataSet["SITANTECIPACAO"], !tipo.isNull() && tipo.toInt() == 2);
  for (const ColumnDef& c : Colunas())
    EdReadOnlyFieldControl(nClientDataSet[c.name], c.name != QLatin1String("OBSSERVNOTAITEM"));
}

const RegisterDef& TZuliDCServicoNotaItem::Definicao() const {
  // clang-format off
  static const RegisterDef def = ConsultaDoCadastro(TZuliDMServicoNotaItem::Tabela(), "TZuliDMServicoNotaItem");
  // clang-format on
  return def;
}

static const ClassRegistrar registro({
    .name = "TZuliDMServicoNotaItem",
    .kind = "DM",
    .create = fabrica<TZuliDMServicoNotaItem>,
    .menus = {{.category = ZuliPkMenu::Movimentos02_Faturamento02,
               .caption = "Item da Nota de Serviço",
               .index = 11,
               .criarMenu = false,
               .modules = {Modulo::Zuli}}},
});

static const ClassRegistrar registroConsulta({
    .name = "TZuliDCServicoNotaItem",
    .kind = "DC",
    .create = fabrica<TZuliDCServicoNotaItem>,
    .menus = {{.category = ZuliPkMenu::Movimentos02_Faturamento02_Consultas00,
               .caption = "Item da Nota de Serviço",
               .index = 15,
               .criarMenu = false,
               .modules = {Modulo::Zuli}}},
});
