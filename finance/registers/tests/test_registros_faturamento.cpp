// The small billing registers, the cost-centre splits and the contract documents.
#include <platform/arquivo_seguro.h>
#include <platform/finance/texts.h>
#include <platform/registry.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "disco_cheio.h"
#include "ZuliDMPESSOAFINCLIENTECUSTO.h"
#include "ZuliDMSERVICOCONTRATOCUSTO.h"
#include "ZuliDMServicoContratoDoc.h"
#include "ZuliDMServicoDiferenciado.h"
#include "contratos_fixture.h"

using namespace platform;
using kux::TKuxMensagens;
using kux::TKuxPercentual;

namespace {

using zuli::test::Contratos;

// Builds the value from text, so shares and prices reach the fields as exact decimals.
QVariant D(const char* v) { return Decimal::fromString(QString::fromLatin1(v)).toVariant(); }

// A plain TEST without a fixture, so it opens the database itself before the loop.
TEST(RegistrosFaturamento, EachClassIsRegisteredWithItsKeyAndKind) {
  const struct {
    const char* classe;
    const char* chave;
    // 1 for the registers and 2 for their lookups, as PegarTipoObjeto() returns it.
    int tipo;
  } casos[] = {
      {"TZuliDMServicoContrato", "CODIGOESCRIT;CODIGOCLIENTE", 1},
      {"TZuliDCServicoContrato", "CODIGOESCRIT;CODIGOCLIENTE", 2},
      {"TZuliDMServicoFixo", "CODIGOESCRIT;CODIGOCLIENTE;CODIGOSERVICOESCRIT;COMPETINICIALVALID", 1},
      {"TZuliDCServicoFixo", "CODIGOESCRIT;CODIGOCLIENTE;CODIGOSERVICOESCRIT;COMPETINICIALVALID", 2},
      {"TZuliDMServicoFixoReajuste", "CODIGOESCRIT;CODIGOCLIENTE;CODIGOSERVICOESCRIT;COMPETINICIALVALID;SEQ", 1},
      {"TZuliDMServicoVariavel", "CODIGOESCRIT;CODIGOCLIENTE;CODIGOSERVICOESCRIT;DATASERVVAR;SEQSERVVAR", 1},
      {"TZuliDMClienteServicoEscrit", "CODIGOCLIENTE;CODIGOSERVICOESCRIT", 1},
      {"TZuliDCClienteServicoEscrit", "CODIGOCLIENTE;CODIGOSERVICOESCRIT", 2},
      {"TZuliDMNumeroRecibo", "CODIGOESCRIT;CODIGOCAIXACONTA;DESPESARECEITA;NUMERORECIBO", 1},
      {"TZuliDMServicoDiferenciado", "CODIGOCLIENTE;CODIGOSERVICOESCRIT", 1},
      {"TZuliDCServicoDiferenciado", "CODIGOCLIENTE;CODIGOSERVICOESCRIT", 2},
      {"TZuliDMServicoNotaImposto", "CODIGOESCRIT;SERIENS;NUMERONS;SEQNOTAIMPOSTO", 1},
      {"TZuliDCServicoNotaImposto", "CODIGOESCRIT;SERIENS;NUMERONS;SEQNOTAIMPOSTO", 2},
      {"TZuliDMSERVICOCONTRATOCUSTO", "CODIGOESCRIT;CODIGOCLIENTE;CODIGOSERVICOESCRIT;CODIGOCENTROCUSTO", 1},
      {"TZuliDCSERVICOCONTRATOCUSTO", "CODIGOESCRIT;CODIGOCLIENTE;CODIGOSERVICOESCRIT;CODIGOCENTROCUSTO", 2},
      {"TZuliDMPESSOAFINCLIENTECUSTO", "CODIGOCLIENTE;CODIGOSERVICOESCRIT;CODIGOCENTROCUSTO", 1},
      {"TZuliDCPESSOAFINCLIENTECUSTO", "CODIGOCLIENTE;CODIGOSERVICOESCRIT;CODIGOCENTROCUSTO", 2},
      {"TZuliDMServicoContratoDoc", "CODIGOESCRIT;CODIGOCLIENTE;SEQDOC", 1},
      {"TZuliDCServicoContratoDoc", "CODIGOESCRIT;CODIGOCLIENTE;SEQDOC", 2},
  };
  test::AbrirBancoTeste(true);
  for (const auto& c : casos) {
    SCOPED_TRACE(c.classe);
    DMPtr<TnDMClientDataSet> dm = CriarDMNovoAs<TnDMClientDataSet>(c.classe);
    // The order of the key columns matters: LocalizarChave() elsewhere in these tests passes its
    // values by position.
    EXPECT_EQ(dm->CamposChave().join(';'), c.chave);
    EXPECT_EQ(dm->PegarTipoObjeto(), c.tipo);
    // Every declared column is in the table: the statement opens.
    EXPECT_NO_THROW(dm->AbrirCondicao("1 = 0"));
  }
}

class RegistroFaturamento : public Contratos {};

TEST_F(RegistroFaturamento, DifferentiatedPriceStartsAtZeroAndThePreviousOneIsNeverEditable) {
  TZuliDMServicoDiferenciado dm;
  dm.Abrir();
  Dataset& ds = dm.nClientDataSet;
  // Appending alone must set both prices to zero, before the client or the service is known.
  ds.append();
  EXPECT_EQ(ds["VALORSERVICODIFEREN"].asDecimal(), Decimal());
  EXPECT_EQ(ds["VALORANTERIORDIFEREN"].asDecimal(), Decimal());
  ds["CODIGOCLIENTE"].setValue(FCliente);
  ds["CODIGOSERVICOESCRIT"].setValue(1);
  // Asked on a new row with its key filled in, the point where the other price is open for typing.
  EXPECT_FALSE(dm.EdEnabledField(ds["VALORANTERIORDIFEREN"]));
  EXPECT_TRUE(dm.EdEnabledField(ds["VALORSERVICODIFEREN"]));
  ds["VALORSERVICODIFEREN"].setValue(D("99.123456"));
  EXPECT_EQ(gravar(dm), "");
  // Read back from the table: all six decimals survive the save.
  EXPECT_EQ(nDMSQLDataSet().PegarValorCampo("SERVICODIFERENCIADO", "VALORSERVICODIFEREN", {}).toString(), "99.123456");
}

class Rateio : public Contratos {
 protected:
  void SetUp() override {
    Contratos::SetUp();
    // 1 synthetic, 2 and 3 analytical in the demo chart; 4 analytical too.
    if (!nDMSQLDataSet().PegarTemRegistro("KUXCENTROCUSTO", "CODIGOCENTROCUSTO", "CODIGOCENTROCUSTO = 4"))
      FConexao->ExecuteDirect("insert into KUXCENTROCUSTO values (4, 2, '1.03', 'Departamento Pessoal')");
  }
  // Appends a split row and leaves it pending. The office is filled in only when the dataset has
  // that column, as the contract split is kept by office and the client split is not. Without
  // percentual, the share proposed by the module stays in the field for the test to read; with it,
  // the proposal is overwritten, which is why it is set last.
  void linha(TnDMClientDataSet& dm, int servico, int centro, const char* percentual = nullptr) {
    Dataset& ds = dm.nClientDataSet;
    ds.append();
    if (ds.findField("CODIGOESCRIT")) ds["CODIGOESCRIT"].setValue(1);
    ds["CODIGOCLIENTE"].setValue(FCliente);
    ds["CODIGOSERVICOESCRIT"].setValue(servico);
    ds["CODIGOCENTROCUSTO"].setValue(centro);
    if (percentual) ds["PERCENTUALCC"].setValue(D(percentual));
  }
};

TEST_F(Rateio, ContractSharesOfAServiceStayWithin100AndTheNewRowProposesTheRest) {
  contrato(1, FCliente);
  // The values go in by column position: office, client, service, cost centre, share.
  const char* custo = "insert into SERVICOCONTRATOCUSTO values (1, ?, 1, ?, ?)";
  FConexao->ExecuteDirect(custo, {FCliente, 2, D("60")});
  FConexao->ExecuteDirect(custo, {FCliente, 3, D("40")});
  TZuliDMSERVICOCONTRATOCUSTO dm;
  dm.Abrir();
  auto roteiro = std::make_unique<ScriptedDialogs>();
  // The guard takes ownership of the script; this reference keeps its messages readable and is
  // valid as long as guarda lives.
  ScriptedDialogs& r = *roteiro;
  DialogsGuard guarda(std::move(roteiro));
  linha(dm, 1, 4);
  EXPECT_EQ(dm.nClientDataSet["PERCENTUALCC"].asDecimal(), Decimal());  // 100 - 60 - 40
  // The proposed zero is itself refused, so a service already at 100 percent takes no further row.
  EXPECT_EQ(postar(dm), "O percentual deve estar entre 0,01 e 100.");
  EXPECT_EQ(FCampo, "PERCENTUALCC");
  dm.nClientDataSet.cancel();
  ASSERT_TRUE(dm.LocalizarChave({1, FCliente, 1, 2}));
  dm.nClientDataSet.edit();
  dm.nClientDataSet["PERCENTUALCC"].setValue(D("70"));
  // 70 with the 40 of centre 3 makes 110.
  EXPECT_EQ(postar(dm), TKuxPercentual::MaximoPercentual());
  // 55 + 40 = 95 is accepted. The stored 60 of this same row must not be counted: with it the sum
  // would be 155 and no row could be edited.
  dm.nClientDataSet["PERCENTUALCC"].setValue(D("55"));
  EXPECT_EQ(gravar(dm), "");
  linha(dm, 2, 1);
  // Service 2 has no shares yet, so the whole 100 is proposed: the limit is kept for each service,
  // not for the contract.
  EXPECT_EQ(dm.nClientDataSet["PERCENTUALCC"].asDecimal(), Decimal::fromString("100"));
  EXPECT_EQ(postar(dm), TKuxMensagens::CentroCustoAnalitica());  // synthetic, however right the share
  // The refused row is still pending, so correcting the centre is enough to save it.
  dm.nClientDataSet["CODIGOCENTROCUSTO"].setValue(2);
  EXPECT_EQ(gravar(dm), "");
  // The office has no cost centres configured: each save warns and saves.
  EXPECT_EQ(r.shownMessages().count("Escritório não está configurado para utilizar centro de custo contábil..."), 2);
}

TEST_F(Rateio, ClientSplitRowsAreCopiedIntoEachContractOnceWithinTheLimitAndCannotBeChanged) {
  escritorioSC88();
  contrato(1, FCliente);
  contrato(2, FCliente);
  // Office 2 already has 80 percent of service 1 in centre 3, which blocks both copies below, each
  // for a different reason.
  FConexao->ExecuteDirect("insert into SERVICOCONTRATOCUSTO values (2, ?, 1, 3, 80)", {FCliente});
  TZuliDMPESSOAFINCLIENTECUSTO dm;
  dm.Abrir();
  auto roteiro = std::make_unique<ScriptedDialogs>();
  ScriptedDialogs& r = *roteiro;
  DialogsGuard guarda(std::move(roteiro));
  linha(dm, 1, 2, "30");
  ASSERT_EQ(gravar(dm), "");
  // Office 2 would reach 80 + 30 = 110. The client's own row is still saved and office 1 gets its
  // copy; the skipped contract is only reported.
  EXPECT_EQ(dm.ContratosNaoCopiados(), QStringList{"Escritório 2: o rateio do contrato passaria de 100%."});
  // 80 + 20 would fit within 100, but office 2 already has a row for this centre and service, and
  // that row is kept instead of being overwritten or summed.
  linha(dm, 1, 3, "20");
  ASSERT_EQ(gravar(dm), "");
  EXPECT_EQ(dm.ContratosNaoCopiados(),
            QStringList{"Escritório 2: o contrato já tem este centro de custo para o serviço."});
  // One message for each save that skipped a contract.
  EXPECT_EQ(r.shownMessages().size(), 2);
  auto percentual = [&](int escrit, int centro) {
    return nDMSQLDataSet().PegarValorCampo("SERVICOCONTRATOCUSTO", "PERCENTUALCC",
                                           "CODIGOESCRIT = ? and CODIGOCLIENTE = ? and CODIGOSERVICOESCRIT = 1"
                                           " and CODIGOCENTROCUSTO = ?",
                                           {escrit, FCliente, centro});
  };
  EXPECT_EQ(percentual(1, 2).toString(), "30.00");
  EXPECT_EQ(percentual(1, 3).toString(), "20.00");
  EXPECT_EQ(percentual(2, 3).toString(), "80.00");
  // Null, not zero: the refused copy left no row behind.
  EXPECT_TRUE(percentual(2, 2).isNull());
  linha(dm, 1, 4);
  // The proposal counts the client's own rows, 100 - 30 - 20, and not those of the contracts.
  EXPECT_EQ(dm.nClientDataSet["PERCENTUALCC"].asDecimal(), Decimal::fromString("50.00"));
  dm.nClientDataSet.cancel();

  const QString SoNoContrato =
      "Para realizar operações de alteração/exclusão acesse: Cadastros \\ Clientes / Contratos Clientes.";
  ASSERT_TRUE(dm.LocalizarChave({FCliente, 1, 2}));
  // The inner handler checks the text and throws again, so that EXPECT_THROW still sees the
  // exception and its type.
  EXPECT_THROW(
      try { dm.nClientDataSet.edit(); } catch (const Error& e) {
        EXPECT_EQ(e.mensagem(), SoNoContrato);
        throw;
      },
      Error);
  EXPECT_THROW(dm.nClientDataSet.remove(), Error);
  // The cancelled third row is gone, and the refused removal took nothing away.
  EXPECT_EQ(dm.nClientDataSet.recordCount(), 2);
}

TEST_F(RegistroFaturamento, ContractDocumentsGiveTheirBytesBackUnchanged) {
  contrato(1, FCliente);
  QTemporaryDir pasta;
  QByteArray bytes;
  // As 7 and 256 have no common factor, the pattern runs through all 256 byte values, so a text
  // conversion or a stop at a zero byte would show.
  for (int i = 0; i < 70000; ++i) bytes.append(static_cast<char>((i * 7) % 256));  // zeros and high bytes too
  const QString origem = pasta.filePath("contrato assinado.pdf");
  {
    // The inner block closes the file, so its bytes are on disk before the module reads it.
    QFile f(origem);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  }
  TZuliDMServicoContratoDoc dm;
  dm.Abrir();
  dm.CarregarArquivo(origem);
  // The key is filled in after the load, with no append() in the test. The file name was stored
  // without its folder, and the save assigns the sequence number.
  dm.nClientDataSet["CODIGOESCRIT"].setValue(1);
  dm.nClientDataSet["CODIGOCLIENTE"].setValue(FCliente);
  EXPECT_EQ(dm.nClientDataSet["NOMEARQUIVOBLOB"].asString(), "contrato assinado.pdf");
  EXPECT_EQ(gravar(dm), "");
  EXPECT_EQ(dm.nClientDataSet["SEQDOC"].asInteger(), 1);

  TZuliDMServicoContratoDoc lido;
  lido.AbrirPorValores({{"CODIGOESCRIT", 1}, {"CODIGOCLIENTE", FCliente}});
  ASSERT_EQ(lido.nClientDataSet.recordCount(), 1);
  EXPECT_EQ(lido.nClientDataSet["FOTOGRANDE"].value().toByteArray().size(), 1);  // the list reads one byte
  lido.nClientDataSet.edit();
  // Changes another field while the row holds only one byte of the document. The save must not
  // write that byte back over the stored content, which the next checks read in full.
  lido.nClientDataSet["COMENTARIO"].setValue("Via assinada");
  EXPECT_EQ(gravar(lido), "");
  EXPECT_EQ(lido.PegarConteudo(), bytes);
  const QString copia = pasta.filePath("copia.pdf");
  lido.SalvarArquivo(copia);
  QFile f(copia);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), bytes);
  // A file that cannot be opened raises an error.
  EXPECT_THROW(lido.CarregarArquivo(pasta.filePath("não existe.pdf")), Error);
}

