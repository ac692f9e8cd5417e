#pragma once
// The working set of a fiscal integration run: the entry rows the builders
// prepare per fiscal table, written in one transaction by the frame.
#include <QString>
#include <QVariantMap>
#include <map>
#include <vector>

namespace zuli::fiscal {

// The tables in the order they are written; heads before their details.
inline constexpr const char* TabelasLancamento[] = {
    "LCTOFISSAI",       "LCTOFISSAIVALORISS",       "LCTOFISSAICFOP",
    "LCTOFISSAIRETIDO", "LCTOFISSAIPRODUTO",        "LCTOFISSAIPISCOFINS",
    "LCTOFISENT",       "LCTOFISENTVALORISS",       "LCTOFISENTCFOP",
    "LCTOFISENTRETIDO", "LCTOFISENTRETIDOVALORISS", "LCTOFISENTPRODUTO"};

struct ConjuntoFiscal {
  // Rows per table (column -> value). A head's key column holds a provisional
  // number its details repeat: the real key is drawn inside the transaction.
  std::map<QString, std::vector<QVariantMap>> linhas;
  // Whether a builder opened the table (the counts are reported only for those).
  std::map<QString, bool> aberta;
  // Finance records and the fiscal person created for each.
  std::vector<std::pair<int, int>> pessoasFinanceiro;  // (CODIGOPESSOA, CODIGOPESSOAFIN)
  // Inbound entries (company, origin key) an earlier run wrote for invoices
  // cancelled since: removed with the run.
  std::vector<std::pair<int, QString>> entradasRemovidas;

  void Abrir(const QString& tabela) { aberta[tabela] = true; }
  void Add(const QString& tabela, QVariantMap linha) {
    aberta[tabela] = true;
    linhas[tabela].push_back(std::move(linha));
  }
  bool Aberta(const QString& tabela) const {
    const auto it = aberta.find(tabela);
    return it != aberta.end() && it->second;
  }
  int Quantos(const QString& tabela) const {
    const auto it = linhas.find(tabela);
    return it == linhas.end() ? 0 : static_cast<int>(it->second.size());
  }
  void Limpar() {
    linhas.clear();
    aberta.clear();
    pessoasFinanceiro.clear();
    entradasRemovidas.clear();
  }
};

// PIS and COFINS rates of a company on a date: real profit by its regime
// (1: 1,65/7,6; 2: 0/0; 3: 0,65/3,0), presumed profit 0,65/3,0 over any of them.
struct AliquotasPisCofins {
  QString pis = QStringLiteral("0");
  QString cofins = QStringLiteral("0");
};
AliquotasPisCofins CalcularAliquotasPisCofins(bool lucroReal, int regime, bool lucroPresumido);

}  // namespace zuli::fiscal
