// Tax values and due dates: each invoice's rows read into the tax functions
// of the billing taxes, their results written back into the header and the
// exception rows.
#include "ZuliDPGerarNotaFiscal.h"
#include "ZuliGerarNotaFiscalUtil.h"
#include "ZuliAcumularBases.h"
#include "ZuliCalcularImpostos.h"
#include "ZuliImpostosNota.h"

#include <platform/db.h>
#include <platform/error.h>
#include <platform/messages.h>
#include <platform/schema.h>

#include <QHash>
#include <algorithm>

using namespace platform;
using namespace ZuliGerarNotaFiscal;
namespace imp = zuli::impostos;

namespace {

QList<imp::Feriado> Feriados(int tabela) {
  if (tabela <= 0 || !TabelaExiste(nDMConexao(), QStringLiteral("FERIADO"))) return {};
  return imp::CarregarFeriados(nDMConexao(), tabela);
}

}  // namespace

void TZuliDPGerarNotaFiscal::CalcularValoresImpostos() {
  TnFraProgresso& progresso = GetProgresso();
  progresso.IncProgressoTotal();
  progresso.ConfigurarProgressoParcial(cdsServicoNota.recordCount(), QStringLiteral("Calculando valor dos impostos"));

  Dataset& notas = cdsServicoNota;
  const IndiceDurante porCliente(notas, QStringLiteral("CODIGOCLIENTE"));

  Dataset* cfg = FFontes.configuracao && !FFontes.configuracao->isEmpty() ? FFontes.configuracao.get() : nullptr;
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
  conf.sistemaNfse = FSistemaNFSe;
  if (Dataset* m = FFontes.minimoIssRetido.get(); m && !m->isEmpty()) {
    m->first();
    conf.valorMinIssRetidoSC137 = m->field("VALORMINISSRETIDO").asDecimal();
  }
  const QList<imp::Feriado> feriados = Feriados(cfg ? static_cast<int>(cfg->field("CODIGOTABFERIADO").asInteger()) : 0);
  Dataset& contratos = *FFontes.contratos;
  Dataset& clientes = *FFontes.clientes;
  // An empty option means 1: the emission date.
  const auto opcao = [this](const char* campo) {
    const QVariant v = nDMSQLDataSet().PegarValorCampo("OPCAOSISTEMA", campo, {});
    return v.isNull() ? 1 : v.toInt();
  };
  const int vencIrrf = opcao("VENCIMENTOIRRF");
  const int vencPcc = opcao("VENCIMENTOPISCOFINSCSLL");
  FContadorDetalhe = imp::PrimeiroIdDetalhe(nDMConexao());

  // Due dates first: their span bounds the windows in which stored invoices
  // can add to a withholding, and one query names the clients that have any.
  QHash<qint64, QDate> vencimentos;  // by invoice number: the series is the run's
  QDate de = FDataEmissao, ate = FDataEmissao;
  for (notas.first(); !notas.eof(); notas.next()) {
    const int cliente = static_cast<int>(notas["CODIGOCLIENTE"].asInteger());
    contratos.FindKey({cliente});
    imp::ContratoVencimento contrato{static_cast<int>(contratos["DIAVCTO"].asInteger()),
                                     static_cast<int>(contratos["VENCIMENTOFIXOVAR"].asInteger()),
                                     static_cast<int>(contratos["VCTOSABDOMFER"].asInteger())};
    const std::optional<QDate> calculado =
        imp::CalcularVencimento(contrato, FDataBase, FDataVcto, FDesconsidDataVcto != 0);
    if (!calculado) {
      notas.emptyDataSet();
      AdicionarMensagem(TnTipoMensagem::ntMsgErro, Vdconsts::text("ZuliSServicoContratoDiaVctoNF"), true);
    }
    // Without a date of its own the single due date is the emission date (a
    // cash sale, or a run for a report): due when issued, not moved.
    const QDate vencimento = FDesconsidDataVcto != 0 && !FDataVctoInformada
                                 ? FDataEmissao
                                 : imp::VencimentoFinal(contrato, *calculado, feriados);
    vencimentos.insert(notas["NUMERONS"].asInteger(), vencimento);
    de = std::min(de, vencimento);
    ate = std::max(ate, vencimento);
  }
  const bool filtrar = TabelaExiste(nDMConexao(), QStringLiteral("CONTARECEBER"));
  const QSet<int> clientesComNotas =
      filtrar ? imp::ClientesComNotasGravadas(nDMConexao(), FCodigoEscrit, de, ate) : QSet<int>{};
  for (notas.first(); !notas.eof(); notas.next()) {
    progresso.IncProgressoParcial();
    const int cliente = static_cast<int>(notas["CODIGOCLIENTE"].asInteger());
    clientes.FindKey({cliente});
    const QDate vencimento = vencimentos.value(notas["NUMERONS"].asInteger());
    const bool dataUnica = FDesconsidDataVcto != 0;

    imp::ContextoAcumulacao ctx{nDMConexao(),    FCodigoEscrit,    FDataEmissao,
                                FSistemaNFSe,    cdsServicoNota,   cdsBaseIRRF,
                                cdsBasePCC,      cdsBaseIRRFInf,   cdsBasePCCInf,
                                cdsMatrizFilial, FContadorDetalhe, filtrar ? &clientesComNotas : nullptr};
    imp::AcumularBasesIrrf(ctx, vencIrrf, (vencIrrf == 1 || FFormaPgto == 1) ? FDataEmissao : vencimento);
    imp::AcumularBasesPisCofinsCsll(ctx, vencPcc, vencimento);

    if (vencimento < FDataEmissao)
      AdicionarMensagem(TnTipoMensagem::ntMsgErro,
                        dataUnica ? imp::MsgDataVctoMenorEmissao(FDataVcto, vencimento, FDataEmissao, cliente)
                                  : imp::MsgVencimentoMenorEmissao(cliente),
                        true);

    imp::DatasetsImpostos ds{notas, cdsTmpExcecaoIRRF, cdsTmpExcecaoINSS, cdsTmpExcecaoISS, cdsBaseIRRF, cdsBasePCC};
    imp::GravarImpostosNota(ds, conf, ClienteEEscritorioEmSC137(), vencimento);
  }
}
