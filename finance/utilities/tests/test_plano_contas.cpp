// The chart set-up: a company's specific chart imported into the empty
// general chart, and the group masks changed with every account rewritten.
#include "ZuliDPAlterarClassifCaixaPlano.h"
#include "ZuliDPImportarPlanoEspec.h"

#include <platform/db.h>
#include <platform/dialogs.h>
#include <platform/messages.h>
#include <platform/registry.h>

#include <gtest/gtest.h>

#include "test_database.h"

using namespace platform;

namespace {

QStringList contas(TnDMConexao& con) {
  QStringList r;
  auto q = con.ExecuteQueryView("select CODIGOCONTA, CLASSIFCONTA from KUXCONTA order by CLASSIFCONTA");
  for (q->first(); !q->eof(); q->next()) r << q->field(0).asString() + "=" + q->field(1).asString().trimmed();
  return r;
}

class ImportarPlanoEspec : public test::BancoTeste {
 protected:
  static void SetUpTestSuite() {
    TnDMConexao& con = test::AbrirBancoTeste(true);
    con.ExecuteDirect("insert into EMPRESA (CODIGOEMPRESA, NOMEEMPRESA) values (1, 'ALFA LTDA')");
    con.ExecuteDirect("insert into EMPRESA (CODIGOEMPRESA, NOMEEMPRESA) values (2, 'SEM PLANO')");
    con.ExecuteDirect(
        "insert into CFGPLANOESPEC (CODIGOEMPRESA, MASCGRUPO1, MASCGRUPO2, MASCGRUPO3) values"
        " (1, '9.9.99', '9.99.999', '9.9.99')");
    // code, type, classification, nature
    const QVariantList linhas[] = {{1, 1, "1", 1},          {11, 1, "1.1", 1},       {9999, 2, "1.1.01", 1},
                                   {10000, 2, "1.1.02", 1}, {2, 1, "2", 2},          {21, 2, "2.01.001", 2},
                                   {3, 1, "3", 2},          {12345, 2, "3.1.01", 2}, {4, 2, "4", 1}};
    for (const QVariantList& l : linhas)
      con.ExecuteDirect(
          "insert into PLANOESPEC (CODIGOEMPRESA, CONTACTB, TIPOCONTA, CLASSIFCONTA, DESCRCONTA, NATURSALDO)"
          " values (1, ?, ?, ?, ?, ?)",
          {l[0], l[1], l[2], "CONTA " + l[2].toString(), l[3]});
  }
  void SetUp() override {
    BancoTeste::SetUp();
    FConexao->ExecuteDirect("delete from KUXCONTA");
  }

  struct Falha : TZuliDPImportarPlanoEspec {
    int FInseridas = 0;
    void InserirConta(qint64 c, int t, const QString& cl, const QString& d, int n) override {
      if (++FInseridas == 3) throw Error("falha de gravação");
      TZuliDPImportarPlanoEspec::InserirConta(c, t, cl, d, n);
    }
  };

