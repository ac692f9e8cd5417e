#include "ZuliDMCaixaItem.h"
#include "ZuliPkMenus.h"

#include <platform/actions.h>
#include <platform/clock.h>
#include <platform/db.h>
#include <platform/dialogs.h>
#include <platform/error.h>
#include <platform/messages.h>
#include <platform/modules.h>
#include <platform/process.h>
#include <platform/schema.h>
#include <platform/registry.h>
#include <platform/session.h>

#include <QMetaObject>
#include <QScopeGuard>

using namespace platform;

namespace {

Decimal dec(const QVariant& v) { return v.isNull() ? Decimal() : Decimal::fromVariant(v); }

const QString TextoTotalExcedido = QStringLiteral("O total dos itens do caixa é superior ao valor do caixa.");
const QString TextoSemCliente =
    QStringLiteral("Não é permitido inserir items quando não for informado o cliente no Caixa");
const QString ProcessoPgtoAntecip = QStringLiteral("TZuliDPCaixaItemPgtoAntecip");

int tipoItem(const QVariant& v) { return v.isNull() ? 0 : v.toInt(); }

struct CaixaLido {
  bool achou = false;
  QVariant cliente;
  QDate data;
  Decimal valor;
  int tipo = 0;
};

CaixaLido LerCaixa(int escrit, int seq) {
  CaixaLido c;
  const auto linha = nDMConexao().PrimeiraLinha(
      QStringLiteral("select CODIGOCLIENTE, DATALCTO, VALORLCTO, TIPOLCTO from CAIXA where CODIGOESCRIT = ? and"
                     " SEQLCTO = ?"),
      {escrit, seq});
  if (!linha) return c;
  c.achou = true;
  c.cliente = linha->value(0);
  // A cash entry of client -1 has none.
  if (!c.cliente.isNull() && c.cliente.toInt() < 0) c.cliente = QVariant();
  c.data = linha->value(1).toDate();
  c.valor = dec(linha->value(2));
  c.tipo = linha->value(3).toInt();
  return c;
}

// The rows of an advance-payment key: the paid advance and the rest or
// excess rows the paying item's cash entry holds.
struct LinhaServico {
  QVariantList chave;  // office, client, service, date, sequence
  Decimal total;
  QVariant seqLcto;
};
struct Pagamento {
  std::optional<LinhaServico> pago;
  std::vector<LinhaServico> companheiras;
  Decimal companheirasTotal;
};

Pagamento LerPagamento(const QString& chave, int seqLcto) {
  Pagamento p;
  QSqlQuery q = nDMConexao().ExecuteQuery(
      QStringLiteral("select CODIGOESCRIT, CODIGOCLIENTE, CODIGOSERVICOESCRIT, DATASERVVAR, SEQSERVVAR,"
                     " VALORTOTALSERVVAR, SEQLCTO from SERVICOVARIAVEL where CHAVEPGTOANTECIP = ?"
                     " order by CODIGOESCRIT, CODIGOCLIENTE, CODIGOSERVICOESCRIT, DATASERVVAR, SEQSERVVAR"),
      {chave});
  while (q.next()) {
    LinhaServico l{{q.value(0), q.value(1), q.value(2), q.value(3), q.value(4)}, dec(q.value(5)), q.value(6)};
    const bool doCaixa = !l.seqLcto.isNull() && l.seqLcto.toInt() == seqLcto;
    if (!p.pago && !doCaixa) {
      p.pago = l;
    } else {
      p.companheirasTotal = p.companheirasTotal + l.total;
      p.companheiras.push_back(l);
    }
  }
  return p;
}

// What the advance held before it was paid: the paid row holds the smaller of
// the item and the advance, the rest row what the item left, the excess row
// what it went beyond.
Decimal ValorOriginal(const Pagamento& p, const Decimal& valorItem) {
  if (p.pago->total < valorItem) return p.pago->total;
  return p.pago->total + p.companheirasTotal;
}

const char* const CondicaoChaveServico =
    "CODIGOESCRIT = ? and CODIGOCLIENTE = ? and CODIGOSERVICOESCRIT = ? and DATASERVVAR = ? and SEQSERVVAR = ?";

void ExcluirLinhas(const std::vector<LinhaServico>& linhas) {
  for (const LinhaServico& l : linhas)
    nDMConexao().ExecuteDirect(QStringLiteral("delete from SERVICOVARIAVEL where ") + CondicaoChaveServico, l.chave);
}

}  // namespace

