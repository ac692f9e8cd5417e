// Documents attached to a transaction on its page: typed before the first
// save they take the new code, a large file comes back byte for byte, lists
// never read the contents, a cancel drops what is pending and a deleted
// transaction takes its documents with it.
#include "../../tests/fixture_pagina.h"
#include "../KuxDCKUXACERTODOC.h"
#include "../KuxDMKUXACERTODOC.h"

#include <platform/registry.h>
#include <platform/session.h>
#include <platform/settings.h>

#include <QRandomGenerator>
#include <QTemporaryDir>

using namespace platform;
using platform::test::EntrarComoAdministrador;
using Lista = TnKuxDPTransacao::Lista;

namespace {

// The operation date handed to the page whenever a test opens it.
const QDate dia(2026, 12, 10);

// Drives the transaction page and the document module it opens, with files made in a temporary
// folder of the test.
class Documentos : public PaginaTeste {
 protected:
  void SetUp() override {
    PaginaTeste::SetUp();
    // The tests count the rows of the whole table, so none may remain from an earlier one.
    FConexao->ExecuteDirect("delete from KUXACERTODOC");
    criarPagina();
    ASSERT_TRUE(FDir.isValid());
  }
  // The page goes first because it works with the document module; the module is shared by name,
  // so it has to be destroyed explicitly or its rows would reach the next test.
  void TearDown() override {
    FPagina.reset();
    DestruirDM(QStringLiteral("TnKuxDMKUXACERTODOC"));
    PaginaTeste::TearDown();
  }

  // Opens the page for operation 2, a payment. Code 0 starts a new transaction and any other loads
  // a stored one.
  RunResult abrir(int codigo = 0) { return abrirPagina(2, codigo, dia); }
  // A payment typed and saved by its balancing destination.
  void digitarPagamento() {
    digitar(Lista::Origens, "13", "300.00");
    FPagina->Linhas().CdsDestino.append();
    digitar(Lista::Destinos, "4");
  }
  // The file is closed when f goes out of scope, so its bytes are on disk before the caller uses
  // the path.
  QString arquivo(const QString& nome, const QByteArray& conteudo) {
    const QString caminho = FDir.filePath(nome);
    QFile f(caminho);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(conteudo);
    return caminho;
  }
  TnKuxDMKUXACERTODOC& documentos() {
    DataModule* dm = FPagina->AbrirDocumentos();
    EXPECT_NE(dm, nullptr);
    // Cast by reference, so a module of another class throws instead of giving a null pointer.
    return dynamic_cast<TnKuxDMKUXACERTODOC&>(*dm);
  }
  // Random bytes include zeros and values above 127, which would be damaged if the content were
  // handled as text. Leaving the buffer uninitialized is fine because the loop writes all of it.
  static QByteArray aleatorio(int tamanho) {
    QByteArray b(tamanho, Qt::Uninitialized);
    for (char& c : b) c = static_cast<char>(QRandomGenerator::global()->bounded(256));
    return b;
  }

