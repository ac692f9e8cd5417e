// IPM (systems 4 and 5) over an office of invoices: the `nfse` texts on the
// one-line and per-item paths and per municipality, the files' bytes, Rio do
// Sul's signature checked by the xmlsec library, and the hand-over to a fake of the
// Eletron client's folders with a fake process probe.
#include <platform/clock.h>
#include <platform/settings.h>
#include <platform/xml.h>

#include <QFile>

#include "ZuliCancelamentoLegado.h"
#include "ZuliDPGerarArqRPSIpm.h"
#include "mutacao.h"
#include "nfse_pki.h"
#include "rps_lote_fixture.h"

using namespace platform;
namespace ipm = zuli::rps::ipm;

namespace {

// The installed clock; its pause is when the fake client answers.
class Relogio : public Clock {
 public:
  // The instant is fixed because it ends up in file names: 5 March 2024, 14:07:09 and 45 ms
  // becomes the stamp 240305140709045, and the tests open files by that exact name. The
  // milliseconds are padded to three digits.
  QDateTime now() const override { return QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9, 45)); }
  // Records the requested wait and returns at once. The callback runs inside the pause, so
  // whatever it writes appears after the hand-over of the requests and before the answers are
  // read.
  void sleepFor(int ms) override {
    pausas << ms;
    if (durante) durante();
  }
  QList<int> pausas;
  std::function<void()> durante;
};

