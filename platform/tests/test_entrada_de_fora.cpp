// The platform's rules for values read from outside, one place each: a text
// (controls, direction overrides, line breaks, lone surrogates), a file's
// encoding, an amount against its column, a JSON number, a text cell of a CSV
// export; and, over the sources, no reader taking an amount through floating
// point.
#include <platform/csvio.h>
#include <platform/decimal.h>
#include <platform/error.h>
#include <platform/files.h>
#include <platform/json.h>
#include <platform/text.h>

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace platform;

namespace {

QString recusa(const std::function<void()>& f) {
  try {
    f();
  } catch (const Error& e) {
    return e.mensagem();
  }
  return {};
}

TEST(EntradaDeFora, UmaRegraParaOTextoDeFora) {
  const struct {
    const char* nome;
    QString texto;
    bool multilinha;
    QString esperado;  // "" when the text passes
  } casos[] = {
      {"texto comum", QStringLiteral("Honorários de dezembro"), false, ""},
      {"emoji (par UTF-16)", QStringLiteral("ok \U0001F600"), false, ""},
      {"NUL", QStringLiteral("a") + QChar(0) + QStringLiteral("b"), false,
       "O campo \"Histórico\" contém o caractere de controle U+0000, que não é aceito."},
      {"ESC", QStringLiteral("a\x1B[2Jb"), true, "caractere de controle U+001B"},
      {"DEL", QStringLiteral("a\x7F"), false, "caractere de controle U+007F"},
      {"C1 U+0085", QStringLiteral("a\u0085b"), true, "caractere de controle U+0085"},
      {"C1 U+009F", QStringLiteral("a\u009Fb"), false, "caractere de controle U+009F"},
      {"U+202E", QStringLiteral("fatura \u202Etxt.exe"), false,
       "O campo \"Histórico\" contém o caractere de direção do texto U+202E, que não é aceito."},
      {"U+200F", QStringLiteral("a\u200Fb"), true, "direção do texto U+200F"},
      {"U+061C", QStringLiteral("a\u061Cb"), false, "direção do texto U+061C"},
      {"U+2066", QStringLiteral("a\u2066b"), false, "direção do texto U+2066"},
      {"LF numa linha", QStringLiteral("um\ndois"), false,
       "O campo \"Histórico\" contém uma quebra de linha, mas tem uma linha só."},
      {"CR numa linha", QStringLiteral("um\rdois"), false, "quebra de linha"},
      {"TAB numa linha", QStringLiteral("um\tdois"), false, "caractere de controle U+0009"},
      {"LF, CR e TAB em várias linhas", QStringLiteral("um\r\n\tdois"), true, ""},
      {"alto sozinho", QStringLiteral("a") + QChar(0xD83D), false,
       "O campo \"Histórico\" contém um caractere incompleto (U+D83D sem o seu par UTF-16)."},
      {"baixo sozinho", QChar(0xDE00) + QStringLiteral("a"), true, "U+DE00 sem o seu par"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    const QString obtido = Nutil::RecusaDoTextoDeFora(c.texto, QStringLiteral("Histórico"), c.multilinha);
    if (QString(c.esperado).isEmpty())
      EXPECT_EQ(obtido, QString());
    else
      EXPECT_TRUE(obtido.contains(c.esperado)) << obtido.toStdString();
    EXPECT_EQ(recusa([&] { Nutil::ConferirTextoDeFora(c.texto, QStringLiteral("Histórico"), c.multilinha); }), obtido);
  }
}

TEST(EntradaDeFora, UmArquivoNumaSoCodificacao) {
  const struct {
    const char* nome;
    QByteArray bytes;
    QString esperado;  // a piece of the refusal, or the text read
  } casos[] = {
      {"ASCII", "a\nb\n", "a\nb\n"},
      {"UTF-8", "Honor\xC3\xA1rios\nServi\xC3\xA7o\n", QStringLiteral("Honorários\nServiço\n")},
      {"UTF-8 com marca", "\xEF\xBB\xBFHonor\xC3\xA1rios\n", QStringLiteral("Honorários\n")},
      {"Windows-1252", "Honor\xE1rios\nServi\xE7o\n", QStringLiteral("Honorários\nServiço\n")},
      {"UTF-8, depois Windows-1252", "a\nHonor\xC3\xA1rios\nb\nServi\xE7o\n",
       "O arquivo mistura UTF-8 e Windows-1252: a linha 4 não está na codificação das linhas anteriores."},
      {"Windows-1252, depois UTF-8", "Honor\xE1rios\nServi\xC3\xA7o", "a linha 2 não está na codificação"},
      {"as duas numa linha", "x\nHonor\xC3\xA1rios e Servi\xE7o\n", "a linha 2 tem as duas codificações"},
      {"marca e depois Windows-1252",
       "\xEF\xBB\xBF"
       "a\nServi\xE7o\n",
       "a linha 2 não está na codificação"},
      {"UTF-8 truncado no fim", "Honor\xC3\xA1rios\nfim\xC3", "a linha 2 não está na codificação"},
      {"sobrelongo", "ok\xC3\xA1\n\xC0\xAF\n", "a linha 2 não está na codificação"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    QString obtido;
    try {
      obtido = Nutilarquivo::TextoDosBytes(c.bytes);
    } catch (const Error& e) {
      obtido = e.mensagem();
    }
    EXPECT_TRUE(obtido.contains(c.esperado)) << obtido.toStdString();
  }
}

TEST(EntradaDeFora, UmValorAlemDaColunaNaoCabe) {
  const struct {
    const char* valor;
    int precisao, escala;
    bool cabe;
  } casos[] = {
      {"9999999999999999.99", 18, 2, true},
      {"-9999999999999999.99", 18, 2, true},
      {"10000000000000000", 18, 2, false},
      {"99999999999999999999999.99", 18, 2, false},
      {"0.01", 18, 2, true},
      {"0.001", 18, 2, false},
      {"12.500", 18, 2, true},
      {"999.9999", 7, 4, true},
      {"1000.0000", 7, 4, false},
      {"0", 18, 2, true},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.valor);
    EXPECT_EQ(ForaDaColuna(Decimal::fromString(QString::fromLatin1(c.valor)), c.precisao, c.escala).isEmpty(), c.cabe);
  }
  EXPECT_EQ(ForaDaColuna(Decimal::fromString("-99999999999999999999999.99"), 18, 2),
            "o valor -99999999999999999999999,99 não cabe na coluna, que guarda até 16 dígito(s) antes da vírgula e 2 "
            "depois.");
}

TEST(EntradaDeFora, UmNumeroJsonQueODoubleNaoGuardaERecusado) {
  EXPECT_EQ(TnUtilJson::GetValorJson(TnUtilJson::Parse(R"({"valor": 1234.56, "n": 12})"), "valor"), "1234.56");
  EXPECT_EQ(TnUtilJson::GetValorJson(TnUtilJson::Parse(R"({"valor": 9999999999999.99})"), "valor"), "9999999999999.99");
  EXPECT_EQ(TnUtilJson::GetValorJson(TnUtilJson::Parse(R"({"taxa": 1.5e2})"), "taxa"), "150.0");
  for (const char* texto : {R"({"data": {"valor": 99999999999999999999999.99}})",
                            R"({"valor": 0.1000000000000000055511})", R"([1, {"total": 123456789012345678.5}])"}) {
    SCOPED_TRACE(texto);
    const QString m = recusa([&] { TnUtilJson::Parse(QString::fromLatin1(texto)); });
    EXPECT_TRUE(m.startsWith("JSON recusado: o número ")) << m.toStdString();
  }
  EXPECT_TRUE(
      recusa([] { TnUtilJson::Parse(R"({"data": {"valor": 99999999999999999999999.99}})"); }).contains("de \"valor\""));
  EXPECT_TRUE(recusa([] { TnUtilJson::Parse("{\"a\": "); }).startsWith("JSON inválido"));
}

// Text a spreadsheet would run goes out behind an apostrophe and reads back unchanged.
TEST(EntradaDeFora, UmaCelulaDeTextoQueNaoRodaNaPlanilha) {
  const struct {
    QString valor, celula;
  } casos[] = {
      {"=HYPERLINK(\"x\")", "'=HYPERLINK(\"x\")"},
      {"+1", "'+1"},
      {"-12,50", "'-12,50"},
      {"@SOMA(A1)", "'@SOMA(A1)"},
      {"\tx", "'\tx"},
      {"\rx", "'\rx"},
      {"'já com apóstrofo", "''já com apóstrofo"},
      {"texto", "texto"},
      {"a=b", "a=b"},
      {"", ""},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.valor.toStdString());
    EXPECT_EQ(CelulaDeTextoCsv(c.valor), c.celula);
    EXPECT_EQ(TextoDaCelulaCsv(c.celula), c.valor);
  }
  // An apostrophe typed before an ordinary text is the value's own.
  EXPECT_EQ(TextoDaCelulaCsv("'abc"), "'abc");
}

// Every conversion of text to floating point left in the sources, with why
// it is not an amount read from outside. A new one fails here until it goes
// through Decimal or is named below.
TEST(EntradaDeFora, NenhumLeitorDeForaLeValorPorPontoFlutuante) {
  const QString raiz = QStringLiteral(SRCDIR "/../..");
  const QMap<QString, QString> permitidos{
      {"platform/src/core/decimal.cpp", "Decimal::fromVariant de um double que o próprio programa guardou"},
      {"platform/src/database/db_interno.h", "um parâmetro double ligado a um comando"},
      {"platform/src/database/sqlhelpers.cpp", "o literal de um parâmetro double"},
      {"platform/src/datasets/dataset_field.cpp", "um campo inteiro posto por um double do programa"},
      {"suite/SuiteDuplicatas.cpp", "chaves que a interface do módulo vizinho passa como double, não valores"},
  };
  static const QRegularExpression conversao(
      QStringLiteral(R"(\btoDouble\s*\(|\btoFloat\s*\(|\bstrto(?:d|f|ld)\s*\(|\batof\s*\(|\bstd::sto(?:d|f|ld)\s*\()"
                     R"(|get<\s*(?:double|float)\s*>|\bsscanf\s*\([^;]*%l?f)"));
  QStringList achados;
  int lidos = 0;
  for (const char* pasta : {"platform/src", "platform/finance", "finance", "general", "suite", "shell"}) {
    QDirIterator it(raiz + "/" + pasta, {"*.cpp", "*.h"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
      const QString arquivo = it.next();
      const QString relativo = QDir(raiz).relativeFilePath(arquivo);
      if (relativo.contains("/tests/") || relativo.contains("/bench/") || relativo.contains("/testlib/")) continue;
      QFile f(arquivo);
      ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << relativo.toStdString();
      ++lidos;
      const QStringList linhas = QString::fromUtf8(f.readAll()).split('\n');
      for (int i = 0; i < linhas.size(); ++i)
        if (conversao.match(linhas[i]).hasMatch() && !permitidos.contains(relativo))
          achados << QStringLiteral("%1:%2: %3").arg(relativo).arg(i + 1).arg(linhas[i].trimmed());
    }
  }
  EXPECT_GT(lidos, 500);  // the tree was found
  EXPECT_TRUE(achados.isEmpty()) << achados.join('\n').toStdString();
}

// JSON from outside goes through TnUtilJson::Parse, which refuses a number a
// double would change; nlohmann's own parse stays only where the program
// reads back a text it wrote itself.
TEST(EntradaDeFora, NenhumJsonDeForaPassaPorFora) {
  const QString raiz = QStringLiteral(SRCDIR "/../..");
  const QMap<QString, QString> permitidos{
      {"platform/src/core/json.cpp", "o próprio leitor"},
      {"finance/nfse/objects/ZuliNfseKitTabelas.cpp", "o número de um Decimal do próprio cadastro"},
      {"finance/nfse/gateways/ZuliGatewayBase.cpp",
       "números que o programa escreveu (NumeroDoTexto, Numero) e o mascaramento do log"},
  };
  static const QRegularExpression parse(
      QStringLiteral(R"(\b(?:json|Json|ordered_json)::(?:parse|accept|sax_parse)\s*\()"));
  QStringList achados;
  for (const char* pasta : {"platform/src", "platform/finance", "finance", "general", "suite", "shell"}) {
    QDirIterator it(raiz + "/" + pasta, {"*.cpp", "*.h"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
      const QString relativo = QDir(raiz).relativeFilePath(it.next());
      if (relativo.contains("/tests/") || relativo.contains("/bench/") || relativo.contains("/testlib/") ||
          permitidos.contains(relativo))
        continue;
      QFile f(raiz + "/" + relativo);
      ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << relativo.toStdString();
      const QStringList linhas = QString::fromUtf8(f.readAll()).split('\n');
      for (int i = 0; i < linhas.size(); ++i)
        if (parse.match(linhas[i]).hasMatch())
          achados << QStringLiteral("%1:%2: %3").arg(relativo).arg(i + 1).arg(linhas[i].trimmed());
    }
  }
  EXPECT_TRUE(achados.isEmpty()) << achados.join('\n').toStdString();
}

}  // namespace
