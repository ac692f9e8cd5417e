// The billing run's parameter form: what each choice enables and requires,
// the period text, and the proposal of the first invoice number.
#include "ZuliDPGerarNotaFiscal.h"
#include "ZuliGerarNotaFiscalUtil.h"

#include <platform/db.h>
#include <platform/dialogs.h>
#include <platform/messages.h>
#include <platform/schema.h>
#include <platform/session.h>

using namespace platform;
using namespace ZuliGerarNotaFiscal;

namespace {

// Ignores case, so pSerie and PSERIE take the same branch of the event handlers below.
bool Alias(const TnpqParamItem& item, const char* alias) {
  return item.alias().compare(QLatin1String(alias), Qt::CaseInsensitive) == 0;
}

// Sets both states in one call. Most callers pass the same value twice, so that a field switched
// off does not stay required and block the form with nothing the user can fill in.
void Ativar(TnpqPowerParam& p, const char* alias, bool ativo, bool exigido) {
  p.EdEnabledField(QString::fromLatin1(alias), ativo);
  p.EdRequiredField(QString::fromLatin1(alias), exigido);
}

// Clears through the field's control and does nothing when the form has no control for that alias.
void Limpar(TnpqPowerParam& p, const char* alias) {
  if (auto* c = p.EdFindFieldControl(QString::fromLatin1(alias))) c->Clear();
}

// Empty dates of the variable services start as the selected period.
void ProporPeriodo(TnpqPowerParam& p) {
  // The items are held by reference, so SetAsDate changes the form itself. A date already typed is
  // kept, and an invalid active date proposes nothing.
  TnpqParamItem& inicial = p.Param(QStringLiteral("pDataInicial"));
  TnpqParamItem& final = p.Param(QStringLiteral("pDataFinal"));
  if (inicial.isEmpty() && Ntipos::gDataInicialAtivo().isValid()) inicial.SetAsDate(Ntipos::gDataInicialAtivo());
  if (final.isEmpty() && Ntipos::gDataFinalAtivo().isValid()) final.SetAsDate(Ntipos::gDataFinalAtivo());
}

}  // namespace

QString TZuliDPGerarNotaFiscal::PegarNomeMes(int mes) {
  static const char* nomes[] = {"Janeiro", "Fevereiro", "Março",    "Abril",   "Maio",     "Junho",
                                "Julho",   "Agosto",    "Setembro", "Outubro", "Novembro", "Dezembro"};
  // Month 3 reads index 2, "Março". Anything outside 1 to 12, such as the 0 that an invalid QDate
  // returns, gives an empty text instead of reading past the array.
  return mes >= 1 && mes <= 12 ? QString::fromUtf8(nomes[mes - 1]) : QString();
}

void TZuliDPGerarNotaFiscal::DepoisConfigurar() {
  npqPowerParam.Param("pObservacaoCaixa").SetOnButtonClick([this](TnpqParamItem& i) { ClicarObserv(i); });
  const int escritorio = gCodigoEscrit();
  // Code 0 stands for no office here: the field is left empty rather than showing a 0.
  if (escritorio != 0)
    Param("pCodigoEscrit").SetAsString(QString::number(escritorio));
  else
    Param("pCodigoEscrit").Clear();
  Param("pSerie").Clear();
  Param("pNumeroInicialNota").Clear();
  // The option may already be on once the form is configured, without a change event, so the dates
  // are proposed here as well.
  if (Param("pGerarValoresServicoVariavel").GetAsString() == QLatin1String("1")) ProporPeriodo(npqPowerParam);
}

