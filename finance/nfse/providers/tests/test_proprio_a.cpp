// The own-layout providers. Betha version 1 (system 2): the typed batch
// document, the batch file of a four-invoice office against its golden file,
// and the sending in sub-batches against a loopback HTTPS fake of the
// service: signatures checked by the xmlsec library as posted, the situation followed on
// the installed clock, the protocol rows and the issued NFS-e written back.
// RS0080 (1 and 32) and Joinville (11): their files for upload.
#include <platform/clock.h>
#include <platform/settings.h>
#include <platform/xml.h>

#include <QDir>
#include <functional>
#include <QRegularExpression>

#include "ZuliNFSeFactory.h"
#include "ZuliXMLRPSBetha.h"
#include "ZuliXMLRPSJoinville.h"
#include "golden.h"
#include "mutacao.h"
#include "nfse_fake.h"
#include "rps_servico_fixture.h"

using namespace platform;
using platform::test::FakeNfse;
namespace b1 = zuli::xml::betha1;

namespace {

// Used on both sides: Chaves puts it into the office's settings and the tests expect it in the
// documents, so a change here moves both together.
const QString kNs = QStringLiteral("http://www.betha.com.br/e-nota-contribuinte-ws");

// ---- the typed document ------------------------------------------------------

TEST(DocumentoBetha1, MembrosCriadosNoPrimeiroAcessoENaOrdemDoAcesso) {
  // These accessors have side effects: asking for a child that is not there creates it. The order
  // of the calls in this test is therefore part of what is tested.
  TnXMLDocument doc;
  b1::TXMLEnviarLoteRpsEnvioType raiz = b1::NewEnviarLoteRpsEnvio(doc, kNs);
  b1::TXMLLoteRpsType lote = raiz.LoteRps();
  // A read creates one empty element, a re-read none; the first access sets the order.
  EXPECT_EQ(lote.Cnpj(), "");
  EXPECT_EQ(lote.Cnpj(), "");
  // Cnpj was read before NumeroLote was set, so it stays in front although its value comes later.
  // The second SetCnpj replaces the text and adds no element, which is why just two names are
  // expected.
  lote.SetNumeroLote("7");
  lote.SetCnpj("1");
  lote.SetCnpj("11222333000181");
  QStringList nomes;
  for (const XmlNode& n : lote.No().ChildElements()) nomes << n.LocalName();
  EXPECT_EQ(nomes, (QStringList{"Cnpj", "NumeroLote"}));
  EXPECT_EQ(lote.Cnpj(), "11222333000181");

  // Insert at 0 pushes the others back, giving rps0, rps1, rps2. After Delete(0) the indexes close
  // up again and item 0 is rps1, on which the steps below rely.
  b1::TXMLListaRpsType lista = lote.ListaRps();
  lista.Add().InfRps().SetId("rps1");
  lista.Add().InfRps().SetId("rps2");
  lista.Insert(0).InfRps().SetId("rps0");
  ASSERT_EQ(lista.Count(), 3);
  EXPECT_EQ(lista.Items(0).InfRps().Id(), "rps0");
  EXPECT_EQ(lista.Items(2).InfRps().Id(), "rps2");
  lista.Delete(0);
  EXPECT_EQ(lista.Items(0).InfRps().Id(), "rps1");

  // "Parcelas" repeats without being a collection; each added one is typed.
  b1::TXMLCondicaoPagamentoType cond = lista.Items(0).InfRps().CondicaoPagamento();
  cond.Parcelas().SetParcela("1");
  cond.AddParcelas().SetParcela("2");
  // Counting through the parents shows that AddParcelas made a second element beside the first one
  // instead of writing over it.
  EXPECT_EQ(TnXmlUtils::SelectNodes(cond.No(), "*[local-name()='Parcelas']/*[local-name()='Parcela']").size(), 2);

  // The namespace is declared on the root only; a lone RPS's text declares it.
  const QString xml = doc.XML(false);
  // The count takes in prefixed declarations as well, so a stray one on an inner element would
  // fail here too.
  EXPECT_EQ(xml.count("xmlns"), 1) << xml.toStdString();
  EXPECT_TRUE(xml.startsWith("<EnviarLoteRpsEnvio xmlns=\"" + kNs + "\">")) << xml.toStdString();
  EXPECT_TRUE(lista.Items(0).XML().startsWith("<Rps xmlns=\"" + kNs + "\">"));
  // An element deep in the tree carries no declaration of its own and still has to report the
  // namespace it inherits from the root.
  EXPECT_EQ(lista.Items(1).InfRps().IdentificacaoRps().No().NamespaceURI(), kNs);

  // With an empty namespace no declaration is written at all, not even an empty one.
  TnXMLDocument semNs;
  EXPECT_FALSE(b1::NewEnviarLoteRpsEnvio(semNs, QString()).LoteRps().XML().contains("xmlns"));
}

// ---- the office on the fake ------------------------------------------------------

using zuli::test::Relogio;

// Wraps an answer in a SOAP 1.1 envelope. The prefix here is "env" while the program posts with
// "soapenv", so reading an answer cannot depend on the prefix.
std::string Env(const std::string& corpo) {
  return "<env:Envelope xmlns:env=\"http://schemas.xmlsoap.org/soap/envelope/\"><env:Body>" + corpo +
         "</env:Body></env:Envelope>";
}
// The protocol is derived from the lot: lot 7 is answered with P-7, the text that the later
// queries and messages are checked for. The root has a prefix and its children have none, so both
// forms pass through the reader.
std::string Aceito(int lote) {
  return Env("<ns2:EnviarLoteRpsResposta xmlns:ns2=\"urn:b\"><NumeroLote>" + std::to_string(lote) +
             "</NumeroLote><DataRecebimento>2024-03-10T10:00:00</DataRecebimento><Protocolo>P-" + std::to_string(lote) +
             "</Protocolo></ns2:EnviarLoteRpsResposta>");
}
// The lot in this answer is 7 whichever lot was asked about. Tests with several sub-batches use it
// unchanged for lots 8 and 9.
std::string Situacao(const std::string& s) {
  return Env("<ConsultarSituacaoLoteRpsResposta><NumeroLote>7</NumeroLote><Situacao>" + s +
             "</Situacao></ConsultarSituacaoLoteRpsResposta>");
}
// Builds one issued note whose number is 900 plus the RPS: RPS 3 gives note 903 with code CV903.
// Series A and type 1 match the invoices that the tests insert, so that a note can be paired with
// its RPS. Passing false leaves out the verification code and makes the note incomplete.
std::string Compl(int rps, bool comCodigo = true) {
  const std::string n = std::to_string(900 + rps);
  return "<ComplNfse><Nfse><InfNfse><Numero>" + n + "</Numero>" +
         (comCodigo ? "<CodigoVerificacao>CV" + n + "</CodigoVerificacao>" : "") +
         "<DataEmissao>2024-03-10T09:00:00</DataEmissao><IdentificacaoRps><Numero>" + std::to_string(rps) +
         "</Numero><Serie>A</Serie><Tipo>1</Tipo></IdentificacaoRps></InfNfse></Nfse></ComplNfse>";
}
std::string Lote(const std::string& comps) {
  return Env("<ConsultarLoteRpsResposta><ListaNfse>" + comps + "</ListaNfse></ConsultarLoteRpsResposta>");
}

// The fixture for all three layouts; the RS0080 and Joinville suites below are aliases of it. It
// gives the base's office a municipality, a system number and service addresses on the fake, and
// adds helpers to insert invoices, run a provider and read back its files, posts and rows. A
// change in its set-up therefore reaches each suite in this program part.
class Betha1 : public zuli::test::BaseRpsServico {
 protected:
  // This static method hides the one of the base, so the base's has to be called by name, and
  // first, because the rows below need its connection. Service 3 is inserted once for the suite;
  // the Joinville test uses it as its reimbursement item.
  static void SetUpTestSuite() {
    BaseRpsServico::SetUpTestSuite();
    if (!NovosClientes({8105})) return;
    nDMConexao().ExecuteDirect(
        "INSERT INTO SERVICOESCRIT (CODIGOSERVICOESCRIT, DESCRSERVICOESCRIT, VALORSERVICOESCRIT, TIPOSERVICO, PIS,"
        " COFINS, CSLL, HONORARIOSALARIO, FORMAQTDADE) VALUES (3, 'REEMBOLSO', 0, 2, '0', '0', '0', '0', 1)");
  }
  // Puts back the values that single cases change, such as the RAIS code, the default rate and the
  // phone. Other client columns, such as the postal code, are not reset here, so a test that
  // alters them restores them itself.
  void SetUp() override {
    BaseRpsServico::SetUp();
    FConexao->ExecuteDirect("UPDATE MUNICIPIO SET SISTEMANFSE = 2, CODIGORAIS = 8105 WHERE CODIGOMUNIC = 8105");
    FConexao->ExecuteDirect("UPDATE MUNICIPIO SET CODIGORAIS = 8200 WHERE CODIGOMUNIC = 8200");
    // The last lot is set to 6, so a run with lot 7 shows in NumeroLote() whether its number was
    // kept (7) or not (6).
    FConexao->ExecuteDirect("UPDATE CFGESCRITORIO SET ALIQUOTAISSPADRAO = NULL, NUMEROLOTE = 6 WHERE CODIGOESCRIT = 1");
    // There is no WHERE, so each client gets two addresses in one field and a very short phone
    // number. A test that needs another phone sets it after SetUp.
    FConexao->ExecuteDirect(
        "UPDATE CLIENTE SET EMAILCLIENTE = 'contas@cliente.com.br;fiscal@cliente.com.br', DDDFONECLIENTE = '3',"
        " NUMEROFONECLIENTE = '322'");
    ConfiguracaoNfse(Chaves(FFake->url("/envio")), "2", "Betha");
  }
  // The settings are one text of key=value lines joined by CR LF. Only the send address is a
  // parameter, so a test can blank it while the other keys stay valid. Each operation has its own
  // path on the fake, which lets the tests count sends and queries apart.
  static QString Chaves(const QString& envio) {
    return QStringList{"EnvioLote=" + envio, "ConsultaSituacao=" + FFake->url("/situacao"),
                       "ConsultaLoteRPS=" + FFake->url("/lote"), "XmlNs=" + kNs,
                       "NamespaceServico=http://www.joinville.sc.gov.br/nfse"}
        .join("\r\n");
  }
  // Invoices of one fee of 1000.00 each, a complement each.
  void Notas(int ate) {
    // Inserts invoices 1 to "ate" for client 7. The complement row is needed because the number
    // and the verification code of the issued note are written back to it.
    for (int n = 1; n <= ate; ++n) {
      nota("A", n, 7, {{1, "1000.00", nullptr, nullptr, "1", "1401"}});
      FConexao->ExecuteDirect(
          "INSERT INTO SERVICONOTACOMPLEM (CODIGOESCRIT, SERIENS, NUMERONS, NATUREZAOPERACAO, OPTANTESIMPLESNACIONAL,"
          " INCENTIVADORCULTURAL) VALUES (1, 'A', ?, 1, '1', '0')",
          {n});
    }
    // No WHERE here: it reaches all invoices in the table, so it has to come after the loop, and a
    // test that wants other tax values must set them after calling Notas.
    FConexao->ExecuteDirect("UPDATE SERVICONOTA SET ALIQISS = 2, VALORISS = 20, BASEISS = 1000");
  }
  // Runs the provider of the given system over invoices 1 to "ate" of series A and returns the
  // text it reported. When no provider comes back the result is an empty string, so the checks on
  // the text fail instead of the program crashing.
  QString Gerar(int ate, const QString& lote = "7", int sistema = 2) {
    SistemaNfse(sistema);
    // Joinville's office writes its file here; sending it is another provider's.
    const auto p = Gerador(sistema, 1, ate, lote, QStringLiteral("A"), sistema == 11);
    return p ? Executar(*p) : QString();
  }
  // A fresh start for the next case of a table: the same rows, an empty folder.
  void Reiniciar() {
    // The checks pick files by prefix and count them, so one left by the previous case would be
    // taken for a result of the next.
    for (const QString& f : QDir(FPasta.path()).entryList(QDir::Files)) QFile::remove(FPasta.filePath(f));
    // The test framework calls SetUp once per TEST_F, not once per row of a table, so it is called
    // by hand here. Each case can then number its invoices from 1 again and start from lot 6.
    SetUp();
  }
  // Returns bare names in name order, without the folder; Ler adds it again. Qt matches such
  // filters without regard to case unless told otherwise.
  QStringList Arquivos(const QString& prefixo) const {
    return QDir(FPasta.path()).entryList({prefixo + "*.xml"}, QDir::Files, QDir::Name);
  }
  QString Ler(const QString& nome) const { return TnUtilNFSE::PegarConteudoArquivo(FPasta.filePath(nome)); }
  // Keeps only the posts to the send path, in order of arrival, so the index of an entry is the
  // index of its sub-batch.
  std::vector<FakeNfse::Pedido> Envios() const {
    std::vector<FakeNfse::Pedido> r;
    for (const auto& p : FFake->Pedidos())
      if (p.caminho == "/envio") r.push_back(p);
    return r;
  }
  // (lot, status, first, last) of each protocol row, by lot.
  QStringList Protocolos() {
    // Lot 7 sent for invoices 1 to 4 and left in situation 4 reads "7:4:1-4". A null status is
    // shown as "?", so it cannot be mistaken for an empty one.
    const auto d = Nutildb::ExecutarSQL(
        "SELECT NUMEROLOTERPS, STATUS, NUMERONSINICIO, NUMERONSFIM FROM LOTERPSPROTOCOLO ORDER BY NUMEROLOTERPS");
    QStringList r;
    for (d->first(); !d->eof(); d->next())
      r << QString("%1:%2:%3-%4")
               .arg(d->field(0).asString(), d->field(1).isNull() ? "?" : d->field(1).asString(), d->field(2).asString(),
                    d->field(3).asString());
    return r;
  }
  // The message inside the envelope, as it was posted.
  static QString Corpo(const FakeNfse::Pedido& p) {
    // The opening tag is 14 characters long, hence the offset. The text between the tags is cut
    // out untouched, because the signatures are verified on it and it is compared with the saved
    // file; reformatting it would break both.
    const QString corpo = QString::fromUtf8(p.corpo);
    const qsizetype inicio = corpo.indexOf("<soapenv:Body>") + 14, fim = corpo.lastIndexOf("</soapenv:Body>");
    return corpo.mid(inicio, fim - inicio);
  }

