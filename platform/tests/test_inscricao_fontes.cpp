// No federal id (CNPJ, CPF) is reduced to its digits anywhere in the tree: a
// CNPJ's first twelve places may be letters, and a digits helper drops them.
// The walk reads every source file and finds each call of a digits helper (or
// each removal of the non-digits) whose argument names a federal id.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTextStream>

namespace {

// The root of the tree, from this folder (platform/tests).
QString Raiz() { return QDir::cleanPath(QStringLiteral(SRCDIR "/../..")); }

// The text inside the parentheses that open at `abre`, across lines.
QString Argumento(const QString& texto, qsizetype abre) {
  int nivel = 0;
  for (qsizetype i = abre; i < texto.size(); ++i) {
    if (texto[i] == u'(') ++nivel;
    if (texto[i] == u')' && --nivel == 0) return texto.mid(abre + 1, i - abre - 1);
  }
  return texto.mid(abre + 1);
}

// Names that hold a federal id in this tree's columns, fields and variables.
bool NomeiaInscricaoFederal(const QString& texto) {
  static const QRegularExpression id(
      QStringLiteral("inscr?_?federal|inscricao_?federal|cnpj|\\bcpf|cpfcnpj|tomador_doc|inscrsacado|inscrcedente"),
      QRegularExpression::CaseInsensitiveOption);
  return id.match(texto).hasMatch();
}

// The CNAB writers keep a digits helper for the inscription fields, numeric in
// every bank's layout: the remittance refuses a title whose client or office
// has a CNPJ with letters before any record is built (ZuliOrigemRemessa), so
// no letter reaches them.
bool RecusadoAntes(const QString& caminho) {
  return caminho.startsWith(QLatin1String("finance/banking/cnab400/")) ||
         caminho.startsWith(QLatin1String("finance/banking/cnab240/"));
}

struct Achado {
  QString caminho;
  int linha;
  QString trecho;
};

std::vector<Achado> InscricoesReduzidasADigitos() {
  // Calls of the digits helpers; the argument is what must not be an id.
  static const QRegularExpression chamada(QStringLiteral(
      "\\b(Digitos|SoDigitos|SoDigitosOuZero|SomenteDigitos|somenteDigitos|InscricaoDigitos|LimparStrToInteger|"
      "TirarMascaraCEP|SoNumeros|ApenasDigitos)\\s*\\("));
  // A removal of the non-digits: its line names what it is kept in.
  static const QRegularExpression remocao(
      QStringLiteral("\\.remove\\(QRegularExpression\\(QStringLiteral\\(\"(\\\\\\\\D|\\[\\^0-9\\])"));
  // A loop keeping the digits inline: the loop's source and the two lines after
  // it name what the digits become.
  static const QRegularExpression laco(
      QStringLiteral("for \\((const )?QChar [a-z]+ : [^\\n]*\\n\\s*if \\([a-z]+\\.isDigit\\(\\)\\)[^\\n]*"
                     "(\\n[^\\n]*){0,2}"));
  std::vector<Achado> achados;
  const QString raiz = Raiz();
  for (const char* pasta : {"finance", "general", "suite", "shell", "platform/src", "platform/gui/src"}) {
    QDirIterator it(raiz + u'/' + QLatin1String(pasta), {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
      const QString arquivo = it.next();
      const QString caminho = QDir(raiz).relativeFilePath(arquivo);
      if (caminho.contains(QLatin1String("/tests/")) || RecusadoAntes(caminho)) continue;
      QFile f(arquivo);
      if (!f.open(QIODevice::ReadOnly)) continue;
      const QString texto = QString::fromUtf8(f.readAll());
      const auto linhaDe = [&texto](qsizetype pos) { return int(texto.left(pos).count(u'\n')) + 1; };
      for (auto m = chamada.globalMatch(texto); m.hasNext();) {
        const auto c = m.next();
        // A definition ("QString Digitos(const QString& t)") is no call.
        const QString antes = texto.mid(qMax<qsizetype>(0, c.capturedStart() - 20), 20);
        if (antes.contains(QLatin1String("QString ")) || antes.contains(QLatin1String("bool ")) ||
            antes.contains(QLatin1String("qint64 ")))
          continue;
        const QString arg = Argumento(texto, c.capturedEnd() - 1);
        if (NomeiaInscricaoFederal(arg)) achados.push_back({caminho, linhaDe(c.capturedStart()), c.captured(1) + arg});
      }
      for (auto m = laco.globalMatch(texto); m.hasNext();) {
        const auto c = m.next();
        if (NomeiaInscricaoFederal(c.captured(0)))
          achados.push_back({caminho, linhaDe(c.capturedStart()), c.captured(0).simplified()});
      }
      for (auto m = remocao.globalMatch(texto); m.hasNext();) {
        const auto c = m.next();
        const qsizetype inicio = texto.lastIndexOf(u'\n', c.capturedStart()) + 1;
        const QString linha = texto.mid(inicio, texto.indexOf(u'\n', c.capturedStart()) - inicio);
        if (NomeiaInscricaoFederal(linha)) achados.push_back({caminho, linhaDe(c.capturedStart()), linha.trimmed()});
      }
    }
  }
  return achados;
}

}  // namespace

TEST(InscricaoFederalNasFontes, NenhumaReduzidaADigitos) {
  ASSERT_TRUE(QFile::exists(Raiz() + QStringLiteral("/platform/include/platform/inscricao.h"))) << Raiz().toStdString();
  for (const Achado& a : InscricoesReduzidasADigitos())
    ADD_FAILURE() << a.caminho.toStdString() << ":" << a.linha << ": " << a.trecho.toStdString()
                  << " (use Nutil::InscrFederalCanonica)";
}

// What counts as a federal id, and what does not (CEP, CNAE, municipal
// registration keep the digits helper).
TEST(InscricaoFederalNasFontes, ReconheceOsNomesDeInscricao) {
  for (const char* sim :
       {"e.Texto(\"InscrFederalCli\")", "S(l.r, \"INSCFEDERAL\")", "req.CnpjEscrit", "e.CnpjCpf = t(4)", "inscrSacado",
        "Nota(FCtx.ixINSCRFEDERAL, \"ixINSCRFEDERAL\")", "FCtx.ixTOMADOR_DOC"})
    EXPECT_TRUE(NomeiaInscricaoFederal(QString::fromUtf8(sim))) << sim;
  for (const char* nao : {"s(\"CEPEnderCliente\")", "e.codigoAtivFederalEstab", "FInscrMunicEscrit", "numero"})
    EXPECT_FALSE(NomeiaInscricaoFederal(QString::fromUtf8(nao))) << nao;
}
