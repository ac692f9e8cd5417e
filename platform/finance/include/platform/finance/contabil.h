#pragma once
// The accounting engine that finance documents post through: an origin adds
// single-sided postings to a group, the group pairs each document's debits
// against its credits, and a destination writes the pairs (an export file,
// the accounting module's LCTOCTB, or the module's generated entries
// KUXLCTOCTB with their shares and the document's link row). Shared by every
// library that posts documents to accounting.
#include <platform/decimal.h>
#include <platform/finance/keys.h>
#include <platform/finance/types.h>
#include <platform/msgtree.h>

#include <QDate>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace platform {
class TnDMConexao;
}

namespace kux {

// The origin key of a day's postings of one kind: "dd/mm/yyyy" and the kind's
// abbreviation, whatever the locale. The writers, the count and the delete
// of earlier entries all use it.
QString ChaveOrigemContab(const QDate& data, TnGerarContabilizacao tipo);

// One cost-centre share of a posting.
struct TRateioLancamento {
  int servico = 0;  // 0 for an account's share
  qint64 centroCusto = 0;
  platform::Decimal percentual;
};

// One single-sided posting: an account on one side, a value, its document.
struct TLancamentoContab {
  int escritorio = 0;
  int empresa = 0;
  int estab = 0;
  QString origem = QStringLiteral("FN");
  QString inscFederal;
  QDate data;
  int codigoHist = 0;
  QString historico;
  platform::Decimal valor;
  qint64 contaDebito = 0;
  qint64 contaCredito = 0;
  TnGerarContabilizacao tipo = TnGerarContabilizacao::gcFaturamento;
  QString chaveOrigem;
  std::vector<TRateioLancamento> rateios;
  // The document: receivable number, receipt transaction, invoice series and number.
  QString numeroDcto;
  qint64 codigoAcerto = 0;
  QString serieNS;
  int numeroNS = 0;
  qint64 codigoCliente = 0;
  // +1 the person's account on the debit side, -1 on the credit side.
  int ladoPessoa = 0;

  bool EhDebito() const { return contaDebito != 0; }
  // "nota fiscal A12", "conta a receber 50", "recebimento 7": pairing never crosses it.
  QString Documento() const;
};

// One double entry: a debit posting against a credit posting.
struct TPartidaContab {
  int debito = -1;  // indexes into the document's postings
  int credito = -1;
  platform::Decimal valor;
};

struct TDocumentoContab {
  std::vector<TLancamentoContab> lancamentos;
  std::vector<TPartidaContab> partidas;

  const TLancamentoContab& Primeiro() const { return lancamentos.front(); }
  // The history of a pair: the text of its smaller posting, the more detailed one.
  const TLancamentoContab& LancamentoHistorico(const TPartidaContab& p) const;
};

class TGrupoLancamento {
 public:
  void Adicionar(const TLancamentoContab& lancamento);
  // Each document's debits against its credits, in posting order. A document
  // whose sides differ is written nowhere: it is named in `mensagens` with
  // its difference and left out. Without `manterLancamentos` the postings
  // move into their documents (a large run holds them once).
  void GerarPartidasDobradas(platform::MessageList* mensagens, bool manterLancamentos = true);
  void Limpar();

  // For a walk that adds each document's postings one after the other: each
  // document is paired as the next begins and every `lote` balanced ones go
  // to `escoar`, so that a long run never holds all its postings. The pairs,
  // their order and the messages (given at Concluir, after the walk's own)
  // are those of GerarPartidasDobradas; a document met again after another
  // began raises. Limpar ends it.
  using Escoadouro = std::function<void(const std::vector<TDocumentoContab>&)>;
  void Escoar(Escoadouro escoar, int lote);
  // For a run that reads only the paired documents: each posting goes into
  // its document as it is added, so that a large run holds its postings once
  // (Lancamentos() stays empty). The pairs, their order and the messages are
  // those of GerarPartidasDobradas. Limpar ends it.
  void AgruparAoAdicionar();
  // The last documents paired and handed over; the unbalanced ones named.
  void Concluir(platform::MessageList* mensagens);

  const std::vector<TLancamentoContab>& Lancamentos() const { return FLancamentos; }
  // After the pairing: the balanced documents, in the order they were first posted.
  const std::vector<TDocumentoContab>& Documentos() const { return FDocumentos; }
  int Desbalanceados() const { return FDesbalanceados; }

 private:
  // Pairs the document's debits against its credits; false, and the text of
  // its message in `recusa`, when its sides differ.
  static bool Parear(TDocumentoContab& doc, QString& recusa);
  // Pairs FDocumentos, keeping only the balanced ones.
  void ParearDocumentos(platform::MessageList* mensagens);
  void FecharDocumento();

  std::vector<TLancamentoContab> FLancamentos;
  std::vector<TDocumentoContab> FDocumentos;
  int FDesbalanceados = 0;
  // While a walk is streamed: the open document and the keys of those closed.
  Escoadouro FEscoar;
  int FLote = 0;
  QString FChaveAberta;
  TDocumentoContab FAberto;
  QSet<QString> FFechados;
  QStringList FRecusas;
  // While postings go straight into their documents: each document's place in FDocumentos.
  bool FAgrupar = false;
  QHash<QString, int> FIndiceDocumentos;
};

// What an origin of documents gives the manager.
class TnOrigemContab {
 public:
  virtual ~TnOrigemContab() = default;
  // Walks the documents and adds their postings, then pairs them.
  virtual void Gerar() = 0;
  TGrupoLancamento& Grupo() { return FGrupo; }

