// The loaders over the tables, against a hand table: the balance of earlier
// months, instalments, a partial write-off with discount, a finance
// receivable with its receipt, a cancelled title left out; payables mirrored.
#include "../KuxDPConsultaExtrato.h"
#include "../KuxExtrato.h"
#include "test_database.h"

#include <platform/process.h>
#include <platform/register.h>
#include <platform/registry.h>

#include <QDateTime>
#include <gtest/gtest.h>

using namespace platform;

namespace {

class ExtratoTabelas : public test::BancoTeste {
 protected:
  void SetUp() override {
    FConexao = &test::EntrarComoAdministrador();
    for (const char* t : {"KUXCONTARECEBERBAIXA", "KUXCONTARECEBER", "KUXCONTAPAGARBAIXA", "KUXCONTAPAGAR",
                          "CONTARECEBIDA", "CONTARECEBER"})
      FConexao->ExecuteDirect(QStringLiteral("delete from %1").arg(QLatin1String(t)));
    FConexao->ExecuteDirect(
        "update or insert into ESCRITORIO (CODIGOESCRIT, NOMEESCRIT) values (1, 'Escritório Um') matching "
        "(CODIGOESCRIT)");
    for (int p : {5, 7})
      FConexao->ExecuteDirect(
          "update or insert into PESSOAFINANCEIRO (CODIGOPESSOAFIN, NOME, INSCFEDERAL) values (?, ?, ?)"
          " matching (CODIGOPESSOAFIN)",
          {p, QStringLiteral("Pessoa %1").arg(p), QStringLiteral("%1").arg(p, 11, 10, QLatin1Char('0'))});
    // Client 5: 200,00 in November, 80,00 of it received in November.
    receber(10, 100, 1, QDate(2026, 11, 20), "200", 2);
    baixaReceber(10, 100, 1, QDate(2026, 11, 25), "80", "0", 3);
    // December: 150,00, received 90,00 with 10,00 discount; a cancelled one.
    receber(11, 101, 1, QDate(2026, 12, 2), "150", 2);
    baixaReceber(11, 101, 1, QDate(2026, 12, 10), "90", "10", 4);
    receber(12, 102, 1, QDate(2026, 12, 5), "999", 5);
    // Client 7: a finance receivable of 70,00, 40,00 received with 5,00 discount.
    FConexao->ExecuteDirect(
        "insert into CONTARECEBER (CODIGOESCRIT, NUMERODCTOCR, CODIGOCLIENTE, DATAEMISSAOCR, DATAVCTOCR, VALORCR,"
        " CODIGOUSUARIO, DATAHORALCTO, ORIGEMDADO) values (1, 'NF55', 7, ?, ?, 70, 1, ?, 1)",
        {QDate(2026, 12, 3), QDate(2026, 12, 20), QDateTime::currentDateTime()});
    FConexao->ExecuteDirect(
        "insert into CONTARECEBIDA (CODIGOESCRIT, NUMERODCTOCR, SEQCR, DATARCTOCR, VALORRCTOCR, DESCONTORCTOCR,"
        " CODIGOUSUARIO, DATAHORALCTO, ORIGEMDADO) values (1, 'NF55', 1, ?, 40, 5, 1, ?, 1)",
        {QDate(2026, 12, 21), QDateTime::currentDateTime()});
    // Supplier 5: 300,00 in October, 100,00 paid in December, 60,00 after the period.
    FConexao->ExecuteDirect(
        "insert into KUXCONTAPAGAR (CODIGOESCRIT, CODIGOPAGARCAB, CODIGOPAGAR, PARCELAPAG, DATALANCAMENTOPAG,"
        " DATAVENCIMENTOPAG, VALORPAG, SALDOPAG, CODIGOCONTA, CODIGOPESSOAFIN, DOCUMENTOPAG) values"
        " (1, 20, 200, 1, ?, ?, 300, 200, 1, 5, 'NF 9')",
        {QDate(2026, 10, 1), QDate(2026, 12, 1)});
    FConexao->ExecuteDirect(
        "insert into KUXCONTAPAGARBAIXA (CODIGOESCRIT, CODIGOPAGARCAB, CODIGOPAGAR, CODIGOPAGBAIXA,"
        " DATALANCAMENTOBAIXA, VALORBAIXA, CODIGOACERTO) values (1, 20, 200, 1, ?, 100, 8)",
        {QDate(2026, 12, 15)});
    FConexao->ExecuteDirect(
        "insert into KUXCONTAPAGAR (CODIGOESCRIT, CODIGOPAGARCAB, CODIGOPAGAR, PARCELAPAG, DATALANCAMENTOPAG,"
        " DATAVENCIMENTOPAG, VALORPAG, SALDOPAG, CODIGOCONTA, CODIGOPESSOAFIN) values"
        " (1, 21, 201, 1, ?, ?, 60, 60, 1, 5)",
        {QDate(2027, 1, 5), QDate(2027, 2, 1)});
  }

