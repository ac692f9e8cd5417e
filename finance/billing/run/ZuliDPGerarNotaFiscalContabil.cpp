// The accounting hand-off of the invoices just written.
#include "ZuliDPGerarNotaFiscal.h"
#include "ZuliGerarNotaFiscalUtil.h"

#include <platform/componente.h>
#include <platform/db.h>
#include <platform/registry.h>
#include <platform/schema.h>

using namespace platform;
using namespace ZuliGerarNotaFiscal;

namespace {

// The office's finance configuration posts its documents to accounting.
bool ContabilizaFinanceiro(int escritorio) {
  if (!TabelaExiste(nDMConexao(), QStringLiteral("KUXCFGFINANCEIRO"))) return false;
  const QVariant v =
      nDMSQLDataSet().PegarValorCampo("KUXCFGFINANCEIRO", "CONTABILIZA", "CODIGOESCRIT = ?", {escritorio});
  return !v.isNull() && v.toString().trimmed() == QLatin1String("1");
}

const QString kClasseContabil = QStringLiteral("TZuliDPGerarContabilizacao");

}  // namespace

void TZuliDPGerarNotaFiscal::GerarIntegracaoContabil() {
  if (!ContabilizaFinanceiro(FCodigoEscrit)) return;
  if (!FindClassInfo(kClasseContabil)) {
    MsgTree(TnTipoMensagem::ntMsgAviso,
            QStringLiteral("Integração contábil não gerada: o processo %1 não está disponível.").arg(kClasseContabil));
    return;
  }
  TnFraProgresso& progresso = GetProgresso();
  const int notas = cdsServicoNota.recordCount();
  progresso.ConfigurarProgressoTotal(notas, QStringLiteral("Gerando integração contábil"));
  progresso.ConfigurarProgressoParcial(notas, QStringLiteral("Gerando integração contábil"));
  const QDate inicioMes(FDataEmissao.year(), FDataEmissao.month(), 1);
  const QDate fimMes = inicioMes.addMonths(1).addDays(-1);

  for (cdsServicoNota.first(); !cdsServicoNota.eof(); cdsServicoNota.next()) {
    const QString serie = cdsServicoNota.field("SERIENS").asString();
    const QString numero = cdsServicoNota.field("NUMERONS").asString();
    progresso.IncProgressoTotal();
    progresso.IncProgressoParcial(QStringLiteral("Gerando integração contábil... NF ") + serie + numero);
    if (!FDMContabil) {
      // Created for this run and ended for good by its clean-up.
      DMPtr<> novo = CriarDMNovo(kClasseContabil);
      novo->setObjectName(QStringLiteral("KuxLctoCtbFaturamento"));
      FDMContabil = novo.release();
    }
    auto* contabil = dynamic_cast<TnDMPowerParam*>(FDMContabil);
    if (!contabil) throw Error(QStringLiteral("Classe %1 não é um processo.").arg(kClasseContabil));
    contabil->Param("pCodigoEscrit").SetAsString(QString::number(FCodigoEscrit));
    contabil->Param("pSerieNS").SetAsString(serie);
    contabil->Param("pNumeroNS").SetAsString(numero);
    contabil->Param("pDataInicial").SetAsDate(inicioMes);
    contabil->Param("pDataFinal").SetAsDate(fimMes);
    contabil->Param("pDestino").SetAsString(QStringLiteral("3"));
    contabil->Param("pGerar").SetAsString(QStringLiteral("0"));
    contabil->Executar();

    Dataset* erros = FindComponentDataset(*contabil, QStringLiteral("nCdsErroRateio"));
    if (!erros || erros->isEmpty()) continue;
    if (!FNoInconsistenciaContabil)
      FNoInconsistenciaContabil =
          MsgTree(TnTipoMensagem::ntMsgAviso, QStringLiteral("Inconsistência Integração Contábil..."));
    qint64 clienteAnterior = 0;
    MessageNode* noCliente = nullptr;
    for (erros->first(); !erros->eof(); erros->next()) {
      const qint64 cliente = erros->field("CodigoCliente").asInteger();
      if (cliente != clienteAnterior || !noCliente)
        noCliente = MsgTree(TnTipoMensagem::ntMsgAviso,
                            QStringLiteral("Cliente %1 - %2").arg(cliente).arg(erros->field("NomeCliente").asString()),
                            FNoInconsistenciaContabil);
      MsgTree(TnTipoMensagem::ntMsgAviso,
              QStringLiteral("Serviço %1 - %2. ")
                      .arg(erros->field("CodigoServico").asInteger())
                      .arg(erros->field("NomeServico").asString()) +
                  MsgErroRateio(static_cast<int>(erros->field("CodigoErroRateio").asInteger())),
              noCliente);
      clienteAnterior = cliente;
    }
  }
}
