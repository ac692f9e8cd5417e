// Every rate the program lists is bounded from 0 to 100: each decimal column
// of a register named as a rate or percentage ("ALIQ…", "PERC…", "PORC…"), and
// each decimal parameter of a process so named. Registers and processes added
// later are walked too: the list comes from the registry.
#include <platform/db.h>
#include <platform/library.h>
#include <platform/menu.h>
#include <platform/modules.h>
#include <platform/process.h>
#include <platform/register.h>
#include <platform/registry.h>
#include <platform/schema.h>
#include <platform/session.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace platform;

namespace {

bool DentroDe0a100(const QVariant& min, const QVariant& max) {
  return min.isValid() && max.isValid() && Decimal::fromVariant(min) >= Decimal() &&
         Decimal::fromVariant(max) <= Decimal(100) && Decimal::fromVariant(min) <= Decimal::fromVariant(max);
}

}  // namespace

TEST(Aliquotas, EveryRateColumnAndParameterIsBoundedFrom0To100) {
  const QString banco = qEnvironmentVariable("ZULI_TEST_DIR", QDir::tempPath()) + "/aliquotas.fdb";
  QFile::remove(banco);
  Session::current().setModulos({Modulo::Zuli});
  Session::instalarGanchos();
  ConnectionSettings rascunho = ConnectionSettings::fromText(banco);
  rascunho.gravacaoForcada = false;  // a scratch file: the schema without a wait on the disk per commit
  nDMConexao().open(rascunho);
  LibraryLoader loader;
  ASSERT_FALSE(loader.loadFor("Zuli", QFileInfo(ZULI_EXE).absolutePath()).isEmpty());
  SchemaRegistry::instance().upgrade(nDMConexao());
  Session::criarPrimeiroAdministrador("admin", "s");
  Session::current().login("admin", "s");

  static const QRegularExpression coluna(QStringLiteral("^(ALIQ|PERC|PORC)"));
  static const QRegularExpression parametro(QStringLiteral("^p(Aliq|Perc|Porc)"),
                                            QRegularExpression::CaseInsensitiveOption);
  QStringList vistos, soltos;
  QSet<QString> classes;
  for (int modulo : {7, 51})
    for (const ClassListing& c : ListarClasses({modulo})) {
      if (classes.contains(c.name) || (c.kind != "DM" && c.kind != "DP")) continue;
      classes.insert(c.name);
      SCOPED_TRACE(c.name.toStdString());
      DMPtr<> dm = CriarDMNovo(c.name);
      if (auto* r = dynamic_cast<TnDMClientDataSet*>(dm.get())) {
        for (const ColumnDef& d : r->Colunas()) {
          if (d.type != FieldType::Decimal || !coluna.match(d.name.toUpper()).hasMatch()) continue;
          vistos << c.name + "." + d.name;
          if (!DentroDe0a100(d.rangeMin, d.rangeMax)) soltos << c.name + "." + d.name;
        }
      } else if (auto* p = dynamic_cast<TnDMPowerParam*>(dm.get())) {
        for (const TnpqParamItem* i : p->npqPowerParam.items()) {
          if (i->kind() != TnTipoParam::ntpDecimal || !parametro.match(i->alias()).hasMatch()) continue;
          vistos << c.name + "." + i->alias();
          if (!DentroDe0a100(i->rangeMin(), i->rangeMax())) soltos << c.name + "." + i->alias();
        }
      }
    }
  // The walk reaches the office configuration, the invoices, the exceptions and the billing run.
  for (const char* esperado : {"TZuliDMCfgEscritorio.ALIQIRRF", "TZuliDMServicoNota.ALIQISS",
                               "TZuliDMExcecaoISS.ALIQISS", "TZuliDPGerarNotaFiscal.pPorcentagem"})
    EXPECT_TRUE(vistos.contains(esperado)) << esperado;
  EXPECT_TRUE(soltos.isEmpty()) << "Sem faixa de 0 a 100: " << soltos.join(", ").toStdString();
  nDMConexao().close();
}