  void receber(int cab, int titulo, int parcela, QDate data, const char* valor, int situacao) {
    FConexao->ExecuteDirect(
        "insert into KUXCONTARECEBER (CODIGOESCRIT, CODIGORECEBERCAB, CODIGORECEBER, DOCUMENTOREC, CODIGOPESSOAFIN,"
        " PARCELAREC, DATALANCAMENTOREC, DATAVENCIMENTOREC, VALORREC, SALDOREC, CODIGOCONTA, SITUACAOREC)"
        " values (1, ?, ?, ?, 5, ?, ?, ?, ?, ?, 1, ?)",
        {cab, titulo, QStringLiteral("DOC %1").arg(titulo), parcela, data, data.addDays(30), QString(valor),
         QString(valor), situacao});
  }
  void baixaReceber(int cab, int titulo, int seq, QDate data, const char* valor, const char* desconto, int acerto) {
    FConexao->ExecuteDirect(
        "insert into KUXCONTARECEBERBAIXA (CODIGOESCRIT, CODIGORECEBERCAB, CODIGORECEBER, CODIGORECBAIXA,"
        " DATALANCAMENTOBAIXA, VALORBAIXA, VALORDESCBAIXA, CODIGOACERTO) values (1, ?, ?, ?, ?, ?, ?, ?)",
        {cab, titulo, seq, data, QString(valor), QString(desconto), acerto});
  }

  // "pessoa|data|histórico|documento|valor|D/C|acerto|cabeçalho" per item.
  static QStringList itens(kux::TnExtrato& e) {
    e.DataInicial = QDate(2026, 12, 1);
    e.DataFinal = QDate(2026, 12, 31);
    e.CodigoEscrit = "1";
    e.CarregarItens();
    QStringList l;
    for (const auto& i : e.CdsExtrato)
      l << QStringList{QString::number(i.CodigoPessoa),
                       i.Data.toString("dd/MM"),
                       i.Historico,
                       i.Documento,
                       FormatarDecimal(i.Valor),
                       i.CredDeb,
                       QString::number(i.CodigoAcerto),
                       QString::number(i.CodigoCabecalho)}
               .join('|');
    return l;
  }
};

TEST_F(ExtratoTabelas, ClientItemsMatchTheHandTable) {
  kux::TnExtratoCliente e;
  const QStringList esperado{"5||Saldo Anterior||120,00|D|0|0",
                             "5|02/12|Parcela 1|DOC 101|150,00|D|0|11",
                             "5|10/12|Recebimento parcela 1|DOC 101|100,00|C|4|11",
                             "7||Saldo Anterior||0,00|D|0|0",
                             "7|03/12|Conta a receber NF55|NF55|70,00|D|0|0",
                             "7|21/12|Recebimento conta NF55|NF55|45,00|C|0|0"};
  EXPECT_EQ(itens(e).join('\n').toStdString(), esperado.join('\n').toStdString());
  EXPECT_EQ(e.CdsExtrato.front().NomeEmpresa, "Escritório Um");
  // The person filter takes the multi-selection text.
  kux::TnExtratoCliente so7;
  so7.CodigoPessoa = "7";
  EXPECT_EQ(itens(so7).size(), 3);
}

TEST_F(ExtratoTabelas, SupplierItemsMirrorTheClientSide) {
  kux::TnExtratoFornecedor e;
  const QStringList esperado{"5||Saldo Anterior||300,00|C|0|0", "5|15/12|Pagamento parcela 1|NF 9|100,00|D|8|20"};
  EXPECT_EQ(itens(e).join('\n').toStdString(), esperado.join('\n').toStdString());
}

TEST_F(ExtratoTabelas, CtrlEnterOnAPaymentWithoutTransactionOpensThePayableHeaderOnIt) {
  FConexao->ExecuteDirect("delete from KUXCONTAPAGARCAB");
  for (int cab : {20, 21})
    FConexao->ExecuteDirect(
        "insert into KUXCONTAPAGARCAB (CODIGOESCRIT, CODIGOPAGARCAB, CODIGOPESSOAFIN, DATALANCAMENTOPAGCAB,"
        " CODIGOCONTA, TIPOVENCTOCAB, PARCELASCAB, DATAVENCTOPAGCAB, VALORPAGCAB, SITUACAOPAG) values"
        " (1, ?, 5, ?, 1, 0, 1, ?, 300, 1)",
        {cab, QDate(2026, 10, 1), QDate(2026, 12, 1)});
  FConexao->ExecuteDirect("update KUXCONTAPAGARBAIXA set CODIGOACERTO = null");
  auto dp = CriarDMNovoAs<TnKuxDPConsultaExtrato>("TnKuxDPConsultaExtratoFornecedor");
  dp->Param("pDataInicial").SetAsString("01/12/2026");
  dp->Param("pDataFinal").SetAsString("31/12/2026");
  dp->Param("pCodigoEscrit").SetAsString("1");
  ASSERT_EQ(ProcessRunner().run(*dp).status, RunResult::Status::Concluido);
  ASSERT_EQ(dp->nClientDataSet.recordCount(), 2);
  dp->nClientDataSet.last();
  EXPECT_EQ(dp->nClientDataSet["CODIGOPAGARCAB"].asInteger(), 20);
  int key = Qt::Key_Return;
  dp->nDBGridKeyDown(key, Qt::ControlModifier);
  auto& registro = CriarDMAs<TnDMClientDataSet>("TnKuxDMKuxContaPagarCab");
  ASSERT_TRUE(registro.nClientDataSet.active());
  EXPECT_EQ(registro.nClientDataSet["CODIGOPAGARCAB"].asInteger(), 20);
  DestruirDM("TnKuxDMKuxContaPagarCab");
}

}  // namespace
