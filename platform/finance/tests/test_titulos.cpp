// The title list writes a payable's plan and removes it while nothing paid it.
#include "fixture_modelo.h"

#include <platform/datamodule.h>
#include <platform/registry.h>
#include <platform/schema.h>

using namespace kux;
using platform::Decimal;

namespace {

class Titulos : public ModeloTeste {
 protected:
  void SetUp() override {
    ModeloTeste::SetUp();
    FConexao->ExecuteDirect("insert into KUXCFGFINANCEIRO (CODIGOESCRIT, DATAINICIOUTILKUX) values (1, '2026-01-01')");
    FConexao->ExecuteDirect(
        "insert into KUXCONTAPAGARCAB (CODIGOESCRIT, CODIGOPAGARCAB, CODIGOCONTA) values (1, 1, 13)");
    FConexao->ExecuteDirect(
        "insert into KUXCONTAPAGARCAB (CODIGOESCRIT, CODIGOPAGARCAB, CODIGOCONTA) values (1, 2, 13)");
  }

  static void plano(TnListaTitulos& l, int cab, const char* total, int parcelas) {
    l.Clear();
    l.CodigoEscrit = 1;
    l.CodigoCab = cab;
    l.CodigoPessoaFin = 1;
    l.CodigoConta = 13;
    l.TipoLista = 2;
    const auto valores = DividirEmParcelas(Decimal::fromString(total), parcelas);
    for (int i = 0; i < parcelas; ++i) {
      TnTitulosFinanceiro t;
      t.Parcela = i + 1;
      t.DataEmissao = QDate(2026, 3, 1);
      t.DataVencimento = QDate(2026, 4 + i, 10);
      t.Valor = valores[static_cast<size_t>(i)];
      t.Documento = QStringLiteral("NF 10/%1").arg(i + 1);
      l.Titulos.push_back(t);
    }
  }
};

TEST_F(Titulos, PlanoNuncaPerdeUmCentavo) {
  struct Caso {
    const char* total;
    int parcelas;
    QStringList esperado;
  } casos[] = {
      {"100.00", 3, {"33.33", "33.33", "33.34"}},
      {"100.00", 6, {"16.67", "16.67", "16.67", "16.67", "16.67", "16.65"}},  // the last one takes the difference
      {"0.05", 2, {"0.03", "0.02"}},
      {"10.00", 1, {"10.00"}},
  };
  for (const Caso& c : casos) {
    QStringList obtido;
    for (const Decimal& d : DividirEmParcelas(Decimal::fromString(c.total), c.parcelas)) obtido << d.toString();
    EXPECT_EQ(obtido, c.esperado) << c.total << " / " << c.parcelas;
  }
}

TEST_F(Titulos, SalvaAsParcelasComCodigosDaTabelaToda) {
  TnListaTitulos lista;
  plano(lista, 1, "100.00", 3);
  ASSERT_TRUE(lista.Salvar()) << lista.Mensagem.toStdString();
  EXPECT_EQ(lista.Titulos[0].CodigoTitulo, 1);  // the header register reads the first one
  EXPECT_EQ(linhas("select CODIGOPAGARCAB, CODIGOPAGAR, PARCELAPAG, VALORPAG, SALDOPAG, SITUACAOPAG, DATAVENCIMENTOPAG"
                   " from KUXCONTAPAGAR order by 2"),
            (QStringList{"1|1|1|33.33|33.33|1|2026-04-10", "1|2|2|33.33|33.33|1|2026-05-10",
                         "1|3|3|33.34|33.34|1|2026-06-10"}));
  plano(lista, 2, "50.00", 2);
  ASSERT_TRUE(lista.Salvar());
  EXPECT_EQ(lista.Titulos[0].CodigoTitulo, 4);
  EXPECT_EQ(lista.Titulos[1].CodigoTitulo, 5);
}

TEST_F(Titulos, RemocaoRecusadaDepoisDeUmPagamento) {
  TnListaTitulos lista;
  plano(lista, 1, "100.00", 3);
  ASSERT_TRUE(lista.Salvar());
  TTransacao t;
  t.CodigoEscrit = 1;
  t.DataTransacao = QDate(2026, 4, 10);
  t.Finalidade = TFinalidadeAcerto::tsPagamento;
  TConta& titulo = t.NovaContaOrigem();
  titulo.SetCodigoConta(13);
  titulo.ValorConta = Decimal::fromString("33.33");
  titulo.Titulo = std::make_unique<TTitulo>();
  titulo.Titulo->CodigoEscrit = 1;
  titulo.Titulo->CodigoCab = 1;
  titulo.Titulo->CodigoTitulo = lista.Titulos[1].CodigoTitulo;
  TConta& banco = t.NovaContaDestino();
  banco.SetCodigoConta(4);
  banco.ValorConta = Decimal::fromString("33.33");
  ASSERT_TRUE(t.Salvar()) << t.Mensagens().value(0).Mensagem.toStdString();

  EXPECT_FALSE(lista.RemoverTitulos());
  EXPECT_EQ(lista.Mensagem, "A parcela 2 tem pagamento: os títulos não podem ser removidos.");
  EXPECT_EQ(linhas("select count(*) from KUXCONTAPAGAR"), QStringList{"3"});

  ASSERT_TRUE(t.Deletar());
  EXPECT_TRUE(lista.RemoverTitulos()) << lista.Mensagem.toStdString();
  EXPECT_EQ(linhas("select count(*) from KUXCONTAPAGAR"), QStringList{"0"});
}

// Stands for the bank-collection library's boleto service.
class ServicoBoletoEspia : public platform::DataModule {
  Q_OBJECT
 public:
  static inline QStringList chamadas;
  static inline int proximo = 12;
  static inline int falharNaParcela = 0;
  Q_INVOKABLE int GerarBoletos(const QVariantMap& t) {
    chamadas << QStringLiteral("GerarBoletos %1/%2 cfg %3 parcela %4 titulo %5 %6 vence %7")
                    .arg(property("CodigoEscrit").toInt())
                    .arg(property("CodigoCab").toInt())
                    .arg(property("CodigoCfgBoleto").toInt())
                    .arg(t["Parcela"].toInt())
                    .arg(t["CodigoTitulo"].toInt())
                    .arg(t["Valor"].toString(), t["DataVencimento"].toDate().toString(Qt::ISODate));
    if (t["Parcela"].toInt() == falharNaParcela) throw platform::Error("banco recusou o boleto");
    return proximo++;
  }
  Q_INVOKABLE void RecriarBoleto(const QVariantMap& t) {
    chamadas << QStringLiteral("RecriarBoleto %1 %2").arg(t["CodigoBoleto"].toInt()).arg(t["Valor"].toString());
  }
  Q_INVOKABLE void ExcluirBoleto(int codigo) { chamadas << QStringLiteral("ExcluirBoleto %1").arg(codigo); }
  Q_INVOKABLE void AtualizarNossoNumero() { chamadas << "AtualizarNossoNumero"; }
  Q_INVOKABLE void FinalizarConfiguracoesBoleto() { chamadas << "FinalizarConfiguracoesBoleto"; }
};

// A receivable plan with a boleto configuration.
class Boletos : public Titulos {
 protected:
  void SetUp() override {
    Titulos::SetUp();
    FConexao->ExecuteDirect(
        "insert into KUXCONTARECEBERCAB (CODIGOESCRIT, CODIGORECEBERCAB, CODIGOCONTA) values (1, 1, 10)");
    ServicoBoletoEspia::chamadas.clear();
    ServicoBoletoEspia::proximo = 12;
    ServicoBoletoEspia::falharNaParcela = 0;
  }
  void TearDown() override {
    platform::nUnRegisterClass(TnListaTitulos::ClasseServicoBoleto);
    Titulos::TearDown();
  }
  SemServicoBoleto FSemServico;
  static void instalar() {
    platform::nRegisterClass(
        {.name = TnListaTitulos::ClasseServicoBoleto, .kind = "DM", .create = platform::fabrica<ServicoBoletoEspia>});
  }
  static void planoReceber(TnListaTitulos& l) {
    plano(l, 1, "100.00", 3);
    l.TipoLista = 1;
    l.CodigoConta = 10;
    l.CodigoCfgBoleto = 3;
  }
};

// Without the service a plan that asks for boletos is refused, nothing written.
TEST_F(Boletos, SemServicoRecusaSemGravar) {
  TnListaTitulos lista;
  planoReceber(lista);
  EXPECT_FALSE(lista.Salvar());
  EXPECT_EQ(lista.Mensagem, "Geração de boletos indisponível nesta instalação.");
  EXPECT_EQ(linhas("select count(*) from KUXCONTARECEBER"), QStringList{"0"});
  // A payables plan has no boletos.
  plano(lista, 1, "100.00", 2);
  lista.CodigoCfgBoleto = 3;
  EXPECT_TRUE(lista.Salvar()) << lista.Mensagem.toStdString();
  EXPECT_EQ(linhas("select count(*) from KUXCONTAPAGAR"), QStringList{"2"});
}

TEST_F(Boletos, UmBoletoPorParcelaLigadoERemovidoComElas) {
  instalar();
  TnListaTitulos lista;
  planoReceber(lista);
  ASSERT_TRUE(lista.Salvar()) << lista.Mensagem.toStdString();
  EXPECT_EQ(ServicoBoletoEspia::chamadas,
            (QStringList{"GerarBoletos 1/1 cfg 3 parcela 1 titulo 1 33.33 vence 2026-04-10",
                         "GerarBoletos 1/1 cfg 3 parcela 2 titulo 2 33.33 vence 2026-05-10",
                         "GerarBoletos 1/1 cfg 3 parcela 3 titulo 3 33.34 vence 2026-06-10", "AtualizarNossoNumero",
                         "FinalizarConfiguracoesBoleto"}));
  EXPECT_EQ(linhas("select CODIGORECEBER, CODIGOBOLETO from KUXCONTARECEBER order by 1"),
            (QStringList{"1|12", "2|13", "3|14"}));
  EXPECT_EQ(lista.Titulos[2].CodigoBoleto, 14);

  ServicoBoletoEspia::chamadas.clear();
  lista.Titulos[0].CodigoBoleto = 12;
  lista.Titulos.resize(1);
  lista.RecriarBoleto();
  lista.FinalizarConfiguracoesBoleto();
  EXPECT_EQ(ServicoBoletoEspia::chamadas, (QStringList{"RecriarBoleto 12 33.33", "FinalizarConfiguracoesBoleto"}));

  // Removing the plan takes its boletos; without the service nothing goes.
  ServicoBoletoEspia::chamadas.clear();
  platform::nUnRegisterClass(TnListaTitulos::ClasseServicoBoleto);
  EXPECT_FALSE(lista.RemoverTitulos());
  EXPECT_EQ(lista.Mensagem, "Geração de boletos indisponível nesta instalação.");
  EXPECT_EQ(linhas("select count(*) from KUXCONTARECEBER where CODIGOBOLETO is not null"), QStringList{"3"});
  instalar();
  ASSERT_TRUE(lista.RemoverTitulos()) << lista.Mensagem.toStdString();
  EXPECT_EQ(ServicoBoletoEspia::chamadas, (QStringList{"ExcluirBoleto 12", "ExcluirBoleto 13", "ExcluirBoleto 14"}));
  EXPECT_EQ(linhas("select count(*) from KUXCONTARECEBER"), QStringList{"0"});
}

// A boleto the bank refuses undoes the whole plan; the batch still ends.
TEST_F(Boletos, FalhaDoServicoDesfazOPlano) {
  instalar();
  ServicoBoletoEspia::falharNaParcela = 2;
  TnListaTitulos lista;
  planoReceber(lista);
  EXPECT_FALSE(lista.Salvar());
  EXPECT_EQ(lista.Mensagem, "banco recusou o boleto");
  EXPECT_EQ(ServicoBoletoEspia::chamadas.last(), "FinalizarConfiguracoesBoleto");
  EXPECT_FALSE(ServicoBoletoEspia::chamadas.contains("AtualizarNossoNumero"));
  EXPECT_EQ(linhas("select count(*) from KUXCONTARECEBER"), QStringList{"0"});
  EXPECT_EQ(lista.Titulos[0].CodigoTitulo, 0);
}

// Receivables: one promissory note per instalment, removed with them; a
// received instalment keeps the plan.
TEST_F(Titulos, ReceberComPromissorias) {
  FConexao->ExecuteDirect(
      "insert into KUXCONTARECEBERCAB (CODIGOESCRIT, CODIGORECEBERCAB, CODIGOCONTA) values (1, 1, 10)");
  TnListaTitulos lista;
  plano(lista, 1, "100.00", 3);
  lista.TipoLista = 1;
  lista.CodigoConta = 10;
  lista.Promissoria = true;
  ASSERT_TRUE(lista.Salvar()) << lista.Mensagem.toStdString();
  EXPECT_EQ(linhas("select CODIGORECEBER, PARCELAREC, VALORREC, SALDOREC, SITUACAOREC, CODIGONOTAPROMISSORIA from"
                   " KUXCONTARECEBER order by 1"),
            (QStringList{"1|1|33.33|33.33|1|1", "2|2|33.33|33.33|1|2", "3|3|33.34|33.34|1|3"}));
  EXPECT_EQ(linhas("select CODIGONOTAPROMISSORIA, VALORPROMISSORIA, DATAEMISSAO, DATAVENCIMENTO, NUMERONOTAPROMISSORIA,"
                   " CODIGOPESSOAFIN from NOTAPROMISSORIA order by 1"),
            (QStringList{"1|33.33|2026-03-01|2026-04-10|1|1", "2|33.33|2026-03-01|2026-05-10|2|1",
                         "3|33.34|2026-03-01|2026-06-10|3|1"}));
  EXPECT_EQ(linhas("select count(*) from KUXCONTAPAGAR"), QStringList{"0"});

  FConexao->ExecuteDirect(
      "insert into KUXCONTARECEBERBAIXA (CODIGOESCRIT, CODIGORECEBERCAB, CODIGORECEBER, CODIGORECBAIXA,"
      " DATALANCAMENTOBAIXA, VALORBAIXA) values (1, 1, 2, 1, '2026-05-10', 10)");
  EXPECT_FALSE(lista.RemoverTitulos());
  EXPECT_EQ(lista.Mensagem, "A parcela 2 tem recebimento: os títulos não podem ser removidos.");
  EXPECT_EQ(linhas("select count(*) from NOTAPROMISSORIA"), QStringList{"3"});
  FConexao->ExecuteDirect("delete from KUXCONTARECEBERBAIXA");
  ASSERT_TRUE(lista.RemoverTitulos()) << lista.Mensagem.toStdString();
  EXPECT_EQ(linhas("select count(*) from KUXCONTARECEBER"), QStringList{"0"});
  EXPECT_EQ(linhas("select count(*) from NOTAPROMISSORIA"), QStringList{"0"});
}

// A database the finance program made the boleto tables in keeps them and
// their rows when the model's step that makes them runs there.
TEST_F(Titulos, TabelasDeBoletoJaExistentesGuardamSeusDados) {
  FConexao->ExecuteDirect(
      "insert into EMPRESACFGBOLETO (CODIGOESCRIT, CODIGOEMPRESACFGBOLETO, CODIGOCAIXACONTA, CARTEIRA,"
      " PROXIMONOSSONUMERO) values (1, 3, 1, 17, 42)");
  FConexao->ExecuteDirect(
      "insert into BOLETO (CODIGOBOLETO, CODIGOESCRIT, CODIGOEMPRESACFGBOLETO, CODIGOCAIXACONTA, DATAVENCIMENTO,"
      " VALOR, NOSSONUMERO) values (7, 1, 3, 1, '2026-04-10', 33.33, 41)");
  FConexao->ExecuteDirect("delete from ZULI_SCHEMA where BIBLIOTECA = 'finmodel' and VERSAO = 8050");
  EXPECT_EQ(platform::SchemaRegistry::instance().upgrade(*FConexao), 1);
  EXPECT_EQ(linhas("select count(*) from ZULI_SCHEMA where BIBLIOTECA = 'finmodel' and VERSAO = 8050"),
            QStringList{"1"});
  EXPECT_EQ(linhas("select PROXIMONOSSONUMERO from EMPRESACFGBOLETO"), QStringList{"42"});
  EXPECT_EQ(linhas("select CODIGOBOLETO, NOSSONUMERO, VALOR from BOLETO"), QStringList{"7|41|33.33"});
  FConexao->ExecuteDirect("delete from BOLETO");
  FConexao->ExecuteDirect("delete from EMPRESACFGBOLETO");
}

}  // namespace

#include "test_titulos.moc"
