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

QString Quatro(qint64 n) { return QStringLiteral("%1").arg(n, 4, 10, QLatin1Char('0')); }
bool Um(const Field& f) { return f.asString().trimmed() == QLatin1String("1"); }
int Inteiro(const Field& f) { return static_cast<int>(f.asInteger()); }
bool SistemaSemCorte(int sistema) { return !CapacidadesNFSe(sistema).cortaPorCodigoMunicipal(); }

struct Bases {
  Decimal servico, bonif, antecipado, irrf, csll, pis, cofins, iss, issRetido, inss;
};

zuli::regras::Localidade Local(const Field& uf, const Field& municipio) {
  return {uf.asString().trimmed(), static_cast<int>(municipio.asInteger())};
}

// The NFS-e complement of the invoice just accepted; a refusal aborts the run.
void GerarComplemento(ContextoFaturamento& ctx, int cliente, int servicoUltimoItem) {
  if (!CapacidadesNFSe(ctx.sistemaNFSe).configurado()) return;
  zuli::faturamento::EntradaComplemento e;
  e.sistemaNfse = ctx.sistemaNFSe;
  e.dataEmissao = ctx.p.dataEmissao;
  e.codigoEscrit = ctx.p.codigoEscrit;
  e.serieNS = ctx.p.serie;
  e.numeroNS = static_cast<int>(ctx.proximoNumero);  // held under the invoice column's maximum
  e.codigoTribMunicServico = ctx.CodigoTribMunicServico(servicoUltimoItem);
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
  if (clientes.FindKey({cliente})) e.cliente = Local(clientes.field("SIGLAESTADO"), clientes.field("CODIGOMUNIC"));
  Dataset& contratos = *ctx.fontes.contratos;
  if (contratos.FindKey({cliente})) e.localPrestacaoServico = contratos.field("LOCALPRESTACAOSERVICO").asString();
  if (auto erro = zuli::faturamento::GerarComplementoNota(ctx.ds.servicoNotaComplem, e))
    ctx.Adicionar(TnTipoMensagem::ntMsgErro, *erro, true);
}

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
    i.remove();
  }
}

}  // namespace

