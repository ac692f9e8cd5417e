/*
 * Lists a client's open advances in a read-only memory grid and pays them with items of one cash
 * entry. Executar reads the hidden parameters, checks that the entry belongs to the client and
 * calls Listar; it then either reports the lines found or hands the file named in pArquivo to
 * PagarArquivo. Both the grid's keys and the file end in SelecionarAntecipacao, which pays the
 * line under the cursor, so IrPara must place the cursor first. A paid line stays in the dataset
 * with CONTROLE set to "*", and the filter hides it until Listar fills the rows again.
 */
#include "ZuliDPCaixaItemPgtoAntecip.h"
#include "ZuliDMCaixaItem.h"

#include <platform/linhas_em_edicao.h>
#include <platform/actions.h>
#include <platform/db.h>
#include <platform/error.h>
#include <platform/modules.h>
#include <platform/msgtree.h>
#include <platform/registry.h>

#include <QFile>
#include <QScopeGuard>

using namespace platform;

namespace {

// Gives -1 for text that is not a whole number: " 12 " becomes 12, while "" and "12a" become -1. A
// typed "-5" passes as -5, so callers that need a real code test for below zero, not just for -1.
int inteiro(const QString& texto) {
  bool ok = false;
  const int v = texto.trimmed().toInt(&ok);
  return ok ? v : -1;
}

// A file of advances is a short list typed by someone: a bigger one is not ours.
constexpr qint64 TamanhoMaximoArquivo = 1 << 20;

}  // namespace

TZuliDPCaixaItemPgtoAntecip::TZuliDPCaixaItemPgtoAntecip(QObject* parent) : TnDMPowerParamGrid(parent) {}

void TZuliDPCaixaItemPgtoAntecip::ConfigurarParametros(TnpqPowerParam& params) {
  TnDMPowerParamGrid::ConfigurarParametros(params);
  // The two arrays are read in parallel: an alias and its caption share an index, which is also
  // the parameter's position. A new entry needs both arrays and the loop's limit changed, and
  // pArquivo moved from position 4.
  const char* const aliases[] = {"pCodigoEscrit", "pCodigoCliente", "pSeqLcto", "pSitAntecipacao"};
  const char* const titulos[] = {"Escritório", "Cliente", "Sequência do Caixa", "Antecipação"};
  for (int i = 0; i < 4; ++i)
    params.AddParam({.alias = QLatin1String(aliases[i]),
                     .caption = QString::fromUtf8(titulos[i]),
                     .kind = TnTipoParam::ntpOculto,
                     .position = i,
                     .visible = false});
  // Headless only: the advances to pay.
  params.AddParam(
      {.alias = "pArquivo", .caption = "Arquivo", .kind = TnTipoParam::ntpOculto, .position = 4, .visible = false});
}

void TZuliDPCaixaItemPgtoAntecip::DataModuleCreate() {
  TnDMPowerParamGrid::DataModuleCreate();
  SetMsgExibir(true);
  SetDBGridReadOnly(true);
  nClientDataSet.setFieldDefs({
      {.name = "CODIGOSERVICOESCRIT", .type = FieldType::Integer, .label = "Serviço"},
      {.name = "DESCRSERVICOESCRIT", .type = FieldType::String, .size = 50, .label = "Descrição"},
      {.name = "DATASERVVAR", .type = FieldType::Date, .label = "Data"},
      {.name = "SEQSERVVAR", .type = FieldType::Integer, .label = "Sequência"},
      {.name = "VALORTOTALSERVVAR", .type = FieldType::String, .size = 15, .label = "Valor"},
      {.name = "OBSERVSERVVAR", .type = FieldType::String, .size = 50, .label = "Observação"},
      {.name = "CONTROLE", .type = FieldType::String, .size = 1, .visible = false},
      // The value itself beside its text: the item takes this one.
      {.name = "VALOR", .type = FieldType::Decimal, .precision = 18, .scale = 2, .visible = false},
      {.name = "CODIGOCLIENTE", .type = FieldType::Integer, .visible = false},
  });
  // The rows live only in memory and are never written back from here; the database changes
  // through the cash items' register and the update in SelecionarAntecipacao. That is why no
  // change log is kept.
  nClientDataSet.createDataSet();
  nClientDataSet.setLogChanges(false);
  nClientDataSet.setIndexFieldNames(QStringLiteral("CODIGOSERVICOESCRIT;SEQSERVVAR"));
  // Listar writes a blank in CONTROLE and a payment writes "*", so first, next and eof, and with
  // them IrPara, meet only the advances this run has not paid.
  nClientDataSet.setOnFilterRecord([](const Dataset& ds) { return ds["CONTROLE"].asString() != QLatin1String("*"); });
  nClientDataSet.setFiltered(true);
}

