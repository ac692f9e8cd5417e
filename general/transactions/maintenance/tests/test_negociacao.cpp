// The negotiation query: bounds, client and account filters, the orders,
// its refusals, and a row driving the work area's negotiation page.
#include "../KuxDPConsultaNegociacao.h"
#include "fixture_manutencao.h"

#include <platform/registry.h>

#include <optional>

using namespace platform;

namespace {

const QDate dia(2026, 11, 5);

// Stands in for the negotiation page: keeps what it was given.
class NegociacaoFalsa : public TnDMPowerParam {
 public:
  using TnDMPowerParam::TnDMPowerParam;
  void ConfigurarParametros(TnpqPowerParam& params) override {
    TnDMPowerParam::ConfigurarParametros(params);
    for (const char* a : {"pCODIGOESCRIT", "pCodigoAcerto", "pDataOper", "pCodigoPessoaFin"})
      params.AddParam({.alias = a});
  }
  void Executar() override {
    QStringList s;
    for (const char* a : {"pCODIGOESCRIT", "pCodigoAcerto", "pDataOper", "pCodigoPessoaFin"})
      s << Param(QLatin1String(a)).GetAsString();
    Vistos() << s.join(u'|');
  }
  static QStringList& Vistos() {
    static QStringList v;
    return v;
  }
};

class Negociacao : public Manutencao {
 protected:
  void SetUp() override {
    Manutencao::SetUp();
    FProcesso = CriarDMNovoAs<TnKuxDPConsultaNegociacao>(QStringLiteral("TnKuxDPConsultaNegociacao"));
    FN1 = negociacao(100, dia, 60, 10, 31, {{QDate(2026, 12, 10), QDate(2026, 11, 5)}, {QDate(2027, 1, 10), dia}});
    FN2 = negociacao(300, dia.addDays(-2), 50, 3, 32, {{QDate(2026, 12, 1), dia.addDays(-2)}});
    negociacao(500, dia, 60, 10, 33, {});  // its new receivable has no instalments
  }
  void TearDown() override {
    FProcesso.reset();
    Manutencao::TearDown();
  }
  int negociacao(int valor, const QDate& data, int pessoa, int conta, int receber,
                 const QList<QPair<QDate, QDate>>& parcelas) {
    const int codigo = transacao(1, QString::number(valor).toLatin1().constData(), data);
    tipo(codigo, 2);
    FConexao->ExecuteDirect(
        "insert into KUXACERTONEGOCIACAO (CODIGOESCRIT, CODIGOACERTO, CODIGORECEBERCAB, CODIGOPESSOAFIN, CODIGOCONTA,"
        " PARCELAS) values (1, ?, ?, ?, ?, ?)",
        {codigo, receber, pessoa, conta, parcelas.size()});
    int n = 0;
    for (const auto& [vencimento, lancamento] : parcelas)
      FConexao->ExecuteDirect(
          "insert into KUXCONTARECEBER (CODIGOESCRIT, CODIGORECEBERCAB, CODIGORECEBER, CODIGOPESSOAFIN, PARCELAREC,"
          " DATALANCAMENTOREC, DATAVENCIMENTOREC, VALORREC, SALDOREC, CODIGOCONTA, SITUACAOREC) values"
          " (1, ?, ?, ?, ?, ?, ?, 50, 50, ?, 1)",
          {receber, ++n, pessoa, n, lancamento, vencimento, conta});
    return codigo;
  }
  RunResult consultar(const QList<QPair<QString, QString>>& filtros = {}) {
    TnpqPowerParam& p = FProcesso->npqPowerParam;
    for (const char* a : {"pValorMinimo", "pValorMaximo", "pCodigoPessoaFin", "pCodigoConta"}) p.Param(a).Clear();
    p.Param("pCodigoEscrit").SetAsInteger(1);
    p.Param("pDataInicial").SetAsString("01/11/2026");
    p.Param("pDataFinal").SetAsString("30/11/2026");
    p.Param("pOrdenar").SetAsString("1");
    for (const auto& [alias, valor] : filtros) p.Param(alias).SetAsString(valor);
    return ProcessRunner().run(*FProcesso);
  }
  QStringList negociacoes() {
    QStringList s;
    Dataset& ds = FProcesso->nClientDataSet;
    for (ds.first(); !ds.eof(); ds.next()) s << ds["CodigoNegociacao"].asString();
    return s;
  }
  DMPtr<TnKuxDPConsultaNegociacao> FProcesso;
  int FN1 = 0, FN2 = 0;
};

TEST_F(Negociacao, FiltersOrdersAndTheNewInstalmentsDates) {
  ASSERT_EQ(consultar().status, RunResult::Status::Concluido);
  Dataset& ds = FProcesso->nClientDataSet;
  ds.first();
  EXPECT_EQ(QStringList({ds["CodigoNegociacao"].asString(), ds["CodigoCliente"].asString(),
                         ds["NomeCliente"].asString(), ds["ValorNegociacao"].asDecimal().toString(),
                         ds["QtdParcelaGerar"].asString(), ds["PrimeiroVctoNegociado"].asDate().toString("dd/MM/yyyy"),
                         ds["UltimoVctoNegociado"].asDate().toString("dd/MM/yyyy"), ds["CodigoReceberNovo"].asString(),
                         ds["CodigoConta"].asString(), ds["DescriConta"].asString()}),
            QStringList({QString::number(FN1), "60", "Cliente Beta", "100.00", "2", "10/12/2026", "10/01/2027", "31",
                         "10", "3.01.001 . Honorários Contábeis"}));
  const QString n1 = QString::number(FN1), n2 = QString::number(FN2);
  const struct {
    const char* caso;
    QList<QPair<QString, QString>> filtros;
    QStringList esperado;
  } casos[] = {
      {"sem filtros", {}, {n1, n2}},
      {"zeros não limitam", {{"pValorMinimo", "0"}, {"pValorMaximo", "0"}}, {n1, n2}},
      {"só o mínimo", {{"pValorMinimo", "150,00"}}, {n2}},
      {"mínimo igual ao máximo", {{"pValorMinimo", "100,00"}, {"pValorMaximo", "100,00"}}, {n1}},
      {"cliente", {{"pCodigoPessoaFin", "50"}}, {n2}},
      {"conta", {{"pCodigoConta", "10"}}, {n1}},
      {"por data", {{"pOrdenar", "2"}}, {n2, n1}},
      {"por cliente", {{"pOrdenar", "3"}}, {n2, n1}},
      {"período", {{"pDataInicial", "05/11/2026"}}, {n1}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    ASSERT_EQ(consultar(c.filtros).status, RunResult::Status::Concluido);
    EXPECT_EQ(negociacoes(), c.esperado);
  }
  const struct {
    QList<QPair<QString, QString>> filtros;
    const char* mensagem;
  } recusas[] = {
      {{{"pDataInicial", "01/12/2026"}}, "Data final não pode ser menor que a inicial, verifique!"},
      {{{"pValorMinimo", "-1"}}, "Valor mínimo é inválido, verifique!"},
      {{{"pValorMaximo", "-5,00"}}, "Valor máximo é inválido, verifique!"},
      {{{"pValorMinimo", "200"}, {"pValorMaximo", "100"}}, "Valor máximo não pode ser menor que o mínimo, verifique!"},
  };
  for (const auto& c : recusas) {
    const RunResult r = consultar(c.filtros);
    EXPECT_NE(r.status, RunResult::Status::Concluido);
    EXPECT_EQ(r.mensagem, c.mensagem);
    EXPECT_TRUE(FProcesso->nClientDataSet.isEmpty());
  }
}

TEST_F(Negociacao, ARowDrivesTheNegotiationPageOrSaysItIsMissing) {
  ASSERT_EQ(consultar({{"pCodigoPessoaFin", "50"}}).status, RunResult::Status::Concluido);
  std::optional<ClassRegistrar> falsa;
  if (!FindClassInfo("TnKuxDPNegociacao")) {
    auto* dlg = new ScriptedDialogs;
    dlg->expectMessage("A negociação");
    DialogsGuard guarda{std::unique_ptr<Dialogs>(dlg)};
    FProcesso->nDBGridDblClick();
    EXPECT_EQ(dlg->shownMessages().size(), 1);
    falsa.emplace(ClassInfo{.name = "TnKuxDPNegociacao", .kind = "DP", .create = fabrica<NegociacaoFalsa>});
  }
  NegociacaoFalsa::Vistos().clear();
  FProcesso->nDBGridDblClick();
  EXPECT_EQ(NegociacaoFalsa::Vistos(), QStringList{QStringLiteral("1|%1|03/11/2026|50").arg(FN2)});
}

}  // namespace
