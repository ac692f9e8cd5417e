// A remittance and its return through the program's --run on the demo
// office, one bank of each way of writing a file: the titles the remittance
// sent are found by the numbers it wrote and settled.
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include "programa_sem_tela.h"

namespace {

using Resultado = platform::test::Saida;

QString Pos(QString linha, int de, const QString& v) { return linha.replace(de - 1, v.size(), v); }

// Where a layout's remittance writes the title number and where its return
// carries it, with the other fields the return is read by.
struct Familia {
  const char* nome;
  int conta, remessa, retorno;
  const char* documento;
  QStringList parametros;
  int deNN, ateNN, nnRetorno;
  int pago = 254, larguraPago = 13, data = 111;
  QList<QPair<int, QString>> detalhe = {};  // fixed fields of every return detail
  bool cnab240 = false;
};

// Paid today: the demo's cash control starts on the first of the month it was made in.
QDate Hoje() { return QDate::currentDate(); }

// Header, one detail per title sent, trailer; the title paid exactly.
QByteArray Retorno400(const Familia& f, const QByteArray& remessa, const char* banco) {
  QStringList l{Pos(Pos(QString(400, u' '), 1, "02RETORNO01COBRANCA"), 77, banco)};
  for (const QByteArray& r : remessa.split('\n')) {
    if (!r.startsWith('1')) continue;
    QString d = Pos(QString(400, u' '), 1, "1");
    for (const auto& [de, texto] : f.detalhe) d = Pos(d, de, texto);
    d = Pos(d, f.nnRetorno, QString::fromLatin1(r.mid(f.deNN - 1, f.ateNN - f.deNN + 1)));
    d = Pos(Pos(d, 109, "06"), f.data, Hoje().toString("ddMMyy"));
    d = Pos(d, 153, QString("25000").rightJustified(13, u'0'));
    l << Pos(d, f.pago, QString("25000").rightJustified(f.larguraPago, u'0'));
  }
  l << Pos(QString(400, u' '), 1, "9");
  QByteArray b;
  for (int i = 0; i < l.size(); ++i)
    b += Pos(l[i], 395, QString::number(i + 1).rightJustified(6, u'0')).toLatin1() + "\r\n";
  return b;
}

// The number as segment P wrote it comes back in T; U pays the title.
QByteArray Retorno240(const QByteArray& remessa, const char* banco) {
  const QString b = QString::fromLatin1(banco);
  // The header echoes the remittance's agency and account (53-71).
  const QString agenciaConta = QString::fromLatin1(remessa.left(240).mid(52, 19));
  QStringList l{Pos(Pos(QString(240, u' '), 1, b + "00000"), 53, agenciaConta),
                Pos(QString(240, u' '), 1, b + "00011")};
  int seq = 1;
  for (const QByteArray& r : remessa.split('\n')) {
    if (r.size() < 14 || r.at(13) != 'P') continue;
    QString t = Pos(QString(240, u' '), 1, b + "00013");
    t = Pos(Pos(Pos(t, 9, QString::number(seq++).rightJustified(5, u'0')), 14, "T"), 16, "06");
    t = Pos(Pos(t, 38, QString::fromLatin1(r.mid(37, 20))), 199, QString(15, u'0'));
    QString u = Pos(QString(240, u' '), 1, b + "00013");
    u = Pos(Pos(Pos(u, 9, QString::number(seq++).rightJustified(5, u'0')), 14, "U"), 16, "06");
    u = Pos(Pos(Pos(u, 18, QString(15, u'0')), 33, QString(15, u'0')), 78, QString("25000").rightJustified(15, u'0'));
    u = Pos(Pos(Pos(u, 108, QString(15, u'0')), 138, Hoje().toString("ddMMyyyy")), 146, Hoje().toString("ddMMyyyy"));
    l << t << u;
  }
  l << Pos(QString(240, u' '), 1, b + "00015") << Pos(QString(240, u' '), 1, b + "99999");
  return (l.join("\r\n") + "\r\n").toLatin1();
}

class RemessaRetornoHeadless : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    FPrograma = new platform::test::ProgramaSemTela(ZULI_EXE);
    ASSERT_TRUE(FPrograma->valido()) << FPrograma->erro().toStdString();
    const Resultado demo = Rodar({"--demo"});
    ASSERT_EQ(demo.rc, 0) << demo.out.toStdString() << demo.err.toStdString();
  }
  static void TearDownTestSuite() { delete FPrograma; }

  static Resultado Rodar(const QStringList& args) { return FPrograma->rodar("banco.fdb", args); }

  // One column of the register's exported row of the document.
  static QString Coluna(const char* classe, const char* documento, const char* coluna) {
    const Resultado r = Rodar({"--export", classe, "--where", QStringLiteral("NUMERODCTOCR=%1").arg(documento)});
    const QStringList linhas = r.out.split(u'\n', Qt::SkipEmptyParts);
    if (r.rc != 0 || linhas.size() < 2) return r.err;
    const int i = linhas.at(0).trimmed().split(u';').indexOf(QString::fromLatin1(coluna));
    return linhas.at(1).trimmed().split(u';').value(i);
  }

  static inline platform::test::ProgramaSemTela* FPrograma = nullptr;
};