// A run starts by reading the parameters into members, because the payments made later from the
// grid use them after this method has returned.
void TZuliDPCaixaItemPgtoAntecip::Executar() {
  TnDMPowerParamGrid::Executar();
  FCodigoEscrit = inteiro(Param("pCodigoEscrit").GetAsString());
  FCodigoCliente = inteiro(Param("pCodigoCliente").GetAsString());
  FSeqLcto = inteiro(Param("pSeqLcto").GetAsString());
  FSitAntecipacao = inteiro(Param("pSitAntecipacao").GetAsString());
  FTitulo = FSitAntecipacao == 3 ? QStringLiteral("Pagamento de Antecipação de Cliente")
                                 : QStringLiteral("Pagamento de Antecipação do Escritório");
  // Emptied once per run, so payments made one by one from the grid add up here until the next
  // Executar.
  FGravados.clear();
  // The advances are the cash entry's client's: another client's would be paid by the wrong cash entry.
  if (const auto caixa = nDMConexao().PrimeiraLinha(
          QStringLiteral("select CODIGOCLIENTE from CAIXA where CODIGOESCRIT = ? and SEQLCTO = ?"),
          {FCodigoEscrit, FSeqLcto})) {
    // A cash entry with no client counts as -1, so a client passed for it is refused, the message
    // saying "nenhum". When pCodigoCliente itself gave -1 the comparison is skipped.
    const int cliente = caixa->value(0).isNull() ? -1 : caixa->value(0).toInt();
    if (cliente != FCodigoCliente && FCodigoCliente != -1)
      throw EnParam(QStringLiteral("pCodigoCliente"),
                    QStringLiteral("O cliente %1 não é o do lançamento de caixa %2 (cliente %3).")
                        .arg(FCodigoCliente)
                        .arg(FSeqLcto)
                        .arg(cliente < 0 ? QStringLiteral("nenhum") : QString::number(cliente)));
  } else {
    // Without the entry there is nothing to hang the items on, so the run stops before listing.
    throw EnParam(
        QStringLiteral("pSeqLcto"),
        QStringLiteral("Lançamento de caixa %1 do escritório %2 não encontrado.").arg(FSeqLcto).arg(FCodigoEscrit));
  }
  Listar();
  const QString arquivo = Param("pArquivo").GetAsString().trimmed();
  if (arquivo.isEmpty()) {
    Dataset& ds = nClientDataSet;
    if (ds.isEmpty()) Msg(TnTipoMensagem::ntMsgInformacao, QStringLiteral("Nenhuma antecipação em aberto."));
    for (ds.first(); !ds.eof(); ds.next())
      Msg(TnTipoMensagem::ntMsgInformacao,
          QStringLiteral("Serviço %1 - %2 - %3 - Sequência %4 - %5 - %6")
              .arg(ds["CODIGOSERVICOESCRIT"].asString(), ds["DESCRSERVICOESCRIT"].asString().trimmed(),
                   ds["DATASERVVAR"].asDate().toString(QStringLiteral("dd/MM/yyyy")), ds["SEQSERVVAR"].asString(),
                   ds["VALORTOTALSERVVAR"].asString(), ds["OBSERVSERVVAR"].asString().trimmed()));
    // The loop left the cursor past the last row, where SelecionarAntecipacao returns at once.
    // Going back to the first row gives the user a line to pay.
    ds.first();
    return;
  }
  PagarArquivo(arquivo);
}

