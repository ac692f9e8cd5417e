#include "KuxDMKuxConta.h"
#include "KuxPkPbMenus.h"

#include <platform/dialogs.h>
#include <platform/finance/types.h>
#include <platform/finance/texts.h>
#include <platform/modules.h>
#include <platform/registry.h>
#include <platform/schema.h>
#include <platform/session.h>

#include <QScopeGuard>

using namespace platform;
using kux::TKuxMensagens;
using kux::TModalidadeConta;
using kux::TTipoConta;

namespace {

TTipoConta tipoConta(const Dataset& ds) {
  return static_cast<TTipoConta>(ds.field(QStringLiteral("TIPOCONTA")).asInteger());
}

TModalidadeConta modalidadeConta(const Dataset& ds) {
  return static_cast<TModalidadeConta>(ds.field(QStringLiteral("MODALIDADECONTA")).asInteger());
}

}  // namespace

// While the migration associates cash accounts (its row "J" in VERSAO): the
// current link and every bank account no account links yet.
static QString filtroMigracao(const Dataset& conta, TnDMConexao& conexao, QVariantList& binds) {
  if (!TabelaExiste(conexao, QStringLiteral("VERSAO")) ||
      !nDMSQLDataSet().PegarTemRegistro(QStringLiteral("VERSAO"), QStringLiteral("DADO"),
                                        QStringLiteral("CHAVE = 'J'")))
    return {};
  const int pessoa = static_cast<int>(conta.field(QStringLiteral("CODIGOPESSOACONTA")).asInteger());
  const int banco = static_cast<int>(conta.field(QStringLiteral("CODIGOCONTABANC")).asInteger());
  QSqlQuery q = conexao.ExecuteQuery(
      QStringLiteral("SELECT PC.CODIGOPESSOAFIN, PC.CODIGOCONTABANC FROM PESSOACONTABANC PC WHERE "
                     "(PC.CODIGOPESSOAFIN = ? AND PC.CODIGOCONTABANC = ?) OR (NOT EXISTS(SELECT * FROM KUXCONTA FC "
                     "WHERE FC.CODIGOPESSOACONTA = PC.CODIGOPESSOAFIN AND FC.CODIGOCONTABANC = PC.CODIGOCONTABANC))"),
      {pessoa, banco});
  QStringList partes;
  while (q.next()) {
    partes << QStringLiteral("(CODIGOPESSOAFIN = ? AND CODIGOCONTABANC = ?)");
    binds << q.value(0).toInt() << q.value(1).toInt();
  }
  return partes.join(QStringLiteral(" OR "));
}

// The bank accounts of the row's holder, narrowed while the migration runs.
static QString filtroContaBancaria(const Dataset& conta, QVariantList& binds) {
  const Field& titular = conta.field(QStringLiteral("CODIGOPESSOACONTA"));
  QString filtro =
      titular.isNull() ? QStringLiteral("T_T.CODIGOPESSOAFIN is null") : QStringLiteral("T_T.CODIGOPESSOAFIN = ?");
  if (!titular.isNull()) binds << titular.value();
  const QString migracao = filtroMigracao(conta, nDMConexao(), binds);
  if (!migracao.isEmpty()) filtro += QStringLiteral(" and (%1)").arg(migracao);
  return filtro;
}

