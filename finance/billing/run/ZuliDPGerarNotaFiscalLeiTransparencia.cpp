// The approximate taxes of the transparency law on the items and invoices,
// from the users' tables (mode 1) or the IBPT rates (mode 2).
#include "TnValorIBPT.h"
#include "ZuliContextoFaturamento.h"
#include "ZuliDPGerarNotaFiscal.h"
#include "ZuliGerarNotaFiscalUtil.h"

#include <platform/error.h>
#include <platform/progress.h>

using namespace platform;
using namespace ZuliGerarNotaFiscal;
using platform::Nutil::RoundValor;

namespace {

// The first three fields are the key that both generators pass to SetRange, so the items of an
// invoice form one contiguous range; the sequence field orders them inside it.
const QString kIndiceItens = QStringLiteral("CODIGOESCRIT;SERIENS;NUMERONS;SEQSERVNOTAITEM");

bool Um(const Field& f) { return f.asString().trimmed() == QLatin1String("1"); }

// New text before what the field held, cut to the field's size.
void Anteceder(Field& f, const QString& texto, int tamanho) {
  const QString anterior = f.asString();
  // The new text is kept first and the cut falls on the end, so a full field loses its oldest
  // words: with a size of 455, a text of 100 characters before 400 existing ones keeps 355 of
  // those.
  f.setValue((anterior.isEmpty() ? texto : texto + anterior).left(tamanho));
}

}  // namespace

QString TZuliDPGerarNotaFiscal::MontarTextoTributos(const Decimal& valor, const Decimal& aliquota,
                                                    const QString& fonte) {
  // A value of 20 at 10 percent from source X reads "Val Aprox. Tributos R$ 20,00 (10,00%). Fonte:
  // X. ". The space after the source separates it from the earlier text that Anteceder puts behind
  // it.
  QString texto = QStringLiteral("Val Aprox. Tributos R$ ") + FormatarDecimal(valor, QStringLiteral("#,##0.00"));
  if (aliquota > Decimal())
    texto += QStringLiteral(" (") + FormatarDecimal(aliquota, QStringLiteral("#,##0.00")) + QStringLiteral("%)");
  else
    texto += QStringLiteral("(0.00%)");
  if (!fonte.isEmpty()) texto += QStringLiteral(". Fonte: ") + fonte + QStringLiteral(". ");
  return texto;
}

QString TZuliDPGerarNotaFiscal::MontarMensagemSemAliquota(int codigoIbpt, const QString& descricao) {
  // The "(%)" of the menu path survives because arg() replaces only numbered markers. The
  // description goes in last, so a "%1" inside it is not taken for a marker.
  return QStringLiteral(
             "Não foi encontrado registro de alíquotas para o serviço IBPT: %1 - %2. Acesse: Cadastros \\ "
             "Serviços / Índices (%) IBPT-Lei Transparência")
      .arg(codigoIbpt)
      .arg(descricao);
}

