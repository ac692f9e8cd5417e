// DSF (system 7) over an office of invoices in Florianópolis: the batch
// document byte for byte, each RPS's Assinatura against an independent
// builder and OpenSSL's SHA-1, the calls handed to a recording DSF transport
// and what each reply leaves; the district split and the letter tables.
#include <openssl/sha.h>
#include <platform/clock.h>
#include <platform/settings.h>
#include <platform/xml.h>

#include <QFile>
#include <QLocale>

#include "ZuliCancelamentoLegado.h"
#include "ZuliDPGerarArqRPSDSF.h"
#include "ZuliNFSeFactory.h"
#include "golden.h"
#include "mutacao.h"
#include "nfse_fake.h"
#include "rps_servico_fixture.h"

using namespace platform;
using platform::test::FakeNfse;
using zuli::cancelamento::FabricaTransporteDSF;
using zuli::cancelamento::TnTransporteNfseDSF;
namespace dsf = zuli::rps::dsf;

namespace {

// The frozen time shows up in file names: 2024-03-02 14:05:09.123 becomes the 240302140509123 that
// ends DSF_RETORNO_ENVIO_57-240302140509123.xml. Changing it breaks the tests that look for that
// name.
class Relogio : public Clock {
 public:
  QDateTime now() const override { return QDateTime(QDate(2024, 3, 2), QTime(14, 5, 9, 123)); }
  // Returns at once, so code that waits through this clock does not slow the tests.
  void sleepFor(int) override {}
};

// Records each named call as "Name=value".
class Gravador : public TnTransporteNfseDSF {
 public:
  // The list is held by reference because the generator gets the recorder from a factory and the
  // test has no handle on it. The test's own list must therefore outlive the recorder, and is what
  // remains to be checked afterwards.
  Gravador(QStringList& chamadas, QString resposta) : FChamadas(chamadas), FResposta(std::move(resposta)) {}
  void Ambiente(const QString& v) override { FChamadas << "Ambiente=" + v; }
  void Operacao(const QString& v) override { FChamadas << "Operacao=" + v; }
  void Sistema(const QString& v) override { FChamadas << "Sistema=" + v; }
  void CnpjRemetente(const QString& v) override { FChamadas << "CnpjRemetente=" + v; }
  void UrlServico(const QString& v) override { FChamadas << "UrlServico=" + v; }
  void Municipio(const QString& v) override { FChamadas << "Municipio=" + v; }
  void Certificado(const QString& v) override { FChamadas << "Certificado=" + v; }
  void NumeroRps(const QString& v) override { FChamadas << "NumeroRps=" + v; }
  void ProtocoloLote(const QString& v) override { FChamadas << "ProtocoloLote=" + v; }
  void CodigoVerificacao(const QString& v) override { FChamadas << "CodigoVerificacao=" + v; }
  void InscricaoMunicipal(const QString& v) override { FChamadas << "InscricaoMunicipal=" + v; }
  void UrlServicoEnvio(const QString& v) override { FChamadas << "UrlServicoEnvio=" + v; }
  void NumeroLote(const QString& v) override { FChamadas << "NumeroLote=" + v; }
  void Executar() override { FChamadas << "Executar"; }
  QString RetornoCancelamento() override { return {}; }
  // Reading the reply is recorded too, so the expected list proves that it is read after Executar
  // and read once.
  QString RetornoEnvio() override {
    FChamadas << "RetornoEnvio";
    return FResposta;
  }