TZuliDMCaixaItem::TZuliDMCaixaItem(QObject* parent) : TnDMClientDataSet(parent) {}
TZuliDMCaixaItem::~TZuliDMCaixaItem() = default;

const RegisterDef& TZuliDMCaixaItem::Tabela() {
  // clang-format off
  static const RegisterDef def{
      .tabela = "CAIXAITEM",
      .chave = "CODIGOESCRIT;SEQLCTO;CODIGOSERVICOESCRIT",
      .campos =
          {
              {.name = "SITANTECIPACAO", .type = FieldType::SmallInt, .label = "Antecipação",
               .hint = "Informa se o registro gerado tem origem de uma antecipação de pagamento por que parte",
               .pickList = "Cliente=2;Escritório=3;Pagamento de Antecipação=4", .maxLength = 4},
              {.name = "CODIGOESCRIT", .type = FieldType::SmallInt, .label = "Escritório", .dictionary = "CODIGOESCRIT",
               .required = true, .visible = false},
              {.name = "SEQLCTO", .type = FieldType::Integer, .label = "Sequência", .required = true, .visible = false,
               .maxLength = 9},
              {.name = "CODIGOSERVICOESCRIT", .type = FieldType::SmallInt, .label = "Serviço",
               .dictionary = "CODIGOSERVICOESCRIT", .required = true,
               .link = LinkDef{.lookupClass = "TZuliDCServicoEscrit", .keyFields = "CODIGOSERVICOESCRIT",
                               .showDescription = true}},
              {.name = "VALORCAIXAITEM", .type = FieldType::Decimal, .precision = 18, .scale = 2, .label = "Valor",
               .required = true, .displayFormat = "#,##0.00"},
          },
      .ordem = "T_T.CODIGOESCRIT, T_T.SEQLCTO, T_T.CODIGOSERVICOESCRIT",
      .cadCons = "TZuliDCCaixaItem",
  };
  // clang-format on
  return def;
}

QString TZuliDMCaixaItem::ChavePgtoAntecip(int codigoEscrit, int seqLcto, int servico) {
  return QStringLiteral("%1%2%3")
      .arg(codigoEscrit, 4, 10, QLatin1Char('0'))
      .arg(seqLcto, 6, 10, QLatin1Char('0'))
      .arg(servico, 4, 10, QLatin1Char('0'));
}

QString TZuliDMCaixaItem::ChaveRelacCaixa(int codigoEscrit, int seqLcto) {
  return QStringLiteral("CX%1%2").arg(codigoEscrit, 4, 10, QLatin1Char('0')).arg(seqLcto, 6, 10, QLatin1Char('0'));
}

void TZuliDMCaixaItem::DataModuleCreate() {
  TnDMClientDataSet::DataModuleCreate();
  // Opened as a detail or by the paths without a screen: no row of another cash entry.
  SetPerfCadNaoTrazNadaManual(1);
}

void TZuliDMCaixaItem::DepoisConfigurar(QObject* form) {
  TnDMClientDataSet::DepoisConfigurar(form);
  if (form) SetPodeConfigurarVisual(true);
  bool ok = false;
  const int escrit = nDMDBXDataModel().ExternalVar(QStringLiteral("gCodigoEscrit")).trimmed().toInt(&ok);
  FCodigoEscritorio = ok ? escrit : -1;
  FChamarAcaoALT_I = true;
}

