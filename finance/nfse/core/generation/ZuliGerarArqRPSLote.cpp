// The batch counter, the protocol of an accepted batch, the report of a send
// reply, the follow-up batch query and the names of batch and log files.
#include <platform/clock.h>
#include <platform/db.h>
#include <platform/error.h>
#include <platform/files.h>
#include <platform/messages.h>
#include <platform/nfse.h>
#include <platform/nfse_sistema.h>
#include <platform/process.h>
#include <platform/registry.h>

#include <QDir>
#include <QFileInfo>

#include "ZuliGerarArqRPSContexto.h"

using namespace platform;

namespace zuli::rps {

namespace {

inline constexpr const char* ClasseConsultaLote = "TZuliDPConsultarLoteRPSBase";

qint64 NumeroLote(const ContextoRps& ctx) {
  bool ok = false;
  const qint64 n = ctx.FNumeroLote.trimmed().toLongLong(&ok);
  return ok ? n : ctx.FParLote;
}

void Mensagem(ContextoRps& ctx, TnTipoMensagem tipo, const QString& texto) {
  if (ctx.FMsgTree) ctx.FMsgTree->add(tipo, texto);
}

// Where the protocol stays when the database would not take it: the reply
// log itself when it holds it, else a file of its own beside it.
QString GuardarProtocolo(ContextoRps& ctx, const TRetornoWS& retorno) {
  if (!retorno.arquivo.isEmpty() && QFileInfo::exists(retorno.arquivo) &&
      Nutilarquivo::LerArquivo(retorno.arquivo, false).contains(retorno.protocolo))
    return retorno.arquivo;
  const QString pasta = retorno.arquivo.isEmpty() ? ctx.FParPath : QFileInfo(retorno.arquivo).absolutePath();
  return CriarArquivoNomeTemporal(QStringLiteral("Lote RPS nº %1\r\nProtocolo de recebimento: %2\r\n")
                                      .arg(retorno.numeroLote)
                                      .arg(retorno.protocolo),
                                  pasta, QStringLiteral("txt"),
                                  QStringLiteral("ProtocoloLoteRPS_%1").arg(NumeroLote(ctx)), true);
}

}  // namespace

void NomearArquivo(ContextoRps& ctx, const QString& arquivo) {
  // A copy the disk refused is never pointed at.
  if (!arquivo.isEmpty() && QFileInfo::exists(arquivo))
    Mensagem(ctx, TnTipoMensagem::ntMsgInformacao, Vdconsts::text("ZuliSRpsConsulteArquivo", arquivo));
}

QString GuardarCopiaResposta(const ContextoRps& ctx, const QString& conteudo, const QString& fragmento, bool comLote) {
  try {
    return SalvarArquivoXML(ctx, conteudo, fragmento, comLote);
  } catch (const Error& e) {
    ExchangeLog::RegistrarCopiaNaoGravada(e.mensagem());
    return {};
  }
}

QString GuardarCopiaResposta(const QString& conteudo, const QString& arquivo) {
  try {
    Nutilarquivo::GravarArquivo(conteudo, arquivo, true);
    return arquivo;
  } catch (const Error& e) {
    ExchangeLog::RegistrarCopiaNaoGravada(e.mensagem());
    return {};
  }
}

void GravaLoteBanco(const ContextoRps& ctx) {
  Nutildb::ExecutarSQLDireto(
      "UPDATE CFGESCRITORIO SET CFGESCRITORIO.NUMEROLOTE = ? WHERE CFGESCRITORIO.CODIGOESCRIT = ?",
      {NumeroLote(ctx), ctx.FParCodigoEscrit});
}

void IncrementarNumeroLote(ContextoRps& ctx) {
  qint64 lote = NumeroLote(ctx);
  const qint64 faixa = ctx.FParNumNotaFinal - ctx.FParNumNotaInicio;
  if (CapacidadesNFSe(ctx.FSistemaNFSe).loteParaCadaRps() && faixa > 0) lote += faixa;
  ctx.FNumeroLote = QString::number(lote);
  GravaLoteBanco(ctx);
  ctx.FNumeroLote = QString::number(lote + 1);
}

void GravarLoteRPSProtocolo(const ContextoRps& ctx, const QString& protocolo, qint64 numeroLote) {
  GravarLoteRPSProtocolo(ctx, protocolo, numeroLote, ctx.FParNumNotaInicio, ctx.FParNumNotaFinal);
}

void GravarLoteRPSProtocolo(const ContextoRps& ctx, const QString& protocolo, qint64 numeroLote, qint64 inicio,
                            qint64 fim) {
  // The server's time in the form every kind of server reads.
  Nutildb::ExecutarSQLDireto(
      "INSERT INTO LOTERPSPROTOCOLO (CODIGOESCRIT, NUMEROLOTERPS, PROTOCOLORECEB, DATAEMISSAO, SERIERPSORIGINAL,"
      " STATUS, NUMERONSINICIO, NUMERONSFIM) VALUES (?, ?, ?, CURRENT_TIMESTAMP, ?, ?, ?, ?)",
      {ctx.FParCodigoEscrit, numeroLote, protocolo, ctx.FParSerieNF, QStringLiteral("2"), inicio, fim});
}

bool LerRespostaXml(TnXMLDocument& doc, const QString& resposta, TRetornoWS& retorno) {
  try {
    doc.LoadFromXML(resposta);
  } catch (const Error&) {
    retorno.mensagens << Vdconsts::text("ZuliSNfseRespostaIlegivel");
    return false;
  }
  return true;
}

bool TratarRetornoEnvio(ContextoRps& ctx, const TRetornoWS& retorno, const GravadorProtocolo& gravar, int esperaMs) {
  if (!retorno.sucesso) {
    TnStringArray mensagens = retorno.mensagens;
    MostrarMensagemNaTree(ctx, Vdconsts::text("ZuliSRpsLoteRecusado", static_cast<int>(mensagens.size())),
                          TnTipoMensagem::ntMsgErro, &mensagens);
    NomearArquivo(ctx, retorno.arquivo);
    return false;
  }
  Mensagem(ctx, TnTipoMensagem::ntMsgConfirmacao,
           Vdconsts::text("ZuliSRpsLoteRecebido", retorno.numeroLote, retorno.protocolo));
  NomearArquivo(ctx, retorno.arquivo);
  // The protocol is filed under the batch that was sent.
  const qint64 enviado = NumeroLote(ctx);
  if (retorno.numeroLote != 0 && retorno.numeroLote != enviado)
    Mensagem(ctx, TnTipoMensagem::ntMsgAviso, Vdconsts::text("ZuliSRpsLoteDiferente", retorno.numeroLote, enviado));
  // Without its protocol an accepted batch cannot be queried: the protocol and
  // the office's batch number stand or fall together.
  const QString antes = ctx.FNumeroLote;
  try {
    TransactionGuard transacao;
    IncrementarNumeroLote(ctx);
    gravar(retorno.protocolo, enviado);
    transacao.commit();
  } catch (const std::exception& e) {
    ctx.FNumeroLote = antes;
    const auto* erro = dynamic_cast<const Error*>(&e);
    Mensagem(ctx, TnTipoMensagem::ntMsgErro,
             Vdconsts::text("ZuliSRpsProtocoloNaoGravado", retorno.protocolo, enviado,
                            erro ? erro->mensagem() : QString::fromUtf8(e.what())));
    Mensagem(ctx, TnTipoMensagem::ntMsgInformacao,
             Vdconsts::text("ZuliSRpsProtocoloGuardadoEm", GuardarProtocolo(ctx, retorno)));
    return true;
  }
  // The municipality needs a moment before the batch can be queried.
  if (esperaMs > 0) Clock::current().sleepFor(esperaMs);
  return true;
}

void ChamarConsultaLote(ContextoRps& ctx, const QString& certificado, QObject* processoUser) {
  if (!FindClassInfo(QString::fromLatin1(ClasseConsultaLote))) {
    Mensagem(ctx, TnTipoMensagem::ntMsgInformacao, Vdconsts::text("ZuliSRpsConsultaIndisponivel"));
    return;
  }
  DMPtr<TnDMPowerParam> consulta = CriarDMNovoAs<TnDMPowerParam>(QString::fromLatin1(ClasseConsultaLote));
  consulta->Param(QStringLiteral("pCodigoEscrit")).SetAsInteger(ctx.FParCodigoEscrit);
  consulta->Param(QStringLiteral("pNumeroLoteRPS")).SetAsInteger(ctx.FParLote);
  consulta->Param(QStringLiteral("pPastaDestino")).SetAsString(ctx.FParPath);
  // Named properties: the front end lives in a library of its own.
  consulta->setProperty("ProcessoUser", QVariant::fromValue(processoUser));
  consulta->setProperty("Certificado", certificado);
  consulta->Executar();
}

QString ArrumarBarraPathArquivo(const QString& pasta) {
  QString p = QDir::fromNativeSeparators(pasta.trimmed());
  p.replace(u'\\', u'/');
  while (p.length() > 1 && p.endsWith(u'/')) p.chop(1);
  if (!p.endsWith(u'/')) p += u'/';
  return QDir::toNativeSeparators(p);
}

QString CriarArquivoNomeTemporal(const QString& conteudo, const QString& caminho, const QString& extensao,
                                 const QString& prefixo, bool salvarComoUTF8) {
  const QString nome = ArrumarBarraPathArquivo(caminho) + prefixo + u'_' + Nutil::CarimboDeTempo() + u'.' + extensao;
  if (salvarComoUTF8)
    TnUtilNFSE::SalvarArquivoComoUTF8(conteudo, nome);
  else
    Nutilarquivo::GravarArquivo(conteudo, nome, true);
  return nome;
}

QString CriarNomeArquivoXML(const ContextoRps& ctx, const QString& fragmento, bool comLote) {
  return ArrumarBarraPathArquivo(ctx.FParPath) + fragmento +
         (comLote ? u'_' + QString::number(ctx.FParLote) : QString()) + u'_' + Nutil::CarimboDeTempo() +
         QStringLiteral(".xml");
}

QString SalvarArquivoXML(const ContextoRps& ctx, const QString& conteudo, const QString& fragmento, bool comLote) {
  const QString nome = CriarNomeArquivoXML(ctx, fragmento, comLote);
  Nutilarquivo::GravarArquivo(conteudo, nome, true);
  return nome;
}

}  // namespace zuli::rps
