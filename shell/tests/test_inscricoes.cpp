// Every register field and process parameter that holds a CNPJ takes one
// whose first twelve places are letters: typed in lower case with its
// punctuation, it is kept with its letters on save, in the export and back
// through the import. The fields are found by their names in the registry,
// so that registers and processes added later are walked too.
#include <platform/csvio.h>
#include <platform/db.h>
#include <platform/demo.h>
#include <platform/fields.h>
#include <platform/files.h>
#include <platform/inscricao.h>
#include <platform/library.h>
#include <platform/menu.h>
#include <platform/modules.h>
#include <platform/process.h>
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

// Valid by the rule of the lettered CNPJ; typed as a user may type it.
const QString kDigitado = QStringLiteral("12.abc.345/01de-35");
const QString kCanonico = QStringLiteral("12ABC34501DE35");

// A name that holds a CNPJ (alone or with a CPF); a CPF's own column takes no CNPJ.
bool TomaCnpj(const QString& nome) {
  static const QRegularExpression r(QStringLiteral("inscr?_?federal|inscricao_?federal|cnpj|inscrsacado|inscrcedente"),
                                    QRegularExpression::CaseInsensitiveOption);
  return r.match(nome).hasMatch();
}

QString pasta() {
  const QString p = qEnvironmentVariable("ZULI_TEST_DIR", QDir::tempPath()) +
                    QStringLiteral("/inscricoes_%1").arg(QCoreApplication::applicationPid());
  QDir().mkpath(p);
  return p;
}

class Inscricoes : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    FLoader = new LibraryLoader;
    const QString arquivo = pasta() + "/demo_inscricoes.fdb";
    QFile::remove(arquivo);
    Session::current().setModulos({Modulo::Zuli});
    Session::instalarGanchos();
    abrir(arquivo);
    ASSERT_FALSE(FLoader->loadFor("Zuli", QFileInfo(ZULI_EXE).absolutePath()).isEmpty());
    SchemaRegistry::instance().upgrade(nDMConexao());
    Session::criarPrimeiroAdministrador("admin", "s");
    Session::current().login("admin", "s");
    DemoRegistry::executar();
  }
  static void TearDownTestSuite() {
    nDMConexao().close();
    FLoader->unloadAll();
    delete FLoader;
    FLoader = nullptr;
    QDir(pasta()).removeRecursively();
  }
  static QStringList Classes(const char* tipo) {
    QStringList r;
    for (int modulo : {Modulo::Zuli, Modulo::nKux})
      for (const ClassListing& c : ListarClasses({modulo}))
        if (c.kind == QLatin1String(tipo) && !r.contains(c.name)) r << c.name;
    return r;
  }
  static LibraryLoader* FLoader;
};
LibraryLoader* Inscricoes::FLoader = nullptr;

// The first row of the export: its header and its cells.
struct Linha {
  QStringList cabecalho, celulas;
  QString valor(const QString& coluna) const {
    for (int i = 0; i < cabecalho.size(); ++i)
      if (cabecalho[i].compare(coluna, Qt::CaseInsensitive) == 0) return celulas.value(i);
    return {};
  }
  QString csv(const QMap<QString, QString>& trocas) const {
    QStringList l;
    for (int i = 0; i < cabecalho.size(); ++i) {
      QString v = celulas.value(i);
      for (auto t = trocas.begin(); t != trocas.end(); ++t)
        if (cabecalho[i].compare(t.key(), Qt::CaseInsensitive) == 0) v = t.value();
      l << campoCsv(v);
    }
    return cabecalho.join(u';') + "\r\n" + l.join(u';') + "\r\n";
  }
};

std::optional<Linha> PrimeiraLinha(const QString& exportado) {
  Nutilcsv::ReaderCsvRow leitor(exportado);
  Linha l;
  leitor.next(l.cabecalho);
  if (!leitor.next(l.celulas)) return std::nullopt;
  return l;
}

}  // namespace