// Finds the changed parameter by alias, then enables and requires the fields that depend on it.
// Fields that no longer apply are emptied, so a value from an earlier choice does not go into the
// run.
void TZuliDPGerarNotaFiscal::npqPowerParamParamChange(TnpqParamItem& item) {
  TnpqPowerParam& p = npqPowerParam;
  if (Alias(item, "pGerarValoresServicoVariavel")) {
    const bool ligado = item.GetAsString() == QLatin1String("1");
    Ativar(p, "pDataInicial", ligado, ligado);
    Ativar(p, "pDataFinal", ligado, ligado);
    if (!ligado) {
      Limpar(p, "pDataInicial");
      Limpar(p, "pDataFinal");
    } else {
      ProporPeriodo(p);
    }
  } else if (Alias(item, "pSerie")) {
    // A new proposal is made when the series differs from the last one proposed for. The number
    // goes back to 1 first, so that SugerirNumeroInicial does not weigh a number typed for the
    // former series against the new one.
    if (item.GetAsString().trimmed().compare(FSeriePropostaNumero, Qt::CaseInsensitive) != 0) {
      FNumeroProposto = 1;
      Param("pNumeroInicialNota").SetAsString(QStringLiteral("1"));
      SugerirNumeroInicial();
    }
  } else if (Alias(item, "pHonorarioBalanco")) {
    const bool ligado = item.GetAsString() == QLatin1String("1");
    Ativar(p, "pHBCodigoServicoEscrit", ligado, ligado);
    Ativar(p, "pPorcentagem", ligado, ligado);
    if (!ligado) {
      Limpar(p, "pHBCodigoServicoEscrit");
      Limpar(p, "pPorcentagem");
    }
  } else if (Alias(item, "pFormaPgto")) {
    const bool vista = item.GetAsString() == QLatin1String("1");
    Ativar(p, "pCodigoCaixaConta", vista, vista);
    Ativar(p, "pCodigoCaixaPlano", vista, vista);
    Ativar(p, "pDesconsidDataVcto", !vista, !vista);
    p.EdEnabledField(QStringLiteral("pObservacaoCaixa"), vista);
    const bool dataUnica = Param("pDesconsidDataVcto").GetAsString() != QLatin1String("0");
    // The due date needs both conditions: payment on term and pDesconsidDataVcto other than "0".
    // With cash payment it is off whatever that option says.
    Ativar(p, "pDataVcto", !vista && dataUnica, !vista && dataUnica);
    if (vista) {
      Limpar(p, "pDataVcto");
    } else {
      Limpar(p, "pCodigoCaixaConta");
      Limpar(p, "pCodigoCaixaPlano");
    }
  } else if (Alias(item, "pDesconsidDataVcto")) {
    const bool ligado = item.GetAsString() == QLatin1String("1");
    Ativar(p, "pDataVcto", ligado, ligado);
    if (!ligado) Limpar(p, "pDataVcto");
  }
}

void TZuliDPGerarNotaFiscal::npqPowerParamParamExit(TnpqParamItem& item) {
  if (Alias(item, "pDataBase")) {
    // Period and issue date derive from the base date, so they are emptied with it. A base of
    // 15/03/2024 gives "Março/2024" and issue date 15/03/2024.
    if (item.isEmpty()) {
      Param("pPeriodoBase").Clear();
      Param("pDataEmissao").Clear();
      return;
    }
    const QDate base = item.GetAsDate();
    Param("pPeriodoBase").SetAsString(PegarNomeMes(base.month()) + QLatin1Char('/') + QString::number(base.year()));
    Param("pDataEmissao").SetAsDate(base);
  } else if (Alias(item, "pDataInicial")) {
    // Must come before the text is read: the proposed date is then what gets parsed, and the error
    // is left for the case where no active period exists.
    if (item.isEmpty()) ProporPeriodo(npqPowerParam);
    // Raises the date error for an empty or invalid text, as the control does.
    const QDate inicio = QDate::fromString(item.GetAsString().trimmed(), QStringLiteral("dd/MM/yyyy"));
    if (!inicio.isValid())
      throw EnParam(item.alias(), QStringLiteral("\"%1\" não é uma data válida.").arg(item.GetAsString()));
    // The end becomes the last day of the starting month, replacing what was there: 10/02/2024
    // gives 29/02/2024.
    Param("pDataFinal").SetAsDate(QDate(inicio.year(), inicio.month(), inicio.daysInMonth()));
  } else if (Alias(item, "pNumeroInicialNota")) {
    const int numero = InteiroDe(item.GetAsString(), 1);
    // Leaving the field with the proposed number unchanged triggers no new lookup and no question.
    if (numero != FNumeroProposto) {
      FNumeroProposto = numero;
      SugerirNumeroInicial();
    }
  } else if (Alias(item, "pCodigoEscrit")) {
    // The number belonged to the former office. Emptied first, it counts as nothing typed, so the
    // new proposal goes in without a question.
    Param("pNumeroInicialNota").Clear();
    SugerirNumeroInicial();
  }
}

