/*
 * Writes, deletes, redoes and lists the accounting entries of one finance document, which the
 * parameters identify. Documento decides the path: a receivable number or an invoice gives a
 * document text, while an empty text sends the work to the header named by pOrigemCabecalho and
 * pCodigoCabecalho. Generating deletes the old rows, then hands over to an installed process or
 * writes a simple row in LCTOCTB. Loading copies rows into nClientDataSet by column position, so
 * the selects must keep the order of the field definitions. An Error from a process is shown as a
 * message during a save, but it undoes a redo.
 */
#include "KuxDMKuxLctoCtb.h"

#include <platform/db.h>
#include <platform/decimal.h>
#include <platform/dialogs.h>
#include <platform/error.h>
#include <platform/finance/contabil.h>
#include <platform/process.h>
#include <platform/modules.h>
#include <platform/registry.h>
#include <platform/schema.h>

#include <algorithm>

using namespace platform;

namespace {

// Written into each row made here and used again to find it on delete and load. With another
// value, the rows already stored would no longer be found.
const QString Origem = QStringLiteral("FN");
// The process is found by its name at run time, so this unit needs no header of it and its absence
// is an ordinary case.
const QString kProcesso = QStringLiteral("TZuliDPGerarContabilizacao");

// The finance module's accounting process, when it is installed and the
// office posts its documents: it then generates, and this writer steps aside.
bool PelaIntegracao(int escritorio) {
  // Both tests come before the query, because reading a table that does not exist would fail.
  if (!FindClassInfo(kProcesso) || !TabelaExiste(nDMConexao(), QStringLiteral("CFGESCRITORIO"))) return false;
  const QVariant v = nDMSQLDataSet().PegarValorCampo(QStringLiteral("CFGESCRITORIO"), QStringLiteral("CONTABILIZA"),
                                                     QStringLiteral("CODIGOESCRIT = ?"), {escritorio});
  // The value counts as yes when it is exactly "1" after trimming; a null gives an empty text and
  // so means no.
  return v.toString().trimmed() == QLatin1String("1");
}

// The generator is created only together with the table. Where LCTOCTB already exists the step
// changes nothing, so a generator named GEN_LCTOCTB must already come with it.
const SchemaStep passo200{
    QStringLiteral("KuxPk"), 200, "Lançamentos contábeis (colunas mínimas)", [](TnDMConexao& con) {
      if (CriarTabelaSeFaltar(con, QStringLiteral("LCTOCTB"),
                              QStringLiteral("CREATE TABLE LCTOCTB (KUXCHAVELCTOCTB INTEGER NOT NULL,"
                                             " CODIGOESCRIT SMALLINT NOT NULL, ORIGEMLCTOCTB CHAR(2) NOT NULL,"
                                             " DOCUMENTOLCTOCTB VARCHAR(30) NOT NULL, CODIGOCLIENTE INTEGER,"
                                             " DATALCTOCTB DATE NOT NULL, VALORLCTOCTB NUMERIC(18,2) NOT NULL,"
                                             " CODIGOCONTADEB INTEGER, CODIGOCONTACRED INTEGER,"
                                             " CONSTRAINT PKLCTOCTB PRIMARY KEY (KUXCHAVELCTOCTB))")))
        con.ExecuteDefinition(QStringLiteral("CREATE GENERATOR GEN_LCTOCTB"));
    }};

}  // namespace

TnKuxDMKuxLctoCtb::TnKuxDMKuxLctoCtb(QObject* parent) : TnDMPowerParamGrid(parent) {
  FNaoCriarTrans = true;
  SetDBGridReadOnly(true);
  // The order of these six fields is a contract with the selects below, whose rows are copied by
  // index. CODIGOCONTADEB of one table and CONTADEBITO of the other both land in the third field,
  // so a column added or moved here must be moved in each select as well.
  nClientDataSet.setFieldDefs({
      {.name = "KUXCHAVELCTOCTB", .type = FieldType::Integer, .label = "Lançamento"},
      {.name = "DATALCTOCTB", .type = FieldType::Date, .label = "Data"},
      {.name = "CODIGOCONTADEB", .type = FieldType::LargeInt, .label = "Conta Débito"},
      {.name = "CODIGOCONTACRED", .type = FieldType::LargeInt, .label = "Conta Crédito"},
      {.name = "VALORLCTOCTB", .type = FieldType::Decimal, .precision = 18, .scale = 2, .label = "Valor"},
      {.name = "DOCUMENTOLCTOCTB", .type = FieldType::String, .size = 30, .label = "Documento"},
  });
  nClientDataSet.createDataSet();
}