 private:
  QStringList& FChamadas;
  QString FResposta;
};

// The flag goes in as raw text, so a test can send "True" as well as "true". DSF-998 is the number
// that an accepted lot must leave in LOTERPSPROTOCOLO as its protocol. There is no SOAP envelope
// here; the test that uses the installation's transport wraps this text itself.
QString Retorno(const QString& sucesso) {
  return "<ns1:RetornoEnvioLoteRPS xmlns:ns1=\"http://localhost:8080/WsNFe2/lote\"><Cabecalho><CodCidade>8105"
         "</CodCidade><Sucesso>" +
         sucesso + "</Sucesso><NumeroLote>DSF-998</NumeroLote></Cabecalho></ns1:RetornoEnvioLoteRPS>";
}

class Dsf : public zuli::test::BaseRpsServico {
 protected:
  // The factory is copied, not pointed to, so it still works after a test removes or replaces the
  // entry in the registry.
  static void SetUpTestSuite() {
    BaseRpsServico::SetUpTestSuite();
    // The installation's own transport, kept for the test that uses it.
    if (const auto* f = zuli::nfse::RegistroNfse::Buscar<FabricaTransporteDSF>(Nome())) FReal = *f;
    NovosClientes({8105, 8200});
  }
  void SetUp() override {
    BaseRps::SetUp();
    FFake->Limpar();
    // Moves the archive of generated lots (NFSe/Geradas) into this test's temporary folder.
    // TearDown removes the setting again so that it does not point later tests at a deleted
    // folder.
    Settings::current().setValue("NfsePastaDados", FDados.path());
    TnUtilNFSE::EsquecerCertificado();
    FConexao->ExecuteDirect("UPDATE MUNICIPIO SET SISTEMANFSE = 7 WHERE CODIGOMUNIC = 8105");
    // NUMEROLOTE starts at 56 while Gerador asks for lot 57, so the counter tells the outcome: 57
    // after an accepted lot, 56 after a refusal or a failure.
    FConexao->ExecuteDirect("UPDATE CFGESCRITORIO SET ALIQUOTAISSPADRAO = 2, NUMEROLOTE = 56 WHERE CODIGOESCRIT = 1");
    // The dot in the registration is deliberate test data: the lot must carry it as 123456, and
    // the signature pads those digits to eleven places.
    FConexao->ExecuteDirect("UPDATE ESTAB SET INSCRMUNIC = '123.456', NOMEESTAB = 'CONTÁBIL ILHA LTDA'");
    FConexao->ExecuteDirect(
        "UPDATE CLIENTE SET NUMENDERCLIENTE = 100, CEPENDERCLIENTE = '88015-100', BAIRROENDERCLIENTE = 'JARDIM"
        " AMERICA', CODIGOPESSOA = NULL");
    // Client 8 is the taker identified by CPF, sent as 11144477735, while client 9 stays with a
    // CNPJ. One lot thus covers both lengths, and the signature pads the shorter one to 14 digits.
    FConexao->ExecuteDirect(
        "UPDATE CLIENTE SET TIPOINSCR = 1, INSCRFEDERAL = '111.444.777-35' WHERE CODIGOCLIENTE = 8");
    FConexao->ExecuteDirect("UPDATE CLIENTE SET RAZAOSOCIALCLIENTE = ? WHERE CODIGOCLIENTE = 8",
                            {QStringLiteral("Associação São João")});
    ConfiguracaoNfse("URLAmbiente=" + FFake->url("/dsf"));
    // Note 1 has items of 1000.00 and 100.00, yet the signature and the header total expected
    // below are 1000.00: the second item does not add to the value of services.
    nota("A", 1, 8, {{1, "1000.00", "Honorários", nullptr, "2"}, {2, "100.00"}});
    nota("A", 2, 9, {{1, "150.00", nullptr, nullptr, "1"}});
    // The three bound values are the note number, NATUREZAOPERACAO and SITUACAOTRIBUTARIAIPM. Note
    // 1 gets 1 and 3, note 2 gets 2 and 4, and the situations 3 and 4 are what give the letters K
    // and N in the signatures. Using n for the last value would give E and F.
    for (int n : {1, 2})
      FConexao->ExecuteDirect(
          "INSERT INTO SERVICONOTACOMPLEM (CODIGOESCRIT, SERIENS, NUMERONS, NATUREZAOPERACAO, SITUACAOTRIBUTARIAIPM,"
          " CODIGOCNAESERVICO, SIGLAESTADOLOCALPREST, CODIGOMUNICLOCALPREST) VALUES (1, 'A', ?, ?, ?, 6920601, 'SC', "
          "8105)",
          {n, n, n + 2});
    FConexao->ExecuteDirect("UPDATE SERVICONOTA SET ALIQISS = 2.5 WHERE NUMERONS = 1");
    // Note 2 is the one given withheld ISS, 3.00 being 2% of its 150.00, and it is the one whose
    // signature must carry 'S' where the others carry 'N'.
    FConexao->ExecuteDirect("UPDATE SERVICONOTA SET VALORISSRETIDO = 3, ALIQISSRETIDO = 2 WHERE NUMERONS = 2");
  }
  void TearDown() override {
    Settings::current().remove("NfsePastaDados");
    BaseRps::TearDown();
  }
  // Builds a generator for series A, notes 1 to `fim`, lot 57, ready for Executar. The path is
  // given with its trailing slash. Tests that add a third note pass 3 to bring it into the range.
  std::unique_ptr<TZuliDPGerarArqRPSDSF> Gerador(int fim = 2) {
    auto g = std::make_unique<TZuliDPGerarArqRPSDSF>();
    g->DataModuleCreate();
    for (const auto& [alias, valor] :
         {std::pair{"pCodigoEscrit", QStringLiteral("1")}, std::pair{"pSerieNF", QStringLiteral("A")},
          std::pair{"pNumNotaInicio", QStringLiteral("1")}, std::pair{"pNumNotaFinal", QString::number(fim)},
          std::pair{"pLote", QStringLiteral("57")}, std::pair{"pPath", FPasta.path() + "/"}})
      g->Param(alias).SetAsString(valor);
    return g;
  }
  // The batch query runs against URLAmbiente; the recording transport posts nothing.
  // A run with the recording transport answering `resposta`.
  QString Enviar(const QString& resposta, QStringList& chamadas, int fim = 2) {
    // The factory captures the call list and the reply by reference, so it may be used only while
    // this method runs. The registration has to be in place before Executar, which looks the
    // transport up by this name.
    const zuli::nfse::ObjetoNfseRegistrar reg(
        QString::fromLatin1(zuli::cancelamento::NomeTransporteDSF),
        FabricaTransporteDSF([&] { return std::make_unique<Gravador>(chamadas, resposta); }));
    auto g = Gerador(fim);
    return Executar(*g);
  }
  // Counts the posts that reached /dsf. With the recording transport these can come only from the
  // generator's own query about the lot, so the count tells whether that query was made.
  int Consultas() const {
    int n = 0;
    for (const auto& p : FFake->Pedidos()) n += p.caminho == "/dsf";
    return n;
  }
  // The office's number without punctuation, as it appears in the header, in the calls to the
  // transport and at the start of the lot's file name.
  static QString Cnpj() { return QStringLiteral("11222333000181"); }
  static QString Nome() { return QString::fromLatin1(zuli::cancelamento::NomeTransporteDSF); }
  // Empty when no DSF transport was registered as the suite started. Tests that need it assert
  // has_value() first, before they dereference it.
  static inline std::optional<FabricaTransporteDSF> FReal;

