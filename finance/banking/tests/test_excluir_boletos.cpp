// The boleto deletion on Firebird: which receivables are listed, the filter's
// required parameters, the protocol question when marking, the save that
// clears only the marked rows in one transaction, and a failure that keeps
// everything as it was.
#include <platform/dialogs.h>
#include <platform/process.h>

#include "ZuliDPExcluirBoletos.h"
#include "boleto_fixture.h"

using namespace boleto_teste;

namespace {

class ExcluirBoletos : public BoletoGrafico {
 protected:
  void SetUp() override {
    BoletoGrafico::SetUp();
    FConexao->ExecuteDirect("delete from PROTOCOLOITEM");
    // A and B protocolled, C and D not; E received, F without number, G another series.
    for (const char* d : {"A", "B", "C", "D"}) Receber(d, "150.00", 10 + (d[0] - 'A'), "123", 1);
    Receber("E", "150.00", 20, {}, 1, 1, 3);
    Receber("F");
    Receber("G", "150.00", 21, {}, 1);
    int nota = 1;
    for (const char* d : {"A", "B", "C", "D", "E", "F"})
      FConexao->ExecuteDirect("update CONTARECEBER set SERIENS = 'U', NUMERONS = ? where NUMERODCTOCR = ?",
                              {nota++, QString(d)});
    FConexao->ExecuteDirect("update CONTARECEBER set SERIENS = 'X', NUMERONS = 2 where NUMERODCTOCR = 'G'");
    for (int item : {1, 2}) {
      FConexao->ExecuteDirect("insert into PROTOCOLOITEM (CODIGOPROTOCOLO, SEQITEMPRO) values (7, ?)", {item});
      FConexao->ExecuteDirect("update CONTARECEBER set CODIGOPROTOCOLO = 7, SEQITEMPRO = ? where NUMERODCTOCR = ?",
                              {item, item == 1 ? "A" : "B"});
    }
  }