// Rebuilds the rows from the database, which also brings back lines hidden by payments that were
// rolled back. An advance whose SITANTECIPACAO is null is not listed, since a comparison with null
// is not true in SQL.
void TZuliDPCaixaItemPgtoAntecip::Listar() {
  Dataset& ds = nClientDataSet;
  const TnLinhasEmEdicao edicao(ds);
  ds.emptyDataSet();
  // The client's advances of the other party's kind, neither billed nor paid.
  QSqlQuery q = nDMConexao().ExecuteQuery(
      QStringLiteral("select sv.CODIGOSERVICOESCRIT, se.DESCRSERVICOESCRIT, sv.DATASERVVAR, sv.SEQSERVVAR,"
                     " sv.VALORTOTALSERVVAR, sv.OBSERVSERVVAR, sv.CODIGOCLIENTE from SERVICOVARIAVEL sv, SERVICOESCRIT"
                     " se where sv.CODIGOESCRIT = ? and sv.CODIGOCLIENTE = ? and sv.SITANTECIPACAO <> 1 and"
                     " sv.SERIENS is null and sv.NUMERONS is null and sv.SITANTECIPACAO <> ? and"
                     " sv.CHAVEPGTOANTECIP is null and sv.CODIGOSERVICOESCRIT = se.CODIGOSERVICOESCRIT order by 1, 4"),
      {FCodigoEscrit, FCodigoCliente, FSitAntecipacao});
  while (q.next()) {
    // A null amount is listed as zero. The same value goes twice into the row, as formatted text
    // for the grid and as a number in VALOR, so the payment never has to parse the text back.
    const Decimal valor = q.value(4).isNull() ? Decimal() : Decimal::fromVariant(q.value(4));
    ds.append();
    ds["CODIGOSERVICOESCRIT"].setValue(q.value(0));
    ds["DESCRSERVICOESCRIT"].setValue(q.value(1));
    ds["DATASERVVAR"].setValue(q.value(2));
    ds["SEQSERVVAR"].setValue(q.value(3));
    ds["VALORTOTALSERVVAR"].setValue(FormatarDecimal(valor));
    ds["OBSERVSERVVAR"].setValue(q.value(5));
    ds["CONTROLE"].setValue(QStringLiteral(" "));
    ds["VALOR"].setValue(valor.toVariant());
    ds["CODIGOCLIENTE"].setValue(q.value(6));
    ds.post();
  }
}

// Moves the cursor as its result: on true it rests on the match, ready for SelecionarAntecipacao,
// and on false it is past the end. The search is linear and sees only unpaid lines. The date is
// not compared, so the first line with that service and sequence wins.
bool TZuliDPCaixaItemPgtoAntecip::IrPara(int servico, int seqServVar) {
  Dataset& ds = nClientDataSet;
  for (ds.first(); !ds.eof(); ds.next())
    if (ds["CODIGOSERVICOESCRIT"].asInteger() == servico && ds["SEQSERVVAR"].asInteger() == seqServVar) return true;
  return false;
}

