// Items of the billing run: fixed services due in the base month, the
// balance-sheet fee, variable services of the period or the presumed-billing
// rows, merged by the office's service-detail mode.
#include "ZuliConjuntosFaturamento.h"
#include "ZuliContextoFaturamento.h"
#include "ZuliGerarNotaFiscalUtil.h"

#include <platform/db.h>
#include <platform/error.h>
#include <platform/messages.h>
#include <platform/nfse_sistema.h>
#include <platform/progress.h>

#include <QPair>
#include <QRegularExpression>
#include <QSet>

using namespace platform;
using platform::Nutil::RoundValor;
namespace fat = zuli::faturamento;

namespace {

// Lookups match this key from the left. Fixed services and detail mode 1 search by client and
// service only; mode 2 gives all four fields. Reordering the list changes which items are merged.
const QString kOrdemItens = QStringLiteral("CODIGOCLIENTE;CODIGOSERVICOESCRIT;FIXOVARIAVEL;VALORUNITSERVNOTAITEM");

// Divides at 10 decimal places before rounding to cents, so 100 over 3 gives 33.33. A zero
// quantity divides by 1, which makes the unit price equal the total.
Decimal DividirPor(const Decimal& valor, const Decimal& qtdade) {
  return RoundValor(valor.divide(qtdade.isZero() ? Decimal(1) : qtdade, 10, Rounding::HalfAwayFromZero), 2);
}

int Inteiro(const Field& f) { return static_cast<int>(f.asInteger()); }

}  // namespace