  // The clock has to be declared before its guard. Members are built in this order and destroyed
  // in the reverse one, so the guard, which holds a reference to the clock, never outlives it.
  Relogio relogio;
  ClockGuard guarda{relogio};
};

// One run goes through the whole path: batch file, send, situation, batch query and marking. The
// checks follow the same order, first the file, then the three posts, then the messages and rows.
TEST_F(Betha1, LoteComoODouradoEnviadoConsultadoEMarcado) {
  // 1: the item's code; 2: no items; 3: on credit in two instalments and ISS
  // withheld; 4: client 8's ISS exception gives code and rate.
  nota("A", 1, 7, {{1, "1000.00", nullptr, nullptr, "1", "1401"}});
  nota("A", 2, 7, {});
  nota("A", 3, 7, {{1, "800.00", "março", nullptr, "2", "14.01"}}, "0", 2);
  nota("A", 4, 8, {{1, "500.00"}});
  FConexao->ExecuteDirect("UPDATE SERVICONOTA SET ALIQISS = 2, VALORISS = 20 WHERE NUMERONS = 1");
  // Worked values for invoice 3: the ISS is 16 + 12.50 = 28.50, and the net value is 800 - 5.20 -
  // 12.50 = 782.30. Both are checked in the file below.
  FConexao->ExecuteDirect(
      "UPDATE SERVICONOTA SET ALIQISS = 2, VALORISS = 16, VALORISSRETIDO = 12.50, VALORPIS = 5.20 WHERE NUMERONS = 3");
  FConexao->ExecuteDirect(
      "INSERT INTO SERVICONOTACOMPLEM (CODIGOESCRIT, SERIENS, NUMERONS, NATUREZAOPERACAO, OPTANTESIMPLESNACIONAL,"
      " INCENTIVADORCULTURAL, CODIGOCNAESERVICO, SIGLAESTADOLOCALPREST, CODIGOMUNICLOCALPREST) VALUES (1, 'A', 1, 1, "
      "'1', '0',"
      " '6920601', 'SC', 8200)");
  // Two instalments of 400 make up the 800 of invoice 3. They fall due on 10 April and 10 May
  // 2024, and the second is expected in the file with the day first, as 10/05/2024.
  for (int parcela : {1, 2})
    FConexao->ExecuteDirect(
        "INSERT INTO CONTARECEBER (CODIGOESCRIT, NUMERODCTOCR, CODIGOCLIENTE, SERIENS, NUMERONS, DATAEMISSAOCR,"
        " DATAVCTOCR, VALORCR, CODIGOUSUARIO, DATAHORALCTO, ORIGEMDADO)"
        " VALUES (1, ?, 7, 'A', 3, '2024-03-04', ?, 400, 1, CURRENT_TIMESTAMP, 1)",
        {QString("A3-%1").arg(parcela), QDate(2024, 4, 10).addMonths(parcela - 1)});
  // Code 107 and rate 3 reach invoice 4 only through the link to client 8 made in the next
  // statement. In the file they appear as 0107 and 0.0300.
  FConexao->ExecuteDirect(
      "INSERT INTO EXCECAOISS (CODIGOEXCECAOISS, DESCREXCECAOISS, SIGLAESTADO, CODIGOMUNIC, CODIGOIMPOSTO,"
      " VARIACAOIMPOSTO, ALIQISS, NORMALRETIDO, CFGVALORMINIMOISSRETIDO, VALORMINIMOISSRETIDO, CODIGOMUNICIPAL)"
      " VALUES (1, 'ISS', 'SC', 8105, 1, 0, 3, 'NOR', 0, 0, '107')");
  FConexao->ExecuteDirect(
      "INSERT INTO SERVICOCONTRATOEXCECAOISS (CODIGOESCRIT, CODIGOCLIENTE, CODIGOEXCECAOISS) VALUES (1, 8, 1)");
  // Invoice 1 has its own complement above, with activity code and place of service. Invoice 2
  // gets none, as it never enters the lot.
  for (int n : {3, 4})
    FConexao->ExecuteDirect(
        "INSERT INTO SERVICONOTACOMPLEM (CODIGOESCRIT, SERIENS, NUMERONS, NATUREZAOPERACAO, OPTANTESIMPLESNACIONAL,"
        " INCENTIVADORCULTURAL) VALUES (1, 'A', ?, 1, '0', '0')",
        {n});
  FFake->Responder("/envio", "", Aceito(7));
  FFake->Responder("/situacao", "", Situacao("4"));
  // The answer names RPS 1 and 3 but not 4. That is why invoice 4 is listed in the report and two
  // rows are marked, not three.
  FFake->Responder("/lote", "", Lote(Compl(1) + Compl(3)));

  const QString texto = Gerar(4);
  // An invoice without items is treated as cancelled: it is reported and skipped, and the rest of
  // the lot goes on.
  EXPECT_TRUE(texto.contains("Não foi possível incluir o RPS n° 2 (série \"A\") no lote pois já está cancelado."))
      << texto.toStdString();
  const QStringList lotes = Arquivos("LOTE_RPS_BETHA_7_");
  ASSERT_EQ(lotes.size(), 1) << texto.toStdString();
  // The digits after the lot read as 24-03-10 10:00:00.000, date and time down to the millisecond.
  // The whole name can be compared as a constant because the fixture installs its own clock.
  EXPECT_EQ(lotes[0], "LOTE_RPS_BETHA_7_240310100000000.xml");
  const QString lote = Ler(lotes[0]);
  EXPECT_FALSE(lote.startsWith("<?xml"));
  EXPECT_TRUE(test::XmlIgualAoGolden("betha1_lote.xml", lote));
  // From the layout: the configured namespace; invoice 2 left out, so three
  // RPS numbered on; invoice 3 with its ISS withheld (ISS value the two
  // summed, net value less PIS and the withheld ISS) in two instalments;
  // invoice 4 with the exception's code in list-item form and its rate.
  EXPECT_TRUE(test::XmlTemValores(lote, {{"namespace-uri(/*)", kNs},
                                         {"LoteRps/@Id", "Lote1"},
                                         {"LoteRps/NumeroLote", "7"},
                                         {"LoteRps/Cnpj", "11222333000181"},
                                         {"LoteRps/QuantidadeRps", "3"},
                                         {"count(//*[local-name()='Rps'])", "3"},
                                         {"InfRps[2]/@Id", "rps2"},
                                         {"InfRps[2]/IdentificacaoRps/Numero", "3"},
                                         {"InfRps[1]/Servico/Valores/IssRetido", "2"},
                                         {"InfRps[1]/Servico/Valores/ValorIssRetido", "0"},
                                         {"InfRps[1]/Servico/Valores/Aliquota", "0.0200"},
                                         {"InfRps[1]/Servico/CodigoCnae", "6920601"},
                                         {"InfRps[2]/Servico/Valores/IssRetido", "1"},
                                         {"InfRps[2]/Servico/Valores/ValorIssRetido", "12.50"},
                                         {"InfRps[2]/Servico/Valores/ValorIss", "28.50"},
                                         {"InfRps[2]/Servico/Valores/ValorPis", "5.20"},
                                         {"InfRps[2]/Servico/Valores/ValorLiquidoNfse", "782.30"},
                                         {"InfRps[2]/CondicaoPagamento/Condicao", "A_PRAZO"},
                                         {"InfRps[2]/CondicaoPagamento/QtdParcela", "2"},
                                         {"InfRps[2]/CondicaoPagamento/Parcelas[2]/DataVencimento", "10/05/2024"},
                                         {"InfRps[3]/Servico/ItemListaServico", "0107"},
                                         {"InfRps[3]/Servico/Valores/Aliquota", "0.0300"},
                                         {"InfRps[3]/Tomador/RazaoSocial", "CLIENTE 8"},
                                         {"InfRps[3]/Tomador/IdentificacaoTomador/CpfCnpj/Cnpj", "11444777000161"},
                                         {"InfRps[3]/Tomador/Endereco/CodigoMunicipio", "4205407"}}));

  // One sub-batch: the bare SOAP 1.1 envelope, no action, the root bound to "e".
  const auto envios = Envios();
  ASSERT_EQ(envios.size(), 1u) << texto.toStdString();
  EXPECT_EQ(envios[0].acao, "");
  // With position 0, rfind can match only at the very start, so this is a prefix test: nothing,
  // not even an XML declaration, may stand before the envelope.
  EXPECT_EQ(envios[0].corpo.rfind("<soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\">"
                                  "<soapenv:Body><e:EnviarLoteRpsEnvio xmlns:e=\"" +
                                      kNs.toStdString() + "\"><LoteRps",
                                  0),
            0u)
      << envios[0].corpo.substr(0, 300);
  EXPECT_FALSE(envios[0].cliente.empty());
  const QString pedido = Corpo(envios[0]);
  // One signature for each of the three RPS and one for the lot.
  EXPECT_EQ(nfse_teste::VerificarAssinaturas(pedido).size(), 4);
  // The file kept in the folder has to equal the posted message character by character, so that
  // what is on disk still verifies as what was sent.
  EXPECT_EQ(pedido, Ler(Arquivos("EnviarLoteRpsEnvio (Lote 7)_").value(0)));
  EXPECT_TRUE(pedido.contains("<QuantidadeRps>3</QuantidadeRps>"));

  const auto todos = FFake->Pedidos();
  // The fake is read by position from here on: 0 is the send, 1 the situation query, 2 the batch
  // query. A repeated or missing query must therefore stop the test at this point.
  ASSERT_EQ(todos.size(), 3u);
  EXPECT_EQ(Corpo(todos[1]), "<e:ConsultarSituacaoLoteRpsEnvio xmlns:e=\"" + kNs +
                                 "\"><Prestador><Cnpj>11222333000181</Cnpj><InscricaoMunicipal>12345"
                                 "</InscricaoMunicipal></Prestador><Protocolo>P-7</Protocolo>"
                                 "</e:ConsultarSituacaoLoteRpsEnvio>");
  // The XML comment in front of the protocol is part of the expected message, not a leftover of
  // the test.
  EXPECT_NE(todos[2].corpo.find("</Prestador><!--Optional:--><Protocolo>P-7</Protocolo></e:ConsultarLoteRpsEnvio>"),
            std::string::npos);
  EXPECT_TRUE(texto.contains("O lote RPS número 7 foi enviado com sucesso. O protocolo de recebimento é: P-7."));
  EXPECT_TRUE(texto.contains("Nota nº 4, série A"));
  EXPECT_TRUE(texto.contains("Lote RPS processado com sucesso."));
  // The row holds the range as entered, 1 to 4, although invoice 2 was left out and the lot has
  // three RPS.
  EXPECT_EQ(Protocolos(), QStringList{"7:4:1-4"});
  EXPECT_EQ(Marcadas(), 2);
  EXPECT_EQ(nDMSQLDataSet().PegarValorCampo("SERVICONOTACOMPLEM", "NFSECODIGOVERIF", "NUMERONS = 3").toString(),
            "CV903");
  EXPECT_EQ(NumeroLote(), 7);
  // Each of the three exchanges leaves two files, the request and the answer, all under the lot's
  // number. The spelling of these prefixes is that of the file names, which differs in places from
  // that of the messages.
  for (const char* prefixo : {"EnviarLoteRpsEnvio", "EnviarLoteRpsResposta", "ConsultarSituacaoLoteRpsEnvio",
                              "ConsultarSituacaoLoteRpsResposta", "ConsultarLoteRPSEnvio", "ConsultarLoteRPSResposta"})
    EXPECT_EQ(Arquivos(QString("%1 (Lote 7)_").arg(prefixo)).size(), 1) << prefixo;
}

// The service codes and rates as the batch writes them.
TEST_F(Betha1, CodigoDeServicoEAliquota) {
  struct Caso {
    const char* codigo;
    const char* aliquota;  // the invoice's ISS rate
    const char* padrao;    // the office's default; null: none
    const char* item;
    const char* esperada;  // "Aliquota"; null: no element
  };
  // An item code comes out as four digits without a dot: 14.01 loses its dot, 107 gets a leading
  // zero, and 17 is read as item 1, subitem 7, and becomes 0107. A rate of 2 is written as 0.0200.
  // An invoice rate of 0 falls back on the office's default: 5 gives 0.0500, a default of 0 gives
  // 0.00, and without a default the element is left out.
  const Caso casos[] = {
      {"1401", "2", nullptr, "1401", "0.0200"}, {"107", "2", nullptr, "0107", "0.0200"},
      {"17", "2", nullptr, "0107", "0.0200"},   {"14.01", "2", nullptr, "1401", "0.0200"},
      {"1401", "0", nullptr, "1401", nullptr},  {"1401", "0", "0", "1401", "0.00"},
      {"1401", "0", "5", "1401", "0.0500"},
  };
  FFake->Responder("/envio", "", Env("<Fault><faultstring>x</faultstring></Fault>"));
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.codigo + std::string(" ") + c.aliquota);
    Reiniciar();
    // An empty QVariant binds as NULL. No default and a default of zero lead to different files,
    // so the two must not be merged here.
    FConexao->ExecuteDirect("UPDATE CFGESCRITORIO SET ALIQUOTAISSPADRAO = ? WHERE CODIGOESCRIT = 1",
                            {c.padrao ? QVariant(QString(c.padrao)) : QVariant()});
    nota("A", 1, 7, {{1, "1000.00", nullptr, nullptr, "1", c.codigo}});
    FConexao->ExecuteDirect("UPDATE SERVICONOTA SET ALIQISS = ?", {QString(c.aliquota)});
    // The batch file is there whatever the service answers, so a fault is enough, and no situation
    // or batch answer has to be queued.
    FFake->Responder("/envio", "", Env("<Fault><faultstring>x</faultstring></Fault>"));
    const QString texto = Gerar(1);
    TnXMLDocument d;
    d.LoadFromXML(Ler(Arquivos("LOTE_RPS_BETHA_7_").value(0)));
    EXPECT_EQ(TnXmlUtils::GetText(d.DocumentElement(), TnXmlUtils::X({"ItemListaServico"})), c.item);
    XmlNode aliquota;
    // Presence is compared first, so a missing element where one is due fails here, and the text
    // is looked at only where the case expects an element.
    EXPECT_EQ(TnXmlUtils::TrySelectNode(d.DocumentElement(), TnXmlUtils::X({"Aliquota"}), aliquota),
              c.esperada != nullptr);
    if (c.esperada) EXPECT_EQ(aliquota.Text(), c.esperada);
    EXPECT_FALSE(d.XML().contains("{exc}"));
  }
}

