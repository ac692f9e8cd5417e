// The providers that issue one invoice per call against a loopback HTTPS
// fake, over three invoices of office 1 from lot 10: each accepted one a lot
// of its own with its protocol row and NFS-e; the first refusal ends the run
// with the invoices before it recorded and those after it never sent.
#include <platform/clock.h>
#include <platform/crypto.h>
#include <platform/settings.h>

#include <QDir>
#include <QRegularExpression>
#include <QUrlQuery>
#include <algorithm>

#include "ZuliEnvioEmCurso.h"
#include "ZuliGerarArqRPS.h"
#include "ZuliNFSeFactory.h"
#include "ZuliNfseMGM.h"
#include "ZuliRestSoftplan.h"
#include "nfse_fake.h"
#include "rps_frente_fixture.h"
#include "rps_servico_fixture.h"
#include "testclock.h"

using namespace platform;
namespace nfse = zuli::nfse;
using platform::test::FakeNfse;

namespace {

// The service's answer with the NFS-e; `invertida` lists its values the other
// way round, and `semNumero` names the NFS-e number's element otherwise.
std::string Nfpse(int numero, bool invertida = false, bool semNumero = false) {
  // The number marks each value that the tests tell apart: 5 gives A5, 885, CV5 and an emission
  // time of 10:00:05. It has to be a single digit, because the time is built as "10:00:0" plus the
  // number.
  const std::string n = std::to_string(numero);
  // With another element name the answer is still well formed and has as many values, so only a
  // lookup by name can notice that the number is absent.
  const std::string numeroNfse = semNumero ? "numeroNota" : "numeroSerie";
  std::vector<std::string> filhos{
      "<cdAutenticacao>A" + n + "</cdAutenticacao>", "<" + numeroNfse + ">88" + n + "</" + numeroNfse + ">",
      "<codigoVerificacao>CV" + n + "</codigoVerificacao>", "<dataEmissao>2024-03-05T10:00:0" + n + "</dataEmissao>",
      "<dataProcessamento>2024-03-05T10:01:00</dataProcessamento>"};
  // Reversing the children keeps each name with its value, so a reader that went by position would
  // take the wrong ones.
  if (invertida) std::reverse(filhos.begin(), filhos.end());
  std::string r = "<retorno><xmlNfpse>";
  for (const std::string& f : filhos) r += f;
  return r + "</xmlNfpse></retorno>";
}
const std::string kToken = R"({"access_token":"tk-softplan","token_type":"bearer"})";

// Base of the fixtures below: three invoices ready to be issued, a configuration pointing at the
// fake, and readers for what a run left in the database and on the wire.
class NotaANota : public zuli::test::BaseRpsServico {
 protected:
  // Runs once for the suite and hides the base's static method, so it has to call that one first.
  // The client id and secret live in the program's settings, unlike the login, which belongs to
  // the office's configuration.
  static void SetUpTestSuite() {
    BaseRpsServico::SetUpTestSuite();
    Settings& s = Settings::current();
    s.setValue(nfse::soap::kSoftplanClienteId, "cliente-zuli");
    s.setValue(nfse::soap::kSoftplanClienteSecret, "segredo-do-cliente-softplan");
    s.sync();
    NovosClientes({8105, 8105});
  }
  // Tests with several cases call this again inside their loops, so it must bring back the full
  // starting state: rows, lot counter and the fake's recorded requests.
  void SetUp() override {
    BaseRpsServico::SetUp();
    FConexao->ExecuteDirect("UPDATE CFGESCRITORIO SET AEDFESCRIT = '1234567' WHERE CODIGOESCRIT = 1");
    FConexao->ExecuteDirect("UPDATE SERVICOCONTRATO SET CFPS = '9201'");
    FConexao->ExecuteDirect("UPDATE CLIENTE SET DDDFONECLIENTE = '48', NUMEROFONECLIENTE = '32220000'");
    // Client 9 belongs to invoice 7, so the accents and the markup characters turn up in the third
    // request.
    FConexao->ExecuteDirect("UPDATE CLIENTE SET RAZAOSOCIALCLIENTE = ? WHERE CODIGOCLIENTE = 9",
                            {QStringLiteral("Ação & <Cia> Ltda")});
    // The configuration is one text of key=value lines parted by CRLF; tests that append a key
    // therefore begin with a line break.
    ConfiguracaoNfse(
        QStringList{"URLEnvio=" + FFake->url("/softplan/nfse"), "URLToken=" + FFake->url("/softplan/token"),
                    "Login=escritorio", "NamespaceSchema=urn:requisicao-teste"}
            .join("\r\n"),
        "1");
    for (int n : {5, 6, 7}) {
      // Invoice n goes to client n + 2, so 5, 6 and 7 belong to clients 7, 8 and 9; the cases
      // below break a client or a contract to hit one given invoice. In the item code
      // "171901|692060" the part after the bar is what comes out as idCNAE.
      nota("A", n, n + 2, {{1, "1000.00", "Honorários contábeis", nullptr, "1", "171901|692060"}});
      // The NFS-e number, date and status that a run records are columns of this table, so each
      // invoice needs its row here.
      FConexao->ExecuteDirect(
          "INSERT INTO SERVICONOTACOMPLEM (CODIGOESCRIT, SERIENS, NUMERONS, NATUREZAOPERACAO, OPTANTESIMPLESNACIONAL,"
          " INCENTIVADORCULTURAL) VALUES (1, 'A', ?, 1, '0', '0')",
          {n});
    }
    // The three values agree: 2 % of 1000 is 20.
    FConexao->ExecuteDirect("UPDATE SERVICONOTA SET ALIQISS = 2, VALORISS = 20, BASEISS = 1000");
  }
  // Selects the provider before the run and asks for lot 10. The counter stands at 9 until a lot
  // is used, so a NumeroLote() of 9 afterwards means that none was taken.
  QString Gerar(int sistema, int inicio = 5, int fim = 7, const QString& serie = QStringLiteral("A")) {
    SistemaNfse(sistema);
    return GerarLote(sistema, inicio, fim, 10, serie);
  }
  // Lot, first and last invoice of every protocol row, in lot order.
  QStringList Protocolos() {
    // A row reads lot:first-last:protocol, for example "10:5-5:CV5". An empty table gives an empty
    // list, which the tests use to show that nothing was recorded.
    QStringList r;
    auto ds = Nutildb::ExecutarSQL(
        "SELECT NUMEROLOTERPS, NUMERONSINICIO, NUMERONSFIM, PROTOCOLORECEB FROM LOTERPSPROTOCOLO ORDER BY 1");
    for (ds->first(); !ds->eof(); ds->next())
      r << QStringLiteral("%1:%2-%3:%4")
               .arg(ds->field(0).asString(), ds->field(1).asString(), ds->field(2).asString(), ds->field(3).asString());
    return r;
  }
  // Filters by number alone, which is enough while the invoices of a test do not share a number
  // between series.
  QString Nfse(int nota) {
    return nDMSQLDataSet().PegarValorCampo("SERVICONOTACOMPLEM", "NFSENUMERO", "NUMERONS = ?", {nota}).toString();
  }
  // The bodies posted to the issue endpoint, in order.
  static QStringList Emissoes() {
    // Requests for the token go to another path and are left out, so the size of the list is the
    // number of invoices sent.
    QStringList r;
    for (const auto& p : FFake->Pedidos())
      if (p.caminho == "/softplan/nfse") r << QString::fromStdString(p.corpo);
    return r;
  }
};

// Follows three accepted invoices from the answers to the protocol rows, the NFS-e data, the logs
// and finally the requests themselves.
TEST_F(NotaANota, SoftplanIssuesEachInvoiceAsALotOfItsOwn) {
  FFake->Responder("/softplan/token", "", kToken);
  // The last answer lists its values in another order: each is read by its name.
  for (int n : {5, 6, 7}) FFake->Responder("/softplan/nfse", "", Nfpse(n, n == 7));
  const QString texto = Gerar(108);
  // The protocol column takes the verification code of each answer, and each lot covers one
  // invoice only.
  EXPECT_EQ(Protocolos(), (QStringList{"10:5-5:CV5", "11:6-6:CV6", "12:7-7:CV7"})) << texto.toStdString();
  EXPECT_EQ(NumeroLote(), 12);
  EXPECT_EQ(Nfse(5), "885");
  // Invoice 7 had the reversed answer, so this and the date below would be wrong if values were
  // taken by position.
  EXPECT_EQ(Nfse(7), "887");
  EXPECT_EQ(nDMSQLDataSet().PegarValorCampo("SERVICONOTACOMPLEM", "NFSEDATAEMISSAO", "NUMERONS = 7").toDateTime(),
            QDateTime(QDate(2024, 3, 5), QTime(10, 0, 7)));
  // The log names join lot, series and number, so invoices of one run do not overwrite each
  // other's logs.
  for (const char* log : {"Envio_Lote10_A5_request.xml", "Envio_Lote11_A6_response.xml", "Envio_Lote12_A7_request.xml"})
    EXPECT_TRUE(QFile::exists(FPasta.filePath(log))) << log << "\n" << texto.toStdString();
  EXPECT_TRUE(texto.contains("Lote 11 Nota A6")) << texto.toStdString();
  EXPECT_TRUE(texto.contains("Retorno do lote confirmou a geração da NFSe Nº 886")) << texto.toStdString();

  const QStringList emissoes = Emissoes();
  // Asserted because the lines below index the list.
  ASSERT_EQ(emissoes.size(), 3);
  for (const auto& p : FFake->Pedidos())
    if (p.caminho == "/softplan/nfse") {
      // The word Bearer and the access_token from kToken, checked on each issue request.
      EXPECT_EQ(p.autorizacao, "Bearer tk-softplan");
    }
  // The document's elements in their order, the client's name escaped.
  const QString primeiro = emissoes[0];
  // The pattern matches opening tags without attributes; closing tags have a slash after the
  // bracket and do not match. The text is cut at <Signature first, so that the signature's own
  // elements stay out of the list.
  QStringList ordem;
  static const QRegularExpression elemento(QStringLiteral("<(\\w+)>"));
  for (auto it = elemento.globalMatch(primeiro.section("<Signature", 0, 0)); it.hasNext();)
    ordem << it.next().captured(1);
  EXPECT_EQ(ordem.mid(0, 14),
            (QStringList{"xmlProcessamentoNfpse", "bairroTomador", "baseCalculo", "baseCalculoSubstituicao", "cfps",
                         "codigoMunicipioTomador", "codigoPostalTomador", "complementoEnderecoTomador",
                         "dadosAdicionais", "dataEmissao", "emailTomador", "identificacaoTomador",
                         "inscricaoMunicipalTomador", "itensServico"}));
  // The rate is stored as a percentage and sent as a fraction with three decimals: 2 becomes
  // 0.020.
  EXPECT_TRUE(primeiro.contains("<aliquota>0.020</aliquota><baseCalculo>1000.00</baseCalculo>"))
      << primeiro.toStdString();
  EXPECT_TRUE(primeiro.contains("<idCNAE>692060</idCNAE><quantidade>1.00</quantidade>")) << primeiro.toStdString();
  EXPECT_TRUE(primeiro.contains("<numeroAEDF>1234567</numeroAEDF>"));
  EXPECT_TRUE(primeiro.contains("<cfps>9201</cfps>"));
  // Area code 48 and number 32220000 are joined without a separator.
  EXPECT_TRUE(primeiro.contains("<telefoneTomador>4832220000</telefoneTomador>"));
  // Two changes to the name: accents are dropped, so "Ação" becomes "Acao", and the markup
  // characters are escaped.
  EXPECT_TRUE(emissoes[2].contains("<razaoSocialTomador>Acao &amp; &lt;Cia&gt; Ltda</razaoSocialTomador>"))
      << emissoes[2].toStdString();
  // The signature holds as the service received the text.
  EXPECT_EQ(nfse_teste::VerificarAssinaturas(emissoes[2]), QStringList{"xmlProcessamentoNfpse"});
}

// In each case invoice 5 is accepted and invoice 6 fails in another way. The outcome is the same
// for them: lot 10 stays recorded, lot 11 is not used and invoice 7 is not sent.
TEST_F(NotaANota, SoftplanStopsAtTheFirstRefusal) {
  const std::string falha = "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"/>";
  // A case is the second answer with its HTTP status, the text the run must print, and a delay in
  // milliseconds that is zero unless given.
  const struct {
    const char* caso;
    std::string resposta;
    int status;
    const char* linha;
    int atrasoMs = 0;
  } casos[] = {
      {"mensagem", "<retorno><xmlNfpse><message>CFPS inexistente</message></xmlNfpse></retorno>", 200,
       "Nota A6 retorno: CFPS inexistente"},
      {"curta", "<retorno><xmlNfpse><a>1</a><b>2</b></xmlNfpse></retorno>", 200, "não traz a NFS-e"},
      {"sem o número", Nfpse(6, false, true), 200, "não traz a NFS-e"},
      {"ilegível", "<html>manutenção", 200, "O sistema da prefeitura recusou o lote RPS"},
      {"HTTP", "{\"erro\":1}", 500, "Envio_Lote11_A6_response.xml"},
      {"tempo esgotado", Nfpse(6), 200, "Envio_Lote11_A6_request.xml", 3000},
  };
  // The answer of the time-out case is held for 3000 ms, well beyond this limit, while the test
  // waits only about half a second.
  Settings::current().setValue("HttpTempoLimiteMs", 500);
  // A scope guard: the deleter frees nothing and just removes the setting, even when an assertion
  // leaves the test early. The pointer must not be null, or the deleter would not run, hence this.
  const std::unique_ptr<void, void (*)(void*)> restaurar(
      this, [](void*) { Settings::current().remove("HttpTempoLimiteMs"); });
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    SetUp();
    FFake->Responder("/softplan/token", "", kToken);
    // The fake hands out answers in the order set: this one goes to invoice 5, the next to invoice
    // 6.
    FFake->Responder("/softplan/nfse", "", Nfpse(5));
    FFake->Responder("/softplan/nfse", "", c.resposta, c.status, c.atrasoMs);
    const QString texto = Gerar(108);
    EXPECT_TRUE(texto.contains(QString::fromUtf8(c.linha))) << texto.toStdString();
    // The line naming lot and invoice is required only where a 200 answer arrived in time; the
    // HTTP error and the time-out are recognised by their log file instead.
    EXPECT_TRUE(texto.contains("Lote 11 Nota A6") || c.status != 200 || c.atrasoMs) << texto.toStdString();
    EXPECT_EQ(Protocolos(), QStringList{"10:5-5:CV5"}) << texto.toStdString();
    // The counter stays at 10, so the next run can use number 11 for the refused invoice.
    EXPECT_EQ(NumeroLote(), 10);
    EXPECT_EQ(Nfse(5), "885");
    EXPECT_TRUE(Nfse(6).isEmpty());
    // Two requests: the accepted one and the failed one. A third would mean that the run went on
    // to invoice 7.
    EXPECT_EQ(Emissoes().size(), 2) << texto.toStdString();
  }
}

