#include "ZuliDMSelecao.h"

#include <platform/dialogs.h>
#include <platform/dictionary.h>
#include <platform/error.h>
#include <platform/menu.h>
#include <platform/messages.h>
#include <platform/module_slots.h>
#include <platform/modules.h>
#include <platform/registry.h>

#include <QDate>
#include <QMetaType>

using namespace platform;

namespace {

const QString kPeriodoDe = QStringLiteral("DataMovFin_MAIORIGUAL");
const QString kPeriodoAte = QStringLiteral("DataMovFin_MENORIGUAL");
const QString kFormatoData = QStringLiteral("dd/MM/yyyy");

// Raised while the dialog is open, bound to the parameter to correct: the
// dialog stays open on it.
class ESelecaoRecusada : public EnParam {
 public:
  using EnParam::EnParam;
};

QStringList separarNomes(const QString& nomes) {
  QStringList out;
  for (const QString& n : nomes.split(QLatin1Char(';'), Qt::SkipEmptyParts))
    if (!n.trimmed().isEmpty()) out << n.trimmed();
  return out;
}

}  // namespace

const QStringList& TZuliDMSelecao::NomesParametros() {
  static const QStringList nomes{
      "CodigoEscrit",
      "DataMovFin_MAIORIGUAL",
      "DataMovFin_MENORIGUAL",
      "DataLcto_MAIORIGUAL",
      "DataLcto_MENORIGUAL",
      "DataVctoCR_MAIORIGUAL",
      "DataVctoCR_MENORIGUAL",
      "DataRctoCR_MAIORIGUAL",
      "DataRctoCR_MENORIGUAL",
      "DataVctoCP_MAIORIGUAL",
      "DataVctoCP_MENORIGUAL",
      "DataPgtoCP_MAIORIGUAL",
      "DataPgtoCP_MENORIGUAL",
      "DataEmissaoNS_MAIORIGUAL",
      "DataEmissaoNS_MENORIGUAL",
      "DataServVar_MAIORIGUAL",
      "DataServVar_MENORIGUAL",
      "CompetInicialValid_MAIORIGUAL",
      "CompetFinalValid_MENORIGUAL",
      "DataAcerto_MAIORIGUAL",
      "DataAcerto_MENORIGUAL",
      "DataLancamentoPagCab_MAIORIGUAL",
      "DataLancamentoPagCab_MENORIGUAL",
  };
  return nomes;
}

static int posicao(const QString& nome) {
  const QStringList& nomes = TZuliDMSelecao::NomesParametros();
  for (int i = 0; i < nomes.size(); ++i)
    if (nomes[i].compare(nome, Qt::CaseInsensitive) == 0) return i;
  return -1;
}

QString TZuliDMSelecao::NomeDoPeriodo(const QString& nome) {
  const int p = posicao(nome);
  if (p <= 0) return nome;
  return NomesParametros().at((p + 1) % 2 + 1);
}

TZuliDMSelecao::TZuliDMSelecao() {
  const QStringList& nomes = NomesParametros();
  nSelecao.add(nomes.first(), QMetaType::fromType<int>());
  nSelecao.setConsulta(nomes.first(), QStringLiteral("TDabuDCEscritorio"));
  for (int i = 1; i < nomes.size(); ++i) nSelecao.add(nomes[i], QMetaType::fromType<QDate>());
}

bool TZuliDMSelecao::ShowSelecionar(const QStringList& nomes) {
  FCopia = nSelecao;
  QStringList pedidos;
  for (const QString& n : nomes) pedidos << NomeDoPeriodo(n);
  while (nSelecao.count() > QuantidadeDeParametrosMostrar()) nSelecao.removeLast();

  bool confirmado = false;
  try {
    for (;;) {
      try {
        confirmado = TnDMSelecao::ShowSelecionar(pedidos);
        break;
      } catch (const ESelecaoRecusada& e) {
        // The dialog stays open: the user is told and asked again.
        Ndialogs::nShowMessage(e.mensagem());
      }
    }
  } catch (...) {
    nSelecao = *FCopia;
    FCopia.reset();
    throw;
  }
  if (!confirmado) nSelecao = *FCopia;
  FCopia.reset();
  return confirmado;
}

