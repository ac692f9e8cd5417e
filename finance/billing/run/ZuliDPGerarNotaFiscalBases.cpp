// Invoices and tax bases: the items cut into invoices by client (and by
// municipal code where the NFS-e system asks for it), the exceptions applied,
// the bases summed, and the invoices the run must not issue refused.
#include "ZuliConjuntosFaturamento.h"
#include "ZuliContextoFaturamento.h"
#include "ZuliGerarNotaFiscalUtil.h"
#include "ZuliComplementoNota.h"
#include "ZuliRegrasFaturamento.h"

#include <platform/db.h>
#include <platform/error.h>
#include <platform/nfse_sistema.h>
#include <platform/progress.h>

#include <QDateTime>
#include <limits>

using namespace platform;
using platform::Nutil::RoundValor;
namespace fat = zuli::faturamento;

namespace ZuliGerarNotaFiscal {

namespace {

// Pads with zeros to four digits for the messages: 12 becomes "0012", while 12345 keeps its five
// digits.
QString Quatro(qint64 n) { return QStringLiteral("%1").arg(n, 4, 10, QLatin1Char('0')); }
// Flags are compared as trimmed text, so " 1" is true, while an empty value or "01" is false.
bool Um(const Field& f) { return f.asString().trimmed() == QLatin1String("1"); }
int Inteiro(const Field& f) { return static_cast<int>(f.asInteger()); }
// True when the city's system takes all of a client's items on one invoice, whatever their
// municipal codes.
bool SistemaSemCorte(int sistema) { return !CapacidadesNFSe(sistema).cortaPorCodigoMunicipal(); }

// Running totals of one invoice, kept unrounded and rounded once in Acrescentar. bonif is held as
// a positive amount.
struct Bases {
  Decimal servico, bonif, antecipado, irrf, csll, pis, cofins, iss, issRetido, inss;
};

zuli::regras::Localidade Local(const Field& uf, const Field& municipio) {
  return {uf.asString().trimmed(), static_cast<int>(municipio.asInteger())};
}

// The NFS-e complement of the invoice just accepted; a refusal aborts the run.
void GerarComplemento(ContextoFaturamento& ctx, int cliente, int servicoUltimoItem) {
  // A system that is not configured has no complement, and the invoice stands without one.
  if (!CapacidadesNFSe(ctx.sistemaNFSe).configurado()) return;
  zuli::faturamento::EntradaComplemento e;
  e.sistemaNfse = ctx.sistemaNFSe;
  e.dataEmissao = ctx.p.dataEmissao;
  e.codigoEscrit = ctx.p.codigoEscrit;
  e.serieNS = ctx.p.serie;
  e.numeroNS = static_cast<int>(ctx.proximoNumero);  // held under the invoice column's maximum
  // Taken from the service of the invoice's last item, which is the one the caller passes.
  e.codigoTribMunicServico = ctx.CodigoTribMunicServico(servicoUltimoItem);
  // Without a configuration row, the issuer's fields stay as EntradaComplemento initialises them.
  if (const Dataset* configuracao = ctx.Configuracao()) {
    const Dataset& cfg = *configuracao;
    e.naturezaOperacao = cfg.field("NATUREZAOPERACAO").value();
    e.regimeEspecialTributacao = cfg.field("REGIMEESPECIALTRIBUTACAO").value();
    e.optanteSimplesNacional = cfg.field("OPTANTESIMPLESNACIONAL").value();
    e.incentivadorCultural = cfg.field("INCENTIVADORCULTURAL").value();
    e.situacaoTributariaIpm = cfg.field("SITUACAOTRIBUTARIAIPM").value();
    e.estabelecimento = Local(cfg.field("SIGLAESTADO"), cfg.field("CODIGOMUNIC"));
    e.codigoAtivFederalEstab = cfg.field("CODIGOATIVFEDERAL").asString();
  }
  Dataset& clientes = *ctx.fontes.clientes;
  // The lookup by client code alone depends on the CODIGOCLIENTE index that CalcularBasesImpostos
  // sets before the walk.
  if (clientes.FindKey({cliente})) e.cliente = Local(clientes.field("SIGLAESTADO"), clientes.field("CODIGOMUNIC"));
  Dataset& contratos = *ctx.fontes.contratos;
  if (contratos.FindKey({cliente})) e.localPrestacaoServico = contratos.field("LOCALPRESTACAOSERVICO").asString();
  if (auto erro = zuli::faturamento::GerarComplementoNota(ctx.ds.servicoNotaComplem, e))
    ctx.Adicionar(TnTipoMensagem::ntMsgErro, *erro, true);
}

// Runs before the walk, so a removed item takes no sequence number and opens no invoice.
void RemoverItensValorZero(ContextoFaturamento& ctx) {
  Dataset& i = ctx.ds.servicoNotaItem;
  const IndiceDurante porValor(i, QStringLiteral("VALORUNITSERVNOTAITEM"));
  i.first();
  while (!i.eof() && i.field("VALORTOTALSERVNOTAITEM").asDecimal().isZero()) {
    // A grouping marker is zero by design: it goes without a warning.
    if (i.field("CENTRALIZADO").asInteger() == 0)
      ctx.Mensagem(
          TnTipoMensagem::ntMsgAviso,
          QStringLiteral("Serviço %1 %2 - %3, cliente %4 - %5, com valor zero, Item da Nota de Serviço não foi "
                         "gerado. Favor verificar!")
              .arg(i.field("FIXOVARIAVEL").asString().toLower() == QLatin1String("f") ? QStringLiteral("fixo")
                                                                                      : QStringLiteral("variável"))
              .arg(i.field("CODIGOSERVICOESCRIT").asInteger())
              .arg(i.field("DESCRSERVICOESCRIT").asString())
              .arg(i.field("CODIGOCLIENTE").asInteger())
              .arg(i.field("NOMECLIENTE").asString()));
    // There is no next() in this loop: removing a row leaves the cursor on the one that follows.
    i.remove();
  }
}

// A tax whose exceptions a client may have, with its columns in the lists.
struct Excecao {
  const char* imposto;
  // May be null, so it is tested before each use; a null list means that the tax has no exceptions
  // in this run.
  Dataset* lista;
  // Collects one row per invoice and exception code, filled by ExcecaoDoItem and read back by
  // Acrescentar.
  Dataset* tmp;
  const char* codigo;
  const char* base;
  const char* aliquota;
};

// The invoice being cut: its client's items one after another.
struct NotaEmCurso {
  int cliente = 0;
  bool temContrato = false;
  // Office, series and number: the leading part of the key of the exception rows.
  QVariantList chave;
  Bases b;
  // Each of these holds what the latest item left: the remark from the last item that had one, and
  // the service and municipal code of the last item numbered.
  QString observacaoItem, servicoLembrado, municipalLembrado;
  // Indexed like FExcecoes: 0 is IRRF, 1 is INSS, 2 is ISS.
  bool temExcecao[3] = {false, false, false};
};

// The walk over the items, in the invoices' order, one step each.
class CalculoBases {
 public:
  // Without a configuration all rates are zero, and since SomarItem demands a positive rate, no
  // regular tax base is summed then. Bases coming from exceptions do not depend on these rates.
  explicit CalculoBases(ContextoFaturamento& ctx)
      : FCtx(ctx),
        p(ctx.p),
        FItens(ctx.ds.servicoNotaItem),
        FClientes(*ctx.fontes.clientes),
        FSe(*ctx.fontes.servicosEscrit),
        FContratos(*ctx.fontes.contratos),
        FCfg(ctx.Configuracao()),
        FAliqIrrf(Aliquota("ALIQIRRF")),
        FAliqCsll(Aliquota("ALIQCSLL")),
        FAliqPis(Aliquota("ALIQPIS")),
        FAliqCofins(Aliquota("ALIQCOFINS")),
        FAliqIss(Aliquota("ALIQISS")),
        FAliqInss(Aliquota("ALIQINSS")),
        FContabiliza(FCfg && Um(FCfg->field("CONTABILIZA"))),
        FExcecoes{
            {"IRRF", ctx.fontes.excecoesIrrf.get(), &ctx.ds.excecaoIrrf, "CODIGOEXCECAOIRRF", "BASEIRRF", "ALIQIRRF"},
            {"INSS", ctx.fontes.excecoesInss.get(), &ctx.ds.excecaoInss, "CODIGOEXCECAOINSS", "BASEINSS", "ALIQINSS"},
            {"ISS", ctx.fontes.excecoesIss.get(), &ctx.ds.excecaoIss, "CODIGOEXCECAOISS", "BASEISS", "ALIQISS"},
        } {}

