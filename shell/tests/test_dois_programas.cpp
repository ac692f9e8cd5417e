// Two clerks running the same kind of work at once, each program a process of
// its own on one database (an embedded file, then a Firebird server of the
// test's own on loopback): billings of two months, billings of the same
// clients, returns of two banks (on two days, and both on one day into the
// same accounts), two client files, two receivables files, two collective
// receipts, two fiscal integrations. Both end well, or one waits and then
// ends well; no run is refused a key the other took; and the rows after both
// are the rows the two runs leave one after the other on a copy of the same
// database. A row another run holds is waited for within the bound, and then
// named.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QThread>
#include <gtest/gtest.h>

#include <thread>

#include "programa_sem_tela.h"
#include "servidor_firebird.h"

using platform::test::ProgramaSemTela;
using platform::test::Saida;

namespace {

QString Pos(QString linha, int de, const QString& v) { return linha.replace(de - 1, v.size(), v); }

// A CNAB 400 return that pays, in full on that day, every title the
// remittance sent: the number back where the bank's layout reads it.
QByteArray Retorno400(const QByteArray& remessa, const char* banco, int deNN, int ateNN, int nnRetorno, int pago,
                      const QList<QPair<int, QString>>& fixos, const QDate& dia) {
  QStringList l{Pos(Pos(QString(400, u' '), 1, "02RETORNO01COBRANCA"), 77, banco)};
  for (const QByteArray& r : remessa.split('\n')) {
    if (!r.startsWith('1')) continue;
    QString d = Pos(QString(400, u' '), 1, "1");
    for (const auto& [de, texto] : fixos) d = Pos(d, de, texto);
    d = Pos(d, nnRetorno, QString::fromLatin1(r.mid(deNN - 1, ateNN - deNN + 1)));
    d = Pos(Pos(d, 109, "06"), 111, dia.toString("ddMMyy"));
    d = Pos(d, 153, QString("25000").rightJustified(13, u'0'));
    l << Pos(d, pago, QString("25000").rightJustified(13, u'0'));
  }
  l << Pos(QString(400, u' '), 1, "9");
  QByteArray b;
  for (int i = 0; i < l.size(); ++i)
    b += Pos(l[i], 395, QString::number(i + 1).rightJustified(6, u'0')).toLatin1() + "\r\n";
  return b;
}

// A demo bank whose title a remittance sends and a return of ours pays.
struct BancoDemo {
  const char* nome;
  int conta, leiaute;
  const char* documento;
  int deNN, ateNN, nnRetorno, pago;
  QList<QPair<int, QString>> fixos;
  int diasAtras;  // the day it pays, before today
};

const BancoDemo kMercantil{"Mercantil", 31, 37, "389-1", 67, 76, 67, 254, {{18, "2020"}, {22, "1234567"}}, 0};
const BancoDemo kUnibanco{"Unibanco", 32, 11, "409-1", 63, 73, 63, 153, {}, 1};

// A month of some clients billed on a day of the demo's month (its
// quotations), the day the two of a pair share: the office issues no invoice
// before one it issued, and bills a client's contract once a month.
QStringList Faturar(const char* mes, int primeiraNota, const char* emissao, const char* clientes) {
  const QString de = QStringLiteral("01/%1").arg(mes);
  const QDate d = QDate::fromString(de, "dd/MM/yyyy");
  const QString ate = d.addMonths(1).addDays(-1).toString("dd/MM/yyyy");
  const QString base = QString::fromLatin1(emissao);
  return {"--run",
          "TZuliDPGerarNotaFiscal",
          "pCodigoEscrit=1",
          "pDataInicial=" + de,
          "pDataFinal=" + ate,
          "pDataBase=" + base,
          "pDataEmissao=" + base,
          "pSerie=A",
          QStringLiteral("pNumeroInicialNota=%1").arg(primeiraNota),
          "pFormaPgto=2",
          "pDesconsidDataVcto=0",
          QStringLiteral("pCliente=%1").arg(clientes),
          "--office",
          "1",
          "--period",
          "01/12/2026-31/12/2026"};
}

// A CNPJ of head office 0001 with its check digits, from eight digits.
QString Cnpj(int raiz) {
  QString n = QString::number(raiz).rightJustified(8, u'0') + "0001";
  for (const QList<int>& pesos :
       {QList<int>{5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2}, QList<int>{6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2}}) {
    int soma = 0;
    for (int i = 0; i < pesos.size(); ++i) soma += n.at(i).digitValue() * pesos.at(i);
    n += QString::number(soma % 11 < 2 ? 0 : 11 - soma % 11);
  }
  return n;
}

class DoisProgramas : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(FA.valido()) << FA.erro().toStdString();
    ASSERT_TRUE(FB.valido()) << FB.erro().toStdString();
    if (GetParam()) {
      if (!platform::test::ServidorTeste::Instalado())
        GTEST_SKIP() << "servidor Firebird não instalado (" << platform::test::kServidor << ")";
      const QString falha = FServidor.iniciar();
      ASSERT_TRUE(falha.isEmpty()) << "o servidor Firebird do teste não iniciou: " << falha.toStdString();
      for (ProgramaSemTela* p : {&FA, &FB}) {
        p->ambiente("ZULI_DB_USER", FServidor.usuario());
        p->ambiente("ZULI_DB_PASSWORD", FServidor.senha());
      }
      FUsuario = FServidor.usuario();
      FSenha = FServidor.senha();
    }
    FArquivo = FA.caminho("juntos.fdb");
    FArquivoSozinho = FA.caminho("sozinho.fdb");
    // A server's database is made only when asked.
    const Saida demo =
        FA.rodar(Banco(FArquivo), GetParam() ? QStringList{"--criar-banco", "--demo"} : QStringList{"--demo"});
    ASSERT_EQ(demo.rc, 0) << demo.texto();
    // The runs one after the other go on a copy of the same start.
    ASSERT_TRUE(QFile::copy(FArquivo, FArquivoSozinho));
  }

  QString Banco(const QString& arquivo) const {
    return GetParam() ? QStringLiteral("127.0.0.1/%1:%2").arg(FServidor.porta()).arg(arquivo) : arquivo;
  }

  // Both runs at once on one database, then the same runs one after the
  // other on its copy; both end well each time.
  void Juntos(const QStringList& a, const QStringList& b) {
    Saida sa, sb;
    std::thread outro([&] { sb = FB.rodar(Banco(FArquivo), b); });
    sa = FA.rodar(Banco(FArquivo), a);
    outro.join();
    EXPECT_EQ(sa.rc, 0) << a.join(' ').toStdString() << "\n" << sa.texto();
    EXPECT_EQ(sb.rc, 0) << b.join(' ').toStdString() << "\n" << sb.texto();
    for (const Saida* s : {&sa, &sb}) {
      EXPECT_FALSE(s->tudo().contains("Já existe")) << s->texto();
      EXPECT_FALSE(s->tudo().contains("deadlock")) << s->texto();
    }
    for (const QStringList* args : {&a, &b}) {
      const Saida s = FA.rodar(Banco(FArquivoSozinho), *args);
      EXPECT_EQ(s.rc, 0) << args->join(' ').toStdString() << "\n" << s.texto();
    }
  }

  // Firebird's own tool on the database, embedded through the engine the
  // programs share the file with.
  void Isql(QProcess& isql, const QString& arquivo) const {
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    QString dados = QSettings(FA.configuracao(), QSettings::IniFormat).value("dataFolder").toString();
    if (dados.isEmpty())
      dados = QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)).filePath("zuli");
    if (!GetParam() && QFileInfo::exists(QDir(dados).filePath("firebird/firebird.conf")))
      e.insert("FIREBIRD", QDir(dados).filePath("firebird"));
    isql.setProcessEnvironment(e);
    QStringList args{"-q", "-ch", "UTF8", "-user", FUsuario};
    if (!FSenha.isEmpty()) args << "-password" << FSenha;
    isql.start("isql-fb", args << Banco(arquivo));
  }

  // The rows of a query, by Firebird's own tool: the test keeps no attachment.
  QStringList Linhas(const QString& arquivo, const QString& sql) const {
    QProcess isql;
    Isql(isql, arquivo);
    if (!isql.waitForStarted(10000)) return {"isql-fb não iniciou"};
    isql.write(("set list off; set heading off; " + sql + ";\n").toUtf8());
    isql.closeWriteChannel();
    if (!isql.waitForFinished(60000)) isql.kill();
    QStringList linhas;
    for (const QString& l : QString::fromUtf8(isql.readAllStandardOutput()).split(u'\n')) {
      const QString t = l.simplified();
      if (!t.isEmpty()) linhas << t;
    }
    const QString erro = QString::fromUtf8(isql.readAllStandardError()).trimmed();
    if (!erro.isEmpty()) linhas << "erro: " + erro;
    return linhas;
  }

  // The same rows on the database of both at once as on the one of each alone.
  void MesmasLinhas(const QString& sql) {
    const QString juntos = Linhas(FArquivo, sql).join(u'\n');
    EXPECT_FALSE(juntos.isEmpty()) << sql.toStdString();
    EXPECT_EQ(juntos.toStdString(), Linhas(FArquivoSozinho, sql).join(u'\n').toStdString()) << sql.toStdString();
  }

  void Remeter(const BancoDemo& b, const QString& pasta) {
    QDir().mkpath(pasta);
    const Saida rem =
        FA.rodar(Banco(FArquivo),
                 {"--run", "TZuliDPGerarRemessa", "pCodigoEscrit=1", QStringLiteral("pContaCaixa=%1").arg(b.conta),
                  QStringLiteral("pLayout=%1").arg(b.leiaute), "pCaminhoArquivo=" + pasta + "/remessa.rem",
                  "pCaminhoPastaDestino=" + pasta, "pTipoCobranca=1", "pEmissaoBoleto=2",
                  QStringLiteral("pNumeroDctoInicial=%1").arg(b.documento),
                  QStringLiteral("pNumeroDctoFinal=%1").arg(b.documento), "--answer", "Não"});
    ASSERT_EQ(rem.rc, 0) << rem.texto();
    const QStringList arquivos = QDir(pasta).entryList(QDir::Files);
    ASSERT_EQ(arquivos.size(), 1) << rem.texto();
    QFile arquivo(QDir(pasta).filePath(arquivos.at(0)));
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
    QFile ret(pasta + "/retorno.ret");
    ASSERT_TRUE(ret.open(QIODevice::WriteOnly));
    ret.write(Retorno400(arquivo.readAll(), QByteArray(b.documento, 3).constData(), b.deNN, b.ateNN, b.nnRetorno,
                         b.pago, b.fixos, QDate::currentDate().addDays(-b.diasAtras)));
  }

  // Returns of two banks at once: each settles its title, with its own
  // transaction and cash codes, the second paying `diasAtras` days ago.
  void Retornos(int diasAtras) {
    const QString pastaM = FA.caminho("mercantil"), pastaU = FA.caminho("unibanco");
    BancoDemo unibanco = kUnibanco;
    unibanco.diasAtras = diasAtras;
    Remeter(kMercantil, pastaM);
    Remeter(unibanco, pastaU);
    ASSERT_FALSE(HasFatalFailure());
    // The remittances went to the copy too: the returns there find the same titles.
    ASSERT_TRUE(QFile::remove(FArquivoSozinho));
    ASSERT_TRUE(QFile::copy(FArquivo, FArquivoSozinho));
    const auto retorno = [](const BancoDemo& b, const QString& pasta) {
      return QStringList{"--run",
                         "TZuliDPGerarRetorno",
                         "pCodigoEscrit=1",
                         "pCaminhoArquivo=" + pasta + "/retorno.ret",
                         QStringLiteral("pLayout=%1").arg(b.leiaute),
                         "pTipoCobranca=1",
                         "--answer",
                         "Não"};
    };
    const QString antes = Linhas(FArquivo, "select coalesce(max(CODIGOACERTO), 0) from KUXACERTO").value(0);
    Juntos(retorno(kMercantil, pastaM), retorno(unibanco, pastaU));
    // On one day the two runs' transactions post to one account's day.
    const QStringList dias = Linhas(FArquivo,
                                    "select count(*) from (select C.CODIGOCONTA, C.DATACAIXA from KUXCAIXA C join"
                                    " KUXACERTOCX X on X.CODIGOESCRIT = C.CODIGOESCRIT and X.CODIGOCAIXA ="
                                    " C.CODIGOCAIXA where X.CODIGOACERTO > " +
                                        antes + " group by 1, 2 having count(distinct X.CODIGOACERTO) > 1)");
    EXPECT_EQ(dias != QStringList{"0"}, diasAtras == 0) << dias.join('\n').toStdString();
    MesmasLinhas("select NUMERODCTOCR, SEQCR, VALORRCTOCR from CONTARECEBIDA order by 1, 2");
    MesmasLinhas("select count(*), count(distinct CODIGOACERTO) from KUXACERTO");
    MesmasLinhas("select count(*), count(distinct CODIGOCAIXA) from KUXCAIXA");
    MesmasLinhas("select VALORACERTO from KUXACERTO order by 1");
    MesmasLinhas("select CODIGOCONTA, DATACAIXA, VALORDEB, VALORCRED from KUXCONTASALDO order by 1, 2");
    // Each day's balance is the sum of its entries, to the cent.
    EXPECT_EQ(Linhas(FArquivo,
                     "select count(*) from (select CODIGOESCRIT E, CODIGOCONTA C, DATACAIXA D,"
                     " sum(iif(TIPOMOVCAIXA = 1, VALORCAIXA, 0)) DEB, sum(iif(TIPOMOVCAIXA = -1, VALORCAIXA, 0)) CRED"
                     " from KUXCAIXA group by 1, 2, 3) A full outer join KUXCONTASALDO S on S.CODIGOESCRIT = A.E and"
                     " S.CODIGOCONTA = A.C and S.DATACAIXA = A.D where A.E is null or S.CODIGOESCRIT is null or"
                     " A.DEB <> S.VALORDEB or A.CRED <> S.VALORCRED"),
              QStringList{"0"});
  }

  // The collective receipt of the demo's December fees due in the range, on
  // one day and one cash account.
  static QStringList Receber(const char* de, const char* ate) {
    return {"--run",
            "TZuliDPRecebimentoColet",
            QStringLiteral("pDataInicialVcto=%1").arg(de),
            QStringLiteral("pDataFinalVcto=%1").arg(ate),
            "pCodigoEscrit=1",
            "pCodigoContaCaixa=1",
            "pCodigoCaixaPlano=10",
            "pRecebimento=20/12/2026"};
  }

  ProgramaSemTela FA{ZULI_EXE};
  ProgramaSemTela FB{ZULI_EXE};
  platform::test::ServidorTeste FServidor;
  QString FArquivo, FArquivoSozinho;
  QString FUsuario = "SYSDBA";
  QString FSenha;
};

