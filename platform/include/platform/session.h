#pragma once
// The logged-in user and rights, the running program's modules and global
// values, the selection per module and the movement period.
#include <platform/datamodule.h>
#include <platform/modules.h>

#include <QChar>
#include <QDate>
#include <QHash>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

namespace platform {

class Session {
 public:
  // The program's session; its first use fills the menu's right and selection hooks.
  static Session& current();

  // Raises "Usuário ou senha inválidos." for an unknown user, a wrong password
  // and an inactive user alike.
  void login(const QString& usuario, const QString& senha);
  void logout();
  bool logado() const { return FCodigoUsuario > 0; }
  int codigoUsuario() const { return FCodigoUsuario; }
  const QString& nomeUsuario() const { return FNomeUsuario; }
  bool ehAdministrador() const { return FAdministrador; }

  // The user's level on a right: '8' grants; an administrator holds every
  // right; '0' when the user has no level on it; null when nobody is logged in.
  QChar PegarDireito(const QString& direito) const;
  bool temDireito(const QString& direito) const { return PegarDireito(direito) == QLatin1Char('8'); }
  // Why the logged user may not run, import or export the class (its right
  // or its owner's, menu.h ExigenciaDaClasse); empty when allowed. The
  // administrator is always allowed.
  QString recusaDaClasse(const QString& classe) const;

  // The running program's module numbers, its own first ({7} for the finance program).
  void setModulos(const QList<int>& modulos);
  ModuleSet modulos() const { return ModuleSet(FModulos.begin(), FModulos.end()); }
  int PegarModuloAtual() const { return FModulos.isEmpty() ? 0 : FModulos.first(); }

  int PegarProduto() const;
  bool EhUsoInterno() const;
  bool ModoTeste() const;

  // Users and rights.
  static bool temUsuarios();
  // The first administrator of a new database; refused when users exist.
  static int criarPrimeiroAdministrador(const QString& nome, const QString& senha);
  static int criarUsuario(const QString& nome, const QString& senha, bool administrador);
  static void alterarSenha(int codigoUsuario, const QString& senha);
  static void definirDireito(int codigoUsuario, const QString& direito, QChar nivel);

  // Points the menu's right and selection checks at this session.
  static void instalarGanchos();

 private:
  Session() = default;

  int FCodigoUsuario = 0;
  QString FNomeUsuario;
  bool FAdministrador = false;
  QList<int> FModulos{Modulo::Zuli};
};

// The running program's name=value list (names without regard to case); an
// unknown name gives "".
class ExternalValues {
 public:
  QString ExternalVar(const QString& nome) const;
  void set(const QString& nome, const QString& valor);
  void remove(const QString& nome);
  void clear() { FValores.clear(); }
  QStringList names() const;

 private:
  QHash<QString, std::pair<QString, QString>> FValores;  // upper name -> (name, value)
};

ExternalValues& nDMDBXDataModel();
// The second list (pNOMEEMPRESA_Pad, pLOGRADEMPRE_Pad ...).
ExternalValues& Nutildb_FExternalVar();
// The office of the user's selection: 0 when not a number.
int gCodigoEscrit();
int gCodigoEscritAtiva();

// The selection's parameters, in order; names without regard to case.
class SelectionParams {
 public:
  struct Param {
    QString name;
    QMetaType type;
    QVariant value;
    QString consulta;  // lookup the dialog offers for it (F2), if any
  };

  void add(const QString& nome, QMetaType tipo = QMetaType(), const QVariant& valor = {});
  void remove(const QString& nome);
  void removeLast();
  bool has(const QString& nome) const { return indexOf(nome) >= 0; }
  int indexOf(const QString& nome) const;
  // Null when the parameter is missing.
  QVariant value(const QString& nome) const;
  // The value as text: dates dd/MM/yyyy, null "".
  QString text(const QString& nome) const;
  // Raises when the parameter is missing.
  void setValue(const QString& nome, const QVariant& valor);
  // Takes a typed text: dates dd/MM/yyyy, integers; "" gives null.
  void setText(const QString& nome, const QString& texto);
  int count() const { return FParams.size(); }
  const Param& at(int i) const { return FParams.at(i); }
  QStringList names() const;
  void clear() { FParams.clear(); }
  // The lookup class the selection dialog opens for a parameter.
  void setConsulta(const QString& nome, const QString& classe);

 private:
  QList<Param> FParams;
};

// The module-wide selection. Headless, the base asks each parameter through
// the dialog service; the desktop's form fills the same dialog values.
class TnDMSelecao : public DataModule {
 public:
  SelectionParams nSelecao;

  // Asks the named parameters; true when confirmed (values taken, external values written).
  virtual bool ShowSelecionar(const QStringList& nomes);
  // Takes the dialog's values for the ';'-separated names into the selection.
  virtual bool Atualizar(QObject* form, const QString& nomes);
  virtual void FormCloseQuery(QObject* form, bool& podeFechar);
  // Writes gN, pN, pN_Pad and gNAtiva of every parameter N, then CarregarExternalVal.
  virtual void DepoisConfirmacao(QObject* form);
  virtual int QuantidadeDeParametrosMostrar() const { return nSelecao.count(); }
  virtual void CarregarExternalVal(QObject* sender) {}
  QVariant PegarValor(const QString& nome) const { return nSelecao.value(nome); }

  // The condition a register adds for its selection names: _MAIORIGUAL >=,
  // _MENORIGUAL <=, _ISNULL = (none when the value is null), plain = (is null
  // when null). Values are appended to binds; "" when no name applies.
  // qualificar gives the text that stands for a bare column (a join's alias).
  QString conditionFor(const QString& verificaSelecao, QVariantList& binds,
                       const std::function<QString(const QString& coluna)>& qualificar = {}) const;

  // What the dialog holds while open, by parameter name.
  QString valorDialogo(const QString& nome) const;
  void setValorDialogo(const QString& nome, const QString& texto);

  // The desktop's dialog for ShowSelecionar: shows the named parameters and,
  // on OK, takes them (Atualizar, DepoisConfirmacao) itself. Unset: headless.
  using DialogoSelecao = std::function<bool(TnDMSelecao& selecao, const QStringList& nomes)>;
  static void setDialogo(DialogoSelecao dialogo);

 protected:
  // Names of the selection's parameters given by the dialog.
  QHash<QString, QString> FValoresDialogo;  // upper name -> text
};

struct TnSelecao {
  // The selection module of a module (0: the running program's), created from
  // its slot on first use, or a plain TnDMSelecao when the slot is empty.
  static TnDMSelecao& GetInstance(int modulo = 0);
  static SelectionParams& GetParams(int modulo = 0) { return GetInstance(modulo).nSelecao; }
  // Ends every module's selection (program end, tests).
  static void reset();
};

// The movement period in force for VerificarPeriodoSelecionado.
void CarregarDataPeridoAtivo(const QDate& inicio);
void CarregarDataPeridoAtivo(const QDate& inicio, const QDate& fim);
namespace Ntipos {
QDate gDataInicialAtivo();
QDate gDataFinalAtivo();
}  // namespace Ntipos

namespace Zulisfuncoes_u {
// Refuses a date outside the active period (ZuliSPeriodoSelecionado); no period, no check.
void VerificarPeriodoSelecionado(const QDate& data);
}  // namespace Zulisfuncoes_u

}  // namespace platform
