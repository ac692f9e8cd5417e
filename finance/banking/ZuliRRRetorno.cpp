// The return report: every title of the file just read, with its outcome,
// from the rows the run's parameter pClientDataSet names.
#include "ZuliPkMenus.h"
#include "ZuliRemessaDados.h"
#include "ZuliRetorno.h"

#include <platform/error.h>
#include <platform/modules.h>
#include <platform/registry.h>
#include <platform/reports.h>

using namespace platform;

namespace {

// Takes its rows from the outcome that the reading of the file left beside the shared data, so it
// too depends on that data still being in memory.
class ZuliRRRetorno : public TnDMReport {
  Q_OBJECT
 public:
  ZuliRRRetorno() {
    FNaoCriarTrans = true;
    SetRelatorios({QStringLiteral("ZuliRRRetorno")});
  }

  void ConfigurarParametros(TnpqPowerParam& params) override {
    TnDMReport::ConfigurarParametros(params);
    int pos = 0;
    // The hidden parameters take positions 0 to 3 in the order of this list; the report reads them
    // back by alias, so their order does not affect it.
    for (const char* alias : {"pCaminhoArquivo", "pLayout", "pRelatorioProcesso", "pClientDataSet"})
      params.AddParam({.alias = QString::fromLatin1(alias), .kind = TnTipoParam::ntpOculto, .position = pos++});
  }

  ReportParams PegarParametros(const QString&) const override {
    const auto v = [this](const char* a) { return npqPowerParam.Param(QLatin1String(a)).GetAsString(); };
    return {{QStringLiteral("Arquivo"), v("pCaminhoArquivo")}, {QStringLiteral("Leiaute"), v("pLayout")}};
  }

  QList<ReportTable> PegarTabelas(const QString&) const override {
    // Held in a local for the whole method, so the data cannot be released while r is in use.
    const auto dados = zuli::remessa::TnRemessaDados::DadosDaReferencia(
        npqPowerParam.Param(QStringLiteral("pClientDataSet")).GetAsString());
    // Two cases end as null: the reference no longer leads to data, or the data carry no return
    // result, as when they belong to a remittance. Both raise the same error.
    const zuli::retorno::ResultadoRetorno* r = dados ? zuli::retorno::ResultadoRetorno::De(*dados) : nullptr;
    if (!r) throw Error(QStringLiteral("Os títulos do retorno não estão mais disponíveis para o relatório."));
    // The rows are those of r->Linhas, not of nClientDataSet as in the remittance report. Each
    // money field of the first list must also stand in the last one, which names the columns.
    return {TabelaDoDataset(r->Linhas, QStringLiteral("Retorno Bancário"),
                            {QStringLiteral("ValorPago"), QStringLiteral("Recebido"), QStringLiteral("Juro"),
                             QStringLiteral("Desconto"), QStringLiteral("Tarifa")},
                            {},
                            {QStringLiteral("Linha"), QStringLiteral("NossoNumero"), QStringLiteral("NumeroDctoCR"),
                             QStringLiteral("Pagador"), QStringLiteral("DataRecebimento"), QStringLiteral("ValorPago"),
                             QStringLiteral("Recebido"), QStringLiteral("Juro"), QStringLiteral("Desconto"),
                             QStringLiteral("Tarifa"), QStringLiteral("Situacao")})};
  }

  void Executar() override {
    // Without a path there is nothing to tell the user.
    const QString caminho = Imprimir();
    if (!caminho.isEmpty()) Msg(TnTipoMensagem::ntMsgInformacao, caminho);
  }
};

const ClassRegistrar registro{ClasseOculta(QStringLiteral("ZuliRRRetorno"), QStringLiteral("RR"),
                                           fabrica<ZuliRRRetorno>,
                                           {.category = ZuliPkMenu::Movimentos02_Financeiro03,
                                            .caption = "Relatório do Retorno Bancário",
                                            .modules = {Modulo::Zuli}},
                                           QStringLiteral("TZuliDPGerarRetorno"))};

}  // namespace

#include "ZuliRRRetorno.moc"
