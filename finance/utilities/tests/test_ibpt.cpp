// The IBPT rate import: the federal layout read into services and rates,
// both encodings, the two modes, repeated codes and descriptions, the
// refusals that write nothing, and a write that fails halfway.
#include <gtest/gtest.h>
#include <platform/arquivo_seguro.h>
#include <platform/db.h>
#include <platform/demo.h>
#include <platform/files.h>
#include <platform/error.h>
#include <platform/text.h>

#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>

#include "disco_cheio.h"
#include "ZuliDPAtualizarIndiceIBPTLeiTransp.h"
#include "mutacao.h"
#include "test_database.h"

using namespace platform;

namespace {

const QByteArray Cabecalho =
    "codigo;ex;tipo;descricao;nacionalfederal;importadosfederal;estadual;municipal;vigenciainicio;vigenciafim;chave;"
    "versao;fonte\r\n";

QByteArray Linha(const QString& codigo, const QString& tipo, const QString& descr, const QString& federal,
                 const QString& chave = "A1B2C3") {
  return QStringLiteral("%1;;%2;\"%3\";%4;0.00;0,00;2.00;01/01/2024;30/06/2024;%5;24.1.A;IBPT\r\n")
      .arg(codigo, tipo, descr, federal, chave)
      .toUtf8();
}

class Ibpt : public test::BancoTeste {
 protected:
  static void SetUpTestSuite() { test::AbrirBancoTeste(true); }
  void SetUp() override {
    BancoTeste::SetUp();
    ASSERT_TRUE(FPasta.isValid());
    // Every test counts the rows its own import wrote: both tables start empty.
    FConexao->ExecuteDirect("delete from LEITRANSPSERVICOALIQUOTA");
    FConexao->ExecuteDirect("delete from LEITRANSPSERVICO");
  }
  QString Gravar(const QString& nome, const QByteArray& conteudo) {
    const QString caminho = QDir(FPasta.path()).filePath(nome);
    QFile f(caminho);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(conteudo);
    return caminho;
  }
  // Runs the import as the runner does; the messages of the tree as text.
  RunResult Rodar(int processamento, const QString& arquivo, const QString& pasta = {}) {
    P = std::make_unique<TZuliDPAtualizarIndiceIBPTLeiTransp>();
    P->DataModuleCreate();
    P->Param("pProcessamento").SetAsString(QString::number(processamento));
    P->Param("pTipoLocal").SetAsString(pasta.isEmpty() ? "0" : "1");
    P->Param("pCaminhoArquivo").SetAsString(arquivo);
    P->Param("pDiretorio").SetAsString(pasta);
    return ProcessRunner().run(*P);
  }
  QString Arvore() const { return P->GetMsgTreeLista()->toText(); }
  qint64 Contar(const char* tabela) {
    return FConexao->PrimeiraLinha(QStringLiteral("select count(*) from %1").arg(tabela))->at(0).toLongLong();
  }
  QVariantList Taxa(int codigo, const char* uf) {
    return *FConexao->PrimeiraLinha(
        "select a.PERCENTFEDERALALIQUOTA, a.PERCENTMUNICIPALALIQUOTA, a.CHAVEALIQUOTA, a.FONTEALIQUOTA, a.SEQALIQUOTA,"
        " a.DATAINICIALALIQUOTA, a.DATAFINALALIQUOTA, s.DESCRSERVICOIBPT from LEITRANSPSERVICOALIQUOTA a join"
        " LEITRANSPSERVICO s on s.CODIGOSERVICOIBPT = a.CODIGOSERVICOIBPT where a.CODIGOSERVICOIBPT = ? and"
        " a.SIGLAESTADO = ?",
        {codigo, uf});
  }

