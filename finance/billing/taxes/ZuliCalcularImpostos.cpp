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
  QString serie;
  qint64 numero;
};

bool DaNota(const Dataset& d, const Chave& k) {
  return d.field(QStringLiteral("CODIGOESCRIT")).asInteger() == k.escrit &&
         d.field(QStringLiteral("SERIENS")).asString().trimmed() == k.serie &&
         d.field(QStringLiteral("NUMERONS")).asInteger() == k.numero;
}

QList<LinhaExcecao> LerExcecoes(Dataset& ds, const Chave& k, QList<Bookmark>& marcas) {
  QList<LinhaExcecao> linhas;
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
  NotaImpostos n;
  auto dec = [&](const char* c) { return h.field(QString::fromLatin1(c)).asDecimal(); };
  n.valorBruto = dec("VALORBRUTO");
  n.baseInss = dec("BASEINSS");
  n.baseIrrf = dec("BASEIRRF");
  n.baseIss = dec("BASEISS");
  n.baseIssRetido = dec("BASEISSRETIDO");
  n.basePis = dec("BASEPIS");
  n.baseCofins = dec("BASECOFINS");
  n.baseCsll = dec("BASECSLL");
  n.clienteEEscritorioEmSC137 = sc137;
  QList<Bookmark> mInss, mIrrf, mIss;
  n.excecoesInss = LerExcecoes(ds.excecaoInss, k, mInss);
  n.excecoesIrrf = LerExcecoes(ds.excecaoIrrf, k, mIrrf);
  n.excecoesIss = LerExcecoes(ds.excecaoIss, k, mIss);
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

  h.edit();
  auto set = [&](const char* c, const Decimal& v) { h.field(QString::fromLatin1(c)).setValue(v.toVariant()); };
  set("VALORLIQUIDO", r.valorLiquido);
  set("VALORINSS", r.valorInss);
  set("VALORIRRF", r.valorIrrf);
  set("VALORISS", r.valorIss);
  set("VALORISSRETIDO", r.valorIssRetido);
  set("VALORPIS", r.valorPis);
  set("VALORCOFINS", r.valorCofins);
  set("VALORCSLL", r.valorCsll);
  set("ALIQINSS", r.aliqInss);
  set("ALIQIRRF", r.aliqIrrf);
  set("ALIQISS", r.aliqIss);
  set("ALIQISSRETIDO", r.aliqIssRetido);
  set("ALIQPIS", r.aliqPis);
  set("ALIQCOFINS", r.aliqCofins);
  set("ALIQCSLL", r.aliqCsll);
  set("BASEISS", r.baseIss);
  set("BASEISSRETIDO", r.baseIssRetido);
  h.field(QStringLiteral("DATAVCTO")).setValue(vencimento);
  h.field(QStringLiteral("CALCULOUIMP")).setValue(1);
  h.post();
  return r;
}

}  // namespace zuli::impostos