// The visible parameters are disabled: they show the document and are not for the user to edit.
// The document number, the invoice's series and number and the header's code are not added here,
// so the methods below read them without a check and take a missing one as empty.
void TnKuxDMKuxLctoCtb::ConfigurarParametros(TnpqPowerParam& params) {
  TnDMPowerParamGrid::ConfigurarParametros(params);
  params.AddParam({.alias = "pCodigoEscrit",
                   .caption = "Escritório",
                   .kind = TnTipoParam::ntpInteiro,
                   .position = 1,
                   .enabled = false});
  params.AddParam(
      {.alias = "pDataEmissao", .caption = "Data", .kind = TnTipoParam::ntpData, .position = 5, .enabled = false});
  params.AddParam(
      {.alias = "pValor", .caption = "Valor", .kind = TnTipoParam::ntpTexto, .position = 6, .enabled = false});
  // A transaction ("KUXACERTO"), a payable ("KUXCONTAPAGARCAB") or a receivable header
  // ("KUXCONTARECEBERCAB") whose code is pCodigoCabecalho.
  params.AddParam({.alias = "pOrigemCabecalho", .kind = TnTipoParam::ntpOculto, .position = 90, .visible = false});
}

// The receivable's number, or the invoice's series and number.
QString TnKuxDMKuxLctoCtb::Documento() const {
  const auto texto = [this](const char* alias) {
    const TnpqParamItem* p = npqPowerParam.ParamUnCheck(QLatin1String(alias));
    return p ? p->GetAsString().trimmed() : QString();
  };
  // The receivable's number wins when both are given. Number 15 becomes "CR 15", and series A with
  // number 120 becomes "NS A/120"; the prefixes keep the two kinds apart in the same column.
  if (!texto("pNumeroDcto").isEmpty()) return QStringLiteral("CR ") + texto("pNumeroDcto");
  if (!texto("pNumeroNS").isEmpty())
    return QStringLiteral("NS ") + texto("pSerieNS") + QLatin1Char('/') + texto("pNumeroNS");
  // The empty text is a signal, not an error: the callers take it to mean a document known by its
  // header.
  return {};
}

// The document's rows of either writer: this one's and the generated entries with their link.
void TnKuxDMKuxLctoCtb::ExcluirContabilizacao() {
  const QString doc = Documento();
  if (doc.isEmpty()) {
    // Of the header documents, only a receivable is cleared by this route; for the other origins
    // the call does nothing.
    if (Texto("pOrigemCabecalho").toUpper() == QLatin1String("KUXCONTARECEBERCAB")) ExcluirDoCabecalho();
    return;
  }
  const int escrit = static_cast<int>(Param(QStringLiteral("pCodigoEscrit")).GetAsInteger());
  // The rows written here and the generated ones go in one transaction, so a failure between the
  // two deletes does not leave half of them. When GerarContabilizacao calls, this guard opens
  // inside the caller's.
  TransactionGuard guarda;
  nDMConexao().ExecuteDirect(
      QStringLiteral("delete from LCTOCTB where CODIGOESCRIT = ? and ORIGEMLCTOCTB = ? and DOCUMENTOLCTOCTB = ?"),
      {escrit, Origem, doc});
  const QString numeroDcto = Texto("pNumeroDcto");
  // The same test as in Documento, so the linked rows removed belong to the document whose text
  // was used above.
  if (!numeroDcto.isEmpty())
    kux::TnDestinoContabGerado::ExcluirContaReceber(escrit, numeroDcto);
  else
    kux::TnDestinoContabGerado::ExcluirNotaFiscal(escrit, Texto("pSerieNS"), Texto("pNumeroNS").toInt());
  guarda.commit();
}

