/*
 * Keeps the selected office in one parameter and mirrors it into two temporary ones, so that a
 * refresh naming the office also carries the mirrors. The mirrors are rebuilt from the office
 * around a refresh and taken out while the selection dialog is shown, so code that changes the
 * office has to copy it again afterwards. The chosen office also feeds the name and address
 * variables of the reports. Two static registrars at the end hook the selection class and the
 * generator of right actions into the module when the program loads.
 */
#include "KuxDMSelecao.h"

#include <platform/db.h>
#include <platform/menu.h>
#include <platform/module_slots.h>
#include <platform/modules.h>
#include <platform/registry.h>

#include <QMetaObject>
#include <QMetaType>
#include <QSqlQuery>
#include <QSqlRecord>

using namespace platform;

namespace {

const QString kEscritorio = QStringLiteral("CodigoEscrit");

}  // namespace

const QStringList& TnKuxDMSelecao::Temporarios() {
  static const QStringList nomes{QStringLiteral("CODIGOESCRITORIO"), QStringLiteral("CODIGOESCRITORIO_ISNULL")};
  return nomes;
}

TnKuxDMSelecao::TnKuxDMSelecao() {
  nSelecao.add(kEscritorio, QMetaType::fromType<int>());
  nSelecao.setConsulta(kEscritorio, QStringLiteral("TDabuDCEscritorio"));
  RecriarTemporarioAntesDeAtualizarDMDC();
}

// The office is recognised as a whole entry, ignoring case and outer spaces, and the first match
// returns, so the mirrors are appended once: "A;CodigoEscrit" becomes
// "A;CodigoEscrit;CODIGOESCRITORIO;CODIGOESCRITORIO_ISNULL". A list without the office comes back
// unchanged.
QString TnKuxDMSelecao::CamposComTemporarios(const QString& campos) {
  for (const QString& parte : campos.split(QLatin1Char(';')))
    if (parte.trimmed().toUpper() == QLatin1String("CODIGOESCRIT"))
      return campos + QLatin1Char(';') + Temporarios().join(QLatin1Char(';'));
  return campos;
}

// Can be repeated freely: it adds the mirrors that are missing and then overwrites both with the
// office's current value.
void TnKuxDMSelecao::RecriarTemporarioAntesDeAtualizarDMDC() {
  for (const QString& nome : Temporarios())
    if (!nSelecao.has(nome)) nSelecao.add(nome, QMetaType::fromType<int>());
  const QVariant escritorio = nSelecao.value(kEscritorio);
  for (const QString& nome : Temporarios()) nSelecao.setValue(nome, escritorio);
}

void TnKuxDMSelecao::DeletarTemporariosSelecao() {
  for (const QString& nome : Temporarios())
    if (nSelecao.has(nome)) nSelecao.remove(nome);
}

bool TnKuxDMSelecao::Atualizar(QObject* form, const QString& nomes) {
  // The list handed to the base below names the mirrors, so they have to exist before that call.
  RecriarTemporarioAntesDeAtualizarDMDC();
  const bool ok = TnDMSelecao::Atualizar(form, CamposComTemporarios(nomes));
  // The office just taken is copied at once.
  RecriarTemporarioAntesDeAtualizarDMDC();
  return ok;
}

// The dialog never shows the temporaries; a cancelled one puts them back.
bool TnKuxDMSelecao::ShowSelecionar(const QStringList& nomes) {
  // Both ways out of the try block rebuild the mirrors; a new exit added between here and there
  // has to do the same, or the selection stays without them.
  DeletarTemporariosSelecao();
  QStringList mostrados;
  for (const QString& n : nomes)
    if (!Temporarios().contains(n.trimmed(), Qt::CaseInsensitive)) mostrados << n;
  bool confirmado = false;
  try {
    confirmado = TnDMSelecao::ShowSelecionar(mostrados);
  } catch (...) {
    RecriarTemporarioAntesDeAtualizarDMDC();
    throw;
  }
  RecriarTemporarioAntesDeAtualizarDMDC();
  return confirmado;
}

void TnKuxDMSelecao::FormCloseQuery(QObject* form, bool& podeFechar) {
  TnDMSelecao::FormCloseQuery(form, podeFechar);
  if (!nSelecao.has(QStringLiteral("CodigoEscritorio"))) RecriarTemporarioAntesDeAtualizarDMDC();
}

void TnKuxDMSelecao::DepoisConfirmacao(QObject* form) {
  // The base writes gN, pN, pN_Pad and gNAtiva of every parameter, the
  // temporaries' too when present.
  TnDMSelecao::DepoisConfirmacao(form);
  if (const auto& configurar = MenuHooks::current().configurarVisualMenu) configurar();
}

