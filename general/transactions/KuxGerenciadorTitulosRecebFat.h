#pragma once
// The lines of a billing receipt: the receipt of one finance-module
// receivable, as the user sees it (the unified line), split into origin lines
// of the transaction: one per invoice service on its revenue account and one
// per withheld tax on the office's plan account, in proportion to the share
// of the invoice received; one line on the title's account when it has no
// invoice; one fee line against a chosen cash account when only a fee is
// paid. Everything is checked before any line of the title is touched.
#include <platform/error.h>
#include <platform/finance_model.h>

#include <functional>
#include <memory>
#include <optional>

class EValidacaoTituloRecebFat : public platform::Error {
 public:
  using platform::Error::Error;
};

class TnGerenciadorTitulosRecebFat {
 public:
  explicit TnGerenciadorTitulosRecebFat(kux::TTransacao& transacao,
                                        platform::TnDMConexao& conexao = platform::nDMConexao());

  // The title received; when a unified line is given, its title instead.
  kux::TTitulo Titulo;
  // The receivable's invoice; none: one line on CodigoConta.
  std::optional<kux::TnServicoNota> ServicoNota;
  // The receipt as the user edited it (detailing); none: one is made from
  // ValorRecebido, CodigoConta, DescrConta and CodigoMoeda (picker).
  std::shared_ptr<kux::TConta> ContaUnificada;
  platform::Decimal ValorRecebido;
  int CodigoConta = 0;
  QString DescrConta;
  int CodigoMoeda = 0;
  // Asks for the cash account the fee is set against; none when cancelled.
  // By default the dialog service's prompt for CODIGOCAIXACONTA.
  std::function<std::optional<int>()> PerguntarCaixaConta;

  // Checks, then rebuilds every origin line of the title; answers 0 (billing
  // lines are found by their title, never by a hash code). Raises
  // EValidacaoTituloRecebFat with the reason, leaving the lines as they were.
  int SetarTitulo();
  // The title's origin and calculated lines leave the transaction.
  void RemoverTitulo(const kux::TTitulo& titulo);
  // The same title: office, kind, header and code, and for a finance receivable its document.
  static bool MesmoTitulo(const kux::TTitulo& a, const kux::TTitulo& b);

  // The split's base and share, as the last SetarTitulo took them.
  platform::Decimal ValorTotal() const { return FValorTotal; }
  int CodigoContaTarifa() const { return FCodigoContaCaixaContaTarifa; }

 private:
  void perguntarContaTarifa();
  void validar();
  platform::Decimal parte(const platform::Decimal& valor) const;
  void adicionarLinha(int conta, const QString& descricao, const platform::Decimal& valor, int direcao,
                      const QString& modelo);
  void linhaUnica();
  void linhasNota();
  const kux::TnCfgEscritorio& cfg();
  QString expandir(const QString& texto, const QString& nomeServico) const;

  kux::TTransacao& FTransacao;
  platform::TnDMConexao& FConexao;
  std::optional<kux::TnCfgEscritorio> FCfgEscritorio;
  platform::Decimal FValorTotal;
  int FCodigoContaCaixaContaTarifa = 0;
  QString FDescrContaCaixaContaTarifa;
};