  // Goes through saved bookmarks instead of next(), because ExcecaoDoItem rewrites
  // CODIGOMUNICIPAL, a key of the current index; the row could move and the walk would then skip
  // or repeat items.
  void Executar() {
    // The walk's order is fixed before any item changes its municipal code.
    for (FItens.first(); !FItens.eof(); FItens.next()) FOrdem.push_back(FItens.bookmark());
    while (FPos < FOrdem.size()) {
      if (!FItens.gotoBookmark(FOrdem[FPos])) {  // removed with a refused invoice of its client
        ++FPos;
        continue;
      }
      NotaEmCurso n = AbrirNota();
      do {
        Item(n);
      } while (ProximoItemDaNota(n));
      // Matters only for systems that cut by municipal code, and looks at the code of the
      // invoice's last item.
      const bool faltaCodigo = !SistemaSemCorte(FCtx.sistemaNFSe) && n.municipalLembrado.isEmpty();
      // A missing contract refuses the client in every case, the other two reasons only outside
      // the movement check. Discounts of 120 against services of 100 refuse; 100 against 100 is
      // accepted with a gross value of zero.
      const bool recusada =
          ((n.b.bonif > n.b.servico || faltaCodigo) && !FCtx.ChamadoPelaConferenciaMovimento()) || !n.temContrato;
      if (recusada)
        Recusar(n, faltaCodigo);
      else
        Acrescentar(n);
      Avisar();
    }
  }

