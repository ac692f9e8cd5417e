/*
 * Moves an old office finance database to the general model in eleven recorded steps, followed by
 * the retirement of the old tables. Executar checks that the database can be converted, reads the
 * last finished step from VERSAO and runs the remaining ones through ExecutarPasso, which puts a
 * step's data and its progress record in one transaction. A step that lacks an answer from the
 * user throws EPassoPendente and the run stops; the next run resumes at that step. Steps pass
 * results on through ZULICONVCONTAESCRIT and ZULICONVCONTABANCCX, so they depend on their order.
 * FDMConvBase does the metadata work and has to exist before a step runs.
 */
#include "ZuliDPConverterFinanceiro.h"

#include <platform/conversao.h>
#include <platform/db.h>
#include <platform/dialogs.h>
#include <platform/error.h>
#include <platform/files.h>
#include <platform/finance/migracao.h>
#include <platform/modules.h>
#include <platform/registry.h>
#include <platform/renumeracao.h>
#include <platform/schema.h>
#include <platform/ui_service.h>

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "ZuliDPDadosBancarios.h"
#include "ZuliDPEscritorioCliente.h"
#include "ZuliPkPbMenus.h"

using namespace platform;

namespace {

const QString kFimLinha = QStringLiteral("\r\n");
// The last step that VERSAO records. Renaming the old tables comes after it and leaves its own
// trace in the database, the backup tables.
constexpr int kUltimoPasso = 11;

// The answers a step's dialog would give, kept between runs.
const platform::SchemaStep passo435{
    "ZuliPkPb", 435, "Progresso e escolhas da conversão do financeiro", [](TnDMConexao& con) {
      // Key and value rows: 'V' holds the number of the last finished step, 'J' exists while step
      // 6 has the association open.
      CriarTabelaSeFaltar(con, "VERSAO",
                          "CREATE TABLE VERSAO (CHAVE VARCHAR(20) NOT NULL, DADO VARCHAR(100),"
                          " CONSTRAINT PKVERSAO PRIMARY KEY (CHAVE))");
      // The office that owns each bank account, filled by step 3 and read by steps 4 and 5. The
      // key leaves out the office, so a bank account has exactly one owner.
      CriarTabelaSeFaltar(
          con, "ZULICONVCONTAESCRIT",
          "CREATE TABLE ZULICONVCONTAESCRIT (CODIGOBANCO INTEGER NOT NULL, NUMEROAGENCIA INTEGER NOT NULL,"
          " NUMEROCONTA VARCHAR(20) NOT NULL, DIGITOCONTA VARCHAR(2) NOT NULL, CODIGOESCRIT INTEGER NOT NULL,"
          " CONSTRAINT PKZULICONVCONTAESCRIT PRIMARY KEY (CODIGOBANCO, NUMEROAGENCIA, NUMEROCONTA,"
          " DIGITOCONTA))");
      // Which bank account of an office stands for a cash account. Step 4 fills it and step 8
      // reads it, adding a row when another office needs a copy. The key allows one bank account
      // for each pair of cash account and office.
      CriarTabelaSeFaltar(con, "ZULICONVCONTABANCCX",
                          "CREATE TABLE ZULICONVCONTABANCCX (CODIGOCAIXACONTA INTEGER NOT NULL,"
                          " CODIGOESCRIT INTEGER NOT NULL, CODIGOCONTABANC INTEGER NOT NULL,"
                          " CONSTRAINT PKZULICONVCONTABANCCX PRIMARY KEY (CODIGOCAIXACONTA, CODIGOESCRIT))");
    }};

// A step that needs the user's answer: nothing of it is written.
class EPassoPendente : public Error {
 public:
  using Error::Error;
};

// The index is the step number, and the number shown to the user is one higher: step 4 is
// kItens[4], listed as item 5. Index 0 has no step and index 12 is the final renaming, so a new
// entry in the middle shifts the names of the steps after it.
const char* const kItens[] = {"DLL de Conversão",
                              "Transferência Código do Cliente / Escritório",
                              "Conversão de Escritórios",
                              "Seleção escritório para geração de Contas Bancárias e Planos de Contas",
                              "Geração de Contas Bancárias",
                              "Ajustes Planos de Contas",
                              "Associação Plano de Contas nas Contas Caixa",
                              "Popular tabela KUXCFGFINANCEIRO",
                              "Migrar Cheques Recebidos/Emitidos",
                              "Migrar Contas a Pagar",
                              "Geração de Transações no Caixa",
                              "Migrar dados de CaixaPlanEscrit",
                              "Renomear Tabelas Inutilizadas"};

// Null and blanks both become an empty string. Account numbers and digits are written and looked
// up through this, so padded column values still match.
QString texto(const QVariant& v) { return v.isNull() ? QString() : v.toString().trimmed(); }

// Every table but `exceto` whose column `coluna` exists.
QStringList tabelasComColuna(const QString& coluna, const QString& exceto) {
  QStringList r;
  // Reads Firebird's own catalogue, leaving out system tables and views, since rows are going to
  // be deleted from the tables it returns. Catalogue names come padded with blanks, hence the trim
  // before the comparison.
  nDMConexao().LerSelecao(QStringLiteral("select RF.RDB$RELATION_NAME from RDB$RELATION_FIELDS RF join RDB$RELATIONS R"
                                         " on R.RDB$RELATION_NAME = RF.RDB$RELATION_NAME where RF.RDB$FIELD_NAME = ?"
                                         " and coalesce(R.RDB$SYSTEM_FLAG, 0) = 0 and R.RDB$VIEW_BLR is null"),
                          {coluna}, [&r, &exceto](QSqlQuery& q) {
                            while (q.next()) {
                              const QString t = q.value(0).toString().trimmed();
                              if (t != exceto) r << t;
                            }
                          });
  return r;
}

// Shows another process's dialog on the screen, inside the step's
// transaction; false headless or when the user did not confirm it.
bool mostrarDialogo(DataModule& dm) {
  // An error raised by the dialog counts as not confirmed, so the step carries on to its own check
  // instead of failing here.
  try {
    return ShowFormModal(dm);
  } catch (const Error&) {
    // Headless there is no screen: the step says what to give instead.
    return false;
  }
}

// Callers pay no attention to the result: they query the database again afterwards, which also
// covers a dialog confirmed with work still left in it.
bool abrirDialogo(const QString& classe) {
  DMPtr<> dm = CriarDMNovo(classe);
  return dm && mostrarDialogo(*dm);
}

}  // namespace

TZuliDPConverterFinanceiro::TZuliDPConverterFinanceiro(QObject* parent) : TnDMPowerParam(parent) {
  // Each step opens and records its own transaction.
  FNaoCriarTrans = true;
}

// The object is created at the first Executar and owned here; before that the pointer is null and
// the delete does nothing.
TZuliDPConverterFinanceiro::~TZuliDPConverterFinanceiro() { delete FDMConvBase; }

void TZuliDPConverterFinanceiro::ConfigurarParametros(TnpqPowerParam& params) {
  TnDMPowerParam::ConfigurarParametros(params);
  // Lets step 3 run without a screen. For example, "1/1234/5678/9=3" gives office 3 the account
  // 5678, digit 9, of bank 1, agency 1234.
  params.AddParam({.alias = "pContasEscrit",
                   .caption = "Escritório das contas bancárias",
                   .kind = TnTipoParam::ntpTexto,
                   .hint = "banco/agência/conta/dígito=escritório, separados por \";\""});
}

