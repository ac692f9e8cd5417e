// The ABRASF 1.00 batch file of a range: what goes in, what is left out and
// why, the document against the published schema, and the refusals that keep
// the file unwritten and the office's batch number where it was.
#include <platform/db.h>
#include <platform/files.h>
#include <platform/settings.h>
#include <platform/xml.h>

#include "ZuliDPGerarArqRPSAbrasf.h"
#include "rps_fixture.h"

using namespace platform;

namespace {

// Makes the context public so that a test can choose the system before the run.
class GeradorAbrasf : public TZuliDPGerarArqRPSAbrasf {
 public:
  using TZuliDPGerarArqRPSAbrasf::FCtx;
};

// FConexao and nota are made public for the lambdas in the table of refusals, which are not
// members.
class AbrasfRps : public zuli::test::BaseRps {
 public:
  using BaseRps::FConexao;
  using BaseRps::nota;

 protected:
  static void SetUpTestSuite() {
    BaseRps::SetUpTestSuite();
    // Inserted once per database. The helper writes a CNPJ, so the update gives client 10 a CPF
    // and an accented name, which the batch test reads back without the accent.
    if (!nDMSQLDataSet().PegarTemRegistro("CLIENTE", "CODIGOCLIENTE", "CODIGOCLIENTE = 10")) {
      cliente(10, "SC", 8105);
      nDMConexao().ExecuteDirect(
          "UPDATE CLIENTE SET TIPOINSCR = 1, INSCRFEDERAL = '111.444.777-35', RAZAOSOCIALCLIENTE = 'JOÃO DA SILVA'"
          " WHERE CODIGOCLIENTE = 10");
      contrato(1, 10);
    }
  }

 public:
  // Leaves the other complement columns unset, among them the CNAE code that the schema test fills
  // in later.
  void complemento(int numero) {
    FConexao->ExecuteDirect(
        "INSERT INTO SERVICONOTACOMPLEM (CODIGOESCRIT, SERIENS, NUMERONS, NATUREZAOPERACAO, OPTANTESIMPLESNACIONAL,"
        " INCENTIVADORCULTURAL) VALUES (1, 'A', ?, 51, '0', '0')",
        {numero});
  }