 private:
  Decimal Aliquota(const char* c) const { return FCfg ? FCfg->field(c).asDecimal() : Decimal(); }

  // Expects the cursor on the invoice's first item. The number is only read here and advances in
  // Acrescentar, so a refused invoice leaves its number to the next one.
  NotaEmCurso AbrirNota() {
    NotaEmCurso n;
    n.cliente = static_cast<int>(FItens.field("CODIGOCLIENTE").asInteger());
    // The numbering never runs past what the invoice column holds.
    if (FCtx.proximoNumero > MaiorNumeroNota())
      FCtx.Adicionar(TnTipoMensagem::ntMsgErro,
                     QStringLiteral("Número Inicial Nota (pNumeroInicialNota): a nota do cliente %1 teria o número "
                                    "%2, acima do maior número de nota (%3). Informe um número inicial menor.")
                         .arg(Quatro(n.cliente))
                         .arg(FCtx.proximoNumero)
                         .arg(MaiorNumeroNota()),
                     true);
    FClientes.FindKey({n.cliente});
    // Also leaves FContratos on the client's row, where SomarItem reads the contract flags. Moving
    // that cursor while the items are being summed would apply another client's flags.
    n.temContrato = FContratos.FindKey({n.cliente});
    n.chave = {p.codigoEscrit, p.serie, FCtx.proximoNumero};
    FCtx.seqItem = 1;
    // Searches by client alone, so it is true when the client has an exception for any service.
    // ExcecaoDoItem then demands one for each billed service.
    for (int x = 0; x < 3; ++x) n.temExcecao[x] = FExcecoes[x].lista && FExcecoes[x].lista->FindKey({n.cliente});
    return n;
  }

