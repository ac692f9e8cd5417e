// Every register the program lists, walked on the demo database: its export
// imports again into a fresh copy of the demo and leaves the table as it was,
// each of its links refuses a missing key by naming the field and takes a key
// its lookup holds, and every listed class asks for a right. Classes added
// later are walked too: the list comes from the registry.
#include <platform/csvio.h>
#include <platform/db.h>
#include <platform/demo.h>
#include <platform/dictionary.h>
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
#include <QSet>
#include <algorithm>
#include <map>
#include <gtest/gtest.h>

#include "csv_registros.h"
#include <typeinfo>

using namespace platform;
using namespace registros;

namespace {

// The tests of this binary run side by side, each in a process of its own: a file each.
QString pasta() {
  return qEnvironmentVariable("ZULI_TEST_DIR", QDir::tempPath()) + "/" +
         QString::number(QCoreApplication::applicationPid());
}

// The rows of an export, column by column, without those an import does not take (stamps).
QStringList linhasSem(const QString& csv, const QSet<QString>& fora) {
  Nutilcsv::ReaderCsvRow leitor(csv);
  QStringList cabecalho, campos, linhas;
  leitor.next(cabecalho);
  while (leitor.next(campos)) {
    QStringList l;
    for (int i = 0; i < cabecalho.size(); ++i)
      if (!fora.contains(cabecalho[i].toUpper())) l << cabecalho[i] + QLatin1Char('=') + campos.value(i);
    linhas << l.join(QLatin1Char(';'));
  }
  return linhas;
}

// A key no demo lookup holds, within the column's size.
QString chaveAusente(const ColumnDef& coluna) {
  // Inside the field's own range, so that the link check is what refuses it.
  const ColumnDef c = DataDictionary::current().resolver(coluna);
  if (c.rangeMax.isValid()) return c.rangeMax.toString();
  switch (c.type) {
    case FieldType::SmallInt:
      return QStringLiteral("31999");
    case FieldType::Integer:
    case FieldType::LargeInt:
      return QStringLiteral("987654");
    case FieldType::Decimal:
      return QStringLiteral("98765");
    default:
      return QStringLiteral("Z9Z9Z9Z9").left(c.size > 0 ? c.size : 8);
  }
}

// The program's libraries on a demo database, for every test of this file.
class Demo : public ::testing::Environment {
 public:
  void SetUp() override {
    QDir().mkpath(pasta());
    QFile::remove(arquivo());
    Session::current().setModulos({Modulo::Zuli});
    Session::instalarGanchos();
    abrir(arquivo());
    ASSERT_FALSE(FLoader.loadFor("Zuli", QFileInfo(ZULI_EXE).absolutePath()).isEmpty());
    SchemaRegistry::instance().upgrade(nDMConexao());
    Session::criarPrimeiroAdministrador("admin", "s");
    Session::current().login("admin", "s");
    DemoRegistry::executar();
  }
  void TearDown() override {
    nDMConexao().close();
    FLoader.unloadAll();
    QDir(pasta()).removeRecursively();
  }
  static QString arquivo() { return pasta() + "/demo.fdb"; }

 private:
  LibraryLoader FLoader;
};

const auto* const demoAmbiente = ::testing::AddGlobalTestEnvironment(new Demo);

// The classes of a kind that --list shows in the finance and accounts programs.
QStringList classesListadas(const QStringList& tipos) {
  QStringList classes;
  for (int modulo : {7, 51})
    for (const ClassListing& c : ListarClasses({modulo}))
      if (tipos.contains(c.kind) && !classes.contains(c.name)) classes << c.name;
  return classes;
}

}  // namespace

