#include "ZuliDMCaixa.h"
#include "SuitePkMenus.h"

#include <platform/clock.h>
#include <platform/db.h>
#include <platform/modules.h>
#include <platform/registry.h>
#include <platform/schema.h>

#include <QMetaObject>

using namespace platform;

namespace {

// A database of the older model has its own CAIXA: it stays as it is.
const SchemaStep passo130{QStringLiteral("SuitePk"), 130, "Lançamentos de caixa", [](TnDMConexao& con) {
                            CriarTabelaSeFaltar(con, QStringLiteral("CAIXA"), QStringLiteral(R"(CREATE TABLE CAIXA (
          CODIGOESCRIT SMALLINT NOT NULL,
          SEQLCTO INTEGER NOT NULL,
          DATALCTO DATE NOT NULL,
          TIPOLCTO SMALLINT DEFAULT 1 NOT NULL,
          CODIGOCLIENTE INTEGER,
          CODIGOCAIXACONTA SMALLINT,
          CODIGOCAIXAPLANO INTEGER,
          VALORLCTO NUMERIC(18,2) DEFAULT 0 NOT NULL,
          HISTORICOLCTO VARCHAR(100),
          CONSTRAINT PKCAIXA PRIMARY KEY (CODIGOESCRIT, SEQLCTO),
          CONSTRAINT CKCAIXATIPO CHECK (TIPOLCTO IN (1, 2))))"));
                          }};

}  // namespace

TZuliDMCaixa::TZuliDMCaixa(QObject* parent) : TnDMClientDataSet(parent) {
  AddInfoDetalhe(QStringLiteral("TZuliDMCaixaItem"), QStringLiteral("CODIGOESCRIT;SEQLCTO"),
                 QStringLiteral("Itens do Caixa"));
}

const RegisterDef& TZuliDMCaixa::Definicao() const {
  // clang-format off
  static const RegisterDef def{
      .tabela = "CAIXA",
      .chave = "CODIGOESCRIT;SEQLCTO",
      .campos = {
          {.name = "CODIGOESCRIT", .type = FieldType::SmallInt, .label = "Escritório", .dictionary = "CODIGOESCRIT",
           .required = true,
           .link = LinkDef{.lookupClass = "TDabuDCEscritorio", .keyFields = "CODIGOESCRIT", .showDescription = true}},
          {.name = "SEQLCTO", .type = FieldType::Integer, .label = "Sequência", .required = true, .enabled = false,
           .autoIncrement = true},
          {.name = "DATALCTO", .type = FieldType::Date, .label = "Data", .dictionary = "DICDATA", .required = true},
          {.name = "TIPOLCTO", .type = FieldType::SmallInt, .label = "Tipo", .required = true, .defaultValue = 1,
           .pickList = "Recebimento=1;Pagamento=2"},
          {.name = "CODIGOCLIENTE", .type = FieldType::Integer, .label = "Cliente",
           .link = LinkDef{.lookupClass = "THiroDCCliente", .keyFields = "CODIGOCLIENTE", .showDescription = true}},
          {.name = "CODIGOCAIXACONTA", .type = FieldType::SmallInt, .label = "Caixa Conta",
           .link = LinkDef{.lookupClass = "TZuliDCCaixaConta", .keyFields = "CODIGOCAIXACONTA", .showDescription = true}},
          {.name = "CODIGOCAIXAPLANO", .type = FieldType::Integer, .label = "Caixa Plano"},
          {.name = "VALORLCTO", .type = FieldType::Decimal, .precision = 18, .scale = 2, .label = "Valor",
           .required = true, .defaultValue = 0, .displayFormat = "#,##0.00"},
          {.name = "HISTORICOLCTO", .type = FieldType::String, .size = 100, .label = "Histórico"},
      },
      .ordem = "T_T.CODIGOESCRIT, T_T.SEQLCTO",
  };
  // clang-format on
  return def;
}

void TZuliDMCaixa::ConfigurarAutoValor(Field* campo) {
  TnDMClientDataSet::ConfigurarAutoValor(campo);
  if (campo || !nClientDataSet["SEQLCTO"].isNull()) return;
  nClientDataSet["SEQLCTO"].setValue(nDMSQLDataSet().PegarProximoCodigo(
      QStringLiteral("CAIXA"), QStringLiteral("SEQLCTO"), QStringLiteral("CODIGOESCRIT = ?"), 0, 1,
      {nClientDataSet["CODIGOESCRIT"].value()}));
}

void TZuliDMCaixa::ConduzirItens(QObject* itens) {
  if (!itens) return;
  const Dataset& ds = nClientDataSet;
  const bool linha = ds.active() && !ds.isEmpty();
  const int escrit = linha ? static_cast<int>(ds["CODIGOESCRIT"].asInteger()) : -1;
  const int seq = linha ? static_cast<int>(ds["SEQLCTO"].asInteger()) : -1;
  const int tipo = linha ? static_cast<int>(ds["TIPOLCTO"].asInteger()) : 0;
  const int cliente = linha && !ds["CODIGOCLIENTE"].isNull() ? static_cast<int>(ds["CODIGOCLIENTE"].asInteger()) : -1;
  // What this cash entry already settled counts against its value.
  const QString chave = QStringLiteral("CX%1%2").arg(escrit, 4, 10, QLatin1Char('0')).arg(seq, 6, 10, QLatin1Char('0'));
  QVariant liquidado = QStringLiteral("0");
  const QString tabela = tipo == 2 ? QStringLiteral("CONTAPAGA") : QStringLiteral("CONTARECEBIDA");
  const QString coluna = tipo == 2 ? QStringLiteral("VALORPGTOCP") : QStringLiteral("VALORRCTOCR");
  if (linha && TabelaExiste(nDMConexao(), tabela))
    if (const auto r = nDMConexao().PrimeiraLinha(
            QStringLiteral("select coalesce(sum(%1), 0) from %2 where CODIGOESCRIT = ? and CHAVERELACCAIXA = ?")
                .arg(coluna, tabela),
            {escrit, chave}))
      liquidado = r->value(0);
  QMetaObject::invokeMethod(itens, "AtualizarValores", Q_ARG(QVariant, liquidado),
                            Q_ARG(QVariant, linha ? ds["VALORLCTO"].value() : QVariant()), Q_ARG(QVariant, liquidado),
                            Q_ARG(int, 2), Q_ARG(int, escrit), Q_ARG(int, seq),
                            Q_ARG(QDate, linha ? ds["DATALCTO"].asDate() : QDate()));
  QMetaObject::invokeMethod(itens, "DefinirTitulo",
                            Q_ARG(QString, tipo == 2 ? QStringLiteral("Contas a Pagar do Escritório")
                                                     : QStringLiteral("Contas a Receber do Cliente")),
                            Q_ARG(int, tipo), Q_ARG(bool, true));
  QMetaObject::invokeMethod(itens, "BuscarContasClientes", Q_ARG(int, escrit), Q_ARG(int, cliente), Q_ARG(int, tipo),
                            Q_ARG(bool, linha), Q_ARG(bool, ds.state() == DataSetState::Insert));
  QMetaObject::invokeMethod(itens, "DirecionarFoco");
}

static const ClassRegistrar registro{{
    .name = "TZuliDMCaixa",
    .kind = "DM",
    .create = fabrica<TZuliDMCaixa>,
    .menus = {{.category = SuitePkMenu::Movimentos02_Financeiro03,
               .caption = "Caixa",
               .index = 11,
               .modules = {Modulo::Zuli}}},
}};
