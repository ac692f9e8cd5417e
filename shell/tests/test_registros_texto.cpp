// Walks over every register the program lists, each test in a process of its
// own libraries: a text set into a field goes through the field's set-text
// rule on every path, every e-mail column checks its addresses and every
// check box its values.
#include <platform/csvio.h>
#include <platform/db.h>
#include <platform/demo.h>
#include <platform/dictionary.h>
#include <platform/fields.h>
#include <platform/files.h>
#include <platform/library.h>
#include <platform/menu.h>
#include <platform/modules.h>
#include <platform/register.h>
#include <platform/registry.h>
#include <platform/schema.h>
#include <platform/session.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include "csv_registros.h"

#include <iostream>

using namespace platform;
using namespace registros;

namespace {

// Each test runs in a process of its own, side by side: its files carry the process id.
QString pasta() {
  const QString p = qEnvironmentVariable("ZULI_TEST_DIR", QDir::tempPath()) +
                    QStringLiteral("/texto_%1").arg(QCoreApplication::applicationPid());
  QDir().mkpath(p);
  return p;
}

// The demo database with the program's libraries, logged in.
void prepararDemo(LibraryLoader& loader, const QString& arquivo) {
  QFile::remove(arquivo);
  Session::current().setModulos({Modulo::Zuli});
  Session::instalarGanchos();
  abrir(arquivo);
  ASSERT_FALSE(loader.loadFor("Zuli", QFileInfo(ZULI_EXE).absolutePath()).isEmpty());
  SchemaRegistry::instance().upgrade(nDMConexao());
  Session::criarPrimeiroAdministrador("admin", "s");
  Session::current().login("admin", "s");
  DemoRegistry::executar();
}

// One load of the libraries for the binary: a library loaded again in the
// same process does not register its classes twice.
class RegistrosTexto : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    FLoader = new LibraryLoader;
    prepararDemo(*FLoader, pasta() + "/demo_texto.fdb");
  }
  static void TearDownTestSuite() {
    nDMConexao().close();
    FLoader->unloadAll();
    delete FLoader;
    FLoader = nullptr;
  }
  static LibraryLoader* FLoader;
};
LibraryLoader* RegistrosTexto::FLoader = nullptr;

QStringList registrosListados() {
  QStringList classes;
  for (int modulo : {Modulo::Zuli, Modulo::nKux})
    for (const ClassListing& c : ListarClasses({modulo}))
      if (c.kind == "DM" && !classes.contains(c.name)) classes << c.name;
  return classes;
}

}  // namespace