  // The current item joins the invoice: numbered, summed into its bases and checked.
  void Item(NotaEmCurso& n) {
    FCtx.progresso.IncProgressoParcial();
    // The sequence starts at 1 and is limited to 16 bits: item 32767 is accepted and the next one
    // aborts the run.
    if (FCtx.seqItem > std::numeric_limits<qint16>::max())
      FCtx.Adicionar(TnTipoMensagem::ntMsgErro,
                     QStringLiteral("Cliente %1: a nota %2 passaria de %3 itens.")
                         .arg(Quatro(n.cliente))
                         .arg(FCtx.proximoNumero)
                         .arg(std::numeric_limits<qint16>::max()),
                     true);
    FItens.edit();
    FItens.field("NUMERONS").setValue(FCtx.proximoNumero);
    FItens.field("SEQSERVNOTAITEM").setValue(FCtx.seqItem);
    FItens.post();
    const int servico = static_cast<int>(FItens.field("CODIGOSERVICOESCRIT").asInteger());
    // A grouping marker, with CENTRALIZADO other than zero, gets a number and a sequence like any
    // item but adds nothing to the totals.
    if (FItens.field("CENTRALIZADO").asInteger() == 0) SomarItem(n, servico);
    // Checked after SomarItem, since an ISS exception may just have replaced the municipal code
    // being tested.
    if (CapacidadesNFSe(FCtx.sistemaNFSe).exigeCodigoAtividadeNoCodigoMunicipal() &&
        !zuli::regras::ItemTemCodigoAtividade(FItens.field("CODIGOMUNICIPAL").asString()))
      FCtx.Adicionar(TnTipoMensagem::ntMsgErro,
                     QStringLiteral("Serviço %1: deve possuir um código municipal com o seguinte formato: Código "
                                    "Atividade | Identificador CNAE")
                         .arg(Quatro(servico)),
                     true);
    const QString obs = FItens.field("OBSSERVNOTAITEM").asString();
    // The prefix is matched in any letter case and dropped: "sttRef. 03" is remembered as "Ref.
    // 03". A later item with the prefix replaces the earlier remark.
    if (obs.left(3).toUpper() == QLatin1String("STT")) n.observacaoItem = obs.mid(3);
    n.servicoLembrado = QString::number(servico);
    n.municipalLembrado = FItens.field("CODIGOMUNICIPAL").asString();
    ++FCtx.seqItem;
  }

  // On to the next item still in the dataset; false when it starts another invoice.
  bool ProximoItemDaNota(const NotaEmCurso& n) {
    // Passes over the bookmarks of removed items and, when there is another item, leaves the
    // cursor on it even if it belongs to a new invoice.
    ++FPos;
    while (FPos < FOrdem.size() && !FItens.bookmarkValid(FOrdem[FPos])) ++FPos;
    if (FPos >= FOrdem.size()) return false;
    FItens.gotoBookmark(FOrdem[FPos]);
    if (FItens.field("CODIGOCLIENTE").asInteger() != n.cliente) return false;
    // Where the system cuts and no ISS exception changes the codes, items coded 0101, 0101 and
    // 1401 of one client give two invoices; otherwise they share one.
    return SistemaSemCorte(FCtx.sistemaNFSe) || FItens.field("CODIGOMUNICIPAL").asString() == n.municipalLembrado;
  }

