#pragma once
// Classifications of plan trees (chart of accounts, cost centres): a dotted
// string of digits, "1.01.001", whose first digit is its group and whose text
// before the last "." is its parent. Kept in the framework: its plan-tree
// lookup form, the finance model and KuxPkPb all check trees with it.
//
// Mask grammar, one per group:
//   mascara := "9." nivel { "." nivel }
//   nivel   := "9" { "9" }
// '9' is one digit position, '.' separates levels; the leading "9." is the
// group digit. "9.99.999" gives classifications 1, 1.01 and 1.01.001.
#include <platform/db.h>

#include <QList>
#include <QString>

namespace platform {

// Whether the mask follows the grammar above.
bool ValidarMascaraPlanoContas(const QString& mascara);

// The digits of the text laid into the mask's positions; a separator is
// written only when a digit follows it, digits past the mask are dropped.
// An empty mask leaves the text as it is.
QString FormatarClassificacao(const QString& mascara, const QString& texto);

// The text of a classification control after a key went up (the typed
// character is already in it): formatted by the mask, with the separator
// added where the mask has one right after the text. A separator typed where
// the mask has none is dropped. An empty mask leaves the text as it is.
QString ControlarDigitoClassificacao(int tecla, const QString& texto, const QString& mascara);

// The parent: the text before the last "."; "" for a first-level classification.
QString TiraNivel(const QString& classificacao);
// The classification less its last `niveis` levels ("" when it has no more).
QString RetirarUltimoNivelClassificacao(const QString& classificacao, int niveis = 1);

// Kind of a node of the tree: a title (synthetic) or an analytic row.
enum class TnClassificationType { ctTitulo = 0, ctAnalitica = 1 };

// The tree checks over an image of the table's rows (classification, key,
// type). The image is loaded from the table on activation and kept in step by
// the register (Adicionar, SincroDeletar); the checks only read it.
class TnClassification {
 public:
  struct Linha {
    QString classificacao;
    QString chave;
    TnClassificationType tipo;
  };

  // Declared identifiers of the table read on activation.
  QString CampoClassificacao;           // "ClassifConta"
  QString CampoTipo;                    // "TipoConta": 1 title, 2 analytic
  QString CampoChave;                   // "CODIGOCONTA"
  QString NomeTabela;                   // "KuxConta"
  bool PrimeiroNivel1 = true;           // the first level is the one-digit group
  bool PrimeiroNivelAnalitico = false;  // false: a first-level row must be a title

  QString MsgTituloExistente = QStringLiteral("Conta existente!");
  QString MsgFaltaTituloNivelAnterior = QStringLiteral("Falta conta título nivel anterior!");
  QString MsgCom1NivelDevemSerTitulo = QStringLiteral("Contas c/ 1 nível devem ser Título!");
  QString MsgFaltaTitulo = QStringLiteral("Falta conta título!");
  QString MsgNaoEncontrada = QStringLiteral("Conta não encontrada!");
  QString MsgAnaliticaSinteticaIgual = QStringLiteral("Classificação já existe para conta título!");
  QString MsgComSubordinadasNoPlano = QStringLiteral("Conta com subordinadas no plano!");

  // Reads the image from the table; Desativar drops it.
  void Ativar(TnDMConexao& conexao = nDMConexao());
  void Desativar();
  bool Ativo() const { return FAtivo; }
  void Refresh(TnDMConexao& conexao = nDMConexao()) { Ativar(conexao); }
  // Image without a table (tests, imports).
  void CarregarImagem(const QList<Linha>& linhas);
  const QList<Linha>& Imagem() const { return FImagem; }

  // Each raises platform::Error with one of the messages above.
  void CheckInsert(const QString& classificacao, TnClassificationType tipo, const QString& chave) const;
  void CheckUpdate(const QString& classificacao, TnClassificationType tipo, const QString& chave) const;
  void CheckDelete(const QString& chave) const;

  // A posted row enters the image (replacing the row of its key); a deleted one leaves it.
  void Adicionar(const QString& classificacao, const QString& chave, TnClassificationType tipo);
  void SincroDeletar(const QString& chave);

 private:
  const Linha* porChave(const QString& chave) const;
  const Linha* porClassificacao(const QString& classificacao, const QString& excetoChave) const;
  bool temSubordinadas(const QString& classificacao, const QString& excetoChave) const;
  void checarPosicao(const QString& classificacao, TnClassificationType tipo, const QString& chave) const;

  QList<Linha> FImagem;
  bool FAtivo = false;
};

}  // namespace platform