// What fails a lot: every finding listed, no file, nothing sent, the number entered kept.
TEST_F(Betha1, ProblemasDoLoteSemArquivo) {
  struct Caso {
    const char* nome;
    // Runs after Reiniciar, which clears the previous case, and before the provider is started. It
    // inserts the invoice itself, since the cases need different items.
    std::function<void()> preparar;
    std::vector<const char*> mensagens;
  };
  const Caso casos[] = {
      {"cliente",
       [this] {
         nota("A", 1, 7, {{1, "1000.00", nullptr, nullptr, "1", "1401"}});
         FConexao->ExecuteDirect(
             "UPDATE CLIENTE SET CEPENDERCLIENTE = '8801', BAIRROENDERCLIENTE = '' WHERE CODIGOCLIENTE = 7");
       },
       {"Cliente 7 com CEP incorreto :8801", "Cliente 7 com BAIRRO incorreto :"}},
      {"valor e código",
       [this] {
         // A single invoice carries two faults, no municipal code and no value. Both messages are
         // expected from one run, so checking must not stop at the first finding.
         nota("A", 1, 7, {{2, "0.00"}});
         FConexao->ExecuteDirect("UPDATE SERVICONOTA SET VALORBRUTO = 0");
       },
       {"Nota Fiscal1 com Valor Total = 0,00", "Serviço 2 sem código municipal"}},
      {"sem itens",
       [this] { nota("A", 1, 7, {}); },
       {"Não foi possível incluir o RPS n° 1 (série \"A\") no lote pois já está cancelado.",
        "Todos os RPS informados já foram cancelados."}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    Reiniciar();
    c.preparar();
    const QString texto = Gerar(1);
    // Client 7 is restored for the case that spoils it. This comes before the checks, so a failed
    // check cannot leave the bad address to the next case.
    FConexao->ExecuteDirect(
        "UPDATE CLIENTE SET CEPENDERCLIENTE = '88015-100', BAIRROENDERCLIENTE = 'CENTRO' WHERE CODIGOCLIENTE = 7");
    for (const char* m : c.mensagens)
      EXPECT_TRUE(texto.contains(QString::fromUtf8(m))) << m << "\n" << texto.toStdString();
    EXPECT_TRUE(texto.contains("Lote RPS não gerado")) << texto.toStdString();
    EXPECT_TRUE(Arquivos("LOTE_RPS_BETHA_").isEmpty());
    EXPECT_TRUE(FFake->Pedidos().empty());
    // SetUp left 6 here, so 7 shows that the number was stored although the lot failed. The RS0080
    // provider does the opposite and leaves it at 6.
    EXPECT_EQ(NumeroLote(), 7);
  }
}

// Twelve RPS in sub-batches of five; fifty in RAIS 4215802.
TEST_F(Betha1, SubLotesComSeuNumeroEsuaFaixa) {
  struct Caso {
    int notas, rais;
    std::vector<int> quantidades;
  };
  // With the limit of five, 12 invoices split into 5, 5 and 2. With the limit of fifty, 12 stay in
  // one lot and 51 give 50 and 1, the first count past the limit.
  const Caso casos[] = {{12, 8105, {5, 5, 2}}, {12, 4215802, {12}}, {51, 4215802, {50, 1}}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.notas);
    Reiniciar();
    // Has to follow Reiniciar, because SetUp puts the RAIS code back to 8105.
    FConexao->ExecuteDirect("UPDATE MUNICIPIO SET CODIGORAIS = ? WHERE CODIGOMUNIC = 8105", {c.rais});
    Notas(c.notas);
    // Queues acceptances for lots 7, 8 and 9, enough for the largest case; the others leave some
    // unused.
    for (int l = 7; l < 10; ++l) FFake->Responder("/envio", "", Aceito(l));
    // Situation 3 ends the follow-up at the first query and asks for no batch, so nothing has to
    // be queued for that path. This one answer serves the queries of all the sub-batches.
    FFake->Responder("/situacao", "", Situacao("3"));
    const QString texto = Gerar(c.notas);
    const auto envios = Envios();
    // A hard stop, because the loop below indexes the expected quantities with the number of
    // posts.
    ASSERT_EQ(envios.size(), c.quantidades.size()) << texto.toStdString();
    QStringList esperados;
    int primeira = 1;
    for (size_t i = 0; i < envios.size(); ++i) {
      const QString corpo = Corpo(envios[i]);
      EXPECT_TRUE(corpo.contains(QString("<NumeroLote>%1</NumeroLote>").arg(7 + i)));
      EXPECT_TRUE(corpo.contains(QString("<QuantidadeRps>%1</QuantidadeRps>").arg(c.quantidades[i])));
      // For 12 invoices in fives the ranges are 1-5, 6-10 and 11-12, giving the rows "7:3:1-5",
      // "8:3:6-10" and "9:3:11-12".
      const int ultima = primeira + c.quantidades[i] - 1;
      esperados << QString("%1:3:%2-%3").arg(7 + i).arg(primeira).arg(ultima);
      primeira = ultima + 1;
    }
    // The last sub-batch has two RPS, so three signatures: each sub-batch is signed as a lot of
    // its own.
    if (c.notas == 12 && c.rais == 8105) EXPECT_EQ(nfse_teste::VerificarAssinaturas(Corpo(envios[2])).size(), 3);
    EXPECT_EQ(Protocolos(), esperados);
    // Each sub-batch uses up one number: three of them after 6 leave the office at 9.
    EXPECT_EQ(NumeroLote(), 6 + static_cast<int>(envios.size()));
    EXPECT_FALSE(texto.contains("processado com sucesso"));
  }
}