// Covers a zero rate, which is still sent, and then three states of the data that must stop the
// run before the first invoice leaves.
TEST_F(NotaANota, SoftplanChecksBeforeSending) {
  // A rate of zero declares no base.
  FConexao->ExecuteDirect("UPDATE SERVICONOTA SET ALIQISS = 0, VALORISS = 0");
  // The office's standard rate is zeroed along with the invoices' own, so that neither table holds
  // another rate.
  FConexao->ExecuteDirect("UPDATE CFGESCRITORIO SET ALIQUOTAISSPADRAO = 0 WHERE CODIGOESCRIT = 1");
  FFake->Responder("/softplan/token", "", kToken);
  FFake->Responder("/softplan/nfse", "", Nfpse(5));
  Gerar(108, 5, 5);
  ASSERT_EQ(Emissoes().size(), 1);
  // The invoice's base is written as a plain 0, and the item's base below as 0.00.
  EXPECT_TRUE(Emissoes()[0].contains("<baseCalculo>0</baseCalculo><baseCalculoSubstituicao>"))
      << Emissoes()[0].toStdString();
  EXPECT_TRUE(Emissoes()[0].contains("<aliquota>0.000</aliquota><baseCalculo>0.00</baseCalculo>"));

  // A contract without CFPS, or with one that is no number: nothing is sent.
  for (const char* cfps : {static_cast<const char*>(nullptr), "ABC"}) {
    SetUp();
    // A null pointer becomes an empty QVariant and so an SQL NULL, the contract without CFPS;
    // "ABC" is stored as it stands.
    FConexao->ExecuteDirect("UPDATE SERVICOCONTRATO SET CFPS = ?",
                            {cfps ? QVariant(QString::fromLatin1(cfps)) : QVariant()});
    FFake->Responder("/softplan/token", "", kToken);
    const QString texto = Gerar(108);
    EXPECT_TRUE(
        texto.contains(cfps ? "possui um valor de CFPS inválido (ABC)" : "não possui valor de CFPS especificado"))
        << texto.toStdString();
    EXPECT_TRUE(texto.contains("Lote RPS não gerado.")) << texto.toStdString();
    EXPECT_TRUE(Emissoes().isEmpty());
    EXPECT_TRUE(Protocolos().isEmpty());
    // Still 9, one before the requested lot 10: a run stopped by its checks takes no number.
    EXPECT_EQ(NumeroLote(), 9);
  }

  // An office without NFS-e configuration is told so.
  SetUp();
  // Here not even the token is requested, which the empty list of requests below confirms.
  FConexao->ExecuteDirect("UPDATE ESCRITORIO SET CODIGOCFGNFSE = NULL");
  EXPECT_TRUE(Gerar(108).contains("não possui configuração de NFS-e"));
  EXPECT_TRUE(FFake->Pedidos().empty());
}

