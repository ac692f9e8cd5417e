// A clerk's month on the desktop, offscreen, over a fresh demo database and
// the program's own libraries: each step through the real forms by keyboard,
// each step's rows read back from the database.
#include "telas_fixture.h"

#include <platform/gui/TnCampoControle.h>
#include <platform/db.h>

#include <QComboBox>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

namespace {

class Mes : public Telas {
 protected:
  void SetUp() override {
    Abrir(7);
    FFechador.stop();
    const QDate hoje = QDate::currentDate();
    FInicio = QDate(hoje.year(), hoje.month(), 1);
    TnDMSelecao& selecao = TnSelecao::GetInstance(7);
    selecao.nSelecao.setValue("CodigoEscrit", 1);
    selecao.nSelecao.setValue("DataMovFin_MAIORIGUAL", FInicio);
    selecao.nSelecao.setValue("DataMovFin_MENORIGUAL", FInicio.addMonths(1).addDays(-1));
    selecao.DepoisConfirmacao(nullptr);
    nDMDBXDataModel().set("gCodigoEscrit", "1");
  }
  void TearDown() override {
    nDMDBXDataModel().set("gCodigoEscrit", "");
    TnSelecao::reset();
    Telas::TearDown();
  }

  static QStringList Linhas(const QString& sql, const QVariantList& binds = {}) {
    QStringList out;
    QSqlQuery q = nDMConexao().ExecuteQuery(sql, binds);
    while (q.next()) {
      QStringList l;
      for (int i = 0; i < q.record().count(); ++i) l << (q.isNull(i) ? "null" : q.value(i).toString().trimmed());
      out << l.join('|');
    }
    return out;
  }

  // The form of a menu entry, as the menu opens it.
  std::unique_ptr<QDialog> Entrada(const QString& classe) {
    MenuModel menu;
    menu.build({7});
    Action* acao = menu.find(QStringLiteral("act") + classe);
    EXPECT_NE(acao, nullptr) << classe.toStdString();
    std::unique_ptr<QDialog> form(TnDesktopUi::CriarFormDono(CriarDMNovo(classe, acao), nullptr));
    form->resize(1366, 768);
    form->show();
    Ativar(*form);
    return form;
  }
  static void Ativar(QWidget& w) {
    w.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
  }
  // A key as the clerk presses it in the active window.
  static void Tecla(QWidget& janela, int tecla, Qt::KeyboardModifiers mod = Qt::NoModifier) {
    QWidget* alvo = QApplication::focusWidget() ? QApplication::focusWidget() : &janela;
    QTest::keyClick(alvo, static_cast<Qt::Key>(tecla), mod);
    QApplication::processEvents();
  }
  // Into a field: its control takes the focus, the text is typed (a list's
  // entry chosen by the arrows) and Tab leaves it.
  static void Digitar(TnFrmCadastro& f, const char* campo, const QString& texto) {
    TnCampoControle* c = f.controle(QString::fromLatin1(campo));
    ASSERT_NE(c, nullptr) << campo;
    QWidget* foco = c->foco();
    foco->setFocus();
    if (auto* combo = qobject_cast<QComboBox*>(foco)) {
      const int i = combo->findText(texto);
      ASSERT_GE(i, 0) << campo << " " << texto.toStdString();
      QTest::keyClick(combo, Qt::Key_Home);
      for (int k = 0; k < i; ++k) QTest::keyClick(combo, Qt::Key_Down);
    } else if (auto* linha = qobject_cast<QLineEdit*>(foco)) {
      linha->selectAll();
      QTest::keyClicks(linha, texto);
    } else {
      QTest::keyClicks(foco, texto);
    }
    QTest::keyClick(foco, Qt::Key_Tab);
    QApplication::processEvents();
  }
  static TnFrmCadastro* Detalhe(TnFrmCadastro& f, const QString& aba) {
    QTabWidget* abas = f.pgcDetalhes();
    for (int i = 0; abas && i < abas->count(); ++i)
      if (abas->tabText(i) == aba) {
        abas->setCurrentIndex(i);
        return qobject_cast<TnFrmCadastro*>(abas->widget(i));
      }
    return nullptr;
  }
  // Insert, then Ctrl+S, in the form that has the focus.
  static void Incluir(TnFrmCadastro& f) {
    f.acao("actIncluir")->trigger();
    QApplication::processEvents();
  }
  static void Gravar(QWidget& janela) { Tecla(janela, Qt::Key_S, Qt::ControlModifier); }