// ---- the values of the cash entry ----

bool TZuliDMCaixaItem::AtualizarValores(const Decimal& valorParc, const Decimal& valorTot,
                                        const Decimal& valorCaixaParc, TnOperacao operacao, int codigoEscrit,
                                        int seqLcto, const QDate& dataLcto) {
  if (seqLcto != -1) FSeqLcto = seqLcto;
  if (operacao == TnOperacao::Recarregar && codigoEscrit != -1) FCodigoEscritorio = codigoEscrit;
  if (dataLcto.isValid()) FDataLctoCaixa = dataLcto;
  Valores& v = FValores;
  switch (operacao) {
    case TnOperacao::Adicionar:
      // Only the cash-entry register sets the total: an item of zero value never does.
      if (valorParc.isZero() && !valorTot.isZero()) v.total = valorTot;
      v.parcial = v.parcial + valorParc;
      v.caixaParcial = v.caixaParcial + valorCaixaParc;
      break;
    case TnOperacao::Remover:
      v.total = v.total - valorTot;
      v.parcial = v.parcial - valorParc;
      v.caixaParcial = v.caixaParcial - valorCaixaParc;
      break;
    case TnOperacao::Recarregar: {
      const auto soma = nDMConexao().PrimeiraLinha(
          QStringLiteral("select coalesce(sum(VALORCAIXAITEM), 0) from CAIXAITEM where CODIGOESCRIT = ? and"
                         " SEQLCTO = ?"),
          {codigoEscrit, seqLcto});
      v.total = valorTot;
      v.parcial = valorParc + (soma ? dec(soma->value(0)) : Decimal());
      v.caixaParcial = valorCaixaParc;
      break;
    }
  }
  v.restante = v.total - v.parcial;
  const bool cabe = v.total >= v.parcial;
  if (cabe) MostrarValores();
  return cabe;
}

bool TZuliDMCaixaItem::AtualizarValores(const QVariant& valorParc, const QVariant& valorTot,
                                        const QVariant& valorCaixaParc, int operacao, int codigoEscrit, int seqLcto,
                                        const QDate& dataLcto) {
  return AtualizarValores(dec(valorParc), dec(valorTot), dec(valorCaixaParc), static_cast<TnOperacao>(operacao),
                          codigoEscrit, seqLcto, dataLcto);
}

void TZuliDMCaixaItem::MostrarValores() {
  FValoresMostrados = FValores;
  ValoresAlterados();
}

QString TZuliDMCaixaItem::TextoValor() const { return FormatarDecimal(FValoresMostrados.total); }
QString TZuliDMCaixaItem::TextoParcial() const { return FormatarDecimal(FValoresMostrados.parcial); }
QString TZuliDMCaixaItem::TextoRestante() const { return FormatarDecimal(FValoresMostrados.restante); }

// After an apply, whatever it wrote: the items as stored and the settlements made.
void TZuliDMCaixaItem::RecontarValores() {
  if (FSeqLcto == -1) return;
  AtualizarValores(FValores.caixaParcial, FValores.total, FValores.caixaParcial, TnOperacao::Recarregar,
                   FCodigoEscritorio, FSeqLcto, {});
  MostrarValores();
}