// Florianópolis's requests: files for upload, all or none.
class Requisicoes : public NotaANota {
 protected:
  // Sorted by name, which is also lot order here, since the lot number comes first in the name and
  // has two digits in these tests.
  QStringList Arquivos() const { return QDir(FPasta.path()).entryList({"Requisicao_*.xml"}, QDir::Files, QDir::Name); }
  // A file that cannot be opened gives an empty text, so a missing request shows up as a failed
  // comparison and not as a crash.
  QString Ler(const QString& nome) const {
    QFile f(FPasta.filePath(nome));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
  }
  // The fixed moment, 2024-03-20 09:30:15.250, appears in the file names as 240320093015250 and in
  // the document as the emission date.
  TestClock relogio{QDateTime(QDate(2024, 3, 20), QTime(9, 30, 15, 250))};
  // Must be declared after relogio: it takes a reference to it, and members are destroyed in
  // reverse order, so the guard goes before the clock it points to.
  ClockGuard guarda{relogio};
};

// The three invoices differ so that each file shows a rule: 5 has a fractional rate, 6 is untaxed
// and for a person with a CPF, 7 has two lines to be merged.
TEST_F(Requisicoes, OnePerInvoiceWrittenOnlyWhenTheRangePasses) {
  // Client 8 belongs to invoice 6, so the CPF is expected in the second file, without its dots and
  // dash.
  FConexao->ExecuteDirect("UPDATE CLIENTE SET TIPOINSCR = 1, INSCRFEDERAL = '111.444.777-35' WHERE CODIGOCLIENTE = 8");
  // Invoice 6 untaxed; invoice 7 with a second line of the same CNAE.
  FConexao->ExecuteDirect("UPDATE SERVICONOTA SET ALIQISS = 0, VALORISS = 0 WHERE NUMERONS = 6");
  FConexao->ExecuteDirect("UPDATE CFGESCRITORIO SET ALIQUOTAISSPADRAO = 0 WHERE CODIGOESCRIT = 1");
  // Three units at 100 make a line of 300 beside the first line of 1000, both with the same item
  // code.
  FConexao->ExecuteDirect(
      "INSERT INTO SERVICONOTAITEM (CODIGOESCRIT, SERIENS, NUMERONS, SEQSERVNOTAITEM, CODIGOSERVICOESCRIT,"
      " QTDADESERVNOTAITEM, VALORUNITSERVNOTAITEM, VALORTOTALSERVNOTAITEM, CODIGOMUNICIPAL)"
      " VALUES (1, 'A', 7, 2, 1, 3, 100, 300, '171901|692060')");
  // Overrides the rate of invoice 5 alone; 2.5 % comes out as 0.025.
  FConexao->ExecuteDirect("UPDATE SERVICONOTA SET ALIQISS = 2.5 WHERE NUMERONS = 5");
  const QString texto = Gerar(18);
  EXPECT_TRUE(texto.contains("3 requisições de emissão de NFS-e foram geradas com sucesso")) << texto.toStdString();
  EXPECT_EQ(Arquivos(), (QStringList{"Requisicao_10_240320093015250.xml", "Requisicao_11_240320093015250.xml",
                                     "Requisicao_12_240320093015250.xml"}))
      << texto.toStdString();
  // The files take lots 10 to 12 although nothing is sent and no protocol row is written, as the
  // next two checks confirm.
  EXPECT_EQ(NumeroLote(), 12);
  EXPECT_TRUE(FFake->Pedidos().empty());
  EXPECT_TRUE(Protocolos().isEmpty());

  // value() returns an empty name when a file is missing, so the checks below fail with a message
  // where an index would go out of range.
  const QString a = Ler(Arquivos().value(0)), b = Ler(Arquivos().value(1)), c = Ler(Arquivos().value(2));
  EXPECT_TRUE(
      a.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?><InfRequisicao xmlns=\"urn:requisicao-teste\""
                   " xmlns:dsig=\"http://www.w3.org/2000/09/xmldsig#\"><Versao>2.0</Versao><TipoSistema>1"
                   "</TipoSistema><Identificacao>A_5</Identificacao><AEDF><AEDF>1234567</AEDF><TipoAedf>"
                   "NORMAL</TipoAedf></AEDF><DataEmissao>2024-03-20</DataEmissao><CFPS>9201</CFPS>"))
      << a.toStdString();
  EXPECT_TRUE(a.contains("<Aliquota>0.025</Aliquota>")) << a.toStdString();
  EXPECT_TRUE(a.contains("<BaseCalculo>1000.00</BaseCalculo>")) << a.toStdString();
  EXPECT_TRUE(a.contains("<CNPJ>11444777000161</CNPJ>"));
  EXPECT_TRUE(a.contains("<Telefone>4832220000</Telefone>"));
  // Nothing to add but its line break, and that stays.
  EXPECT_TRUE(a.contains("<DadosAdicionais>&#13;\n</DadosAdicionais>")) << a.toStdString();
  EXPECT_FALSE(a.contains("ComplementoEndereco")) << "an empty complement is pruned";
  // Untaxed: no base, the rate zero, the ISS kept at zero.
  EXPECT_TRUE(b.contains("<Aliquota>0</Aliquota>")) << b.toStdString();
  EXPECT_TRUE(b.contains("<BaseCalculo>0.00</BaseCalculo><ValorISSQN>0.00</ValorISSQN>")) << b.toStdString();
  EXPECT_TRUE(b.contains("<CPF>11144477735</CPF>")) << b.toStdString();
  EXPECT_FALSE(b.contains("{exc}"));
  // Two lines of one CNAE are one, quantities summed, the unit value averaged.
  EXPECT_EQ(c.count("<ItemServico>"), 1) << c.toStdString();
  // The merged line adds up quantities, 1 + 3 = 4, and totals, 1000 + 300 = 1300; the unit value
  // is 1300 / 4 = 325.
  EXPECT_TRUE(c.contains("<ValorUnitario>325.00</ValorUnitario><Quantidade>4</Quantidade><ValorTotal>1300.00"))
      << c.toStdString();
  // The text still names the value of the single line, which the merged figures no longer show.
  EXPECT_TRUE(c.contains("R$ 1000.00| ")) << c.toStdString();
  // The search is for the opening bracket plus the name, so it also catches a longer element name
  // with the same beginning.
  for (const char* nunca : {"Prestador", "CodigoVerificacao", "StatusRequisicao", "NomeMunicipio", "Pais"})
    EXPECT_FALSE(a.contains(QString("<") + nunca)) << nunca;
}

