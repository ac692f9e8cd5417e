#include "ZuliDPGerarRetorno.h"
#include "ZuliPkMenus.h"

#include "ZuliLeiautesRemessa.h"
#include "ZuliRetorno.h"

#include <platform/db.h>
#include <platform/dialogs.h>
#include <platform/error.h>
#include <platform/messages.h>
#include <platform/modules.h>
#include <platform/registry.h>
#include <platform/reports.h>
#include <platform/session.h>

#include <QScopeGuard>

using namespace platform;
using namespace zuli::remessa;

using namespace zuli::retorno;

TZuliDPGerarRetorno::TZuliDPGerarRetorno() = default;
TZuliDPGerarRetorno::~TZuliDPGerarRetorno() = default;

void TZuliDPGerarRetorno::ConfigurarParametros(TnpqPowerParam& params) {
  TnDMPowerParam::ConfigurarParametros(params);
  params.AddParam({.alias = "pCodigoEscrit",
                   .caption = "Escritório",
                   .kind = TnTipoParam::ntpMultiSelecao,
                   .position = 0,
                   .dictionary = "CODIGOESCRIT"});
  params.AddParam({.alias = "pCaminhoArquivo",
                   .caption = "Arquivo",
                   .position = 1,
                   .dictionary = "DICARQUIVOABRIR",
                   .required = true});
  params.AddParam({.alias = "pLayout",
                   .caption = "Leiaute",
                   .kind = TnTipoParam::ntpCombo,
                   .position = 2,
                   .list = ListaLeiautesRetorno(),
                   .required = true});
  params.AddParam({.alias = "pConvenioSeisDigitos",
                   .caption = "Convênio Possui 6 Dígitos",
                   .position = 3,
                   .dictionary = "DICSIMNAO",
                   .defaultValue = "0",
                   .enabled = false});
  params.AddParam({.alias = "pImportarTarifa",
                   .caption = "Importar Tarifa Bancária",
                   .position = 4,
                   .dictionary = "DICSIMNAO",
                   .defaultValue = "0",
                   .enabled = false});
  params.AddParam({.alias = "pTipoCobranca",
                   .caption = "Tipo Cobrança",
                   .kind = TnTipoParam::ntpCombo,
                   .position = 5,
                   .list = "Cobrança com registro=1;Cobrança sem registro=2",
                   .enabled = false});
  params.AddParam({.alias = "pRelatorioProcesso",
                   .caption = "RelatorioProcesso",
                   .kind = TnTipoParam::ntpOculto,
                   .position = 6,
                   .visible = false});
  params.AddParam({.alias = "pDataBaixa",
                   .caption = "Data Baixa",
                   .kind = TnTipoParam::ntpData,
                   .position = 7,
                   .group = "Recebimento",
                   .dictionary = "DicData",
                   .hint = "Caso desejar, informe uma data padrão para realização dos recebimentos."});
}

void TZuliDPGerarRetorno::DataModuleCreate() {
  TnDMPowerParam::DataModuleCreate();
  SetMsgExibir(true);
  SetMsgTreeExibir(true);
  // The office the clerk works in is the one proposed.
  if (const int escritorio = gCodigoEscrit(); escritorio > 0 && Param("pCodigoEscrit").isEmpty())
    Param("pCodigoEscrit").SetAsInteger(escritorio);
}

QString TZuliDPGerarRetorno::Texto(const char* alias) const {
  const TnpqParamItem* p = npqPowerParam.ParamUnCheck(QLatin1String(alias));
  return p ? p->GetAsString().trimmed() : QString();
}

void TZuliDPGerarRetorno::npqPowerParamParamChange(TnpqParamItem& item) {
  if (item.alias().compare(QLatin1String("pLayout"), Qt::CaseInsensitive) != 0) return;
  const LeiauteRetorno* l = LeiauteDeRetorno(Texto("pLayout").toInt()).linha;
  const auto ajustar = [this](const char* alias, bool v) {
    TnpqParamItem& p = Param(QLatin1String(alias));
    p.SetEnabled(v);
    p.SetRequired(v);
  };
  ajustar("pTipoCobranca", l && l->tipoCobranca);
  ajustar("pConvenioSeisDigitos", l && l->digitosConvenio == 0);
  ajustar("pImportarTarifa", l && l->tarifa && l->ofereceTarifa);
}