bool TZuliDMSelecao::Atualizar(QObject* form, const QString& nomes) {
  QStringList lista = separarNomes(nomes);
  if (lista.isEmpty() || !FCopia) return false;

  const QStringList& todos = NomesParametros();
  const int quantos = lista.size();
  for (int i = 0; i < quantos; ++i) {
    const int p = posicao(lista[i]);
    if (p <= 0 || !FCopia->has(lista[i])) continue;
    for (int outro = p % 2 ? 1 : 2; outro < todos.size(); outro += 2)
      if (outro != p && !lista.contains(todos[outro], Qt::CaseInsensitive)) lista << todos[outro];
  }

  // Every pair follows the movement period, also for the pairs the dialog does not show.
  const QVariant de = nSelecao.value(kPeriodoDe);
  const QVariant ate = nSelecao.value(kPeriodoAte);
  FCopia->setValue(todos.first(), nSelecao.value(todos.first()));
  for (int i = 1; i < todos.size(); ++i) FCopia->setValue(todos[i], i % 2 ? de : ate);
  nSelecao = *FCopia;

  for (const QString& n : lista) {
    const int p = posicao(n);
    if (p > 0) setValorDialogo(n, valorDialogo(NomeDoPeriodo(n)));
  }
  return TnDMSelecao::Atualizar(form, lista.join(QLatin1Char(';')));
}

void TZuliDMSelecao::FormCloseQuery(QObject* form, bool& podeFechar) {
  TnDMSelecao::FormCloseQuery(form, podeFechar);
  if (!podeFechar) return;
  // Every screen of the module works on one office: the dialog that shows it does not close without it.
  const QString escritorio = NomesParametros().first();
  if (FValoresDialogo.contains(escritorio.toUpper()) && valorDialogo(escritorio).trimmed().isEmpty())
    throw ESelecaoRecusada(escritorio, QStringLiteral("Informe o Escritório."));
  const QString textoDe = valorDialogo(kPeriodoDe).trimmed();
  const QString textoAte = valorDialogo(kPeriodoAte).trimmed();
  if (textoDe.isEmpty() || textoAte.isEmpty()) {
    // Half a period is no period.
    setValorDialogo(kPeriodoDe, QString());
    setValorDialogo(kPeriodoAte, QString());
    return;
  }
  const QDate de = QDate::fromString(textoDe, kFormatoData);
  if (!de.isValid()) throw ESelecaoRecusada(kPeriodoDe, Vdconsts::text("SekoSPeriodoCtbInicialInvalido"));
  const QDate ate = QDate::fromString(textoAte, kFormatoData);
  if (!ate.isValid()) throw ESelecaoRecusada(kPeriodoAte, Vdconsts::text("SekoSPeriodoCtbFinalInvalido"));
  if (de > ate) throw ESelecaoRecusada(kPeriodoDe, Vdconsts::text("SekoSPeriodoSelecaoInvalido"));
}

void TZuliDMSelecao::DepoisConfirmacao(QObject* form) {
  TnDMSelecao::DepoisConfirmacao(form);
  CarregarDataPeridoAtivo(QDate::fromString(nDMDBXDataModel().ExternalVar("gDATAMOVFIN_MAIORIGUAL"), kFormatoData));
  if (const auto& configurar = MenuHooks::current().configurarVisualMenu) configurar();
}

// The dialog titles its date editors from this entry: "Período (de)", "Período (até)".
static const bool dicionario = [] {
  DataDictionary::current().add({.name = "DATAMOVFIN",
                                 .label = "Período",
                                 .type = FieldType::Date,
                                 .displayFormat = "dd/MM/yyyy",
                                 .control = ControlKind::Date});
  return true;
}();

static const SelecaoClassRegistrar slotSelecao{Modulo::Zuli, fabrica<TZuliDMSelecao>};

static const ClassRegistrar registro{{
    .name = "TZuliDMSelecao",
    .kind = "DM",
    .create = fabrica<TZuliDMSelecao>,
}};