static std::vector<ColumnDef> colunas(bool planoEspecifico) {
  std::vector<ColumnDef> c{
      {.name = "CODIGOCONTA",
       .type = FieldType::Integer,
       .label = "Código",
       .dictionary = "CODIGOCONTA",
       .required = true,
       .rangeMin = 1,
       .rangeMax = 999999999,
       .groupCaption = planoEspecifico ? "Plano Padrão" : "",
       .autoIncrement = true},
      {.name = "TIPOCONTA", .type = FieldType::SmallInt, .dictionary = "TIPOKUXCONTA", .required = true},
      {.name = "CLASSIFCONTA",
       .size = 60,
       .label = "Classificação",
       .dictionary = "TIPOMASCCLASSIFICACAO",
       .required = true,
       .validChars = ".0123456789"},
      {.name = "DESCRCONTA", .size = 100, .label = "Descrição", .required = true},
      {.name = "NATURSALDO",
       .type = FieldType::SmallInt,
       .label = "Natureza",
       .required = true,
       .pickList = "Crédito=-1;Débito=1",
       .control = ControlKind::Combo},
      {.name = "MODALIDADECONTA",
       .type = FieldType::SmallInt,
       .label = "Modalidade",
       .required = true,
       .defaultValue = 0,
       .pickList = "Não se aplica=0;Conta Caixa=1;Conta Cheque Pré-Datado=2;Conta Cheque=3;Conta Bancária=4;"
                   "Conta Moeda=5",
       .control = ControlKind::Combo},
      {.name = "BALANCOFINANCEIRO",
       .type = FieldType::FixedString,
       .size = 1,
       .label = "Balanço Financeiro",
       .dictionary = "DICSIMNAO",
       .required = true},
      {.name = "CODIGOMOEDA",
       .type = FieldType::SmallInt,
       .label = "Moeda",
       .dictionary = "CODIGOMOEDA",
       .link = LinkDef{.lookupClass = "THiroDMMoeda", .keyFields = "CODIGOMOEDA"}},
      {.name = "CODIGOPESSOACONTA",
       .type = FieldType::Integer,
       .label = "Titular",
       .dictionary = "CODIGOPESSOAFIN",
       .link = LinkDef{.lookupClass = "DabuDCEmpresa",
                       .keyFields = "CODIGOPESSOACONTA",
                       .resultField = "CODIGOESCRIT",
                       .opensRegister = true,
                       .showDescription = true}},
      {.name = "CODIGOCONTABANC",
       .type = FieldType::Integer,
       .label = "Conta Bancária",
       .link = LinkDef{.lookupClass = "TnKuxDCPESSOACONTABANC",
                       .keyFields = "CODIGOPESSOACONTA;CODIGOCONTABANC",
                       .showDescription = true,
                       .filter = filtroContaBancaria}},
      {.name = "CONTACTB",
       .type = FieldType::LargeInt,
       .label = "Conta Contábil",
       .hint = "Informe a conta contábil a que a própria conta é lançada pelas tabelas contábeis"},
  };
  if (planoEspecifico) {
    c.push_back({.name = "EHPLANOESPEC",
                 .type = FieldType::FixedString,
                 .size = 1,
                 .label = "Tornar Conta Específica",
                 .dictionary = "DICSIMNAO",
                 .groupCaption = "Plano Específico"});
    c.push_back({.name = "CODIGOESCRITORIO",
                 .type = FieldType::Integer,
                 .label = "Escritório",
                 .dictionary = "CODIGOESCRIT",
                 .readOnly = true,
                 .enabled = false});
  }
  return c;
}

TnKuxDMKUXCONTA::TnKuxDMKUXCONTA(QObject* parent)
    : TnKuxDMPlanoClassificado(parent), FProduto(Session::current().PegarProduto()) {
  FSujeito = std::make_unique<TnSujeitoConta>();
}

const RegisterDef& TnKuxDMKUXCONTA::Definicao() const {
  // clang-format off
  static const RegisterDef padrao{
      .tabela = "KUXCONTA", .chave = "CODIGOCONTA", .campos = colunas(false), .ordem = "T_T.CODIGOCONTA",
      .cadCons = "TnKuxDCKUXCONTA"};
  // clang-format on
  // clang-format off
  static const RegisterDef especifico{.tabela = "KUXCONTA",
                                      .chave = "CODIGOCONTA",
                                      .campos = colunas(true),
                                      .ordem = "T_T.CODIGOCONTA",
                                      .verificaSelecao = "CodigoEscritorio;CodigoEscritorio_ISNULL",
                                      .cadCons = "TnKuxDCKUXCONTA"};
  // clang-format on
  return planoEspecifico() ? especifico : padrao;
}

QString TnKuxDMKUXCONTA::PegarVerificaSelecao() const {
  return planoEspecifico() ? QStringLiteral("CodigoEscritorio;CodigoEscritorio_ISNULL") : QString();
}

void TnKuxDMKUXCONTA::ConfigurarClassification() {
  nClassification.CampoClassificacao = QStringLiteral("ClassifConta");
  nClassification.CampoTipo = QStringLiteral("TipoConta");
  nClassification.CampoChave = QStringLiteral("CODIGOCONTA");
  nClassification.NomeTabela = QStringLiteral("KuxConta");
  nClassification.PrimeiroNivel1 = true;
  nClassification.PrimeiroNivelAnalitico = false;
}

bool TnKuxDMKUXCONTA::ExisteConfiguracaoPlano() const {
  return nDMSQLDataSet().PegarTemRegistro(QStringLiteral("KUXCFGCONTA"), QStringLiteral("CODIGOCFGCONTA"), {});
}

