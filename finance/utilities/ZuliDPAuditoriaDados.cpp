#include "ZuliDPAuditoriaDados.h"
#include "ZuliPkMenus.h"

#include <platform/clock.h>
#include <platform/db.h>
#include <platform/dialogs.h>
#include <platform/error.h>
#include <platform/modules.h>
#include <platform/register.h>
#include <platform/registry.h>
#include <platform/ui_service.h>
#include <platform/parametros_periodo.h>

#include <QSet>

using namespace platform;
using namespace zuli::auditoria;

namespace {

const QString kAuditoria = QStringLiteral("pAuditoria");

bool TabelaExiste(const QString& tabela) {
  return nDMConexao()
      .PrimeiraLinha(QStringLiteral("select 1 from RDB$RELATIONS where RDB$RELATION_NAME = ?"), {tabela})
      .has_value();
}

}  // namespace

TZuliDPAuditoriaDados::TZuliDPAuditoriaDados() {
  // The audit only reads.
  FNaoCriarTrans = true;
}

void TZuliDPAuditoriaDados::DataModuleCreate() {
  TnDMPowerParamTab::DataModuleCreate();
  SetTemAlteracao(false);
  SetDBGridReadOnly(true);
  SetDBGridOrdenar(false);
  SetPesquisa(false);
  nClientDataSet.setFieldDefs({
      {.name = "Cadastro", .type = FieldType::String, .size = 60, .label = "Cadastro"},
      {.name = "Auditoria", .type = FieldType::String, .size = 400, .label = "Auditoria"},
      {.name = "Obj", .type = FieldType::Integer, .visible = false},
      {.name = "Cabecalho", .type = FieldType::Integer, .visible = false},
  });
  nClientDataSet.createDataSet();
  SetPaginaGrade(CriarTab(QStringLiteral("Auditorias")));
  AddAcaoGrade({QStringLiteral("Abrir"), QStringLiteral("Abre o cadastro do registro auditado"),
                QStringLiteral("Ctrl+Return"), [this] { AbrirAuditoria(); }});
}

void TZuliDPAuditoriaDados::ConfigurarParametros(TnpqPowerParam& params) {
  TnDMPowerParamTab::ConfigurarParametros(params);
  params.AddParam({.alias = kAuditoria,
                   .caption = "Auditoria",
                   .kind = TnTipoParam::ntpCheckLista,
                   .position = 0,
                   .list = "Cadastros=0;*Pessoas=1;*Serviços=2;*Contratos Cliente=3;*Contas Resultado=4;"
                           "Movimentos=5;*Contas a receber=6;*Contas a pagar=7;*Área de trabalho - Transação=8;"
                           "*Diferenças Rateio CC - Transação=9",
                   .required = true});
  params.AddParam({.alias = "pDataIni",
                   .caption = "Data Inicial",
                   .kind = TnTipoParam::ntpData,
                   .position = 1,
                   .dictionary = "DICDATA",
                   .required = true});
  params.AddParam({.alias = "pDataFim",
                   .caption = "Data Final",
                   .kind = TnTipoParam::ntpData,
                   .position = 2,
                   .dictionary = "DICDATA",
                   .required = true});
  AddParamEscritorio(params, 3);
}

bool TZuliDPAuditoriaDados::GrupoSelecionado(int grupo) const {
  return (u';' + FParAuditoria).contains(u';' + QString::number(grupo));
}

void TZuliDPAuditoriaDados::ValidarDado() {
  TnDMPowerParamTab::ValidarDado();
  CarregarParametrosAuditoria();
  // The headings alone choose no check: the statement would have nothing to unite.
  bool algum = false;
  for (int g : {1, 2, 3, 4, 6, 7, 8, 9}) algum = algum || GrupoSelecionado(g);
  if (!algum) throw EnParam(kAuditoria, QStringLiteral("Selecione ao menos um grupo de auditoria."));
}

void TZuliDPAuditoriaDados::CarregarParametrosAuditoria() {
  FParAuditoria = Param(kAuditoria).GetAsString();
  FParDataIni = Param("pDataIni").GetAsDate();
  FParDataFim = Param("pDataFim").GetAsDate();
  FParCodigoEscrit = static_cast<int>(Param("pCodigoEscrit").GetAsInteger());
  if (FParDataIni > FParDataFim) throw Error(QStringLiteral("A data inicial não pode ser superior a data final"));
}

void TZuliDPAuditoriaDados::Executar() {
  TnDMPowerParamTab::Executar();
  CarregarParametrosAuditoria();
  ProcessarAuditorias();
  CarregarAuditorias();
}

