/*
 * Moves a finance person from one code to another, with extra work when the old code belongs to an
 * office. Executar checks both codes before it writes, switches the index off, and opens a
 * transaction in which TrocarEscritorio first copies the office under the new code and
 * TnTrocarCodigoPessoaFinanceiro then does the renumbering. The index is switched outside that
 * transaction and comes back on after success and after failure. FPerguntar and FAlternarIndice
 * let a calling process take over the question and the index.
 */
#include "ZuliDPTrocarCliente.h"

#include <platform/db.h>
#include <platform/dialogs.h>
#include <platform/error.h>
#include <platform/modules.h>
#include <platform/registry.h>

#include "ZuliPkPbMenus.h"

using namespace platform;

namespace {
// TransferirClientes sets these two parameters by their literal text, so renaming an alias means
// changing it there as well.
const QString kOrigem = QStringLiteral("pCodigoCliente");
const QString kDestino = QStringLiteral("pCodigoClienteDest");
}  // namespace

TZuliDPTrocarCliente::TZuliDPTrocarCliente() {
  SetMsgExibir(true);
  // The index is switched in transactions of its own, before and after the work's.
  FNaoCriarTrans = true;
}

void TZuliDPTrocarCliente::ConfigurarParametros(TnpqPowerParam& params) {
  TnDMPowerParam::ConfigurarParametros(params);
  params.AddParam({.alias = kOrigem, .caption = "Pessoa Origem", .position = 0, .required = true});
  params.AddParam({.alias = kDestino, .caption = "Pessoa Destino", .position = 1, .required = true});
}

// Parses the parameter as text, so "abc" and "1.5" are refused along with 0 and negatives. The
// upper limit is the largest signed 32-bit value, which keeps the code within the CAST(? AS
// INTEGER) of the inserts.
qint64 TZuliDPTrocarCliente::LerCodigo(const QString& alias) {
  bool ok = false;
  const qint64 v = Param(alias).GetAsString().trimmed().toLongLong(&ok);
  if (!ok || v <= 0 || v > 2147483647)
    throw EnParam(alias, QStringLiteral("%1: informe um código de pessoa maior que zero.").arg(Param(alias).titulo()));
  return v;
}

void TZuliDPTrocarCliente::ValidarDado() {
  TnDMPowerParam::ValidarDado();
  // Called only for the exception a bad code raises; Executar reads the values again.
  LerCodigo(kOrigem);
  LerCodigo(kDestino);
}

void TZuliDPTrocarCliente::AlternarIndice(bool ativo) {
  TnDMConexao& con = nDMConexao();
  con.ExecuteDefinition(QStringLiteral("ALTER INDEX IXPESSOAFININSCFEDERALSEQ %1").arg(ativo ? "ACTIVE" : "INACTIVE"));
}

void TZuliDPTrocarCliente::Executar() {
  TnDMPowerParam::Executar();
  // The answer is the position of the button, so 0 is "Sim". A refusal returns normally, without
  // an exception and before anything is read or written.
  if (FPerguntar && Dialogs::current().nMessageDlg(QStringLiteral("Confirma Troca de Código?"), DlgKind::Confirmation,
                                                   {"Sim", "Não"}) != 0)
    return;
  const qint64 antigo = LerCodigo(kOrigem);
  const qint64 novo = LerCodigo(kDestino);
  // The old code decides whether this is an office, and it is looked up before any write, so the
  // answer holds for the copy, the renumbering and the final message.
  const bool escritorio = nDMSQLDataSet().PegarTemRegistro("ESCRITORIO", "CODIGOESCRIT", "CODIGOESCRIT = ?", {antigo});
  // Both codes hold for every person before anything is written, the index included.
  VerificarCodigosTroca(antigo, novo);

  TnDMConexao& con = nDMConexao();
  // Left outside the try block: if this statement fails, the handler below does not run.
  if (FAlternarIndice) AlternarIndice(false);
  try {
    TransactionGuard trans(con);
    // The copies must exist under the new code before FTrocar runs, and both steps share the
    // transaction so that neither is kept without the other.
    if (escritorio) TrocarEscritorio(antigo, novo);
    // The helper is kept between runs of the same object; a later run resets it with the new codes
    // instead of building another.
    if (FTrocar)
      FTrocar->Clear(antigo, novo, escritorio);
    else
      FTrocar = std::make_unique<TnTrocarCodigoPessoaFinanceiro>(antigo, novo, escritorio);
    FTrocar->Executar();
    trans.commit();
  } catch (...) {
    if (FAlternarIndice) AlternarIndice(true);
    throw;
  }
  if (FAlternarIndice) AlternarIndice(true);
  if (escritorio)
    Msg(TnTipoMensagem::ntMsgConfirmacao, QStringLiteral("Escritório %1 renumerado para %2.").arg(antigo).arg(novo));
  Msg(TnTipoMensagem::ntMsgConfirmacao, QStringLiteral("Concluído!"));
}