  // The folder and its files are removed with the fixture object.
  QTemporaryDir FDir;
};

TEST_F(Documentos, TypedBeforeTheFirstSaveTheyTakeTheNewCodeAndComeBackByteForByte) {
  ASSERT_EQ(abrir().status, RunResult::Status::Concluido);
  // 200 times 1024 is 204800 bytes, the length expected in the table below.
  const QByteArray grande = aleatorio(200 * 1024);
  TnKuxDMKUXACERTODOC& docs = documentos();
  docs.nClientDataSet.append();
  docs.CarregarArquivo(arquivo("boleto.pdf", grande));
  docs.nClientDataSet["COMENTARIO"].setValue("Boleto do aluguel");
  docs.nClientDataSet.post();
  docs.nClientDataSet.append();
  docs.CarregarArquivo(arquivo("recibo.txt", "recibo"));
  docs.nClientDataSet.post();
  // Tells the page that the document screen is done; pending documents then count as a change of
  // the transaction.
  FPagina->DepoisDocumentos();
  EXPECT_TRUE(FPagina->GetTemAlteracao());
  EXPECT_TRUE(linhas("select 1 from KUXACERTODOC").isEmpty());  // nothing written before the save

  digitarPagamento();
  const QStringList acertos = linhas("select CODIGOACERTO from KUXACERTO");
  ASSERT_EQ(acertos.size(), 1) << FPagina->GetMsgTreeLista()->toText().toStdString();
  const QString codigo = acertos.first();
  // The documents are numbered from 1 in the order they were added. The 6 is the length of
  // "recibo", and the missing comment comes back empty.
  EXPECT_EQ(
      linhas("select CODIGOESCRIT, CODIGOACERTO, CODIGOVENDADOC, NOMEARQUIVOBLOB, COMENTARIO,"
             " octet_length(FOTOGRANDE) from KUXACERTODOC order by CODIGOVENDADOC"),
      QStringList({"1|" + codigo + "|1|boleto.pdf|Boleto do aluguel|204800", "1|" + codigo + "|2|recibo.txt||6"}));

  // Reopened apart: the list carries one byte of each file, the content is read on demand.
  TnKuxDMKUXACERTODOC outro;
  // Built directly and not through the registry, so the creation step is called by hand. A second
  // module has to read from the database, not from rows the page still holds.
  outro.DataModuleCreate();
  outro.VincularTransacao(1, codigo.toInt());
  ASSERT_EQ(outro.nClientDataSet.recordCount(), 2);
  outro.nClientDataSet.first();
  // The one byte stands for the content in the list; the next check fetches the real bytes of the
  // current row.
  EXPECT_EQ(outro.nClientDataSet["FOTOGRANDE"].value().toByteArray().size(), 1);
  EXPECT_EQ(outro.PegarConteudo(), grande);
  // A changed comment leaves the content as stored.
  outro.nClientDataSet.edit();
  outro.nClientDataSet["COMENTARIO"].setValue("Pago");
  // An empty text means that no problem was reported. The length is checked next, because writing
  // back the listed row as it stands would cut the file to one byte.
  EXPECT_EQ(outro.GravarPendencias(codigo.toInt()), QString());
  EXPECT_EQ(linhas("select COMENTARIO, octet_length(FOTOGRANDE) from KUXACERTODOC where CODIGOVENDADOC = 1"),
            QStringList{"Pago|204800"});
  const QString saida = FDir.filePath("copia.pdf");
  // Saving to disk has to fetch the content too, so the copy is compared with the original bytes.
  outro.SalvarArquivo(saida);
  QFile copia(saida);
  ASSERT_TRUE(copia.open(QIODevice::ReadOnly));
  EXPECT_EQ(copia.readAll(), grande);

  // The lookup lists without the contents.
  TnKuxDCKUXACERTODOC consulta;
  consulta.DataModuleCreate();
  consulta.Abrir();
  EXPECT_EQ(consulta.nClientDataSet.recordCount(), 2);
  // The statement itself is checked as well as the fields, so the column is not even asked for.
  EXPECT_FALSE(consulta.SQLAberto().contains("FOTOGRANDE", Qt::CaseInsensitive));
  EXPECT_EQ(consulta.nClientDataSet.findField("FOTOGRANDE"), nullptr);
}

// The transaction is saved first without documents, so that what is cancelled and what is saved
// later belong to a stored code.
TEST_F(Documentos, ACancelDropsPendingDocumentsAndADeletedTransactionTakesItsOwn) {
  ASSERT_EQ(abrir().status, RunResult::Status::Concluido);
  digitarPagamento();
  const int codigo = linhas("select CODIGOACERTO from KUXACERTO").value(0).toInt();
  ASSERT_GT(codigo, 0);
  ASSERT_EQ(abrir(codigo).status, RunResult::Status::Concluido);
  TnKuxDMKUXACERTODOC& docs = documentos();
  EXPECT_TRUE(docs.nClientDataSet.isEmpty());
  docs.nClientDataSet.append();
  docs.CarregarArquivo(arquivo("nota.xml", "<nota/>"));
  docs.nClientDataSet.post();
  FPagina->DepoisDocumentos();
  EXPECT_TRUE(FPagina->GetTemAlteracao());
  // Cancelling on the page must reach the document module, which would otherwise keep the row and
  // write it with the next save.
  FPagina->actCancelarExecute();
  EXPECT_FALSE(docs.TemPendencias());
  EXPECT_TRUE(linhas("select 1 from KUXACERTODOC").isEmpty());

  // Added to the stored transaction and saved with it; then the transaction goes, and they with it.
  ASSERT_EQ(abrir(codigo).status, RunResult::Status::Concluido);
  TnKuxDMKUXACERTODOC& deNovo = documentos();
  // Opened again, the module shows no trace of the cancelled document.
  EXPECT_TRUE(deNovo.nClientDataSet.isEmpty());
  deNovo.nClientDataSet.append();
  deNovo.CarregarArquivo(arquivo("nota.xml", "<nota/>"));
  deNovo.nClientDataSet.post();
  FPagina->DepoisDocumentos();
  // The stored transaction is saved again only for its document, which takes number 1 since the
  // cancelled one used none.
  FPagina->actGravarExecute();
  EXPECT_EQ(linhas("select CODIGOACERTO, CODIGOVENDADOC from KUXACERTODOC"),
            QStringList{QString::number(codigo) + "|1"});
  // Deleted through the entity model and not the page, so the removal does not depend on a page
  // being open.
  kux::TTransacao t(*FConexao);
  t.CodigoEscrit = 1;
  t.CodigoTransacao = codigo;
  ASSERT_TRUE(t.Deletar()) << t.Mensagens().value(0).Mensagem.toStdString();
  EXPECT_TRUE(linhas("select 1 from KUXACERTODOC").isEmpty());
}

// Runs without the fixture, so it opens the test database itself.
TEST(DocumentosRegistro, BothClassesAreRegisteredWithTheirKey) {
  platform::test::AbrirBancoTeste(true);
  for (const char* classe : {"TnKuxDMKUXACERTODOC", "TnKuxDCKUXACERTODOC"}) {
    SCOPED_TRACE(classe);
    DMPtr<TnDMClientDataSet> dm = CriarDMNovoAs<TnDMClientDataSet>(classe);
    EXPECT_EQ(dm->CamposChave().join(';'), "CODIGOESCRIT;CODIGOACERTO;CODIGOVENDADOC");
    // The condition matches no row; opening with it still makes the database accept the statement
    // and its columns.
    EXPECT_NO_THROW(dm->AbrirCondicao("1 = 0"));
  }
}

}  // namespace
