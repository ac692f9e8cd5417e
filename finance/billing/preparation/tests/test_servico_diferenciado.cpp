// The client's page of differentiated prices: only changed rows are written,
// in one transaction; a failed save keeps the grid; a file typed in headless
// is refused by line and field, with nothing written.
#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include "../../../registers/tests/reajuste_fixture.h"
#include "ZuliDPServicoDiferenciado.h"
#include "mutacao.h"

using namespace platform;

namespace {

using zuli::test::D;
using zuli::test::Reajustes;

// Each test drives a module created afresh in SetUp against the database that Reajustes prepares.
// Replacing FDP gives a test a module that carries no parameters, grid or messages over from an
// earlier save.
class ServicoDiferenciado : public Reajustes {
 protected:
  void SetUp() override {
    Reajustes::SetUp();
    FDP = CriarDMNovoAs<TZuliDPServicoDiferenciado>("TZuliDPServicoDiferenciado");
  }
  // Parameters are set first, then validated, then Executar fills the grid. Stored prices a test
  // wants to see as its starting point must therefore be inserted before this call.
  void abrir() {
    FDP->Param("pCodigoCliente").SetAsInteger(FCliente);
    FDP->ValidarDado();
    FDP->Executar();
  }
  void digitar(int servico, const char* valor) {
    // A fatal assertion leaves only this helper, not the calling test: a service that is not found
    // is reported and no other row is edited in its place.
    ASSERT_TRUE(FDP->nClientDataSet.Locate("CODIGOSERVICOESCRIT", {servico}, 0));
    FDP->nClientDataSet.edit();
    FDP->nClientDataSet["VALORSERVICO"].setValue(D(valor).toVariant());
    FDP->nClientDataSet.post();
  }
  // "service=price/previous" of the client's stored prices.
  QStringList precos() {
    QStringList l;
    auto ds = FConexao->ExecuteQueryView(
        "select CODIGOSERVICOESCRIT, VALORSERVICODIFEREN, VALORANTERIORDIFEREN from SERVICODIFERENCIADO"
        " where CODIGOCLIENTE = ? order by 1",
        {FCliente});
    // Normalizing drops trailing zeros, so 150.00 reads as "150" whatever scale the column
    // returns; the order by service code makes the whole list comparable.
    for (ds->first(); !ds->eof(); ds->next())
      l << ds->field(0).asString() + "=" + Decimal::fromVariant(ds->field(1).value()).normalized().toString() + "/" +
               Decimal::fromVariant(ds->field(2).value()).normalized().toString();
    return l;
  }
  // With no message yet the index is -1, and value() then gives an empty string instead of
  // failing.
  QString ultima() { return mensagens(*FDP).value(mensagens(*FDP).size() - 1); }
  QString arquivo(const QByteArray& conteudo) {
    // The process id keeps test programs running at the same time apart. Within one program each
    // call overwrites the same file, so a returned path holds the latest content only.
    const QString nome = QDir(qEnvironmentVariable("ZULI_TEST_DIR", QDir::tempPath()))
                             .filePath(QString("precos_%1.csv").arg(QCoreApplication::applicationPid()));
    QFile f(nome);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(conteudo);
    // The file is closed, and its content flushed, when f goes out of scope here, before the
    // caller hands the name to a module.
    return nome;
  }

