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
  const QString ordem = notas.indexFieldNames();
  struct Volta {
    Dataset& d;
    QString o;
    ~Volta() { d.setIndexFieldNames(o); }
  } volta{notas, ordem};
  notas.setIndexFieldNames(QStringLiteral("CODIGOCLIENTE"));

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

  for (notas.first(); !notas.eof(); notas.next()) {
    progresso.IncProgressoParcial();
    const int cliente = static_cast<int>(notas["CODIGOCLIENTE"].asInteger());
    clientes.FindKey({cliente});
    contratos.FindKey({cliente});
    imp::ContratoVencimento contrato{static_cast<int>(contratos["DIAVCTO"].asInteger()),
                                     static_cast<int>(contratos["VENCIMENTOFIXOVAR"].asInteger()),
                                     static_cast<int>(contratos["VCTOSABDOMFER"].asInteger())};
    const std::optional<QDate> calculado = imp::CalcularVencimento(contrato, FDataBase, FDataVcto, FDesconsidDataVcto != 0);
    if (!calculado) {
      notas.emptyDataSet();
      AdicionarMensagem(TnTipoMensagem::ntMsgErro, Vdconsts::text("ZuliSServicoContratoDiaVctoNF"), true);
    }
    // Without a date of its own the single due date is the emission date (a
    // cash sale, or a run for a report): due when issued, not moved.
    const bool dataUnica = FDesconsidDataVcto != 0;
    const QDate vencimento = dataUnica && !FDataVctoInformada
                                 ? FDataEmissao
                                 : imp::VencimentoFinal(contrato, *calculado, feriados);

    imp::ContextoAcumulacao ctx{nDMConexao(),   FCodigoEscrit,  FDataEmissao,    FSistemaNFSe,
                                cdsServicoNota, cdsBaseIRRF,    cdsBasePCC,      cdsBaseIRRFInf,
                                cdsBasePCCInf,  cdsMatrizFilial, FContadorDetalhe};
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