void TZuliDPCaixaItemPgtoAntecip::SelecionarAntecipacao() {
  Dataset& ds = nClientDataSet;
  // An empty grid or a cursor past the end is no error here, just nothing to pay, as when a double
  // click falls on an empty grid.
  if (!ds.active() || ds.isEmpty() || ds.eof()) return;
  auto& itens = CriarDMAs<TZuliDMCaixaItem>(QStringLiteral("TZuliDMCaixaItem"));
  // The register is shared with the cash items' screen, so the entry is loaded again only when it
  // holds a different one.
  if (itens.CodigoEscritorio() != FCodigoEscrit || itens.SeqLcto() != FSeqLcto)
    itens.CarregarCaixa(FCodigoEscrit, FSeqLcto);
  if (!itens.nClientDataSet.active()) itens.Abrir();
  const bool chamar = itens.ChamarAcaoALT_I();
  itens.SetChamarAcaoALT_I(false);
  itens.SetPagamentoPeloProcesso(true);
  const auto restaurar = qScopeGuard([&itens, chamar] {
    itens.SetPagamentoPeloProcesso(false);
    itens.SetChamarAcaoALT_I(chamar);
  });
  // The service, the amount and the key are taken from the advance's line before the item is
  // appended, and the item's amount is always the whole advance.
  const int servico = static_cast<int>(ds["CODIGOSERVICOESCRIT"].asInteger());
  const Decimal valor = ds["VALOR"].asDecimal();
  const QString chave = TZuliDMCaixaItem::ChavePgtoAntecip(FCodigoEscrit, FSeqLcto, servico);
  bool gravado = false;
  // The item and the mark on the advance it pays stand or fall together.
  TransactionGuard transacao;
  try {
    Dataset& item = itens.nClientDataSet;
    item.append();
    item["CODIGOESCRIT"].setValue(FCodigoEscrit);
    item["SEQLCTO"].setValue(FSeqLcto);
    item["CODIGOSERVICOESCRIT"].setValue(servico);
    item["VALORCAIXAITEM"].setValue(valor.toVariant());
    item["SITANTECIPACAO"].setValue(4);
    itens.Gravar();
    // Tells the handler below which undo is needed: before this point the item is at most an
    // unsaved row to cancel, after it the register holds a saved row that the rollback removes
    // from the database.
    gravado = true;
    // The conditions on key, series and number repeat those of Listar, because the advance may
    // have been billed or paid since the list was read. In that case no row is updated and the
    // throw below takes the item back too.
    const int marcadas = nDMConexao().ExecuteDirect(
        QStringLiteral("update SERVICOVARIAVEL set SITANTECIPACAO = 2, CHAVEPGTOANTECIP = ? where CODIGOESCRIT = ? and"
                       " CODIGOCLIENTE = ? and CODIGOSERVICOESCRIT = ? and DATASERVVAR = ? and SEQSERVVAR = ? and"
                       " CHAVEPGTOANTECIP is null and SERIENS is null and NUMERONS is null"),
        {chave, FCodigoEscrit, ds["CODIGOCLIENTE"].value(), servico, ds["DATASERVVAR"].value(),
         ds["SEQSERVVAR"].value()});
    if (marcadas == 0)
      throw Error(QStringLiteral("A antecipação do serviço %1 (sequência %2) não está mais em aberto: nada foi pago.")
                      .arg(servico)
                      .arg(ds["SEQSERVVAR"].asString()));
    transacao.commit();
  } catch (...) {
    transacao.rollback();
    if (itens.nClientDataSet.state() != DataSetState::Browse) itens.nClientDataSet.cancel();
    // The item the rollback took back leaves the register's rows too.
    if (gravado) itens.Refresh();
    // Runs whether or not the item had been saved, so the register's totals no longer include the
    // refused item.
    itens.RecontarValores();
    throw;
  }
  // Reached only after the commit above, so a refused advance leaves no entry here and its line
  // stays in the grid.
  FGravados << QStringLiteral("%1;%2;%3").arg(servico).arg(ds["SEQSERVVAR"].asString(), valor.toString());
  Msg(TnTipoMensagem::ntMsgInformacao, QStringLiteral("Item gravado: serviço %1, valor %2, antecipação paga %3.")
                                           .arg(servico)
                                           .arg(FormatarDecimal(valor), chave));
  // Marking comes last: once "*" is posted the filter drops the line, and ds would no longer stand
  // on the advance whose fields are used above.
  ds.edit();
  ds["CONTROLE"].setValue(QStringLiteral("*"));
  ds.post();
}