// A parameter that does not exist and one left empty both give an empty text, which lets the
// callers ask for a parameter the host may not have added.
QString TnKuxDMKuxLctoCtb::Texto(const char* alias) const {
  const TnpqParamItem* p = npqPowerParam.ParamUnCheck(QLatin1String(alias));
  return p ? p->GetAsString().trimmed() : QString();
}

// The document's entries through the finance accounting process, in the
// caller's transaction, for the month of its emission.
void TnKuxDMKuxLctoCtb::GerarPelaIntegracao(int escritorio) {
  DMPtr<> dm = CriarDMNovo(kProcesso);
  auto* processo = dynamic_cast<TnDMPowerParam*>(dm.get());
  if (!processo) throw Error(QStringLiteral("Classe %1 não é um processo.").arg(kProcesso));
  const QDate emissao = Param(QStringLiteral("pDataEmissao")).GetAsDate();
  // The period is the whole month of the emission: for 15/02/2026 it runs from 01/02 to 28/02.
  // Taking a day off the first of the next month gives the right end whatever the month's length.
  const QDate inicio(emissao.year(), emissao.month(), 1);
  processo->Param(QStringLiteral("pCodigoEscrit")).SetAsInteger(escritorio);
  processo->Param(QStringLiteral("pDataInicial")).SetAsDate(inicio);
  processo->Param(QStringLiteral("pDataFinal")).SetAsDate(inicio.addMonths(1).addDays(-1));
  processo->Param(QStringLiteral("pDestino")).SetAsString(QStringLiteral("3"));
  const QString numeroDcto = Texto("pNumeroDcto");
  // The code in pGerar goes with the kind of document: "1" with a receivable's number, "0" with an
  // invoice's series and number.
  if (!numeroDcto.isEmpty()) {
    processo->Param(QStringLiteral("pNumeroDcto")).SetAsString(numeroDcto);
    processo->Param(QStringLiteral("pGerar")).SetAsString(QStringLiteral("1"));
  } else {
    processo->Param(QStringLiteral("pSerieNS")).SetAsString(Texto("pSerieNS"));
    processo->Param(QStringLiteral("pNumeroNS")).SetAsString(Texto("pNumeroNS"));
    processo->Param(QStringLiteral("pGerar")).SetAsString(QStringLiteral("0"));
  }
  // A document the process cannot post stays unlinked, for the next
  // regeneration of its period; the save itself stands.
  QString avisos;
  // The exception stops here, so the caller goes on to its own commit and the document is kept
  // even when its entries could not be made. Errors of other types are not caught and still reach
  // the caller.
  try {
    TransactionGuard guarda;
    processo->Executar();
    guarda.commit();
    avisos = processo->TextoMensagens().trimmed();
  } catch (const Error& e) {
    // Warnings collected before the failure are kept, and the error's text goes on a line after
    // them.
    avisos = processo->TextoMensagens().trimmed();
    avisos += (avisos.isEmpty() ? QString() : QStringLiteral("\n")) + e.mensagem();
  }
  if (!avisos.isEmpty()) Ndialogs::nShowMessage(avisos);
}

