// SP0032's batch query: the office's registration and the batch, answered by
// the inconsistencies, a notice that the batch is still being imported, or
// the notes issued.
#include <platform/error.h>
#include <platform/messages.h>
#include <platform/nfse.h>
#include <platform/text.h>
#include <platform/xml.h>

#include "ZuliDPConsultarLoteRPS.h"
#include "ZuliNFSeFactory.h"
#include "ZuliOwnLayoutC.h"
#include "ZuliProvedoresProcesso.h"
#include "ZuliWsdlSP0032.h"

using namespace platform;

namespace zuli::nfse::provedores {

namespace {

// False for a missing element and also for one without child elements, so an empty INCONSISTENCIA
// or IMPORTACAO does not decide what kind of answer came.
bool TemFilhos(const XmlNode& no) { return !no.isNull() && !no.ChildElements().isEmpty(); }

// The flat run of SEQUENCIA, CHAVE and ERRO: one line per ERRO.
QStringList LinhasInconsistencia(const XmlNode& inconsistencia) {
  // Pieces pile up until an ERRO closes the line: SEQUENCIA 3, CHAVE CNPJ and ERRO "inválido" give
  // "Rps: 3 | Tag: CNPJ | Erro: inválido". A second ERRO straight after has only its own piece,
  // and pieces with no ERRO after them are dropped.
  QStringList linhas, pecas;
  for (const XmlNode& filho : inconsistencia.ChildElements()) {
    const QString nome = filho.LocalName();
    if (nome == QLatin1String("SEQUENCIA"))
      pecas << QStringLiteral("Rps: ") + filho.Text();
    else if (nome == QLatin1String("CHAVE"))
      pecas << QStringLiteral("Tag: ") + filho.Text();
    else if (nome == QLatin1String("ERRO")) {
      pecas << QStringLiteral("Erro: ") + filho.Text();
      linhas << pecas.join(QStringLiteral(" | "));
      pecas.clear();
    }
  }
  return linhas;
}

}  // namespace

QString PerguntaLoteSP0032(const QString& inscricao, qint64 lote) {
  // The -1 stands for a registration that yields no number; INSCRICAO then goes empty, while a
  // zero is still sent as 0.
  const qint64 numero = Nutil::LimparStrToInteger(inscricao, -1);
  return QStringLiteral("<NFSE><IDENTIFICACAO><INSCRICAO>") + (numero < 0 ? QString() : QString::number(numero)) +
         QStringLiteral("</INSCRICAO><LOTE>") + QString::number(lote) +
         QStringLiteral("</LOTE></IDENTIFICACAO></NFSE>");
}

// Sorts the answer into one of three kinds, and the order of the tests matters: inconsistencies
// win over the importing notice, and notes are read only when neither is there. Text that is not
// XML, or has no NFSE element, throws, and Consultar turns that into its integration error.
RespostaConsultaSP0032 LerRespostaConsultaSP0032(const QString& resposta) {
  TnXMLDocument doc;
  doc.LoadFromXML(resposta);
  const XmlNode nfse = PegarNodePorNome(doc.DocumentElement(), QStringLiteral("NFSE"));
  if (nfse.isNull()) throw Error(Vdconsts::text("ZuliSSP0032RespostaDesconhecida"));
  RespostaConsultaSP0032 r;
  const XmlNode inconsistencia = nfse.FindChild(QStringLiteral("INCONSISTENCIA"));
  if (TemFilhos(inconsistencia)) {
    r.tipo = RespostaConsultaSP0032::Inconsistencias;
    r.inconsistencias = LinhasInconsistencia(inconsistencia);
    return r;
  }
  if (TemFilhos(nfse.FindChild(QStringLiteral("IMPORTACAO")))) {
    r.tipo = RespostaConsultaSP0032::EmProcessamento;
    return r;
  }
  // A child counts as a note only if it has a SITCOD; the others are passed over without a
  // message.
  for (const XmlNode& filho : nfse.ChildElements()) {
    const XmlNode sitcod = PegarNodePorNome(filho, QStringLiteral("SITCOD"));
    if (sitcod.isNull()) continue;
    auto texto = [&filho](const char* nome) {
      const XmlNode no = PegarNodePorNome(filho, QLatin1String(nome));
      return no.isNull() ? QString() : no.Text().trimmed();
    };
    TNFSeGerada n;
    const QString rps = texto("RPS");
    // Both numbers come from RPS: numeroRps is reduced to an integer, with "0" when there is none,
    // while numeroNfse keeps the trimmed text.
    n.numeroRps = QString::number(Nutil::LimparStrToInteger(rps, 0));
    // A SITCOD that is present but blank is taken as status "1"; any other value is kept as it
    // came.
    n.status = sitcod.Text().trimmed().isEmpty() ? QStringLiteral("1") : sitcod.Text().trimmed();
    n.codigoVerificacao = texto("COD");
    n.dataEmissao = texto("DATA");
    n.numeroNfse = rps;
    r.nfses << n;
  }
  return r;
}

}  // namespace zuli::nfse::provedores