void TZuliDPConverterFinanceiro::DataModuleCreate() {
  TnDMPowerParam::DataModuleCreate();
  SetMsgExibir(true);
  FConvertido = false;
}

// Builds "name=number" lines, the numbers starting at 1. Marcar uses the same numbers for the
// items it ticks.
QStringList TZuliDPConverterFinanceiro::ItensConversao() {
  QStringList r;
  int n = 1;
  for (const char* i : kItens) r << QString::fromUtf8(i) + QLatin1Char('=') + QString::number(n++);
  return r;
}

QString TZuliDPConverterFinanceiro::ArquivoLog() { return Nutil::ArquivoIntegracaoFinKux(); }

// Only queues the line; GravarLog puts it in the file once the step's transaction is committed.
void TZuliDPConverterFinanceiro::AnexarLog(const QString& linha) { FLogPendente << linha; }

// Reads the whole file, adds the queued lines and writes it back, so the lines of earlier runs
// stay. The queue is emptied afterwards so that the next step does not write them again.
void TZuliDPConverterFinanceiro::GravarLog() {
  if (FLogPendente.isEmpty()) return;
  const QString arquivo = ArquivoLog();
  QDir().mkpath(QFileInfo(arquivo).path());
  const QString atual = QFile::exists(arquivo) ? Nutilarquivo::LerArquivo(arquivo, true) : QString();
  Nutilarquivo::GravarArquivo(atual + FLogPendente.join(kFimLinha) + kFimLinha, arquivo, true);
  FLogPendente.clear();
}

// Marks everything up to the item, not just the item: 3 gives "1;2;3". Since the items run in
// order, the last one finished is enough to rebuild the list.
void TZuliDPConverterFinanceiro::Marcar(int ultimoItem) {
  QStringList n;
  for (int i = 1; i <= ultimoItem; ++i) n << QString::number(i);
  FItensMarcados = n.join(QLatin1Char(';'));
}

// Takes the last finished step from the 'V' row of VERSAO. Without the row it creates one with
// '0', so GravarItemConversaoExecutado, which only updates, has a row to change.
void TZuliDPConverterFinanceiro::CarregarUltimoItemConversao() {
  FIdItemConversaoAtual = 1;
  FIdUltimoItemConversaoExecutado = 0;
  const QVariant dado =
      nDMSQLDataSet().PegarValorCampo(QStringLiteral("VERSAO"), QStringLiteral("DADO"), QStringLiteral("CHAVE = 'V'"));
  if (!nDMSQLDataSet().PegarTemRegistro(QStringLiteral("VERSAO"), QStringLiteral("*"), QStringLiteral("CHAVE = 'V'")))
    nDMConexao().ExecuteDirect(QStringLiteral("insert into VERSAO (CHAVE, DADO) values ('V', '0')"));
  else
    FIdUltimoItemConversaoExecutado = texto(dado).toInt();
  // Item 1 has no step behind it, so it is shown as done from the start.
  Marcar(1);
}

// Called inside the step's transaction. Progress and data are committed or undone together, so a
// step that failed is run again in full and one that finished is not repeated.
void TZuliDPConverterFinanceiro::GravarItemConversaoExecutado(int passo) {
  nDMSQLDataSet().UpDateValorCampo(QStringLiteral("VERSAO"), QStringLiteral("DADO"), QString::number(passo),
                                   QStringLiteral("CHAVE = 'V'"));
}

void TZuliDPConverterFinanceiro::Executar() {
  TnDMPowerParam::Executar();
  if (!FDMConvBase) FDMConvBase = new TnDMConvBase(nDMConexao());
  TnDMConvBase& conv = *FDMConvBase;
  // FConvertido covers a second run of this same object, the backup table a conversion finished
  // earlier. CAIXAPLANESCRIT is the last table retired, which is why its backup stands for the
  // whole conversion.
  if (FConvertido || conv.TabelaCampoExiste(QStringLiteral("CAIXAPLANESCRITBACKUP"))) {
    // RenomearTabelasInutilizadas drops these two constraints after the last table is retired. A
    // run cut short between the two has that part completed here.
    conv.DeletarCONSTRAINTS(QStringLiteral("CHEQUEEMITIDOBACKUP"), QStringLiteral("FKCHEQUEEMITIDOESCRITORIO"));
    conv.DeletarCONSTRAINTS(QStringLiteral("CHEQUERECEBIDOBACKUP"), QStringLiteral("FKCHEQUERECEBIDOESCRITORIO"));
    Ndialogs::nMessageDlg(QStringLiteral("O processo de conversão já foi executado com sucesso."),
                          DlgKind::Confirmation, {QStringLiteral("Ok")});
    Msg(TnTipoMensagem::ntMsgConfirmacao, QStringLiteral("O processo de conversão já foi executado com sucesso."));
    return;
  }
  // Only Firebird is converted: retiring the old tables of a database whose
  // data did not move would leave it without them.
  if (nDMConexao().PegarTipoCon() != 0) {
    Msg(TnTipoMensagem::ntMsgErro,
        QStringLiteral("A conversão do financeiro só pode ser executada em banco de dados Firebird."));
    return;
  }
  // A database already in the general model has neither the old opening
  // balances nor a conversion under way: its offices must not be renumbered.
  if (!conv.TabelaCampoExiste(QStringLiteral("CAIXAPLANESCRIT")) &&
      !nDMSQLDataSet().PegarTemRegistro(QStringLiteral("VERSAO"), QStringLiteral("*"), QStringLiteral("CHAVE = 'V'"))) {
    // The 'V' row matters because CAIXAPLANESCRIT alone cannot tell a conversion under way from a
    // database that never had the old model.
    Msg(TnTipoMensagem::ntMsgErro, QStringLiteral("Este banco de dados não está no modelo financeiro antigo "
                                                  "(tabela CAIXAPLANESCRIT ausente): nada a converter."));
    return;
  }
  // Has to come after the check above: it creates the 'V' row that the check takes as a sign of a
  // conversion under way.
  CarregarUltimoItemConversao();
  // Finished steps are passed over but still go through the loop, so the current item and the
  // marks advance with them. With 4 recorded, steps 1 to 4 are only marked and step 5 is the first
  // to run.
  for (int passo = 1; passo <= kUltimoPasso; ++passo, ++FIdItemConversaoAtual) {
    if (passo > FIdUltimoItemConversaoExecutado) {
      GetProgresso().IncProgressoParcial(
          QStringLiteral("Etapa %1: %2...").arg(passo).arg(QString::fromUtf8(kItens[passo])));
      try {
        ExecutarPasso(passo);
      } catch (const EPassoPendente& e) {
        // Caught ahead of Error, its base class, so that the message says the step was not
        // executed and names what the user must supply.
        Msg(TnTipoMensagem::ntMsgErro, QStringLiteral("Etapa %1 (%2) não executada: %3")
                                           .arg(passo)
                                           .arg(QString::fromUtf8(kItens[passo]), e.mensagem()));
        return;
      } catch (const Error& e) {
        // Stops at the first failure, because later steps read what this one should have written.
        // The steps before it are committed and stay.
        Msg(TnTipoMensagem::ntMsgErro, QStringLiteral("Etapa %1 (%2) desfeita: %3")
                                           .arg(passo)
                                           .arg(QString::fromUtf8(kItens[passo]), e.mensagem()));
        return;
      }
      FIdUltimoItemConversaoExecutado = passo;
    }
    // Step numbers are one behind the item numbers, so finishing step 1 marks items 1 and 2.
    Marcar(passo + 1);
  }
  // Reached once all eleven steps are recorded. An error thrown here is not caught in this method;
  // the next run skips the steps and comes straight back to the renaming, which passes over tables
  // already gone.
  RenomearTabelasInutilizadas();
  Marcar(13);
  FConvertido = true;
  Msg(TnTipoMensagem::ntMsgInformacao, QStringLiteral("Log da conversão: ") + ArquivoLog());
  Msg(TnTipoMensagem::ntMsgConfirmacao, QStringLiteral("Conversão do financeiro concluída."));
}