  template <class T = TZuliDPImportarPlanoEspec>
  static RunResult rodar(const QString& empresa, const QString& grupos) {
    DMPtr<TnDMPowerParam> dp;
    if constexpr (std::is_same_v<T, TZuliDPImportarPlanoEspec>) {
      dp = CriarDMNovoAs<TnDMPowerParam>("TZuliDPImportarPlanoEspec");
    } else {
      dp.reset(new T);
      dp->DataModuleCreate();
    }
    dp->Param("pCodigoEmpresa").SetAsString(empresa);
    dp->Param("pClassifConta").SetAsString(grupos);
    RunResult r = ProcessRunner().run(*dp);
    r.mensagem += dp->TextoMensagens();
    return r;
  }
};

TEST_F(ImportarPlanoEspec, GruposDeMesmaMascaraImportamSoSuasContasComCodigosAte9999) {
  const RunResult r = rodar("1", "1;'3'");
  EXPECT_TRUE(r.semErros) << r.mensagem.toStdString();
  EXPECT_TRUE(r.mensagem.contains("Operação concluída! Tempo decorrido: ")) << r.mensagem.toStdString();
  // 9999 keeps its code; 10000 and 12345 take the next free ones.
  EXPECT_EQ(contas(*FConexao), QStringList({"1=1", "11=1.1", "9999=1.1.01", "10000=1.1.02", "3=3", "10001=3.1.01"}));
  EXPECT_EQ(nDMSQLDataSet().PegarValorCampo("KUXCONTA", "NATURSALDO", "CODIGOCONTA = 10001").toInt(), 2);
  // The chart is no longer empty.
  const RunResult segunda = rodar("1", "");
  EXPECT_FALSE(segunda.semErros);
  EXPECT_TRUE(segunda.mensagem.contains(Vdconsts::text("ZuliSCaixaPlanoComDados"))) << segunda.mensagem.toStdString();
  EXPECT_EQ(contas(*FConexao).size(), 6);
}

TEST_F(ImportarPlanoEspec, SemGruposImportaOPlanoTodo) {
  EXPECT_TRUE(rodar("1", "").semErros);
  EXPECT_EQ(contas(*FConexao).size(), 9);
}

TEST_F(ImportarPlanoEspec, RecusasNaoGravamNada) {
  const struct {
    const char* grupos;
    QString mensagem;
  } casos[] = {
      {"1;2", Vdconsts::text("ZuliSGruposCtbMascaraDiferente")},
      {"12", Vdconsts::text("ZuliSApenasClassifInicial")},
      {"4", Vdconsts::text("ZuliSContaCtbAnalitica")},
      {"1;x", "O grupo 'x' não é válido"},
      {"1;", "O grupo '' não é válido"},
  };
  for (const auto& c : casos) {
    const RunResult r = rodar("1", c.grupos);
    EXPECT_FALSE(r.semErros) << c.grupos;
    EXPECT_TRUE(r.mensagem.contains(c.mensagem)) << c.grupos << ": " << r.mensagem.toStdString();
    EXPECT_TRUE(contas(*FConexao).isEmpty()) << c.grupos;
  }
  FConexao->ExecuteDirect(
      "insert into KUXCONTA (CODIGOCONTA, TIPOCONTA, CLASSIFCONTA, DESCRCONTA, NATURSALDO) values (5, 1, '5', 'X', 1)");
  const RunResult cheio = rodar("1", "1");
  EXPECT_TRUE(cheio.mensagem.contains(Vdconsts::text("ZuliSCaixaPlanoComDados")));
  EXPECT_EQ(contas(*FConexao), QStringList({"5=5"}));
}

TEST_F(ImportarPlanoEspec, EmpresaSemPlanoEFalhaNaTerceiraConta) {
  const RunResult sem = rodar("2", "");
  EXPECT_FALSE(sem.semErros);
  EXPECT_TRUE(sem.mensagem.contains("A empresa '0002 - SEM PLANO' não possuí plano de contas específico cadastrado"))
      << sem.mensagem.toStdString();
  const RunResult falha = rodar<Falha>("1", "1");
  EXPECT_FALSE(falha.semErros);
  EXPECT_TRUE(falha.mensagem.contains("Ocorreu erro no processamento, processo cancelado!"));
  // Ordered by code, the third is 9999.
  EXPECT_TRUE(falha.mensagem.contains("1.1.01 - CONTA 1.1.01")) << falha.mensagem.toStdString();
  EXPECT_TRUE(contas(*FConexao).isEmpty());
}

class AlterarClassifCaixaPlano : public test::BancoTeste {
 protected:
  static void SetUpTestSuite() { test::AbrirBancoTeste(true); }
  void SetUp() override {
    BancoTeste::SetUp();
    TnDMConexao& con = *FConexao;
    con.ExecuteDirect("delete from KUXCONTA");
    con.ExecuteDirect("delete from KUXCFGCONTA");
    QStringList cols, vals;
    for (int g = 1; g <= 9; ++g) {
      cols << QString("MASCGRUPO%1, NATURGRUPO%1, TIPOGRUPO%1").arg(g);
      vals << "'9.9.99', 1, 1";
    }
    con.ExecuteDirect("insert into KUXCFGCONTA (CODIGOCFGCONTA, " + cols.join(", ") + ") values ('1', " +
                      vals.join(", ") + ")");
    const char* classifs[] = {"1", "1.1", "1.1.05", "2", "2.1", "2.1.05", "2.2.10"};
    int codigo = 1;
    for (const char* c : classifs)
      con.ExecuteDirect(
          "insert into KUXCONTA (CODIGOCONTA, TIPOCONTA, CLASSIFCONTA, DESCRCONTA, NATURSALDO) values (?, ?, ?, 'C', "
          "1)",
          {codigo++, QString(c).size() > 3 ? 2 : 1, c});
  }