void TnKuxDMKuxLctoCtb::GerarContabilizacao() {
  const QString doc = Documento();
  if (doc.isEmpty()) {
    const QString origem = Texto("pOrigemCabecalho").toUpper();
    // A transaction header gets no entries here; RefazerContabilizacao is the method that handles
    // that origin.
    if (origem == QLatin1String("KUXCONTAPAGARCAB") || origem == QLatin1String("KUXCONTARECEBERCAB"))
      GerarDoCabecalho();
    return;
  }
  // The delete and the insert share this transaction, so an insert that fails does not cost the
  // document the entries it had.
  TransactionGuard guarda;
  // Deleting first makes the method repeatable: saving the same document twice leaves one set of
  // entries and not two.
  ExcluirContabilizacao();
  const int escrit = static_cast<int>(Param(QStringLiteral("pCodigoEscrit")).GetAsInteger());
  // When the installed process answers for the office, the simple row below must not be written
  // too, or the document would be posted twice.
  if (PelaIntegracao(escrit)) {
    GerarPelaIntegracao(escrit);
    guarda.commit();
    return;
  }
  const auto cliente = npqPowerParam.ParamUnCheck(QStringLiteral("pCodigoCliente"));
  const auto plano = npqPowerParam.ParamUnCheck(QStringLiteral("pCodigoCaixaPlano"));
  const QString valor = Param(QStringLiteral("pValor")).GetAsString().trimmed();
  // Reads the amount in Brazilian form, "1.234,56" as 1234.56. A text that cannot be read does not
  // stop the method: a default Decimal is stored in its place.
  const auto dec = Decimal::tryParseBr(valor);
  const QDate data = Param(QStringLiteral("pDataEmissao")).GetAsDate();
  // RDB$DATABASE has exactly one row, so the generator moves on by one per call. Generators stand
  // outside transactions, so a rollback leaves a gap in the keys.
  const qint64 chave = nDMConexao()
                           .ExecuteQueryView(QStringLiteral("select gen_id(GEN_LCTOCTB, 1) from RDB$DATABASE"))
                           ->field(0)
                           .value()
                           .toLongLong();
  // The select yields one row even when the office is not found, because of the left join; company
  // and establishment are then null. The debit account is always null here and the credit account
  // comes from pCodigoCaixaPlano, or is null when that is empty. The bound values must follow the
  // order of the question marks, and the office comes a second time at the end, for the join.
  nDMConexao().ExecuteDirect(
      QStringLiteral(
          "insert into LCTOCTB (KUXCHAVELCTOCTB, CODIGOESCRIT, ORIGEMLCTOCTB, DOCUMENTOLCTOCTB, CODIGOCLIENTE,"
          " DATALCTOCTB, VALORLCTOCTB, CODIGOCONTADEB, CODIGOCONTACRED, CODIGOORIGLCTOCTB, CHAVEORIGEM,"
          " CODIGOEMPRESA, CODIGOESTAB) select ?, ?, ?, ?, ?, ?, ?, null, ?, 'FN', ?, E.CODIGOEMPRESA, E.CODIGOESTAB"
          " from RDB$DATABASE left join ESCRITORIO E on E.CODIGOESCRIT = ?"),
      {chave, escrit, Origem, doc, cliente && !cliente->isEmpty() ? QVariant(cliente->GetAsInteger()) : QVariant(),
       data, (dec ? *dec : Decimal()).toVariant(),
       plano && !plano->isEmpty() ? QVariant(plano->GetAsInteger()) : QVariant(),
       // Keyed as the integration keys its rows, so that the first integration of the period replaces it.
       kux::ChaveOrigemContab(data, Texto("pNumeroDcto").isEmpty() ? kux::TnGerarContabilizacao::gcFaturamento
                                                                   : kux::TnGerarContabilizacao::gcContaReceber),
       escrit});
  guarda.commit();
}

void TnKuxDMKuxLctoCtb::CarregarContabilizacao() {
  // Cleared before anything else, so that a document without entries does not show those of the
  // one loaded before it.
  nClientDataSet.emptyDataSet();
  const QString doc = Documento();
  if (doc.isEmpty()) {
    CarregarDoCabecalho();
    return;
  }
  auto lidos = nDMConexao().ExecuteQueryView(
      QStringLiteral(
          "select KUXCHAVELCTOCTB, DATALCTOCTB, CODIGOCONTADEB, CODIGOCONTACRED, VALORLCTOCTB, DOCUMENTOLCTOCTB"
          " from LCTOCTB where CODIGOESCRIT = ? and ORIGEMLCTOCTB = ? and DOCUMENTOLCTOCTB = ?"
          " order by KUXCHAVELCTOCTB"),
      {Param(QStringLiteral("pCodigoEscrit")).GetAsInteger(), Origem, doc});
  // Copies by position, not by name, since the two sources call their account columns differently.
  // Each row is appended and posted, so a second call adds to the rows of the first.
  const auto copiar = [this](Dataset& origem) {
    for (origem.first(); !origem.eof(); origem.next()) {
      nClientDataSet.append();
      for (int i = 0; i < origem.fieldCount(); ++i) nClientDataSet.field(i).setValue(origem.field(i).value());
      nClientDataSet.post();
    }
  };
  copiar(*lidos);
  // The entries the finance accounting process generated, through the document's link.
  const QString numeroDcto = Texto("pNumeroDcto");
  const int escrit = static_cast<int>(Param(QStringLiteral("pCodigoEscrit")).GetAsInteger());
  // The first placeholder takes the link table and the second its condition. Only these fixed
  // names are put into the text; the document's own values stay bound.
  const QString selecao = QStringLiteral(
      "select L.KUXCHAVELCTOCTB, L.DATALCTOCTB, L.CONTADEBITO, L.CONTACREDITO, L.VALORLCTOCTB, L.DOCUMENTOLCTOCTB"
      " from KUXLCTOCTB L join %1 V on V.KUXCHAVELCTOCTB = L.KUXCHAVELCTOCTB where V.CODIGOESCRIT = ? and %2"
      " order by L.KUXCHAVELCTOCTB");
  // A receivable is found by its number and an invoice by series and number together, each through
  // its own link table.
  auto gerados = !numeroDcto.isEmpty()
                     ? nDMConexao().ExecuteQueryView(
                           selecao.arg(QStringLiteral("CONTARECEBERCTB"), QStringLiteral("V.NUMERODCTOCR = ?")),
                           {escrit, numeroDcto})
                     : nDMConexao().ExecuteQueryView(selecao.arg(QStringLiteral("SERVICONOTACTB"),
                                                                 QStringLiteral("V.SERIENS = ? and V.NUMERONS = ?")),
                                                     {escrit, Texto("pSerieNS"), Texto("pNumeroNS").toInt()});
  // Rows of the two sources appear together, those written here first and each group in key order.
  copiar(*gerados);
}

