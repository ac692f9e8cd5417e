// The client's pages of blocked services and of quantities to ignore, the
// quantities' register and the list of billing limits.
#include <QDir>
#include <QFile>

#include "../../../registers/tests/reajuste_fixture.h"
#include "ZuliDPClienteServicoDesconsiderar.h"
#include "ZuliDPClienteServicoEscrit.h"
#include "gravar_registro.h"

using namespace platform;

namespace {

using zuli::test::Reajustes;

// Shared by pages of different classes, so the helpers take the module as an argument instead of
// keeping one in the fixture.
class ServicosCliente : public Reajustes {
 protected:
  void SetUp() override {
    Reajustes::SetUp();
    // The tests compare the whole list of the client's quantities and start from an empty one, so
    // rows already in the table would break them.
    FConexao->ExecuteDirect("delete from CLISERVDESCONS");
  }
  // T must be the type that the registered name creates. Executar loads the grid, so rows inserted
  // into the tables after this call are not part of what the page compares with.
  template <class T>
  DMPtr<T> abrir(const char* classe) {
    DMPtr<T> dp = CriarDMNovoAs<T>(classe);
    dp->Param("pCodigoCliente").SetAsInteger(FCliente);
    dp->ValidarDado();
    dp->Executar();
    return dp;
  }
  void ir(TnDMPowerParam& dp, int servico) {
    // The cast is not checked at run time: dp must really be one of the grid pages. As in any
    // helper, a failed assertion returns from here only and the test carries on.
    ASSERT_TRUE(static_cast<TZuliGradeServicoCliente&>(dp).nClientDataSet.Locate("CODIGOSERVICOESCRIT", {servico}, 0));
  }
  // The handler acts on the current row, so the row is located first.
  void tecla(TZuliGradeServicoCliente& dp, int servico, int key, Qt::KeyboardModifiers mod = Qt::NoModifier) {
    ir(dp, servico);
    dp.nDBGridKeyDown(key, mod);
  }
  // Writes straight into the dataset, past the key handling of the grid, which lets a test bring a
  // negative number as far as Gravar.
  void quantidade(TZuliGradeServicoCliente& dp, int servico, int q) {
    ir(dp, servico);
    dp.nClientDataSet.edit();
    dp.nClientDataSet["QUANTIDADEDESCONSIDERAR"].setValue(q);
    dp.nClientDataSet.post();
  }
  // A block has no value of its own: the service is blocked when its row exists and free when it
  // does not.
  QStringList bloqueios() {
    QStringList l;
    auto ds = FConexao->ExecuteQueryView(
        "select CODIGOSERVICOESCRIT from CLIENTESERVICOESCRIT where CODIGOCLIENTE = ? order by 1", {FCliente});
    for (ds->first(); !ds->eof(); ds->next()) l << ds->field(0).asString();
    return l;
  }
  QStringList quantidades() {
    QStringList l;
    auto ds = FConexao->ExecuteQueryView(
        "select CODIGOSERVICOESCRIT, QUANTIDADEDESCONSIDERAR from CLISERVDESCONS where CODIGOCLIENTE = ? order by 1",
        {FCliente});
    for (ds->first(); !ds->eof(); ds->next()) l << ds->field(0).asString() + "=" + ds->field(1).asString();
    return l;
  }
  static QString ultima(TnDMPowerParam& dp) { return mensagens(dp).value(mensagens(dp).size() - 1); }
  // The same file is rewritten by each call, so a path must be used before the next call. Leaving
  // the function closes the file and flushes it.
  QString arquivo(const QByteArray& conteudo) {
    const QString nome = QDir(qEnvironmentVariable("ZULI_TEST_DIR", QDir::tempPath())).filePath("linhas.csv");
    QFile f(nome);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(conteudo);
    return nome;
  }
};

TEST_F(ServicosCliente, BlocksAreWrittenOnlyWhereAMarkChanged) {
  auto dp = abrir<TZuliDPClienteServicoEscrit>("TZuliDPClienteServicoEscrit");
  // The grid lists the three services even though the client has no stored row; an absent block
  // shows as 0.
  ASSERT_EQ(dp->nClientDataSet.recordCount(), 3);
  for (dp->nClientDataSet.first(); !dp->nClientDataSet.eof(); dp->nClientDataSet.next())
    EXPECT_EQ(dp->nClientDataSet["BLOQUEAR"].asInteger(), 0);
  dp->Gravar();
  EXPECT_EQ(ultima(*dp), "Concluído!");
  EXPECT_TRUE(bloqueios().isEmpty());

  tecla(*dp, 2, Qt::Key_S);
  // LinhaAlterada takes the position in the grid from zero, not the service code: service 2 is row
  // 1.
  EXPECT_TRUE(dp->LinhaAlterada(1));
  EXPECT_FALSE(dp->LinhaAlterada(0));
  dp->Gravar();
  EXPECT_EQ(bloqueios(), QStringList{"2"});

  // Enter and double click toggle; N frees.
  tecla(*dp, 1, Qt::Key_Return);
  // A double click carries no row of its own and toggles the current one, so service 3 is made
  // current first.
  ir(*dp, 3);
  dp->nDBGridDblClick();
  tecla(*dp, 2, Qt::Key_N);
  dp->Gravar();
  // One save with both kinds of statement: services 1 and 3 are inserted and service 2, blocked by
  // the save before, is deleted.
  EXPECT_EQ(bloqueios(), (QStringList{"1", "3"}));

  // Inverted twice: nothing to write, still done.
  dp->MarcarTodas(TZuliDPClienteServicoEscrit::Marca::Inverter);
  EXPECT_TRUE(dp->LinhaAlterada(0));
  dp->MarcarTodas(TZuliDPClienteServicoEscrit::Marca::Inverter);
  EXPECT_TRUE(dp->Alteracoes().empty());
  falharEm("CLIENTESERVICOESCRIT", "INSERT OR DELETE", "1 = 1");  // any statement would fail
  dp->Gravar();
  EXPECT_EQ(ultima(*dp), "Concluído!");
  // Lifts the injected failure, since the saves below do have to write.
  TearDown();

  // Services 1 and 3 are already blocked here, so marking all changes service 2 alone; freeing all
  // afterwards changes the three.
  dp->MarcarTodas(TZuliDPClienteServicoEscrit::Marca::Sim);
  dp->Gravar();
  EXPECT_EQ(bloqueios(), (QStringList{"1", "2", "3"}));
  dp->MarcarTodas(TZuliDPClienteServicoEscrit::Marca::Nao);
  dp->Gravar();
  EXPECT_TRUE(bloqueios().isEmpty());
}

TEST_F(ServicosCliente, AFailedBlockSaveWritesNothing) {
  // Stored before the page opens, so that freeing service 3 is a real change and leads to a
  // delete.
  FConexao->ExecuteDirect("insert into CLIENTESERVICOESCRIT values (?, 3)", {FCliente});
  auto dp = abrir<TZuliDPClienteServicoEscrit>("TZuliDPClienteServicoEscrit");
  tecla(*dp, 1, Qt::Key_S);  // an insert, then
  tecla(*dp, 3, Qt::Key_N);  // a delete, which the database refuses
  falharEm("CLIENTESERVICOESCRIT", "DELETE", "1 = 1");
  dp->Gravar();
  EXPECT_TRUE(dp->TemMsgErro());
  EXPECT_TRUE(ultima(*dp).contains("falha injetada")) << ultima(*dp).toStdString();
  EXPECT_FALSE(FConexao->InTransaction());
  // Service 1 is absent because its insert was undone with the refused delete, and service 3 is
  // still blocked.
  EXPECT_EQ(bloqueios(), QStringList{"3"});
}

TEST_F(ServicosCliente, QuantitiesInsertUpdateAndDeleteOnlyTheChangedRows) {
  auto dp = abrir<TZuliDPClienteServicoDesconsiderar>("TZuliDPClienteServicoDesconsiderar");
  ASSERT_EQ(dp->nClientDataSet.recordCount(), 3);
  dp->Gravar();
  EXPECT_EQ(ultima(*dp), "Concluído!");
  EXPECT_TRUE(quantidades().isEmpty());

  quantidade(*dp, 1, 3);
  quantidade(*dp, 2, 4);
  EXPECT_TRUE(dp->LinhaAlterada(0));
  EXPECT_FALSE(dp->LinhaAlterada(2));
  dp->Gravar();
  EXPECT_EQ(quantidades(), (QStringList{"1=3", "2=4"}));

  // Service 1 already has a stored 3, so this is the update case; the cleared service 2 is the
  // delete case of the same save.
  quantidade(*dp, 1, 5);
  tecla(*dp, 2, Qt::Key_Delete, Qt::ControlModifier);
  // Ctrl+Delete only sets the quantity to zero in the grid; the row leaves the table when Gravar
  // runs.
  EXPECT_EQ(dp->nClientDataSet["QUANTIDADEDESCONSIDERAR"].asInteger(), 0);
  dp->Gravar();
  EXPECT_EQ(quantidades(), QStringList{"1=5"});

  quantidade(*dp, 1, 0);
  dp->Gravar();
  EXPECT_TRUE(quantidades().isEmpty());

  // A negative quantity is refused with nothing written.
  quantidade(*dp, 1, 2);
  // Service 1 has a valid change in the same save. It must stay unwritten too, which the empty
  // list below shows.
  quantidade(*dp, 3, -1);
  dp->Gravar();
  EXPECT_TRUE(dp->TemMsgErro());
  EXPECT_TRUE(ultima(*dp).contains("Quantidade Desconsiderar")) << ultima(*dp).toStdString();
  EXPECT_TRUE(quantidades().isEmpty());
}

TEST_F(ServicosCliente, AFileOfQuantitiesOrBlocksIsRefusedByLineAndFieldWithNothingWritten) {
  // The order matters: refused files are checked against two empty tables, so the accepted ones
  // come last. Each accepted file writes a different table, and their results are compared after
  // the loop.
  const struct {
    const char* classe;
    QByteArray conteudo;
    const char* esperado;  // "" when the file is taken
  } casos[] = {
      {"TZuliDPClienteServicoDesconsiderar", "1;3\n2;1,5\n", "Linha 2, campo Quantidade Desconsiderar:"},
      {"TZuliDPClienteServicoDesconsiderar", "1;-2\n", "Linha 1, campo Quantidade Desconsiderar:"},
      {"TZuliDPClienteServicoDesconsiderar", "99;2\n", "Linha 1, campo Serviço:"},
      {"TZuliDPClienteServicoEscrit", "1;Sim\n2;talvez\n", "Linha 2, campo Bloquear Serviço:"},
      {"TZuliDPClienteServicoDesconsiderar", "1;3\n3;7\n", ""},
      {"TZuliDPClienteServicoEscrit", "1;Sim\n3;S\n2;Não\n", ""},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.conteudo.toStdString());
    // Created through the base type because the class changes from case to case; a new module each
    // time keeps one file's messages and rows out of the next.
    DMPtr<TnDMPowerParam> dp = CriarDMNovoAs<TnDMPowerParam>(c.classe);
    const RunResult r = rodar(*dp, {{"pCodigoCliente", QString::number(FCliente)}, {"pArquivo", arquivo(c.conteudo)}});
    // Tests the first character, not the pointer: an empty expected text means that the file must
    // be accepted.
    if (*c.esperado) {
      EXPECT_EQ(r.status, RunResult::Status::Falhou);
      EXPECT_TRUE(r.mensagem.startsWith(c.esperado)) << r.mensagem.toStdString();
      EXPECT_TRUE(quantidades().isEmpty());
      EXPECT_TRUE(bloqueios().isEmpty());
    } else {
      EXPECT_EQ(r.status, RunResult::Status::Concluido) << r.mensagem.toStdString();
    }
  }
  EXPECT_EQ(quantidades(), (QStringList{"1=3", "3=7"}));
  // "Sim" and "S" both block, and "Não" for a service that is not blocked writes nothing.
  EXPECT_EQ(bloqueios(), (QStringList{"1", "3"}));
}

