#pragma once
// An office with its address, two clients, banks and cash accounts on
// Firebird for the graphic boleto run, and the run set up as the report and a
// headless run set it.
#include <gtest/gtest.h>
#include <platform/db.h>
#include <platform/error.h>
#include <platform/registry.h>
#include <platform/reports.h>

#include "ZuliDPGerarBoletoGrafico.h"
#include "test_database.h"

namespace boleto_teste {

using namespace platform;

class BoletoGrafico : public test::BancoTeste {
 protected:
  static void SetUpTestSuite() {
    TnDMConexao& con = test::AbrirBancoTeste(true);
    static bool feito = false;
    if (feito) return;
    feito = true;
    TransactionGuard g(con);
    con.ExecuteDirect("insert into PAIS (CODIGOPAIS, NOMEPAIS) values (1058, 'BRASIL')");
    con.ExecuteDirect("insert into ESTADO (SIGLAESTADO, NOMEESTADO, CODIGOPAIS) values ('SC', 'SANTA CATARINA', 1058)");
    con.ExecuteDirect(
        "insert into MUNICIPIO (SIGLAESTADO, CODIGOMUNIC, CODIGOMUNICIPIO, NOMEMUNIC) values ('SC', 1, 42, 'M')");
    con.ExecuteDirect("insert into EMPRESA (CODIGOEMPRESA, NOMEEMPRESA) values (1, 'EMPRESA')");
    con.ExecuteDirect(
        "insert into ESTAB (CODIGOEMPRESA, CODIGOESTAB, NOMEESTAB, TIPOINSCR, INSCRFEDERAL, SIGLAESTADO, CODIGOMUNIC) "
        "values (1, 1, 'MATRIZ', 1, '11.222.333/0001-81', 'SC', 1)");
    con.ExecuteDirect(
        "insert into ESCRITORIO (CODIGOESCRIT, NOMEESCRIT, CODIGOEMPRESA, CODIGOESTAB) values (1, 'ESCRIT', 1, 1)");
    con.ExecuteDirect(
        "insert into PESSOAFINANCEIRO (CODIGOPESSOAFIN, NOME, INSCFEDERAL) values (1, 'ESCRITORIO MODELO', '1')");
    con.ExecuteDirect("insert into TIPOLOGRADORO (CODIGOTIPOLOGRADORO, DSTIPOLOGRADORO) values (1, 'Rua')");
    con.ExecuteDirect("insert into LOGRADORO (CODIGOLOGRADORO, NOMELOGRADORO) values (1, 'A')");
    con.ExecuteDirect("insert into BAIRRO (CODIGOBAIRRO, NOMEBAIRRO) values (1, 'Centro')");
    con.ExecuteDirect(
        "insert into ENDERECO (CODIGOENDERECO, CODIGOTIPOLOGRADORO, CODIGOLOGRADORO, CODIGOBAIRRO, CODIGOMUNICIPIO) "
        "values (1, 1, 1, 1, 42)");
    con.ExecuteDirect(
        "insert into PESSOAENDERECO (CODIGOPESSOAFIN, SEQUENCIA, CODIGOENDERECO, NRENDERECO, PADRAO) values (1, 1, 1, "
        "10, 1)");
    // Client 1 has no house number; client 2 a billing address.
    con.ExecuteDirect(
        "insert into CLIENTE (CODIGOCLIENTE, RAZAOSOCIALCLIENTE, TIPOINSCR, INSCRFEDERAL, LOGRADCLIENTE, "
        "ENDERECOCLIENTE, CEPENDERCLIENTE, SIGLAESTADO, CODIGOMUNIC, DDDFONECLIENTE, NUMEROFONECLIENTE) values "
        "(1, 'CLIENTE UM', 1, '123.456.789-09', 'Rua', 'B', '88000-000', 'SC', 1, '48', '33334444')");
    con.ExecuteDirect(
        "insert into CLIENTE (CODIGOCLIENTE, RAZAOSOCIALCLIENTE, TIPOINSCR, INSCRFEDERAL, SIGLAESTADO, CODIGOMUNIC) "
        "values (2, 'CLIENTE DOIS', 2, '11222333000181', 'SC', 1)");
    con.ExecuteDirect(
        "insert into CLIENTECOBRANCA (CODIGOCLIENTE, LOGRADCOBRANCA, ENDERECOCOBRANCA, NUMENDERCOBRANCA, "
        "CEPENDERCOBRANCA, CODIGOMUNIC) values (2, 'Av', 'COBRANCA', 5, '88000-100', 42)");
    for (const auto& [banco, nome] :
         {std::pair{1, "BANCO DO BRASIL"}, std::pair{237, "BRADESCO"}, std::pair{999, "SEM REGRA"}}) {
      con.ExecuteDirect("insert into BANCO (CODIGOBANCO, NOMEBANCO) values (?, ?)", {banco, QString(nome)});
      con.ExecuteDirect(
          "insert into AGENCIA (CODIGOAGENCIABANC, CODIGOBANCO, NUMEROAGENCIA, DIGITOAGENCIA) values (?, ?, 1234, '5')",
          {banco, banco});
    }
    // 1 and 5: BB with agreements of 7 and 5 digits; 2 Bradesco; 3 incomplete; 4 a bank without a rule.
    const struct {
      int codigo, banco;
      QVariant conta, digito, convenio, cedente;
    } contas[] = {{1, 1, 56789, "0", "1234567", "00123456"},
                  {2, 237, 56789, "0", "123", "56789"},
                  {3, 1, 0, {}, "1234567", {}},
                  {4, 999, 56789, "0", "1", "1"},
                  {5, 1, 56789, "0", "99999", "00123456"}};
    for (const auto& c : contas)
      con.ExecuteDirect(
          "insert into CAIXACONTA (CODIGOCAIXACONTA, DESCRCAIXACONTA, CODIGOBANCO, NUMEROAGENCIA, NUMEROCONTA, "
          "DIGITOCONTA, NUMEROCONVENIO, CODIGOCEDENTE) values (?, 'CONTA', ?, 1234, ?, ?, ?, ?)",
          {c.codigo, c.banco, c.conta, c.digito, c.convenio, c.cedente});
    g.commit();
  }

