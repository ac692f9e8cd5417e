#pragma once
// Invoices of office 1 with withheld IRRF and PIS/COFINS/CSLL in March 2025
// (one cancelled, one in April), and a driver that records what it gets.
// The clock stands before the March debts fall due, unless a test moves it.
#include <platform/process.h>

#include "testclock.h"

#include "ZuliDPEmitirDarfCodigoBarras.h"
#include "boleto_fixture.h"

namespace boleto_teste {

struct Gravador : TnSicalc {
  static inline QStringList adicionados;
  static inline QString impressora;
  static inline int execucoes = 0;
  void AddDebito(const TnDadosSicalc& d) override {
    if (d.CodigoReceita == 5952) throw Error("receita não aceita");
    adicionados << QStringLiteral("%1:%2").arg(d.Nome).arg(d.CodigoReceita);
  }
  QString Executar(const QString& i) override {
    impressora = i;
    ++execucoes;
    return {};
  }
};

class Darf : public BoletoGrafico {
 protected:
  void SetUp() override {
    BoletoGrafico::SetUp();
    Clock::install(&FRelogio);
    for (const char* t : {"SERVICONOTAIMPOSTO", "SERVICONOTA", "IMPOSTO"})
      FConexao->ExecuteDirect(QString("delete from ") + t);
    FConexao->ExecuteDirect(
        "insert into IMPOSTO (CODIGOIMPOSTO, VARIACAOIMPOSTO, DESCRIMPOSTO, PERIODOAPURACAODCTF) values "
        "(1708, 1, 'IRRF SERVICOS', 2)");
    FConexao->ExecuteDirect(
        "insert into IMPOSTO (CODIGOIMPOSTO, VARIACAOIMPOSTO, DESCRIMPOSTO) values (5952, 1, 'PIS/COFINS/CSLL')");
    // Client 1: IRRF on two invoices of March (one debt), PIS/COFINS/CSLL on one; client 2: IRRF.
    Nota(1, 1, "2025-03-05", {{3, 1708, "15.00"}, {7, 5952, "46.50"}});
    Nota(2, 1, "2025-03-20", {{3, 1708, "7.50"}});
    Nota(3, 2, "2025-03-21", {{3, 1708, "1.50"}});
    Nota(4, 2, "2025-03-22", {{3, 1708, "9.00"}}, "1");  // cancelled
    Nota(5, 2, "2025-04-02", {{3, 1708, "9.00"}});       // outside the period
    Gravador::adicionados.clear();
    Gravador::execucoes = 0;
    TnSicalc::Fabrica = [] { return std::make_unique<Gravador>(); };
  }
  void TearDown() override {
    TnSicalc::Fabrica = [] { return std::make_unique<TnSicalcPdf>(); };
    Clock::install(nullptr);
    BoletoGrafico::TearDown();
  }
  TestClock FRelogio{QDateTime(QDate(2025, 4, 10), QTime(9, 0))};
  void Nota(int numero, int cliente, const char* emissao, QList<std::tuple<int, int, const char*>> impostos,
            const char* cancelada = "0") {
    const QDate d = QDate::fromString(emissao, Qt::ISODate);
    FConexao->ExecuteDirect(
        "insert into SERVICONOTA (CODIGOESCRIT, SERIENS, NUMERONS, CODIGOCLIENTE, DATAEMISSAONS, DATABASENS, "
        "VISTAPRAZO, VALORBRUTO, VALORSERVICO, VALORBONIF, VALORLIQUIDO, CANCELADANS, BASEIRRF, BASECSLL, BASEPIS, "
        "BASECOFINS, BASEISS, BASEINSS, BASEISSRETIDO, VALORIRRF, VALORCSLL, VALORPIS, VALORCOFINS, VALORISS, "
        "VALORINSS, VALORISSRETIDO, CODIGOUSUARIO, DATAHORALCTO, ORIGEMDADO, ALIQIRRF, ALIQCSLL, ALIQPIS, "
        "ALIQCOFINS, ALIQISS, ALIQINSS, ALIQISSRETIDO) values (1, 'A', ?, ?, ?, ?, 2, 1000, 1000, 0, 1000, ?, 0, "
        "0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, ?, 1, 0, 0, 0, 0, 0, 0, 0)",
        {numero, cliente, d, d, QString(cancelada), QDateTime(d, QTime(8, 0))});
    int seq = 0;
    for (const auto& [tipo, codigo, valor] : impostos)
      FConexao->ExecuteDirect(
          "insert into SERVICONOTAIMPOSTO (CODIGOESCRIT, SERIENS, NUMERONS, SEQNOTAIMPOSTO, TIPOIMPOSTO, "
          "CODIGOIMPOSTO, VARIACAOIMPOSTO, VALORBRUTO, VALORSERVICO, VALORBONIF, BASEIMPOSTO, VALORIMPOSTO, "
          "ALIQIMPOSTO) values (1, 'A', ?, ?, ?, ?, 1, 1000, 1000, 0, 1000, ?, 1)",
          {numero, ++seq, tipo, codigo, Decimal::fromString(valor).toVariant()});
  }
  static DMPtr<TZuliDPEmitirDarfCodigoBarras> Listar(const char* tipos = "0;1") {
    auto p = CriarDMNovoAs<TZuliDPEmitirDarfCodigoBarras>("TZuliDPEmitirDarfCodigoBarras");
    p->Param("pDataInicial").SetAsString("01/03/2025");
    p->Param("pDataFinal").SetAsString("31/03/2025");
    p->Param("pTipoImposto").SetAsString(tipos);
    EXPECT_TRUE(p->ExecutarProcesso()) << p->TextoMensagens().toStdString();
    return p;
  }
  static QStringList Linhas(TZuliDPEmitirDarfCodigoBarras& p) {
    QStringList l;
    Dataset& ds = p.nClientDataSet;
    for (ds.first(); !ds.eof(); ds.next())
      l << QStringList{ds["NomeEmpresa"].asString(),      ds["PeriodoApuracao"].asString(), ds["Imposto"].asString(),
                       ds["DescricaoImposto"].asString(), ds["ValorDebito"].asString(),     ds["Total"].asString(),
                       ds["Preencher"].asString()}
               .join('|');
    return l;
  }
};

}  // namespace boleto_teste