class Ipm : public zuli::test::BaseRpsLote {
 protected:
  // Hides the base's static method of the same name, so the base's set-up has to be called
  // explicitly. Client 8 and its contract are inserted when the client is absent, which lets this
  // run against a database that already holds them.
  static void SetUpTestSuite() {
    BaseRps::SetUpTestSuite();
    nfse_teste::UsarCertificadoDoEscritorio();
    if (nDMSQLDataSet().PegarTemRegistro("CLIENTE", "CODIGOCLIENTE", "CODIGOCLIENTE = 8")) return;
    cliente(8, "SC", 8105);
    contrato(1, 8);
  }
  // Runs more than once inside some tests: the table test calls it for each case and others call
  // it halfway. Whatever a case changes in the tables used here therefore has to be given its
  // starting value again below.
  void SetUp() override {
    BaseRps::SetUp();
    TnUtilNFSE::EsquecerCertificado();
    anterior = zuli::cancelamento::SondaProcessoAtual();
    // The lambda captures the fixture and reads the flag when the probe is called, not when it is
    // installed. A test can therefore switch the client on or off after SetUp and the next
    // hand-over sees it.
    zuli::cancelamento::SondaProcessoAtual() = [this](const QString& nome) {
      EXPECT_EQ(nome, "ipmNFSeApp.exe");
      return eletron;
    };
    FConexao->ExecuteDirect("UPDATE MUNICIPIO SET SISTEMANFSE = 4, CODIGORAIS = 8105 WHERE CODIGOMUNIC = 8105");
    // The office's defaults differ on purpose from the invoices' own data: rate 2 against 2.5,
    // situation 0 against 3. A document showing 2,50 and 3 thus proves that the invoice's values
    // won, and a 0 proves the fallback to the office.
    FConexao->ExecuteDirect(
        "UPDATE CFGESCRITORIO SET ALIQUOTAISSPADRAO = 2, NUMEROLOTE = 6, SITUACAOTRIBUTARIAIPM = 0"
        " WHERE CODIGOESCRIT = 1");
    // The accents matter to the byte checks: "ç" is the single byte E7 in ISO-8859-1 and two bytes
    // in UTF-8, so the name tells which encoding a file was really written in.
    FConexao->ExecuteDirect("UPDATE CLIENTE SET RAZAOSOCIALCLIENTE = ?, CODIGOPESSOA = NULL",
                            {QStringLiteral("Associação São João")});
    ConfiguracaoNfse("PastaEntradaIPM=" + FCliente.filePath("entrada") +
                     "\r\nPastaRetornoIPM=" + FCliente.filePath("retorno"));
    // Each invoice has two lines of 20.00 and 50.00 under service 17.01 and a third of another
    // kind worth 30.00. The per-item document is expected to hold a single list entry of 40,00,
    // which is 20 + 50 - 30. Changing one of these amounts changes the texts expected below.
    for (int n : {1, 2, 3}) {
      nota("A", n, 8,
           {{1, "20.00", nullptr, nullptr, "1", "17.01"}, {1, "50.00", nullptr, nullptr, "2", "17.01"}, {2, "30.00"}});
      FConexao->ExecuteDirect(
          "INSERT INTO SERVICONOTACOMPLEM (CODIGOESCRIT, SERIENS, NUMERONS, NATUREZAOPERACAO, SITUACAOTRIBUTARIAIPM"
          " , SIGLAESTADOLOCALPREST, CODIGOMUNICLOCALPREST) VALUES (1, 'A', ?, 1, 3, 'SC', 8105)",
          {n});
    }
    // The gross value is set apart from the items, to 70 (20 + 50). It is what the document's
    // total shows, and also the taxable value on the one-line path, where 40,00 would mean the
    // items were used instead.
    FConexao->ExecuteDirect("UPDATE SERVICONOTA SET VALORBRUTO = 70, ALIQISS = 2.5");
  }
  void TearDown() override {
    zuli::cancelamento::SondaProcessoAtual() = anterior;
    BaseRps::TearDown();
  }
  // Builds a generator ready to run for invoices A 1 to A 3 in batch 7. The system goes straight
  // into the context, so asking for 5 works although the MUNICIPIO row says 4. Parameters are set
  // after DataModuleCreate, and the path carries its trailing slash.
  std::unique_ptr<TZuliDPGerarArqRPSIpm> Gerador(int sistema = 4) {
    auto g = std::make_unique<TZuliDPGerarArqRPSIpm>();
    g->DataModuleCreate();
    g->Contexto().FSistemaNFSe = sistema;
    for (const auto& [alias, valor] :
         {std::pair{"pCodigoEscrit", QStringLiteral("1")}, std::pair{"pSerieNF", QStringLiteral("A")},
          std::pair{"pNumNotaInicio", QStringLiteral("1")}, std::pair{"pNumNotaFinal", QStringLiteral("3")},
          std::pair{"pLote", QStringLiteral("7")}, std::pair{"pPath", FPasta.path() + "/"}})
      g->Param(alias).SetAsString(valor);
    return g;
  }
  QStringList Arquivos() const { return QDir(FPasta.path()).entryList({"IPM_NF_*"}, QDir::Files, QDir::Name); }
  qint64 Protocolos() { return nDMSQLDataSet().PegarQtdRegistro("LOTERPSPROTOCOLO", "PROTOCOLORECEB", "1 = 1"); }
  // Plays the client by writing one answer file. Opening for writing truncates, so a second answer
  // of the same name replaces the first, and the file is closed on return, before the generator
  // can look for it. A failed ASSERT leaves this helper but not the calling test.
  void Responder(const QString& nome, const QByteArray& corpo) {
    QDir().mkpath(FCliente.filePath("retorno"));
    QFile f(FCliente.filePath("retorno/" + nome));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(corpo);
  }

  bool eletron = true;
  zuli::cancelamento::SondaProcesso anterior;
  QTemporaryDir FCliente;
  Relogio relogio;
  // Declared after the clock it refers to. Members are destroyed in reverse order, so the guard
  // goes first and does not outlive its clock.
  ClockGuard guarda{relogio};
};