  void SetUp() override {
    test::BancoTeste::SetUp();
    FConexao->ExecuteDirect("delete from CONTARECEBER");
    auto r = std::make_unique<RecordingReports>();
    FRelatorios = r.get();
    ReportService::install(std::move(r));
  }
  void TearDown() override {
    ReportService::install(nullptr);
    test::BancoTeste::TearDown();
  }
  RecordingReports* FRelatorios = nullptr;

  // A receivable of office 1, due 21/02/2025 (factor 9999).
  void Receber(const QString& documento, const QString& valor = QStringLiteral("150.00"),
               const QVariant& nossoNumero = {}, const QVariant& barra = {}, const QVariant& conta = {},
               int cliente = 1, int status = 1) {
    FConexao->ExecuteDirect(
        "insert into CONTARECEBER (CODIGOESCRIT, NUMERODCTOCR, CODIGOCLIENTE, DATAEMISSAOCR, DATAVCTOCR, VALORCR, "
        "STATUSCR, NOSSONUMERO, CODIGOBARRA, CODIGOCAIXACONTA, CODIGOUSUARIO, DATAHORALCTO, ORIGEMDADO) values "
        "(1, ?, ?, '2025-01-10', '2025-02-21', ?, ?, ?, ?, ?, 1, current_timestamp, 1)",
        {documento, cliente, Decimal::fromString(valor).toVariant(), status, nossoNumero, barra, conta});
  }

  struct Titulo {
    QVariant nossoNumero, barra, conta;
  };
  Titulo Ler(const QString& documento) {
    const QVariantList l = nDMSQLDataSet()
                               .PegarValorCampo("CONTARECEBER", "NOSSONUMERO, CODIGOBARRA, CODIGOCAIXACONTA",
                                                "CODIGOESCRIT = 1 and NUMERODCTOCR = ?", {documento})
                               .toList();
    return {l.value(0), l.value(1), l.value(2)};
  }

  static DMPtr<TZuliDPGerarBoletoGrafico> Processo(const QList<QPair<QString, QString>>& valores) {
    auto p = CriarDMNovoAs<TZuliDPGerarBoletoGrafico>("TZuliDPGerarBoletoGrafico");
    p->Param("pCodigoEscrit").SetAsString("1");
    p->Param("pCodigoCaixaConta").SetAsString("1");
    p->Param("pFiltroCliente").SetAsString("0");
    p->Param("pCarteira").SetAsString("17");
    for (const auto& [alias, valor] : valores) p->Param(alias).SetAsString(valor);
    return p;
  }
};

}  // namespace boleto_teste