// One broken value at a time, each in a range of three invoices, and the sound ones must not be
// written either.
TEST_F(Requisicoes, AProblemAnywhereWritesNothing) {
  // A finding of an invoice is reported and the run ends saying so; a bad
  // AEDF ends it at once.
  const struct {
    const char* caso;
    const char* sql;
    const char* linha;
    // True where the checks go through the range and close with "Nenhuma requisição gerada.";
    // false for the AEDF, which ends the run before that line.
    bool nenhumaGerada = true;
  } casos[] = {
      {"sem CFPS", "UPDATE SERVICOCONTRATO SET CFPS = NULL WHERE CODIGOCLIENTE = 7",
       "O contrato com o cliente 7 não possui valor de CFPS especificado."},
      {"AEDF curta", "UPDATE CFGESCRITORIO SET AEDFESCRIT = '12345'",
       "O valor do campo \"AEDF\" da configuração de NFSe associada a Florianópolis-SC deve ter 6 ou 7 caracteres.",
       false},
      {"quantidade zero", "UPDATE SERVICONOTAITEM SET QTDADESERVNOTAITEM = 0 WHERE NUMERONS = 6",
       "informe uma quantidade maior que zero"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    SetUp();
    FConexao->ExecuteDirect(QString::fromLatin1(c.sql));
    const QString texto = Gerar(18);
    EXPECT_TRUE(texto.contains(QString::fromUtf8(c.linha))) << texto.toStdString();
    // Compared with the flag, so the closing line must be present in some cases and absent in the
    // other.
    EXPECT_EQ(texto.contains("Nenhuma requisição gerada."), c.nenhumaGerada) << texto.toStdString();
    EXPECT_TRUE(Arquivos().isEmpty()) << texto.toStdString();
    EXPECT_EQ(NumeroLote(), 9);
  }
  // The configuration's AEDF is taken as typed: its blanks count.
  SetUp();
  // With no AEDF on the office, the one in the configuration text is used.
  FConexao->ExecuteDirect("UPDATE CFGESCRITORIO SET AEDFESCRIT = NULL");
  // The line break in front puts the key on a line of its own. The value " 12345 " has five digits
  // and two blanks, 7 characters, and so passes the rule of 6 or 7 that the bare 12345 failed
  // above.
  FConexao->ExecuteDirect("UPDATE CFGNFSE SET CONFIGURACOES = CONFIGURACOES || ? ",
                          {QStringLiteral("\r\nAEDF= 12345 ")});
  const QString texto = Gerar(18, 5, 5);
  EXPECT_TRUE(Ler(Arquivos().value(0)).contains("<AEDF> 12345 </AEDF>")) << texto.toStdString();
}

// The request names the invoice by series and number, in ten characters at most.
TEST_F(Requisicoes, TheIdentificationIsSeriesAndNumberCutAtTen) {
  // The cut is made on the joined text: ABCD_1234567 has 12 characters and loses the last two,
  // leaving ABCD_12345. The short 1_123 stays whole.
  const struct {
    const char* serie;
    int numero;
    const char* identificacao;
  } casos[] = {{"1", 123, "1_123"}, {"ABCD", 1234567, "ABCD_12345"}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.identificacao);
    SetUp();
    // A new invoice for client 7, outside the 5 to 7 of the fixture, so the run below is limited
    // to this number and series.
    nota(c.serie, c.numero, 7, {{1, "1000.00", "Honorários contábeis", nullptr, "1", "171901|692060"}});
    FConexao->ExecuteDirect(
        "INSERT INTO SERVICONOTACOMPLEM (CODIGOESCRIT, SERIENS, NUMERONS, NATUREZAOPERACAO, OPTANTESIMPLESNACIONAL,"
        " INCENTIVADORCULTURAL) VALUES (1, ?, ?, 1, '0', '0')",
        {QString::fromLatin1(c.serie), c.numero});
    const QString texto = Gerar(18, c.numero, c.numero, QString::fromLatin1(c.serie));
    // Exactly one file is required before the list is indexed.
    ASSERT_EQ(Arquivos().size(), 1) << texto.toStdString();
    EXPECT_TRUE(Ler(Arquivos()[0]).contains(QStringLiteral("<Identificacao>%1</Identificacao>").arg(c.identificacao)))
        << Ler(Arquivos()[0]).toStdString();
  }
}

// MGM's request documents: an element takes its place when first touched.
TEST(MgmDocumentos, FirstTouchFixesTheOrderAndTheLogHidesThePassword) {
  zuli::nfse::mgm::TnNfseMGM e = zuli::nfse::mgm::NewNfseEnvio();
  e.Definir("ctr", "5");
  e.Definir("usuario", "usuario-mgm");
  e.Definir("pass", "s3nha-mgm");
  // Reading counts as touching: the value is empty, but the element now exists, which is why an
  // empty mail stands between pass and ssanexo in the text below.
  EXPECT_EQ(e.Valor("mail"), "");
  e.Definir("ssanexo", "III");
  e.Definir("cnpjn", "Ação & <Cia>");
  // A second write replaces the value and keeps the place, so ctr is still the first element, now
  // with 6.
  e.Definir("ctr", "6");
  EXPECT_EQ(e.Valor("ctr"), "6");
  // The password can still be read back from the object; only the text for the log has it blank.
  EXPECT_EQ(e.Valor("pass"), "s3nha-mgm");
  EXPECT_EQ(e.XmlParaLog(),
            "<EnvNfeRequest><ctr>6</ctr><usuario>usuario-mgm</usuario><pass></pass><mail></mail><ssanexo>III"
            "</ssanexo><cnpjn>Ação &amp; &lt;Cia&gt;</cnpjn></EnvNfeRequest>");
  // A name outside the parameters of this document throws. The same obs is accepted by the
  // cancellation document further down, so each kind has its own list.
  EXPECT_THROW(e.Definir("obs", "x"), Error);
  EXPECT_EQ(zuli::nfse::mgm::ParametrosEnvNfe().size(), 110);
  EXPECT_EQ(zuli::nfse::mgm::ParametrosEnvNfe().last(), "paisest");

  // The query is built in the same way under another root, and its password is blanked in the log
  // text too.
  zuli::nfse::mgm::TnNfseMGM c = zuli::nfse::mgm::NewNfseConsulta();
  c.Definir("tipo", "9");
  c.Definir("pass", "s3nha-mgm");
  EXPECT_EQ(c.XmlParaLog(), "<ConsultaNfeRequest><tipo>9</tipo><pass></pass></ConsultaNfeRequest>");
}