TEST(IpmValores, CodigosDinheiroERetorno) {
  // An undotted code takes its last two digits as the sub-item: "15" and "105" both give 1.05, and
  // "1701" gives 17.01. A code that already has its dot is kept, so "1.5" does not turn into 1.05.
  for (const auto& [entrada, normal] :
       {std::pair{"15", "1.05"}, std::pair{"105", "1.05"}, std::pair{"1701", "17.01"}, std::pair{"1.5", "1.5"}})
    EXPECT_EQ(ipm::NormalizarCodigoMunicipal(entrada), normal) << entrada;
  EXPECT_EQ(ipm::CodigoItemLista("1.05", true), "0105");
  EXPECT_EQ(ipm::CodigoItemLista("1.05", false), "0105");
  EXPECT_EQ(ipm::CodigoItemLista("17.01", false), "1701");
  // The flag shows its effect on a short sub-item: 1.5 gives three digits, 015, without it and
  // four, 0015, with it. For 1.05 both settings agree on 0105.
  EXPECT_EQ(ipm::CodigoItemLista("1.5", false), "015");
  EXPECT_EQ(ipm::CodigoItemLista("1.5", true), "0015");
  // Money must come out with a decimal comma and two places whatever the default locale is; a
  // conversion that followed the locale would write a point under "C". The default is
  // process-wide, hence its reset after the loop.
  for (const char* local : {"C", "pt_BR"}) {
    QLocale::setDefault(QLocale(QString::fromLatin1(local)));
    EXPECT_EQ(ipm::Dinheiro(Decimal::fromString("1234.5")), "1234,50") << local;
  }
  QLocale::setDefault(QLocale::c());
  // The HTML part is cut out before parsing because it need not be well-formed: here <y> is opened
  // and not closed, which an XML parser would reject along with the fields around it. A reply
  // without that part passes through unchanged.
  EXPECT_EQ(ipm::ExtrairXmlRelevante("<retorno><a>1</a><codigo_html>x<y></codigo_html></retorno>"),
            "<retorno><a>1</a></retorno>");
  EXPECT_EQ(ipm::ExtrairXmlRelevante("<retorno><a>1</a></retorno>"), "<retorno><a>1</a></retorno>");
}

