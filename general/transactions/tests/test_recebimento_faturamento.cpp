// Billing receipts: the lines a receipt of a finance receivable becomes (the
// invoice's services and withheld taxes in proportion, a single line, a fee
// line), the refusals that leave the lines as they were, and the read-only
// views of what a saved billing transaction received.
#include "../../../platform/finance/tests/fixture_modelo.h"
#include "KuxDPTransacaoTitulo.h"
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
    servico(4, "Troco", 31, -2);
    FConexao->ExecuteDirect(
        "insert into CFGESCRITORIO (CODIGOESCRIT, USALEITRANSPARENCIA, USAALIQUOTAPADRAOTRANSP, CODIGOHISTCRED,"
        " CODIGOHISTCONTCRED, CODIGOCONTAIRRF, CODIGOHISTIRRF, CODIGOHISTCTBCLIENTERECEB, COMPLHISTCTBCLIENTERECEB,"
        " CODIGOSERVICOESCRITTROCO) values (1, '0', '0', 1, 1, 30, 7, 5,"
        " 'Rec. [NOMECLIFOR] doc [NRDOCUMENTO] [NOMSER] [OUTRO]', 4)");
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
  // An ISS the client did not withhold is no line of the receipt.
  FConexao->ExecuteDirect("update SERVICONOTA set VALORISS = 20 where NUMERONS = 1");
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
    const char* troco = "0";
  };
  const Caso casos[] = {
      // IRRF 20,00 x 0,985 = 19,70 debited; the remainder goes onto the service.
      {"985 de 1000", "R1", "985.00", "0", "0", {}, {"10|-1|1004.70", "30|1|19.70"}, "985.00"},
      {"só desconto", "R1", "0", "50.00", "0", {}, {"10|-1|51.00", "30|1|1.00"}, "50.00"},
      {"item engolido", "R2", "90.00", "0", "0", {}, {"10|-1|90.00"}, "90.00"},
      {"abatimento", "R3", "150.00", "0", "0", {}, {"10|-1|100.00", "31|1|25.00", "10|-1|75.00"}, "150.00"},
      {"sem nota", "AVULSO", "100.00", "0", "0", {}, {"10|-1|100.00"}, "100.00"},
      // The change handed back leaves what the receivable received.
      {"troco sem nota", "AVULSO", "110.00", "0", "0", {}, {"10|-1|100.00"}, "100.00", "10.00"},
      {"troco com nota", "R1", "995.00", "0", "0", {}, {"10|-1|1004.70", "30|1|19.70"}, "985.00", "10.00"},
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
    u->ValorTroco = D(c.troco);
    u->ComplementoHistorico =
        QStringLiteral("Rec. [NOMECLIFOR] doc [NRDOCUMENTO] [NOMSER] [OUTRO] / DOC [NUMNOT] - [NOMCLI]");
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
  // unified line's names no service; the office complement's words are
  // replaced too; other bracketed words stay.
  const QList<TConta*> l = TTransacao::GetInstance().ContasOrigem();
  ASSERT_EQ(l.size(), 1);
  EXPECT_EQ(l.front()->HistoricoCaixa,
            "Rec. Cliente Sete doc AVULSO Banco Conta Movimento [OUTRO] / DOC AVULSO - Cliente Sete");
  EXPECT_EQ(l.front()->ContaUnificada->ComplementoHistorico,
            "Rec. Cliente Sete doc AVULSO  [OUTRO] / DOC AVULSO - Cliente Sete");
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

  // A change needs the office's change service, with an account.
  for (const auto& [sql, texto] :
       {std::pair{"update CFGESCRITORIO set CODIGOSERVICOESCRITTROCO = null",
                  "\"Serviço Troco Recebimento\" não informado na configuração do escritório"},
        std::pair{
            "update SERVICOESCRIT set CODIGOCAIXAPLANO = null where CODIGOSERVICOESCRIT = 4",
            "\"Serviço Troco Recebimento\" informado na configuração do escritório não possui conta associada."}}) {
    FConexao->ExecuteDirect("update CFGESCRITORIO set CODIGOSERVICOESCRITTROCO = 4");
    FConexao->ExecuteDirect(QString::fromUtf8(sql));
    TnGerenciadorTitulosRecebFat g(t);
    auto u = std::make_shared<TConta>();
    u->Titulo = std::make_unique<kux::TTitulo>(titulo("AVULSO"));
    u->CodigoConta = 10;
    u->ValorConta = D("110.00");
    u->ValorTroco = D("10.00");
    g.ContaUnificada = u;
    try {
      g.SetarTitulo();
      ADD_FAILURE() << "aceito";
    } catch (const EValidacaoTituloRecebFat& e) {
      EXPECT_EQ(e.mensagem(), QString::fromUtf8(texto));
    }
  }
  EXPECT_EQ(origens().size(), 3);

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
}

