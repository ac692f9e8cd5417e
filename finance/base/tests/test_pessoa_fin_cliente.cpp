#include <gtest/gtest.h>
#include <platform/csvio.h>
#include <platform/db.h>
#include <platform/dialogs.h>
#include <platform/messages.h>
#include <platform/registry.h>
#include <platform/session.h>

#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

#include "ZuliDMPessoaFinCliente.h"
#include "gravar_registro.h"
#include "test_database.h"

using namespace platform;

namespace {

const char* const Pergunta = "Deseja gerar o contrato do cliente?";
const char* const Escritorios = "Selecione o escritório para lançamento do contrato";
const char* const SemEscritorio = "Não há escritórios válidos selecionados. O(s) contrato(s) não será(ão) gerado(s).";

// The demo office and its clients; the test's client has no client row nor
// contract, and the office 2 stands beside office 1.
class PessoaFinCliente : public test::BancoTeste {
 protected:
  void SetUp() override {
    FConexao = &test::AbrirBancoDemo();
    for (const char* t : {"SERVICOFIXO", "SERVICOVARIAVEL", "SERVICOCONTRATO", "PESSOAFINCLIENTE"})
      FConexao->ExecuteDirect(QStringLiteral("delete from %1").arg(QString::fromLatin1(t)));
    TnSelecao::GetParams(7).clear();
    FCliente = nDMSQLDataSet().PegarValorCampo("CLIENTE", "min(CODIGOCLIENTE)", {}).toInt();
    if (!nDMSQLDataSet().PegarTemRegistro("ESCRITORIO", "CODIGOESCRIT", "CODIGOESCRIT = 2"))
      FConexao->ExecuteDirect(
          "insert into ESCRITORIO (CODIGOESCRIT, NOMEESCRIT, CODIGOEMPRESA, CODIGOESTAB) values (2, 'FILIAL', 1, 1)");
    FConexao->ExecuteDirect(
        "update ESTAB set PAGINAINTERNET = 'www.cliente.com.br', DATAINICIOATIV = '2020-03-01', INSCRESTAD = "
        "'251234567'"
        " where CODIGOEMPRESA = 1 and CODIGOESTAB = 1");
    FDM.Abrir();
  }

  void novo(int pessoa, int dia = 10) {
    FDM.nClientDataSet.append();
    Dataset& d = FDM.nClientDataSet;
    d["CODIGOPESSOAFIN"].setValue(pessoa);
    d["IRRF"].setValue("1");
    d["CODIGOCAIXACONTA"].setValue(1);
    d["DIAVCTO"].setValue(dia);
    d["VENCIMENTOFIXOVAR"].setValue(0);
    d["VCTOSABDOMFER"].setValue(0);
  }

  // A CHAR column comes padded to its bytes.
  QVariant contrato(int escrit, const char* coluna) {
    const QVariant v = nDMSQLDataSet().PegarValorCampo("SERVICOCONTRATO", coluna,
                                                       "CODIGOESCRIT = ? and CODIGOCLIENTE = ?", {escrit, FCliente});
    return v.typeId() == QMetaType::QString ? QVariant(v.toString().trimmed()) : v;
  }
  qint64 contratos() {
    return nDMSQLDataSet().PegarQtdRegistro("SERVICOCONTRATO", "*", "CODIGOCLIENTE = ?", {FCliente});
  }

