// Pairing a walk's postings document by document as it goes, against the
// pairs worked by hand and those of the pairing at the end of the walk.
#include <platform/error.h>
#include <platform/finance/contabil.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>
#include <vector>

using namespace platform;
using kux::TDocumentoContab;
using kux::TGrupoLancamento;
using kux::TLancamentoContab;

namespace {

TLancamentoContab Nota(int numero, const char* valor, qint64 debito, qint64 credito) {
  TLancamentoContab l;
  l.escritorio = 1;
  l.serieNS = QStringLiteral("A");
  l.numeroNS = numero;
  l.valor = Decimal::fromString(QString::fromLatin1(valor));
  l.contaDebito = debito;
  l.contaCredito = credito;
  return l;
}

// Invoice 1: two credits against a withheld tax and the client; 2 does not
// balance; 3 has a negative credit, which debits; 4 is one pair.
const std::vector<TLancamentoContab> kPostings{
    Nota(1, "100.00", 0, 31001), Nota(1, "50.00", 0, 31002), Nota(1, "30.00", 21001, 0), Nota(1, "120.00", 900, 0),
    Nota(2, "100.00", 0, 31001), Nota(2, "90.00", 900, 0),   Nota(3, "80.00", 0, 31001), Nota(3, "60.00", 900, 0),
    Nota(3, "-20.00", 0, 31003), Nota(4, "10.00", 900, 0),   Nota(4, "10.00", 0, 31002)};

using Par = std::tuple<int, qint64, qint64, QString>;  // invoice, debit, credit, value

std::vector<Par> Pares(const std::vector<TDocumentoContab>& docs) {
  std::vector<Par> r;
  for (const TDocumentoContab& d : docs)
    for (const auto& p : d.partidas)
      r.emplace_back(d.Primeiro().numeroNS, d.lancamentos[p.debito].contaDebito, d.lancamentos[p.credito].contaCredito,
                     p.valor.toString());
  return r;
}

TEST(GrupoLancamento, StreamedDocumentsArePairedAsAtTheEndOfTheWalk) {
  MessageList mensagens;
  TGrupoLancamento grupo;
  std::vector<std::vector<int>> lotes;
  std::vector<TDocumentoContab> escoados;
  grupo.Escoar(
      [&](const std::vector<TDocumentoContab>& docs) {
        lotes.emplace_back();
        for (const TDocumentoContab& d : docs) {
          lotes.back().push_back(d.Primeiro().numeroNS);
          escoados.push_back(d);
        }
      },
      2);
  for (const TLancamentoContab& l : kPostings) grupo.Adicionar(l);
  // The refusal is named after the walk's own messages, as before.
  EXPECT_TRUE(mensagens.roots().empty());
  grupo.Concluir(&mensagens);

  EXPECT_EQ(lotes, (std::vector<std::vector<int>>{{1, 3}, {4}}));
  const std::vector<Par> esperado{{1, 21001, 31001, "30.00"}, {1, 900, 31001, "70.00"},   {1, 900, 31002, "50.00"},
                                  {3, 900, 31001, "60.00"},   {3, 31003, 31001, "20.00"}, {4, 900, 31002, "10.00"}};
  EXPECT_EQ(Pares(escoados), esperado);
  EXPECT_EQ(grupo.Desbalanceados(), 1);
  ASSERT_EQ(mensagens.roots().size(), 1u);
  EXPECT_TRUE(mensagens.roots()[0]->text.contains(QStringLiteral("nota fiscal A2 não conferem")))
      << mensagens.roots()[0]->text.toStdString();
  EXPECT_TRUE(grupo.Documentos().empty());

  TGrupoLancamento inteiro;
  for (const TLancamentoContab& l : kPostings) inteiro.Adicionar(l);
  inteiro.GerarPartidasDobradas(nullptr);
  EXPECT_EQ(Pares(inteiro.Documentos()), esperado);
}

TEST(GrupoLancamento, PostingsGroupedAsTheyComeArePairedAsAtTheEndOfTheWalk) {
  // Invoice 1's last posting comes after invoice 4 began: its document still takes it.
  std::vector<TLancamentoContab> postings = kPostings;
  std::rotate(postings.begin() + 3, postings.begin() + 4, postings.end());
  ASSERT_EQ(postings.back().numeroNS, 1);
  MessageList mensagens;
  TGrupoLancamento grupo;
  grupo.AgruparAoAdicionar();
  for (const TLancamentoContab& l : postings) grupo.Adicionar(l);
  EXPECT_TRUE(grupo.Lancamentos().empty());
  grupo.GerarPartidasDobradas(&mensagens);
  const std::vector<Par> esperado{{1, 21001, 31001, "30.00"}, {1, 900, 31001, "70.00"},   {1, 900, 31002, "50.00"},
                                  {3, 900, 31001, "60.00"},   {3, 31003, 31001, "20.00"}, {4, 900, 31002, "10.00"}};
  EXPECT_EQ(Pares(grupo.Documentos()), esperado);
  EXPECT_EQ(grupo.Desbalanceados(), 1);
  ASSERT_EQ(mensagens.roots().size(), 1u);
  EXPECT_TRUE(mensagens.roots()[0]->text.contains(QStringLiteral("nota fiscal A2 não conferem")));
  // Limpar ends it: the postings are kept again.
  grupo.Limpar();
  grupo.Adicionar(Nota(5, "10.00", 900, 0));
  EXPECT_EQ(grupo.Lancamentos().size(), 1u);
}

TEST(GrupoLancamento, ADocumentMetAgainAfterAnotherBeganIsRefused) {
  TGrupoLancamento grupo;
  int escoados = 0;
  grupo.Escoar([&](const std::vector<TDocumentoContab>& docs) { escoados += static_cast<int>(docs.size()); }, 10);
  grupo.Adicionar(Nota(1, "10.00", 900, 0));
  grupo.Adicionar(Nota(2, "10.00", 900, 0));
  grupo.Adicionar(Nota(2, "10.00", 0, 31001));
  EXPECT_THROW(grupo.Adicionar(Nota(1, "10.00", 0, 31001)), Error);
  EXPECT_EQ(escoados, 0);
}

}  // namespace
