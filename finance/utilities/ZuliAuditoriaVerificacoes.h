#pragma once
// The checks of the finance data audit: one SELECT each over an office and a
// period, with the group that runs it, the tables it reads, the text of a
// finding, the register caption beside it and the record a finding opens.
#include <QDate>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

namespace zuli::auditoria {

// The check groups, numbered as the items of pAuditoria.
enum TnGrupoAuditoriaEnum {
  tgaCadastros,
  tgaCadastrosPessoas,
  tgaCadastrosServicos,
  tgaCadastrosContratos,
  tgaCadastrosContaResultado,
  tgaMovimentos,
  tgaMovimentosContasReceber,
  tgaMovimentosContasPagar,
  tgaMovimentosAreaTrabalho,
  tgaTransDifRateioCC,
};

enum TnTipoAuditoria {
  ttaClienteSemEnderPadrao,
  ttaClienteCRSemPessoa,
  ttaClienteCPSemPessoa,
  ttaClienteNFSemPessoa,
  ttaServicoSemCodMunic,
  ttaServicoSemConta,
  ttaServicoContrato,
  ttaContaResultado,
  ttaContaCRSemTab,
  ttaContaRecebDifDebCred,
  ttaNotaFiscalDifDebCred,
  ttaContaCPSemTabProv,
  ttaContaPagarDifDebCred,
  ttaContaCaixaRecebSemTab,
  ttaContaPagamentoSemTabPag,
  ttaTransDifDebCred,
  ttaContaSemTabMovCred,
  ttaContaSemTabMovDeb,
  ttaTransDifRateioCC,
};
inline constexpr int QuantidadeVerificacoes = 19;

// One check as it enters the audit's union, its values bound in order.
struct Consulta {
  int aud = 0;
  int grupo = 0;
  QString sql;
  QVariantList binds;
  QStringList tabelas;  // every table the SELECT reads
};

// The check's SELECT for the office and the period; check 10 takes the
// invoice kind (2 on credit, 1 cash).
Consulta MontarVerificacao(int aud, int codigoEscrit, const QDate& inicio, const QDate& fim, int vistaPrazo = 2);

// The checks a choice of groups runs, in the order they enter the union;
// a pair is (check, invoice kind for check 10, else 0).
std::vector<std::pair<int, int>> VerificacoesDosGrupos(const QList<int>& grupos);

QString PegarDescricaoGrupo(int grupo);
QString PegarDescricaoCadastro(int aud);
QString PegarClasseCadastro(int aud);
QString MontarMensagemAuditoria(int aud, const QString& chave, const QString& descr, const QString& doc);

// What opening a finding does: the register by name, positioned on the
// columns given (none: opened on the office's rows); or the transaction.
struct Abertura {
  QString classe;
  QList<QPair<QString, QVariant>> chave;
  bool integracaoContabil = false;  // the accounting entries shown first
  bool transacao = false;           // through the financial work area
};
Abertura PegarAbertura(int aud, const QString& chave, int codigoEscrit);

}  // namespace zuli::auditoria