// A new payable's or receivable header's entries by its account's table, through the module's
// regeneration for its day (documents already posted stay as they are), when
// the office posts. A failure leaves the payable unposted for the next
// regeneration; the save itself stands.
void TnKuxDMKuxLctoCtb::GerarDoCabecalho() {
  // The process is looked up by name, as the module that has it may not be installed. In that
  // case, or without its settings table, the method returns without a message and the save goes
  // on.
  const QString classe = QStringLiteral("TnKuxDPGerarIntegracaoContabil");
  const int escrit = Texto("pCodigoEscrit").toInt();
  if (!FindClassInfo(classe) || !TabelaExiste(nDMConexao(), QStringLiteral("KUXCFGFINANCEIRO"))) return;
  const QString contabiliza = nDMSQLDataSet()
                                  .PegarValorCampo(QStringLiteral("KUXCFGFINANCEIRO"), QStringLiteral("CONTABILIZA"),
                                                   QStringLiteral("CODIGOESCRIT = ?"), {escrit})
                                  .toString()
                                  .trimmed();
  // The test is wider than the one in PelaIntegracao: here an empty value or "0" stops the posting
  // and any other value allows it, while there only "1" does.
  if (contabiliza.isEmpty() || contabiliza == QLatin1String("0")) return;
  DMPtr<> dm = CriarDMNovo(classe);
  auto* processo = dynamic_cast<TnDMPowerParam*>(dm.get());
  // A class of another kind is passed over without a word here; the redo below throws for the same
  // case.
  if (!processo) return;
  const QDate data = Param(QStringLiteral("pDataEmissao")).GetAsDate();
  processo->Param(QStringLiteral("pCodigoEscrit")).SetAsInteger(escrit);
  // Start and end are the same day, so other documents of that day that are not posted yet may get
  // their entries in this run too.
  processo->Param(QStringLiteral("pDataInicial")).SetAsDate(data);
  processo->Param(QStringLiteral("pDataFinal")).SetAsDate(data);
  const QString origem = Texto("pOrigemCabecalho").toUpper();
  const bool receber = origem == QLatin1String("KUXCONTARECEBERCAB");
  // These codes are this process's own: "0" is the receivable header and "1" the payable. They do
  // not match the values of pGerar in GerarPelaIntegracao.
  processo->Param(QStringLiteral("pGerar")).SetAsString(receber ? QStringLiteral("0") : QStringLiteral("1"));
  processo->Param(QStringLiteral("pDeletar")).SetAsString(QStringLiteral("0"));
  // The origin is passed on only when the process has a parameter for it.
  if (TnpqParamItem* p = processo->npqPowerParam.ParamUnCheck(QStringLiteral("pOrigemCabecalho")))
    p->SetAsString(origem);
  QString erro;
  // As in GerarPelaIntegracao, the failure ends here as a text to show and is not thrown on. The
  // message waits until the guard is gone.
  try {
    TransactionGuard guarda;
    processo->Executar();
    guarda.commit();
  } catch (const Error& e) {
    erro = e.mensagem();
  }
  if (!erro.isEmpty()) Ndialogs::nShowMessage(erro);
}