// Only inserts: the rows under the old code stay in place here. It opens no transaction of its own
// and relies on the one in Executar, so an error halfway leaves no partial office.
void TZuliDPTrocarCliente::TrocarEscritorio(qint64 antigo, qint64 novo) {
  if (antigo == novo) throw Error(QStringLiteral("Códigos de origem e destino devem ser diferentes!"));
  if (nDMSQLDataSet().PegarTemRegistro("PESSOAFINANCEIRO", "CODIGOPESSOAFIN", "CODIGOPESSOAFIN = ?", {novo}))
    throw Error(QStringLiteral("Código de destino já existente. Favor escolher outro código!"));
  TnDMConexao& con = nDMConexao();
  // The names come from the office row, while the federal registration comes from the old person
  // if there is one; the left join still yields a row without it, with type 1 and an empty
  // registration. The copy takes SEQUENCIA 0, so old and new person can share the same
  // registration and sequence for a while, which is why the index on that pair is off.
  con.ExecuteDirect(
      "INSERT INTO PESSOAFINANCEIRO (CODIGOPESSOAFIN, CODIGOEMPRESA, CODIGOESTAB, CODIGOPESSOA, NOME, NOMEFANTASIA,"
      " TIPOINSCFEDERAL, INSCFEDERAL, DTCADASTRO, SEQUENCIA, DTBAIXA, OBSERVACAO, CODIGOUSUARIO)"
      " SELECT CAST(? AS INTEGER), ES.CODIGOEMPRESA, ES.CODIGOESTAB, NULL, ES.NOMEESCRIT, ES.NOMEESCRIT,"
      " COALESCE(PF.TIPOINSCFEDERAL, 1), COALESCE(PF.INSCFEDERAL, ''), CURRENT_DATE, 0, NULL, NULL, NULL"
      " FROM ESCRITORIO ES LEFT JOIN PESSOAFINANCEIRO PF ON (PF.CODIGOPESSOAFIN = ES.CODIGOESCRIT)"
      " WHERE ES.CODIGOESCRIT = ?",
      {novo, antigo});
  // Account codes are kept and only the owner changes; an office without accounts simply inserts
  // no rows.
  con.ExecuteDirect(
      "INSERT INTO PESSOACONTABANC (CODIGOPESSOAFIN, CODIGOCONTABANC, CODIGOPESSOATITULAR, TIPOCONTA,"
      " CODIGOAGENCIABANC, NRCONTABANC, DGCONTABANC, DSCONTABANC, DTABERTURA, LIMITE, PADRAO)"
      " SELECT CAST(? AS INTEGER), CODIGOCONTABANC, CODIGOPESSOATITULAR, TIPOCONTA, CODIGOAGENCIABANC, NRCONTABANC,"
      " DGCONTABANC, DSCONTABANC, DTABERTURA, LIMITE, PADRAO FROM PESSOACONTABANC WHERE CODIGOPESSOAFIN = ?",
      {novo, antigo});
  // The office row follows its person and precedes the cheques and dependent rows, which carry its
  // code.
  con.ExecuteDirect(
      "INSERT INTO ESCRITORIO (CODIGOESCRIT, NOMEESCRIT, CODIGOEMPRESA, CODIGOESTAB, DATAINICIALFATUSU,"
      " DATAFINALFATUSU) SELECT CAST(? AS INTEGER), NOMEESCRIT, CODIGOEMPRESA, CODIGOESTAB, DATAINICIALFATUSU,"
      " DATAFINALFATUSU FROM ESCRITORIO WHERE CODIGOESCRIT = ?",
      {novo, antigo});
  con.ExecuteDirect(
      "INSERT INTO KUXCHEQUE (CODIGOESCRIT, CODIGOCHEQUE, CODIGOBANCO, CODIGOAGENCIABANC, CODIGOCONTABANC,"
      " NUMEROCHEQUE, DATAEMISSAO, NOMINAL, VALOR, SITUACAO, TIPOCHEQUE, NRCONTABANC, DGCONTABANC, DATAPREVISAO,"
      " STATUSCHEQUE, CODIGOCAIXACONTA) SELECT CAST(? AS INTEGER), CODIGOCHEQUE, CODIGOBANCO, CODIGOAGENCIABANC,"
      " CODIGOCONTABANC, NUMEROCHEQUE, DATAEMISSAO, NOMINAL, VALOR, SITUACAO, TIPOCHEQUE, NRCONTABANC, DGCONTABANC,"
      " DATAPREVISAO, STATUSCHEQUE, CODIGOCAIXACONTA FROM KUXCHEQUE WHERE CODIGOESCRIT = ?",
      {novo, antigo});
  // The remaining rows that hang on ESCRITORIO are copied with antigo replaced by novo in
  // CodigoEscrit. This goes last, when the office already exists under the new code.
  TnCopiarTabelas copiar;
  copiar.AddEntityByTable("ESCRITORIO");
  copiar.SetarValorFiltro("CodigoEscrit", antigo, novo);
  copiar.Executar();
}

static const ClassRegistrar registro({
    .name = "TZuliDPTrocarCliente",
    .kind = "DP",
    .create = fabrica<TZuliDPTrocarCliente>,
    .menus = {{.category = ZuliPkPbMenu::Utilitarios15,
               .caption = "Trocar Código Pessoa",
               .index = 135,
               .modules = {Modulo::Zuli, Modulo::nKux}}},
});