TEST_F(RemessaRetornoHeadless, EachFamilySendsAndSettlesItsTitle) {
  const Familia familias[] = {
      // The template's banks: Mercantil reads the number without its digit.
      {"Mercantil", 31, 37, 37, "389-1", {}, 67, 76, 67, 254, 13, 111, {{18, "2020"}, {22, "1234567"}}},
      // The frame's: Unibanco's line gives the title's value; the number ends in its digit.
      {"Unibanco", 32, 11, 11, "409-1", {}, 63, 73, 63, 153},
      // By records: Safra's agency at 169, eleven digits of value.
      {"Safra", 34, 46, 42, "422-1", {"pAceite=0"}, 63, 71, 127, 254, 11, 296, {{169, "01234"}}},
      {"Bancoob240", 35, 26, 26, "756-1", {"pCarteira=1"}, 0, 0, 0, 0, 0, 0, {}, true},
      {"Ailos240", 36, 31, 31, "085-1", {"pCarteira=1", "pBxaDevolucaoDias=10"}, 0, 0, 0, 0, 0, 0, {}, true},
  };
  for (const Familia& f : familias) {
    SCOPED_TRACE(f.nome);
    const QString pasta = FPrograma->caminho(QString::fromLatin1(f.nome));
    QDir().mkpath(pasta);
    const Resultado rem = Rodar(
        QStringList{"--run", "TZuliDPGerarRemessa", "pCodigoEscrit=1", QStringLiteral("pContaCaixa=%1").arg(f.conta),
                    QStringLiteral("pLayout=%1").arg(f.remessa), "pCaminhoArquivo=" + pasta + "/remessa.rem",
                    "pCaminhoPastaDestino=" + pasta, "pTipoCobranca=1", "pEmissaoBoleto=2",
                    QStringLiteral("pNumeroDctoInicial=%1").arg(f.documento),
                    QStringLiteral("pNumeroDctoFinal=%1").arg(f.documento)} +
        f.parametros + QStringList{"--answer", "Não"});
    ASSERT_EQ(rem.rc, 0) << (rem.out + rem.err).toStdString();
    const QStringList arquivos = QDir(pasta).entryList(QDir::Files);
    ASSERT_EQ(arquivos.size(), 1) << (rem.out + rem.err).toStdString();
    EXPECT_TRUE(rem.out.contains(QDir(pasta).filePath(arquivos.at(0)))) << rem.out.toStdString();
    QFile arquivo(QDir(pasta).filePath(arquivos.at(0)));
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
    const QByteArray remessa = arquivo.readAll();
    const char* banco = f.documento;  // the document starts with the bank's code
    const QByteArray retorno = f.cnab240 ? Retorno240(remessa, QByteArray(banco, 3).constData())
                                         : Retorno400(f, remessa, QByteArray(banco, 3).constData());
    QFile ret(pasta + "/retorno.ret");
    ASSERT_TRUE(ret.open(QIODevice::WriteOnly));
    ret.write(retorno);
    ret.close();
    const Resultado r = Rodar({"--run", "TZuliDPGerarRetorno", "pCodigoEscrit=1", "pCaminhoArquivo=" + ret.fileName(),
                               QStringLiteral("pLayout=%1").arg(f.retorno), "pTipoCobranca=1", "--answer", "Não"});
    ASSERT_EQ(r.rc, 0) << (r.out + r.err).toStdString();
    EXPECT_EQ(Coluna("TZuliDMContaReceber", f.documento, "STATUSCR").toStdString(), "3")
        << (r.out + r.err).toStdString();
    EXPECT_EQ(Coluna("TZuliDMContaRecebida", f.documento, "VALORRCTOCR").toStdString(), "250,00");
    EXPECT_TRUE(r.out.contains("1 título(s) baixado(s), 0 não baixado(s).")) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains("Concluído!")) << r.out.toStdString();
    // The same file again posts nothing: the run names the row and ends with status 1, without "Concluído!".
    const Resultado de_novo =
        Rodar({"--run", "TZuliDPGerarRetorno", "pCodigoEscrit=1", "pCaminhoArquivo=" + ret.fileName(),
               QStringLiteral("pLayout=%1").arg(f.retorno), "pTipoCobranca=1", "--answer", "Não"});
    EXPECT_EQ(de_novo.rc, 1) << (de_novo.out + de_novo.err).toStdString();
    EXPECT_TRUE(de_novo.out.contains(QStringLiteral("documento %1: Já recebido anteriormente").arg(f.documento)))
        << de_novo.out.toStdString();
    EXPECT_TRUE(de_novo.out.contains("0 título(s) baixado(s), 1 não baixado(s)."));
    EXPECT_FALSE(de_novo.out.contains("Concluído!"));
  }
}