  QTemporaryDir FDados;
  Relogio relogio;
  // Must stay declared after relogio: members are built in order and destroyed in reverse, so the
  // guard is gone before the clock it refers to.
  ClockGuard guarda{relogio};
};

// What the service answers of one RPS, in DSF's own form: its note, its
// errors alone (no such RPS) or anything else (not known); a mangled answer
// is never taken for a missing RPS nor for another RPS's note.
TEST(DsfConsultaRps, CadaRespostaEAsMutiladas) {
  using R = zuli::rps::RespostaRps;
  const QString cab =
      "<ns1:RetornoConsultaNFSeRPS xmlns:ns1=\"http://localhost:8080/WsNFe2/lote\"><Cabecalho><CodCidade>8105"
      "</CodCidade><CPFCNPJRemetente>11222333000181</CPFCNPJRemetente><transacao>true</transacao><Versao>1</Versao>"
      "</Cabecalho>";
  const QString fim = "</ns1:RetornoConsultaNFSeRPS>";
  // Only the RPS number varies, since that is what decides whether the note belongs to the RPS
  // asked about.
  const auto nota = [](const char* rps) {
    return QStringLiteral(
               "<NotasConsultadas><Nota><NumeroNota>901</NumeroNota><DataProcessamento>2024-03-11T09:00:00"
               "</DataProcessamento><CodigoVerificacao>AB12</CodigoVerificacao><NumeroRPS>%1</NumeroRPS>"
               "</Nota></NotasConsultadas>")
        .arg(QLatin1String(rps));
  };
  const QString erro = "<Erros><Erro><Codigo>203</Codigo><Descricao>RPS nao encontrado</Descricao></Erro></Erros>";
  // Each reply is read as the answer about RPS 7. A note for 7 counts with or without the SOAP
  // envelope; a note for 8, a header with neither note nor errors, an HTML page and an empty text
  // must all come out as Desconhecida.
  const struct {
    QString resposta;
    R::Tipo tipo;
  } casos[] = {
      {cab + nota("7") + fim, R::Emitida},
      {"<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>" + cab + nota("7") + fim +
           "</soap:Body></soap:Envelope>",
       R::Emitida},
      {cab + erro + fim, R::Ausente},
      {cab + nota("8") + fim, R::Desconhecida},
      {cab + fim, R::Desconhecida},
      {"<html><body>Servico indisponivel</body></html>", R::Desconhecida},
      {"", R::Desconhecida},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.resposta.toStdString());
    const R r = dsf::LerRespostaConsultaRps(c.resposta, 1, 7, "A");
    EXPECT_EQ(r.tipo, c.tipo);
    if (r.tipo == R::Emitida) {
      ASSERT_EQ(r.nfses.size(), 1);
      EXPECT_EQ(r.nfses[0].numeroNfse, "901");
      EXPECT_EQ(r.nfses[0].codigoVerificacao, "AB12");
      EXPECT_EQ(r.nfses[0].numeroRps, "7");
      // The reply holds no series, so this "A" can come only from the argument given to the
      // reader.
      EXPECT_EQ(r.nfses[0].serieRps, "A");
      EXPECT_EQ(r.nfses[0].dataEmissao, "2024-03-11T09:00:00");
    }
    if (r.tipo == R::Ausente) EXPECT_EQ(r.motivo, "203 - RPS nao encontrado");
    // An unknown result must say why, so that the caller has something to show.
    if (r.tipo == R::Desconhecida) EXPECT_FALSE(r.motivo.isEmpty());
  }
  // Damaged copies of a good reply may still be read as issued or end as unknown, and both are
  // accepted. Only the RPS number is checked on the notes found, because the damage may fall on
  // any other field without making the note another RPS's.
  test::LerMutacoes((cab + nota("7") + fim).toUtf8(), {.maximo = 300, .limiteMs = 5000}, [&](const QByteArray& copia) {
    const R r = dsf::LerRespostaConsultaRps(QString::fromUtf8(copia), 1, 7, "A");
    EXPECT_NE(r.tipo, R::Ausente);
    for (const TNFSeGerada& g : r.nfses) EXPECT_EQ(g.numeroRps, "7");
  });
}

TEST(DsfTabelas, BairroLetrasEAliquota) {
  struct Caso {
    const char* bairro;
    const char* tipo;
    const char* nome;
  };
  // A known type word is split off only at the start, and the name keeps the space that followed
  // it. "BOSQUE DO JARDIM" gives BOSQUE although JARDIM is also a type, and "CENTRO", having none,
  // becomes type BAIRRO with its whole text as the name.
  for (const Caso& c : {Caso{"JARDIM AMERICA", "JARDIM", " AMERICA"}, Caso{"VILA NOVA", "VILA", " NOVA"},
                        Caso{"CENTRO", "BAIRRO", "CENTRO"}, Caso{"BOSQUE DO JARDIM", "BOSQUE", " DO JARDIM"}}) {
    QString tipo, nome;
    dsf::ExtrairTipoBairroENomeBairro(c.bairro, tipo, nome);
    EXPECT_EQ(tipo, c.tipo) << c.bairro;
    EXPECT_EQ(nome, c.nome) << c.bairro;
  }
  QString operacoes, tributacoes;
  // Runs one past both ends of the tables to show that codes outside them give an empty text. The
  // bars keep those empty answers visible: operations have letters for 1 to 5 (A, B, C, D, J) and
  // taxation for 0 to 7, so 3 is K and 4 is N.
  for (int i = -1; i <= 8; ++i) {
    operacoes += dsf::PegarOperacao(i) + '|';
    tributacoes += dsf::PegarTributacao(i) + '|';
  }
  EXPECT_EQ(operacoes, "||A|B|C|D|J||||");
  EXPECT_EQ(tributacoes, "|C|E|F|K|N|T|G|H||");
  EXPECT_EQ(dsf::RetirarAcentosEUpperCase("Ação são"), "ACAO SAO");
  // The amount is written in cents without a point and filled with zeros on the left: 1.50 is 150
  // and 1234.5 is 123450, each in 15 places.
  EXPECT_EQ(dsf::FormatarValorAssinatura(Decimal::fromString("1.50"), 15), "000000000000150");
  EXPECT_EQ(dsf::FormatarValorAssinatura(Decimal::fromString("1234.5"), 15), "000000000123450");
  EXPECT_FALSE(dsf::ExtrairCodigoSIAFI("").has_value());
  EXPECT_EQ(dsf::ExtrairCodigoSIAFI("0081").value(), 81);
  // The rate's point does not depend on the locale.
  for (const char* local : {"C", "pt_BR"}) {
    // Under pt_BR a locale-aware conversion would write "2,5". The rate also loses its trailing
    // zeros, so 5.00 is "5".
    QLocale::setDefault(QLocale(QString::fromLatin1(local)));
    EXPECT_EQ(dsf::AliquotaAtividade(Decimal::fromString("2.50")), "2.5") << local;
    EXPECT_EQ(dsf::AliquotaAtividade(Decimal::fromString("5.00")), "5") << local;
  }
  // The default locale belongs to the whole process, so it is put back here; otherwise the tests
  // that follow would run under pt_BR.
  QLocale::setDefault(QLocale::c());
}