namespace {

// Mode 1: each item's tax is its value times one rate, taken from the service or from the office
// default. Items get their own text, and the invoice gets the sum of the values with the plain
// mean of the rates. Items of 200 at 10% and 100 at 20% give 20 + 20, so the invoice shows 40 and
// 15%.
void GerarTextoTabelaUsuario(ContextoFaturamento& ctx) {
  Dataset& cfg = *ctx.fontes.configuracao;
  Dataset& se = *ctx.fontes.servicosEscrit;
  Dataset& itens = ctx.ds.servicoNotaItem;
  Dataset& cdsServicoNota = ctx.ds.servicoNota;
  const bool valorLiquido = Um(cfg.field("VALORLIQUIDOTRANSP"));
  const bool porItem = InteiroDe(cfg.field("LEITRANSPITEMNS").asString(), 0) != 0;
  const char* campoTexto = porItem ? "OBSSERVNOTAITEM" : "OBSERVLEITRANSP";
  for (cdsServicoNota.first(); !cdsServicoNota.eof(); cdsServicoNota.next()) {
    const QVariantList chave{cdsServicoNota["CODIGOESCRIT"].value(), cdsServicoNota["SERIENS"].value(),
                             cdsServicoNota["NUMERONS"].value()};
    // Equal start and end on the first three index fields select this invoice's items; it relies
    // on the index that GerarTextoLeiTransparencia sets before the call.
    itens.SetRange(chave, chave);
    Decimal somaValores, somaAliquotas;
    int quantidade = 0;
    QString descricao, anterior;
    bool misturado = false;
    for (itens.first(); !itens.eof(); itens.next()) {
      const bool achou = se.FindKey({itens["CODIGOSERVICOESCRIT"].value()});
      // An item whose service is not found counts as type 1, so it is neither skipped nor treated
      // as a discount.
      const qint64 tipo = achou ? se["TIPOSERVICO"].asInteger() : 1;
      // Skipped before anything is counted, so such an item changes neither the mean rate nor the
      // comparison of sources.
      if (tipo == -2) continue;
      const bool usa = achou && Um(se["USALEITRANSPARENCIA"]);
      descricao = achou && !se["CODIGOLEITRANSP"].isNull() && usa ? se["DESCRLEITRANSP"].asString()
                                                                  : cfg.field("DESCRLEITRANSP").asString();
      Decimal aliquota;
      // The service's own rate wins when the service takes part and has one; then comes the office
      // default, if enabled; otherwise the rate stays zero.
      if (achou && !se["ALIQUOTALEITRANSP"].isNull() && usa)
        aliquota = se["ALIQUOTALEITRANSP"].asDecimal();
      else if (Um(cfg.field("USAALIQUOTAPADRAOTRANSP")))
        aliquota = cfg.field("ALIQUOTAPADRAOTRANSP").asDecimal();
      // Added before the sign change below, so a discount enters the mean with its positive rate.
      somaAliquotas += aliquota;
      ++quantidade;
      // With net values on, a discount of 50 at 10% becomes -5 and lowers the invoice's sum
      // without a text on the item.
      if (!aliquota.isZero() && tipo == -1 && valorLiquido) aliquota = -aliquota;
      const Decimal valor = Dividir(itens["VALORTOTALSERVNOTAITEM"].asDecimal() * aliquota, Decimal(100));
      if (valor > Decimal()) {
        if (usa) {
          somaValores += valor;
          // The edited column is not part of the index, so posting leaves the row in place and the
          // loop continues from it.
          itens.edit();
          Anteceder(itens[campoTexto], TZuliDPGerarNotaFiscal::MontarTextoTributos(valor, aliquota, descricao), 255);
          itens.post();
          // Once two neighbouring items differ in source the flag stays set for the whole invoice.
          if (!misturado) misturado = !anterior.isEmpty() && anterior != descricao;
        }
      } else if (valor < Decimal()) {
        somaValores += valor;
      }
      anterior = descricao;
    }
    itens.CancelRange();
    // A positive sum means at least one item was counted, so the division by quantidade below
    // never has a zero divisor.
    if (somaValores > Decimal()) {
      // A single source cannot be named for items that used several, so the invoice text then goes
      // without one.
      if (misturado) descricao.clear();
      cdsServicoNota.edit();
      Anteceder(cdsServicoNota["OBSERVNOTA"],
                TZuliDPGerarNotaFiscal::MontarTextoTributos(somaValores, Dividir(somaAliquotas, Decimal(quantidade)),
                                                            descricao),
                455);
      cdsServicoNota.post();
    }
  }
}

// Mode 2: each item is taxed per sphere at the rates of its IBPT code, and the signed results are
// added up. One calculator serves the items and then the invoice, so each use must set value,
// percentages, key and source again before CalcularImpostos.
void GerarTextoIbpt(ContextoFaturamento& ctx) {
  Dataset& cfg = *ctx.fontes.configuracao;
  Dataset& se = *ctx.fontes.servicosEscrit;
  Dataset& itens = ctx.ds.servicoNotaItem;
  Dataset& cdsServicoNota = ctx.ds.servicoNota;
  Dataset* taxas = ctx.fontes.aliquotasIbpt.get();
  const bool valorLiquido = Um(cfg.field("VALORLIQUIDOTRANSP"));
  const bool porItem = InteiroDe(cfg.field("LEITRANSPITEMNS").asString(), 0) != 0;
  const char* campoTexto = porItem ? "OBSSERVNOTAITEM" : "OBSERVLEITRANSP";
  const int codigoEscritorio = static_cast<int>(cfg.field("CODIGOSERVICOIBPT").asInteger());
  const QString descricaoEscritorio = cfg.field("DESCRSERVICOIBPT").asString();
  TnValorIBPT calculo(cfg.field("SIGLAESTADO").asString(), cfg.field("DESCRLEITRANSP").asString());
  const auto daTaxa = [&](TnValorIBPT& c) {
    c.SetPercentual(TnValorIBPT::Federal, (*taxas)["PERCENTFEDERALALIQUOTA"].asDecimal());
    c.SetPercentual(TnValorIBPT::Importado, (*taxas)["PERCENTEXPORTIMPORTALIQUOTA"].asDecimal());
    c.SetPercentual(TnValorIBPT::Estadual, (*taxas)["PERCENTESTADUALALIQUOTA"].asDecimal());
    c.SetPercentual(TnValorIBPT::Municipal, (*taxas)["PERCENTMUNICIPALALIQUOTA"].asDecimal());
  };
  // A successful search also leaves taxas on the found row, which daTaxa and the key and source
  // reads depend on. An absent rate table counts as not found.
  const auto achar = [&](int codigo) { return taxas && taxas->FindKey({codigo}); };
  const TnValorIBPT::Esfera esferas[] = {TnValorIBPT::Federal, TnValorIBPT::Importado, TnValorIBPT::Estadual,
                                         TnValorIBPT::Municipal};

  for (cdsServicoNota.first(); !cdsServicoNota.eof(); cdsServicoNota.next()) {
    const QVariantList chave{cdsServicoNota["CODIGOESCRIT"].value(), cdsServicoNota["SERIENS"].value(),
                             cdsServicoNota["NUMERONS"].value()};
    Decimal total;
    std::array<Decimal, 4> somas{};
    itens.SetRange(chave, chave);
    for (itens.first(); !itens.eof(); itens.next()) {
      if (!se.FindKey({itens["CODIGOSERVICOESCRIT"].value()})) continue;
      if (se["TIPOSERVICO"].asInteger() == -2 || !Um(se["USALEITRANSPARENCIA"])) continue;
      const bool desconto = se["TIPOSERVICO"].asInteger() == -1 && valorLiquido;
      const Decimal sinal(desconto ? -1 : 1);
      const Decimal valorItem = itens["VALORTOTALSERVNOTAITEM"].asDecimal();
      // Added before the rate is looked up: a service of 1000 and a discount of 200 under net
      // values give a total of 800.
      total += valorItem * sinal;
      const bool proprio = !se["CODIGOSERVICOIBPT"].isNull();
      // A service without its own IBPT code falls back to the office's code and description.
      const int codigo = proprio ? static_cast<int>(se["CODIGOSERVICOIBPT"].asInteger()) : codigoEscritorio;
      const QString descricao = proprio ? se["DESCRSERVICOIBPT"].asString() : descricaoEscritorio;
      if (!achar(codigo)) {
        if (desconto) continue;  // it has lowered the total already
        ctx.Adicionar(TnTipoMensagem::ntMsgErro, TZuliDPGerarNotaFiscal::MontarMensagemSemAliquota(codigo, descricao),
                      true);
      }
      calculo.SetValor(valorItem);
      calculo.SetFormato(QStringLiteral("#,##0.00"));
      daTaxa(calculo);
      calculo.SetChave((*taxas)["CHAVEALIQUOTA"].asString());
      calculo.SetFonte((*taxas)["FONTEALIQUOTA"].asString());
      calculo.CalcularImpostos();
      if (!desconto) {
        itens.edit();
        Anteceder(itens[campoTexto], calculo.MontarMensagem() + QLatin1Char(' '), 255);
        itens.post();
      }
      // The item taxes are already rounded to cents, so the invoice adds up the amounts printed on
      // its items, less the discounts. Position i means the same sphere in somas and esferas.
      for (size_t i = 0; i < somas.size(); ++i) somas[i] += sinal * calculo.ValorImposto(esferas[i]);
    }
    itens.CancelRange();

    // Moves taxas back to the office's row, since the item loop leaves it on the last code
    // searched; the invoice quotes the office's key and source.
    if (!achar(codigoEscritorio))
      ctx.Adicionar(TnTipoMensagem::ntMsgErro,
                    TZuliDPGerarNotaFiscal::MontarMensagemSemAliquota(codigoEscritorio, descricaoEscritorio), true);
    calculo.SetValor(total);
    calculo.SetFormato(QStringLiteral("#,####0.0000"));
    // Turns the summed taxes back into effective percentages of the total, so the same calculation
    // can produce the invoice text. For a total of 1000 and a federal sum of 134.50 the factor is
    // 0.1 and the percentage 13.45, which gives 134.50 again.
    const Decimal fator = Dividir(Decimal(100), RoundValor(total, 4));
    for (size_t i = 0; i < somas.size(); ++i) calculo.SetPercentual(esferas[i], RoundValor(fator * somas[i], 4));
    calculo.SetChave((*taxas)["CHAVEALIQUOTA"].asString());
    calculo.SetFonte((*taxas)["FONTEALIQUOTA"].asString());
    calculo.CalcularImpostos();
    cdsServicoNota.edit();
    Anteceder(cdsServicoNota["OBSERVNOTA"], calculo.MontarMensagem() + QLatin1Char(' '), 455);
    cdsServicoNota.post();
  }
}

}  // namespace

namespace ZuliGerarNotaFiscal {

void GerarTextoLeiTransparencia(ContextoFaturamento& ctx) {
  // Counted before the early returns, so the overall progress advances even when the law's text is
  // switched off.
  ctx.progresso.IncProgressoTotal();
  const Dataset* cfg = ctx.Configuracao();
  if (!cfg) return;
  // An empty or non-numeric setting counts as 0 and writes nothing; any value other than 0 and 1
  // takes the IBPT path.
  const int modo = InteiroDe(cfg->field("USALEITRANSPARENCIA").asString(), 0);
  if (modo == 0) return;
  // Must live until the chosen generator returns, because the ranges set there need this field
  // order.
  const IndiceDurante indice(ctx.ds.servicoNotaItem, kIndiceItens, IndiceDurante::Intervalo::Desfazer);
  if (modo == 1)
    GerarTextoTabelaUsuario(ctx);
  else
    GerarTextoIbpt(ctx);
}

}  // namespace ZuliGerarNotaFiscal