// Two months billed at once, each for other clients, twice: both write the
// withheld-tax bases their invoices took into account.
TEST_P(DoisProgramas, FaturamentosDeDoisMeses) {
  Juntos(Faturar("11/2026", 101, "27/12/2026", "1;2"), Faturar("12/2026", 201, "27/12/2026", "3-9999"));
  Juntos(Faturar("10/2026", 301, "28/12/2026", "3-9999"), Faturar("09/2026", 401, "28/12/2026", "1;2"));
  MesmasLinhas("select SERIENS, NUMERONS, CODIGOCLIENTE from SERVICONOTA order by 1, 2");
  MesmasLinhas("select count(*), count(distinct ID) from SNBASEIMPDET");
  MesmasLinhas(
      "select SERIENS, NUMERONS, SERIENSDET, NUMERONSDET, TIPOIMPOSTO from SNBASEIMPDET order by 1, 2, 3, 4, 5");
  MesmasLinhas("select NUMERODCTOCR, SERIENS, NUMERONS, VALORCR from CONTARECEBER order by 1");
}

// Two billings of the same clients at once, of one competence, twice: the
// second waits for the first and then bills only what the first left, so no
// fixed or variable service is billed twice.
TEST_P(DoisProgramas, FaturamentosDosMesmosClientes) {
  Juntos(Faturar("12/2026", 501, "27/12/2026", "1-9999"), Faturar("12/2026", 601, "27/12/2026", "1-9999"));
  Juntos(Faturar("11/2026", 701, "28/12/2026", "1-9999"), Faturar("10/2026", 801, "28/12/2026", "2-9999"));
  MesmasLinhas(
      "select CODIGOESCRIT, CODIGOPESSOAFIN, CODIGOSERVICOESCRIT, COMPETENCIA from SERVICOFIXOFATURADO"
      " order by 1, 2, 3, 4");
  MesmasLinhas("select CODIGOCLIENTE, count(*), sum(VALORLIQUIDO) from SERVICONOTA group by 1 order by 1");
  MesmasLinhas(
      "select CODIGOSERVICOESCRIT, count(*), sum(VALORTOTALSERVNOTAITEM) from SERVICONOTAITEM group by 1 order by 1");
  MesmasLinhas("select count(*), sum(VALORCR) from CONTARECEBER");
  MesmasLinhas("select count(*), count(distinct ID) from SNBASEIMPDET");
}