// MGM: the invoice's values as EnvNfe's string parameters, "ok" accepting it.
class Mgm : public NotaANota {
 protected:
  // Replaces the configuration written by the base class, so the order matters: the base must run
  // first.
  void SetUp() override {
    NotaANota::SetUp();
    // The password is stored enciphered, while the requests are expected to carry it in the clear,
    // so the program has to decipher it on the way.
    FConexao->ExecuteDirect(
        "UPDATE CFGNFSE SET CONFIGURACOES = ?, SENHA = ?",
        {QStringList{"URLEnvio=" + FFake->url("/mgm/envia"), "URLConsulta=" + FFake->url("/mgm/consulta"),
                     "URLCancelamento=" + FFake->url("/mgm/cancela"), "NamespaceServico=http://ns.mgm.teste",
                     "HostAcao=http://acao.mgm.teste", "usuario=usuario-mgm", "prf=11.222.333/0001-81"}
             .join("\r\n"),
         FieldCipher::current().encipher("s3nha-mgm")});
    // This code is expected in the item fields only when the invoice is marked as Simples
    // Nacional; otherwise the item's own code goes there.
    FConexao->ExecuteDirect("UPDATE CFGESCRITORIO SET CODIGOTRIBMUNICSIMPLESNACIONAL = '0107' WHERE CODIGOESCRIT = 1");
  }
  // A non-empty text is followed by a second item, "outro", so a reader taking anything but the
  // first okk is caught. An empty text gives a return element with no items at all.
  static std::string Okk(const std::string& texto) {
    return "<SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\"><SOAP-ENV:Body>"
           "<ns1:EnvNfeResponse xmlns:ns1=\"http://ns.mgm.teste/issqn/wservice/wsnfeenvia.php\"><return>" +
           (texto.empty() ? std::string() : "<item><okk>" + texto + "</okk></item><item><okk>outro</okk></item>") +
           "</return></ns1:EnvNfeResponse></SOAP-ENV:Body></SOAP-ENV:Envelope>";
  }
  // HostAcao from the configuration, then the service's path and the operation; the query and the
  // cancellation follow the same pattern.
  static constexpr const char* kAcao = "http://acao.mgm.teste/issqn/wservice/wsnfeenvia.php/EnvNfe";
  // Returns copies of the send requests alone, leaving out the queries that follow each accepted
  // invoice.
  static std::vector<FakeNfse::Pedido> Envios() {
    std::vector<FakeNfse::Pedido> r;
    for (const auto& p : FFake->Pedidos())
      if (p.caminho == "/mgm/envia") r.push_back(p);
    return r;
  }
  // The invoice (`ctr`) each ConsultaNfe asked for, in order.
  static QStringList Consultas() {
    QStringList r;
    for (const auto& p : FFake->Pedidos())
      if (p.caminho == "/mgm/consulta") {
        TnXMLDocument doc;
        // The requests are sent as ISO-8859-1, so the bytes are read as Latin-1; as UTF-8 the
        // accents would be damaged.
        doc.LoadFromXML(QString::fromLatin1(p.corpo.c_str()));
        // Matching on local-name() makes the search independent of the prefixes and namespaces
        // used in the envelope.
        r << TnXmlUtils::SelectNodes(doc.DocumentElement(), "//*[local-name()='ConsultaNfe']/*[local-name()='ctr']")
                 .value(0)
                 .Text();
      }
    return r;
  }
  // The values of the EnvNfe parts of a request, in order.
  static QList<QPair<QString, QString>> Partes(const FakeNfse::Pedido& p) {
    TnXMLDocument doc;
    doc.LoadFromXML(QString::fromLatin1(p.corpo.c_str()));
    // A list of pairs and not a map, because the order of the parts is itself checked.
    QList<QPair<QString, QString>> r;
    for (const XmlNode& n : TnXmlUtils::SelectNodes(doc.DocumentElement(), "//*[local-name()='EnvNfe']/*"))
      r << qMakePair(n.LocalName(), n.Text());
    return r;
  }
};

// The cases set how the answer is judged: letter case and a trailing line break are ignored, but
// "ok x" is a refusal, as is an empty answer.
TEST_F(Mgm, EachAcceptedInvoiceIsALotOfItsOwnAndTheFirstRefusalEnds) {
  // Each accepted invoice's lot is queried at once, for that invoice.
  const struct {
    // Besides the answers in order, a case holds the protocol rows, the last lot used, the number
    // of sends, a text of the output and the invoices queried.
    const char* caso;
    std::vector<std::string> respostas;
    QStringList protocolos;
    qint64 lote;
    size_t envios;
    const char* linha;
    QStringList consultas;
  } casos[] = {
      {"aceitas",
       {"ok", "OK", "ok\n"},
       {"10:5-5:10", "11:6-6:11", "12:7-7:12"},
       12,
       3,
       "foi recebido com sucesso",
       {"5", "6", "7"}},
      {"recusada", {"ok", "erro X"}, {"10:5-5:10"}, 10, 2, "erro X", {"5"}},
      {"ok com texto", {"ok", "ok x"}, {"10:5-5:10"}, 10, 2, "ok x", {"5"}},
      {"vazia", {"ok", ""}, {"10:5-5:10"}, 10, 2, "resposta vazia do serviço", {"5"}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    SetUp();
    for (const std::string& r : c.respostas) FFake->Responder("/mgm/envia", kAcao, Okk(r));
    const QString texto = Gerar(97);
    // This service gives no protocol of its own, so the lot number is expected in its place: lot
    // 10 has protocol 10.
    EXPECT_EQ(Protocolos(), c.protocolos) << texto.toStdString();
    EXPECT_EQ(NumeroLote(), c.lote);
    EXPECT_EQ(Envios().size(), c.envios) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QString::fromUtf8(c.linha))) << texto.toStdString();
    // A refused invoice must not be queried, so the list ends with the last accepted one.
    EXPECT_EQ(Consultas(), c.consultas) << texto.toStdString();
  }
  // On the wire: 110 string parts in their order, unwritten ones empty, the
  // Simples Nacional data never among them; the password sent, never logged.
  const auto pedidos = Envios();
  ASSERT_FALSE(pedidos.empty());
  const auto partes = Partes(pedidos[0]);
  // The size is asserted first because the positions below depend on it.
  ASSERT_EQ(partes.size(), 110);
  QStringList nomes;
  for (const auto& p : partes) nomes << p.first;
  // Compares names and order with the program's own list, so the positions used below match those
  // names.
  EXPECT_EQ(nomes, zuli::nfse::mgm::ParametrosEnvNfe());
  EXPECT_EQ(partes[1].second, "s3nha-mgm");
  EXPECT_EQ(partes[4].second, "5");
  EXPECT_EQ(partes[nomes.indexOf("f2n")].second, "");
  EXPECT_EQ(partes[nomes.indexOf("ret")].second, "NAO");
  EXPECT_EQ(partes[nomes.indexOf("item1")].second, "171901|692060");
  EXPECT_EQ(partes[nomes.indexOf("val1")].second, "1000.00");
  // The invoice has one item, but the fields of the second are sent all the same, empty.
  EXPECT_EQ(partes[nomes.indexOf("item2")].second, "");
  EXPECT_NE(pedidos[0].corpo.find("xsi:type=\"xsd:string\""), std::string::npos);
  EXPECT_NE(pedidos[0].tipo.find("ISO-8859-1"), std::string::npos) << pedidos[0].tipo;
  // Goes through whatever files the run left, so a log added under a new name is covered as well.
  for (const QString& log : QDir(FPasta.path()).entryList(QDir::Files)) {
    QFile f(FPasta.filePath(log));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_FALSE(f.readAll().contains("s3nha-mgm")) << log.toStdString();
  }
}