void TZuliDPGerarNotaFiscal::npqPowerParamParamEnter(TnpqParamItem& item) {
  if (Alias(item, "pObservacaoCaixa")) item.SetOnButtonClick([this](TnpqParamItem& i) { ClicarObserv(i); });
}

// Proposes the next free number for the office and series. The typed text is read before the
// proposal overwrites the field, and without a series nothing is looked up or changed.
void TZuliDPGerarNotaFiscal::SugerirNumeroInicial() {
  const int escritorio = InteiroDe(Param("pCodigoEscrit").GetAsString(), 0);
  FNumeroProposto = InteiroDe(Param("pNumeroInicialNota").GetAsString(), 1);
  const QString serie = Param("pSerie").GetAsString().trimmed();
  const QString digitado = Param("pNumeroInicialNota").GetAsString().trimmed();
  if (serie.isEmpty()) return;
  // Remembered so that the change event of pSerie does not propose again for the same series.
  FSeriePropostaNumero = serie;
  qint64 proximo = 1;
  if (TabelaExiste(nDMConexao(), QStringLiteral("SERVICONOTA")))
    proximo = nDMSQLDataSet().PegarProximoCodigo("SERVICONOTA", "NUMERONS", "CODIGOESCRIT = ? and SERIENS = ?", 999999,
                                                 1, {escritorio, serie});
  FNumeroProposto = static_cast<int>(proximo);
  Param("pNumeroInicialNota").SetAsString(QString::number(proximo));
  // With 101 as the next number, a typed 120 is put back and the user is asked: answer 1 takes
  // 101, any other keeps 120. A typed 90 is replaced by 101 without a question.
  if (!digitado.isEmpty() && InteiroDe(digitado, 0) > proximo) {
    Param("pNumeroInicialNota").SetAsString(digitado);
    if (Ndialogs::nMessageDlg(Vdconsts::text("ZuliSGerNotaSeqNumInicial"), DlgKind::Warning, {"Sim", "Não"}) == 1)
      Param("pNumeroInicialNota").SetAsString(QString::number(proximo));
  }
}

void TZuliDPGerarNotaFiscal::ClicarObserv(TnpqParamItem& item) {
  const QStringList entradas{"Série Nota Fiscal [SERIENS]", "Número Nota Fiscal [NUMERONS]", "Cliente [CODIGOCLIENTE]",
                             "Nome Fantasia do Cliente [NOMEFANTASIA]", "Razão Social do Cliente [RAZAOSOCIALCLIENTE]"};
  QString escolhida;
  if (!Ndialogs::nInputQueryListBox(QStringLiteral("Dicionários"), entradas, escolhida)) return;
  const int abre = static_cast<int>(escolhida.indexOf(QLatin1Char('[')));
  // Appends the part from the bracket on, so "Cliente [CODIGOCLIENTE]" adds "[CODIGOCLIENTE]".
  // These tokens must match the ones SubstituirTokens replaces when the run is written.
  if (abre >= 0) item.SetTextoControle(item.GetAsString() + escolhida.mid(abre));
}