// Returns of two banks at once, paying on different days, then on one day:
// then the day's balances of the accounts both post to are rows both add to.
TEST_P(DoisProgramas, RetornosDeDoisBancos) { Retornos(1); }
TEST_P(DoisProgramas, RetornosDeDoisBancosNoMesmoDia) { Retornos(0); }

// Two collective receipts at once, of the fees of either half of the month,
// on the same day and cash account.
TEST_P(DoisProgramas, RecebimentosColetivos) {
  Juntos(Receber("01/12/2026", "12/12/2026"), Receber("13/12/2026", "31/12/2026"));
  MesmasLinhas("select NUMERODCTOCR, SEQCR, DATARCTOCR, VALORRCTOCR from CONTARECEBIDA order by 1, 2");
  MesmasLinhas("select NUMERODCTOCR, STATUSCR from CONTARECEBER where NUMERODCTOCR starting 'D1226' order by 1");
}

// A fee another run holds (a tool's transaction that changed it and named
// itself as the program's runs do): the receipt waits the bound, then says
// who holds it and what to do, and writes nothing; once it is let go, the
// same receipt goes through.
TEST_P(DoisProgramas, RegistroPresoPorOutraExecucao) {
  // The holder is named from the engine's monitoring tables, which on an
  // embedded file do not always show another process's session.
  if (!GetParam()) GTEST_SKIP() << "o nome de quem segura o registro vem do servidor";
  const QString quem = "o processo de outro balcão";
  QProcess dono;
  Isql(dono, FArquivo);
  ASSERT_TRUE(dono.waitForStarted(10000));
  dono.write(("set transaction wait; update CONTARECEBER set VALORCR = VALORCR where CODIGOESCRIT = 1 and"
              " NUMERODCTOCR = 'D1226-1'; select rdb$set_context('USER_SESSION', 'ZULI_EXECUCAO', '" +
              quem + "') from rdb$database;\n")
                 .toUtf8());
  ASSERT_TRUE(dono.waitForBytesWritten(10000));
  const QString anunciado = "select count(*) from MON$CONTEXT_VARIABLES where MON$VARIABLE_VALUE = '" + quem + "'";
  bool preso = false;
  for (int i = 0; i < 600 && !preso; ++i) {
    preso = Linhas(FArquivo, anunciado) == QStringList{"1"};
    if (!preso) QThread::msleep(100);
  }
  if (!preso) {
    dono.kill();
    dono.waitForFinished(10000);
  }
  ASSERT_TRUE(preso) << Linhas(FArquivo, anunciado).join('\n').toStdString() << "\n"
                     << dono.readAllStandardOutput().toStdString() << dono.readAllStandardError().toStdString();

  FB.ambiente("ZULI_DB_ESPERA_TRAVA", "2");
  // Without the bound the run would wait for the holder until it is killed.
  const Saida esperou = FB.rodar(Banco(FArquivo), Receber("01/12/2026", "12/12/2026"), 120000);
  EXPECT_NE(esperou.rc, 0) << esperou.texto();
  EXPECT_TRUE(esperou.tudo().contains("está em uso por outra execução (" + quem)) << esperou.texto();
  EXPECT_TRUE(esperou.tudo().contains("espera de 2 s")) << esperou.texto();
  EXPECT_TRUE(esperou.tudo().contains("BancoEsperaTrava")) << esperou.texto();
  EXPECT_EQ(Linhas(FArquivo, "select count(*) from CONTARECEBIDA where NUMERODCTOCR = 'D1226-1'"), QStringList{"0"});

  dono.write("rollback;\n");
  dono.waitForBytesWritten(10000);
  dono.closeWriteChannel();
  EXPECT_TRUE(dono.waitForFinished(30000));
  const Saida depois = FB.rodar(Banco(FArquivo), Receber("01/12/2026", "12/12/2026"));
  EXPECT_EQ(depois.rc, 0) << depois.texto();
  EXPECT_EQ(Linhas(FArquivo, "select count(*) from CONTARECEBIDA where NUMERODCTOCR = 'D1226-1'"), QStringList{"1"});
}

