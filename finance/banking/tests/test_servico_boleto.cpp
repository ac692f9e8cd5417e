// The general model's boleto service behind a receivables plan: one boleto
// per instalment with consecutive numbers, the plan refused with an
// incomplete account, boletos recomposed on a change and gone with the plan,
// and the boletos printed by their codes.
#include <platform/finance_model.h>
#include <platform/process.h>
#include <platform/reports.h>

#include <platform/finance/boleto_bancos.h>
#include "boleto_fixture.h"

using namespace boleto_teste;
using kux::TnListaTitulos;
using kux::TnTitulosFinanceiro;

namespace {

class ServicoBoleto : public BoletoGrafico {
 protected:
  void SetUp() override {
    BoletoGrafico::SetUp();
    for (const char* t : {"BOLETO", "EMPRESACFGBOLETO", "KUXCONTARECEBER", "KUXCONTARECEBERCAB"})
      FConexao->ExecuteDirect(QStringLiteral("delete from %1").arg(QLatin1String(t)));
    FConexao->ExecuteDirect(
        "update or insert into KUXCFGFINANCEIRO (CODIGOESCRIT, DATAINICIOUTILKUX) values (1, '2026-01-01')"
        " matching (CODIGOESCRIT)");
    // 3: the BB account with wallet 17 from number 41; 4: the account without digit nor assignor code.
    FConexao->ExecuteDirect(
        "insert into EMPRESACFGBOLETO (CODIGOESCRIT, CODIGOEMPRESACFGBOLETO, CODIGOCAIXACONTA, CARTEIRA,"
        " PROXIMONOSSONUMERO) values (1, 3, 1, 17, 41)");
    FConexao->ExecuteDirect(
        "insert into EMPRESACFGBOLETO (CODIGOESCRIT, CODIGOEMPRESACFGBOLETO, CODIGOCAIXACONTA, CARTEIRA)"
        " values (1, 4, 3, 17)");
  }

  static void Plano(TnListaTitulos& l, int cfg) {
    l.Clear();
    l.CodigoEscrit = 1;
    l.CodigoCab = 1;
    l.CodigoPessoaFin = 1;
    l.CodigoConta = 10;
    l.TipoLista = 1;
    l.CodigoCfgBoleto = cfg;
    const auto valores = kux::DividirEmParcelas(Decimal::fromString("450.00"), 3);
    for (int i = 0; i < 3; ++i) {
      TnTitulosFinanceiro t;
      t.Parcela = i + 1;
      t.DataEmissao = QDate(2025, 1, 10);
      t.DataVencimento = QDate(2025, 2, 21).addMonths(i);
      t.Valor = valores[static_cast<size_t>(i)];
      t.Documento = QStringLiteral("NF 10/%1").arg(i + 1);
      l.Titulos.push_back(t);
    }
  }

  QStringList Boletos() {
    QStringList l;
    const auto q = FConexao->ExecuteQueryView(
        "select b.CODIGOBOLETO, b.NOSSONUMERO, b.CODIGOBARRA, r.PARCELAREC from BOLETO b"
        " join KUXCONTARECEBER r on r.CODIGOBOLETO = b.CODIGOBOLETO order by b.CODIGOBOLETO");
    for (q->first(); !q->eof(); q->next())
      l << QStringLiteral("%1|%2|%3|%4")
               .arg(q->field(0).asString(), q->field(1).asString(), q->field(2).asString(), q->field(3).asString());
    return l;
  }
};

// BB, agreement 1234567, wallet 17: the barcode of a number, a value in cents and a due date.
QString Barra(int numero, const char* centavos, const QDate& vencimento) {
  return zuli::boleto::MontarCodigoBarra(
      "001", zuli::boleto::FatorVencimento(vencimento), QString::fromLatin1(centavos),
      QStringLiteral("0000001234567") + QString::number(numero).rightJustified(10, u'0') + "17", "x");
}

TEST_F(ServicoBoleto, PlanoComBoletosRecriadosERemovidos) {
  TnListaTitulos lista;
  Plano(lista, 3);
  ASSERT_TRUE(lista.Salvar()) << lista.Mensagem.toStdString();
  EXPECT_EQ(Boletos(), (QStringList{"1|41|" + Barra(41, "0000015000", QDate(2025, 2, 21)) + "|1",
                                    "2|42|" + Barra(42, "0000015000", QDate(2025, 3, 21)) + "|2",
                                    "3|43|" + Barra(43, "0000015000", QDate(2025, 4, 21)) + "|3"}));
  EXPECT_EQ(nDMSQLDataSet().PegarValorCampo("EMPRESACFGBOLETO", "PROXIMONOSSONUMERO", "CODIGOEMPRESACFGBOLETO = 3"),
            QVariant(qint64(44)));

  // A new value and due date: the same number with the new factor and value.
  lista.Titulos.resize(1);
  lista.Titulos[0].Valor = Decimal::fromString("151.25");
  lista.Titulos[0].DataVencimento = QDate(2025, 2, 22);
  lista.RecriarBoleto();
  lista.FinalizarConfiguracoesBoleto();
  EXPECT_EQ(Boletos().first(), "1|41|" + Barra(41, "0000015125", QDate(2025, 2, 22)) + "|1");

  ASSERT_TRUE(lista.RemoverTitulos()) << lista.Mensagem.toStdString();
  EXPECT_EQ(nDMSQLDataSet().PegarQtdRegistro("BOLETO", "CODIGOBOLETO", QString()), 0);
}

TEST_F(ServicoBoleto, ContaIncompletaRecusaOPlano) {
  TnListaTitulos lista;
  Plano(lista, 4);
  EXPECT_FALSE(lista.Salvar());
  EXPECT_TRUE(lista.Mensagem.contains("Dígito Conta  Código Cedente")) << lista.Mensagem.toStdString();
  EXPECT_EQ(nDMSQLDataSet().PegarQtdRegistro("KUXCONTARECEBER", "CODIGORECEBER", QString()), 0);
  EXPECT_EQ(nDMSQLDataSet().PegarQtdRegistro("BOLETO", "CODIGOBOLETO", QString()), 0);
  // A configuration that does not exist is refused so too.
  Plano(lista, 9);
  EXPECT_FALSE(lista.Salvar());
  EXPECT_TRUE(lista.Mensagem.contains("configuração de boleto 9")) << lista.Mensagem.toStdString();
}

TEST_F(ServicoBoleto, ImprimeOsBoletosPedidos) {
  TnListaTitulos lista;
  Plano(lista, 3);
  ASSERT_TRUE(lista.Salvar()) << lista.Mensagem.toStdString();
  auto rr = CriarDMNovoAs<TnDMPowerParam>("BuroRRBoletoGrafico");
  rr->Param("pCodigoBolRecibo").SetAsString("1;3");
  ASSERT_TRUE(rr->ExecutarProcesso()) << rr->TextoMensagens().toStdString();
  ASSERT_EQ(FRelatorios->requests().size(), 1);
  const Dataset* ds = FRelatorios->requests()[0].datasets.value("cdsInformBoleto");
  ASSERT_TRUE(ds);
  QStringList numeros;
  for (const_cast<Dataset*>(ds)->first(); !ds->eof(); const_cast<Dataset*>(ds)->next())
    numeros << ds->field("NossoNumero").asString() + "|" + ds->field("EnderEscritorio").asString();
  EXPECT_EQ(numeros,
            (QStringList{"12345670000000041|Rua A 10, Centro - M/SC", "12345670000000043|Rua A 10, Centro - M/SC"}));
}

}  // namespace
