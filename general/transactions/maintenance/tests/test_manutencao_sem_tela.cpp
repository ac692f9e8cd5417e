// The program headless over a copy of the fixture's database: the check
// report's PDF, the bulk deletion's one question, the adjustment refused
// without its marker, the documents exported without their contents.
#include "fixture_manutencao.h"

#include "../../../../platform/finance/tests/programa_modelo.h"

namespace {

using platform::test::Saida;

const QDate dia(2026, 11, 5);

class SemTela : public Manutencao {
 protected:
  void SetUp() override {
    Manutencao::SetUp();
    FPago = transacao(2, "60.00", dia);
    FMov1 = transacao(3, "10.00", dia);
    FMov2 = transacao(3, "20.00", dia.addDays(1));
    FConexao->ExecuteDirect(
        "insert into KUXACERTODOC (CODIGOESCRIT, CODIGOACERTO, CODIGOVENDADOC, NOMEARQUIVOBLOB, FOTOGRANDE, COMENTARIO)"
        " values (1, ?, 1, 'recibo.txt', ?, 'Recibo')",
        {FPago, QByteArray("conteudo-secreto-do-arquivo")});
    FPrograma.copiarBanco(*FConexao, "manutencao.fdb");
  }
  Saida rodar(const QStringList& args, int produto = 2, int modulo = 51) {
    FPrograma.produto(produto);
    return FPrograma.rodar(QStringList{"--module", QString::number(modulo)} + args);
  }
  // The transactions the copy holds, as the program exports them.
  QStringList acertos() {
    const Saida s = rodar({"--export", "TnKuxDCKuxAcerto"});
    QStringList codigos;
    for (const QString& linha : s.out.split('\n', Qt::SkipEmptyParts).mid(1)) codigos << linha.section(';', 1, 1);
    return codigos;
  }
  ProgramaModelo FPrograma{ZULI_EXE};
  int FPago = 0, FMov1 = 0, FMov2 = 0;
};

TEST_F(SemTela, CheckReportDeletionAdjustmentAndDocuments) {
  Saida s = rodar({"--run", "TnKuxDPConferenciaTransacoes", "pDataInicial=01/11/2026", "pDataFinal=30/11/2026",
                   "pOrdenar=1", "--office", "1"});
  ASSERT_EQ(s.rc, 0) << s.err.toStdString() << s.out.toStdString();
  const QString pdf = s.out.trimmed().section('\n', -1);
  EXPECT_TRUE(pdf.startsWith(FPrograma.relatorios()) && pdf.endsWith(".pdf")) << s.out.toStdString();
  EXPECT_TRUE(QFile::exists(pdf));

  // The deletion asks once; without an answer nothing goes.
  const QStringList excluir{"--run", "TnKuxDPExcluirTransacao", "pCodigoEscrit=1", "pOperacao=3"};
  s = rodar(excluir);
  EXPECT_EQ(s.rc, 1);
  EXPECT_TRUE(s.out.contains("Excluir as 2 transações listadas?")) << s.out.toStdString();
  EXPECT_EQ(acertos().size(), 3);
  s = rodar(excluir + QStringList{"--answer", "Sim"});
  ASSERT_EQ(s.rc, 0) << s.out.toStdString() << s.err.toStdString();
  for (int codigo : {FMov1, FMov2})
    EXPECT_TRUE(s.out.contains(
        QStringLiteral("A Transação Nº %1 foi removida com o cancelamento dos cheques selecionados!").arg(codigo)));
  EXPECT_EQ(acertos(), QStringList{QString::number(FPago)});

  // The adjustment exists only beside its marker file.
  s = rodar({"--run", "TnKuxDPAjustarHistoricos", "pCodigoEscrit=1", "pDataInicial=01/11/2026"});
  EXPECT_EQ(s.rc, 2) << s.out.toStdString();
  EXPECT_TRUE(s.err.contains("não está habilitado")) << s.err.toStdString();

  s = rodar({"--export", "TnKuxDMKUXACERTODOC"});
  ASSERT_EQ(s.rc, 0) << s.err.toStdString();
  EXPECT_TRUE(s.out.contains(QStringLiteral("1;%1;1;recibo.txt;Recibo").arg(FPago))) << s.out.toStdString();
  EXPECT_FALSE(s.out.contains("conteudo-secreto")) << s.out.toStdString();
}

// The finance module's receivables and invoices, on the program's own demo:
// receivable "3" was received by transaction 7, the invoice 1/1 by transaction
// 11, both of client 2. The count the one question names tells what was listed.
TEST_F(SemTela, TheFinanceModuleReceivablesAndInvoicesFilterTheDeletion) {
  FPrograma.usarBanco("demo.fdb");
  Saida s = rodar({"--demo"}, 0, 7);
  ASSERT_EQ(s.rc, 0) << s.err.toStdString();
  const struct {
    QString filtro;
    const char* lista;
  } casos[] = {
      {"pContaReceber=3", "Excluir a transação listada?"},
      {"pNumeroNS=1", "Excluir a transação listada?"},
      {"pSerieNS=9", "Nenhuma transação que possa ser excluída foi encontrada."},
      {"pCodigoPessoaFin=2", "Excluir as 2 transações listadas?"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.filtro.toStdString());
    s = rodar({"--run", "TnKuxDPExcluirTransacao", "pCodigoEscrit=1", "pOperacao=1;2;3", c.filtro}, 0, 7);
    EXPECT_TRUE(s.out.contains(QString::fromUtf8(c.lista))) << s.out.toStdString() << s.err.toStdString();
  }
}

}  // namespace