  static DMPtr<TZuliDPExcluirBoletos> Carregar(const QList<QPair<QString, QString>>& valores) {
    auto p = CriarDMNovoAs<TZuliDPExcluirBoletos>("TZuliDPExcluirBoletos");
    p->Param("pCodigoEscrit").SetAsString("1");
    for (const auto& [alias, valor] : valores) p->Param(alias).SetAsString(valor);
    return p;
  }
  static DMPtr<TZuliDPExcluirBoletos> Serie() {
    auto p = Carregar({{"pFiltrar", "2"}, {"pSerieNS", "U"}, {"pNumeroNSInicial", "1"}, {"pNumeroNSFinal", "9"}});
    const RunResult r = ProcessRunner().run(*p);
    EXPECT_TRUE(r.semErros) << r.mensagem.toStdString() << p->TextoMensagens().toStdString();
    return p;
  }
  static QStringList Linhas(TZuliDPExcluirBoletos& p, bool soMarcadas = false) {
    QStringList l;
    Dataset& ds = p.nClientDataSet;
    for (ds.first(); !ds.eof(); ds.next())
      if (!soMarcadas || ds["EXCLUIR"].asInteger() == 1) l << ds["NUMERODCTOCR"].asString();
    return l;
  }
  // Marks every row, answering `resposta` to both protocol questions.
  static void MarcarTodas(TZuliDPExcluirBoletos& p, const char* resposta) {
    auto roteiro = std::make_unique<ScriptedDialogs>();
    roteiro->expect("referente o boleto A já foi protocolado! Com a exclusão o respectivo protocolo será cancelado",
                    resposta);
    roteiro->expect("referente o boleto B já foi protocolado!", resposta);
    DialogsGuard g(std::move(roteiro));
    p.SetarFlagExcluir(1);
  }
};

TEST_F(ExcluirBoletos, ListaSoAbertosNumeradosPeloFiltro) {
  EXPECT_EQ(Linhas(*Serie()), (QStringList{"A", "B", "C", "D"}));
  auto doc = Carregar({{"pNumeroDcto", "G"}});
  ASSERT_TRUE(doc->ExecutarProcesso());
  EXPECT_EQ(Linhas(*doc), QStringList{"G"});
  auto conta = Carregar({{"pNumeroDcto", "G"}, {"pCodigoCaixaConta", "2"}});
  ASSERT_TRUE(conta->ExecutarProcesso());
  EXPECT_TRUE(Linhas(*conta).isEmpty());
  for (const char* d : {"E", "F"}) {
    auto p = Carregar({{"pNumeroDcto", d}});
    ASSERT_TRUE(p->ExecutarProcesso());
    EXPECT_TRUE(Linhas(*p).isEmpty()) << d;
  }
}

TEST_F(ExcluirBoletos, FiltroExigeSeusParametros) {
  auto doc = Carregar({});
  EXPECT_TRUE(doc->Param("pNumeroDcto").required());
  RunResult r = ProcessRunner().run(*doc);
  EXPECT_EQ(r.status, RunResult::Status::Recusado);
  EXPECT_TRUE(r.mensagem.contains("Documento")) << r.mensagem.toStdString();

  auto nota = Carregar({{"pNumeroDcto", "A"}, {"pFiltrar", "2"}, {"pSerieNS", "U"}, {"pNumeroNSInicial", "1"}});
  EXPECT_TRUE(nota->Param("pNumeroDcto").GetAsString().isEmpty());
  EXPECT_FALSE(nota->Param("pNumeroDcto").enabled());
  EXPECT_TRUE(nota->Param("pNumeroNSFinal").required());
  r = ProcessRunner().run(*nota);
  EXPECT_EQ(r.status, RunResult::Status::Recusado);
  EXPECT_TRUE(r.mensagem.contains("Número Nota Final")) << r.mensagem.toStdString();
}

TEST_F(ExcluirBoletos, MarcarPerguntaPeloProtocolo) {
  auto p = Serie();
  EXPECT_FALSE(p->GetTemAlteracao());
  MarcarTodas(*p, "Não");
  EXPECT_EQ(Linhas(*p, true), (QStringList{"C", "D"}));
  EXPECT_TRUE(p->GetTemAlteracao());
  p->SetarFlagExcluir(0);
  EXPECT_FALSE(p->GetTemAlteracao());
  // Enter toggles the current row; unmarking asks nothing.
  p->nClientDataSet.first();
  {
    auto roteiro = std::make_unique<ScriptedDialogs>();
    roteiro->expect("boleto A já foi protocolado", "Sim");
    DialogsGuard g(std::move(roteiro));
    int key = Qt::Key_Return;
    p->nDBGridKeyDown(key, Qt::NoModifier);
  }
  EXPECT_EQ(Linhas(*p, true), QStringList{"A"});
  EXPECT_TRUE(p->GetTemAlteracao());
  p->nClientDataSet.first();
  p->nDBGridDblClick();
  EXPECT_FALSE(p->GetTemAlteracao());
}

TEST_F(ExcluirBoletos, GravarLimpaSoAsMarcadasEOProtocolo) {
  auto p = Serie();
  MarcarTodas(*p, "Sim");
  // D stays unmarked.
  p->nClientDataSet.last();
  p->MudarFlagExclusaoRegistroGrid();
  ASSERT_TRUE(p->Gravar());
  EXPECT_EQ(Linhas(*p), QStringList{"D"});
  for (const char* d : {"A", "B", "C"}) {
    EXPECT_TRUE(Ler(d).nossoNumero.isNull()) << d;
    EXPECT_TRUE(Ler(d).barra.isNull()) << d;
  }
  EXPECT_EQ(Ler("D").nossoNumero.toInt(), 13);
  EXPECT_EQ(Ler("D").barra.toString(), "123");
  EXPECT_EQ(nDMSQLDataSet().PegarValorCampo("CONTARECEBER", "count(*)", "CODIGOPROTOCOLO is not null", {}).toInt(), 0);
  EXPECT_EQ(nDMSQLDataSet().PegarValorCampo("PROTOCOLOITEM", "sum(CANCELADO)", "CODIGOPROTOCOLO = 7", {}).toInt(), 2);
  EXPECT_FALSE(p->GetTemAlteracao());

  // The list left can be saved again.
  p->nClientDataSet.first();
  p->MudarFlagExclusaoRegistroGrid();
  ASSERT_TRUE(p->Gravar());
  EXPECT_TRUE(Linhas(*p).isEmpty());
  EXPECT_TRUE(Ler("D").nossoNumero.isNull());
}

TEST_F(ExcluirBoletos, FalhaNaSegundaLinhaNaoMudaNada) {
  FConexao->ExecuteDefinition("CREATE EXCEPTION EFALHABOLETO 'falha no meio'");
  FConexao->ExecuteDefinition(
      "CREATE TRIGGER TFALHABOLETO FOR CONTARECEBER BEFORE UPDATE AS BEGIN"
      " IF (NEW.NUMERODCTOCR = 'B' AND NEW.NOSSONUMERO IS NULL) THEN EXCEPTION EFALHABOLETO; END");
  auto p = Serie();
  MarcarTodas(*p, "Sim");
  EXPECT_TRUE(p->Gravar());
  FConexao->ExecuteDefinition("DROP TRIGGER TFALHABOLETO");
  FConexao->ExecuteDefinition("DROP EXCEPTION EFALHABOLETO");
  EXPECT_TRUE(p->TextoMensagens().contains("Nenhum boleto foi excluído")) << p->TextoMensagens().toStdString();
  EXPECT_EQ(Linhas(*p, true), (QStringList{"A", "B", "C", "D"}));
  EXPECT_EQ(Ler("A").nossoNumero.toInt(), 10);
  EXPECT_EQ(nDMSQLDataSet().PegarValorCampo("PROTOCOLOITEM", "sum(CANCELADO)", "CODIGOPROTOCOLO = 7", {}).toInt(), 0);
  EXPECT_TRUE(p->GetTemAlteracao());
}

}  // namespace
