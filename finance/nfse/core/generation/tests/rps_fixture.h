/*
 * Seeds a test database with an office, its towns, clients, services and contracts, and gives
 * suites helpers to add invoices and run a batch generator over them. SetUpTestSuite inserts the
 * registers, and SetUp then restores them, empties the invoice tables and resets the batch
 * counter, so each test starts from the same rows. A test usually calls nota for its invoices,
 * gets a generator from gerador, runs it and reads back the files in FPasta, the messages and
 * NumeroLote. Register rows are shared by the suites of a binary, while invoices and files belong
 * to one test.
 */
#pragma once
// Office 1 in Florianópolis with client 7 and its contract, two services
// (fee and bonus) and a generator on the base that writes one file per batch.
#include <gtest/gtest.h>
#include <platform/clock.h>
#include <platform/db.h>
#include <platform/files.h>
#include <platform/registry.h>
#include <platform/schema.h>
#include <platform/settings.h>

#include <QDir>
#include <QTemporaryDir>

#include "escritorio_sc.h"
#include "gerador_rps_teste.h"
#include "linhas_guardadas.h"
#include "test_database.h"

namespace zuli::test {

// The batch suites' clock: 10 March 2024 at 10:00, each pause recorded and none waited.
class Relogio : public platform::Clock {
 public:
  QDateTime now() const override { return QDateTime(QDate(2024, 3, 10), QTime(10, 0)); }
  void sleepFor(int ms) override { pausas << ms; }
  // Milliseconds in the order they were asked for.
  QList<int> pausas;
};

// The static helpers go through the global connection, so a derived SetUpTestSuite can call them
// before a fixture object exists; nota works through FConexao and is called from a running test.
class BaseRps : public platform::test::BancoTeste {
 protected:
  static void SetUpTestSuite() {
    // Client 7 and its contract are added when this call returns true; otherwise the setup ends
    // here, and a second suite in the binary does not insert them twice.
    if (!platform::test::EscritorioUmaVez({
            "INSERT INTO MUNICIPIO (SIGLAESTADO, CODIGOMUNIC, CODIGOMUNICIPIO, NOMEMUNIC, CODIGOFEDERAL, CODIGORAIS,"
            " CODIGOESTAD) VALUES ('SC', 8105, 4205407, 'FLORIANOPOLIS', 4205407, 8105, 42)",
            "INSERT INTO MUNICIPIO (SIGLAESTADO, CODIGOMUNIC, CODIGOMUNICIPIO, NOMEMUNIC, CODIGOFEDERAL, CODIGORAIS)"
            " VALUES ('SC', 8200, 4209102, 'JOINVILLE', 4209102, NULL)",
            "INSERT INTO TIPOLOGRADOURO (CODIGOTIPOLOGRAD, DESCRTIPOLOGRAD) VALUES (1, 'RUA')",
            "INSERT INTO EMPRESA (CODIGOEMPRESA, NOMEEMPRESA) VALUES (1, 'ESCRITORIO')",
            "INSERT INTO ESTAB (CODIGOEMPRESA, CODIGOESTAB, NOMEESTAB, TIPOINSCR, INSCRFEDERAL, INSCRMUNIC,"
            " CODIGOTIPOLOGRAD, ENDERECOESTAB, NUMENDERESTAB, BAIRROENDERESTAB, CEPENDERESTAB, SIGLAESTADO,"
            " CODIGOMUNIC, EMAIL) VALUES (1, 1, 'CONTABIL ILHA LTDA', 2, '11.222.333/0001-81', '12345', 1,"
            " 'DAS FLORES', 10, 'CENTRO', '88010-000', 'SC', 8105, 'fiscal@ilha.com.br;outro@ilha.com.br')",
            "INSERT INTO ESCRITORIO (CODIGOESCRIT, NOMEESCRIT, CODIGOEMPRESA, CODIGOESTAB)"
            " VALUES (1, 'ESCRITORIO ILHA', 1, 1)",
            "INSERT INTO ESCRITORIO (CODIGOESCRIT, NOMEESCRIT, CODIGOEMPRESA, CODIGOESTAB)"
            " VALUES (2, 'ESCRITORIO DOIS', 1, 1)",
            "INSERT INTO CFGESCRITORIO (CODIGOESCRIT, USALEITRANSPARENCIA, USAALIQUOTAPADRAOTRANSP, CODIGOHISTCRED,"
            " CODIGOHISTCONTCRED, NUMEROLOTE, ALIQUOTAISSPADRAO, LEITRANSPITEMNS, DEDUZIRRESSARCIMENTOS,"
            " SOMARDESCONTOS) VALUES (1, '0', '0', 1, 1, 9, 2, '0', '0', '0')",
            "INSERT INTO CFGESCRITORIO (CODIGOESCRIT, USALEITRANSPARENCIA, USAALIQUOTAPADRAOTRANSP, CODIGOHISTCRED,"
            " CODIGOHISTCONTCRED, NUMEROLOTE) VALUES (2, '0', '0', 1, 1, 1)",
            "INSERT INTO SERVICOESCRIT (CODIGOSERVICOESCRIT, DESCRSERVICOESCRIT, VALORSERVICOESCRIT, TIPOSERVICO, PIS,"
            " COFINS, CSLL, HONORARIOSALARIO, FORMAQTDADE) VALUES (1, 'HONORARIOS', 1000, 1, '0', '0', '0', '0', 1)",
            "INSERT INTO SERVICOESCRIT (CODIGOSERVICOESCRIT, DESCRSERVICOESCRIT, VALORSERVICOESCRIT, TIPOSERVICO, PIS,"
            " COFINS, CSLL, HONORARIOSALARIO, FORMAQTDADE) VALUES (2, 'BONIFICACAO', 100, -1, '0', '0', '0', '0', 1)",
        }))
      return;
    // The town is given by CODIGOMUNIC, the register's own code: 8105 here, whose federal code is
    // 4205407.
    cliente(7, "SC", 8105);
    contrato(1, 7);
  }