// A text set into a field goes through the field's set-text rule on every
// path: the file's raw text (a classification without its separators, a state
// in lower case) is stored as the same text pasted on the screen would be.
// Every field with such a rule is walked: a rule of the register's own
// (installed when its dataset opens) or an edit mask's case.
TEST_F(RegistrosTexto, EveryFieldWithASetTextRuleTakesAFilesTextAsAPasteDoes) {
  const QString csv = pasta() + "/texto.csv";

  QStringList vistos, semLinhas;
  for (const QString& classe : registrosListados()) {
    SCOPED_TRACE(classe.toStdString());
    if (!dynamic_cast<TnDMClientDataSet*>(CriarDMNovo(classe).get())) continue;
    QStringList campos, chave;
    {
      DMPtr<TnDMClientDataSet> dm = CriarDMNovoAs<TnDMClientDataSet>(classe);
      dm->AbrirCondicao("1 = 0");
      chave = dm->CamposChave();
      for (const ColumnDef& c : dm->Colunas()) {
        const Field* f = dm->nClientDataSet.findField(c.name);
        if (!f || !c.inTable || c.notImported) continue;
        const bool caixa = TextoNaCaixaDaMascara(c.editMask, "aB") != "aB";
        if (f->onSetText || caixa) campos << c.name;
      }
      dm->nClientDataSet.cancel();
    }
    if (campos.isEmpty()) continue;
    const QString exportado = exportar(classe);
    Nutilcsv::ReaderCsvRow leitor(exportado);
    QStringList cabecalho, primeira;
    leitor.next(cabecalho);
    if (!leitor.next(primeira)) {
      semLinhas << classe;
      continue;
    }
    auto valorDe = [&](const QStringList& linha, const QString& coluna) {
      const int i =
          cabecalho.indexOf(QRegularExpression("^" + coluna + "$", QRegularExpression::CaseInsensitiveOption));
      return i < 0 ? QString() : linha.value(i);
    };
    QStringList onde;
    for (const QString& k : chave) onde << k + "=" + valorDe(primeira, k);
    for (const QString& campo : campos) {
      SCOPED_TRACE(campo.toStdString());
      const QString guardado = valorDe(primeira, campo);
      if (guardado.isEmpty()) continue;
      // Raw as a spreadsheet has it: separators out for a register's rule, lower case for a mask's.
      QString cru;
      {
        DMPtr<TnDMClientDataSet> dm = CriarDMNovoAs<TnDMClientDataSet>(classe);
        dm->AbrirCondicao("1 = 0");
        const bool regra = bool(dm->nClientDataSet[campo].onSetText);
        dm->nClientDataSet.cancel();
        cru = regra ? QString(guardado).remove(QRegularExpression("[^A-Za-z0-9]")) : guardado.toLower();
      }
      QString colado;
      {
        DMPtr<TnDMClientDataSet> dm = CriarDMNovoAs<TnDMClientDataSet>(classe);
        dm->AbrirCondicao("1 = 0");
        if (dm->nClientDataSet.state() != DataSetState::Insert) dm->nClientDataSet.append();
        DefinirTextoCampo(dm->nClientDataSet[campo], cru);
        colado = dm->nClientDataSet[campo].asString();
        dm->nClientDataSet.cancel();
      }
      QStringList linha;
      for (int i = 0; i < cabecalho.size(); ++i)
        linha << campoCsv(cabecalho[i].compare(campo, Qt::CaseInsensitive) == 0 ? cru : primeira.value(i));
      gravar(csv, cabecalho.join(u';') + "\r\n" + linha.join(u';') + "\r\n");
      const Importado i = importar(classe, csv);
      EXPECT_EQ(i.r.recusados, 0) << i.err.toStdString();
      Nutilcsv::ReaderCsvRow depois(exportar(classe, onde));
      QStringList c2, l2;
      depois.next(c2);
      ASSERT_TRUE(depois.next(l2));
      EXPECT_EQ(valorDe(l2, campo), colado) << "texto do arquivo: " << cru.toStdString();
      EXPECT_EQ(colado, guardado) << "texto do arquivo: " << cru.toStdString();
      vistos << classe + "." + campo;
    }
  }
  std::cout << "Campos com regra de texto: " << vistos.join(", ").toStdString() << '\n';
  if (!semLinhas.isEmpty()) std::cout << "Sem linhas na demonstração: " << semLinhas.join(", ").toStdString() << '\n';
  for (const char* conhecido : {"TnKuxDMKUXCONTA.CLASSIFCONTA", "TnKuxDMKUXCENTROCUSTO.CLASSIFCENTROCUSTO"})
    EXPECT_TRUE(vistos.contains(conhecido, Qt::CaseInsensitive)) << conhecido;
}

// Every e-mail column of every register is an e-mail field, so that the
// platform checks its addresses on every path; every check box has the
// values it allows, which the platform checks on every path too.
TEST_F(RegistrosTexto, EveryEmailColumnIsAnEmailFieldAndEveryFlagListsItsValues) {
  int vistos = 0;
  for (const QString& classe : registrosListados()) {
    DMPtr<> dm = CriarDMNovo(classe);
    auto* cad = dynamic_cast<TnDMClientDataSet*>(dm.get());
    if (!cad) continue;
    for (const ColumnDef& coluna : cad->Definicao().campos) {
      const ColumnDef c = DataDictionary::current().resolver(coluna);
      if (c.inTable && c.name.contains("EMAIL", Qt::CaseInsensitive)) {
        ++vistos;
        EXPECT_EQ(int(c.control), int(ControlKind::Email)) << classe.toStdString() << "." << c.name.toStdString();
      }
      if (c.control == ControlKind::Check)
        EXPECT_FALSE(c.pickList.isEmpty()) << classe.toStdString() << "." << c.name.toStdString();
    }
  }
  EXPECT_GT(vistos, 0);
}