void TnKuxDMKUXCONTA::CriarDetalhesConta() {
  if (!InfoDetalhes().isEmpty()) return;
  AddInfoDetalhe(QStringLiteral("TnKuxDMKuxContaCusto"), QStringLiteral("CODIGOCONTA"),
                 QStringLiteral("Rateio Automático"));
  AddInfoDetalhe(QStringLiteral("TnKuxDMKUXCONTARATEIORESTR"), QStringLiteral("CODIGOCONTA"),
                 QStringLiteral("Restrição de Contas"));
  AddInfoDetalhe(QStringLiteral("TnKuxDMKuxContaTabelaCtb"), QStringLiteral("CODIGOCONTA"),
                 QStringLiteral("Tabelas Contábeis"));
}

void TnKuxDMKUXCONTA::DepoisConfigurar(QObject* form) {
  TnKuxDMPlanoClassificado::DepoisConfigurar(form);
  CriarDetalhesConta();
  if (!ExisteConfiguracaoPlano()) {
    for (TnActBtnForm acao : {TnActBtnForm::Inserir, TnActBtnForm::Excluir, TnActBtnForm::Gravar,
                              TnActBtnForm::Consultar, TnActBtnForm::Imprimir, TnActBtnForm::Cancelar})
      AcoesForm().setEnabled(acao, false);
    Ndialogs::nShowMessage(
        QStringLiteral("Faça a configuração do plano de contas antes de realizar o cadastros das contas."));
  }
  SetAutoInsert(false);
  garantirCampos();
  if (planoEspecifico()) EdVisibleField(nClientDataSet.field(QStringLiteral("BALANCOFINANCEIRO")), false);
}

// Only offered while the migration keeps its row "J" in VERSAO.
QString TnKuxDMKUXCONTA::MontarFiltroContaBancaria(QVariantList& binds) const {
  return filtroMigracao(nClientDataSet, nDataSetProvider.conexao(), binds);
}

void TnKuxDMKUXCONTA::definir(Field& campo, const QVariant& valor) {
  if (valor.isNull() ? !campo.isNull() : campo.value() != campo.converter(valor)) campo.setValue(valor);
}

void TnKuxDMKUXCONTA::ConfigurarCamposModalidade() {
  const Dataset& ds = nClientDataSet;
  if (!ds.active()) return;
  const bool editando = ds.state() == DataSetState::Edit || ds.state() == DataSetState::Insert;
  const bool sintetica = tipoConta(ds) == TTipoConta::Sintetica;
  const TModalidadeConta modalidade = modalidadeConta(ds);
  Field& balanco = ds.field(QStringLiteral("BALANCOFINANCEIRO"));
  EdEnabledField(ds.field(QStringLiteral("MODALIDADECONTA")), !sintetica);
  // Only an analytic account posts by itself.
  EdEnabledField(ds.field(QStringLiteral("CONTACTB")), !sintetica);
  EdEnabledField(ds.field(QStringLiteral("CODIGOMOEDA")), !sintetica && modalidade == TModalidadeConta::mcMoeda);
  if (FProduto == 0) {
    EdEnabledField(balanco, !sintetica);
    if (sintetica && editando) definir(balanco, QStringLiteral("0"));
  }
  for (const char* nome : {"CODIGOPESSOACONTA", "CODIGOCONTABANC"}) {
    Field& f = ds.field(QString::fromLatin1(nome));
    const bool bancaria = modalidade == TModalidadeConta::mcBancaria;
    EdEnabledField(f, bancaria);
    EdRequiredField(f, bancaria);
    if (editando && !bancaria) definir(f, {});
  }
  Field& moeda = ds.field(QStringLiteral("CODIGOMOEDA"));
  if (!sintetica) EdEnabledField(moeda, modalidade == TModalidadeConta::mcMoeda);
  EdRequiredField(moeda, modalidade == TModalidadeConta::mcMoeda);
}

void TnKuxDMKUXCONTA::LimparCamposSintetica() {
  const Dataset& ds = nClientDataSet;
  const bool editando = ds.state() == DataSetState::Edit || ds.state() == DataSetState::Insert;
  if (!editando || tipoConta(ds) != TTipoConta::Sintetica) return;
  definir(ds.field(QStringLiteral("CODIGOMOEDA")), {});
  definir(ds.field(QStringLiteral("CONTACTB")), {});
  definir(ds.field(QStringLiteral("MODALIDADECONTA")), static_cast<int>(TModalidadeConta::mcNenhuma));
}

