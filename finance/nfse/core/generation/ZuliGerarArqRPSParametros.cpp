// Parameters of a batch, its messages and the caches' table.
#include <platform/error.h>
#include <platform/messages.h>

#include <QDir>
#include <QFileInfo>

#include "ZuliGerarArqRPSContexto.h"

using namespace platform;

namespace zuli::rps {

namespace {

template <class F>
QList<CacheColuna> Tabela(F preencher) {
  QList<CacheColuna> t;
  preencher(t);
  return t;
}

#define ZULI_RPS_LINHA(ix, coluna) t.append({#ix, coluna, &ContextoRps::ix});

}  // namespace

const QList<CacheColuna>& CachesRps() {
  static const QList<CacheColuna> t = Tabela([](QList<CacheColuna>& t) { ZULI_RPS_CACHES_RPS(ZULI_RPS_LINHA) });
  return t;
}
const QList<CacheColuna>& CachesComplemento() {
  static const QList<CacheColuna> t = Tabela([](QList<CacheColuna>& t) { ZULI_RPS_CACHES_COMPLEMENTO(ZULI_RPS_LINHA) });
  return t;
}
const QList<CacheColuna>& CachesItens() {
  static const QList<CacheColuna> t = Tabela([](QList<CacheColuna>& t) { ZULI_RPS_CACHES_ITENS(ZULI_RPS_LINHA) });
  return t;
}
const QList<CacheColuna>& CachesVencimentos() {
  static const QList<CacheColuna> t = Tabela([](QList<CacheColuna>& t) { ZULI_RPS_CACHES_VENCIMENTOS(ZULI_RPS_LINHA) });
  return t;
}
#undef ZULI_RPS_LINHA

const Field& Campo(const Dataset* dados, int indice, const char* cache) {
  if (!dados || !dados->active() || indice < 0 || indice >= dados->fieldCount())
    throw Error(Vdconsts::text("ZuliSRpsColunaNaoCarregada", QString::fromLatin1(cache)));
  return dados->field(indice);
}

void PreencherCaches(ContextoRps& ctx, const QList<CacheColuna>& caches, const Dataset& dados) {
  for (const CacheColuna& c : caches) {
    const Field* f = dados.findField(QString::fromLatin1(c.coluna));
    ctx.*(c.indice) = f ? f->index() : -1;
  }
}

void ValidarCarregarParametros(ContextoRps& ctx, const TnpqPowerParam& params) {
  const auto inteiro = [&params](const char* alias) {
    const TnpqParamItem& item = params.Param(QString::fromLatin1(alias));
    return item.isEmpty() ? qint64(0) : item.GetAsInteger();
  };
  const QString pasta = params.Param("pPath").GetAsString().trimmed();
  // A generator must not go on with the fields of an earlier batch.
  if (pasta.isEmpty() || !QFileInfo(pasta).isDir())
    throw EnParam(QStringLiteral("pPath"), Vdconsts::text("ZuliSRpsPastaDestinoNaoExiste"));
  const qint64 inicio = inteiro("pNumNotaInicio");
  const qint64 fim = inteiro("pNumNotaFinal");
  if (inicio > fim) throw EnParam(QStringLiteral("pNumNotaFinal"), Vdconsts::text("ZuliSRpsFaixaInvalida"));

  ctx.FParCodigoEscrit = static_cast<int>(inteiro("pCodigoEscrit"));
  ctx.FParSerieNF = params.Param("pSerieNF").GetAsString();
  ctx.FParNumNotaInicio = inicio;
  ctx.FParNumNotaFinal = fim;
  ctx.FParLote = inteiro("pLote");
  ctx.FParPath = ArrumarBarraPathArquivo(pasta);
  ctx.FParObservacao = params.Param("pObservacao").GetAsString();
  ctx.FParCancelamento = static_cast<int>(inteiro("pCancelamento"));
}

bool EhAmbienteHomologacao(const ContextoRps& ctx) {
  const std::optional<TCfgNfse> cfg = TnUtilNFSE::PegarCfgNfsePorEscrit(ctx.FParCodigoEscrit);
  return cfg && cfg->tipoAmbiente.trimmed() == QLatin1String("2");
}

void RelatarProblemaGeracaoRPS(ContextoRps& ctx, const QString& mensagem, bool marcarComoErro) {
  const Dataset* rps = ctx.curCFGESCRITORIO.get();
  const QString serie = Campo(rps, ctx.ixSERIENS, "ixSERIENS").asString().trimmed();
  const qint64 numero = Campo(rps, ctx.ixNUMERONS, "ixNUMERONS").asInteger();
  // Joined, not formatted: the message may hold a "%" of its own.
  const QString linha =
      QStringLiteral("RPS \"") + serie + u' ' + QString::number(numero) + QStringLiteral("\": ") + mensagem;
  if (ctx.FMsgTree) ctx.FMsgTree->add(TnTipoMensagem::ntMsgAviso, linha);
  if (marcarComoErro) ctx.FOcorreramErros = true;
}

void MostrarMensagemNaTree(ContextoRps& ctx, const QString& mensagem, TnTipoMensagem tipo,
                           const TnStringArray* secundarias) {
  if (!ctx.FMsgTree) return;
  MessageNode* no = ctx.FMsgTree->add(tipo, mensagem);
  if (!secundarias) return;
  for (const QString& s : *secundarias) ctx.FMsgTree->add(TnTipoMensagem::ntMsgInformacao, s, no);
}

void MostrarNomeArquivoRetornoNaTree(ContextoRps& ctx, const QString& nomeArquivo) {
  if (ctx.FMsgTree)
    ctx.FMsgTree->add(TnTipoMensagem::ntMsgInformacao, Vdconsts::text("ZuliSRpsConsulteArquivoRetorno", nomeArquivo));
}

void CriarComNfse() { throw Error(Vdconsts::text("ZuliSRpsComNaoDisponivel")); }

}  // namespace zuli::rps