  // A billed item's value into the invoice's totals, its exceptions and the taxes' bases.
  void SomarItem(NotaEmCurso& n, int servico) {
    // The exceptions are handled before the regular bases. For a tax where the client has
    // exceptions, the regular base gets nothing, so the same value is not counted twice when
    // Acrescentar joins the two.
    const bool achou = FSe.FindKey({servico});
    const Decimal total = FItens.field("VALORTOTALSERVNOTAITEM").asDecimal();
    // The service's type gives the sign: a total of 50 stays 50 when TIPOSERVICO is above zero and
    // becomes -50 otherwise, also when the service is not found. The -50 then raises bonif by 50.
    const Decimal v = achou && FSe.field("TIPOSERVICO").asInteger() > 0 ? total : -total;
    Bases& b = n.b;
    if (FItens.field("SITANTECIPACAO").asInteger() == 2) b.antecipado += v;
    if (v >= Decimal())
      b.servico += v;
    else
      b.bonif -= v;
    for (int x = 0; x < 3; ++x) ExcecaoDoItem(n, x, servico, total, v);
    // A base grows only with a positive rate, a known service and its flag set; the contract's
    // flag must agree too, unless nullptr is passed.
    const auto regra = [&](const Decimal& r, const char* flagServico, const char* flagContrato) {
      if (r <= Decimal() || !achou || !Um(FSe.field(flagServico))) return false;
      return !flagContrato || Um(FContratos.field(flagContrato));
    };
    // The contract flags may be read only when the client's row was found. ISS stays outside this
    // block because it asks nothing of the contract.
    if (n.temContrato) {
      if (!n.temExcecao[0] && regra(FAliqIrrf, "IRRF", "IRRF")) b.irrf += v;
      if (!n.temExcecao[1] && regra(FAliqInss, "INSS", "INSS")) b.inss += v;
      if (regra(FAliqCsll, "CSLL", "CSLL")) b.csll += v;
      if (regra(FAliqPis, "PIS", "PIS")) b.pis += v;
      if (regra(FAliqCofins, "COFINS", "COFINS")) b.cofins += v;
    }
    if (!n.temExcecao[2] && regra(FAliqIss, "ISS", nullptr)) {
      if (FCtx.ClienteEEscritorioEmSC137())
        b.issRetido += v;
      else
        b.iss += v;
    }
  }

  // The item's share of the invoice's row of exception `x`, when the client has one for its service.
  void ExcecaoDoItem(const NotaEmCurso& n, int x, int servico, const Decimal& total, const Decimal& v) {
    Excecao& e = FExcecoes[x];
    if (!e.lista) return;
    // A client with no exception for this tax simply leaves. One that has some, but none for this
    // service, aborts the run, so the list must cover each billed service of that client.
    if (!e.lista->FindKey({n.cliente, servico})) {
      if (n.temExcecao[x])
        FCtx.Adicionar(TnTipoMensagem::ntMsgErro,
                       QStringLiteral("Cliente %1: não tem o serviço %2 configurado em nenhuma das exceções %3.")
                           .arg(Quatro(n.cliente))
                           .arg(servico)
                           .arg(QString::fromLatin1(e.imposto)),
                       true);
      return;
    }
    // A second row for the same client and service would make the choice ambiguous and aborts the
    // run with both codes in the message. The reads below need e.lista to be still on the row
    // found above.
    if (ProximaLinhaMesmoClienteServico(FCtx, *e.lista, QString::fromLatin1(e.codigo)))
      FCtx.Adicionar(
          TnTipoMensagem::ntMsgErro,
          QStringLiteral("Cliente %1: tem o serviço %2 configurado nas exceções %3 %4 e %5.")
              .arg(Quatro(n.cliente))
              .arg(servico)
              .arg(QString::fromLatin1(e.imposto), FCtx.listaProximaLinha.value(0), FCtx.listaProximaLinha.value(1)),
          true);
    const Decimal parteServico = v >= Decimal() ? v : Decimal();
    const Decimal parteBonif = v < Decimal() ? -v : Decimal();
    // The column is a whole-number multiplier applied to the unsigned total, not to v: 1 adds the
    // total, 0 adds nothing and -1 subtracts it, whatever the service's type.
    const Decimal base = total * Decimal(e.lista->field(e.base).asInteger());
    Dataset& t = *e.tmp;
    const QVariant codigo = e.lista->field(e.codigo).value();
    // Services under the same exception code share one row of the invoice: items of 100 and 50
    // with multiplier 1 leave a BASEIMPOSTO of 150.
    if (t.FindKey(n.chave + QVariantList{codigo})) {
      t.edit();
      t["VALORSERVICO"].setValue((t["VALORSERVICO"].asDecimal() + parteServico).toVariant());
      t["VALORBONIF"].setValue((t["VALORBONIF"].asDecimal() + parteBonif).toVariant());
      t["BASEIMPOSTO"].setValue((t["BASEIMPOSTO"].asDecimal() + base).toVariant());
      t.post();
    } else {
      fat::ExcecaoNotaIss linha;
      linha.codigoEscrit = p.codigoEscrit;
      linha.serie = p.serie;
      linha.numero = FCtx.proximoNumero;
      linha.codigoExcecao = Inteiro(e.lista->field(e.codigo));
      linha.codigoImposto = Inteiro(e.lista->field("CODIGOIMPOSTO"));
      linha.variacaoImposto = Inteiro(e.lista->field("VARIACAOIMPOSTO"));
      linha.valorServico = parteServico;
      linha.valorBonif = parteBonif;
      linha.baseImposto = base;
      linha.aliqImposto = e.lista->field(e.aliquota).asDecimal();
      if (x == 2) {
        linha.normalRetido = e.lista->field("NORMALRETIDO").asString();
        linha.cfgValMinIssRetido = Inteiro(e.lista->field("CFGVALORMINIMOISSRETIDO"));
        linha.valMinIssRetido = e.lista->field("VALORMINIMOISSRETIDO").asDecimal();
        t.Acrescentar(linha);
      } else {
        // Naming the type appends only the ExcecaoNota part of the row, as the IRRF and INSS lists
        // are opened without the ISS columns.
        t.Acrescentar<fat::ExcecaoNota>(linha);
      }
    }
    // The exception's municipal code replaces the item's, cut to 15 characters. Item reads the
    // code after this point and so works with the new one.
    if (x == 2) {
      FItens.edit();
      FItens.field("CODIGOMUNICIPAL").setValue(e.lista->field("CODIGOMUNICIPAL").asString().left(15));
      FItens.post();
    }
  }