void TZuliDMCaixaItem::CarregarCaixa(int codigoEscrit, int seqLcto) {
  const CaixaLido c = LerCaixa(codigoEscrit, seqLcto);
  if (!c.achou)
    throw EnField(
        QStringLiteral("SEQLCTO"),
        QStringLiteral("Lançamento de caixa %1 do escritório %2 não encontrado.").arg(seqLcto).arg(codigoEscrit));
  FCodigoEscritorio = codigoEscrit;
  Decimal liquidado;
  const QString chave = ChaveRelacCaixa(codigoEscrit, seqLcto);
  if (const auto r = nDMConexao().PrimeiraLinha(
          QStringLiteral("select coalesce(sum(VALORRCTOCR), 0) from CONTARECEBIDA where CODIGOESCRIT = ? and"
                         " CHAVERELACCAIXA = ?"),
          {codigoEscrit, chave}))
    liquidado = dec(r->value(0));
  if (TabelaExiste(nDMConexao(), QStringLiteral("CONTAPAGA")) &&
      CampoExiste(nDMConexao(), QStringLiteral("CONTAPAGA"), QStringLiteral("CHAVERELACCAIXA")))
    if (const auto r = nDMConexao().PrimeiraLinha(
            QStringLiteral("select coalesce(sum(VALORPGTOCP), 0) from CONTAPAGA where CODIGOESCRIT = ? and"
                           " CHAVERELACCAIXA = ?"),
            {codigoEscrit, chave}))
      liquidado = liquidado + dec(r->value(0));
  AtualizarValores(liquidado, c.valor, liquidado, TnOperacao::Recarregar, codigoEscrit, seqLcto, c.data);
  BuscarContasClientes(codigoEscrit, c.cliente.isNull() ? -1 : c.cliente.toInt(), c.tipo, false, false);
}

// ---- the items ----

void TZuliDMCaixaItem::ConfigurarAutoValor(Field* campo) {
  TnDMClientDataSet::ConfigurarAutoValor(campo);
  if (campo) return;
  Field& sit = nClientDataSet["SITANTECIPACAO"];
  if (sit.isNull()) sit.setValue(FTipoConta == 1 ? 2 : 3);
}

void TZuliDMCaixaItem::ConfigurarCampo(Field* campo) {
  TnDMClientDataSet::ConfigurarCampo(campo);
  if (!campo || !nClientDataSet.active()) return;
  // Kind 4 is chosen through the advances it pays: the process writes the
  // item. Run once the field's change is over, since it cancels this row.
  if (campo->name().compare(QLatin1String("SITANTECIPACAO"), Qt::CaseInsensitive) == 0 && FChamarAcaoALT_I &&
      nClientDataSet.state() == DataSetState::Insert && tipoItem(campo->value()) == 4)
    QMetaObject::invokeMethod(
        this,
        [this] {
          try {
            AbrirPagamentoAntecipacao();
          } catch (const Error& e) {
            Ndialogs::nMessageDlg(e.mensagem(), DlgKind::Error, {QStringLiteral("Ok")});
          }
        },
        Qt::QueuedConnection);
}

void TZuliDMCaixaItem::nClientDataSetAfterOpen() {
  TnDMClientDataSet::nClientDataSetAfterOpen();
  // Under its cash entry, the cash-entry register sets the values and the accounts.
  if (TnDMClientDataSet* mestre = DmMaster()) QMetaObject::invokeMethod(mestre, "ConduzirItens", Q_ARG(QObject*, this));
}

void TZuliDMCaixaItem::nClientDataSetBeforePost() {
  Dataset& ds = nClientDataSet;
  // A row of another cash entry (an import) brings its own values and kind.
  if (!ds["CODIGOESCRIT"].isNull() && !ds["SEQLCTO"].isNull() &&
      (ds["CODIGOESCRIT"].asInteger() != FCodigoEscritorio || ds["SEQLCTO"].asInteger() != FSeqLcto))
    CarregarCaixa(static_cast<int>(ds["CODIGOESCRIT"].asInteger()), static_cast<int>(ds["SEQLCTO"].asInteger()));
  TnDMClientDataSet::nClientDataSetBeforePost();
}

void TZuliDMCaixaItem::ValidarDado() {
  TnDMClientDataSet::ValidarDado();
  Validar();
}

