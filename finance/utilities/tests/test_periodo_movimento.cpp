// The movement period: the dates, the office's posting limits for users
// without dirLctoFatur, and where an accepted period is kept.
#include "ZuliDPPeriodoMovimento.h"

#include <platform/actions.h>
#include <platform/db.h>
#include <platform/menu.h>
#include <platform/messages.h>
#include <platform/modules.h>
#include <platform/process.h>
#include <platform/registry.h>
#include <platform/session.h>

#include <gtest/gtest.h>

#include "test_database.h"

using namespace platform;

namespace {

class PeriodoMovimento : public test::BancoTeste {
 protected:
  static void SetUpTestSuite() {
    test::AbrirBancoTeste(true);
    nDMConexao().ExecuteDirect("delete from ESCRITORIO");
    // Office 1: 01/01-31/01/2024; 2: no limits; 3: a start limit only; 4: an end limit only.
    const QVariantList escritorios[] = {
        {1, QDate(2024, 1, 1), QDate(2024, 1, 31)},
        {2, QVariant(QMetaType::fromType<QDate>()), QVariant(QMetaType::fromType<QDate>())},
        {3, QDate(2024, 1, 1), QVariant(QMetaType::fromType<QDate>())},
        {4, QVariant(QMetaType::fromType<QDate>()), QDate(2024, 1, 31)},
    };
    for (const QVariantList& e : escritorios)
      nDMConexao().ExecuteDirect(
          "insert into ESCRITORIO (CODIGOESCRIT, NOMEESCRIT, DATAINICIALFATUSU, DATAFINALFATUSU) values (?, 'E', ?, ?)",
          e);
    if (!Session::temUsuarios()) Session::criarPrimeiroAdministrador("admin", "segredo");
    FSemDireito = Session::criarUsuario("ana", "senha-ana", false);
    FComDireito = Session::criarUsuario("bia", "senha-bia", false);
    Session::definirDireito(FComDireito, "dirLctoFatur", '8');
  }

  void SetUp() override {
    BancoTeste::SetUp();
    TnSelecao::reset();
    nDMDBXDataModel().clear();
    CarregarDataPeridoAtivo({}, {});
  }
  void TearDown() override {
    Session::current().logout();
    BancoTeste::TearDown();
  }

  // Runs the process as the framework does; the refusal's message, or "" when accepted.
  static RunResult rodar(int escritorio, const QString& de, const QString& ate) {
    nDMDBXDataModel().set("gCodigoEscrit", QString::number(escritorio));
    DMPtr<TZuliDPPeriodoMovimento> dp = CriarDMNovoAs<TZuliDPPeriodoMovimento>("TZuliDPPeriodoMovimento");
    dp->Param("pDATAMOVFIN_MAIORIGUAL").SetAsString(de);
    dp->Param("pDATAMOVFIN_MENORIGUAL").SetAsString(ate);
    return ProcessRunner().run(*dp);
  }