TEST_F(Ipm, DocumentoDeCadaCaminhoEMunicipio) {
  struct Caso {
    const char* nome;
    const char* sql;
    int sistema;
    QStringList contem;
    QStringList naoContem;
  };
  // A default service description selects the one-line path, with 70,00 taxable against 40,00 per
  // item. System 5 adds the unit fields, where 2 x 20,00 gives the same 40,00. Araquari and São
  // Bento do Sul put an <rps> block before <nf>, while Rio do Sul has none and writes the
  // deduction as 0 instead of leaving it empty. The withheld case sets a base of 40 and an amount
  // of 1.23, and it is the amount that is expected.
  const Caso casos[] = {
      {"por item",
       "",
       4,
       {"<nfse><nf><numero>1</numero><valor_total>70,00</valor_total><valor_desconto>0,00</valor_desconto>",
        "<valor_rps>0</valor_rps>",
        "<itens><lista><tributa_municipio_prestador>S</tributa_municipio_prestador><codigo_local_prestacao_servico>"
        "4205</codigo_local_prestacao_servico><codigo_item_lista_servico>1701</codigo_item_lista_servico><descritivo>1 "
        "- "
        "HONORARIOS </descritivo><aliquota_item_lista_servico>2,50</aliquota_item_lista_servico><situacao_tributaria>3"
        "</situacao_tributaria><valor_tributavel>40,00</valor_tributavel><valor_deducao></valor_deducao><valor_issrf>"
        "0,00</valor_issrf></lista></itens></nfse>",
        "<tipo>J</tipo>", "<nome_razao_social>Associação São João</nome_razao_social>"},
       {"<rps>", "unidade_codigo", "<valor_tributavel>20,00"}},
      {"sistema 5",
       "",
       5,
       {"<unidade_codigo>1</unidade_codigo><unidade_quantidade>2</unidade_quantidade><unidade_valor_unitario>20,00"
        "</unidade_valor_unitario>"},
       {}},
      {"uma linha",
       "UPDATE CFGESCRITORIO SET DESCRPADRAOSERVICOS = 'Serviços contábeis'",
       4,
       {"<lista><tributa_municipio_prestador>S</tributa_municipio_prestador><codigo_local_prestacao_servico>4205"
        "</codigo_local_prestacao_servico><codigo_item_lista_servico>1701</codigo_item_lista_servico><descritivo>"
        "Serviços contábeis</descritivo><aliquota_item_lista_servico>2,50</aliquota_item_lista_servico>"
        "<situacao_tributaria>3</situacao_tributaria><valor_tributavel>70,00</valor_tributavel><valor_issrf>0,00"
        "</valor_issrf></lista>"},
       {"valor_deducao"}},
      {"araquari",
       "UPDATE MUNICIPIO SET CODIGORAIS = 4201307 WHERE CODIGOMUNIC = 8105",
       4,
       {"<nfse><rps><nro_recibo_provisorio>1</nro_recibo_provisorio><serie_recibo_provisorio>",
        "<hora_emissao_recibo_provisorio>00:00:01</hora_emissao_recibo_provisorio></rps><nf>"},
       {}},
      {"rio do sul",
       "UPDATE MUNICIPIO SET CODIGORAIS = 4214805 WHERE CODIGOMUNIC = 8105",
       4,
       {"<valor_deducao>0</valor_deducao>"},
       {"<rps>"}},
      {"são bento do sul",
       "UPDATE MUNICIPIO SET CODIGORAIS = 4215802 WHERE CODIGOMUNIC = 8105",
       4,
       {"<nfse><rps><nro_recibo_provisorio>1</nro_recibo_provisorio>"},
       {}},
      // Taxed elsewhere, and the office's situation where the complement has none.
      {"natureza 2",
       "UPDATE SERVICONOTACOMPLEM SET NATUREZAOPERACAO = 2, SITUACAOTRIBUTARIAIPM = NULL",
       4,
       {"<tributa_municipio_prestador>N</tributa_municipio_prestador>", "<situacao_tributaria>0</situacao_tributaria>"},
       {}},
      {"iss retido",
       "UPDATE SERVICONOTA SET BASEISSRETIDO = 40, VALORISSRETIDO = 1.23, VALORIRRF = 1.5",
       4,
       {"<valor_ir>1,50</valor_ir>", "<valor_issrf>1,23</valor_issrf>"},
       {}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    // Called again for each case so that the previous case's UPDATE does not leak into this one.
    // With the client switched off afterwards, the run stops once the files are written and no
    // answer has to be staged.
    SetUp();
    eletron = false;
    if (*c.sql) FConexao->ExecuteDirect(QString::fromUtf8(c.sql));
    auto g = Gerador(c.sistema);
    const QString texto = Executar(*g);
    // An ASSERT, because the checks below index the first document and would read past the end of
    // an empty list.
    ASSERT_EQ(g->Documentos().size(), 3) << texto.toStdString();
    for (const QString& t : c.contem)
      EXPECT_TRUE(g->Documentos()[0].contains(t)) << t.toStdString() << "\n" << g->Documentos()[0].toStdString();
    for (const QString& t : c.naoContem) EXPECT_FALSE(g->Documentos()[0].contains(t)) << t.toStdString();
    EXPECT_EQ(Arquivos().size(), 3) << texto.toStdString();
  }
}

TEST_F(Ipm, ArquivosComBytesDaDeclaracaoEAssinaturaDeRioDoSul) {
  eletron = false;
  auto g = Gerador();
  Executar(*g);
  // The name is made of series and number, A-1, followed by the stamp of the fixed clock.
  QFile f(FPasta.filePath("IPM_NF_A-1_ENVIO_240305140709045.xml"));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << Arquivos().join(",").toStdString();
  const QByteArray bytes = f.readAll();
  EXPECT_TRUE(bytes.startsWith("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><nfse><nf><numero></numero>"));
  EXPECT_TRUE(bytes.contains("Associa\xe7\xe3o S\xe3o Jo\xe3o"));

  // Second half, on the same fixture: the clock has not moved, so the new files take the names of
  // the first three. The loop goes through whatever is in the folder, and a file left over in
  // ISO-8859-1 would fail the UTF-8 check.
  SetUp();
  eletron = false;
  FConexao->ExecuteDirect("UPDATE MUNICIPIO SET CODIGORAIS = 4214805 WHERE CODIGOMUNIC = 8105");
  auto r = Gerador();
  const QString texto = Executar(*r);
  for (const QString& nome : Arquivos()) {
    QFile a(FPasta.filePath(nome));
    ASSERT_TRUE(a.open(QIODevice::ReadOnly));
    const QByteArray b = a.readAll();
    // Rio do Sul's file differs from the general one in three ways: it is declared and written in
    // UTF-8, its root carries an id, and <nf> starts with the total, without the empty number.
    EXPECT_TRUE(b.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?><nfse id=\"nota\"><nf><valor_total>"))
        << b.left(80).toStdString();
    EXPECT_TRUE(b.contains("Associação São João"));
    EXPECT_EQ(nfse_teste::VerificarAssinaturasDoArquivo(a.fileName()), QStringList{"nfse"});
  }
  EXPECT_EQ(Arquivos().size(), 3) << texto.toStdString();
}

