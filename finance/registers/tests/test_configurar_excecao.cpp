// The ISS exception's service configuration: what the grid writes back.
#include <platform/registry.h>

#include "ZuliDPConfigurarExcecaoISS.h"
#include "contratos_fixture.h"

using namespace platform;

namespace {

using zuli::test::Contratos;

class ConfigurarExcecao : public Contratos {
 protected:
  void SetUp() override {
    Contratos::SetUp();
    for (const char* t : {"SERVICOCONTRATOEXCECAOISS", "EXCECAOISSSERVICOESCRIT", "EXCECAOISS"})
      FConexao->ExecuteDirect(QStringLiteral("delete from %1").arg(t));
    FConexao->ExecuteDirect(
        "insert into EXCECAOISS (CODIGOEXCECAOISS, DESCREXCECAOISS, SIGLAESTADO, CODIGOMUNIC, CODIGOIMPOSTO,"
        " VARIACAOIMPOSTO, ALIQISS, NORMALRETIDO, CFGVALORMINIMOISSRETIDO, VALORMINIMOISSRETIDO)"
        " values (7, 'ISS retido', 'SC', 8105, 8105, 0, 2, '2', 0, 0)");
    FDP = CriarDMNovoAs<TZuliDPConfigurarExcecaoISS>("TZuliDPConfigurarExcecaoISS");
  }
  // Validates and loads as confirming the parameter does.
  void abrir(const QString& codigo = "7") {
    FDP->Param("pCodigoExcecaoISS").SetAsString(codigo);
    FDP->ValidarDado();
    FDP->Executar();
  }
  void ir(int servico) { ASSERT_TRUE(FDP->nClientDataSet.Locate("CODIGOSERVICOESCRIT", {servico}, 0)); }
  // The stored list as "service=rule" in service order.
  QStringList lista() {
    QStringList l;
    auto ds = FConexao->ExecuteQueryView(
        "select CODIGOSERVICOESCRIT, BASEISS from EXCECAOISSSERVICOESCRIT where CODIGOEXCECAOISS = 7 order by 1");
    for (ds->first(); !ds->eof(); ds->next()) l << ds->field(0).asString() + "=" + ds->field(1).asString();
    return l;
  }
  QString ultimaMensagem() { return FDP->TextoMensagens().trimmed().split('\n').last().trimmed(); }

  DMPtr<TZuliDPConfigurarExcecaoISS> FDP;
};

TEST_F(ConfigurarExcecao, AnUnknownCodeIsRefusedAndEveryServiceIsListedOnce) {
  for (const QString& codigo : {QString("99"), QString("abc")}) {
    FDP->Param("pCodigoExcecaoISS").SetAsString(codigo);
    try {
      FDP->ValidarDado();
      ADD_FAILURE() << codigo.toStdString();
    } catch (const EnParam& e) {
      EXPECT_EQ(e.mensagem(), "Código da Exceção ISS inválido!");
      EXPECT_EQ(e.item(), "pCodigoExcecaoISS");
    }
  }
  FConexao->ExecuteDirect("insert into EXCECAOISSSERVICOESCRIT values (7, 2, -1)");
  FConexao->ExecuteDirect("insert into EXCECAOISSSERVICOESCRIT values (7, 50, 1)");  // no longer in the catalogue
  abrir();
  Dataset& ds = FDP->nClientDataSet;
  QStringList linhas;
  for (ds.first(); !ds.eof(); ds.next())
    linhas << ds["CODIGOSERVICOESCRIT"].asString() + ":" + ds["DESCRSERVICOESCRIT"].asString() + ":" +
                  ds["BASEISS"].asString();
  EXPECT_EQ(linhas, (QStringList{"1:Honorários contábeis:", "2:Ressarcimento de despesas:-1",
                                 "3:Bonificação de pontualidade:", "50::1"}));
  EXPECT_FALSE(FDP->GetTemAlteracao());
  // Rows are never deleted from the grid.
  ds.first();
  EXPECT_THROW(ds.remove(), EAbort);
  EXPECT_EQ(ds.recordCount(), 4);
}

TEST_F(ConfigurarExcecao, MarkingAllThenChangingAndClearingWritesOnlyTheDifferences) {
  abrir();
  FDP->ConfigurarMarcarTodas(1);  // "Marcar todas para Somar"
  EXPECT_TRUE(FDP->GetTemAlteracao());
  FDP->Gravar();
  EXPECT_TRUE(ultimaMensagem().endsWith("Concluído!")) << ultimaMensagem().toStdString();
  EXPECT_EQ(lista(), (QStringList{"1=1", "2=1", "3=1"}));
  EXPECT_FALSE(FDP->GetTemAlteracao());

  // Keys: D on two rows, S on one already Soma (nothing to write), Ctrl+Delete clears one.
  int tecla = Qt::Key_D;
  ir(1);
  FDP->nDBGridKeyDown(tecla, Qt::NoModifier);
  EXPECT_EQ(tecla, 0);
  EXPECT_TRUE(FDP->LinhaAlterada());
  tecla = Qt::Key_D;
  ir(2);
  FDP->nDBGridKeyDown(tecla, Qt::NoModifier);
  tecla = Qt::Key_S;
  ir(3);
  FDP->nDBGridKeyDown(tecla, Qt::NoModifier);
  EXPECT_FALSE(FDP->LinhaAlterada());  // set to its loaded rule: not coloured
  tecla = Qt::Key_Delete;
  ir(3);
  FDP->nDBGridKeyDown(tecla, Qt::ControlModifier);
  EXPECT_TRUE(FDP->nClientDataSet["BASEISS"].isNull());
  EXPECT_EQ(FDP->nClientDataSet.recordCount(), 3);
  FDP->Gravar();
  EXPECT_EQ(lista(), (QStringList{"1=-1", "2=-1"}));

  FDP->ConfigurarMarcarTodas(TZuliDPConfigurarExcecao::LimparTodas);
  FDP->Gravar();
  EXPECT_TRUE(lista().isEmpty());
  // Clearing a row without a rule changes nothing.
  ir(1);
  FDP->actLimparConfiguracoes();
  EXPECT_FALSE(FDP->GetTemAlteracao());
}

TEST_F(ConfigurarExcecao, AFailedSaveLeavesTheDatabaseAsItWasAndTheGridAsEdited) {
  FConexao->ExecuteDirect("insert into EXCECAOISSSERVICOESCRIT values (7, 1, 0)");
  abrir();
  ir(1);
  FDP->actLimparConfiguracoes();  // a delete
  ir(2);
  FDP->MarcarLinha(1);  // an insert
  // Meanwhile someone else lists service 2: the insert fails on the key.
  FConexao->ExecuteDirect("insert into EXCECAOISSSERVICOESCRIT values (7, 2, -1)");
  FDP->Gravar();
  EXPECT_TRUE(FDP->TemMsgErro());
  EXPECT_FALSE(FConexao->InTransaction());
  EXPECT_EQ(lista(), (QStringList{"1=0", "2=-1"}));  // the delete was undone
  ir(1);
  EXPECT_TRUE(FDP->nClientDataSet["BASEISS"].isNull());  // the user's edits stay
  ir(2);
  EXPECT_EQ(FDP->nClientDataSet["BASEISS"].asInteger(), 1);
  EXPECT_TRUE(FDP->GetTemAlteracao());
  FDP->Cancelar();  // back to what is stored
  ir(2);
  EXPECT_EQ(FDP->nClientDataSet["BASEISS"].asInteger(), -1);
  EXPECT_FALSE(FDP->GetTemAlteracao());
}

}  // namespace