 protected:
  TGrupoLancamento FGrupo;
};

// Where the paired entries go.
class TnDestinoContab {
 public:
  virtual ~TnDestinoContab() = default;
  virtual void Gravar(const std::vector<TDocumentoContab>& documentos) = 0;
};

// Runs the origin, then hands its pairs to the destination.
class TnGerente {
 public:
  void Gerar(TnOrigemContab& origem, TnDestinoContab& destino);
};

// Export file of ours: one line per pair, ";"-separated: date, debit account,
// credit account, value with a decimal comma, history code, history text,
// and the client's federal registration when asked for. Written through a
// temporary name beside the file, renamed only when complete.
class TnDestinoContabImport : public TnDestinoContab {
 public:
  TnDestinoContabImport(QString caminho, bool inscFederal) : FCaminho(std::move(caminho)), FInscFederal(inscFederal) {}
  void Gravar(const std::vector<TDocumentoContab>& documentos) override;
  const QString& Caminho() const { return FCaminho; }
  int Linhas() const { return FLinhas; }

 private:
  QString FCaminho;
  bool FInscFederal;
  int FLinhas = 0;
};

// The scope of an integration: the company's entries of origin "FN" of the
// chosen kinds on each day of the period.
struct TEscopoIntegracao {
  int empresa = 0;
  int estab = 0;
  QDate inicio;
  QDate fim;
  QList<TnGerarContabilizacao> tipos;
};

// The accounting module's LCTOCTB: one row per pair, origin "FN".
class TnDestinoContabIntegra : public TnDestinoContab {
 public:
  explicit TnDestinoContabIntegra(TEscopoIntegracao escopo) : FEscopo(std::move(escopo)) {}
  // Rows already there in the scope.
  static int Contar(const TEscopoIntegracao& escopo);
  // Whether the scope holds any row: it stops at the first it finds.
  static bool Existe(const TEscopoIntegracao& escopo);
  // In one transaction: the scope's earlier rows deleted (when asked), the new ones written.
  void Gravar(const std::vector<TDocumentoContab>& documentos) override;
  void SetExcluirAnteriores(bool v) { FExcluir = v; }
  int Gravados() const { return FGravados; }
  int Excluidos() const { return FExcluidos; }

 private:
  TEscopoIntegracao FEscopo;
  bool FExcluir = false;
  int FGravados = 0;
  int FExcluidos = 0;
};

// The module's generated entries: KUXLCTOCTB (one row per pair), their
// cost-centre shares in KUXLCTOGER and the document's link row
// (SERVICONOTACTB, CONTARECEBERCTB or KUXACERTOCTB), inside the caller's
// transaction.
class TnDestinoContabGerado : public TnDestinoContab {
 public:
  // May be called again for the next documents of a run, in one transaction.
  void Gravar(const std::vector<TDocumentoContab>& documentos) override;
  // The pairs written by every call.
  int Gravados() const { return FGravados; }

  // Removes a document's generated entries, their shares and its link rows.
  static int ExcluirNotaFiscal(int escritorio, const QString& serie, int numero);
  static int ExcluirContaReceber(int escritorio, const QString& documento);

 private:
  int FGravados = 0;
};

// Shows the pairs in the message list without writing anything.
class TnDestinoContabPrevia : public TnDestinoContab {
 public:
  explicit TnDestinoContabPrevia(platform::MessageList* mensagens) : FMensagens(mensagens) {}
  void Gravar(const std::vector<TDocumentoContab>& documentos) override;

 private:
  platform::MessageList* FMensagens;
};

// A pair's cost-centre shares on one side ('D' or 'C') in KUXLCTOGER: the
// posting's percentages of the pair's value, numbered on from `seq`.
void GravarRateiosContab(qint64 chave, int& seq, QChar lado, const TLancamentoContab& lancamento,
                         const platform::Decimal& valor);

// The person's account in the company's specific chart (PLANOESPEC), made
// there when missing: kind "C" client, "F" supplier. Codes of the persons'
// accounts are drawn inside the caller's transaction.
qint64 GerarNovaContaCtbParaPessoa(int empresa, int pessoa, QChar tipo);

// The same for the many persons of one walk, in the caller's transaction:
// each company's group classification read once and its codes drawn a block
// at a time; what the last block holds past the walk's last code goes back
// when the walk ends.
class TnContasPessoa {
 public:
  TnContasPessoa() = default;
  ~TnContasPessoa();
  TnContasPessoa(const TnContasPessoa&) = delete;
  TnContasPessoa& operator=(const TnContasPessoa&) = delete;

  qint64 Conta(int empresa, int pessoa, QChar tipo);
  // For a new walk (the transaction of the last may have been rolled back).
  void Esquecer();

 private:
  void Devolver();
  KeyDrawer FChaves;
  QHash<int, QString> FGrupos;                      // company -> classification of its persons' group
  QHash<int, platform::CodigosReservados> FBlocos;  // company -> its codes drawn so far
};

}  // namespace kux