bool TZuliDPGerarRetorno::VerificarIntegracaoRecebimentos() {
  const QString escrit = Texto("pCodigoEscrit");
  if (escrit.isEmpty()) return true;
  const QString filtro =
      Nutilinclusao::FilterInterval(QStringLiteral("CODIGOESCRIT"), escrit, Nutilinclusao::tiNumeric, false);
  QSqlQuery q = nDMConexao().ExecuteQuery(
      QStringLiteral("select CODIGOESCRIT, INTEGRARRCTOCAIXA from CFGESCRITORIO where %1 order by CODIGOESCRIT")
          .arg(filtro));
  bool ok = true;
  while (q.next())
    if (q.value(1).toString().trimmed().toInt() == 0) {
      Msg(TnTipoMensagem::ntMsgAviso, Vdconsts::text("ZuliSRetornoNaoIntegra", q.value(0).toString()));
      ok = false;
    }
  return ok;
}

std::unique_ptr<TnDestinoRem> TZuliDPGerarRetorno::CriarLeiaute(int layout) {
  const auto [descritor, linha] = LeiauteDeRetorno(layout);
  if (!linha) throw EnParam(QStringLiteral("pLayout"), Vdconsts::text("ZuliSRetornoLeiauteInvalido", layout));
  std::unique_ptr<TnDestinoRem> d = zuli::remessa::CriarDestino(descritor->classe);
  if (!d) throw Error(Vdconsts::text("ZuliSRetornoClasseAusente", layout, descritor->classe));
  if (auto* leitor = dynamic_cast<TnLeitorRetorno*>(d.get())) {
    if (linha->tarifa) leitor->ImportarTarifa = Texto("pImportarTarifa").toInt() == 1;
    if (linha->digitosConvenio == 0)
      leitor->ContCharConvenio = Texto("pConvenioSeisDigitos").toInt() != 0 ? 6 : 7;
    else if (linha->digitosConvenio > 0)
      leitor->ContCharConvenio = linha->digitosConvenio;
  }
  return d;
}

void TZuliDPGerarRetorno::Executar() {
  TnDMPowerParam::Executar();
  FDono.reset();
  if (!VerificarIntegracaoRecebimentos()) return;
  bool ok = false;
  int layout = Texto("pLayout").toInt(&ok);
  if (!ok || Texto("pLayout").isEmpty()) layout = 1;
  std::unique_ptr<TnDestinoRem> destino = CriarLeiaute(layout);
  GetProgresso().SetTextoTotal(QStringLiteral("Gerando Recebimentos. Aguarde..."));
  auto gerente = std::make_unique<TnGerenteRetorno>(nullptr, destino.get(), &npqPowerParam);
  const auto liberar = qScopeGuard([&] {
    gerente.reset();
    destino.reset();
  });
  // The rows outlive the layout: the report reads them after the commit.
  FDono = std::make_unique<TnRemessaDados>();
  FDono->CompartilharDados(*destino);
  gerente->Executar();

  TZuliDMRemessa& dados = gerente->Resultado();
  for (const QString& e : destino->GetMensagens()) Msg(TnTipoMensagem::ntMsgAviso, e);
  for (const QString& e : dados.ErrosInserirRecebimento()) Msg(TnTipoMensagem::ntMsgAviso, e);
  while (dados.ProximaMsg()) Msg(TnTipoMensagem::ntMsgInformacao, dados.GetMensagem());
  FReferencia = FDono->ReferenciaDados();
  ContarTitulos();
}