void CalcularBasesImpostos(ContextoFaturamento& ctx) {
  TnFraProgresso& progresso = ctx.progresso;
  const Parametros& p = ctx.p;
  progresso.IncProgressoTotal();
  Dataset& itens = ctx.ds.servicoNotaItem;
  progresso.ConfigurarProgressoParcial(itens.recordCount(), QStringLiteral("Calculando base dos impostos"));
  Dataset& clientes = *ctx.fontes.clientes;
  clientes.setIndexFieldNames(QStringLiteral("CODIGOCLIENTE"));
  RemoverItensValorZero(ctx);

  const IndiceDurante porCliente(
      itens,
      p.ordenacao == 1 ? QStringLiteral("CODIGOCLIENTE;CODIGOMUNICIPAL;CODIGOSERVICOESCRIT;SEQSERVVAR")
                       : QStringLiteral("NOMECLIENTE;CODIGOCLIENTE;CODIGOMUNICIPAL;CODIGOSERVICOESCRIT;SEQSERVVAR"),
      IndiceDurante::Intervalo::Desfazer);
  // The walk's order is fixed before any item changes its municipal code.
  std::vector<Bookmark> ordem;
  for (itens.first(); !itens.eof(); itens.next()) ordem.push_back(itens.bookmark());

  Dataset& se = *ctx.fontes.servicosEscrit;
  Dataset& contratos = *ctx.fontes.contratos;
  const Dataset* cfg = ctx.Configuracao();
  const auto aliquota = [cfg](const char* c) { return cfg ? cfg->field(c).asDecimal() : Decimal(); };
  const Decimal aliqIrrf = aliquota("ALIQIRRF"), aliqCsll = aliquota("ALIQCSLL"), aliqPis = aliquota("ALIQPIS"),
                aliqCofins = aliquota("ALIQCOFINS"), aliqIss = aliquota("ALIQISS"), aliqInss = aliquota("ALIQINSS");
  const bool contabiliza = cfg && Um(cfg->field("CONTABILIZA"));

  struct Excecao {
    const char* imposto;
    Dataset* lista;
    Dataset* tmp;
    const char* codigo;
    const char* base;
    const char* aliquota;
  };
  Excecao excecoes[] = {
      {"IRRF", ctx.fontes.excecoesIrrf.get(), &ctx.ds.excecaoIrrf, "CODIGOEXCECAOIRRF", "BASEIRRF", "ALIQIRRF"},
      {"INSS", ctx.fontes.excecoesInss.get(), &ctx.ds.excecaoInss, "CODIGOEXCECAOINSS", "BASEINSS", "ALIQINSS"},
      {"ISS", ctx.fontes.excecoesIss.get(), &ctx.ds.excecaoIss, "CODIGOEXCECAOISS", "BASEISS", "ALIQISS"},
  };

  QString semContrato, bonificacao, semCodigo;
  size_t pos = 0;
  while (pos < ordem.size()) {
    if (!itens.gotoBookmark(ordem[pos])) {  // removed with a refused invoice of its client
      ++pos;
      continue;
    }
    const int cliente = static_cast<int>(itens.field("CODIGOCLIENTE").asInteger());
    // The numbering never runs past what the invoice column holds.
    if (ctx.proximoNumero > MaiorNumeroNota())
      ctx.Adicionar(TnTipoMensagem::ntMsgErro,
                    QStringLiteral("Número Inicial Nota (pNumeroInicialNota): a nota do cliente %1 teria o número "
                                   "%2, acima do maior número de nota (%3). Informe um número inicial menor.")
                        .arg(Quatro(cliente))
                        .arg(ctx.proximoNumero)
                        .arg(MaiorNumeroNota()),
                    true);
    clientes.FindKey({cliente});
    const bool temContrato = contratos.FindKey({cliente});
    const QVariantList chaveNota{p.codigoEscrit, p.serie, ctx.proximoNumero};
    Bases b;
    QString observacaoItem, servicoLembrado, municipalLembrado;
    ctx.seqItem = 1;
    bool temExcecao[3];
    for (int x = 0; x < 3; ++x) temExcecao[x] = excecoes[x].lista && excecoes[x].lista->FindKey({cliente});

    for (;;) {
      progresso.IncProgressoParcial();
      if (ctx.seqItem > std::numeric_limits<qint16>::max())
        ctx.Adicionar(TnTipoMensagem::ntMsgErro,
                      QStringLiteral("Cliente %1: a nota %2 passaria de %3 itens.")
                          .arg(Quatro(cliente))
                          .arg(ctx.proximoNumero)
                          .arg(std::numeric_limits<qint16>::max()),
                      true);
      itens.edit();
      itens.field("NUMERONS").setValue(ctx.proximoNumero);
      itens.field("SEQSERVNOTAITEM").setValue(ctx.seqItem);
      itens.post();
      const int servico = static_cast<int>(itens.field("CODIGOSERVICOESCRIT").asInteger());
      if (itens.field("CENTRALIZADO").asInteger() == 0) {
        const bool achou = se.FindKey({servico});
        const Decimal total = itens.field("VALORTOTALSERVNOTAITEM").asDecimal();
        const Decimal v = achou && se.field("TIPOSERVICO").asInteger() > 0 ? total : -total;
        if (itens.field("SITANTECIPACAO").asInteger() == 2) b.antecipado += v;
        if (v >= Decimal())
          b.servico += v;
        else
          b.bonif -= v;
        for (int x = 0; x < 3; ++x) {
          Excecao& e = excecoes[x];
          if (!e.lista) continue;
          if (!e.lista->FindKey({cliente, servico})) {
            if (temExcecao[x])
              ctx.Adicionar(TnTipoMensagem::ntMsgErro,
                            QStringLiteral("Cliente %1: não tem o serviço %2 configurado em nenhuma das exceções %3.")
                                .arg(Quatro(cliente))
                                .arg(servico)
                                .arg(QString::fromLatin1(e.imposto)),
                            true);
            continue;
          }
          if (ProximaLinhaMesmoClienteServico(ctx, *e.lista, QString::fromLatin1(e.codigo)))
            ctx.Adicionar(TnTipoMensagem::ntMsgErro,
                          QStringLiteral("Cliente %1: tem o serviço %2 configurado nas exceções %3 %4 e %5.")
                              .arg(Quatro(cliente))
                              .arg(servico)
                              .arg(QString::fromLatin1(e.imposto), ctx.listaProximaLinha.value(0),
                                   ctx.listaProximaLinha.value(1)),
                          true);
          const Decimal parteServico = v >= Decimal() ? v : Decimal();
          const Decimal parteBonif = v < Decimal() ? -v : Decimal();
          const Decimal base = total * Decimal(e.lista->field(e.base).asInteger());
          Dataset& t = *e.tmp;
          const QVariant codigo = e.lista->field(e.codigo).value();
          if (t.FindKey(chaveNota + QVariantList{codigo})) {
            t.edit();
            t["VALORSERVICO"].setValue((t["VALORSERVICO"].asDecimal() + parteServico).toVariant());
            t["VALORBONIF"].setValue((t["VALORBONIF"].asDecimal() + parteBonif).toVariant());
            t["BASEIMPOSTO"].setValue((t["BASEIMPOSTO"].asDecimal() + base).toVariant());
            t.post();
          } else {
            fat::ExcecaoNotaIss linha;
            linha.codigoEscrit = p.codigoEscrit;
            linha.serie = p.serie;
            linha.numero = ctx.proximoNumero;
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
              t.Acrescentar<fat::ExcecaoNota>(linha);
            }
          }
          if (x == 2) {
            itens.edit();
            itens.field("CODIGOMUNICIPAL").setValue(e.lista->field("CODIGOMUNICIPAL").asString().left(15));
            itens.post();
          }
        }
        const auto regra = [&](const Decimal& r, const char* flagServico, const char* flagContrato) {
          if (r <= Decimal() || !achou || !Um(se.field(flagServico))) return false;
          return !flagContrato || Um(contratos.field(flagContrato));
        };
        if (temContrato) {
          if (!temExcecao[0] && regra(aliqIrrf, "IRRF", "IRRF")) b.irrf += v;
          if (!temExcecao[1] && regra(aliqInss, "INSS", "INSS")) b.inss += v;
          if (regra(aliqCsll, "CSLL", "CSLL")) b.csll += v;
          if (regra(aliqPis, "PIS", "PIS")) b.pis += v;
          if (regra(aliqCofins, "COFINS", "COFINS")) b.cofins += v;
        }
        if (!temExcecao[2] && regra(aliqIss, "ISS", nullptr)) {
          if (ctx.ClienteEEscritorioEmSC137())
            b.issRetido += v;
          else
            b.iss += v;
        }
      }
      if (CapacidadesNFSe(ctx.sistemaNFSe).exigeCodigoAtividadeNoCodigoMunicipal() &&
          !zuli::regras::ItemTemCodigoAtividade(itens.field("CODIGOMUNICIPAL").asString()))
        ctx.Adicionar(TnTipoMensagem::ntMsgErro,
                      QStringLiteral("Serviço %1: deve possuir um código municipal com o seguinte formato: Código "
                                     "Atividade | Identificador CNAE")
                          .arg(Quatro(servico)),
                      true);
      const QString obs = itens.field("OBSSERVNOTAITEM").asString();
      if (obs.left(3).toUpper() == QLatin1String("STT")) observacaoItem = obs.mid(3);
      servicoLembrado = QString::number(servico);
      municipalLembrado = itens.field("CODIGOMUNICIPAL").asString();
      ++ctx.seqItem;
      // The next item still in the dataset.
      ++pos;
      while (pos < ordem.size() && !itens.bookmarkValid(ordem[pos])) ++pos;
      if (pos >= ordem.size()) break;
      itens.gotoBookmark(ordem[pos]);
      if (itens.field("CODIGOCLIENTE").asInteger() != cliente) break;
      if (!SistemaSemCorte(ctx.sistemaNFSe) && itens.field("CODIGOMUNICIPAL").asString() != municipalLembrado) break;
    }

    const bool faltaCodigo = !SistemaSemCorte(ctx.sistemaNFSe) && municipalLembrado.isEmpty();
    const bool recusada =
        ((b.bonif > b.servico || faltaCodigo) && !ctx.ChamadoPelaConferenciaMovimento()) || !temContrato;
    if (recusada) {
      // The client's whole billing goes: items, earlier invoices of this run and their exception rows.
      const Bookmark atual = pos < ordem.size() ? ordem[pos] : 0;
      for (size_t k = 0; k < ordem.size(); ++k)
        if (itens.gotoBookmark(ordem[k]) && itens.field("CODIGOCLIENTE").asInteger() == cliente) itens.remove();
      for (Excecao& e : excecoes) {
        e.tmp->CancelRange();
        e.tmp->SetRange(chaveNota, chaveNota);
        for (e.tmp->first(); !e.tmp->eof();) e.tmp->remove();
        e.tmp->CancelRange();
      }
      Dataset& notas = ctx.ds.servicoNota;
      for (notas.first(); !notas.eof();) {
        if (notas.field("CODIGOCLIENTE").asInteger() != cliente) {
          notas.next();
          continue;
        }
        const QVariantList chave{notas["CODIGOESCRIT"].value(), notas["SERIENS"].value(), notas["NUMERONS"].value()};
        if (ctx.ds.servicoNotaComplem.FindKey(chave)) ctx.ds.servicoNotaComplem.remove();
        notas.remove();
      }
      if (!temContrato)
        semContrato += QLatin1Char(' ') + QString::number(cliente);
      else if (!faltaCodigo)
        bonificacao += QStringLiteral(" Cliente: %1 - Valor Bonificação: %2 - Valor Serviço: %3")
                           .arg(Quatro(cliente), FormatarDecimal(b.bonif, QStringLiteral("##,###,##0.00")),
                                FormatarDecimal(b.servico, QStringLiteral("##,###,##0.00")));
      else
        semCodigo += QStringLiteral(" Cliente: %1 - Código Serviço: %2")
                         .arg(Quatro(cliente), Quatro(servicoLembrado.toLongLong()));
      if (atual) itens.gotoBookmark(atual);
    } else {
      for (int x = 0; x < 3; ++x) {
        Dataset& t = *excecoes[x].tmp;
        t.SetRange(chaveNota, chaveNota);
        for (t.first(); !t.eof(); t.next()) {
          const Decimal base = t["BASEIMPOSTO"].asDecimal();
          if (x == 0) b.irrf += base;
          if (x == 1) b.inss += base;
          if (x == 2) {
            const QString nr = t["NORMALRETIDO"].asString();
            if (nr.contains(QLatin1Char('1'))) b.iss += base;
            if (nr.contains(QLatin1Char('2'))) b.issRetido += base;
          }
        }
        t.CancelRange();
      }
      fat::NotaServico n;
      n.codigoEscrit = p.codigoEscrit;
      n.serie = p.serie;
      n.numero = ctx.proximoNumero;
      n.cliente = cliente;
      if (clientes.FindKey({cliente})) {
        n.razaoSocial = clientes["RAZAOSOCIALCLIENTE"].asString().left(50);
        if (!clientes["DATAINICIOATIVCLIENTE"].isNull()) n.dataInicioAtiv = clientes["DATAINICIOATIVCLIENTE"].asDate();
      }
      n.dataEmissao = p.dataEmissao;
      n.dataBase = p.dataBase;
      n.vistaPrazo = p.formaPgto;
      n.valorBruto = RoundValor(b.servico - b.bonif, 2);
      n.valorServico = RoundValor(b.servico, 2);
      n.valorBonif = RoundValor(b.bonif, 2);
      n.valorAntecipado = RoundValor(b.antecipado, 2);
      n.cancelada = QStringLiteral("0");
      n.impressa = QStringLiteral("0");
      n.observacao = observacaoItem.trimmed().isEmpty()
                         ? p.observacao.left(455)
                         : (observacaoItem.trimmed() + QLatin1Char(' ') + p.observacao.trimmed()).left(100);
      n.periodo = p.periodoBase.left(20);
      n.baseIrrf = RoundValor(b.irrf, 2);
      n.baseCsll = RoundValor(b.csll, 2);
      n.basePis = RoundValor(b.pis, 2);
      n.baseCofins = RoundValor(b.cofins, 2);
      n.baseInss = RoundValor(b.inss, 2);
      n.baseIss = RoundValor(b.iss, 2);
      n.baseIssRetido = RoundValor(b.issRetido, 2);
      n.codigoUsuario = nDMConexao().codigoUsuario();
      n.dataHoraLcto = QDateTime::currentDateTime();
      n.origemDado = 1;
      if (p.formaPgto == 1 && contabiliza) n.codigoCaixaConta = p.codigoCaixaConta;
      ctx.ds.servicoNota.Acrescentar(n);
      GerarComplemento(ctx, cliente, servicoLembrado.toInt());
      ++ctx.proximoNumero;
    }

    if (!semContrato.trimmed().isEmpty())
      ctx.Mensagem(TnTipoMensagem::ntMsgInformacao,
                   QStringLiteral("Clientes não inseridos (Falta configurar o Contrato do Cliente): ") + semContrato);
    else if (!bonificacao.isEmpty())
      ctx.Mensagem(TnTipoMensagem::ntMsgInformacao,
                   QStringLiteral("Clientes não inseridos (Bonificação maior que Valor do Serviço): ") + bonificacao);
    if (!semCodigo.isEmpty())
      ctx.Mensagem(TnTipoMensagem::ntMsgInformacao,
                   QStringLiteral("Clientes com serviço sem código municipal: ") + semCodigo);
    semContrato.clear();
    bonificacao.clear();
    semCodigo.clear();
  }
}

}  // namespace ZuliGerarNotaFiscal