// Runs one step in its own transaction. An exception from the step leaves before the commit and
// before GravarLog, so neither data, progress nor log lines of a failed step remain.
void TZuliDPConverterFinanceiro::ExecutarPasso(int passo) {
  // Steps that change metadata do it after their data is committed.
  FLogPendente.clear();
  {
    TransactionGuard transacao(nDMConexao());
    // Called inside the transaction, so an exception thrown by the callback undoes the step like
    // one of its own.
    if (AoIniciarPasso) AoIniciarPasso(passo);
    switch (passo) {
      case 1:
        TransferirCodigoClienteEscritorio();
        break;
      case 2:
        ConverterEscritorios();
        break;
      case 3:
        SelecionarEscritorioContasBancarias();
        break;
      case 4:
        GerarContasBancarias();
        break;
      case 5:
        AjustarPlanosContas();
        break;
      case 6:
        AssociarPlanoContasContasCaixa();
        break;
      case 7:
        PopularCfgFinanceiro();
        break;
      case 8:
        MigrarCheques();
        break;
      case 9:
        MigrarContasPagar();
        break;
      case 10:
        GerarTransacoesCaixa();
        break;
      case 11:
        MigrarCaixaPlanEscrit();
        break;
      default:
        break;
    }
    // The record is the step's last write.
    GravarItemConversaoExecutado(passo);
    transacao.commit();
  }
  // The log tells only of what was committed.
  GravarLog();
  if (passo == 2) {
    // Every office is a financial person from here on. The key can only be created now, since
    // before step 2 offices had codes without a row in PESSOAFINANCEIRO.
    FDMConvBase->CriarCONSTRAINTS(QStringLiteral("ESCRITORIO"), QStringLiteral("FKESCRITORIOPESSOAFIN"),
                                  QStringLiteral("CODIGOESCRIT"), QStringLiteral("PESSOAFINANCEIRO"),
                                  QStringLiteral("CODIGOPESSOAFIN"));
  }
}

// ---- steps 1 to 6: offices, bank accounts and the chart ----

void TZuliDPConverterFinanceiro::TransferirCodigoClienteEscritorio() {
  // The count is taken again after the dialog, because it may have been cancelled, filled in part
  // or not shown at all. What decides is how many clients are still needed, not how the dialog was
  // closed.
  if (TZuliDPEscritorioCliente::ClientesNecessarios() > 0) abrirDialogo(QStringLiteral("TZuliDPEscritorioCliente"));
  const int faltam = TZuliDPEscritorioCliente::ClientesNecessarios();
  if (faltam > 0)
    throw EPassoPendente(QStringLiteral("execute \"TZuliDPEscritorioCliente\" e informe %1 cliente(s) com código até "
                                        "9999 para liberar códigos aos escritórios.")
                             .arg(faltam));
}

// Makes each office a financial person with the same code. When a person already has that code,
// the office gets a vacant one and is renumbered: with person 12 present, office 12 may become 57,
// and person 12 is left as it was.
void TZuliDPConverterFinanceiro::ConverterEscritorios() {
  TnDMConexao& con = nDMConexao();
  // Firebird sorts nulls first, so offices whose code is free among the persons are inserted
  // before the others ask for a vacant one. Otherwise a vacant code handed out could be that of an
  // office still waiting in the list.
  auto escritorios = con.ExecuteQueryView(QStringLiteral(
      "SELECT ES.CODIGOESCRIT, ES.NOMEESCRIT, PF.CODIGOPESSOAFIN FROM ESCRITORIO ES LEFT JOIN PESSOAFINANCEIRO PF"
      " ON ES.CODIGOESCRIT = PF.CODIGOPESSOAFIN ORDER BY PF.CODIGOPESSOAFIN, ES.CODIGOESCRIT"));
  QStringList linhas;
  for (escritorios->first(); !escritorios->eof(); escritorios->next()) {
    const int antigo = static_cast<int>(escritorios->field(0).asInteger());
    const bool ocupado = !escritorios->field(2).isNull();
    const int novo = ocupado ? static_cast<int>(nDMSQLDataSet().PegarCodigoVago(
                                   QStringLiteral("PESSOAFINANCEIRO"), QStringLiteral("CODIGOPESSOAFIN"), QString()))
                             : antigo;
    // The person has to exist before RenumerarEscritorio gives it bank accounts. The CAST is
    // needed because Firebird cannot work out the type of a bare parameter in a select list.
    con.ExecuteDirect(
        QStringLiteral("INSERT INTO PESSOAFINANCEIRO (CODIGOPESSOAFIN, CODIGOEMPRESA, CODIGOESTAB, CODIGOPESSOA, NOME,"
                       " NOMEFANTASIA, TIPOINSCFEDERAL, INSCFEDERAL, DTCADASTRO, SEQUENCIA, DTBAIXA, OBSERVACAO,"
                       " CODIGOUSUARIO) SELECT CAST(? AS INTEGER), ES.CODIGOEMPRESA, ES.CODIGOESTAB, NULL,"
                       " ES.NOMEESCRIT, ES.NOMEESCRIT, COALESCE(PF.TIPOINSCFEDERAL, 1), COALESCE(PF.INSCFEDERAL, ''),"
                       " CURRENT_DATE, 0, NULL, NULL, NULL FROM ESCRITORIO ES"
                       " LEFT JOIN PESSOAFINANCEIRO PF ON (PF.CODIGOPESSOAFIN = ES.CODIGOESCRIT)"
                       " WHERE ES.CODIGOESCRIT = ?"),
        {novo, antigo});
    if (novo != antigo) {
      RenumerarEscritorio(antigo, novo);
      linhas << QStringLiteral("Escritório %1 renumerado para %2.").arg(antigo).arg(novo);
    }
  }
  for (const QString& l : linhas) {
    Msg(TnTipoMensagem::ntMsgInformacao, l);
    AnexarLog(l);
  }
}

