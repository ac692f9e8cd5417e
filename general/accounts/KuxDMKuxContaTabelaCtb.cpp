/*
 * Links an account to one accounting table per TIPOCONTACTB and keeps those links on analytic
 * accounts. ConfigurarCampo disables the page under any other account, and ValidarDado refuses
 * such a row unless it is being imported. An imported row of a synthetic account reaches
 * nDataSetProviderBeforeUpdateRecord, which writes its table to the accounts that follow instead
 * of storing the row. The lookup class builds its definition from the same Tabela().
 */
#include "KuxDMKuxContaTabelaCtb.h"
#include "KuxDMTabelaCtb.h"

#include <platform/db.h>
#include <platform/error.h>
#include <platform/modules.h>
#include <platform/registry.h>

using namespace platform;

void kux::ChecarTabelaDoModulo(const QVariant& tabela, const QString& campo) {
  // An empty, zero or negative code counts as no table chosen and passes, so a caller with an
  // optional field can use this check directly.
  if (tabela.isNull() || tabela.toInt() <= 0) return;
  const QVariant modulo = nDMSQLDataSet().PegarValorCampo(QStringLiteral("TABELACTB"), QStringLiteral("CODIGOMODULO"),
                                                          QStringLiteral("CODIGOTABELACTB = ?"), {tabela.toInt()});
  // A null module is refused together with a different one. The caller's field name goes into the
  // error, so it points at the field being checked.
  if (modulo.isNull() || modulo.toInt() != CodigoModuloAtual())
    throw EnField(campo, QStringLiteral("Tabela não cadastrada ou inválida para o módulo atual."));
}

TnKuxDMKuxContaTabelaCtb::TnKuxDMKuxContaTabelaCtb(QObject* parent) : TnDMClientDataSet(parent) {}

// Static, so the lookup can take the definition without an instance. The local static is built on
// the first call, which makes it usable while other static objects are still being set up.
const RegisterDef& TnKuxDMKuxContaTabelaCtb::Tabela() {
  // clang-format off
  static const RegisterDef def{
      .tabela = "KUXCONTATABELACTB",
      .chave = "CODIGOCONTA;TIPOCONTACTB",
      .campos = {
          {.name = "CODIGOCONTA", .type = FieldType::Integer, .dictionary = "CODIGOCONTA", .required = true,
           .visible = false},
          {.name = "TIPOCONTACTB", .type = FieldType::SmallInt, .dictionary = "TIPOCONTACTB", .required = true},
          {.name = "CODIGOTABELACTB", .type = FieldType::Integer, .dictionary = "CODIGOTABELACTB", .required = true,
           .link = LinkDef{.lookupClass = "TnKuxDCTabelaCtb", .keyFields = "CODIGOTABELACTB",
                           .resultField = "CODIGOTABELACTB", .showDescription = true}},
      },
      .ordem = "T_T.CODIGOCONTA, T_T.TIPOCONTACTB",
      .cadCons = "TnKuxDCKuxContaTabelaCtb",
  };
  // clang-format on
  return def;
}

void TnKuxDMKuxContaTabelaCtb::ConfigurarCampo(Field* campo) {
  TnDMClientDataSet::ConfigurarCampo(campo);
  TnDMClientDataSet* mestre = DmMaster();
  // Only the call without a field goes on, as the state set below concerns the whole page and
  // depends on the master's current account.
  if (campo || !mestre || !mestre->nClientDataSet.active()) return;
  const Field* tipo = mestre->nClientDataSet.findField(QStringLiteral("TIPOCONTA"));
  // An account whose type is missing or still null counts as not analytic, so the page stays
  // disabled until type 2 is chosen.
  const bool analitica = tipo && !tipo->isNull() && tipo->asInteger() == 2;
  for (TnActBtnForm acao : {TnActBtnForm::Inserir, TnActBtnForm::Consultar, TnActBtnForm::Excluir})
    AcoesForm().setEnabled(acao, analitica);
  if (!nClientDataSet.active()) return;
  for (int i = 0; i < nClientDataSet.fieldCount(); ++i) EdEnabledField(nClientDataSet.field(i), analitica);
}