void TnKuxDMKUXCONTA::ConfigurarCampo(Field* campo) {
  TnKuxDMPlanoClassificado::ConfigurarCampo(campo);
  if (!nClientDataSet.active()) return;
  const QString nome = campo ? campo->name() : QString();
  if (!campo || nome == QLatin1String("TIPOCONTA") || nome == QLatin1String("MODALIDADECONTA"))
    ConfigurarCamposModalidade();
  if (nome == QLatin1String("TIPOCONTA")) LimparCamposSintetica();
  if (nome == QLatin1String("CLASSIFCONTA") || nome == QLatin1String("EHPLANOESPEC")) AjustarPlanoEspecifico();
  if (planoEspecifico() && (!campo || nome == QLatin1String("EHPLANOESPEC") ||
                            nome == QLatin1String("CODIGOESCRITORIO") || nome == QLatin1String("CLASSIFCONTA")))
    EdEnabledField(nClientDataSet.field(QStringLiteral("EHPLANOESPEC")), !ContaPaiPlanoEspecifico());
}

void TnKuxDMKUXCONTA::ConfigurarAutoValor(Field* campo) {
  TnKuxDMPlanoClassificado::ConfigurarAutoValor(campo);
  AjustarPlanoEspecifico();
}

void TnKuxDMKUXCONTA::nClientDataSetAfterInsert() {
  nClientDataSet.field(QStringLiteral("BALANCOFINANCEIRO")).setValue(QStringLiteral("0"));
  TnKuxDMPlanoClassificado::nClientDataSetAfterInsert();
}

bool TnKuxDMKUXCONTA::ContaPaiPlanoEspecifico() const {
  const QString classif = nClientDataSet.field(QStringLiteral("CLASSIFCONTA")).asString();
  if (classif.isEmpty() || !planoEspecifico()) return false;
  const QVariant v =
      nDMSQLDataSet().PegarValorCampo(QStringLiteral("KUXCONTA"), QStringLiteral("EHPLANOESPEC"),
                                      QStringLiteral("TIPOCONTA = 1 and CLASSIFCONTA = ?"), {TiraNivel(classif)});
  return v.toString().trimmed() == QLatin1String("1");
}

void TnKuxDMKUXCONTA::AjustarPlanoEspecifico() {
  Field* flag = nClientDataSet.findField(QStringLiteral("EHPLANOESPEC"));
  const auto estado = nClientDataSet.state();
  if (!flag || FAjustando || (estado != DataSetState::Edit && estado != DataSetState::Insert)) return;
  FAjustando = true;
  const auto fim = qScopeGuard([this] { FAjustando = false; });
  if (GetFormInsercao()) {
    if (ContaPaiPlanoEspecifico())
      definir(*flag, QStringLiteral("1"));
    else if (flag->isNull())
      definir(*flag, QStringLiteral("0"));
  }
  Field& escritorio = nClientDataSet.field(QStringLiteral("CODIGOESCRITORIO"));
  if (flag->asString() != QLatin1String("1")) {
    definir(escritorio, {});
  } else {
    bool ok = false;
    const int ativo = nDMDBXDataModel().ExternalVar(QStringLiteral("pCODIGOESCRIT")).toInt(&ok);
    definir(escritorio, ok ? ativo : 0);
  }
}

bool TnKuxDMKUXCONTA::PlanoEspecificoAlterado() const {
  const Field* flag = nClientDataSet.findField(QStringLiteral("EHPLANOESPEC"));
  return flag && nClientDataSet.state() == DataSetState::Edit &&
         flag->oldValue().toString().trimmed() != flag->asString().trimmed();
}

bool TnKuxDMKUXCONTA::ContaEmUso() const {
  const Dataset& ds = nClientDataSet;
  QString condicao;
  QVariantList binds;
  if (tipoConta(ds) == TTipoConta::Sintetica) {
    condicao = QStringLiteral("CO.CLASSIFCONTA like ? escape '\\'");
    binds << EscaparLike(ds.field(QStringLiteral("CLASSIFCONTA")).asString()) + QStringLiteral("%");
  } else {
    condicao = QStringLiteral("CO.CODIGOCONTA = ?");
    binds << ds.field(QStringLiteral("CODIGOCONTA")).value();
  }
  return nDMSQLDataSet().PegarTemRegistro(
      QStringLiteral("KuxConta CO left join KUXCONTARECEBERCAB CR on CR.CODIGOCONTA = CO.CODIGOCONTA left join "
                     "KUXCONTAPAGARCAB CP on CP.CODIGOCONTA = CO.CODIGOCONTA left join KUXCAIXA CX on "
                     "CX.CODIGOCONTA = CO.CODIGOCONTA"),
      QStringLiteral("CO.CODIGOCONTA"),
      QStringLiteral("((CR.CodigoConta is not null) or (CP.CodigoConta is not null) or (CX.CodigoConta is not null)) "
                     "and (%1) ")
          .arg(condicao),
      binds);
}

