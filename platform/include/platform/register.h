#pragma once
// TnDMClientDataSet: the base of every register. A register declares its
// table, key, statement, columns and menu entries once; the base opens it by
// the selection, runs the post pipeline, keeps each field's screen state
// headless and applies the change log through its provider.
//
// The hooks a register fills, by where they are declared: here Definicao,
// PegarVerificaSelecao and the opening; register_formulario.h the screen
// (DepoisConfigurar, ConfigurarCampo, PegarRelatorios); register_gravacao.h
// the post and the apply (ValidarDado, ConfigurarAutoValor,
// nClientDataSetNewRecord, nClientDataSetBeforePost,
// nClientDataSetBeforeDelete, nClientDataSetAfterOpen,
// nDataSetProviderBeforeUpdateRecord, nDataSetProviderAfterUpdateRecord);
// register_ligacoes.h the links, the paired lookup and the details.
#include <platform/datamodule.h>
#include <platform/dataset.h>
#include <platform/fields.h>
#include <platform/provider.h>
#include <platform/signal.h>

#include <QList>
#include <QPair>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace platform {

class EBancoDados;

// What a register declares once, in a static table of its .cpp.
struct RegisterDef {
  QString tabela{};  // "CONTARECEBER"
  QString chave{};   // ChavePrimaria: "CODIGOESCRIT;NUMERODCTOCR"
  std::vector<ColumnDef> campos{};
  QString selecao{};          // select list; empty: T_T.<column> of each table column
  QString origem{};           // FROM text with the alias T_T; empty: "<tabela> T_T"
  QString condicao{};         // the statement's own condition, never values of users
  QString ordem{};            // ORDER BY text
  QString verificaSelecao{};  // PegarVerificaSelecao: "DataVctoCR_MAIORIGUAL;DataVctoCR_MENORIGUAL"
  QString cadCons{};          // paired lookup, refreshed after an apply
  bool podeAlterarChave = false;
  bool carimbaUsuario = true;  // false: CODIGOUSUARIO names the user the row is about, not its writer
  QStringList relatorios{};    // reports its form's print action offers ("ZuliRRServicoEscrit")
};

// The lookup over a register's table: the register's own declaration less the
// columns it leaves out, paired back to the register.
RegisterDef ConsultaDoCadastro(const RegisterDef& cadastro, const QString& classeCadastro,
                               const QStringList& semColunas = {});

// A link as pairs of (the record's field, the lookup's column it meets): the
// link's key fields meet the lookup's key from the end, the last one on the
// result column; a leading key column left over meets the record's field of
// the same name, when there is one (the office). The register's check, its
// form's description and its lookup's pick all meet the lookup so.
QList<QPair<QString, QString>> ParesDeLigacao(const Dataset& registro, const QString& campo, const LinkDef& link,
                                              const QStringList& chaveDaConsulta);

// A detail register opened from this one, bound by the master's fields.
struct InfoDetalhe {
  QString classe{};
  QString chaves{};  // ";"-list of the master's fields
  QString caption{};
};

// The standard actions of a register's form (nActFInserir ...), by ordinal.
enum class TnActBtnForm : int {
  Inserir = 0,
  Excluir = 1,
  Consultar = 2,
  Imprimir = 3,
  Gravar = 4,
  Cancelar = 5,
  Alterar = 6,
};

// Which standard actions the register switched off, headless; the form
// mirrors it. Every action is on until switched off.
class ActionState {
 public:
  bool enabled(TnActBtnForm acao) const { return !FDesligadas.contains(static_cast<int>(acao)); }
  void setEnabled(TnActBtnForm acao, bool v);

  Signal<> changed;

 private:
  QSet<int> FDesligadas;
};

// A row the last apply wrote, as the paired lookup's Sincro operations read it.
struct LinhaSincro {
  UpdateKind kind = UpdateKind::Modify;
  QHash<QString, QVariant> valores{};  // upper column -> value written; a deleted row's as loaded
  QVariant valor(const QString& coluna) const { return valores.value(coluna.toUpper()); }
};

class TnDMClientDataSet : public DataModule {
  Q_OBJECT
 public:
  explicit TnDMClientDataSet(QObject* parent = nullptr);
  ~TnDMClientDataSet() override;

  Dataset nClientDataSet;
  TnDataSetProvider nDataSetProvider;

  virtual const RegisterDef& Definicao() const = 0;

  /// Virtual operations; overrides call the inherited first.
  virtual QString PegarVerificaSelecao() const;
  virtual int PegarTipoObjeto() const { return 1; }
  virtual QString ChavePrimaria() const;
  /// Re-reads by the last condition, back on the same key; skipped while
  /// editing or with pending updates.
  void Refresh() override;
  // Opened by the selection and naming one of these parameters: open again
  // with the selection as it now stands (ReconfigurarDM).
  void ReconfigurarSelecao(const QStringList& nomes) override;

  // Opening. Abrir filters by the selection names of PegarVerificaSelecao,
  // or opens empty when PerfCadNaoTrazNadaManual is 1 or 2.
  void Abrir();
  // By a condition on T_T's columns with "?" for each bound value.
  void AbrirCondicao(const QString& condicao, const QVariantList& binds = {});
  // By declared columns equal to values ("--where COLUNA=VALOR").
  void AbrirPorValores(const QList<QPair<QString, QVariant>>& valores);
  void Fechar() { nClientDataSet.close(); }
  // The last statement opened (its values are bound, not in it).
  const QString& SQLAberto() const { return FSQLAberto; }
  bool LocalizarChave(const QVariantList& valores);