// The expected text is rebuilt from the values in the lot's own XML plus the few that the test
// fixes by hand, then hashed with OpenSSL. An error in the generator's widths, order or padding
// therefore shows as a different digest.
TEST_F(Dsf, AssinaturaDeCadaRpsConfereComOSha1DoOpenSsl) {
  // A third note of 1.50 without its complement: the batch fails on it, its digest stands.
  nota("A", 3, 8, {{1, "1.50"}});
  auto g = Gerador(3);
  const QString texto = Executar(*g);
  EXPECT_TRUE(texto.contains("RPS \"A 3\": RPS não foi incluído no lote pois não possui complemento cadastrado."))
      << texto.toStdString();
  TnXMLDocument doc;
  // Taken from the generator's memory, since the incomplete third note stops the lot from being
  // written to a file. The document still holds all three RPSs with their signatures.
  doc.LoadFromXML(g->TextoLote());
  const auto lista = TnXmlUtils::SelectNodes(doc.DocumentElement(), "//RPS");
  ASSERT_EQ(lista.size(), 3);
  struct Esperado {
    const char* valor;
    const char* tributacao;
    const char* atividade;
    char recolhimento;
  };
  // Values are in cents: 1000.00, 150.00 and 1.50. The taxation letter takes two places, blank
  // when there is none, and the CNAE 6920601 is filled on the right to nine digits. The third row
  // shows what a note without its complement signs: blanks and zeros.
  const Esperado esperados[] = {{"000000000100000", "K ", "692060100", 'N'},
                                {"000000000015000", "N ", "692060100", 'S'},
                                {"000000000000150", "  ", "000000000", 'N'}};
  for (int i = 0; i < 3; ++i) {
    const XmlNode r = lista[i];
    const auto v = [&](const char* n) { return r.FindChild(QString::fromLatin1(n)).Text(); };
    // Built here from the layout's widths, independently of the generator.
    const std::string s = QString("%1").arg(v("InscricaoMunicipalPrestador"), 11, u'0').toStdString() + "NF   " +
                          QString("%1").arg(v("NumeroRPS"), 12, u'0').toStdString() +
                          v("DataEmissaoRPS").left(10).remove('-').toStdString() + esperados[i].tributacao + "N" +
                          esperados[i].recolhimento + esperados[i].valor + std::string(15, '0') + "0" +
                          esperados[i].atividade + QString("%1").arg(v("CPFCNPJTomador"), 14, u'0').toStdString();
    // Checks the test's own builder before its digest is used. arg() pads but does not cut, so a
    // value too long for its place would shift the rest and show here as a wrong length.
    ASSERT_EQ(s.size(), 94u) << s;
    unsigned char md[SHA_DIGEST_LENGTH];
    SHA1(reinterpret_cast<const unsigned char*>(s.data()), s.size(), md);
    // toHex writes lower case and the comparison is exact, so the generator must also write its
    // digest in lower case.
    const QString hex = QByteArray(reinterpret_cast<const char*>(md), SHA_DIGEST_LENGTH).toHex();
    EXPECT_EQ(v("Assinatura"), hex) << i << " " << s;
  }
  // Reading for the digest added nothing: the complement-less RPS ends with its items.
  EXPECT_EQ(lista[2].ChildElements().last().LocalName(), "Itens");
  EXPECT_TRUE(lista[2].FindChild("Tributacao").isNull());
  // One RPS without its complement is enough to keep the whole lot off the disk.
  EXPECT_TRUE(QDir(FPasta.path()).entryList({"*.xml"}).isEmpty());
}