// Two client files at once: every new client gets a person of its own.
TEST_P(DoisProgramas, ArquivosDeClientes) {
  const auto arquivo = [this](const char* nome, int primeiro) {
    const QString caminho = FA.caminho(nome);
    QFile f(caminho);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("CODIGOCLIENTE;RAZAOSOCIALCLIENTE;TIPOINSCR;INSCRFEDERAL\r\n");
    for (int i = 0; i < 20; ++i)
      f.write(
          QStringLiteral("%1;CLIENTE %1 LTDA;2;%2\r\n").arg(primeiro + i).arg(Cnpj(40000000 + primeiro + i)).toUtf8());
    return caminho;
  };
  const QString um = arquivo("clientes1.csv", 5000), dois = arquivo("clientes2.csv", 6000);
  Juntos({"--import", "THiroDMCliente", um}, {"--import", "THiroDMCliente", dois});
  MesmasLinhas("select count(*), count(distinct CODIGOPESSOA) from PESSOA");
  MesmasLinhas(
      "select C.CODIGOCLIENTE, P.NOMEPESSOA from CLIENTE C join PESSOAFINANCEIRO F on F.CODIGOPESSOAFIN ="
      " C.CODIGOCLIENTE join PESSOA P on P.CODIGOPESSOA = F.CODIGOPESSOA where C.CODIGOCLIENTE >= 5000 order by 1");
}