TEST_F(Ipm, EntregaAoEletronELeituraDasRespostas) {
  // An answer of an earlier hand-over: removed before this one, never taken.
  Responder("s_7-A-3.xml", "<retorno><numero_nfse>999</numero_nfse></retorno>");
  // Runs within the run's single pause, so it sees the state between hand-over and reading: the
  // request is already in the input folder and the stale answer has gone. It then writes the three
  // outcomes, one for each invoice: accepted, refused and not ready.
  relogio.durante = [this] {
    EXPECT_TRUE(QFile::exists(FCliente.filePath("entrada/7-A-1.xml")));
    EXPECT_FALSE(QFile::exists(FCliente.filePath("retorno/s_7-A-3.xml")));
    Responder("s_7-A-1.xml",
              "<retorno><numero_nfse> 456 </numero_nfse><cod_verificador_autenticidade>ABC123"
              "</cod_verificador_autenticidade><data_nfse>05/03/2024</data_nfse><codigo_html><p>nota</p>"
              "</codigo_html></retorno>");
    // The number is present but blank. That has to count as no number, so the invoice is reported
    // as refused with the text of <codigo>.
    Responder("s_7-A-2.xml",
              "<retorno><mensagem><codigo>Tomador com CEP invalido</codigo></mensagem>"
              "<numero_nfse> </numero_nfse></retorno>");
    // An answer still being written counts as none.
    Responder("s_7-A-3.xml", "");
  };
  auto g = Gerador();
  const QString texto = Executar(*g);
  // One wait of 5000 ms covers the three invoices together; a wait for each would show up here as
  // three entries.
  EXPECT_EQ(relogio.pausas, QList<int>{5000});
  EXPECT_TRUE(
      texto.contains("[Confirmação] NFSe nº 456 gerada pelo sistema da prefeitura com sucesso\n"
                     "  [Informação] RPS \"A 1\""))
      << texto.toStdString();
  EXPECT_TRUE(
      texto.contains("[Erro] RPS A 2 apresentou problemas ao ser processado pelo sistema da prefeitura. NFSe "
                     "não gerada\n  [Informação] Tomador com CEP invalido"))
      << texto.toStdString();
  EXPECT_TRUE(
      texto.contains("[Aviso] 1 RPS ainda não foram processados pelo sistema da prefeitura:\n"
                     "  [Informação] A 3"))
      << texto.toStdString();
  EXPECT_TRUE(texto.contains("Para mais informações, consulte o arquivo " + FCliente.filePath("retorno/s_7-A-1.xml")));
  QSqlQuery q = FConexao->ExecuteQuery(
      "SELECT NFSESTATUS, NFSENUMERO, NFSECODIGOVERIF, NFSEDATAEMISSAO FROM SERVICONOTACOMPLEM WHERE NUMERONS = 1");
  ASSERT_TRUE(q.next());
  EXPECT_EQ(q.value(0).toString().trimmed().toStdString(), "1");
  // The answer had spaces around 456, so the number is trimmed before it is stored.
  EXPECT_EQ(q.value(1).toString().toStdString(), "456");
  EXPECT_EQ(q.value(2).toString().toStdString(), "ABC123");
  // The answer's 05/03/2024 is read day first: 5 March, not 3 May.
  EXPECT_EQ(q.value(3).toDateTime().date(), QDate(2024, 3, 5));
  EXPECT_EQ(nDMSQLDataSet().PegarQtdRegistro("SERVICONOTACOMPLEM", "NUMERONS", "NFSENUMERO IS NOT NULL"), 1);
  // The batch gets one row with the fixed text "sp" as its protocol, even though just one of its
  // three invoices was accepted.
  EXPECT_EQ(nDMSQLDataSet().PegarValorCampo("LOTERPSPROTOCOLO", "PROTOCOLORECEB", "NUMEROLOTERPS = 7").toString(),
            "sp");
  EXPECT_EQ(Protocolos(), 1);
}