void TZuliDMCaixaItem::Validar() {
  Dataset& ds = nClientDataSet;
  const int sit = tipoItem(ds["SITANTECIPACAO"].value());
  if (FTipoConta == 1 && sit != 2 && sit != 4)
    throw EnField(QStringLiteral("SITANTECIPACAO"), Vdconsts::text("ZuliSSitAntecipacaoErrada", "Cliente"));
  if (FTipoConta == 2 && sit != 3 && sit != 4)
    throw EnField(QStringLiteral("SITANTECIPACAO"), Vdconsts::text("ZuliSSitAntecipacaoErrada", "Escritório"));
  UpdateKind kind;
  const bool pendenteNovo = ds.updateStatus(kind) && kind == UpdateKind::Insert;
  const bool guardado = ds.state() == DataSetState::Edit && !pendenteNovo;
  const QString textoAlt_I = QStringLiteral(
      "Para que o Item seja 'Pagamento de Antecipação', deve-se\r\nselecionar seu valor através da ação (ALT+I)!");
  Decimal anterior;
  if (guardado) {
    if (tipoItem(ds["SITANTECIPACAO"].loadedValue()) != 4 && sit == 4) throw Error(textoAlt_I);
    anterior = dec(ds["VALORCAIXAITEM"].loadedValue());
    AtualizarValores(anterior, Decimal(), Decimal(), TnOperacao::Remover, -1, -1, {});
  } else if (sit == 4 && !FPagamentoPeloProcesso) {
    // Only the advance-payment process writes a new payment: it marks the advance with it.
    throw Error(textoAlt_I);
  }
  const Decimal valor = ds["VALORCAIXAITEM"].asDecimal();
  if (!AtualizarValores(valor, Decimal(), Decimal(), TnOperacao::Adicionar, -1, -1, {})) {
    AtualizarValores(valor, Decimal(), Decimal(), TnOperacao::Remover, -1, -1, {});
    if (guardado) AtualizarValores(anterior, Decimal(), Decimal(), TnOperacao::Adicionar, -1, -1, {});
    MostrarValores();
    throw Error(TextoTotalExcedido);
  }
}

void TZuliDMCaixaItem::nClientDataSetBeforeDelete() {
  TnDMClientDataSet::nClientDataSetBeforeDelete();
  FValorCaixaItem = nClientDataSet["VALORCAIXAITEM"].asDecimal();
}

void TZuliDMCaixaItem::nClientDataSetAfterDelete() {
  TnDMClientDataSet::nClientDataSetAfterDelete();
  AtualizarValores(FValorCaixaItem, Decimal(), Decimal(), TnOperacao::Remover, -1, -1, {});
}

void TZuliDMCaixaItem::nClientDataSetAfterApplyUpdates() {
  TnDMClientDataSet::nClientDataSetAfterApplyUpdates();
  RecontarValores();
}

void TZuliDMCaixaItem::nDataSetProviderReconcileError(const Delta& delta, const QString& erro, UpdateKind kind,
                                                      ReconcileAction& acao) {
  TnDMClientDataSet::nDataSetProviderReconcileError(delta, erro, kind, acao);
  FRecontar = true;
}

void TZuliDMCaixaItem::Gravar() {
  Dataset& ds = nClientDataSet;
  try {
    if (ds.state() == DataSetState::Edit || ds.state() == DataSetState::Insert) ds.post();
  } catch (...) {
    if (ds.state() != DataSetState::Browse) ds.cancel();
    throw;
  }
  FRecontar = false;
  if (ApplyUpdates(0) > 0) {
    const std::vector<Delta> pendentes = ds.delta();
    const QString erro = pendentes.empty() ? QStringLiteral("O item não foi gravado.") : pendentes.front().error();
    ds.cancelUpdates();
    RecontarValores();
    throw Error(erro);
  }
}

void TZuliDMCaixaItem::Excluir() {
  Dataset& ds = nClientDataSet;
  if (!ds.active() || ds.isEmpty()) return;
  ds.remove();
  Gravar();
}

