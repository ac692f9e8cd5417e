#include <platform/actions.h>
#include <platform/menu.h>
#include <platform/module_slots.h>
#include <platform/registry.h>
#include <platform/session.h>

#include <platform/crypto.h>
#include <platform/dataset.h>
#include <platform/db.h>
#include <platform/dialogs.h>
#include <platform/error.h>
#include <platform/messages.h>
#include <platform/schema.h>
#include <platform/settings.h>

#include <QRegularExpression>
#include <map>

namespace platform {

static const SchemaStep passoUsuarios{
    "platform", 1, "Usuários e seus direitos",
    QStringList{
        "create table USUARIO (CODIGOUSUARIO integer not null primary key, NOMEUSUARIO varchar(40) not null unique, "
        "SENHAHASH varchar(200) not null, ADMINISTRADOR char(1) default '0' not null, "
        "ATIVO char(1) default '1' not null)",
        "create table USUARIODIREITO (CODIGOUSUARIO integer not null references USUARIO (CODIGOUSUARIO) "
        "on delete cascade, DIREITO varchar(60) not null, NIVEL char(1) not null, "
        "primary key (CODIGOUSUARIO, DIREITO))",
    }};

static QString falhaLogin() { return QStringLiteral("Usuário ou senha inválidos."); }

// Checked when the user is unknown, so that both refusals take the same time.
static const QString& hashFicticio() {
  static const QString h = HashSenha(QString::fromLatin1(Nutil::BytesAleatorios(16).toHex()));
  return h;
}

Session& Session::current() {
  static Session* s = [] {
    auto* nova = new Session();
    instalarGanchos();
    return nova;
  }();
  return *s;
}

void Session::login(const QString& usuario, const QString& senha) {
  logout();
  QSqlQuery q = nDMConexao().ExecuteQuery(
      "select CODIGOUSUARIO, NOMEUSUARIO, SENHAHASH, ADMINISTRADOR, ATIVO from USUARIO where upper(NOMEUSUARIO) = ?",
      {usuario.trimmed().toUpper()});
  if (!q.next()) {
    VerificarSenha(senha, hashFicticio());
    throw Error(falhaLogin());
  }
  const bool confere = VerificarSenha(senha, q.value(2).toString());
  // CHAR(1) of a UTF8 database comes padded to its byte length.
  if (!confere || q.value(4).toString().trimmed() != QLatin1String("1")) throw Error(falhaLogin());
  FCodigoUsuario = q.value(0).toInt();
  // A hash of fewer rounds than today's is replaced now that the password is known.
  if (SenhaPrecisaRehash(q.value(2).toString())) alterarSenha(FCodigoUsuario, senha);
  FNomeUsuario = q.value(1).toString();
  FAdministrador = q.value(3).toString().trimmed() == QLatin1String("1");
  nDMConexao().setCodigoUsuario(FCodigoUsuario);
}

void Session::logout() {
  FCodigoUsuario = 0;
  FNomeUsuario.clear();
  FAdministrador = false;
  nDMConexao().setCodigoUsuario(0);
}

QChar Session::PegarDireito(const QString& direito) const {
  if (!logado()) return QChar();
  if (FAdministrador) return QLatin1Char('8');
  const QVariant nivel = nDMSQLDataSet().PegarValorCampo("USUARIODIREITO", "NIVEL", "CODIGOUSUARIO = ? and DIREITO = ?",
                                                         {FCodigoUsuario, direito.toUpper()});
  const QString texto = nivel.toString().trimmed();
  return texto.isEmpty() ? QLatin1Char('0') : texto.at(0);
}

QString Session::recusaDaClasse(const QString& classe) const {
  if (!logado()) return QStringLiteral("Nenhum usuário conectado.");
  if (FAdministrador) return {};
  const ClassInfo* info = FindClassInfo(classe);
  const QString nome = info ? info->name : classe;
  const ExigenciaDeDireito e = ExigenciaDaClasse(classe, modulos());
  if (e.livre) return {};
  if (e.semDono())
    return QStringLiteral("A classe %1 não está ligada a nenhum direito; só o administrador pode usá-la.").arg(nome);
  for (const QString& d : e.direitos)
    if (temDireito(d)) return {};
  const QString exigidos = e.direitos.size() == 1
                               ? QStringLiteral("o direito %1").arg(e.direitos.first())
                               : QStringLiteral("nenhum dos direitos %1").arg(e.direitos.join(QStringLiteral(", ")));
  return QStringLiteral("O usuário %1 não tem %2, exigido por %3.").arg(FNomeUsuario, exigidos, nome);
}

void Session::setModulos(const QList<int>& modulos) { FModulos = modulos; }

int Session::PegarProduto() const { return Settings::current().produto(); }
bool Session::EhUsoInterno() const { return Settings::current().ehUsoInterno(); }
bool Session::ModoTeste() const { return Settings::current().modoTeste(); }

bool Session::temUsuarios() { return nDMSQLDataSet().PegarQtdRegistro("USUARIO", "CODIGOUSUARIO", "") > 0; }

int Session::criarPrimeiroAdministrador(const QString& nome, const QString& senha) {
  if (temUsuarios()) throw Error(QStringLiteral("O banco de dados já tem usuários cadastrados."));
  return criarUsuario(nome, senha, true);
}

int Session::criarUsuario(const QString& nome, const QString& senha, bool administrador) {
  const QString n = nome.trimmed();
  if (n.isEmpty()) throw Error(QStringLiteral("Informe o nome do usuário."));
  if (n.size() > 40) throw Error(QStringLiteral("O nome do usuário tem mais de 40 caracteres."));
  if (senha.isEmpty()) throw Error(QStringLiteral("Informe a senha do usuário."));
  TransactionGuard guard;
  if (nDMSQLDataSet().PegarTemRegistro("USUARIO", "CODIGOUSUARIO", "upper(NOMEUSUARIO) = ?", {n.toUpper()}))
    throw Error(QStringLiteral("Já existe um usuário com o nome %1.").arg(n));
  const int codigo = static_cast<int>(nDMSQLDataSet().PegarProximoCodigo("USUARIO", "CODIGOUSUARIO", "", 0, 1));
  nDMConexao().ExecuteDirect(
      "insert into USUARIO (CODIGOUSUARIO, NOMEUSUARIO, SENHAHASH, ADMINISTRADOR, ATIVO) values (?, ?, ?, ?, '1')",
      {codigo, n, HashSenha(senha), administrador ? QStringLiteral("1") : QStringLiteral("0")});
  guard.commit();
  return codigo;
}

void Session::alterarSenha(int codigoUsuario, const QString& senha) {
  if (senha.isEmpty()) throw Error(QStringLiteral("Informe a senha do usuário."));
  if (nDMConexao().ExecuteDirect("update USUARIO set SENHAHASH = ? where CODIGOUSUARIO = ?",
                                 {HashSenha(senha), codigoUsuario}) == 0)
    throw Error(QStringLiteral("Usuário %1 não encontrado.").arg(codigoUsuario));
}

void Session::definirDireito(int codigoUsuario, const QString& direito, QChar nivel) {
  nDMConexao().ExecuteDirect(
      "update or insert into USUARIODIREITO (CODIGOUSUARIO, DIREITO, NIVEL) values (?, ?, ?) "
      "matching (CODIGOUSUARIO, DIREITO)",
      {codigoUsuario, direito.toUpper(), QString(nivel)});
}

static QStringList nomesDaSelecao(const QString& texto) {
  QStringList out;
  for (const QString& n : texto.split(QRegularExpression(QStringLiteral("[;,]")), Qt::SkipEmptyParts))
    if (!n.trimmed().isEmpty()) out << n.trimmed();
  return out;
}

// The action's selection names that are not set yet ask the module's selection.
static bool verificarSelecao(const Action& action) {
  TnDMSelecao& selecao = TnSelecao::GetInstance();
  QStringList faltam;
  for (const QString& n : nomesDaSelecao(action.VerificaSelecao))
    if (!selecao.nSelecao.has(n) || selecao.nSelecao.text(n).isEmpty()) faltam << n;
  return faltam.isEmpty() || selecao.ShowSelecionar(faltam);
}

void Session::instalarGanchos() {
  MenuHooks& hooks = MenuHooks::current();
  hooks.temDireito = [](const QString& direito) { return Session::current().temDireito(direito); };
  hooks.verificarSelecao = verificarSelecao;
}

// External values

QString ExternalValues::ExternalVar(const QString& nome) const {
  auto it = FValores.constFind(nome.toUpper());
  return it == FValores.constEnd() ? QString() : it->second;
}

void ExternalValues::set(const QString& nome, const QString& valor) { FValores.insert(nome.toUpper(), {nome, valor}); }

void ExternalValues::remove(const QString& nome) { FValores.remove(nome.toUpper()); }

QStringList ExternalValues::names() const {
  QStringList out;
  for (const auto& v : FValores) out << v.first;
  out.sort(Qt::CaseInsensitive);
  return out;
}

ExternalValues& nDMDBXDataModel() {
  static ExternalValues v;
  return v;
}

ExternalValues& Nutildb_FExternalVar() {
  static ExternalValues v;
  return v;
}

static int comoInteiro(const QString& texto) {
  bool ok = false;
  const int n = texto.trimmed().toInt(&ok);
  return ok ? n : 0;
}

int gCodigoEscrit() { return comoInteiro(nDMDBXDataModel().ExternalVar("gCodigoEscrit")); }
int gCodigoEscritAtiva() { return comoInteiro(nDMDBXDataModel().ExternalVar("gCodigoEscritAtiva")); }

// Selection parameters

static const QString kFormatoData = QStringLiteral("dd/MM/yyyy");

static QString textoDoValor(const QVariant& v) {
  if (v.isNull()) return QString();
  if (v.typeId() == QMetaType::QDate) return v.toDate().toString(kFormatoData);
  if (v.typeId() == QMetaType::QDateTime) return v.toDateTime().date().toString(kFormatoData);
  return v.toString();
}

void SelectionParams::add(const QString& nome, QMetaType tipo, const QVariant& valor) {
  if (has(nome)) throw Error(QStringLiteral("O parâmetro %1 já existe na seleção.").arg(nome));
  FParams.append({nome, tipo, valor});
}

void SelectionParams::remove(const QString& nome) {
  const int i = indexOf(nome);
  if (i >= 0) FParams.removeAt(i);
}

void SelectionParams::removeLast() {
  if (!FParams.isEmpty()) FParams.removeLast();
}

int SelectionParams::indexOf(const QString& nome) const {
  for (int i = 0; i < FParams.size(); ++i)
    if (FParams[i].name.compare(nome, Qt::CaseInsensitive) == 0) return i;
  return -1;
}

QVariant SelectionParams::value(const QString& nome) const {
  const int i = indexOf(nome);
  return i < 0 ? QVariant() : FParams[i].value;
}

QString SelectionParams::text(const QString& nome) const { return textoDoValor(value(nome)); }

void SelectionParams::setValue(const QString& nome, const QVariant& valor) {
  const int i = indexOf(nome);
  if (i < 0) throw Error(QStringLiteral("O parâmetro %1 não existe na seleção.").arg(nome));
  FParams[i].value = valor;
}

void SelectionParams::setText(const QString& nome, const QString& texto) {
  const int i = indexOf(nome);
  if (i < 0) throw Error(QStringLiteral("O parâmetro %1 não existe na seleção.").arg(nome));
  const QString t = texto.trimmed();
  const QMetaType tipo = FParams[i].type;
  if (t.isEmpty()) {
    FParams[i].value = QVariant();
  } else if (tipo.id() == QMetaType::QDate) {
    const QDate d = QDate::fromString(t, kFormatoData);
    if (!d.isValid()) throw EnParam(nome, QStringLiteral("Data inválida: %1.").arg(t));
    FParams[i].value = d;
  } else if (EhInteiro(tipo)) {
    bool ok = false;
    const qlonglong n = t.toLongLong(&ok);
    if (!ok) throw EnParam(nome, QStringLiteral("Número inválido: %1.").arg(t));
    FParams[i].value = tipo.id() == QMetaType::Int ? QVariant(static_cast<int>(n)) : QVariant(n);
  } else {
    FParams[i].value = t;
  }
}

void SelectionParams::setConsulta(const QString& nome, const QString& classe) {
  const int i = indexOf(nome);
  if (i < 0) throw Error(QStringLiteral("Parâmetro de seleção %1 não existe.").arg(nome));
  FParams[i].consulta = classe;
}

QStringList SelectionParams::names() const {
  QStringList out;
  for (const Param& p : FParams) out << p.name;
  return out;
}

// Selection module

QString TnDMSelecao::valorDialogo(const QString& nome) const {
  auto it = FValoresDialogo.constFind(nome.toUpper());
  return it == FValoresDialogo.constEnd() ? nSelecao.text(nome) : *it;
}

void TnDMSelecao::setValorDialogo(const QString& nome, const QString& texto) {
  FValoresDialogo.insert(nome.toUpper(), texto);
}

static TnDMSelecao::DialogoSelecao& dialogoSelecao() {
  static TnDMSelecao::DialogoSelecao d;
  return d;
}

void TnDMSelecao::setDialogo(DialogoSelecao dialogo) { dialogoSelecao() = std::move(dialogo); }

bool TnDMSelecao::ShowSelecionar(const QStringList& nomes) {
  FValoresDialogo.clear();
  QStringList pedidos;
  for (const QString& n : nomes) {
    const int i = nSelecao.indexOf(n);
    if (i < 0 || pedidos.contains(nSelecao.at(i).name)) continue;
    pedidos << nSelecao.at(i).name;
  }
  if (dialogoSelecao()) {
    const bool confirmado = dialogoSelecao()(*this, pedidos);
    FValoresDialogo.clear();
    return confirmado;
  }
  for (const QString& n : pedidos) {
    const std::optional<QString> r = Ndialogs::SolicitarDado(n, QStringLiteral("Seleção: %1").arg(n), nSelecao.text(n));
    if (!r) {
      FValoresDialogo.clear();
      return false;
    }
    setValorDialogo(n, *r);
  }
  bool podeFechar = true;
  FormCloseQuery(nullptr, podeFechar);
  if (!podeFechar) {
    FValoresDialogo.clear();
    return false;
  }
  Atualizar(nullptr, pedidos.join(QLatin1Char(';')));
  DepoisConfirmacao(nullptr);
  FValoresDialogo.clear();
  return true;
}

bool TnDMSelecao::Atualizar(QObject*, const QString& nomes) {
  const QStringList lista = nomesDaSelecao(nomes);
  if (lista.isEmpty()) return false;
  for (const QString& n : lista)
    if (nSelecao.has(n) && FValoresDialogo.contains(n.toUpper()))
      nSelecao.setText(n, FValoresDialogo.value(n.toUpper()));
  return true;
}

void TnDMSelecao::FormCloseQuery(QObject*, bool& podeFechar) { podeFechar = true; }

void TnDMSelecao::DepoisConfirmacao(QObject*) {
  ExternalValues& ev = nDMDBXDataModel();
  for (int i = 0; i < nSelecao.count(); ++i) {
    const QString& n = nSelecao.at(i).name;
    const QString texto = textoDoValor(nSelecao.at(i).value);
    ev.set("g" + n, texto);
    ev.set("p" + n, texto);
    ev.set("p" + n + "_Pad", texto);
    ev.set("g" + n + "Ativa", texto);
  }
  CarregarExternalVal(this);
}

QString TnDMSelecao::conditionFor(const QString& verificaSelecao, QVariantList& binds,
                                  const std::function<QString(const QString&)>& qualificar) const {
  static const QRegularExpression coluna(QStringLiteral("^[A-Za-z_][A-Za-z0-9_$]*$"));
  const struct {
    const char* sufixo;
    const char* operador;
  } sufixos[] = {{"_MAIORIGUAL", ">="}, {"_MENORIGUAL", "<="}, {"_ISNULL", "="}};
  QStringList partes;
  for (const QString& nome : nomesDaSelecao(verificaSelecao)) {
    if (!nSelecao.has(nome)) continue;
    QString col = nome.toUpper();
    QString op = QStringLiteral("=");
    bool ehIsNull = false;
    for (const auto& s : sufixos) {
      if (col.endsWith(QLatin1String(s.sufixo))) {
        col.chop(static_cast<int>(qstrlen(s.sufixo)));
        op = QString::fromLatin1(s.operador);
        ehIsNull = qstrcmp(s.sufixo, "_ISNULL") == 0;
        break;
      }
    }
    if (!coluna.match(col).hasMatch()) throw Error(QStringLiteral("Nome de seleção inválido: %1.").arg(nome));
    if (qualificar) col = qualificar(col);
    const QVariant v = nSelecao.value(nome);
    if (v.isNull() || (v.typeId() == QMetaType::QString && v.toString().isEmpty())) {
      if (op == QLatin1String("=") && !ehIsNull) partes << col + QStringLiteral(" is null");
      continue;  // an open bound, or _ISNULL without a value: no condition
    }
    partes << QStringLiteral("%1 %2 ?").arg(col, op);
    binds << v;
  }
  return partes.join(QStringLiteral(" and "));
}

static std::map<int, std::unique_ptr<DataModule, DestruirDataModule>>& selecoes() {
  static std::map<int, std::unique_ptr<DataModule, DestruirDataModule>> s;
  return s;
}

TnDMSelecao& TnSelecao::GetInstance(int modulo) {
  if (modulo == 0) modulo = Session::current().PegarModuloAtual();
  auto& s = selecoes();
  auto it = s.find(modulo);
  if (it == s.end()) {
    std::unique_ptr<DataModule> dm;
    if (DataModuleFactory f = selecaoClass(modulo)) dm = f();
    if (!dm) dm = std::make_unique<TnDMSelecao>();
    if (!dynamic_cast<TnDMSelecao*>(dm.get()))
      throw Error(QStringLiteral("A seleção do módulo %1 não é um TnDMSelecao.").arg(modulo));
    dm->setIdentity(QStringLiteral("TnDMSelecao"), QString::number(modulo), nullptr);
    dm->DataModuleCreate();
    it = s.emplace(modulo, std::unique_ptr<DataModule, DestruirDataModule>(dm.release())).first;
  }
  return static_cast<TnDMSelecao&>(*it->second);
}

void TnSelecao::reset() { selecoes().clear(); }

// Movement period

namespace {
struct PeriodoAtivo {
  QDate inicio;
  QDate fim;
};
}  // namespace

static PeriodoAtivo& periodo() {
  static PeriodoAtivo p;
  return p;
}

void CarregarDataPeridoAtivo(const QDate& inicio) {
  CarregarDataPeridoAtivo(inicio,
                          QDate::fromString(nDMDBXDataModel().ExternalVar("gDataMovFin_MENORIGUAL"), kFormatoData));
}

void CarregarDataPeridoAtivo(const QDate& inicio, const QDate& fim) { periodo() = {inicio, fim}; }

namespace Ntipos {
QDate gDataInicialAtivo() { return periodo().inicio; }
QDate gDataFinalAtivo() { return periodo().fim; }
}  // namespace Ntipos

namespace Zulisfuncoes_u {
void VerificarPeriodoSelecionado(const QDate& data) {
  const PeriodoAtivo& p = periodo();
  if (!p.inicio.isValid() && !p.fim.isValid()) return;
  if ((p.inicio.isValid() && data < p.inicio) || (p.fim.isValid() && data > p.fim))
    throw Error(Vdconsts::text("ZuliSPeriodoSelecionado", textoDoValor(p.inicio), textoDoValor(p.fim)));
}
}  // namespace Zulisfuncoes_u

}  // namespace platform
