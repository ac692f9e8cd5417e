// The balance builder and the managerial trial balance against hand-summed
// figures of the December fixture.
#include "../KuxDPGerarSaldoContaIndividual.h"
#include "../KuxPlanoContas.h"
#include "fixture_saldos.h"

#include <platform/process.h>
#include <platform/registry.h>

#include <gtest/gtest.h>

#include <map>

using namespace platform;

namespace {

using Chave = std::pair<int, int>;  // office, account
// TipoConta, SaldoAnterior, ValorDebito, ValorCredito, Saldo
using Linhas = std::map<Chave, QString>;

class Saldos : public SaldosTeste {
 protected:
  void SetUp() override {
    SaldosTeste::SetUp();
    FProcesso = CriarDMNovoAs<TnKuxDPGerarSaldoContaIndividual>("TnKuxDPGerarSaldoContaIndividual");
  }

  RunResult rodar(const QList<std::pair<const char*, QString>>& params) {
    for (auto& [alias, valor] : params) FProcesso->Param(QLatin1String(alias)).SetAsString(valor);
    return ProcessRunner().run(*FProcesso);
  }

  Linhas linhas() {
    Linhas l;
    Dataset& ds = FProcesso->nClientDataSet;
    for (ds.first(); !ds.eof(); ds.next()) {
      const Chave k{int(ds["CodigoEscrit"].asInteger()), int(ds["CodigoConta"].asInteger())};
      EXPECT_EQ(l.count(k), 0u) << k.first << "/" << k.second;
      l[k] = QStringList{ds["TipoConta"].asString(), ds["SaldoAnterior"].asDecimal().toString(),
                         ds["ValorDebito"].asDecimal().toString(), ds["ValorCredito"].asDecimal().toString(),
                         ds["Saldo"].asDecimal().toString()}
                 .join(u' ');
    }
    return l;
  }

  static std::string texto(const Linhas& l) {
    std::string s;
    for (auto& [k, v] : l)
      s += std::to_string(k.first) + "/" + std::to_string(k.second) + ": " + v.toStdString() + "\n";
    return s;
  }