  // The declared columns with their dictionary entries applied.
  const QList<ColumnDef>& Colunas();
  QStringList CamposChave() const;

  // The key of a stored row may change: the declaration says.
  bool PodeAlterarChave() const { return Definicao().podeAlterarChave; }
  // 1 or 2: Abrir opens empty (2 also keeps the form from inserting on its own).
  int PerfCadNaoTrazNadaManual() const { return FPerfCadNaoTrazNadaManual; }
  void SetPerfCadNaoTrazNadaManual(int v) { FPerfCadNaoTrazNadaManual = v; }

  // Read hook: called for each non-null value the statement reads, after the
  // field cipher, and may rewrite it (a deciphered value is kept whole).
  using LerValor = std::function<void(const FieldDef& campo, QVariant& valor)>;
  void SetOnLerValor(LerValor f) { FOnLerValor = std::move(f); }

 protected:
  // Hooks only the base calls; overrides call the inherited first.
  virtual void ConfigurarTabela(Field* campo) {}
  /// Conditions on T_T a register adds to every statement it opens (rights,
  /// for instance), each joined to the rest with "and" under one "where";
  /// never values of users.
  virtual QStringList CondicoesDoRegistro() const { return {}; }

  // The fields exist from the first use on: opening, or this.
  void garantirCampos();

  // The interface by role, each in its own header.
#include <platform/register_formulario.h>
#include <platform/register_gravacao.h>
#include <platform/register_ligacoes.h>

 private:
  struct Ligacoes;
  struct CondicaoLigacao;
  TnDMClientDataSet& consultaDaLigacao(const Field& campo, const LinkDef& link);
  bool condicaoLigacao(Field& campo, CondicaoLigacao& c);
  // The lookup's columns the link meets, each with the field whose value it takes.
  std::vector<std::pair<QString, const Field*>> colunasDaLigacao(const Field& campo, const LinkDef& link,
                                                                 TnDMClientDataSet& consulta);
  QString problemaDaLigacao(Field& campo, const LinkDef& link);
  // A link check the database refused: names the link, never "não encontrado".
  [[noreturn]] void erroDaLigacao(Field& campo, const EBancoDados& e);
  [[noreturn]] void recusarLigacao(const Field& campo);
  bool ligacaoNoCache(const CondicaoLigacao& c, const QString& campo);
  bool abrirLigacao(Field& campo, TnDMClientDataSet*& consulta);
  QString montarSql(const QStringList& condicoes, bool comOrdem) const;
  void abrirDerivado(const QStringList& internas, const QVariantList& bindsInternos, const QStringList& externas,
                     const QVariantList& bindsExternos);
  bool ligacaoMudou(const Field& campo, const LinkDef& link) const;
  void sincronizarCadCons();
  QString qualificar(const QString& coluna) const;
  void abrirCom(const QStringList& condicoes, const QVariantList& binds);
  void carregar(Dataset& ds);
  QStringList condicoesBase() const;
  QString condicaoVazia() const;
  void numerarAutoIncremento();
  void checarCampos();
  void exigirObrigatorios();
  // The master's key fields (the AddInfoDetalhe keys): a new row takes them
  // from the master, and they are read-only on the detail's form.
  void LigarAoMestre(TnDMClientDataSet& mestre, const QString& chaves);

  bool FConfigurado = false;
  bool FPodeConfigurarVisual = false;
  int FPerfCadNaoTrazNadaManual = 0;
  QString FCadCons;
  TnDMClientDataSet* FDmMaster = nullptr;
  LerValor FOnLerValor;
  bool FImportacao = false;
  bool FAutoInsert = true;
  QList<ColumnDef> FColunas;
  QString FSQLAberto;
  bool FSQLDerivado = false;
  bool FLote = false;                        // SetImportacaoEmLote
  quint64 FLotes = 0;                        // runs begun
  std::optional<QSet<QString>> FChavesLote;  // the table's keys, once read
  bool FChavesLoteLidas = false;
  // PodeEstarNaTabela: per upper column, its values as compared; empty when unread.
  std::map<QString, std::optional<QSet<QString>>> FValoresLote;
  void anotarValoresDoLote();
  QString textoDaChave(const QVariantList& valores) const;
  void abrirSemLinhas();  // opened by abrirDerivado: Refresh runs the same text
  bool FAbertoPelaSelecao = false;
  QStringList FCondicoesAbertas;
  QVariantList FBindsAbertos;
  QString FTextoStatus;
  QList<InfoDetalhe> FDetalhes;
  QStringList FChavesMestre;
  ActionState FAcoesForm;
  std::vector<TotalizadorCadastro> FTotalizadores;
  std::unique_ptr<Ligacoes> FLigacoes;
  std::vector<LinhaSincro> FAplicadas;  // rows of the apply under way
  bool FGuardarAplicadas = false;       // a paired lookup reads them after the apply
  QStringList FColunasSincro;           // the columns FNomesSincro names, upper
  QStringList FNomesSincro;
  bool FAbortou = false;
  const LinhaSincro* FSincroLinha = nullptr;
  bool FSincroPadrao = false;  // a default Sincro operation ran: re-read instead
};

}  // namespace platform
