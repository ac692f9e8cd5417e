// The accounting origin against a small office: each document's postings to
// the cent, the history texts, the cost-centre checks and the refusals.
#include <gtest/gtest.h>
#include <platform/dataset.h>
#include <platform/error.h>

#include "ZuliOrigemContab.h"
#include "fixture_contabil.h"

using namespace platform;
using namespace contabil_teste;

namespace {

class Origem : public BancoContabil {
 protected:
  struct Corrida {
    TnpqPowerParam params;
    MessageList mensagens;
    Dataset erros;
    std::unique_ptr<TZuliOrigemContab> origem;

    explicit Corrida(int escrit = 1, QDate inicio = {2026, 12, 1}, QDate fim = {2026, 12, 31}) {
      params.AddParam({.alias = "pCodigoEscrit"}).SetAsString(QString::number(escrit));
      params.AddParam({.alias = "pDataInicial", .kind = TnTipoParam::ntpData}).SetAsDate(inicio);
      params.AddParam({.alias = "pDataFinal", .kind = TnTipoParam::ntpData}).SetAsDate(fim);
      for (const char* a : {"pNumeroDcto", "pCodigoCabecalho", "pSerieNS", "pNumeroNS"}) params.AddParam({.alias = a});
      erros.setFieldDefs({{.name = "CodigoCliente", .type = FieldType::Integer},
                          {.name = "NomeCliente", .type = FieldType::String, .size = 100},
                          {.name = "CodigoServico", .type = FieldType::Integer},
                          {.name = "NomeServico", .type = FieldType::String, .size = 100},
                          {.name = "CodigoErroRateio", .type = FieldType::Integer}});
      erros.createDataSet();
      origem = std::make_unique<TZuliOrigemContab>(params, &mensagens, &erros);
    }
    TZuliOrigemContab& Gerar(bool notas, bool receber, bool recebimentos) {
      origem->SetGerarFaturamento(notas);
      origem->SetGerarContasReceber(receber);
      origem->SetGerarRecebimentos(recebimentos);
      origem->Gerar();
      return *origem;
    }
    // "D 1003 15.00" per posting, in posting order.
    QStringList Lancamentos() const {
      QStringList l;
      for (const auto& x : origem->Grupo().Lancamentos())
        l << QStringLiteral("%1 %2 %3")
                 .arg(x.EhDebito() ? "D" : "C")
                 .arg(x.EhDebito() ? x.contaDebito : x.contaCredito)
                 .arg(x.valor.toString());
      return l;
    }
    QStringList Textos(TnTipoMensagem tipo) const {
      QStringList t;
      for (const auto* n : mensagens.nodes())
        if (n->kind == static_cast<int>(tipo)) t << n->text;
      return t;
    }
  };

