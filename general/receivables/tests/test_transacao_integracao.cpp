// What an integration transaction settled: the sale view lists every kind it
// finds (the first names the caption and the person), the rental view every
// write-off, the development view its invoice instalments; reruns double nothing.
#include "../KuxDPTransacaoTituloIntegracao.h"
#include "test_database.h"

#include <platform/db.h>
#include <platform/finance_model.h>
#include <platform/registry.h>

#include <gtest/gtest.h>

using namespace platform;

namespace {

Decimal D(const char* v) { return Decimal::fromString(QString::fromLatin1(v)); }

// Sets up four transactions for the three views: 60 for sales, 61 for rentals, 62 for development
// and 63 with no links at all.
class TitulosIntegracao : public test::BancoTeste {
 protected:
  void SetUp() override {
    FConexao = &test::AbrirBancoTeste(true);
    // Links first, then write-offs before instalments before headers, and the transactions last,
    // so nothing is removed while other rows still refer to it.
    for (const char* t :
         {"KUXACERTOCXVCRPARC", "KUXACERTOCXVCR", "KUXACERTOCXVCPREP", "KUXACERTOCXVCP", "KUXACERTOCXTT",
          "KUXACERTOCXNE", "VENDAPARCELARECEBERBAIXA", "VENDAPARCELARECEBER", "VENDAPARCELARECEBERCAB",
          "VENDACOMISSAORECEBERBAIXA", "VENDACOMISSAORECEBER", "VENDACOMISSAORECEBERCAB", "TITULOSBAIXA", "TITULOS",
          "NOTAENTRADAPARCELABAIXA", "NOTAENTRADAPARCELA", "NOTAENTRADA", "KUXACERTO"})
      FConexao->ExecuteDirect(QStringLiteral("delete from %1").arg(QLatin1String(t)));
    // The persons' table is not cleared above, so person 5 may already exist; the statement then
    // updates the row where a plain insert would fail.
    exec(
        "update or insert into PESSOAFINANCEIRO (CODIGOPESSOAFIN, NOME, INSCFEDERAL) values (5, 'Cliente 5',"
        " '00000000005') matching (CODIGOPESSOAFIN)");
    exec(
        "update or insert into PESSOAFINANCEIRO (CODIGOPESSOAFIN, NOME, INSCFEDERAL) values (8, 'Fornecedor 8',"
        " '00000000008') matching (CODIGOPESSOAFIN)");
    // Kind 5 for transaction 61, kind 8 for 62, and kind 6 for both 60 and 63.
    for (int c : {60, 61, 62, 63})
      exec(
          "insert into KUXACERTO (CODIGOESCRIT, CODIGOACERTO, DATAACERTO, TIPOACERTO, FINALIDADEACERTO,"
          " DATAHORAALTERACAO) values (1, ?, '2026-12-10', ?, 1, current_timestamp)",
          {c, c == 61 ? 5 : (c == 62 ? 8 : 6)});
    // Sale 40: instalment 1 with two write-offs, only the second in transaction 60; a commission too.
    exec("insert into VENDAPARCELARECEBERCAB (CODIGOESCRIT, CODIGOVENDA, CODIGOPESSOAFIN) values (1, 40, 5)");
    exec("insert into VENDAPARCELARECEBER (CODIGOESCRIT, CODIGOVENDA, CODIGOPARCELA, SITUACAO) values (1, 40, 1, 3)");
    // Write-off inserts name no columns: their values follow the table's column order and must be
    // adapted when a column is added.
    exec("insert into VENDAPARCELARECEBERBAIXA values (1, 40, 1, 1, '2026-11-10', 50, 0, 0, 0, 0)");
    exec("insert into VENDAPARCELARECEBERBAIXA values (1, 40, 1, 2, '2026-12-10', 100, 2, 1, 5, 3)");
    exec(
        "insert into KUXACERTOCXVCRPARC (CODIGOESCRIT, CODIGOACERTO, CODIGOVENDA, CODIGOPARCELA, CODIGOBAIXA)"
        " values (1, 60, 40, 1, 2)");
    exec(
        "insert into VENDACOMISSAORECEBERCAB (CODIGOESCRIT, CODIGOVENDA, CODIGOPESSOAFIN, QTDPARCELA) values"
        " (1, 40, 5, 1)");
    exec(
        "insert into VENDACOMISSAORECEBER (CODIGOESCRIT, CODIGOVENDA, CODIGOCOMISSAOREC, SITUACAODOC,"
        " DATAVENCIMENTO, VALOR) values (1, 40, 1, 3, '2026-12-10', 30)");
    exec("insert into VENDACOMISSAORECEBERBAIXA values (1, 40, 1, 1, '2026-12-10', 30, 0, 0, 0)");
    // Puts the commission's write-off into the same transaction 60 as the instalment, so that the
    // sale view has two kinds to list.
    exec(
        "insert into KUXACERTOCXVCR (CODIGOESCRIT, CODIGOVENDA, CODIGOCOMISSAOREC, CODIGOBAIXA, CODIGOACERTO,"
        " CODIGOCAIXA, CODIGOCONTA) values (1, 40, 1, 1, 60, 1, 10)");
    // Rental title 33 with two write-offs in transaction 61, one linked by two cash lines.
    exec(
        "insert into TITULOS (CODIGOESCRIT, CODIGOTITULO, CODIGOPESSOAFIN, SITUACAO, DTVENCTO, VLR) values"
        " (1, 33, 5, 3, '2026-11-10', 800)");
    exec("insert into TITULOSBAIXA values (1, 33, 1, '2026-11-10', 400, 0, 0, 0, 0, 0, 400)");
    // 400 + 8 + 4 gives the 412 in the last column, the amount the rental test expects as paid.
    exec("insert into TITULOSBAIXA values (1, 33, 2, '2026-12-10', 400, 0, 0, 8, 4, 0, 412)");
    for (const auto& [baixa, caixa] : {std::pair{1, 1}, std::pair{2, 2}, std::pair{2, 3}})
      exec(
          "insert into KUXACERTOCXTT (CODIGOESCRIT, CODIGOTITULO, CODIGOTITULOBAIXA, CODIGOACERTO, CODIGOCAIXA,"
          " CODIGOCONTA) values (1, 33, ?, 61, ?, 10)",
          {baixa, caixa});
    // Development: invoice 70 of supplier 8, instalment 1 paid in transaction 62.
    exec("insert into NOTAENTRADA (CODIGOESCRIT, CODIGONOTAENT, CODIGOPESSOAFIN) values (1, 70, 8)");
    exec(
        "insert into NOTAENTRADAPARCELA (CODIGOESCRIT, CODIGONOTAENT, CODIGONOTAENTPARCELA, SITUACAOPGTOPARC)"
        " values (1, 70, 1, 3)");
    // The development total comes from these amounts: 200 + 3 + 2 - 1 = 204.
    exec("insert into NOTAENTRADAPARCELABAIXA values (1, 70, 1, 1, '2026-12-10', 200, 3, 2, 1)");
    exec("insert into KUXACERTOCXNE values (1, 62, 70, 1, 1)");
  }
  void TearDown() override {
    // The transaction object is shared by the whole program, so each case leaves without it and
    // the next starts fresh.
    kux::TTransacao::Destruir();
    BancoTeste::TearDown();
  }
  // The SQL literals are UTF-8; values passed in binds go to the question marks in order.
  void exec(const char* sql, const QVariantList& binds = {}) { FConexao->ExecuteDirect(QString::fromUtf8(sql), binds); }

