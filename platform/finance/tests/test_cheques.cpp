// Cheques carried through transactions and compensations: every move is a
// history row, and undoing one puts the cheque back where it was.
#include "fixture_modelo.h"

using namespace kux;
using platform::Decimal;

namespace {

Decimal D(const char* v) { return Decimal::fromString(v); }

class Cheques : public ModeloTeste {
 protected:
  void SetUp() override {
    ModeloTeste::SetUp();
    conta(7, 2, "1.01.005", "Cheques em Carteira", 3);
    FConexao->ExecuteDirect("insert into KUXCFGFINANCEIRO (CODIGOESCRIT, DATAINICIOUTILKUX) values (1, '2026-01-01')");
  }

  static std::unique_ptr<TnCheque> cheque(int status, int tipo, const char* valor) {
    auto ch = std::make_unique<TnCheque>();
    ch->CodigoEscrit = 1;
    ch->CodigoPessoaFin = 1;
    ch->CodigoBanco = 1;
    ch->NumeroCheque = 123;
    ch->DataEmissao = QDate(2026, 3, 2);
    ch->Nominal = "Escritório 1";
    ch->Valor = D(valor);
    ch->TipoCheque = tipo;
    ch->StatusCheque = status;
    ch->Historico = "Cheque do cliente";
    return ch;
  }

  // Two lines: `origem` to `destino`; the cheque goes on the line given.
  int salvar(TFinalidadeAcerto op, int origem, int destino, std::unique_ptr<TnCheque> ch, bool naOrigem) {
    TTransacao t;
    t.CodigoEscrit = 1;
    t.DataTransacao = QDate(2026, 3, 2);
    t.Finalidade = op;
    TConta& o = t.NovaContaOrigem();
    o.SetCodigoConta(origem);
    o.ValorConta = D("100.00");
    TConta& d = t.NovaContaDestino();
    d.SetCodigoConta(destino);
    d.ValorConta = D("100.00");
    (naOrigem ? o : d).AddCheque(std::move(ch));
    EXPECT_TRUE(t.Salvar()) << t.Mensagens().value(0).Mensagem.toStdString();
    return t.CodigoTransacao;
  }

  static QString deletar(int codigo) {
    TTransacao x;
    x.CodigoEscrit = 1;
    x.CodigoTransacao = codigo;
    x.Deletar();
    return x.Mensagens().value(0).Mensagem;
  }