// A fault, a body that is no XML or a service that never answers on the
// second invoice ends the run as a refusal does, naming the answer's log.
TEST_F(Mgm, AFaultGarbageOrTimeOutOnTheSecondEndsTheRunNamingItsLog) {
  // Short limit for the case whose answer is held for 3000 ms; the guard below removes it again
  // however the test ends.
  Settings::current().setValue("HttpTempoLimiteMs", 500);
  const std::unique_ptr<void, void (*)(void*)> restaurar(
      this, [](void*) { Settings::current().remove("HttpTempoLimiteMs"); });
  const std::string falha =
      "<SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\"><SOAP-ENV:Body>"
      "<SOAP-ENV:Fault><faultcode>SOAP-ENV:Server</faultcode><faultstring>banco fora do ar</faultstring>"
      "</SOAP-ENV:Fault></SOAP-ENV:Body></SOAP-ENV:Envelope>";
  // The fault comes with HTTP 500, the broken text and the late answer with 200, so the status
  // alone does not tell a failed send.
  const struct {
    const char* caso;
    std::string corpo;
    int status;
    int atrasoMs;
  } casos[] = {
      {"falha SOAP", falha, 500, 0},
      {"sem XML", "<html>manutenção", 200, 0},
      {"tempo esgotado", Okk("ok"), 200, 3000},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    SetUp();
    FFake->Responder("/mgm/envia", kAcao, Okk("ok"));
    // Second in the queue, so it reaches invoice 6 after invoice 5 was accepted.
    FFake->Responder("/mgm/envia", kAcao, c.corpo, c.status, c.atrasoMs);
    const QString texto = Gerar(97);
    EXPECT_EQ(Protocolos(), QStringList{"10:5-5:10"}) << texto.toStdString();
    EXPECT_EQ(NumeroLote(), 10);
    // The failed send is not repeated and invoice 7 is not tried.
    EXPECT_EQ(Envios().size(), 2u) << texto.toStdString();
    // Only the beginning of the log's name is checked, with its full folder.
    EXPECT_TRUE(texto.contains("consulte o arquivo: " + FPasta.filePath("Envio_Lote_11"))) << texto.toStdString();
    // The failure must be reported as the outcome of the send, not as an exception that got
    // through to the output.
    EXPECT_FALSE(texto.contains("[Exceção]")) << texto.toStdString();
  }
}

// Unlike a refusal by the service, a finding of the program's own checks drops just that invoice
// and the run goes on. The later parts cover the limit of items, the Simples Nacional fields and
// faulty configurations.
TEST_F(Mgm, ChecksSkipAnInvoiceAndTheNextTakesItsLot) {
  // The second client without district: the third is recorded under 11.
  FConexao->ExecuteDirect("UPDATE CLIENTE SET BAIRROENDERCLIENTE = NULL WHERE CODIGOCLIENTE = 8");
  // One answer serves both accepted sends.
  FFake->Responder("/mgm/envia", kAcao, Okk("ok"));
  {
    const QString texto = Gerar(97);
    EXPECT_TRUE(texto.contains("Cliente 8 com BAIRRO incorreto :")) << texto.toStdString();
    // Invoice 6 takes no number, so lot 11 goes to invoice 7 and no gap is left.
    EXPECT_EQ(Protocolos(), (QStringList{"10:5-5:10", "11:7-7:11"})) << texto.toStdString();
    EXPECT_EQ(NumeroLote(), 11);
    EXPECT_EQ(Envios().size(), 2u);
    EXPECT_EQ(Consultas(), (QStringList{"5", "7"}));
  }

  // The second client without district, the third invoice with nine items.
  SetUp();
  FConexao->ExecuteDirect("UPDATE CLIENTE SET BAIRROENDERCLIENTE = NULL WHERE CODIGOCLIENTE = 8");
  // Adds items 2 to 9 to the one that is there, nine in total, one above the limit of 8.
  for (int seq = 2; seq <= 9; ++seq)
    FConexao->ExecuteDirect(
        "INSERT INTO SERVICONOTAITEM (CODIGOESCRIT, SERIENS, NUMERONS, SEQSERVNOTAITEM, CODIGOSERVICOESCRIT,"
        " QTDADESERVNOTAITEM, VALORUNITSERVNOTAITEM, VALORTOTALSERVNOTAITEM, CODIGOMUNICIPAL)"
        " VALUES (1, 'A', 7, ?, 1, 1, 10, 10, '171901|692060')",
        {seq});
  FFake->Responder("/mgm/envia", kAcao, Okk("ok"));
  const QString texto = Gerar(97);
  EXPECT_TRUE(texto.contains("Cliente 8 com BAIRRO incorreto :")) << texto.toStdString();
  EXPECT_TRUE(texto.contains("o serviço da prefeitura recebe no máximo 8")) << texto.toStdString();
  EXPECT_EQ(Protocolos(), QStringList{"10:5-5:10"});
  // Invoices 6 and 7 both fail their checks, so only invoice 5 reaches the service.
  EXPECT_EQ(Envios().size(), 1u);

  // A Simples Nacional invoice of two items: the office's code on each item,
  // the items' own codes, rates and values beside it.
  SetUp();
  // Marks the three invoices, but only invoice 5 is sent below.
  FConexao->ExecuteDirect("UPDATE SERVICONOTACOMPLEM SET OPTANTESIMPLESNACIONAL = '1'");
  FConexao->ExecuteDirect(
      "INSERT INTO SERVICONOTAITEM (CODIGOESCRIT, SERIENS, NUMERONS, SEQSERVNOTAITEM, CODIGOSERVICOESCRIT,"
      " QTDADESERVNOTAITEM, VALORUNITSERVNOTAITEM, VALORTOTALSERVNOTAITEM, CODIGOMUNICIPAL)"
      " VALUES (1, 'A', 5, 2, 1, 1, 250, 250, '0901')");
  FFake->Responder("/mgm/envia", kAcao, Okk("ok"));
  Gerar(97, 5, 5);
  ASSERT_EQ(Envios().size(), 1u);
  const auto partes = Partes(Envios()[0]);
  QMap<QString, QString> v;
  // Order was checked in an earlier test; here a map gives access by name.
  for (const auto& p : partes) v[p.first] = p.second;
  // Both item fields hold the office's 0107, and the items' own codes move to iteser1 and iteser2.
  EXPECT_EQ(v["item1"], "0107");
  EXPECT_EQ(v["item2"], "0107");
  EXPECT_EQ(v["iteser1"], "171901|692060");
  EXPECT_EQ(v["iteser2"], "0901");
  EXPECT_EQ(v["valser2"], "250.00");
  EXPECT_EQ(v["alqser1"], v["aliq1"]);
  // Only two items exist, so the third field stays empty.
  EXPECT_EQ(v["iteser3"], "");

  // Before anything is sent: an address over plain HTTP, no address, and no configuration at all.
  SetUp();
  // Changes the three addresses at once; the send address is the one that stops this run.
  FConexao->ExecuteDirect("UPDATE CFGNFSE SET CONFIGURACOES = REPLACE(CONFIGURACOES, 'https://', 'http://')");
  EXPECT_TRUE(Gerar(97).contains("deve começar por https://"));
  SetUp();
  // Removes just the address and leaves "URLEnvio=" behind: the key is there with no value.
  FConexao->ExecuteDirect("UPDATE CFGNFSE SET CONFIGURACOES = REPLACE(CONFIGURACOES, ?, '')",
                          {FFake->url("/mgm/envia")});
  {
    const QString texto = Gerar(97);
    EXPECT_TRUE(texto.contains("A chave \"URLEnvio\" não está preenchida")) << texto.toStdString();
    EXPECT_TRUE(Protocolos().isEmpty());
    EXPECT_TRUE(FFake->Pedidos().empty());
  }
  SetUp();
  FConexao->ExecuteDirect("UPDATE ESCRITORIO SET CODIGOCFGNFSE = NULL");
  EXPECT_TRUE(Gerar(97).contains("não possui configuração de NFS-e"));
  EXPECT_TRUE(FFake->Pedidos().empty());
}

