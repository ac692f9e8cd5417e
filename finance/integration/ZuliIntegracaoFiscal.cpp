// The writing of the finance-to-fiscal integration: after the builders fill
// the working set, one transaction removes the entries an earlier run wrote
// for the same origins, draws the entry keys, writes every row and commits;
// any row the database refuses undoes the whole run and is listed.
#include "ZuliIntegracaoFiscal.h"

#include <platform/db.h>
#include <platform/db_massa.h>
#include <platform/error.h>
#include <platform/messages.h>
#include <platform/text.h>

#include <QRegularExpression>
#include <QSqlQuery>
#include <set>

using namespace platform;

namespace zuli::fiscal {

AliquotasPisCofins CalcularAliquotasPisCofins(bool lucroReal, int regime, bool lucroPresumido) {
  AliquotasPisCofins a;
  if (lucroReal) {
    if (regime == 1) a = {QStringLiteral("1.65"), QStringLiteral("7.6")};
    if (regime == 3) a = {QStringLiteral("0.65"), QStringLiteral("3.0")};
  }
  if (lucroPresumido) a = {QStringLiteral("0.65"), QStringLiteral("3.0")};
  return a;
}

}  // namespace zuli::fiscal

namespace {

// A head table, its key column and the detail tables that repeat the key.
struct Familia {
  const char* cabeca;
  const char* chave;
  std::vector<const char*> detalhes;
};
const Familia kFamilias[] = {
    {"LCTOFISSAI",
     "CHAVELCTOFISSAI",
     {"LCTOFISSAIVALORISS", "LCTOFISSAICFOP", "LCTOFISSAIRETIDO", "LCTOFISSAIPRODUTO", "LCTOFISSAIPISCOFINS"}},
    {"LCTOFISENT",
     "CHAVELCTOFISENT",
     {"LCTOFISENTVALORISS", "LCTOFISENTCFOP", "LCTOFISENTPRODUTO", "LCTOFISENTRETIDO"}},
    {"LCTOFISENTRETIDO", "CHAVELCTOFISENTRETIDO", {"LCTOFISENTRETIDOVALORISS"}},
};

bool EhIdentificador(const QString& nome) {
  static const QRegularExpression re(QStringLiteral("^[A-Za-z][A-Za-z0-9_]*$"));
  return re.match(nome).hasMatch();
}

}  // namespace

qint64 zuli::fiscal::NaturezasEscritorio::Natureza(int vistaPrazo, int movimento, const QSqlRecord& nota) const {
  const bool vista = vistaPrazo == 1;
  if (movimento == 2 && (floripa || saoBento)) {
    const QString uf = nota.value(QStringLiteral("SIGLAESTADOCLIENTE")).toString().trimmed();
    const int municipio = nota.value(QStringLiteral("CODIGOMUNICCLIENTE")).toInt();
    const int proprio = floripa ? 88 : 237;
    if (uf == QLatin1String("SC"))
      return municipio == proprio ? (vista ? 9201001 : 9201002) : (vista ? 9202001 : 9202002);
    return vista ? 9203001 : 9203002;
  }
  return vista ? aVista : aPrazo;
}

qint64 zuli::fiscal::NaturezasEscritorio::TabCtbFis(int empresa, int estab, qint64 cfop) const {
  for (const TabCtb& t : tabelas)
    if (t.empresa == empresa && t.estab == estab && t.cfop == cfop) return t.tabela;
  throw Error(Vdconsts::text("ZuliSFiscalNaturezaNaoExiste", empresa, estab, QString::number(cfop)));
}

zuli::fiscal::AliquotasPisCofins zuli::fiscal::AliquotasDaEmpresa(int empresa, const QDate& data) {
  // The company's option in force on the date.
  QSqlQuery q = nDMConexao().ExecuteQuery(
      QStringLiteral("select first 1 LUCROREAL, REGIMEAPURACAO, LUCROPRESUMIDO from OPCAOLUCRO where CODIGOEMPRESA = ?"
                     " and DATAOPCAO <= ? order by DATAOPCAO desc"),
      {empresa, data});
  if (!q.next()) return {};
  return zuli::fiscal::CalcularAliquotasPisCofins(q.value(0).toString().trimmed() == QLatin1String("1"),
                                                  q.value(1).toInt(),
                                                  q.value(2).toString().trimmed() == QLatin1String("1"));
}