// Firebird would have to cascade a change of key through every dependent table, so the office is
// copied under the new code, its dependants are copied after it and the old rows are deleted. It
// runs inside the transaction of step 2, so a failure undoes the copies too.
void TZuliDPConverterFinanceiro::RenumerarEscritorio(int antigo, int novo) {
  TnDMConexao& con = nDMConexao();
  // The insert names no target columns, so the select list has to keep the order of the columns in
  // PESSOACONTABANC. The accounts under the old code are copied, not moved.
  con.ExecuteDirect(QStringLiteral("INSERT INTO PESSOACONTABANC SELECT CAST(? AS INTEGER), PC.CODIGOCONTABANC,"
                                   " PC.CODIGOPESSOATITULAR, PC.TIPOCONTA, PC.CODIGOAGENCIABANC, PC.NRCONTABANC,"
                                   " PC.DGCONTABANC, PC.DSCONTABANC, PC.DTABERTURA, PC.LIMITE, PC.PADRAO"
                                   " FROM PESSOACONTABANC PC WHERE PC.CODIGOPESSOAFIN = ?"),
                    {novo, antigo});
  // The office row under its new code, the rows that depend on it copied,
  // then the old ones removed, dependants before what they reference.
  auto linha = con.ExecuteQueryView(QStringLiteral("select * from ESCRITORIO where CODIGOESCRIT = ?"), {antigo});
  QStringList cols, marcas;
  QVariantList valores;
  // The columns are taken from the row itself, so the copy carries whatever columns ESCRITORIO has
  // in this database; CODIGOESCRIT alone changes.
  for (int i = 0; i < linha->fieldCount(); ++i) {
    cols << linha->field(i).name();
    marcas << QStringLiteral("?");
    valores << (linha->field(i).name() == QLatin1String("CODIGOESCRIT") ? QVariant(novo) : linha->field(i).value());
  }
  con.ExecuteDirect(QStringLiteral("insert into ESCRITORIO (%1) values (%2)").arg(cols.join(", "), marcas.join(", ")),
                    valores);
  TnCopiarTabelas copiar;
  copiar.AddEntityByTable(QStringLiteral("ESCRITORIO"));
  copiar.SetarValorFiltro(QStringLiteral("CodigoEscrit"), antigo, novo);
  copiar.Executar();
  QStringList pendentes = tabelasComColuna(QStringLiteral("CODIGOESCRIT"), QStringLiteral("ESCRITORIO"));
  // The order of deletion is found by trying. If B references A, the first round fails on A and
  // empties B, and the second empties A. A round that empties nothing ends in an error, so the
  // loop cannot run forever.
  while (!pendentes.isEmpty()) {
    const qsizetype antes = pendentes.size();
    for (qsizetype i = 0; i < pendentes.size();) {
      // Each attempt has an inner transaction, so a refused delete is undone by itself and the
      // work done so far in the step is kept.
      con.StartTransaction(1);
      try {
        con.ExecuteDirect(QStringLiteral("delete from %1 where CODIGOESCRIT = ?").arg(pendentes[i]), {antigo});
        con.Commit(1);
        // The index stays where it is, as the next table has moved into this position.
        pendentes.removeAt(i);
      } catch (const EBancoDados&) {
        // Still referenced by a table not yet emptied.
        con.RollBack(1);
        ++i;
      }
    }
    if (pendentes.size() == antes)
      throw Error(
          QStringLiteral("Não foi possível renumerar o escritório %1: %2").arg(antigo).arg(pendentes.join(", ")));
  }
  // Comes last, when no table with a CODIGOESCRIT column still holds rows of the old code.
  con.ExecuteDirect(QStringLiteral("delete from ESCRITORIO where CODIGOESCRIT = ?"), {antigo});
}

void TZuliDPConverterFinanceiro::SelecionarEscritorioContasBancarias() {
  TnDMConexao& con = nDMConexao();
  // Starts from empty tables, so rows left from before cannot clash with the keys or give an
  // account a former owner.
  con.ExecuteDirect(QStringLiteral("delete from ZULICONVCONTAESCRIT"));
  con.ExecuteDirect(QStringLiteral("delete from ZULICONVCONTABANCCX"));
  DMPtr<TnDPDadosBancariosPessoaContaBanc> dialogo =
      CriarDMNovoAs<TnDPDadosBancariosPessoaContaBanc>(QStringLiteral("TnDPDadosBancariosPessoaContaBanc"));
  dialogo->Executar();
  // The owners given by the parameter; else the dialog fills them when one office takes them all.
  QHash<QString, QVariant> dados;
  // Text before the first "=" is the key and the rest is the office. The hash keeps one entry per
  // key, so for an account given twice the last one counts.
  for (const QString& item :
       Param(QStringLiteral("pContasEscrit")).GetAsString().split(QLatin1Char(';'), Qt::SkipEmptyParts))
    dados.insert(item.section(QLatin1Char('='), 0, 0).trimmed(), item.section(QLatin1Char('='), 1).trimmed());
  if (!dados.isEmpty()) {
    Dataset& grade = dialogo->nClientDataSet;
    for (grade.first(); !grade.eof(); grade.next()) {
      // The key is built as the user writes it in the parameter: bank 1, agency 1234, account 5678
      // and digit 9 give "1/1234/5678/9". An entry that matches no row of the grid has no effect.
      const QString chave = QStringLiteral("%1/%2/%3/%4")
                                .arg(grade["CodigoBanco"].asString(), grade["NumeroAgencia"].asString(),
                                     grade["NumeroConta"].asString(), texto(grade["DigitoConta"].value()));
      if (!dados.contains(chave)) continue;
      grade.edit();
      grade["CODIGOESCRIT"].setValue(dados.value(chave));
      grade.post();
    }
    try {
      dialogo->GravaDadosCDS();
    } catch (const Error& e) {
      // The refusal can span several lines; it is put on one, with the expected format added, to
      // fit the message of the step.
      throw EPassoPendente(QString(e.mensagem()).replace(kFimLinha, QStringLiteral(" ")).trimmed() +
                           QStringLiteral(" (parâmetro pContasEscrit: banco/agência/conta/dígito=escritório)."));
    }
  } else if (!dialogo->DoPaint() && !(mostrarDialogo(*dialogo) && dialogo->Gravou()))
    throw EPassoPendente(QStringLiteral(
        "há escritórios diferentes para as contas bancárias das contas caixa: informe o escritório de cada uma "
        "em pContasEscrit (banco/agência/conta/dígito=escritório, separados por \";\")."));
  // The owners are stored in a table because steps 4 and 5 may belong to a later run, when this
  // dialog no longer exists. Number and digit are trimmed, as they are for the lookup.
  Dataset& ds = dialogo->nContaEscrit;
  for (ds.first(); !ds.eof(); ds.next())
    con.ExecuteDirect(QStringLiteral("insert into ZULICONVCONTAESCRIT (CODIGOBANCO, NUMEROAGENCIA, NUMEROCONTA,"
                                     " DIGITOCONTA, CODIGOESCRIT) values (?, ?, ?, ?, ?)"),
                      {ds["CodigoBanco"].value(), ds["NumeroAgencia"].value(), texto(ds["NumeroConta"].value()),
                       texto(ds["DigitoConta"].value()), ds["CodigoEscrit"].value()});
}

// Returns -1 when the account has no recorded owner. A null bank or agency gives the same result,
// since an SQL comparison with null matches no row.
int TZuliDPConverterFinanceiro::PegarEscritorioContaBancaria(const QVariant& banco, const QVariant& agencia,
                                                             const QString& conta, const QString& digito) const {
  const QVariant e = nDMSQLDataSet().PegarValorCampo(
      QStringLiteral("ZULICONVCONTAESCRIT"), QStringLiteral("CODIGOESCRIT"),
      QStringLiteral("CODIGOBANCO = ? and NUMEROAGENCIA = ? and NUMEROCONTA = ? and DIGITOCONTA = ?"),
      {banco, agencia, conta, digito});
  return e.isNull() ? -1 : e.toInt();
}

