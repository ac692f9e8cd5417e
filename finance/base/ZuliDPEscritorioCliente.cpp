/*
 * Renumbers clients out of the codes up to 9999 when the offices outnumber the free ones. Executar
 * takes the rows in FClientes, or replaces them with the lines of pArquivo, works out how many
 * clients must leave, checks the rows and hands the codes to TransferirClientes. That method
 * switches the index off, runs one TZuliDPTrocarCliente per client inside a single transaction,
 * and switches the index back on whether the moves succeed or fail. The log is written last, so it
 * lists only committed moves.
 */
#include "ZuliDPEscritorioCliente.h"

#include <platform/db.h>
#include <platform/dialogs.h>
#include <platform/error.h>
#include <platform/files.h>
#include <platform/modules.h>
#include <platform/registry.h>

#include <QFile>
#include <QSet>

#include "ZuliDPTrocarCliente.h"
#include "ZuliPkPbMenus.h"

using namespace platform;

namespace {

// Both the queries and the checks use this limit, but the message texts spell 9999 out, so a
// change here has to be made there too.
constexpr qint64 kMaiorCodigoEscritorio = 9999;
const QString kArquivo = QStringLiteral("pArquivo");

// The first code from 10000 on that no finance person holds.
qint64 primeiroCodigoLivre() {
  // The ascending order is what makes the scan work: the first jump past the expected code is a
  // gap. With 10000, 10001 and 10003 in use, esperado goes 10000, 10001, 10002, then 10003 is
  // greater and 10002 is returned. With no rows the answer is 10000.
  QSqlQuery q = nDMConexao().ExecuteQuery(
      "select CODIGOPESSOAFIN from PESSOAFINANCEIRO where CODIGOPESSOAFIN > ? order by 1", {kMaiorCodigoEscritorio});
  qint64 esperado = kMaiorCodigoEscritorio + 1;
  while (q.next()) {
    const qint64 usado = q.value(0).toLongLong();
    if (usado > esperado) break;
    esperado = usado + 1;
  }
  return esperado;
}

// TransferirClientes calls this once before and once after its transaction, because the processes
// it drives have their own switching turned off.
void alternarIndice(bool ativo) {
  nDMConexao().ExecuteDefinition(
      QStringLiteral("ALTER INDEX IXPESSOAFININSCFEDERALSEQ %1").arg(ativo ? "ACTIVE" : "INACTIVE"));
}

}  // namespace

TZuliDPEscritorioCliente::TZuliDPEscritorioCliente() {
  SetMsgExibir(true);
  // The index is switched outside the moves' transaction.
  FNaoCriarTrans = true;
}

void TZuliDPEscritorioCliente::ConfigurarParametros(TnpqPowerParam& params) {
  TnDMPowerParam::ConfigurarParametros(params);
  // Headless only: the clients, one code per line.
  params.AddParam({.alias = kArquivo, .caption = "Arquivo", .kind = TnTipoParam::ntpOculto, .visible = false});
}

// The shortage is offices minus free low codes, never below 0. With 12 offices and 9990 persons up
// to 9999, 9 codes are free and 3 clients must move.
int TZuliDPEscritorioCliente::ClientesNecessarios() {
  const qint64 escritorios = nDMSQLDataSet().PegarQtdRegistro("ESCRITORIO", "CODIGOESCRIT", QString());
  const qint64 baixos = nDMSQLDataSet().PegarQtdRegistro("PESSOAFINANCEIRO", "CODIGOPESSOAFIN", "CODIGOPESSOAFIN <= ?",
                                                         {kMaiorCodigoEscritorio});
  const qint64 livres = kMaiorCodigoEscritorio - baixos;
  return escritorios > livres ? static_cast<int>(escritorios - livres) : 0;
}

QString TZuliDPEscritorioCliente::MensagemInforme(int quantidade) {
  return QStringLiteral(
             "Informe %1 cliente(s) com código menor ou igual a 9999 para ser(em) utilizado(s) na conversão "
             "de escritório(s).\r\nO cadastro deste(s) cliente(s) será(ão) transferido(s) para código(s) "
             "maior(es) que 9999.")
      .arg(quantidade);
}

// Stops at the first row that breaks a rule and returns the codes in the order typed, which is
// also the order in which they receive their new codes. The number of rows must match quantidade
// exactly; extra rows are refused just like missing ones.
QList<qint64> TZuliDPEscritorioCliente::ClientesValidados(int quantidade) const {
  const QString faltam = QStringLiteral("Será necessário informar %1 cliente(s). Verifique").arg(quantidade);
  if (FClientes.size() != quantidade) throw Error(faltam);
  QList<qint64> codigos;
  QSet<qint64> vistos;
  for (int i = 0; i < FClientes.size(); ++i) {
    // A blank row counts as a client not given, so it gets the same message as a wrong number of
    // rows.
    const QString texto = FClientes[i].trimmed();
    if (texto.isEmpty()) throw Error(faltam);
    bool ok = false;
    const qint64 codigo = texto.toLongLong(&ok);
    if (!ok || codigo <= 0)
      throw Error(QStringLiteral("Linha %1: o código do cliente \"%2\" não é um número válido.").arg(i + 1).arg(texto));
    if (codigo > kMaiorCodigoEscritorio)
      throw Error(QStringLiteral("Linha %1: O código do cliente deve ser menor ou igual a 9999.").arg(i + 1));
    // Repeats are found on the parsed number, not the text: "7" and "007" are the same client.
    if (vistos.contains(codigo))
      throw Error(QStringLiteral("O cliente só pode ser informado uma única vez. Verifique!"));
    vistos.insert(codigo);
    codigos << codigo;
  }
  return codigos;
}

