#pragma once
// The working set of a fiscal integration run: the entry rows the builders
// prepare per fiscal table, written in one transaction by the frame.
#include <QDate>
#include <QSqlRecord>
#include <QString>
#include <QVariant>
#include <cstring>
#include <functional>
#include <memory>
#include <initializer_list>
#include <map>
#include <vector>

namespace zuli::fiscal {

// One row of an entry table: its columns in the order they were set. The
// names are the builders' literals, kept by pointer: a year's rows are
// built and written without one name copied.
class LinhaFiscal {
 public:
  struct Coluna {
    const char* nome;
    QVariant valor;
  };
  LinhaFiscal() = default;
  LinhaFiscal(std::initializer_list<Coluna> colunas) : FColunas(colunas) {}
  // The column's value, added (null) when the row has none.
  QVariant& operator[](const char* nome) {
    if (QVariant* v = Achar(nome)) return *v;
    FColunas.push_back({nome, QVariant()});
    return FColunas.back().valor;
  }
  QVariant value(const char* nome) const {
    const QVariant* v = const_cast<LinhaFiscal*>(this)->Achar(nome);
    return v ? *v : QVariant();
  }
  const std::vector<Coluna>& colunas() const { return FColunas; }

 private:
  QVariant* Achar(const char* nome) {
    for (Coluna& c : FColunas)
      if (c.nome == nome || std::strcmp(c.nome, nome) == 0) return &c.valor;
    return nullptr;
  }
  std::vector<Coluna> FColunas;
};

// The tables in the order they are written; heads before their details.
inline constexpr const char* TabelasLancamento[] = {
    "LCTOFISSAI",       "LCTOFISSAIVALORISS",       "LCTOFISSAICFOP",
    "LCTOFISSAIRETIDO", "LCTOFISSAIPRODUTO",        "LCTOFISSAIPISCOFINS",
    "LCTOFISENT",       "LCTOFISENTVALORISS",       "LCTOFISENTCFOP",
    "LCTOFISENTRETIDO", "LCTOFISENTRETIDOVALORISS", "LCTOFISENTPRODUTO"};

struct ConjuntoFiscal {
  // Rows per table. A head's key column holds a provisional number its
  // details repeat: the real key is drawn as the rows are written.
  std::map<QString, std::vector<LinhaFiscal>> linhas;
  // Whether a builder opened the table (the counts are reported only for those).
  std::map<QString, bool> aberta;
  // Finance records and the fiscal person linked to each in the run.
  std::vector<std::pair<int, int>> pessoasFinanceiro;  // (CODIGOPESSOA, CODIGOPESSOAFIN)
  // Inbound entries (company, origin key) an earlier run wrote for invoices
  // cancelled since: removed with the run.
  std::vector<std::pair<int, QString>> entradasRemovidas;

  void Abrir(const QString& tabela) { aberta[tabela] = true; }
  void Add(const QString& tabela, LinhaFiscal linha) {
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

// The entries of a run, written as each slice of invoices closes, in one
// transaction of a connection of their own.
class GravacaoFiscal {
 public:
  virtual ~GravacaoFiscal() = default;
  // Removes the entries an earlier run wrote for the set's origins, draws the
  // heads' keys, writes every row and empties the set's rows.
  virtual void Gravar(ConjuntoFiscal& c) = 0;
  virtual void Confirmar() = 0;
  virtual void Desfazer() = 0;
  virtual int Saidas() const = 0;
  virtual int Entradas() const = 0;
};
// A row the database refuses is told to `registrarErro` and undoes the run.
std::unique_ptr<GravacaoFiscal> NovaGravacaoFiscal(std::function<void(const QString&)> registrarErro);
// The company's rates, by its profit option in force on the date.
AliquotasPisCofins AliquotasDaEmpresa(int empresa, const QDate& data);

// The office's natures and fiscal accounting tables, as the preparation
// read them, and what the entries take of them.
struct NaturezasEscritorio {
  struct TabCtb {
    int empresa, estab;
    qint64 cfop;
    qint64 tabela;
  };
  qint64 aVista = 0, aPrazo = 0;  // the run's natures
  // An office of Florianópolis or São Bento do Sul: its outbound natures go by the client's town.
  bool floripa = false, saoBento = false;
  std::vector<TabCtb> tabelas;  // (company, establishment, nature) -> fiscal accounting table

  qint64 Natureza(int vistaPrazo, int movimento, const QSqlRecord& nota) const;
  // Raises when the nature has no table.
  qint64 TabCtbFis(int empresa, int estab, qint64 cfop) const;
};

}  // namespace zuli::fiscal
