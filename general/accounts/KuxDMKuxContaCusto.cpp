/*
 * Keeps an account's percentage split over cost centres within 100, using FSomas, an in-memory set
 * of totals per account. The totals are read grouped from the database and then adjusted as rows
 * are validated or deleted. A new row is offered the share still left, ValidarDado checks the
 * total the row would lead to and stores it, and a delete takes its share back out.
 */
#include "KuxDMKuxContaCusto.h"
#include "KuxPkPbMenus.h"

#include <platform/db.h>
#include <platform/finance/texts.h>
#include <platform/modules.h>
#include <platform/registry.h>

using namespace platform;
using kux::TKuxMensagens;
using kux::TKuxPercentual;

// clang-format off
static const RegisterDef definicao{
    .tabela = "KUXCONTACUSTO",
    .chave = "CODIGOCONTA;CODIGOCENTROCUSTO",
    .campos = {{.name = "CODIGOCONTA", .type = FieldType::Integer, .dictionary = "CODIGOCONTA", .required = true,
                .visible = false, .link = LinkDef{.lookupClass = "TnKuxDCKUXCONTA", .keyFields = "CODIGOCONTA"}},
               {.name = "CODIGOCENTROCUSTO", .type = FieldType::LargeInt, .dictionary = "KUXCODIGOCENTROCUSTO",
                .required = true,
                .link = LinkDef{.lookupClass = "TnKuxDCKUXCENTROCUSTO", .keyFields = "CODIGOCENTROCUSTO"}},
               {.name = "PERCENTUALCC", .type = FieldType::Decimal, .precision = 18, .scale = 2,
                .label = "% Percentual", .dictionary = "DICALIQUOTA", .required = true,
                .displayFormat = "#,##0.00"}},
    .ordem = "T_T.CODIGOCONTA, T_T.CODIGOCENTROCUSTO",
};
// clang-format on

// The chart's observers hear of each post and delete.
TnKuxDMKuxContaCusto::TnKuxDMKuxContaCusto(QObject* parent) : TnDMClientDataSet(parent) {
  Notify.connect([this](TnDMClientDataSet&) { NotificarObservadores(Sujeito); });
}

const RegisterDef& TnKuxDMKuxContaCusto::Definicao() const { return definicao; }

QString TnKuxDMKuxContaCusto::PegarSQLSomaPercentual() {
  return QStringLiteral(
      "SELECT  FCC.CODIGOCONTA,  SUM(FCC.PERCENTUALCC) SOMA FROM KUXCONTACUSTO FCC GROUP BY FCC.CODIGOCONTA ");
}

// A second call reads the totals from the database again, replacing the adjusted ones. CODIGOCONTA
// is the key that the FindKey calls search by.
void TnKuxDMKuxContaCusto::abrirSomas() {
  if (FSomas)
    Nutildb::RefreshSQL(*FSomas, {});
  else
    FSomas = Nutildb::ExecutarSQL(PegarSQLSomaPercentual(), {}, QStringLiteral("CODIGOCONTA"));
  FSomas->first();
}

void TnKuxDMKuxContaCusto::DepoisConfigurar(QObject* form) {
  TnDMClientDataSet::DepoisConfigurar(form);
  abrirSomas();
}

Decimal TnKuxDMKuxContaCusto::SomaConta(int codigoConta) {
  if (!FSomas) abrirSomas();
  // The grouped query gives no row for an account without shares, so a missed key means a total of
  // zero.
  return FSomas->FindKey({codigoConta}) ? FSomas->field(QStringLiteral("SOMA")).asDecimal() : Decimal(0);
}

void TnKuxDMKuxContaCusto::gravarSoma(int codigoConta, const Decimal& soma) {
  if (!FSomas) abrirSomas();
  // An account's first share finds no total, so a row is added with its code; later ones change
  // that same row.
  if (FSomas->FindKey({codigoConta})) {
    FSomas->edit();
  } else {
    FSomas->append();
    FSomas->field(QStringLiteral("CODIGOCONTA")).setValue(codigoConta);
  }
  FSomas->field(QStringLiteral("SOMA")).setValue(soma.toVariant());
  FSomas->post();
}