QVariant TZuliDMCaixaItem::ClienteDoCaixa(int codigoEscrit, int seqLcto) const {
  return LerCaixa(codigoEscrit, seqLcto).cliente;
}

void TZuliDMCaixaItem::nDataSetProviderAfterUpdateRecord(const Delta& delta) {
  TnDMClientDataSet::nDataSetProviderAfterUpdateRecord(delta);
  const int escrit = delta.PegarValorDelta(QStringLiteral("CODIGOESCRIT")).toInt();
  const int seq = delta.PegarValorDelta(QStringLiteral("SEQLCTO")).toInt();
  const int servico = delta.PegarValorDelta(QStringLiteral("CODIGOSERVICOESCRIT")).toInt();
  const CaixaLido caixa = LerCaixa(escrit, seq);
  const int antes = tipoItem(delta.oldValue(QStringLiteral("SITANTECIPACAO")));
  const Decimal valorAntes = dec(delta.oldValue(QStringLiteral("VALORCAIXAITEM")));
  // An item leaving takes what it generated with it, client or not.
  if (delta.kind() == UpdateKind::Delete) {
    if (antes == 4)
      DesfazerPagamento(escrit, servico, seq, valorAntes);
    else if (antes == 2 || antes == 3)
      ExcluirServicoGerado(escrit, servico, seq);
    return;
  }
  if (!caixa.achou)
    throw Error(QStringLiteral("Lançamento de caixa %1 do escritório %2 não encontrado.").arg(seq).arg(escrit));
  if (caixa.cliente.isNull() && FTipoConta == 1) throw Error(TextoSemCliente);
  const int agora = tipoItem(delta.PegarValorDelta(QStringLiteral("SITANTECIPACAO")));
  const Decimal valor = dec(delta.PegarValorDelta(QStringLiteral("VALORCAIXAITEM")));
  if (delta.kind() == UpdateKind::Modify) {
    if (antes == 4 && agora == 4) {
      AjustarAntecipacaoPaga(delta, caixa.cliente);
      return;
    }
    if (antes == 4) DesfazerPagamento(escrit, servico, seq, valorAntes);
    if (antes == 2 || antes == 3) ExcluirServicoGerado(escrit, servico, seq);
  }
  if ((agora == 2 || agora == 3) && !caixa.cliente.isNull())
    InserirServicoVariavel(delta, caixa.cliente, valor, valor, {}, agora);
}

// The variable service a client's or the office's advance generated. Once it
// is on an invoice or paid, the item can no longer take it back.
void TZuliDMCaixaItem::ExcluirServicoGerado(int escrit, int servico, int seq) {
  const QString propria = ChavePgtoAntecip(escrit, seq, servico);
  QSqlQuery q = nDMConexao().ExecuteQuery(
      QStringLiteral(
          "select SERIENS, NUMERONS, CHAVEPGTOANTECIP from SERVICOVARIAVEL where CODIGOESCRIT = ? and"
          " CODIGOSERVICOESCRIT = ? and SEQLCTO = ? and (CHAVEPGTOANTECIP is null or CHAVEPGTOANTECIP <> ?)"),
      {escrit, servico, seq, propria});
  while (q.next())
    if (!q.value(0).toString().trimmed().isEmpty() || !q.value(1).isNull() ||
        !q.value(2).toString().trimmed().isEmpty())
      throw Error(
          QStringLiteral("O serviço variável gerado por este item já foi faturado ou pago: o item não pode ser "
                         "alterado nem excluído."));
  nDMConexao().ExecuteDirect(
      QStringLiteral("delete from SERVICOVARIAVEL where CODIGOESCRIT = ? and CODIGOSERVICOESCRIT = ? and SEQLCTO = ?"
                     " and (CHAVEPGTOANTECIP is null or CHAVEPGTOANTECIP <> ?)"),
      {escrit, servico, seq, propria});
}

