// System 74: the ABRASF 1.00 tree in the municipality's v03 schemas (the send
// namespace on the root, the types namespace on each direct child of the lot),
// ids named "Id", a nine-character municipal taxation code, only the lot
// signed; its two queries signed over their root. The schemas' host is the
// installation's ("NamespaceSchema").
#include <platform/messages.h>
#include <platform/text.h>

#include "ZuliProvedoresProcesso.h"

using namespace platform;
using namespace zuli::nfse::provedores;
using zuli::nfse::kit::Troca;
namespace rps = zuli::rps;

namespace {

const Vdconsts::RegistroMensagens mensagens{
    {"ZuliSPR0350SemCodigoTributacao", "Complemento da nota não possui Código de Tributação de Serviço."},
    {"ZuliSPR0350CodigoTributacaoInvalido",
     "O Código de Tributação de Serviço informado no complemento da nota (%s) é inválido. O mesmo deve ser formado "
     "por 9 dígitos."},
};

QString Schema(int codigoEscrit, const char* arquivo) {
  QString base = NamespaceDaInstalacao(codigoEscrit, QStringLiteral("NamespaceSchema"));
  if (base.endsWith(u'/')) base.chop(1);
  return base + u'/' + QLatin1String(arquivo);
}

class TZuliDPGerarArqRPSPR0350 : public TZuliDPGerarArqRPSProvedor {
  Q_OBJECT
 public:
  QString NomeElementoId() const override { return QStringLiteral("Id"); }
  void CriarTagsServico() override {
    TZuliDPGerarArqRPSProvedor::CriarTagsServico();
    const Field& campo = rps::Campo(FCtx.curSERVICONOTACOMPLEM.get(), FCtx.ixComplemCODIGOTRIBMUNICSERVICO,
                                    "ixComplemCODIGOTRIBMUNICSERVICO");
    if (campo.isNull() || campo.asString().trimmed().isEmpty())
      RelatarProblemaGeracaoRPS(Vdconsts::text("ZuliSPR0350SemCodigoTributacao"), true);
    const QString codigo = Nutil::LimparStrToAlphaNumeric(campo.asString());
    if (codigo.size() != 9)
      RelatarProblemaGeracaoRPS(Vdconsts::text("ZuliSPR0350CodigoTributacaoInvalido", campo.asString()), true);
    FNodeInfRps.ChildNodes(QStringLiteral("Servico"))
        .ChildNodes(QStringLiteral("CodigoTributacaoMunicipio"))
        .SetText(codigo);
  }
  TRetornoWS MontarRetorno(const QString& resposta) override {
    // The protocol belongs to the lot sent, whatever number the answer names.
    TRetornoWS retorno = TZuliDPGerarArqRPSProvedor::MontarRetorno(resposta);
    retorno.numeroLote = static_cast<int>(FCtx.FParLote);
    return retorno;
  }
  // The published schema is the municipality's own, not the ABRASF one.
  QString PegarArquivoSchema() override { return {}; }

 protected:
  QString ClienteEnvio() const override { return QStringLiteral("TWsdlServicoEnviarPR0350"); }
  ArquivoLote Arquivo() const override {
    // First occurrences: the root's namespace, then the lot's five direct
    // children, which come before any RPS element of the same name.
    const QString tipos = QStringLiteral(" xmlns=\"%1\"").arg(Schema(FCtx.FParCodigoEscrit, "tipos_v03.xsd"));
    ArquivoLote a;
    a.trocas.append({kAbrasf10, Schema(FCtx.FParCodigoEscrit, "servico_enviar_lote_rps_envio_v03.xsd"), true});
    for (const char* elemento : {"<NumeroLote", "<Cnpj", "<InscricaoMunicipal", "<QuantidadeRps", "<ListaRps"})
      a.trocas.append({QLatin1String(elemento), QLatin1String(elemento) + tipos, true});
    a.trocas.append({QStringLiteral("=\"UTF-16"), QStringLiteral("=\"UTF-8"), true});
    return a;
  }
  std::optional<Assinaturas> AssinaturasEnvio() const override { return Assinaturas{{QStringLiteral("LoteRps")}}; }
};

class TZuliDPConsultarLoteRPSPR0350 : public TZuliDPConsultarLoteRPSProvedor {
  Q_OBJECT
 public:
  QString MontarXMLConsultaSituacao() override {
    return Pedido(QStringLiteral("ConsultarSituacaoLoteRpsEnvio"), "servico_consultar_situacao_lote_rps_envio_v03.xsd");
  }
  QString MontarXMLConsultaLote() override {
    return Pedido(QStringLiteral("ConsultarLoteRpsEnvio"), "servico_consultar_lote_rps_envio_v03.xsd");
  }

 protected:
  QString ClienteSituacao() const override { return QStringLiteral("TWsdlServicoConsultarSituacaoLotePR0350"); }
  QString ClienteLote() const override { return QStringLiteral("TWsdlServicoConsultarLotePR0350"); }

 private:
  // No declaration, no blanks between elements, signed over the root.
  QString Pedido(const QString& raiz, const char* schema) {
    const QString texto =
        QStringLiteral(
            "<%1 xmlns=\"%2\" Id=\"consultar\"><Prestador xmlns:tipos=\"%3\"><tipos:Cnpj>%4</tipos:Cnpj>"
            "<tipos:InscricaoMunicipal>%5</tipos:InscricaoMunicipal></Prestador><Protocolo>%6</Protocolo></%1>")
            .arg(raiz, zuli::nfse::kit::Esc(Schema(FParCodigoEscrit, schema)),
                 zuli::nfse::kit::Esc(Schema(FParCodigoEscrit, "tipos_v03.xsd")), zuli::nfse::kit::Esc(FCnpjEscrit),
                 zuli::nfse::kit::Esc(FInscrMunicEscrit), zuli::nfse::kit::Esc(FProtocolo));
    return TnUtilNFSE::AssinarXml2(texto, QStringLiteral("XPath://*[local-name()=\"%1\"]").arg(raiz), PegarCert());
  }
};

const ClassRegistrar gerador(Gerador("TZuliDPGerarArqRPSPR0350", fabrica<TZuliDPGerarArqRPSPR0350>));
const ClassRegistrar consulta(Consulta("TZuliDPConsultarLoteRPSPR0350", fabrica<TZuliDPConsultarLoteRPSPR0350>));

}  // namespace

#include "ZuliDPGerarArqRPSPR0350.moc"
