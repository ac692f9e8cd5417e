/*
 * Runs the work area: a set of buttons that open other processes as pages, with one page for each
 * page name. ClicarBotao maps a button to a class and goes through abrirPorNome or abrirOperacao
 * to CriarPagina, which creates the page or brings the existing one forward. The user interface
 * follows through the callbacks OnPaginaCriada, OnPaginaAtivada and OnPaginaFechada, which may be
 * unset. EAbort is the signal that an open page refused to give way, and ClicarBotao swallows it.
 */
#include "KuxDPAreaTrabalho.h"

#include "../accounts/KuxPkPbMenus.h"
#include "KuxDPTransacao.h"

#include <platform/db.h>
#include <platform/dialogs.h>
#include <platform/error.h>
#include <platform/messages.h>
#include <platform/finance_model.h>
#include <platform/modules.h>
#include <platform/registry.h>
#include <platform/session.h>

#include <QDate>
#include <QSqlQuery>

using namespace platform;
using kux::TKuxListDescricao;
using kux::TKuxMensagens;

// The buttons are set up once, here, so the session's product must be known before the object is
// created.
TnKuxDPAreaTrabalho::TnKuxDPAreaTrabalho(QObject* parent) : TnDMPowerParam(parent) {
  FNaoCriarTrans = true;
  montarBotoes();
}

// The office is a hidden parameter at position 0, added after those of the base class.
void TnKuxDPAreaTrabalho::ConfigurarParametros(TnpqPowerParam& params) {
  TnDMPowerParam::ConfigurarParametros(params);
  params.AddParam({.alias = "pCodigoEscrit",
                   .kind = TnTipoParam::ntpInteiro,
                   .position = 0,
                   .dictionary = "CodigoEscrit",
                   .visible = false});
}

QString TnKuxDPAreaTrabalho::MotivoSemTela() const { return Vdconsts::text("KuxSAreaTrabalhoSemTela"); }

void TnKuxDPAreaTrabalho::montarBotoes() {
  // Product 0 works by operation; the others by the one transaction page.
  const bool produto0 = Session::current().PegarProduto() == 0;
  FBotoes = {
      {"btnExTransacao", "&Transação", !produto0, !produto0, !produto0},
      {"btnExRecebimento", "&Recebimentos", produto0, produto0, produto0},
      {"btnExPagamento", "&Pagamentos", produto0, produto0, produto0},
      {"btnExMovimentacao", "Mo&vimentação", produto0, produto0, produto0},
      {"btnExManutencao", "&Manutenção de Transações", produto0, produto0, produto0},
      {"BtnExExcluir", "E&xcluir Transações", true, true, true},
      {"BtnExCheque", "Compensação C&heques", true, true, true},
      {"btnExConcBanc", "Conciliação &Banc.", true, true, true},
      {"btnExDescBanc", "&Desc. Bancário", false, true, true},
      {"btnExNegociacao", "N&egociação", true, true, !produto0},
  };
  // This relies on btnExNegociacao being the last entry of the list; a button added after it would
  // be the one hidden for product 0.
  if (produto0) {
    FBotoes.back().visivel = false;
    FBotoes.back().habilitado = false;
  }
}

// Case is ignored. The pointer leads into FBotoes and is null for an unknown name.
const TnKuxDPAreaTrabalho::Botao* TnKuxDPAreaTrabalho::BotaoPorNome(const QString& nome) const {
  for (const Botao& b : FBotoes)
    if (b.nome.compare(nome, Qt::CaseInsensitive) == 0) return &b;
  return nullptr;
}

// The pointer leads into FPaginas, so it must not be kept across the opening or closing of a page.
const TnKuxDPAreaTrabalho::Pagina* TnKuxDPAreaTrabalho::PaginaPorNome(const QString& nome) const {
  for (const Pagina& p : FPaginas)
    if (p.nome.compare(nome, Qt::CaseInsensitive) == 0) return &p;
  return nullptr;
}

// Gives 0 when no office is selected, because toInt turns a missing value into 0.
int TnKuxDPAreaTrabalho::escritorioDaSelecao() const {
  return TnSelecao::GetInstance().PegarValor(QStringLiteral("CODIGOESCRIT")).toInt();
}

// Throws when the selected office has no row in KUXCFGFINANCEIRO. It is an Error, not an EAbort,
// so ClicarBotao lets it through to its caller.
void TnKuxDPAreaTrabalho::conferirEscritorio() const {
  QSqlQuery q = nDMConexao().ExecuteQuery(
      QStringLiteral("select count(*) from KUXCFGFINANCEIRO where CODIGOESCRIT = ?"), {escritorioDaSelecao()});
  if (!q.next() || q.value(0).toInt() == 0) throw Error(TKuxMensagens::ConfiguracaoNaoLocalizada());
}

// The index is stored before the callback runs, so a listener that asks for the active page gets
// the new one.
void TnKuxDPAreaTrabalho::ativar(int indice) {
  FAtiva = indice;
  if (OnPaginaAtivada) OnPaginaAtivada(indice);
}

