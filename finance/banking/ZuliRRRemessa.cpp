// The remittance report: the titles of the run just made, as the bank
// received them, from the rows the run's parameter pClientDataSet names.
#include "ZuliDPGerarRemessa.h"
#include "ZuliRemessaDados.h"
#include "ZuliPkMenus.h"

#include <platform/error.h>
#include <platform/modules.h>
#include <platform/registry.h>
#include <platform/reports.h>

#include <QHash>

using namespace platform;

namespace {

// Prints from rows still held in memory: PegarTabelas finds them through the reference in
// pClientDataSet, so the report works only while something still owns the data of the run.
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
    // The counter runs on after the loop, so the three parameters added below take the positions
    // right after the shared list.
    for (const char* alias : ParametrosRelatorioRemessa)
      params.AddParam({.alias = QString::fromLatin1(alias), .kind = TnTipoParam::ntpOculto, .position = pos++});
    params.AddParam({.alias = "pAceite", .kind = TnTipoParam::ntpOculto, .position = pos++});
    params.AddParam({.alias = "pRelatorioProcesso", .kind = TnTipoParam::ntpOculto, .position = pos++});
    params.AddParam({.alias = "pClientDataSet", .kind = TnTipoParam::ntpOculto, .position = pos++});
  }

  ReportParams PegarParametros(const QString&) const override {
    // The values are printed as the run passed them on; nothing is looked up again here.
    const auto v = [this](const char* a) { return npqPowerParam.Param(QLatin1String(a)).GetAsString(); };
    return {{QStringLiteral("Escritório"), v("pCodigoEscrit")},
            {QStringLiteral("Conta Caixa"), v("pContaCaixa")},
            {QStringLiteral("Leiaute"), v("pLayout")},
            {QStringLiteral("Arquivo"), v("pCaminhoArquivo")}};
  }

  QList<ReportTable> PegarTabelas(const QString&) const override {
    // The local shared pointer keeps the rows alive until the table is built, even if their last
    // other owner lets go meanwhile.
    const auto dados = zuli::remessa::TnRemessaDados::DadosDaReferencia(
        npqPowerParam.Param(QStringLiteral("pClientDataSet")).GetAsString());
    // Null means the reference is unknown or its rows were released. Failing here keeps an empty
    // table from passing for a run without titles.
    if (!dados) throw Error(QStringLiteral("Os títulos da remessa não estão mais disponíveis para o relatório."));
    ReportTable t =
        TabelaDoDataset(dados->nClientDataSet, QStringLiteral("Remessa Bancária"), {QStringLiteral("ValorCR")}, {},
                        {QStringLiteral("SeqRegLote"), QStringLiteral("NumeroDctoCR"), QStringLiteral("NossoNumero"),
                         QStringLiteral("RazaoSocialCliente"), QStringLiteral("DataEmissaoCR"),
                         QStringLiteral("DataVctoCR"), QStringLiteral("ValorCR")});
    // The clerk's headings, and the dates without a time of day.
    static const QHash<QString, QString> titulos{{QStringLiteral("SeqRegLote"), QStringLiteral("Sequência")},
                                                 {QStringLiteral("NumeroDctoCR"), QStringLiteral("Documento")},
                                                 {QStringLiteral("NossoNumero"), QStringLiteral("Nosso Número")},
                                                 {QStringLiteral("RazaoSocialCliente"), QStringLiteral("Cliente")},
                                                 {QStringLiteral("DataEmissaoCR"), QStringLiteral("Emissão")},
                                                 {QStringLiteral("DataVctoCR"), QStringLiteral("Vencimento")},
                                                 {QStringLiteral("ValorCR"), QStringLiteral("Valor")}};
    QList<int> datas;
    // The field name is copied before the caption is replaced, because the date test needs it:
    // DataVctoCR becomes "Vencimento", which no longer starts with "Data", yet its column still
    // enters the list.
    for (int c = 0; c < t.columns.size(); ++c) {
      const QString nome = t.columns[c].caption;
      for (auto i = titulos.cbegin(); i != titulos.cend(); ++i)
        if (nome.compare(i.key(), Qt::CaseInsensitive) == 0) t.columns[c].caption = i.value();
      if (nome.startsWith(QStringLiteral("Data"), Qt::CaseInsensitive)) datas << c;
    }
    // Midnight is cut as text, the nine characters of " 00:00:00": "10/05/2024 00:00:00" becomes
    // "10/05/2024". A cell with another time of day stays whole, and the size check passes over
    // rows shorter than the column list.
    for (QStringList& linha : t.rows)
      for (int c : datas)
        if (c < linha.size() && linha[c].endsWith(QStringLiteral(" 00:00:00"))) linha[c].chop(9);
    return {t};
  }

  void Executar() override {
    // An empty path means there is no printed file to report, so the run ends without a message.
    const QString caminho = Imprimir();
    if (!caminho.isEmpty()) Msg(TnTipoMensagem::ntMsgInformacao, caminho);
  }
};

// A static object, so the class is registered while the program loads, before a run can ask for it
// by name.
const ClassRegistrar registro{ClasseOculta(QStringLiteral("ZuliRRRemessa"), QStringLiteral("RR"),
                                           fabrica<ZuliRRRemessa>,
                                           {.category = ZuliPkMenu::Movimentos02_Financeiro03,
                                            .caption = "Relatório da Remessa Bancária",
                                            .modules = {Modulo::Zuli}},
                                           QStringLiteral("TZuliDPGerarRemessa"))};

}  // namespace

#include "ZuliRRRemessa.moc"
