// The remittance report: the titles of the run just made, as the bank
// received them, from the rows the run's parameter pClientDataSet names.
#include "ZuliDPGerarRemessa.h"
#include "ZuliRemessaDados.h"
#include "ZuliPkMenus.h"

#include <platform/error.h>
#include <platform/modules.h>
#include <platform/registry.h>
#include <platform/reports.h>

using namespace platform;

namespace {

class ZuliRRRemessa : public TnDMReport {
  Q_OBJECT
 public:
  ZuliRRRemessa() {
    FNaoCriarTrans = true;
    SetRelatorios({QStringLiteral("ZuliRRRemessa")});
  }

  void ConfigurarParametros(TnpqPowerParam& params) override {
    TnDMReport::ConfigurarParametros(params);
    int pos = 0;
    for (const char* alias : ParametrosRelatorioRemessa)
      params.AddParam({.alias = QString::fromLatin1(alias), .kind = TnTipoParam::ntpOculto, .position = pos++});
    params.AddParam({.alias = "pAceite", .kind = TnTipoParam::ntpOculto, .position = pos++});
    params.AddParam({.alias = "pRelatorioProcesso", .kind = TnTipoParam::ntpOculto, .position = pos++});
    params.AddParam({.alias = "pClientDataSet", .kind = TnTipoParam::ntpOculto, .position = pos++});
  }

  ReportParams PegarParametros(const QString&) const override {
    const auto v = [this](const char* a) { return npqPowerParam.Param(QLatin1String(a)).GetAsString(); };
    return {{QStringLiteral("Escritório"), v("pCodigoEscrit")},
            {QStringLiteral("Conta Caixa"), v("pContaCaixa")},
            {QStringLiteral("Leiaute"), v("pLayout")},
            {QStringLiteral("Arquivo"), v("pCaminhoArquivo")}};
  }

  QList<ReportTable> PegarTabelas(const QString&) const override {
    const auto dados = zuli::remessa::TnRemessaDados::DadosDaReferencia(
        npqPowerParam.Param(QStringLiteral("pClientDataSet")).GetAsString());
    if (!dados) throw Error(QStringLiteral("Os títulos da remessa não estão mais disponíveis para o relatório."));
    return {
        TabelaDoDataset(dados->nClientDataSet, QStringLiteral("Remessa Bancária"), {QStringLiteral("ValorCR")}, {},
                        {QStringLiteral("SeqRegLote"), QStringLiteral("NumeroDctoCR"), QStringLiteral("NossoNumero"),
                         QStringLiteral("RazaoSocialCliente"), QStringLiteral("DataEmissaoCR"),
                         QStringLiteral("DataVctoCR"), QStringLiteral("ValorCR")})};
  }

  void Executar() override {
    const QString caminho = Imprimir();
    if (!caminho.isEmpty()) Msg(TnTipoMensagem::ntMsgInformacao, caminho);
  }
};

const ClassRegistrar registro{ClasseOculta(QStringLiteral("ZuliRRRemessa"), QStringLiteral("RR"),
                                           fabrica<ZuliRRRemessa>,
                                           {.category = ZuliPkMenu::Movimentos02_Financeiro03,
                                            .caption = "Relatório da Remessa Bancária",
                                            .modules = {Modulo::Zuli}},
                                           QStringLiteral("TZuliDPGerarRemessa"))};

}  // namespace

#include "ZuliRRRemessa.moc"