  static RunResult rodar(const QMap<int, QString>& mascaras, const QString& resposta = "Sim") {
    auto dialogos = std::make_unique<ScriptedDialogs>();
    if (!resposta.isEmpty()) {
      dialogos->expect(Vdconsts::text("ZuliSAlterarEstrCaixaPlanoAtencao").left(20), "Ok");
      dialogos->expect(Vdconsts::text("ZuliSAlterarEstrCaixaPlanoConfirmacao"), resposta);
    }
    DialogsGuard guarda(std::move(dialogos));
    DMPtr<TnDMPowerParam> dp = CriarDMNovoAs<TnDMPowerParam>("TZuliDPAlterarClassifCaixaPlano");
    for (auto it = mascaras.begin(); it != mascaras.end(); ++it)
      dp->Param(QString("pNewMasc%1").arg(it.key())).SetAsString(it.value());
    RunResult r = ProcessRunner().run(*dp);
    r.mensagem += dp->TextoMensagens();
    return r;
  }
  static QString mascara(int g) {
    return nDMSQLDataSet().PegarValorCampo("KUXCFGCONTA", QString("MASCGRUPO%1").arg(g), QString()).toString();
  }
  const QStringList FOriginal{"1=1", "2=1.1", "3=1.1.05", "4=2", "5=2.1", "6=2.1.05", "7=2.2.10"};
};

TEST(Reclassificar, MantemONumeroDeCadaNivel) {
  EXPECT_EQ(TZuliDPAlterarClassifCaixaPlano::Reclassificar("9.99.999", "2.1.05"), "2.01.005");
  EXPECT_EQ(TZuliDPAlterarClassifCaixaPlano::Reclassificar("9.9.99", "2.01.005"), "2.1.05");
  EXPECT_EQ(TZuliDPAlterarClassifCaixaPlano::Reclassificar("9.9.9", "2.10"), std::nullopt);
  EXPECT_EQ(TZuliDPAlterarClassifCaixaPlano::Reclassificar("9.9", "2.1.05"), std::nullopt);
}

TEST_F(AlterarClassifCaixaPlano, AlargaOGrupo2EDeixaOGrupo1) {
  const RunResult r = rodar({{2, "9.99.999"}});
  EXPECT_TRUE(r.semErros) << r.mensagem.toStdString();
  EXPECT_EQ(contas(*FConexao), QStringList({"1=1", "2=1.1", "3=1.1.05", "4=2", "5=2.01", "6=2.01.005", "7=2.02.010"}));
  EXPECT_EQ(mascara(2), "9.99.999");
  EXPECT_EQ(mascara(1), "9.9.99");
  EXPECT_TRUE(r.mensagem.contains(Vdconsts::text("ZuliSAlterarEstrCaixaPlanoResultado", 4)))
      << r.mensagem.toStdString();
  EXPECT_TRUE(r.mensagem.contains("Operação concluída!"));
}

TEST_F(AlterarClassifCaixaPlano, RecusasENaoDeixamTudoComoEstava) {
  // A level of 10 does not fit one digit: refused naming both classifications.
  const RunResult estreita = rodar({{2, "9.9.9"}});
  EXPECT_FALSE(estreita.semErros);
  EXPECT_TRUE(estreita.mensagem.contains(Vdconsts::text("ZuliSAlterarEstrCaixaPlanoErroFinal") + " " +
                                         Vdconsts::text("ZuliSAlterarEstrCaixaPlanoErroFormato", "2.2.10", "2.2.1")))
      << estreita.mensagem.toStdString();
  EXPECT_EQ(contas(*FConexao), FOriginal);
  EXPECT_EQ(mascara(2), "9.9.99");

  const RunResult nao = rodar({{2, "9.99.999"}}, "Não");
  EXPECT_TRUE(nao.semErros);
  EXPECT_EQ(contas(*FConexao), FOriginal);
  EXPECT_EQ(mascara(2), "9.9.99");

  const QString trinta = "9." + QString(28, '9');
  const QString trintaEUm = "9." + QString(29, '9');
  const RunResult longa = rodar({{3, trintaEUm}}, "");
  EXPECT_TRUE(longa.mensagem.contains(Vdconsts::text("ZuliSAlterarEstrCaixaPlanoMascMaior", 3)))
      << longa.mensagem.toStdString();
  // Group 3 has no account: 30 characters pass the length check and meet the next refusal.
  const RunResult trintaCaracteres = rodar({{3, trinta}}, "");
  EXPECT_TRUE(trintaCaracteres.mensagem.contains(Vdconsts::text("ZuliSSemRegCaixaPlano")))
      << trintaCaracteres.mensagem.toStdString();

  const RunResult invalida = rodar({{2, "9..9"}}, "");
  EXPECT_TRUE(invalida.mensagem.contains(Vdconsts::text("ZuliSAlterarEstrCaixaPlanoMascFormatoIvalido", 2)));

  // The current mask again: a warning, and with nothing else to change a refusal.
  FConexao->ExecuteDirect("update KUXCFGCONTA set MASCGRUPO2 = '9.9.99'");
  const RunResult igual = rodar({{2, "9.9.99"}}, "");
  EXPECT_TRUE(igual.mensagem.contains(Vdconsts::text("ZuliSAlterarEstrCaixaPlanoMascIgual", 2)));
  EXPECT_TRUE(igual.mensagem.contains(Vdconsts::text("ZuliSAlterarEstrCaixaPlanoMascNaoInformada")));
  EXPECT_EQ(contas(*FConexao), FOriginal);
}

}  // namespace