// A stored document saved over an earlier copy on a disk that fails at the
// write or the close: the error names the file and the earlier copy stays whole.
TEST_F(RegistroFaturamento, AContractDocumentSavedOnAFailingDiskKeepsTheEarlierCopy) {
  contrato(1, FCliente);
  QTemporaryDir pasta;
  const QString origem = pasta.filePath("contrato.pdf");
  {
    QFile f(origem);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("%PDF-contrato");
  }
  TZuliDMServicoContratoDoc dm;
  dm.Abrir();
  dm.CarregarArquivo(origem);
  dm.nClientDataSet["CODIGOESCRIT"].setValue(1);
  dm.nClientDataSet["CODIGOCLIENTE"].setValue(FCliente);
  ASSERT_EQ(gravar(dm), "");
  const QString copia = pasta.filePath("copia.pdf");
  {
    // Writes the earlier copy, with content unlike the document, so that a partial or early
    // overwrite can be recognised.
    QFile f(copia);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("anterior");
  }
  // An ASSERT inside a lambda leaves only the lambda; this wrapper stops the whole test when one
  // fails. The first function is the save to be attempted, the second the state the folder must be
  // in.
  ASSERT_NO_FATAL_FAILURE(platform::test::ConfereDiscoCheio(
      copia, [&] { dm.SalvarArquivo(copia); },
      [&] {
        QFile f(copia);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), "anterior");
        // The source document and the earlier copy. Hidden files are counted too, so a temporary
        // file left by the failed save would make three.
        EXPECT_EQ(QDir(pasta.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
      }));
  // With the disk working again, the same module saves over the same path: the failure left
  // nothing that blocks a retry.
  dm.SalvarArquivo(copia);
  QFile f(copia);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), "%PDF-contrato");
}

}  // namespace
