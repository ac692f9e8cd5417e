// The service text of a note, its discriminated items, its totals and the
// small value texts the layouts share. Amounts are exact decimals.
#include <platform/db.h>
#include <platform/messages.h>
#include <platform/nfse_sistema.h>
#include <platform/text.h>

#include "ZuliGerarArqRPSContexto.h"

using namespace platform;

namespace zuli::rps {

namespace {

// Builds the service text of a note, its list of discriminated items and its totals from two rows
// in the context: the note's (curCFGESCRITORIO) and the current item's (curSERVICONOTAITEM).
// Nearly every function walks or repositions that one item cursor, so a caller that reads item
// fields afterwards must place it again. The deductions are totalled first, then spread over the
// items that enter the list. Which kinds of item count is decided in several places, from the
// office's settings, the note's own row or the run's flag, so a change to one kind touches them
// all.
#define RPS(c, ix) Campo((c).curCFGESCRITORIO.get(), (c).ix, #ix)
#define ITEM(c, ix) Campo((c).curSERVICONOTAITEM.get(), (c).ix, #ix)

const QString CRLF = QStringLiteral("\r\n");

enum TipoServico { Normal = 1, Ressarcimento = 2, Desconto = -1, Troco = -2 };

// The field lookup comes before the pointer is dereferenced and its result is dropped; it is made
// only for its own effect. The cursor does not move.
Dataset& Itens(ContextoRps& ctx) {
  Campo(ctx.curSERVICONOTAITEM.get(), ctx.ixTIPOSERVICO, "ixTIPOSERVICO");
  return *ctx.curSERVICONOTAITEM;
}

int Tipo(const ContextoRps& ctx) { return static_cast<int>(ITEM(ctx, ixTIPOSERVICO).asInteger()); }
Decimal TotalItem(const ContextoRps& ctx) { return ITEM(ctx, ixVALORTOTALSERVNOTAITEM).asDecimal(); }

// The item's line of the service text.
bool ItemNoTexto(const ContextoRps& ctx) {
  // A kind that the office's settings fold into the note's total gets no line: with
  // DeduzirRessarcimentos on, a reimbursement of 50 is taken off in CalcularValorTotalNota and
  // left out here. Unknown kinds are left out too.
  switch (Tipo(ctx)) {
    case Normal:
    case Desconto:
      return true;
    case Troco:
      return !ctx.FCfgEscritorio.SomarTroco;
    case Ressarcimento:
      return !ctx.FCfgEscritorio.DeduzirRessarcimentos;
    default:
      return false;
  }
}

QString DescricaoItem(const ContextoRps& ctx) {
  return ITEM(ctx, ixCODIGOSERVICOESCRIT).asString() + QStringLiteral(" - ") +
         ITEM(ctx, ixDESCRSERVICOESCRIT).asString() + u' ' + ITEM(ctx, ixOBSSERVNOTAITEM).asString();
}

QString LinhaDeValor(const QString& rotulo, const Field& campo) {
  if (campo.isNull() || campo.asDecimal() <= Decimal()) return {};
  return rotulo + FormatarDecimal(campo.asDecimal(), QStringLiteral("#,##0.00")) + CRLF;
}

QDate Vencimento(ContextoRps& ctx) {
  return PegarDataVencimentoNF(ctx.FParCodigoEscrit, RPS(ctx, ixNUMERONS).asInteger(), ctx.FParSerieNF);
}

// Reads the current item row, so the cursor must stand on the item being filled. A code "1234|567"
// gives activity 1234 and CNAE 567; anything after a second bar is ignored.
void PreencherCodigosAtividade(ContextoRps& ctx, TnItemDiscriminacao& item, const QString& codigoMunicipal) {
  const CapacidadesNFSe sistema(ctx.FSistemaNFSe);
  if (!sistema.itensComCodigoAtividade()) {
    item.ItemListaServico = codigoMunicipal;
    return;
  }
  const QString codigo = ITEM(ctx, ixCODIGOMUNICIPAL).asString();
  if (codigo.contains(u'|')) {
    item.CodigoAtividade = Nutil::LimparStrToInteger(codigo.section(u'|', 0, 0), 0);
    item.IdCNAE = Nutil::LimparStrToInteger(codigo.section(u'|', 1, 1), 0);
    return;
  }
  if (ctx.FMsgTree)
    ctx.FMsgTree->add(TnTipoMensagem::ntMsgAviso,
                      Vdconsts::text("ZuliSRpsFormatoCodigoAtividade", ITEM(ctx, ixCODIGOSERVICOESCRIT).asString(),
                                     ITEM(ctx, ixDESCRSERVICOESCRIT).asString()));
  // Set even when there is no message tree to warn in. The item keeps its codes unfilled and its
  // caller still adds it to the list.
  ctx.FOcorreramErros = true;
}

}  // namespace

// The office's default text replaces the item lines, the withholdings and the due date alike; the
// note's remark and the run's are joined after it in either case.
QString MontarDiscriminacao(ContextoRps& ctx) {
  QString servicos = ctx.FCfgEscritorio.DescrPadraoServicos;
  if (servicos.isEmpty()) {
    Dataset& itens = Itens(ctx);
    for (itens.first(); !itens.eof(); itens.next())
      if (ItemNoTexto(ctx))
        servicos += DescricaoItem(ctx) + QStringLiteral(" - R$ ") +
                    FormatarDecimal(TotalItem(ctx), QStringLiteral("#,##0.00")) + CRLF;
    for (const auto& [rotulo, ix] :
         {std::pair{"Retenção IRRF: R$ ", ctx.ixVALORIRRF}, std::pair{"Retenção CSLL: R$ ", ctx.ixVALORCSLL},
          std::pair{"Retenção PIS: R$ ", ctx.ixVALORPIS}, std::pair{"Retenção COFINS: R$ ", ctx.ixVALORCOFINS},
          std::pair{"Retenção INSS: R$ ", ctx.ixVALORINSS}, std::pair{"Retenção ISS: R$ ", ctx.ixVALORISSRETIDO}}) {
      // The note's values, alike on every item row; the last one read does.
      if (itens.isEmpty()) break;
      itens.last();
      servicos += LinhaDeValor(QString::fromUtf8(rotulo), Campo(&itens, ix, "ixVALOR"));
    }
    // The blank line shows only when a due date follows it, since the joining below trims the
    // outer line breaks of each text.
    servicos += CRLF;
    if (!itens.isEmpty()) {
      itens.last();
      if (ITEM(ctx, ixVISTAPRAZO).asInteger() == 2) {
        const QDate vencimento = Vencimento(ctx);
        if (vencimento.isValid())
          servicos += QStringLiteral("Vencimento: ") + vencimento.toString(QStringLiteral("dd/MM/yyyy")) + CRLF;
      }
      itens.next();
    }
  }
  QString texto =
      IntercalarStringsComSeparador({servicos, RPS(ctx, ixOBSERVNOTA).asString(), ctx.FParObservacao}, CRLF);
  // Lines leave here parted by a bare CR, while MontarDescrVencimentoObs keeps CRLF.
  texto.replace(CRLF, QStringLiteral("\r"));
  // Cleaned line by line: the platform's cleaning would take the line breaks too.
  QStringList linhas = texto.split(u'\r');
  for (QString& l : linhas) Nutil::LimparString(l);
  return linhas.join(u'\r');
}

// Leaves the cursor on the last item, and its text is neither trimmed nor cleaned as
// MontarDiscriminacao's is.
QString MontarDescrVencimentoObs(ContextoRps& ctx) {
  QString texto;
  Dataset& itens = Itens(ctx);
  itens.last();
  if (!itens.isEmpty() && ITEM(ctx, ixVISTAPRAZO).asInteger() == 2) {
    const QDate vencimento = Vencimento(ctx);
    if (vencimento.isValid()) texto += QStringLiteral("Vencimento:") + vencimento.toString("dd/MM/yyyy") + CRLF;
  }
  const Field& obs = RPS(ctx, ixOBSERVNOTA);
  if (!obs.isNull()) texto += obs.asString();
  if (!ctx.FParObservacao.trimmed().isEmpty())
    texto += (obs.isNull() ? QString() : QStringLiteral(" ")) + ctx.FParObservacao;
  return texto;
}

// Reads the deduction setting from the note's row, where ItemNoTexto reads it from FCfgEscritorio.
// Discounts and change never enter as items; they reach the list through
// CalcularTotalDeducoesNota.
bool ServicoEntraNaDiscriminacao(const ContextoRps& ctx) {
  const int tipo = Tipo(ctx);
  if (tipo == Normal) return true;
  if (RPS(ctx, ixServicoNotaDEDUZIRRESSARCIMENTOS).asInteger() != 0) return false;
  return tipo == Ressarcimento;
}

TnItemDiscriminacaoArray GerarItensDiscriminacao(ContextoRps& ctx) {
  const QString codigoMunicipal = PegarCodigoMunicipal(ctx, false);
  // Called before the walks below because it moves the same cursor to the end.
  const Decimal deducoes = CalcularTotalDeducoesNota(ctx);
  const QString descricaoPadrao = RPS(ctx, ixDescrPadraoServicos).asString();
  Dataset& itens = Itens(ctx);
  TnItemDiscriminacaoArray lista;
  if (descricaoPadrao.isEmpty()) {
    Decimal soma;
    for (itens.first(); !itens.eof(); itens.next())
      if (ServicoEntraNaDiscriminacao(ctx)) soma += TotalItem(ctx);
    // The sum has to be complete before any share is worked out, hence two walks with the same
    // filter.
    Decimal distribuido;
    for (itens.first(); !itens.eof(); itens.next()) {
      if (!ServicoEntraNaDiscriminacao(ctx)) continue;
      TnItemDiscriminacao item;
      item.DescricaoServico = ITEM(ctx, ixDESCRSERVICOESCRIT).asString();
      item.Descricao = DescricaoItem(ctx);
      item.Quantidade = ITEM(ctx, ixItemQTDADESERVNOTAITEM).asDecimal();
      item.ValorUnitario = ITEM(ctx, ixItemVALORUNITSERVNOTAITEM).asDecimal();
      // Items summing 0 take no share; a quantity of 0 counts as 1, as the note stores it.
      item.DescontoIncondicionado =
          soma.isZero() ? Decimal() : Nutil::RoundValor(Dividir(deducoes * TotalItem(ctx), soma), 2);
      distribuido += item.DescontoIncondicionado;
      const Decimal quantidade = item.Quantidade.isZero() ? Decimal(1) : item.Quantidade;
      // A unit value of 50 with quantity 2 and a share of 3.33 gives 96.67 / 2 = 48.335; the
      // quotient is not rounded to cents here.
      item.ValorUnitarioDescontado = Dividir(item.ValorUnitario * quantidade - item.DescontoIncondicionado, quantidade);
      PreencherCodigosAtividade(ctx, item, codigoMunicipal);
      lista.append(item);
    }
    if (!lista.isEmpty() && !soma.isZero()) {
      TnItemDiscriminacao& ultimo = lista.last();
      // The last item takes what rounding left over, so the shares add up to the deductions. Three
      // items of 100 and deductions of 10 give 3.33 each, 9.99 in all, and the last becomes 3.34.
      // Its discounted unit value must then be worked out again.
      ultimo.DescontoIncondicionado = Nutil::RoundValor(ultimo.DescontoIncondicionado + deducoes - distribuido, 2);
      const Decimal quantidade = ultimo.Quantidade.isZero() ? Decimal(1) : ultimo.Quantidade;
      ultimo.ValorUnitarioDescontado =
          Dividir(ultimo.ValorUnitario * quantidade - ultimo.DescontoIncondicionado, quantidade);
    }
  } else {
    TnItemDiscriminacao item;
    item.DescricaoServico = item.Descricao = descricaoPadrao;
    // With a quantity of 1, the unit value is the whole sum of the items that enter.
    item.Quantidade = 1;
    for (itens.first(); !itens.eof(); itens.next()) {
      if (ServicoEntraNaDiscriminacao(ctx)) item.ValorUnitario += TotalItem(ctx);
      item.BaseIss = ITEM(ctx, ixItemBASEISS).asDecimal();
    }
    item.DescontoIncondicionado = deducoes;
    item.ValorUnitarioDescontado = item.ValorUnitario - item.DescontoIncondicionado;
    // The walk ended past the last row, and the activity codes are read from the current one. A
    // note without items still yields its one line, without codes.
    itens.first();
    if (!itens.isEmpty()) PreencherCodigosAtividade(ctx, item, codigoMunicipal);
    lista.append(item);
  }
  return lista;
}

// Discounts always count, change only while FSomarDescontos is off: a discount of 30 and change of
// 5 give 35, or 30 with it on. This flag is not the SomarTroco that CalcularValorTotalNota reads.
Decimal CalcularTotalDeducoesNota(ContextoRps& ctx) {
  Decimal total;
  Dataset& itens = Itens(ctx);
  for (itens.first(); !itens.eof(); itens.next()) {
    const int tipo = Tipo(ctx);
    if (tipo == Desconto || (tipo == Troco && !ctx.FSomarDescontos)) total += TotalItem(ctx);
  }
  return total;
}

Decimal CalcularTotalServicosPorTipo(ContextoRps& ctx, int tipoServico) {
  Decimal total;
  Dataset& itens = Itens(ctx);
  for (itens.first(); !itens.eof(); itens.next())
    if (Tipo(ctx) == tipoServico) total += TotalItem(ctx);
  return total;
}

// A gross value of 1000 with reimbursements of 200 deducted and change of 50 added gives 850.
// Either setting, when on, costs a walk that leaves the cursor at the end.
Decimal CalcularValorTotalNota(ContextoRps& ctx) {
  Decimal total = RPS(ctx, ixVALORBRUTO).asDecimal();
  if (ctx.FCfgEscritorio.DeduzirRessarcimentos) total -= CalcularTotalServicosPorTipo(ctx, Ressarcimento);
  if (ctx.FCfgEscritorio.SomarTroco) total += CalcularTotalServicosPorTipo(ctx, Troco);
  return total;
}

ValoresNota LerValoresNota(ContextoRps& ctx) {
  Dataset* itens = ctx.curSERVICONOTAITEM.get();
  itens->first();
  const auto valor = [&](int ix, const char* cache) { return Campo(itens, ix, cache).asDecimal(); };
  ValoresNota v;
  v.servicos = CalcularValorTotalNota(ctx);
  // The total above may have left the cursor past the last row; the taxes are the note's own
  // values, read from the first item.
  itens->first();
  v.pis = valor(ctx.ixVALORPIS, "ixVALORPIS");
  v.cofins = valor(ctx.ixVALORCOFINS, "ixVALORCOFINS");
  v.inss = valor(ctx.ixVALORINSS, "ixVALORINSS");
  v.ir = valor(ctx.ixVALORIRRF, "ixVALORIRRF");
  v.csll = valor(ctx.ixVALORCSLL, "ixVALORCSLL");
  v.iss = valor(ctx.ixVALORISS, "ixVALORISS");
  v.retido = valor(ctx.ixVALORISSRETIDO, "ixVALORISSRETIDO");
  return v;
}

QString VerificaGeraValor(const QString& descricao, const Field& campo, const QString& quebra) {
  if (campo.isNull() || campo.asDecimal() <= Decimal()) return {};
  return descricao + FormatarDecimal(campo.asDecimal(), QStringLiteral("#,##0.00")) + quebra;
}

QString VerificarGerarValor(const QString& descricao, const Decimal& valor) {
  if (valor <= Decimal()) return {};
  return descricao + QStringLiteral(": R$ ") + IntFormatFloat(valor, 2) + CRLF;
}

// Turning every comma into a dot is sound only because the mask has no thousands separator. Zero
// or negative `casas` gives a whole number.
QString IntFormatFloat(const Decimal& valor, int casas) {
  const QString mascara = casas > 0 ? QStringLiteral("0.") + QString(casas, u'0') : QStringLiteral("0");
  return FormatarDecimal(valor, mascara).replace(u',', u'.');
}

// The exact value is tested, not the rounded one, so 0.001 does not become the marker.
QString IntFormatFloatForcarZerado(const Decimal& valor) {
  return valor.isZero() ? QStringLiteral("{sub}") : IntFormatFloat(valor, 2);
}

QString ForcarTag(const QString& valor) { return QStringLiteral("{exc}") + valor + QStringLiteral("{/exc}"); }

QString TrimCaractere(const QString& texto, const QString& caractere) {
  // An empty `caractere` would match at the start of any text and the loop below would never end.
  // A separator of blanks, such as CRLF, also returns here, so the text loses all its outer
  // whitespace.
  if (texto.trimmed().isEmpty() || caractere.trimmed().isEmpty()) return texto.trimmed();
  QString s = texto;
  const qsizetype n = caractere.length();
  if (s.length() > 1)
    while (s.startsWith(caractere)) s.remove(0, n);
  while (s.length() >= 2 && s.endsWith(caractere)) s.chop(n);
  return s;
}

// Blank texts after the first are dropped with their separator: "a", " " and "b" give a and b with
// one separator between. An empty first text still gets a separator after it when another follows.
QString IntercalarStringsComSeparador(const QStringList& textos, const QString& separador) {
  if (textos.isEmpty()) return {};
  QString r = TrimCaractere(textos.first(), separador);
  for (qsizetype i = 1; i < textos.size(); ++i)
    if (!textos.at(i).trimmed().isEmpty()) r += separador + TrimCaractere(textos.at(i), separador);
  return r;
}

}  // namespace zuli::rps