// What the service answers to a send, and what stops the sending.
TEST_F(Betha1, RespostasDoEnvio) {
  // The message has a line break between "RPS" and "ja"; the report is expected to show it on one
  // line with a space.
  const std::string recusa =
      Env("<EnviarLoteRpsResposta><ListaMensagemRetorno><MensagemRetorno><Codigo>E1</Codigo><Mensagem>RPS\nja "
          "informado</Mensagem></MensagemRetorno></ListaMensagemRetorno></EnviarLoteRpsResposta>");
  struct Caso {
    const char* nome;
    std::vector<FakeNfse::Resposta> respostas;
    // How many posts must reach the send path. Six invoices make two sub-batches, so 2 means that
    // the sending went on after the first answer and 1 that it stopped there.
    size_t envios;
    qint64 lote;  // NUMEROLOTE at the end
    const char* mensagem;
  };
  // A refusal, a SOAP fault or an answer without a protocol concerns one sub-batch only: the next
  // one is still sent and the number ends at 8. An answer that is not XML, an empty one or a bare
  // HTTP error ends the sending. Where the second post fails in this way, number 8 is not stored
  // and 7 remains. A fault that comes with status 500 is still read as a fault, since its body
  // explains it.
  const Caso casos[] = {
      {"recusa e segue",
       {{recusa}, {Aceito(8)}},
       2,
       8,
       "Lote RPS não foi aceito devido ao seguinte problema: RPS ja informado"},
      {"falha SOAP",
       {{Env("<env:Fault><faultcode>S</faultcode><faultstring>Schema invalido</faultstring></env:Fault>"), 500},
        {Aceito(8)}},
       2,
       8,
       "Lote RPS não foi aceito devido ao seguinte problema: Arquivo XML do Lote RPS está fora do padrão. Causa: "
       "Schema invalido"},
      {"sem protocolo",
       {{Env("<EnviarLoteRpsResposta/>")}, {Aceito(8)}},
       2,
       8,
       "Erro na comunicação com o Web Service da Prefeitura. Tente novamente mais tarde."},
      {"não é XML", {{"<<< nada"}}, 1, 7, "Erro: retorno do Web Service não é um XML válido."},
      {"segundo post vazio", {{Aceito(7)}, {"", 200}}, 2, 7, "Não foi possível conectar o Web Service."},
      {"segundo post falha",
       {{Aceito(7)}, {"", 500}},
       2,
       7,
       "Ocorreu um erro durante a comunicação com o Web Service: HTTP 500"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    Reiniciar();
    Notas(6);
    for (const auto& r : c.respostas) FFake->Responder("/envio", "", r.corpo, r.status);
    FFake->Responder("/situacao", "", Situacao("3"));
    const QString texto = Gerar(6);
    EXPECT_TRUE(texto.contains(QString::fromUtf8(c.mensagem))) << texto.toStdString();
    EXPECT_EQ(Envios().size(), c.envios);
    EXPECT_EQ(NumeroLote(), c.lote);
    // The first sub-batch is saved under lot 7 in every case, even when its answer is refused or
    // cannot be read; the second must not be filed under the same number.
    EXPECT_EQ(Arquivos("EnviarLoteRpsEnvio (Lote 7)_").size(), 1);
  }
}

// Three settings are spoiled one after the other, each after the previous one was put right, so
// each message can come only from its own cause. None of the runs may reach the fake.
TEST_F(Betha1, SemEnderecoOuSemCertificadoNadaEEnviado) {
  Notas(2);
  FConexao->ExecuteDirect("UPDATE CFGNFSE SET CONFIGURACOES = ?", {Chaves(QString())});
  EXPECT_TRUE(Gerar(2).contains("A URL do Web Service não pode ser nula."));
  EXPECT_TRUE(FFake->Pedidos().empty());

  // The send address is valid again and only the namespace is blank, so the run gets past the
  // first check and is stopped by this one.
  FConexao->ExecuteDirect("UPDATE CFGNFSE SET CONFIGURACOES = ?",
                          {QString(Chaves(FFake->url("/envio"))).replace("XmlNs=" + kNs, "XmlNs=")});
  EXPECT_TRUE(Gerar(2).contains("A chave \"XmlNs\" não está preenchida na configuração de NFS-e do escritório 1"));
  EXPECT_TRUE(FFake->Pedidos().empty());

  FConexao->ExecuteDirect("UPDATE CFGNFSE SET CONFIGURACOES = ?", {Chaves(FFake->url("/envio"))});
  QTemporaryDir vazia;
  Settings::current().setValue("NfseCertificadosPasta", vazia.path());
  // Called once the folder setting has changed, so that a certificate remembered from an earlier
  // run is not used in place of the empty folder.
  TnUtilNFSE::EsquecerCertificado();
  const QString texto = Gerar(2);
  // The setting belongs to the whole process, not to this fixture. It is restored before the
  // checks, as the tests that follow need the real certificate.
  Settings::current().setValue("NfseCertificadosPasta", nfse_teste::pki().pasta);
  EXPECT_TRUE(texto.contains("Para enviar o Lote RPS, você deve escolher um certificado da lista."))
      << texto.toStdString();
  EXPECT_TRUE(FFake->Pedidos().empty());
}

// The situation followed up to three times, two seconds apart, and the batch query.
TEST_F(Betha1, AcompanhamentoDaSituacao) {
  struct Caso {
    const char* nome;
    std::string situacao, lote;
    // The number of situation queries expected. Each comes with one pause, so the same figure
    // gives the length of the list of pauses.
    int pedidosSituacao;
    const char* protocolo;
    qint64 marcadas;
    const char* mensagem;
  };
  // A well-formed answer that lacks the situation itself. It differs from one that is not XML, and
  // the protocol row is expected to end with status 2.
  const std::string semSituacao =
      Env("<ConsultarSituacaoLoteRpsResposta><NumeroLote>7</NumeroLote>"
          "</ConsultarSituacaoLoteRpsResposta>");
  // Situation 1 is asked again until the third try; 3 and 4 end the follow-up at once, and only 4
  // leads to the batch query. In the incomplete case RPS 1 has a full note and RPS 2 lacks its
  // code, and neither is marked: the notes of a lot are written together or not at all.
  const Caso casos[] = {
      {"1 três vezes", Situacao("1"), "", 3, "7:1:1-2", 0,
       "Atenção: Lote RPS enviado, porém ainda não foi recebido/processado pelo sistema da Prefeitura."},
      {"3 de uma vez", Situacao("3"), "", 1, "7:3:1-2", 0, ""},
      {"4 e a consulta", Situacao("4"), Lote(Compl(1) + Compl(2)), 1, "7:4:1-2", 2, "Lote RPS processado com sucesso."},
      {"NFS-e incompleta", Situacao("4"), Lote(Compl(1) + Compl(2, false)), 1, "7:4:1-2", 0,
       "As NFS-e do lote de protocolo P-7 não foram gravadas"},
      {"sem situação", semSituacao, "", 1, "7:2:1-2", 0,
       "A resposta da consulta de situação do lote RPS não foi reconhecida"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    Reiniciar();
    // The clock lives as long as the test, not as long as a row of the table, so the pauses of the
    // previous case have to be dropped.
    relogio.pausas.clear();
    Notas(2);
    FFake->Responder("/envio", "", Aceito(7));
    FFake->Responder("/situacao", "", c.situacao);
    // The path gets an answer only in the cases that should query the batch.
    if (!c.lote.empty()) FFake->Responder("/lote", "", c.lote);
    const QString texto = Gerar(2);
    int situacoes = 0;
    // The comparison gives 0 or 1, so the sum counts the situation queries.
    for (const auto& p : FFake->Pedidos()) situacoes += p.caminho == "/situacao";
    EXPECT_EQ(situacoes, c.pedidosSituacao) << texto.toStdString();
    // One pause of 2000 ms for each query, a single query included; three queries give 2000 three
    // times. The pauses are recorded by the installed clock.
    EXPECT_EQ(relogio.pausas, QList<int>(c.pedidosSituacao, 2000));
    EXPECT_EQ(Protocolos(), QStringList{c.protocolo});
    EXPECT_EQ(Marcadas(), c.marcadas);
    // An empty message is contained in any text, so for situation 3 this line proves nothing and
    // the other checks carry the case.
    EXPECT_TRUE(texto.contains(QString::fromUtf8(c.mensagem))) << texto.toStdString();
    EXPECT_FALSE(texto.contains("[Exceção]")) << texto.toStdString();
  }
}

// The service's answers mangled: each is refused with a clear message or
// read, never a crash, and nothing half-written stays.
TEST_F(Betha1, RespostasMutiladasNaoDerrubamOEnvio) {
  // The invoice is inserted once, outside the loops. The runs below do not call Reiniciar and each
  // clears only what a send leaves behind.
  Notas(1);
  struct Alvo {
    const char* caminho;
    std::string valido;
  };
  const Alvo alvos[] = {{"/envio", Aceito(7)}, {"/situacao", Situacao("4")}, {"/lote", Lote(Compl(1))}};
  for (const Alvo& a : alvos) {
    SCOPED_TRACE(a.caminho);
    // Each altered copy of the answer goes through a full run. The limits bound the number of
    // copies and the time spent, so the test stays short.
    test::LerMutacoes(
        QByteArray::fromStdString(a.valido), {.maximo = 30, .limiteMs = 15000}, [&](const QByteArray& copia) {
          // Requests, protocol rows and the note number are cleared before each copy, so a mark
          // found afterwards was made by this run.
          FFake->Limpar();
          FConexao->ExecuteDirect("DELETE FROM LOTERPSPROTOCOLO");
          FConexao->ExecuteDirect("UPDATE SERVICONOTACOMPLEM SET NFSENUMERO = NULL");
          // Only the chosen answer is altered; the others stay valid, so that the run gets as far
          // as the step that reads it. The paths are compared as pointers, which works because
          // both entries come from the same array.
          for (const Alvo& b : alvos)
            FFake->Responder(b.caminho, "", b.caminho == a.caminho ? copia.toStdString() : b.valido);
          const QString texto = Gerar(1);
          const qsizetype excecao = texto.indexOf("[Exceção]");
          // An altered copy may still be valid XML and be read as usual, so an exception is not
          // required; but if one is reported, it has to be this one.
          if (excecao >= 0)
            EXPECT_TRUE(texto.mid(excecao).startsWith("[Exceção] Erro: retorno do Web Service não é um XML válido."))
                << texto.toStdString();
          EXPECT_LE(Marcadas(), 1);
        });
  }
}

// ---- RS0080: the same document as a file for upload ------------------------------

using Rs0080 = Betha1;

// Client 8's contract exception gives invoice 1 its code and rate; invoice 2
// has its own code and rate, a phone to pad and a withheld ISS.
void DuasNotas(Betha1& t, TnDMConexao& c) {
  // Touches only the exception tables and the clients, so it can run before the invoices exist.
  // Code 1401 and rate 3 come out as 14.01 and 0.0300 on invoice 1, whose item has no code of its
  // own.
  c.ExecuteDirect(
      "INSERT INTO EXCECAOISS (CODIGOEXCECAOISS, DESCREXCECAOISS, SIGLAESTADO, CODIGOMUNIC, CODIGOIMPOSTO,"
      " VARIACAOIMPOSTO, ALIQISS, NORMALRETIDO, CFGVALORMINIMOISSRETIDO, VALORMINIMOISSRETIDO, CODIGOMUNICIPAL)"
      " VALUES (1, 'ISS', 'SC', 8105, 1, 0, 3, 'NOR', 0, 0, '1401')");
  c.ExecuteDirect(
      "INSERT INTO SERVICOCONTRATOEXCECAOISS (CODIGOESCRIT, CODIGOCLIENTE, CODIGOEXCECAOISS) VALUES (1, 8, 1)");
  c.ExecuteDirect("UPDATE CLIENTE SET NUMEROFONECLIENTE = '1234' WHERE CODIGOCLIENTE = 7");
  (void)t;
}

TEST_F(Rs0080, LoteComoODouradoByteAByteSemNadaEnviado) {
  DuasNotas(*this, *FConexao);
  nota("A", 1, 8, {{1, "500.00", "parcela única"}});
  nota("A", 2, 7, {{1, "1000.00", nullptr, nullptr, "1", "701"}}, "0", 1, "Obs da nota");
  // Limited to invoice 2: 1000 less the 10 withheld gives the net value of 990.00 checked below.
  FConexao->ExecuteDirect("UPDATE SERVICONOTA SET ALIQISS = 2, VALORISS = 20, VALORISSRETIDO = 10 WHERE NUMERONS = 2");
  for (int n : {1, 2})
    FConexao->ExecuteDirect(
        "INSERT INTO SERVICONOTACOMPLEM (CODIGOESCRIT, SERIENS, NUMERONS, NATUREZAOPERACAO, OPTANTESIMPLESNACIONAL,"
        " INCENTIVADORCULTURAL, CODIGOCNAESERVICO) VALUES (1, 'A', ?, 51, '0', '0', '6920601')",
        {n});
  // The lot is a whole number for the panel: "007" is lot 7, in the file name too.
  const QString texto = Gerar(2, "007", 1);
  const QStringList lotes = Arquivos("LOTE_RPS_ABRASF_7_");
  ASSERT_EQ(lotes.size(), 1) << texto.toStdString();
  QFile f(FPasta.filePath(lotes[0]));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  // The file is read as raw bytes, because decoding it first would hide the encoding that is
  // tested.
  const QByteArray bytes = f.readAll();
  // Latin-1 bytes with no declaration, as the municipality takes them.
  EXPECT_TRUE(bytes.startsWith("<EnviarLoteRpsEnvio xmlns=\"\"><LoteRps id=\"1\"><NumeroLote>7</NumeroLote>"));
  // In Latin-1 the two accented letters take one byte each, E7 and E3. In UTF-8 they would take
  // two each and this search would fail.
  EXPECT_TRUE(bytes.contains("Reten\xe7\xe3o ISS")) << bytes.toStdString();
  // From here on the text is compared as characters, so it has to be decoded with the same
  // encoding it was written in.
  const QString xml = QString::fromLatin1(bytes);
  EXPECT_TRUE(test::XmlIgualAoGolden("rs0080_lote.xml", xml));
  // From the layout: no namespace, invoice 1 without withholding ("2" and a
  // bare "0"), invoice 2 (client 7) with 10.00 withheld off its net value.
  EXPECT_TRUE(test::XmlTemValores(xml, {{"namespace-uri(/*)", ""},
                                        {"LoteRps/NumeroLote", "7"},
                                        {"LoteRps/Cnpj", "11222333000181"},
                                        {"LoteRps/QuantidadeRps", "2"},
                                        {"count(//*[local-name()='InfRps'])", "2"},
                                        {"InfRps[1]/Servico/Valores/IssRetido", "2"},
                                        {"InfRps[1]/Servico/Valores/ValorIssRetido", "0"},
                                        {"InfRps[2]/Servico/Valores/IssRetido", "1"},
                                        {"InfRps[2]/Servico/Valores/ValorIssRetido", "10.00"},
                                        {"InfRps[2]/Servico/Valores/ValorLiquidoNfse", "990.00"},
                                        {"InfRps[2]/Prestador/Cnpj", "11222333000181"},
                                        {"InfRps[2]/Tomador/IdentificacaoTomador/CpfCnpj/Cnpj", "11444777000161"}}));
  EXPECT_TRUE(xml.contains("<ItemListaServico>14.01</ItemListaServico>"));
  EXPECT_TRUE(xml.contains("<Aliquota>0.0300</Aliquota>"));
  EXPECT_TRUE(xml.contains("<QuantidadeRps>2</QuantidadeRps>"));
  EXPECT_TRUE(xml.contains("<InfRps id=\"2\">"));
  // The file declares an empty namespace while the schema describes elements in the ABRASF one.
  // The declaration is swapped in a copy for the validation; the file itself stays as it is.
  const QStringList erros = ValidarXmlSchema(
      QString(xml).replace("xmlns=\"\"", "xmlns=\"http://www.abrasf.org.br/ABRASF/arquivos/nfse.xsd\""),
      ZULI_XSD_DIR "/ABRASF/nfse.xsd");
  EXPECT_TRUE(erros.isEmpty()) << erros.join("\n").toStdString();
  EXPECT_TRUE(FFake->Pedidos().empty());
  // The number is stored when the file is written, even though nothing is sent; accordingly there
  // is no protocol row.
  EXPECT_EQ(NumeroLote(), 7);
  EXPECT_EQ(Protocolos(), QStringList());
}

TEST_F(Rs0080, CodigoDeServicoDasDuasVariantes) {
  struct Caso {
    const char* codigo;
    const char* sistema1;
    const char* sistema32;
  };
  // System 1 puts a dot before the last two digits and system 32 writes none; both read 71 as item
  // 7, subitem 01. A code of five digits passes unchanged. A code that already has a dot is not
  // filled up: 7.1 stays 7.1 in system 1 and merely loses its dot in system 32, giving 71 and not
  // 701.
  const Caso casos[] = {{"71", "7.01", "701"},
                        {"701", "7.01", "701"},
                        {"1401", "14.01", "1401"},
                        {"14011", "14011", "14011"},
                        {"7.1", "7.1", "71"}};
  for (const Caso& c : casos)
    for (const auto& [sistema, esperado] : {std::pair{1, c.sistema1}, std::pair{32, c.sistema32}}) {
      SCOPED_TRACE(std::string(c.codigo) + " em " + std::to_string(sistema));
      // Both systems write files with the same prefix, so the folder must be emptied between them
      // or the first file found could be that of the other system.
      Reiniciar();
      nota("A", 1, 7, {{1, "1000.00", nullptr, nullptr, "1", c.codigo}});
      const QString texto = Gerar(1, "7", sistema);
      EXPECT_TRUE(Ler(Arquivos("LOTE_RPS_ABRASF_7_").value(0))
                      .contains(QString("<ItemListaServico>%1</ItemListaServico>").arg(esperado)))
          << texto.toStdString();
    }
}

// Every finding of the range is listed; no file, and the number is not used up.
TEST_F(Rs0080, UmCepErradoNaoGeraONemGuardaOLote) {
  // Invoice 1 is in order, 2 has no value, 3 has no items, and client 8 of the last two has a bad
  // postal code. All the findings have to come from one run.
  nota("A", 1, 7, {{1, "1000.00", nullptr, nullptr, "1", "1401"}});
  nota("A", 2, 8, {{1, "0.00", nullptr, nullptr, "1", "1401"}});
  nota("A", 3, 8, {});
  FConexao->ExecuteDirect("UPDATE CLIENTE SET CEPENDERCLIENTE = '8801' WHERE CODIGOCLIENTE = 8");
  const QString texto = Gerar(3, "7", 1);
  FConexao->ExecuteDirect("UPDATE CLIENTE SET CEPENDERCLIENTE = '88015-100' WHERE CODIGOCLIENTE = 8");
  for (const char* m :
       {"Cliente 8 com CEP incorreto :8801", "Nota Fiscal2 com Valor Total = 0,00",
        "Não foi possível incluir o RPS n° 3 (série \"A\") no lote pois já está cancelado.", "Lote RPS não gerado"})
    EXPECT_TRUE(texto.contains(QString::fromUtf8(m))) << m << "\n" << texto.toStdString();
  // Client 7 has nothing wrong and must not be listed.
  EXPECT_FALSE(texto.contains("Cliente 7"));
  EXPECT_TRUE(Arquivos("LOTE_RPS_ABRASF_").isEmpty());
  EXPECT_EQ(NumeroLote(), 6);
}

// ---- Joinville: the "lote" file -----------------------------------------------

namespace jv = zuli::xml::joinville;
// The two documents have types of the same name in different namespaces. If they were one type, a
// Joinville node could be passed to Betha code, and the other way round, without a compile error.
static_assert(!std::is_same_v<jv::TXMLRpsType, b1::TXMLRpsType>);
static_assert(!std::is_same_v<jv::TXMLPrestadorType, b1::TXMLPrestadorType>);

TEST(DocumentoJoinville, OrdemDoPrimeiroAcessoTextoEscapadoEInteiros) {
  TnXMLDocument doc;
  jv::TXMLLoteType lote = jv::NewLote(doc);
  // This read already creates the element, so "versao" comes before "numero" although its value is
  // set after it.
  EXPECT_EQ(lote.Versao(), "");
  lote.SetNumero(15);
  lote.SetVersao("1.0");
  lote.SetNumero(16);
  lote.prestador().SetRazaoSocial("Ação & <Cia>");
  // The RPS stand directly under the root with no list element around them, and they keep the
  // order of adding: number 2 stays before number 1.
  lote.rps().Add().SetNumero(2);
  lote.rps().Add().SetNumero(1);
  QStringList nomes;
  for (const XmlNode& n : lote.No().ChildElements()) nomes << n.LocalName();
  EXPECT_EQ(nomes, (QStringList{"versao", "numero", "prestador", "rps", "rps"}));
  EXPECT_EQ(lote.Numero(), 16);
  EXPECT_EQ(lote.rps().Count(), 2);
  EXPECT_EQ(lote.rps().Items(0).Numero(), 2);
  const QString xml = doc.XML(false);
  EXPECT_TRUE(xml.contains("<razao_social>Ação &amp; &lt;Cia&gt;</razao_social>")) << xml.toStdString();
  EXPECT_FALSE(xml.contains("xmlns"));
  // The postal code is a text field, so letters are accepted; the house number below is an integer
  // field and is not so lenient.
  lote.rps().Items(1).tomador().SetCep("88A");
  // The value is put in through the node, beneath the typed access, to get a text that is not an
  // integer into the field.
  lote.rps().Items(1).No().FindChild("tomador").ChildNodes("numero").SetText("12A");
  try {
    // Reading must throw, not return 0, and the message has to name both the element and the value
    // so that the user can find it. The next line is reached only if nothing was thrown.
    lote.rps().Items(1).tomador().Numero();
    ADD_FAILURE() << "um número que não é inteiro foi lido";
  } catch (const Error& e) {
    EXPECT_TRUE(e.mensagem().contains("\"numero\"")) << e.mensagem().toStdString();
    EXPECT_TRUE(e.mensagem().contains("12A"));
  }
}

using Joinville = Betha1;

// One note with items in Joinville, one without items, one with a
// reimbursement of 300 less a bonus of 100.
void TresNotas(Betha1& t, TnDMConexao& c) {
  (void)t;
  // The deduction appears in the file only as a result of this switch together with the amounts of
  // invoice 3: 300 reimbursed less a bonus of 100 gives the 200.00 checked in the test.
  c.ExecuteDirect("UPDATE CFGESCRITORIO SET DEDUZIRRESSARCIMENTOS = '1', ALIQUOTAISSPADRAO = 2 WHERE CODIGOESCRIT = 1");
  c.ExecuteDirect(
      "INSERT INTO SERVICONOTACOMPLEM (CODIGOESCRIT, SERIENS, NUMERONS, NATUREZAOPERACAO, SIGLAESTADOLOCALPREST,"
      " CODIGOMUNICLOCALPREST) VALUES (1, 'A', 1, 1, 'SC', 8200)");
  // Updates the row of invoice 3, so this function must run after the invoices are inserted,
  // unlike DuasNotas.
  c.ExecuteDirect(
      "UPDATE SERVICONOTA SET VALORBONIF = 100, VALORISSRETIDO = 10, VALORLIQUIDO = 1190 WHERE NUMERONS = 3");
}

// Compares the file with the golden one, then checks by hand the values that follow from the three
// invoices, so a golden file renewed by mistake does not hide a change in them.
TEST_F(Joinville, LoteComoODouradoEmUtf8ComOsNamespacesDoMunicipio) {
  nota("A", 1, 7, {{1, "1000.00", "março", nullptr, "1", "1401"}});
  nota("A", 2, 7, {});
  nota("A", 3, 8, {{1, "1200.00", nullptr, nullptr, "1", "701"}, {3, "300.00"}}, "0", 1, "Obs & nota");
  TresNotas(*this, *FConexao);
  const QString texto = Gerar(3, "15", 11);
  EXPECT_TRUE(texto.contains("Não foi possível incluir o RPS n° 2 (série \"A\") no lote pois já está cancelado."))
      << texto.toStdString();
  const QStringList lotes = Arquivos("LOTE_RPS_JOINVILLE_15_");
  ASSERT_EQ(lotes.size(), 1) << texto.toStdString();
  // Only the shape of the stamp is checked here, fifteen digits after the lot, not its value.
  EXPECT_TRUE(QRegularExpression("^LOTE_RPS_JOINVILLE_15_\\d{15}\\.xml$").match(lotes[0]).hasMatch());
  QFile f(FPasta.filePath(lotes[0]));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QString xml = QString::fromUtf8(f.readAll());
  EXPECT_TRUE(xml.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>")) << xml.left(80).toStdString();
  EXPECT_TRUE(
      xml.contains("<lote xmlns=\"http://www.joinville.sc.gov.br/nfse\" xmlns:xsi=\"http://www.w3.org/2001/"
                   "XMLSchema-instance\" xsi:schemaLocation=\"http://www.joinville.sc.gov.br/nfse rps_1.0.xsd\">"))
      << xml.toStdString();
  EXPECT_TRUE(test::XmlIgualAoGolden("joinville_lote.xml", xml));
  // The municipality's lote: the office as provider, invoices 1 and 3 (the
  // second is cancelled), the third to client 8.
  EXPECT_TRUE(test::XmlTemValores(xml, {{"namespace-uri(/*)", "http://www.joinville.sc.gov.br/nfse"},
                                        {"lote/prestador/documento", "11222333000181"},
                                        {"count(/*/*[local-name()='rps'])", "2"},
                                        {"rps[1]/numero", "1"},
                                        {"rps[2]/numero", "3"},
                                        {"rps[1]/tomador/documento", "11444777000161"}}));
  TnXMLDocument d;
  d.LoadFromXML(xml);
  // Invoice 1 has 8200 as its place of service and gives "0". Invoice 3 has no complement row, and
  // its place is written as the name of a city.
  const auto locais = TnXmlUtils::SelectNodes(d.DocumentElement(), TnXmlUtils::X({"rps", "local_servico"}));
  ASSERT_EQ(locais.size(), 2);
  EXPECT_EQ(locais[0].Text(), "0");
  EXPECT_EQ(locais[1].Text(), "FLORIANOPOLIS");
  EXPECT_EQ(TnXmlUtils::GetText(d.DocumentElement(), TnXmlUtils::X({"valor_deducao"})), "200.00");
  // The number entered is stored as it is, with no need to follow the 6 that was there before.
  EXPECT_EQ(NumeroLote(), 15);
  EXPECT_TRUE(FFake->Pedidos().empty());
}

TEST_F(Joinville, CodigosEDescricaoIgualEmQualquerLocale) {
  struct Caso {
    const char* codigo;
    const char* servico;
  };
  // The same rule as in system 1 of RS0080: a dot before the last two digits, 71 read as 7.01, and
  // five digits left alone.
  for (const Caso& c : {Caso{"1401", "14.01"}, Caso{"701", "7.01"}, Caso{"71", "7.01"}, Caso{"14011", "14011"}}) {
    SCOPED_TRACE(c.codigo);
    Reiniciar();
    nota("A", 1, 7, {{1, "1234.50", nullptr, nullptr, "1", c.codigo}});
    Gerar(1, "15", 11);
    TnXMLDocument d;
    d.LoadFromXML(Ler(Arquivos("LOTE_RPS_JOINVILLE_15_").value(0)));
    EXPECT_EQ(TnXmlUtils::GetText(d.DocumentElement(), TnXmlUtils::X({"servico"})), c.servico);
  }
  QStringList descricoes;
  // A default-built QLocale is a copy of the current default, kept here to be put back after the
  // loop.
  const QLocale antes;
  for (const QLocale& l : {QLocale::c(), QLocale(QLocale::Portuguese, QLocale::Brazil)}) {
    // The default locale holds for the whole process. The amount has to be written as 1.234,50
    // under both, so the text cannot depend on the machine where the program runs.
    QLocale::setDefault(l);
    Reiniciar();
    nota("A", 1, 7, {{1, "1234.50", nullptr, nullptr, "1", "1401"}});
    Gerar(1, "15", 11);
    TnXMLDocument d;
    d.LoadFromXML(Ler(Arquivos("LOTE_RPS_JOINVILLE_15_").value(0)));
    descricoes << TnXmlUtils::GetText(d.DocumentElement(), TnXmlUtils::X({"descricao_servicos"}));
  }
  // Restored before the checks, so that neither a failure nor a later test sees the changed
  // locale.
  QLocale::setDefault(antes);
  EXPECT_TRUE(descricoes.value(0).startsWith("1 - HONORARIOS  - R$ 1.234,50\r\nLíquido da NF: R$ "))
      << descricoes.value(0).toStdString();
  EXPECT_EQ(descricoes.value(0), descricoes.value(1));
}

// Every finding is listed; no file, the number entered kept.
TEST_F(Joinville, ProblemasDosClientesSemLote) {
  struct Caso {
    const char* sql;
    std::vector<const char*> mensagens;
  };
  // One statement spoils client 7 per case. The second spoils two columns at once, so both
  // findings have to be listed by one run.
  const Caso casos[] = {
      {"UPDATE CLIENTE SET SITUACAOCLIENTE = 'X' WHERE CODIGOCLIENTE = 7",
       {"Cliente 7 com SITUÇÃO DO CLIENTE incorreto :X"}},
      {"UPDATE CLIENTE SET LOGRADCLIENTE = '', CEPENDERCLIENTE = '8801510' WHERE CODIGOCLIENTE = 7",
       {"Cliente 7 com CEP incorreto :8801510", "Cliente 7 com LOGRADOURO incorreto :"}},
      {"UPDATE CLIENTE SET NUMENDERCLIENTE = NULL WHERE CODIGOCLIENTE = 7", {"Cliente 7 com NUMERO incorreto :"}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.sql);
    Reiniciar();
    nota("A", 1, 7, {{1, "1000.00", nullptr, nullptr, "1", "1401"}});
    FConexao->ExecuteDirect(c.sql);
    const QString texto = Gerar(1, "15", 11);
    // Restores each column that some row of the table changes, whichever row ran, so the next case
    // starts from a valid client.
    FConexao->ExecuteDirect(
        "UPDATE CLIENTE SET SITUACAOCLIENTE = '0', LOGRADCLIENTE = 'RUA', CEPENDERCLIENTE = '88015-100',"
        " NUMENDERCLIENTE = 100 WHERE CODIGOCLIENTE = 7");
    for (const char* m : c.mensagens)
      EXPECT_TRUE(texto.contains(QString::fromUtf8(m))) << m << "\n" << texto.toStdString();
    // The findings have to end in a reported error, not in an exception; the next check makes sure
    // of the difference.
    EXPECT_TRUE(texto.contains("[Erro] Lote RPS não gerado")) << texto.toStdString();
    EXPECT_FALSE(texto.contains("[Exceção]"));
    EXPECT_TRUE(Arquivos("LOTE_RPS_JOINVILLE_").isEmpty());
    // The number entered is stored even though no file was made, as in Betha and unlike RS0080.
    EXPECT_EQ(NumeroLote(), 15);
  }
}

}  // namespace