  qint64 ContaDoCliente(int pessoa) {
    return nDMSQLDataSet()
        .PegarValorCampo("PLANOESPEC", "CONTACTB", "CODIGOEMPRESA = 1 and CODIGOPESSOA = ?", {pessoa})
        .toLongLong();
  }
};

TEST_F(Origem, EachDocumentPostsToTheCentAndBalances) {
  Nota("A", 1, 1, 1, "900.00", {.irrf = "15.00", .csll = "10.00", .pis = "6.50", .cofins = "30.00", .iss = "38.50"},
       {{1, "1000.00"}});
  Receber("50", 1, "500.00");
  Receber("60", 2, "1000.00");
  Recebimento("60", 7, {.recebido = "1000.00", .multa = "20.00", .juro = "5.00", .tarifa = "3.00"});
  Receber("61", 2, "5.00");
  Recebimento("61", 8, {.tarifa = "5.00"});
  Receber("62", 1, "100.00");
  Recebimento("62", 9, {.desconto = "100.00"}, QVariant());

  Corrida c;
  c.Gerar(true, true, true);
  const qint64 um = ContaDoCliente(101), dois = ContaDoCliente(102);
  ASSERT_NE(um, 0);
  ASSERT_NE(dois, 0);
  const auto conta = [](qint64 n) { return QString::number(n); };
  const QStringList esperado{
      // cash invoice: the item's revenue, the withheld taxes, the net on the bank; INSS 0 posts nothing
      "C 1001 1000.00", "D 1003 15.00", "D 1004 10.00", "D 1005 6.50", "D 1006 30.00", "D 1008 38.50", "D 1002 900.00",
      // receivables: client against revenue
      "D " + conta(um) + " 500.00", "C 1020 500.00", "D " + conta(dois) + " 1000.00", "C 1020 1000.00",
      "D " + conta(dois) + " 5.00", "C 1020 5.00", "D " + conta(um) + " 100.00", "C 1020 100.00",
      // receipt with fine, interest and fee
      "D 1012 3.00", "C 1010 20.00", "C 1011 5.00", "C " + conta(dois) + " 1000.00", "D 1002 1022.00",
      // a fee alone takes money out of the bank
      "D 1012 5.00", "C 1002 5.00",
      // a pure discount needs no cash account
      "D 1013 100.00", "C " + conta(um) + " 100.00"};
  EXPECT_EQ(c.Lancamentos(), esperado);
  EXPECT_TRUE(c.Textos(TnTipoMensagem::ntMsgAviso).isEmpty()) << c.mensagens.toText().toStdString();
  EXPECT_TRUE(c.Textos(TnTipoMensagem::ntMsgErro).isEmpty()) << c.mensagens.toText().toStdString();
  // Every document balanced and paired: 1 invoice, 4 receivables, 3 receipts.
  const auto& docs = c.origem->Grupo().Documentos();
  ASSERT_EQ(docs.size(), 8u);
  for (const auto& d : docs) {
    Decimal soma;
    for (const auto& p : d.partidas) soma += p.valor;
    Decimal debitos;
    for (const auto& l : d.lancamentos)
      if (l.EhDebito()) debitos += l.valor;
    EXPECT_EQ(soma, debitos) << d.Primeiro().Documento().toStdString();
  }

  for (const auto& l : c.origem->Grupo().Lancamentos()) {
    // A receipt's postings carry its own client's registration and no shares.
    if (l.tipo == kux::TnGerarContabilizacao::gcRecebimento) {
      EXPECT_EQ(l.inscFederal, l.codigoAcerto == 9 ? "11.111.111/0001-11" : "22.222.222/0001-22");
      EXPECT_TRUE(l.rateios.empty());
    }
    // Both sides of a receivable carry its plan account's shares; nothing else does here.
    if (l.tipo == kux::TnGerarContabilizacao::gcContaReceber) {
      ASSERT_EQ(l.rateios.size(), 2u);
      EXPECT_EQ(l.rateios[0].centroCusto, 7);
      EXPECT_EQ(l.rateios[0].percentual, Decimal(60));
    } else if (l.tipo == kux::TnGerarContabilizacao::gcFaturamento && l.contaCredito != Receita) {
      EXPECT_TRUE(l.rateios.empty()) << l.contaDebito;
    }
  }
  // The client's account is made once and found again.
  Corrida outra;
  outra.Gerar(false, true, false);
  EXPECT_EQ(ContaDoCliente(101), um);
  EXPECT_EQ(Contar("PLANOESPEC", "CODIGOPESSOA is not null"), 2);
}

TEST_F(Origem, InvoicesOfTheOtherKindsAndTheirFilters) {
  // Term invoice: a change item adds to the amount to receive and posts nothing itself.
  Nota("A", 2, 2, 1, "1000.00", {}, {{1, "1000.00"}, {2, "-50.00"}});
  // A discount item debits its table.
  Nota("A", 3, 1, 1, "900.00", {}, {{1, "1000.00"}, {4, "-100.00"}});
  // An item without the service's link skips the whole invoice.
  Nota("A", 12, 1, 1, "100.00", {}, {{1, "50.00"}, {3, "50.00"}});
  // Cancelled and already linked invoices are never posted.
  Nota("A", 4, 1, 1, "10.00", {}, {{1, "10.00"}});
  FConexao->ExecuteDirect("update SERVICONOTA set CANCELADANS = '1' where NUMERONS = 4");
  Nota("A", 5, 1, 1, "10.00", {}, {{1, "10.00"}});
  FConexao->ExecuteDirect("insert into SERVICONOTACTB values (1, 'A', 5, 99)");

  Corrida c;
  c.Gerar(true, false, false);
  const QString cliente = QString::number(ContaDoCliente(101));
  EXPECT_EQ(c.Lancamentos(), (QStringList{"C 1001 1000.00", "D 1001 100.00", "D 1002 900.00", "C 1001 1000.00",
                                          "D " + cliente + " 950.00"}));
  EXPECT_EQ(c.Textos(TnTipoMensagem::ntMsgAviso),
            QStringList{"Registro de nota fiscal A12 foi ignorado. Não possui vinculo do serviço 3 com a tabela "
                        "contábil."});
  // The term invoice does not balance: written nowhere, named with its difference.
  ASSERT_EQ(c.origem->Grupo().Documentos().size(), 1u);
  EXPECT_EQ(c.origem->Grupo().Documentos()[0].Primeiro().numeroNS, 3);
  EXPECT_EQ(c.Textos(TnTipoMensagem::ntMsgErro),
            QStringList{"Lançamentos de nota fiscal A2 não conferem: débitos 950,00, créditos 1.000,00, diferença "
                        "50,00. Documento não contabilizado."});

  // A series restricts to that one invoice; the number alone restricts nothing.
  Corrida s;
  s.params.Param("pSerieNS").SetAsString("A");
  s.params.Param("pNumeroNS").SetAsString("3");
  s.Gerar(true, false, false);
  EXPECT_EQ(s.Lancamentos().size(), 3);
  Corrida n;
  n.params.Param("pNumeroNS").SetAsString("3");
  n.Gerar(true, false, false);
  EXPECT_EQ(n.Lancamentos().size(), 5);
}

TEST_F(Origem, ApportionmentOfAnInvoiceServiceIsCheckedExactly) {
  const char* cc =
      "insert into SERVICOCONTRATOCUSTO (CODIGOESCRIT, CODIGOCLIENTE, CODIGOSERVICOESCRIT,"
      " CODIGOCENTROCUSTO, PERCENTUALCC) values (1, ?, ?, ?, ?)";
  struct Caso {
    int cliente;
    std::vector<const char*> pcts;
    int erro;  // -1 none
  };
  const Caso casos[] = {{1, {"60.00", "39.99"}, 1}, {2, {}, 0}, {1, {"33.33", "33.33", "33.34"}, -1}};
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.erro);
    FConexao->ExecuteDirect("delete from SERVICOCONTRATOCUSTO");
    FConexao->ExecuteDirect("delete from SERVICONOTAITEM");
    FConexao->ExecuteDirect("delete from SERVICONOTA");
    int centro = 7;
    for (const char* p : caso.pcts) {
      if (centro > 8)
        FConexao->ExecuteDirect(
            "update or insert into KUXCENTROCUSTO (CODIGOCENTROCUSTO, TIPOCENTROCUSTO,"
            " CLASSIFCENTROCUSTO, DESCRCENTROCUSTO) values (9, 2, '9', 'NOVE') matching"
            " (CODIGOCENTROCUSTO)");
      FConexao->ExecuteDirect(cc, {caso.cliente, 1, centro++, Decimal::fromString(p).toVariant()});
    }
    Nota("A", 1, 1, caso.cliente, "1000.00", {}, {{1, "1000.00"}});
    Corrida c;
    c.Gerar(true, false, false);
    if (caso.erro < 0) {
      EXPECT_TRUE(c.erros.isEmpty());
    } else {
      ASSERT_EQ(c.erros.recordCount(), 1);
      c.erros.first();
      EXPECT_EQ(c.erros["CodigoErroRateio"].asInteger(), caso.erro);
      EXPECT_EQ(c.erros["CodigoServico"].asInteger(), 1);
      EXPECT_EQ(c.erros["NomeServico"].asString(), "HONORARIOS");
    }
    // The item carries the service's shares; the bank's debit none.
    const auto& l = c.origem->Grupo().Lancamentos();
    ASSERT_EQ(l.size(), 2u);
    EXPECT_EQ(l[0].rateios.size(), caso.pcts.size());
    EXPECT_TRUE(l[1].rateios.empty());
  }
  // Before the office's start of apportionment: no check at all.
  FConexao->ExecuteDirect("delete from SERVICONOTAITEM");
  FConexao->ExecuteDirect("delete from SERVICONOTA");
  FConexao->ExecuteDirect("delete from SERVICOCONTRATOCUSTO");
  Nota("A", 1, 1, 1, "1000.00", {}, {{1, "1000.00"}}, {2025, 12, 5});
  Corrida antes(1, {2025, 12, 1}, {2025, 12, 31});
  antes.Gerar(true, false, false);
  EXPECT_TRUE(antes.erros.isEmpty());
}