void TZuliDPAuditoriaDados::ProcessarAuditorias() {
  FAchados.clear();
  FGrupos.clear();
  FNaoExecutadas.clear();
  QList<int> grupos;
  for (int g = 0; g <= 9; ++g)
    if (GrupoSelecionado(g)) grupos << g;

  // A check over a table this installation does not have yet is left out, and said.
  QHash<QString, bool> existe;
  QString uniao;
  QVariantList binds;
  for (const auto& [aud, vistaPrazo] : VerificacoesDosGrupos(grupos)) {
    const Consulta c = MontarVerificacao(aud, FParCodigoEscrit, FParDataIni, FParDataFim, vistaPrazo ? vistaPrazo : 2);
    QString falta;
    for (const QString& t : c.tabelas) {
      if (!existe.contains(t)) existe.insert(t, TabelaExiste(t));
      if (!existe.value(t)) {
        falta = t;
        break;
      }
    }
    if (!falta.isEmpty()) {
      const QString texto =
          QStringLiteral("Auditoria %1 (%2) não executada: a tabela %3 não existe neste banco de dados.")
              .arg(aud)
              .arg(PegarDescricaoCadastro(aud), falta);
      if (!FNaoExecutadas.contains(texto)) FNaoExecutadas << texto;
      continue;
    }
    if (!uniao.isEmpty()) uniao += QStringLiteral(" UNION ");
    uniao += QStringLiteral(" SELECT CHAVE,DESCR,GRUPO,AUD,MIN(DOC) DOC FROM(") + c.sql +
             QStringLiteral(") mssqlalias GROUP BY mssqlalias.CHAVE,mssqlalias.DESCR,mssqlalias.GRUPO,mssqlalias.AUD ");
    binds << c.binds;
  }
  for (const QString& t : FNaoExecutadas) Msg(TnTipoMensagem::ntMsgAviso, t);
  if (!FNaoExecutadas.isEmpty()) SetMsgExibir(true);
  if (uniao.isEmpty()) return;

  std::unique_ptr<Dataset> cds = Nutildb::ExecutarSQL(
      QStringLiteral("SELECT * FROM (") + uniao + QStringLiteral(") TAB ORDER BY GRUPO,AUD"), binds);
  const auto fim = qScopeGuard([&] {
    SetProgressoVisivel(0);
    Nutildb::DestruirSQL(cds);
  });
  SetProgressoVisivel(2);
  GetProgresso().ConfigurarProgressoTotal(cds->recordCount(), QStringLiteral("Processando auditorias..."));
  std::vector<TnGrupoAuditorias> porGrupo(10);
  for (cds->first(); !cds->eof(); cds->next()) {
    GetProgresso().IncProgressoTotal();
    const int grupo = cds->field(QStringLiteral("GRUPO")).asInteger();
    const int aud = cds->field(QStringLiteral("AUD")).asInteger();
    if (grupo < 0 || grupo > 9) continue;
    TnAuditoriaFin a{aud, cds->field(QStringLiteral("CHAVE")).asString().trimmed(),
                     cds->field(QStringLiteral("DESCR")).asString().trimmed(),
                     cds->field(QStringLiteral("DOC")).asString()};
    // A code followed by its description keeps its spaces; a document has none.
    if (aud != ttaServicoContrato && aud != ttaTransDifRateioCC) a.doc.remove(u' ');
    porGrupo[grupo].grupo = grupo;
    porGrupo[grupo].auditorias.push_back(static_cast<int>(FAchados.size()));
    FAchados.push_back(a);
  }
  for (TnGrupoAuditorias& g : porGrupo)
    if (!g.auditorias.empty()) FGrupos.push_back(std::move(g));
}

void TZuliDPAuditoriaDados::CarregarAuditorias() {
  const auto fim = qScopeGuard([&] {
    SetProgressoVisivel(0);
    if (!nClientDataSet.isEmpty()) nClientDataSet.first();
  });
  SetProgressoVisivel(2);
  GetProgresso().ConfigurarProgressoTotal(static_cast<int>(FAchados.size()), QStringLiteral("Carregando dados..."));
  nClientDataSet.emptyDataSet();
  LimparMsgTreeLista();
  for (const TnGrupoAuditorias& g : FGrupos) {
    const QString titulo = PegarDescricaoGrupo(g.grupo);
    nClientDataSet.append();
    nClientDataSet.field(QStringLiteral("Cadastro")).setValue(titulo);
    nClientDataSet.field(QStringLiteral("Cabecalho")).setValue(1);
    nClientDataSet.post();
    // The same findings as text, for a run without a screen.
    MessageNode* no = MsgTree(TnTipoMensagem::ntMsgInformacao, titulo);
    for (int i : g.auditorias) {
      GetProgresso().IncProgressoTotal();
      const TnAuditoriaFin& a = FAchados[static_cast<size_t>(i)];
      const QString texto = MontarMensagemAuditoria(a.tipo, a.chave, a.descricao, a.doc);
      nClientDataSet.append();
      nClientDataSet.field(QStringLiteral("Cadastro")).setValue(PegarDescricaoCadastro(a.tipo));
      nClientDataSet.field(QStringLiteral("Auditoria")).setValue(texto);
      nClientDataSet.field(QStringLiteral("Obj")).setValue(i);
      nClientDataSet.field(QStringLiteral("Cabecalho")).setValue(0);
      nClientDataSet.post();
      MsgTree(TnTipoMensagem::ntMsgAviso, PegarDescricaoCadastro(a.tipo) + QStringLiteral(": ") + texto, no);
    }
  }
}