TEST_F(Ipm, RespostaMutiladaEhRecusadaSemQueda) {
  // The first run, with the client off, serves to write the invoice files. The client is then
  // switched on and GerarNFSe is called directly for one invoice, which skips generating the batch
  // again for each damaged answer.
  eletron = false;
  auto g = Gerador();
  Executar(*g);
  eletron = true;
  const QList<ipm::TIpmRPS> um{{"1", FPasta.filePath("IPM_NF_A-1_ENVIO_240305140709045.xml")}};
  ASSERT_TRUE(QFile::exists(um[0].Arquivo));
  const QByteArray valida =
      "<retorno><numero_nfse>456</numero_nfse><cod_verificador_autenticidade>ABC123</cod_verificador_autenticidade>"
      "<data_nfse>05/03/2024</data_nfse><codigo_html><p>x</p></codigo_html></retorno>";
  const int lidas = test::LerMutacoes(valida, {.maximo = 40, .limiteMs = 8000}, [&](const QByteArray& copia) {
    // The copy is written during the pause because an answer already in the folder would be
    // removed before the hand-over. The lambda holds a reference to this copy, so it is replaced
    // on each round.
    relogio.durante = [&] { Responder("s_7-A-1.xml", copia); };
    g->GetMsgTreeLista()->clear();
    EXPECT_NO_THROW(g->GerarNFSe(um));
    const QString texto = g->GetMsgTreeLista()->toText();
    // Damage may leave the answer readable, turn it into a refusal or make it count as missing.
    // Any of the three messages is accepted, but one of them has to appear. The tree is cleared
    // before each copy so that an earlier message cannot satisfy this.
    EXPECT_TRUE(texto.contains("gerada pelo sistema da prefeitura com sucesso") || texto.contains("NFSe não gerada") ||
                texto.contains("ainda não foram processados"))
        << texto.toStdString();
  });
  EXPECT_GT(lidas, 1);
}

TEST_F(Ipm, SemEletronOuComProblemaNadaEhRegistrado) {
  eletron = false;
  auto g = Gerador();
  QString texto = Executar(*g);
  EXPECT_TRUE(
      texto.contains("[Erro] Para efetuar a geração das NFSe, você deve executar e logar no sistema Eletron "
                     "(ele deve estar instalado no diretório de instalação do Tarvelo, na pasta NFSe/IPM). \n"))
      << texto.toStdString();
  // Without the client the files are still written for the user, but there is no protocol row and
  // no waiting.
  EXPECT_EQ(Arquivos().size(), 3);
  EXPECT_EQ(Protocolos(), 0);
  EXPECT_TRUE(relogio.pausas.isEmpty());

  SetUp();
  // The first half's files are removed by hand, otherwise the check below that nothing was
  // generated would find them.
  for (const QString& a : Arquivos()) QFile::remove(FPasta.filePath(a));
  // Seven digits where a CEP has eight. The three invoices belong to the same client, so the
  // problem is reported three times, once for each invoice, and no file is written at all.
  FConexao->ExecuteDirect("UPDATE CLIENTE SET CEPENDERCLIENTE = '8801510'");
  auto h = Gerador();
  texto = Executar(*h);
  EXPECT_EQ(texto.count("Cliente 8 com CEP incorreto :8801510"), 3) << texto.toStdString();
  EXPECT_TRUE(texto.contains("[Aviso] Lote RPS não gerado"));
  EXPECT_TRUE(Arquivos().isEmpty());
  EXPECT_EQ(Protocolos(), 0);
  EXPECT_TRUE(relogio.pausas.isEmpty());
}

}  // namespace