namespace zuli::fiscal {

namespace {

// Memory holds one slice, nothing stands before the whole run commits, and
// the persons and products the builders make on the program's connection
// are written at once as before.
class GravacaoNaConexao final : public GravacaoFiscal {
 public:
  explicit GravacaoNaConexao(std::function<void(const QString&)> registrarErro)
      : FRegistrarErro(std::move(registrarErro)), FCon(nSQLConnectionNew(nDMConexao().settings())) {
    FCon->setCodigoUsuario(nDMConexao().codigoUsuario());
    FCon->StartTransaction();
  }
  ~GravacaoNaConexao() override {
    try {
      if (FCon->InTransaction()) Desfazer();
    } catch (const std::exception&) {
      // The run already ends on its own error; closing the connection undoes the rest.
    }
  }
  GravacaoNaConexao(const GravacaoNaConexao&) = delete;
  GravacaoNaConexao& operator=(const GravacaoNaConexao&) = delete;

  // Removes the entries an earlier run wrote for the set's origins, draws the
  // heads' keys, writes every row and empties the set's rows.
  void Gravar(ConjuntoFiscal& c) override {
    Remover(c);
    DarChaves(c);
    for (const char* tabela : TabelasLancamento) {
      auto it = c.linhas.find(QLatin1String(tabela));
      if (it == c.linhas.end()) continue;
      for (const LinhaFiscal& r : it->second) Inserir(tabela, r);
    }
    FSaidas += c.Quantos(QStringLiteral("LCTOFISSAI"));
    FEntradas += c.Quantos(QStringLiteral("LCTOFISENT"));
    for (auto& [tabela, rows] : c.linhas) rows = {};
    c.entradasRemovidas.clear();
  }
  void Confirmar() override {
    FComandos.clear();
    FRemocoes.clear();
    FCon->Commit();
  }
  void Desfazer() override {
    FComandos.clear();
    FRemocoes.clear();
    FCon->RollBack();
    // Keys no row kept go back to be drawn again.
    for (size_t i = 0; i < std::size(kFamilias); ++i)
      for (auto& [empresa, codigos] : FChaves[i]) codigos.Devolver(*FCon, NomeChave(i, empresa));
  }
  int Saidas() const override { return FSaidas; }
  int Entradas() const override { return FEntradas; }

 private:
  struct Preparado {
    std::vector<const char*> colunas;
    std::unique_ptr<TnComandoEmMassa> comando;
  };

  static QString NomeChave(size_t familia, qint64 empresa) {
    const Familia& f = kFamilias[familia];
    return NomeDaChave(QLatin1String(f.cabeca), QLatin1String(f.chave), QStringLiteral("CODIGOEMPRESA = ?"), {empresa});
  }

  TnComandoEmMassa& Remocao(int qual) {
    static const char* const sql[] = {
        "delete from LCTOFISENT where CODIGOEMPRESA = ? and CHAVEORIGEM = ?",
        "delete from LCTOFISENTRETIDO where CODIGOEMPRESA = ? and CHAVEORIGEM = ?",
        "delete from LCTOFISSAIRETIDOPAGAMENTO where CODIGOEMPRESA = ? and CHAVELCTOFISSAI in (select CHAVELCTOFISSAI"
        " from LCTOFISSAI where CODIGOEMPRESA = ? and CHAVEORIGEM = ?)",
        "delete from LCTOFISSAI where CODIGOEMPRESA = ? and CHAVEORIGEM = ?"};
    auto& c = FRemocoes[qual];
    if (!c) c = std::make_unique<TnComandoEmMassa>(*FCon, QLatin1String(sql[qual]));
    return *c;
  }
  void Apagar(int qual, const QVariant& empresa, const QString& origem) {
    TnComandoEmMassa& c = Remocao(qual);
    int i = 0;
    c.set(i++, empresa);
    if (qual == 2) c.set(i++, empresa);
    c.set(i, origem);
    c.executar();
  }

  // Earlier entries of the set's origins, each origin once a run: an origin
  // two invoices share (a new series for all) keeps both of this run's rows.
  void Remover(const ConjuntoFiscal& c) {
    std::vector<std::pair<qint64, QString>> entradas;
    for (const auto& [empresa, origem] : c.entradasRemovidas) entradas.emplace_back(empresa, origem);
    const auto cabecas = [&c](const char* tabela) {
      std::vector<std::pair<qint64, QString>> v;
      if (const auto it = c.linhas.find(QLatin1String(tabela)); it != c.linhas.end())
        for (const LinhaFiscal& r : it->second)
          v.emplace_back(r.value("CODIGOEMPRESA").toLongLong(), r.value("CHAVEORIGEM").toString());
      return v;
    };
    for (auto& e : cabecas("LCTOFISENT")) entradas.push_back(std::move(e));
    // An inbound entry goes with the withheld entry of its origin, which the new set may no longer have.
    for (const auto& o : entradas)
      if (FRemovidasEnt.insert(o).second) {
        Apagar(0, o.first, o.second);
        Apagar(1, o.first, o.second);
      }
    for (const auto& o : cabecas("LCTOFISSAI"))
      if (FRemovidasSai.insert(o).second) {
        Apagar(2, o.first, o.second);
        Apagar(3, o.first, o.second);
      }
  }