  QDate FInicio;
};

TEST_F(Mes, ANewClientIsBilledWithTheDemosClientsAndItsReceivableCarriesItsRevenuePlan) {
  const QString dia = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));

  // 1. The client, in the suite's clients register, with its billing address.
  {
    auto janela = Entrada(QStringLiteral("THiroDMCliente"));
    auto* f = qobject_cast<TnFrmCadastro*>(janela.get());
    ASSERT_NE(f, nullptr);
    Incluir(*f);
    Digitar(*f, "RAZAOSOCIALCLIENTE", QStringLiteral("NOVO CLIENTE DO MES LTDA"));
    Digitar(*f, "INSCRFEDERAL", QStringLiteral("11.222.333/0001-81"));
    Digitar(*f, "SIGLAESTADO", QStringLiteral("SC"));
    Gravar(*f);
    ASSERT_EQ(f->dm().nClientDataSet.state(), DataSetState::Browse) << DialogosGravados::textos.join("|").toStdString();
    Fotografar(*f, QStringLiteral("mes_1_cliente.png"));
  }
  const QStringList cliente =
      Linhas("select CODIGOCLIENTE from CLIENTE where RAZAOSOCIALCLIENTE = 'NOVO CLIENTE DO MES LTDA'");
  ASSERT_EQ(cliente.size(), 1);
  const int codigo = cliente.front().toInt();
  // Its own finance person, with the person of the fiscal records behind it.
  EXPECT_EQ(Linhas("select f.NOME, f.INSCFEDERAL, p.NOMEPESSOA from PESSOAFINANCEIRO f join PESSOA p on"
                   " p.CODIGOPESSOA = f.CODIGOPESSOA where f.CODIGOPESSOAFIN = ?",
                   {codigo}),
            QStringList{"NOVO CLIENTE DO MES LTDA|11.222.333/0001-81|NOVO CLIENTE DO MES LTDA"});
  EXPECT_GT(codigo, Linhas("select max(CODIGOPESSOAFIN) from PESSOAFINANCEIRO where CODIGOPESSOAFIN <> ?", {codigo})
                        .value(0)
                        .toInt());
  {
    auto janela = Entrada(QStringLiteral("THiroDMCliente"));
    auto* f = qobject_cast<TnFrmCadastro*>(janela.get());
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(f->dm().nClientDataSet.Locate("CODIGOCLIENTE", {codigo}, 0));
    TnFrmCadastro* cobranca = Detalhe(*f, QStringLiteral("Endereço de Cobrança"));
    ASSERT_NE(cobranca, nullptr);
    Incluir(*cobranca);
    Digitar(*cobranca, "LOGRADCOBRANCA", QStringLiteral("Rua"));
    Digitar(*cobranca, "ENDERECOCOBRANCA", QStringLiteral("Rua das Flores"));
    Digitar(*cobranca, "NUMENDERCOBRANCA", QStringLiteral("120"));
    Digitar(*cobranca, "BAIRROENDERCOBRANCA", QStringLiteral("Centro"));
    Digitar(*cobranca, "CEPENDERCOBRANCA", QStringLiteral("88010-000"));
    Digitar(*cobranca, "CODIGOMUNIC",
            Linhas("select CODIGOMUNICIPIO from MUNICIPIO where SIGLAESTADO = 'SC' and NOMEMUNIC = 'FLORIANOPOLIS'")
                .value(0));
    // The detail's own Gravar: Ctrl+S in a detail page is the master's too.
    cobranca->acao("actGravar")->trigger();
    QApplication::processEvents();
    Fotografar(*f, QStringLiteral("mes_1_cobranca.png"));
  }
  EXPECT_EQ(Linhas("select ENDERECOCOBRANCA, NUMENDERCOBRANCA, BAIRROENDERCOBRANCA from CLIENTECOBRANCA"
                   " where CODIGOCLIENTE = ?",
                   {codigo}),
            QStringList{"Rua das Flores|120|Centro"})
      << DialogosGravados::textos.join("|").toStdString();

  // 2. Its contract with office 1.
  {
    auto janela = Entrada(QStringLiteral("TZuliDMServicoContrato"));
    auto* f = qobject_cast<TnFrmCadastro*>(janela.get());
    ASSERT_NE(f, nullptr);
    Incluir(*f);
    Digitar(*f, "CODIGOESCRIT", QStringLiteral("1"));
    Digitar(*f, "CODIGOCLIENTE", QString::number(codigo));
    for (const char* flag : {"IRRF", "PIS", "COFINS", "CSLL", "INSS", "HONORARIOBALANCO"})
      Digitar(*f, flag, QStringLiteral("Não"));
    Digitar(*f, "CODIGOCAIXACONTA", Linhas("select min(CODIGOCAIXACONTA) from CAIXACONTA").value(0));
    Digitar(*f, "DIAVCTO", QStringLiteral("10"));
    Digitar(*f, "VENCIMENTOFIXOVAR", QStringLiteral("Dia fixo no mês seguinte"));
    Digitar(*f, "VCTOSABDOMFER", QStringLiteral("Prorroga"));
    Gravar(*f);
    Fotografar(*f, QStringLiteral("mes_2_contrato.png"));
  }
  EXPECT_EQ(Linhas("select IRRF, DIAVCTO, VENCIMENTOFIXOVAR from SERVICOCONTRATO where CODIGOESCRIT = 1 and"
                   " CODIGOCLIENTE = ?",
                   {codigo}),
            QStringList{"0|10|2"})
      << DialogosGravados::textos.join("|").toStdString();

  // 3. Its fixed service: the accounting fee from the start of the month.
  {
    auto janela = Entrada(QStringLiteral("TZuliDMServicoFixo"));
    auto* f = qobject_cast<TnFrmCadastro*>(janela.get());
    ASSERT_NE(f, nullptr);
    Incluir(*f);
    Digitar(*f, "CODIGOESCRIT", QStringLiteral("1"));
    Digitar(*f, "CODIGOCLIENTE", QString::number(codigo));
    Digitar(*f, "CODIGOSERVICOESCRIT", QStringLiteral("1"));
    Digitar(*f, "COMPETINICIALVALID", FInicio.toString(QStringLiteral("dd/MM/yyyy")));
    Digitar(*f, "VALORSERVICOFIXO", QStringLiteral("700,00"));
    Digitar(*f, "TEMPOREAJUSTE", QStringLiteral("12"));
    Gravar(*f);
    Fotografar(*f, QStringLiteral("mes_3_servico_fixo.png"));
  }
  EXPECT_EQ(Linhas("select CODIGOSERVICOESCRIT, COMPETINICIALVALID, VALORSERVICOFIXO from SERVICOFIXO"
                   " where CODIGOESCRIT = 1 and CODIGOCLIENTE = ?",
                   {codigo}),
            (QStringList{QStringLiteral("1|%1|700.000000").arg(FInicio.toString(Qt::ISODate))}))
      << DialogosGravados::textos.join("|").toStdString();

  // 4. The billing run from its form, on credit, with the demo's clients.
  const int clientesDemo = Linhas("select count(distinct CODIGOCLIENTE) from SERVICOFIXO where CODIGOESCRIT = 1"
                                  " and CODIGOCLIENTE <> ?",
                                  {codigo})
                               .value(0)
                               .toInt();
  {
    MenuModel menu;
    menu.build({7});
    Action* acao = menu.find(QStringLiteral("actTZuliDPGerarNotaFiscal"));
    ASSERT_NE(acao, nullptr);
    DMPtr<> dm = CriarDMNovo(acao->className(), acao);
    auto* dp = dynamic_cast<TnDMPowerParam*>(dm.get());
    ASSERT_NE(dp, nullptr);
    std::unique_ptr<QDialog> form(TnDesktopUi::CriarFormDono(std::move(dm), nullptr));
    form->show();
    Ativar(*form);
    const auto digitar = [&form](const char* alias, const QString& texto) {
      auto* frm = qobject_cast<TnFrmPowerParam*>(form.get());
      TnParamControle* c = frm ? frm->EdFindFieldControl(QString::fromLatin1(alias)) : nullptr;
      ASSERT_NE(c, nullptr) << alias;
      c->foco()->setFocus();
      if (auto* combo = qobject_cast<QComboBox*>(c->foco())) {
        const int i = combo->findText(texto);
        ASSERT_GE(i, 0) << alias;
        QTest::keyClick(combo, Qt::Key_Home);
        for (int k = 0; k < i; ++k) QTest::keyClick(combo, Qt::Key_Down);
      } else if (auto* linha = qobject_cast<QLineEdit*>(c->foco())) {
        linha->selectAll();
        QTest::keyClicks(linha, texto);
      }
      QTest::keyClick(c->foco(), Qt::Key_Tab);
    };
    digitar("pDataInicial", FInicio.toString(QStringLiteral("dd/MM/yyyy")));
    digitar("pDataBase", dia);
    digitar("pDataEmissao", dia);
    digitar("pSerie", QStringLiteral("A"));
    digitar("pFormaPgto", QStringLiteral("A Prazo"));
    digitar("pDesconsidDataVcto", QStringLiteral("Não"));
    Fotografar(*form, QStringLiteral("mes_4_faturamento.png"));
    // The report list that ends the run: the invoices' report is not asked for here.
    QStringList janelas;
    QTimer modal;
    QObject::connect(&modal, &QTimer::timeout, [&] {
      if (QWidget* w = QApplication::activeModalWidget()) {
        janelas << w->windowTitle();
        w->close();
      }
    });
    modal.start(20);
    qobject_cast<TnFrmPowerParam*>(form.get())->btnExecutar()->click();
    QApplication::processEvents();
    modal.stop();
    Fotografar(*form, QStringLiteral("mes_4_faturamento_depois.png"));
    EXPECT_FALSE(dp->TemMsgErro()) << dp->TextoMensagens().toStdString();
  }
  // Every client with a fixed service of the month is billed, the new one too.
  const QStringList notas = Linhas(
      "select n.CODIGOCLIENTE, n.VALORBRUTO, r.VALORCR, r.STATUSCR, r.CODIGOCAIXAPLANO from SERVICONOTA n"
      " join CONTARECEBER r on r.CODIGOESCRIT = n.CODIGOESCRIT and r.SERIENS = n.SERIENS and r.NUMERONS = n.NUMERONS"
      " where n.CODIGOESCRIT = 1 and n.SERIENS = 'A' and n.DATAEMISSAONS = ? order by n.NUMERONS",
      {QDate::currentDate()});
  EXPECT_EQ(notas.size(), clientesDemo + 1) << notas.join("\n").toStdString();
  EXPECT_TRUE(notas.filter(QRegularExpression(QStringLiteral("^%1\\|700\\.00\\|[0-9.]+\\|1\\|10$").arg(codigo)))
                  .size() == 1)
      << notas.join("\n").toStdString();
  // The receivables carry the revenue plan their receipt is taken to cash by.
  for (const QString& n : notas) EXPECT_TRUE(n.endsWith("|10")) << n.toStdString();
}

}  // namespace
