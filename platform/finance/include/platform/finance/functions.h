#pragma once
// Helper functions of the general financial module (Nkuxfuncoes_u): account
// search, cash-entry texts, rights of the transaction screens, periods.
#include <platform/db.h>
#include <platform/error.h>
#include <platform/finance/types.h>

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantList>

namespace platform {
class TnpqParamItem;
}

namespace kux {

// A refused right of the transaction screens.
class EDireitoNegado : public platform::Error {
 public:
  using platform::Error::Error;
};

// Actions of the rights: 0 Leitura, 1 Inclusão, 2 Atualização, 3 Exclusão.
// The right's name, "dirRecebimentoInclusao" for (1, 1); empty when out of range.
QString NomeDireitoTransacao(int acao, int operacao);
// Whether the logged-in user holds the right (an administrator holds all).
bool UsuarioTemDireito(int acao, int operacao);
// Raises EDireitoNegado with UsuarioSemDireito when the user lacks the right.
void ValidarUsuarioTemDireito(int acao, int operacao);

// The code (as text) of the account the user meant: digits and dots find the
// analytic account with that classification; otherwise the account whose
// description equals the text (case and accents ignored), else the one analytic
// account whose description contains it. Ambiguous or none: empty. Only shared
// accounts and those of the office's own plan.
QString ProcurarConta(int codigoEscrit, const QString& texto, platform::TnDMConexao& conexao = platform::nDMConexao());

// A cash entry's display text: description and complement, trimmed, one blank between.
// A parameter's date; an invalid one when it is empty or not a date.
QDate DataDoParametro(const platform::TnpqParamItem& p);
QString MontarHistoricoCaixa(const QString& historico, const QString& complemento);
// Two-letter code of a cash-entry origin ("LO", "FI", "VE", "IN", "ZE", "IS"); empty for others.
QString PegarSiglaOrigemLctoCaixa(int origem);
// The per-title transaction option applies to receipts and payments.
bool HabilitarParamTransaoPorTitulo(int operacao);
// The plan account of the cash account the client's contract pays into;
// 0 without a contract, or in a program without the finance module's tables.
int ContaCaixaContratoCliente(int codigoEscrit, int codigoCliente);
// Raises when the date lies outside the selected movement period.
void ValidarLancamentoPeriodoDentroSelecionado(const QDate& data);

// "name=code" lines of the accounting source codes; ByModulo keeps those of
// the running module (sales 53 and developments 54 have their own).
QStringList OpcoesContabilizacaoGerar();
QStringList OpcoesContabilizacaoGerarByModulo(int modulo = 0);

// Condition selecting the listed accounts (codes; ";"-list) under the alias:
// an analytic account by its code, a synthetic one by its classification
// prefix; values are appended to `binds`. Empty list: empty condition.
QString MontarFiltroContasPorTipo(const QString& contas, const QString& alias, QVariantList& binds,
                                  platform::TnDMConexao& conexao = platform::nDMConexao());
// The negation of the same condition.
QString MontarFiltroOmitirContasPorTipo(const QString& contas, const QString& alias, QVariantList& binds,
                                        platform::TnDMConexao& conexao = platform::nDMConexao());

// A valid CPF or CNPJ typed in an account field: the analytic account whose
// linked person has that number, in `codigoConta`. True when the text was a
// tax id (found or not: `codigoConta` 0 when no account matched).
bool VerificarContaCtbInscrFederal(const QString& texto, int codigoEscrit, int& codigoConta,
                                   platform::TnDMConexao& conexao = platform::nDMConexao());

// Asks the user for an account through the dialog service; 0 on cancel.
int SolicitarConta(const QString& caption);

}  // namespace kux