TEST_F(Dsf, LoteComoODouradoChamadasNaOrdemEProtocoloAceito) {
  QStringList chamadas;
  const QString texto = Enviar(Retorno("true"), chamadas);
  const QString nome = Cnpj() + "_57.xml";
  // The lot is written twice, to the archive under NfsePastaDados and to the folder given in
  // pPath, and the two files must match byte for byte.
  QFile arquivo(QDir(FDados.path()).filePath("NFSe/Geradas/" + nome));
  ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly)) << texto.toStdString();
  const QByteArray bytes = arquivo.readAll();
  QFile copia(FPasta.filePath(nome));
  ASSERT_TRUE(copia.open(QIODevice::ReadOnly));
  EXPECT_EQ(copia.readAll(), bytes);
  EXPECT_TRUE(test::XmlIgualAoGolden("dsf_lote.xml", QString::fromUtf8(bytes)));
  // The layout's header and RPS over the two invoices: the CPF taker first.
  EXPECT_TRUE(test::XmlTemValores(QString::fromUtf8(bytes), {{"namespace-uri(/*)", "http://localhost:8080/WsNFe2/lote"},
                                                             {"Cabecalho/CPFCNPJRemetente", Cnpj()},
                                                             {"Cabecalho/QtdRPS", "2"},
                                                             {"count(//RPS)", "2"},
                                                             {"RPS[1]/NumeroRPS", "1"},
                                                             {"RPS[1]/CPFCNPJTomador", "11144477735"},
                                                             {"RPS[2]/CPFCNPJTomador", "11444777000161"},
                                                             {"RPS[1]/InscricaoMunicipalPrestador", "123456"}}));
  // The line ending is part of the expected bytes, so it is checked apart from the XML comparison.
  EXPECT_TRUE(bytes.endsWith("</ns1:ReqEnvioLoteRPS>\r\n"));
  EXPECT_TRUE(
      bytes.contains(" xsi:schemaLocation=\"http://localhost:8080/WsNFe2/lote "
                     "http://localhost:8080/WsNFe2/xsd/ReqEnvioLoteRPS.xsd\"><Cabecalho>"));
  EXPECT_TRUE(bytes.contains("<Lote Id=\"lote:\"><RPS Id=\"rps:1\">"));
  EXPECT_TRUE(bytes.contains("<CodCidade>4205407</CodCidade>"));

  // The whole list is compared, so a call that is missing, added or moved fails. Everything is set
  // before Executar, and the municipality goes as 4205407, not as the 8105 that is its key in the
  // register.
  EXPECT_EQ(
      chamadas,
      (QStringList{"Ambiente=2", "Operacao=Envio", "CnpjRemetente=" + Cnpj(), "UrlServico=" + FFake->url("/dsf"),
                   "UrlServicoEnvio=" + FFake->url("/dsf"), "Sistema=DSFNET", "Municipio=4205407",
                   "Certificado=" + nfse_teste::pki().clientePfx(), "NumeroLote=57", "Executar", "RetornoEnvio"}));
  EXPECT_TRUE(
      texto.contains("[Confirmação] O lote RPS número 57 foi enviado com sucesso. O número do Lote RPS no "
                     "sistema da prefeitura é: DSF-998."))
      << texto.toStdString();
  EXPECT_TRUE(QFile::exists(FPasta.filePath("DSF_RETORNO_ENVIO_57-240302140509123.xml")));
  // The stored protocol is the NumeroLote of the reply, filed under the lot number that was sent.
  EXPECT_EQ(nDMSQLDataSet().PegarValorCampo("LOTERPSPROTOCOLO", "PROTOCOLORECEB", "NUMEROLOTERPS = 57").toString(),
            "DSF-998");
  EXPECT_EQ(NumeroLote(), 57);
  // An accepted lot is followed by one query to the service about it.
  EXPECT_EQ(Consultas(), 1);
}

TEST_F(Dsf, CadaRespostaDeixaOQueDeve) {
  struct Caso {
    const char* nome;
    QString resposta;
    const char* mensagem;
    bool protocolo;
  };
  // The flag is accepted in either case. Blank text counts as no reply; well-formed XML without
  // Sucesso and XML that breaks off both count as unreadable. In the "curta" row %1 stands for the
  // output folder, known only at run time.
  const Caso casos[] = {
      {"True", Retorno("True"), "O lote RPS número 57 foi enviado com sucesso", true},
      {"false", Retorno("false"),
       "O Lote RPS não pôde ser processado pelo sistema da prefeitura, pois o mesmo possui problemas.", false},
      {"vazia", "  ", "Ocorreu um erro desconhecido na tentativa de envio do Lote RPS. Por favor tente novamente",
       false},
      {"curta", "<r><Cabecalho><CodCidade>1</CodCidade></Cabecalho></r>",
       "A resposta da prefeitura não pôde ser lida: nenhum protocolo foi registrado. Consulte o arquivo "
       "%1/DSF_RETORNO_ENVIO_57-240302140509123.xml",
       false},
      {"ilegivel", "<r><Cabecalho>", "A resposta da prefeitura não pôde ser lida", false},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    // An accepted case leaves a protocol row and moves the counter to 57, so both are put back on
    // every pass. Without this the refused cases would be judged on what the first one left.
    FConexao->ExecuteDirect("DELETE FROM LOTERPSPROTOCOLO");
    FConexao->ExecuteDirect("UPDATE CFGESCRITORIO SET NUMEROLOTE = 56");
    FFake->Limpar();
    QStringList chamadas;
    const QString texto = Enviar(c.resposta, chamadas);
    EXPECT_TRUE(texto.contains(QString::fromUtf8(c.mensagem).replace("%1", FPasta.path()))) << texto.toStdString();
    // The protocol row, the lot counter and the follow-up query go together: all three after an
    // acceptance, none after anything else.
    EXPECT_EQ(Protocolos(), c.protocolo ? 1 : 0);
    EXPECT_EQ(NumeroLote(), c.protocolo ? 57 : 56);
    EXPECT_EQ(Consultas(), c.protocolo ? 1 : 0);
  }
}

TEST_F(Dsf, RespostaMutiladaNuncaDerrubaOEnvio) {
  // The limit is low because every copy runs a complete generation and sending, not just a reading
  // of the reply.
  const int lidas =
      test::LerMutacoes(Retorno("true").toUtf8(), {.maximo = 30, .limiteMs = 8000}, [&](const QByteArray& copia) {
        QStringList chamadas;
        const QString texto = Enviar(QString::fromUtf8(copia), chamadas);
        EXPECT_FALSE(texto.contains("[Exceção]")) << texto.toStdString();
        // Whatever the damage, the user must be told something: either the success message or a
        // line marked as an error.
        EXPECT_TRUE(texto.contains("foi enviado com sucesso") || texto.contains("[Erro]")) << texto.toStdString();
      });
  // Guards against a pass that proves nothing because no damaged copies were tried.
  EXPECT_GT(lidas, 1);
}

TEST_F(Dsf, SemTransporteOLoteFicaGravado) {
  // With the entry gone the generator finds no factory. The lot file is still written, but the
  // counter stays at 56 because nothing was sent.
  zuli::nfse::RegistroNfse::Remover(Nome());
  auto g = Gerador();
  const QString texto = Executar(*g);
  EXPECT_TRUE(texto.contains("O envio de lote RPS do DSF (TnTransporteNfseDSF) não está disponível nesta instalação"))
      << texto.toStdString();
  EXPECT_TRUE(QFile::exists(FPasta.filePath(Cnpj() + "_57.xml")));
  EXPECT_EQ(NumeroLote(), 56);
}

