// The boleto report: its form takes the run's parameters, runs "Gerar Boleto
// Bancário Gráfico" on its behalf and prints one boleto per page. Receivables
// without a boleto are numbered from "Primeiro Nosso Número"; those that have
// one of this account keep their number and are printed again.
#include <platform/finance/boleto_impressao.h>
#include "ZuliDPGerarBoletoGrafico.h"
#include "ZuliPkMenus.h"

#include <platform/messages.h>
#include <platform/modules.h>
#include <platform/registry.h>
#include <platform/reports.h>

using namespace platform;

namespace {

class ZuliRRBoletoGrafico : public TnDMReport {
  Q_OBJECT
 public:
  ZuliRRBoletoGrafico() {
    // The run it calls has its own transaction.
    FNaoCriarTrans = true;
    SetRelatorios({zuli::boleto::RelatorioBoleto});
  }

  void ConfigurarParametros(TnpqPowerParam& params) override {
    TnDMReport::ConfigurarParametros(params);
    TZuliDPGerarBoletoGrafico::DeclararParametros(params);
    params.Param(QStringLiteral("pBoletoPreImpresso")).SetAsString(QStringLiteral("1"));
    params.Param(QStringLiteral("pBoletoGrafico")).SetAsString(QStringLiteral("0"));
  }

  QString PegarVerificaSelecao() const override {
    return QStringLiteral("DATAMOVFIN_MAIORIGUAL;DATAMOVFIN_MENORIGUAL");
  }

  void Executar() override {
    TnDMReport::Executar();
    TnrwReport relatorio(zuli::boleto::RelatorioBoleto);
    for (const TnpqParamItem* item : npqPowerParam.items())
      if (item->alias().compare(QLatin1String("pRelatorioProcesso"), Qt::CaseInsensitive) != 0)
        relatorio.params() << qMakePair(item->alias(), item->GetAsString());
    TZuliDPGerarBoletoGrafico processo;
    processo.DataModuleCreate();
    const RunResult r = relatorio.ExecutarProcesso(processo);
    for (const auto& m : relatorio.Mensagens().roots()) Msg(m->kind, m->text);
    if (r.status == RunResult::Status::Falhou || r.status == RunResult::Status::Recusado) {
      Msg(TnTipoMensagem::ntMsgErro, r.mensagem);
      return;
    }
    // The next run of the form goes on from the next free number.
    Param(QStringLiteral("pNossoNumero")).SetAsString(processo.Param(QStringLiteral("pNossoNumero")).GetAsString());
    if (processo.cdsInformBoleto.isEmpty()) {
      Msg(TnTipoMensagem::ntMsgAviso, Vdconsts::text("ZuliSBoletoNenhum"));
      return;
    }
    const Dataset& cc = *processo.cdsCaixaConta;
    const auto txt = [&cc](const char* c) { return cc.field(QLatin1String(c)).asString().trimmed(); };
    const QStringList instrucoes =
        zuli::boleto::InstrucoesDaConta(cc, static_cast<int>(Param(QStringLiteral("pProtesto")).GetAsInteger()));
    const QString arquivo = zuli::boleto::ImprimirBoletos(
        processo.cdsInformBoleto, static_cast<int>(cc.field(QStringLiteral("CODIGOBANCO")).asInteger()),
        txt("NOMEBANCO"), txt("NUMEROAGENCIA") + QStringLiteral(" / ") + txt("CODIGOCEDENTE"), instrucoes);
    if (!arquivo.isEmpty()) Msg(TnTipoMensagem::ntMsgInformacao, Vdconsts::text("ZuliSBoletoImpresso", arquivo));
  }
};

const ClassRegistrar registro{{
    .name = "ZuliRRBoletoGrafico",
    .kind = "RR",
    .create = fabrica<ZuliRRBoletoGrafico>,
    .menus = {{.category = ZuliPkMenu::Movimentos02_Financeiro03,
               .caption = "Boleto Bancário Gráfico",
               .index = 31,
               .modules = {Modulo::Zuli}}},
}};

}  // namespace

#include "ZuliRRBoletoGrafico.moc"