  TZuliDMPessoaFinCliente FDM;
  int FCliente = 0;
};

TEST_F(PessoaFinCliente, NewClientGetsContractsInTheExistingOfficesChosenWithItsLeavingData) {
  FConexao->ExecuteDirect(
      "update CLIENTE set DATABAIXACLIENTE = '2026-06-30', OBSERVBAIXACLIENTE = ' mudou ' "
      "where CODIGOCLIENTE = ?",
      {FCliente});
  auto roteiro = std::make_unique<ScriptedDialogs>();
  roteiro->expect(Pergunta, "Sim").expect(Escritorios, "1;2;99");
  DialogsGuard guarda(std::move(roteiro));
  novo(FCliente, 15);
  ASSERT_EQ(test::Gravar(FDM).mensagem, "");

  EXPECT_EQ(contratos(), 2);
  for (int escrit : {1, 2}) {
    EXPECT_EQ(contrato(escrit, "IRRF").toString(), "1") << escrit;
    EXPECT_EQ(contrato(escrit, "DIAVCTO").toInt(), 15) << escrit;
    EXPECT_EQ(contrato(escrit, "LOCALPRESTACAOSERVICO").toString(), "E") << escrit;
    EXPECT_EQ(contrato(escrit, "DATABAIXACLIENTE").toDate(), QDate(2026, 6, 30)) << escrit;
    EXPECT_EQ(contrato(escrit, "OBSERVBAIXACLIENTE").toString(), "mudou") << escrit;
  }
  // The suite's client row says what the register wrote.
  EXPECT_EQ(nDMSQLDataSet().PegarValorCampo("CLIENTE", "DIAVCTO", "CODIGOCLIENTE = ?", {FCliente}).toInt(), 15);
}

TEST_F(PessoaFinCliente, ChangedBillingColumnReachesEveryContractAndOthersNone) {
  auto roteiro = std::make_unique<ScriptedDialogs>();
  roteiro->expect(Pergunta, "Sim").expect(Escritorios, "1-2");
  {
    DialogsGuard guarda(std::move(roteiro));
    novo(FCliente);
    ASSERT_EQ(test::Gravar(FDM).mensagem, "");
  }
  ASSERT_EQ(contratos(), 2);
  // Office 2's contract was set apart by hand: only a changed column reaches it.
  FConexao->ExecuteDirect("update SERVICOCONTRATO set PIS = '1' where CODIGOESCRIT = 2");

  FDM.nClientDataSet.edit();
  FDM.nClientDataSet["PAGINAINTERNETCLIENTE"].setValue("www.outra.com.br");
  ASSERT_EQ(test::Gravar(FDM).mensagem, "");
  EXPECT_EQ(contrato(1, "IRRF").toString(), "1");
  EXPECT_EQ(contrato(2, "PIS").toString(), "1");

  FDM.nClientDataSet.edit();
  FDM.nClientDataSet["IRRF"].setValue("0");
  ASSERT_EQ(test::Gravar(FDM).mensagem, "");
  for (int escrit : {1, 2}) EXPECT_EQ(contrato(escrit, "IRRF").toString(), "0") << escrit;
  EXPECT_EQ(contrato(2, "PIS").toString(), "1");
  EXPECT_EQ(nDMSQLDataSet().PegarValorCampo("CLIENTE", "IRRF", "CODIGOCLIENTE = ?", {FCliente}).toString().trimmed(),
            "0");
}

TEST_F(PessoaFinCliente, NoContractOnNoOrWithoutAnExistingOffice) {
  const struct {
    const char* resposta;
    const char* escritorios;  // null: not asked
  } casos[] = {{"Não", nullptr}, {"Sim", "99;150-160"}};
  for (const auto& c : casos) {
    FConexao->ExecuteDirect("delete from PESSOAFINCLIENTE");
    FDM.Abrir();
    auto roteiro = std::make_unique<ScriptedDialogs>();
    roteiro->expect(Pergunta, c.resposta);
    if (c.escritorios) roteiro->expect(Escritorios, c.escritorios).expect(SemEscritorio, "Ok");
    DialogsGuard guarda(std::move(roteiro));
    novo(FCliente);
    EXPECT_EQ(test::Gravar(FDM).mensagem, "") << c.resposta;
    EXPECT_EQ(contratos(), 0) << c.resposta;
    EXPECT_TRUE(
        nDMSQLDataSet().PegarTemRegistro("PESSOAFINCLIENTE", "CODIGOPESSOAFIN", "CODIGOPESSOAFIN = ?", {FCliente}));
  }
}

TEST_F(PessoaFinCliente, DueDayAndRuralProducerChecksAndImportModeSkipsThem) {
  const struct {
    int dia;
    bool aceita;
  } casos[] = {{1, true}, {31, true}, {98, true}, {99, true}, {32, false}, {97, false}, {0, false}};
  for (bool importacao : {false, true}) {
    FDM.SetImportacao(importacao);
    for (const auto& c : casos) {
      novo(FCliente, c.dia);
      QString erro;
      try {
        FDM.nClientDataSet.post();
      } catch (const EnField& e) {
        erro = e.mensagem();
      }
      EXPECT_EQ(erro, c.aceita || importacao ? QString() : Vdconsts::text("ZuliSServicoContratoDiaVcto"))
          << c.dia << " importação " << importacao;
      FDM.nClientDataSet.cancelUpdates();
    }
  }
  FDM.SetImportacao(false);
  novo(FCliente);
  FDM.nClientDataSet["PRODUTRURAL"].setValue("1");
  EXPECT_EQ(test::Gravar(FDM, test::AposRecusa::Manter).campo, "INSCRPROD");
  FDM.nClientDataSet.cancel();
  novo(999999);
  EXPECT_EQ(test::Gravar(FDM).campo, "CODIGOPESSOAFIN");
}

// The client's default address in SC, whose registrations the state's mask
// writes "999.999.999"; two categories kept by the company manager.
TEST_F(PessoaFinCliente, StateRegistrationCheckedByTheAddressStateAndCategoryChosenOrTheEstablishments) {
  const QVariant municipio = nDMSQLDataSet().PegarValorCampo("MUNICIPIO", "min(CODIGOMUNICIPIO)", "SIGLAESTADO = 'SC'");
  ASSERT_FALSE(municipio.isNull());
  FConexao->ExecuteDirect(
      "update or insert into ENDERECO (CODIGOENDERECO, CODIGOMUNICIPIO) values (900, ?) matching (CODIGOENDERECO)",
      {municipio});
  FConexao->ExecuteDirect(
      "update or insert into PESSOAENDERECO (CODIGOPESSOAFIN, SEQUENCIA, CODIGOENDERECO, PADRAO) values (?, 1, 900, 1)"
      " matching (CODIGOPESSOAFIN, SEQUENCIA)",
      {FCliente});
  FConexao->ExecuteDirect("update ESTADO set MASCINSCRESTAD = '999.999.999' where SIGLAESTADO = 'SC'");
  FConexao->ExecuteDirect("update or insert into CATEGEMPRESA values (1, 'COMERCIO') matching (CODIGOCATEGEMPRESA)");
  FConexao->ExecuteDirect("update or insert into CATEGEMPRESA values (2, 'SERVICOS') matching (CODIGOCATEGEMPRESA)");
  FConexao->ExecuteDirect("update ESTAB set CODIGOCATEGEMPRESA = 2 where CODIGOEMPRESA = 1 and CODIGOESTAB = 1");
  FConexao->ExecuteDirect("update PESSOAFINANCEIRO set CODIGOEMPRESA = 1, CODIGOESTAB = 1 where CODIGOPESSOAFIN = ?",
                          {FCliente});

  const struct {
    const char* ie;
    QVariant categoria;
    const char* campo;  // refused on; "" saved
    const char* gravada;
  } casos[] = {
      {"251040852", 1, "", "251.040.852"},  {nullptr, 1, "INSCRESTAD", ""},  // the establishment's, not SC's
      {"isento", 1, "", "isento"},          {"251040852", 7, "CODIGOCATEGEMPRESACLIENTE", ""},
      {"251040852", {}, "", "251.040.852"},  // the establishment's category
  };
  for (const auto& c : casos) {
    FConexao->ExecuteDirect("delete from PESSOAFINCLIENTE");
    FDM.nClientDataSet.close();
    FDM.Abrir();
    auto roteiro = std::make_unique<ScriptedDialogs>();
    if (!*c.campo) roteiro->expect(Pergunta, "Não");  // asked once saved
    DialogsGuard guarda(std::move(roteiro));
    novo(FCliente);
    if (c.ie) FDM.nClientDataSet["INSCRESTAD"].setValue(QString::fromLatin1(c.ie));
    FDM.nClientDataSet["CODIGOCATEGEMPRESACLIENTE"].setValue(c.categoria);
    EXPECT_EQ(Tela(FDM.nClientDataSet["INSCRESTAD"]).editMask(), "999.999.999;1;_");
    const auto g = test::Gravar(FDM);
    EXPECT_EQ(g.campo, QString::fromLatin1(c.campo)) << (c.ie ? c.ie : "-") << " " << g.mensagem.toStdString();
    if (*c.campo) {
      if (QLatin1String(c.campo) == QLatin1String("INSCRESTAD"))
        EXPECT_EQ(g.mensagem, Vdconsts::text("HiroSInscrEstadualInvalidaSintegra"));
      else
        EXPECT_EQ(g.mensagem, QStringLiteral("Categoria selecionada é inválida!"));
      continue;
    }
    const QVariantList l = nDMSQLDataSet()
                               .PegarValorCampo("PESSOAFINCLIENTE", "INSCRESTAD, CODIGOCATEGEMPRESACLIENTE",
                                                "CODIGOPESSOAFIN = ?", {FCliente})
                               .toList();
    EXPECT_EQ(l.value(0).toString(), QString::fromLatin1(c.gravada)) << c.gravada;
    EXPECT_EQ(l.value(1).toInt(), c.categoria.isNull() ? 2 : c.categoria.toInt()) << c.gravada;
  }
  // Typed in, a wrong registration is refused at once and the field keeps what it had.
  FDM.nClientDataSet.edit();
  EXPECT_THROW(FDM.nClientDataSet["INSCRESTAD"].setValue("251.040.853"), EnField);
  EXPECT_EQ(FDM.nClientDataSet["INSCRESTAD"].asString(), "251.040.852");
  FDM.nClientDataSet.cancel();
  // A category dropped by the company manager stays on a row that does not change it.
  FConexao->ExecuteDirect("delete from CATEGEMPRESA where CODIGOCATEGEMPRESA = 2");
  FDM.nClientDataSet.edit();
  FDM.nClientDataSet["DIAVCTO"].setValue(12);
  EXPECT_EQ(test::Gravar(FDM).mensagem, QString());
  FConexao->ExecuteDirect("delete from PESSOAENDERECO where CODIGOENDERECO = 900");
  FConexao->ExecuteDirect("update ESTAB set CODIGOCATEGEMPRESA = null");
}

TEST_F(PessoaFinCliente, ThePersonRegisterShowsTheClientAsItsDetail) {
  auto pessoa = CriarDMNovoAs<TnDMClientDataSet>("TDabuDMPESSOA");
  ASSERT_TRUE(pessoa);
  const auto& detalhes = pessoa->InfoDetalhes();
  EXPECT_TRUE(std::any_of(detalhes.begin(), detalhes.end(), [](const auto& d) {
    return d.classe == QLatin1String("TZuliDMPessoaFinCliente") && d.caption == QLatin1String("Cliente");
  }));
}

TEST_F(PessoaFinCliente, NewRowTakesTheEstablishmentsDataOrNothingWithoutOne) {
  const int semEstab = nDMSQLDataSet().PegarValorCampo("CLIENTE", "max(CODIGOCLIENTE)", {}).toInt();
  ASSERT_NE(semEstab, FCliente);
  FConexao->ExecuteDirect("update PESSOAFINANCEIRO set CODIGOESTAB = null where CODIGOPESSOAFIN = ?", {semEstab});
  novo(FCliente);
  Dataset& d = FDM.nClientDataSet;
  EXPECT_EQ(d["PAGINAINTERNETCLIENTE"].asString(), "www.cliente.com.br");
  EXPECT_EQ(d["DATAINICIOATIVCLIENTE"].asDate(), QDate(2020, 3, 1));
  EXPECT_EQ(d["INSCRESTAD"].asString(), "251234567");
  EXPECT_EQ(d["PRODUTRURAL"].asString(), "0");
  d.cancel();
  novo(semEstab);
  EXPECT_TRUE(d["PAGINAINTERNETCLIENTE"].isNull());
  EXPECT_TRUE(d["DATAINICIOATIVCLIENTE"].isNull());
  EXPECT_TRUE(d["INSCRESTAD"].isNull());
  EXPECT_EQ(d["PRODUTRURAL"].asString(), "0");
  d.cancel();
}

TEST_F(PessoaFinCliente, ExportThenImportGivesTheSameRowsAndRefusesAnUnknownPerson) {
  auto roteiro = std::make_unique<ScriptedDialogs>();
  roteiro->expect(Pergunta, "Não");
  {
    DialogsGuard guarda(std::move(roteiro));
    novo(FCliente, 99);
    FDM.nClientDataSet["PRODUTRURAL"].setValue("1");
    FDM.nClientDataSet["INSCRPROD"].setValue("PR-1");
    FDM.nClientDataSet["SITUACAOCLIENTE"].setValue("3");
    ASSERT_EQ(test::Gravar(FDM).mensagem, "");
  }
  const auto linha = [&] {
    return nDMSQLDataSet().PegarValorCampo(
        "PESSOAFINCLIENTE",
        "PAGINAINTERNETCLIENTE, DATAINICIOATIVCLIENTE, PRODUTRURAL, INSCRPROD, INSCRESTAD, IRRF, CODIGOCAIXACONTA,"
        " DIAVCTO, VENCIMENTOFIXOVAR, VCTOSABDOMFER, LOCALPRESTACAOSERVICO, SITUACAOCLIENTE",
        "CODIGOPESSOAFIN = ?", {FCliente});
  };
  const QVariant antes = linha();
  QString csv;
  {
    QTextStream out(&csv);
    ExportarCsv("TZuliDMPessoaFinCliente", {}, out);
  }
  FConexao->ExecuteDirect("delete from PESSOAFINCLIENTE");
  const QStringList linhas = csv.split("\r\n", Qt::SkipEmptyParts);
  ASSERT_EQ(linhas.size(), 2) << csv.toStdString();
  QString comErro = csv;
  comErro += QString(linhas[1]).replace(QString::number(FCliente), "999999") + "\r\n";
  const QString arquivo = QString::fromLocal8Bit(qgetenv("ZULI_TEST_DIR")) +
                          QStringLiteral("/clientes-%1.csv").arg(QCoreApplication::applicationPid());
  {
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(comErro.toUtf8());
  }
  QString saida;
  QTextStream err(&saida);
  const ResultadoImportacao r = ImportarCsv("TZuliDMPessoaFinCliente", arquivo, "Não", err);
  err.flush();
  EXPECT_EQ(r.gravados, 1) << saida.toStdString();
  EXPECT_EQ(r.recusados, 1) << saida.toStdString();
  EXPECT_EQ(linha(), antes);
  EXPECT_EQ(contratos(), 0);
}

}  // namespace
