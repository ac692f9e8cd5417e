// An object-model provider run through the batch adapter: the rows its
// generator receives, the batches, and what each kind of transmitter answer
// leaves behind.
#include <platform/clock.h>
#include <platform/db.h>
#include <platform/files.h>
#include <platform/registry.h>

#include "ZuliDPGerarArqRpsObj.h"
#include "ZuliNFSeFactory.h"
#include "consulta_espia.h"
#include "rps_fixture.h"

using namespace platform;
namespace nfse = zuli::nfse;

namespace {

// What the provider saw and what it answers.
struct Provedor {
  // The limit the provider reports for a batch. With 1, invoices 1 to 3 starting at lot 20 become
  // lots 20, 21 and 22.
  inline static int maximo = 0;
  // Each entry becomes an error of the generator's response, which must stop the batch before it
  // is sent.
  inline static QStringList erros;
  inline static QStringList linhas;      // one per RPS row: key columns
  inline static QStringList municipios;  // one per RPS row: service|office|office|client
  // Two lists, because a lot can be generated and not sent; comparing them shows where a run
  // stopped.
  inline static QList<int> lotesGerados, lotesEnviados;
  // The prepared answer. Each transmission starts from a copy of it, so several lots of one run
  // receive the same errors or issued notes.
  inline static nfse::TnTransmitidorLoteResponse resposta;
  inline static bool comProtocolo = true;
  // Returned only when the request asks for a cancellation, so it can stay filled during an
  // ordinary run.
  inline static TRetornoWS cancelamento;
  inline static bool comProgresso = false;
  // Tests also call this between runs. It switches the protocol back on, so a test that wants none
  // must say so again after each call.
  static void limpar() {
    maximo = 0;
    erros.clear();
    linhas.clear();
    municipios.clear();
    lotesGerados.clear();
    lotesEnviados.clear();
    resposta = {};
    comProtocolo = true;
    cancelamento = {};
  }
};

// A column the mapper lacks reads "?", and one without a value reads "null", so neither can pass
// for zero or an empty text. Decimals keep their scale: 1000.00 is not shortened to 1000.
QString Texto(const Field* f) {
  if (!f) return "?";
  if (f->isNull()) return "null";
  return f->type() == FieldType::Decimal ? f->asDecimal().toString() : f->asString();
}

// Reads the rows through the mapper as a real provider would, and writes down what it found
// instead of building a document.
class GeradorFalso : public nfse::TnGeradorLote {
 public:
  int PegarQtdeMaximaRps() override { return Provedor::maximo; }
  nfse::TnGeradorLoteResponse Exec(const nfse::TnGeradorLoteRequest& req) override {
    nfse::TnGeradorLoteResponse r;
    const nfse::TnMapperRps& m = *req.MapperRps;
    int lote = 0;
    // Walks the adapter's own dataset from the first row and leaves it at the end.
    for (req.CdsRps->first(); !req.CdsRps->eof(); req.CdsRps->next()) {
      // Taken from the rows and not from the request, so it also proves that the adapter numbered
      // them. With several rows the last one counts, and without rows it stays 0.
      lote = static_cast<int>(m.NumeroLote->asInteger());
      Provedor::linhas << QStringList{Texto(m.IdentificacaoRpsNumero),       Texto(m.ServicoValorServicos),
                                      Texto(m.ServicoValorLiquidoNfse),      Texto(m.ServicoValorIssRetido),
                                      Texto(m.ServicoValorIncondicional),    Texto(m.ValorTotalTributacaoFederal),
                                      Texto(m.ValorTotalTributacaoMunicipal)}
                              .join('|');
      Provedor::municipios << QStringList{Texto(m.ServicoCodigoMunicipio), Texto(m.PrestadorCodigoRAIS),
                                          Texto(m.PrestadorCodigoMunicipio), Texto(m.TomadorEnderecoCodigoMunicipio)}
                                  .join('|');
    }
    Provedor::lotesGerados << lote;
    Provedor::comProgresso = req.Progresso != nullptr;
    // One step for each batch, and only when the caller supplied a progress frame.
    if (req.Progresso) req.Progresso->Passo(QStringLiteral("Lote %1 montado").arg(lote));
    if (req.Cancelamento == 1) r.RetornoCancelamento = Provedor::cancelamento;
    for (const QString& e : Provedor::erros) r.AddErro(e);
    // The content carries the lot number, so the answer file can later be traced to the lot that
    // was sent.
    r.LoteGerado = QStringLiteral("<Lote numero=\"%1\"/>").arg(lote);
    return r;
  }
};

class TransmissorFalso : public nfse::TnTransmitidorLote {
 public:
  nfse::TnTransmitidorLoteResponse Exec(const nfse::TnTransmitidorLoteRequest& req) override {
    Provedor::lotesEnviados << req.NumeroLote;
    // Works on a copy, so the protocol and content added here do not leak into the prepared
    // answer.
    nfse::TnTransmitidorLoteResponse r = Provedor::resposta;
    // Derived from the lot, as P21 for lot 21, so a protocol stored or reported for the wrong lot
    // would be noticed.
    if (Provedor::comProtocolo) r.Protocolo = QStringLiteral("P%1").arg(req.NumeroLote);
    // Wraps the received batch, which lets a test see in one file both what was sent and what came
    // back.
    r.Conteudo = "<Retorno lote=\"" + QString::number(req.NumeroLote) + "\">" + req.Lote + "</Retorno>";
    r.CertificadoUtilizado = "cert";
    return r;
  }
};

using zuli::test::ConsultaEspia;
using zuli::test::Consultas;

using zuli::test::Relogio;

// Runs the adapter for system 35 with a false generator, transmitter and query in place of the
// real ones. Everything between them is the real code: reading the invoices, splitting them into
// lots, storing protocols and writing answer files.
class AdaptadorRps : public zuli::test::BaseRps {
 protected:
  static void SetUpTestSuite() {
    BaseRps::SetUpTestSuite();
    auto& c = nDMConexao();
    // One row stands for the whole group below: if service 100 is already there, none of the
    // statements is repeated.
    if (!nDMSQLDataSet().PegarTemRegistro("LEITRANSPSERVICO", "CODIGOSERVICOIBPT", "CODIGOSERVICOIBPT = 100")) {
      // Services come before the rates and office services that name them. Service 1 ends up on
      // rates of 10 federal and 2 municipal, service 3 on 20 and 5.
      for (const char* sql : {
               "INSERT INTO LEITRANSPSERVICO (CODIGOSERVICOIBPT, DESCRSERVICOIBPT, TIPOSERVICOIBPT) VALUES (100, "
               "'CONTABIL', 1)",
               "INSERT INTO LEITRANSPSERVICO (CODIGOSERVICOIBPT, DESCRSERVICOIBPT, TIPOSERVICOIBPT) VALUES (200, "
               "'CONSULTORIA', 1)",
               "INSERT INTO LEITRANSPSERVICOALIQUOTA (CODIGOSERVICOIBPT, SIGLAESTADO, SEQALIQUOTA, DATAINICIALALIQUOTA,"
               " DATAFINALALIQUOTA, PERCENTFEDERALALIQUOTA, PERCENTEXPORTIMPORTALIQUOTA, PERCENTESTADUALALIQUOTA,"
               " PERCENTMUNICIPALALIQUOTA, CHAVEALIQUOTA, FONTEALIQUOTA) VALUES (100, 'SC', 1, '2024-01-01',"
               " '2024-12-31', 10, 0, 0, 2, 'K1', 'IBPT')",
               "INSERT INTO LEITRANSPSERVICOALIQUOTA (CODIGOSERVICOIBPT, SIGLAESTADO, SEQALIQUOTA, DATAINICIALALIQUOTA,"
               " DATAFINALALIQUOTA, PERCENTFEDERALALIQUOTA, PERCENTEXPORTIMPORTALIQUOTA, PERCENTESTADUALALIQUOTA,"
               " PERCENTMUNICIPALALIQUOTA, CHAVEALIQUOTA, FONTEALIQUOTA) VALUES (200, 'SC', 1, '2024-01-01',"
               " '2024-12-31', 20, 0, 0, 5, 'K2', 'IBPT')",
               "INSERT INTO SERVICOESCRIT (CODIGOSERVICOESCRIT, DESCRSERVICOESCRIT, VALORSERVICOESCRIT, TIPOSERVICO,"
               " PIS, COFINS, CSLL, HONORARIOSALARIO, FORMAQTDADE, CODIGOSERVICOIBPT) VALUES (3, 'CONSULTORIA', 500,"
               " 1, '0', '0', '0', '0', 1, 200)",
               "UPDATE SERVICOESCRIT SET CODIGOSERVICOIBPT = 100 WHERE CODIGOSERVICOESCRIT = 1",
           })
        c.ExecuteDirect(QString::fromUtf8(sql));
    }
  }
  void SetUp() override {
    BaseRps::SetUp();
    // The provider's record is static and survives the previous test, so it is cleared here along
    // with the list of queries.
    Provedor::limpar();
    Consultas::lotes.clear();
    FConexao->ExecuteDirect("UPDATE MUNICIPIO SET SISTEMANFSE = 35, CODIGORAIS = 8105 WHERE CODIGOMUNIC = 8105");
    FConexao->ExecuteDirect(
        "UPDATE CFGESCRITORIO SET USALEITRANSPARENCIA = '0', USAALIQUOTAPADRAOTRANSP = '0' WHERE CODIGOESCRIT = 1");
    // The office is detached before the configurations are deleted and attached again once row 1
    // exists, so it does not point to a missing one in between.
    FConexao->ExecuteDirect("UPDATE ESCRITORIO SET CODIGOCFGNFSE = NULL");
    FConexao->ExecuteDirect("DELETE FROM CFGNFSE");
    FConexao->ExecuteDirect("INSERT INTO CFGNFSE (CODIGOCFGNFSE, DESCRICAO, TIPOAMBIENTE) VALUES (1, 'Publica', '2')");
    FConexao->ExecuteDirect("UPDATE ESCRITORIO SET CODIGOCFGNFSE = 1 WHERE CODIGOESCRIT = 1");
  }
  // The complement row completes the invoice, and it is also where the number of an NFS-e issued
  // at once is written.
  void notaCompleta(int numero, int servico = 1, const char* total = "1000.00") {
    nota("A", numero, 7, {{servico, total, nullptr, nullptr, "1", "0101"}});
    FConexao->ExecuteDirect(
        "INSERT INTO SERVICONOTACOMPLEM (CODIGOESCRIT, SERIENS, NUMERONS, NATUREZAOPERACAO, OPTANTESIMPLESNACIONAL,"
        " INCENTIVADORCULTURAL) VALUES (1, 'A', ?, 51, '0', '0')",
        {numero});
  }
  // The adapter as the factory makes it for system 35, run over a range.
  QString rodar(int inicio, int fim, int lote, bool ignorarEnvio = false) {
    DMPtr<TnDMPowerParam> p = nfse::TnNfseFactory::CriarDPGerarLote(35, ignorarEnvio);
    // The factory returns the general type, while the context belongs to the adapter. The check is
    // an EXPECT because an ASSERT does not compile in a function that returns a value.
    auto* g = dynamic_cast<TZuliDPGerarArqRpsObj*>(p.get());
    EXPECT_NE(g, nullptr);
    // The context is filled by hand before Executar, which takes the system and the generate-only
    // choice from it.
    g->Contexto().FSistemaNFSe = 35;
    g->Contexto().FIgnorarEnvio = ignorarEnvio;
    for (const auto& [alias, valor] :
         {std::pair{"pCodigoEscrit", QStringLiteral("1")}, std::pair{"pSerieNF", QStringLiteral("A")},
          std::pair{"pNumNotaInicio", QString::number(inicio)}, std::pair{"pNumNotaFinal", QString::number(fim)},
          std::pair{"pLote", QString::number(lote)}, std::pair{"pPath", FPasta.path()}})
      g->Param(alias).SetAsString(valor);
    g->Executar();
    // The text is taken here because the adapter, and its message tree with it, is released on
    // return.
    return g->GetMsgTreeLista()->toText();
  }
  // The condition is true for every row, so the protocols of all offices are counted.
  qint64 protocolos() { return nDMSQLDataSet().PegarQtdRegistro("LOTERPSPROTOCOLO", "CODIGOESCRIT", "1 = 1"); }