// Returns the process behind the page, ready for its parameters. Throws EAbort when a page of that
// name is open and can't be reused; callers must then leave its parameters alone.
TnDMPowerParam& TnKuxDPAreaTrabalho::CriarPagina(const QString& classe, const QString& caption) {
  auto& processo = CriarDMAs<TnDMPowerParam>(classe, Sufixo());
  // The title is the caption given, else the form's title, else the caption of the first menu
  // entry. In the last two cases everything up to the first colon is cut: "A: B" becomes "B".
  QString titulo = caption.trimmed();
  if (titulo.isEmpty()) {
    QString doForm = processo.PegarTituloForm();
    if (doForm.isEmpty())
      if (const ClassInfo* info = FindClassInfo(classe); info && !info->menus.empty())
        doForm = info->menus.front().caption;
    const int dois = doForm.indexOf(QLatin1Char(':'));
    titulo = (dois >= 0 ? doForm.mid(dois + 1) : doForm).trimmed();
  }
  const QString nome = NomeDaPagina(classe);
  for (size_t i = 0; i < FPaginas.size(); ++i) {
    if (FPaginas[i].nome.compare(nome, Qt::CaseInsensitive) != 0) continue;
    // The open page comes to the front before it is decided whether it can be reused, so the user
    // sees the page that refused.
    ativar(static_cast<int>(i));
    auto* transacao = dynamic_cast<TnKuxDPTransacao*>(&processo);
    // Only the transaction page goes on, once what it holds was closed.
    if (!transacao || !transacao->FecharJanela()) throw EAbort();
    const kux::TTransacao& t = transacao->Entidade();
    // Closing may succeed without a save. The page is kept if an existing transaction (code above
    // 0) still has unsaved changes, or if a new one (code 0) was left with messages and not saved.
    const bool naoGravou = (transacao->GetTemAlteracao() && t.CodigoTransacao > 0 && !t.Salvo()) ||
                           (t.CodigoTransacao == 0 && !t.Mensagens().isEmpty() && !t.Salvo());
    if (naoGravou) throw EAbort();
    // A reused page takes the new title, for instance when payments replace receipts.
    // OnPaginaCriada is then called again for the same page, so its listener must accept repeats.
    FPaginas[i].caption = titulo;
    if (OnPaginaCriada) OnPaginaCriada(FPaginas[i]);
    return processo;
  }
  // The page is in the list before any callback runs, and it is announced as created before it is
  // activated, so the index passed on already refers to something the listener knows.
  FPaginas.push_back({nome, classe, titulo, &processo});
  if (OnPaginaCriada) OnPaginaCriada(FPaginas.back());
  ativar(static_cast<int>(FPaginas.size()) - 1);
  return processo;
}

// The office check comes first, so a missing configuration is reported even if the class isn't
// registered either.
void TnKuxDPAreaTrabalho::abrirPorNome(const QString& classe, const QString& caption, bool conferir) {
  if (conferir) conferirEscritorio();
  // An unregistered class ends in a message and a normal return, not an exception. The message
  // falls back to the class name when there is no caption.
  if (!FindClassInfo(classe)) {
    Dialogs::current().nShowMessage(
        Vdconsts::text("KuxSClasseIndisponivel", caption.isEmpty() ? classe : caption, classe));
    return;
  }
  CriarPagina(classe, caption);
}

// Fills the transaction page for one operation. A code of 0 or less clears pCodigoAcerto, so the
// page starts without an existing transaction.
static void prepararTransacao(TnDMPowerParam& p, int escrit, qint64 acerto, const QDate& data, int operacao) {
  // Lives until the end of the function, so that the parameters' events don't react to a
  // half-filled set.
  ParametrosSemEventos semEventos(p.npqPowerParam);
  p.Param(QStringLiteral("pCodigoEscrit")).SetAsInteger(escrit);
  if (acerto > 0)
    p.Param(QStringLiteral("pCodigoAcerto")).SetAsInteger(acerto);
  else
    p.Param(QStringLiteral("pCodigoAcerto")).Clear();
  // The page may be one used before, so these three are reset to keep a former person or list of
  // titles out of the new run.
  p.Param(QStringLiteral("pGerarUmaTransacaoPorTitulo")).SetAsString(QStringLiteral("0"));
  p.Param(QStringLiteral("pCodigoPessoaFin")).Clear();
  p.Param(QStringLiteral("pListaTitulosBaixar")).Clear();
  p.Param(QStringLiteral("pDataOper")).SetAsDate(data);
  p.Param(QStringLiteral("pTipoOper")).SetAsInteger(operacao);
}