// A deleted receivable header's generated entries go with it, their shares
// and links too: none is left pointing at a header that is gone.
void TnKuxDMKuxLctoCtb::ExcluirDoCabecalho() {
  TnDMConexao& con = nDMConexao();
  const int codigo = Texto("pCodigoCabecalho").toInt();
  // A code of zero or less means that no header was given. Without the link table there is no way
  // to find entries, so nothing is deleted.
  if (codigo <= 0 || !TabelaExiste(con, QStringLiteral("KUXCONTARECEBERCABCTB"))) return;
  const QVariant escrit = Texto("pCodigoEscrit").toInt();
  // The link rows lead to the entries. Both deletes below use this as a subquery, and each use
  // needs the office and the code bound again.
  const QString chaves = QStringLiteral(
      "select V.KUXCHAVELCTOCTB from KUXCONTARECEBERCABCTB V where V.CODIGOESCRIT = ? and V.CODIGORECEBERCAB = ?");
  TransactionGuard guarda;
  // The order matters: the shares and the entries are found through the link rows, so those go
  // last. Deleted first, they would leave the subquery empty and the entries behind.
  if (TabelaExiste(con, QStringLiteral("KUXLCTOGER")))
    con.ExecuteDirect(QStringLiteral("delete from KUXLCTOGER where KUXCHAVELCTOCTB in (%1)").arg(chaves),
                      {escrit, codigo});
  // The office is bound twice, once for the entry itself and once inside the subquery, ahead of
  // the header's code.
  con.ExecuteDirect(
      QStringLiteral("delete from KUXLCTOCTB where CODIGOESCRIT = ? and KUXCHAVELCTOCTB in (%1)").arg(chaves),
      {escrit, escrit, codigo});
  con.ExecuteDirect(QStringLiteral("delete from KUXCONTARECEBERCABCTB where CODIGOESCRIT = ? and CODIGORECEBERCAB = ?"),
                    {escrit, codigo});
  guarda.commit();
}

// A transaction's or a payable's generated entries, their shares and mirror
// rows, through their link rows (inside the caller's transaction).
void TnKuxDMKuxLctoCtb::ExcluirGeradosDoDocumento(bool transacao, int escrit, int codigo) {
  TnDMConexao& con = nDMConexao();
  // A transaction and a payable are handled alike apart from the link table and the column that
  // holds the document's code.
  const QString vinculo = transacao ? QStringLiteral("KUXACERTOCTB") : QStringLiteral("KUXCONTAPAGARCABCTB");
  const QString coluna = transacao ? QStringLiteral("CODIGOACERTO") : QStringLiteral("CODIGOPAGARCAB");
  // Without the link table no generated entry can be traced to the document, so there is nothing
  // to delete.
  if (!TabelaExiste(con, vinculo)) return;
  // The condition reads the link rows, so it can be used only while they exist: for the mirror
  // tables and the shares, but not for the entries at the end.
  const QString chaves =
      QStringLiteral("KUXCHAVELCTOCTB in (select KUXCHAVELCTOCTB from %1 where CODIGOESCRIT = ? and %2 = ?)")
          .arg(vinculo, coluna);
  // The accounting module's mirror rows of the managerial split and of the entries, where it keeps them.
  for (const char* espelho : {"LCTOGERKUX", "LCTOCTBKUX"})
    if (TabelaExiste(con, QLatin1String(espelho)))
      con.ExecuteDirect(
          QStringLiteral("delete from %1 where CODIGOESCRIT = ? and %2").arg(QLatin1String(espelho), chaves),
          {escrit, escrit, codigo});
  // The condition brings two question marks, hence two values here; the mirror tables' deletes
  // take the office once more in front.
  con.ExecuteDirect(QStringLiteral("delete from KUXLCTOGER where %1").arg(chaves), {escrit, codigo});
  // The keys first: the link rows go before the entries they point to.
  QList<qint64> lista;
  // Read into memory now, because once the link rows are deleted nothing else tells which entries
  // belonged to the document.
  QSqlQuery q = con.ExecuteQuery(
      QStringLiteral("select KUXCHAVELCTOCTB from %1 where CODIGOESCRIT = ? and %2 = ?").arg(vinculo, coluna),
      {escrit, codigo});
  while (q.next()) lista << q.value(0).toLongLong();
  con.ExecuteDirect(QStringLiteral("delete from %1 where CODIGOESCRIT = ? and %2 = ?").arg(vinculo, coluna),
                    {escrit, codigo});
  // Deletes by the keys kept above, one at a time; an empty list simply does nothing.
  for (qint64 chave : lista)
    con.ExecuteDirect(QStringLiteral("delete from KUXLCTOCTB where CODIGOESCRIT = ? and KUXCHAVELCTOCTB = ?"),
                      {escrit, chave});
}