  // The client's whole billing goes: items, earlier invoices of this run and their exception rows.
  void Recusar(const NotaEmCurso& n, bool faltaCodigo) {
    // The removals below move the cursor, so the next item's bookmark is kept to return to it; 0
    // stands for the end of the walk.
    const Bookmark atual = FPos < FOrdem.size() ? FOrdem[FPos] : 0;
    // Starts from the first bookmark, because the client may have items on invoices already cut as
    // well as items still to come.
    for (size_t k = 0; k < FOrdem.size(); ++k)
      if (FItens.gotoBookmark(FOrdem[k]) && FItens.field("CODIGOCLIENTE").asInteger() == n.cliente) FItens.remove();
    for (Excecao& e : FExcecoes) {
      e.tmp->CancelRange();
      e.tmp->SetRange(n.chave, n.chave);
      for (e.tmp->first(); !e.tmp->eof();) e.tmp->remove();
      e.tmp->CancelRange();
    }
    Dataset& notas = FCtx.ds.servicoNota;
    // Searches by client, as a system that cuts by code may have given this client several
    // invoices before the refusal. The cursor advances only past rows that are kept.
    for (notas.first(); !notas.eof();) {
      if (notas.field("CODIGOCLIENTE").asInteger() != n.cliente) {
        notas.next();
        continue;
      }
      // The key is copied before the invoice row goes, since its complement is found through it.
      const QVariantList chave{notas["CODIGOESCRIT"].value(), notas["SERIENS"].value(), notas["NUMERONS"].value()};
      if (FCtx.ds.servicoNotaComplem.FindKey(chave)) FCtx.ds.servicoNotaComplem.remove();
      notas.remove();
    }
    // One reason is reported per refusal: a missing contract comes first, then a missing municipal
    // code, and the discount only when neither applies.
    if (!n.temContrato)
      FSemContrato += QLatin1Char(' ') + QString::number(n.cliente);
    else if (!faltaCodigo)
      FBonificacao += QStringLiteral(" Cliente: %1 - Valor Bonificação: %2 - Valor Serviço: %3")
                          .arg(Quatro(n.cliente), FormatarDecimal(n.b.bonif, QStringLiteral("##,###,##0.00")),
                               FormatarDecimal(n.b.servico, QStringLiteral("##,###,##0.00")));
    else
      FSemCodigo += QStringLiteral(" Cliente: %1 - Código Serviço: %2")
                        .arg(Quatro(n.cliente), Quatro(n.servicoLembrado.toLongLong()));
    // The next item may have been this client's and be gone; the failed move does no harm, as
    // Executar skips bookmarks that no longer resolve.
    if (atual) FItens.gotoBookmark(atual);
  }

