#pragma once
// The plan object of a balance run: the chart's tree for one office, fed
// analytic balances one account at a time and summed into every synthetic
// ancestor; and the managerial trial balance, the same balances per cost
// centre read from the entries' shares.
#include <platform/dataset.h>
#include <platform/decimal.h>

#include <QDate>
#include <QHash>
#include <QString>
#include <QVariantList>
#include <memory>
#include <vector>

namespace platform {
class TnDMConexao;
}

namespace kux {

// The natures of the chart's nine groups, from the chart's settings (1: debit).
QVariantList NaturezasDosGrupos(platform::TnDMConexao& con);

struct TnItemPlanoConta {
  int CodigoConta = 0;
  QString TipoConta;  // "S" synthetic, empty analytic
  QString ClassifConta;
  QString DescrConta;  // classification, " - ", description
  int NaturSaldo = 1;  // 1 debit, -1 credit
  platform::Decimal SaldoAnterior;
  platform::Decimal ValorDebito;
  platform::Decimal ValorCredito;
  platform::Decimal Movimento;            // the period's balance by nature
  platform::Decimal Saldo;                // previous balance plus movement
  std::vector<TnItemPlanoConta*> Filhos;  // in classification order
};

class TnPlanoContas {
 public:
  // `plano` holds the chart: CODIGOCONTA, TIPOCONTA, CLASSIFCONTA,
  // DESCRCONTA and CODIGOESCRITORIO. Synthetic ancestors are taken among the
  // shared accounts and those of the office (0: every account).
  static std::unique_ptr<TnPlanoContas> NovoPlanoConta(int codigoEscrit, const platform::Dataset& plano);

  int CodigoEscrit() const { return FCodigoEscrit; }
  // One analytic account's values; its synthetic ancestors add them up.
  void AdicionarValor(int codigoConta, const QString& classif, const platform::Decimal& movimento,
                      const platform::Decimal& saldoAnterior, const platform::Decimal& debito,
                      const platform::Decimal& credito, int natureza);
  // Roots in classification order; each item's children follow it depth first.
  const std::vector<TnItemPlanoConta*>& Raizes() const { return FRaizes; }

 private:
  struct ContaPlano {
    int codigo;
    int tipo;
    QString classif;
    QString descr;
  };
  TnItemPlanoConta* Item(const ContaPlano& c, int natureza);
  void Ordenar(std::vector<TnItemPlanoConta*>& itens);

  int FCodigoEscrit = 0;
  QHash<int, ContaPlano> FContas;
  QHash<QString, int> FSinteticas;  // classification -> account
  std::vector<std::unique_ptr<TnItemPlanoConta>> FItens;
  QHash<int, TnItemPlanoConta*> FPorConta;
  std::vector<TnItemPlanoConta*> FRaizes;
};

// The managerial trial balance of one office at a date: the cost-centre tree
// and, per analytic cost centre, the balance of each account in it, from the
// shares (KUXCAIXACUSTO) of the entries up to that date.
class TnBalancete {
 public:
  struct ItemAnalitico {
    qint64 CodigoCentroCusto = 0;
    int CodigoConta = 0;
    platform::Decimal Valor;  // by the account's nature: positive on its own side
  };
  struct NoCentroCusto {
    qint64 Codigo = 0;
    QString Classificacao;
    int Tipo = 1;  // 1 synthetic, 2 analytic
    std::vector<NoCentroCusto*> Filhos;
  };

  TnBalancete(int codigoEscrit, const QDate& data);
  // Reads the cost centres, the accounts' natures and the shares.
  void ProcessarDados();

  const std::vector<NoCentroCusto*>& Raizes() const { return FRaizes; }
  // The accounts' balances of one cost centre, by account; empty when none.
  std::vector<ItemAnalitico> RetornaListaAnalitica(qint64 codigoCentroCusto) const;

 private:
  int FCodigoEscrit;
  QDate FData;
  std::vector<std::unique_ptr<NoCentroCusto>> FNos;
  std::vector<NoCentroCusto*> FRaizes;
  QHash<qint64, std::vector<ItemAnalitico>> FItens;
};

}  // namespace kux
