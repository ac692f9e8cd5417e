// The program headless over a copy of the fixture's database: the settings
// and the zeroing configuration exported and imported, the opening balances
// from a file, the zeroings and their cancellations, and the reconciliation.
#include "fixture_implantacao.h"

#include "../../../platform/finance/tests/programa_modelo.h"

#include <platform/decimal.h>

#include <QFile>
#include <gtest/gtest.h>

namespace {

using platform::test::Saida;

class ImplantacaoSemTela : public ImplantacaoTeste {
 protected:
  void SetUp() override {
    ImplantacaoTeste::SetUp();
    prepararZeramento();
    FConexao->ExecuteDirect(
        "insert into KUXCFGZERAMENTO (CODIGOZERAMENTO, CODIGOCONTACONPART, CODIGOHISTCONPART, CODIGOHISTCONREST,"
        " ZERAGRUPO3, ZERAGRUPO4, GERALCTOAUTO, CODIGOCONTALUCRO, CODIGOHISTCONLUCRO, CODIGOCONTAPREJU,"
        " CODIGOHISTCONPREJU) values (1, 16, 1, 2, '1', '1', '1', 17, 1, 17, 1)");
    lancar(1, QDate(2026, 2, 28), 7, -1, "400", 9, 3);
    lancar(1, QDate(2026, 12, 10), 9, -1, "100", 2, 1);
    lancar(1, QDate(2026, 12, 10), 3, 1, "100", 2, 1);
    ratear(1, lancar(1, QDate(2026, 12, 12), 11, 1, "60", 2, 2), 2, "60");
    lancar(1, QDate(2026, 12, 12), 3, -1, "60", 2, 2);
    FConexao->ExecuteDirect("update KUXCAIXA set LCTOCONCICAIXA = 0");
    FConexao->ExecuteDirect("update KUXCFGCONTA set TIPOGRUPO1 = 1, TIPOGRUPO2 = 2");
    FConfig = FConexao->settings();
    FPrograma.copiarBanco(*FConexao, "implantacao.fdb");
  }

  Saida zuli(const QStringList& args) { return FPrograma.rodar(QStringList{"--module", "51"} + args); }

  QString arquivo(const QString& nome, const QByteArray& texto) { return FPrograma.arquivo(nome, texto); }

  // One column's values of a query on the program's copy, joined by ";".
  QString consultar(const QString& sql) {
    FConexao->close();
    platform::ConnectionSettings copia = FConfig;
    copia.path = FPrograma.banco();
    FConexao->open(copia);
    QStringList l;
    {
      QSqlQuery q = FConexao->ExecuteQuery(sql);
      while (q.next()) l << q.value(0).toString().trimmed();
    }
    FConexao->close();
    FConexao->open(FConfig);
    return l.join(u';');
  }