TEST_F(Dsf, OTransporteDaInstalacaoPostaOLoteAssinado) {
  ASSERT_TRUE(FReal.has_value());
  const zuli::nfse::ObjetoNfseRegistrar reg(Nome(), *FReal);
  // The service returns its answer as escaped text inside enviarReturn, so the transport has to
  // unwrap the envelope and unescape the content before the generator can read it.
  const std::string resposta =
      "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body><enviarResponse><enviarReturn>" +
      Retorno("true").toHtmlEscaped().toStdString() + "</enviarReturn></enviarResponse></s:Body></s:Envelope>";
  FFake->Responder("/dsf", "", resposta);
  auto g = Gerador();
  const QString texto = Executar(*g);
  EXPECT_TRUE(texto.contains("O lote RPS número 57 foi enviado com sucesso")) << texto.toStdString();
  const auto pedidos = FFake->Pedidos();
  ASSERT_FALSE(pedidos.empty());
  TnXMLDocument env;
  env.LoadFromXML(QString::fromStdString(pedidos[0].corpo));
  // local-name() finds the element whatever prefix the envelope uses. The first request is the
  // sending itself; the query about the accepted lot may come after it.
  const QString lote =
      TnXmlUtils::SelectNodes(env.DocumentElement(), "//*[local-name()='mensagemXml']").value(0).Text();
  ASSERT_TRUE(lote.contains("<Signature")) << lote.left(300).toStdString();
  // The signed text is the batch file's, Lote signed by its Id.
  EXPECT_EQ(nfse_teste::VerificarAssinaturas(lote), QStringList{"Lote"});
  // The verifier itself: a changed value, or a CA it was not told to trust, fails.
  const QString mudado = QString(lote).replace("<NumeroRPS>1</NumeroRPS>", "<NumeroRPS>9</NumeroRPS>");
  // Makes sure the replacement found its text. Otherwise the next check would run on the unchanged
  // lot.
  ASSERT_NE(mudado, lote);
  EXPECT_EQ(test::ConferirAssinaturas(mudado.toUtf8(), nfse_teste::pki().caPem()).erros.size(), 1);
  EXPECT_EQ(test::ConferirAssinaturas(lote.toUtf8(), nfse_teste::pki().arquivo("outraca.pem")).erros.size(), 1);
  // An operation the transport does not know is refused by name.
  std::unique_ptr<TnTransporteNfseDSF> t = (*FReal)();
  // Setting the operation stands outside the try block, so it must be accepted here: the refusal
  // belongs to Executar.
  t->Operacao("ConsultaNotas");
  try {
    t->Executar();
    ADD_FAILURE() << "sem recusa";
  } catch (const Error& e) {
    EXPECT_TRUE(e.mensagem().contains("não está disponível")) << e.mensagem().toStdString();
  }
}

// A cancellation as the published schemas have it: the request signed and
// posted through "cancelar", its answer read by the cancellation routine.
TEST_F(Dsf, OCancelamentoSegueOsEsquemasPublicados) {
  ASSERT_TRUE(FReal.has_value());
  const QString xsd = QStringLiteral(ZULI_XSD_DIR "/DSF/");
  const QString retorno =
      "<ns1:RetornoCancelamentoNFSe xmlns:ns1=\"http://localhost:8080/WsNFe2/lote\"><Cabecalho><CodCidade>8105"
      "</CodCidade><Sucesso>true</Sucesso><CPFCNPJRemetente>11222333000181</CPFCNPJRemetente><Versao>1</Versao>"
      "</Cabecalho><NotasCanceladas><Nota><InscricaoMunicipalPrestador>123456</InscricaoMunicipalPrestador>"
      "<NumeroNota>705</NumeroNota><CodigoVerificacao>CANC-77</CodigoVerificacao><MotivoCancelamento>ok"
      "</MotivoCancelamento></Nota></NotasCanceladas></ns1:RetornoCancelamentoNFSe>";
  // The answer of the test is itself one the schema takes.
  EXPECT_EQ(ValidarXmlSchema(retorno, xsd + "RetornoCancelamentoNFSe.xsd"), QStringList());
  FFake->Responder("/dsf", "",
                   "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body>"
                   "<cancelarResponse><cancelarReturn>" +
                       retorno.toHtmlEscaped().toStdString() +
                       "</cancelarReturn></cancelarResponse></s:Body></s:Envelope>");
  std::unique_ptr<TnTransporteNfseDSF> t = (*FReal)();
  t->Ambiente("2");
  t->Operacao("Cancelamento");
  t->Sistema("DSFNET");
  // Given with punctuation on purpose; the request must carry the plain 14 digits.
  t->CnpjRemetente("11.222.333/0001-81");
  t->UrlServico(FFake->url("/dsf"));
  t->Municipio("8105");
  t->Certificado(TnUtilNFSE::PegarCertificado(1));
  t->NumeroRps("000001");
  t->NumeroNfse("705");
  t->CodigoVerificacao("V-705");
  t->InscricaoMunicipal("123456");
  t->Executar();
  // The answer comes back without its envelope and unescaped, equal to the original text.
  EXPECT_EQ(t->RetornoCancelamento(), retorno);
  const auto pedidos = FFake->Pedidos();
  ASSERT_EQ(pedidos.size(), 1u);
  // The port's "cancelar" operation, the request in its mensagemXml.
  EXPECT_NE(pedidos[0].corpo.find(":cancelar"), std::string::npos) << pedidos[0].corpo;
  TnXMLDocument env;
  env.LoadFromXML(QString::fromStdString(pedidos[0].corpo));
  const QString pedido =
      TnXmlUtils::SelectNodes(env.DocumentElement(), "//*[local-name()='mensagemXml']").value(0).Text();
  // The validator returns its list of errors, so an empty list means that the request fits the
  // schema.
  EXPECT_EQ(ValidarXmlSchema(pedido, xsd + "ReqCancelamentoNFSe.xsd"), QStringList()) << pedido.toStdString();
  for (const char* parte : {"<CodCidade>8105</CodCidade>", "<CPFCNPJRemetente>11222333000181</CPFCNPJRemetente>",
                            "<NumeroNota>705</NumeroNota>", "<CodigoVerificacao>V-705</CodigoVerificacao>",
                            "<InscricaoMunicipalPrestador>123456</InscricaoMunicipalPrestador>"})
    EXPECT_TRUE(pedido.contains(parte)) << parte << "\n" << pedido.toStdString();
  EXPECT_EQ(nfse_teste::VerificarAssinaturas(pedido), QStringList{"Lote"});

  // A value the schema types as digits stops the request before anything leaves.
  FFake->Limpar();
  // The same transport is used again with its other values kept, so the registration is the one
  // thing that can cause the refusal.
  t->InscricaoMunicipal("123.ABC");
  try {
    t->Executar();
    ADD_FAILURE() << "montado";
  } catch (const Error& e) {
    EXPECT_TRUE(e.mensagem().contains("InscricaoMunicipalPrestador")) << e.mensagem().toStdString();
  }
  // The recorded requests were cleared just before, so an empty list proves that the request was
  // stopped before it was posted.
  EXPECT_TRUE(FFake->Pedidos().empty());
}