// Without an account the whole 100 is offered. With shares of 60 and 25 already counted, the total
// is 85 and the field receives 15.
void TnKuxDMKuxContaCusto::propor() {
  const Field& conta = nClientDataSet.field(QStringLiteral("CODIGOCONTA"));
  const Decimal soma = conta.isNull() ? Decimal(0) : SomaConta(static_cast<int>(conta.asInteger()));
  nClientDataSet.field(QStringLiteral("PERCENTUALCC")).setValue((Decimal(100) - soma).toVariant());
}

// Under the chart the share belongs to the master's account.
void TnKuxDMKuxContaCusto::nClientDataSetNewRecord() {
  TnDMClientDataSet::nClientDataSetNewRecord();
  if (DmMaster() && DmMaster()->nClientDataSet.active())
    if (Field* conta = DmMaster()->nClientDataSet.findField(QStringLiteral("CODIGOCONTA")))
      nClientDataSet.field(QStringLiteral("CODIGOCONTA")).setValue(conta->value());
  // Has to follow the copy of the master's account, since the proposal depends on it.
  propor();
}

void TnKuxDMKuxContaCusto::ConfigurarCampo(Field* campo) {
  TnDMClientDataSet::ConfigurarCampo(campo);
  if (campo && campo->name() == QLatin1String("CODIGOCONTA") && GetFormInsercao()) propor();
}

void TnKuxDMKuxContaCusto::ValidarDado() {
  TnDMClientDataSet::ValidarDado();
  const Dataset& ds = nClientDataSet;
  const int conta = static_cast<int>(ds.field(QStringLiteral("CODIGOCONTA")).asInteger());
  const Field& percentual = ds.field(QStringLiteral("PERCENTUALCC"));
  const QVariant tipo = nDMSQLDataSet().PegarValorCampo(
      QStringLiteral("KUXCENTROCUSTO"), QStringLiteral("TIPOCENTROCUSTO"), QStringLiteral("CODIGOCENTROCUSTO = ?"),
      {ds.field(QStringLiteral("CODIGOCENTROCUSTO")).value()});
  // Only a centre of type 2 may take a share; an empty lookup result converts to 0 and is refused
  // as well.
  if (tipo.toInt() != 2) throw Error(TKuxMensagens::CentroCustoAnalitica());
  Decimal nova;
  if (ds.state() == DataSetState::Edit) {
    // The total already holds the row's earlier share, so that is taken out first. With a total of
    // 80, changing 30 to 45 gives 80 - 30 + 45 = 95.
    nova = SomaConta(conta) - Decimal::fromVariant(percentual.oldValue()) + percentual.asDecimal();
  } else {
    const QVariant classif = nDMSQLDataSet().PegarValorCampo(QStringLiteral("KUXCONTA"), QStringLiteral("CLASSIFCONTA"),
                                                             QStringLiteral("CODIGOCONTA = ?"), {conta});
    if (!VerificarContasCentros(classif.toString(), nDataSetProvider.conexao()))
      throw Error(TKuxMensagens::ContaSemRateio());
    nova = SomaConta(conta) + percentual.asDecimal();
  }
  // Exactly 100 passes: 60 plus 40 is accepted, 60 plus 40.01 is refused. The total is stored only
  // after this check, so a refused row leaves it as it was.
  if (nova > Decimal(100)) throw EnField(QStringLiteral("PERCENTUALCC"), TKuxPercentual::MaximoPercentual());
  gravarSoma(conta, nova);
}

void TnKuxDMKuxContaCusto::nClientDataSetBeforeDelete() {
  TnDMClientDataSet::nClientDataSetBeforeDelete();
  const int conta = static_cast<int>(nClientDataSet.field(QStringLiteral("CODIGOCONTA")).asInteger());
  // Runs before the delete because account and share are read from the row itself. Taking 30 out
  // of a total of 100 leaves 70, so the next proposal is 30.
  gravarSoma(conta, SomaConta(conta) - nClientDataSet.field(QStringLiteral("PERCENTUALCC")).asDecimal());
}

static const ClassRegistrar registro(ClasseOculta("TnKuxDMKuxContaCusto", "DM", fabrica<TnKuxDMKuxContaCusto>,
                                                  {.category = KuxPkPbMenu::Cadastros01_Contas40_CentroDeCustos,
                                                   .caption = "Rateio Automático",
                                                   .index = 99,
                                                   .modules = {Modulo::Zuli, Modulo::nKux, Modulo::Wemo, Modulo::Lavo}},
                                                  "TnKuxDMKUXCONTA"));
