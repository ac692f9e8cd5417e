#pragma once
// TnDMClientDataSet: the base of every register. A register declares its
// table, key, statement, columns and menu entries once; the base opens it by
// the selection, runs the post pipeline, keeps each field's screen state
// headless and applies the change log through its provider.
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

  /// Virtual operations, in slot order; overrides call the inherited first.
  virtual QString PegarVerificaSelecao() const;
  virtual int PegarTipoObjeto() const { return 1; }
  virtual void AntesConfigurar(QObject* form) {}
  virtual void DepoisConfigurar(QObject* form) {}
  /// With null, the whole record (after open, scroll, insert and cancel);
  /// with a field, that field's dependants (after it changes).
  virtual void ConfigurarCampo(Field* campo) {}
  virtual QString ChavePrimaria() const;
  /// After the built-in checks, on every path (importing too: a register that
  /// lifts a rule for an import tests FImportacao itself); refuses with EnField.
  virtual void ValidarDado() {}
  /// On the paired lookup, once per row origem's apply wrote: copy for an
  /// inserted or changed row (origem's cursor stands on it), delete for a
  /// deleted one; origem.SincroLinha() gives the row. A lookup that keeps the
  /// defaults is re-read instead, after DepoisSincronizar.
  virtual void SincroCopiarDados(TnDMClientDataSet& origem);
  virtual void SincroDeletar(TnDMClientDataSet& origem);
  /// Switches the form's standard actions on or off; a register overrides it
  /// to keep actions off that its own rules forbid.
  virtual void ConfigurarActionForm(const QList<TnActBtnForm>& acoes, bool habilitado);
  /// The reports the form's print action offers; the declaration's by default.
  virtual QStringList PegarRelatorios() const;
  /// Re-reads by the last condition, back on the same key; skipped while
  /// editing or with pending updates.
  void Refresh() override;
  // Opened by the selection and naming one of these parameters: open again
  // with the selection as it now stands (ReconfigurarDM).
  void ReconfigurarSelecao(const QStringList& nomes) override;

  void ChecarConfigurarCampo(Field& campo) { ConfigurarCampo(&campo); }
  void ChecarConfigurarAutoValor(Field& campo) { ConfigurarAutoValor(&campo); }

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

  bool Importacao() const { return FImportacao; }
  void SetImportacao(bool v) { FImportacao = v; }
  // Posts one row read from a file in import mode: a key that exists edits
  // that row, a new key inserts one; texts as the files carry them (dates
  // dd/mm/yyyy, decimals with a comma or a point). Answers "" when written,
  // else the refusal.
  QString ImportarRegistro(const QList<QPair<QString, QString>>& valores);
  // While a file imports row after row: the keys the table holds are read
  // once (a new key opens no statement) and the keys each link finds are
  // kept for the run. Every check still runs for every row.
  void SetImportacaoEmLote(bool v);
  bool ImportacaoEmLote() const { return FLote; }
  // While a file imports row after row: whether the table may hold `valor` in
  // the text column `coluna`, for a check that asks the table for a repeat.
  // The column's values are read once for the run and each row the register
  // applies adds its own, so that false is certain and true leaves the
  // question to the table. Outside a run, always true.
  bool PodeEstarNaTabela(const QString& coluna, const QString& valor);

  // Links: a field whose column names a lookup class holds a key of that
  // lookup's rows. ValidarLigacao refuses a key the lookup does not hold with
  // "Registro 99 não encontrado (Município)." at the field, naming its value and label (an empty value passes); the
  // post runs it for each link whose key fields changed.
  void ValidarLigacao(Field& campo);
  // For a batch about to post many rows: whether the link of `campo` finds
  // each of `registros` (the values of the record's fields the link takes, by
  // name), asked in one statement per twenty rows, with the link's filter as
  // the current record gives it. A row with an empty value, and every row when
  // the lookup cannot be asked so, is answered empty.
  QList<std::optional<bool>> ExistemNaLigacao(const QString& campo, const QList<QHash<QString, QVariant>>& registros);
  // A column of the linked row (the description beside the code); null when
  // the field is empty or the row is not there.
  QVariant EdFindValueDataSetLookup(Field& campo, const QString& coluna);
  // Each link whose lookup's statement, run on the database, does not select
  // the key and result columns the link meets: one message per link naming
  // the register, field and columns. Empty when every link holds.
  QStringList VerificarLigacoes();
  // The link of a field as pairs of (this register's field, the lookup's
  // column it meets), the office first when both have one.
  QList<QPair<QString, QString>> ParesDaLigacao(const QString& campo);

  // The row being synchronised, while the paired lookup's Sincro operations run.
  const LinhaSincro* SincroLinha() const { return FSincroLinha; }

  // Totals in a panel under the form's grid ("Total Débito"): the form reads
  // each text again whenever the rows, the record or its state change.
  struct TotalizadorCadastro {
    QString caption;
    std::function<QString()> texto;
  };
  void AddTotalizador(TotalizadorCadastro t) { FTotalizadores.push_back(std::move(t)); }
  const std::vector<TotalizadorCadastro>& Totalizadores() const { return FTotalizadores; }

  // Screen state, headless.
  ActionState& AcoesForm() { return FAcoesForm; }
  bool EdEnabledField(const Field& campo) const;
  void EdEnabledField(Field& campo, bool v);
  void EdRequiredField(Field& campo, bool v);
  void EdVisibleField(Field& campo, bool v);
  void EdReadOnlyFieldControl(Field& campo, bool v);
  FieldScreen* EdFindFieldControl(const QString& campo);
  bool GetFormInsercao() const { return nClientDataSet.state() == DataSetState::Insert; }
  bool HouveAlteracoes() const { return nClientDataSet.active() && nClientDataSet.modified(); }
  // "Lançado por <nome> em dd/mm/aaaa hh:mm", kept as the status text.
  QString FormatarNomeDataCadastro(const Field& usuario, const Field& momento, QObject* form = nullptr);
  const QString& TextoStatus() const { return FTextoStatus; }

  // The key of a stored row may change: the declaration says.
  bool PodeAlterarChave() const { return Definicao().podeAlterarChave; }
  // The register has a screen: set when it is configured for a form.
  bool PodeConfigurarVisual() const { return FPodeConfigurarVisual; }
  void SetPodeConfigurarVisual(bool v) { FPodeConfigurarVisual = v; }
  // 1 or 2: Abrir opens empty (2 also keeps the form from inserting on its own).
  int PerfCadNaoTrazNadaManual() const { return FPerfCadNaoTrazNadaManual; }
  void SetPerfCadNaoTrazNadaManual(int v) { FPerfCadNaoTrazNadaManual = v; }
  // The paired lookup: the one set here, else the declaration's.
  QString CadCons() const { return FCadCons.isEmpty() ? Definicao().cadCons : FCadCons; }
  void SetCadCons(const QString& v) { FCadCons = v; }
  bool AutoInsert() const { return FAutoInsert && FPerfCadNaoTrazNadaManual != 2; }
  void SetAutoInsert(bool v) { FAutoInsert = v; }

  // Applies the change log in transaction 1 and answers the failing rows.
  int ApplyUpdates(int maxErrors = 0);

  // Prints the rows the dataset shows, in its order, as a table under the
  // report's name (the first of PegarRelatorios when none is named); gives
  // the output's path, or empty when nothing was written.
  QString Imprimir(const QString& relatorio = {});

  void AddInfoDetalhe(const QString& classe, const QString& chaves, const QString& caption = {});
  const QList<InfoDetalhe>& InfoDetalhes() const { return FDetalhes; }
  // Creates detail `indice` and binds it to this register as its master.
  DataModule* CriarDetalhe(int indice, QObject* form = nullptr);
  // A detail's master, bound by CriarDetalhe; null for a register opened by itself.
  TnDMClientDataSet* DmMaster() const { return FDmMaster; }
  // Copies the master's current key into the row being inserted.
  void PreencherChavesMestre();
  // The field of this detail that holds the master's key field `chaveDoMestre`:
  // the same name, unless the detail's table calls it otherwise.
  virtual QString CampoDaChaveMestre(const QString& chaveDoMestre) const { return chaveDoMestre; }

  // Observers: told after each post and each delete.
  Signal<TnDMClientDataSet&> Notify;

  // Read hook: called for each non-null value the statement reads, after the
  // field cipher, and may rewrite it (a deciphered value is kept whole).
  using LerValor = std::function<void(const FieldDef& campo, QVariant& valor)>;
  void SetOnLerValor(LerValor f) { FOnLerValor = std::move(f); }

 protected:
  // Hooks only the base calls, in slot order; overrides call the inherited first.
  virtual void ConfigurarTabela(Field* campo) {}
  /// With null, the record before it posts: user stamps and ORIGEMDADO.
  virtual void ConfigurarAutoValor(Field* campo);
  virtual void ConfigurarAutoRequerido(Field* campo) {}
  /// After the paired lookup's Sincro operations for one apply.
  virtual void DepoisSincronizar() {}
  /// True when the register numbered the auto-increment field itself.
  virtual bool DMAutoIncrementarCheck(Field& campo) { return false; }
  /// The answer a register already has for the link of `campo` on the record
  /// being posted (a batch that asked ExistemNaLigacao for its rows): true
  /// passes, false refuses with the link's message, empty asks the lookup.
  virtual std::optional<bool> LigacaoConhecida(const Field& campo) { return std::nullopt; }
  /// The fields a report prints, in order; empty: every visible one.
  virtual QStringList PegarCamposRelatorio(const QString& relatorio) const { return {}; }
  /// Conditions on T_T a register adds to every statement it opens (rights,
  /// for instance), each joined to the rest with "and" under one "where";
  /// never values of users.
  virtual QStringList CondicoesDoRegistro() const { return {}; }

  // Dataset and provider handlers; overrides call the inherited first.
  virtual void nClientDataSetAfterOpen() { ConfigurarCampo(nullptr); }
  virtual void nClientDataSetNewRecord();
  virtual void nClientDataSetAfterInsert() { ConfigurarCampo(nullptr); }
  virtual void nClientDataSetBeforeEdit() {}
  virtual void nClientDataSetBeforePost();
  virtual void nClientDataSetAfterPost() { Notify(*this); }
  virtual void nClientDataSetBeforeCancel() {}
  virtual void nClientDataSetAfterCancel() { ConfigurarCampo(nullptr); }
  virtual void nClientDataSetBeforeDelete() {}
  virtual void nClientDataSetAfterDelete() { Notify(*this); }
  virtual void nClientDataSetAfterScroll() { ConfigurarCampo(nullptr); }
  // Before an apply writes its first row.
  virtual void nClientDataSetBeforeApplyUpdates() {}
  // After an apply that wrote, once the paired lookups are synchronised.
  virtual void nClientDataSetAfterApplyUpdates() {}
  virtual void nDataSetProviderBeforeUpdateRecord(const Delta& delta, bool& applied) {}
  virtual void nDataSetProviderAfterUpdateRecord(const Delta& delta) {}
  virtual void nDataSetProviderReconcileError(const Delta& delta, const QString& erro, UpdateKind kind,
                                              ReconcileAction& acao) {}

  // The fields exist from the first use on: opening, or this.
  void garantirCampos();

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
  bool FAbortou = false;
  const LinhaSincro* FSincroLinha = nullptr;
  bool FSincroPadrao = false;  // a default Sincro operation ran: re-read instead
};

}  // namespace platform