// Two periods integrated into the fiscal books at once: both write entries of
// the office's company, each under keys of its own.
TEST_P(DoisProgramas, IntegracoesFiscaisDeDoisMeses) {
  const auto integrar = [](const char* de, const char* ate) {
    return QStringList{"--run",
                       "TZuliDPExportFinFiscal",
                       "pCodigoEscrit=1",
                       QStringLiteral("pDataInicial=%1").arg(de),
                       QStringLiteral("pDataFinal=%1").arg(ate),
                       "pMovimento=1;2",
                       "GerarItensNota=1",
                       "pDetalharPisCofins=1",
                       "pCSTISS=1",
                       "pNaturezaAVista=9002001",
                       "pNaturezaAPrazo=9002002",
                       "pTipo=2",
                       "pSomenteRetencao=0"};
  };
  Juntos(integrar("01/01/2024", "31/01/2024"), integrar("01/02/2024", "29/02/2024"));
  Juntos(integrar("01/02/2024", "29/02/2024"), integrar("01/01/2024", "31/01/2024"));
  MesmasLinhas("select count(*), count(distinct CHAVELCTOFISSAI) from LCTOFISSAI");
  MesmasLinhas("select CHAVEORIGEM, NUMERONF, VALORCONTABIL from LCTOFISSAI order by 1");
  MesmasLinhas("select CODIGOEMPRESA, CHAVEORIGEM, VALORCONTABIL from LCTOFISENT order by 1, 2");
  MesmasLinhas(
      "select s.CHAVEORIGEM, c.CODIGOCFOP, c.VALORCONTABILIMPOSTO from LCTOFISSAICFOP c join LCTOFISSAI s on"
      " s.CODIGOEMPRESA = c.CODIGOEMPRESA and s.CHAVELCTOFISSAI = c.CHAVELCTOFISSAI order by 1");
}

INSTANTIATE_TEST_SUITE_P(Bancos, DoisProgramas, ::testing::Values(false, true),
                         [](const auto& info) { return std::string(info.param ? "Servidor" : "Embutido"); });

}  // namespace
