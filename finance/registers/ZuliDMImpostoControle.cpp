#include "ZuliDMImpostoControle.h"
#include "ZuliPkMenus.h"

#include <platform/db.h>
#include <platform/decimal.h>
#include <platform/error.h>
#include <platform/messages.h>
#include <platform/modules.h>
#include <platform/registry.h>

using namespace platform;

void zuli::RecalcularStatusImposto(TnDMConexao& con, const QVariant& chave) {
  if (chave.isNull() || !chave.isValid()) return;
  const auto linha = con.PrimeiraLinha(
      QStringLiteral("select IC.VALORIMPOSTO, (select sum(B.VALORPGTOIMPOSTO) from IMPOSTOBAIXA B where "
                     "B.CHAVECONTROLEIMPOSTO = IC.CHAVECONTROLEIMPOSTO) from IMPOSTOCONTROLE IC where "
                     "IC.CHAVECONTROLEIMPOSTO = ?"),
      {chave});
  if (!linha) return;
  const Decimal valor = linha->value(0).isNull() ? Decimal() : Decimal::fromVariant(linha->value(0));
  const Decimal pago = linha->value(1).isNull() ? Decimal() : Decimal::fromVariant(linha->value(1));
  int status = 1;
  if (Decimal() < pago) status = pago < valor ? 2 : 3;
  con.ExecuteDirect(QStringLiteral("update IMPOSTOCONTROLE set STATUSIMPOSTO = ? where CHAVECONTROLEIMPOSTO = ? and "
                                   "STATUSIMPOSTO is distinct from ?"),
                    {status, chave, status});
}

const RegisterDef& TZuliDMImpostoControle::Tabela() {
  // clang-format off
  static const RegisterDef def{
      .tabela = "IMPOSTOCONTROLE",
      .chave = "CHAVECONTROLEIMPOSTO",
      .campos = {
          {.name = "CHAVECONTROLEIMPOSTO", .type = FieldType::Integer, .label = "Chave Imposto", .required = true,
           .rangeMin = 1, .rangeMax = 999999999, .rangeMessage = "Chave do controle de impostos inválido!",
           .autoIncrement = true},
          {.name = "CODIGOEMPRESA", .type = FieldType::SmallInt, .label = "Empresa", .hint = "Código da Empresa",
           .dictionary = "CODIGOEMPRESA", .required = true},
          {.name = "CODIGOESTAB", .type = FieldType::SmallInt, .label = "Estabelecimento"},
          {.name = "CODIGOIMPOSTO", .type = FieldType::Integer, .label = "Imposto", .required = true, .rangeMin = 1,
           .rangeMax = 999999999, .rangeMessage = "Código do imposto inválido!"},
          {.name = "VARIACAOIMPOSTO", .type = FieldType::SmallInt, .label = "Variação Imposto",
           .hint = "Variação do imposto", .required = true,
           .link = LinkDef{.lookupClass = "THiroDCImposto", .keyFields = "CODIGOIMPOSTO;VARIACAOIMPOSTO"}},
          {.name = "DATAINICIALAPURACAO", .type = FieldType::Date, .label = "Data Inicial Apuração",
           .hint = "Data inicial de apuração do imposto", .required = true},
          {.name = "DATAFINALAPURACAO", .type = FieldType::Date, .label = "Data Final Apuração",
           .hint = "Data final de apuração do imposto", .required = true},
          {.name = "DATAVCTOIMPOSTO", .type = FieldType::Date, .label = "Data Vencimento",
           .hint = "Data de vencimento do imposto", .required = true},
          {.name = "VALORIMPOSTO", .type = FieldType::Decimal, .precision = 18, .scale = 2, .label = "Valor",
           .required = true, .displayFormat = "#,##0.00", .rangeMin = 0},
          {.name = "STATUSIMPOSTO", .type = FieldType::SmallInt, .label = "Situação", .required = true,
           .defaultValue = 1, .enabled = false, .pickList = "Aberto=1;Parcial=2;Total=3"},
          {.name = "OBSERVIMPOSTOCONTROLE", .type = FieldType::String, .size = 50, .label = "Observação",
           .hint = "Inserir informações sobre o controle de impostos"},
          {.name = "CODIGOUSUARIO", .type = FieldType::SmallInt, .required = true, .enabled = false,
           .visible = false, .notImported = true},
          {.name = "DATAHORALCTO", .type = FieldType::DateTime, .label = "Lançamento", .required = true,
           .enabled = false, .visible = false, .notImported = true},
          {.name = "ORIGEMDADO", .type = FieldType::SmallInt, .required = true, .enabled = false, .visible = false},
      },
      .ordem = "T_T.CHAVECONTROLEIMPOSTO",
      .cadCons = "TZuliDCImpostoControle",
      .relatorios = {"ZuliRRDebitoCliente", "ZuliRRDebitoImposto"},
  };
  // clang-format on
  return def;
}

const RegisterDef& TZuliDMImpostoControle::Definicao() const { return Tabela(); }

void TZuliDMImpostoControle::ValidarDado() {
  TnDMClientDataSet::ValidarDado();
  const QDate inicio = nClientDataSet["DATAINICIALAPURACAO"].asDate();
  const QDate fim = nClientDataSet["DATAFINALAPURACAO"].asDate();
  const QDate vencimento = nClientDataSet["DATAVCTOIMPOSTO"].asDate();
  if (inicio.isValid() && fim.isValid() && inicio > fim)
    throw EnField(QStringLiteral("DATAFINALAPURACAO"), Vdconsts::text("ZuliSDataApuracao"));
  if (fim.isValid() && vencimento.isValid() && fim > vencimento)
    throw EnField(QStringLiteral("DATAVCTOIMPOSTO"), Vdconsts::text("ZuliSDataVCtoImposto"));
}

void TZuliDMImpostoControle::nDataSetProviderAfterUpdateRecord(const Delta& delta) {
  TnDMClientDataSet::nDataSetProviderAfterUpdateRecord(delta);
  // The status is the payments' and never the row's own: a new value, or a
  // status typed in a file, is put right as the row is written.
  if (delta.kind() == UpdateKind::Delete) return;
  zuli::RecalcularStatusImposto(nDataSetProvider.conexao(),
                                delta.PegarValorDelta(QStringLiteral("CHAVECONTROLEIMPOSTO")));
}

static const ClassRegistrar registro({
    .name = "TZuliDMImpostoControle",
    .kind = "DM",
    .create = fabrica<TZuliDMImpostoControle>,
    .menus = {{.category = ZuliPkMenu::Movimentos02_ControleImpostos01,
               .caption = "Lançamento Impostos",
               .index = 30,
               .modules = {Modulo::Zuli}}},
});