// Turns each cash account with complete bank data and a known owner into a bank account of that
// owner, and records the pair in ZULICONVCONTABANCCX for the cheques of step 8.
void TZuliDPConverterFinanceiro::GerarContasBancarias() {
  TnDMConexao& con = nDMConexao();
  auto contas = con.ExecuteQueryView(QStringLiteral(
      "SELECT CC.CODIGOCAIXACONTA, CC.DESCRCAIXACONTA, CC.CODIGOBANCO, CC.NUMEROAGENCIA, CC.NUMEROCONTA, CC.DIGITOCONTA"
      " FROM CAIXACONTA CC WHERE CC.CODIGOBANCO IS NOT NULL AND CC.NUMEROAGENCIA IS NOT NULL"
      " AND CC.NUMEROCONTA IS NOT NULL AND CC.DIGITOCONTA IS NOT NULL ORDER BY CC.CODIGOCAIXACONTA"));
  for (contas->first(); !contas->eof(); contas->next()) {
    const QString conta = texto(contas->field(4).value());
    const QString digito = texto(contas->field(5).value());
    const int escritorio =
        PegarEscritorioContaBancaria(contas->field(2).value(), contas->field(3).value(), conta, digito);
    if (escritorio <= 0) continue;
    // Stays null when the agency is not registered; the bank account is created all the same.
    const QVariant agencia = nDMSQLDataSet().PegarValorCampo(
        QStringLiteral("AGENCIA"), QStringLiteral("CODIGOAGENCIABANC"),
        QStringLiteral("CODIGOBANCO = ? and NUMEROAGENCIA = ?"), {contas->field(2).value(), contas->field(3).value()});
    // Codes are counted per person: if the highest of office 3 is 2, the new account is 3.
    const qint64 codigo =
        nDMSQLDataSet().PegarProximoCodigo(QStringLiteral("PESSOACONTABANC"), QStringLiteral("CODIGOCONTABANC"),
                                           QStringLiteral("CODIGOPESSOAFIN = ?"), 0, 1, {escritorio});
    // The person's first account becomes its default.
    con.ExecuteDirect(
        QStringLiteral("INSERT INTO PESSOACONTABANC (CODIGOPESSOAFIN, CODIGOCONTABANC, CODIGOPESSOATITULAR, TIPOCONTA,"
                       " CODIGOAGENCIABANC, NRCONTABANC, DGCONTABANC, DSCONTABANC, DTABERTURA, LIMITE, PADRAO)"
                       " VALUES (?, ?, ?, 1, ?, ?, ?, ?, NULL, NULL, (SELECT CASE WHEN COUNT(*) = 0 THEN 1 ELSE 0 END"
                       " FROM PESSOACONTABANC WHERE CODIGOPESSOAFIN = ? AND PADRAO = 1))"),
        {escritorio, codigo, escritorio, agencia, conta, digito, texto(contas->field(1).value()).left(30), escritorio});
    if (!nDMSQLDataSet().PegarTemRegistro(QStringLiteral("ZULICONVCONTABANCCX"), QStringLiteral("*"),
                                          QStringLiteral("CODIGOCAIXACONTA = ? and CODIGOESCRIT = ?"),
                                          {contas->field(0).value(), escritorio}))
      con.ExecuteDirect(QStringLiteral("insert into ZULICONVCONTABANCCX (CODIGOCAIXACONTA, CODIGOESCRIT,"
                                       " CODIGOCONTABANC) values (?, ?, ?)"),
                        {contas->field(0).value(), escritorio, codigo});
  }
}

// Sets the modality of the chart accounts already tied to a cash account: 4 for a bank account, 1
// otherwise. It uses the bank accounts made in step 4.
void TZuliDPConverterFinanceiro::AjustarPlanosContas() {
  TnDMConexao& con = nDMConexao();
  auto contas = con.ExecuteQueryView(
      QStringLiteral("SELECT CC.CODIGOCAIXACONTA, CC.DESCRCAIXACONTA, CC.CODIGOBANCO, CC.NUMEROAGENCIA, CC.NUMEROCONTA,"
                     " CC.DIGITOCONTA, CC.CODIGOCAIXAPLANO FROM CAIXACONTA CC"));
  for (contas->first(); !contas->eof(); contas->next()) {
    // A cash account without a chart account has nothing to update here; step 6 deals with it.
    if (contas->field(6).isNull()) continue;
    const QString conta = texto(contas->field(4).value());
    const QString digito = texto(contas->field(5).value());
    const bool completa =
        !contas->field(2).isNull() && !contas->field(3).isNull() && !conta.isEmpty() && !digito.isEmpty();
    const int escritorio =
        PegarEscritorioContaBancaria(contas->field(2).value(), contas->field(3).value(), conta, digito);
    QVariant agencia, contaBanc;
    if (completa) {
      agencia = nDMSQLDataSet().PegarValorCampo(QStringLiteral("AGENCIA"), QStringLiteral("CODIGOAGENCIABANC"),
                                                QStringLiteral("CODIGOBANCO = ? and NUMEROAGENCIA = ?"),
                                                {contas->field(2).value(), contas->field(3).value()});
      if (escritorio > 0)
        contaBanc = nDMSQLDataSet().PegarValorCampo(
            QStringLiteral("PESSOACONTABANC"), QStringLiteral("CODIGOCONTABANC"),
            // The agency may be missing from AGENCIA: step 4 wrote the account without it.
            QStringLiteral("CODIGOPESSOAFIN = ? and CODIGOAGENCIABANC is not distinct from ? and NRCONTABANC = ?"
                           " and DGCONTABANC = ?"),
            {escritorio, agencia, conta, digito});
    }
    // Either one is enough: a registered agency without a known owner still makes it a bank
    // account, and so does an account that step 4 wrote without an agency.
    const bool banco = !agencia.isNull() || !contaBanc.isNull();
    // A bank account without a known owner keeps no person: never the code -1.
    const QVariant pessoa = banco && escritorio > 0 ? QVariant(escritorio) : QVariant(QMetaType::fromType<int>());
    if (banco && escritorio <= 0)
      Msg(TnTipoMensagem::ntMsgAviso,
          QStringLiteral("Conta caixa %1 (%2) sem escritório titular: conta %3 sem pessoa.")
              .arg(contas->field(0).asString(), texto(contas->field(1).value()), contas->field(6).asString()));
    // The two codes are written even when null, so a chart account that turns out not to be a bank
    // account loses any person and bank account it had.
    con.ExecuteDirect(QStringLiteral("UPDATE KUXCONTA SET MODALIDADECONTA = ?, CODIGOPESSOACONTA = ?,"
                                     " CODIGOCONTABANC = ? WHERE CODIGOCONTA = ?"),
                      {banco ? 4 : 1, pessoa, contaBanc.isNull() ? QVariant(QMetaType::fromType<int>()) : contaBanc,
                       contas->field(6).value()});
  }
}

// Leaves no cash account without a chart account. The check runs again after the dialog, so an
// association left undone keeps the step pending.
void TZuliDPConverterFinanceiro::AssociarPlanoContasContasCaixa() {
  const auto semPlano = [] {
    return nDMSQLDataSet().PegarTemRegistro(QStringLiteral("CAIXACONTA"), QStringLiteral("*"),
                                            QStringLiteral("CODIGOCAIXAPLANO IS NULL"));
  };
  if (semPlano()) {
    // Read by other modules while the association is open.
    TnDMConexao& con = nDMConexao();
    // CHAVE is the primary key, so a 'J' row left behind would make the insert fail.
    con.ExecuteDirect(QStringLiteral("delete from VERSAO where CHAVE = 'J'"));
    con.ExecuteDirect(QStringLiteral("insert into VERSAO (CHAVE, DADO) values ('J', '1')"));
    abrirDialogo(QStringLiteral("TZuliDPAssociarContaCaixaPlanoContas"));
    con.ExecuteDirect(QStringLiteral("delete from VERSAO where CHAVE = 'J'"));
  }
  if (semPlano())
    throw EPassoPendente(
        QStringLiteral("há contas caixa sem conta do plano: associe-as em \"TZuliDPAssociarContaCaixaPlanoContas\"."));
}