// The cancellation names the municipality by the SIAFI code its batch sends
// (the register's federal code as a number, as CodCidade of the batch above):
// the code whole, never cut, a leading zero gone.
TEST_F(Dsf, OCancelamentoNomeiaACidadeComoOLote) {
  ASSERT_TRUE(FReal.has_value());
  const QString xsd = QStringLiteral(ZULI_XSD_DIR "/DSF/");
  for (const char* federal : {"4205407", "04205407"}) {
    SCOPED_TRACE(federal);
    FFake->Limpar();
    // The reply is a bare "x" because this test looks only at the request; Executar must still
    // return normally with it.
    FFake->Responder("/dsf", "",
                     "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body><cancelarResponse>"
                     "<cancelarReturn>x</cancelarReturn></cancelarResponse></s:Body></s:Envelope>");
    std::unique_ptr<TnTransporteNfseDSF> t = (*FReal)();
    t->Ambiente("2");
    t->Operacao("Cancelamento");
    t->Sistema("DSFNET");
    t->CnpjRemetente("11.222.333/0001-81");
    t->UrlServico(FFake->url("/dsf"));
    // Both spellings must give 4205407: reading the code as a number drops the zero of "04205407"
    // and keeps all the other digits.
    t->Municipio(federal);
    t->Certificado(TnUtilNFSE::PegarCertificado(1));
    t->NumeroRps("000001");
    t->NumeroNfse("705");
    t->CodigoVerificacao("V-705");
    t->InscricaoMunicipal("123456");
    t->Executar();
    const auto pedidos = FFake->Pedidos();
    ASSERT_EQ(pedidos.size(), 1u);
    TnXMLDocument env;
    env.LoadFromXML(QString::fromStdString(pedidos[0].corpo));
    const QString pedido =
        TnXmlUtils::SelectNodes(env.DocumentElement(), "//*[local-name()='mensagemXml']").value(0).Text();
    EXPECT_EQ(ValidarXmlSchema(pedido, xsd + "ReqCancelamentoNFSe.xsd"), QStringList()) << pedido.toStdString();
    EXPECT_TRUE(pedido.contains("<CodCidade>4205407</CodCidade>")) << pedido.toStdString();
  }
}

TEST_F(Dsf, ProblemasImpedemLoteEEnvio) {
  // Two separate problems, a postal code of seven digits on note 2 and a note 1 without items,
  // must both be reported in a single run rather than one hiding the other.
  FConexao->ExecuteDirect("UPDATE CLIENTE SET CEPENDERCLIENTE = '8801510' WHERE CODIGOCLIENTE = 9");
  FConexao->ExecuteDirect("DELETE FROM SERVICONOTAITEM WHERE NUMERONS = 1");
  QStringList chamadas;
  const QString texto = Enviar(Retorno("true"), chamadas);
  for (const char* l : {"[Aviso] Nota 1 A não possui ítens.", "RPS \"A 2\": Cliente 9 com CEP incorreto :8801510",
                        "[Aviso] Lote RPS não gerado"})
    EXPECT_TRUE(texto.contains(QString::fromUtf8(l))) << l << "\n" << texto.toStdString();
  // Not even the first setter was called: a lot with problems is dropped before the transport is
  // prepared.
  EXPECT_TRUE(chamadas.isEmpty());
  EXPECT_TRUE(QDir(FPasta.path()).entryList({"*.xml"}).isEmpty());
  EXPECT_EQ(NumeroLote(), 56);
}