 protected:
  // Five invoices: 1 plain, 2 without complement, 3 cancelled (no items), 4 with withheld ISS, 5 on a CPF.
  void cincoNotas() {
    // The last value is the municipal service code, without which the generator refuses the batch.
    const Item servico{1, "1234.50", "mensal", nullptr, "1", "0101"};
    nota("A", 1, 7, {servico});
    nota("A", 2, 7, {servico});
    nota("A", 3, 7, {});
    nota("A", 4, 7, {servico});
    nota("A", 5, 10, {servico});
    FConexao->ExecuteDirect("UPDATE SERVICONOTA SET CANCELADANS = '1' WHERE NUMERONS = 3");
    // 24.69 is 2 percent of 1234.50, so the net value expected in the file is 1209.81.
    FConexao->ExecuteDirect(
        "UPDATE SERVICONOTA SET VALORISSRETIDO = 24.69, BASEISSRETIDO = 1234.50 WHERE NUMERONS = 4");
    // Invoice 2 is left out on purpose: it is the one the generator must skip for lack of a
    // complement.
    for (int n : {1, 3, 4, 5}) complemento(n);
  }
  // The default batch number, 7, differs from the 9 in the counter, so a test can tell whether a
  // run moved it.
  std::unique_ptr<GeradorAbrasf> abrasf(int inicio, int fim, int lote = 7) {
    return gerador<GeradorAbrasf>("A", inicio, fim, lote);
  }
  static QString Xsd() { return QStringLiteral(ZULI_XSD_DIR "/ABRASF/nfse.xsd"); }
};

TEST_F(AbrasfRps, TheBatchOfARangeValidatesAndCountsOnlyTheInvoicesItTakes) {
  cincoNotas();
  auto g = abrasf(1, 5);
  g->Executar();
  const QString arquivo = QDir(FPasta.path()).filePath("Lote_RPS_7.xml");
  ASSERT_TRUE(QFile::exists(arquivo)) << g->GetMsgTreeLista()->toText().toStdString();
  const QByteArray bytes = Nutilarquivo::LerBytes(arquivo);
  // Checked on the raw bytes, before the conversion to QString, because the declaration has to
  // match the encoding on disk.
  EXPECT_TRUE(bytes.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>")) << bytes.left(60).toStdString();
  const QString xml = QString::fromUtf8(bytes);
  EXPECT_TRUE(xml.contains("JOAO DA SILVA"));
  EXPECT_EQ(ValidarXmlSchema(xml, Xsd()).join('\n').toStdString(), "");

  TnXMLDocument doc;
  doc.LoadFromXML(xml);
  const XmlNode raiz = doc.DocumentElement();
  // Of five invoices, 2 has no complement and 3 is cancelled, which leaves three; the count must
  // not include the skipped ones.
  EXPECT_EQ(TnXmlUtils::GetText(raiz, TnXmlUtils::X({"QuantidadeRps"})), "3");
  QStringList ids, numeros, aliquotas, retidos, documentos;
  for (const XmlNode& inf : TnXmlUtils::SelectNodes(raiz, TnXmlUtils::X({"InfRps"}))) {
    ids << inf.Attribute("id");
    numeros << TnXmlUtils::GetText(inf, ".//*[local-name()='IdentificacaoRps']/*[local-name()='Numero']");
    aliquotas << TnXmlUtils::GetText(inf, ".//*[local-name()='Aliquota']");
    // The dash stands in for an absent ValorIssRetido, so "-/1234.50" proves that the element is
    // left out rather than written as zero.
    retidos << TnXmlUtils::GetText(inf, ".//*[local-name()='ValorIssRetido']", "-") + "/" +
                   TnXmlUtils::GetText(inf, ".//*[local-name()='ValorLiquidoNfse']");
    // Takes the name of the first child of CpfCnpj, which tells whether the taker was written with
    // a CNPJ or a CPF.
    documentos << inf.FindChild("Tomador")
                      .FindChild("IdentificacaoTomador")
                      .FindChild("CpfCnpj")
                      .ChildElements()
                      .value(0)
                      .LocalName();
  }
  // Ids count the invoices taken, not their numbers: invoice 4 is the second one in and gets
  // InfRps2.
  EXPECT_EQ(ids, (QStringList{"InfRps1", "InfRps2", "InfRps3"}));
  EXPECT_EQ(numeros, (QStringList{"1", "4", "5"}));
  // The rate is written as a fraction, so 2 percent is 0.02, padded to five digits before the
  // point.
  EXPECT_EQ(aliquotas, (QStringList{"00000.02", "00000.02", "00000.02"}));
  EXPECT_EQ(retidos, (QStringList{"-/1234.50", "24.69/1209.81", "-/1234.50"}));
  EXPECT_EQ(documentos, (QStringList{"Cnpj", "Cnpj", "Cpf"}));

  const QString texto = g->GetMsgTreeLista()->toText();
  EXPECT_TRUE(texto.contains("RPS \"A 2\": RPS não foi incluído no lote pois não possui complemento cadastrado."));
  EXPECT_TRUE(texto.contains("RPS \"A 3\": Não foi possível incluir o RPS no lote pois já está cancelado."));
  EXPECT_TRUE(texto.contains("Arquivo gerado com sucesso em " + arquivo)) << texto.toStdString();
  EXPECT_EQ(NumeroLote(), 7) << "the batch's number is the office's last";
}

// The schema's tsCodigoMunicipioIbge and tsTelefone: Florianópolis as 4205407
// (its IBGE code; the register's own code is 8105), the number's digits.
TEST_F(AbrasfRps, MunicipalitiesGoByTheirIbgeCodeAndTheTelephoneByItsDigits) {
  cincoNotas();
  FConexao->ExecuteDirect("UPDATE CLIENTE SET NUMEROFONECLIENTE = '(48) 3222-0000' WHERE CODIGOCLIENTE = 7");
  auto g = abrasf(1, 1);
  g->Executar();
  const QString arquivo = QDir(FPasta.path()).filePath("Lote_RPS_7.xml");
  ASSERT_TRUE(QFile::exists(arquivo)) << g->GetMsgTreeLista()->toText().toStdString();
  const QString xml = QString::fromUtf8(Nutilarquivo::LerBytes(arquivo));
  EXPECT_EQ(ValidarXmlSchema(xml, Xsd()).join('\n').toStdString(), "");
  TnXMLDocument doc;
  doc.LoadFromXML(xml);
  QStringList municipios;
  for (const XmlNode& m : TnXmlUtils::SelectNodes(doc.DocumentElement(), "//*[local-name()='CodigoMunicipio']"))
    municipios << m.Text();
  // Two occurrences are expected, one for the service and one for the taker's address, both in
  // Florianópolis.
  EXPECT_EQ(municipios, (QStringList{"4205407", "4205407"}));
  EXPECT_EQ(TnXmlUtils::GetText(doc.DocumentElement(), "//*[local-name()='Telefone']"), "4832220000");

  // Only the register's own code: refused naming the element, nothing written.
  FConexao->ExecuteDirect("UPDATE MUNICIPIO SET CODIGOFEDERAL = NULL WHERE CODIGOMUNIC = 8105");
  // A new batch number, because the file of batch 7 from the first run is still in the folder.
  auto recusado = abrasf(1, 1, 8);
  recusado->Executar();
  // The town and the telephone are put back right after the run, ahead of the checks on its
  // result.
  FConexao->ExecuteDirect("UPDATE MUNICIPIO SET CODIGOFEDERAL = 4205407 WHERE CODIGOMUNIC = 8105");
  FConexao->ExecuteDirect("UPDATE CLIENTE SET NUMEROFONECLIENTE = NULL WHERE CODIGOCLIENTE = 7");
  EXPECT_FALSE(QFile::exists(QDir(FPasta.path()).filePath("Lote_RPS_8.xml")));
  EXPECT_TRUE(recusado->GetMsgTreeLista()->toText().contains(
      "RPS \"A 1\": O elemento CodigoMunicipio pede o código IBGE do município, de 7 dígitos, e o cadastro de "
      "municípios tem \"8105\""))
      << recusado->GetMsgTreeLista()->toText().toStdString();
}

TEST_F(AbrasfRps, ARefusedRangeReportsEveryProblemWritesNothingAndKeepsTheNumber) {
  // Each case names itself, prepares its rows and lists fragments the messages must contain. A
  // case may also change the office or a client, which the loop puts right after the run.
  const struct {
    const char* caso;
    std::function<void(AbrasfRps&)> preparar;
    QStringList linhas;
  } casos[] = {
      {"faixa vazia", [](AbrasfRps&) {}, {"Não existem notas fiscais com o número dentro da faixa informada."}},
      {"todas canceladas",
       [](AbrasfRps& t) {
         // Cancelled and without items, so the range has an invoice but nothing to put in the
         // batch.
         t.nota("A", 1, 7, {});
         t.complemento(1);
       },
       {"Não foi possível incluir o RPS no lote pois já está cancelado.",
        "Todos os RPS informados já foram cancelados.", "Lote RPS não gerado."}},
      {"sem inscrição municipal",
       [](AbrasfRps& t) {
         t.nota("A", 1, 7, {{1, "10.00", nullptr, nullptr, "1", "0101"}});
         t.complemento(1);
         t.FConexao->ExecuteDirect("UPDATE ESTAB SET INSCRMUNIC = NULL");
       },
       {"Prestador dos serviços não possui INSCRIÇÃO MUNICIPAL.", "Lote RPS não gerado."}},
      {"inscrição de 16 caracteres",
       [](AbrasfRps& t) {
         t.nota("A", 1, 7, {{1, "10.00", nullptr, nullptr, "1", "0101"}});
         t.complemento(1);
         // Sixteen characters, one more than the limit of 15 named in the message.
         t.FConexao->ExecuteDirect("UPDATE ESTAB SET INSCRMUNIC = '1234567890123456'");
       },
       {"A mesma deve ter no máximo 15 dígitos.", "Lote RPS não gerado."}},
      {"serviço sem código municipal",
       [](AbrasfRps& t) {
         // The item stops at its total, so its municipal code stays null and is stored as NULL.
         t.nota("A", 1, 7, {{1, "10.00"}});
         t.complemento(1);
       },
       {"Serviço 1 não possui código municipal", "Lote RPS não gerado."}},
      {"cliente sem número",
       [](AbrasfRps& t) {
         t.nota("A", 1, 7, {{1, "10.00", nullptr, nullptr, "1", "0101"}});
         t.complemento(1);
         t.FConexao->ExecuteDirect("UPDATE CLIENTE SET NUMENDERCLIENTE = NULL WHERE CODIGOCLIENTE = 7");
       },
       {"Cliente não possui NUMERO de Endereço:", "Lote RPS não gerado."}},
      {"CPF inválido",
       [](AbrasfRps& t) {
         // The invoice goes to client 10, whose CPF ending is changed from 35 to 00, so the check
         // digits no longer match.
         t.nota("A", 1, 10, {{1, "10.00", nullptr, nullptr, "1", "0101"}});
         t.complemento(1);
         t.FConexao->ExecuteDirect("UPDATE CLIENTE SET INSCRFEDERAL = '111.444.777-00' WHERE CODIGOCLIENTE = 10");
       },
       {"Cliente 10 com CPF/CNPJ inválido:111.444.777-00", "Lote RPS não gerado."}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    // Called by hand for each case: it empties the invoice tables, without which the next case
    // would insert invoice 1 again, and sets the counter back to 9.
    SetUp();
    // The cases share one fixture object and so one folder; a file left by an earlier case would
    // fail the empty-folder check.
    for (const QString& f : QDir(FPasta.path()).entryList(QDir::Files)) QFile::remove(FPasta.filePath(f));
    c.preparar(*this);
    auto g = abrasf(1, 5);
    g->Executar();
    FConexao->ExecuteDirect("UPDATE ESTAB SET INSCRMUNIC = '12345'");
    // The CASE gives client 10 its CPF back and leaves the other clients' documents as they are,
    // while the house number returns to 100 for every client.
    FConexao->ExecuteDirect(
        "UPDATE CLIENTE SET NUMENDERCLIENTE = 100, INSCRFEDERAL = CASE CODIGOCLIENTE WHEN 10 THEN '111.444.777-35'"
        " ELSE INSCRFEDERAL END");
    const QString texto = g->GetMsgTreeLista()->toText();
    for (const QString& l : c.linhas) EXPECT_TRUE(texto.contains(l)) << texto.toStdString();
    EXPECT_TRUE(g->TemMsgErro());
    EXPECT_TRUE(QDir(FPasta.path()).entryList(QDir::Files).isEmpty());
    // The counter must still hold the 9 from SetUp, since a refused batch uses up no number.
    EXPECT_EQ(NumeroLote(), 9);
  }
}

TEST_F(AbrasfRps, ACancellationBuildsTheBatchInMemoryOnly) {
  cincoNotas();
  auto g = abrasf(1, 5);
  // Added after the helper has set the usual parameters and before the run, which then builds the
  // document but writes no file and leaves the counter alone.
  g->Param("pCancelamento").SetAsString("1");
  g->Executar();
  ASSERT_TRUE(g->Documento());
  // The same three invoices as in a normal run: 1, 4 and 5.
  EXPECT_EQ(g->QtdeRPSGerados(), 3);
  EXPECT_TRUE(QDir(FPasta.path()).entryList(QDir::Files).isEmpty());
  EXPECT_EQ(NumeroLote(), 9);
}

TEST_F(AbrasfRps, TheClosingMessageFollowsTheSystem) {
  cincoNotas();
  // Pairs a system with whether a file is expected and with a fragment of the closing message; an
  // empty fragment skips the message check.
  const struct {
    int sistema;
    bool arquivo;
    const char* mensagem;  // empty: none beside the problems
  } casos[] = {
      {SistemaNFSe::Sistema40, true, ""},
      {SistemaNFSe::VHSys, true, "enviado para prefeitura por meio da API de integração"},
      {SistemaNFSe::TecnoSpeed, false, "enviado para prefeitura por meio da API de integração"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.sistema);
    // The three runs share a folder and a file name, so the file VHSys leaves would otherwise make
    // the TecnoSpeed case find one.
    for (const QString& f : QDir(FPasta.path()).entryList(QDir::Files)) QFile::remove(FPasta.filePath(f));
    auto g = abrasf(1, 5);
    // Written straight into the context, after the parameters and before the run that reads it.
    g->FCtx.FSistemaNFSe = c.sistema;
    g->Executar();
    EXPECT_EQ(QFile::exists(FPasta.filePath("Lote_RPS_7.xml")), c.arquivo);
    const QString texto = g->GetMsgTreeLista()->toText();
    EXPECT_FALSE(texto.contains("Arquivo gerado com sucesso"));
    if (*c.mensagem) EXPECT_TRUE(texto.contains(QString::fromUtf8(c.mensagem))) << texto.toStdString();
  }
}

}  // namespace

namespace {

TEST_F(AbrasfRps, WithTheSchemaFolderSetABatchTheSchemaRefusesIsNotWritten) {
  cincoNotas();
  // With this folder set, the generator checks the batch against the schema before writing it, so
  // one bad invoice among the three refuses them all.
  Settings::current().setValue("NfseSchemasPasta", QStringLiteral(ZULI_XSD_DIR));
  // Eight digits: the 1.00 schema's CNAE code holds seven.
  FConexao->ExecuteDirect("UPDATE SERVICONOTACOMPLEM SET CODIGOCNAESERVICO = 12345678 WHERE NUMERONS = 1");
  auto g = abrasf(1, 5);
  g->Executar();
  // Removed right after the run and ahead of the checks, so that later tests do not inherit the
  // setting.
  Settings::current().remove("NfseSchemasPasta");
  const QString texto = g->GetMsgTreeLista()->toText();
  // The fragment stops before the line number, which depends on the layout of the document.
  EXPECT_TRUE(texto.contains("O lote RPS não atende ao schema publicado da prefeitura: linha ")) << texto.toStdString();
  EXPECT_TRUE(texto.contains("Lote RPS não gerado."));
  EXPECT_TRUE(QDir(FPasta.path()).entryList(QDir::Files).isEmpty());
  EXPECT_EQ(NumeroLote(), 9);
}

}  // namespace
