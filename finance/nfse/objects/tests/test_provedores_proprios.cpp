// The providers with documents of their own (Memory, RLZ, EddyData, SIGISS)
// against a loopback HTTPS fake on the test database: each document against
// its golden file, what reaches the peer, the answers each one reads, and
// the failures of the service, one family over the four.
#include <platform/clock.h>
#include <platform/crypto.h>
#include <platform/dataset.h>
#include <platform/files.h>
#include <platform/settings.h>
#include <platform/xml.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

#include "ZuliJsonEddyData.h"
#include "ZuliNFSeFactory.h"
#include "ZuliNfseSIGISS.h"
#include "conjunto_teste.h"
#include "golden.h"
#include "mutacao.h"
#include "nfse_fake.h"
#include "test_database.h"

using namespace platform;
using namespace zuli::nfse;
using namespace zuli::nfse::kit;
using platform::test::FakeNfse;

namespace {

using zuli::objetos_teste::Conjunto;
using zuli::objetos_teste::Linha;

Linha Rps(int numero) {
  return Linha{{"NumeroLote", 17},
               {"IdentificacaoRpsNumero", numero},
               {"IdentificacaoRpsSerie", " A "},
               {"IdentificacaoRpsTipo", "1"},
               {"DataEmissao", QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9))},
               {"NaturezaOperacao", "1"},
               {"OptanteSimplesNacional", 1},
               {"Status", 1},
               {"ServicoValorServicos", "1234.5"},
               {"ServicoValorIss", "61.725"},
               {"ServicoValorInss", "10"},
               {"ServicoValorPis", "2.999"},
               {"ServicoAliqPis", "0.125"},
               {"ServicoAliqCofins", "-1.5"},
               {"ServicoBaseCalculo", "1234.5"},
               {"ServicoAliquota", "5"},
               {"ServicoValorLiquidoNfse", "1224.5"},
               {"ServicoItemListaServico", "08.02"},
               {"ServicoCodigoTributacaoMunicipio", "0802-1"},
               {"ServicoCodigoCnae", "6920601"},
               {"ServicoDiscriminacao", "Honorários contábeis"},
               {"ServicoCodigoMunicipio", "3550308"},
               {"ServicoCodigoPais", "1058"},
               {"ValorTotalTributacaoFederal", "12.345"},
               {"PrestadorCnpj", "11222333000181"},
               {"PrestadorInscricaoMunicipal", "012345"},
               {"PrestadorInscricaoEstadual", "999888"},
               {"PrestadorCodigoRAIS", "7107"},
               {"PrestadorCodigoMunicipio", "3550308"},
               {"PrestadorCEP", "01001-000"},
               {"PrestadorUF", "SP"},
               {"TomadorInscrFederalTipo", 2},
               {"TomadorInscrFederal", "11.444.777/0001-61"},
               {"TomadorRazaoSocial", "Ação & Cia"},
               {"TomadorEndereco", "Rua São João"},
               {"TomadorEnderecoNumero", "10"},
               {"TomadorEnderecoBairro", "Centro"},
               {"TomadorEnderecoCodigoMunicipio", "3550308"},
               {"TomadorEnderecoNomeMunic", "São Paulo"},
               {"TomadorEnderecoUf", "SP"},
               {"TomadorEnderecoCep", "01002-000"},
               {"TomadorInscricaoMunicipal", "0.123-4"},
               {"TomadorContatoDDD", "11"},
               {"TomadorContatoTelefone", "5555-0000"},
               {"TomadorEmail", "cliente@exemplo.com.br"}};
}

QList<Linha> DoisItens() {
  const auto item = [](const char* codigo, const char* valor) {
    return Linha{{"ItemListaServico", codigo},
                 {"Descricao", "Consultoria"},
                 {"DescricaoServico", "Contabilidade"},
                 {"Quantidade", "2"},
                 {"ValorUnitario", valor},
                 {"ValorInss", "10"},
                 {"AliqIss", "5"},
                 {"ValorISs", ""}};
  };
  return {item("08.02", "12.5"), item("17.19", "0.125")};
}

std::string Esc(const std::string& s) { return QString::fromStdString(s).toHtmlEscaped().toStdString(); }
std::string EmReturn(const std::string& doc) {
  return "<SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\"><SOAP-ENV:Body><ns1:R "
         "xmlns:ns1=\"urn:r\"><return xsi:type=\"xsd:string\" "
         "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">" +
         Esc(doc) + "</return></ns1:R></SOAP-ENV:Body></SOAP-ENV:Envelope>";
}
const std::string kFalha =
    "<SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\"><SOAP-ENV:Body><SOAP-ENV:Fault>"
    "<faultcode>Server</faultcode><faultstring>Falhou</faultstring></SOAP-ENV:Fault></SOAP-ENV:Body>"
    "</SOAP-ENV:Envelope>";

const std::string kAcaoMemory = "urn:loterpswsdl#tm_lote_rps_service.";
const std::string kAcaoRlz = "urn:server.issqn#gravaNotaXML";