// ---- steps 7 to 11: settings, cheques, payables and cash ----

void TZuliDPConverterFinanceiro::PopularCfgFinanceiro() {
  TnDMSQLDataSet& sql = nDMSQLDataSet();
  if (sql.PegarQtdRegistro(QStringLiteral("KUXCFGFINANCEIRO"), QStringLiteral("*"), QString()) > 0) return;
  TnDMConexao& con = nDMConexao();
  // The first analytic account by classification serves as the default wherever an office has none
  // of its own; without any analytic account the default is 0.
  const auto padrao = con.PrimeiraLinha(
      QStringLiteral("select first 1 CODIGOCONTA from KUXCONTA where TIPOCONTA = 2 order by CLASSIFCONTA"));
  const int conta = padrao ? padrao->value(0).toInt() : 0;
  const bool temCaixa = FDMConvBase->TabelaCampoExiste(QStringLiteral("CAIXA"));
  // The office configuration has no payment columns in some old databases.
  const auto coluna = [this](const char* c) {
    // Both forms hold exactly one "?", so a missing column changes the text but not the number of
    // values to bind.
    return FDMConvBase->TabelaCampoExiste(QStringLiteral("CFGESCRITORIO"), QLatin1String(c))
               ? QStringLiteral("coalesce(CF.%1, ?)").arg(QLatin1String(c))
               : QStringLiteral("cast(? as integer)");
  };
  // The office's use of the new module starts at its earliest cash entry, or today when it has
  // none or the CAIXA table does not exist.
  const QString inicio = temCaixa ? QStringLiteral(
                                        "coalesce((select min(C.DATALCTO) from CAIXA C"
                                        " where C.CODIGOESCRIT = CF.CODIGOESCRIT), current_date)")
                                  : QStringLiteral("current_date");
  const QString sqlTexto =
      QStringLiteral(
          "insert into KUXCFGFINANCEIRO (CODIGOESCRIT, DATAINICIOUTILKUX, CONTAMULTACRED, CODIGOHISTMULTACRED,"
          " CONTAJUROSCRED, CODIGOHISTJUROCRED, CONTADESCONTOCRED, CODIGOHISTDESCONTOCRED, CONTATARIFACRED,"
          " CODIGOHISTTARIFACRED, CONTAMULTADEB, CODIGOHISTMULTADEB, CONTAJUROSDEB, CODIGOHISTJURODEB,"
          " CONTADESCONTODEB, CODIGOHISTDESCONTODEB, CONTATARIFADEB, CODIGOHISTTARIFADEB, CODIGOHISTCRED,"
          " CODIGOHISTDEB, CODIGOHISTCONTCRED, CODIGOHISTCONTDEB, UTILCENTROCUSTO)"
          " select CF.CODIGOESCRIT, %1, %2, 0, %3, 0, %4, 0, %5, 0, %6, 0, %7, 0, %8, 0, %5, 0, 0, 0, 0, 0, '0'"
          " from CFGESCRITORIO CF")
          .arg(inicio, coluna("CODIGOCAIXAPLANORCTOMULTA"), coluna("CODIGOCAIXAPLANORCTOJURO"),
               coluna("CODIGOCAIXAPLANORCTODCTO"), coluna("CODIGOCAIXAPLANORCTOTARIFA"),
               coluna("CODIGOCAIXAPLANOPGTOMULTA"), coluna("CODIGOCAIXAPLANOPGTOJURO"),
               coluna("CODIGOCAIXAPLANOPGTODCTO"));
  // One bound default per "?", in the order they stand.
  QVariantList binds;
  // Counted in the finished text because %5 appears twice: seven columns give eight marks. All
  // take the same default, so their order makes no difference.
  for (qsizetype i = sqlTexto.count(QLatin1Char('?')); i > 0; --i) binds << conta;
  con.ExecuteDirect(sqlTexto, binds);
  AnexarLog(
      QStringLiteral("Utilizado uma conta padrão para as configurações gerais do escritório, verifique e "
                     "corrija em: Configurações/Gerais do Escritório - Novo"));
}

// Gives the bank account of a cash account for one office: its own if recorded, else a copy of the
// one held by the lowest office code, else null. If cash account 5 belongs to office 2 and office
// 7 has a cheque on it, office 7 receives a copy.
QVariant TZuliDPConverterFinanceiro::PegarContaBancariaContaCaixa(int escritorio, int caixaConta) {
  TnDMSQLDataSet& sql = nDMSQLDataSet();
  const QVariant propria =
      sql.PegarValorCampo(QStringLiteral("ZULICONVCONTABANCCX"), QStringLiteral("CODIGOCONTABANC"),
                          QStringLiteral("CODIGOCAIXACONTA = ? and CODIGOESCRIT = ?"), {caixaConta, escritorio});
  if (!propria.isNull()) return propria;
  const auto outra = nDMConexao().PrimeiraLinha(
      QStringLiteral("select first 1 CODIGOESCRIT, CODIGOCONTABANC from ZULICONVCONTABANCCX where CODIGOCAIXACONTA = ?"
                     " order by CODIGOESCRIT"),
      {caixaConta});
  if (!outra) return QVariant(QMetaType::fromType<int>());
  // The bank account of another office: a copy for this one.
  const QVariantList origem = *outra;
  const qint64 codigo = sql.PegarProximoCodigo(QStringLiteral("PESSOACONTABANC"), QStringLiteral("CODIGOCONTABANC"),
                                               QStringLiteral("CODIGOPESSOAFIN = ?"), 0, 1, {escritorio});
  // The copy belongs to the asking office, which is also its holder. It becomes the default only
  // if that office has no default account yet.
  nDMConexao().ExecuteDirect(
      QStringLiteral("insert into PESSOACONTABANC (CODIGOPESSOAFIN, CODIGOCONTABANC, CODIGOPESSOATITULAR, TIPOCONTA,"
                     " CODIGOAGENCIABANC, NRCONTABANC, DGCONTABANC, DSCONTABANC, DTABERTURA, LIMITE, PADRAO)"
                     " select cast(? as integer), cast(? as integer), cast(? as integer), P.TIPOCONTA,"
                     " P.CODIGOAGENCIABANC, P.NRCONTABANC, P.DGCONTABANC, P.DSCONTABANC, P.DTABERTURA, P.LIMITE,"
                     " case when exists (select 1 from PESSOACONTABANC D where D.CODIGOPESSOAFIN = ? and D.PADRAO = 1)"
                     " then 0 else 1 end from PESSOACONTABANC P where P.CODIGOPESSOAFIN = ? and P.CODIGOCONTABANC = ?"),
      {escritorio, codigo, escritorio, escritorio, origem.value(0), origem.value(1)});
  // Recording the copy makes the next cheque of the same office and cash account find it, instead
  // of creating another.
  nDMConexao().ExecuteDirect(QStringLiteral("insert into ZULICONVCONTABANCCX (CODIGOCAIXACONTA, CODIGOESCRIT,"
                                            " CODIGOCONTABANC) values (?, ?, ?)"),
                             {caixaConta, escritorio, codigo});
  return codigo;
}

