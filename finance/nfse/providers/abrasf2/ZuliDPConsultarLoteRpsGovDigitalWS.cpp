// System 17 (GovDigital web service): the batch asked RPS by RPS over the
// range its protocol row kept, through the generic client the office's
// "…ConsultaLote" keys name. Every answer is kept in a folder of this run;
// the NFS-e found so far are written after each answer.
#include <platform/clock.h>
#include <platform/error.h>
#include <platform/files.h>
#include <platform/messages.h>

#include <QDir>

#include "ZuliDPConsultarLoteRPS.h"
#include "ZuliNfseUnitaria.h"
#include "ZuliProvedoresProcesso.h"
#include "ZuliWsdlServicoGenerico.h"
#include "ZuliNfseKitXml.h"

using namespace platform;
using namespace zuli::nfse::provedores;
using namespace zuli::nfse::unitaria;

namespace {

// The data go in as the template's text: the client puts each request in place of it.
const QString kTemplate = zuli::nfse::kit::EnvelopeSoap(
    {.ns = {{QStringLiteral("nfse"), QStringLiteral("http://nfse.abrasf.org.br")}}, .cabecalho = QString()},
    QStringLiteral("<nfse:ConsultarNfsePorRpsRequest><nfseCabecMsg>") +
        zuli::nfse::kit::CData(
            QStringLiteral("<ns2:cabecalho xmlns=\"http://www.w3.org/2000/09/xmldsig#\" "
                           "xmlns:ns2=\"http://www.abrasf.org.br/nfse.xsd\" "
                           "versao=\"2.00\"><ns2:versaoDados>2.00</ns2:versaoDados></ns2:cabecalho>")) +
        QStringLiteral("</nfseCabecMsg><nfseDadosMsg>") + zuli::nfse::kit::CData(QStringLiteral("{{template}}")) +
        QStringLiteral("</nfseDadosMsg></nfse:ConsultarNfsePorRpsRequest>"));
using zuli::nfse::kit::Esc;

// Drives the query for a range of RPS numbers and keeps two running lists, notes and problems,
// which Ler extends after each answer. The lists live in Consultar and are passed by reference, so
// the object holds no results between runs. Messages appear only after the last number, while the
// notes are stored along the way.
class TZuliDPConsultarLoteRpsGovDigitalWS : public TZuliDPConsultarLoteRPS {
  Q_OBJECT
 public:
  void Consultar() override {
    PegarDadosConsulta();
    if (FCertSelecionado.isEmpty()) FCertSelecionado = PegarCert();
    // The last argument of VarNfse is true for the URL key alone and false for the other three
    // keys.
    const auto chave = [this](const char* nome) {
      return TnUtilNFSE::VarNfse(QLatin1String(nome), FParCodigoEscrit, QLatin1String(nome) == u"URLConsultaLote");
    };
    TWsdlServicoGenerico porta(
        chave("URLConsultaLote"), chave("SoapActionConsultaLote"), kTemplate, chave("ElementoRetornoConsultaLote"),
        QStringLiteral("Consultar_Lote_%1").arg(FParNumeroLoteRPS), FCertSelecionado, FParPastaDestino, false);
    // Batch 57 asked on 5 March 2024 at 14:07:09 gets the folder Consulta_lote_57_05032024140709/.
    // The seconds in the name keep the answers of one run apart from those of the next.
    const QString pasta =
        FParPastaDestino + QStringLiteral("Consulta_lote_%1_%2/")
                               .arg(FParNumeroLoteRPS)
                               .arg(Clock::current().now().toString(QStringLiteral("ddMMyyyyHHmmss")));
    // Creates missing parent folders as well, and has to run before the first answer is saved in
    // the loop.
    QDir().mkpath(pasta);
    TNFSeGeradaArray nfses;
    QStringList problemas;
    for (int numero = FNumeroNSInicio; numero <= FNumeroNSFim; ++numero) {
      QString resposta;
      // A call that fails costs only its own RPS: the error is noted under its number, no answer
      // file is written and the next number is asked.
      try {
        resposta = porta.ChamarAndLog(MontarXMLConsultaRps(numero));
      } catch (const Error& e) {
        problemas << QStringLiteral("RPS %1: %2").arg(numero).arg(e.mensagem());
        continue;
      }
      // Saved before it is read, so that an answer Ler cannot parse is still there to look at.
      Nutilarquivo::SalvarArquivoComoUTF8(resposta, pasta + QStringLiteral("Consulta_RPS_%1.xml").arg(numero));
      Ler(resposta, numero, nfses, problemas);
      // Gets the whole list each time. If 10 and 12 bring notes and 11 brings only a message, the
      // three calls pass one, one and two notes. Notes already found are thus stored even if a
      // later RPS stops the run.
      if (!nfses.isEmpty()) AtualizarDadosServicoNotaComplem(nfses);
    }
    // Confirmation and problems are independent, and a mixed run shows both. The warning about an
    // empty result needs both lists empty, and the folder is named in each case.
    if (!nfses.isEmpty())
      MostrarMensagemNaTree(Vdconsts::text("ZuliSConsultaLoteConfirmou", static_cast<int>(nfses.size())),
                            TnTipoMensagem::ntMsgConfirmacao, MontarArrayDescrNFSeGeradas(nfses));
    if (!problemas.isEmpty())
      MostrarMensagemNaTree(Vdconsts::text("ZuliSGovDigitalConsultaProblemas"), TnTipoMensagem::ntMsgErro, problemas);
    if (nfses.isEmpty() && problemas.isEmpty())
      MsgTree(TnTipoMensagem::ntMsgAviso, Vdconsts::text("ZuliSGovDigitalConsultaVazia"));
    MsgTree(TnTipoMensagem::ntMsgInformacao, Vdconsts::text("ZuliSGovDigitalConsulteArquivos", pasta));
  }
  QString MontarXMLConsultaRps(int numero) const {
    // The registration is adjusted by the city code; toInt gives 0 when FCodigoRAIS is not a
    // number.
    const QString inscricao = TnUtilNFSE::AjustarInscrMunicipal(FInscrMunicEscrit, FCodigoRAIS.toInt());
    return QStringLiteral(
               "<ConsultarNfseRpsEnvio xmlns=\"%1\"><IdentificacaoRps><Numero>%2</Numero><Serie>%3</Serie>"
               "<Tipo>1</Tipo></IdentificacaoRps><Prestador><CpfCnpj><Cnpj>%4</Cnpj></CpfCnpj>"
               "<InscricaoMunicipal>%5</InscricaoMunicipal></Prestador></ConsultarNfseRpsEnvio>")
        .arg(kAbrasf2, QString::number(numero), Esc(FSerieRPSOriginal.trimmed()), Esc(FCnpjEscrit), Esc(inscricao));
  }

