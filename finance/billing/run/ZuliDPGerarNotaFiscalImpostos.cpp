// Tax values and due dates: each invoice's rows read into the tax functions
// of the billing taxes, their results written back into the header and the
// exception rows.
#include "ZuliContextoFaturamento.h"
#include "ZuliGerarNotaFiscalUtil.h"
#include "ZuliAcumularBases.h"
#include "ZuliCalcularImpostos.h"
#include "ZuliImpostosNota.h"

#include <platform/db.h>
#include <platform/error.h>
#include <platform/messages.h>
#include <platform/progress.h>
#include <platform/schema.h>

#include <QHash>
#include <algorithm>

using namespace platform;
namespace imp = zuli::impostos;

namespace ZuliGerarNotaFiscal {

namespace {

QList<imp::Feriado> Feriados(int tabela) {
  if (tabela <= 0 || !TabelaExiste(nDMConexao(), QStringLiteral("FERIADO"))) return {};
  return imp::CarregarFeriados(nDMConexao(), tabela);
}

}  // namespace

void CalcularValoresImpostos(ContextoFaturamento& ctx) {
  TnFraProgresso& progresso = ctx.progresso;
  const Parametros& p = ctx.p;
  Conjuntos& ds = ctx.ds;
  progresso.IncProgressoTotal();
  progresso.ConfigurarProgressoParcial(ds.servicoNota.recordCount(), QStringLiteral("Calculando valor dos impostos"));

  Dataset& notas = ds.servicoNota;
  const IndiceDurante porCliente(notas, QStringLiteral("CODIGOCLIENTE"));

  const Dataset* cfg = ctx.Configuracao();
  const auto c = [cfg](const char* campo) { return cfg ? cfg->field(campo).asDecimal() : Decimal(); };
  imp::Configuracao conf;
  conf.aliqInss = c("ALIQINSS");
  conf.aliqIrrf = c("ALIQIRRF");
  conf.aliqIss = c("ALIQISS");
  conf.aliqPis = c("ALIQPIS");
  conf.aliqCofins = c("ALIQCOFINS");
  conf.aliqCsll = c("ALIQCSLL");
  conf.valorMinimoInss = c("VALORMINIMOINSS");
  conf.valorMinimoImpFederal = c("VALORMINIMOIMPFEDERAL");
  conf.limitePisCofinsCsll = c("LIMITEPISCONFINSCSLL");
  conf.sistemaNfse = ctx.sistemaNFSe;
  if (Dataset* m = ctx.fontes.minimoIssRetido.get(); m && !m->isEmpty()) {
    m->first();
    conf.valorMinIssRetidoSC137 = m->field("VALORMINISSRETIDO").asDecimal();
  }
  const QList<imp::Feriado> feriados = Feriados(cfg ? static_cast<int>(cfg->field("CODIGOTABFERIADO").asInteger()) : 0);
  Dataset& contratos = *ctx.fontes.contratos;
  Dataset& clientes = *ctx.fontes.clientes;
  // An empty option means 1: the emission date.
  const auto opcao = [](const char* campo) {
    const QVariant v = nDMSQLDataSet().PegarValorCampo("OPCAOSISTEMA", campo, {});
    return v.isNull() ? 1 : v.toInt();
  };
  const int vencIrrf = opcao("VENCIMENTOIRRF");
  const int vencPcc = opcao("VENCIMENTOPISCOFINSCSLL");
  ctx.contadorDetalhe = imp::PrimeiroIdDetalhe(nDMConexao());

  // Due dates first: their span bounds the windows in which stored invoices
  // can add to a withholding, and one query names the clients that have any.
  QHash<qint64, QDate> vencimentos;  // by invoice number: the series is the run's
  QDate de = p.dataEmissao, ate = p.dataEmissao;
  for (notas.first(); !notas.eof(); notas.next()) {
    const int cliente = static_cast<int>(notas["CODIGOCLIENTE"].asInteger());
    contratos.FindKey({cliente});
    imp::ContratoVencimento contrato{static_cast<int>(contratos["DIAVCTO"].asInteger()),
                                     static_cast<int>(contratos["VENCIMENTOFIXOVAR"].asInteger()),
                                     static_cast<int>(contratos["VCTOSABDOMFER"].asInteger())};
    const std::optional<QDate> calculado =
        imp::CalcularVencimento(contrato, p.dataBase, ctx.dataVcto, p.desconsidDataVcto != 0);
    if (!calculado) {
      notas.emptyDataSet();
      ctx.Adicionar(TnTipoMensagem::ntMsgErro, Vdconsts::text("ZuliSServicoContratoDiaVctoNF"), true);
    }
    // Without a date of its own the single due date is the emission date (a
    // cash sale, or a run for a report): due when issued, not moved.
    const QDate vencimento = p.desconsidDataVcto != 0 && !ctx.dataVctoInformada
                                 ? p.dataEmissao
                                 : imp::VencimentoFinal(contrato, *calculado, feriados);
    vencimentos.insert(notas["NUMERONS"].asInteger(), vencimento);
    de = std::min(de, vencimento);
    ate = std::max(ate, vencimento);
  }
  const bool filtrar = TabelaExiste(nDMConexao(), QStringLiteral("CONTARECEBER"));
  const QSet<int> clientesComNotas =
      filtrar ? imp::ClientesComNotasGravadas(nDMConexao(), p.codigoEscrit, de, ate) : QSet<int>{};
  imp::NotasDoLote notasDoLote(notas);
  for (notas.first(); !notas.eof(); notas.next()) {
    progresso.IncProgressoParcial();
    const int cliente = static_cast<int>(notas["CODIGOCLIENTE"].asInteger());
    clientes.FindKey({cliente});
    const QDate vencimento = vencimentos.value(notas["NUMERONS"].asInteger());
    const bool dataUnica = p.desconsidDataVcto != 0;

    imp::ContextoAcumulacao acumulacao{
        nDMConexao(),  p.codigoEscrit,  p.dataEmissao,       ctx.sistemaNFSe,
        notas,         ds.baseIrrf,     ds.basePcc,          ds.baseIrrfInf,
        ds.basePccInf, ds.matrizFilial, ctx.contadorDetalhe, filtrar ? &clientesComNotas : nullptr};
    acumulacao.notasDoLote = &notasDoLote;
    acumulacao.mesmaEmpresa = &ctx.paresMesmaEmpresa;
    if (ctx.somaEntreLotes) {
      // The invoices of the earlier batches are the run's, written already.
      acumulacao.calculadasAntes = &ctx.calculadasLotes;
      acumulacao.serieDoRun = p.serie;
      acumulacao.numerosDoRunDe = p.numeroInicial;
      acumulacao.numerosDoRunAte = ctx.proximoNumero - 1;
    }
    imp::AcumularBasesIrrf(acumulacao, vencIrrf, (vencIrrf == 1 || p.formaPgto == 1) ? p.dataEmissao : vencimento);
    imp::AcumularBasesPisCofinsCsll(acumulacao, vencPcc, vencimento);

    if (vencimento < p.dataEmissao)
      ctx.Adicionar(TnTipoMensagem::ntMsgErro,
                    dataUnica ? imp::MsgDataVctoMenorEmissao(ctx.dataVcto, vencimento, p.dataEmissao, cliente)
                              : imp::MsgVencimentoMenorEmissao(cliente),
                    true);

    imp::DatasetsImpostos impostos{notas, ds.excecaoIrrf, ds.excecaoInss, ds.excecaoIss, ds.baseIrrf, ds.basePcc};
    imp::GravarImpostosNota(impostos, conf, ctx.ClienteEEscritorioEmSC137(), vencimento);
    notasDoLote.Atualizar(notas);
  }
}

}  // namespace ZuliGerarNotaFiscal