TEST(Registros, EveryListedRegisterImportsItsExportAgainAndRefusesMissingLinksByName) {
  const QString demo = Demo::arquivo(), copia = pasta() + "/copia.fdb", csv = pasta() + "/registro.csv";
  const QStringList classes = classesListadas({"DM"});
  ASSERT_GT(classes.size(), 10);

  QStringList semLinhas, semConsulta;  // the latter: links to a lookup this installation lacks
  for (const QString& classe : classes) {
    SCOPED_TRACE(classe.toStdString());
    if (!dynamic_cast<TnDMClientDataSet*>(CriarDMNovo(classe).get())) continue;  // a data module without a table
    abrir(demo);
    const QString exportado = exportar(classe);
    QSet<QString> fora;
    QList<ColumnDef> ligacoes;
    {
      DMPtr<TnDMClientDataSet> dm = CriarDMNovoAs<TnDMClientDataSet>(classe);
      for (const ColumnDef& c : dm->Colunas()) {
        // What an import stamps by design: where the row came from and when.
        if (c.notImported || !c.inTable || c.name.toUpper() == "ORIGEMDADO" || c.name.toUpper() == "DATAHORALCTO")
          fora.insert(c.name.toUpper());
        else if (c.link && !c.link->lookupClass.isEmpty() && FindClassInfo(c.link->lookupClass))
          ligacoes << c;
        else if (c.link && !c.link->lookupClass.isEmpty())
          semConsulta << classe + "." + c.name + " (" + c.link->lookupClass + ")";
      }
    }
    gravar(csv, exportado);
    nDMConexao().close();
    QFile::remove(copia);
    ASSERT_TRUE(QFile::copy(demo, copia));
    abrir(copia);

    // A register that opens an empty table with its row being inserted (a
    // one-row configuration) imports its row into a database that lacks it.
    bool umaLinha = false;
    QString tabela;
    {
      DMPtr<TnDMClientDataSet> dm = CriarDMNovoAs<TnDMClientDataSet>(classe);
      tabela = dm->Definicao().tabela;
      dm->AbrirCondicao("1 = 0");
      umaLinha = dm->nClientDataSet.state() == DataSetState::Insert;
      dm->nClientDataSet.cancel();
    }
    if (umaLinha) {
      nDMConexao().ExecuteDirect("delete from " + tabela);
      const Importado nova = importar(classe, csv);
      EXPECT_EQ(nova.r.recusados, 0) << classe.toStdString() << " não importa a sua linha numa tabela vazia:\n"
                                     << nova.err.toStdString();
    }

    const Importado volta = importar(classe, csv);
    EXPECT_EQ(volta.r.recusados, 0) << classe.toStdString() << " não importa a própria exportação:\n"
                                    << volta.err.toStdString();
    const QStringList antes = linhasSem(exportado, fora), depois = linhasSem(exportar(classe), fora);
    if (depois != antes) {
      QStringList diferencas;
      for (int i = 0; i < std::max(antes.size(), depois.size()); ++i)
        if (antes.value(i) != depois.value(i))
          diferencas << "antes:  " + antes.value(i) << "depois: " + depois.value(i);
      ADD_FAILURE() << classe.toStdString() << ": a tabela mudou ao importar a própria exportação.\n"
                    << diferencas.join('\n').toStdString();
    }

    const QStringList linhas = exportado.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    if (linhas.size() < 2) {
      // No demo row to start from: each link is checked on a new row of its own.
      for (const ColumnDef& c : ligacoes) {
        SCOPED_TRACE(c.name.toStdString());
        DMPtr<TnDMClientDataSet> dm = CriarDMNovoAs<TnDMClientDataSet>(classe);
        dm->SetImportacao(true);
        dm->AbrirCondicao("1 = 0");
        if (dm->nClientDataSet.state() != DataSetState::Insert) dm->nClientDataSet.append();
        Field& campo = dm->nClientDataSet[c.name];
        campo.setValue(chaveAusente(c));
        const QString rotulo = c.label.isEmpty() ? c.name : c.label;
        try {
          dm->ValidarLigacao(campo);
          ADD_FAILURE() << classe.toStdString() << "." << c.name.toStdString() << " aceitou uma chave ausente.";
        } catch (const EnField& e) {
          EXPECT_TRUE(e.mensagem().contains("não encontrado (" + rotulo + ")")) << e.mensagem().toStdString();
        } catch (const Error& e) {
          ADD_FAILURE() << classe.toStdString() << "." << c.name.toStdString() << ": " << e.mensagem().toStdString();
        }
        dm->nClientDataSet.cancel();
      }
      if (!ligacoes.isEmpty()) semLinhas << classe;
      continue;
    }
    Nutilcsv::ReaderCsvRow leitor(exportado);
    QStringList cabecalho, primeira;
    leitor.next(cabecalho);
    leitor.next(primeira);
    for (const ColumnDef& c : ligacoes) {
      SCOPED_TRACE(c.name.toStdString());
      QStringList campos;
      for (int i = 0; i < cabecalho.size(); ++i)
        campos << campoCsv(cabecalho[i].compare(c.name, Qt::CaseInsensitive) == 0 ? chaveAusente(c)
                                                                                  : primeira.value(i));
      gravar(csv, cabecalho.join(u';') + "\r\n" + campos.join(u';') + "\r\n");
      const Importado i = importar(classe, csv);
      const QString rotulo = c.label.isEmpty() ? c.name : c.label;
      EXPECT_EQ(i.r.recusados, 1) << classe.toStdString() << "." << c.name.toStdString()
                                  << " aceitou uma chave ausente.";
      EXPECT_TRUE(i.err.contains("não encontrado (" + rotulo + ")"))
          << classe.toStdString() << "." << c.name.toStdString() << ":\n"
          << i.err.toStdString();
      EXPECT_FALSE(i.err.contains("Erro no banco de dados")) << i.err.toStdString();
    }
  }
  if (!semLinhas.isEmpty())
    std::cout << "Sem linhas na demonstração (ligações verificadas numa linha nova): "
              << semLinhas.join(", ").toStdString() << '\n';
  if (!semConsulta.isEmpty())
    std::cout << "Ligações a consultas ausentes desta instalação: " << semConsulta.join(", ").toStdString() << '\n';
}