// Every row that should have settled and did not is named (line, title,
// document, reason), the rows that carry no payment are counted by their
// occurrences, then the count of both others; any row not settled makes the
// run an error.
void TZuliDPGerarRetorno::ContarTitulos() {
  FNaoBaixados = 0;
  const ResultadoRetorno* r = FDono ? ResultadoRetorno::De(FDono->Dados()) : nullptr;
  if (!r) return;
  Dataset& ds = const_cast<Dataset&>(r->Linhas);
  int baixados = 0, semPagamento = 0;
  QStringList ocorrencias;
  for (ds.first(); !ds.eof(); ds.next()) {
    const int resultado = static_cast<int>(ds[QStringLiteral("Resultado")].asInteger());
    if (resultado == ResultadoRetorno::Baixado) ++baixados;
    if (resultado == ResultadoRetorno::Informativo) {
      ++semPagamento;
      const QString o = ds[QStringLiteral("Ocorrencia")].asString().trimmed();
      if (!o.isEmpty() && !ocorrencias.contains(o)) ocorrencias << o;
    }
    if (resultado != ResultadoRetorno::NaoBaixado) continue;
    ++FNaoBaixados;
    const QString documento = ds[QStringLiteral("NumeroDctoCR")].asString().trimmed();
    MsgTree(
        TnTipoMensagem::ntMsgErro,
        Vdconsts::text("ZuliSRetornoTituloNaoBaixado", ds[QStringLiteral("Linha")].asString(),
                       ds[QStringLiteral("NossoNumero")].asString(),
                       documento.isEmpty() ? QStringLiteral("-") : documento, ds[QStringLiteral("Motivo")].asString()));
  }
  if (semPagamento > 0) {
    ocorrencias.sort();
    MsgTree(TnTipoMensagem::ntMsgInformacao,
            Vdconsts::text("ZuliSRetornoSemPagamento", QString::number(semPagamento),
                           ocorrencias.isEmpty() ? QStringLiteral("-") : ocorrencias.join(QStringLiteral(", "))));
  }
  MsgTree(FNaoBaixados > 0 ? TnTipoMensagem::ntMsgErro : TnTipoMensagem::ntMsgInformacao,
          Vdconsts::text("ZuliSRetornoResumo", QString::number(baixados), QString::number(FNaoBaixados)));
}

void TZuliDPGerarRetorno::DepoisExecutareFecharTransacao() {
  TnDMPowerParam::DepoisExecutareFecharTransacao();
  if (!FDono || FDono->Dados().nClientDataSet.isEmpty()) return;
  if (Texto("pRelatorioProcesso").toInt() != 0) return;
  // "Concluído!" only when every settlement of the file was posted.
  if (FNaoBaixados == 0) Msg(TnTipoMensagem::ntMsgConfirmacao, QStringLiteral("Concluído!"));
  if (Ndialogs::nMessageDlg(Vdconsts::text("ZuliSRetornoEmitirRelatorio"), DlgKind::Confirmation,
                            {QStringLiteral("Sim"), QStringLiteral("Não")}) == 0)
    MostrarRelatorio();
}

void TZuliDPGerarRetorno::MostrarRelatorio() {
  auto relatorio = CriarDMNovo(QStringLiteral("ZuliRRRetorno"));
  auto* rr = dynamic_cast<TnDMPowerParam*>(relatorio.get());
  if (!rr) return;
  const auto definir = [rr](const char* alias, const QString& v) {
    if (TnpqParamItem* p = rr->npqPowerParam.ParamUnCheck(QLatin1String(alias))) p->SetAsString(v);
  };
  definir("pClientDataSet", FReferencia);
  definir("pRelatorioProcesso", QStringLiteral("1"));
  definir("pCaminhoArquivo", Texto("pCaminhoArquivo"));
  definir("pLayout", Texto("pLayout"));
  const RunResult r = ProcessRunner().run(*rr);
  // The report's messages as it gave them, each of its own kind.
  for (const auto& m : rr->GetMsgLista().roots()) Msg(m->kind, m->text);
  if (r.status == RunResult::Status::Falhou) Msg(TnTipoMensagem::ntMsgErro, r.mensagem);
}

static const ClassRegistrar registro{{
    .name = "TZuliDPGerarRetorno",
    .kind = "DP",
    .create = fabrica<TZuliDPGerarRetorno>,
    .menus = {{.category = ZuliPkMenu::Movimentos02_Financeiro03,
               .caption = "Gerar Recebimentos pelo Arquivo de Retorno Bancário",
               .index = 33,
               .modules = {Modulo::Zuli}}},
}};