// The office's name, street and district for the reports' headers.
void TnKuxDMSelecao::CarregarExternalVal(QObject* sender) {
  TnDMSelecao::CarregarExternalVal(sender);
  // A value in the dialog wins over the stored selection; with neither, the report variables keep
  // what they had.
  QString texto = valorDialogo(kEscritorio).trimmed();
  if (texto.isEmpty()) texto = nSelecao.text(kEscritorio).trimmed();
  if (texto.isEmpty()) return;
  bool numero = false;
  const int escritorio = texto.toInt(&numero);
  // The left joins keep the office's name in the result when its address is missing. Text that is
  // not a number searches for office 0.
  QSqlQuery q = nDMConexao().ExecuteQuery(
      QStringLiteral("select first 1 pe.NOME as NOMEEMPRESA, lo.NOMELOGRADORO as LOGRADEMPRE, ba.NOMEBAIRRO as"
                     " BAIRROEMPRE from ESCRITORIO e join PESSOAFINANCEIRO pe on pe.CODIGOPESSOAFIN ="
                     " e.CODIGOESCRIT left join PESSOAENDERECO pn on pn.CODIGOPESSOAFIN = pe.CODIGOPESSOAFIN left"
                     " join ENDERECO en on en.CODIGOENDERECO = pn.CODIGOENDERECO left join LOGRADORO lo on"
                     " lo.CODIGOLOGRADORO = en.CODIGOLOGRADORO left join BAIRRO ba on ba.CODIGOBAIRRO ="
                     " en.CODIGOBAIRRO where e.CODIGOESCRIT = ?"),
      {numero ? escritorio : 0});
  if (!q.next()) return;
  const QSqlRecord r = q.record();
  // The column alias becomes the variable's name, so NOMEEMPRESA is stored as pNOMEEMPRESA_Pad and
  // changing an alias in the query changes the variable too.
  for (int i = 0; i < r.count(); ++i)
    Nutildb_FExternalVar().set(QStringLiteral("p%1_Pad").arg(r.fieldName(i).toUpper()), q.value(i).toString());
}

void nKuxDoGerarPrincAction(ActionList& lista) {
  // The agenda permission is named by the organisational-control module; without it, the transaction rights alone.
  if (FindClassInfo(QStringLiteral("TRuvoPermissoes"))) {
    // The class is created by name and its method called through Qt's meta-object, so this module
    // needs no link to the other one. The direct connection makes the returned name available at
    // once; a failed call or an empty name adds no action.
    DMPtr<> permissoes = CriarDMNovo(QStringLiteral("TRuvoPermissoes"));
    QString nome;
    if (QMetaObject::invokeMethod(permissoes.get(), "actDireitoAgendaCompromisso", Qt::DirectConnection,
                                  Q_RETURN_ARG(QString, nome)) &&
        !nome.isEmpty())
      lista.add({.Name = nome,
                 .Category = QStringLiteral("02 Movimentos\\50 Permissão Agenda Compromissos"),
                 .Caption = QStringLiteral("Pode Agendar Compromissos para Outros Usuários"),
                 .CriarMenu = false,
                 .ControlaDireito = true});
  }
  const QString recebimento = QStringLiteral("02 Movimentos\\Área de Trabalho\\Transação\\Recebimento");
  const QString pagamento = QStringLiteral("02 Movimentos\\Área de Trabalho\\Transação\\Pagamento");
  const QString movimentacao = QStringLiteral("02 Movimentos\\Área de Trabalho\\Transação\\Movimentação");
  // The category member is a reference, so the three path strings above must outlive the table.
  const struct {
    const char* nome;
    const QString& categoria;
    const char* caption;
    int posicao;
  } direitos[] = {
      {"dirRecebimentoLeitura", recebimento, "Leitura", 5},
      {"dirRecebimentoInclusao", recebimento, "Inclusão", 6},
      {"dirRecebimentoAtualizacao", recebimento, "Atualização", 7},
      {"dirRecebimentoExclusao", recebimento, "Exclusão", 8},
      {"dirPagamentoLeitura", pagamento, "Leitura", 20},
      {"dirPagamentoInclusao", pagamento, "Inclusão", 21},
      {"dirPagamentoAtualizacao", pagamento, "Atualização", 22},
      {"dirPagamentoExclusao", pagamento, "Exclusão", 23},
      {"dirMovimentacaoLeitura", movimentacao, "Leitura", 30},
      {"dirMovimentacaoInclusao", movimentacao, "Inclusão", 31},
      {"dirMovimentacaoAtualizacao", movimentacao, "Atualização", 32},
      {"dirMovimentacaoExclusao", movimentacao, "Exclusão", 33},
  };
  for (const auto& d : direitos)
    lista.add({.Name = QLatin1String(d.nome),
               .Category = d.categoria,
               .Caption = QString::fromUtf8(d.caption),
               .Index = d.posicao,
               .MenuIndex = d.posicao,
               .Tag = TagDireito});
}

static const SelecaoClassRegistrar slotSelecao{Modulo::nKux, fabrica<TnKuxDMSelecao>};
static const RightsGeneratorRegistrar slotDireitos{Modulo::nKux, nKuxDoGerarPrincAction};