// Deletes and rebuilds the entries of one transaction or payable as a single step: either the new
// entries replace the old ones, or the old ones stay and the caller gets the error. The other
// origins go through GerarContabilizacao.
void TnKuxDMKuxLctoCtb::RefazerContabilizacao() {
  const QString origem = Texto("pOrigemCabecalho").toUpper();
  const bool transacao = origem == QLatin1String("KUXACERTO");
  if (!transacao && origem != QLatin1String("KUXCONTAPAGARCAB")) {
    GerarContabilizacao();
    return;
  }
  const QString classe = QStringLiteral("TnKuxDPGerarIntegracaoContabil");
  // The user asked for this redo, so a process that is not there is an error and not something to
  // pass over, as it is during a save.
  if (!FindClassInfo(classe))
    throw Error(QStringLiteral("O processo %1 não está disponível para refazer a contabilização.").arg(classe));
  const int escrit = Texto("pCodigoEscrit").toInt();
  const int codigo = Texto("pCodigoCabecalho").toInt();
  // Checked before any delete, so a call without a document changes nothing.
  if (escrit <= 0 || codigo <= 0) throw Error(QStringLiteral("Documento não informado para refazer a contabilização."));
  TnDMConexao& con = nDMConexao();
  // The document's day and its source (payable 1; receipt, payment, transfer 2 to 4).
  QSqlQuery doc = con.ExecuteQuery(
      transacao ? QStringLiteral("select DATAACERTO, FINALIDADEACERTO + 1 from KUXACERTO where CODIGOESCRIT = ? and"
                                 " CODIGOACERTO = ?")
                : QStringLiteral("select DATALANCAMENTOPAGCAB, 1 from KUXCONTAPAGARCAB where CODIGOESCRIT = ? and"
                                 " CODIGOPAGARCAB = ?"),
      {escrit, codigo});
  if (!doc.next())
    throw Error(QStringLiteral("%1 Nº %2 não encontrado.")
                    .arg(transacao ? QStringLiteral("Transação") : QStringLiteral("Conta a pagar"))
                    .arg(codigo));
  const QDate data = doc.value(0).toDate();
  // For a transaction the source is FINALIDADEACERTO plus one: 1 gives 2 and 3 gives 4. The
  // payable takes the fixed 1, so the two kinds do not meet.
  const int fonte = doc.value(1).toInt();
  DMPtr<> dm = CriarDMNovo(classe);
  auto* processo = dynamic_cast<TnDMPowerParam*>(dm.get());
  if (!processo) throw Error(QStringLiteral("Classe %1 não é um processo.").arg(classe));
  processo->Param(QStringLiteral("pCodigoEscrit")).SetAsInteger(escrit);
  processo->Param(QStringLiteral("pDataInicial")).SetAsDate(data);
  processo->Param(QStringLiteral("pDataFinal")).SetAsDate(data);
  processo->Param(QStringLiteral("pGerar")).SetAsString(QString::number(fonte));
  processo->Param(QStringLiteral("pDeletar")).SetAsString(QStringLiteral("0"));
  // Narrows the run to this document. Without it the day's other documents would be processed as
  // well, as GerarDoCabecalho does on a save.
  processo->Param(QStringLiteral("pCodigoDocumento")).SetAsInteger(codigo);
  // Opened after the checks and the setting of parameters, so the transaction covers just the
  // delete and the rebuilding.
  TransactionGuard guarda(con);
  // Must come before the run, since the process leaves a document that is already posted as it is.
  ExcluirGeradosDoDocumento(transacao, escrit, codigo);
  processo->Executar();
  // What the engine refused (an unbalanced document, a rule without account) undoes the redo.
  QStringList problemas;
  // The process can refuse a document by message and not by exception, so its messages are
  // searched. Warnings count as much as errors.
  for (const MessageNode* n : processo->GetMsgTreeLista()->nodes())
    if (n->kind == static_cast<int>(TnTipoMensagem::ntMsgErro) ||
        n->kind == static_cast<int>(TnTipoMensagem::ntMsgAviso))
      problemas << n->text;
  // Thrown before the commit, so the delete above is undone too and the document keeps its former
  // entries. The messages arrive as one text, a line for each.
  if (!problemas.isEmpty()) throw Error(problemas.join(QLatin1Char('\n')));
  guarda.commit();
  // Reloaded after the commit, so the list shows what was really stored.
  CarregarContabilizacao();
}

