// Billing receipts: the lines a receipt of a finance receivable becomes (the
// invoice's services and withheld taxes in proportion, a single line, a fee
// line), the refusals that leave the lines as they were, and the read-only
// views of what a saved billing transaction received.
#include "../../../platform/finance/tests/fixture_modelo.h"
#include "KuxDPTransacaoTituloFat.h"
#include "KuxGerenciadorTitulosRecebFat.h"
#include "KuxPkPbFuncoes.h"

#include <platform/dialogs.h>
#include <platform/process.h>
#include <platform/registry.h>

using namespace platform;
using kux::TConta;
using kux::TTransacao;

namespace {

const QDate dia(2026, 12, 10);
Decimal D(const char* v) { return Decimal::fromString(v); }

class RecebimentoFaturamento : public ModeloTeste {
 protected:
  void SetUp() override {
    ModeloTeste::SetUp();
    for (const char* t :
         {"KUXACERTOCXFINCR", "KUXACERTOCXFINSERVICONOTA", "CONTARECEBIDA", "CONTARECEBER", "SERVICONOTAITEM",
          "SERVICONOTA", "SERVICOESCRIT", "CFGESCRITORIO", "CAIXACONTA", "PESSOAFINANCEIRO"})
      FConexao->ExecuteDirect(QStringLiteral("delete from %1").arg(QLatin1String(t)));
    conta(30, 2, "2.01.001", "IRRF a Compensar");
    conta(31, 2, "3.01.002", "Desconto de Serviço");
    servico(1, "Honorários", 10, 1);
    servico(2, "Abatimento", 31, -1);
    servico(3, "Consultoria", 0, 1);
    FConexao->ExecuteDirect(
        "insert into CFGESCRITORIO (CODIGOESCRIT, USALEITRANSPARENCIA, USAALIQUOTAPADRAOTRANSP, CODIGOHISTCRED,"
        " CODIGOHISTCONTCRED, CODIGOCONTAIRRF, CODIGOHISTIRRF, CODIGOHISTCTBCLIENTERECEB, COMPLHISTCTBCLIENTERECEB)"
        " values (1, '0', '0', 1, 1, 30, 7, 5, 'Rec. [NOMECLIFOR] doc [NRDOCUMENTO] [NOMSER] [OUTRO]')");
    FConexao->ExecuteDirect(
        "insert into CAIXACONTA (CODIGOCAIXACONTA, DESCRCAIXACONTA, CODIGOCAIXAPLANO) values (1, 'BANCO', 4)");
    FConexao->ExecuteDirect("insert into CAIXACONTA (CODIGOCAIXACONTA, DESCRCAIXACONTA) values (2, 'SEM PLANO')");
    FConexao->ExecuteDirect(
        "insert into PESSOAFINANCEIRO (CODIGOPESSOAFIN, NOME, INSCFEDERAL) values (7, 'Cliente Sete', '1')");
    TTransacao::Destruir();
    TTransacao& t = TTransacao::GetInstance();
    t.CodigoEscrit = 1;
    t.DataTransacao = dia;
    t.Finalidade = kux::TFinalidadeAcerto::tsRecebimento;
    t.TipoAcerto = kux::TTipoAcerto::taIntegracaoFaturamento;
  }
  void TearDown() override {
    TTransacao::Destruir();
    ModeloTeste::TearDown();
  }