  // These names are what system 35 leads to. While the members live, the adapter finds the false
  // objects by name, with no other change to its path.
  const nfse::ObjetoNfseRegistrar gerador{"TnGeradorLotePublica",
                                          nfse::FabricaGeradorLote([] { return std::make_unique<GeradorFalso>(); })};
  const nfse::ObjetoNfseRegistrar transmissor{
      "TnTransmitidorLotePublica", nfse::FabricaTransmitidorLote([] { return std::make_unique<TransmissorFalso>(); })};
  const ClassRegistrar consulta{
      {.name = "TZuliDPConsultarLoteRPSBase", .kind = "DP", .create = fabrica<ConsultaEspia>}};
  // Must be declared before the guard that refers to it: members are destroyed in reverse order,
  // so the guard goes first.
  Relogio relogio;
  ClockGuard guarda{relogio};
};

TEST_F(AdaptadorRps, OneRpsABatchGivesALotEachWithItsProtocolQueryAndAnswerFile) {
  for (int n : {1, 2, 3}) notaCompleta(n);
  Provedor::maximo = 1;
  const QString texto = rodar(1, 3, 20);
  EXPECT_EQ(Provedor::lotesGerados, (QList<int>{20, 21, 22})) << texto.toStdString();
  EXPECT_EQ(Provedor::lotesEnviados, (QList<int>{20, 21, 22}));
  EXPECT_EQ(protocolos(), 3);
  EXPECT_EQ(Consultas::lotes, (QList<qint64>{20, 21, 22}));
  // The stored number is the last lot used, 22, and not the 20 the run was started with.
  EXPECT_EQ(NumeroLote(), 22);
  EXPECT_TRUE(
      texto.contains("O lote RPS nº 21 foi recebido com sucesso pelo site da prefeitura. O protocolo de "
                     "recebimento é P21."));
  const QString retorno = QDir(FPasta.path()).filePath("Envio_Lote_21_Retorno.xml");
  // The middle lot is checked, so an answer file that held the first or last lot's content would
  // fail.
  EXPECT_EQ(Nutilarquivo::LerArquivo(retorno), "<Retorno lote=\"21\"><Lote numero=\"21\"/></Retorno>");
  EXPECT_TRUE(texto.contains("Para mais informações, consulte o arquivo: " + retorno));
}

TEST_F(AdaptadorRps, TheRowsCarryTheNetValueTheWithheldIssTheDiscountsAndTheApproximateTaxes) {
  notaCompleta(1);
  // Uses service 3, whose rates differ from those of service 1, so one rate applied to the whole
  // batch would show.
  notaCompleta(2, 3, "500.00");
  // The second line, service 2 for 100.00, comes out as an unconditional discount: the total stays
  // 1000.00 and the other column shows 100.00.
  nota("A", 3, 7, {{1, "1000.00", nullptr, nullptr, "1", "0101"}, {2, "100.00"}});
  FConexao->ExecuteDirect(
      "INSERT INTO SERVICONOTACOMPLEM (CODIGOESCRIT, SERIENS, NUMERONS, NATUREZAOPERACAO, OPTANTESIMPLESNACIONAL,"
      " INCENTIVADORCULTURAL) VALUES (1, 'A', 3, 51, '0', '0')");
  // Brings the invoice's own totals in line with its single item of 500.00.
  FConexao->ExecuteDirect(
      "UPDATE SERVICONOTA SET VALORBRUTO = 500, VALORSERVICO = 500, VALORLIQUIDO = 500 WHERE NUMERONS = 2");
  // These give the expected net value of invoice 1: 1000.00 - 6.50 - 30 - 20 = 943.50. Invoices
  // without withheld ISS show null there, not zero.
  FConexao->ExecuteDirect(
      "UPDATE SERVICONOTA SET VALORPIS = 6.50, VALORCOFINS = 30, VALORISSRETIDO = 20, BASEISSRETIDO = 1000"
      " WHERE NUMERONS = 1");
  // A run that only generates needs no stored configuration.
  FConexao->ExecuteDirect("UPDATE ESCRITORIO SET CODIGOCFGNFSE = NULL");
  FConexao->ExecuteDirect("DELETE FROM CFGNFSE");
  const struct {
    const char* caso;
    const char* transparencia;
    QStringList linhas;
  } casos[] = {
      // number | total | net | withheld ISS | unconditional | federal | municipal
      {"sem transparencia",
       "USALEITRANSPARENCIA = '0'",
       {"1|1000.00|943.50|20.00|0|0|0", "2|500.00|500.00|null|0|0|0", "3|1000.00|1000.00|null|100.00|0|0"}},
      {"aliquota padrao",
       "USALEITRANSPARENCIA = '1', USAALIQUOTAPADRAOTRANSP = '1', ALIQUOTAPADRAOTRANSP = 10",
       {"1|1000.00|943.50|20.00|0|100.00|100.00", "2|500.00|500.00|null|0|50.00|50.00",
        "3|1000.00|1000.00|null|100.00|100.00|100.00"}},
      // Each invoice takes the rate of its own service.
      {"IBPT",
       "USALEITRANSPARENCIA = '2'",
       {"1|1000.00|943.50|20.00|0|100.00|20.00", "2|500.00|500.00|null|0|100.00|25.00",
        "3|1000.00|1000.00|null|100.00|100.00|20.00"}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    Provedor::limpar();
    // The other columns keep what the previous case set, so the last case still has the standard
    // rate switched on and must use the service rates all the same. Invoice 2 then gives 500 x 20%
    // = 100.00 and 500 x 5% = 25.00, where the standard 10% gave 50.00 twice.
    FConexao->ExecuteDirect(
        QStringLiteral("UPDATE CFGESCRITORIO SET %1 WHERE CODIGOESCRIT = 1").arg(QString::fromLatin1(c.transparencia)));
    // All cases use lot 40, so no protocol may remain under that number.
    FConexao->ExecuteDirect("DELETE FROM LOTERPSPROTOCOLO");
    const QString texto = rodar(1, 3, 40, true);
    EXPECT_EQ(Provedor::linhas.join('\n').toStdString(), c.linhas.join('\n').toStdString()) << texto.toStdString();
    EXPECT_TRUE(Provedor::lotesEnviados.isEmpty()) << "generate-only sends nothing";
  }
}

// The rows name every municipality by its 7-digit IBGE code, as the ABRASF
// documents do: the register's IBGE column, or a RAIS column holding one;
// anything else fails the batch naming the element, and nothing is sent.
TEST_F(AdaptadorRps, TheRowsNameEveryMunicipalityByItsIbgeCode) {
  notaCompleta(1);
  // The client in Joinville, whose register row has no RAIS code.
  FConexao->ExecuteDirect("UPDATE CLIENTE SET CODIGOMUNIC = 8200 WHERE CODIGOCLIENTE = 7");
  // A null expected line marks the case that must fail. The client's code is 4209102 in both
  // accepted cases because only the office's municipality is changed.
  const struct {
    const char* caso;
    QVariant ibge, rais;
    const char* linha;  // service|office|office|client
  } casos[] = {
      {"coluna IBGE", 4205407, 8105, "4205407|4205407|4205407|4209102"},
      {"RAIS com o código IBGE", QVariant(), 4205407, "4205407|4205407|4205407|4209102"},
      {"só o código do cadastro", QVariant(), 8105, nullptr},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    Provedor::limpar();
    // The accepted cases send lot 80 and receive a protocol for it, which must be gone before the
    // next case uses the same lot.
    FConexao->ExecuteDirect("DELETE FROM LOTERPSPROTOCOLO");
    // The invalid values are bound as nulls, which empties the column instead of storing a zero.
    FConexao->ExecuteDirect("UPDATE MUNICIPIO SET CODIGOFEDERAL = ?, CODIGORAIS = ? WHERE CODIGOMUNIC = 8105",
                            {c.ibge, c.rais});
    const QString texto = rodar(1, 1, 80);
    if (c.linha) {
      EXPECT_EQ(Provedor::municipios, QStringList{c.linha}) << texto.toStdString();
      EXPECT_EQ(Provedor::lotesEnviados, QList<int>{80});
      continue;
    }
    // The client is not in this list: its municipality, Joinville, still has a valid code, so only
    // the service and the office are named.
    for (const char* elemento : {"Servico/CodigoMunicipio", "Prestador/CodigoMunicipio"})
      EXPECT_TRUE(texto.contains(QStringLiteral("O elemento %1 pede o código IBGE do município, de 7 dígitos, e o "
                                                "cadastro de municípios tem \"8105\"")
                                     .arg(QLatin1String(elemento))))
          << elemento << "\n"
          << texto.toStdString();
    EXPECT_TRUE(Provedor::lotesEnviados.isEmpty()) << texto.toStdString();
  }
}

TEST_F(AdaptadorRps, SynchronousIssuesGeneratorErrorsAndTransmitterErrorsLeaveWhatTheySay) {
  for (int n : {1, 2}) notaCompleta(n);
  // Issued at once: complements written, no protocol, no query.
  Provedor::comProtocolo = false;
  // Number and series tie each issued note to its invoice: 501 belongs to invoice 1 and 502 to
  // invoice 2.
  for (int n : {1, 2})
    Provedor::resposta.NfseGeradas << nfse::TnNfseResumo{.NfseNumero = QString::number(500 + n),
                                                         .NumeroNS = n,
                                                         .SerieNS = "A",
                                                         .CodigoVerif = "V",
                                                         .DataEmissao = QDateTime(QDate(2024, 3, 10), QTime(9, 0))};
  QString texto = rodar(1, 2, 50);
  EXPECT_TRUE(texto.contains("O sistema da prefeitura gerou 2 Nfs-e a partir do lote RPS enviado"))
      << texto.toStdString();
  // The second invoice is checked, so writing the first number to both rows would fail.
  EXPECT_EQ(nDMSQLDataSet().PegarValorCampo("SERVICONOTACOMPLEM", "NFSENUMERO", "NUMERONS = 2").toString(), "502");
  EXPECT_EQ(protocolos(), 0);
  EXPECT_TRUE(Consultas::lotes.isEmpty());

  // A generator error fails the batch: nothing is sent.
  Provedor::limpar();
  // The false generator still returns a batch along with this error, so an empty batch is not what
  // prevents the sending.
  Provedor::erros << "Código de serviço inválido";
  texto = rodar(1, 2, 60);
  EXPECT_TRUE(texto.contains("Código de serviço inválido")) << texto.toStdString();
  EXPECT_TRUE(Provedor::lotesEnviados.isEmpty());

  // Transmitter errors are listed under their heading.
  Provedor::limpar();
  // The reset above switched the protocol on again; with it the answer would hold both an
  // acceptance and an error.
  Provedor::comProtocolo = false;
  Provedor::resposta.Erros << "E1 - Lote recusado";
  texto = rodar(1, 2, 70);
  EXPECT_TRUE(
      texto.contains("[Erro] O sistema da prefeitura retornou alguns erros referente ao lote RPS enviado\n"
                     "  [Erro] E1 - Lote recusado"))
      << texto.toStdString();
  EXPECT_EQ(protocolos(), 0);
}

// The provider reports on the caller's progress frame, which the adapter
// starts and always takes down; a cancellation run keeps the provider's answer.
TEST_F(AdaptadorRps, TheProviderReportsOnTheCallersFrameAndACancellationKeepsItsAnswer) {
  notaCompleta(1);
  // Filled for both passes, so the pass without cancellation proves that the adapter does not pick
  // it up by mistake.
  Provedor::cancelamento.sucesso = true;
  Provedor::cancelamento.mensagem = QStringLiteral("Cancelada");
  // Plays the form that started the run; its frame, and not the adapter's, is the one that should
  // move.
  TnDMPowerParam chamador;
  QStringList eventos;
  // Writes each event as its number, text, position and maximum, with a mark while the frame is
  // hidden, so order and visibility are compared in one list.
  chamador.GetProgresso().addListener([&](const TnFraProgresso& f, TnFraProgresso::Evento e) {
    eventos << QStringLiteral("%1:%2 %3/%4%5")
                   .arg(static_cast<int>(e))
                   .arg(f.totalTexto())
                   .arg(f.totalPosicao())
                   .arg(f.totalMaximo())
                   .arg(f.visivel() ? QString() : QStringLiteral(" oculto"));
  });
  for (const int cancelamento : {0, 1}) {
    SCOPED_TRACE(cancelamento);
    eventos.clear();
    // A new adapter for each pass, so the cancellation result of one cannot be read in the other.
    DMPtr<TnDMPowerParam> p = nfse::TnNfseFactory::CriarDPGerarLote(35, true);
    auto* g = dynamic_cast<TZuliDPGerarArqRpsObj*>(p.get());
    ASSERT_NE(g, nullptr);
    g->Contexto().FSistemaNFSe = 35;
    g->Contexto().FIgnorarEnvio = true;
    // Links the adapter to its caller before the run. The adapter has a frame of its own, which
    // must stay hidden.
    g->FForm = &chamador;
    for (const auto& [alias, valor] :
         {std::pair{"pCodigoEscrit", QStringLiteral("1")}, std::pair{"pSerieNF", QStringLiteral("A")},
          std::pair{"pNumNotaInicio", QStringLiteral("1")}, std::pair{"pNumNotaFinal", QStringLiteral("1")},
          std::pair{"pLote", QStringLiteral("30")}, std::pair{"pPath", FPasta.path()},
          std::pair{"pCancelamento", QString::number(cancelamento)}})
      g->Param(alias).SetAsString(valor);
    g->Executar();
    EXPECT_TRUE(Provedor::comProgresso);
    // The frame is prepared while hidden, shown, moved from 0 to 1 by the provider's single step,
    // and hidden again at the end.
    EXPECT_EQ(eventos, (QStringList{"0:Gerando NFS-e 0/4 oculto", "3:Gerando NFS-e 0/4", "1:Lote 30 montado 1/4",
                                    "4:Lote 30 montado 1/4 oculto"}));
    EXPECT_EQ(g->FRetornoCancelamento.sucesso, cancelamento == 1);
    EXPECT_EQ(g->FRetornoCancelamento.mensagem, cancelamento == 1 ? "Cancelada" : "");
    // The events above came from the caller's frame; this confirms that the adapter's own was not
    // left on show.
    EXPECT_FALSE(g->GetProgresso().visivel());
  }
}

}  // namespace