void TZuliDPConverterFinanceiro::MigrarCheques() {
  TnDMConexao& con = nDMConexao();
  TnDMSQLDataSet& sql = nDMSQLDataSet();
  const QVariant semCodigo(QMetaType::fromType<int>());
  // Codes per office follow its highest one, counted here row by row.
  QHash<int, qint64> proximo;
  // The database is asked once per office and the count goes on in memory: with 40 as the highest
  // code, the cheques get 41, 42 and so on. This holds as long as nothing else inserts into
  // KUXCHEQUE during the loop.
  const auto codigoCheque = [&](int escritorio) {
    if (!proximo.contains(escritorio))
      proximo[escritorio] = sql.PegarProximoCodigo(QStringLiteral("KUXCHEQUE"), QStringLiteral("CODIGOCHEQUE"),
                                                   QStringLiteral("CODIGOESCRIT = ?"), 0, 1, {escritorio});
    return proximo[escritorio]++;
  };
  const auto semAgencia = [this](const QString& tipo, const QVariant& escritorio, const QVariant& numero) {
    Msg(TnTipoMensagem::ntMsgAviso, QStringLiteral("Cheque %1 %2 do escritório %3 migrado sem agência (agência não "
                                                   "cadastrada).")
                                        .arg(tipo, numero.toString(), escritorio.toString()));
  };
  if (FDMConvBase->TabelaCampoExiste(QStringLiteral("CHEQUEEMITIDOBACKUP"))) {
    // Counts cheques joined to their cash accounts, so an incomplete cash account without issued
    // cheques does not hold up the step. The check digit is not required.
    const auto incompletas = [&sql] {
      return sql.PegarQtdRegistro(QStringLiteral("CHEQUEEMITIDOBACKUP CE join CAIXACONTA CC on CC.CODIGOCAIXACONTA ="
                                                 " CE.CODIGOCAIXACONTA"),
                                  QStringLiteral("*"),
                                  QStringLiteral("CC.CODIGOBANCO is null or CC.NUMEROAGENCIA is null or"
                                                 " CC.NUMEROCONTA is null")) > 0;
    };
    if (incompletas()) abrirDialogo(QStringLiteral("TnDPDadosBancariosCaixaConta"));
    if (incompletas())
      throw EPassoPendente(
          QStringLiteral("há cheques emitidos de contas caixa sem dados bancários: complete-os em "
                         "\"TnDPDadosBancariosCaixaConta\"."));
    // The case translates the old status: 1 and 5 become 6, 6 becomes 3, and other values pass
    // unchanged. The left join keeps cheques whose agency is not registered; an inner join would
    // drop them.
    auto emitidos = con.ExecuteQueryView(QStringLiteral(
        "select CE.CODIGOESCRIT, CC.CODIGOBANCO, AG.CODIGOAGENCIABANC, CE.NUMEROCHEQUEEMITIDO, CE.DATACHEQUEEMITIDO,"
        " CE.NOMINALEMITIDO, CE.VALORCHEQUEEMITIDO, CE.PREDATADOEMITIDO, CC.NUMEROCONTA, CC.DIGITOCONTA,"
        " case when CE.SITUACAOCHEMIT in (1, 5) then 6 when CE.SITUACAOCHEMIT = 6 then 3 else CE.SITUACAOCHEMIT end,"
        " CE.CODIGOCAIXACONTA from CHEQUEEMITIDOBACKUP CE"
        " join CAIXACONTA CC on CC.CODIGOCAIXACONTA = CE.CODIGOCAIXACONTA"
        " left join AGENCIA AG on AG.CODIGOBANCO = CC.CODIGOBANCO and AG.NUMEROAGENCIA = CC.NUMEROAGENCIA"
        " order by CE.CODIGOESCRIT, CE.DATACHEQUEEMITIDO, CE.NUMEROCHEQUEEMITIDO"));
    for (emitidos->first(); !emitidos->eof(); emitidos->next()) {
      const int escritorio = static_cast<int>(emitidos->field(0).asInteger());
      if (emitidos->field(2).isNull()) semAgencia(QStringLiteral("emitido"), escritorio, emitidos->field(3).value());
      // Issued cheques get TIPOCHEQUE 1 and take bank, number and digit from the cash account,
      // since the cheque is drawn on it.
      con.ExecuteDirect(
          QStringLiteral("insert into KUXCHEQUE (CODIGOESCRIT, CODIGOCHEQUE, CODIGOBANCO, CODIGOAGENCIABANC,"
                         " CODIGOCONTABANC, NUMEROCHEQUE, DATAEMISSAO, NOMINAL, VALOR, TIPOCHEQUE, NRCONTABANC,"
                         " DGCONTABANC, DATAPREVISAO, STATUSCHEQUE, CODIGOCAIXACONTA)"
                         " values (?, ?, ?, ?, ?, ?, ?, ?, ?, 1, ?, ?, ?, ?, ?)"),
          {escritorio, codigoCheque(escritorio), emitidos->field(1).value(), emitidos->field(2).value(),
           PegarContaBancariaContaCaixa(escritorio, static_cast<int>(emitidos->field(11).asInteger())),
           emitidos->field(3).value(), emitidos->field(4).value(), emitidos->field(5).value(),
           emitidos->field(6).value(), texto(emitidos->field(8).value()), texto(emitidos->field(9).value()),
           emitidos->field(7).value(), emitidos->field(10).value(), emitidos->field(11).value()});
    }
  }
  if (FDMConvBase->TabelaCampoExiste(QStringLiteral("CHEQUERECEBIDOBACKUP"))) {
    // Received cheques have a mapping of their own: 5 becomes 1, 6 becomes 3, 7 becomes 5. Bank
    // and account come from the cheque itself, not from a cash account.
    auto recebidos = con.ExecuteQueryView(QStringLiteral(
        "select CR.CODIGOESCRIT, CR.CODIGOBANCO, AG.CODIGOAGENCIABANC, CR.NUMEROCHEQUERECEBIDO, CR.DATACHEQUERECEBIDO,"
        " CR.NOMESAIDACHEQUE, CR.VALORCHEQUERECEBIDO, CR.PREDATADORECEBIDO, CR.NUMEROCONTA,"
        " case when CR.SITUACAOCHREC = 5 then 1 when CR.SITUACAOCHREC = 6 then 3 when CR.SITUACAOCHREC = 7 then 5"
        " else CR.SITUACAOCHREC end from CHEQUERECEBIDOBACKUP CR"
        " left join AGENCIA AG on AG.CODIGOBANCO = CR.CODIGOBANCO and AG.NUMEROAGENCIA = CR.NUMEROAGENCIA"
        " order by CR.CODIGOESCRIT, CR.DATACHEQUERECEBIDO, CR.NUMEROCHEQUERECEBIDO"));
    for (recebidos->first(); !recebidos->eof(); recebidos->next()) {
      const int escritorio = static_cast<int>(recebidos->field(0).asInteger());
      if (recebidos->field(2).isNull()) semAgencia(QStringLiteral("recebido"), escritorio, recebidos->field(3).value());
      // TIPOCHEQUE 2 marks a received cheque. Codes come from the same counter as the issued ones,
      // so the two kinds do not collide within an office.
      con.ExecuteDirect(
          QStringLiteral("insert into KUXCHEQUE (CODIGOESCRIT, CODIGOCHEQUE, CODIGOBANCO, CODIGOAGENCIABANC,"
                         " NUMEROCHEQUE, DATAEMISSAO, NOMINAL, VALOR, TIPOCHEQUE, DATAPREVISAO, NRCONTABANC,"
                         " STATUSCHEQUE) values (?, ?, ?, ?, ?, ?, ?, ?, 2, ?, ?, ?)"),
          {escritorio, codigoCheque(escritorio), recebidos->field(1).value(), recebidos->field(2).value(),
           recebidos->field(3).value(), recebidos->field(4).value(), recebidos->field(5).value(),
           recebidos->field(6).value(), recebidos->field(7).value(), texto(recebidos->field(8).value()),
           recebidos->field(9).value()});
    }
  }
}

