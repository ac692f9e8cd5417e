/*
 * Sets the date period that the module's screens select by. The form opens on the current period,
 * ValidarDado checks the typed one and Executar checks it again before changing anything. The
 * accepted dates are then copied to the shared selection parameters and, as text, to the external
 * values. Registers are told to reconfigure last, so that they read the new dates.
 */
#include "ZuliDPPeriodoMovimento.h"

#include <platform/db.h>
#include <platform/error.h>
#include <platform/messages.h>
#include <platform/modules.h>
#include <platform/registry.h>
#include <platform/session.h>

using namespace platform;

namespace {

const QString kInicial = QStringLiteral("pDATAMOVFIN_MAIORIGUAL");
const QString kFinal = QStringLiteral("pDATAMOVFIN_MENORIGUAL");
const QString kFormatoData = QStringLiteral("dd/MM/yyyy");

// A missing limit still needs a word in the message of VerificarLimitesUsuario, which may have
// just one of the two dates.
QString textoData(const QVariant& v) {
  return v.isNull() ? QStringLiteral("Não Definido") : v.toDate().toString(kFormatoData);
}

}  // namespace

TZuliDPPeriodoMovimento::TZuliDPPeriodoMovimento() {
  // Nothing is written to the database.
  FNaoCriarTrans = true;
}

void TZuliDPPeriodoMovimento::ConfigurarParametros(TnpqPowerParam& params) {
  TnDMPowerParam::ConfigurarParametros(params);
  params.AddParam({.alias = kInicial,
                   .caption = "Data Inicial",
                   .kind = TnTipoParam::ntpData,
                   .position = 1,
                   .dictionary = "DICDATA",
                   .required = true});
  params.AddParam({.alias = kFinal,
                   .caption = "Data Final",
                   .kind = TnTipoParam::ntpData,
                   .position = 2,
                   .dictionary = "DICDATA",
                   .required = true});
  // The form opens on the period in force, so F8 shows what is selected.
  const SelectionParams& selecao = TnSelecao::GetParams();
  // Runs after both AddParam calls, since the parameters must exist to be filled. A date that is
  // absent from the selection or not valid leaves its field alone.
  for (const auto& [alias, nome] :
       {std::pair{kInicial, "DATAMOVFIN_MAIORIGUAL"}, std::pair{kFinal, "DATAMOVFIN_MENORIGUAL"}}) {
    const QDate d =
        selecao.has(QString::fromLatin1(nome)) ? selecao.value(QString::fromLatin1(nome)).toDate() : QDate();
    if (d.isValid()) params.Param(alias).SetAsDate(d);
  }
}

void TZuliDPPeriodoMovimento::ValidarDado() {
  TnDMPowerParam::ValidarDado();
  // The period returned is dropped: here only the exceptions matter, and Executar reads the dates
  // again for itself.
  LerPeriodoValidado();
}

TZuliDPPeriodoMovimento::Periodo TZuliDPPeriodoMovimento::LerPeriodoValidado() {
  const auto lerData = [this](const QString& alias, const char* invalida) {
    TnpqParamItem& item = Param(alias);
    // An empty bound would store 30/12/1899 and every screen would select from it.
    if (item.isEmpty()) throw EnParam(alias, QStringLiteral("Informe %1.").arg(item.titulo()));
    try {
      return item.GetAsDate();
    } catch (const EnParam&) {
      throw EnParam(alias, Vdconsts::text(invalida));
    }
  };
  // Braces evaluate from left to right, so when both dates are bad the initial one is reported.
  const Periodo p{lerData(kInicial, "SekoSPeriodoCtbInicialInvalido"), lerData(kFinal, "SekoSPeriodoCtbFinalInvalido")};
  // Equal dates pass, which allows a period of a single day.
  if (p.inicio > p.fim) throw EnParam(kInicial, Vdconsts::text("SekoSPeriodoCtbFinalMenor"));
  VerificarLimitesUsuario(p);
  return p;
}