void TZuliDMCaixaItem::InserirServicoVariavel(const Delta& delta, const QVariant& cliente, const Decimal& unit,
                                              const Decimal& total, const QString& chave, int sitAntecipacao) {
  if (unit.isZero() && total.isZero()) return;
  const int escrit = delta.PegarValorDelta(QStringLiteral("CODIGOESCRIT")).toInt();
  const int seq = delta.PegarValorDelta(QStringLiteral("SEQLCTO")).toInt();
  const int servico = delta.PegarValorDelta(QStringLiteral("CODIGOSERVICOESCRIT")).toInt();
  QDate data = LerCaixa(escrit, seq).data;
  if (!data.isValid()) data = FDataLctoCaixa;
  const qint64 seqServ = nDMSQLDataSet().PegarProximoCodigo(
      QStringLiteral("SERVICOVARIAVEL"), QStringLiteral("SEQSERVVAR"),
      QStringLiteral("CODIGOESCRIT = ? and CODIGOCLIENTE = ? and CODIGOSERVICOESCRIT = ? and DATASERVVAR = ?"), 32767,
      1, {escrit, cliente, servico, data});
  const bool pagamento = !chave.isEmpty();
  nDMConexao().ExecuteDirect(
      QStringLiteral("insert into SERVICOVARIAVEL (CODIGOESCRIT, CODIGOCLIENTE, CODIGOSERVICOESCRIT, DATASERVVAR,"
                     " SEQSERVVAR, SERIENS, NUMERONS, QTDADESERVVAR, VALORUNITSERVVAR, VALORTOTALSERVVAR,"
                     " OBSERVSERVVAR, SEQLCTO, CODIGOUSUARIO, DATAHORALCTO, SITANTECIPACAO, CHAVEPGTOANTECIP,"
                     " ORIGEMDADO) values (?, ?, ?, ?, ?, null, null, 1, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
      {escrit, cliente, servico, data, seqServ, unit.toVariant(), total.toVariant(), QStringLiteral("Itens de Caixa"),
       seq, nDataSetProvider.conexao().codigoUsuario(), Clock::current().now(), pagamento ? 3 : sitAntecipacao,
       pagamento ? QVariant(chave) : QVariant(QMetaType::fromType<QString>()), Importacao() ? 3 : 1});
}

// A payment changed: the advance keeps what the item now pays, the rest (or
// the excess) is one row of the cash entry under the same key.
void TZuliDMCaixaItem::AjustarAntecipacaoPaga(const Delta& delta, const QVariant& cliente) {
  const int escrit = delta.PegarValorDelta(QStringLiteral("CODIGOESCRIT")).toInt();
  const int seq = delta.PegarValorDelta(QStringLiteral("SEQLCTO")).toInt();
  const int servico = delta.PegarValorDelta(QStringLiteral("CODIGOSERVICOESCRIT")).toInt();
  const QString chave = ChavePgtoAntecip(escrit, seq, servico);
  const Pagamento p = LerPagamento(chave, seq);
  if (!p.pago) throw Error(QStringLiteral("A antecipação paga por este item não foi encontrada."));
  const Decimal original = ValorOriginal(p, dec(delta.oldValue(QStringLiteral("VALORCAIXAITEM"))));
  const Decimal novo = dec(delta.PegarValorDelta(QStringLiteral("VALORCAIXAITEM")));
  const Decimal pago = novo < original ? novo : original;
  QVariantList binds{pago.toVariant(), pago.toVariant()};
  binds += p.pago->chave;
  nDMConexao().ExecuteDirect(
      QStringLiteral("update SERVICOVARIAVEL set VALORUNITSERVVAR = ?, VALORTOTALSERVVAR = ? where ") +
          CondicaoChaveServico,
      binds);
  ExcluirLinhas(p.companheiras);
  const Decimal resto = novo < original ? original - novo : novo - original;
  InserirServicoVariavel(delta, cliente.isNull() ? p.pago->chave.value(1) : cliente, resto, resto, chave, 4);
}

// A payment undone: the advance is whole and open again.
void TZuliDMCaixaItem::DesfazerPagamento(int escrit, int servico, int seq, const Decimal& valorItem) {
  const QString chave = ChavePgtoAntecip(escrit, seq, servico);
  const Pagamento p = LerPagamento(chave, seq);
  ExcluirLinhas(p.companheiras);
  if (!p.pago) return;
  const Decimal original = ValorOriginal(p, valorItem);
  QVariantList binds{original.toVariant(), original.toVariant(), FTipoConta == 1 ? 1 : 0};
  binds += p.pago->chave;
  nDMConexao().ExecuteDirect(
      QStringLiteral("update SERVICOVARIAVEL set VALORUNITSERVVAR = ?, VALORTOTALSERVVAR = ?, CHAVEPGTOANTECIP = null,"
                     " SITANTECIPACAO = iif(? = 1, 3, SITANTECIPACAO) where ") +
          CondicaoChaveServico,
      binds);
}

// ---- ALT+I ----

DataModule* TZuliDMCaixaItem::AbrirPagamentoAntecipacao() {
  if (!FAcaoPgtoAntecip) return nullptr;
  if (!FindClassInfo(ProcessoPgtoAntecip))
    throw Error(
        QStringLiteral("Pagamento de antecipações não disponível nesta instalação (%1).").arg(ProcessoPgtoAntecip));
  DataModule& dm = CriarDM(ProcessoPgtoAntecip);
  auto* dp = dynamic_cast<TnDMPowerParam*>(&dm);
  if (!dp) return nullptr;
  const QVariant cliente = ClienteDoCaixa(FCodigoEscritorio, FSeqLcto);
  dp->Param(QStringLiteral("pSeqLcto")).SetAsInteger(FSeqLcto);
  dp->Param(QStringLiteral("pCodigoEscrit")).SetAsInteger(FCodigoEscritorio);
  dp->Param(QStringLiteral("pCodigoCliente")).SetAsInteger(cliente.isNull() ? -1 : cliente.toInt());
  dp->Param(QStringLiteral("pSitAntecipacao")).SetAsString(FTipoConta == 1 ? QStringLiteral("2") : QStringLiteral("3"));
  dp->Executar();
  if (nClientDataSet.state() == DataSetState::Insert) nClientDataSet.cancel();
  if (MostrarPagamentoAntecipacao) MostrarPagamentoAntecipacao(dm);
  return &dm;
}

// ---- the lookup ----

const RegisterDef& TZuliDCCaixaItem::Definicao() const {
  static const RegisterDef def = [] {
    RegisterDef d = ConsultaDoCadastro(TZuliDMCaixaItem::Tabela(), QStringLiteral("TZuliDMCaixaItem"));
    // The kind of advance last, as the lookup lists it.
    std::rotate(d.campos.begin(), d.campos.begin() + 1, d.campos.end());
    for (ColumnDef& c : d.campos) c.required = false;
    return d;
  }();
  return def;
}

namespace {

const ClassRegistrar registro({
    .name = "TZuliDMCaixaItem",
    .kind = "DM",
    .create = fabrica<TZuliDMCaixaItem>,
    .menus = {{.category = ZuliPkMenu::Movimentos02_Financeiro03,
               .caption = "Itens do Caixa",
               .index = 12,
               .imageIndex = 0,
               .criarMenu = false,
               .modules = {Modulo::Zuli}}},
});

const ClassRegistrar registroConsulta({
    .name = "TZuliDCCaixaItem",
    .kind = "DC",
    .create = fabrica<TZuliDCCaixaItem>,
    .menus = {{.category = ZuliPkMenu::Movimentos02_Financeiro03_Consultas00,
               .caption = "Itens do Caixa",
               .index = 16,
               .criarMenu = false,
               .modules = {Modulo::Zuli}}},
});

}  // namespace