// MGM's cancellation, found by its name: CancelaNfe's seven string parts in
// their order, the first `okk` answered; only over https, the password in no log.
TEST_F(Mgm, TheCancellationSendsItsSevenPartsAndAnswersTheFirstOkk) {
  namespace mgm = zuli::nfse::mgm;
  // The lookup returns a pointer to the factory, null when nothing is registered under the name,
  // so it is asserted before use.
  const auto* fabrica = nfse::RegistroNfse::Buscar<mgm::FabricaMGMCancela>(mgm::NomeClienteMGMCancela);
  ASSERT_NE(fabrica, nullptr);
  std::optional<TCfgNfse> cfg = TnUtilNFSE::PegarCfgNfsePorEscrit(1);
  ASSERT_TRUE(cfg);
  const std::string acao = "http://acao.mgm.teste/issqn/wservice/wsnfecancela.php/CancelaNfe";
  FFake->Responder("/mgm/cancela", acao, Okk("cancelada"));
  // The fields are set in an order unlike that of the wire, with obs first, and usr is left out;
  // the check further down expects the fixed order and an empty usr.
  mgm::TnNfseMGM pedido = mgm::NewNfseCancela();
  pedido.Definir("obs", "Emissão em duplicidade & <valor> errado");
  pedido.Definir("ctr", "5");
  pedido.Definir("usuario", cfg->ExtrairURLDaCfgNfse("usuario"));
  pedido.Definir("pass", cfg->senha());
  pedido.Definir("prf", cfg->ExtrairURLDaCfgNfse("prf"));
  pedido.Definir("tipo", "1");
  // The factory gets the base name of the logs and the folder, which needs its closing slash.
  const std::unique_ptr<mgm::TnWsdlServicoMGM> cliente =
      (*fabrica)(pedido, *cfg, QStringLiteral("Cancela_Nota_5"), FPasta.path() + "/");
  // The text passed is the one meant for the log, without the password; the request itself still
  // carries it.
  EXPECT_EQ(cliente->ChamarAndLog(pedido.XmlParaLog()), "cancelada");

  const auto pedidos = FFake->Pedidos();
  ASSERT_EQ(pedidos.size(), 1u);
  EXPECT_EQ(pedidos[0].acao, acao);
  EXPECT_NE(pedidos[0].tipo.find("ISO-8859-1"), std::string::npos) << pedidos[0].tipo;
  TnXMLDocument doc;
  doc.LoadFromXML(QString::fromLatin1(pedidos[0].corpo.c_str()));
  const XmlNode operacao = TnXmlUtils::SelectNodes(doc.DocumentElement(), "//*[local-name()='CancelaNfe']").value(0);
  ASSERT_FALSE(operacao.isNull()) << pedidos[0].corpo;
  // The namespace is NamespaceServico from the configuration plus the path of the cancellation
  // service.
  EXPECT_EQ(operacao.NamespaceURI(), "http://ns.mgm.teste/issqn/wservice/wsnfecancela.php");
  QList<QPair<QString, QString>> partes;
  for (const XmlNode& n : operacao.ChildElements()) partes << qMakePair(n.LocalName(), n.Text());
  EXPECT_EQ(partes, (QList<QPair<QString, QString>>{{"usuario", "usuario-mgm"},
                                                    {"pass", "s3nha-mgm"},
                                                    {"prf", "11.222.333/0001-81"},
                                                    {"usr", ""},
                                                    {"ctr", "5"},
                                                    {"tipo", "1"},
                                                    {"obs", "Emissão em duplicidade & <valor> errado"}}))
      << pedidos[0].corpo;
  EXPECT_NE(pedidos[0].corpo.find("xsi:type=\"xsd:string\""), std::string::npos);
  // Makes sure that a log was written, or the search for the password below could pass over an
  // empty folder.
  ASSERT_TRUE(QFile::exists(cliente->PegarNomeArqLogResponse()));
  for (const QString& log : QDir(FPasta.path()).entryList(QDir::Files)) {
    QFile f(FPasta.filePath(log));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_FALSE(f.readAll().contains("s3nha-mgm")) << log.toStdString();
  }

  // Over plain HTTP, or with no address, it is refused before anything is sent.
  for (const QString& endereco :
       {FFake->url("/mgm/cancela").replace(QStringLiteral("https://"), QStringLiteral("http://")), QString()}) {
    SCOPED_TRACE(endereco.toStdString());
    SetUp();
    // The key is part of the searched text, so only the cancellation address changes.
    FConexao->ExecuteDirect("UPDATE CFGNFSE SET CONFIGURACOES = REPLACE(CONFIGURACOES, ?, ?)",
                            {"URLCancelamento=" + FFake->url("/mgm/cancela"), "URLCancelamento=" + endereco});
    // Read again because the cfg in hand still holds the former address.
    cfg = TnUtilNFSE::PegarCfgNfsePorEscrit(1);
    ASSERT_TRUE(cfg);
    // The refusal comes when the client is created, before any call is made on it.
    EXPECT_THROW((*fabrica)(pedido, *cfg, QStringLiteral("Cancela_Nota_5"), FPasta.path() + "/"), Error);
    EXPECT_TRUE(FFake->Pedidos().empty());
  }
}

// A send of invoice 5 left without an answer: the run asks ConsultaNfe for
// that invoice before anything leaves. The page of its NFS-e marks it and
// ends the lot; any other answer cannot say the service never had it, so
// the run stops at the question, and EnvNfe is never called.
TEST_F(Mgm, ASendLeftWithoutAnAnswerIsAskedInvoiceByInvoice) {
  // The address splits at colons into "https", "//host" and "port/", so the third piece up to its
  // slash is the port.
  const std::string porta = FFake->url("").section(':', 2, 2).section('/', 0, 0).toStdString();
  // An empty nfse means that the invoice must remain unmarked and the pending record stay.
  const struct {
    const char* caso;
    std::string resposta;
    const char* linha;
    const char* nfse;
  } casos[] = {
      {"emitida", "www.localhost:" + porta + "/nota?id=1", "já havia recebido o lote RPS nº 10 e gerado 1 NFSe", "456"},
      {"sem endereço", "RPS nao encontrado", "a consulta da nota 5 não trouxe a NFS-e: RPS nao encontrado", ""},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    SetUp();
    FFake->Limpar();
    // The page's host has to be listed under HostsNfse; without that the address in the answer is
    // not followed.
    FConexao->ExecuteDirect("UPDATE CFGNFSE SET CONFIGURACOES = CONFIGURACOES || ?",
                            {QStringLiteral("\r\nHostsNfse=www.localhost")});
    // Leaves the trace of a send that got no answer: office 1, lot 10, series A, invoices 5 to 5.
    // The run below asks for the same invoice and lot and has to find it.
    zuli::rps::RegistrarEnvio({1, 10, QStringLiteral("A"), 5, 5, {}});
    FFake->Responder("/mgm/consulta", "http://acao.mgm.teste/issqn/wservice/wsnfeconsulta.php/ConsultaNfe",
                     Okk(c.resposta));
    // Set in both cases, but only the first answer gives an address leading to it.
    FFake->Responder(
        "/nota", "",
        "<p>Número da NFS-e: <span>456</span></p>\n<p>Número do Controle: <span>ABC-9</span></p>\n"
        "<p>Data de Emissão NFS-e: <span>05/03/2024</span></p>\n<p>Status da NFS-e: <span>Emitida</span></p>\n");
    SistemaNfse(97);
    const QString texto = zuli::test::GerarPelaFrente(FPasta.path() + "/", 5, 5, 10, QStringLiteral("A"));
    EXPECT_TRUE(texto.contains(QString::fromUtf8(c.linha))) << texto.toStdString();
    EXPECT_EQ(nDMSQLDataSet().PegarValorCampo("SERVICONOTACOMPLEM", "NFSENUMERO", "NUMERONS = 5").toString().trimmed(),
              QString::fromLatin1(c.nfse));
    // Neither outcome may send the invoice again, since the service might then issue it twice.
    EXPECT_TRUE(Envios().empty()) << texto.toStdString();
    // The record stays until the service has told.
    EXPECT_EQ(nDMSQLDataSet().PegarQtdRegistro("LOTERPSENVIO", "NUMEROLOTERPS", "CODIGOESCRIT = 1"), *c.nfse ? 0 : 1);
  }
}

