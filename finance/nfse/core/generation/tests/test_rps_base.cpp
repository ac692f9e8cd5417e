// "Gerar RPS NFSe": the refusals before any generator runs, what the
// generator receives, its failures, and the proposals after every run.
#include <platform/db.h>
#include <platform/registry.h>

#include "ZuliDPGerarArqRPSBase.h"
#include "ZuliGerarArqRPS.h"
#include "rps_fixture.h"

using namespace platform;
namespace nfse = zuli::nfse;

namespace {

// What the generator saw of its run, and whether it was freed.
struct Visto {
  // The front end creates and frees the generator itself, so a test never holds a pointer to it.
  // What the generator saw is kept in static members, which outlive it and must be cleared between
  // runs.
  inline static int criados = 0, liberados = 0;
  inline static QStringList parametros;
  inline static int sistema = -1;
  inline static bool ignorarEnvio = false;
  inline static bool simples = false;
  inline static QString falhar;
  // Also clears the failure text, so a failure asked for by one run does not reach the next. The
  // system returns to -1, which tells a generator that never ran from one that received a code.
  static void limpar() {
    criados = liberados = 0;
    parametros.clear();
    sistema = -1;
    ignorarEnvio = simples = false;
    falhar.clear();
  }
};

// Stands in for the real generators. The second base lets it receive the Simples Nacional data
// besides the ordinary parameters.
class GeradorEspia : public TZuliGerarArqRPS, public IGerarLoteRpsComDadosSimplesNacional {
 public:
  GeradorEspia() { ++Visto::criados; }
  ~GeradorEspia() override { ++Visto::liberados; }
  // True only when both values are the ones typed in the test; the values proposed by the reader,
  // 900 and I, leave it false.
  void SetDadosSimplesNacional(const nfse::TnDadosSimplesNacional& d) override {
    Visto::simples = d.receitaBruta == Decimal::fromString("1500.00") && d.anexo == "III";
  }
  // Parameters are appended and not replaced, so a second execution would show up as ten more
  // entries in the list.
  void Executar() override {
    for (const char* a : {"pCodigoEscrit", "pSerieNF", "pNumNotaInicio", "pNumNotaFinal", "pTipo", "pLote",
                          "pIdUnicoNfse", "pPath", "pObservacao", "pCancelamento"})
      Visto::parametros << QString::fromLatin1(a) + "=" + Param(a).GetAsString();
    Visto::sistema = FCtx.FSistemaNFSe;
    Visto::ignorarEnvio = FCtx.FIgnorarEnvio;
    // The lot the generator used, as a sent batch leaves it.
    nDMConexao().ExecuteDirect("UPDATE CFGESCRITORIO SET NUMEROLOTE = ? WHERE CODIGOESCRIT = ?",
                               {Param("pLote").GetAsInteger(), Param("pCodigoEscrit").GetAsInteger()});
    // A number that no test types, so finding 77 in the front end proves that it came back from
    // the generator.
    Param("pIdUnicoNfse").SetAsString("77");
    // Thrown last, after the lot is stored, so a failing run still leaves a new lot number in the
    // database for the proposal to follow.
    if (!Visto::falhar.isEmpty()) throw Error(Visto::falhar);
  }
};

// Drives the front end with three generator names registered to the same spy. The tests choose the
// path by changing the NFS-e system of municipality 8105, then read the messages, the parameters
// and the counters of Visto.
class FrenteRps : public zuli::test::BaseRps {
 protected:
  // Called by the framework and again by hand inside a test, so it has to bring back the starting
  // state however often it runs.
  void SetUp() override {
    BaseRps::SetUp();
    Visto::limpar();
    // Leaves one country, which removes the second Brazil that a refusal case inserts.
    FConexao->ExecuteDirect("DELETE FROM PAIS WHERE CODIGOPAIS <> 1058");
    sistema(2);
    // One invoice in the range: a range without any fails before a generator runs.
    if (!nDMSQLDataSet().PegarTemRegistro("CLIENTE", "CODIGOCLIENTE", "CODIGOCLIENTE = 8")) cliente(8, "SC", 8105);
    // Number 3 lies inside the range 1 to 5 that the front end is given by default.
    nota("A", 3, 8, {{1, "100.00"}});
  }
  void sistema(int codigo) {
    FConexao->ExecuteDirect("UPDATE MUNICIPIO SET SISTEMANFSE = ? WHERE CODIGOMUNIC = 8105", {codigo});
  }
  // Builds a front end filled in as a user would leave it. The values are set first and the office
  // field is left afterwards, because its exit handler works from the office already typed.
  std::unique_ptr<TZuliDPGerarArqRPSBase> frente(const QString& escritorio = "1", const QString& lote = "12") {
    auto f = std::make_unique<TZuliDPGerarArqRPSBase>();
    f->DataModuleCreate();
    for (const auto& [alias, valor] :
         {std::pair{"pCodigoEscrit", escritorio}, std::pair{"pSerieNF", QStringLiteral("A")},
          std::pair{"pNumNotaInicio", QStringLiteral("1")}, std::pair{"pNumNotaFinal", QStringLiteral("5")},
          std::pair{"pLote", lote}, std::pair{"pPath", FPasta.path()}, std::pair{"pObservacao", QStringLiteral("obs")}})
      f->Param(alias).SetAsString(valor);
    f->Param("pCodigoEscrit").DoExit();
    // Set a second time so that, whatever leaving the office field does to the lot, the run starts
    // with the one the test asked for.
    f->Param("pLote").SetAsString(lote);
    return f;
  }
  // Reads the stored number directly, so a proposal can be compared with the database and not with
  // another value of the form.
  qint64 numeroLote(int escritorio = 1) {
    return nDMSQLDataSet()
        .PegarValorCampo("CFGESCRITORIO", "NUMEROLOTE", "CODIGOESCRIT = ?", {escritorio})
        .toLongLong();
  }
  // The registrations are members, so they exist before SetUp runs and last as long as the test.
  // System 41's generator is deliberately not among them, which one refusal case depends on.
  const ClassRegistrar betha{{.name = "TZuliDPGerarArqRPSBetha", .kind = "DP", .create = fabrica<GeradorEspia>}};
  const ClassRegistrar rs0148{{.name = "TZuliDPGerarArqRPSRS0148", .kind = "DP", .create = fabrica<GeradorEspia>}};
  const ClassRegistrar sc0137{{.name = "TZuliDPGerarArqRPSSC0137", .kind = "DP", .create = fabrica<GeradorEspia>}};
};

// Every case changes one thing in a state that would otherwise run, so the message can only come
// from that change.
TEST_F(FrenteRps, EachRefusalIsOneErrorLineAndNoGeneratorIsLeftBehind) {
  const struct {
    const char* caso;
    std::function<void(TnDMConexao&)> preparar;
    QStringList linhas;
  } casos[] = {
      {"Brasil duplicado",
       [](TnDMConexao& c) { c.ExecuteDirect("INSERT INTO PAIS (CODIGOPAIS, NOMEPAIS) VALUES (1059, 'BRASIL')"); },
       {"[Erro] Cadastro dos Países inconsistente, Brasil é duplicado. Verifique no módulo Fendrel menu Cadastros \\ "
        "Federais, Estaduais e Municipais \\ Países."}},
      {"lote com protocolo",
       [](TnDMConexao& c) {
         // Lot 12 of office 1 is exactly what frente() asks for by default.
         c.ExecuteDirect(
             "INSERT INTO LOTERPSPROTOCOLO (CODIGOESCRIT, NUMEROLOTERPS, PROTOCOLORECEB, DATAEMISSAO, STATUS) VALUES"
             " (1, 12, 'P', CURRENT_TIMESTAMP, '2')");
       },
       {"[Erro] O número de Lote RPS informado não está disponível. Por favor informe outro.",
        "[Informação] O lote RPS nº 12 já tem o protocolo P da prefeitura: o que ele gerou é dito pela consulta do "
        "lote em \"Consultar Lote de RPS\" (TZuliDPConsultarLoteRPSBase pNumeroLoteRPS=12)."}},
      {"sem sistema",
       [](TnDMConexao& c) { c.ExecuteDirect("UPDATE MUNICIPIO SET SISTEMANFSE = 0 WHERE CODIGOMUNIC = 8105"); },
       {"[Erro] O sistema de NFS-e para o município da empresa não encontra-se configurado. ",
        "[Erro] Para realizar a configuração acesse o menu Cadastros, Municípios do módulo Fendrel."}},
      {"sistema sem gerador",
       [](TnDMConexao& c) { c.ExecuteDirect("UPDATE MUNICIPIO SET SISTEMANFSE = 9 WHERE CODIGOMUNIC = 8105"); },
       {"[Erro] Sistema de NFS-e não suportado ou inválido!"}},
      {"gerador ausente",
       [](TnDMConexao& c) { c.ExecuteDirect("UPDATE MUNICIPIO SET SISTEMANFSE = 41 WHERE CODIGOMUNIC = 8105"); },
       {"[Erro] Geração de lote RPS do sistema de NFS-e 41 não está disponível nesta instalação "
        "(TZuliDPGerarArqRPSPB0096)."}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    // Undoes the previous case. Without it the duplicated country would still be there and its
    // refusal would hide the later ones.
    SetUp();
    c.preparar(*FConexao);
    auto f = frente();
    f->Executar();
    // The whole text is compared, so an extra line fails the case as much as a missing one.
    EXPECT_EQ(f->GetMsgTreeLista()->toText().toStdString(), (c.linhas.join('\n') + '\n').toStdString());
    EXPECT_EQ(Visto::criados, 0);
  }
  // Needed because the last case leaves the municipality on system 41, which would refuse the run
  // below for another reason.
  SetUp();
  // A lot that another office used is this office's to take.
  FConexao->ExecuteDirect(
      "INSERT INTO LOTERPSPROTOCOLO (CODIGOESCRIT, NUMEROLOTERPS, PROTOCOLORECEB, DATAEMISSAO, STATUS) VALUES"
      " (2, 12, 'P', CURRENT_TIMESTAMP, '2')");
  frente()->Executar();
  EXPECT_EQ(Visto::criados, 1);
}

TEST_F(FrenteRps, SimplesNacionalDataWithoutActivityStartStopsAfterTheGeneratorIsChosen) {
  // Null at first and captured by reference, so the date assigned later reaches the reader that is
  // already registered.
  QDate inicio;
  const nfse::ObjetoNfseRegistrar leitor(
      "TnEscritorioSimplesNacional", nfse::LeitorSimplesNacional([&inicio](int) {
        return std::optional<nfse::TnDadosSimplesNacional>(
            {.optante = true, .inicioAtividade = inicio, .receitaBruta = Decimal::fromString("900"), .anexo = "I"});
      }));
  auto f = frente();
  EXPECT_TRUE(f->Param("pReceitaBruta").visible());
  // The proposal comes from the reader as soon as the form is filled, before any run.
  EXPECT_EQ(f->Param("pReceitaBruta").GetAsDecimal(), Decimal::fromString("900"));
  EXPECT_TRUE(f->GetMsgTreeLista()->toText().contains("Valores do Simples Nacional foram sugeridos"));
  // Drops the message about the suggested values, so the comparison below sees the lines of the
  // run alone.
  f->LimparMsgTreeLista();
  f->Executar();
  EXPECT_EQ(f->GetMsgTreeLista()->toText().toStdString(),
            "[Aviso] É necessário informar a Data de Início de Atividade do escritório para a inclusão dos dados do "
            "Simples Nacional no arquivo. \n[Aviso] Por favor acesse o menu \"Cadastros / Empresas\" no módulo "
            "Fendrel e informe a data de início de atividade na filial vinculada ao escritório.\n");
  // Created and freed once but with no parameters recorded: the run stopped between choosing the
  // generator and executing it.
  EXPECT_EQ(Visto::criados, 1);
  EXPECT_EQ(Visto::liberados, 1);
  EXPECT_TRUE(Visto::parametros.isEmpty());
  // With the date, the generator gets the values the user typed.
  inicio = QDate(2010, 1, 1);
  // Typed with a decimal comma, and the spy must receive 1500.00. The reader still answers 900 and
  // I, so a true result shows that typed values win over proposed ones.
  f->Param("pReceitaBruta").SetAsString("1500,00");
  f->Param("pAnexoEnqSimples").SetAsString("III");
  f->Executar();
  EXPECT_TRUE(Visto::simples);
}

TEST_F(FrenteRps, TheGeneratorGetsTheParametersOnceAndTheLotIsProposedAfterEveryRun) {
  auto f = frente();
  EXPECT_EQ(f->Param("pLote").GetAsString(), "12");
  f->Executar();
  // The exact list also proves a single execution. pTipo and pCancelamento were not set by
  // frente(), so their 1 and 0 are the form's own defaults.
  EXPECT_EQ(Visto::parametros,
            (QStringList{"pCodigoEscrit=1", "pSerieNF=A", "pNumNotaInicio=1", "pNumNotaFinal=5", "pTipo=1", "pLote=12",
                         "pIdUnicoNfse=", "pPath=" + FPasta.path(), "pObservacao=obs", "pCancelamento=0"}));
  EXPECT_EQ(Visto::sistema, 2);
  EXPECT_FALSE(Visto::ignorarEnvio);
  EXPECT_EQ(Visto::liberados, 1);
  // The spy stored lot 12, so the next proposal is 12 + 1 = 13.
  EXPECT_EQ(f->Param("pLote").GetAsString(), "13");
  EXPECT_EQ(f->Param("pIdUnicoNfse").GetAsString(), "") << "only system 49 takes the generator's number back";

  // A generator that fails gives one error line, is freed, and the proposal still follows the stored lot.
  Visto::falhar = "Certificado vencido.";
  // The spy stores 20 before it throws, so the form must propose 21 even though the run failed.
  f->Param("pLote").SetAsString("20");
  f->LimparMsgTreeLista();
  f->Executar();
  EXPECT_EQ(f->GetMsgTreeLista()->toText().toStdString(), "[Erro] Certificado vencido.\n");
  // The counter was not cleared after the first run: one generator freed then, and one now after
  // the exception.
  EXPECT_EQ(Visto::liberados, 2);
  EXPECT_EQ(f->Param("pLote").GetAsString(), QString::number(numeroLote() + 1));
}

TEST_F(FrenteRps, System49TakesTheSequentialNumberBackAndIsTheOnlyOneToRequireIt) {
  auto f = frente();
  EXPECT_FALSE(f->Param("pIdUnicoNfse").enabled());
  // The form was opened under system 2. Changing the municipality row alone does not touch it;
  // Refresh makes it look at the system again.
  sistema(49);
  f->Refresh();
  EXPECT_TRUE(f->Param("pIdUnicoNfse").enabled());
  EXPECT_TRUE(f->Param("pIdUnicoNfse").required());
  // The field is required under this system, so it needs a value before the run; 5 is then
  // replaced by the generator's 77.
  f->Param("pIdUnicoNfse").SetAsString("5");
  f->Executar();
  EXPECT_EQ(f->Param("pIdUnicoNfse").GetAsString(), "77");
}

TEST_F(FrenteRps, TheSendOptionFollowsTheOfficeBeingGeneratedAndAGivenZeroGeneratesOnly) {
  // Office 2 in Joinville (system 11), office 1 in Florianópolis (system 2).
  FConexao->ExecuteDirect("UPDATE MUNICIPIO SET SISTEMANFSE = 11 WHERE CODIGOMUNIC = 8200");
  // The branch may remain from an earlier run on the same database, and a second insert would
  // repeat its key.
  if (!nDMSQLDataSet().PegarTemRegistro("ESTAB", "CODIGOESTAB", "CODIGOEMPRESA = 1 AND CODIGOESTAB = 2"))
    FConexao->ExecuteDirect(
        "INSERT INTO ESTAB (CODIGOEMPRESA, CODIGOESTAB, NOMEESTAB, TIPOINSCR, INSCRFEDERAL, SIGLAESTADO, CODIGOMUNIC)"
        " VALUES (1, 2, 'FILIAL JOINVILLE', 2, '11.222.333/0002-62', 'SC', 8200)");
  // The system is found through the office's branch and the branch's municipality: office 2,
  // branch 2, municipality 8200, system 11.
  FConexao->ExecuteDirect("UPDATE ESCRITORIO SET CODIGOESTAB = 2 WHERE CODIGOESCRIT = 2");
  // Office 2 with an invoice of the range, copied from office 1's.
  FConexao->ExecuteDirect(
      "INSERT INTO SERVICONOTA (CODIGOESCRIT, SERIENS, NUMERONS, CODIGOCLIENTE, DATAEMISSAONS, DATABASENS, VISTAPRAZO,"
      " VALORBRUTO, VALORSERVICO, VALORBONIF, VALORLIQUIDO, BASEIRRF, BASECSLL, BASEPIS, BASECOFINS, BASEISS, BASEINSS,"
      " BASEISSRETIDO, VALORIRRF, VALORCSLL, VALORPIS, VALORCOFINS, VALORISS, VALORINSS, VALORISSRETIDO, CODIGOUSUARIO,"
      " DATAHORALCTO, ORIGEMDADO, ALIQIRRF, ALIQCSLL, ALIQPIS, ALIQCOFINS, ALIQISS, ALIQINSS, ALIQISSRETIDO)"
      " SELECT 2, SERIENS, NUMERONS, CODIGOCLIENTE, DATAEMISSAONS, DATABASENS, VISTAPRAZO, VALORBRUTO, VALORSERVICO,"
      " VALORBONIF, VALORLIQUIDO, BASEIRRF, BASECSLL, BASEPIS, BASECOFINS, BASEISS, BASEINSS, BASEISSRETIDO, VALORIRRF,"
      " VALORCSLL, VALORPIS, VALORCOFINS, VALORISS, VALORINSS, VALORISSRETIDO, CODIGOUSUARIO, DATAHORALCTO, ORIGEMDADO,"
      " ALIQIRRF, ALIQCSLL, ALIQPIS, ALIQCOFINS, ALIQISS, ALIQINSS, ALIQISSRETIDO FROM SERVICONOTA WHERE CODIGOESCRIT "
      "= 1");
  auto f = frente("1");
  // Betha sends its batch: the option is offered there too.
  EXPECT_TRUE(f->Param("pEnviarLoteWebService").visible());
  // The form was opened for office 1. Setting the value is not enough; leaving the field makes the
  // form follow the new office.
  f->Param("pCodigoEscrit").SetAsString("2");
  f->Param("pCodigoEscrit").DoExit();
  EXPECT_TRUE(f->Param("pEnviarLoteWebService").visible());
  EXPECT_EQ(f->Param("pEnviarLoteWebService").GetAsString(), "1") << "system 11 sends by default";
  f->Param("pEnviarLoteWebService").SetAsString("0");
  f->Param("pLote").SetAsString("3");
  f->Executar();
  // Generate-only on 11 is the older generator registered by name.
  EXPECT_EQ(Visto::criados, 1);
  EXPECT_TRUE(Visto::ignorarEnvio);
  EXPECT_EQ(Visto::sistema, 11);

  // Any system generates only when 0 is given, though its form hides the option.
  Visto::limpar();
  auto g = frente("1", "30");
  g->Param("pEnviarLoteWebService").SetAsString("0");
  g->Executar();
  EXPECT_TRUE(Visto::ignorarEnvio);
  Visto::limpar();
  auto h = frente("1", "31");
  // The control run: the same office and system with the option untouched must not carry the
  // generate-only flag.
  h->Executar();
  EXPECT_FALSE(Visto::ignorarEnvio);
  // Puts office 2 back on its first branch, so a later test on the same database does not find it
  // under system 11.
  FConexao->ExecuteDirect("UPDATE ESCRITORIO SET CODIGOESTAB = 1 WHERE CODIGOESCRIT = 2");
}

}  // namespace
