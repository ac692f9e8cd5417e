#pragma once
// The stored transactions a check lists, each loaded whole by the entity
// model, found by period, office, operation, number, value, document,
// person, account, history and complement.
#include <platform/db.h>
#include <platform/decimal.h>
#include <platform/finance_model.h>

#include <QDate>
#include <memory>
#include <vector>

namespace kux {

struct TransacaoConferida {
  std::unique_ptr<TTransacao> transacao;
  platform::Decimal valor;  // VALORACERTO as stored
};

class TnConferenciaTransacoes {
 public:
  QDate DataInicial, DataFinal;
  QString CodigoEscritIncl, TipoOperacaoIncl, CodigoAcertoIncl;  // multiple selections ("1;3-5")
  platform::Decimal ValorMinimo, ValorMaximo;                    // 0: no bound
  QString Documento;                                             // a title's document or receivable number
  QString CodigoPessoaFin;                                       // multiple selection: the settled titles' person
  QString CodigoConta, CodigoHistCtb;                            // multiple selections over the lines
  QString ComplHistorico;                                        // text a line's complement contains
  int Ordenar = 1;                                               // 1 by number, 2 by date

  explicit TnConferenciaTransacoes(platform::TnDMConexao& conexao = platform::nDMConexao()) : FConexao(conexao) {}
  std::vector<TransacaoConferida> Consultar() const;

 private:
  platform::TnDMConexao& FConexao;
};

}  // namespace kux
