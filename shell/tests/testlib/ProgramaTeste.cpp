// A library for the program's end-to-end tests: a process and a register over
// a scratch table. Never built into the product's folder.
#include <platform/library.h>
#include <platform/process.h>
#include <platform/registry.h>
#include <platform/schema.h>
#include <platform/db.h>
#include <platform/session.h>

using namespace platform;

namespace {

const SchemaStep passo1{"ProgramaTeste", 1, "Tabela de teste dos processos",
                        {"create table TESTEPROC (CODIGO integer not null primary key, VALOR numeric(18,2),"
                         " DATA date, ESCRIT integer)"}};

// Writes QTDE rows; QTDE 7 fails after writing, so nothing may stay.
class TZuliDPTesteGravar : public TnDMPowerParam {
public:
  void ConfigurarParametros(TnpqPowerParam& p) override {
    p.AddParam({.alias = "QTDE", .caption = "Quantidade", .kind = TnTipoParam::ntpInteiro, .required = true});
    p.AddParam({.alias = "VALOR", .caption = "Valor", .kind = TnTipoParam::ntpDecimal});
    p.AddParam({.alias = "DATA", .caption = "Data", .kind = TnTipoParam::ntpData});
  }
  void ValidarDado() override {
    if (Param("QTDE").GetAsInteger() > 10) throw EnParam("QTDE", "No máximo 10 linhas.");
  }
  void Executar() override {
    const qint64 n = Param("QTDE").GetAsInteger();
    for (qint64 i = 1; i <= n; ++i)
      nDMConexao().ExecuteDirect("insert into TESTEPROC values (?, ?, ?, ?)",
                                 {nDMSQLDataSet().PegarProximoCodigo("TESTEPROC", "CODIGO", "1 = 1", 0, 1),
                                  Param("VALOR").GetAsDecimal().toVariant(), Param("DATA").GetAsVariant(),
                                  gCodigoEscrit()});
    if (n == 7) throw Error("Falha depois de gravar.");
    MsgTree(TnTipoMensagem::ntMsgInformacao, QStringLiteral("Gravadas %1 linhas.").arg(n));
  }
};

}  // namespace

ZULI_LIBRARY("ProgramaTeste", "Zuli")

static const ClassRegistrar registro{{
    .name = "TZuliDPTesteGravar",
    .kind = "DP",
    .create = fabrica<TZuliDPTesteGravar>,
    .menus = {{.category = "05 Utilitários", .caption = "Teste de gravação", .modules = {7}}},
}};
