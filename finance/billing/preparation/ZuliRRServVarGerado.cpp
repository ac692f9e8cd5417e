// The check report of the usage-count run: the variable services it wrote,
// in the order the user chose, and the counts left without a client.
#include "ZuliDPBuscarDadosFat.h"
#include "ZuliPkMenus.h"

#include <platform/error.h>
#include <platform/modules.h>
#include <platform/registry.h>
#include <platform/reports.h>

using namespace platform;
using namespace zuli::apontamento;

namespace {

// A value that is absent prints as an empty cell, which keeps it apart from a real 0.
QString Valor(const std::optional<Decimal>& v) { return v ? FormatarDecimal(*v) : QString(); }

// Prints results already computed and held in memory by another class. The caller passes text
// references to them in hidden parameters, PegarTabelas turns these back into data, and Executar
// prints and shows the path. Nothing is read from the database here.
class ZuliRRServVarGerado : public TnDMReport {
  Q_OBJECT
 public:
  ZuliRRServVarGerado() {
    FNaoCriarTrans = true;
    SetRelatorios({QStringLiteral("ZuliRRServVarGerado")});
  }

  void ConfigurarParametros(TnpqPowerParam& params) override {
    TnDMReport::ConfigurarParametros(params);
    int pos = 0;
    // The list order gives the positions, from 0 for pDataGeracao to 5 for pReferCDSNaoGerado. All
    // are hidden, as the caller fills them and not the user.
    for (const char* alias :
         {"pDataGeracao", "pDataInicial", "pDataFinal", "pCodigoEscrit", "pReferCDS", "pReferCDSNaoGerado"})
      params.AddParam({.alias = QString::fromLatin1(alias), .kind = TnTipoParam::ntpOculto, .position = pos++});
  }

  ReportParams PegarParametros(const QString&) const override {
    const auto v = [this](const char* a) { return npqPowerParam.Param(QLatin1String(a)).GetAsString(); };
    return {{QStringLiteral("Escritório"), v("pCodigoEscrit")},
            {QStringLiteral("Data Geração"), v("pDataGeracao")},
            {QStringLiteral("Período"), v("pDataInicial") + QStringLiteral(" a ") + v("pDataFinal")}};
  }

  QList<ReportTable> PegarTabelas(const QString&) const override {
    const auto dados = [this](const char* alias) {
      // The parameter holds a reference, not the rows. When it no longer leads to data the report
      // stops with an error, instead of printing empty tables that would read as "nothing
      // generated".
      auto r = DaReferencia(npqPowerParam.Param(QLatin1String(alias)).GetAsString());
      if (!r) throw Error(QStringLiteral("Os dados da conferência não estão mais disponíveis para o relatório."));
      return r;
    };
    const auto v = [this](const char* a) { return npqPowerParam.Param(QLatin1String(a)).GetAsString(); };
    const QStringList cabecalho{
        QStringLiteral("Escritório: %1   Data Geração: %2").arg(v("pCodigoEscrit"), v("pDataGeracao")),
        QStringLiteral("Período: %1 a %2").arg(v("pDataInicial"), v("pDataFinal"))};
    const auto esq = Qt::AlignLeft;
    const auto dir = Qt::AlignRight;

    ReportTable gerados{.title = QStringLiteral("Serviços Variáveis Gerados"),
                        .header = cabecalho,
                        .columns = {{"Cliente", dir, 7},
                                    {"Razão Social", esq, 30},
                                    {"Serviço", dir, 6},
                                    {"Descrição", esq, 26},
                                    {"Seq.", dir, 4},
                                    {"Quantidade", dir, 9},
                                    {"Valor Unitário", dir, 11},
                                    {"Valor Total", dir, 11}}};
    Decimal soma;
    for (const ServicoGerado& g : dados("pReferCDS")->gerados) {
      // The cells must follow the order of the eight columns above, since they are matched by
      // position alone.
      gerados.rows << QStringList{QString::number(g.cliente), g.razaoSocial,
                                  QString::number(g.servico), g.descricao,
                                  QString::number(g.seq),     FormatarDecimal(g.quantidade),
                                  Valor(g.unitario),          Valor(g.total)};
      // A service without a total adds nothing: 10.00, an absent total and 5.50 sum to 15.50.
      if (g.total) soma = soma + *g.total;
    }
    // The empty cells in between keep the sum under the eighth column, "Valor Total". The row is
    // set even without services, and then shows a sum of zero.
    gerados.totals = {QStringLiteral("Total"), {}, {}, {}, {}, {}, {}, FormatarDecimal(soma)};

    ReportTable nao{.title = QStringLiteral("Apontamentos Não Gerados (empresa sem cliente)"),
                    .header = cabecalho,
                    .columns = {{"Empresa", dir, 7},
                                {"Estab.", dir, 6},
                                {"Serviço", dir, 6},
                                {"Descrição", esq, 30},
                                {"Quantidade", dir, 9},
                                {"Valor Unitário", dir, 11},
                                {"Valor Total", dir, 11}}};
    // These rows come from a second reference and get no totals row, so their values are not part
    // of the sum above.
    for (const NaoGerado& n : dados("pReferCDSNaoGerado")->naoGerados)
      nao.rows << QStringList{QString::number(n.empresa),
                              QString::number(n.estab),
                              QString::number(n.servico),
                              n.descricao,
                              FormatarDecimal(n.quantidade),
                              Valor(n.unitario),
                              Valor(n.total)};
    // Both tables are returned even when one has no rows, in the order they are to be printed.
    return {gerados, nao};
  }

  void Executar() override {
    const QString caminho = Imprimir();
    // An empty path means there is no file to name, so no message is shown.
    if (!caminho.isEmpty()) Msg(TnTipoMensagem::ntMsgInformacao, caminho);
  }
};

// Registered when the library loads, by the constructor of this static object. The class is
// registered as hidden, with TZuliDPBuscarDadosFat named as the class it goes with.
const ClassRegistrar registro{ClasseOculta(QStringLiteral("ZuliRRServVarGerado"), QStringLiteral("RR"),
                                           fabrica<ZuliRRServVarGerado>,
                                           {.category = ZuliPkMenu::Movimentos02_Faturamento02,
                                            .caption = "Relatório de Conferência dos Serviços Variáveis Gerados",
                                            .modules = {Modulo::Zuli}},
                                           QStringLiteral("TZuliDPBuscarDadosFat"))};

}  // namespace

#include "ZuliRRServVarGerado.moc"