TEST_F(Origem, HistoryTexts) {
  FConexao->ExecuteDirect(
      "insert into SERVICONOTACOMPLEM (CODIGOESCRIT, SERIENS, NUMERONS, NFSENUMERO) values (1, 'A', 12, '777')");
  struct Caso {
    const char* complemento;
    int destino;
    const char* serie;
    const char* esperado;
  };
  const Caso casos[] = {
      {"NF [NUMNOT].", 2, "A", "NF 12"},  // only the closing full stop goes
      {"NF [NUMNOT]", 2, "A", "NF 12"},   // a closing token stays replaced
      {"[NOMCLI] - [NOMSER]", 2, "A", "CLIENTE UM - HONORARIOS"},
      {"NF [numnot] [NUMNOT]", 2, "A", "NF 12 12"},  // found in upper case: every case replaced
      {"NF [numnot] fim", 2, "A", "NF  fim"},        // lower case alone stays until the clean-up
      {"[NUMNFS] [COMPET] [DTEMISSAONF]", 2, "A", "777 12/2026 11/2026"},
      {"[NUMNFS] e [OUTRO]", 2, "", " e [OUTRO]"},           // no series: the first span goes, the second stays
      {"NF [NUMNOT]", 1, "A", "CLIENTE NF 12"},              // export: the history's description before its "["
      {"O'BRIEN [OBSERV]", 2, "A", "O'BRIEN x' or '1'='1"},  // quotes are data
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.complemento);
    Corrida c;
    c.origem->SetDestino(caso.destino);
    EXPECT_EQ(c.origem->MontarHistorico({.codigoHist = 10,
                                         .servico = 1,
                                         .cliente = 1,
                                         .complemento = caso.complemento,
                                         .documento = "12",
                                         .observacao = "x' or '1'='1",
                                         .geracao = {2026, 12, 27},
                                         .serie = caso.serie,
                                         .emissao = {2026, 11, 30}}),
              caso.esperado);
  }
  // A quote in a document number is bound, never spliced.
  Corrida c;
  EXPECT_EQ(c.origem->MontarHistorico({.complemento = "[NUMNFS]", .documento = "1' or '1'='1", .serie = "A'"}), "");
}