// The municipality's secondary code, which some NFS-e systems ask for, goes
// out in the register's export and comes back by its import into a copy
// that lost it.
TEST(Registros, TheMunicipalitysSecondaryCodeGoesOutAndComesBack) {
  const QString copia = pasta() + "/municipio.fdb", csv = pasta() + "/municipio.csv";
  nDMConexao().close();
  QFile::remove(copia);
  ASSERT_TRUE(QFile::copy(Demo::arquivo(), copia));
  abrir(copia);
  const auto linha = nDMConexao().PrimeiraLinha("SELECT FIRST 1 SIGLAESTADO, CODIGOMUNIC FROM MUNICIPIO ORDER BY 1, 2");
  ASSERT_TRUE(linha.has_value());
  const QVariantList chave = *linha;
  const QString onde = "SIGLAESTADO = ? AND CODIGOMUNIC = ?";
  nDMConexao().ExecuteDirect("UPDATE MUNICIPIO SET CODIGOSECUND = '25300' WHERE " + onde, chave);
  const QString exportado = exportar("THiroDMMunicipio");
  Nutilcsv::ReaderCsvRow leitor(exportado);
  QStringList cabecalho;
  leitor.next(cabecalho);
  EXPECT_TRUE(cabecalho.contains("CODIGOSECUND", Qt::CaseInsensitive)) << cabecalho.join(';').toStdString();
  EXPECT_TRUE(exportado.contains(";25300")) << exportado.left(400).toStdString();

  nDMConexao().ExecuteDirect("UPDATE MUNICIPIO SET CODIGOSECUND = NULL");
  gravar(csv, exportado);
  const Importado volta = importar("THiroDMMunicipio", csv);
  EXPECT_EQ(volta.r.recusados, 0) << volta.err.toStdString();
  EXPECT_EQ(nDMSQLDataSet().PegarValorCampo("MUNICIPIO", "CODIGOSECUND", onde, chave).toString(), "25300");
  EXPECT_EQ(nDMSQLDataSet().PegarQtdRegistro("MUNICIPIO", "CODIGOMUNIC", "CODIGOSECUND IS NOT NULL"), 1);
  nDMConexao().close();
  abrir(Demo::arquivo());
}

