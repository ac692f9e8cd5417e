/*
 * Takes the current invoice of the header dataset through its tax computation. The exception rows
 * matching its key and the earlier accumulated bases are gathered into one NotaImpostos,
 * CalcularImpostosNota works on it, and the results go back into the datasets. The accumulation
 * datasets must already be filled for this invoice, since they are only read here. Each exception
 * list travels with a parallel list of bookmarks, by which a computed line finds its row again.
 * The exception rows are written first and the header last, together with its computed flag.
 */
#include "ZuliCalcularImpostos.h"

#include <algorithm>

#include "ZuliAcumularBases.h"
#include "ZuliConjuntosFaturamento.h"

namespace zuli::impostos {

using platform::Bookmark;
using platform::Dataset;

namespace {

struct Chave {
  qint64 escrit;
  // Held trimmed, because DaNota trims the row's series before comparing; a key with padding would
  // match no row.
  QString serie;
  qint64 numero;
};

bool DaNota(const Dataset& d, const Chave& k) {
  return d.field(QStringLiteral("CODIGOESCRIT")).asInteger() == k.escrit &&
         d.field(QStringLiteral("SERIENS")).asString().trimmed() == k.serie &&
         d.field(QStringLiteral("NUMERONS")).asInteger() == k.numero;
}

// Adds one bookmark to marcas for each line returned, so linhas[i] was read from marcas[i]. The
// walk moves a clone, not the cursor of ds.
QList<LinhaExcecao> LerExcecoes(Dataset& ds, const Chave& k, QList<Bookmark>& marcas) {
  QList<LinhaExcecao> linhas;
  // The presence of this field selects the ISS record for the mapping; without it the rows are
  // read as the common exception record.
  const bool iss = ds.findField(QStringLiteral("NORMALRETIDO")) != nullptr;
  auto c = ds.cloneCursor();
  for (c->first(); !c->eof(); c->next()) {
    if (!DaNota(*c, k)) continue;
    linhas << (iss ? c->Map<faturamento::ExcecaoNotaIss>() : c->Map<faturamento::ExcecaoNota>());
    marcas << c->bookmark();
  }
  return linhas;
}

// Rows read from the dataset carry their bookmark; rows beyond them are new.
void GravarExcecoes(Dataset& ds, const Chave& k, const QList<LinhaExcecao>& linhas, const QList<Bookmark>& marcas,
                    const QList<int>& ordem) {
  auto c = ds.cloneCursor();
  for (int i = 0; i < linhas.size(); ++i) {
    const LinhaExcecao& l = linhas[i];
    const int origem = i < ordem.size() ? ordem[i] : -1;
    if (origem >= 0) {
      c->gotoBookmark(marcas[origem]);
      c->edit();
      c->field(QStringLiteral("VALORIMPOSTO")).setValue(l.valorImposto.toVariant());
      c->post();
      continue;
    }
    // An IRRF group of an earlier rate: its own row, with nothing of this invoice's services.
    faturamento::ExcecaoNota nova;
    nova.codigoEscrit = static_cast<int>(k.escrit);
    nova.serie = k.serie;
    nova.numero = k.numero;
    nova.codigoExcecao = l.codigoExcecao;
    nova.codigoImposto = l.codigoImposto;
    nova.variacaoImposto = l.variacaoImposto;
    nova.aliqImposto = l.aliqImposto;
    nova.valorImposto = l.valorImposto;
    c->Acrescentar(nova);
  }
}

}  // namespace

ResultadoImpostos GravarImpostosNota(DatasetsImpostos& ds, const Configuracao& cfg, bool sc137,
                                     const QDate& vencimento) {
  Dataset& h = ds.servicoNota;
  const Chave k{h.field(QStringLiteral("CODIGOESCRIT")).asInteger(),
                h.field(QStringLiteral("SERIENS")).asString().trimmed(),
                h.field(QStringLiteral("NUMERONS")).asInteger()};
  faturamento::ValoresNota valores = h.Map<faturamento::ValoresNota>();
  NotaImpostos n;
  n.valorBruto = valores.valorBruto;
  n.baseInss = valores.baseInss;
  n.baseIrrf = valores.baseIrrf;
  n.baseIss = valores.baseIss;
  n.baseIssRetido = valores.baseIssRetido;
  n.basePis = valores.basePis;
  n.baseCofins = valores.baseCofins;
  n.baseCsll = valores.baseCsll;
  n.clienteEEscritorioEmSC137 = sc137;
  QList<Bookmark> mInss, mIrrf, mIss;
  n.excecoesInss = LerExcecoes(ds.excecaoInss, k, mInss);
  n.excecoesIrrf = LerExcecoes(ds.excecaoIrrf, k, mIrrf);
  n.excecoesIss = LerExcecoes(ds.excecaoIss, k, mIss);
  // The write-back of IRRF expects the lines read to come out of the computation in stable order
  // of codigoExcecao, with added ones after them. Codes read as 7, 3, 7 give the order 1, 0, 2, so
  // the first computed line goes to the second bookmark. A different sort there would put values
  // on the wrong rows.
  QList<int> ordemIrrf;
  {
    QList<int> idx;
    for (int i = 0; i < n.excecoesIrrf.size(); ++i) idx << i;
    std::stable_sort(idx.begin(), idx.end(),
                     [&](int a, int b) { return n.excecoesIrrf[a].codigoExcecao < n.excecoesIrrf[b].codigoExcecao; });
    ordemIrrf = idx;
  }
  n.baseIrrfAnterior = LerBaseIrrf(ds.baseIrrf);
  n.pccAnterior = SomarBasePcc(ds.basePcc);

  const ResultadoImpostos r = CalcularImpostosNota(n, cfg);

  QList<int> direto;
  for (int i = 0; i < mInss.size(); ++i) direto << i;
  GravarExcecoes(ds.excecaoInss, k, n.excecoesInss, mInss, direto);
  direto.clear();
  for (int i = 0; i < mIss.size(); ++i) direto << i;
  GravarExcecoes(ds.excecaoIss, k, n.excecoesIss, mIss, direto);
  GravarExcecoes(ds.excecaoIrrf, k, n.excecoesIrrf, mIrrf, ordemIrrf);

  valores.valorLiquido = r.valorLiquido;
  valores.valorInss = r.valorInss;
  valores.valorIrrf = r.valorIrrf;
  valores.valorIss = r.valorIss;
  valores.valorIssRetido = r.valorIssRetido;
  valores.valorPis = r.valorPis;
  valores.valorCofins = r.valorCofins;
  valores.valorCsll = r.valorCsll;
  valores.aliqInss = r.aliqInss;
  valores.aliqIrrf = r.aliqIrrf;
  valores.aliqIss = r.aliqIss;
  valores.aliqIssRetido = r.aliqIssRetido;
  valores.aliqPis = r.aliqPis;
  valores.aliqCofins = r.aliqCofins;
  valores.aliqCsll = r.aliqCsll;
  valores.baseIss = r.baseIss;
  valores.baseIssRetido = r.baseIssRetido;
  valores.dataVcto = vencimento;
  valores.calculouImp = 1;
  h.edit();
  h.Preencher(valores);
  h.post();
  return r;
}

}  // namespace zuli::impostos
