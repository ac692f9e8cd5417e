/*
 * Prepares an office in the test database whose configuration points at a loopback fake, and
 * supplies the SOAP answers that fake can give. The fixture's SetUp rewrites clients, invoices and
 * the single configuration row, so a case starts from known data. Gerar and Consultar first switch
 * the municipality to the system under test and then run the batch or the query. Cases read the
 * outcome back from the folder, from the protocol table and from the bodies the fake received, and
 * compare it with golden files or with the values listed here.
 */
#pragma once
// The providers' test office on the ABRASF 1.00 chain: three invoices (a CPF
// taker, a withheld ISS, a name that needs escaping) and two that stay out of
// the batch (no items, no complement), a loopback HTTPS fake with the test
// certificate, the canned answers of the ABRASF 1.00 services, goldens
// without signatures and both signature verifiers. A test that includes it
// links PkgConfig::HTTPLIB and OpenSSL and sees finance/nfse/core/generation/tests.
#include <platform/clock.h>
#include <platform/settings.h>
#include <platform/xmldsig.h>

#include <QRegularExpression>

#include "ZuliNFSeFactory.h"
#include "ZuliServicosConsulta.h"
#include "golden.h"
#include "nfse_fake.h"
#include "rps_servico_fixture.h"

namespace zuli::provedores_teste {

using namespace platform;
namespace nfse = zuli::nfse;
using platform::test::FakeNfse;

inline const char* kGinfes = "http://www.ginfes.com.br";
inline const QString kNs1 = QStringLiteral("http://www.abrasf.org.br/ABRASF/arquivos/nfse.xsd");
inline const QString kNs2 = QStringLiteral("http://www.abrasf.org.br/nfse.xsd");
inline const char* kSenha = "segredo-123";

// Clients another library brings: doubles that post the text as
// handed to them, the action named after the log.
class ClienteDuble : public TWsdlServico {
 public:
  explicit ClienteDuble(const nfse::ConfigServicoWsdl& c) : TWsdlServico(c.url, c.descricao, c.pastaLog) {}
  QString Chamar(const QString& xml) override {
    // The action is the log's name without its trailing number: "Envio_1" posts as "Envio". The
    // replacement works on a copy, because remove changes the string it is called on and
    // FDescricao must keep its number.
    return Postar(xml, QString(FDescricao).remove(QRegularExpression(QStringLiteral("_\\d+$"))), SoapVersion::Soap11);
  }
};

using zuli::test::Relogio;

// A short limit for the calls of one case, so that a slow fake is a time-out.
struct TempoLimite {
  // With ativo false neither the constructor nor the destructor touches the setting, so a
  // parameterised case can declare the object unconditionally.
  explicit TempoLimite(bool ativo) : FAtivo(ativo) {
    if (FAtivo) Settings::current().setValue("HttpTempoLimiteMs", 300);
  }
  // Removes the key instead of putting an earlier value back, so a limit set before this object
  // would not survive it.
  ~TempoLimite() {
    if (FAtivo) Settings::current().remove("HttpTempoLimiteMs");
  }
  // A copy would remove the setting in its own destructor while the first object still counted on
  // it.
  TempoLimite(const TempoLimite&) = delete;
  TempoLimite& operator=(const TempoLimite&) = delete;
  bool FAtivo;
};

inline std::string Esc(const std::string& s) { return QString::fromStdString(s).toHtmlEscaped().toStdString(); }

// Read as XML, the protocol is "12&3<", the same text ProtocoloDoLote stores by default. Where Esc
// wraps the whole document, its "&amp;" goes out as "&amp;amp;" and must be unescaped twice.
inline const std::string kAceito =
    "<EnviarLoteRpsResposta><NumeroLote>7</NumeroLote><DataRecebimento>2024-03-10T10:00:00</DataRecebimento>"
    "<Protocolo>12&amp;3&lt;</Protocolo></EnviarLoteRpsResposta>";
// Two messages in one refusal, the second with an empty Correcao, so that a reader which stops at
// the first or needs a correction text is noticed.
inline const std::string kRecusado =
    "<EnviarLoteRpsResposta><ListaMensagemRetorno><MensagemRetorno><Codigo>E10</Codigo><Mensagem>RPS ja informado"
    "</Mensagem><Correcao>Troque</Correcao></MensagemRetorno><MensagemRetorno><Codigo>E20</Codigo><Mensagem>CNPJ"
    " invalido</Mensagem><Correcao/></MensagemRetorno></ListaMensagemRetorno></EnviarLoteRpsResposta>";
// Neither accepted nor refused: the message list is empty and there is no Protocolo.
inline const std::string kSemProtocolo =
    "<EnviarLoteRpsResposta><NumeroLote>7</NumeroLote><ListaMensagemRetorno/></EnviarLoteRpsResposta>";
// The number is written unchecked, so a case can also send a status the program does not know.
inline std::string Situacao(int s) {
  return "<ConsultarSituacaoLoteRpsResposta><NumeroLote>7</NumeroLote><Situacao>" + std::to_string(s) +
         "</Situacao></ConsultarSituacaoLoteRpsResposta>";
}
// The NFS-e number is 500 plus the RPS number, so the two cannot be confused: RPS 2 gives 502 and
// code CV502. Series A is the one SetUp gives the invoices.
inline std::string Nfse(int rps) {
  const std::string n = std::to_string(500 + rps), r = std::to_string(rps);
  return "<CompNfse><Nfse><InfNfse><Numero>" + n + "</Numero><CodigoVerificacao>CV" + n +
         "</CodigoVerificacao><DataEmissao>2024-03-10T09:00:00</DataEmissao><IdentificacaoRps><Numero>" + r +
         "</Numero><Serie>A</Serie><Tipo>1</Tipo></IdentificacaoRps></InfNfse></Nfse></CompNfse>";
}
// Answers for RPS 1 to 3, numbered 501 to 503: the invoices that SetUp makes complete enough to
// enter the batch.
inline const std::string kLote =
    "<ConsultarLoteRpsResposta><ListaNfse>" + Nfse(1) + Nfse(2) + Nfse(3) + "</ListaNfse></ConsultarLoteRpsResposta>";
inline const std::string kFalha =
    "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body><soap:Fault>"
    "<faultcode>soap:Server</faultcode><faultstring>Servico fora do ar</faultstring></soap:Fault></soap:Body>"
    "</soap:Envelope>";

// Aracaju answers the document as the escaped text of <operação>Result.
inline std::string RespostaAracaju(const char* operacao, const std::string& doc) {
  const std::string op(operacao);
  return "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body><" + op +
         "Response xmlns=\"http://tempuri.org/\"><" + op + "Result>" + Esc(doc) + "</" + op + "Result></" + op +
         "Response></s:Body></s:Envelope>";
}
inline std::string AcaoAracaju(const char* operacao) {
  return std::string("http://tempuri.org/INfseServices/") + operacao;
}

inline const char* kSisServico = "http://www.sistema.com.br/Sistema.Ws.Nfse";
inline const char* kSisDados = "http://www.sistema.com.br/Nfse/arquivos/nfse_3.xsd";
inline std::string AcaoSimplIss(const char* operacao) { return std::string(kSisServico) + "/INfseService/" + operacao; }
// SimplISS answers in its service namespace, the document in the schema's.
inline std::string RespostaSimplIss(const char* operacao, const std::string& corpo) {
  // Here corpo is inserted as child elements, not as escaped text as in RespostaAracaju, so it
  // must be well-formed XML in itself.
  const std::string op(operacao);
  return "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body><" + op + "Response xmlns=\"" +
         kSisServico + "\"><" + op + "Result>" + corpo + "</" + op + "Result></" + op +
         "Response></s:Body></s:Envelope>";
}

// The ABRASF 1.00 batch of this office as the layout gives it: batch 7 of
// the office's CNPJ with three RPS, the first to the CNPJ client, the second
// to the CPF taker with 50.00 of ISS withheld, all served in Florianopolis
// (IBGE 4205407); `ns`, the root's namespace.
inline std::vector<platform::test::ValorXml> ValoresAbrasf1(const QString& ns, int lote = 7) {
  // The count of three proves that the two incomplete invoices stayed out, though Gerar asks for 1
  // to 5. IssRetido is 1 for the withheld tax and 2 otherwise; the 50.00 withheld on RPS 2 is 5 %
  // of 1000.00.
  return {
      {"namespace-uri(/*)", ns},
      {"LoteRps/NumeroLote", QString::number(lote)},
      {"LoteRps/Cnpj", "11222333000181"},
      {"LoteRps/InscricaoMunicipal", "12345"},
      {"LoteRps/QuantidadeRps", "3"},
      {"count(//*[local-name()='InfRps'])", "3"},
      {"InfRps[1]/IdentificacaoRps/Numero", "1"},
      {"InfRps[3]/IdentificacaoRps/Numero", "3"},
      {"InfRps[1]/Servico/Valores/ValorServicos", "1000.00"},
      {"InfRps[1]/Servico/Valores/IssRetido", "2"},
      {"InfRps[2]/Servico/Valores/IssRetido", "1"},
      {"InfRps[2]/Servico/Valores/ValorIssRetido", "50.00"},
      {"InfRps[1]/Servico/CodigoMunicipio", "4205407"},
      {"InfRps[1]/Prestador/Cnpj", "11222333000181"},
      {"InfRps[1]/Tomador/IdentificacaoTomador/CpfCnpj/Cnpj", "11444777000161"},
      {"InfRps[2]/Tomador/IdentificacaoTomador/CpfCnpj/Cpf", "11144477735"},
      {"InfRps[2]/Tomador/RazaoSocial", "JOSE DA SILVA"},
      {"InfRps[2]/Tomador/Endereco/CodigoMunicipio", "4205407"},
  };
}

class EscritorioProvedores : public zuli::test::BaseRpsServico {
 protected:
  static void SetUpTestSuite() {
    BaseRpsServico::SetUpTestSuite();
    // Supplies clients 8 and 9, which SetUp changes below and to which invoices 2 and 3 are
    // issued.
    NovosClientes({8105, 8105});
  }
  void SetUp() override {
    BaseRpsServico::SetUp();
    // The counter holds the last lot used, so with 6 the next one is 7, the default lot of Gerar
    // and Arquivo.
    FConexao->ExecuteDirect("UPDATE CFGESCRITORIO SET ALIQUOTAISSPADRAO = 0, NUMEROLOTE = 6 WHERE CODIGOESCRIT = 1");
    FConexao->ExecuteDirect("UPDATE ESTAB SET INSCRMUNIC = '12345'");
    FConexao->ExecuteDirect(
        "UPDATE CLIENTE SET EMAILCLIENTE = 'contas@cliente.com.br', NUMEROFONECLIENTE = '32220000',"
        " SIGLAESTADO = 'SC', CODIGOMUNIC = 8105, NUMENDERCLIENTE = 100, CODIGOPESSOA = NULL, BAIRROENDERCLIENTE = "
        "'CENTRO',"
        " INSCRESTAD = '25.123.456-7'");
    // Must follow the UPDATE above, which has no WHERE and gives common data to all clients; this
    // one then makes client 8 a person with a CPF.
    FConexao->ExecuteDirect(
        "UPDATE CLIENTE SET TIPOINSCR = 1, INSCRFEDERAL = '111.444.777-35', RAZAOSOCIALCLIENTE ="
        " 'JOSE DA SILVA' WHERE CODIGOCLIENTE = 8");
    // The accents, the ampersand and the angle brackets show whether the name is encoded and
    // escaped properly in the document.
    FConexao->ExecuteDirect("UPDATE CLIENTE SET RAZAOSOCIALCLIENTE = ? WHERE CODIGOCLIENTE = 9",
                            {QStringLiteral("Ação & <Cia> Ltda")});
    // The office lets go of its configuration before the rows are deleted and is linked to the new
    // one after the INSERT, so it never points at a missing row.
    FConexao->ExecuteDirect("UPDATE ESCRITORIO SET CODIGOCFGNFSE = NULL");
    FConexao->ExecuteDirect("DELETE FROM CFGNFSE");
    FConexao->ExecuteDirect(
        "INSERT INTO CFGNFSE (CODIGOCFGNFSE, DESCRICAO, TIPOAMBIENTE, SENHA, CONFIGURACOES) VALUES (1, 'Teste', '2',"
        " ?, ?)",
        {QString::fromLatin1(kSenha),
         QStringList{"URLEnvio=" + FFake->url("/envio"), "URLConsulta=" + FFake->url("/consulta"),
                     QString("NamespaceSchema=") + kGinfes, "Login=11222333000181", "Url=" + FFake->url("/curitiba")}
             .join("\r\n")});
    FConexao->ExecuteDirect("UPDATE ESCRITORIO SET CODIGOCFGNFSE = 1 WHERE CODIGOESCRIT = 1");
    for (int n : {1, 2, 3}) {
      // Client 6 + n: invoices 1, 2 and 3 go to clients 7, 8 and 9.
      nota("A", n, 6 + n, {{1, "1000.00", "Honorários contábeis", nullptr, "1", "17.19"}});
      Complemento(n);
    }
    // Out of the batch, each with the base's line: no items, no complement.
    nota("A", 4, 7, {});
    Complemento(4);
    nota("A", 5, 7, {{1, "1000.00", nullptr, nullptr, "1", "17.19"}});
    // All invoices first get 25 of ISS, 2.5 % of 1000. The next UPDATE then moves invoice 2 to
    // withheld tax, 50 being 5 % of 1000; in the reverse order this one would overwrite part of
    // it.
    FConexao->ExecuteDirect("UPDATE SERVICONOTA SET ALIQISS = 2.5, VALORISS = 25, BASEISS = 1000");
    FConexao->ExecuteDirect(
        "UPDATE SERVICONOTA SET ALIQISS = 0, VALORISS = 0, ALIQISSRETIDO = 5, VALORISSRETIDO = 50,"
        " BASEISSRETIDO = 1000 WHERE NUMERONS = 2");
  }
  void Complemento(int n) {
    FConexao->ExecuteDirect(
        "INSERT INTO SERVICONOTACOMPLEM (CODIGOESCRIT, SERIENS, NUMERONS, NATUREZAOPERACAO, OPTANTESIMPLESNACIONAL,"
        " INCENTIVADORCULTURAL, CODIGOTRIBMUNICSERVICO, CODIGOCNAESERVICO) VALUES (1, 'A', ?, 51, '0', '0',"
        " '01.234.567-8', '6920601')",
        {n});
  }
  // Asks for the whole range 1 to 5, so a run also has to leave out invoices 4 and 5.
  QString Gerar(int sistema, int lote = 7) {
    SistemaNfse(sistema);
    return GerarLote(sistema, 1, 5, lote);
  }
  QString Consultar(int sistema) {
    SistemaNfse(sistema);
    return ConsultarLote(sistema);
  }
  // Gives an empty text when the file cannot be opened, so a batch that was never written shows up
  // in the comparison and not as an error here.
  QString Arquivo(int lote = 7) {
    QFile f(FPasta.filePath(QString("Lote_RPS_%1.xml").arg(lote)));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
  }
  QString Log(const QString& nome) { return TnUtilNFSE::PegarConteudoArquivo(FPasta.filePath(nome)); }
  QString ProtocoloGravado() {
    return nDMSQLDataSet().PegarValorCampo("LOTERPSPROTOCOLO", "PROTOCOLORECEB", "NUMEROLOTERPS = 7").toString();
  }
  // Records lot 7 as if invoices 1 to 3 had been sent and received, so that Consultar can be
  // tested without a preceding Gerar.
  void ProtocoloDoLote(const QString& protocolo = QStringLiteral("12&3<")) {
    FConexao->ExecuteDirect(
        "INSERT INTO LOTERPSPROTOCOLO (CODIGOESCRIT, NUMEROLOTERPS, PROTOCOLORECEB, DATAEMISSAO, STATUS,"
        " SERIERPSORIGINAL, NUMERONSINICIO, NUMERONSFIM) VALUES (1, 7, ?, '2024-03-10 10:00:00', '2', 'A', 1, 3)",
        {protocolo});
  }
  static QStringList Corpos() {
    QStringList r;
    for (const auto& p : FFake->Pedidos()) r << QString::fromStdString(p.corpo);
    return r;
  }
  // Signatures are left out of the comparison, so a golden match says nothing about them and they
  // need a check of their own.
  static ::testing::AssertionResult Dourado(const QString& nome, const QString& obtido) {
    return platform::test::XmlIgualAoGolden(nome, obtido, platform::test::Assinaturas::Ignorar);
  }
  // Must be declared before guarda, which takes a reference to it: members are built in this order
  // and destroyed in reverse, so the clock outlives its guard.
  Relogio relogio;
  ClockGuard guarda{relogio};
};

}  // namespace zuli::provedores_teste
