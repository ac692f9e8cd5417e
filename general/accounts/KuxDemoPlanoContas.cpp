#include "KuxDemoPlanoContas.h"

#include <platform/demo.h>
#include <platform/schema.h>

#include <QStringList>

using namespace platform;

namespace {

struct ContaDemo {
  int codigo;
  int tipo;
  const char* classif;
  const char* descricao;
  int natureza;
  int modalidade;
};

// Groups 1 asset, 2 liability, 3 revenue, 4 expenses.
const ContaDemo contas[] = {
    {1, 1, "1", "Ativo", 1, 0},
    {2, 1, "1.01", "Disponível", 1, 0},
    {3, 2, "1.01.001", "Caixa", 1, 1},
    {4, 2, "1.01.002", "Banco Conta Movimento", 1, 4},
    {5, 1, "1.02", "Clientes", 1, 0},
    {6, 2, "1.02.001", "Honorários a Receber", 1, 0},
    {7, 1, "2", "Passivo", -1, 0},
    {8, 1, "3", "Receitas", -1, 0},
    {9, 1, "3.01", "Receitas de Serviços", -1, 0},
    {10, 2, "3.01.001", "Honorários Contábeis", -1, 0},
    {11, 1, "4", "Despesas", 1, 0},
    {12, 1, "4.01", "Despesas Administrativas", 1, 0},
    {13, 2, "4.01.001", "Aluguel", 1, 0},
    {14, 2, "4.01.002", "Energia Elétrica", 1, 0},
};

}  // namespace

void TnKuxDemoPlanoContas::Carregar(TnDMConexao& conexao) {
  TransactionGuard guarda(conexao);
  TnDMSQLDataSet sql(conexao);
  if (!sql.PegarTemRegistro(QStringLiteral("KUXCFGCONTA"), QStringLiteral("CODIGOCFGCONTA"), {})) {
    QStringList cols{QStringLiteral("CODIGOCFGCONTA")}, marcas{QStringLiteral("?")};
    QVariantList valores{QStringLiteral("1")};
    for (int n = 1; n <= 9; ++n) {
      cols << QStringLiteral("MASCGRUPO%1").arg(n) << QStringLiteral("NATURGRUPO%1").arg(n)
           << QStringLiteral("TIPOGRUPO%1").arg(n);
      marcas << QStringLiteral("?") << QStringLiteral("?") << QStringLiteral("?");
      valores << QStringLiteral("9.99.999") << (n % 2 == 1 ? 1 : -1) << (n <= 2 ? n : 3);
    }
    conexao.ExecuteDirect(
        QStringLiteral("insert into KUXCFGCONTA (%1) values (%2)").arg(cols.join(u','), marcas.join(u',')), valores);
  }
  if (!sql.PegarTemRegistro(QStringLiteral("KUXCFGCENTROCUSTO"), QStringLiteral("CODIGOCFGCUSTO"), {})) {
    QStringList cols{QStringLiteral("CODIGOCFGCUSTO")}, marcas{QStringLiteral("?")};
    QVariantList valores{QStringLiteral("1")};
    for (int n = 1; n <= 9; ++n) {
      cols << QStringLiteral("MASCGRUPO%1").arg(n) << QStringLiteral("NATURGRUPO%1").arg(n);
      marcas << QStringLiteral("?") << QStringLiteral("?");
      valores << QStringLiteral("9.99") << (n % 2 == 1 ? 1 : -1);
    }
    conexao.ExecuteDirect(
        QStringLiteral("insert into KUXCFGCENTROCUSTO (%1) values (%2)").arg(cols.join(u','), marcas.join(u',')),
        valores);
  }
  // A bank account (modality 4) needs its holder and bank account: the demo
  // office's own account at its bank, when the office is there.
  const bool temEscritorio = TabelaExiste(conexao, QStringLiteral("ESCRITORIO")) &&
                             TabelaExiste(conexao, QStringLiteral("PESSOACONTABANC")) &&
                             sql.PegarTemRegistro(QStringLiteral("ESCRITORIO"), QStringLiteral("CODIGOESCRIT"),
                                                  QStringLiteral("CODIGOESCRIT = 1"));
  if (temEscritorio && !sql.PegarTemRegistro(QStringLiteral("PESSOACONTABANC"), QStringLiteral("CODIGOCONTABANC"),
                                             QStringLiteral("CODIGOPESSOAFIN = 1 and CODIGOCONTABANC = 1")))
    conexao.ExecuteDirect(QStringLiteral("insert into PESSOACONTABANC (CODIGOPESSOAFIN, CODIGOCONTABANC, TIPOCONTA, "
                                         "NRCONTABANC, DGCONTABANC, DSCONTABANC, PADRAO) values (1, 1, 1, ?, ?, ?, 1)"),
                          {QStringLiteral("12345"), QStringLiteral("6"), QStringLiteral("CONTA MOVIMENTO")});
  if (!sql.PegarTemRegistro(QStringLiteral("KUXCONTA"), QStringLiteral("CODIGOCONTA"), {}))
    for (const ContaDemo& c : contas) {
      const bool banco = c.modalidade == 4 && temEscritorio;
      conexao.ExecuteDirect(
          QStringLiteral("insert into KUXCONTA (CODIGOCONTA, TIPOCONTA, CLASSIFCONTA, DESCRCONTA, NATURSALDO, "
                         "MODALIDADECONTA, BALANCOFINANCEIRO, CODIGOPESSOACONTA, CODIGOCONTABANC) "
                         "values (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
          {c.codigo, c.tipo, QString::fromUtf8(c.classif), QString::fromUtf8(c.descricao), c.natureza, c.modalidade,
           QStringLiteral("0"), banco ? QVariant(1) : QVariant(QMetaType(QMetaType::Int)),
           banco ? QVariant(1) : QVariant(QMetaType(QMetaType::Int))});
    }
  if (!sql.PegarTemRegistro(QStringLiteral("KUXCENTROCUSTO"), QStringLiteral("CODIGOCENTROCUSTO"), {})) {
    const QVariantList linhas[] = {{1, 1, QStringLiteral("1"), QStringLiteral("Escritório")},
                                   {2, 2, QStringLiteral("1.01"), QStringLiteral("Administrativo")},
                                   {3, 2, QStringLiteral("1.02"), QStringLiteral("Departamento Contábil")}};
    for (const QVariantList& l : linhas)
      conexao.ExecuteDirect(QStringLiteral("insert into KUXCENTROCUSTO (CODIGOCENTROCUSTO, TIPOCENTROCUSTO, "
                                           "CLASSIFCENTROCUSTO, DESCRCENTROCUSTO) values (?, ?, ?, ?)"),
                            l);
  }
  guarda.commit();
}

// The demo office's chart comes before anything that points at it (services, cash accounts).
static int CarregarDemo() {
  const qint64 antes = nDMSQLDataSet().PegarQtdRegistro(QStringLiteral("KUXCONTA"), QStringLiteral("CODIGOCONTA"), {});
  TnKuxDemoPlanoContas::Carregar();
  return static_cast<int>(
      nDMSQLDataSet().PegarQtdRegistro(QStringLiteral("KUXCONTA"), QStringLiteral("CODIGOCONTA"), {}) - antes);
}

static const DemoStep passoDemo{20, QStringLiteral("Plano de contas"), CarregarDemo};