void TZuliDPCaixaItemPgtoAntecip::PagarArquivo(const QString& arquivo) {
  QFile f(arquivo);
  if (!f.open(QIODevice::ReadOnly))
    throw EnParam(QStringLiteral("pArquivo"), QStringLiteral("Não foi possível abrir o arquivo %1.").arg(arquivo));
  // The limit is 1 << 20, that is 1,048,576 bytes; a file of exactly that size still passes. The
  // test comes before readAll so that a large file is not brought into memory.
  if (f.size() > TamanhoMaximoArquivo)
    throw EnParam(QStringLiteral("pArquivo"), QStringLiteral("O arquivo %1 é grande demais.").arg(arquivo));
  const QStringList linhas = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
  struct Escolha {
    int linha, servico, seq;
  };
  std::vector<Escolha> escolhas;
  // The whole file is read before anything is paid: a bad line pays nothing.
  for (int i = 0; i < linhas.size(); ++i) {
    // Trimming also removes the carriage return of files with Windows line ends. Blank lines are
    // skipped but still counted, so the number in a message is the one an editor shows.
    const QString texto = linhas[i].trimmed();
    if (texto.isEmpty()) continue;
    const QStringList partes = texto.split(QLatin1Char(';'));
    // "12;3" gives service 12 and sequence 3. "12", "12;" and "12;3;" are refused, the last
    // because the closing semicolon makes a third, empty part.
    const int servico = partes.size() == 2 ? inteiro(partes[0]) : -1;
    const int seq = partes.size() == 2 ? inteiro(partes[1]) : -1;
    if (servico < 0 || seq < 0)
      throw EnParam(QStringLiteral("pArquivo"),
                    QStringLiteral("Linha %1 do arquivo: esperado \"serviço;sequência\", lido \"%2\".")
                        .arg(i + 1)
                        .arg(texto.left(60)));
    if (!IrPara(servico, seq))
      throw EnParam(QStringLiteral("pArquivo"),
                    QStringLiteral("Linha %1 do arquivo: não há antecipação em aberto do serviço %2, sequência %3.")
                        .arg(i + 1)
                        .arg(servico)
                        .arg(seq));
    escolhas.push_back({i + 1, servico, seq});
  }
  if (escolhas.empty()) throw EnParam(QStringLiteral("pArquivo"), QStringLiteral("O arquivo não indica antecipações."));
  // The file is paid whole or not at all.
  TransactionGuard transacao;
  try {
    // A line repeated in the file passes the first reading, since nothing is paid yet. With "12;3"
    // twice, the first payment hides the advance, IrPara then fails for the second and the whole
    // file is undone.
    for (const Escolha& e : escolhas) {
      if (!IrPara(e.servico, e.seq))
        throw Error(QStringLiteral("Linha %1 do arquivo: a antecipação do serviço %2, sequência %3, já foi paga acima.")
                        .arg(e.linha)
                        .arg(e.servico)
                        .arg(e.seq));
      SelecionarAntecipacao();
    }
    transacao.commit();
  } catch (...) {
    transacao.rollback();
    // Payments made before the failing line had already added their texts here and hidden their
    // lines, so the list is emptied, the cash items' register is read again if it exists, and
    // Listar shows the advances as open once more.
    FGravados.clear();
    if (auto* itens = dynamic_cast<TZuliDMCaixaItem*>(FindGlobalDataModule(QStringLiteral("ZuliDMCaixaItem")))) {
      itens->Refresh();
      itens->RecontarValores();
    }
    Listar();
    throw;
  }
}

void TZuliDPCaixaItemPgtoAntecip::nDBGridKeyDown(int& key, Qt::KeyboardModifiers modifiers) {
  TnDMPowerParamGrid::nDBGridKeyDown(key, modifiers);
  // Ctrl+Enter pays, on the main keyboard or the keypad: the mask leaves out the keypad modifier.
  // With Shift or Alt also held it does nothing here.
  if ((key == Qt::Key_Return || key == Qt::Key_Enter) &&
      (modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) == Qt::ControlModifier) {
    key = 0;
    SelecionarAntecipacao();
  }
}

void TZuliDPCaixaItemPgtoAntecip::nDBGridDblClick() {
  TnDMPowerParamGrid::nDBGridDblClick();
  SelecionarAntecipacao();
}

namespace {

// Opened by the cash items' ALT+I: no menu item and no right of its own.
void GerarPrincAction(ActionList& lista, std::function<void(Action&)> handler, const ModuleSet& modulos) {
  // Without the module the action is not added to the list at all.
  if (!modulos.count(Modulo::Zuli)) return;
  Action a;
  a.Name = QStringLiteral("actTZuliDPCaixaItemPgtoAntecip");
  a.Caption = QStringLiteral("Pagamento de Antecipação de Clientes/Escritórios");
  a.CriarMenu = false;
  a.ControlaDireito = false;
  a.OnExecute = std::move(handler);
  lista.add(std::move(a));
}

const ClassRegistrar registro({
    .name = "TZuliDPCaixaItemPgtoAntecip",
    .kind = "DP",
    .create = fabrica<TZuliDPCaixaItemPgtoAntecip>,
    .gerarPrincAction = GerarPrincAction,
    .dono = "TZuliDMCaixaItem",
});

}  // namespace