bool TnKuxDMKUXCONTA::TemLancamentos() const {
  return nDMSQLDataSet().PegarTemRegistro(QStringLiteral("KUXCAIXA"), QStringLiteral("CODIGOCONTA"),
                                          QStringLiteral("CODIGOCONTA = ?"),
                                          {nClientDataSet.field(QStringLiteral("CODIGOCONTA")).value()});
}

bool TnKuxDMKUXCONTA::AlterouDadosMovimento() const {
  const Dataset& ds = nClientDataSet;
  const Field& mod = ds.field(QStringLiteral("MODALIDADECONTA"));
  const auto nova = static_cast<TModalidadeConta>(mod.asInteger());
  const auto antiga = static_cast<TModalidadeConta>(mod.oldValue().toInt());
  if (nova != antiga) {
    if (nova == TModalidadeConta::mcMoeda) return true;
    if (antiga == TModalidadeConta::mcNenhuma) return false;
    if (antiga == TModalidadeConta::mcCaixa)
      return nova != TModalidadeConta::mcChequePre && nova != TModalidadeConta::mcCheque;
    return true;
  }
  for (const char* nome : {"CODIGOMOEDA", "CODIGOPESSOACONTA", "CODIGOCONTABANC"}) {
    const Field& f = ds.field(QString::fromLatin1(nome));
    if (f.oldValue().isNull() != f.isNull() || (!f.isNull() && f.oldValue().toLongLong() != f.asInteger())) return true;
  }
  return false;
}

void TnKuxDMKUXCONTA::ConfirmarReplicacaoPlanoEspecifico() {
  if (!PlanoEspecificoAlterado()) return;
  const int r = Ndialogs::nMessageDlg(
      QStringLiteral("As alterações realizadas nesta conta sintética serão replicadas para todas as contas "
                     "sintéticas e analíticas de subnível, deseja continuar?"),
      DlgKind::Confirmation, {QStringLiteral("Sim"), QStringLiteral("Não")});
  if (r != 0) throw EAbort();
  FReplicarAoGravar = true;
}

void TnKuxDMKUXCONTA::ValidarDado() {
  TnKuxDMPlanoClassificado::ValidarDado();
  FReplicarAoGravar = false;
  const Dataset& ds = nClientDataSet;
  if (PlanoEspecificoAlterado() && ContaEmUso())
    throw EnField(QStringLiteral("EHPLANOESPEC"),
                  QStringLiteral("Não é possível modificar a configuração de plano específico de uma conta que já "
                                 "está em uso!"));
  const TTipoConta tipo = tipoConta(ds);
  const TModalidadeConta modalidade = modalidadeConta(ds);
  if (tipo == TTipoConta::Sintetica) {
    LimparCamposSintetica();
    ConfirmarReplicacaoPlanoEspecifico();
  } else if (modalidade == TModalidadeConta::mcMoeda && ds.field(QStringLiteral("CODIGOMOEDA")).asInteger() == 0) {
    throw EnField(QStringLiteral("CODIGOMOEDA"),
                  QStringLiteral("Para contas com modalidade \"Conta Moeda\", a moeda deve ser diferente de Real !"));
  }
  // The account's own accounting account takes entries: a synthetic one of the chart cannot.
  const Field& ctb = ds.field(QStringLiteral("CONTACTB"));
  if (!ctb.isNull() && TabelaExiste(nDataSetProvider.conexao(), QStringLiteral("PLANOESPEC")) &&
      nDMSQLDataSet()
              .PegarValorCampo(QStringLiteral("PLANOESPEC"), QStringLiteral("min(TIPOCONTA)"),
                               QStringLiteral("CONTACTB = ?"), {ctb.value()})
              .toInt() == 1)
    throw EnField(ctb.name(), QStringLiteral("A conta contábil deve ser analítica, verifique!"));
  if (ds.state() == DataSetState::Edit) {
    const Field& fTipo = ds.field(QStringLiteral("TIPOCONTA"));
    if (static_cast<TTipoConta>(fTipo.oldValue().toInt()) == TTipoConta::Analitica && tipo == TTipoConta::Sintetica &&
        TemLancamentos())
      throw EnField(QStringLiteral("TIPOCONTA"), TKuxMensagens::TrocarTipoContaComLcto());
    if (AlterouDadosMovimento() && TemLancamentos())
      throw EnField(QStringLiteral("TIPOCONTA"), TKuxMensagens::TrocarModalidadeContaComLcto());
  }
  if (modalidadeConta(ds) == TModalidadeConta::mcBancaria) {  // read again: a synthetic account was just cleared
    const QVariant outra = nDMSQLDataSet().PegarValorCampo(
        QStringLiteral("KUXCONTA"), QStringLiteral("CODIGOCONTA"),
        QStringLiteral("CODIGOCONTABANC = ? and CODIGOPESSOACONTA = ? and CODIGOCONTA <> ?"),
        {ds.field(QStringLiteral("CODIGOCONTABANC")).value(), ds.field(QStringLiteral("CODIGOPESSOACONTA")).value(),
         ds.field(QStringLiteral("CODIGOCONTA")).value()});
    if (!outra.isNull())
      throw EnField(QStringLiteral("CODIGOCONTABANC"),
                    TKuxMensagens::ContaSelecionadaJaEstaVinculada(outra.toString()));
  }
  if (FReplicarAoGravar) {
    // Confirmed and every check passed: the subtree follows when the row is written.
    FReplicarAoGravar = false;
    FReplicacoesPendentes.insert(ds.field(QStringLiteral("CODIGOCONTA")).asInteger());
  }
}

