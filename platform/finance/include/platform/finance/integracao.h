#pragma once
// Cash settlement of the finance module's receipts (CONTARECEBIDA): the
// receipts register hands each receipt over, and the settlement is one
// transaction of kind 7 linked to the receipt by KUXACERTOCXFINCR. Shared by
// the receipts register and the transaction screens that change receipts.
#include <platform/db.h>
#include <platform/decimal.h>

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

namespace kux {

class TZuliIntegracaoKuxRecebCR {
 public:
  explicit TZuliIntegracaoKuxRecebCR(platform::TnDMConexao& conexao = platform::nDMConexao()) : FConexao(conexao) {}

  // The receipt, as the register sets it before Importar.
  int CodigoEscrit = 0;
  QString NumeroDctoCR;
  int SeqCR = 0;
  QDate DataRcto;
  platform::Decimal ValorRecebido;  // value + discount: what leaves the receivable
  platform::Decimal ValorMulta, ValorJuro, ValorTarifa, ValorDesconto;
  platform::Decimal ValorDevolver;  // paid beyond the receivable: booked on the credit service's plan
  QString Observacao;
  int CodigoCaixaPlanoCR = 0;  // 0: the receivable's own plan account
  int CodigoCaixaPlanoMulta = 0, CodigoCaixaPlanoJuro = 0, CodigoCaixaPlanoDesconto = 0, CodigoCaixaPlanoTarifa = 0;
  int CodigoServicoEscritDev = 0;
  int CodigoCaixaPlanoCaixaConta = 0;  // the cash account's plan account: where the money goes
  int CodigoCaixaPlanoServicoDev = 0;
  int OrigemDado = 1;

  // Takes the receipt set above; writes nothing.
  void Importar();
  bool Importado() const { return FImportado.has_value(); }
  // Writes the imported receipt's settlement and its link in one level of
  // transaction 1 and answers the transaction's code; raises with the
  // reason (an unbalanced or incomplete settlement, a missing account).
  int SalvarTransacao();
  // Set by a caller whose level is undone whenever SalvarTransacao raises (a
  // register's row): the settlement writes in that level, opening none.
  bool NivelDoChamador = false;

 private:
  struct Recebimento {
    int escrit = 0, seq = 0;
    QString documento;
    QDate data;
    platform::Decimal valor, multa, juro, tarifa, desconto, devolver;
    QString observacao;
    int planoValor = 0, planoMulta = 0, planoJuro = 0, planoDesconto = 0, planoTarifa = 0, planoCaixa = 0,
        planoDevolver = 0, origem = 1;
  };
  platform::TnDMConexao& FConexao;
  std::optional<Recebimento> FImportado;
};

// The billing run's hand-over of invoices paid at sight: per invoice one
// balanced receipt of kind 7 (its services' revenue credited, the withheld
// taxes and the cash account's plan for the net debited) linked to it by
// KUXACERTOCXFINSERVICONOTA.
class TZuliIntegracaoKuxRecebNF {
 public:
  explicit TZuliIntegracaoKuxRecebNF(platform::TnDMConexao& conexao = platform::nDMConexao()) : FConexao(conexao) {}
  int CodigoEscrit = 0;
  // Takes one invoice; writes nothing.
  void AddNF(const QString& serie, int numero, int codigoCaixaPlano, const QString& observacao);
  // Writes every invoice taken, all or none, in one level of the caller's
  // transaction, and answers the transactions' codes; raises naming the
  // invoice and the reason.
  QList<int> Importar();

 private:
  struct Nota {
    QString serie;
    int numero = 0, plano = 0;
    QString observacao;
  };
  int salvarNota(const Nota& n);
  platform::TnDMConexao& FConexao;
  QList<Nota> FNotas;
};

struct TZuliIntegracaoKuxUtil {
  // Deletes the office's transaction of that code with its links and cash
  // entries; code 0 deletes nothing. Raises when the deletion is refused.
  static void DeletarTransacao(int codigoEscrit, int codigoAcerto,
                               platform::TnDMConexao& conexao = platform::nDMConexao());
  // The transaction that settled a receipt; 0 when it is not integrated.
  static int CodigoAcertoRecebimento(int codigoEscrit, const QString& numeroDctoCR, int seqCR,
                                     platform::TnDMConexao& conexao = platform::nDMConexao());
};

}  // namespace kux
