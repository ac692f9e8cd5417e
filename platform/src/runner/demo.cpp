#include <platform/demo.h>

#include <platform/db.h>
#include <platform/error.h>
#include <platform/register.h>
#include <platform/registry.h>

#include <algorithm>
#include <vector>

namespace platform {

namespace {

struct Registro {
  int ordem;
  QString nome;
  DemoRegistry::Passo passo;
};

std::vector<Registro>& passos() {
  static std::vector<Registro> p;
  return p;
}

}  // namespace

void DemoRegistry::add(int ordem, const QString& nome, Passo passo) {
  auto& p = passos();
  if (std::any_of(p.begin(), p.end(), [&](const Registro& r) { return r.nome == nome; }))
    throw Error(QStringLiteral("Passo de demonstração repetido: %1.").arg(nome));
  // stable: equal orders keep the order of addition
  auto pos = std::upper_bound(p.begin(), p.end(), ordem, [](int o, const Registro& r) { return o < r.ordem; });
  p.insert(pos, Registro{ordem, nome, std::move(passo)});
}

void DemoRegistry::remove(const QString& nome) {
  auto& p = passos();
  p.erase(std::remove_if(p.begin(), p.end(), [&](const Registro& r) { return r.nome == nome; }), p.end());
}

QStringList DemoRegistry::nomes() {
  QStringList n;
  for (const Registro& r : passos()) n << r.nome;
  return n;
}

QList<DemoRegistry::Resultado> DemoRegistry::executar() {
  QList<Resultado> feitos;
  const std::vector<Registro> copia = passos();  // a step may load what adds further steps
  for (const Registro& r : copia) {
    TransactionGuard guarda(nDMConexao());
    const int n = r.passo();
    guarda.commit();
    feitos.push_back({r.nome, n});
  }
  return feitos;
}

DemoStep::DemoStep(int ordem, const QString& nome, DemoRegistry::Passo passo) : FNome(nome) {
  DemoRegistry::add(ordem, nome, std::move(passo));
}

DemoStep::~DemoStep() { DemoRegistry::remove(FNome); }

bool GravarDemo(const QString& classe, const QList<QPair<QString, QVariant>>& valores, const QStringList& busca) {
  DMPtr<TnDMClientDataSet> dm = CriarDMNovoAs<TnDMClientDataSet>(classe);
  const QStringList colunas = busca.isEmpty() ? dm->CamposChave() : busca;
  QList<QPair<QString, QVariant>> procura;
  for (const QString& c : colunas) {
    auto it = std::find_if(valores.begin(), valores.end(),
                           [&](const auto& p) { return p.first.compare(c, Qt::CaseInsensitive) == 0; });
    if (it == valores.end()) throw Error(QStringLiteral("Demonstração de %1 sem o valor de %2.").arg(classe, c));
    procura << *it;
  }
  dm->SetAutoInsert(false);
  dm->AbrirPorValores(procura);
  if (!dm->nClientDataSet.isEmpty()) return false;
  dm->nClientDataSet.append();
  for (const auto& [coluna, valor] : valores) dm->nClientDataSet[coluna].setValue(valor);
  try {
    dm->nClientDataSet.post();
  } catch (const EnField& e) {
    dm->nClientDataSet.cancel();
    throw Error(QStringLiteral("%1: %2").arg(classe, e.mensagem()));
  }
  if (dm->ApplyUpdates(0) > 0) {
    const auto pendentes = dm->nClientDataSet.delta();
    throw Error(QStringLiteral("%1: %2").arg(classe, pendentes.empty() ? QString() : pendentes.front().error()));
  }
  return true;
}

}  // namespace platform