// The remittance's last parameters per layout live beside the settings file:
// a run of the same folder says each one it goes with, a run of another
// folder takes none of them; the report the run prints is said once.
TEST_F(RemessaRetornoHeadless, ParametrosLembradosFicamComOArquivoDeConfiguracao) {
  const auto remessa = [](const QStringList& extras) {
    return Rodar(QStringList{"--run", "TZuliDPGerarRemessa", "pCodigoEscrit=1", "pContaCaixa=4", "pLayout=19",
                             "pCaminhoArquivo=" + FPrograma->caminho("lembrados.rem"), "pTipoCobranca=1",
                             "pEmissaoBoleto=2", "pBxaDevolucaoDias=10"} +
                 extras + QStringList{"--answer", "Sim"});
  };
  const Resultado primeira = remessa({"pCarteira=109", "pJuro=2"});
  const QString salvo =
      QDir(QFileInfo(FPrograma->configuracao()).absolutePath()).filePath("TZuliDPGerarRemessa_L19.npr");
  ASSERT_TRUE(QFile::exists(salvo)) << (primeira.out + primeira.err).toStdString();
  EXPECT_FALSE((primeira.out + primeira.err).contains("lembrado da última remessa")) << primeira.out.toStdString();
  // The report's path is said once, of its own kind.
  EXPECT_TRUE(primeira.out.contains(QRegularExpression("\\[Informação\\] [^\\[\\n]*\\.pdf")))
      << primeira.out.toStdString();
  EXPECT_FALSE(primeira.out.contains("[Informação] [Informação]")) << primeira.out.toStdString();

  const Resultado segunda = remessa({});
  // Said as the form shows them: the layout's and a list's captions, then what the command line takes.
  EXPECT_TRUE(
      (segunda.out + segunda.err)
          .contains(
              "Leiaute Itaú - Padrão 400: Carteira = 109, lembrado da última remessa deste leiaute (pCarteira=109)."))
      << (segunda.out + segunda.err).toStdString();
  EXPECT_TRUE((segunda.out + segunda.err)
                  .contains("Leiaute Itaú - Padrão 400: Juro = Taxa Mensal, lembrado da última remessa deste leiaute "
                            "(pJuro=2)."))
      << (segunda.out + segunda.err).toStdString();

  // Another installation's folder on the same database remembers nothing of it.
  const QString outra = FPrograma->caminho("outra");
  QDir().mkpath(outra);
  FPrograma->ambiente("ZULI_SETTINGS", outra + "/zuli.ini");
  const Resultado terceira = remessa({});
  FPrograma->ambiente("ZULI_SETTINGS", FPrograma->configuracao());
  EXPECT_FALSE((terceira.out + terceira.err).contains("pCarteira=109")) << (terceira.out + terceira.err).toStdString();
}

}  // namespace