bool TZuliDPAuditoriaDados::EhCabecalho(int linha) const {
  return nClientDataSet.valueAt(linha, nClientDataSet.field(QStringLiteral("Cabecalho")).index()).toInt() == 1;
}

TZuliDPAuditoriaDados::EstiloCelula TZuliDPAuditoriaDados::PegarEstiloCelula(int linha, const QString&) const {
  EstiloCelula e;
  if (EhCabecalho(linha)) {
    e.fundo = 0xC0DCC0;  // light green
    e.negrito = true;
  }
  return e;
}

void TZuliDPAuditoriaDados::nDBGridKeyDown(int& key, Qt::KeyboardModifiers modifiers) {
  if ((key == Qt::Key_Return || key == Qt::Key_Enter) && (modifiers & Qt::ControlModifier)) {
    AbrirAuditoria();
    key = 0;
  }
}

void TZuliDPAuditoriaDados::nDBGridDblClick() { AbrirAuditoria(); }

void TZuliDPAuditoriaDados::AbrirAuditoria() {
  if (!nClientDataSet.active() || nClientDataSet.isEmpty()) return;
  if (nClientDataSet.field(QStringLiteral("Cabecalho")).asInteger() == 1) return;
  const int obj = nClientDataSet.field(QStringLiteral("Obj")).asInteger();
  if (obj < 0 || obj >= static_cast<int>(FAchados.size())) return;
  const TnAuditoriaFin a = FAchados[static_cast<size_t>(obj)];
  const Abertura abertura = PegarAbertura(a.tipo, a.chave, FParCodigoEscrit);
  if (OnAbrirRegistro)
    OnAbrirRegistro(abertura);
  else if (abertura.transacao)
    AbrirTransacaoAuditoria(a.chave);
  else
    AbrirCadastroAuditoria(abertura);
  // The grid shows what the user's corrections left.
  Executar();
}

void TZuliDPAuditoriaDados::AbrirCadastroAuditoria(const Abertura& abertura) {
  if (!FindClassInfo(abertura.classe)) {
    Dialogs::current().nShowMessage(
        QStringLiteral("O cadastro %1 não está disponível nesta instalação.").arg(abertura.classe));
    return;
  }
  DMPtr<TnDMClientDataSet> cadastro = CriarDMNovoAs<TnDMClientDataSet>(abertura.classe);
  cadastro->AbrirPorValores(abertura.chave);
  const bool posicionado = abertura.chave.size() > 1 || abertura.chave.value(0).first != QLatin1String("CODIGOESCRIT");
  if (posicionado && cadastro->nClientDataSet.isEmpty()) {
    QStringList chave;
    for (const auto& [coluna, valor] : abertura.chave) chave << coluna + QStringLiteral(" = ") + valor.toString();
    Dialogs::current().nShowMessage(
        QStringLiteral("O registro auditado não foi encontrado em %1 (%2): ele pode ter sido "
                       "alterado ou excluído.")
            .arg(CaptionDaClasse(abertura.classe), chave.join(QStringLiteral(", "))));
    return;
  }
  // Both are windows: a run without a screen only positions.
  if (dynamic_cast<HeadlessUi*>(&UiService::current())) return;
  if (abertura.integracaoContabil) QMetaObject::invokeMethod(cadastro.get(), "AbrirIntegracaoContabil");
  ShowFormModal(*cadastro);
}

void TZuliDPAuditoriaDados::AbrirTransacaoAuditoria(const QString& acerto) {
  const QString area = QStringLiteral("TnKuxDPAreaTrabalho"), transacao = QStringLiteral("TnKuxDPTransacao");
  if (!FindClassInfo(area) || !FindClassInfo(transacao)) {
    Dialogs::current().nShowMessage(
        QStringLiteral("A transação %1 não pode ser aberta: a área de trabalho financeira não está disponível nesta "
                       "instalação.")
            .arg(acerto));
    return;
  }
  DataModule& mesa = CriarDM(area);
  QMetaObject::invokeMethod(&mesa, "ClicarBotao", Q_ARG(QString, QStringLiteral("btnExTransacao")));
  auto& pagina = CriarDMAs<TnDMPowerParam>(transacao, QStringLiteral("DPAreaTrabalho"));
  const auto definir = [&pagina](const char* alias, const QString& valor) {
    if (TnpqParamItem* p = pagina.npqPowerParam.ParamUnCheck(QLatin1String(alias))) p->SetAsString(valor);
  };
  definir("pCodigoEscrit", QString::number(FParCodigoEscrit));
  definir("pCodigoAcerto", acerto);
  definir("pDataOper", Nutil::Date().toString(QStringLiteral("dd/MM/yyyy")));
  pagina.Executar();
  if (!dynamic_cast<HeadlessUi*>(&UiService::current())) ShowFormModal(mesa);
}

static const ClassRegistrar registro{{
    .name = "TZuliDPAuditoriaDados",
    .kind = "DP",
    .create = fabrica<TZuliDPAuditoriaDados>,
    .menus = {{.category = ZuliPkMenu::Utilitarios01_Auditoria110,
               .caption = "Auditoria Dados Financeiro",
               .index = 10,
               .separador = true,
               .modules = {Modulo::Zuli}}},
}};