namespace ZuliGerarNotaFiscal {

// Accepts a semicolon list with or without outer separators: ";1;4;10;" becomes "1;4;10". Parts
// are compared as whole numbers, so month 1 does not match "10". Text that is not a number, or an
// empty list, counts as -1 and matches no month.
bool MesDoServicoFixo(const QString& periodo, int mes) {
  QString lista = periodo;
  if (lista.startsWith(QLatin1Char(';'))) lista.remove(0, 1);
  if (lista.endsWith(QLatin1Char(';'))) lista.chop(1);
  for (const QString& parte : lista.split(QLatin1Char(';'))) {
    bool ok = false;
    const int m = parte.trimmed().toInt(&ok);
    if ((ok ? m : -1) == mes) return true;
  }
  return false;
}

// Both markers become month and year, whatever their letter case: with a base date of 17/05/2024,
// "Ref. [DICDATABASE]" turns into "Ref. 05/2024".
QString SubstituirDatasComplemento(const QString& complemento, const QDate& base, const QDate& emissao) {
  // Most complements carry no marker: no copy, no search.
  if (!complemento.contains(QLatin1Char('['))) return complemento;
  QString texto = complemento;
  texto.replace(QStringLiteral("[DICDATABASE]"), base.toString(QStringLiteral("MM/yyyy")), Qt::CaseInsensitive);
  texto.replace(QStringLiteral("[DICDATAEMISSAO]"), emissao.toString(QStringLiteral("MM/yyyy")), Qt::CaseInsensitive);
  return texto;
}

namespace {

// Appends one item row. servicoItem is the service billed, which may be a grouping one, while
// servicoOriginal is what the caller says it came from. centralizado is 0 for rows that carry
// money and 1 for the zero-value rows that record a grouped service.
void InserirItemNota(ContextoFaturamento& ctx, int centralizado, int servicoItem, int servicoOriginal, int cliente,
                     int sitAntecipacao, const Decimal& qtdade, const Decimal& unitario, const Decimal& total,
                     const QString& nome, const QString& tipo, const QString& observacao, int seqServVar,
                     const QDate& dataServVar) {
  QString municipal = ctx.CodigoMunicipalServico(servicoItem);
  // The cut at the bar comes before the 15-character limit below, so "0107|999" is stored as
  // "0107".
  if (ctx.CortarCodigoMunicipal() && municipal.contains(QLatin1Char('|')))
    municipal = municipal.left(municipal.indexOf(QLatin1Char('|')));
  fat::ItemNota i;
  i.codigoEscrit = ctx.p.codigoEscrit;
  i.serie = ctx.p.serie.left(4);
  i.cliente = cliente;
  i.servico = servicoItem;
  i.servicoOriginal = servicoOriginal;
  i.nomeCliente = nome.left(50);
  i.descricao = ctx.DescricaoServico(servicoItem).left(50);
  i.fixoVariavel = tipo;
  i.qtdade = qtdade;
  i.unitario = unitario;
  i.total = total;
  // Fixed services pass an invalid date, and the field then keeps its default.
  if (dataServVar.isValid()) i.dataServVar = dataServVar;
  i.seqServVar = seqServVar;
  i.sitAntecipacao = sitAntecipacao;
  i.centralizado = centralizado;
  i.codigoMunicipal = municipal.left(15);
  i.codigoAtivFederal = CapacidadesNFSe(ctx.sistemaNFSe).usaCodigoAtivFederal()
                            ? ctx.CodigoAtivFederalServico(servicoItem).left(9)
                            : QString();
  i.observacao = observacao.left(255);
  ctx.ds.servicoNotaItem.Acrescentar(i);
}

// Works on the row where the dataset stands, so the caller must have just found it with FindKey.
// The row is copied out, changed and written back inside edit and post.
void SomarItemNota(ContextoFaturamento& ctx, const Decimal& incremento, const Decimal& valor) {
  Dataset& d = ctx.ds.servicoNotaItem;
  fat::ItemNota i = d.Map<fat::ItemNota>();
  i.qtdade += incremento;
  i.total += valor;
  // The unit price is derived again from the summed total, which stays the exact figure. Quantity
  // 3 and total 100.00 give 33.33, and multiplying back would lose a cent.
  i.unitario = DividirPor(i.total, i.qtdade);
  d.edit();
  d.Preencher(i);
  d.post();
}

// Links one variable service row to the item that bills it. It is called for merged rows too, so
// every source row keeps its own link even when several share an item. Number and item sequence
// start at 0.
void RegistrarServicoVariavelItem(ContextoFaturamento& ctx, int servicoItem, int servicoOriginal, int cliente,
                                  int seqServVar, const QDate& dataServVar, const Decimal& unitario) {
  ctx.ds.servicoVariavel.Acrescentar(fat::VinculoServicoVariavel{.codigoEscrit = ctx.p.codigoEscrit,
                                                                 .cliente = cliente,
                                                                 .servico = servicoItem,
                                                                 .servicoOriginal = servicoOriginal,
                                                                 .dataServVar = dataServVar,
                                                                 .seqServVar = seqServVar,
                                                                 .serie = ctx.p.serie.left(4),
                                                                 .numero = 0,
                                                                 .seqItem = 0,
                                                                 .unitario = unitario});
}

// Currency 0 means the value needs no conversion. Otherwise the value is multiplied by the
// quotation of one reference day and rounded to cents: 100.00 at 5.4321 gives 543.21.
Decimal ConverterMoedaServicoFixo(ContextoFaturamento& ctx, int moeda, const Decimal& valor) {
  if (moeda == 0) return valor;
  const QDate base = ctx.p.dataBase;
  const QVariant tipo = nDMSQLDataSet().PegarValorCampo("MOEDA", "TIPOCOTACAO", "CODIGOMOEDA = ?", {moeda});
  // The quotation type picks the day. For a base date of 17/05/2024, type 1 uses 17/05, type 2
  // uses 01/05, and any other or null type uses 01/01.
  QDate dia(base.year(), 1, 1);
  if (!tipo.isNull() && tipo.toInt() == 1)
    dia = base;
  else if (!tipo.isNull() && tipo.toInt() == 2)
    dia = QDate(base.year(), base.month(), 1);
  const QVariant cotacao =
      nDMSQLDataSet().PegarValorCampo("COTACAO", "VALORCOTACAO", "CODIGOMOEDA = ? and DATACOTACAO = ?", {moeda, dia});
  // A missing quotation becomes zero, so it ends in the same error as a stored quotation of zero.
  const Decimal fator = cotacao.isNull() ? Decimal() : Decimal::fromVariant(cotacao);
  if (!fator.isZero()) return RoundValor(valor * fator, 2);
  ctx.Adicionar(TnTipoMensagem::ntMsgErro,
                QStringLiteral("Não existe valor da cotação da moeda %1 no dia %2")
                    .arg(moeda)
                    .arg(base.toString(QStringLiteral("dd/MM/yyyy"))),
                true);
  return valor;
}

// Bills one fixed amount, either as a new item or added to the one the client already has for that
// service. With converter true it reads the currency from the current row of servicosFixos, so
// that dataset must stand on the row being billed.
void AdicionarItemServicoFixo(ContextoFaturamento& ctx, int servico, int cliente, Decimal valor, const QString& nome,
                              bool converter, const QString& complemento) {
  if (converter) valor = ConverterMoedaServicoFixo(ctx, Inteiro(ctx.fontes.servicosFixos->field("CODIGOMOEDA")), valor);
  int servicoItem = servico;
  bool agrupado = false;
  Decimal formaQtdade(1);
  Dataset& se = *ctx.fontes.servicosEscrit;
  if (se.FindKey({servico})) {
    agrupado = !se.field("CODIGOSERVICOESCRITAGRUP").isNull();
    // A grouped service is billed under its grouping service, so several services of a client can
    // end up in a single item.
    if (agrupado) servicoItem = Inteiro(se.field("CODIGOSERVICOESCRITAGRUP"));
    formaQtdade = Decimal(se.field("FORMAQTDADE").asInteger());
  }
  // Mode 3 keeps one item per row. In other modes FORMAQTDADE is what a merged row adds to the
  // quantity: 50.00 joining an item of 1 x 100.00 gives 2 x 75.00 when it is 1, and 1 x 150.00
  // when it is 0.
  if (ctx.detalhaServicos != 3 && ctx.ds.servicoNotaItem.FindKey({cliente, servicoItem}))
    SomarItemNota(ctx, formaQtdade, valor);
  else
    InserirItemNota(ctx, 0, servicoItem, servicoItem, cliente, 0, Decimal(1), valor, valor, nome, "F", complemento, 0,
                    {});
  // The money is already in the grouping item, so this extra row names the original service with
  // zero quantity and values.
  if (agrupado)
    InserirItemNota(ctx, 1, servico, servico, cliente, 0, Decimal(), Decimal(), Decimal(), nome, "F", {}, 0, {});
}

bool ServicoFixoJaFaturado(const ContextoFaturamento& ctx, int cliente, int servico) {
  Dataset* f = ctx.fontes.servicosFixosFaturados.get();
  return f && f->FindKey({servico, cliente});
}

// Only builds the warning text; the caller has already decided that the service is a duplicate.
QString VerificarServicoFixoDuplicado(const ContextoFaturamento& ctx, int cliente, int servico, const QString& nome) {
  return QStringLiteral("Serviço fixo %1 - %2, cliente %3 - %4, configurado para não faturar duplicado no período!")
      .arg(servico)
      .arg(ctx.DescricaoServico(servico))
      .arg(cliente)
      .arg(nome);
}

// The period is stored as the first day of the base month, so any base date in May 2024 gives
// 01/05/2024. The lookup keeps one record when a client has the same service on two fixed rows.
void RegistrarServicoFixoFaturado(ContextoFaturamento& ctx, int cliente, int servico) {
  const QDate competencia(ctx.p.dataBase.year(), ctx.p.dataBase.month(), 1);
  Dataset& f = ctx.ds.servicoFixoFaturado;
  if (f.FindKey({ctx.p.codigoEscrit, servico, cliente, competencia})) return;
  f.Acrescentar(fat::ServicoFixoFaturado{ctx.p.codigoEscrit, cliente, servico, competencia});
}

void GerarItensVariaveisDe(ContextoFaturamento& ctx, Dataset& linhas, bool presumido);

}  // namespace

// Produces the fixed items, then the balance-sheet fee, then the variable items. The order
// matters: in detail mode 1 a variable row may be added to a fixed item that already exists.
void GerarItensServicoFixo(ContextoFaturamento& ctx) {
  TnFraProgresso& progresso = ctx.progresso;
  const Parametros& p = ctx.p;
  progresso.IncProgressoTotal();
  // The merging lookups by client and service rely on this order, which has to stay active while
  // items are generated.
  const IndiceDurante ordem(ctx.ds.servicoNotaItem, kOrdemItens);

  const int servicoHonorario = p.servicoHonorario;
  // A rejected percentage is raised here, before any item is created, even if the run does not ask
  // for the fee.
  if (p.porcentagemRecusada) throw *p.porcentagemRecusada;
  const Decimal porcentagem = p.porcentagemHonorario;
  if (p.gerarHonorarioBalanco) {
    const auto temServico = [servicoHonorario](Dataset* d) {
      if (!d) return false;
      for (d->first(); !d->eof(); d->next())
        if (Inteiro(d->field("CODIGOSERVICOESCRIT")) == servicoHonorario) return true;
      return false;
    };
    // If the fee's service already appears among the fixed or variable rows, the function reports
    // it and leaves at once, so no fixed, fee or variable item is generated.
    if (temServico(ctx.fontes.servicosFixos.get()) || temServico(ctx.fontes.servicosVariaveis.get())) {
      ctx.Adicionar(TnTipoMensagem::ntMsgErro, Vdconsts::text("ZuliSGerNotaServHonBalanco"));
      return;
    }
  }

  Dataset* fixos = ctx.fontes.servicosFixos.get();
  if (p.gerarFixo && fixos) {
    progresso.ConfigurarProgressoParcial(fixos->recordCount(), QStringLiteral("Gerando itens do Serviço Fixo"));
    for (fixos->first(); !fixos->eof(); fixos->next()) {
      progresso.IncProgressoParcial();
      if (!MesDoServicoFixo(fixos->field("PERIODOSERVICOFIXO").asString(), p.dataBase.month())) continue;
      const int cliente = Inteiro(fixos->field("CODIGOCLIENTE"));
      const int servico = Inteiro(fixos->field("CODIGOSERVICOESCRIT"));
      const bool faturado = ServicoFixoJaFaturado(ctx, cliente, servico);
      // An already billed service goes on only when its row allows duplicates with "1". Even then,
      // the next test drops it if the client is listed as not to be billed again.
      if (faturado && fixos->field("PODEDUPLICARSN").asString().trimmed() != QLatin1String("1")) {
        ctx.Mensagem(
            TnTipoMensagem::ntMsgAviso,
            VerificarServicoFixoDuplicado(ctx, cliente, servico, fixos->field("RAZAOSOCIALCLIENTE").asString()));
        continue;
      }
      if (faturado && ctx.naoFaturarNovamente.contains(cliente)) {
        ctx.Mensagem(TnTipoMensagem::ntMsgAviso,
                     QStringLiteral("Cliente %1 - %2 já faturado no período: não faturado novamente.")
                         .arg(cliente)
                         .arg(fixos->field("RAZAOSOCIALCLIENTE").asString().trimmed()));
        continue;
      }
      if (!faturado) RegistrarServicoFixoFaturado(ctx, cliente, servico);
      const QDate reajuste = fixos->field("COMPETULTIMOREAJUSTE").asDate();
      // A readjustment dated after the emission date is not in force yet, so the previous value is
      // billed. Without a date, the current value applies.
      const Decimal valor = !reajuste.isValid() || reajuste <= p.dataEmissao
                                ? fixos->field("VALORSERVICOFIXO").asDecimal()
                                : fixos->field("VALORANTERIORSERVICO").asDecimal();
      AdicionarItemServicoFixo(
          ctx, servico, cliente, valor, fixos->field("RAZAOSOCIALCLIENTE").asString(), true,
          SubstituirDatasComplemento(fixos->field("COMPLDESCR").asString(), p.dataBase, p.dataEmissao));
    }
  }

  if (p.gerarHonorarioBalanco && fixos && !fixos->isEmpty()) {
    progresso.ConfigurarProgressoParcial(fixos->recordCount(), QStringLiteral("Gerando itens do Honorário de Balanço"));
    Dataset& se = *ctx.fontes.servicosEscrit;
    Dataset& contratos = *ctx.fontes.contratos;
    Decimal base;
    fixos->first();
    // Sums a client's qualifying rows and closes the sum when the client changes, so rows of the
    // same client must be adjacent. PERIODOSERVICOFIXO is not checked: the base takes in services
    // not due this month.
    while (!fixos->eof()) {
      progresso.IncProgressoParcial();
      const int cliente = Inteiro(fixos->field("CODIGOCLIENTE"));
      const int servico = Inteiro(fixos->field("CODIGOSERVICOESCRIT"));
      if (se.FindKey({servico}) && se.field("HONORARIOBALANCO").asString().trimmed() == QLatin1String("1") &&
          contratos.FindKey({cliente}) &&
          contratos.field("HONORARIOBALANCO").asString().trimmed() == QLatin1String("1")) {
        const Decimal convertido = ConverterMoedaServicoFixo(ctx, Inteiro(fixos->field("CODIGOMOEDA")),
                                                             fixos->field("VALORSERVICOFIXO").asDecimal());
        // A negative TIPOSERVICO is deducted. Rows of 1000.00 and 200.00 less one of 100.00 give
        // 1100.00, and a percentage of 0.5 then bills 550.00.
        base = se.field("TIPOSERVICO").asInteger() >= 0 ? base + convertido : base - convertido;
      }
      fixos->next();
      if (fixos->eof() || Inteiro(fixos->field("CODIGOCLIENTE")) != cliente) {
        // A base of zero or below yields no fee item.
        if (base > Decimal()) {
          // The cursor already stands on the next client's first row; the bookmark brings it back
          // there after the item is added, so no row is skipped or summed twice.
          const Bookmark marca = fixos->bookmark();
          // The fee stands for the client's year, not for one fixed row: no complement.
          AdicionarItemServicoFixo(ctx, servicoHonorario, cliente, RoundValor(base * porcentagem, 2),
                                   ctx.NomeCliente(cliente), false, {});
          if (marca) fixos->gotoBookmark(marca);
        }
        base = Decimal();
      }
    }
  }

  if (p.gerarVariavel && ctx.fontes.servicosVariaveis) GerarItensVariaveisDe(ctx, *ctx.fontes.servicosVariaveis, false);
}

void GerarItensFatPresumido(ContextoFaturamento& ctx) {
  ctx.progresso.IncProgressoTotal();
  if (!ctx.p.fatPresumido) return;
  const IndiceDurante ordem(ctx.ds.servicoNotaItem, kOrdemItens);
  GerarItensVariaveisDe(ctx, *ctx.p.fatPresumido, true);
}

namespace {

// Serves both variable services and presumed-billing rows. Presumed rows carry the client name
// themselves, have their advance status set to 0 and do not move the partial progress.
void GerarItensVariaveisDe(ContextoFaturamento& ctx, Dataset& linhas, bool presumido) {
  TnFraProgresso& progresso = ctx.progresso;
  if (!presumido)
    progresso.ConfigurarProgressoParcial(linhas.recordCount(), QStringLiteral("Gerando itens do Serviço Variável"));
  Dataset& se = *ctx.fontes.servicosEscrit;
  Dataset& itens = ctx.ds.servicoNotaItem;
  for (linhas.first(); !linhas.eof(); linhas.next()) {
    if (!presumido) progresso.IncProgressoParcial();
    const int cliente = Inteiro(linhas.field("CODIGOCLIENTE"));
    const int servico = Inteiro(linhas.field("CODIGOSERVICOESCRIT"));
    const int seq = Inteiro(linhas.field("SEQSERVVAR"));
    const QDate data = linhas.field("DATASERVVAR").asDate();
    const Decimal total = linhas.field("VALORTOTALSERVVAR").asDecimal();
    const int sit = presumido ? 0 : Inteiro(linhas.field("SITANTECIPACAO"));
    const QString nome = presumido ? linhas.field("NOMECLIENTE").asString() : ctx.NomeCliente(cliente);
    const QString observacao = linhas.field("OBSERVSERVVAR").asString();

    Decimal formaQtdade(1);
    bool agrupado = false;
    int servicoItem = servico;
    Decimal qtdade = linhas.field("QTDADESERVVAR").asDecimal();
    if (se.FindKey({servico})) {
      agrupado = !se.field("CODIGOSERVICOESCRITAGRUP").isNull();
      formaQtdade = Decimal(se.field("FORMAQTDADE").asInteger());
      if (agrupado) {
        servicoItem = Inteiro(se.field("CODIGOSERVICOESCRITAGRUP"));
        // With FORMAQTDADE 0 a grouped row brings only its value. This must precede the unit
        // price: 3 units totalling 90.00 become quantity 0 and unit price 90.00.
        if (formaQtdade.isZero()) qtdade = Decimal();
      }
    }
    const Decimal unitario = DividirPor(total, qtdade);
    switch (ctx.detalhaServicos) {
      case 1:
      case 2: {
        // Mode 1 ignores type and price, so a variable row can join a fixed item, which keeps its
        // "F". Mode 2 joins only variable items found under the row's own unit price.
        const bool existe =
            ctx.detalhaServicos == 1
                ? itens.FindKey({cliente, servicoItem})
                : itens.FindKey({cliente, servicoItem, QStringLiteral("V"), linhas.field("VALORUNITSERVVAR").value()});
        if (existe)
          SomarItemNota(ctx, qtdade * formaQtdade, total);
        else
          InserirItemNota(ctx, 0, servicoItem, servico, cliente, sit, qtdade, unitario, total, nome, "V", {}, seq,
                          data);
        RegistrarServicoVariavelItem(ctx, servicoItem, servico, cliente, seq, data, unitario);
        break;
      }
      case 3:
        InserirItemNota(ctx, 0, servicoItem, servico, cliente, sit, qtdade, unitario, total, nome, "V", observacao, seq,
                        data);
        RegistrarServicoVariavelItem(ctx, servicoItem, servico, cliente, seq, data, unitario);
        break;
      default:
        // This continue acts on the for loop, so the zero-value row for grouped services below is
        // skipped as well; a break would still insert it.
        continue;  // this detail mode bills no variable service
    }
    if (agrupado)
      InserirItemNota(ctx, 1, servico, servico, cliente, 0, Decimal(), Decimal(), Decimal(), nome, "V", {}, seq, data);
  }
}

}  // namespace

// Drops the billed-in-period records whose service reached no invoice, so it has to run after the
// items have received their invoice numbers. Before that every item has number 0 and all records
// would go.
void DescartarServicosFixosSemNota(ContextoFaturamento& ctx) {
  Dataset& f = ctx.ds.servicoFixoFaturado;
  if (!f.active() || f.isEmpty()) return;
  // Client and item service of every fixed item that an invoice took.
  QSet<QPair<int, int>> cortados;
  Dataset& i = ctx.ds.servicoNotaItem;
  for (i.first(); !i.eof(); i.next()) {
    const fat::ItemNota& item = i.Map<fat::ItemNota>();
    if (item.centralizado == 0 && item.numero != 0 &&
        item.fixoVariavel.compare(QLatin1String("F"), Qt::CaseInsensitive) == 0)
      cortados.insert({item.cliente, item.servico});
  }
  Dataset* se = ctx.fontes.servicosEscrit.get();
  // The loop header has no step: a kept record calls next, while a removal relies on the dataset
  // moving to the following record.
  for (f.first(); !f.eof();) {
    const fat::ServicoFixoFaturado& faturado = f.Map<fat::ServicoFixoFaturado>();
    const int servico = faturado.servico;
    int servicoItem = servico;
    // Repeats the grouping used when the item was created. If service 12 is grouped under 40, its
    // item is stored under 40, and searching for 12 would wrongly discard the record.
    if (se && se->FindKey({servico}) && !se->field("CODIGOSERVICOESCRITAGRUP").isNull())
      servicoItem = Inteiro(se->field("CODIGOSERVICOESCRITAGRUP"));
    if (cortados.contains({faturado.cliente, servicoItem}))
      f.next();
    else
      f.remove();
  }
}

}  // namespace ZuliGerarNotaFiscal