TEST_F(Origem, RefusalsAndWarnings) {
  struct Caso {
    int escritorio;
    const char* mensagem;
  };
  const Caso casos[] = {
      {2, "Favor realizar as configurações deste escritório."},
      {3, "Verifique o campo contabilizar nas configurações deste escritório."},
      {4, "Não foi possível gerar a contabilização pois não existe empresa configurada neste escritório."},
  };
  for (const Caso& caso : casos) {
    Corrida c(caso.escritorio);
    try {
      c.Gerar(true, true, true);
      ADD_FAILURE() << caso.escritorio;
    } catch (const Error& e) {
      EXPECT_EQ(e.mensagem(), caso.mensagem);
    }
  }

  // Two clients whose finance person has no person: counted after every kind.
  Cliente(*FConexao, 5, "SEM PESSOA 1", "1", 0);
  Cliente(*FConexao, 6, "SEM PESSOA 2", "2", 0);
  Receber("70", 5, "10.00");
  Nota("A", 20, 2, 6, "10.00", {}, {{1, "10.00"}});
  Receber("80", 1, "10.00", 999);  // plan without a table: warned and skipped
  Corrida c;
  try {
    c.Gerar(true, true, true);
    ADD_FAILURE();
  } catch (const Error& e) {
    EXPECT_EQ(e.mensagem(), "Foram encontrados (2) registros com problemas. Operação abortada!");
  }
  EXPECT_EQ(c.Textos(TnTipoMensagem::ntMsgErro).size(), 2);
  // Each counted problem names its client and its document.
  const QString texto = c.mensagens.toText();
  EXPECT_TRUE(
      texto.contains("[Erro] Não existe Fornecedor/Cliente cadastrado para o Cliente de Código 6\n"
                     "  Cliente 6 - SEM PESSOA 2, nota fiscal A20\n"))
      << texto.toStdString();
  EXPECT_TRUE(
      texto.contains("[Erro] Não existe Fornecedor/Cliente cadastrado para o Cliente de Código 5\n"
                     "  Cliente 5 - SEM PESSOA 1, conta a receber documento 70\n"))
      << texto.toStdString();
  EXPECT_TRUE(c.origem->Grupo().Documentos().empty());
  EXPECT_TRUE(c.Textos(TnTipoMensagem::ntMsgAviso)
                  .contains("Registro de conta a receber documento 80 foi ignorado. Não possui vinculo da conta do "
                            "plano com a tabela contábil."));
  FConexao->ExecuteDirect("delete from PESSOAFINANCEIRO where CODIGOPESSOAFIN in (5, 6)");
  FConexao->ExecuteDirect("delete from CLIENTE where CODIGOCLIENTE in (5, 6)");

  // A receipt on a cash account without link is skipped, named by its transaction.
  Receber("90", 1, "10.00");
  Recebimento("90", 30, {.recebido = "10.00"}, 9);
  Corrida r;
  r.Gerar(false, false, true);
  EXPECT_EQ(r.Textos(TnTipoMensagem::ntMsgAviso),
            QStringList{"Registro de recebimento código 30 foi ignorado. Não possui vinculo da conta caixa com a "
                        "tabela contábil."});
  // An office posting on cash basis posts nothing and pairs an empty group.
  FConexao->ExecuteDirect("update CFGESCRITORIO set CONTABILIZA = '2' where CODIGOESCRIT = 1");
  Corrida caixa;
  caixa.Gerar(true, true, true);
  FConexao->ExecuteDirect("update CFGESCRITORIO set CONTABILIZA = '1' where CODIGOESCRIT = 1");
  EXPECT_TRUE(caixa.origem->Grupo().Lancamentos().empty());
}

}  // namespace