  // The office, its clients and their towns as the suite set them, whatever an earlier test changed.
  static platform::test::LinhasGuardadas& Cadastros() {
    // A function-local static, so it is built at the first call and shared by the suites that
    // follow in the same binary.
    static platform::test::LinhasGuardadas cadastros(
        {"MUNICIPIO", "ESTAB", "CFGESCRITORIO", "CLIENTE", "SERVICOESCRIT"});
    return cadastros;
  }
  void SetUp() override {
    // The base goes first because the steps below work through FConexao.
    BancoTeste::SetUp();
    Cadastros().Restaurar(*FConexao);
    // Item and complement rows carry the key of their invoice, so they are deleted before
    // SERVICONOTA.
    for (const char* t : {"SERVICONOTAITEM", "SERVICONOTACOMPLEM", "CONTARECEBER", "SERVICONOTA", "LOTERPSPROTOCOLO",
                          "SERVICOCONTRATOEXCECAOISS", "EXCECAOISS"})
      FConexao->ExecuteDirect(QStringLiteral("DELETE FROM %1").arg(QString::fromLatin1(t)));
    // 9 is the mark the ABRASF suites compare with: a refused run leaves it, and a written batch 7
    // changes it to 7.
    FConexao->ExecuteDirect("UPDATE CFGESCRITORIO SET NUMEROLOTE = 9, LEITRANSPITEMNS = '0' WHERE CODIGOESCRIT = 1");
    // A fatal failure in SetUp makes googletest skip the test body, so no generator runs without a
    // folder.
    ASSERT_TRUE(FPasta.isValid());
  }
  // And put back after each test: the binary's next suite starts from them too.
  void TearDown() override {
    BancoTeste::TearDown();
    // With a null connection the restore is skipped.
    if (FConexao) Cadastros().Restaurar(*FConexao);
  }

  // Clients differ in code, name and town alone: code 7 becomes CLIENTE 7, and the CNPJ and
  // address are the same for all. A suite that needs a person with a CPF updates the row
  // afterwards.
  static void cliente(int codigo, const char* estado, int municipio) {
    platform::nDMConexao().ExecuteDirect(
        "INSERT INTO CLIENTE (CODIGOCLIENTE, RAZAOSOCIALCLIENTE, TIPOINSCR, INSCRFEDERAL, EMAILCLIENTE, LOGRADCLIENTE,"
        " ENDERECOCLIENTE, NUMENDERCLIENTE, BAIRROENDERCLIENTE, CEPENDERCLIENTE, SIGLAESTADO, CODIGOMUNIC)"
        " VALUES (?, ?, 2, '11.444.777/0001-61', 'contas@cliente.com.br', 'RUA', 'BOCAIUVA', 100, 'CENTRO',"
        " '88015-100', ?, ?)",
        {codigo, QStringLiteral("CLIENTE %1").arg(codigo), QString::fromLatin1(estado), municipio});
  }
  static void contrato(int escritorio, int cliente) {
    // The last column tells offices apart: office 1 stores CFPS1.
    platform::nDMConexao().ExecuteDirect(
        "INSERT INTO SERVICOCONTRATO (CODIGOESCRIT, CODIGOCLIENTE, IRRF, PIS, COFINS, CSLL, INSS, HONORARIOBALANCO,"
        " CODIGOCAIXACONTA, DIAVCTO, VENCIMENTOFIXOVAR, VCTOSABDOMFER, CFPS) VALUES (?, ?, '0', '0', '0', '0', '0',"
        " '0', 1, 10, 0, 0, ?)",
        {escritorio, cliente, QStringLiteral("CFPS%1").arg(escritorio)});
  }

