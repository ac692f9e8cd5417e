// The program headless: the transaction page loads a stored transaction and
// prints it, writing nothing; the receipt where it is offered; refusals exit
// 1; the desk is a usage error; the lookup exports what the user may read.
#include "../../../platform/finance/tests/fixture_modelo.h"
#include "../../../platform/finance/tests/programa_modelo.h"

#include <platform/finance_model.h>
#include <platform/session.h>

namespace {

using platform::test::Saida;

const QDate dia(2026, 12, 10);

class TransacaoSemTela : public ModeloTeste {
 protected:
  void SetUp() override {
    ModeloTeste::SetUp();
    configurarFinanceiro();
    kux::TTransacao t(*FConexao);
    t.CodigoEscrit = 1;
    t.DataTransacao = dia;
    t.Finalidade = kux::TFinalidadeAcerto::tsPagamento;
    kux::TConta& aluguel = t.NovaContaOrigem();
    aluguel.SetCodigoConta(13, *FConexao);
    aluguel.TipoMovimento = kux::MovDebito;
    aluguel.ValorConta = platform::Decimal::fromString("1800.00");
    kux::TConta& banco = t.NovaContaDestino();
    banco.SetCodigoConta(4, *FConexao);
    banco.TipoMovimento = kux::MovCredito;
    banco.ValorConta = platform::Decimal::fromString("1800.00");
    ASSERT_TRUE(t.Salvar()) << t.Mensagens().value(0).Mensagem.toStdString();
    FCodigo = t.CodigoTransacao;
    if (!platform::Session::temUsuarios()) platform::Session::criarPrimeiroAdministrador("admin", "s");
    if (!FConexao->ExecuteQuery("select 1 from USUARIO where NOMEUSUARIO = 'leitor'").next()) {
      const int leitor = platform::Session::criarUsuario("leitor", "s", false);
      platform::Session::definirDireito(leitor, "dirRecebimentoLeitura", u'8');
    }
    FPrograma.copiarBanco(*FConexao, "transacoes.fdb");
  }

  Saida rodar(const QStringList& args, int produto = 2, const QString& usuario = {}) {
    FPrograma.produto(produto);
    QStringList inicio{"--module", "51"};
    if (!usuario.isEmpty()) inicio << "--user" << usuario;
    return FPrograma.rodar(inicio + args);
  }

  ProgramaModelo FPrograma{ZULI_EXE};
  int FCodigo = 0;
};

TEST_F(TransacaoSemTela, LoadsAndPrintsTheTransactionWritingNothing) {
  const QString codigo = QStringLiteral("pCodigoAcerto=%1").arg(FCodigo);
  const QStringList args{"--run", "TnKuxDPTransacao", "pCodigoEscrit=1", codigo, "pDataOper=10/12/2026"};
  Saida s = rodar(args);
  ASSERT_EQ(s.rc, 0) << s.err.toStdString() << s.out.toStdString();
  EXPECT_TRUE(s.out.contains("Operação: Pagamento | Data: 10/12/2026 | Origem Dado: Digitado")) << s.out.toStdString();
  EXPECT_TRUE(s.out.contains("Origem | 13 Aluguel |  | Débito | 1.800,00")) << s.out.toStdString();
  EXPECT_TRUE(s.out.contains("Destino | 4 Banco Conta Movimento |  | Crédito | 1.800,00")) << s.out.toStdString();
  EXPECT_TRUE(s.out.contains("Saldo: 0,00"));
  // Product 2 offers the payment's receipt.
  const QString pdf = s.out.section('\n', 0, 0);
  EXPECT_TRUE(pdf.startsWith(FPrograma.relatorios()) && pdf.endsWith(".pdf")) << s.out.toStdString();
  EXPECT_TRUE(QFile::exists(pdf));

  // Product 1 prints no receipt; another date marks it changed and still
  // writes nothing: the next run reads the stored date back.
  s = rodar({"--run", "TnKuxDPTransacao", "pCodigoEscrit=1", codigo, "pDataOper=11/12/2026"}, 1);
  ASSERT_EQ(s.rc, 0) << s.err.toStdString();
  EXPECT_FALSE(s.out.contains(".pdf"));
  s = rodar({"--export", "TnKuxDCKuxAcerto", "--where", "CODIGOACERTO=" + QString::number(FCodigo)});
  EXPECT_TRUE(s.out.contains("10/12/2026")) << s.out.toStdString() << s.err.toStdString();
}

TEST_F(TransacaoSemTela, RefusalsTheDeskAndTheLookupsExport) {
  Saida s = rodar({"--run", "TnKuxDPTransacao", "pCodigoEscrit=1", "pCodigoAcerto=999", "pDataOper=10/12/2026"});
  EXPECT_EQ(s.rc, 1);
  EXPECT_TRUE(s.err.contains(kux::TKuxMensagens::TransacaoNaoLocalizada())) << s.err.toStdString();
  s = rodar({"--run", "TnKuxDPAreaTrabalho"});
  EXPECT_EQ(s.rc, 2);
  EXPECT_TRUE(s.err.contains("TnKuxDPTransacao")) << s.err.toStdString();
  s = rodar({"--export", "TnKuxDCKuxAcerto"});
  ASSERT_EQ(s.rc, 0) << s.err.toStdString();
  EXPECT_EQ(s.out.count('\n'), 2) << s.out.toStdString();  // heading and the one payment
  // A user who may read only receipts gets the heading alone.
  s = rodar({"--export", "TnKuxDCKuxAcerto"}, 2, "leitor");
  ASSERT_EQ(s.rc, 0) << s.err.toStdString();
  EXPECT_EQ(s.out.count('\n'), 1) << s.out.toStdString();
  EXPECT_TRUE(s.out.startsWith("CODIGOESCRIT;CODIGOACERTO")) << s.out.toStdString();
}

}  // namespace