// Every link of every listed register and lookup: the lookup's statement,
// run on the database, selects the columns the link meets.
TEST(Registros, EveryLinkNamesColumnsItsLookupSelects) {
  abrir(Demo::arquivo());
  const QStringList classes = classesListadas({"DM", "DC"});
  QStringList quebradas, outroBanco;
  int ligacoes = 0;
  for (const QString& classe : classes) {
    try {
      DMPtr<> dm = CriarDMNovo(classe);
      auto* reg = dynamic_cast<TnDMClientDataSet*>(dm.get());
      if (!reg) continue;
      for (const ColumnDef& c : reg->Colunas())
        if (c.link && !c.link->lookupClass.isEmpty() && FindClassInfo(c.link->lookupClass)) ++ligacoes;
      quebradas << reg->VerificarLigacoes();
    } catch (const Error& e) {
      // A class over a sibling program's own database, not configured here.
      if (!e.mensagem().startsWith("Banco de dados não configurado")) throw;
      outroBanco << classe;
    }
  }
  EXPECT_GT(ligacoes, 50);
  EXPECT_TRUE(quebradas.isEmpty()) << quebradas.join('\n').toStdString();
  if (!outroBanco.isEmpty()) std::cout << "Sobre outro banco de dados: " << outroBanco.join(", ").toStdString() << '\n';
}

// Every link of every listed register takes a key its lookup holds, on a row
// being typed and on a row read from a file.
TEST(Registros, EveryLinkAcceptsAKeyItsLookupHolds) {
  abrir(Demo::arquivo());
  QStringList semLinhasNaConsulta;
  int aceitas = 0;
  for (const QString& classe : classesListadas({"DM"})) {
    SCOPED_TRACE(classe.toStdString());
    QList<ColumnDef> ligacoes;
    {
      DMPtr<> dm = CriarDMNovo(classe);
      auto* reg = dynamic_cast<TnDMClientDataSet*>(dm.get());
      if (!reg) continue;
      for (const ColumnDef& c : reg->Colunas())
        if (c.inTable && !c.notImported && c.link && !c.link->lookupClass.isEmpty() &&
            FindClassInfo(c.link->lookupClass))
          ligacoes << c;
    }
    for (const ColumnDef& c : ligacoes) {
      SCOPED_TRACE(c.name.toStdString());
      try {
        DMPtr<TnDMClientDataSet> consulta = CriarDMNovoAs<TnDMClientDataSet>(c.link->lookupClass);
        consulta->AbrirCondicao(QString());
        if (consulta->nClientDataSet.isEmpty()) {
          semLinhasNaConsulta << classe + "." + c.name + " (" + c.link->lookupClass + ")";
          continue;
        }
        // A link may filter by the row (the office, the active rows): the first
        // of the lookup's rows the link takes will do.
        QStringList recusas;
        QString nota;
        for (bool arquivo : {false, true}) {
          DMPtr<TnDMClientDataSet> dm = CriarDMNovoAs<TnDMClientDataSet>(classe);
          dm->SetImportacao(arquivo);
          dm->SetImportacaoEmLote(arquivo);
          const QList<QPair<QString, QString>> pares = dm->ParesDaLigacao(c.name);
          try {
            dm->AbrirCondicao("1 = 0");
            if (dm->nClientDataSet.state() != DataSetState::Insert) dm->nClientDataSet.append();
          } catch (const EAbort&) {
            nota = "só pelo mestre";  // a detail takes new rows only under its master's form
            continue;
          }
          bool aceita = false;
          int lidas = 0, comChave = 0;
          for (consulta->nClientDataSet.first(); !consulta->nClientDataSet.eof() && !aceita && lidas < 200;
               consulta->nClientDataSet.next(), ++lidas) {
            try {
              for (const auto& [campo, coluna] : pares)
                dm->nClientDataSet[campo].setValue(consulta->nClientDataSet[coluna].value());
              // An empty key passes unchecked: it proves nothing.
              const Field& chave = dm->nClientDataSet[c.name];
              if (chave.isNull() || chave.asString().trimmed().isEmpty()) continue;
              ++comChave;
              dm->ValidarLigacao(dm->nClientDataSet[c.name]);
              aceita = true;
            } catch (const Error& e) {
              if (recusas.size() < 3) recusas << e.mensagem();
            }
          }
          dm->nClientDataSet.cancel();
          // A filter no demo row meets (the office's own municipality): only "not found" is fair then.
          const bool soAusentes = std::all_of(recusas.begin(), recusas.end(),
                                              [](const QString& m) { return m.contains("não encontrado"); });
          if (aceita)
            ++aceitas;
          else if (comChave == 0 && recusas.isEmpty())
            nota = c.link->lookupClass + " sem a coluna preenchida";
          else if (c.link->filter && soAusentes)
            nota = "filtro de " + c.link->lookupClass;
          else
            ADD_FAILURE() << classe.toStdString() << "." << c.name.toStdString() << (arquivo ? " (arquivo)" : " (tela)")
                          << " não aceita nenhuma chave de " << c.link->lookupClass.toStdString() << ":\n"
                          << recusas.join('\n').toStdString();
        }
        if (!nota.isEmpty()) semLinhasNaConsulta << classe + "." + c.name + " (" + nota + ")";
      } catch (const std::exception& e) {
        ADD_FAILURE() << classe.toStdString() << "." << c.name.toStdString() << ": " << typeid(e).name() << " "
                      << e.what();
      }
    }
  }
  EXPECT_GT(aceitas, 50);
  if (!semLinhasNaConsulta.isEmpty())
    std::cout << "Ligações sem chave para aceitar na demonstração: " << semLinhasNaConsulta.join(", ").toStdString()
              << '\n';
}

