#pragma once
// Readers of the finance module's invoices and office configuration that the
// transaction screens need to split a billing receipt: the invoice of a
// receivable with its items and withheld taxes, and the office's plan
// accounts and histories for each tax on receipts. Shared by the general
// module's transaction screens and the finance library's integration.
#include <platform/db.h>
#include <platform/decimal.h>

#include <QList>
#include <QString>
#include <array>
#include <optional>

namespace kux {

// The withheld taxes of an invoice, in the order receipts book them.
enum class TImpostoRetido : int { IRRF = 0, CSLL, PIS, COFINS, ISS, INSS };
inline constexpr int QuantidadeImpostosRetidos = 6;
QString NomeImpostoRetido(TImpostoRetido imposto);

struct TnServicoNotaItem {
  int Sequencia = 0;
  int CodigoServicoEscrit = 0;
  QString NomeServico;
  int CodigoConta = 0;  // the service's plan account (SERVICOESCRIT.CODIGOCAIXAPLANO); 0: none
  QString DescrConta;
  int Sinal = 1;  // SERVICOESCRIT.TIPOSERVICO: below 1 subtracts from the invoice
  platform::Decimal Valor;
};

struct TnServicoNota {
  int CodigoEscrit = 0;
  QString SerieNS;
  int NumeroNS = 0;
  int CodigoCliente = 0;
  platform::Decimal ValorTotal;  // the gross value the items add up to
  std::array<platform::Decimal, QuantidadeImpostosRetidos> Impostos{};
  QList<TnServicoNotaItem> Itens;
  platform::Decimal Imposto(TImpostoRetido i) const { return Impostos[static_cast<size_t>(i)]; }
};

class TnServicoNotaDAO {
 public:
  explicit TnServicoNotaDAO(platform::TnDMConexao& conexao = platform::nDMConexao()) : FConexao(conexao) {}
  // The invoice a receivable was billed by; none for a receivable typed by hand.
  std::optional<TnServicoNota> PegarServicoNotaByContaReceber(int codigoEscrit, const QString& numeroDctoCR) const;
  std::optional<TnServicoNota> PegarServicoNota(int codigoEscrit, const QString& serie, int numero) const;

 private:
  platform::TnDMConexao& FConexao;
};

// The office configuration (CFGESCRITORIO) as the billing receipts read it.
struct TnCfgEscritorio {
  int CodigoEscrit = 0;
  struct ContaImposto {
    int CodigoConta = 0;  // 0: not configured
    QString DescrConta;
    int CodigoHist = 0;  // 0: not configured
  };
  std::array<ContaImposto, QuantidadeImpostosRetidos> Impostos{};
  int CodigoHistRecebimento = 0;
  QString ComplHistRecebimento;
  int CodigoServicoTroco = 0;       // "Serviço Troco Recebimento"; 0: none
  int CodigoContaServicoTroco = 0;  // that service's plan account
  const ContaImposto& Imposto(TImpostoRetido i) const { return Impostos[static_cast<size_t>(i)]; }
};

class TnCfgEscritorioDAO {
 public:
  explicit TnCfgEscritorioDAO(platform::TnDMConexao& conexao = platform::nDMConexao()) : FConexao(conexao) {}
  // An office without a configuration row gives an empty one (every account 0).
  TnCfgEscritorio PegarCfgEscritorioByEscritorio(int codigoEscrit) const;

 private:
  platform::TnDMConexao& FConexao;
};

}  // namespace kux