  // Each family's keys per company, drawn so that no other program takes
  // them; the details follow their head's provisional number.
  void DarChaves(ConjuntoFiscal& c) {
    for (size_t i = 0; i < std::size(kFamilias); ++i) {
      const Familia& f = kFamilias[i];
      std::map<std::pair<qint64, qint64>, qint64> novas;  // (company, provisional) -> key
      for (LinhaFiscal& r : c.linhas[QLatin1String(f.cabeca)]) {
        const qint64 empresa = r.value("CODIGOEMPRESA").toLongLong();
        auto [it, nova] = FChaves[i].try_emplace(empresa, 4096);
        const qint64 chave = it->second.Proximo(*FCon, NomeChave(i, empresa), [this, &f, empresa] {
          const auto l =
              FCon->PrimeiraLinha(QStringLiteral("select coalesce(max(%1), 0) from %2 where CODIGOEMPRESA = ?")
                                      .arg(QLatin1String(f.chave), QLatin1String(f.cabeca)),
                                  {empresa});
          return l ? l->value(0).toLongLong() : qint64(0);
        });
        novas[{empresa, r.value(f.chave).toLongLong()}] = chave;
        r[f.chave] = chave;
      }
      for (const char* d : f.detalhes)
        for (LinhaFiscal& r : c.linhas[QLatin1String(d)]) {
          const auto it = novas.find({r.value("CODIGOEMPRESA").toLongLong(), r.value(f.chave).toLongLong()});
          if (it != novas.end()) r[f.chave] = it->second;
        }
    }
  }

  // The table's statement for the row's columns, prepared once per set of columns.
  TnComandoEmMassa& Comando(const char* tabela, const LinhaFiscal& r) {
    const auto& colunas = r.colunas();
    auto& lista = FComandos[tabela];
    for (Preparado& p : lista)
      if (std::equal(
              p.colunas.begin(), p.colunas.end(), colunas.begin(), colunas.end(),
              [](const char* a, const LinhaFiscal::Coluna& b) { return a == b.nome || !std::strcmp(a, b.nome); }))
        return *p.comando;
    QStringList nomes, marcas;
    Preparado p;
    for (const LinhaFiscal::Coluna& c : colunas) {
      const QString nome = QString::fromLatin1(c.nome);
      if (!EhIdentificador(nome)) throw Error(QStringLiteral("Coluna inválida: ") + nome);
      nomes << nome;
      marcas << QStringLiteral("?");
      p.colunas.push_back(c.nome);
    }
    p.comando =
        std::make_unique<TnComandoEmMassa>(*FCon, QStringLiteral("insert into %1 (%2) values (%3)")
                                                      .arg(QLatin1String(tabela), nomes.join(u','), marcas.join(u',')));
    lista.push_back(std::move(p));
    return *lista.back().comando;
  }

  void Inserir(const char* tabela, const LinhaFiscal& r) {
    TnComandoEmMassa& c = Comando(tabela, r);
    int i = 0;
    for (const LinhaFiscal::Coluna& col : r.colunas()) c.set(i++, col.valor);
    try {
      c.executar();
    } catch (const EFalhaBanco&) {
      throw;
    } catch (const EBancoDados& e) {
      // The row's fault: listed, and the run undone at its end.
      FRegistrarErro(QStringLiteral("CodigoEmpresa:") + r.value("CODIGOEMPRESA").toString() + QStringLiteral("  ") +
                     e.mensagem());
    }
  }

  std::function<void(const QString&)> FRegistrarErro;
  std::unique_ptr<TnDMConexao> FCon;
  std::map<const char*, std::vector<Preparado>> FComandos;
  std::map<int, std::unique_ptr<TnComandoEmMassa>> FRemocoes;
  std::map<qint64, CodigosReservados> FChaves[std::size(kFamilias)];
  std::set<std::pair<qint64, QString>> FRemovidasEnt, FRemovidasSai;
  int FSaidas = 0, FEntradas = 0;
};

}  // namespace

std::unique_ptr<GravacaoFiscal> NovaGravacaoFiscal(std::function<void(const QString&)> registrarErro) {
  return std::make_unique<GravacaoNaConexao>(std::move(registrarErro));
}

}  // namespace zuli::fiscal