  // The invoice accepted: its exception rows' bases joined to its own, its row and its complement.
  void Acrescentar(NotaEmCurso& n) {
    Bases& b = n.b;
    for (int x = 0; x < 3; ++x) {
      Dataset& t = *FExcecoes[x].tmp;
      // The range covers the invoice's key without the exception code, so it takes in all of the
      // invoice's exceptions for this tax.
      t.SetRange(n.chave, n.chave);
      for (t.first(); !t.eof(); t.next()) {
        const Decimal base = t["BASEIMPOSTO"].asDecimal();
        if (x == 0) b.irrf += base;
        if (x == 1) b.inss += base;
        if (x == 2) {
          // The text is searched for digits: one containing 1 adds to the normal ISS base, one
          // containing 2 to the withheld base, and "12" adds to both.
          const QString nr = t["NORMALRETIDO"].asString();
          if (nr.contains(QLatin1Char('1'))) b.iss += base;
          if (nr.contains(QLatin1Char('2'))) b.issRetido += base;
        }
      }
      t.CancelRange();
    }
    fat::NotaServico nota;
    nota.codigoEscrit = p.codigoEscrit;
    nota.serie = p.serie;
    nota.numero = FCtx.proximoNumero;
    nota.cliente = n.cliente;
    if (FClientes.FindKey({n.cliente})) {
      nota.razaoSocial = FClientes["RAZAOSOCIALCLIENTE"].asString().left(50);
      if (!FClientes["DATAINICIOATIVCLIENTE"].isNull())
        nota.dataInicioAtiv = FClientes["DATAINICIOATIVCLIENTE"].asDate();
    }
    nota.dataEmissao = p.dataEmissao;
    nota.dataBase = p.dataBase;
    nota.vistaPrazo = p.formaPgto;
    // Rounded from the exact difference, not from the two rounded values: 100.004 less 0.008 is
    // 99.996 and gives 100.00.
    nota.valorBruto = RoundValor(b.servico - b.bonif, 2);
    nota.valorServico = RoundValor(b.servico, 2);
    nota.valorBonif = RoundValor(b.bonif, 2);
    nota.valorAntecipado = RoundValor(b.antecipado, 2);
    nota.cancelada = QStringLiteral("0");
    nota.impressa = QStringLiteral("0");
    // An item's remark goes before the panel's and the joined text is cut at 100 characters;
    // without one, up to 455 characters of the panel's remark are kept.
    nota.observacao = n.observacaoItem.trimmed().isEmpty()
                          ? p.observacao.left(455)
                          : (n.observacaoItem.trimmed() + QLatin1Char(' ') + p.observacao.trimmed()).left(100);
    nota.periodo = p.periodoBase.left(20);
    nota.baseIrrf = RoundValor(b.irrf, 2);
    nota.baseCsll = RoundValor(b.csll, 2);
    nota.basePis = RoundValor(b.pis, 2);
    nota.baseCofins = RoundValor(b.cofins, 2);
    nota.baseInss = RoundValor(b.inss, 2);
    nota.baseIss = RoundValor(b.iss, 2);
    nota.baseIssRetido = RoundValor(b.issRetido, 2);
    nota.codigoUsuario = nDMConexao().codigoUsuario();
    nota.dataHoraLcto = QDateTime::currentDateTime();
    nota.origemDado = 1;
    // The cash account is set only for payment at sight (formaPgto 1) and when the configuration
    // has CONTABILIZA on.
    if (p.formaPgto == 1 && FContabiliza) nota.codigoCaixaConta = p.codigoCaixaConta;
    FCtx.ds.servicoNota.Acrescentar(nota);
    // Has to run before the number advances, because the complement takes its number from
    // FCtx.proximoNumero.
    GerarComplemento(FCtx, n.cliente, n.servicoLembrado.toInt());
    ++FCtx.proximoNumero;
  }