  DMPtr<TnKuxDPGerarSaldoContaIndividual> FProcesso;
};

const QString kInicio = "01/12/2026", kFim = "31/12/2026";

// Consolidated: both offices' entries under office 0, the dollar account by
// the quotation of the 20th (the latest up to the end date).
const Linhas kConsolidado = {
    {{0, 1}, "S 1800.00 500.00 310.00 1990.00"}, {{0, 2}, "S 1800.00 500.00 310.00 1990.00"},
    {{0, 3}, " 1050.00 310.00 270.00 1090.00"},  {{0, 4}, " 550.00 110.00 0.00 660.00"},
    {{0, 5}, " 200.00 80.00 40.00 240.00"},      {{0, 6}, "S 400.00 150.00 0.00 250.00"},
    {{0, 7}, " 400.00 150.00 0.00 250.00"},      {{0, 8}, "S 0.00 0.00 380.00 380.00"},
    {{0, 9}, " 0.00 0.00 380.00 380.00"},        {{0, 10}, "S 0.00 160.00 0.00 160.00"},
    {{0, 11}, " 0.00 160.00 0.00 160.00"},
};

// One plan per office: account 5 only in office 3's; accounts without any
// value are listed (pImpContaSaldoZero defaults to yes).
const Linhas kPorEscritorio = {
    {{1, 1}, "S 1550.00 420.00 270.00 1700.00"},
    {{1, 2}, "S 1550.00 420.00 270.00 1700.00"},
    {{1, 3}, " 1000.00 310.00 270.00 1040.00"},
    {{1, 4}, " 550.00 110.00 0.00 660.00"},
    {{1, 6}, "S 400.00 150.00 0.00 250.00"},
    {{1, 7}, " 400.00 150.00 0.00 250.00"},
    {{1, 8}, "S 0.00 0.00 300.00 300.00"},
    {{1, 9}, " 0.00 0.00 300.00 300.00"},
    {{1, 10}, "S 0.00 120.00 0.00 120.00"},
    {{1, 11}, " 0.00 120.00 0.00 120.00"},
    {{3, 1}, "S 250.00 80.00 40.00 290.00"},
    {{3, 2}, "S 250.00 80.00 40.00 290.00"},
    {{3, 3}, " 50.00 0.00 0.00 50.00"},
    {{3, 4}, " 0.00 0.00 0.00 0.00"},
    {{3, 5}, " 200.00 80.00 40.00 240.00"},
    {{3, 6}, "S 0.00 0.00 0.00 0.00"},
    {{3, 7}, " 0.00 0.00 0.00 0.00"},
    {{3, 8}, "S 0.00 0.00 80.00 80.00"},
    {{3, 9}, " 0.00 0.00 80.00 80.00"},
    {{3, 10}, "S 0.00 40.00 0.00 40.00"},
    {{3, 11}, " 0.00 40.00 0.00 40.00"},
};

TEST_F(Saldos, EveryRowEqualsTheHandTableConsolidatedAndPerOffice) {
  struct Caso {
    const char* nome;
    QList<std::pair<const char*, QString>> params;
    const Linhas& esperado;
  };
  // Origin 7 is on no entry: the entries path must give the day balances' rows.
  const Caso casos[] = {
      {"consolidado", {{"pQuebra", "1"}}, kConsolidado},
      {"consolidado pelos lançamentos", {{"pQuebra", "1"}, {"pOrigemLctoCaixa", "7"}}, kConsolidado},
      {"por escritório", {{"pQuebra", "2"}, {"pCODIGOESCRIT", "1;3"}}, kPorEscritorio},
      {"por escritório pelos lançamentos",
       {{"pQuebra", "2"}, {"pCODIGOESCRIT", "1;3"}, {"pOrigemLctoCaixa", "7"}},
       kPorEscritorio},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    auto params = c.params;
    params << std::pair{"pDataInicial", kInicio} << std::pair{"pDataFinal", kFim}
           << std::pair{"pGerarSaldoAnterior", QString("1")};
    const RunResult r = rodar(params);
    ASSERT_EQ(r.status, RunResult::Status::Concluido) << r.mensagem.toStdString();
    EXPECT_EQ(texto(linhas()), texto(c.esperado));
    // The dollar account was converted by an older quotation: said, and kept after the reset.
    ASSERT_EQ(FProcesso->Avisos().size(), 1);
    EXPECT_EQ(FProcesso->Avisos().first(),
              "Não encontrada cotação para a moeda 2 - Dólar, na data de 31/12/2026 . Conversão realizada conforme "
              "cotação da data de 20/12/2026");
    // Callers set every parameter before each run.
    EXPECT_TRUE(FProcesso->Param("pDataInicial").isEmpty());
    EXPECT_TRUE(FProcesso->Param("pMsgErro").isEmpty());
    EXPECT_EQ(FProcesso->Param("pQuebra").GetAsString(), c.params.first().second);
  }
}

TEST_F(Saldos, FiltersOriginsZeroAccountsAndSingleDay) {
  struct Caso {
    const char* nome;
    QList<std::pair<const char*, QString>> params;
    Linhas esperado;  // only these accounts are looked at
    int linhas;       // rows in all; -1 not checked
  };
  const Caso casos[] = {
      // The zeroing passes start = end: before that day is previous balance.
      {"um dia",
       {{"pDataInicial", "15/12/2026"}, {"pDataFinal", "15/12/2026"}},
       {{{0, 3}, " 1230.00 0.00 150.00 1080.00"}, {{0, 7}, " 400.00 150.00 0.00 250.00"}},
       -1},
      // Opening entries left out: neither previous balance nor period keep them.
      {"sem implantação",
       {{"pDataInicial", kInicio}, {"pDataFinal", kFim}, {"pOrigemLctoCaixa", "9"}},
       {{{0, 3}, " 0.00 310.00 270.00 40.00"}, {{0, 7}, " 0.00 150.00 0.00 -150.00"}},
       -1},
      // Without zero accounts office 3's plan loses accounts 4, 6 and 7.
      {"sem saldo zero",
       {{"pDataInicial", kInicio},
        {"pDataFinal", kFim},
        {"pQuebra", "2"},
        {"pCODIGOESCRIT", "3"},
        {"pImpContaSaldoZero", "0"}},
       {{{3, 3}, " 50.00 0.00 0.00 50.00"}},
       8},
      // Prefixes 1.01 and 2: the cash accounts and liabilities with their ancestors.
      {"classificações",
       {{"pDataInicial", kInicio}, {"pDataFinal", kFim}, {"pClassifConta", " 1.01 ; 2"}},
       {{{0, 2}, "S 1800.00 500.00 310.00 1990.00"}, {{0, 7}, " 400.00 150.00 0.00 250.00"}},
       7},
      // The cash-movement report leaves out accounts of modality 0.
      {"movimento de caixa",
       {{"pDataInicial", kInicio}, {"pDataFinal", kFim}, {"pEhRelMovCaixa", "1"}},
       {{{0, 1}, "S 1800.00 500.00 310.00 1990.00"}},
       5},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    auto params = c.params;
    if (!std::any_of(params.begin(), params.end(), [](auto& p) { return QString(p.first) == "pQuebra"; }))
      params << std::pair{"pQuebra", QString("1")};
    if (!std::any_of(params.begin(), params.end(), [](auto& p) { return QString(p.first) == "pImpContaSaldoZero"; }))
      params << std::pair{"pImpContaSaldoZero", QString("1")};
    params << std::pair{"pGerarSaldoAnterior", QString("1")};
    ASSERT_EQ(rodar(params).status, RunResult::Status::Concluido);
    const Linhas l = linhas();
    for (auto& [k, v] : c.esperado) {
      ASSERT_TRUE(l.count(k)) << texto(l);
      EXPECT_EQ(l.at(k), v) << k.second;
    }
    if (c.linhas >= 0) EXPECT_EQ(int(l.size()), c.linhas) << texto(l);
  }
}

TEST_F(Saldos, RefusalsAndACurrencyWithoutQuotation) {
  // Refused with nothing computed.
  const RunResult r = rodar({{"pQuebra", "1"}, {"pDataInicial", "02/12/2026"}, {"pDataFinal", "01/12/2026"}});
  EXPECT_EQ(r.status, RunResult::Status::Recusado);
  EXPECT_EQ(r.mensagem, "Data inicial informada é maior que data final, verifique!");
  EXPECT_TRUE(FProcesso->nClientDataSet.isEmpty());
  // A break that is not one of the list's two is refused at the parameter, naming it.
  try {
    rodar({{"pQuebra", "3"}});
    ADD_FAILURE() << "pQuebra=3 taken";
  } catch (const Error& e) {
    EXPECT_EQ(e.mensagem(), "\"3\" não é uma opção de Quebra.");
  }

  // A euro account whose currency was never quoted: left in its currency, both
  // previous balance and period, and said so.
  FConexao->ExecuteDirect("insert into KUXMOEDA (CODIGOMOEDA, NOMEMOEDA) values (3, 'Euro')");
  conta(12, 2, "1.01.004", "Conta Euro", 5, 3);
  lancar(1, QDate(2026, 11, 1), 12, 1, "30", 9, 3);
  lancar(1, dia(3), 12, 1, "10", 2, 1);
  ASSERT_EQ(rodar({{"pQuebra", "1"},
                   {"pDataInicial", kInicio},
                   {"pDataFinal", kFim},
                   {"pGerarSaldoAnterior", "1"},
                   {"pCodigoConta", "12"}})
                .status,
            RunResult::Status::Concluido);
  const Linhas l = linhas();
  EXPECT_EQ(l.at({0, 12}), " 30.00 10.00 0.00 40.00");
  EXPECT_EQ(l.at({0, 2}), "S 30.00 10.00 0.00 40.00");
  EXPECT_TRUE(FProcesso->Avisos().contains(
      "Não encontrada cotação para a moeda 3 - Euro até a data de 31/12/2026. Conta 12 não convertida."))
      << FProcesso->Avisos().join("\n").toStdString();
}

TEST_F(Saldos, ManagerialTrialBalanceByCostCentreAndAccount) {
  struct Caso {
    int escritorio;
    QDate data;
    std::map<qint64, QString> porCentro;  // "account:value ..."
  };
  const Caso casos[] = {
      {1, dia(31), {{2, "11:70.00"}, {3, "11:50.00"}}},
      {3, dia(31), {{2, "11:40.00"}}},
      {1, dia(11), {}},  // before the split entry
  };
  for (const Caso& c : casos) {
    kux::TnBalancete b(c.escritorio, c.data);
    b.ProcessarDados();
    ASSERT_EQ(b.Raizes().size(), 1u);
    const auto* raiz = b.Raizes().front();
    EXPECT_EQ(raiz->Codigo, 1);
    ASSERT_EQ(raiz->Filhos.size(), 2u);
    EXPECT_EQ(raiz->Filhos[0]->Classificacao, "1.01");
    EXPECT_EQ(raiz->Filhos[1]->Codigo, 3);
    for (qint64 centro : {1, 2, 3}) {
      QStringList itens;
      for (const auto& i : b.RetornaListaAnalitica(centro)) {
        EXPECT_EQ(i.CodigoCentroCusto, centro);
        itens << QString("%1:%2").arg(i.CodigoConta).arg(i.Valor.toString());
      }
      EXPECT_EQ(itens.join(' '), c.porCentro.count(centro) ? c.porCentro.at(centro) : QString()) << centro;
    }
  }
}

}  // namespace
