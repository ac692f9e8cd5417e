// System 31 (PE0111): the core's ABRASF 1.00 batch, its LoteRps sent alone
// in the municipality's RecepcionarLoteRps/Arg inside the standard envelope
// and signed there; the query asks in the same wrapping at addresses of its
// own and keeps the NFS-e it finds in an ISO-8859-1 file.
#include <platform/messages.h>

#include "ZuliProvedoresProcesso.h"
#include "ZuliNfseKitXml.h"

using namespace platform;
using namespace zuli::nfse::provedores;
using zuli::nfse::ConfigServicoWsdl;

namespace {

using zuli::nfse::kit::Esc;

// Its answers: messages as their parts, the NFS-e values by position, the
// RPS as a number, the series the protocol row's, the file in ISO-8859-1.
const MapaRetorno kEnvio{.raizes = {QStringLiteral("RecepcionarLoteRpsResult")}};
const MapaRetorno kSituacao{
    .raizes = {QStringLiteral("ConsultarSituacaoLoteRpsResponse")}, .limpar = true, .mensagensAbaixo = true};
// The three values are read by their place, not by tag name: number at 0, code at 1, date at 2.
// Reordering these positions would put one value in another's field without any error here. The
// RPS is the exception and is looked up by element name.
const MapaRetorno kLote{.raizes = {QStringLiteral("ConsultarLoteRpsResult")},
                        .limpar = true,
                        .regra = {.primeiras = 2},
                        .numero = {.posicao = 0},
                        .codigo = {.posicao = 1},
                        .data = {.posicao = 2},
                        .rps = {.nome = QStringLiteral("IdentificacaoRps"), .abaixo = true},
                        .rpsInteiro = true,
                        .arquivo = ArquivoNfse::CompNfseIso};

class TZuliDPGerarArqRPSPE0111 : public TZuliDPGerarArqRPSProvedor {
  Q_OBJECT
 public:
  // Takes the batch the base class builds, cuts out the LoteRps element and puts it in the
  // service's own operation. Whatever stands before and after that element, such as the root, is
  // dropped.
  QString PegarConteudoArqXMLLote() override {
    const QString lote = TZuliDPGerarArqRPSProvedor::PegarConteudoArqXMLLote();
    // The opening tag is searched without its ">" so that attributes on it don't hide it.
    const qsizetype inicio = lote.indexOf(QStringLiteral("<LoteRps"));
    const qsizetype fim = lote.lastIndexOf(QStringLiteral("</LoteRps>"));
    // The second test also covers a missing end tag, since -1 is below any start found.
    if (inicio < 0 || fim < inicio) throw Error(Vdconsts::text("ZuliSProvRespostaNaoReconhecida"));
    const QString ns = NamespaceDaInstalacao(FCtx.FParCodigoEscrit, QStringLiteral("NamespaceServico"));
    // The 10 is the length of "</LoteRps>", so the end tag stays in the cut: in
    // "<A><LoteRps>x</LoteRps></A>" the start is 3, the end tag is at 13, and 13 + 10 - 3 gives
    // the 20 characters wanted. Both values go in through one arg call, so a "%1" inside the batch
    // text is left as it is. The batch is markup already and must not be escaped again.
    return TnUtilNFSE::EnveloparParaSoapPadrao(QStringLiteral("<RecepcionarLoteRps xmlns=\"%1\"><Arg>%2</Arg>"
                                                              "</RecepcionarLoteRps>")
                                                   .arg(Esc(ns), lote.mid(inicio, fim + 10 - inicio)));
  }
  QString ChamarAssinar(const QString& xml, const QString& certificado) override {
    // Only the batch, in the envelope as it is sent.
    return AssinarRpsELote(xml, certificado, true, QString());
  }

 protected:
  QString ClienteEnvio() const override { return QStringLiteral("TWsdlServicoEnviarOlindaPE"); }
  const MapaRetorno* MapaEnvio() const override { return &kEnvio; }
};

// Both queries share one request body and one client setup; they differ in operation name, client
// class, address key and log prefix.
class TZuliConsultarLoteRPSPE0111 : public TZuliDPConsultarLoteRPSProvedor {
  Q_OBJECT
 public:
  QString MontarXMLConsultaSituacao() override { return Pedido(QStringLiteral("ConsultarSituacaoLoteRps")); }
  QString MontarXMLConsultaLote() override { return Pedido(QStringLiteral("ConsultarLoteRps")); }
  std::unique_ptr<TWsdlServico> PegarWsdlServicoConsultarSituacaoLote() override {
    return Cliente(ClienteSituacao(), "URLConsultaSituacao", QStringLiteral("Consulta_Situacao_Lote_"));
  }
  std::unique_ptr<TWsdlServico> PegarWsdlServicoConsultarLote() override {
    return Cliente(ClienteLote(), "URLConsultaLote", QStringLiteral("Consulta_Lote_"));
  }

 protected:
  QString ClienteSituacao() const override { return QStringLiteral("TWsdlServicoEnviarConsultarSituacaoLoteOlindaPE"); }
  QString ClienteLote() const override { return QStringLiteral("TWsdlServicoConsultarLoteOlindaPE"); }
  bool SomenteProcessado() const override { return true; }
  const MapaRetorno* MapaSituacao() const override { return &kSituacao; }
  const MapaRetorno* MapaLote() const override { return &kLote; }

 private:
  // The operation name fills both the opening and the closing tag. The namespace comes from the
  // same setting as the send.
  QString Pedido(const QString& corpo) const {
    const QString ns = NamespaceDaInstalacao(FParCodigoEscrit, QStringLiteral("NamespaceServico"));
    // Trimmed first, so a registration of blanks counts as empty and its element is left out
    // instead of being sent empty.
    const QString inscricao = FInscrMunicEscrit.trimmed();
    // The declaration goes outside the envelope because XML allows it only at the very start.
    return QStringLiteral("<?xml version=\"1.0\"?>") +
           TnUtilNFSE::EnveloparParaSoapPadrao(
               QStringLiteral("<%1 xmlns=\"%2\"><Arg><Prestador><Cnpj>%3</Cnpj>%4</Prestador><Protocolo>%5</Protocolo>"
                              "</Arg></%1>")
                   .arg(corpo, Esc(ns), Esc(FCnpjEscrit),
                        inscricao.isEmpty()
                            ? QString()
                            : QStringLiteral("<InscricaoMunicipal>%1</InscricaoMunicipal>").arg(Esc(inscricao)),
                        Esc(FProtocolo)));
  }
  // The caller owns the client returned. The lot number ends the description, so lot 57 gives
  // "Consulta_Lote_57".
  std::unique_ptr<TWsdlServico> Cliente(const QString& classe, const char* chave, const QString& log) {
    ConfigServicoWsdl c;
    c.url = TnUtilNFSE::VarNfse(QLatin1String(chave), FParCodigoEscrit, true);
    c.descricao = log + QString::number(FParNumeroLoteRPS);
    return CriarServico(classe, c);
  }
};

// The classes sit in an unnamed namespace, so other sources can't name them and reach them through
// these registrations, made when the file's constants are initialised.
const ClassRegistrar gerador(Gerador("TZuliDPGerarArqRPSPE0111", fabrica<TZuliDPGerarArqRPSPE0111>));
const ClassRegistrar consulta(Consulta("TZuliConsultarLoteRPSPE0111", fabrica<TZuliConsultarLoteRPSPE0111>));

}  // namespace

#include "ZuliDPGerarArqRPSPE0111.moc"