  // Creates a new view, points it at a transaction of office 1 and runs it, so the caller gets it
  // already loaded and owns it.
  template <class T>
  DMPtr<T> abrir(const char* classe, int codigo) {
    auto v = CriarDMNovoAs<T>(QString::fromLatin1(classe));
    v->Param("pCodigoEscrit").SetAsInteger(1);
    v->Param("pCodigoAcerto").SetAsInteger(codigo);
    // EXPECT and not ASSERT, since a fatal assertion can only be used in a function that returns
    // void.
    EXPECT_EQ(ProcessRunner().run(*v).status, RunResult::Status::Concluido);
    return v;
  }
};

TEST_F(TitulosIntegracao, VendaMostraCadaTipoComOPrimeiroNoTitulo) {
  auto v = abrir<TnKuxDPTransacaoTituloVenda>("TnKuxDPTransacaoTituloVenda", 60);
  Dataset& d = v->nClientDataSet;
  // One instalment write-off and one commission. Write-off 1 of the same instalment has no link to
  // transaction 60 and must not appear.
  ASSERT_EQ(d.recordCount(), 2);
  EXPECT_EQ(v->PegarTituloForm(), QStringLiteral("Transação - Recebimento de parcelas"));
  EXPECT_EQ(v->RotuloPessoa(), QStringLiteral("Cliente"));
  // The label and the visibility are checked on the field definitions too, which must agree with
  // what the view's own methods answer.
  EXPECT_EQ(d.field("CodigoPessoaFin").def().label, QStringLiteral("Cliente"));
  EXPECT_TRUE(v->AcrescimoVisivel());
  EXPECT_TRUE(d.field("Acrescimo").def().visible);
  // The order of the rows matters: the instalment comes first, and the caption checked above
  // speaks of instalments.
  d.first();
  EXPECT_EQ(d["Tipo"].asString(), QStringLiteral("Parcela"));
  // Write-off 2 is the linked one; a view that picked up every write-off of the instalment would
  // start with 1.
  EXPECT_EQ(d["CodigoBaixa"].asInteger(), 2);
  EXPECT_EQ(d["ValorTotal"].asDecimal(), D("101.00"));
  EXPECT_EQ(d["SituacaoDoc"].asString(), kux::TKuxListDescricao::PegarSituacaoDoc(3));
  d.next();
  EXPECT_EQ(d["Tipo"].asString(), QStringLiteral("Comissão recebida"));
  EXPECT_EQ(d["ValorTotal"].asDecimal(), D("30.00"));
  // A rerun reloads, doubling nothing.
  ASSERT_EQ(ProcessRunner().run(*v).status, RunResult::Status::Concluido);
  EXPECT_EQ(v->nClientDataSet.recordCount(), 2);
}

TEST_F(TitulosIntegracao, LocacaoMostraCadaBaixaUmaVez) {
  auto v = abrir<TnKuxDPTransacaoTituloLocacao>("TnKuxDPTransacaoTituloLocacao", 61);
  Dataset& d = v->nClientDataSet;
  // Two rows out of three links, because the two cash lines of write-off 2 lead to the same one.
  ASSERT_EQ(d.recordCount(), 2);
  d.first();
  EXPECT_EQ(d["VLRPAGO"].asDecimal(), D("400.00"));
  d.next();
  EXPECT_EQ(d["CODIGOTITULOBAIXA"].asInteger(), 2);
  EXPECT_EQ(d["VLRPAGO"].asDecimal(), D("412.00"));
}

TEST_F(TitulosIntegracao, IncorporacaoSomaValorJurosMultaMenosDesconto) {
  auto v = abrir<TnKuxDPTransacaoTituloIncorporacao>("TnKuxDPTransacaoTituloIncorporacao", 62);
  Dataset& d = v->nClientDataSet;
  ASSERT_EQ(d.recordCount(), 1);
  EXPECT_EQ(d["NomePessoa"].asString(), QStringLiteral("Fornecedor 8"));
  EXPECT_EQ(d["ValorTotal"].asDecimal(), D("204.00"));
}

TEST_F(TitulosIntegracao, SemVinculosAGradeFicaVazia) {
  // The three views are run through their common base type on transaction 63, which exists but
  // settled nothing. That counts as a normal result: the run concludes, the grid is empty and
  // there is no error.
  for (const char* classe :
       {"TnKuxDPTransacaoTituloVenda", "TnKuxDPTransacaoTituloLocacao", "TnKuxDPTransacaoTituloIncorporacao"}) {
    SCOPED_TRACE(classe);
    auto v = abrir<TnKuxDPTransacaoTituloIntegracao>(classe, 63);
    EXPECT_TRUE(v->nClientDataSet.isEmpty());
    EXPECT_FALSE(v->TemMsgErro());
  }
  // Transaction 999 does not exist, unlike 63, and must produce a message. It is not opened with
  // abrir, which expects the run to conclude.
  auto v = CriarDMNovoAs<TnKuxDPTransacaoTituloIntegracao>(QStringLiteral("TnKuxDPTransacaoTituloVenda"));
  v->Param("pCodigoEscrit").SetAsInteger(1);
  v->Param("pCodigoAcerto").SetAsInteger(999);
  EXPECT_EQ(ProcessRunner().run(*v).mensagem, kux::TKuxMensagens::TransacaoNaoLocalizada());
}

}  // namespace
