// Test classes for runs the program must survive: a long process to stop
// with a signal, and schema steps to kill in the middle of an upgrade.
#include <platform/db.h>
#include <platform/modules.h>
#include <platform/process.h>
#include <platform/registry.h>
#include <platform/schema.h>
#include <platform/session.h>

#include <QThread>
#include <cstdio>
#include <ibase.h>

using namespace platform;

namespace {

// Writes QTDE rows in its one transaction, slowly, saying each on standard error.
class TZuliDPTesteLongo : public TnDMPowerParam {
 public:
  void ConfigurarParametros(TnpqPowerParam& p) override {
    p.AddParam({.alias = "QTDE", .caption = "Quantidade", .kind = TnTipoParam::ntpInteiro, .required = true});
  }
  void Executar() override {
    const qint64 n = Param("QTDE").GetAsInteger();
    for (qint64 i = 1; i <= n; ++i) {
      nDMConexao().ExecuteDirect("insert into TESTEPROC (CODIGO, ESCRIT) values (?, ?)", {i, gCodigoEscrit()});
      std::fprintf(stderr, "gravada %lld\n", static_cast<long long>(i));
      std::fflush(stderr);
      QThread::msleep(10);
    }
  }
};

// Ten steps of 100 ms, each moving the partial bar four times as the billing
// run does, so that its frame repeats the same total line.
class TZuliDPTesteEtapas : public TnDMPowerParam {
 public:
  void Executar() override {
    TnFraProgresso& p = GetProgresso();
    p.ConfigurarProgressoTotal(0, 10, "Etapa");
    for (int i = 0; i < 10; ++i) {
      p.IncProgressoTotal();
      p.ConfigurarProgressoParcial(4);
      for (int j = 0; j < 4; ++j) {
        p.IncProgressoParcial();
        QThread::msleep(25);
      }
    }
  }
};

// Loses its connection after two rows, as when the server goes away, and goes on writing.
class TZuliDPTesteSemConexao : public TnDMPowerParam {
 public:
  void Executar() override {
    for (int i = 1; i <= 50; ++i) {
      if (i == 3) fb_shutdown(5000, fb_shutrsn_app_stopped);
      try {
        nDMConexao().ExecuteDirect("insert into TESTEPROC (CODIGO) values (?)", {1000 + i});
      } catch (const Error& e) {
        std::fprintf(stderr, "linha %d: %s\n", i, qPrintable(e.mensagem()));
      }
    }
  }
};

// Steps of a later version of the library, present when the test asks for them.
const bool passosAtualizacao = [] {
  if (qEnvironmentVariableIsEmpty("ZULI_TESTE_ATUALIZACAO")) return false;
  for (int versao = 1; versao <= 6; ++versao) {
    QStringList ddl;
    for (int t = 1; t <= 3; ++t) {
      const QString tabela = QStringLiteral("TESTEATU_%1_%2").arg(versao).arg(t);
      ddl << QStringLiteral(
                 "create table %1 (CODIGO integer not null, NOME varchar(40), VALOR numeric(18,2),"
                 " constraint PK%1 primary key (CODIGO))")
                 .arg(tabela)
          << QStringLiteral("create index IX%1 on %1 (NOME)").arg(tabela);
    }
    SchemaRegistry::instance().addStep(QStringLiteral("ProgramaTesteAtualizacao"), versao,
                                       QStringLiteral("Tabelas da atualização %1").arg(versao), ddl);
  }
  return true;
}();

// Two later steps, the second failing half way: its table made, then a
// statement the server refuses.
const bool passosFalhos = [] {
  if (qEnvironmentVariableIsEmpty("ZULI_TESTE_PASSO_FALHO")) return false;
  SchemaRegistry::instance().addStep(QStringLiteral("ProgramaTesteFalho"), 1, QStringLiteral("Tabela antes da falha"),
                                     QStringList{QStringLiteral("create table TESTEFALHO_1 (CODIGO integer)")});
  SchemaRegistry::instance().addStep(
      QStringLiteral("ProgramaTesteFalho"), 2, QStringLiteral("Passo que falha"),
      QStringList{QStringLiteral("create table TESTEFALHO_2 (CODIGO integer)"),
                  QStringLiteral("alter table TESTEFALHO_SEM_TABELA add NOME varchar(10)")});
  return true;
}();

}  // namespace

static const ClassRegistrar registroSemConexao{{
    .name = "TZuliDPTesteSemConexao",
    .kind = "DP",
    .create = fabrica<TZuliDPTesteSemConexao>,
}};

static const ClassRegistrar registroLongo{{
    .name = "TZuliDPTesteLongo",
    .kind = "DP",
    .create = fabrica<TZuliDPTesteLongo>,
    .menus =
        {{.category = "05 Utilitários", .caption = "Teste longo", .controlaDireito = false, .modules = {Modulo::Zuli}}},
}};

static const ClassRegistrar registroEtapas{{
    .name = "TZuliDPTesteEtapas",
    .kind = "DP",
    .create = fabrica<TZuliDPTesteEtapas>,
    .menus = {{.category = "05 Utilitários",
               .caption = "Teste de etapas",
               .controlaDireito = false,
               .modules = {Modulo::Zuli}}},
}};