// Saved, a billing receipt is one receipt of the receivable (origin 4) written
// through the receipts register and linked to the transaction; a reload gives
// the same lines around one unified line, and the deletion takes it all away.
TEST_F(RecebimentoFaturamento, AReceiptIsWrittenThroughTheReceiptsRegisterReloadedAndRemoved) {
  nota(1, "1000.00", "20.00", {{1, "1000.00"}});
  receber(QStringLiteral("AVULSO"), "100.00");
  FConexao->ExecuteDirect(
      "insert into KUXCFGFINANCEIRO (CODIGOESCRIT, DATAINICIOUTILKUX, UTILCENTROCUSTO) values (1, '2026-01-01', '0')");
  // The receipts register links a receipt to a receivable of a client.
  FConexao->ExecuteDirect(
      "update or insert into CLIENTE (CODIGOCLIENTE, RAZAOSOCIALCLIENTE) values (7, 'Cliente Sete')"
      " matching (CODIGOCLIENTE)");
  TTransacao& t = TTransacao::GetInstance();
  const auto marcar = [&](const QString& doc, const char* valor) {
    TnGerenciadorTitulosRecebFat g(t);
    g.Titulo = titulo(doc);
    g.ServicoNota = kux::TnServicoNotaDAO().PegarServicoNotaByContaReceber(1, doc);
    g.ValorRecebido = D(valor);
    g.CodigoConta = 10;
    g.SetarTitulo();
  };
  marcar("R1", "985.00");
  marcar("AVULSO", "100.00");
  TConta& destino = t.NovaContaDestino();
  destino.SetCodigoConta(3);
  destino.SetValorConta(D("1085.00"));
  ASSERT_TRUE(t.Salvar()) << t.Mensagens().back().Mensagem.toStdString();
  const int codigo = t.CodigoTransacao;

  const QString recebidas = QStringLiteral(
      "select R.NUMERODCTOCR, R.SEQCR, R.VALORRCTOCR, R.ORIGEMDADO, L.CODIGOACERTO from CONTARECEBIDA R left join"
      " KUXACERTOCXFINCR L on L.CODIGOESCRIT = R.CODIGOESCRIT and L.NUMERODCTOCR = R.NUMERODCTOCR and L.SEQCR ="
      " R.SEQCR order by 1, 2");
  const QStringList esperadas{QStringLiteral("AVULSO|1|100.00|4|%1").arg(codigo),
                              QStringLiteral("R1|1|985.00|4|%1").arg(codigo)};
  EXPECT_EQ(linhas(recebidas), esperadas);
  EXPECT_EQ(linhas("select NUMERODCTOCR, STATUSCR from CONTARECEBER order by 1"), (QStringList{"AVULSO|3", "R1|2"}));
  EXPECT_EQ(linhas("select TIPOACERTO, FINALIDADEACERTO from KUXACERTO"), QStringList{"7|1"});
  // The lines name their receivable; the model's own write-offs are not touched.
  EXPECT_EQ(linhas("select CODIGOCONTA, TIPOMOVCAIXA, VALORCAIXA, NUMERODCTOCR from KUXACERTOCX where ORIGEMCAIXA = 1"
                   " order by CODIGOCAIXA"),
            (QStringList{"10|-1|1004.70|R1", "30|1|19.70|R1", "10|-1|100.00|AVULSO"}));
  EXPECT_TRUE(linhas("select * from KUXCONTAPAGARBAIXA").isEmpty());
  EXPECT_TRUE(linhas("select * from KUXCONTARECEBERBAIXA").isEmpty());
  EXPECT_TRUE(divergencias().isEmpty());

  // Reloaded: the same lines, each receivable's lines around one unified line.
  const auto recarregar = [&] {
    t.Clear();
    t.CodigoEscrit = 1;
    t.CodigoTransacao = codigo;
    ASSERT_TRUE(t.CarregarTransacao());
  };
  recarregar();
  EXPECT_EQ(origens(), (QStringList{"10|-1|1004.70", "30|1|19.70", "10|-1|100.00"}));
  const QList<TConta*> l = t.ContasOrigem();
  ASSERT_EQ(l.size(), 3);
  ASSERT_TRUE(l[0]->ContaUnificada);
  EXPECT_EQ(l[0]->ContaUnificada, l[1]->ContaUnificada);
  EXPECT_NE(l[0]->ContaUnificada, l[2]->ContaUnificada);
  EXPECT_EQ(l[0]->ContaUnificada->ValorConta, D("985.00"));
  EXPECT_EQ(l[0]->Titulo->Documento, "R1");
  EXPECT_EQ(l[2]->ContaUnificada->ValorConta, D("100.00"));
  EXPECT_EQ(t.QuantidadeTituloSelecionado(), 2);
  EXPECT_TRUE(t.Saldo().isZero());

  // The picker over the stored receipt: both receivables marked and counted
  // once, shown as they were before it (the one it received in full too).
  {
    DMPtr<TnKuxDPTransacaoTitulo> p = CriarDMNovoAs<TnKuxDPTransacaoTitulo>("TnKuxDPTransacaoTitulo");
    p->npqPowerParam.Param("pDataOperacao").SetAsDate(dia);
    ASSERT_EQ(ProcessRunner().run(*p).status, RunResult::Status::Concluido);
    QStringList titulos;
    Dataset& ds = p->CdsTitulos();
    for (ds.first(); !ds.eof(); ds.next())
      titulos << QStringLiteral("%1|%2|%3")
                     .arg(ds["CODIGOTITULO"].asString(), ds["SALDO"].asDecimal().toString())
                     .arg(ds["SELECIONADO"].asInteger());
    titulos.sort();
    EXPECT_EQ(titulos, (QStringList{"AVULSO|100.00|1", "R1|1000.00|1"}));
    EXPECT_EQ(p->Quantidade(), 2);
    EXPECT_EQ(p->ValorTotal(), D("1085.00"));
  }

  // Saved again unchanged: the same receipts and cash entries.
  const QStringList caixasAntes = caixas();
  ASSERT_TRUE(t.Salvar()) << t.Mensagens().back().Mensagem.toStdString();
  EXPECT_EQ(linhas(recebidas), esperadas);
  EXPECT_EQ(caixas(), caixasAntes);

  // One receivable taken out and the other received in full.
  recarregar();
  TnGerenciadorTitulosRecebFat(t).RemoverTitulo(titulo("AVULSO"));
  marcar("R1", "1000.00");
  t.ContasDestino().front()->SetValorConta(D("1000.00"));
  ASSERT_TRUE(t.Salvar()) << t.Mensagens().back().Mensagem.toStdString();
  EXPECT_EQ(linhas(recebidas), QStringList{QStringLiteral("R1|1|1000.00|4|%1").arg(codigo)});
  EXPECT_EQ(linhas("select NUMERODCTOCR, STATUSCR from CONTARECEBER order by 1"), (QStringList{"AVULSO|1", "R1|3"}));
  EXPECT_TRUE(divergencias().isEmpty());

  // More than is open is refused, nothing written.
  recarregar();
  marcar("AVULSO", "100.00");
  FConexao->ExecuteDirect(
      "insert into CONTARECEBIDA (CODIGOESCRIT, NUMERODCTOCR, SEQCR, DATARCTOCR, VALORRCTOCR, DESCONTORCTOCR,"
      " CODIGOUSUARIO, DATAHORALCTO, ORIGEMDADO) values (1, 'AVULSO', 1, ?, 40, 0, 1, current_timestamp, 2)",
      {dia});
  t.ContasDestino().front()->SetValorConta(D("1100.00"));
  EXPECT_FALSE(t.Salvar());
  EXPECT_EQ(t.Mensagens().back().Mensagem, kux::TKuxMensagens::ContaMaiorQueTitulo());
  FConexao->ExecuteDirect("delete from CONTARECEBIDA where ORIGEMDADO = 2");

  // Deleted: the receipts, their links and the transaction go; the receivable is open again.
  ASSERT_TRUE(t.Deletar()) << t.Mensagens().back().Mensagem.toStdString();
  EXPECT_TRUE(linhas("select * from CONTARECEBIDA").isEmpty());
  EXPECT_TRUE(linhas("select * from KUXACERTOCXFINCR").isEmpty());
  EXPECT_TRUE(linhas("select * from KUXACERTO").isEmpty());
  EXPECT_EQ(linhas("select NUMERODCTOCR, STATUSCR from CONTARECEBER order by 1"), (QStringList{"AVULSO|1", "R1|1"}));
  EXPECT_TRUE(saldos().isEmpty());

  // A change handed back: the receivable receives the rest, and a reload gives
  // the receipt back as typed.
  t.Clear();
  t.CodigoEscrit = 1;
  t.DataTransacao = dia;
  FConexao->ExecuteDirect("update CFGESCRITORIO set CODIGOSERVICOESCRITTROCO = 4");
  TnGerenciadorTitulosRecebFat g(t);
  auto u = std::make_shared<TConta>();
  u->Titulo = std::make_unique<kux::TTitulo>(titulo("AVULSO"));
  u->SetCodigoConta(10);
  u->ValorConta = D("110.00");
  u->ValorTroco = D("10.00");
  g.ContaUnificada = u;
  g.SetarTitulo();
  TConta& caixa = t.NovaContaDestino();
  caixa.SetCodigoConta(3);
  caixa.SetValorConta(D("100.00"));
  ASSERT_TRUE(t.Salvar()) << t.Mensagens().back().Mensagem.toStdString();
  EXPECT_EQ(linhas("select NUMERODCTOCR, VALORRCTOCR, VALORDEVOLVER from CONTARECEBIDA"),
            QStringList{"AVULSO|100.00|0.00"});
  EXPECT_EQ(linhas("select NUMERODCTOCR, STATUSCR from CONTARECEBER where NUMERODCTOCR = 'AVULSO'"),
            QStringList{"AVULSO|3"});
  const int outro = t.CodigoTransacao;
  t.Clear();
  t.CodigoEscrit = 1;
  t.CodigoTransacao = outro;
  ASSERT_TRUE(t.CarregarTransacao());
  ASSERT_EQ(t.ContasOrigem().size(), 1);
  const TConta& recarregada = *t.ContasOrigem().front();
  EXPECT_EQ(recarregada.ValorConta, D("100.00"));
  ASSERT_TRUE(recarregada.ContaUnificada);
  EXPECT_EQ(recarregada.ContaUnificada->ValorConta, D("110.00"));
  EXPECT_EQ(recarregada.ContaUnificada->ValorTroco, D("10.00"));
  ASSERT_TRUE(t.Salvar()) << t.Mensagens().back().Mensagem.toStdString();
  EXPECT_EQ(linhas("select NUMERODCTOCR, VALORRCTOCR, VALORDEVOLVER from CONTARECEBIDA"),
            QStringList{"AVULSO|100.00|0.00"});
  EXPECT_TRUE(divergencias().isEmpty());
  ASSERT_TRUE(t.Deletar()) << t.Mensagens().back().Mensagem.toStdString();
  EXPECT_TRUE(linhas("select * from KUXACERTOCXFINCR").isEmpty());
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
