/*
 * Runs the RPS generation panel: it proposes values for the chosen office, checks the range and
 * hands the work to the generator of the office's system. Leaving the office field repeats the
 * proposals, since lot, send option, unique id and Simples data all depend on the office. Executar
 * goes from the checks that need no generator to those that do, then copies the parameters, runs
 * the generator and refreshes the proposals. Around a send it keeps a record of the lot and range,
 * dropped only when the outcome is known. ResolverEnvioPendente settles a record left by an
 * earlier run before anything is sent again, so that invoices are not issued twice.
 */
#include "ZuliDPGerarArqRPSBase.h"

#include <platform/db.h>
#include <platform/dialogs.h>
#include <platform/error.h>
#include <platform/http.h>
#include <platform/messages.h>
#include <platform/modules.h>
#include <platform/nfse.h>
#include <platform/nfse_sistema.h>
#include <platform/registry.h>
#include <platform/ui_service.h>

#include <QDirIterator>
#include <QMap>

#include "ZuliEnvioEmCurso.h"
#include "ZuliGerarArqRPS.h"
#include "ZuliNfseParametros.h"

using namespace platform;
namespace par = zuli::nfse::parametros;
namespace nfse = zuli::nfse;
namespace rps = zuli::rps;

namespace {

// The system whose runs need pIdUnicoNfse: the field is enabled and required for it, and the
// generator's value is copied back after the run.
inline constexpr int SistemaIdUnico = 49;
// Handed to the generator as text under the same names. The send option is not among them, because
// it travels as FIgnorarEnvio in the context, and the Simples values go through
// SetDadosSimplesNacional.
const char* const Copiados[] = {"pCodigoEscrit", "pSerieNF",     "pNumNotaInicio", "pNumNotaFinal", "pTipo",
                                "pLote",         "pIdUnicoNfse", "pPath",          "pObservacao"};

// The files under the folder with their last change.
QMap<QString, QDateTime> ArquivosDaPasta(const QString& pasta) {
  QMap<QString, QDateTime> r;
  // Without a folder there is nothing to compare, and the two snapshots Executar takes are equal.
  if (pasta.isEmpty()) return r;
  for (QDirIterator it(pasta, QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
    it.next();
    // The time of change is kept with the name, so that a file written again under its old name
    // still counts as output.
    r.insert(it.filePath(), it.fileInfo().lastModified());
  }
  return r;
}

}  // namespace

TZuliDPGerarArqRPSBase::TZuliDPGerarArqRPSBase() {
  // The generators open the transactions their steps need.
  FNaoCriarTrans = true;
}

void TZuliDPGerarArqRPSBase::DataModuleCreate() {
  // Comes first, since the steps below read and set the parameters the base sets up.
  TnDMPowerParam::DataModuleCreate();
  SetMsgTreeExibir(true);
  ConfigurarIdUnicoNfse();
  SetarSeqLote();
  CarregarDadosSimplesNacional();
  AplicarVisibilidadeEnvio();
}

void TZuliDPGerarArqRPSBase::ConfigurarParametros(TnpqPowerParam& params) {
  TnDMPowerParam::ConfigurarParametros(params);
  using K = TnTipoParam;
  params.AddParam(par::Escritorio(0));
  params.AddParam(par::SerieNF(5));
  params.AddParam(par::NotaInicial(10));
  params.AddParam(par::NotaFinal(15));
  params.AddParam(par::TipoRps(20, false));
  params.AddParam(par::Lote(25));
  // Disabled until ConfigurarIdUnicoNfse finds an office whose system uses it.
  params.AddParam({.alias = "pIdUnicoNfse",
                   .caption = "Número Sequencial RPS Enviada",
                   .kind = K::ntpInteiro,
                   .position = 27,
                   .enabled = false});
  params.AddParam(par::PastaRps(30));
  params.AddParam(par::Observacao(35));
  // Empty until shown or given: an explicit 0 means generate only.
  params.AddParam({.alias = "pEnviarLoteWebService",
                   .caption = "Enviar Lote Automaticamente",
                   .kind = K::ntpCombo,
                   .position = 40,
                   .list = "Não=0;Sim=1",
                   .visible = false});
  // This and the next parameter stay hidden until CarregarDadosSimplesNacional finds data for the
  // office.
  params.AddParam({.alias = "pReceitaBruta",
                   .caption = "Receita Bruta",
                   .kind = K::ntpDecimal,
                   .position = 45,
                   .dictionary = "DICVALOR",
                   .defaultValue = "0",
                   .visible = false});
  params.AddParam({.alias = "pAnexoEnqSimples",
                   .kind = K::ntpTexto,
                   .position = 50,
                   .dictionary = "ANEXOENQSIMPLES",
                   .defaultValue = "I",
                   .visible = false});
}

// An empty or half-typed office reads as 0 instead of failing, because the panel asks for it while
// the user is still filling in the form.
int TZuliDPGerarArqRPSBase::EscritorioDoPainel() {
  bool ok = false;
  const int v = Param(QStringLiteral("pCodigoEscrit")).GetAsString().trimmed().toInt(&ok);
  return ok ? v : 0;
}

void TZuliDPGerarArqRPSBase::Refresh() {
  TnDMPowerParam::Refresh();
  ConfigurarIdUnicoNfse();
}

// The proposals are made again when the office field is left, not at each keystroke. They replace
// the lot on the form, and loading the Simples data clears the message list.
void TZuliDPGerarArqRPSBase::npqPowerParamParamExit(TnpqParamItem& item) {
  if (item.alias().compare(QLatin1String("pCodigoEscrit"), Qt::CaseInsensitive) != 0) return;
  SetarSeqLote();
  CarregarDadosSimplesNacional();
  ConfigurarIdUnicoNfse();
  AplicarVisibilidadeEnvio();
}

void TZuliDPGerarArqRPSBase::npqPowerParamParamChange(TnpqParamItem& item) {
  // What was just chosen stands: only where it shows is applied again.
  if (item.alias().compare(QLatin1String("pEnviarLoteWebService"), Qt::CaseInsensitive) == 0)
    AplicarVisibilidadeEnvio(false);
}

// Shows the send option where the office's system can send and, unless proporPadrao is false,
// fills in the default of that system.
void TZuliDPGerarArqRPSBase::AplicarVisibilidadeEnvio(bool proporPadrao) {
  TnpqParamItem& envio = Param(QStringLiteral("pEnviarLoteWebService"));
  const bool permite = PermiteEnvioAutomatico();
  // Joinville sends by default, every other system generates only until the
  // clerk says send. A command line's empty option sends (153: generates
  // only), so there the default goes in only where it means the same; the
  // desktop's form always comes filled.
  const int sistema = PegarSistemaNFSeEscritorio(EscritorioDoPainel());
  const bool padraoEnvia = sistema == SistemaNFSe::JoinvilleSC;
  // On the desktop the default is filled in wherever sending is possible. Headless, the two
  // comparisons must agree: JoinvilleSC sends by default and when empty, Tinus does neither, so
  // both are filled; any other system defaults to not sending while empty means send, so the
  // option stays empty.
  const bool preencher = permite && (!dynamic_cast<const HeadlessUi*>(&UiService::current()) ||
                                     padraoEnvia == (sistema != SistemaNFSe::Tinus));
  envio.SetVisible(permite);
  // Required only where a default is supplied; otherwise a command line that omits the option
  // would be turned away.
  envio.SetRequired(preencher);
  if (!preencher || !proporPadrao) return;
  // Another office's system: its own default, never the choice made for the other one.
  if (!envio.isEmpty() && sistema == FSistemaDoEnvio) return;
  // Remembers which system the value belongs to. Moving between two offices of the same system
  // therefore keeps what the clerk chose.
  FSistemaDoEnvio = sistema;
  envio.SetAsString(padraoEnvia ? QStringLiteral("1") : QStringLiteral("0"));
}

// Proposes the lot after the last one consumed: a stored 41 gives 42 and a null gives 1. An office
// without a configuration row empties the field, while an empty office leaves it as it was.
void TZuliDPGerarArqRPSBase::SetarSeqLote() {
  const QString escritorio = Param(QStringLiteral("pCodigoEscrit")).GetAsString().trimmed();
  if (escritorio.isEmpty()) return;
  const QVariant v = nDMSQLDataSet().PegarValorCampo("CFGESCRITORIO", "COALESCE(NUMEROLOTE, 0) + 1", "CODIGOESCRIT = ?",
                                                     {escritorio.toInt()});
  Param(QStringLiteral("pLote")).SetAsString(v.isNull() ? QString() : v.toString());
}

// A lot is free as long as no protocol row exists for it in this office. The same number in
// another office does not matter.
bool TZuliDPGerarArqRPSBase::VerificarDisponibilidadeNumeroLoteRPS(int codigoEscrit, qint64 numeroLoteRPS) {
  return !nDMSQLDataSet().PegarTemRegistro("LOTERPSPROTOCOLO", "CODIGOESCRIT", "CODIGOESCRIT = ? AND NUMEROLOTERPS = ?",
                                           {codigoEscrit, numeroLoteRPS});
}

bool TZuliDPGerarArqRPSBase::PermiteEnvioAutomatico() {
  // The office being generated decides, not the one of the selection: the
  // user must get the send that this office's system does.
  return nfse::TnNfseFactory::EnviaLote(static_cast<TnSistemaNFSe>(PegarSistemaNFSeEscritorio(EscritorioDoPainel())));
}

// True means generate only. The order matters: a system that cannot send wins over whatever the
// option holds, and only then is an empty option told apart from a given one.
bool TZuliDPGerarArqRPSBase::PegarIgnorarEnvio() {
  // Hidden: nothing the clerk could see says send.
  if (!PermiteEnvioAutomatico()) return true;
  const TnpqParamItem& envio = Param(QStringLiteral("pEnviarLoteWebService"));
  if (envio.isEmpty()) {
    // Not given on a command line: 153 generates only unless told to send.
    return PegarSistemaNFSeEscritorio(EscritorioDoPainel()) == SistemaNFSe::Tinus;
  }
  // Only the exact value "1" sends; any other text generates only.
  return envio.GetAsString().trimmed() != QLatin1String("1");
}

void TZuliDPGerarArqRPSBase::ConfigurarIdUnicoNfse() {
  const bool usa = PegarSistemaNFSeEscritorio(EscritorioDoPainel()) == SistemaIdUnico;
  TnpqParamItem& id = Param(QStringLiteral("pIdUnicoNfse"));
  id.SetEnabled(usa);
  id.SetRequired(usa);
}

// Starts by dropping the data and messages of the office before, so that nothing of it shows for
// the new one.
void TZuliDPGerarArqRPSBase::CarregarDadosSimplesNacional() {
  LimparMsgTreeLista();
  FIncluirDadosSimplesNacional = false;
  FDadosSimplesNacional = {};
  if (!Param(QStringLiteral("pCodigoEscrit")).isEmpty()) {
    if (const auto dados = nfse::TnNfseFactory::DadosSimplesNacional(EscritorioDoPainel())) {
      FDadosSimplesNacional = *dados;
      FIncluirDadosSimplesNacional = true;
    }
  }
  for (const char* alias : {"pReceitaBruta", "pAnexoEnqSimples"}) {
    Param(QString::fromLatin1(alias)).SetVisible(FIncluirDadosSimplesNacional);
    Param(QString::fromLatin1(alias)).SetRequired(FIncluirDadosSimplesNacional);
  }
  if (!FIncluirDadosSimplesNacional) return;
  bool sugerido = false;
  // A revenue of zero or an empty annex is no suggestion and leaves the field as it stands.
  // Executar later takes both values from the form, so the clerk may correct them.
  if (FDadosSimplesNacional.receitaBruta > Decimal()) {
    Param(QStringLiteral("pReceitaBruta")).SetAsDecimal(FDadosSimplesNacional.receitaBruta);
    sugerido = true;
  }
  if (!FDadosSimplesNacional.anexo.isEmpty()) {
    Param(QStringLiteral("pAnexoEnqSimples")).SetAsString(FDadosSimplesNacional.anexo);
    sugerido = true;
  }
  if (sugerido) MsgTree(TnTipoMensagem::ntMsgInformacao, Vdconsts::text("ZuliSRpsBaseSimplesSugerido"));
}

// Returns true when the range must not run. One issued invoice is enough to refuse the whole
// range, both ends included, and each one found is listed below the error. A number made only of
// blanks counts as not issued.
bool TZuliDPGerarArqRPSBase::RecusarNotasEmitidas(int escritorio, const QString& serie, qint64 inicio, qint64 fim) {
  // A cancelled NFS-e leaves its invoice free to be issued again.
  QSqlQuery q = nDMConexao().ExecuteQuery(
      "SELECT C.NUMERONS, C.NFSENUMERO FROM SERVICONOTACOMPLEM C WHERE C.CODIGOESCRIT = ? AND C.SERIENS = ?"
      " AND C.NUMERONS BETWEEN ? AND ? AND COALESCE(TRIM(C.NFSENUMERO), '') <> ''"
      " AND C.NFSECANCELAMENTODATA IS NULL ORDER BY C.NUMERONS",
      {escritorio, serie, inicio, fim});
  QStringList notas;
  while (q.next())
    notas << Vdconsts::text("ZuliSRpsNotaJaEmitida", q.value(0).toString(), serie, q.value(1).toString().trimmed());
  if (notas.isEmpty()) return false;
  MessageNode* no =
      MsgTree(TnTipoMensagem::ntMsgErro, Vdconsts::text("ZuliSRpsNotasJaEmitidas", static_cast<int>(notas.size())));
  for (const QString& n : notas) MsgTree(TnTipoMensagem::ntMsgInformacao, n, no);
  return true;
}

// Returns true when the caller may go on to send and false when the run must stop, even if it
// stops because the invoices turn out to be issued. On the way it may set pLote back to the
// pending lot, so the caller has to read that parameter again.
bool TZuliDPGerarArqRPSBase::ResolverEnvioPendente(TZuliGerarArqRPS* gerador, int escritorio, const QString& serie,
                                                   qint64 inicio, qint64 fim, qint64 lote) {
  const auto pendente = rps::EnvioPendente(escritorio, serie, inicio, fim, lote);
  if (!pendente) return true;
  const int lotePendente = static_cast<int>(pendente->lote);
  // A lot whose protocol was kept was received: what it lacks is asked by the
  // lot query, never by sending its RPS again.
  const QVariant protocolo = nDMSQLDataSet().PegarValorCampo(
      "LOTERPSPROTOCOLO", "PROTOCOLORECEB", "CODIGOESCRIT = ? AND NUMEROLOTERPS = ?", {escritorio, pendente->lote});
  if (!protocolo.isNull()) {
    // The record has done its work once the protocol is known, but the run still stops, because
    // the lot was received.
    rps::ConcluirEnvio(escritorio, pendente->lote);
    MsgTree(TnTipoMensagem::ntMsgErro, Vdconsts::text("ZuliSRpsEnvioPendenteComProtocolo", lotePendente,
                                                      protocolo.toString().trimmed(), lotePendente));
    return false;
  }
  MsgTree(TnTipoMensagem::ntMsgAviso,
          Vdconsts::text("ZuliSRpsEnvioPendente", lotePendente, QString::number(pendente->inicio),
                         QString::number(pendente->fim), pendente->serie,
                         pendente->momento.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"))));
  // Without a generator that can ask, the outcome is unknown and the NFS-e list is empty. That
  // keeps the uses of gerador below from being reached with a null pointer.
  const rps::SituacaoEnvio situacao =
      gerador ? gerador->ConsultarEnvioPendente(*pendente)
              : rps::SituacaoEnvio{rps::SituacaoEnvio::Desconhecida, {}, Vdconsts::text("ZuliSRpsEnvioSemConsulta")};
  switch (situacao.tipo) {
    case rps::SituacaoEnvio::Emitido: {
      // The NFS-e are stored first and the record is dropped after the lot is settled. A failure
      // in between leaves the record, and the next run asks the service again.
      rps::AtualizarDadosServicoNotaComplem(gerador->Contexto(), situacao.nfses);
      {
        // The lot was taken: the office's next one follows it.
        TransactionGuard transacao;
        // Only ever raises the number. For lot 12 a stored 11 becomes 12, so 13 is proposed next,
        // while a stored 15 stays.
        Nutildb::ExecutarSQLDireto(
            "UPDATE CFGESCRITORIO SET NUMEROLOTE = ? WHERE CODIGOESCRIT = ? AND COALESCE(NUMEROLOTE, 0) < ?",
            {pendente->lote, escritorio, pendente->lote});
        transacao.commit();
      }
      rps::ConcluirEnvio(escritorio, pendente->lote);
      QStringList descricoes;
      for (const TNFSeGerada& n : situacao.nfses) descricoes << TnUtilNFSE::MontarDescrNFSe(n);
      MessageNode* no = MsgTree(
          TnTipoMensagem::ntMsgConfirmacao,
          Vdconsts::text("ZuliSRpsEnvioPendenteEmitido", lotePendente, static_cast<int>(situacao.nfses.size())));
      for (const QString& d : descricoes) MsgTree(TnTipoMensagem::ntMsgInformacao, d, no);
      // Nothing is left to send: the invoices were issued by the earlier run.
      return false;
    }
    case rps::SituacaoEnvio::NaoRecebido:
      MsgTree(TnTipoMensagem::ntMsgInformacao, Vdconsts::text("ZuliSRpsEnvioPendenteNaoRecebido", lotePendente));
      rps::ConcluirEnvio(escritorio, pendente->lote);
      // The lot never arrived, so its number is still free and is used again, even if the form now
      // holds another.
      Param(QStringLiteral("pLote")).SetAsInteger(pendente->lote);
      return true;
    case rps::SituacaoEnvio::Desconhecida:
      break;
  }
  // Even with the outcome open, the NFS-e that were found are recorded before the user is asked.
  if (!situacao.nfses.isEmpty()) rps::AtualizarDadosServicoNotaComplem(gerador->Contexto(), situacao.nfses);
  const QString motivo = situacao.motivo.isEmpty() ? QString() : situacao.motivo;
  // A yes may issue the invoices twice: headless, only an answer naming this
  // question gives it, never one meant for another.
  bool reenviar = false;
  QString semResposta;
  try {
    // The options count from 0, so only "Sim" sends again.
    reenviar = Ndialogs::nMessageDlgNomeada(
                   QStringLiteral("reenviar"), Vdconsts::text("ZuliSRpsEnvioPendentePergunta", lotePendente, motivo),
                   DlgKind::Confirmation, {QStringLiteral("Sim"), QStringLiteral("Não")}, 1) == 0;
  } catch (const Error& e) {
    // A question that could not be answered counts as a no. Its text is shown below the error, so
    // that a headless run tells why it stopped.
    semResposta = e.mensagem();
  }
  if (!reenviar) {
    MessageNode* no =
        MsgTree(TnTipoMensagem::ntMsgErro, Vdconsts::text("ZuliSRpsEnvioPendenteIncerto", lotePendente, motivo));
    if (!semResposta.isEmpty()) MsgTree(TnTipoMensagem::ntMsgInformacao, semResposta, no);
    // The record is kept here, so the next run meets the same pending send and asks again.
    return false;
  }
  MsgTree(TnTipoMensagem::ntMsgAviso, Vdconsts::text("ZuliSRpsEnvioPendenteReenviado", lotePendente));
  // The old record makes way for the new one that Executar registers for the same lot.
  rps::ConcluirEnvio(escritorio, pendente->lote);
  Param(QStringLiteral("pLote")).SetAsInteger(pendente->lote);
  return true;
}

void TZuliDPGerarArqRPSBase::Executar() {
  TnDMPowerParam::Executar();
  const auto erro = [this](const char* chave) { MsgTree(TnTipoMensagem::ntMsgErro, Vdconsts::text(chave)); };
  if (nDMSQLDataSet().PegarQtdRegistro("PAIS", "CODIGOPAIS", "UPPER(NOMEPAIS) = 'BRASIL'") > 1) {
    erro("ZuliSRpsBasePaisDuplicado");
    return;
  }
  const int escritorio = static_cast<int>(Param(QStringLiteral("pCodigoEscrit")).GetAsInteger());
  const qint64 lote = Param(QStringLiteral("pLote")).GetAsInteger();
  const QString serie = Param(QStringLiteral("pSerieNF")).GetAsString().trimmed();
  const qint64 inicio = Param(QStringLiteral("pNumNotaInicio")).GetAsInteger();
  const qint64 fim = Param(QStringLiteral("pNumNotaFinal")).GetAsInteger();
  // Decided once for the whole run, so that the choice of generator, its context and the block on
  // HTTP cannot disagree.
  const bool ignorarEnvio = PegarIgnorarEnvio();
  // A send of this lot or these RPS still unanswered is resolved first, below:
  // it says what the way on is. A lot received before is the lot query's.
  if (!VerificarDisponibilidadeNumeroLoteRPS(escritorio, lote) &&
      (ignorarEnvio || !rps::EnvioPendente(escritorio, serie, inicio, fim, lote))) {
    erro("ZuliSRpsBaseLoteIndisponivel");
    const QVariant protocolo = nDMSQLDataSet().PegarValorCampo(
        "LOTERPSPROTOCOLO", "PROTOCOLORECEB", "CODIGOESCRIT = ? AND NUMEROLOTERPS = ?", {escritorio, lote});
    MsgTree(TnTipoMensagem::ntMsgInformacao, Vdconsts::text("ZuliSRpsLoteComProtocolo", static_cast<int>(lote),
                                                            protocolo.toString().trimmed(), static_cast<int>(lote)));
    return;
  }
  const int sistema = PegarSistemaNFSeEscritorio(escritorio);
  if (sistema == SistemaNFSe::Nenhum) {
    erro("ZuliSRpsBaseSemSistema");
    MsgTree(TnTipoMensagem::ntMsgErro, Vdconsts::text("ZuliSRpsBaseConfigurarSistema"));
    return;
  }
  DMPtr<TnDMPowerParam> processo;
  try {
    processo = nfse::TnNfseFactory::CriarDPGerarLote(static_cast<TnSistemaNFSe>(sistema), ignorarEnvio);
  } catch (const Error& e) {
    MsgTree(TnTipoMensagem::ntMsgErro, e.mensagem());
    return;
  }
  if (!processo) {
    erro("ZuliSRpsBaseSistemaInvalido");
    return;
  }
  // Called before each return from here on. The run may have consumed the lot, so the next one is
  // proposed, and a unique id that the generator changed is carried back to the form; an empty one
  // is ignored.
  const auto depois = [&] {
    SetarSeqLote();
    if (sistema == SistemaIdUnico) {
      const QString id = processo->Param(QStringLiteral("pIdUnicoNfse")).GetAsString().trimmed();
      if (!id.isEmpty() && id != Param(QStringLiteral("pIdUnicoNfse")).GetAsString().trimmed())
        Param(QStringLiteral("pIdUnicoNfse")).SetAsString(id);
    }
  };
  if (const auto dados = nfse::TnNfseFactory::DadosSimplesNacional(escritorio)) {
    FDadosSimplesNacional = *dados;
    // Without the start of activity the run ends with two warnings and generates nothing.
    if (!FDadosSimplesNacional.inicioAtividade.isValid()) {
      MsgTree(TnTipoMensagem::ntMsgAviso, Vdconsts::text("ZuliSRpsBaseSemInicioAtividade"));
      MsgTree(TnTipoMensagem::ntMsgAviso, Vdconsts::text("ZuliSRpsBaseInformarInicioAtividade"));
      depois();
      return;
    }
    // The form's values replace the stored ones, since the clerk may have corrected what was
    // suggested.
    FDadosSimplesNacional.receitaBruta = Param(QStringLiteral("pReceitaBruta")).GetAsDecimal();
    FDadosSimplesNacional.anexo = Param(QStringLiteral("pAnexoEnqSimples")).GetAsString();
    if (auto* comSimples = dynamic_cast<IGerarLoteRpsComDadosSimplesNacional*>(processo.get()))
      comSimples->SetDadosSimplesNacional(FDadosSimplesNacional);
  }
  // Said once here for every system, and a run that generates nothing fails.
  if (!nDMSQLDataSet().PegarTemRegistro("SERVICONOTA", "NUMERONS",
                                        "CODIGOESCRIT = ? AND SERIENS = ? AND NUMERONS BETWEEN ? AND ?",
                                        {escritorio, serie, inicio, fim})) {
    erro("ZuliSRpsAbrasfSemNotas");
    depois();
    return;
  }
  if (RecusarNotasEmitidas(escritorio, serie, inicio, fim)) {
    depois();
    return;
  }
  processo->SetMsgTreeExibir(true);
  // Generator and panel write to one list, which is how the temErro check at the end sees the
  // generator's errors too.
  processo->SetMsgTreeLista(GetMsgTreeLista());
  if (auto* gerador = dynamic_cast<TZuliGerarArqRPS*>(processo.get())) {
    gerador->Contexto().FSistemaNFSe = sistema;
    gerador->Contexto().FIgnorarEnvio = ignorarEnvio;
    gerador->Contexto().FMsgTree = GetMsgTreeLista();
    // Its progress shows where this run's does: on the form, or headless.
    gerador->FForm = this;
    // The office and path are set ahead of the parameter copy below, because ResolverEnvioPendente
    // may query the service through this generator before its Executar has read any parameter.
    gerador->Contexto().FParCodigoEscrit = escritorio;
    gerador->Contexto().FParPath = rps::ArrumarBarraPathArquivo(Param(QStringLiteral("pPath")).GetAsString());
  }
  // Stays empty in a generate-only run, which makes concluir do nothing.
  std::optional<rps::EnvioEmCurso> emCurso;
  if (!ignorarEnvio) {
    if (!ResolverEnvioPendente(dynamic_cast<TZuliGerarArqRPS*>(processo.get()), escritorio, serie, inicio, fim, lote)) {
      depois();
      return;
    }
    // pLote is read again instead of using lote: if lot 12 was pending and the form said 13, the
    // parameter now holds 12.
    emCurso = rps::EnvioEmCurso{escritorio, Param(QStringLiteral("pLote")).GetAsInteger(), serie, inicio, fim, {}};
    // Registered before the generator starts, so that a run cut off in the middle of a send still
    // leaves its trace.
    rps::RegistrarEnvio(*emCurso);
  }
  // These counters go on from earlier exchanges. The values before the run are kept so that only a
  // difference is put down to this run.
  const int semRespostaAntes = HttpClient::EnviosSemResposta();
  const int respondidosAntes = HttpClient::EnviosRespondidos();
  const qsizetype copiasAntes = ExchangeLog::CopiasNaoGravadas().size();
  const QString pasta = Param(QStringLiteral("pPath")).GetAsString().trimmed();
  const QMap<QString, QDateTime> arquivosAntes = ArquivosDaPasta(pasta);
  // Ended with its answer kept, or without reaching the service: the record
  // goes. A request that left and got no answer keeps it for the next run,
  // and so does an answer the run failed to keep whole (its copy refused by
  // the disk): the protocol it gave stays with it.
  const auto concluir = [&] {
    if (!emCurso) return;
    // A protocol on record proves that the lot was received, whatever happened to later requests
    // of the same run.
    const bool protocolado = nDMSQLDataSet().PegarTemRegistro(
        "LOTERPSPROTOCOLO", "NUMEROLOTERPS", "CODIGOESCRIT = ? AND NUMEROLOTERPS = ?", {escritorio, emCurso->lote});
    // Skips the copies that had already failed before this run began.
    const QStringList copias = ExchangeLog::CopiasNaoGravadas().mid(copiasAntes);
    const bool respondido = HttpClient::EnviosRespondidos() != respondidosAntes;
    // Checked before the record can be dropped: the service answered, but a copy of an exchange is
    // not on disk, so the record stays and the message names the copies.
    if (respondido && !copias.isEmpty()) {
      MsgTree(TnTipoMensagem::ntMsgErro,
              Vdconsts::text(protocolado ? "ZuliSRpsRespostaNaoGuardadaProtocolo" : "ZuliSRpsRespostaNaoGuardada",
                             static_cast<int>(emCurso->lote), copias.join(QLatin1Char(' '))));
      return;
    }
    if (!protocolado && HttpClient::EnviosSemResposta() != semRespostaAntes)
      MsgTree(TnTipoMensagem::ntMsgAviso, Vdconsts::text("ZuliSRpsEnvioSemResposta", static_cast<int>(emCurso->lote)));
    else
      rps::ConcluirEnvio(escritorio, emCurso->lote);
  };
  try {
    for (const char* alias : Copiados)
      processo->Param(QString::fromLatin1(alias)).SetAsString(Param(QString::fromLatin1(alias)).GetAsString());
    // The ABRASF web service generators sign and send nothing while this is other than 0.
    processo->Param(QStringLiteral("pCancelamento")).SetAsString(QStringLiteral("0"));
    // Generate-only: whatever the provider does, nothing reaches its service.
    std::optional<SemEnvioHttp> semEnvio;
    // Lives as long as the try block, so the block on HTTP is lifted when the generator returns or
    // throws.
    if (ignorarEnvio) semEnvio.emplace();
    processo->Executar();
  } catch (const EAbort&) {
    // The user cancelled (the certificate choice): silent, as everywhere.
    concluir();
    depois();
    // Passed on to the caller once the record and the proposals are settled, as neither of the
    // calls below is reached in this case.
    throw;
  } catch (const std::exception& e) {
    const auto* erroPlataforma = dynamic_cast<const Error*>(&e);
    // The error is reported and not thrown again, so that concluir below can still judge whether a
    // request went out.
    MsgTree(TnTipoMensagem::ntMsgErro, erroPlataforma ? erroPlataforma->mensagem() : QString::fromUtf8(e.what()));
  }
  // Reached after a normal end and after a reported error alike. What was sent and answered
  // decides about the record, not whether the generator succeeded.
  concluir();
  // Generate-only: no error said and no file written is a batch the user
  // does not have; the run fails so that a script sees it.
  if (ignorarEnvio && !GetMsgTreeLista()->temErro() && ArquivosDaPasta(pasta) == arquivosAntes)
    erro("ZuliSRpsBaseNadaGerado");
  depois();
}

static const ClassRegistrar registro({
    .name = "TZuliDPGerarArqRPSBase",
    .kind = "DP",
    .create = fabrica<TZuliDPGerarArqRPSBase>,
    .menus = {{.category = "110 Arquivos", .caption = "Gerar RPS NFSe", .index = 15, .modules = {Modulo::Zuli}}},
});