  static inline int FSemDireito = 0;
  static inline int FComDireito = 0;
};

TEST_F(PeriodoMovimento, DatesAndPostingLimitsGiveAcceptanceOrTheExactRefusal) {
  enum Usuario { Ninguem, SemDireito, ComDireito };
  const QString foraDoLimite = Vdconsts::text("ZuliSPeriodoLimitePeriodoUsuario", "01/01/2024", "31/01/2024");
  const struct {
    Usuario usuario;
    int escritorio;
    const char* de;
    const char* ate;
    QString recusa;  // empty: accepted
    const char* item;
  } casos[] = {
      {SemDireito, 1, "01/01/2024", "31/01/2024", {}, ""},  // the limits themselves
      {SemDireito, 1, "15/01/2024", "15/01/2024", {}, ""},  // equal dates
      {SemDireito, 1, "31/12/2023", "31/01/2024", foraDoLimite, "pDATAMOVFIN_MAIORIGUAL"},
      {SemDireito, 1, "01/01/2024", "01/02/2024", foraDoLimite, "pDATAMOVFIN_MAIORIGUAL"},
      {ComDireito, 1, "01/01/2023", "31/12/2025", {}, ""},
      {Ninguem, 1, "31/12/2023", "31/01/2024", foraDoLimite, "pDATAMOVFIN_MAIORIGUAL"},  // no rights module: no right
      {SemDireito, 2, "01/01/2000", "31/12/2030", {}, ""},
      {SemDireito, 3, "01/01/2024", "31/01/2024", Vdconsts::text("ZuliSPeriodoFatUsuNaoEspecificado"),
       "pDATAMOVFIN_MAIORIGUAL"},
      {ComDireito, 3, "01/01/2020", "31/01/2024", {}, ""},
      // An end limit alone still binds.
      {SemDireito, 4, "01/01/2020", "31/01/2024", {}, ""},
      {SemDireito, 4, "01/01/2024", "01/02/2024",
       Vdconsts::text("ZuliSPeriodoLimitePeriodoUsuario", "Não Definido", "31/01/2024"), "pDATAMOVFIN_MAIORIGUAL"},
      {ComDireito, 4, "01/01/2024", "01/02/2024", {}, ""},
      {SemDireito, 0, "01/01/2024", "31/01/2024", {}, ""},  // no office: code 0 has no row
      {ComDireito, 2, "01/02/2024", "31/01/2024", Vdconsts::text("SekoSPeriodoCtbFinalMenor"),
       "pDATAMOVFIN_MAIORIGUAL"},
      // Empty dates would select from 30/12/1899.
      {ComDireito, 2, "", "", "Informe Data Inicial.", "pDATAMOVFIN_MAIORIGUAL"},
      {ComDireito, 2, "01/01/2024", "", "Informe Data Final.", "pDATAMOVFIN_MENORIGUAL"},
      {ComDireito, 2, "", "31/01/2024", "Informe Data Inicial.", "pDATAMOVFIN_MAIORIGUAL"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(
        QString("usuario %1, escritorio %2, %3 a %4").arg(c.usuario).arg(c.escritorio).arg(c.de, c.ate).toStdString());
    Session::current().logout();
    if (c.usuario == SemDireito) Session::current().login("ana", "senha-ana");
    if (c.usuario == ComDireito) Session::current().login("bia", "senha-bia");
    nDMDBXDataModel().clear();

    const RunResult r = rodar(c.escritorio, c.de, c.ate);
    if (c.recusa.isEmpty()) {
      EXPECT_EQ(r.status, RunResult::Status::Concluido) << r.mensagem.toStdString();
      EXPECT_EQ(nDMDBXDataModel().ExternalVar("gDATAMOVFIN_MAIORIGUAL"), QString(c.de));
    } else {
      EXPECT_EQ(r.status, RunResult::Status::Recusado);
      EXPECT_EQ(r.mensagem, c.recusa);
      EXPECT_EQ(r.item, QString(c.item));
      EXPECT_EQ(nDMDBXDataModel().ExternalVar("gDATAMOVFIN_MAIORIGUAL"), QString());  // nothing stored
    }
  }
}

TEST_F(PeriodoMovimento, AnAcceptedPeriodReachesEveryPairTheActivePeriodAndTheRunningValues) {
  Session::current().login("bia", "senha-bia");
  const RunResult r = rodar(2, "01/03/2024", "31/03/2024");
  ASSERT_EQ(r.status, RunResult::Status::Concluido) << r.mensagem.toStdString();

  const SelectionParams& sel = TnSelecao::GetParams(7);
  ASSERT_EQ(sel.count(), 23);
  for (int i = 1; i < sel.count(); ++i)
    EXPECT_EQ(sel.at(i).value, QVariant(i % 2 ? QDate(2024, 3, 1) : QDate(2024, 3, 31)))
        << sel.at(i).name.toStdString();
  EXPECT_EQ(Ntipos::gDataInicialAtivo(), QDate(2024, 3, 1));
  EXPECT_EQ(Ntipos::gDataFinalAtivo(), QDate(2024, 3, 31));

  const ExternalValues& ev = nDMDBXDataModel();
  for (const QString& sufixo : {QString(), QStringLiteral("_Pad")}) {
    EXPECT_EQ(ev.ExternalVar("pDATAMOVFIN_MAIORIGUAL" + sufixo), "01/03/2024");
    EXPECT_EQ(ev.ExternalVar("pDATAMOVFIN_MENORIGUAL" + sufixo), "31/03/2024");
  }
  for (const QString& sufixo : {QString(), QStringLiteral("Ativa")}) {
    EXPECT_EQ(ev.ExternalVar("gDATAMOVFIN_MAIORIGUAL" + sufixo), "01/03/2024");
    EXPECT_EQ(ev.ExternalVar("gDATAMOVFIN_MENORIGUAL" + sufixo), "31/03/2024");
  }
}

TEST_F(PeriodoMovimento, TheFormOpensOnThePeriodInForce) {
  Session::current().login("bia", "senha-bia");
  ASSERT_EQ(rodar(2, "01/04/2024", "30/04/2024").status, RunResult::Status::Concluido);
  DMPtr<TZuliDPPeriodoMovimento> dp = CriarDMNovoAs<TZuliDPPeriodoMovimento>("TZuliDPPeriodoMovimento");
  EXPECT_EQ(dp->Param("pDATAMOVFIN_MAIORIGUAL").GetAsDate(), QDate(2024, 4, 1));
  EXPECT_EQ(dp->Param("pDATAMOVFIN_MENORIGUAL").GetAsDate(), QDate(2024, 4, 30));
}

TEST_F(PeriodoMovimento, MenuEntryUnderConfigurationsWithF8AndNoRightControl) {
  MenuModel menu;
  menu.build({Modulo::Zuli});
  const Action* a = menu.find("actTZuliDPPeriodoMovimento");
  ASSERT_TRUE(a);
  EXPECT_EQ(a->Category, "10 Configurações");
  EXPECT_EQ(a->Caption, "Selecionar Período Movimentos");
  EXPECT_EQ(a->Index, 109);
  EXPECT_EQ(a->ImageIndex, 91);
  EXPECT_EQ(a->ShortCut, QString("F8"));
  EXPECT_FALSE(a->ControlaDireito);
  EXPECT_TRUE(a->VerificaSelecao.isEmpty());

  menu.build({51});
  EXPECT_FALSE(menu.find("actTZuliDPPeriodoMovimento"));
}

// The texts the maintenance processes raise join the catalogue with its library.
TEST(MensagensUtilidades, IdentifiersHaveTexts) {
  for (const char* id : {"SekoSPeriodoCtbFinalInvalido", "SekoSPeriodoCtbFinalMenor", "SekoSPeriodoCtbInicialInvalido",
                         "ZuliSPeriodoFatUsuNaoEspecificado", "ZuliSPeriodoLimitePeriodoUsuario"}) {
    EXPECT_TRUE(Vdconsts::existe(id)) << id;
  }
}

}  // namespace
