// The engine over the real tables: rules and dates match, a type-2 rule
// posts a new entry, the save writes everything in one transaction or
// nothing, and a statement loaded again offers only what is still open.
#include "../KuxConciliacaoBancaria.h"
#include "fixture_conciliacao.h"

#include <platform/error.h>

#include <QFile>

#include <gtest/gtest.h>

using kux::TnConciliacaoBancaria;

namespace {

class Motor : public ConciliacaoTeste {
 protected:
  void carregar(TnConciliacaoBancaria& m) {
    m.Clear();
    m.CodigoConta = 4;
    m.CarregarConfiguracao();
    ASSERT_TRUE(m.Mensagens.isEmpty()) << m.Mensagens.value(0).Mensagem.toStdString();
    m.TipoArquivo = 2;
    m.Escritorios = QStringLiteral("1");
    m.CaminhoArquivo = FArquivo;
    m.CarregarArquivo();
    m.CarregarExtrato();
    m.CarregarCaixa();
    m.ConciliarArquivo();
  }

  static QStringList grupos(const TnConciliacaoBancaria& m) {
    QStringList s;
    for (const auto& g : m.CaixasExtratos) {
      QStringList caixas, linhas;
      for (const auto& c : g->Caixas)
        caixas << QStringLiteral("%1:%2:%3").arg(c->CodigoCaixa).arg(c->CodigoConta).arg(c->ValorConciliar.toString());
      for (const auto& e : g->Extratos) linhas << e->HistoricoExtrato;
      s << caixas.join(u',') + u'=' + linhas.join(u',');
    }
    return s;
  }
  static QStringList abertos(const TnConciliacaoBancaria& m) {
    QStringList s;
    for (const auto& c : m.Caixas)
      if (c->Conciliado == 0) s << QStringLiteral("C%1").arg(c->CodigoCaixa);
    for (const auto& e : m.Extratos)
      if (e->Conciliado == 0) s << e->HistoricoExtrato;
    return s;
  }
};

TEST_F(Motor, RegrasEDatasCasamCadaItemUmaVez) {
  TnConciliacaoBancaria m(*FConexao);
  carregar(m);
  EXPECT_EQ(grupos(m), QStringList({"1:4:1500.00=DEPOSITO EM DINHEIRO", "0:13:89.90=TARIFA BANCARIA",
                                    "2:4:250.00=CHEQUE COMPENSADO", "6:4:100.00=DOC"}));
  EXPECT_EQ(abertos(m), QStringList({"C3", "C4", "C5", "PAGTO", "TED"}));
  const auto& novo = m.CaixasExtratos.at(1)->Caixas.front();
  EXPECT_EQ(novo->Complemento, QStringLiteral("Tarifa TARIFA BANCARIA doc 77"));
  EXPECT_EQ(novo->Historico, QStringLiteral("TARIFA BANCÁRIA"));
  EXPECT_EQ(novo->TipoMovCaixa, 1);
  EXPECT_EQ(novo->CodigoEscrit, 1);
}

// A fee without a document number: the words that lead to the number go with it.
TEST_F(Motor, ComplementoSemDocumentoNaoDeixaPalavraSolta) {
  using namespace extratos;
  FArquivo = gravar("sem-documento.ofx", ofxSgml(trnSgml("20261203", "-89.90", "TARIFA BANCARIA", "F2")));
  TnConciliacaoBancaria m(*FConexao);
  carregar(m);
  ASSERT_EQ(m.CaixasExtratos.size(), 1u);
  EXPECT_EQ(m.CaixasExtratos.front()->Caixas.front()->Complemento, QStringLiteral("Tarifa TARIFA BANCARIA"));
}

TEST_F(Motor, ConfiguracaoComProblemasVoltaEmMensagens) {
  TnConciliacaoBancaria m(*FConexao);
  m.CodigoConta = 2;  // synthetic
  m.CarregarConfiguracao();
  ASSERT_EQ(m.Mensagens.size(), 1);
  FConexao->ExecuteDirect(
      "update KUXCBCOMPLEMENTO set CODIGOCONTACPART = 1, CODIGOHISTCTB = 9 where CODIGOCOMPLEMENTO = 2");
  m.CodigoConta = 4;
  m.CarregarConfiguracao();
  EXPECT_EQ(m.Mensagens.size(), 2);
}

TEST_F(Motor, GravaTudoNumaTransacaoENaoOfereceDeNovo) {
  TnConciliacaoBancaria m(*FConexao);
  carregar(m);
  m.SalvarConciliacao();
  ASSERT_TRUE(m.Mensagens.isEmpty()) << m.Mensagens.value(0).Mensagem.toStdString();
  ASSERT_EQ(m.TransacoesGeradas.size(), 1u);
  const int acerto = m.CodigoTransacao();
  EXPECT_EQ(linhas("select TIPOACERTO from KUXACERTO where CODIGOACERTO = ?", {acerto}), QStringList{"4"});
  EXPECT_EQ(linhas("select CODIGOCONTA, TIPOMOVCAIXA, VALORCAIXA, coalesce(LCTOCONCICAIXA, 0) from KUXCAIXA"
                   " where CODIGOCAIXA > 6 order by CODIGOCONTA"),
            QStringList({"4|-1|89.90|1", "13|1|89.90|0"}));
  EXPECT_EQ(linhas("select CODIGOCAIXA from KUXCAIXA where LCTOCONCICAIXA = 1 and CODIGOCAIXA <= 6 order by 1"),
            QStringList({"1", "2", "6"}));
  EXPECT_EQ(linhas("select count(*), count(CODIGOACERTO) from KUXEXTRATO"), QStringList{"4|1"});
  EXPECT_TRUE(divergencias().isEmpty()) << divergencias().join(u'\n').toStdString();
  carregar(m);
  EXPECT_TRUE(m.CaixasExtratos.empty());
  EXPECT_EQ(abertos(m), QStringList({"C3", "C4", "C5", "PAGTO", "TED"}));
}

TEST_F(Motor, ParteConciliadaVoltaComORestante) {
  TnConciliacaoBancaria m(*FConexao);
  carregar(m);
  m.CaixasExtratos.clear();
  // 40,00 of entry 5 (100,00) against the line "TED" shown as 40,00.
  auto c = m.GetCaixa(m.Caixas.at(4)->HashCode);
  ASSERT_EQ(c->CodigoCaixa, 5);
  c->ValorConciliar = platform::Decimal::fromString("40.00");
  c->ValorConciliado = c->ValorConciliar;
  auto e = m.Extratos.at(4);
  e->ValorExtrato = platform::Decimal::fromString("40.00");
  auto g = std::make_shared<kux::TnCaixaExtrato>();
  g->AddCaixa(c);
  g->AddExtrato(e);
  m.AddCaixaExtrato(g);
  m.SalvarConciliacao();
  ASSERT_TRUE(m.Mensagens.isEmpty()) << m.Mensagens.value(0).Mensagem.toStdString();
  EXPECT_EQ(linhas("select VALORCONCILIADO from KUXCAIXACONCILIADO"), QStringList{"40.00"});
  carregar(m);
  auto volta = std::find_if(m.Caixas.begin(), m.Caixas.end(), [](const auto& x) { return x->CodigoCaixa == 5; });
  ASSERT_NE(volta, m.Caixas.end());
  EXPECT_EQ((*volta)->ValorConciliado, platform::Decimal::fromString("40.00"));
}

TEST_F(Motor, FalhaNoMeioNaoGravaNadaEMantemOsGrupos) {
  TnConciliacaoBancaria m(*FConexao);
  carregar(m);
  TnConciliacaoBancaria::GanchoTeste() = [](int grupo) {
    if (grupo == 2) throw platform::Error(QStringLiteral("falha provocada"));
  };
  m.SalvarConciliacao();
  TnConciliacaoBancaria::GanchoTeste() = nullptr;
  ASSERT_EQ(m.Mensagens.size(), 1);
  EXPECT_TRUE(m.Mensagens.front().Mensagem.contains("falha provocada"));
  EXPECT_EQ(m.CaixasExtratos.size(), 4u);
  EXPECT_EQ(linhas("select (select count(*) from KUXEXTRATO), (select count(*) from KUXCAIXACONCILIADO),"
                   " (select count(*) from KUXACERTO), (select count(*) from KUXCAIXA where LCTOCONCICAIXA = 1)"
                   " from RDB$DATABASE"),
            QStringList{"0|0|0|0"});
  // A trigger failing inside the new transaction's write leaves nothing either.
  criarFalhaProvocada();
  m.CaixasExtratos.at(1)->Caixas.front()->Complemento = QStringLiteral("FALHA");
  m.SalvarConciliacao();
  EXPECT_EQ(m.Mensagens.size(), 1);
  EXPECT_EQ(linhas("select (select count(*) from KUXEXTRATO), (select count(*) from KUXCAIXACONCILIADO)"
                   " from RDB$DATABASE"),
            QStringList{"0|0"});
}

TEST_F(Motor, EntradaACriarSemEscritorioRecusaOSalvamento) {
  TnConciliacaoBancaria m(*FConexao);
  carregar(m);
  m.CaixasExtratos.at(1)->Caixas.front()->CodigoEscrit = 0;
  m.SalvarConciliacao();
  ASSERT_EQ(m.Mensagens.size(), 1);
  EXPECT_EQ(m.Mensagens.front().Mensagem,
            QStringLiteral("Há Lançamentos de Caixa sem Informação do Escritório. Configure Através do Botão "
                           "Adicionar Caixa/Extrato (F6)"));
}

// A device, a pipe or a statement past the bound is refused before it is read.
TEST_F(Motor, DispositivoEExtratoGrandeDemaisSaoRecusados) {
  TnConciliacaoBancaria m;
  m.TipoArquivo = 2;
  m.CaminhoArquivo = QStringLiteral("/dev/zero");
  try {
    m.CarregarArquivo();
    ADD_FAILURE() << "leu o dispositivo";
  } catch (const platform::Error& e) {
    EXPECT_TRUE(e.mensagem().contains("dispositivos e pipes não são lidos")) << e.mensagem().toStdString();
  }
  const QString grande = FArquivo + QStringLiteral(".grande");
  {
    QFile f(grande);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_TRUE(f.resize(TnConciliacaoBancaria::TamanhoMaximoExtrato + 1));
  }
  m.CaminhoArquivo = grande;
  try {
    m.CarregarArquivo();
    ADD_FAILURE() << "leu o extrato grande";
  } catch (const platform::Error& e) {
    EXPECT_TRUE(e.mensagem().contains("passa de 8 MiB")) << e.mensagem().toStdString();
  }
  EXPECT_TRUE(m.Extratos.empty());
}

TEST(DescricaoConfere, TresModosSemCaixa) {
  EXPECT_TRUE(kux::DescricaoConfere(1, "tarifa", "TARIFA"));
  EXPECT_FALSE(kux::DescricaoConfere(1, "tarifa", "TARIFA DOC"));
  EXPECT_TRUE(kux::DescricaoConfere(2, "tarifa", "Tarifa DOC"));
  EXPECT_FALSE(kux::DescricaoConfere(2, "doc", "Tarifa DOC"));
  EXPECT_TRUE(kux::DescricaoConfere(3, "doc", "Tarifa DOC"));
  EXPECT_FALSE(kux::DescricaoConfere(4, "doc", "Tarifa DOC"));
}

}  // namespace