TEST_F(Inscricoes, EveryCnpjFieldKeepsTheLettersOnSaveExportAndImport) {
  const QString csv = pasta() + "/inscricao.csv";
  QStringList vistos, semLinhas;
  for (const QString& classe : Classes("DM")) {
    SCOPED_TRACE(classe.toStdString());
    QStringList campos, chave, colunas;
    if (!dynamic_cast<TnDMClientDataSet*>(CriarDMNovo(classe).get())) continue;
    {
      DMPtr<TnDMClientDataSet> dm = CriarDMNovoAs<TnDMClientDataSet>(classe);
      dm->AbrirCondicao("1 = 0");
      chave = dm->CamposChave();
      for (const ColumnDef& c : dm->Colunas()) {
        colunas << c.name.toUpper();
        if (c.inTable && !c.notImported && !c.readOnly && c.type == FieldType::String && TomaCnpj(c.name))
          campos << c.name;
      }
      dm->nClientDataSet.cancel();
    }
    if (campos.isEmpty()) continue;
    for (const QString& campo : campos) {
      SCOPED_TRACE(campo.toStdString());
      const std::optional<Linha> antes = PrimeiraLinha(exportar(classe));
      if (!antes) {
        semLinhas << classe + "." + campo;
        continue;
      }
      QStringList onde;
      for (const QString& k : chave) onde << k + "=" + antes->valor(k);
      // The kind beside the number says CNPJ, where the register keeps one.
      QMap<QString, QString> trocas{{campo, kDigitado}};
      const QString nome = campo.toUpper();
      for (const QString& tipo :
           {QString(nome).replace(QStringLiteral("INSCRFEDERAL"), QStringLiteral("TIPOINSCR")), "TIPO" + nome})
        if (tipo != nome && colunas.contains(tipo)) trocas[tipo] = QStringLiteral("2");
      gravar(csv, antes->csv(trocas));
      const Importado i = importar(classe, csv);
      ASSERT_EQ(i.r.recusados, 0) << i.err.toStdString();
      // Saved with its letters, upper-cased: the export reads the table.
      const QString exportado = exportar(classe, onde);
      const std::optional<Linha> depois = PrimeiraLinha(exportado);
      ASSERT_TRUE(depois.has_value());
      const QString guardado = depois->valor(campo);
      EXPECT_EQ(Nutil::InscrFederalCanonica(guardado), kCanonico) << guardado.toStdString();
      EXPECT_EQ(guardado, guardado.toUpper());
      // Its own export imported back leaves it as it was.
      gravar(csv, exportado);
      const Importado de_novo = importar(classe, csv);
      EXPECT_EQ(de_novo.r.recusados, 0) << de_novo.err.toStdString();
      EXPECT_EQ(PrimeiraLinha(exportar(classe, onde))->valor(campo), guardado);
      vistos << classe + "." + campo;
    }
  }
  std::cout << "Campos de CNPJ: " << vistos.join(", ").toStdString() << '\n';
  if (!semLinhas.isEmpty()) std::cout << "Sem linhas na demonstração: " << semLinhas.join(", ").toStdString() << '\n';
  // The walk reaches the clients, the establishments, the persons and the finance persons.
  for (const char* conhecido : {"THiroDMCliente.INSCRFEDERAL", "THiroDMEstab.INSCRFEDERAL",
                                "THiroDMPessoa.INSCRFEDERAL", "TDabuDMPESSOA.INSCFEDERAL"})
    EXPECT_TRUE(vistos.contains(conhecido, Qt::CaseInsensitive)) << conhecido;
}

// A process parameter that holds a CNPJ keeps its letters as typed (none
// does today; one added later is walked).
TEST_F(Inscricoes, EveryCnpjParameterKeepsTheLetters) {
  QStringList vistos;
  for (const QString& classe : Classes("DP")) {
    DMPtr<> dm = CriarDMNovo(classe);
    auto* p = dynamic_cast<TnDMPowerParam*>(dm.get());
    if (!p) continue;
    for (TnpqParamItem* item : p->npqPowerParam.items()) {
      if (item->kind() != TnTipoParam::ntpTexto || !TomaCnpj(item->alias())) continue;
      SCOPED_TRACE((classe + "." + item->alias()).toStdString());
      item->SetAsString(kDigitado);
      EXPECT_EQ(Nutil::InscrFederalCanonica(item->GetAsString()), kCanonico) << item->GetAsString().toStdString();
      vistos << classe + "." + item->alias();
    }
  }
  std::cout << "Parâmetros de CNPJ: " << vistos.join(", ").toStdString() << '\n';
}