TEST_F(ServicosCliente, TheQuantitiesRegisterRefusesASecondRowOfOneClientAndService) {
  auto dm = CriarDMNovoAs<TnDMClientDataSet>("TZuliDMCliServDescons");
  EXPECT_EQ(dm->CamposChave().join(';'), "CODIGOCLIENTE;CODIGOSERVICOESCRIT");
  EXPECT_EQ(CriarDMNovoAs<TnDMClientDataSet>("TZuliDCCliServDescons")->PegarTipoObjeto(), 2);
  // A condition that is never true opens the register without rows; the test only appends.
  dm->AbrirCondicao("1 = 0");
  const auto linha = [&](int quantidade) {
    // The quantity is captured by value because the returned function runs after this call has
    // ended, when a reference to the parameter would dangle.
    return [&, quantidade](Dataset& ds) {
      ds.append();
      ds["CODIGOCLIENTE"].setValue(FCliente);
      ds["CODIGOSERVICOESCRIT"].setValue(2);
      ds["QUANTIDADEDESCONSIDERAR"].setValue(quantidade);
    };
  };
  EXPECT_EQ(test::Gravar(*dm, test::AposRecusa::Cancelar, linha(4)).mensagem, "");
  // The quantity differs from the first row's, so the refusal rests on client and service alone.
  // The list below shows that the first row kept its 4.
  EXPECT_NE(test::Gravar(*dm, test::AposRecusa::Cancelar, linha(6)).mensagem, "");
  EXPECT_EQ(quantidades(), QStringList{"2=4"});
}