class Proprios : public platform::test::BancoTeste {
 protected:
  static void SetUpTestSuite() {
    const auto& p = nfse_teste::pki();
    Settings::current().setValue("HttpCAArquivo", p.caPem());
    FFake = new FakeNfse;
    Settings::current().setValue("NfseSigissUrlBase", FFake->url("/sig"));
    Settings::current().sync();
    platform::test::AbrirBancoTeste(true);
    auto& c = nDMConexao();
    if (c.PrimeiraLinha("SELECT 1 FROM ESCRITORIO WHERE CODIGOESCRIT = 1")) return;
    c.ExecuteDirect("INSERT INTO EMPRESA (CODIGOEMPRESA, NOMEEMPRESA) VALUES (1, 'EMPRESA')");
    c.ExecuteDirect(
        "INSERT INTO ESTAB (CODIGOEMPRESA, CODIGOESTAB, NOMEESTAB, BAIRROENDERESTAB, CEPENDERESTAB, EMAIL, "
        "ENDERECOESTAB, NUMENDERESTAB, SIGLAESTADO) VALUES (1, 1, 'ESCRITORIO TESTE', 'Centro', '01001-000', "
        "'escritorio@exemplo.com.br', 'Rua Um', 100, 'SP')");
    c.ExecuteDirect(
        "INSERT INTO ESCRITORIO (CODIGOESCRIT, NOMEESCRIT, CODIGOEMPRESA, CODIGOESTAB) VALUES (1, 'X', 1, 1)");
    c.ExecuteDirect("INSERT INTO ESTADO (SIGLAESTADO, NOMEESTADO) VALUES ('SP', 'SAO PAULO')");
    c.ExecuteDirect(
        "INSERT INTO MUNICIPIO (SIGLAESTADO, CODIGOMUNIC, CODIGOMUNICIPIO, NOMEMUNIC) VALUES ('SP', 7107, 7107, "
        "'SAO PAULO')");
    c.ExecuteDirect("UPDATE ESTAB SET CODIGOMUNIC = 7107");
  }
  static void TearDownTestSuite() {
    delete FFake;
    FFake = nullptr;
  }
  void SetUp() override {
    BancoTeste::SetUp();
    Sistema(0);
    FFake->Limpar();
    FCfg.configuracoes = QStringList{"Url=" + FFake->url("/ws") + "?wsdl", "hashValidador=" + kHash, "Chave=" + kChave,
                                     "token=" + kToken}
                             .join("\r\n");
    FCfg.FSenhaCifrada = FieldCipher::current().encipher(kSenha);
  }
  static inline const QString kHash = "hv-S3GRED0", kChave = "CH-S3GRED0", kToken = "TK-S3GRED0", kSenha = "SN-S3GRED0";

  // The system of the office's municipality.
  static void Sistema(int codigo) { nDMConexao().ExecuteDirect("UPDATE MUNICIPIO SET SISTEMANFSE = ?", {codigo}); }

  template <class Fabrica>
  static auto Criar(const QString& nome) {
    const Fabrica* f = RegistroNfse::Buscar<Fabrica>(nome);
    EXPECT_TRUE(f) << nome.toStdString();
    return (*f)();
  }
  static LinhaSistemaNfse Classes(int s) { return TnNfseFactory::Linha(static_cast<TnSistemaNFSe>(s)); }

