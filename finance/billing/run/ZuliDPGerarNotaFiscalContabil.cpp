// The accounting hand-off of the invoices just written.
#include "ZuliContextoFaturamento.h"
#include "ZuliGerarNotaFiscalUtil.h"

#include <platform/componente.h>
#include <platform/process.h>
#include <platform/progress.h>
#include <platform/db.h>
#include <platform/registry.h>
#include <platform/schema.h>

using namespace platform;

namespace ZuliGerarNotaFiscal {

namespace {

// The office's finance configuration posts its documents to accounting.
bool ContabilizaFinanceiro(int escritorio) {
  if (!TabelaExiste(nDMConexao(), QStringLiteral("KUXCFGFINANCEIRO"))) return false;
  const QVariant v =
      nDMSQLDataSet().PegarValorCampo("KUXCFGFINANCEIRO", "CONTABILIZA", "CODIGOESCRIT = ?", {escritorio});
  return !v.isNull() && v.toString().trimmed() == QLatin1String("1");
}

const QString kClasseContabil = QStringLiteral("TZuliDPGerarContabilizacao");

void Copiar(ContextoFaturamento& ctx, const MessageNode& no, MessageNode* pai) {
  MessageNode* copia = ctx.arvore.add(no.kind, no.text, pai);
  for (const auto& filho : no.children) Copiar(ctx, *filho, copia);
}

}  // namespace

void GerarIntegracaoContabil(ContextoFaturamento& ctx) {
  const int escritorio = ctx.p.codigoEscrit;
  if (!ContabilizaFinanceiro(escritorio)) return;
  if (!FindClassInfo(kClasseContabil)) {
    ctx.Mensagem(
        TnTipoMensagem::ntMsgAviso,
        QStringLiteral("Integração contábil não gerada: o processo %1 não está disponível.").arg(kClasseContabil));
    return;
  }
  TnFraProgresso& progresso = ctx.progresso;
  Dataset& cdsServicoNota = ctx.ds.servicoNota;
  const int notas = cdsServicoNota.recordCount();
  if (notas == 0) return;
  progresso.ConfigurarProgressoTotal(1, QStringLiteral("Gerando integração contábil"));
  progresso.ConfigurarProgressoParcial(1, QStringLiteral("Gerando integração contábil"));
  const QDate inicioMes(ctx.p.dataEmissao.year(), ctx.p.dataEmissao.month(), 1);
  const QDate fimMes = inicioMes.addMonths(1).addDays(-1);

  // The run's invoices in one pass: tables, persons and statements read once.
  QStringList lista;
  lista.reserve(notas);
  for (cdsServicoNota.first(); !cdsServicoNota.eof(); cdsServicoNota.next())
    lista << cdsServicoNota.field("SERIENS").asString().trimmed() + QLatin1Char('|') +
                 cdsServicoNota.field("NUMERONS").asString();
  progresso.IncProgressoTotal();
  progresso.IncProgressoParcial(QStringLiteral("Gerando integração contábil... %1 notas").arg(notas));
  if (!ctx.dmContabil) {
    // Created for this run and ended for good by its clean-up.
    DMPtr<> novo = CriarDMNovo(kClasseContabil);
    novo->setObjectName(QStringLiteral("KuxLctoCtbFaturamento"));
    ctx.dmContabil = novo.release();
  }
  auto* contabil = dynamic_cast<TnDMPowerParam*>(ctx.dmContabil);
  if (!contabil) throw Error(QStringLiteral("Classe %1 não é um processo.").arg(kClasseContabil));
  contabil->Param("pCodigoEscrit").SetAsString(QString::number(escritorio));
  contabil->Param("pSerieNS").SetAsString(QString());
  contabil->Param("pNumeroNS").SetAsString(QString());
  contabil->Param("pNotasNS").SetAsString(lista.join(QLatin1Char(';')));
  contabil->Param("pDataInicial").SetAsDate(inicioMes);
  contabil->Param("pDataFinal").SetAsDate(fimMes);
  contabil->Param("pDestino").SetAsString(QStringLiteral("3"));
  contabil->Param("pGerar").SetAsString(QStringLiteral("0"));
  try {
    contabil->Executar();
  } catch (const Error&) {
    // The run then ends with the accounting's count alone: what it counted
    // goes into the run's tree first.
    for (const auto& no : contabil->GetMsgLista().roots())
      if (no->kind == static_cast<int>(TnTipoMensagem::ntMsgErro)) Copiar(ctx, *no, nullptr);
    throw;
  }

  Dataset* erros = FindComponentDataset(*contabil, QStringLiteral("nCdsErroRateio"));
  if (!erros || erros->isEmpty()) return;
  if (!ctx.noInconsistenciaContabil)
    ctx.noInconsistenciaContabil =
        ctx.Mensagem(TnTipoMensagem::ntMsgAviso, QStringLiteral("Inconsistência Integração Contábil..."));
  qint64 clienteAnterior = 0;
  MessageNode* noCliente = nullptr;
  for (erros->first(); !erros->eof(); erros->next()) {
    const qint64 cliente = erros->field("CodigoCliente").asInteger();
    if (cliente != clienteAnterior || !noCliente)
      noCliente =
          ctx.Mensagem(TnTipoMensagem::ntMsgAviso,
                       QStringLiteral("Cliente %1 - %2").arg(cliente).arg(erros->field("NomeCliente").asString()),
                       ctx.noInconsistenciaContabil);
    ctx.Mensagem(TnTipoMensagem::ntMsgAviso,
                 QStringLiteral("Serviço %1 - %2. ")
                         .arg(erros->field("CodigoServico").asInteger())
                         .arg(erros->field("NomeServico").asString()) +
                     MsgErroRateio(static_cast<int>(erros->field("CodigoErroRateio").asInteger())),
                 noCliente);
    clienteAnterior = cliente;
  }
}

}  // namespace ZuliGerarNotaFiscal
