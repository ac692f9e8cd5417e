// Opening balances of office 1, which starts on 1 March 2026: the grid's
// rows and marks, the entries saved, changed and removed, the currency
// refusal, a failed save and the headless file.
#include "../KuxDPImplantarSaldo.h"
#include "fixture_implantacao.h"

#include <platform/decimal.h>
#include <platform/dialogs.h>
#include <platform/error.h>
#include <platform/finance_model.h>
#include <platform/process.h>
#include <platform/registry.h>

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace platform;

namespace {

const QDate kAbertura(2026, 2, 28);

class ImplantarSaldo : public ImplantacaoTeste {
 protected:
  void SetUp() override {
    ImplantacaoTeste::SetUp();
    FProcesso = CriarDMNovoAs<TnKuxDPImplantarSaldo>("TnKuxDPImplantarSaldo");
    FProcesso->OnEstadoAlterado = [] {};
  }
  void TearDown() override {
    kux::KeyDrawer::GanchoTeste() = {};
    ImplantacaoTeste::TearDown();
  }
  RunResult carregar(int escrit = 1) {
    FProcesso->Param("pCodigoEscrit").SetAsString(QString::number(escrit));
    return ProcessRunner().run(*FProcesso);
  }
  Dataset& grade() { return FProcesso->nClientDataSet; }
  void digitar(int conta, const char* saldo, QVariant natureza = {}) {
    ASSERT_TRUE(grade().FindKey({conta})) << conta;
    grade().edit();
    if (saldo)
      grade()["SaldoIncial"].setValue(QVariant::fromValue(Decimal::parseBr(QString::fromLatin1(saldo))));
    else
      grade()["SaldoIncial"].clear();
    if (!natureza.isNull()) grade()["TipoMovimento"].setValue(natureza);
    grade().post();
  }
  int marca(int conta) {
    EXPECT_TRUE(grade().FindKey({conta}));
    return static_cast<int>(grade()["TipoAlter"].asInteger());
  }
  // CONTA:VALOR:TIPO:DATA:HISTORICO of office 1's opening entries.
  QStringList entradas() {
    QStringList l;
    QSqlQuery q = FConexao->ExecuteQuery(
        "select CODIGOCONTA, VALORCAIXA, TIPOMOVCAIXA, DATACAIXA, HISTORICOCAIXA from KUXCAIXA"
        " where CODIGOESCRIT = 1 and ORIGEMLCTOCAIXA = 9 order by CODIGOCONTA");
    while (q.next())
      l << QStringLiteral("%1:%2:%3:%4:%5")
               .arg(q.value(0).toString(), Decimal::fromVariant(q.value(1)).toString(), q.value(2).toString(),
                    q.value(3).toDate().toString("dd/MM/yyyy"), q.value(4).toString());
    return l;
  }
  DMPtr<TnKuxDPImplantarSaldo> FProcesso;
};

TEST_F(ImplantarSaldo, GridListsTheChartWithDefaultNaturesAndStoredBalances) {
  lancar(1, kAbertura, 7, -1, "400", 9, 3);
  ASSERT_EQ(carregar().status, RunResult::Status::Concluido);
  EXPECT_EQ(FProcesso->Param("pDataInicioUtilKux").GetAsDate(), kAbertura);
  EXPECT_EQ(grade().recordCount(), 15);
  ASSERT_TRUE(grade().FindKey({1}));
  EXPECT_EQ(grade()["Tipo"].asString(), "S");
  EXPECT_TRUE(grade()["TipoMovimento"].isNull());
  ASSERT_TRUE(grade().FindKey({3}));
  EXPECT_EQ(grade()["TipoMovimento"].asInteger(), 1);  // group 1 Devedor
  EXPECT_EQ(grade()["DadoBanco"].asInteger(), 0);
  ASSERT_TRUE(grade().FindKey({4}));
  EXPECT_EQ(grade()["DesrMoeda"].asString(), "Dólar");
  ASSERT_TRUE(grade().FindKey({7}));
  EXPECT_EQ(grade()["DadoBanco"].asInteger(), 1);
  EXPECT_EQ(grade()["SaldoIncial"].asDecimal(), Decimal(400));
  EXPECT_EQ(grade()["TipoMovimento"].asInteger(), -1);
  EXPECT_FALSE(FProcesso->GetTemAlteracao());
}

TEST_F(ImplantarSaldo, SavesChangesAndRemovesOpeningEntries) {
  ASSERT_EQ(carregar().status, RunResult::Status::Concluido);
  digitar(3, "500,00");
  digitar(9, "0");  // nothing to save on a row without a stored balance
  EXPECT_EQ(marca(3), 1);
  EXPECT_EQ(marca(9), 0);
  EXPECT_TRUE(FProcesso->Gravar());
  EXPECT_EQ(entradas(), QStringList{"3:500.00:1:28/02/2026:Implantação de Saldo"});
  EXPECT_EQ(marca(3), 0);
  EXPECT_EQ(grade()["DadoBanco"].asInteger(), 1);
  EXPECT_FALSE(FProcesso->GetTemAlteracao());

  digitar(3, "250,50", -1);
  EXPECT_EQ(marca(3), 2);
  FProcesso->Gravar();
  EXPECT_EQ(entradas(), QStringList{"3:250.50:-1:28/02/2026:Implantação de Saldo"});

  digitar(3, nullptr);
  EXPECT_EQ(marca(3), 3);
  FProcesso->Gravar();
  EXPECT_TRUE(entradas().isEmpty());
  EXPECT_EQ(marca(3), 0);
  EXPECT_EQ(grade()["DadoBanco"].asInteger(), 0);
  // A reload shows what was stored.
  digitar(7, "80,00");
  FProcesso->Gravar();
  ASSERT_EQ(carregar().status, RunResult::Status::Concluido);
  ASSERT_TRUE(grade().FindKey({7}));
  EXPECT_EQ(grade()["SaldoIncial"].asDecimal(), Decimal(80));
}

TEST_F(ImplantarSaldo, CurrencyAccountWithoutQuotationIsNamedAndKeepsItsMark) {
  ASSERT_EQ(carregar().status, RunResult::Status::Concluido);
  digitar(3, "100,00");
  digitar(4, "20,00");
  FProcesso->Gravar();
  EXPECT_EQ(entradas(), QStringList{"3:100.00:1:28/02/2026:Implantação de Saldo"});
  EXPECT_EQ(marca(4), 1);
  EXPECT_TRUE(FProcesso->GetTemAlteracao());
  EXPECT_TRUE(FProcesso->TemMsgErro());
  EXPECT_TRUE(FProcesso->TextoMensagens().contains(
      "Erro nos lançamentos das contas: 4\r\nNão há cotações na data 28/02/2026 para as moedas: 2 - Dólar"))
      << FProcesso->TextoMensagens().toStdString();
  // Once quoted, the same row saves.
  FConexao->ExecuteDirect("insert into KUXCOTACAO (CODIGOMOEDA, DATACOTACAO, VALORCOTACAO) values (2, ?, 5)",
                          {kAbertura});
  FProcesso->LimparMsgLista();
  FProcesso->Gravar();
  EXPECT_EQ(entradas().size(), 2);
  EXPECT_EQ(marca(4), 0);
}

TEST_F(ImplantarSaldo, EditingRulesAndMissingSettings) {
  ASSERT_EQ(carregar().status, RunResult::Status::Concluido);
  const auto recusa = [](const std::function<void()>& f) {
    try {
      f();
    } catch (const EAbort&) {
      return QStringLiteral("abortado");
    } catch (const Error& e) {
      return e.mensagem();
    }
    return QString();
  };
  EXPECT_EQ(recusa([&] { grade().append(); }), "Não é permitido inserir registros.");
  grade().FindKey({1});
  EXPECT_EQ(recusa([&] { grade().edit(); }), "Não é permitido inserir saldo inicial em contas sintéticas!");
  grade().FindKey({3});
  EXPECT_EQ(recusa([&] { grade().remove(); }), "abortado");
  EXPECT_EQ(grade().recordCount(), 15);

  const RunResult r = carregar(3);
  EXPECT_EQ(r.status, RunResult::Status::Falhou);
  EXPECT_EQ(r.mensagem, "É necessário fazer a configuração da empresa.\r\nAcesse: Configurações / Gerais da Empresa");
}

TEST_F(ImplantarSaldo, NatureKeysFollowTheirCaptions) {
  ASSERT_EQ(carregar().status, RunResult::Status::Concluido);
  grade().FindKey({3});
  for (auto [tecla, natureza] :
       {std::pair{int(Qt::Key_C), QVariant(-1)}, {int(Qt::Key_D), QVariant(1)}, {int(Qt::Key_Backspace), QVariant()}}) {
    EXPECT_TRUE(FProcesso->DefinirNaturezaPorTecla(tecla));
    EXPECT_EQ(grade()["TipoMovimento"].value(), natureza);
  }
  grade().cancel();
}

TEST_F(ImplantarSaldo, FailedSaveWritesNothingAndKeepsEveryMark) {
  ASSERT_EQ(carregar().status, RunResult::Status::Concluido);
  lancar(1, kAbertura, 11, 1, "5", 9, 3);
  ASSERT_EQ(carregar().status, RunResult::Status::Concluido);
  digitar(3, "10,00");
  digitar(7, "20,00");
  digitar(9, "30,00");
  digitar(11, nullptr);
  int sorteados = 0;
  kux::KeyDrawer::GanchoTeste() = [&](const QString&, qint64) {
    if (++sorteados == 3) throw Error("falha simulada na terceira gravação");
  };
  FProcesso->Gravar();
  EXPECT_EQ(entradas(), QStringList{"11:5.00:1:28/02/2026:"});
  for (int conta : {3, 7, 9}) EXPECT_EQ(marca(conta), 1) << conta;
  EXPECT_EQ(marca(11), 3);
  EXPECT_TRUE(FProcesso->GetTemAlteracao());
  EXPECT_TRUE(FProcesso->TextoMensagens().contains("falha simulada"));
}

TEST_F(ImplantarSaldo, FileLinesAreTypedAndSavedOrRefusedWhole) {
  QTemporaryDir pasta;
  const auto arquivo = [&](const QByteArray& texto) {
    const QString nome = pasta.filePath("saldos.csv");
    QFile f(nome);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(texto);
    return nome;
  };
  struct Caso {
    const char* texto;
    const char* recusa;  // null: saved
  };
  const Caso casos[] = {
      {"3;1.500,00;D\n7;200;C\n", nullptr},          {"3;10,00;D\n99;5;D\n", "Linha 2, campo Conta"},
      {"3;abc;D\n", "Linha 1, campo Saldo Inicial"}, {"3;10,00;X\n", "Linha 1, campo Natureza Saldo"},
      {"1;10,00;D\n", "Linha 1, campo Conta"},       {"3;10,00\n", "Linha 1: esperados 3 campos"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.texto);
    FConexao->ExecuteDirect("delete from KUXCAIXA");
    FProcesso->Param("pArquivo").SetAsString(arquivo(c.texto));
    const RunResult r = carregar();
    if (c.recusa) {
      EXPECT_EQ(r.status, RunResult::Status::Falhou);
      EXPECT_TRUE(r.mensagem.startsWith(c.recusa)) << r.mensagem.toStdString();
      EXPECT_TRUE(entradas().isEmpty());
    } else {
      EXPECT_EQ(r.status, RunResult::Status::Concluido) << r.mensagem.toStdString();
      EXPECT_EQ(entradas(), (QStringList{"3:1500.00:1:28/02/2026:Implantação de Saldo",
                                         "7:200.00:-1:28/02/2026:Implantação de Saldo"}));
    }
  }
}

}  // namespace