// The schema's CPFCNPJTomador and CPFCNPJRemetente take digits only. A taker
// whose CNPJ has letters is left out of the lot by name and the rest is sent;
// nothing left to send sends nothing; an office whose CNPJ has letters sends
// nothing. No file carries the number with its letters dropped.
TEST_F(Dsf, CnpjComLetrasDeixaORpsDeForaPeloNomeEEnviaORestante) {
  FConexao->ExecuteDirect(
      "UPDATE CLIENTE SET TIPOINSCR = 2, INSCRFEDERAL = '12.ABC.345/01DE-35' WHERE CODIGOCLIENTE = 9");
  // Looks in both places where a lot is written, the output folder and the archive, so that a file
  // left in either one is noticed.
  const auto arquivos = [&] {
    QStringList r;
    for (const QString& pasta : {FPasta.path(), FDados.filePath("NFSe/Geradas")})
      for (const QString& f : QDir(pasta).entryList({"*.xml"})) r << QDir(pasta).filePath(f);
    return r;
  };
  QStringList chamadas;
  QString texto = Enviar(Retorno("true"), chamadas);
  EXPECT_TRUE(
      texto.contains(QString::fromUtf8("[Erro] RPS \"A 2\" do cliente 9 - CLIENTE 9 (CNPJ 12.ABC.345/01DE-35) "
                                       "não incluído no lote: o leiaute não aceita CNPJ alfanumérico.")))
      << texto.toStdString();
  EXPECT_TRUE(texto.contains("O lote RPS número 57 foi enviado com sucesso")) << texto.toStdString();
  EXPECT_TRUE(chamadas.contains("Executar"));
  EXPECT_EQ(NumeroLote(), 57);
  QFile f(FPasta.filePath(Cnpj() + "_57.xml"));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << texto.toStdString();
  TnXMLDocument doc;
  doc.LoadFromXML(QString::fromLatin1(f.readAll()));
  const auto rps = TnXmlUtils::SelectNodes(doc.DocumentElement(), "//RPS");
  ASSERT_EQ(rps.size(), 1);
  EXPECT_EQ(rps[0].FindChild("NumeroRPS").Text(), "1");
  EXPECT_EQ(rps[0].FindChild("CPFCNPJTomador").Text(), "11144477735");
  // The header counts and dates only the RPS sent: note 2 is of 03/03/2024.
  const auto cabecalho = [&](const char* n) {
    return TnXmlUtils::SelectNodes(doc.DocumentElement(), QString("//Cabecalho/") + n).value(0).Text();
  };
  EXPECT_EQ(cabecalho("QtdRPS"), "1");
  // Note 2's 150.00 must be gone from the total, which would otherwise be 1150.00.
  EXPECT_EQ(cabecalho("ValorTotalServicos"), "1000.00");
  EXPECT_EQ(cabecalho("dtInicio"), "2024-03-02");
  EXPECT_EQ(cabecalho("dtFim"), "2024-03-02");

  // Every client refused: no lot, no call.
  for (const QString& a : arquivos()) QFile::remove(a);
  FConexao->ExecuteDirect("DELETE FROM LOTERPSPROTOCOLO");
  FConexao->ExecuteDirect("UPDATE CFGESCRITORIO SET NUMEROLOTE = 56");
  FConexao->ExecuteDirect(
      "UPDATE CLIENTE SET TIPOINSCR = 2, INSCRFEDERAL = '12.ABC.345/01DE-35' WHERE CODIGOCLIENTE = 8");
  chamadas.clear();
  texto = Enviar(Retorno("true"), chamadas);
  // The refusal is counted, not just found: one message for each of the two RPSs.
  EXPECT_EQ(texto.count("o leiaute não aceita CNPJ alfanumérico"), 2) << texto.toStdString();
  EXPECT_TRUE(texto.contains("Lote RPS não gerado")) << texto.toStdString();
  EXPECT_TRUE(chamadas.isEmpty());
  EXPECT_TRUE(arquivos().isEmpty());
  EXPECT_EQ(NumeroLote(), 56);

  // The office's own CNPJ with letters: nothing at all.
  FConexao->ExecuteDirect("UPDATE CLIENTE SET TIPOINSCR = 1, INSCRFEDERAL = '111.444.777-35'");
  FConexao->ExecuteDirect("UPDATE ESTAB SET INSCRFEDERAL = '12.ABC.345/01DE-35'");
  texto = Enviar(Retorno("true"), chamadas);
  EXPECT_TRUE(
      texto.contains(QString::fromUtf8("[Erro] Lote RPS não gerado: o CNPJ do escritório 12.ABC.345/01DE-35 "
                                       "tem letras e o leiaute não aceita CNPJ alfanumérico.")))
      << texto.toStdString();
  EXPECT_TRUE(chamadas.isEmpty());
  EXPECT_TRUE(arquivos().isEmpty());
}

// The own-layout base's rows: each in its order, an empty value an empty
// element, an optional one without a value left out; a field named by a
// cache that no list has is refused by its name.
TEST(ColunasDoLeiaute, OrdemVaziosOpcionaisECacheDesconhecido) {
  // The using declarations make these two members of the base callable from the test, which needs
  // neither a database nor a lot to try them.
  struct Exposto : TZuliDPGerarArqRPSDSF {
    using TZuliGerarArqRPSProprio::EscreverColunas;
    using TZuliGerarArqRPSProprio::Fonte;
  };
  Exposto g;
  TnXMLDocument doc;
  XmlNode raiz = doc.CriarDocumento("r");
  // The fifth value of a row marks it as optional. "b" is required and has no value, so it is
  // written empty; "c" is optional and empty, so it is skipped; "d" is optional but has a value,
  // so it is written.
  g.EscreverColunas(raiz, {{"a", "1"}, {"b"}, {"c", {}, nullptr, nullptr, true}, {"d", "x", nullptr, nullptr, true}});
  QStringList escritos;
  for (const XmlNode& n : raiz.ChildElements()) escritos << n.LocalName() + '=' + n.Text();
  EXPECT_EQ(escritos, (QStringList{"a=1", "b=", "d=x"}));
  try {
    // The error must carry the unknown name, so that a mistyped entry in a column list can be
    // found from the message alone.
    g.Fonte("ixNAOHA");
    ADD_FAILURE() << "aceito";
  } catch (const Error& e) {
    EXPECT_TRUE(e.mensagem().contains("ixNAOHA")) << e.mensagem().toStdString();
  }
}

}  // namespace