TEST_F(ServicosCliente, TheLimitsListShowsEachOfficesWindowAndEmptyDatesWithoutOne) {
  escritorioSC88();
  // Clears the dates of every office first, so that after the next statement office 1 is the only
  // one with a window.
  FConexao->ExecuteDirect("update ESCRITORIO set DATAINICIALFATUSU = null, DATAFINALFATUSU = null");
  FConexao->ExecuteDirect(
      "update ESCRITORIO set DATAINICIALFATUSU = '2024-03-01', DATAFINALFATUSU = '2024-03-31' where CODIGOESCRIT = 1");
  auto dc = CriarDMNovoAs<TnDMClientDataSet>("TZuliDCRelacaoLimiteUsuario");
  EXPECT_EQ(dc->PegarTipoObjeto(), 2);
  dc->AbrirCondicao("1 = 1");
  Dataset& ds = dc->nClientDataSet;
  // Fatal because the checks below step to a second row, which must exist. They also rely on the
  // list coming in order of office code.
  ASSERT_GE(ds.recordCount(), 2);
  ds.first();
  EXPECT_EQ(ds["CODIGOESCRIT"].asInteger(), 1);
  EXPECT_EQ(ds["DATAINICIALFATUSU"].value().toDate(), QDate(2024, 3, 1));
  EXPECT_EQ(ds["DATAFINALFATUSU"].value().toDate(), QDate(2024, 3, 31));
  ds.next();
  EXPECT_EQ(ds["CODIGOESCRIT"].asInteger(), 2);
  EXPECT_TRUE(ds["DATAINICIALFATUSU"].value().isNull());
  EXPECT_TRUE(ds["DATAFINALFATUSU"].value().isNull());
}

}  // namespace