void TZuliDPConverterFinanceiro::MigrarContasPagar() {
  // Without the old table there is nothing to move; the step returns normally and is recorded as
  // done. The next two steps do the same with their tables.
  if (!FDMConvBase->TabelaCampoExiste(QStringLiteral("CONTAPAGAR"))) return;
  const int n = kux::TZuliMigracaoContasPagar().Migrar(false);
  if (n > 0) Msg(TnTipoMensagem::ntMsgInformacao, QStringLiteral("%1 conta(s) a pagar migrada(s).").arg(n));
}

void TZuliDPConverterFinanceiro::GerarTransacoesCaixa() {
  if (!FDMConvBase->TabelaCampoExiste(QStringLiteral("CAIXA"))) return;
  const int n = kux::TZuliMigracaoKux().MigrarDadosCaixa();
  if (n > 0) Msg(TnTipoMensagem::ntMsgInformacao, QStringLiteral("%1 lançamento(s) de caixa migrado(s).").arg(n));
}

// Turns each opening balance of an office into an entry of KUXCAIXA with the date, account and
// amount of the old row.
void TZuliDPConverterFinanceiro::MigrarCaixaPlanEscrit() {
  if (!FDMConvBase->TabelaCampoExiste(QStringLiteral("CAIXAPLANESCRIT"))) return;
  TnDMConexao& con = nDMConexao();
  GetProgresso().IncProgressoParcial(QStringLiteral("Migrando dados de CaixaPlanEscrit para KuxCaixa..."));
  auto saldos = con.ExecuteQueryView(
      QStringLiteral("select CP.CODIGOESCRIT, CP.DATASALDO, CP.DESPESARECEITA, CP.CODIGOCAIXAPLANO, CP.SALDOINICIAL"
                     " from CAIXAPLANESCRIT CP order by CP.CODIGOESCRIT, CP.CODIGOCAIXAPLANO"));
  QHash<int, qint64> proximo;
  for (saldos->first(); !saldos->eof(); saldos->next()) {
    const int escritorio = static_cast<int>(saldos->field(0).asInteger());
    // The codes continue after the highest one the office has in KUXCAIXA when its first balance
    // is reached, so entries already there keep theirs.
    if (!proximo.contains(escritorio))
      proximo[escritorio] =
          nDMSQLDataSet().PegarProximoCodigo(QStringLiteral("KUXCAIXA"), QStringLiteral("CODIGOCAIXA"),
                                             QStringLiteral("CODIGOESCRIT = ?"), 0, 1, {escritorio});
    // The movement type is the old DESPESARECEITA with its sign turned: 1 becomes -1 and -1
    // becomes 1. The amount itself is copied as it stands.
    con.ExecuteDirect(
        QStringLiteral("insert into KUXCAIXA (CODIGOESCRIT, CODIGOCAIXA, DATACAIXA, TIPOMOVCAIXA,"
                       " CODIGOCONTA, ORIGEMLCTOCAIXA, CODIGOHISTCTB, VALORCAIXA, CODIGOUSUARIO,"
                       " DATAHORALCTO) values (?, ?, ?, ?, ?, 2, 0, ?, ?, current_timestamp)"),
        {escritorio, proximo[escritorio]++, saldos->field(1).value(), -static_cast<int>(saldos->field(2).asInteger()),
         saldos->field(3).value(), saldos->field(4).value(), con.codigoUsuario()});
  }
}

// ---- item 13 ----

void TZuliDPConverterFinanceiro::RenomearTabelasInutilizadas() {
  TnDMConvBase& conv = *FDMConvBase;
  struct Antiga {
    const char* tabela;
    QStringList fks;
  };
  // The order matters. CONTAPAGA references CONTAPAGAR and has to lose that key first.
  // CAIXAPLANESCRIT stays last because Executar reads its backup as the sign of a finished
  // conversion.
  const Antiga antigas[] = {
      {"CONTAPAGA",
       {"FKCONTAPAGACAIXACONTA", "FKCONTAPAGACAIXAPLANOCP", "FKCONTAPAGACAIXAPLANOCPDCTO",
        "FKCONTAPAGACAIXAPLANOCPJURO", "FKCONTAPAGACAIXAPLANOCPMULTA", "FKCONTAPAGACONTAPAGAR",
        "FKCONTAPAGADEPARTAMENTOESCRIT"}},
      {"CONTAPAGAR", {"FKCONTAPAGARCAIXAPLANO", "FKCONTAPAGARESCRITORIO", "FKCONTAPAGARPESSOA"}},
      {"CAIXA",
       {"FKCAIXACAIXACONTA", "FKCAIXACAIXAPLANO", "FKCAIXACLIENTE", "FKCAIXADEPARTAMENTOESCRIT", "FKCAIXAESCRITORIO"}},
      {"CAIXAPLANESCRIT", {"FKCXPLANESCRITCFGESCRIT", "FKCXPLANESCRITCXPLAN"}},
  };
  GetProgresso().ConfigurarProgressoTotal(0, 4, QString());
  for (const Antiga& a : antigas) {
    const QString tabela = QLatin1String(a.tabela);
    GetProgresso().IncProgressoParcial(QStringLiteral("Renomeando tabela %1...").arg(tabela));
    if (!conv.TabelaCampoExiste(tabela)) continue;
    for (const QString& fk : a.fks) conv.DeletarCONSTRAINTS(tabela, fk);
    // CAIXAITEM is not retired but references CAIXA, whose primary key cannot be dropped while
    // that foreign key exists.
    if (tabela == QLatin1String("CAIXA"))
      conv.DeletarCONSTRAINTS(QStringLiteral("CAIXAITEM"), QStringLiteral("FKCAIXAITEMCAIXA"));
    conv.DeletarPRIMARYKEY(tabela);
    conv.Reconectar();
    // The old table is dropped only after its copy was created; otherwise the error ends the
    // renaming with the table still in place.
    if (conv.CriarBackupTabela(tabela))
      conv.DeletarTabela(tabela);
    else
      throw Error(
          QStringLiteral("A cópia de segurança da tabela %1 não foi criada; a tabela foi mantida.").arg(tabela));
    conv.Reconectar();
  }
  conv.DeletarCONSTRAINTS(QStringLiteral("CHEQUEEMITIDOBACKUP"), QStringLiteral("FKCHEQUEEMITIDOESCRITORIO"));
  conv.DeletarCONSTRAINTS(QStringLiteral("CHEQUERECEBIDOBACKUP"), QStringLiteral("FKCHEQUERECEBIDOESCRITORIO"));
  GetProgresso().ConfigurarProgressoTotal(0);
}

static const ClassRegistrar registro{{
    .name = "TZuliDPConverterFinanceiro",
    .kind = "DP",
    .create = fabrica<TZuliDPConverterFinanceiro>,
    .menus = {{.category = "05 Utilitários\\",
               .caption = "Converter Novo Financeiro",
               .index = 200,
               .separador = true,
               .criarMenu = false,
               // It renumbers offices and retires tables: only a user given its right runs it.
               .modules = {Modulo::Huva, Modulo::Zuli}}},
}};