  // A note of office 1 with its service items: {service, total, observation, transparency text}.
  struct Item {
    // 1 is the seeded fee and 2 the seeded bonus.
    int servico;
    // Decimal text, stored as both unit price and total; qtde does not enter into it.
    const char* total;
    const char* obs = nullptr;
    const char* transp = nullptr;
    const char* qtde = "1";
    // Null is stored as NULL, which the ABRASF generator refuses as a service without a municipal
    // code.
    const char* codigoMunicipal = nullptr;
  };
  void nota(const QString& serie, int numero, int cliente, const QList<Item>& itens, const char* irrf = "0",
            int vistaPrazo = 1, const char* observ = nullptr) {
    // Sums the fee items alone: a fee of 1000 with a bonus of 100 gives 1000 as gross, service and
    // net value and as ISS base, and the bonus column stays 0. An empty list inserts an invoice
    // without items, as the cancelled cases do.
    platform::Decimal bruto;
    for (const Item& i : itens)
      if (i.servico == 1) bruto += platform::Decimal::fromString(QString::fromLatin1(i.total));
    // The issue day comes from the number and stays within 1 to 28, a valid day in March: invoice
    // 4 is dated the 5th and invoice 28 the 1st.
    FConexao->ExecuteDirect(
        "INSERT INTO SERVICONOTA (CODIGOESCRIT, SERIENS, NUMERONS, CODIGOCLIENTE, DATAEMISSAONS, DATABASENS,"
        " VISTAPRAZO, VALORBRUTO, VALORSERVICO, VALORBONIF, VALORLIQUIDO, OBSERVNOTA, BASEIRRF, BASECSLL, BASEPIS,"
        " BASECOFINS, BASEISS, BASEINSS, BASEISSRETIDO, VALORIRRF, VALORCSLL, VALORPIS, VALORCOFINS, VALORISS,"
        " VALORINSS, VALORISSRETIDO, CODIGOUSUARIO, DATAHORALCTO, ORIGEMDADO, ALIQIRRF, ALIQCSLL, ALIQPIS,"
        " ALIQCOFINS, ALIQISS, ALIQINSS, ALIQISSRETIDO) VALUES (1, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?, ?, 0, 0, 0, 0, ?,"
        " 0, 0, ?, 0, 0, 0, 0, 0, 0, 1, CURRENT_TIMESTAMP, 1, 0, 0, 0, 0, 0, 0, 0)",
        {serie, numero, cliente, QDate(2024, 3, numero % 28 + 1), QDate(2024, 3, 1), vistaPrazo, bruto.toString(),
         bruto.toString(), bruto.toString(), observ ? QVariant(QString::fromUtf8(observ)) : QVariant(),
         bruto.toString(), QString::fromLatin1(irrf)});
    // Items are numbered from 1 in list order, afresh for each invoice.
    int seq = 1;
    for (const Item& i : itens)
      FConexao->ExecuteDirect(
          "INSERT INTO SERVICONOTAITEM (CODIGOESCRIT, SERIENS, NUMERONS, SEQSERVNOTAITEM, CODIGOSERVICOESCRIT,"
          " OBSSERVNOTAITEM, QTDADESERVNOTAITEM, VALORUNITSERVNOTAITEM, VALORTOTALSERVNOTAITEM, CODIGOMUNICIPAL,"
          " OBSERVLEITRANSP) VALUES (1, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
          {serie, numero, seq++, i.servico, i.obs ? QVariant(QString::fromUtf8(i.obs)) : QVariant(),
           QString::fromLatin1(i.qtde), QString::fromLatin1(i.total), QString::fromLatin1(i.total),
           i.codigoMunicipal ? QVariant(QString::fromLatin1(i.codigoMunicipal)) : QVariant(),
           i.transp ? QVariant(QString::fromUtf8(i.transp)) : QVariant()});
  }

  // A generator with the parameters of a batch of office 1 into the test folder.
  template <class G = GeradorRpsTeste>
  std::unique_ptr<G> gerador(const QString& serie, int inicio, int fim, int lote = 10) {
    auto g = std::make_unique<G>();
    // Parameters are set after DataModuleCreate, the order the suites keep. The run is left to the
    // caller, who can still add a parameter, such as pCancelamento, before Executar.
    g->DataModuleCreate();
    g->Param("pCodigoEscrit").SetAsString("1");
    g->Param("pSerieNF").SetAsString(serie);
    g->Param("pNumNotaInicio").SetAsInteger(inicio);
    g->Param("pNumNotaFinal").SetAsInteger(fim);
    g->Param("pLote").SetAsInteger(lote);
    g->Param("pPath").SetAsString(FPasta.path());
    return g;
  }

  // The published schemas the batches are checked against, from that folder.
  static void UsarEsquemas(const QString& pasta) {
    // This fixture does not remove the key again, so the setting can outlast the test that made
    // it.
    platform::Settings::current().setValue("NfseSchemasPasta", pasta);
    platform::Settings::current().sync();
  }

  // The office's next batch number, as the runs move it.
  static qint64 NumeroLote() {
    return platform::nDMSQLDataSet().PegarValorCampo("CFGESCRITORIO", "NUMEROLOTE", "CODIGOESCRIT = 1").toLongLong();
  }

  // Googletest builds a fixture object per test, and the folder is deleted with it, so files do
  // not pass from one test to the next.
  QTemporaryDir FPasta;
};

}  // namespace zuli::test