  DMPtr<TZuliDPServicoDiferenciado> FDP;
};

TEST_F(ServicoDiferenciado, OnlyChangedRowsAreWrittenAsInsertUpdateOrDelete) {
  abrir();
  EXPECT_EQ(FDP->nClientDataSet.recordCount(), 3);
  FDP->Gravar();  // nothing changed: nothing written, still done
  EXPECT_EQ(ultima(), "Concluído!");
  EXPECT_TRUE(precos().isEmpty());

  digitar(1, "150.00");
  digitar(2, "30.00");
  // Service 2 had no stored price and so started at zero. A row counts as changed by comparing its
  // value with the loaded one, not by having been edited.
  digitar(2, "0");  // typed back: not written, not green
  EXPECT_TRUE(FDP->LinhaAlterada(0));
  EXPECT_FALSE(FDP->LinhaAlterada(1));
  EXPECT_TRUE(FDP->GetTemAlteracao());
  FDP->Gravar();
  EXPECT_EQ(precos(), QStringList{"1=150/0"});
  // The save makes the written values the new starting point, so the same module can go on editing
  // without being opened again.
  EXPECT_FALSE(FDP->GetTemAlteracao());
  EXPECT_FALSE(FDP->LinhaAlterada(0));

  digitar(1, "180.00");
  digitar(3, "12.345678");
  FDP->Gravar();
  // An update moves the old price into the previous one: service 1 goes from 150 to 180 and is
  // stored as 180/150. Service 3 is a first insert, with previous price zero and its six decimals
  // kept.
  EXPECT_EQ(precos(), (QStringList{"1=180/150", "3=12.345678/0"}));

  // A price of zero deletes the stored row. Service 1 gets there by typing and service 3 by
  // Ctrl+Delete, so both ways are covered by one save.
  digitar(1, "0");
  ASSERT_TRUE(FDP->nClientDataSet.Locate("CODIGOSERVICOESCRIT", {3}, 0));
  // The handler takes the key by reference and sets it to zero once it has dealt with it, hence a
  // variable and not the constant.
  int tecla = Qt::Key_Delete;
  FDP->nDBGridKeyDown(tecla, Qt::ControlModifier);
  EXPECT_EQ(tecla, 0);
  FDP->Gravar();
  EXPECT_TRUE(precos().isEmpty());
}

TEST_F(ServicoDiferenciado, AFailureAtTheSecondStatementWritesNothingAndKeepsTheGrid) {
  // Stored before abrir so that the grid loads 40 for service 2 and the later change to 45 becomes
  // an update, not an insert.
  FConexao->ExecuteDirect("insert into SERVICODIFERENCIADO values (?, 2, 40, 0)", {FCliente});
  abrir();
  digitar(1, "150.00");  // an insert, then
  digitar(2, "45.00");   // an update, which the database refuses
  falharEm("SERVICODIFERENCIADO", "UPDATE", "1 = 1");
  FDP->Gravar();
  EXPECT_TRUE(FDP->TemMsgErro());
  EXPECT_TRUE(ultima().contains("falha injetada")) << ultima().toStdString();
  EXPECT_FALSE(FConexao->InTransaction());
  // Service 1 is missing although its insert came before the refused update: the rollback took it
  // back too.
  EXPECT_EQ(precos(), QStringList{"2=40/0"});
  EXPECT_TRUE(FDP->GetTemAlteracao());
  EXPECT_TRUE(FDP->LinhaAlterada(0));
  ASSERT_TRUE(FDP->nClientDataSet.Locate("CODIGOSERVICOESCRIT", {2}, 0));
  EXPECT_EQ(FDP->nClientDataSet["VALORSERVICO"].asDecimal(), D("45"));
  // Called by hand to lift the injected failure while FDP keeps its unsaved edits. The framework
  // calls it again at the end of the test, so it has to bear running twice.
  TearDown();
  FDP->Gravar();  // saved again once the database takes it
  EXPECT_EQ(precos(), (QStringList{"1=150/0", "2=45/40"}));
}

TEST_F(ServicoDiferenciado, AFileSavesAsTheGridDoesAndABadLineIsRefusedByLineAndField) {
  FConexao->ExecuteDirect("insert into SERVICODIFERENCIADO values (?, 3, 40, 0)", {FCliente});
  // The first two files open with a good line, which must not be written either. The others have
  // seven decimals, a service that does not exist and a third field.
  const QList<std::pair<QByteArray, QString>> ruins{
      {"1;150,00\n2;abc\n", "Linha 2, campo Valor:"}, {"1;150,00\n3;-5\n", "Linha 2, campo Valor:"},
      {"1;1,1234567\n", "Linha 1, campo Valor:"},     {"99;10\n", "Linha 1, campo Serviço:"},
      {"1;10;x\n", "Linha 1: esperados 2 campos"},
  };
  for (const auto& [conteudo, esperado] : ruins) {
    SCOPED_TRACE(conteudo.toStdString());
    FDP = CriarDMNovoAs<TZuliDPServicoDiferenciado>("TZuliDPServicoDiferenciado");
    const RunResult r = rodar(*FDP, {{"pCodigoCliente", QString::number(FCliente)}, {"pArquivo", arquivo(conteudo)}});
    EXPECT_EQ(r.status, RunResult::Status::Falhou);
    EXPECT_TRUE(r.mensagem.startsWith(esperado)) << r.mensagem.toStdString();
    EXPECT_EQ(precos(), QStringList{"3=40/0"});
  }
  // Covers CRLF line ends, a decimal comma and a thousands point: "1.234,50" is stored as 1234.5,
  // while "3;0" deletes the row inserted beforehand.
  const QByteArray valido = "1;150,00\r\n3;0\r\n2;1.234,50\r\n";
  const int lidas = test::LerMutacoes(valido, {.maximo = 300, .limiteMs = 8000}, [&](const QByteArray& copia) {
    // A copy that was accepted leaves its rows behind, so the table is put back to the one known
    // price before each run.
    FConexao->ExecuteDirect("delete from SERVICODIFERENCIADO");
    FConexao->ExecuteDirect("insert into SERVICODIFERENCIADO values (?, 3, 40, 0)", {FCliente});
    FDP = CriarDMNovoAs<TZuliDPServicoDiferenciado>("TZuliDPServicoDiferenciado");
    const RunResult r = rodar(*FDP, {{"pCodigoCliente", QString::number(FCliente)}, {"pArquivo", arquivo(copia)}});
    if (copia == valido) {
      EXPECT_EQ(r.status, RunResult::Status::Concluido);
      EXPECT_EQ(precos(), (QStringList{"1=150/0", "2=1234.5/0"}));
    }
    // An altered copy may still be a valid file with other prices, so an accepted one is not
    // checked further. A refused one must name a line and leave the stored price as it was.
    if (r.status != RunResult::Status::Concluido) {
      EXPECT_TRUE(r.mensagem.contains("linha ", Qt::CaseInsensitive)) << r.mensagem.toStdString();
      EXPECT_EQ(precos(), QStringList{"3=40/0"});
    }
  });
  // Keeps the test from passing with hardly any copies tried, for instance when the time limit
  // ends the loop early.
  EXPECT_GT(lidas, 50);
}

}  // namespace
