// The README's commands, read from the Markdown and run as written, in order,
// on a fresh demo made on three different days: each one's exit status, a
// line it must print and, where it writes, a row or a file it must leave.
// The program lives on the day the test library beside it names. Once more
// with the database on a Firebird server of the test's own on loopback, set
// up as the package sets up its own and then by the README's administrator
// steps, on which the program creates the database through the server.
#include <QDate>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

#include "programa_sem_tela.h"
#include "servidor_firebird.h"

using platform::test::ProgramaSemTela;
using platform::test::Saida;

namespace {

// One line of a code block, its continuations joined.
struct Comando {
  QString texto;
  int linhaMd = 0;
};

// The indented code blocks of the Markdown, but the build scripts' (a test
// cannot run the test command inside itself).
QList<Comando> ComandosDoReadme(const QString& md) {
  QList<Comando> comandos;
  const QStringList linhas = md.split(u'\n');
  QString atual;
  int inicio = 0;
  for (int i = 0; i < linhas.size(); ++i) {
    const QString& l = linhas[i];
    if (!l.startsWith(QLatin1String("    ")) || l.trimmed().isEmpty()) continue;
    QString t = l.trimmed();
    if (atual.isEmpty()) inicio = i + 1;
    if (t.endsWith(u'\\')) {
      atual += t.chopped(1).trimmed() + u' ';
      continue;
    }
    atual += t;
    if (!atual.startsWith(QLatin1String("scripts/"))) comandos.push_back({atual, inicio});
    atual.clear();
  }
  return comandos;
}

// The server administrator's steps (on the server machine, with sudo) and
// the statements typed at the isql they start: run on the test's own server,
// not by the tour.
QList<bool> PassosDeAdministracao(const QList<Comando>& comandos) {
  QList<bool> administracao;
  bool noIsql = false;
  for (const Comando& c : comandos) {
    if (c.texto.startsWith(QLatin1String("sudo "))) {
      noIsql = c.texto.contains(QLatin1String("isql-fb"));
      administracao << true;
    } else {
      administracao << noIsql;
    }
  }
  return administracao;
}

// Words as the shell splits them: blanks apart, double or single quotes kept together.
QStringList Palavras(const QString& linha) {
  QStringList palavras;
  QString p;
  bool tem = false;
  QChar aspas;
  for (const QChar c : linha) {
    if (!aspas.isNull()) {
      if (c == aspas)
        aspas = QChar();
      else
        p += c;
    } else if (c == u'"' || c == u'\'') {
      aspas = c;
      tem = true;
    } else if (c.isSpace()) {
      if (tem || !p.isEmpty()) palavras << p;
      p.clear();
      tem = false;
    } else {
      p += c;
    }
  }
  if (tem || !p.isEmpty()) palavras << p;
  return palavras;
}

// What each command must do: a text it prints and, when it writes, a count
// Firebird's own tool reads back from the database, or a file.
struct Esperado {
  QString texto;
  QString contagem;  // a "select count(*) ..." that must answer `linhas`
  int linhas = 0;
  QString arquivo;
};

const QMap<QString, Esperado>& Verificacoes() {
  static const QMap<QString, Esperado> v{
      {"--demo",
       {"Título do Itaú e o retorno que o paga: ",
        "select count(*) from COTACAO where CODIGOMOEDA = 2 and DATACOTACAO between '2026-12-01' and '2026-12-31'", 31,
        "zuli/temp/retorno-demo/itau.ret"}},
      {"TZuliDPGerarNotaFiscal",
       {"Foram geradas 5 nota(s)", "select count(*) from SERVICONOTA where CODIGOESCRIT = 1 and SERIENS = 'A'", 5,
        "Nota Fiscal de Serviço - Escritório 1 - 2026-12.pdf"}},
      {"TZuliDPGerarBoletoGrafico",
       {"Boletos gravados em",
        "select count(*) from CONTARECEBER where SERIENS = 'A' and CODIGOCAIXACONTA = 4 and CODIGOBARRA is not null", 5,
        "Boleto Bancário Gráfico.pdf"}},
      {"TZuliDPGerarArqRPSBase", {"Lote RPS gerado e assinado sem envio à prefeitura", {}, 0, {}}},
      {"TZuliDPGerarRemessa", {"Concluído!", {}, 0, "itau.rem"}},
      {"TZuliDPGerarRetorno",
       {"Concluído!", "select count(*) from CONTARECEBIDA where CODIGOESCRIT = 1 and NUMERODCTOCR = '341-1'", 1,
        "Retorno Bancário.pdf"}},
      {"TZuliDPGerarReciboDuplicata", {"Recibo Gráfico.pdf", {}, 0, "Recibo Gráfico.pdf"}},
      {"TZuliDPGerarContabilizacao",
       {"lançamentos gravados", "select sign(count(*)) from LCTOCTB where CODIGOESCRIT = 1", 1, {}}},
      {"TnKuxDMKUXContaPagarCab",
       {"1 registro(s) gravado(s), 0 recusado(s).",
        "select count(*) from KUXCONTAPAGARBAIXA where DATALANCAMENTOBAIXA = '2026-12-28' and VALORBAIXA = 230",
        1,
        {}}},
      // The cash's December holds one 230,00, that payment, on every day the demo is made.
      {"TnKuxDPConsultaConta",
       {"Razão de Contas Contábeis.pdf",
        "select count(*) from KUXCAIXA where CODIGOESCRIT = 1 and CODIGOCONTA = 3 and DATACAIXA between '2026-12-01' "
        "and '2026-12-31' and VALORCAIXA = 230",
        1, "Razão de Contas Contábeis.pdf"}},
      {"printf", {{}, {}, 0, "pagar.csv"}},
  };
  return v;
}

// The class a command runs, imports or exports, or its option or program.
QString Chave(const QStringList& args) {
  for (int i = 0; i < args.size(); ++i) {
    if (args[i] == QLatin1String("--demo")) return args[i];
    if ((args[i] == QLatin1String("--run") || args[i] == QLatin1String("--import") ||
         args[i] == QLatin1String("--export")) &&
        i + 1 < args.size())
      return args[i + 1];
  }
  return args.value(0);
}

struct Modo {
  const char* dia;  // empty: today
  bool servidor;
};

class Roteiro : public ::testing::TestWithParam<Modo> {
 protected:
  // Counted by Firebird's own tool: this process keeps no attachment of its own.
  qint64 Contar(const QString& banco, const QString& sql) {
    QProcess isql;
    QStringList args{"-q", "-user", FUsuario};
    if (!FSenha.isEmpty()) args << "-password" << FSenha;
    isql.start("isql-fb", args << banco);
    if (!isql.waitForStarted(10000)) return -1;
    isql.write(("select 'N=' || (" + sql + ") from RDB$DATABASE;\n").toUtf8());
    isql.closeWriteChannel();
    isql.waitForFinished(60000);
    const QString saida = QString::fromUtf8(isql.readAllStandardOutput());
    const int i = saida.indexOf("N=");
    return i < 0 ? -1 : saida.mid(i + 2).section(QRegularExpression("\\s"), 0, 0).toLongLong();
  }
  QString FUsuario = "SYSDBA";
  QString FSenha;
};

TEST_P(Roteiro, CadaComandoDoReadmeFazOQueOTextoDiz) {
  QFile md(README_MD);
  ASSERT_TRUE(md.open(QIODevice::ReadOnly));
  const QList<Comando> comandos = ComandosDoReadme(QString::fromUtf8(md.readAll()));
  ASSERT_GE(comandos.size(), 12);

  ProgramaSemTela programa(ZULI_EXE, LIBS_DIR, {{RELOGIO_TESTE_LIB, "libRelogioTeste.so"}});
  ASSERT_TRUE(programa.valido()) << programa.erro().toStdString();
  // The tour's demo is a user's first, on the day the program lives in.
  programa.semDemoPreparada();
  const QString pasta = programa.caminho({});
  programa.pastaDeTrabalho(pasta);
  if (*GetParam().dia) programa.ambiente("ZULI_TESTE_DIA", GetParam().dia);
  // The default database of XDG_DATA_HOME, named as the program names it.
  ASSERT_TRUE(QDir(pasta).mkpath("zuli"));
  QString banco = "zuli/zuli.fdb";
  QString arquivoBanco = QDir(pasta).filePath(banco);
  const QList<bool> administracao = PassosDeAdministracao(comandos);
  ASSERT_TRUE(administracao.contains(true)) << "o README não traz os passos do administrador do servidor";
  platform::test::ServidorTeste servidor;
  if (GetParam().servidor) {
    if (!platform::test::ServidorTeste::Instalado())
      GTEST_SKIP() << "servidor Firebird não instalado (" << platform::test::kServidor << ")";
    // A fresh server of the package, running as it leaves it; then the
    // administrator's steps as the README writes them.
    QString falha = servidor.prepararComoOPacote();
    ASSERT_TRUE(falha.isEmpty()) << "o servidor Firebird do teste não foi preparado: " << falha.toStdString();
    falha = servidor.ligar();
    ASSERT_TRUE(falha.isEmpty()) << "o servidor Firebird do teste não iniciou: " << falha.toStdString();
    const QString remoto = QString("127.0.0.1/%1:security.db").arg(servidor.porta());
    QString saida;
    EXPECT_FALSE(
        servidor.isql({"-q", "-user", "SYSDBA", "-password", servidor.senhaSysdba(), remoto}, "commit;\n", &saida)
            .isEmpty());
    EXPECT_TRUE(saida.contains("no permission for remote access")) << saida.toStdString();
    QStringList isqlArgs;
    QString isqlEntrada;
    QString usuario, senha;
    static const QRegularExpression criarUsuario("^create user (\\S+) password '([^']+)'");
    for (int i = 0; i < comandos.size(); ++i) {
      if (!administracao[i]) continue;
      const Comando& c = comandos[i];
      SCOPED_TRACE(QString("README.md:%1: %2").arg(c.linhaMd).arg(c.texto).toStdString());
      const QStringList palavras = Palavras(c.texto);
      if (!c.texto.startsWith(QLatin1String("sudo "))) {
        isqlEntrada += c.texto + u'\n';
        if (const auto m = criarUsuario.match(c.texto); m.hasMatch()) {
          usuario = m.captured(1);
          senha = m.captured(2);
        }
        continue;
      }
      if (!isqlArgs.isEmpty()) {
        falha = servidor.isql(isqlArgs, isqlEntrada);
        ASSERT_TRUE(falha.isEmpty()) << falha.toStdString();
        isqlArgs.clear();
      }
      if (palavras.value(1) == QLatin1String("sed")) {
        // The package's own file, edited as written, opens the server to
        // the network; the test's server stays on loopback (its teste.conf).
        ASSERT_EQ(palavras.size(), 5);
        ASSERT_EQ(palavras[4], QLatin1String(platform::test::kConfPacote));
        const QString conf = QDir(servidor.pasta()).filePath("firebird.conf");
        QProcess sed;
        sed.start("sed", {palavras[2], palavras[3], conf});
        ASSERT_TRUE(sed.waitForFinished(10000));
        ASSERT_EQ(sed.exitCode(), 0) << sed.readAllStandardError().toStdString();
        QFile editado(conf);
        ASSERT_TRUE(editado.open(QIODevice::ReadOnly));
        EXPECT_FALSE(QString::fromUtf8(editado.readAll())
                         .contains(QRegularExpression("^\\s*RemoteBindAddress", QRegularExpression::MultilineOption)));
      } else if (c.texto == QLatin1String("sudo systemctl stop firebird3.0")) {
        servidor.parar();
      } else if (c.texto == QLatin1String("sudo systemctl start firebird3.0")) {
        falha = servidor.ligar();
        ASSERT_TRUE(falha.isEmpty()) << "o servidor Firebird do teste não iniciou: " << falha.toStdString();
      } else if (palavras.mid(0, 4) == QStringList{"sudo", "-u", "firebird", "isql-fb"}) {
        isqlArgs = palavras.mid(4);
        isqlEntrada.clear();
      } else {
        FAIL() << "passo do administrador sem equivalente no teste";
      }
    }
    ASSERT_TRUE(isqlArgs.isEmpty()) << "o isql do administrador não foi seguido de outro passo";
    ASSERT_FALSE(usuario.isEmpty()) << "o README não cria o usuário do escritório";
    servidor.usar(usuario, senha);
    // A file the server makes: the program creates it through the server.
    banco = arquivoBanco = QString("127.0.0.1/%1:%2").arg(servidor.porta()).arg(QDir(pasta).filePath("zuli/zuli.fdb"));
    programa.ambiente("ZULI_DB_USER", servidor.usuario());
    programa.ambiente("ZULI_DB_PASSWORD", servidor.senha());
    FUsuario = servidor.usuario();
    FSenha = servidor.senha();
  }
  QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();

  QSet<QString> vistas;
  bool criado = false;
  for (int i = 0; i < comandos.size(); ++i) {
    if (administracao[i]) continue;
    const Comando& c = comandos[i];
    SCOPED_TRACE(QString("README.md:%1: %2").arg(c.linhaMd).arg(c.texto).toStdString());
    const QStringList palavras = Palavras(c.texto);
    ASSERT_FALSE(palavras.isEmpty());
    if (palavras[0] == QLatin1String("export")) {
      // The settings the harness gives every run: the same folder's.
      for (const QString& atribuicao : palavras.mid(1)) {
        const QString nome = atribuicao.section(u'=', 0, 0);
        QString valor = atribuicao.section(u'=', 1);
        valor.replace("$PWD", QDir(pasta).absolutePath());
        if (nome == QLatin1String("PATH")) {
          EXPECT_TRUE(valor.startsWith(QDir(pasta).absolutePath() + "/../build/bin:")) << valor.toStdString();
          continue;  // the program the harness copied beside its test library
        }
        if (nome == QLatin1String("ZULI_SETTINGS"))
          EXPECT_EQ(QDir::cleanPath(valor), QDir::cleanPath(programa.configuracao()));
        programa.ambiente(nome, valor);
        ambiente.insert(nome, valor);
      }
      continue;
    }
    const QString chave = Chave(palavras);
    const auto v = Verificacoes().find(chave);
    ASSERT_NE(v, Verificacoes().end()) << "comando sem verificação no teste: " << chave.toStdString();
    vistas.insert(chave);
    Saida s;
    if (palavras[0] == QLatin1String("Zuli")) {
      // The server's new database is made when asked, by the first run (README's server route).
      const QStringList criar = GetParam().servidor && !criado ? QStringList{"--criar-banco"} : QStringList{};
      criado = true;
      s = programa.rodar(banco, criar + palavras.mid(1));
    } else {
      QProcess sh;
      sh.setProcessEnvironment(ambiente);
      sh.setWorkingDirectory(pasta);
      sh.start("/bin/sh", {"-c", c.texto});
      ASSERT_TRUE(sh.waitForFinished(30000));
      s = {sh.exitCode(), QString::fromUtf8(sh.readAllStandardOutput()), QString::fromUtf8(sh.readAllStandardError())};
    }
    ASSERT_EQ(s.rc, 0) << s.texto();
    EXPECT_TRUE(s.tudo().contains(v->texto)) << s.texto();
    if (!v->arquivo.isEmpty()) EXPECT_TRUE(QFile::exists(QDir(pasta).filePath(v->arquivo))) << v->arquivo.toStdString();
    if (!v->contagem.isEmpty()) EXPECT_EQ(Contar(arquivoBanco, v->contagem), v->linhas) << v->contagem.toStdString();
  }
  // Every documented step of the month is in the README.
  for (auto it = Verificacoes().begin(); it != Verificacoes().end(); ++it)
    EXPECT_TRUE(vistas.contains(it.key())) << "comando ausente do README: " << it.key().toStdString();
  if (*GetParam().dia || GetParam().servidor) return;

  // The next month as an office runs it: January billed, then the README's
  // boleto and remittance command lines as they stand; the bank's return of
  // both months' titles, built from the two remittances' details, settles
  // each once, and no number stands twice on the account.
  const auto comandoDe = [&comandos](const char* chave) {
    for (const Comando& c : comandos)
      if (Chave(Palavras(c.texto)) == QLatin1String(chave)) return Palavras(c.texto).mid(1);
    return QStringList();
  };
  ASSERT_TRUE(QFile::copy(QDir(pasta).filePath("itau.rem"), QDir(pasta).filePath("dezembro.rem")));
  QStringList janeiro = comandoDe("TZuliDPGerarNotaFiscal");
  janeiro.replaceInStrings("/12/2026", "/01/2027");
  janeiro.replaceInStrings("pNumeroInicialNota=1", "pNumeroInicialNota=6");
  Saida s = programa.rodar(banco, janeiro);
  ASSERT_EQ(s.rc, 0) << s.texto();
  ASSERT_TRUE(s.tudo().contains("Foram geradas 5 nota(s)")) << s.texto();
  s = programa.rodar(banco, comandoDe("TZuliDPGerarBoletoGrafico"));
  ASSERT_EQ(s.rc, 0) << s.texto();
  EXPECT_TRUE(s.tudo().contains("os boletos são numerados a partir de")) << s.texto();
  s = programa.rodar(banco, comandoDe("TZuliDPGerarRemessa"));
  ASSERT_EQ(s.rc, 0) << s.texto();
  const auto ler = [&pasta](const char* nome) {
    QFile f(QDir(pasta).filePath(nome));
    return f.open(QIODevice::ReadOnly) ? f.readAll().split('\n') : QList<QByteArray>();
  };
  const QList<QByteArray> dezembro = ler("dezembro.rem"), dois = ler("itau.rem");
  ASSERT_FALSE(dois.isEmpty());
  // Itaú's return: the header's agency and account (27-37) and, per title, the
  // number (63-70) and value (127-139) its remittance wrote; paid in full today.
  QString cabecalho = QString(400, u' ');
  cabecalho.replace(0, 19, "02RETORNO01COBRANCA").replace(26, 11, QString::fromLatin1(dois.first().mid(26, 11)));
  cabecalho.replace(76, 3, "341");
  QStringList linhas{cabecalho};
  QSet<QByteArray> numeros;
  for (const QList<QByteArray>& remessa : {dezembro, dois})
    for (const QByteArray& r : remessa) {
      const QByteArray nn = r.mid(62, 8);
      // The demo's own title (900) was settled by the README's return.
      if (!r.startsWith('1') || nn == "00000900" || numeros.contains(nn)) continue;
      numeros.insert(nn);
      QString d = QString(400, u' ');
      d.replace(0, 1, "1").replace(62, 8, QString::fromLatin1(nn)).replace(108, 2, "06");
      d.replace(110, 6, QDate::currentDate().toString("ddMMyy"));
      d.replace(152, 13, QString::fromLatin1(r.mid(126, 13))).replace(253, 13, QString::fromLatin1(r.mid(126, 13)));
      linhas << d;
    }
  EXPECT_EQ(numeros.size(), 10);
  linhas << QString(400, u' ').replace(0, 1, "9");
  QFile retorno(QDir(pasta).filePath("meses.ret"));
  ASSERT_TRUE(retorno.open(QIODevice::WriteOnly));
  for (int i = 0; i < linhas.size(); ++i)
    retorno.write(linhas[i].replace(394, 6, QString::number(i + 1).rightJustified(6, u'0')).toLatin1() + "\r\n");
  retorno.close();
  QStringList ret = comandoDe("TZuliDPGerarRetorno");
  ret.replaceInStrings(QRegularExpression("^pCaminhoArquivo=.*"), "pCaminhoArquivo=meses.ret");
  s = programa.rodar(banco, ret);
  ASSERT_EQ(s.rc, 0) << s.texto();
  EXPECT_TRUE(s.tudo().contains("10 título(s) baixado(s), 0 não baixado(s).")) << s.texto();
  EXPECT_EQ(Contar(arquivoBanco, "select count(*) from CONTARECEBER where SERIENS = 'A' and STATUSCR = 3"), 10);
  EXPECT_EQ(Contar(arquivoBanco,
                   "select count(*) from CONTARECEBIDA r join CONTARECEBER c on c.CODIGOESCRIT = "
                   "r.CODIGOESCRIT and c.NUMERODCTOCR = r.NUMERODCTOCR where c.SERIENS = 'A'"),
            10);
  EXPECT_EQ(Contar(arquivoBanco,
                   "select count(*) from (select NOSSONUMERO from CONTARECEBER where "
                   "CODIGOCAIXACONTA = 4 group by NOSSONUMERO having count(*) > 1)"),
            0);
}

// Today, the first day after the documented month, a leap day later on; and
// today through a server.
INSTANTIATE_TEST_SUITE_P(Dias, Roteiro,
                         ::testing::Values(Modo{"", false}, Modo{"2027-01-01", false}, Modo{"2028-02-29", false},
                                           Modo{"", true}),
                         [](const auto& info) {
                           if (info.param.servidor) return std::string("Servidor");
                           return *info.param.dia ? "Dia" + QString(info.param.dia).remove(u'-').toStdString()
                                                  : std::string("Hoje");
                         });

}  // namespace
