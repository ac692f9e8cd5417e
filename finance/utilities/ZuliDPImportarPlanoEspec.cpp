/*
 * Copies one company's accounts from PLANOESPEC into KUXCONTA, which must be empty. Executar first
 * checks the target table and the typed groups, throwing on a bad one, and only then reads the
 * accounts and opens the transaction. Each account goes through InserirConta, and a failure in any
 * of them rolls back the whole import. From the reading of the accounts on, results and failures
 * are reported through Msg and not thrown.
 */
#include "ZuliDPImportarPlanoEspec.h"

#include <platform/db.h>
#include <platform/error.h>
#include <platform/messages.h>
#include <platform/modules.h>
#include <platform/registry.h>

#include <QElapsedTimer>
#include <QTime>

#include "ZuliPkMenus.h"

using namespace platform;

namespace {

// The elapsed milliseconds are added to midnight and printed as a time of day: 65250 gives
// "00:01:05.250".
QString tempoDecorrido(const QElapsedTimer& t) { return QTime(0, 0).addMSecs(t.elapsed()).toString("hh:mm:ss.zzz"); }

// The groups as typed: "1;'3'" gives "1" and "3".
QStringList lerGrupos(const QString& texto) {
  // Empty pieces are kept on purpose: "1;" gives "1" and "", and Executar then refuses the empty
  // group. The length test keeps a lone quote as it is, to be refused there too.
  QStringList grupos;
  for (QString g : texto.split(QLatin1Char(';'))) {
    g = g.trimmed();
    if (g.size() >= 2 && g.startsWith(QLatin1Char('\'')) && g.endsWith(QLatin1Char('\''))) g = g.mid(1, g.size() - 2);
    grupos << g;
  }
  return grupos;
}

}  // namespace

TZuliDPImportarPlanoEspec::TZuliDPImportarPlanoEspec(QObject* parent) : TnDMPowerParam(parent) {
  // The import opens its transaction once every check has passed.
  FNaoCriarTrans = true;
}

void TZuliDPImportarPlanoEspec::DataModuleCreate() {
  TnDMPowerParam::DataModuleCreate();
  SetMsgExibir(true);
}

void TZuliDPImportarPlanoEspec::ConfigurarParametros(TnpqPowerParam& params) {
  TnDMPowerParam::ConfigurarParametros(params);
  params.AddParam({.alias = "pCodigoEmpresa",
                   .caption = "Empresa",
                   .kind = TnTipoParam::ntpInteiro,
                   .position = 0,
                   .dictionary = "CODIGOEMPRESA",
                   .required = true});
  params.AddParam({.alias = "pClassifConta",
                   .caption = "Classificação",
                   .kind = TnTipoParam::ntpTexto,
                   .position = 1,
                   .hint = "Grupos do plano específico (primeiro dígito), separados por \";\""});
}

// Runs inside the transaction of Executar, on the same connection, so an exception thrown here or
// in an override undoes the accounts written before it. The fixed values fill columns that the
// query on PLANOESPEC does not supply.
void TZuliDPImportarPlanoEspec::InserirConta(qint64 codigo, int tipo, const QString& classif, const QString& descr,
                                             int natureza) {
  nDMConexao().ExecuteDirect(
      QStringLiteral("insert into KUXCONTA (CODIGOCONTA, TIPOCONTA, CLASSIFCONTA, DESCRCONTA, NATURSALDO,"
                     " BALANCOFINANCEIRO, MODALIDADECONTA, CODIGOMOEDA, CODIGOPESSOACONTA, CODIGOCONTABANC)"
                     " values (?, ?, ?, ?, ?, '0', 0, null, null, null)"),
      {codigo, tipo, classif, descr, natureza});
}