  // The clients left out by the invoice just cut.
  void Avisar() {
    if (!FSemContrato.trimmed().isEmpty())
      FCtx.Mensagem(TnTipoMensagem::ntMsgInformacao,
                    QStringLiteral("Clientes não inseridos (Falta configurar o Contrato do Cliente): ") + FSemContrato);
    else if (!FBonificacao.isEmpty())
      FCtx.Mensagem(TnTipoMensagem::ntMsgInformacao,
                    QStringLiteral("Clientes não inseridos (Bonificação maior que Valor do Serviço): ") + FBonificacao);
    if (!FSemCodigo.isEmpty())
      FCtx.Mensagem(TnTipoMensagem::ntMsgInformacao,
                    QStringLiteral("Clientes com serviço sem código municipal: ") + FSemCodigo);
    FSemContrato.clear();
    FBonificacao.clear();
    FSemCodigo.clear();
  }

  ContextoFaturamento& FCtx;
  const Parametros& p;
  Dataset& FItens;
  Dataset& FClientes;
  Dataset& FSe;
  Dataset& FContratos;
  // Must stay declared before the rates and FContabiliza: members are initialised in declaration
  // order, and those read it.
  const Dataset* FCfg;
  const Decimal FAliqIrrf, FAliqCsll, FAliqPis, FAliqCofins, FAliqIss, FAliqInss;
  const bool FContabiliza;
  Excecao FExcecoes[3];
  // Fixed at the start and never shortened; items removed later stay as bookmarks that fail, which
  // is why each use tests them.
  std::vector<Bookmark> FOrdem;
  size_t FPos = 0;
  QString FSemContrato, FBonificacao, FSemCodigo;
};

}  // namespace

// Turns the item rows into invoice rows. It expects the items and the sources to be loaded, and
// leaves ctx.proximoNumero one past the last invoice accepted.
void CalcularBasesImpostos(ContextoFaturamento& ctx) {
  const Parametros& p = ctx.p;
  ctx.progresso.IncProgressoTotal();
  Dataset& itens = ctx.ds.servicoNotaItem;
  ctx.progresso.ConfigurarProgressoParcial(itens.recordCount(), QStringLiteral("Calculando base dos impostos"));
  // Loaded in this order for the run: sorted again, every batch would sort all its clients.
  if (ctx.fontes.clientes->indexFieldNames() != QLatin1String("CODIGOCLIENTE"))
    ctx.fontes.clientes->setIndexFieldNames(QStringLiteral("CODIGOCLIENTE"));
  RemoverItensValorZero(ctx);

  // Client before municipal code keeps each invoice's items together, which the cut in
  // ProximoItemDaNota depends on. By name, the client code still follows, so clients with the same
  // name stay apart. The index has to last until Executar has collected and walked its bookmarks.
  const IndiceDurante porCliente(
      itens,
      p.ordenacao == 1 ? QStringLiteral("CODIGOCLIENTE;CODIGOMUNICIPAL;CODIGOSERVICOESCRIT;SEQSERVVAR")
                       : QStringLiteral("NOMECLIENTE;CODIGOCLIENTE;CODIGOMUNICIPAL;CODIGOSERVICOESCRIT;SEQSERVVAR"),
      IndiceDurante::Intervalo::Desfazer);
  CalculoBases(ctx).Executar();
}

}  // namespace ZuliGerarNotaFiscal