// MGM's query: the page the service names, fetched from the provider's own
// host, marks the invoice; anything else leaves it as it was.
class MgmConsulta : public Mgm {
 protected:
  // Adds what a query needs: the host that pages may come from, and the protocol row of lot 10,
  // which says that the lot holds invoice 5 of series A.
  void SetUp() override {
    Mgm::SetUp();
    FConexao->ExecuteDirect("UPDATE CFGNFSE SET CONFIGURACOES = CONFIGURACOES || ?",
                            {QStringLiteral("\r\nHostsNfse=www.localhost")});
    FConexao->ExecuteDirect(
        "INSERT INTO LOTERPSPROTOCOLO (CODIGOESCRIT, NUMEROLOTERPS, PROTOCOLORECEB, DATAEMISSAO, STATUS,"
        " SERIERPSORIGINAL, NUMERONSINICIO, NUMERONSFIM) VALUES (1, 10, '10', '2024-03-10 10:00:00', '2', 'A', 5, 5)");
  }
  static std::string Porta() { return FFake->url("").section(':', 2, 2).section('/', 0, 0).toStdString(); }
  // Built with traps for the reader: a table cell with the label written as an entity and the
  // number 111, which must not be taken for 456, a bold tag around one value, and a status label
  // in capitals. Without comData the date line is missing.
  static std::string Pagina(const std::string& status, bool comData = true) {
    return "<html><body>\n<td><span class=\"r\">N&uacute;mero da NFS-e</span></td><td><span>111</span></td>\n"
           "<p>Número da NFS-e: <span>456</span></p>\n<p>Número do Controle: <b><span>ABC-9</span></b></p>\n" +
           std::string(comData ? "<p>Data de Emissão NFS-e: <span>05/03/2024</span></p>\n" : "") +
           "<p>STATUS DA NFS-E: <span>" + status + "</span></p>\n</body></html>\n";
  }
  QString Consultar() {
    SistemaNfse(97);
    return ConsultarLote(97, 10);
  }
  // Trimmed, so padding from the database does not count; an empty result stands for an unset
  // column.
  QString Coluna(const char* coluna) {
    return nDMSQLDataSet().PegarValorCampo("SERVICONOTACOMPLEM", coluna, "NUMERONS = 5").toString().trimmed();
  }
  static constexpr const char* kAcaoConsulta = "http://acao.mgm.teste/issqn/wservice/wsnfeconsulta.php/ConsultaNfe";
};

TEST_F(MgmConsulta, ThePageOfTheProvidersHostMarksTheInvoice) {
  FFake->Responder("/mgm/consulta", kAcaoConsulta, Okk("www.localhost:" + Porta() + "/nota?id=1"));
  FFake->Responder("/nota", "", Pagina("Emitida"));
  // A page a former query left is never read as this one's.
  const QString antiga = FPasta.filePath("Consulta_Lote_10_ResponseDownload.xml");
  {
    // A leftover file with number 999 under the name of the download; reading it in place of the
    // new page would give that number.
    QFile f(antiga);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("Número da NFS-e: <span>999</span>");
  }
  const QString texto = Consultar();
  EXPECT_TRUE(texto.contains("Série: A Número: 5 NFSe: 456")) << texto.toStdString();
  EXPECT_EQ(Coluna("NFSENUMERO"), "456");
  EXPECT_EQ(Coluna("NFSECODIGOVERIF"), "ABC-9");
  // The page's "Emitida" is stored as 1; the next test has "Cancelada" stored as 2.
  EXPECT_EQ(Coluna("NFSESTATUS"), "1");
  EXPECT_FALSE(Coluna("NFSEDATAEMISSAO").isEmpty());
  // The query sent the office's credentials and the protocol row's invoice.
  const auto pedidos = FFake->Pedidos();
  ASSERT_FALSE(pedidos.empty());
  // Searched for between the brackets of its element, so the clear password is the whole value.
  EXPECT_NE(pedidos[0].corpo.find(">s3nha-mgm<"), std::string::npos);
  EXPECT_NE(pedidos[0].corpo.find(">5</ctr>"), std::string::npos) << pedidos[0].corpo;
  EXPECT_NE(pedidos[0].corpo.find(">2</tipo>"), std::string::npos);
}

// Mixes cases where nothing may be marked with one that is a valid result: a cancelled NFS-e has a
// full page and is recorded with status 2.
TEST_F(MgmConsulta, AnythingButAFullPageLeavesTheInvoiceAsItWas) {
  const std::string casa = "www.localhost:" + Porta() + "/nota?id=1";
  // situacao is the status expected in the invoice's row afterwards, empty when it must stay
  // unset; status is the HTTP code of the page.
  const struct {
    const char* caso;
    std::string resposta, pagina;
    int status;
    const char* linha;
    const char* situacao;
  } casos[] = {
      {"sem data", casa, Pagina("Emitida", false), 200, "Erro ao fazer o download na RPS gerada", ""},
      {"outro servidor", "www.exemplo.invalid/nota?id=1", Pagina("Emitida"), 200, "HostsNfse", ""},
      {"404", casa, "nada", 404, "Erro ao fazer o download na RPS gerada", ""},
      {"sem endereço", "RPS nao encontrado", "", 200, "Inconsistência na geração da RPS. RPS nao encontrado", ""},
      {"cancelada", casa, Pagina("Cancelada"), 200, "NFSe: 456", "2"},
      {"outra situação", casa, Pagina("Suspensa"), 200, "não é conhecida", ""},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    SetUp();
    // Clears the column first, so that an empty value afterwards means that the query did not
    // write it.
    FConexao->ExecuteDirect("UPDATE SERVICONOTACOMPLEM SET NFSESTATUS = NULL");
    FFake->Responder("/mgm/consulta", kAcaoConsulta, Okk(c.resposta));
    // The case without an address has no page, so no answer is set for it.
    if (!c.pagina.empty()) FFake->Responder("/nota", "", c.pagina, c.status);
    const QString texto = Consultar();
    EXPECT_TRUE(texto.contains(QString::fromUtf8(c.linha))) << texto.toStdString();
    EXPECT_EQ(Coluna("NFSESTATUS"), QString::fromLatin1(c.situacao)) << texto.toStdString();
    // The unknown status is left out here: for that case only the status column is checked, not
    // the number.
    if (*c.situacao == 0 && QByteArray(c.caso) != "outra situação") {
      EXPECT_TRUE(Coluna("NFSENUMERO").isEmpty());
    }
  }
}

}  // namespace