void TZuliDPImportarPlanoEspec::Executar() {
  TnDMPowerParam::Executar();
  QElapsedTimer cronometro;
  cronometro.start();
  LimparMsgLista();
  bool ok = false;
  const int empresa = Param("pCodigoEmpresa").GetAsString().trimmed().toInt(&ok);
  // Text that is not a number becomes -1, which the queries below use as the company code.
  const int codigoEmpresa = ok ? empresa : -1;
  const QString textoGrupos = Param("pClassifConta").GetAsString().trimmed();
  TnDMSQLDataSet& sql = nDMSQLDataSet();

  // This check comes first because accounts keep their own codes where they can, which could clash
  // with rows already in the table.
  if (sql.PegarQtdRegistro(QStringLiteral("KUXCONTA"), QStringLiteral("*"), QString()) != 0)
    throw Error(Vdconsts::text("ZuliSCaixaPlanoComDados"));

  QStringList termos;
  // The company is bound first and the group patterns follow in the order of termos, matching the
  // question marks in the query.
  QVariantList binds{codigoEmpresa};
  if (!textoGrupos.isEmpty()) {
    QString mascaraAnterior;
    bool primeiro = true;
    for (const QString& g : lerGrupos(textoGrupos)) {
      if (g.size() > 1) throw Error(Vdconsts::text("ZuliSApenasClassifInicial"));
      // Only the digits 1 to 9 name a group (and a mask column).
      if (g.isEmpty() || g[0] < QLatin1Char('1') || g[0] > QLatin1Char('9'))
        throw EnParam(QStringLiteral("pClassifConta"),
                      QStringLiteral("O grupo '%1' não é válido: informe grupos de 1 a 9.").arg(g));
      termos << QStringLiteral("(CLASSIFCONTA like ?)");
      binds << g + QLatin1Char('%');
      // Looks up the account whose classification is exactly the group's digit. Type 2 stops the
      // import, while a group with no such account passes.
      const QVariant tipo =
          sql.PegarValorCampo(QStringLiteral("PLANOESPEC"), QStringLiteral("TIPOCONTA"),
                              QStringLiteral("CODIGOEMPRESA = ? and CLASSIFCONTA = ?"), {codigoEmpresa, g});
      if (!tipo.isNull() && tipo.toInt() == 2) throw Error(Vdconsts::text("ZuliSContaCtbAnalitica"));
      // The digit becomes part of a column name, which cannot be bound as a value, so the 1 to 9
      // check must stay ahead of this line. Group 3 reads MASCGRUPO3.
      const QVariant mascara = sql.PegarValorCampo(QStringLiteral("CFGPLANOESPEC"), QStringLiteral("MASCGRUPO") + g,
                                                   QStringLiteral("CODIGOEMPRESA = ?"), {codigoEmpresa});
      const QString m = mascara.isNull() ? QString() : mascara.toString().trimmed();
      // Comparing each mask with the one before is enough to prove them all equal. For "1;3" the
      // mask of group 3 is held against that of group 1, and a missing mask counts as empty text.
      if (!primeiro && m.compare(mascaraAnterior, Qt::CaseInsensitive) != 0)
        throw Error(Vdconsts::text("ZuliSGruposCtbMascaraDiferente"));
      mascaraAnterior = m;
      primeiro = false;
    }
  }

  QString consulta = QStringLiteral(
      "select CONTACTB, TIPOCONTA, CLASSIFCONTA, DESCRCONTA, NATURSALDO from PLANOESPEC where CODIGOEMPRESA = ?");
  // The outer brackets keep the company condition in force for every group. "1;3" adds two like
  // terms bound to "1%" and "3%"; with no groups typed the whole chart is read.
  if (!termos.isEmpty()) consulta += QStringLiteral(" and (") + termos.join(QStringLiteral(" or ")) + QLatin1Char(')');
  // Ascending CONTACTB matters: accounts below 10000 keep their code and are written first, so a
  // code picked later for a larger one cannot take a number that one of them still needs.
  consulta += QStringLiteral(" order by 1");
  TnDMConexao& con = nDMConexao();
  std::unique_ptr<Dataset> contas = con.ExecuteQueryView(consulta, binds);
  if (contas->isEmpty()) {
    const QVariant nome = sql.PegarValorCampo(QStringLiteral("EMPRESA"), QStringLiteral("NOMEEMPRESA"),
                                              QStringLiteral("CODIGOEMPRESA = ?"), {codigoEmpresa});
    Msg(TnTipoMensagem::ntMsgErro,
        QStringLiteral("A empresa '%1 - %2' não possuí plano de contas específico cadastrado")
            .arg(codigoEmpresa, 4, 10, QLatin1Char('0'))
            .arg(nome.toString().trimmed()));
    return;
  }

  GetProgresso().ConfigurarProgressoTotal(*contas, QStringLiteral("Importando plano de contas..."));
  TransactionGuard transacao(con);
  // Declared outside the try so that the error message can name the account being worked on.
  QString atual;
  try {
    for (contas->first(); !contas->eof(); contas->next()) {
      GetProgresso().IncProgressoTotal();
      const qint64 contaCtb = (*contas)["CONTACTB"].asInteger();
      atual = QStringLiteral("%1 - %2").arg((*contas)["CLASSIFCONTA"].asString(), (*contas)["DESCRCONTA"].asString());
      qint64 codigo = contaCtb;
      // Codes of five digits and more do not fit the chart's: the next free one.
      if (contaCtb >= 10000) {
        codigo = sql.PegarProximoCodigo(QStringLiteral("KUXCONTA"), QStringLiteral("CODIGOCONTA"), QString(), 0, 1);
        // The proposed code is tested and raised until no account has it, which includes those
        // inserted earlier in this run. With 341 and 342 taken, a proposal of 341 ends at 343.
        while (sql.PegarTemRegistro(QStringLiteral("KUXCONTA"), QStringLiteral("CODIGOCONTA"),
                                    QStringLiteral("CODIGOCONTA = ?"), {codigo}))
          ++codigo;
      }
      // An account without a balance nature is stored with 1.
      InserirConta(codigo, static_cast<int>((*contas)["TIPOCONTA"].asInteger()), (*contas)["CLASSIFCONTA"].asString(),
                   (*contas)["DESCRCONTA"].asString(),
                   (*contas)["NATURSALDO"].isNull() ? 1 : static_cast<int>((*contas)["NATURSALDO"].asInteger()));
    }
    transacao.commit();
  } catch (const std::exception& e) {
    transacao.rollback();
    GetProgresso().ConfigurarProgressoTotal(0);
    Msg(TnTipoMensagem::ntMsgErro, QStringLiteral("Ocorreu erro no processamento, processo cancelado!"));
    // Error carries its text in mensagem; other standard exceptions offer only what(). The pair
    // "\r\n" is replaced before "\n", so that a Windows line break becomes one space and leaves no
    // stray "\r".
    const auto* erro = dynamic_cast<const Error*>(&e);
    Msg(TnTipoMensagem::ntMsgErro, QStringLiteral("Conta %1: %2")
                                       .arg(atual, erro ? erro->mensagem() : QString::fromLocal8Bit(e.what()))
                                       .replace(QLatin1String("\r\n"), QLatin1String(" "))
                                       .replace(QLatin1Char('\n'), QLatin1Char(' ')));
    return;
  }
  GetProgresso().ConfigurarProgressoTotal(0);
  Msg(TnTipoMensagem::ntMsgAviso, QStringLiteral("Operação concluída! Tempo decorrido: ") + tempoDecorrido(cronometro));
}

static const ClassRegistrar registro{{
    .name = "TZuliDPImportarPlanoEspec",
    .kind = "DP",
    .create = fabrica<TZuliDPImportarPlanoEspec>,
    .menus = {{.category = ZuliPkMenu::Cadastros01_ContasCentroCusto45,
               .caption = "Importar Plano Específico para Plano Despesa / Receita",
               .index = 15,
               .modules = {Modulo::Zuli}}},
}};
