// Rights of the transaction screens and the helper functions.
#include "fixture_modelo.h"

#include <platform/session.h>

using namespace kux;
using platform::Session;

namespace {

class Direitos : public ModeloTeste {
 protected:
  void SetUp() override {
    ModeloTeste::SetUp();
    if (FAna == 0) {
      FAna = Session::criarUsuario("ana", "senha-ana", false);
      FChefe = Session::criarUsuario("chefe", "senha-chefe", true);
      Session::definirDireito(FAna, "dirPagamentoInclusao", u'8');
      Session::definirDireito(FAna, "dirRecebimentoLeitura", u'8');
      Session::definirDireito(FAna, "dirMovimentacaoExclusao", u'0');
    }
  }
  void TearDown() override {
    Session::current().logout();
    ModeloTeste::TearDown();
  }
  static inline int FAna = 0, FChefe = 0;
};

TEST_F(Direitos, TableOfActionsOperationsAndUsers) {
  struct Caso {
    const char* usuario;  // nullptr: nobody logged in
    int acao, operacao;
    const char* recusa;  // nullptr: allowed
  };
  const Caso casos[] = {
      {"ana", 1, 2, nullptr},
      {"ana", 0, 1, nullptr},
      {"ana", 2, 2, "Usuário sem direito de alterar transações de pagamento."},
      {"ana", 1, 1, "Usuário sem direito de incluir transações de recebimento."},
      {"ana", 3, 3, "Usuário sem direito de excluir transações de movimentação."},  // level 0 is no right
      {"ana", 0, 3, "Usuário sem direito de consultar transações de movimentação."},
      {"chefe", 3, 3, nullptr},
      {"chefe", 2, 1, nullptr},
      {nullptr, 0, 1, "Usuário sem direito de consultar transações de recebimento."},
  };
  for (const Caso& c : casos) {
    Session::current().logout();
    if (c.usuario) Session::current().login(c.usuario, QStringLiteral("senha-%1").arg(c.usuario));
    const QString rotulo = QStringLiteral("%1 %2/%3").arg(c.usuario ? c.usuario : "-").arg(c.acao).arg(c.operacao);
    EXPECT_EQ(UsuarioTemDireito(c.acao, c.operacao), c.recusa == nullptr) << rotulo.toStdString();
    try {
      ValidarUsuarioTemDireito(c.acao, c.operacao);
      EXPECT_EQ(c.recusa, nullptr) << rotulo.toStdString();
    } catch (const EDireitoNegado& e) {
      EXPECT_EQ(e.mensagem(), QString::fromUtf8(c.recusa ? c.recusa : "")) << rotulo.toStdString();
    }
  }
  EXPECT_EQ(NomeDireitoTransacao(2, 3), "dirMovimentacaoAtualizacao");
  EXPECT_EQ(NomeDireitoTransacao(4, 1), "");
}

class Funcoes : public ModeloTeste {};

TEST_F(Funcoes, FindAccountByClassificationOrName) {
  conta(20, 2, "3.01.002", "Receita Específica", 0, 2);  // office 2's own plan
  conta(21, 2, "3.01.003", "Honorários", 0);
  const struct {
    int escrit;
    const char* texto;
    const char* esperado;
  } casos[] = {
      {1, "1.01.001", "3"},
      {1, " 1.01.002 ", "4"},
      {1, "1.01", ""},  // synthetic
      {1, "9.99", ""},
      {1, "caixa", "3"},
      {1, "HONORARIOS CONTABEIS", "10"},  // accents and case ignored
      {1, "honorários", "21"},            // the exact name wins over the partial one
      {1, "Poupan", "5"},                 // the only one that contains it
      {1, "Banco", ""},                   // two contain it
      {1, "Receita Específica", ""},      // another office's account
      {2, "Receita Específica", "20"},
      {2, "3.01.002", "20"},
      {1, "", ""},
  };
  for (const auto& c : casos)
    EXPECT_EQ(ProcurarConta(c.escrit, QString::fromUtf8(c.texto)), QString::fromUtf8(c.esperado))
        << c.escrit << " " << c.texto;
}

TEST_F(Funcoes, TextsOfTheEntries) {
  EXPECT_EQ(MontarHistoricoCaixa(" Pagamento ", " NF 12 "), "Pagamento NF 12");
  EXPECT_EQ(MontarHistoricoCaixa("", " NF 12"), "NF 12");
  EXPECT_EQ(MontarHistoricoCaixa("Pagamento", "  "), "Pagamento");
  EXPECT_EQ(MontarHistoricoCaixa("Recebimento", "Recebimento do documento 7/1"), "Recebimento do documento 7/1");
  EXPECT_EQ(MontarHistoricoCaixa("Recebimento", "Recebimento"), "Recebimento");
  EXPECT_EQ(MontarHistoricoCaixa("DEPÓSITO", "Depósito do cliente"), "DEPÓSITO Depósito do cliente");
  EXPECT_EQ(MontarHistoricoCaixa("Receb", "Recebimento 7"), "Receb Recebimento 7");
  QStringList siglas;
  for (int o : {1, 2, 3, 4, 8, 9, 5}) siglas << PegarSiglaOrigemLctoCaixa(o);
  EXPECT_EQ(siglas, (QStringList{"LO", "FI", "VE", "IN", "ZE", "IS", ""}));
  // The agenda tells payables apart by these two.
  EXPECT_TRUE(TKuxListDescricao::DescricaoFinalidadeAcerto(2).toUpper().contains("PAGAR"));
  EXPECT_FALSE(QString("A PAGAR").contains(TKuxListDescricao::DescricaoFinalidadeAcerto(1).toUpper()));
  EXPECT_EQ(OpcoesContabilizacaoGerar().size(), 9);
  EXPECT_EQ(OpcoesContabilizacaoGerarByModulo(53), QStringList{"Vendas=6"});
  EXPECT_FALSE(OpcoesContabilizacaoGerarByModulo(51).join(';').contains("=6"));
}

TEST_F(Funcoes, AccountFilterByType) {
  QVariantList binds;
  const QString f = MontarFiltroContasPorTipo("2;13", "C", binds);
  EXPECT_EQ(f, "(C.CLASSIFCONTA starting with ? or C.CODIGOCONTA = ?)");
  caixa(1, 1, QDate(2026, 3, 2), 1, 3, "1.00");
  caixa(1, 2, QDate(2026, 3, 2), 1, 13, "1.00");
  caixa(1, 3, QDate(2026, 3, 2), 1, 10, "1.00");
  const QString sql =
      "select X.CODIGOCONTA from KUXCAIXA X join KUXCONTA C on C.CODIGOCONTA = X.CODIGOCONTA where %1"
      " order by 1";
  EXPECT_EQ(linhas(sql.arg(f), binds), (QStringList{"3", "13"}));
  QVariantList binds2;
  EXPECT_EQ(linhas(sql.arg(MontarFiltroOmitirContasPorTipo("2;13", "C", binds2)), binds2), QStringList{"10"});
}

}  // namespace