  ProgramaModelo FPrograma{ZULI_EXE};
  platform::ConnectionSettings FConfig;
};

TEST_F(ImplantacaoSemTela, SettingsAndZeroingConfigurationExportAndImport) {
  Saida s = zuli({"--export", "TnKuxDMKuxCfgFinanceiro"});
  ASSERT_EQ(s.rc, 0) << s.err.toStdString();
  ASSERT_TRUE(s.out.contains("DATAINICIOUTILKUX")) << s.out.toStdString();
  ASSERT_TRUE(s.out.contains("01/03/2026")) << s.out.toStdString();
  QString csv = s.out;
  csv.replace("01/03/2026", "01/04/2026");
  s = zuli({"--import", "TnKuxDMKuxCfgFinanceiro", arquivo("cfg.csv", csv.toUtf8()), "--answer", "Sim"});
  EXPECT_EQ(s.rc, 0) << s.err.toStdString();
  EXPECT_EQ(consultar("select DATACAIXA from KUXCAIXA where ORIGEMLCTOCAIXA = 9"), "2026-03-31");
  EXPECT_EQ(consultar("select DATAINICIOUTILKUX from KUXCFGFINANCEIRO"), "2026-04-01");

  s = zuli({"--export", "TnKuxDMCfgZeramento"});
  ASSERT_EQ(s.rc, 0) << s.err.toStdString();
  ASSERT_TRUE(s.out.contains("ZERAGRUPO3")) << s.out.toStdString();
  csv = s.out;
  const QString cabecalho = csv.section('\n', 0, 0);
  const QStringList colunas = cabecalho.trimmed().split(';');
  QStringList valores = csv.section('\n', 1, 1).trimmed().split(';');
  valores[colunas.indexOf("ZERAGRUPO1")] = "1";  // an asset group: forced back to "0"
  valores[colunas.indexOf("GERALCTOAUTO")] = "0";
  s = zuli({"--import", "TnKuxDMCfgZeramento", arquivo("zz.csv", (cabecalho + "\n" + valores.join(';')).toUtf8())});
  EXPECT_EQ(s.rc, 0) << s.err.toStdString();
  EXPECT_EQ(consultar("select trim(ZERAGRUPO1) || trim(GERALCTOAUTO) from KUXCFGZERAMENTO"), "00");
}

TEST_F(ImplantacaoSemTela, OpeningBalancesFromAFile) {
  Saida s = zuli(
      {"--run", "TnKuxDPImplantarSaldo", "pCodigoEscrit=1", "pArquivo=" + arquivo("ruim.csv", "3;500,00;D\n9;10;Z\n")});
  EXPECT_EQ(s.rc, 1);
  EXPECT_TRUE((s.out + s.err).contains("Linha 2, campo Natureza Saldo")) << (s.out + s.err).toStdString();
  EXPECT_EQ(consultar("select count(*) from KUXCAIXA where ORIGEMLCTOCAIXA = 9"), "1");
  s = zuli(
      {"--run", "TnKuxDPImplantarSaldo", "pCodigoEscrit=1", "pArquivo=" + arquivo("saldos.csv", "3;500,00;D\n7;;\n")});
  EXPECT_EQ(s.rc, 0) << (s.out + s.err).toStdString();
  EXPECT_EQ(consultar("select CODIGOCONTA || ' ' || VALORCAIXA || ' ' || DATACAIXA from KUXCAIXA"
                      " where ORIGEMLCTOCAIXA = 9"),
            "3 500.00 2026-02-28");
}

TEST_F(ImplantacaoSemTela, ZeroingsAndTheirCancellations) {
  const QStringList zerar{"--run",
                          "TnKuxDPZeramentoSaldo",
                          "pCodigoEscrit=1",
                          "pDataBase=31/12/2026",
                          "pComplemento=Encerramento",
                          "--answer",
                          "Sim"};
  Saida s = zuli(zerar);
  EXPECT_EQ(s.rc, 0) << (s.out + s.err).toStdString();
  EXPECT_TRUE(s.out.contains("Zeramento com sucesso! Foram criados 6 lançamentos automáticos.")) << s.out.toStdString();
  s = zuli(zerar);
  EXPECT_EQ(s.rc, 1);
  EXPECT_TRUE(s.err.contains("Verifique se o zeramento já foi realizado.")) << s.err.toStdString();
  const QStringList cancelar{"--run", "TnKuxDPCancelarZeramentoSaldo", "pCodigoEscrit=1", "pDataBase=31/12/2026"};
  s = zuli(cancelar);
  EXPECT_EQ(s.rc, 0) << (s.out + s.err).toStdString();
  EXPECT_TRUE(s.out.contains("Foram cancelados 6 lançamentos de zeramento.")) << s.out.toStdString();
  s = zuli(cancelar);
  EXPECT_EQ(s.rc, 1);
  EXPECT_TRUE((s.out + s.err).contains("Não foram encontrados lançamentos de zeramento nesta data."));

  const QStringList gerencial{
      "--run", "TnKuxDPZeramentoSaldoGer", "pCodigoEscrit=1", "pDataBase=31/12/2026", "--answer", "Sim"};
  s = zuli(gerencial);
  EXPECT_EQ(s.rc, 0) << (s.out + s.err).toStdString();
  EXPECT_TRUE(s.out.contains("Foram criados 1  lançamentos automáticos.")) << s.out.toStdString();
  s = zuli({"--run", "TnKuxDPCancelarZeramentoSaldoGer", "pCodigoEscrit=1", "pDataBase=31/12/2026", "--answer", "Sim"});
  EXPECT_EQ(s.rc, 0) << (s.out + s.err).toStdString();
  EXPECT_TRUE(s.out.contains("Foram cancelados 1 lançamentos de zeramento.")) << s.out.toStdString();
}

TEST_F(ImplantacaoSemTela, ReconciliationOfEveryListedEntry) {
  Saida s = zuli({"--run", "TnKuxDPConciliarLctoCtbAnterior", "pDataConciliacao=10/12/2026"});
  EXPECT_EQ(s.rc, 0) << (s.out + s.err).toStdString();
  EXPECT_TRUE(s.out.contains("3 lançamentos conciliados.")) << s.out.toStdString();
  EXPECT_EQ(consultar("select count(*) from KUXCAIXA where LCTOCONCICAIXA = 1"), "3");
  s = zuli({"--run", "TnKuxDPConciliarLctoCtbAnterior", "pDataConciliacao=10/12/2026", "pCodigoConta=1"});
  EXPECT_EQ(s.rc, 1);
  EXPECT_TRUE(s.err.contains("Conta selecionada é sintética, verifique!")) << s.err.toStdString();
}

}  // namespace