  QTemporaryDir FPasta;
  std::unique_ptr<TZuliDPAtualizarIndiceIBPTLeiTransp> P;
};

TEST_F(Ibpt, FederalLayoutLoadsTypeOneRowsOfAFolderAsOneRatePerCodeStateAndPeriod) {
  // Two files of SP and one period, named in mixed case; the second repeats 101.
  Gravar("TabelaIBPTaxSP24.1.A.csv", Cabecalho + Linha("101", "1", "Manutenção e reparação", "1.5") +
                                         Linha("102", "1", "Limpeza", "1,5") + Linha("0101", "0", "Produto", "9.99") +
                                         Linha("103", "2", "NBS", "9.99") + Linha("104", "x", "?", "1") +
                                         Linha("105", "1", "Consultoria \"\"especial\"\" d'água", "1,50") + "\r\n");
  Gravar("tabelaibptaxSP24.1.B.csv", Cabecalho + Linha("101", "1", "Outro nome", "13.45"));
  RunResult r = Rodar(0, {}, FPasta.path());
  ASSERT_EQ(r.status, RunResult::Status::Concluido) << r.mensagem.toStdString();
  EXPECT_EQ(Contar("LEITRANSPSERVICO"), 3);
  EXPECT_EQ(Contar("LEITRANSPSERVICOALIQUOTA"), 3);
  EXPECT_EQ(P->FCountReg, 6);
  EXPECT_TRUE(Arvore().contains("6 registro(s) importado(s)!"));
  const QVariantList t = Taxa(101, "SP");
  EXPECT_EQ(Decimal::fromVariant(t[0]), Decimal::fromString("1.50"));
  EXPECT_EQ(Decimal::fromVariant(t[1]), Decimal::fromString("2.00"));
  EXPECT_EQ(t[2].toString(), "A1B2C3");
  EXPECT_EQ(t[3].toString(), "IBPT");  // the "fonte" column, not "versao"
  EXPECT_EQ(t[4].toInt(), 1);
  EXPECT_EQ(t[5].toDate(), QDate(2024, 1, 1));
  EXPECT_EQ(t[6].toDate(), QDate(2024, 6, 30));
  EXPECT_EQ(t[7].toString(), "Manutenção e reparação");
  EXPECT_TRUE(Arvore().contains("Serviço 101 repetido para SP"));
  for (int c : {102, 105}) EXPECT_EQ(Decimal::fromVariant(Taxa(c, "SP")[0]), Decimal::fromString("1.50"));
  EXPECT_EQ(Taxa(105, "SP")[7].toString(), "Consultoria \"especial\" d'água");

  // Again: nothing new; updating rewrites each type-1 row once.
  r = Rodar(0, {}, FPasta.path());
  ASSERT_EQ(r.status, RunResult::Status::Concluido) << r.mensagem.toStdString();
  EXPECT_TRUE(Arvore().contains("Nenhum registro encontrado para inserir ou atualizar."));
  r = Rodar(1, {}, FPasta.path());
  ASSERT_EQ(r.status, RunResult::Status::Concluido) << r.mensagem.toStdString();
  EXPECT_TRUE(Arvore().contains("3 registro(s) importado(s)!"));
  EXPECT_EQ(Contar("LEITRANSPSERVICOALIQUOTA"), 3);
  EXPECT_EQ(Decimal::fromVariant(Taxa(101, "SP")[0]), Decimal::fromString("13.45"));  // the last file's row
  EXPECT_EQ(Taxa(101, "SP")[7].toString(), "Manutenção e reparação");                 // a stored service keeps its name

  // A new period of the state adds the next sequence.
  Gravar("TabelaIBPTaxSP24.2.A.csv",
         Cabecalho + Linha("102", "1", "Limpeza", "2").replace("01/01/2024;30/06/2024", "01/07/2024;31/12/2024"));
  r = Rodar(0, QDir(FPasta.path()).filePath("TabelaIBPTaxSP24.2.A.csv"));
  ASSERT_EQ(r.status, RunResult::Status::Concluido) << r.mensagem.toStdString();
  EXPECT_EQ(
      FConexao->PrimeiraLinha("select max(SEQALIQUOTA) from LEITRANSPSERVICOALIQUOTA where CODIGOSERVICOIBPT = 102")
          ->at(0)
          .toInt(),
      2);
}

TEST_F(Ibpt, Windows1252AndUtf8FilesStoreTheSameTextAndTwelveColumnsReadTheSourceAtTwelve) {
  const QString descr = "Serviço de manutenção";
  Gravar("TabelaIBPTaxRJ24.1.A.csv", Cabecalho + toCp1252(QString::fromUtf8(Linha("201", "1", descr, "1"))));
  Gravar("TabelaIBPTaxMG24.1.A.csv",
         "codigo;ex;tipo;descricao;a;b;c;d;inicio;fim;chave;fonte\r\n"
         "202;;1;" +
             descr.toUtf8() + ";1;0;0;0;01/01/2024;30/06/2024;K9;IBPT-MG\r\n");
  const RunResult r = Rodar(0, {}, FPasta.path());
  ASSERT_EQ(r.status, RunResult::Status::Concluido) << r.mensagem.toStdString();
  EXPECT_EQ(Taxa(201, "RJ")[7].toString(), descr);
  EXPECT_EQ(Taxa(202, "MG")[7].toString(), descr);
  EXPECT_EQ(Taxa(202, "MG")[3].toString(), "IBPT-MG");
  // Two codes of one description are listed once, under one heading.
  const QString arvore = Arvore();
  EXPECT_EQ(arvore.count("Foram encontrados serviços duplicados, verifique!"), 1);
  EXPECT_EQ(arvore.count("201, 202 - serviço de manutenção"), 1);
}

TEST_F(Ibpt, RefusesBadFilesNamingFileLineAndFieldAndWritesNothing) {
  const QByteArray bom = Cabecalho + Linha("301", "1", "Bom", "1");
  const struct {
    const char* nome;
    QByteArray linhas;
    const char* espera;
  } casos[] = {
      {"TabelaIBPTaxSP24.csv", Linha("abc", "1", "X", "1"), "linha 3, campo 1 (código)"},
      {"TabelaIBPTaxSP24.csv", Linha("4294967297", "1", "X", "1"), "linha 3, campo 1 (código)"},
      {"TabelaIBPTaxSP24.csv", Linha("302", "1", "X", "1,2,3"), "linha 3, campo 5 (alíquota federal)"},
      {"TabelaIBPTaxSP24.csv", Linha("302", "1", "X", "abc"), "linha 3, campo 5"},
      {"TabelaIBPTaxSP24.csv", "302;;1;X;1;0;0", "linha 3, campo 8"},  // a cut last line
      {"TabelaIBPTaxSP24.csv", Linha("302", "1", "Servi\u00e7o \u202Eexe", "1"),
       "linha 3, campo 4 (descrição): O campo \"descrição\" contém o caractere de direção do texto U+202E"},
      {"TabelaIBPTaxSP24.csv", Linha("302", "1", "X", "1", "A1\x01"), "linha 3, campo 11 (chave): O campo \"chave\""},
      {"TabelaIBPTaxSP24.csv",
       Linha("302", "1", "Servi\u00e7o", "1") +
           Linha("303", "1", "Servi\u00e7o", "1").replace("Servi\xC3\xA7o", "Servi\xE7o"),
       "a linha 4 não está na codificação das linhas anteriores"},
      {"TabelaIBPTaxSP24.csv", "302;;1;\"X;1;0;0;0;01/01/2024\r\n", "linha 3"},
      {"TabelaIBPTaxXX24.csv", "", "posições 13 e 14"},
      {"Tabela.csv", "", "posições 13 e 14"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.espera);
    const QString caminho = Gravar(c.nome, bom + c.linhas);
    const RunResult r = Rodar(0, caminho);
    EXPECT_EQ(r.status, RunResult::Status::Falhou);
    EXPECT_TRUE(r.mensagem.contains(caminho)) << r.mensagem.toStdString();
    EXPECT_TRUE(r.mensagem.contains(QString::fromUtf8(c.espera))) << r.mensagem.toStdString();
    EXPECT_EQ(Contar("LEITRANSPSERVICO"), 0);
    QFile::remove(caminho);
  }
  // An unreadable date of the first row.
  QByteArray datas = bom;
  datas.replace("01/01/2024", "31/02/2024");
  const RunResult r = Rodar(0, Gravar("TabelaIBPTaxSP24.csv", datas));
  EXPECT_TRUE(r.mensagem.contains("linha 2, campo 9 (vigência inicial)")) << r.mensagem.toStdString();
}

TEST_F(Ibpt, RefusesMissingFilesAndFoldersOnTheirParameters) {
  Gravar("TabelaIBPTaxSP24.txt", Cabecalho);
  QDir(FPasta.path()).mkdir("vazia");
  const struct {
    QString arquivo, pasta;
    const char* item;
    const char* mensagem;
  } casos[] = {
      {QDir(FPasta.path()).filePath("nao.csv"), {}, "pCaminhoArquivo", "O arquivo informado não existe, verifique!"},
      {QDir(FPasta.path()).filePath("TabelaIBPTaxSP24.txt"),
       {},
       "pCaminhoArquivo",
       "Arquivo selecionado é inválido, selecione um arquivo com extensão .csv"},
      {{}, QDir(FPasta.path()).filePath("nao"), "pDiretorio", "O diretório informado não existe, verifique!"},
      {{},
       QDir(FPasta.path()).filePath("vazia"),
       "pDiretorio",
       "Nenhum arquivo com extensão .csv foi localizado no diretório informado, verifique!"},
  };
  for (const auto& c : casos) {
    const RunResult r = Rodar(0, c.arquivo, c.pasta);
    EXPECT_EQ(r.status, RunResult::Status::Recusado);
    EXPECT_EQ(r.item, c.item);
    EXPECT_EQ(r.mensagem, QString::fromUtf8(c.mensagem));
  }
}

TEST_F(Ibpt, AFailureWhileWritingLeavesBothTablesAsBefore) {
  const QString caminho = Gravar("TabelaIBPTaxSP24.csv", Cabecalho + Linha("401", "1", "A", "1"));
  ASSERT_EQ(Rodar(0, caminho).status, RunResult::Status::Concluido);
  FConexao->ExecuteDefinition("CREATE EXCEPTION EXRECUSA 'recusada'");
  FConexao->ExecuteDefinition(
      "CREATE TRIGGER TRRECUSA FOR LEITRANSPSERVICOALIQUOTA BEFORE INSERT AS BEGIN"
      " IF (NEW.CODIGOSERVICOIBPT = 403) THEN EXCEPTION EXRECUSA; END");
  const auto semRecusa = qScopeGuard([this] {
    FConexao->ExecuteDefinition("DROP TRIGGER TRRECUSA");
    FConexao->ExecuteDefinition("DROP EXCEPTION EXRECUSA");
  });
  Gravar("TabelaIBPTaxSP24.csv",
         Cabecalho + Linha("401", "1", "A", "7") + Linha("402", "1", "B", "1") + Linha("403", "1", "C", "1"));
  const RunResult r = Rodar(1, caminho);
  EXPECT_EQ(r.status, RunResult::Status::Falhou);
  EXPECT_EQ(Contar("LEITRANSPSERVICO"), 1);
  EXPECT_EQ(Contar("LEITRANSPSERVICOALIQUOTA"), 1);
  EXPECT_EQ(Decimal::fromVariant(Taxa(401, "SP")[0]), Decimal::fromString("1.00"));
}

// The demo's rate table through the safe writer: a write or a close that
// fails fails the step naming the file, leaves nothing in its folder and
// stores no rate.
TEST_F(Ibpt, DemoTableThatCannotBeWrittenFailsItsStepAndStoresNothing) {
  const QString passo = QStringLiteral("Alíquotas IBPT do estado do escritório");
  for (const QString& n : DemoRegistry::nomes())
    if (n != passo) DemoRegistry::remove(n);
  ASSERT_EQ(DemoRegistry::nomes(), QStringList{passo});
  const QString arquivo = QDir(Nutil::PegarDirTemp()).filePath("ibpt-demo/TabelaIBPTaxSC24.1.A.csv");
  ASSERT_NO_FATAL_FAILURE(platform::test::ConfereDiscoCheio(
      arquivo, [&] { DemoRegistry::executar(); },
      [&] {
        EXPECT_EQ(QDir(QFileInfo(arquivo).path()).entryList(QDir::Files | QDir::Hidden).size(), 0);
        EXPECT_EQ(Contar("LEITRANSPSERVICOALIQUOTA"), 0);
      }));
}

TEST_F(Ibpt, MangledFilesAreReadOrRefusedNeverCrash) {
  const QByteArray valido = Cabecalho + Linha("501", "1", "Serviço", "1.5") + Linha("502", "1", "Outro", "2");
  const QString caminho = QDir(FPasta.path()).filePath("TabelaIBPTaxSP24.csv");
  test::LerMutacoes(valido, {.maximo = 150, .limiteMs = 4000}, [&](const QByteArray& copia) {
    Gravar("TabelaIBPTaxSP24.csv", copia);
    const RunResult r = Rodar(0, caminho);
    EXPECT_TRUE(r.status == RunResult::Status::Concluido || r.status == RunResult::Status::Falhou);
    if (r.status == RunResult::Status::Falhou) EXPECT_TRUE(r.mensagem.contains(caminho)) << r.mensagem.toStdString();
    FConexao->ExecuteDirect("delete from LEITRANSPSERVICOALIQUOTA");
    FConexao->ExecuteDirect("delete from LEITRANSPSERVICO");
  });
}

}  // namespace