  void servico(int codigo, const char* nome, int conta, int sinal) {
    FConexao->ExecuteDirect(
        "insert into SERVICOESCRIT (CODIGOSERVICOESCRIT, DESCRSERVICOESCRIT, VALORSERVICOESCRIT, TIPOSERVICO, PIS,"
        " COFINS, CSLL, HONORARIOSALARIO, FORMAQTDADE, CODIGOCAIXAPLANO) values (?, ?, 0, ?, '0', '0', '0', '0', 1, ?)",
        {codigo, nome, sinal, conta ? QVariant(conta) : QVariant()});
  }
  // An invoice and its receivable "R<numero>"; items as (service, value).
  void nota(int numero, const char* total, const char* irrf, const QList<QPair<int, const char*>>& itens) {
    QStringList colunas{"CODIGOESCRIT",  "SERIENS",      "NUMERONS",     "CODIGOCLIENTE", "DATAEMISSAONS",
                        "DATABASENS",    "VALORBRUTO",   "VALORSERVICO", "VALORBONIF",    "VALORLIQUIDO",
                        "CODIGOUSUARIO", "DATAHORALCTO", "ORIGEMDADO",   "VALORIRRF"};
    QVariantList valores{1,
                         "A",
                         numero,
                         7,
                         dia,
                         dia,
                         D(total).toVariant(),
                         D(total).toVariant(),
                         0,
                         D(total).toVariant(),
                         1,
                         QDateTime(dia, QTime(8, 0)),
                         1,
                         D(irrf).toVariant()};
    for (const char* p : {"BASE", "ALIQ"})
      for (const char* i : {"IRRF", "CSLL", "PIS", "COFINS", "ISS", "INSS", "ISSRETIDO"}) {
        colunas << QStringLiteral("%1%2").arg(QLatin1String(p), QLatin1String(i));
        valores << 0;
      }
    for (const char* i : {"CSLL", "PIS", "COFINS", "ISS", "INSS", "ISSRETIDO"}) {
      colunas << QStringLiteral("VALOR%1").arg(QLatin1String(i));
      valores << 0;
    }
    QStringList marcas;
    for (int i = 0; i < colunas.size(); ++i) marcas << QStringLiteral("?");
    FConexao->ExecuteDirect(
        QStringLiteral("insert into SERVICONOTA (%1) values (%2)").arg(colunas.join(u','), marcas.join(u',')), valores);
    int seq = 0;
    for (const auto& [servico, valor] : itens)
      FConexao->ExecuteDirect(
          "insert into SERVICONOTAITEM (CODIGOESCRIT, SERIENS, NUMERONS, SEQSERVNOTAITEM, CODIGOSERVICOESCRIT,"
          " QTDADESERVNOTAITEM, VALORUNITSERVNOTAITEM, VALORTOTALSERVNOTAITEM) values (1, 'A', ?, ?, ?, 1, ?, ?)",
          {numero, ++seq, servico, D(valor).toVariant(), D(valor).toVariant()});
    receber(QStringLiteral("R%1").arg(numero), total, numero);
  }
  void receber(const QString& doc, const char* valor, int numeroNota = 0) {
    FConexao->ExecuteDirect(
        "insert into CONTARECEBER (CODIGOESCRIT, NUMERODCTOCR, CODIGOCLIENTE, SERIENS, NUMERONS, DATAEMISSAOCR,"
        " DATAVCTOCR, VALORCR, STATUSCR, CODIGOCAIXAPLANO, CODIGOUSUARIO, DATAHORALCTO, ORIGEMDADO)"
        " values (1, ?, 7, ?, ?, ?, ?, ?, 1, 10, 1, current_timestamp, 1)",
        {doc, numeroNota ? QVariant("A") : QVariant(), numeroNota ? QVariant(numeroNota) : QVariant(), dia, dia,
         D(valor).toVariant()});
  }
  static kux::TTitulo titulo(const QString& doc) {
    kux::TTitulo t;
    t.CodigoEscrit = 1;
    t.Tipo = kux::TipoTituloFaturamento;
    t.Documento = doc;
    t.CodigoPessoaFin = 7;
    t.NomePessoa = QStringLiteral("Cliente Sete");
    return t;
  }
  // "account|direction|value" of the live origin lines, and their signed sum.
  static QStringList origens(Decimal* soma = nullptr) {
    QStringList s;
    Decimal total;
    for (const TConta* c : TTransacao::GetInstance().ContasOrigem()) {
      s << QStringLiteral("%1|%2|%3").arg(c->CodigoConta).arg(c->TipoMovimento).arg(c->ValorConta.toString());
      total += c->ValorConta * Decimal(c->TipoMovimento);
    }
    if (soma) *soma = total;
    return s;
  }
};

TEST_F(RecebimentoFaturamento, ReceiptsBecomeServiceTaxSingleAndFeeLinesThatAddUpToTheAmountReceived) {
  nota(1, "1000.00", "20.00", {{1, "1000.00"}});
  nota(2, "90.00", "0", {{1, "5.00"}, {1, "95.00"}});  // 10,00 given off the items
  nota(3, "300.00", "0", {{1, "200.00"}, {2, "50.00"}, {1, "150.00"}});
  receber(QStringLiteral("AVULSO"), "100.00");
  struct Caso {
    const char* nome;
    QString doc;
    const char* valor;
    const char* desconto;
    const char* tarifa;
    QStringList respostas;  // cash accounts answered for a fee
    QStringList linhas;
    const char* base;
  };
  const Caso casos[] = {
      // IRRF 20,00 x 0,985 = 19,70 debited; the remainder goes onto the service.
      {"985 de 1000", "R1", "985.00", "0", "0", {}, {"10|-1|1004.70", "30|1|19.70"}, "985.00"},
      {"só desconto", "R1", "0", "50.00", "0", {}, {"10|-1|51.00", "30|1|1.00"}, "50.00"},
      {"item engolido", "R2", "90.00", "0", "0", {}, {"10|-1|90.00"}, "90.00"},
      {"abatimento", "R3", "150.00", "0", "0", {}, {"10|-1|100.00", "31|1|25.00", "10|-1|75.00"}, "150.00"},
      {"sem nota", "AVULSO", "100.00", "0", "0", {}, {"10|-1|100.00"}, "100.00"},
      {"só tarifa", "AVULSO", "0", "0", "5.00", {"99", "2", "1"}, {"4|-1|5.00"}, "5.00"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    TTransacao::GetInstance().Clear();
    TTransacao::GetInstance().CodigoEscrit = 1;
    auto scripted = std::make_unique<ScriptedDialogs>();
    ScriptedDialogs& dlg = *scripted;
    DialogsGuard guarda(std::move(scripted));
    if (c.respostas.size() == 3)
      dlg.expectMessage("Conta caixa informada não existe!").expectMessage("plano de contas associado");
    TnGerenciadorTitulosRecebFat g(TTransacao::GetInstance());
    g.Titulo = titulo(c.doc);
    g.ServicoNota = kux::TnServicoNotaDAO().PegarServicoNotaByContaReceber(1, c.doc);
    EXPECT_EQ(g.ServicoNota.has_value(), c.doc != "AVULSO");
    auto u = std::make_shared<TConta>();
    u->Titulo = std::make_unique<kux::TTitulo>(g.Titulo);
    u->SetCodigoConta(10);
    u->ValorConta = D(c.valor);
    u->ValorDesconto = D(c.desconto);
    u->ValorTarifa = D(c.tarifa);
    u->ComplementoHistorico = QStringLiteral("Rec. [NOMECLIFOR] doc [NRDOCUMENTO] [NOMSER] [OUTRO]");
    g.ContaUnificada = u;
    QStringList respostas = c.respostas;
    g.PerguntarCaixaConta = [&respostas]() -> std::optional<int> {
      if (respostas.isEmpty()) return std::nullopt;
      return respostas.takeFirst().toInt();
    };
    EXPECT_EQ(g.SetarTitulo(), 0);
    Decimal soma;
    EXPECT_EQ(origens(&soma), c.linhas);
    EXPECT_EQ(soma, -D(c.base));
    for (const TConta* l : TTransacao::GetInstance().ContasOrigem()) {
      EXPECT_EQ(l->ContaUnificada, u);
      ASSERT_TRUE(l->Titulo);
      EXPECT_EQ(l->Titulo->Documento, c.doc);
    }
    EXPECT_TRUE(respostas.isEmpty());
  }
  // The first line's history names the client, the title and its service; the
  // unified line's names no service; other bracketed words stay.
  const QList<TConta*> l = TTransacao::GetInstance().ContasOrigem();
  ASSERT_EQ(l.size(), 1);
  EXPECT_EQ(l.front()->HistoricoCaixa, "Rec. Cliente Sete doc AVULSO Banco Conta Movimento [OUTRO]");
  EXPECT_EQ(l.front()->ContaUnificada->ComplementoHistorico, "Rec. Cliente Sete doc AVULSO  [OUTRO]");
}

TEST_F(RecebimentoFaturamento, AMarkedReceiptRebuildsItsOwnLinesAndKeepsThemWhenRefused) {
  nota(1, "1000.00", "20.00", {{1, "1000.00"}});
  nota(4, "100.00", "0", {{3, "100.00"}});
  receber(QStringLiteral("AVULSO"), "100.00");
  TTransacao& t = TTransacao::GetInstance();
  const auto marcar = [&](const QString& doc, const char* valor, int conta = 10) {
    TnGerenciadorTitulosRecebFat g(t);
    g.Titulo = titulo(doc);
    g.ServicoNota = kux::TnServicoNotaDAO().PegarServicoNotaByContaReceber(1, doc);
    g.ValorRecebido = D(valor);
    g.CodigoConta = conta;
    return g.SetarTitulo();
  };
  marcar("R1", "1000.00");
  marcar("AVULSO", "100.00");
  const QStringList antes{"10|-1|1020.00", "30|1|20.00", "10|-1|100.00"};
  ASSERT_EQ(origens(), antes);
  // The picker's own unified line carries the office's receipt history.
  EXPECT_EQ(t.ContasOrigem().front()->CodigoHistCtb, 5);

  // Marking again replaces only that title's lines.
  marcar("R1", "500.00");
  EXPECT_EQ(origens(), (QStringList{"10|-1|100.00", "10|-1|510.00", "30|1|10.00"}));
  marcar("R1", "1000.00");
  ASSERT_EQ(origens(), (QStringList{"10|-1|100.00", "10|-1|1020.00", "30|1|20.00"}));

  struct Recusa {
    const char* nome;
    QString doc;
    int conta;
    const char* sql;
    QString texto;
  };
  const Recusa recusas[] = {
      {"plano do IRRF", "R1", 10, "update CFGESCRITORIO set CODIGOCONTAIRRF = null",
       "\"Plano Receita / Despesa IRRF Recebimentos\" não informado na configuração do escritório."},
      {"histórico do IRRF", "R1", 10, "update CFGESCRITORIO set CODIGOHISTIRRF = null",
       "\"Histórico IRRF Recebimentos\" não informado na configuração do escritório."},
      {"serviço sem conta", "R4", 10, nullptr, "O serviço 3 deve possuir uma conta associada."},
      {"sem nota nem conta", "AVULSO", 0, nullptr,
       "É necessário informar uma conta de origem para o título selecionado (menu Movimentos / Financeiro / Contas "
       "a Receber)"},
  };
  for (const Recusa& r : recusas) {
    SCOPED_TRACE(r.nome);
    FConexao->ExecuteDirect("update CFGESCRITORIO set CODIGOCONTAIRRF = 30, CODIGOHISTIRRF = 7");
    if (r.sql) FConexao->ExecuteDirect(QString::fromUtf8(r.sql));
    const QStringList linhas = origens();
    try {
      marcar(r.doc, "1000.00", r.conta);
      ADD_FAILURE() << "aceito";
    } catch (const EValidacaoTituloRecebFat& e) {
      EXPECT_EQ(e.mensagem(), r.texto);
    }
    EXPECT_EQ(origens(), linhas);
  }

  // Value 0: charges without a value, nothing at all, a fee whose question is cancelled.
  struct Zero {
    const char* juro;
    const char* tarifa;
    QString texto;
  };
  for (const Zero& z :
       {Zero{"1.00", "0", "Não é possível lançar multa/juro sem informar um valor de operação."},
        Zero{"0", "0", "O valor da operação deve ser maior do que zero"},
        Zero{"0", "2.00", "É necessário informar uma conta caixa para gerar a contrapartida de tarifa."}}) {
    SCOPED_TRACE(z.texto.toStdString());
    TnGerenciadorTitulosRecebFat g(t);
    auto u = std::make_shared<TConta>();
    u->Titulo = std::make_unique<kux::TTitulo>(titulo("AVULSO"));
    u->CodigoConta = 10;
    u->ValorJuro = D(z.juro);
    u->ValorTarifa = D(z.tarifa);
    g.ContaUnificada = u;
    g.PerguntarCaixaConta = [] { return std::optional<int>(); };
    EXPECT_THROW(
        {
          try {
            g.SetarTitulo();
          } catch (const EValidacaoTituloRecebFat& e) {
            EXPECT_EQ(e.mensagem(), z.texto);
            throw;
          }
        },
        EValidacaoTituloRecebFat);
  }
  EXPECT_EQ(origens().size(), 3);

  // The receipts register is not driven by this save yet: refused, nothing written.
  FConexao->ExecuteDirect(
      "insert into KUXCFGFINANCEIRO (CODIGOESCRIT, DATAINICIOUTILKUX, UTILCENTROCUSTO) values (1, '2026-01-01', '0')");
  t.NovaContaDestino().SetCodigoConta(3);
  t.ContasDestino().front()->SetValorConta(D("1100.00"));
  EXPECT_FALSE(t.Salvar());
  ASSERT_FALSE(t.Mensagens().isEmpty());
  EXPECT_TRUE(t.Mensagens().back().Mensagem.contains("TZuliDMContaRecebida"));
  EXPECT_TRUE(linhas("select * from KUXACERTO").isEmpty());
  EXPECT_TRUE(linhas("select * from KUXCAIXA").isEmpty());
}

TEST_F(RecebimentoFaturamento, InvoicesPaidAtSightBecomeOneBalancedReceiptEach) {
  nota(1, "1000.00", "20.00", {{1, "1000.00"}});
  nota(2, "300.00", "0", {{1, "200.00"}, {2, "50.00"}, {1, "150.00"}});
  FConexao->ExecuteDirect("update SERVICONOTA set VALORLIQUIDO = VALORBRUTO - VALORIRRF");
  FConexao->ExecuteDirect(
      "insert into KUXCFGFINANCEIRO (CODIGOESCRIT, DATAINICIOUTILKUX, UTILCENTROCUSTO) values (1, '2026-01-01', '0')");
  const auto importar = [&] {
    kux::TZuliIntegracaoKuxRecebNF nf;
    nf.CodigoEscrit = 1;
    nf.AddNF("A", 1, 4, "NF 1");
    nf.AddNF("A", 2, 4, "NF 2");
    return nf.Importar();
  };
  const QList<int> codigos = importar();
  ASSERT_EQ(codigos.size(), 2);
  EXPECT_EQ(linhas("select CODIGOACERTO, NUMERONS from KUXACERTOCXFINSERVICONOTA order by 2"),
            (QStringList{QStringLiteral("%1|1").arg(codigos[0]), QStringLiteral("%1|2").arg(codigos[1])}));
  EXPECT_EQ(linhas("select TIPOACERTO, FINALIDADEACERTO, ORIGEMDADO from KUXACERTO"), (QStringList{"7|1|1", "7|1|1"}));
  // Revenue credited, the withheld IRRF and the bank's net debited; the abatement debited.
  EXPECT_EQ(linhas("select CODIGOCONTA, TIPOMOVCAIXA, VALORCAIXA from KUXCAIXA order by CODIGOCAIXA"),
            (QStringList{"10|-1|1000.00", "30|1|20.00", "4|1|980.00", "10|-1|200.00", "31|1|50.00", "10|-1|150.00",
                         "4|1|300.00"}));
  EXPECT_TRUE(divergencias().isEmpty());
  kux::TZuliIntegracaoKuxUtil::DeletarTransacao(1, codigos[0]);
  kux::TZuliIntegracaoKuxUtil::DeletarTransacao(1, 0);
  EXPECT_EQ(linhas("select NUMERONS from KUXACERTOCXFINSERVICONOTA"), QStringList{"2"});
  EXPECT_EQ(linhas("select count(*) from KUXACERTO"), QStringList{"1"});

  // A tax without its plan account refuses the whole hand-over, naming the invoice.
  FConexao->ExecuteDirect("delete from KUXACERTOCXFINSERVICONOTA");
  FConexao->ExecuteDirect("delete from KUXACERTOCX");
  FConexao->ExecuteDirect("delete from KUXACERTO");
  FConexao->ExecuteDirect("delete from KUXCAIXA");
  FConexao->ExecuteDirect("update CFGESCRITORIO set CODIGOCONTAIRRF = null");
  try {
    importar();
    ADD_FAILURE() << "aceito";
  } catch (const Error& e) {
    EXPECT_EQ(e.mensagem(),
              "NF A1: \"Plano Receita / Despesa IRRF Recebimentos\" não informado na configuração do escritório.");
  }
  EXPECT_TRUE(linhas("select * from KUXACERTO").isEmpty());
  EXPECT_TRUE(saldos().isEmpty());
}

TEST_F(RecebimentoFaturamento, ViewsListWhatASavedTransactionReceived) {
  nota(1, "1000.00", "0", {{1, "1000.00"}});
  nota(2, "500.00", "0", {{1, "500.00"}});
  FConexao->ExecuteDirect(
      "insert into KUXACERTO (CODIGOESCRIT, CODIGOACERTO, DATAACERTO, TIPOACERTO, FINALIDADEACERTO, VALORACERTO,"
      " DATAHORAALTERACAO) values (1, 40, ?, 7, 1, 1500, current_timestamp)",
      {dia});
  for (int seq : {1, 2}) {
    FConexao->ExecuteDirect(
        "insert into CONTARECEBIDA (CODIGOESCRIT, NUMERODCTOCR, SEQCR, DATARCTOCR, VALORRCTOCR, DESCONTORCTOCR,"
        " CODIGOUSUARIO, DATAHORALCTO, ORIGEMDADO) values (1, 'R1', ?, ?, ?, 0, 1, current_timestamp, 4)",
        {seq, dia, seq == 1 ? 600 : 400});
    FConexao->ExecuteDirect(
        "insert into KUXACERTOCXFINCR (CODIGOESCRIT, CODIGOACERTO, NUMERODCTOCR, SEQCR) values (1, 40, 'R1', ?)",
        {seq});
  }
  for (int n : {1, 2})
    FConexao->ExecuteDirect(
        "insert into KUXACERTOCXFINSERVICONOTA (CODIGOESCRIT, CODIGOACERTO, SERIENS, NUMERONS) values (1, 40, 'A', ?)",
        {n});
  const auto ver = [](const QString& classe, int codigo, const QStringList& campos) {
    TTransacao::GetInstance().CodigoTransacao = codigo;
    DMPtr<TnDMPowerParamGrid> v = CriarDMNovoAs<TnDMPowerParamGrid>(classe);
    EXPECT_EQ(ProcessRunner().run(*v).status, RunResult::Status::Concluido);
    QStringList s;
    for (v->nClientDataSet.first(); !v->nClientDataSet.eof(); v->nClientDataSet.next()) {
      QStringList r;
      for (const QString& f : campos) r << v->nClientDataSet.field(f).asString();
      s << r.join(u'|');
    }
    return s;
  };
  const QStringList cr{"NUMERODCTOCR", "CODIGOPESSOAFIN", "NOME", "VALORRCTOCR"};
  EXPECT_EQ(ver("TnKuxDPTransacaoTituloFatCR", 40, cr),
            (QStringList{"R1|7|Cliente Sete|600,00", "R1|7|Cliente Sete|400,00"}));
  const QStringList nf{"SERIENS", "NUMERONS", "NOME", "DATAACERTO", "VALORACERTO"};
  EXPECT_EQ(ver("TnKuxDPTransacaoTituloFatNF", 40, nf),
            (QStringList{"A|1|Cliente Sete|10/12/2026|1500,00", "A|2|Cliente Sete|10/12/2026|1500,00"}));
  // "Títulos Integração" opens the invoices' view of a transaction linked to invoices.
  TTransacao::GetInstance().CodigoTransacao = 40;
  EXPECT_EQ(KuxPkPbFuncoes::ClasseTitulosIntegracao(TTransacao::GetInstance()), "TnKuxDPTransacaoTituloFatNF");
  FConexao->ExecuteDirect("delete from KUXACERTOCXFINSERVICONOTA");
  EXPECT_EQ(KuxPkPbFuncoes::ClasseTitulosIntegracao(TTransacao::GetInstance()), "TnKuxDPTransacaoTituloFatCR");
  EXPECT_TRUE(ver("TnKuxDPTransacaoTituloFatCR", 0, cr).isEmpty());
  EXPECT_TRUE(ver("TnKuxDPTransacaoTituloFatNF", 0, nf).isEmpty());
}

}  // namespace
