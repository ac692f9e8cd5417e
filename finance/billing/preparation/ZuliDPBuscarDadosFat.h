#pragma once
// Turns the organisational-control module's usage counts of a period into
// one unbilled variable service per client and service of an office: counts
// summed per company, establishment and service, less the client's quantity
// to ignore, priced by the differentiated price or else the service's. A
// company without a client is only listed. A rerun of the same period and
// date replaces its own unbilled rows. Everything in one transaction.
#include <platform/decimal.h>
#include <platform/process.h>

#include <QDate>
#include <memory>
#include <optional>
#include <vector>

namespace zuli::apontamento {

// The class the counts come from, reached by name: another module's.
inline constexpr const char* ClasseCalculo = "THuvaDPCalculoApontamentoModulo";

struct ServicoGerado {
  int escrit = 0, cliente = 0, servico = 0, seq = 0;
  QDate data;
  platform::Decimal quantidade;
  std::optional<platform::Decimal> unitario, total;
  QString razaoSocial, descricao;
};

// Counts of a company without a client: never written, only reported.
struct NaoGerado {
  int escrit = 0, empresa = 0, estab = 0, servico = 0;
  platform::Decimal quantidade;
  std::optional<platform::Decimal> unitario, total;
  QString descricao;
};

struct Resultado {
  int escrit = 0;
  QDate geracao, inicio, fim;
  std::vector<ServicoGerado> gerados;
  std::vector<NaoGerado> naoGerados;
};

// The text a report receives for a result; it designates that one result
// while it lives.
QString Referencia(const std::shared_ptr<const Resultado>& resultado);
std::shared_ptr<const Resultado> DaReferencia(const QString& referencia);

// The period key of the rows a run writes: both dates "ddMMyyyy".
QString ChaveOrigem(const QDate& inicio, const QDate& fim);

}  // namespace zuli::apontamento

class TZuliDPBuscarDadosFat : public platform::TnDMPowerParam {
  Q_OBJECT
 public:
  void DataModuleCreate() override;
  void ConfigurarParametros(platform::TnpqPowerParam& params) override;
  void ValidarDado() override;
  void Executar() override;
  void DepoisExecutareFecharTransacao() override;

  const zuli::apontamento::Resultado& UltimoResultado() const { return *FResultado; }

 private:
  void MostrarRelatorio(bool porNome);

  std::shared_ptr<zuli::apontamento::Resultado> FResultado = std::make_shared<zuli::apontamento::Resultado>();
  // What the check report reads: lives until the end of the next run.
  std::shared_ptr<const zuli::apontamento::Resultado> FRelatorio;
};