 private:
  void Ler(const QString& xml, int numero, TNFSeGeradaArray& nfses, QStringList& problemas) {
    TnXMLDocument doc;
    try {
      doc.LoadFromXML(xml);
    } catch (const Error&) {
      problemas << QStringLiteral("RPS %1: ").arg(numero) + Vdconsts::text("ZuliSProvRespostaNaoReconhecida");
      return;
    }
    const XmlNode raiz = doc.DocumentElement();
    // local-name() makes the search ignore namespace prefixes, and the leading slashes cover the
    // whole document. Messages do not end the reading, so one answer can add both a problem and a
    // note.
    for (const XmlNode& m : TnXmlUtils::SelectNodes(raiz, QStringLiteral("//*[local-name()='MensagemRetorno']")))
      if (!m.ChildElements().isEmpty())
        problemas << QStringLiteral("RPS %1: ").arg(numero) + TnUtilNFSE::MontarMensagemRetornoPadraoAbrasf(m);
    const XmlNode inf = TnUtilNFSE::PegarNodePorNome(raiz, QStringLiteral("InfNfse"));
    TNFSeGerada g;
    // An answer without a readable note adds nothing here. If no answer brought a message either,
    // Consultar ends with the warning that nothing was found.
    if (inf.isNull() || !LerNfse(inf, g)) return;
    g.codigoEscrit = QString::number(FParCodigoEscrit);
    g.numeroRps = QString::number(numero);
    // Trimmed as in the request, so the note carries the same series that was asked for.
    g.serieRps = FSerieRPSOriginal.trimmed();
    nfses << g;
  }
};

const ClassRegistrar consulta(Consulta("TZuliDPConsultarLoteRpsGovDigitalWS",
                                       fabrica<TZuliDPConsultarLoteRpsGovDigitalWS>));

// The keys must match those passed to Vdconsts::text in Consultar; in the last text %s receives
// the folder path.
const Vdconsts::RegistroMensagens mensagens{
    {"ZuliSGovDigitalConsultaProblemas", "Ocorreram problemas na consulta do lote rps. "},
    {"ZuliSGovDigitalConsultaVazia", "A consulta não detectou NFSe geradas a partir do lote informado"},
    {"ZuliSGovDigitalConsulteArquivos", "Para mais informações, consulte os arquivos da pasta: %s"},
};

}  // namespace

#include "ZuliDPConsultarLoteRpsGovDigitalWS.moc"