// The configuration is checked before the page is created, so a refusal leaves the open pages
// untouched. The transaction starts with code 0 and today's date.
void TnKuxDPAreaTrabalho::abrirOperacao(int operacao) {
  conferirEscritorio();
  TnDMPowerParam& p =
      CriarPagina(QStringLiteral("TnKuxDPTransacao"), TKuxListDescricao::DescricaoFinalidadeAcertoExtenso(operacao));
  prepararTransacao(p, escritorioDaSelecao(), 0, QDate::currentDate(), operacao);
  p.Executar();
}

// Opens an existing transaction from another process, which must have the four parameters read
// here. Office and date come from that process and not from the selection, and an EAbort from
// CriarPagina goes on to the caller.
void TnKuxDPAreaTrabalho::CriarDetalheTransacaoAutoEditar(TnDMPowerParam& sender) {
  const int operacao = static_cast<int>(sender.Param(QStringLiteral("pFinalidadeAcerto")).GetAsInteger());
  TnDMPowerParam& p =
      CriarPagina(QStringLiteral("TnKuxDPTransacao"), TKuxListDescricao::DescricaoFinalidadeAcertoExtenso(operacao));
  prepararTransacao(p, static_cast<int>(sender.Param(QStringLiteral("pCodigoEscrit")).GetAsInteger()),
                    sender.Param(QStringLiteral("pCodigoAcerto")).GetAsInteger(),
                    sender.Param(QStringLiteral("pDataOper")).GetAsDate(), operacao);
  p.Executar();
}

void TnKuxDPAreaTrabalho::ClicarBotao(const QString& nome) {
  const Botao* b = BotaoPorNome(nome);
  // An unknown name is ignored in the same way as a button that is switched off or disabled.
  if (!b || !b->ligado || !b->habilitado) return;
  // The lookup ignores case but the comparisons below don't, so they use the spelling from the
  // list and not the one passed in.
  const QString n = b->nome;
  try {
    if (n == QLatin1String("btnExTransacao")) {
      abrirPorNome(QStringLiteral("TnKuxDPTransacao"), QString(), true);
    } else if (n == QLatin1String("btnExRecebimento")) {
      abrirOperacao(1);
    } else if (n == QLatin1String("btnExPagamento")) {
      abrirOperacao(2);
    } else if (n == QLatin1String("btnExMovimentacao")) {
      abrirOperacao(3);
    } else if (n == QLatin1String("btnExManutencao")) {
      abrirPorNome(QStringLiteral("TnKuxDPPesquisaTransacaoTitulo"), QStringLiteral("Manutenção de Transações"), true);
    } else if (n == QLatin1String("BtnExExcluir")) {
      abrirPorNome(QStringLiteral("TnKuxDPExcluirTransacao"), QString(), true);
    } else if (n == QLatin1String("btnExNegociacao")) {
      abrirPorNome(QStringLiteral("TnKuxDPNegociacao"), QString(), true);
    } else if (n == QLatin1String("BtnExCheque")) {
      // Cheque clearing and bank reconciliation are opened with false, that is, without requiring
      // the office's financial configuration.
      abrirPorNome(QStringLiteral("TnKuxDPCompensacaoCheque"), QStringLiteral("Compensação Cheques"), false);
    } else if (n == QLatin1String("btnExConcBanc")) {
      abrirPorNome(QStringLiteral("TnKuxDPConciliacaoBancaria"), QStringLiteral("Conciliação Bancária"), false);
    }
  } catch (const EAbort&) {
    // The open page keeps what it holds.
  }
}

// After the base class has run, the pages are closed from the last to the first, so each run
// leaves an empty work area.
void TnKuxDPAreaTrabalho::Executar() {
  TnDMPowerParam::Executar();
  FFlag = false;
  while (!FPaginas.empty()) {
    // Copied before pop_back, because the callback still needs the entry once it has left the
    // list.
    const Pagina p = FPaginas.back();
    FPaginas.pop_back();
    if (OnPaginaFechada) OnPaginaFechada(p);
  }
  // -1 means that no page is active.
  FAtiva = -1;
}

// One entry for each module, in different menus but with the same shortcut. Both ask for an office
// to be selected first, which escritorioDaSelecao depends on.
static const ClassRegistrar registro{{
    .name = "TnKuxDPAreaTrabalho",
    .kind = "DP",
    .create = fabrica<TnKuxDPAreaTrabalho>,
    .menus = {{.category = KuxPkPbMenu::Movimentos02,
               .caption = "Área de Trabalho",
               .index = 49,
               .shortCut = "Ctrl+Shift+W",
               .imageIndex = 52,
               .verificaSelecao = "CodigoEscrit",
               .controlaDireito = false,
               .modules = {Modulo::nKux}},
              {.category = KuxPkPbMenu::Movimentos02_Financeiro03,
               .caption = "Área de Trabalho",
               .index = 55,
               .shortCut = "Ctrl+Shift+W",
               .imageIndex = 52,
               .separador = true,
               .verificaSelecao = "CodigoEscrit",
               .controlaDireito = false,
               .modules = {Modulo::Zuli}}},
}};