// Every class the finance and accounts programs list asks for a right, its
// own or its owner's, headless: a user without rights is refused, one with
// only that right is let through, and only what is declared open is open.
TEST(Registros, EveryListedClassTakesItsOwnOrItsOwnersRight) {
  abrir(Demo::arquivo());
  const int nenhum = Session::criarUsuario("semdireitos", "s", false);
  const int dono = Session::criarUsuario("dono", "s", false);
  // Classes without an action of their own, and whose right they take.
  // clang-format off
  const std::map<QString, QString> esperados = {
      {"THiroDMClienteCobranca", "actTHiroDMCliente"},
      {"TDabuDMPessoaEndereco", "actTDabuDMPESSOA"},
      {"THiroDCMunicipio", "actTHiroDMMunicipio"},
      {"TZuliDMContaReceberDiv", "actTZuliDMContaReceber"},
      {"TZuliDMNumeroRecibo", "actTZuliDMContaReceber"},
  };
  // clang-format on

  QStringList semDono, livres;
  for (int modulo : {7, 51}) {
    Session::current().setModulos({modulo});
    for (const ClassListing& c : ListarClasses({modulo})) {
      SCOPED_TRACE(c.name.toStdString() + " no módulo " + std::to_string(modulo));
      const ExigenciaDeDireito e = ExigenciaDaClasse(c.name, {modulo});
      if (e.semDono()) {
        semDono << c.name;
        continue;
      }
      if (auto it = esperados.find(c.name); it != esperados.end())
        EXPECT_TRUE(e.direitos.contains(it->second))
            << e.direitos.join(", ").toStdString() << " de " << e.donos.join(", ").toStdString();
      Session::current().login("semdireitos", "s");
      const QString recusa = Session::current().recusaDaClasse(c.name);
      if (e.livre) {
        EXPECT_TRUE(recusa.isEmpty()) << recusa.toStdString();
        if (!livres.contains(c.name)) livres << c.name;
        continue;
      }
      EXPECT_TRUE(recusa.contains("não tem")) << recusa.toStdString();
      nDMConexao().ExecuteDirect("delete from USUARIODIREITO where CODIGOUSUARIO = ?", {dono});
      Session::definirDireito(dono, e.direitos.first(), QLatin1Char('8'));
      Session::current().login("dono", "s");
      EXPECT_EQ(Session::current().recusaDaClasse(c.name), QString());
    }
  }
  Session::current().login("admin", "s");
  Session::current().setModulos({Modulo::Zuli});
  EXPECT_TRUE(semDono.isEmpty()) << "Sem dono de quem tomar o direito: " << semDono.join(", ").toStdString();
  livres.sort();
  // The module's selection, and menu items declared under no right control
  // (the financial desk, whose page and lookup check the rights of each
  // operation themselves).
  EXPECT_EQ(livres.join(", ").toStdString(),
            "TZuliDCCfgEscritorio, TZuliDMSelecao, TZuliDPPeriodoMovimento, TnKuxDCKUXACERTODOC, TnKuxDCKuxAcerto, "
            "TnKuxDMKUXACERTODOC, TnKuxDMKuxContaRateioAutor, TnKuxDPAreaTrabalho, TnKuxDPTransacao");
  EXPECT_GT(nenhum, 0);
}
