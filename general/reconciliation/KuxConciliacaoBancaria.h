#pragma once
// The reconciliation engine: a bank statement file against the open cash
// entries of the bank account's chart account, matched by the rules of
// KUXCBCOMPLEMENTO and by hand, and saved in one database transaction. One
// shared instance serves the screens of a run (GetInstance).
#include "KuxLeitorExtrato.h"

#include <platform/db.h>
#include <platform/decimal.h>
#include <platform/finance/types.h>
#include <platform/progress.h>

#include <QDate>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

namespace kux {

struct TnExtrato {
  int HashCode = nextHashCode();
  int CodigoExtrato = 0;  // running number in the file, from 1
  QString NumeroCheque;
  QDate DataExtrato;
  int TipoMovCaixa = 0;  // 1 debit on the statement, -1 credit
  QString HistoricoExtrato;
  QString NumeroDocumento;
  platform::Decimal ValorExtrato;
  int Conciliado = 0;  // 1 while in a group
  QString Identidade;  // KUXEXTRATO.HASHCODE
};

struct TnCaixa {
  int HashCode = nextHashCode();
  int CodigoEscrit = 0;
  int CodigoCaixa = 0;  // 0: an entry the save creates
  QDate DataCaixa;
  int TipoMovCaixa = 0;
  int CodigoConta = 0;  // for an entry to create, the counterpart account
  QString DescrConta;
  int CodigoHistCtb = 0;
  QString Complemento;
  QString Historico;
  platform::Decimal ValorCaixa;
  int Origem = 0;      // 2: made by the screen
  int Conciliado = 0;  // not 0: grouped automatically or made by the screen
  platform::Decimal ValorConciliado;
  platform::Decimal ValorConciliar;
  // What earlier saves reconciled of the entry, as loaded.
  platform::Decimal ValorConciliadoGravado;
};

using CaixaPtr = std::shared_ptr<TnCaixa>;
using ExtratoPtr = std::shared_ptr<TnExtrato>;

struct TnCaixaExtrato {
  int HashCode = nextHashCode();
  std::vector<CaixaPtr> Caixas;
  std::vector<ExtratoPtr> Extratos;
  void AddCaixa(CaixaPtr c) { Caixas.push_back(std::move(c)); }
  void AddExtrato(ExtratoPtr e) { Extratos.push_back(std::move(e)); }
};
using GrupoPtr = std::shared_ptr<TnCaixaExtrato>;

// How a rule's bank description is compared with a line (AVALIARDESCR).
enum class TAvaliarDescr : int { adTextoInteiro = 1, adInicio = 2, adQualquerParte = 3 };
bool DescricaoConfere(int avaliar, const QString& descricao, const QString& texto);

class TnConciliacaoBancaria {
 public:
  static TnConciliacaoBancaria& GetInstance();
  explicit TnConciliacaoBancaria(platform::TnDMConexao& conexao = platform::nDMConexao()) : FConexao(conexao) {}

  // Settings of a run.
  QString Escritorios;  // office codes separated by ";" or ","; empty: all
  int TipoArquivo = 1;
  QString CaminhoArquivo;
  QDate DataInicial, DataFinal;  // null: no limit
  int CodigoConta = 0;

  std::vector<CaixaPtr> Caixas;
  std::vector<ExtratoPtr> Extratos;
  std::vector<GrupoPtr> CaixasExtratos;
  TListaMensagens Mensagens;
  // Transactions the last save created, one per office of the new entries.
  std::vector<int> TransacoesGeradas;
  int CodigoTransacao() const { return TransacoesGeradas.empty() ? 0 : TransacoesGeradas.front(); }

  void Clear();
  // The rules; problems go to Mensagens.
  void CarregarConfiguracao();
  // The largest statement read (8 MiB, tens of thousands of lines).
  static constexpr qint64 TamanhoMaximoExtrato = qint64(8) * 1024 * 1024;
  // Reads the file (refusals raise platform::Error, nothing loaded).
  void CarregarArquivo();
  // Extratos := the lines read, less those a save already recorded.
  void CarregarExtrato();
  // Caixas := the open entries of CodigoConta for the offices and dates.
  void CarregarCaixa();
  // Automatic matching into CaixasExtratos.
  void ConciliarArquivo();

  CaixaPtr GetCaixa(int hash) const;
  ExtratoPtr GetExtrato(int hash) const;
  GrupoPtr GetCaixaExtrato(int hash) const;
  void AddCaixaExtrato(GrupoPtr grupo) { CaixasExtratos.push_back(std::move(grupo)); }
  void DelCaixaExtrato(int hash);

  // Every group in one database transaction; empty Mensagens means success.
  void SalvarConciliacao(platform::TnFraProgresso* progresso = nullptr);

  // The identity of a line of the account, as KUXEXTRATO keeps it: the
  // account's code and a digest of the bank's FITID, or of the line's fields
  // and its rank among equal lines.
  static QString Identidade(int codigoConta, const extrato::LinhaLida& linha, int ordem);

  // Tests: called between the groups of a save, to make it fail midway.
  static std::function<void(int grupo)>& GanchoTeste();

 private:
  struct Regra {
    int codigo = 0;
    int tipo = 0;
    int codigoHist = 0;
    QString historico;
    QString complemento;
    int contraPartida = 0;
    QString descrContraPartida;
    std::vector<int> historicosCaixa;
    std::vector<std::pair<int, QString>> descricoes;  // AVALIARDESCR, text
  };
  QList<int> escritorios() const;
  const Regra* regraDe(const TnExtrato& e) const;
  void salvarGrupos(platform::TnFraProgresso* progresso);
  platform::TnDMConexao& FConexao;
  std::vector<Regra> FRegras;
  std::vector<extrato::LinhaLida> FLidas;
};

}  // namespace kux