void TZuliDPEscritorioCliente::Executar() {
  TnDMPowerParam::Executar();
  const QString arquivo = Param(kArquivo).GetAsString().trimmed();
  if (!arquivo.isEmpty()) {
    FClientes.clear();
    // Carriage returns go so that files with CRLF line ends read the same as those with LF. Blank
    // lines at the end are dropped because the row count must be exact; a blank line in the middle
    // stays and is refused by ClientesValidados.
    for (const QString& l : Nutilarquivo::LerArquivo(arquivo).split('\n')) FClientes << QString(l).remove('\r');
    while (!FClientes.isEmpty() && FClientes.last().trimmed().isEmpty()) FClientes.removeLast();
  }
  const int quantidade = ClientesNecessarios();
  if (quantidade == 0) {
    Msg(TnTipoMensagem::ntMsgInformacao,
        QStringLiteral("Há códigos livres até 9999 para todos os escritórios: nenhum cliente a transferir."));
    return;
  }
  // An empty list gets the full instructions; a partly filled one gets the shorter message from
  // ClientesValidados.
  if (FClientes.isEmpty()) throw Error(MensagemInforme(quantidade));
  // The check comes before the question, so the user is asked to confirm only a list that passed
  // it.
  const QList<qint64> clientes = ClientesValidados(quantidade);
  // A file named on the command line is the user's answer already.
  if (arquivo.isEmpty() &&
      Dialogs::current().nMessageDlg(QStringLiteral("O(s) Cliente(s) será(ão) transferido(s). Deseja continuar?"),
                                     DlgKind::Confirmation, {"Sim", "Não"}) != 0)
    throw EAbort();
  TransferirClientes(clientes);
}

void TZuliDPEscritorioCliente::TransferirClientes(const QList<qint64>& clientes) {
  const QString log = Nutil::ArquivoIntegracaoFinKux();
  // The old log text is read before the index or any person is touched, so an exception here
  // leaves the database as it was.
  QString texto = Nutilarquivo::LerArquivo(log, false);
  QStringList movidos;
  alternarIndice(false);
  try {
    // The guard lives inside the try block, so it is gone before the handler switches the index on
    // again; that ALTER INDEX therefore stays outside the moves' transaction.
    TransactionGuard trans;
    for (qint64 cliente : clientes) {
      DMPtr<TZuliDPTrocarCliente> trocar = CriarDMNovoAs<TZuliDPTrocarCliente>("TZuliDPTrocarCliente");
      // The user has already answered for the whole list, and the index is already off for all the
      // moves, so the inner process must do neither.
      trocar->FPerguntar = false;
      trocar->FAlternarIndice = false;
      trocar->Param("pCodigoCliente").SetAsInteger(cliente);
      // The free code is looked up again for each client, after the previous move: with nothing
      // above 9999 in use, the first client gets 10000 and the second 10001.
      trocar->Param("pCodigoClienteDest").SetAsInteger(primeiroCodigoLivre());
      trocar->Executar();
      movidos << QStringLiteral("Cliente %1 renumerado para %2.")
                     .arg(trocar->Param("pCodigoCliente").GetAsString(),
                          trocar->Param("pCodigoClienteDest").GetAsString());
    }
    trans.commit();
  } catch (...) {
    alternarIndice(true);
    throw;
  }
  alternarIndice(true);
  for (const QString& m : movidos) {
    // The text is saved without a final line break, so the break is added before the next entry,
    // be it in this run or a later one.
    if (!texto.isEmpty() && !texto.endsWith('\n')) texto += QStringLiteral("\r\n");
    texto += m;
    Msg(TnTipoMensagem::ntMsgConfirmacao, m);
  }
  Nutilarquivo::GravarArquivo(texto, log);
  Msg(TnTipoMensagem::ntMsgConfirmacao, QStringLiteral("Cliente(s) transferido(s) com sucesso!"));
  Msg(TnTipoMensagem::ntMsgInformacao, QStringLiteral("Registro das transferências: %1").arg(log));
}

static const ClassRegistrar registro({
    .name = "TZuliDPEscritorioCliente",
    .kind = "DP",
    .create = fabrica<TZuliDPEscritorioCliente>,
    .menus = {{.category = ZuliPkPbMenu::Cadastros00,
               .caption = "Transferência Código do Cliente / Escritório",
               .criarMenu = false,
               .controlaDireito = false,
               .modules = {Modulo::Zuli}}},
    // Moving clients is renumbering them: whoever may renumber may run it.
    .dono = "TZuliDPTrocarCliente",
});