// In the apply's transaction, right after the parent's row: both stand or fall together.
void TnKuxDMKUXCONTA::nDataSetProviderAfterUpdateRecord(const Delta& delta) {
  TnKuxDMPlanoClassificado::nDataSetProviderAfterUpdateRecord(delta);
  if (delta.kind() == UpdateKind::Delete) {
    FReplicou = false;
    return;
  }
  const qint64 chave = delta.PegarValorDelta(QStringLiteral("CODIGOCONTA")).toLongLong();
  if (FReplicacoesPendentes.remove(chave)) ReplicarPlanoEspecifico(delta);
}

void TnKuxDMKUXCONTA::ReplicarPlanoEspecifico(const Delta& delta) {
  const QString flag = delta.PegarValorDelta(QStringLiteral("EHPLANOESPEC")).toString().trimmed();
  const QVariant escritorio =
      flag == QLatin1String("1") ? delta.PegarValorDelta(QStringLiteral("CODIGOESCRITORIO")) : QVariant();
  nDataSetProvider.conexao().ExecuteDirect(
      QStringLiteral(
          "update KUXCONTA set EHPLANOESPEC = ?, CODIGOESCRITORIO = ? where CLASSIFCONTA like ? escape '\\' and "
          "CODIGOCONTA <> ?"),
      {flag == QLatin1String("1") ? QStringLiteral("1") : QStringLiteral("0"),
       escritorio.isNull() ? QVariant(QMetaType(QMetaType::Int)) : escritorio,
       EscaparLike(delta.PegarValorDelta(QStringLiteral("CLASSIFCONTA")).toString()) + QStringLiteral("%"),
       delta.PegarValorDelta(QStringLiteral("CODIGOCONTA"))});
  FReplicou = true;
}

// The replication changed rows besides the applied ones: the register shows them at once.
void TnKuxDMKUXCONTA::nClientDataSetAfterApplyUpdates() {
  TnKuxDMPlanoClassificado::nClientDataSetAfterApplyUpdates();
  if (!FReplicou) return;
  FReplicou = false;
  Refresh();
}

static ClassRegistrar registro({
    .name = "TnKuxDMKUXCONTA",
    .kind = "DM",
    .create = fabrica<TnKuxDMKUXCONTA>,
    .menus = {{.category = KuxPkPbMenu::Cadastros01_Contas40_CentroDeCustos,
               .caption = "Plano de Contas",
               .index = 5,
               .separador = true,
               .modules = {Modulo::nKux, Modulo::Wemo, Modulo::Lavo}},
              {.category = KuxPkPbMenu::Cadastros01_Contas45_CentroDeCustos,
               .caption = "Plano de Contas",
               .index = 5,
               .modules = {Modulo::Zuli}}},
});