bool TnKuxDMKuxContaTabelaCtb::Sintetica(const QVariant& conta) const {
  const QVariant tipo = nDMSQLDataSet().PegarValorCampo(QStringLiteral("KUXCONTA"), QStringLiteral("TIPOCONTA"),
                                                        QStringLiteral("CODIGOCONTA = ?"), {conta});
  // An account with no type found is not reported as synthetic; callers then treat its row as an
  // ordinary one.
  return !tipo.isNull() && tipo.toInt() != 2;
}

void TnKuxDMKuxContaTabelaCtb::ValidarDado() {
  TnDMClientDataSet::ValidarDado();
  // On the screen a synthetic account takes no table; an import hands it down.
  if (!Importacao() && Sintetica(nClientDataSet["CODIGOCONTA"].value()))
    throw EnField(QStringLiteral("CODIGOCONTA"),
                  QStringLiteral("Somente uma conta analítica pode ter tabelas contábeis, verifique!"));
  kux::ChecarTabelaDoModulo(nClientDataSet["CODIGOTABELACTB"].value(), QStringLiteral("CODIGOTABELACTB"));
}

void TnKuxDMKuxContaTabelaCtb::nDataSetProviderBeforeUpdateRecord(const Delta& delta, bool& applied) {
  TnDMClientDataSet::nDataSetProviderBeforeUpdateRecord(delta, applied);
  // Deletes keep the normal path, so removing a row is not handed down to other accounts.
  if (applied || delta.kind() == UpdateKind::Delete) return;
  const QVariant conta = delta.PegarValorDelta(QStringLiteral("CODIGOCONTA"));
  if (!Sintetica(conta)) return;
  TnDMConexao& con = nDataSetProvider.conexao();
  const QVariant tipo = delta.PegarValorDelta(QStringLiteral("TIPOCONTACTB"));
  const QVariant tabela = delta.PegarValorDelta(QStringLiteral("CODIGOTABELACTB"));
  // The accounts after this one in the chart's order, up to the next synthetic one.
  QSqlQuery q =
      con.ExecuteQuery(QStringLiteral("select CODIGOCONTA, TIPOCONTA from KUXCONTA order by CLASSIFCONTA, DESCRCONTA"));
  // Skips rows up to and including the account itself. In the order 1.1 synthetic, 1.1.1 and 1.1.2
  // analytic, 1.2 synthetic, a row for 1.1 is written to 1.1.1 and 1.1.2, and the loop ends at
  // 1.2.
  bool depois = false;
  while (q.next()) {
    if (!depois) {
      depois = q.value(0).toLongLong() == conta.toLongLong();
      continue;
    }
    if (q.value(1).toInt() != 2) break;
    // Matching on account and TIPOCONTACTB means an account that already has a table of this kind
    // gets it replaced, not a second row.
    con.ExecuteDirect(QStringLiteral("update or insert into KUXCONTATABELACTB (CODIGOCONTA, TIPOCONTACTB,"
                                     " CODIGOTABELACTB) values (?, ?, ?) matching (CODIGOCONTA, TIPOCONTACTB)"),
                      {q.value(0), tipo, tabela});
  }
  // Tells the provider that the record is dealt with, so the synthetic account's own row is not
  // written to the table.
  applied = true;
}

const RegisterDef& TnKuxDCKuxContaTabelaCtb::Definicao() const {
  static const RegisterDef def =
      ConsultaDoCadastro(TnKuxDMKuxContaTabelaCtb::Tabela(), QStringLiteral("TnKuxDMKuxContaTabelaCtb"));
  return def;
}

namespace {
// Must stay above the two registrars: static objects in one source file are initialised in the
// order they are declared, and both read this set.
const ModuleSet Modulos{Modulo::nKux, Modulo::Zuli, Modulo::Lavo, Modulo::Wemo};
}

static const ClassRegistrar registroVinculo(ClasseOculta("TnKuxDMKuxContaTabelaCtb", "DM",
                                                         fabrica<TnKuxDMKuxContaTabelaCtb>,
                                                         {.caption = "Tabelas Contábeis", .modules = Modulos},
                                                         "TnKuxDMKUXCONTA"));
static const ClassRegistrar registroConsulta(ClasseOculta("TnKuxDCKuxContaTabelaCtb", "DC",
                                                          fabrica<TnKuxDCKuxContaTabelaCtb>,
                                                          {.caption = "Tabelas Contábeis", .modules = Modulos},
                                                          "TnKuxDMKUXCONTA"));