class TZuliDPConsultarLoteRPSSP0032 : public TZuliDPConsultarLoteRPS {
  Q_OBJECT
 public:
  void Consultar() override;

 private:
  void LerResposta(const QString& resposta);
};

// Loads the query's data, asks the service about the batch and passes the answer to LerResposta.
// The whole exchange and the writing of the notes stand inside the try, so an Error from either
// reaches the caller with the integration text around it.
void TZuliDPConsultarLoteRPSSP0032::Consultar() {
  PegarDadosConsulta();
  const QString descricao = QStringLiteral("Consultar_Lote_%1").arg(FParNumeroLoteRPS);
  QString log;
  try {
    // The client is built by a factory looked up by name, which needs the login and password
    // besides the usual settings. When it is not registered, the error is thrown before a log name
    // exists, so the final message names no file.
    const auto* fabrica = zuli::nfse::RegistroNfse::Buscar<zuli::nfse::soap::FabricaSP0032>(
        QStringLiteral("TWsdlServicoSP0032Consultar"));
    if (!fabrica)
      throw Error(
          Vdconsts::text("ZuliSProvEnvioIndisponivel", SistemaNF(), QStringLiteral("TWsdlServicoSP0032Consultar")));
    // The query goes to the same configured address as the send.
    const QString url = TnUtilNFSE::VarNfse(QStringLiteral("URLEnvio"), FParCodigoEscrit, true);
    QString login, senha;
    TnUtilNFSE::PegarLoginSenhaSistemaNfseEscrit(FParCodigoEscrit, login, senha);
    auto servico = (*fabrica)(url, descricao, FParPastaDestino, login, senha);
    // Taken before the call so that the handler below can still name the log when the call itself
    // fails.
    log = servico->PegarNomeArqLogResponse();
    LerResposta(
        servico->ChamarAndLog(zuli::nfse::provedores::PerguntaLoteSP0032(FInscrMunicEscrit, FParNumeroLoteRPS)));
  } catch (const EConsultarLote&) {
    // This handler must stay ahead of the general one, which would wrap the message a second time.
    throw;
  } catch (const Error& e) {
    // A fault, a time-out or an answer it cannot read: the answer's log tells what came back.
    const QString arquivo = log.isEmpty() ? QString() : u' ' + Vdconsts::text("ZuliSConsultaArquivo") + log;
    throw Error(Vdconsts::text("ZuliSSP0032ErroIntegracao", e.mensagem()) + arquivo);
  }
  // Reached after each of the three kinds of answer, but not after an error, whose message carries
  // the log name instead.
  MostrarArquivo(log);
}

// Only the last of the three outcomes writes to the notes' complement; inconsistencies and a batch
// still importing show their message and return.
void TZuliDPConsultarLoteRPSSP0032::LerResposta(const QString& texto) {
  using R = zuli::nfse::provedores::RespostaConsultaSP0032;
  R resposta = zuli::nfse::provedores::LerRespostaConsultaSP0032(texto);
  if (resposta.tipo == R::Inconsistencias) {
    MostrarMensagemNaTree(Vdconsts::text("ZuliSSP0032Inconsistencias"), TnTipoMensagem::ntMsgAviso,
                          resposta.inconsistencias);
    return;
  }
  if (resposta.tipo == R::EmProcessamento) {
    MostrarMensagemNaTree(Vdconsts::text("ZuliSSP0032EmProcessamento"), TnTipoMensagem::ntMsgConfirmacao);
    return;
  }
  // The answer does not carry the office or the series, so they are filled in from the query
  // before the update and the list of notes use them.
  for (TNFSeGerada& n : resposta.nfses) {
    n.codigoEscrit = QString::number(FParCodigoEscrit);
    n.serieRps = FSerieRPSOriginal;
  }
  AtualizarDadosServicoNotaComplem(resposta.nfses);
  MostrarMensagemNaTree(Vdconsts::text("ZuliSSP0032Confirmou", static_cast<int>(resposta.nfses.size())),
                        TnTipoMensagem::ntMsgConfirmacao, MontarArrayDescrNFSeGeradas(resposta.nfses));
}

// Registers the class under this name at program start; the text must stay the same as the name it
// is looked up by.
static const ClassRegistrar registro(zuli::nfse::provedores::Consulta("TZuliDPConsultarLoteRPSSP0032",
                                                                      fabrica<TZuliDPConsultarLoteRPSSP0032>));

#include "ZuliDPConsultarLoteRPSSP0032.moc"