// A transaction's, a payable's or a receivable header's generated entries, through their link rows.
void TnKuxDMKuxLctoCtb::CarregarDoCabecalho() {
  const QString origem = Texto("pOrigemCabecalho").toUpper();
  const QString codigo = Texto("pCodigoCabecalho");
  // For each origin, its link table and the column with the document's code. The names put into
  // the SQL below come from this list, and the parameter's text merely chooses a row of it. A new
  // kind of header needs a line here to be listed.
  static const std::pair<const char*, std::pair<const char*, const char*>> vinculos[] = {
      {"KUXACERTO", {"KUXACERTOCTB", "CODIGOACERTO"}},
      {"KUXCONTAPAGARCAB", {"KUXCONTAPAGARCABCTB", "CODIGOPAGARCAB"}},
      {"KUXCONTARECEBERCAB", {"KUXCONTARECEBERCABCTB", "CODIGORECEBERCAB"}}};
  const auto it = std::find_if(std::begin(vinculos), std::end(vinculos),
                               [&](const auto& v) { return origem == QLatin1String(v.first); });
  // An unknown origin or an empty code is not an error: the caller has already emptied the list,
  // and it stays so.
  if (codigo.isEmpty() || it == std::end(vinculos)) return;
  const QString tabela = QLatin1String(it->second.first), coluna = QLatin1String(it->second.second);
  if (!TabelaExiste(nDMConexao(), tabela)) return;
  // Office and key are both compared in the join, so a link row is matched with an entry of its
  // own office.
  auto lidos = nDMConexao().ExecuteQueryView(
      QStringLiteral(
          "select L.KUXCHAVELCTOCTB, L.DATALCTOCTB, L.CONTADEBITO, L.CONTACREDITO, L.VALORLCTOCTB, L.DOCUMENTOLCTOCTB"
          " from KUXLCTOCTB L join %1 V on V.CODIGOESCRIT = L.CODIGOESCRIT and V.KUXCHAVELCTOCTB = L.KUXCHAVELCTOCTB"
          " where V.CODIGOESCRIT = ? and V.%2 = ? order by L.KUXCHAVELCTOCTB")
          .arg(tabela, coluna),
      {Param(QStringLiteral("pCodigoEscrit")).GetAsInteger(), codigo.toInt()});
  // Copied by position, under the same rule as in CarregarContabilizacao: the select's columns
  // follow the field definitions.
  for (lidos->first(); !lidos->eof(); lidos->next()) {
    nClientDataSet.append();
    for (int i = 0; i < lidos->fieldCount(); ++i) nClientDataSet.field(i).setValue(lidos->field(i).value());
    nClientDataSet.post();
  }
}

// Runs while the program's statics are set up, so the class can later be created by its name
// without other code including its header.
static const ClassRegistrar registro(
    ClasseOculta("TnKuxDMKuxLctoCtb", "DP", fabrica<TnKuxDMKuxLctoCtb>,
                 {.caption = "Integração Contábil", .modules = {Modulo::Zuli, Modulo::nKux}}, "TnKuxDMKUXCONTA"));