  QStringList historico() {
    return linhas(
        "select CODIGOCHEQUE, SEQCHEQUEDET, coalesce(cast(CODIGOACERTO as varchar(10)), '-'), STATUSCHEQUE,"
        " CODIGOPESSOAFIN from CHEQUEDETALHE"
        " order by 1, 2");
  }
};

TEST_F(Cheques, RecebidoERepassadoVoltamNaOrdemInversa) {
  const int t1 = salvar(TFinalidadeAcerto::tsRecebimento, 10, 7, cheque(1, 2, "100.00"), false);
  auto repasse = cheque(5, 2, "100.00");
  repasse->CodigoCheque = 1;
  repasse->Inserido = true;
  repasse->StatusAtual = 1;
  const int t2 = salvar(TFinalidadeAcerto::tsMovimentacao, 7, 13, std::move(repasse), true);
  EXPECT_EQ(historico(), (QStringList{"1|1|1|1|1", "1|2|2|5|1"}));
  EXPECT_EQ(linhas("select STATUSCHEQUE from KUXCHEQUE"), QStringList{"5"});

  // Loaded back, the passed-on cheque knows where it came from; saved unchanged, nothing moves.
  TTransacao l;
  l.CodigoEscrit = 1;
  l.CodigoTransacao = t2;
  ASSERT_TRUE(l.CarregarTransacao());
  ASSERT_EQ(l.ContasOrigem()[0]->Cheques().size(), 1u);
  EXPECT_TRUE(l.ContasOrigem()[0]->Cheques()[0]->Inserido);
  EXPECT_EQ(l.ContasOrigem()[0]->Cheques()[0]->StatusAtual, 1);
  ASSERT_TRUE(l.Salvar()) << l.Mensagens().value(0).Mensagem.toStdString();
  EXPECT_EQ(historico(), (QStringList{"1|1|1|1|1", "1|2|2|5|1"}));

  EXPECT_EQ(deletar(t1), TKuxMensagens::ChequeMovimentadoDepois(123, t2));
  EXPECT_EQ(linhas("select count(*) from KUXACERTO"), QStringList{"2"});
  EXPECT_EQ(deletar(t2), QStringLiteral("Transação Nº %1 excluída.").arg(t2));
  EXPECT_EQ(historico(), QStringList{"1|1|1|1|1"});
  EXPECT_EQ(linhas("select STATUSCHEQUE from KUXCHEQUE"), QStringList{"1"});
  EXPECT_EQ(deletar(t1), QStringLiteral("Transação Nº %1 excluída.").arg(t1));
  EXPECT_EQ(linhas("select count(*) from KUXCHEQUE"), QStringList{"0"});
  EXPECT_EQ(historico(), QStringList{});
}

// The screens ask about one cheque before touching it.
TEST_F(Cheques, ValidarChequeAntesDeMexer) {
  const int t1 = salvar(TFinalidadeAcerto::tsRecebimento, 10, 7, cheque(1, 2, "100.00"), false);
  auto carregar = [&](TTransacao& t, int codigo) {
    t.CodigoEscrit = 1;
    t.CodigoTransacao = codigo;
    EXPECT_TRUE(t.CarregarTransacao());
    return t.ContasDestino().value(0) ? t.ContasDestino()[0]->Cheques().front().get() : nullptr;
  };
  TTransacao antes;
  const TnCheque* recebido = carregar(antes, t1);
  ASSERT_NE(recebido, nullptr);
  EXPECT_EQ(antes.ValidarCheque(*recebido, TDicSimNao::Sim), "");

  auto repasse = cheque(5, 2, "100.00");
  repasse->CodigoCheque = 1;
  repasse->Inserido = true;
  repasse->StatusAtual = 1;
  const int t2 = salvar(TFinalidadeAcerto::tsMovimentacao, 7, 13, std::move(repasse), true);
  TTransacao depois;
  recebido = carregar(depois, t1);
  ASSERT_NE(recebido, nullptr);
  EXPECT_EQ(depois.ValidarCheque(*recebido, TDicSimNao::Sim), TKuxMensagens::ChequeMovimentadoDepois(123, t2));

  // A list still showing the cheque in the portfolio.
  auto velho = cheque(5, 2, "100.00");
  velho->CodigoCheque = 1;
  velho->Inserido = true;
  velho->StatusAtual = 1;
  EXPECT_EQ(depois.ValidarCheque(*velho, TDicSimNao::Nao), TKuxMensagens::ChequeAlteradoOutroUsuario(123));
  velho->StatusAtual = 5;
  EXPECT_EQ(depois.ValidarCheque(*velho, TDicSimNao::Nao), "");
}

TEST_F(Cheques, SomaDosChequesTemQueFecharComAConta) {
  TTransacao t;
  t.CodigoEscrit = 1;
  t.DataTransacao = QDate(2026, 3, 2);
  t.Finalidade = TFinalidadeAcerto::tsRecebimento;
  t.NovaContaOrigem().SetCodigoConta(10);
  t.ContasOrigem()[0]->ValorConta = D("100.00");
  TConta& d = t.NovaContaDestino();
  d.SetCodigoConta(7);
  d.ValorConta = D("100.00");
  d.AddCheque(cheque(1, 2, "99.99"));
  EXPECT_FALSE(t.Salvar());
  EXPECT_EQ(t.Mensagens().value(0).Mensagem, TKuxMensagens::ChequesDiferemConta());
  EXPECT_EQ(linhas("select count(*) from KUXCHEQUE"), QStringList{"0"});
}

TEST_F(Cheques, CompensacaoGravaHistoricoSemTransacaoERecusaListaVelha) {
  const int t1 = salvar(TFinalidadeAcerto::tsPagamento, 13, 4, cheque(6, 1, "100.00"), false);  // own cheque
  auto& lote = TCompensacaoCheque::GetInstance();
  lote.Clear();
  auto ch = std::make_unique<TnCheque>();
  ch->CodigoEscrit = 1;
  ch->CodigoCheque = 1;
  ch->NumeroCheque = 123;
  ch->StatusAtual = 6;
  ch->StatusCheque = 2;
  lote.AddCheque(std::move(ch));
  lote.DataDetalhe = QDate(2026, 3, 10);
  ASSERT_TRUE(lote.Salvar()) << lote.Mensagens().value(0).Mensagem.toStdString();
  EXPECT_EQ(lote.QtdDetalhesSalvos(), 1);
  EXPECT_EQ(historico(), (QStringList{QStringLiteral("1|1|%1|6|1").arg(t1), "1|2|-|2|1"}));
  EXPECT_EQ(linhas("select STATUSCHEQUE from KUXCHEQUE"), QStringList{"2"});

  // A second screen still showing the cheque as issued.
  lote.Clear();
  auto velho = std::make_unique<TnCheque>();
  velho->CodigoEscrit = 1;
  velho->CodigoCheque = 1;
  velho->NumeroCheque = 123;
  velho->StatusAtual = 6;
  velho->StatusCheque = 3;
  lote.AddCheque(std::move(velho));
  EXPECT_FALSE(lote.Salvar());
  EXPECT_EQ(lote.Mensagens().value(0).Mensagem, TKuxMensagens::ChequeAlteradoOutroUsuario(123));
  EXPECT_EQ(lote.QtdDetalhesSalvos(), 0);
  EXPECT_EQ(historico().size(), 2);
  // The compensation keeps the transaction that issued the cheque.
  EXPECT_EQ(deletar(t1), TKuxMensagens::ChequeMovimentadoDepois(123, 0));
  lote.Clear();
}

}  // namespace