  TnGeradorLoteRequest Pedido(QList<Linha> linhas, QList<Linha> itens = DoisItens()) {
    FRps = Conjunto(TnMapperRps::Colunas(), linhas);
    FItens = Conjunto(TnMapperItensNota::Colunas(), itens);
    TnGeradorLoteRequest req;
    req.CodigoEscrit = 1;
    req.CdsRps = FRps.get();
    req.CdsItensNota = FItens.get();
    req.CfgNfse = &FCfg;
    req.PathArquivo = FPasta.path();
    return req;
  }
  TnGeradorLoteResponse Gerar(int sistema, QList<Linha> linhas, QList<Linha> itens = DoisItens()) {
    return Criar<FabricaGeradorLote>(Classes(sistema).gerador.nome)->Exec(Pedido(linhas, itens));
  }
  TnTransmitidorLoteResponse Transmitir(int sistema, const QString& lote) {
    TnTransmitidorLoteRequest req;
    req.Lote = lote;
    req.NumeroLote = 17;
    req.NumeroNsInicial = req.NumeroNsFinal = 14;
    req.Serie = "A";
    req.CfgNfse = &FCfg;
    req.PastaLog = FPasta.path();
    req.QtdeRPSGerados = 1;
    return Criar<FabricaTransmitidorLote>(Classes(sistema).gerador.transmissor)->Exec(req);
  }
  TnConsultadorNfseResponse Consultar(int sistema) {
    TnConsultadorNfseRequest req;
    req.CodigoEscrit = 1;
    req.CfgNfse = &FCfg;
    req.NumeroLoteRPS = 17;
    req.NumeroNSInicio = req.NumeroNSFim = 14;
    req.Protocolo = "P-17";
    req.SerieRPSOriginal = "A";
    req.CnpjEscrit = "11222333000181";
    req.InscrMunicEscrit = "012345";
    req.CodigoRAISEscrit = "7107";
    req.PastaLogs = FPasta.path();
    return Criar<FabricaConsultadorNfse>(Classes(sistema).consulta.nome)->Exec(req);
  }
  TnCanceladorNfseResponse Cancelar(int sistema, const QString& verificacao = "ABC|08.02") {
    TnCanceladorNfseRequest req;
    req.CodigoEscrit = 1;
    req.CfgNfse = &FCfg;
    req.CnpjEscrit = "11222333000181";
    req.InscrMunicipalEscrit = "012345";
    req.CodigoMunicipioNota = req.CodigoMunicipioEscrit = "3550308";
    req.NfseResumo.NfseNumero = "14";
    req.NfseResumo.CodigoVerif = verificacao;
    req.PastaLogs = FPasta.path();
    return Criar<FabricaCanceladorNfse>(Classes(sistema).cancelador.nome)->Exec(req);
  }
  static std::vector<FakeNfse::Pedido> Pedidos() { return FFake->Pedidos(); }
  static ::testing::AssertionResult Dourado(const QString& nome, const QString& obtido, bool xml) {
    return xml ? test::XmlIgualAoGolden(nome, obtido) : test::BytesIgualAoGolden(nome, obtido.toUtf8());
  }
  // No configured secret in any file the run wrote.
  void SemSegredosNosArquivos() const {
    QStringList pastas{FPasta.path(), Nutil::PegarDirTemp()};
    for (const QString& pasta : pastas)
      for (QDirIterator it(pasta, QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
        QFile f(it.next());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray texto = f.readAll();
        for (const QString& s : {kHash, kChave, kToken, kSenha})
          EXPECT_FALSE(texto.contains(s.toUtf8())) << f.fileName().toStdString() << " " << s.toStdString();
      }
  }

  static inline FakeNfse* FFake = nullptr;
  TCfgNfse FCfg;
  QTemporaryDir FPasta;
  std::unique_ptr<Dataset> FRps, FItens;
};

// ---- Memory ----------------------------------------------------------------------

TEST_F(Proprios, MemoryLoteEnvioEPorta) {
  Linha cpf = Rps(15);
  cpf["TomadorInscrFederalTipo"] = 1;
  cpf["ServicoCodigoTributacaoMunicipio"] = "X";
  cpf["ServicoItemListaServico"] = "17.19";
  const TnGeradorLoteResponse lote = Gerar(102, {Rps(14), cpf});
  EXPECT_TRUE(Dourado("memory_lote.xml", lote.LoteGerado, true));
  // Memory's batch from its layout: the service-list code in the taxation
  // code's place, no series, the taker's document as the row holds it.
  EXPECT_TRUE(test::XmlTemValores(lote.LoteGerado,
                                  {{"LoteRps/@Id", "999999"},
                                   {"LoteRps/NumeroLote", "17"},
                                   {"LoteRps/Cnpj", "11222333000181"},
                                   {"LoteRps/InscricaoMunicipal", "012345"},
                                   {"LoteRps/QuantidadeRps", "2"},
                                   {"InfRps[1]/@Id", "14"},
                                   {"InfRps[2]/IdentificacaoRps/Numero", "15"},
                                   {"InfRps[1]/IdentificacaoRps/Serie", ""},
                                   {"InfRps[1]/DataEmissao", "2024-03-05T14:07:09"},
                                   {"InfRps[1]/Servico/Valores/ValorDeducoes", "0.00"},
                                   {"InfRps[1]/Servico/Valores/Aliquota", "5.00"},
                                   {"InfRps[1]/Servico/CodigoTributacaoMunicipio", "08.02"},
                                   {"InfRps[2]/Servico/CodigoTributacaoMunicipio", "17.19"},
                                   {"count(//*[local-name()='ItemListaServico'])", "0"},
                                   {"InfRps[1]/Servico/CodigoMunicipio", "3550308"},
                                   {"InfRps[1]/Tomador/IdentificacaoTomador/CpfCnpj/Cnpj", "11.444.777/0001-61"},
                                   {"InfRps[2]/Tomador/IdentificacaoTomador/CpfCnpj/Cpf", "11.444.777/0001-61"}}));
  EXPECT_TRUE(lote.LoteGerado.contains("<LoteRps codMunicipio=\"7107\" versao=\"1\" Id=\"999999\">"));
  EXPECT_TRUE(Dourado("memory_lote_vazio.xml", Gerar(102, {}).LoteGerado, true));

  FFake->Responder("/ws", kAcaoMemory + "importarLoteRPS",
                   EmReturn("<retorno><erro><![CDATA[O código de tributação no município do serviço não se refere ao "
                            "cadastrado no sistema: RPS id \"15\"]]></erro><protocolo>P-9</protocolo></retorno>"));
  const TnTransmitidorLoteResponse envio = Transmitir(102, lote.LoteGerado);
  ASSERT_EQ(envio.Erros.size(), 1);
  EXPECT_TRUE(envio.Erros[0].endsWith("\" Código de tributação utilizado para o RPS 15: 17.19"))
      << envio.Erros[0].toStdString();
  EXPECT_EQ(envio.Protocolo, "P-9");
  const auto p = Pedidos();
  ASSERT_EQ(p.size(), 1u);
  EXPECT_EQ(p[0].caminho, "/ws");  // "?wsdl" is not the endpoint
  EXPECT_EQ(p[0].tipo, "text/xml; charset=ISO-8859-1");
  const QString corpo = QString::fromLatin1(p[0].corpo);
  EXPECT_TRUE(corpo.startsWith("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>"));
  EXPECT_TRUE(corpo.contains("<ns1:tm_lote_rps_service.importarLoteRPS xmlns:ns1=\"urn:loterpswsdl\""));
  for (const char* parte : {"xml", "codMunicipio", "cnpjPrestador", "hashValidador"})
    EXPECT_TRUE(corpo.contains(QString("<%1 xsi:type=\"xsd:string\">").arg(parte))) << parte;
  EXPECT_TRUE(corpo.contains("<codMunicipio xsi:type=\"xsd:string\">7107</codMunicipio>"));
  EXPECT_TRUE(corpo.contains("<hashValidador xsi:type=\"xsd:string\">" + kHash + "</hashValidador>"));
  SemSegredosNosArquivos();

  FCfg.configuracoes = "hashValidador=" + kHash;
  EXPECT_THROW(Transmitir(102, lote.LoteGerado), Error);  // no built-in host
  EXPECT_EQ(Pedidos().size(), 1u);
}

TEST_F(Proprios, MemoryConsultaECancelamento) {
  const auto nota = [](const char* n, const char* rps) {
    return std::string("<nota><xml><![CDATA[") +
           Esc(std::string("<Nfse><Numero>") + n + "</Numero><NumeroRps>" + rps + "</NumeroRps><CodigoVerificacao>CV" +
               n +
               "</CodigoVerificacao><DataEmissao>06/03/2024 10:00:00"
               "</DataEmissao></Nfse>") +
           "]]></xml></nota>";
  };
  const QLocale antes;
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  FFake->Responder("/ws", kAcaoMemory + "consultarLoteRPS",
                   EmReturn("<retorno>" + nota("501", "14") + nota("502", "15") + "<nota/></retorno>"));
  const TnConsultadorNfseResponse c = Consultar(102);
  QLocale::setDefault(antes);
  ASSERT_EQ(c.NfseGeradas.size(), 2);
  EXPECT_EQ(c.NfseGeradas[1].NfseNumero, "502");
  EXPECT_EQ(c.NfseGeradas[1].NumeroNS, 15);
  EXPECT_EQ(c.NfseGeradas[1].SerieNS, "A");
  EXPECT_EQ(c.NfseGeradas[0].DataEmissao.date(), QDate(2024, 3, 6));

  const std::string semNotas = "<erro>Não há notas geradas para o lote de protocolo P-17</erro>";
  FFake->Limpar();
  // The service writes ISO-8859-1, as its declaration says.
  const std::string naFila =
      "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>" +
      EmReturn("<retorno>" + semNotas + "<situacao>O lote está na fila de processamento</situacao></retorno>");
  FFake->Responder("/ws", kAcaoMemory + "consultarLoteRPS", QString::fromStdString(naFila).toLatin1().toStdString());
  EXPECT_EQ(Consultar(102).Erros, QStringList{Vdconsts::text("ZuliSNfseMemoryNaFila")});
  FFake->Limpar();
  FFake->Responder("/ws", kAcaoMemory + "consultarLoteRPS", EmReturn("<retorno>" + semNotas + "</retorno>"));
  EXPECT_EQ(Consultar(102).Erros, QStringList{"Não há notas geradas para o lote de protocolo P-17"});

  struct {
    std::string resposta;
    bool sucesso, solicitacao;
  } const casos[] = {
      {"<retorno><confirmacao>  </confirmacao></retorno>", false, false},
      {"<retorno><confirmacao>ok</confirmacao><erro>Nota paga</erro></retorno>", false, false},
      {"<retorno><confirmacao>O pedido de cancelamento foi enviado e requer aprovação do fiscal da prefeitura"
       "</confirmacao></retorno>",
       true, true},
  };
  for (const auto& caso : casos) {
    FFake->Limpar();
    FFake->Responder("/ws", kAcaoMemory + "cancelarNFSE", EmReturn(caso.resposta));
    const TnCanceladorNfseResponse r = Cancelar(102);
    EXPECT_EQ(r.Sucesso, caso.sucesso) << caso.resposta;
    EXPECT_EQ(r.SomenteSolicitacao, caso.solicitacao);
    EXPECT_EQ(r.DataCancelamento.isValid(), caso.sucesso);
  }
}

// ---- RLZ ---------------------------------------------------------------------------

TEST_F(Proprios, RlzNotaEEnvio) {
  const TnGeradorLoteResponse lote = Gerar(134, {Rps(14)});
  EXPECT_TRUE(Dourado("rlz_nota.xml", lote.LoteGerado, true));
  // From the layout: a bare "nota"; the key of the office's own configuration
  // (which has none); digits-only fields cleaned, text fields as given; the
  // due date is the issue date; numbers in their own decimals.
  EXPECT_TRUE(test::XmlTemValores(lote.LoteGerado, {{"local-name(/*)", "nota"},
                                                    {"namespace-uri(/*)", ""},
                                                    {"nota/cpfcnpj", "11222333000181"},
                                                    {"nota/inscricao", "012345"},
                                                    {"nota/chave", ""},
                                                    {"nota/cep", "01001000"},
                                                    {"nota/data", "2024-03-05"},
                                                    {"nota/vencimento", "2024-03-05"},
                                                    {"nota/serie", "A"},
                                                    {"nota/pis", "3.00"},
                                                    {"nota/optante", "Sim"},
                                                    {"nota/aliquota", "5.0000"},
                                                    {"count(//*[local-name()='servico'])", "2"},
                                                    {"servico[1]/quantidade", "2.0"},
                                                    {"servico[1]/codigoservico", "0802"},
                                                    {"servico[2]/codigoservico", "1719"},
                                                    {"servico[2]/valor", "0.13"},
                                                    {"servico[2]/inss", "10.0000"},
                                                    {"tomador/cpfcnpj", "11.444.777/0001-61"},
                                                    {"tomador/inscricao", "01234"},
                                                    {"tomador/cep", "01002000"},
                                                    {"tomador/cidade", "São Paulo"},
                                                    {"tomador/nome", "Ação & Cia"}}));
  EXPECT_TRUE(lote.LoteGerado.contains("<chave/>"));
  EXPECT_TRUE(Gerar(134, {Rps(14)}, {}).LoteGerado.contains("<servicos/>"));

  struct {
    std::string interno;
    QStringList erros;
    QString numero;
  } const casos[] = {
      {"<retorno><numero>123</numero></retorno>", {}, "123"},
      {"<retorno><numero/><mensagem>Nota recusada</mensagem></retorno>", {"Nota recusada"}, ""},
      {"<retorno/>", {"Erro desconhecido"}, ""},
  };
  for (const auto& caso : casos) {
    FFake->Limpar();
    FFake->Responder("/ws", kAcaoRlz, EmReturn(caso.interno));
    const TnTransmitidorLoteResponse r = Transmitir(134, lote.LoteGerado);
    EXPECT_EQ(r.Erros, caso.erros);
    ASSERT_EQ(r.NfseGeradas.size(), caso.numero.isEmpty() ? 0 : 1);
    if (!caso.numero.isEmpty()) {
      EXPECT_EQ(r.NfseGeradas[0].NfseNumero, caso.numero);
      EXPECT_EQ(r.NfseGeradas[0].NumeroNS, 14);
      EXPECT_EQ(r.NfseGeradas[0].SerieNS, "A");
      EXPECT_LE(qAbs(r.NfseGeradas[0].DataEmissao.secsTo(Nutil::Now())), 60);
    }
  }
  const QString corpo = QString::fromStdString(Pedidos()[0].corpo);
  EXPECT_EQ(corpo.count("<?xml"), 1);
  EXPECT_TRUE(
      corpo.contains("<params xsi:type=\"xsd:string\"><![CDATA[<?xml version=\"1.0\" encoding=\"UTF-8\"?><nota>"));
  EXPECT_TRUE(corpo.contains("<chave>" + kChave + "</chave>"));
  SemSegredosNosArquivos();
}

// ---- EddyData ------------------------------------------------------------------------

TEST(EddyDataJson, FormatosSobLocalidadeBrasileira) {
  const QLocale antes;
  QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
  const struct {
    Decimal valor;
    const char* texto;
  } casos[] = {{0, "0"},
               {Decimal::fromString("12.5"), "12.5"},
               {Decimal::fromString("2.999"), "3"},
               {Dividir(1, 3), "0.33"},
               {Decimal::fromString("0.125"), "0.13"},  // halves away from zero
               {Decimal::fromString("-1.5"), "-1.5"},
               {Decimal::fromString("1234.50"), "1234.5"}};
  for (const auto& c : casos) EXPECT_EQ(TnJsonEddyDataUtils::FormatarMoeda(c.valor), c.texto);
  TnJsonEddyData j;
  j.SetString("a", "abcde", 3)
      .SetString("b", "abcde", 0)
      .SetData("c", QDateTime(QDate(2024, 3, 5), QTime(23, 59)))
      .SetCEP("d", "01001-000")
      .SetInscrFederal("e", "11.222.333/0001-81");
  EXPECT_EQ(
      j.GetJsonStr(),
      "{\"a\":\"abc\",\"b\":\"abcde\",\"c\":\"2024-03-05 00:00:00\",\"d\":\"01001000\",\"e\":\"11.222.333/0001-81\"}");
  QLocale::setDefault(antes);
}

TEST_F(Proprios, EddyDataEnvioECancelamento) {
  const TnGeradorLoteResponse lote = Gerar(154, {Rps(14)});
  EXPECT_EQ(lote.ExtensaoArquivo, "txt");
  EXPECT_TRUE(Dourado("eddydata_lote.json", lote.LoteGerado, false));
  EXPECT_EQ(TnUtilJson::Parse(lote.LoteGerado).size(), 54u);
  Linha n4 = Rps(14);
  n4["NaturezaOperacao"] = "4";
  const TnGeradorLoteResponse invalida = Gerar(154, {n4});
  EXPECT_EQ(invalida.Erros, QStringList{"Natureza da Operação informada no complemento do RPS é inválida"});
  EXPECT_TRUE(invalida.LoteGerado.isEmpty());

  FFake->Responder("/ws", "", "aviso antes{\"success\":true,\"message\":\"Cod.Verificacao: ABC: - emitida\"}");
  const TnTransmitidorLoteResponse ok = Transmitir(154, lote.LoteGerado);
  ASSERT_EQ(ok.NfseGeradas.size(), 1);
  EXPECT_EQ(ok.NfseGeradas[0].CodigoVerif, "ABC|08.02");
  EXPECT_EQ(ok.NfseGeradas[0].NfseNumero, "14");
  EXPECT_TRUE(ok.Conteudo.startsWith("Url: " + FFake->url("/ws") + "?wsdl\r\n\r\n{"));
  const auto p = Pedidos();
  ASSERT_EQ(p.size(), 1u);
  EXPECT_EQ(p[0].tipo, "application/json; charset=utf-8");
  EXPECT_TRUE(QString::fromStdString(p[0].corpo).startsWith("{\"token\":\"" + kToken + "\",\"tomador_nome\""));

  FFake->Limpar();
  FFake->Responder("/ws", "", "{\"success\":false,\"message\":\"ERRO .\",\"dados\":{\"cep\":\"inválido\",\"n\":3}}");
  EXPECT_EQ(Transmitir(154, lote.LoteGerado).Erros, (QStringList{"cep: inválido", "n: 3"}));

  FFake->Limpar();
  EXPECT_EQ(Cancelar(154, "ABC").Erros, QStringList{Vdconsts::text("ZuliSNfseEddyDataSemServico")});
  EXPECT_TRUE(Pedidos().empty());
  FFake->Responder("/ws", "", "recusado");
  const TnCanceladorNfseResponse invalido = Cancelar(154);
  EXPECT_FALSE(invalido.Sucesso);
  EXPECT_EQ(invalido.Erros, QStringList{Vdconsts::text("ZuliSNfseEddyDataCancelamentoInvalido")});
  EXPECT_EQ(
      QString::fromStdString(Pedidos()[0].corpo),
      "{\"token\":\"" + kToken + "\",\"rps_numero\":\"14\",\"codigo_atividade\":\"08.02\",\"estado_documento\":\"C\"}");
  const QString log = Nutilarquivo::LerArquivo(FPasta.filePath("Cancelamento_Nfse_14_envio.txt"));
  EXPECT_TRUE(log.contains("Resposta: {\"token\":\"\",\"rps_numero\":\"14\"")) << log.toStdString();
  FFake->Limpar();
  FFake->Responder("/ws", "", "{\"success\":false,\"message\":\"ERRO .\"}");
  EXPECT_EQ(Cancelar(154).Erros, QStringList{"Não existe NFS-e nº 14"});
  FFake->Limpar();
  FFake->Responder("/ws", "", "{\"success\":true}");
  const TnCanceladorNfseResponse cancelado = Cancelar(154);
  EXPECT_TRUE(cancelado.Sucesso && cancelado.DataCancelamento.isValid());
  SemSegredosNosArquivos();
}

// ---- SIGISS --------------------------------------------------------------------------

TEST_F(Proprios, SigissDocumentosDe40E160) {
  nDMConexao().ExecuteDirect("DELETE FROM LOTERPSPROTOCOLO");
  nDMConexao().ExecuteDirect("DELETE FROM SERVICONOTACOMPLEM");
  const TnGeradorLoteRequest req = Pedido({Rps(14), Rps(15), Rps(16)});
  req.CdsRps->first();
  EXPECT_TRUE(Dourado("sigiss_40.json", sigiss::SemSegredos(sigiss::Emissao(req, false, 17)), false));
  EXPECT_TRUE(Dourado("sigiss_160.json", sigiss::SemSegredos(sigiss::Emissao(req, true, 17)), false));
  TnGeradorLoteRequest cancelar = req;
  cancelar.Cancelamento = 1;
  const QString doc = TnUtilJson::Escrever(sigiss::Emissao(cancelar, true, 17));
  EXPECT_TRUE(doc.contains("\"protocolo\":null,\"tipoCancelamento\":1,\"numeroNota\":\"\"")) << doc.toStdString();
  EXPECT_TRUE(doc.contains("\"CodigoART\":null,\"CodigoObra\":0"));
  EXPECT_TRUE(doc.contains("\"valorServico\":1234.5"));
  EXPECT_TRUE(doc.contains("\"senha\":\"" + kSenha + "\""));  // the API asks it in the body, never in a file
  // Each RPS takes its own first item from the batch's items.
  QList<Linha> itens = DoisItens();
  itens[0]["NumeroNs"] = 14;
  itens[1]["NumeroNs"] = 15;
  const TnGeradorLoteRequest doLote = Pedido({Rps(14), Rps(15)}, itens);
  doLote.CdsRps->first();
  doLote.CdsRps->next();
  EXPECT_EQ(sigiss::Emissao(doLote, false, 18)["notas"][0]["servicos"][0]["itemListaServico"], "17.19");

  TnCanceladorNfseRequest c;
  c.CfgNfse = &FCfg;
  c.CnpjEscrit = "11222333000181";
  c.CodigoMunicipioEscrit = "3550308";
  c.NfseResumo.NfseNumero = "501";
  EXPECT_TRUE(TnUtilJson::Escrever(sigiss::Cancelamento(c))
                  .startsWith("{\"motivoCancelamento\":\"Cancelamento\",\"numeroNota\":\"501\","
                              "\"usuario\":\"11222333000181\""));
}

std::string Aceito(const char* protocolo, const char* nota) {
  return std::string("{\"success\":true,\"data\":{\"rps\":[{\"protocolo\":") + protocolo + ",\"numeroNota\":" + nota +
         ",\"numeroLote\":\"17\"}],\"mensagens\":[{\"mensagem\":\"m\",\"correcao\":\"c\"}]}}";
}

TEST_F(Proprios, SigissEnviaGravaEConsulta) {
  auto& con = nDMConexao();
  con.ExecuteDirect("DELETE FROM LOTERPSPROTOCOLO");
  con.ExecuteDirect("DELETE FROM SERVICONOTACOMPLEM");
  for (int n : {14, 15, 16})
    con.ExecuteDirect("INSERT INTO SERVICONOTACOMPLEM (CODIGOESCRIT, SERIENS, NUMERONS) VALUES (1, ' A ', ?)", {n});
  Linha semEmail = Rps(15);
  semEmail["TomadorEmail"] = "";
  FFake->Responder("/sig/api/v1/conta/acesso", "", "{\"data\":\"tk-1\"}");
  FFake->Responder("/sig/api/v1/nfse/emitir", "", Aceito("[\"O'Brien-1\"]", "\"701\""));
  FFake->Responder("/sig/api/v1/nfse/emitir", "", Aceito("\"P-3\"", "\"703\""));
  const TnGeradorLoteResponse r = Gerar(40, {Rps(14), semEmail, Rps(16)});
  ASSERT_EQ(r.Erros.size(), 1) << r.Erros.join('|').toStdString();
  EXPECT_TRUE(r.Erros[0].startsWith("É obrigatório informar o e-mail do cliente: Ação & Cia."));
  EXPECT_EQ(r.Avisos.size(), 4);
  int envios = 0;
  for (const auto& p : Pedidos())
    if (p.caminho == "/sig/api/v1/nfse/emitir") {
      ++envios;
      EXPECT_EQ(p.autorizacao, "Bearer tk-1");
    }
  EXPECT_EQ(envios, 2);
  EXPECT_EQ(Pedidos().size(), 4u);  // a token before every send
  const auto lotes =
      con.ExecuteQueryView("SELECT NUMEROLOTERPS, PROTOCOLORECEB, STATUS FROM LOTERPSPROTOCOLO ORDER BY NUMEROLOTERPS");
  ASSERT_EQ(lotes->recordCount(), 2);
  lotes->first();
  EXPECT_EQ(lotes->field("NUMEROLOTERPS").asInteger(), 17);
  EXPECT_EQ(lotes->field("PROTOCOLORECEB").asString(), "O'Brien-1");
  lotes->next();
  EXPECT_EQ(lotes->field("NUMEROLOTERPS").asInteger(), 19);
  EXPECT_EQ(con.PrimeiraLinha("SELECT NFSENUMERO FROM SERVICONOTACOMPLEM WHERE NUMERONS = 16")->value(0).toInt(), 703);

  // A number that is not one: neither row written, the run reports it.
  FFake->Limpar();
  FFake->Responder("/sig/api/v1/conta/acesso", "", "{\"data\":\"tk-1\"}");
  FFake->Responder("/sig/api/v1/nfse/emitir", "", Aceito("\"P-9\"", "\"7x\""));
  Linha outro = Rps(14);
  outro["NumeroLote"] = 30;
  EXPECT_EQ(Gerar(40, {outro}).Erros.size(), 1);
  EXPECT_FALSE(con.PrimeiraLinha("SELECT 1 FROM LOTERPSPROTOCOLO WHERE NUMEROLOTERPS = 30"));
  // An update the database refuses (the number is wider than its column) takes the protocol row with it.
  FFake->Limpar();
  FFake->Responder("/sig/api/v1/conta/acesso", "", "{\"data\":\"tk-1\"}");
  FFake->Responder("/sig/api/v1/nfse/emitir", "", Aceito("\"P-10\"", "\"12345678901234567\""));
  EXPECT_EQ(Gerar(40, {outro}).Erros.size(), 1);
  EXPECT_FALSE(con.PrimeiraLinha("SELECT 1 FROM LOTERPSPROTOCOLO WHERE NUMEROLOTERPS = 30"));

  // "protocolo" null: not accepted, the messages reported.
  FFake->Limpar();
  FFake->Responder("/sig/api/v1/conta/acesso", "", "{\"data\":\"tk-1\"}");
  FFake->Responder("/sig/api/v1/nfse/emitir", "", Aceito("null", "null"));
  const TnGeradorLoteResponse nulo = Gerar(40, {outro});
  ASSERT_EQ(nulo.Erros.size(), 1);
  EXPECT_TRUE(nulo.Erros[0].startsWith("Já informado. "));
  EXPECT_TRUE(nulo.Avisos.isEmpty());

  // A token answer that is not JSON: nothing goes out unauthenticated.
  FFake->Limpar();
  FFake->Responder("/sig/api/v1/conta/acesso", "", "<html>erro</html>");
  const TnGeradorLoteResponse semToken = Gerar(40, {outro});
  ASSERT_EQ(semToken.Erros.size(), 1);
  EXPECT_TRUE(semToken.Erros[0].startsWith("O serviço de NFS-e não deu o token de acesso"));
  EXPECT_EQ(Pedidos().size(), 1u);

  // The query: "cancelado" true is status 2.
  FFake->Limpar();
  FFake->Responder("/sig/api/v1/conta/acesso", "", "{\"data\":\"tk-1\"}");
  FFake->Responder("/sig/api/v1/nfse/consultar", "",
                   "{\"success\":true,\"data\":{\"rps\":[{\"numeroNota\":\"701\",\"codigoVerificador\":\"CV1\","
                   "\"cancelado\":true,\"linkNfse\":\"https://x/1\",\"xmlResposta\":\"PGE+\"}]}}");
  const TnConsultadorNfseResponse c = Consultar(40);
  ASSERT_EQ(c.NfseGeradas.size(), 1) << c.Erros.join('|').toStdString();
  EXPECT_EQ(c.NfseGeradas[0].Status, "2");
  EXPECT_EQ(c.NfseGeradas[0].NfseNumero, "701");

  // The cancellation: "numeroNota" null is the first message; success only asks.
  FFake->Limpar();
  FFake->Responder("/sig/api/v1/conta/acesso", "", "{\"data\":\"tk-1\"}");
  FFake->Responder("/sig/api/v1/nfse/cancelar", "", Aceito("\"P\"", "null"));
  FFake->Responder("/sig/api/v1/nfse/cancelar", "", Aceito("\"P\"", "\"701\""));
  EXPECT_EQ(Cancelar(40).Erros, QStringList{"m"});
  const TnCanceladorNfseResponse ok = Cancelar(40);
  EXPECT_TRUE(ok.Sucesso && ok.SomenteSolicitacao);
  SemSegredosNosArquivos();
}

TEST_F(Proprios, Sigiss160AvisaDecodificaEGravaONumero) {
  auto& con = nDMConexao();
  con.ExecuteDirect("DELETE FROM LOTERPSPROTOCOLO");
  con.ExecuteDirect("DELETE FROM SERVICONOTACOMPLEM");
  for (int n : {14, 15, 16})
    con.ExecuteDirect("INSERT INTO SERVICONOTACOMPLEM (CODIGOESCRIT, SERIENS, NUMERONS) VALUES (1, 'A', ?)", {n});
  Sistema(160);
  const auto rps = [](int n) {
    Linha l = Rps(n);
    l["IdentificacaoRpsSerie"] = "A";
    return l;
  };
  const std::string xml = QByteArray("<CompNfse><nNFSe>9001</nNFSe></CompNfse>").toBase64().toStdString();
  FFake->Responder("/sig/api/v1/conta/acesso", "", "{\"data\":\"tk-1\"}");
  FFake->Responder(
      "/sig/api/v1/nfse/emitir", "",
      "{\"success\":true,\"data\":{\"rps\":[{\"protocolo\":\"P-1\",\"numeroNota\":\"701\",\"xmlResposta\":\"" + xml +
          "\"}]}}");
  FFake->Responder("/sig/api/v1/nfse/emitir", "",
                   "{\"success\":true,\"data\":{\"rps\":[{\"protocolo\":null,\"xmlRequisicao\":\"" + xml +
                       "\"}],\"mensagens\":[{\"mensagem\":\"m\",\"correcao\":\"Informe o CEP\"}]}}");
  FFake->Responder("/sig/api/v1/nfse/emitir", "", "indisponível", 503);
  const TnGeradorLoteResponse r = Gerar(160, {rps(14), rps(15), rps(16)});
  // The accepted one a notice with its answer's file; the refused one its correction; the failure with both.
  ASSERT_EQ(r.Avisos.size(), 3) << r.Avisos.join('|').toStdString();
  EXPECT_TRUE(r.Avisos[2].startsWith("XML Resposta: "));
  EXPECT_EQ(Nutilarquivo::LerArquivo(r.Avisos[2].mid(14)), "<CompNfse><nNFSe>9001</nNFSe></CompNfse>");
  ASSERT_EQ(r.Erros.size(), 3) << r.Erros.join('|').toStdString();
  EXPECT_EQ(r.Erros[0], "Informe o CEP");
  EXPECT_TRUE(r.Erros[1].startsWith("XML Requisição: "));
  EXPECT_TRUE(r.Erros[2].contains("RPS_16_response.json"));
  EXPECT_TRUE(QFile::exists(FPasta.filePath("RPS_14_JsonEnvio.json")));
  EXPECT_TRUE(con.PrimeiraLinha("SELECT 1 FROM LOTERPSPROTOCOLO WHERE NUMEROLOTERPS = 17 AND PROTOCOLORECEB = 'P-1'"));

  FFake->Limpar();
  FFake->Responder("/sig/api/v1/conta/acesso", "", "{\"data\":\"tk-1\"}");
  FFake->Responder("/sig/api/v1/nfse/consultar", "",
                   "{\"success\":true,\"data\":{\"rps\":[{\"numeroNota\":\"701\",\"numeroLote\":\"17\","
                   "\"cancelado\":false,\"xmlResposta\":\"" +
                       xml + "\"}]}}");
  const TnConsultadorNfseResponse c = Consultar(160);
  ASSERT_EQ(c.NfseGeradas.size(), 1) << c.Erros.join('|').toStdString();
  EXPECT_EQ(c.NfseGeradas[0].NfseNumero, "9001");
  EXPECT_EQ(c.NfseGeradas[0].Status, "1");
  EXPECT_EQ(con.PrimeiraLinha("SELECT NFSENUMERO FROM SERVICONOTACOMPLEM WHERE NUMERONS = 14")->value(0).toInt(), 9001);
  const QString consulta = Nutilarquivo::LerArquivo(FPasta.filePath("RPS_14_JsonConsulta.json"));
  EXPECT_TRUE(consulta.contains("\"senha\":\"\"")) << consulta.toStdString();

  // Cancelling through the generator: the reply record, and the refusal's reply kept in the run's folder.
  FFake->Limpar();
  FFake->Responder("/sig/api/v1/conta/acesso", "", "{\"data\":\"tk-1\"}");
  FFake->Responder("/sig/api/v1/nfse/cancelar", "",
                   "{\"success\":true,\"data\":{\"rps\":[{\"protocolo\":\"C-1\",\"numeroLote\":\"17\"}]}}");
  FFake->Responder("/sig/api/v1/nfse/cancelar", "",
                   "{\"success\":true,\"data\":{\"rps\":[{\"protocolo\":null}],\"mensagens\":[{\"correcao\":"
                   "\"Nota ja cancelada\"}]}}");
  TnGeradorLoteRequest cancelar = Pedido({rps(14)});
  cancelar.Cancelamento = 1;
  const auto gerador = Criar<FabricaGeradorLote>("TnGeradorLoteSIGISS");
  const TnGeradorLoteResponse aceito = gerador->Exec(cancelar);
  EXPECT_TRUE(aceito.RetornoCancelamento.sucesso);
  EXPECT_EQ(aceito.RetornoCancelamento.protocolo, "C-1");
  EXPECT_EQ(aceito.RetornoCancelamento.numeroLote, 17);
  EXPECT_TRUE(QFile::exists(FPasta.filePath("RPS_14_JsonCancelamento.json")));
  const TnGeradorLoteResponse recusado = gerador->Exec(cancelar);
  EXPECT_FALSE(recusado.RetornoCancelamento.sucesso);
  EXPECT_EQ(recusado.RetornoCancelamento.mensagem, "Nota ja cancelada");
  EXPECT_TRUE(QFile::exists(FPasta.filePath("Cancelar_Nfse_14.json")));
  SemSegredosNosArquivos();
}

// Mangled answers are read or refused by name, never a crash.
TEST_F(Proprios, RespostasMutiladas) {
  const std::string nota =
      "<nota><xml>" +
      Esc("<Nfse><Numero>501</Numero><NumeroRps>14</NumeroRps><DataEmissao>06/03/2024</DataEmissao>"
          "</Nfse>") +
      "</xml></nota>";
  const TnGeradorLoteResponse rlz = Gerar(134, {Rps(14)});
  const TnGeradorLoteResponse eddy = Gerar(154, {Rps(14)});
  const struct {
    const char* nome;
    std::string caminho, acao, valida;
    std::function<void()> ler;
  } leitores[] = {
      {"Memory", "/ws", kAcaoMemory + "consultarLoteRPS", EmReturn("<retorno>" + nota + "<erro>e</erro></retorno>"),
       [&] { Consultar(102); }},
      {"RLZ", "/ws", kAcaoRlz, EmReturn("<retorno><numero>123</numero><mensagem>m</mensagem></retorno>"),
       [&] { Transmitir(134, rlz.LoteGerado); }},
      {"EddyData", "/ws", "", "{\"success\":false,\"message\":\"x\",\"dados\":{\"a\":\"b\"}}",
       [&] { Transmitir(154, eddy.LoteGerado); }},
      {"SIGISS", "/sig/api/v1/nfse/consultar", "",
       "{\"success\":true,\"data\":{\"rps\":[{\"numeroNota\":\"7\",\"codigoVerificador\":\"C\","
       "\"cancelado\":true}],\"mensagens\":[{\"correcao\":\"c\"}]}}",
       [&] { Consultar(40); }},
  };
  for (const auto& l : leitores) {
    SCOPED_TRACE(l.nome);
    const int lidas = test::LerMutacoes(QByteArray::fromStdString(l.valida), {.maximo = 60}, [&](const QByteArray& c) {
      FFake->Limpar();
      FFake->Responder("/sig/api/v1/conta/acesso", "", "{\"data\":\"tk\"}");
      FFake->Responder(l.caminho, l.acao, c.toStdString());
      try {
        l.ler();
      } catch (const Error&) {
      }
    });
    EXPECT_GT(lidas, 10);
  }
}

// ---- the family's failures -------------------------------------------------------

struct Falha {
  const char* nome;
  int sistema;
  std::string caminho, acao;
};
void PrintTo(const Falha& f, std::ostream* os) { *os << f.nome; }

class Falhas : public Proprios, public ::testing::WithParamInterface<Falha> {};

TEST_P(Falhas, FalhaSoapErroHttpERespostaIlegivelNaoMarcamNada) {
  const Falha& f = GetParam();
  const std::string ilegivel = f.acao.empty() ? "{nada" : EmReturn("<nada");
  for (const auto& [corpo, status] :
       std::vector<std::pair<std::string, int>>{{kFalha, 500}, {"indisponível", 503}, {ilegivel, 200}}) {
    FFake->Limpar();
    if (f.sistema == 40) FFake->Responder("/sig/api/v1/conta/acesso", "", "{\"data\":\"tk-1\"}");
    FFake->Responder(f.caminho, f.acao, corpo, status);
    QString mensagem;
    TnTransmitidorLoteResponse envio;
    TnGeradorLoteResponse lote;
    try {
      if (f.sistema == 40) {
        lote = Gerar(40, {Rps(14)});
        mensagem = lote.Erros.join('|');
      } else {
        envio = Transmitir(f.sistema, Gerar(f.sistema, {Rps(14)}).LoteGerado);
      }
    } catch (const Error& e) {
      mensagem = e.mensagem();
    }
    EXPECT_TRUE(envio.NfseGeradas.isEmpty() && envio.Protocolo.isEmpty() && lote.Avisos.isEmpty()) << corpo;
    EXPECT_TRUE(mensagem.contains("_response.")) << corpo << " -> " << mensagem.toStdString();
  }
}

INSTANTIATE_TEST_SUITE_P(Proprios, Falhas,
                         ::testing::Values(Falha{"Memory", 102, "/ws", kAcaoMemory + "importarLoteRPS"},
                                           Falha{"RLZ", 134, "/ws", kAcaoRlz}, Falha{"EddyData", 154, "/ws", ""},
                                           Falha{"SIGISS", 40, "/sig/api/v1/nfse/emitir", ""}),
                         [](const auto& i) { return std::string(i.param.nome); });

}  // namespace