void TZuliDPPeriodoMovimento::VerificarLimitesUsuario(const Periodo& p) {
  // No session, no right: the limits apply.
  if (Session::current().temDireito(QStringLiteral("dirLctoFatur"))) return;
  const QVariant limites = nDMSQLDataSet().PegarValorCampo(QStringLiteral("ESCRITORIO"),
                                                           QStringLiteral("DATAINICIALFATUSU, DATAFINALFATUSU"),
                                                           QStringLiteral("CODIGOESCRIT = ?"), {gCodigoEscrit()});
  // Asking for an element beyond the end of the list gives a null value, so an empty result reads
  // as two limits not set.
  const QVariantList l = limites.toList();
  const QVariant inicio = l.value(0);
  const QVariant fim = l.value(1);
  // A start limit needs an end limit, but an end limit alone is accepted and applied below. With
  // limits 01/03 to 31/03, a period of 01/03 to 31/03 passes and one of 28/02 to 15/03 is refused.
  if (!inicio.isNull() && fim.isNull()) throw EnParam(kInicial, Vdconsts::text("ZuliSPeriodoFatUsuNaoEspecificado"));
  // Each limit the office has binds on its own; both are inclusive.
  if ((!inicio.isNull() && p.inicio < inicio.toDate()) || (!fim.isNull() && p.fim > fim.toDate()))
    throw EnParam(kInicial, Vdconsts::text("ZuliSPeriodoLimitePeriodoUsuario", textoData(inicio), textoData(fim)));
}

void TZuliDPPeriodoMovimento::Executar() {
  TnDMPowerParam::Executar();
  // A period that fails here throws before the selection or the external values are touched, so
  // the old period stays whole.
  const Periodo p = LerPeriodoValidado();

  SelectionParams& selecao = TnSelecao::GetParams();
  // Updates only names the selection already has; others are skipped and not created.
  const auto definir = [&selecao](const QString& nome, const QDate& data) {
    if (selecao.has(nome)) selecao.setValue(nome, data);
  };
  definir(QStringLiteral("DATAMOVFIN_MAIORIGUAL"), p.inicio);
  definir(QStringLiteral("DATAMOVFIN_MENORIGUAL"), p.fim);

  CarregarDataPeridoAtivo(p.inicio, p.fim);

  ExternalValues& valores = nDMDBXDataModel();
  // Unlike the selection, these values are set without asking whether they exist. Each date goes
  // under four names; the initial one fills gDATAMOVFIN_MAIORIGUAL, pDATAMOVFIN_MAIORIGUAL,
  // pDATAMOVFIN_MAIORIGUAL_Pad and gDATAMOVFIN_MAIORIGUALAtiva.
  for (const auto& [nome, data] : {std::pair{QStringLiteral("DATAMOVFIN_MAIORIGUAL"), p.inicio},
                                   std::pair{QStringLiteral("DATAMOVFIN_MENORIGUAL"), p.fim}}) {
    const QString texto = data.toString(kFormatoData);
    valores.set("g" + nome, texto);
    valores.set("p" + nome, texto);
    valores.set("p" + nome + "_Pad", texto);
    valores.set("g" + nome + "Ativa", texto);
  }

  // The module keeps one period: every date pair of the selection follows it.
  for (const char* par : {"DATALCTO", "DATAVCTOCR", "DATARCTOCR", "DATAVCTOCP", "DATAPGTOCP", "DATAEMISSAONS",
                          "DATASERVVAR", "DATAACERTO", "DATALANCAMENTOPAGCAB"}) {
    definir(QString::fromLatin1(par) + "_MAIORIGUAL", p.inicio);
    definir(QString::fromLatin1(par) + "_MENORIGUAL", p.fim);
  }
  // These two stand outside the loop because each end of the range has a different base name.
  definir(QStringLiteral("COMPETINICIALVALID_MAIORIGUAL"), p.inicio);
  definir(QStringLiteral("COMPETFINALVALID_MENORIGUAL"), p.fim);

  // Open registers that filter by one of these dates follow the new period.
  QStringList mudados;
  // Names are gathered by suffix, so date bounds not set above are announced as well.
  for (int i = 0; i < selecao.count(); ++i)
    if (selecao.at(i).name.contains(QStringLiteral("_MAIORIGUAL"), Qt::CaseInsensitive) ||
        selecao.at(i).name.contains(QStringLiteral("_MENORIGUAL"), Qt::CaseInsensitive))
      mudados << selecao.at(i).name;
  // Added by hand so that the main pair is announced even when the selection does not hold it.
  mudados << QStringLiteral("DATAMOVFIN_MAIORIGUAL") << QStringLiteral("DATAMOVFIN_MENORIGUAL");
  ReconfigurarDM(mudados.join(QLatin1Char(';')));
}

// F8 opens this form, the key that the note in ConfigurarParametros refers to.
static const ClassRegistrar registro{{
    .name = "TZuliDPPeriodoMovimento",
    .kind = "DP",
    .create = fabrica<TZuliDPPeriodoMovimento>,
    .menus = {{.category = Menu::Configuracoes10,
               .caption = "Selecionar Período Movimentos",
               .index = 109,
               .shortCut = "F8",
               .imageIndex = 91,
               .controlaDireito = false,
               .modules = {Modulo::Zuli}}},
}};
