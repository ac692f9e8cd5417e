// System 13 (Curitiba): the ABRASF 1.00 batch in the municipal namespace with
// its schema location, RPS ids "rps"+n, the ISS with the withheld part and the
// rate as a four-decimal fraction, the client's address checked; wrapped in
// the operation element, each RPS and the lot signed in the namespace scope of
// the envelope that carries them, and sent through the Curitiba sender.
#include <libxml/tree.h>
#include <platform/messages.h>
#include <platform/modules.h>
#include <platform/soap.h>
#include <platform/text.h>

#include <QRegularExpression>

#include "ZuliEnviadorLoteRPS.h"
#include "ZuliProvedoresProcesso.h"
#include "ZuliWebServicePR0094.h"

using namespace platform;
using namespace zuli::nfse::provedores;
namespace rps = zuli::rps;
using zuli::nfse::soap::NsCuritiba;
using zuli::nfse::soap::NsOperacoesCuritiba;

namespace {

const Vdconsts::RegistroMensagens mensagens{
    {"ZuliSCuritibaInscricaoInvalida", "Cliente %s com CPF/CNPJ inválido:%s"},
    {"ZuliSCuritibaSemLogradouro", "Cliente não possui LOGRADOURO"},
    {"ZuliSCuritibaBairro", "Cliente %s com BAIRRO incorreto :%s"},
    {"ZuliSCuritibaCep", "Cliente %s com CEP incorreto :%s"},
};

const QString kOperacao = QStringLiteral("RecepcionarLoteRps");
const Assinaturas kAssinaturas{{QStringLiteral("InfRps")}, {QStringLiteral("LoteRps")}};

class TZuliDPGerarArqRPSPR0094 : public TZuliDPGerarArqRPSProvedor {
  Q_OBJECT
 public:
  void Executar() override {
    TZuliDPGerarArqRPSProvedor::Executar();
    // The lot of a batch that was not written is stored all the same: the
    // next run proposes the one after it.
    if (FCtx.FParCancelamento == 0 && (FCtx.FOcorreramErros || FQtdeRPSGerados <= 0)) rps::GravaLoteBanco(FCtx);
  }
  void CriarTagRaiz() override {
    XmlNode raiz =
        FXmlDocument->CriarDocumento(Nome(QStringLiteral("EnviarLote"), QStringLiteral("Envio")), NsCuritiba());
    const QByteArray xsi = kXsi.toUtf8(), local = NsCuritiba().toUtf8();
    xmlNsPtr ns = xmlNewNs(raiz.raw(), BAD_CAST xsi.constData(), BAD_CAST "xsi");
    xmlSetNsProp(raiz.raw(), ns, BAD_CAST "schemaLocation", BAD_CAST local.constData());
    FNodeLoteRps = raiz.AddChild(Nome(QStringLiteral("Lote")));
    FNodeLoteRps.SetAttribute(FNomeElementoId, QStringLiteral("lote1"));
  }
  void CriarTagsLoteRps() override {
    TZuliDPGerarArqRPSProvedor::CriarTagsLoteRps();
    FNodeInfRps.SetAttribute(FNomeElementoId, QStringLiteral("rps%1").arg(FQtdeRPSGerados + 1));
  }
  void CriarTagsTomador() override {
    TZuliDPGerarArqRPSProvedor::CriarTagsTomador();
    const Dataset* notas = FCtx.curCFGESCRITORIO.get();
    const auto campo = [notas](int ix, const char* cache) -> const Field& { return rps::Campo(notas, ix, cache); };
    const QString cliente = campo(FCtx.ixCODIGOCLIENTE, "ixCODIGOCLIENTE").asString();
    const QString documento = campo(FCtx.ixTOMADOR_DOC, "ixTOMADOR_DOC").asString();
    if (!Nutil::ValidarInscrFederal(0, documento) && !Nutil::ValidarInscrFederal(1, documento))
      Problema(Vdconsts::text("ZuliSCuritibaInscricaoInvalida", cliente, documento));
    if (campo(FCtx.ixLOGRADCLIENTE, "ixLOGRADCLIENTE").isNull()) Problema(Vdconsts::text("ZuliSCuritibaSemLogradouro"));
    const QString bairro = campo(FCtx.ixBAIRROENDERCLIENTE, "ixBAIRROENDERCLIENTE").asString();
    if (bairro.isEmpty()) Problema(Vdconsts::text("ZuliSCuritibaBairro", cliente, bairro));
    const QString cep = Nutil::LimparStrToAlphaNumeric(campo(FCtx.ixCEPENDERCLIENTE, "ixCEPENDERCLIENTE").asString());
    if (cep.size() != 8) Problema(Vdconsts::text("ZuliSCuritibaCep", cliente, cep));
  }
  // The ISS of the note with its withheld part.
  QString PegarValorIssStr() override {
    Dataset* itens = FCtx.curSERVICONOTAITEM.get();
    return rps::IntFormatFloat(rps::Campo(itens, FCtx.ixVALORISS, "ixVALORISS").asDecimal() +
                                   rps::Campo(itens, FCtx.ixVALORISSRETIDO, "ixVALORISSRETIDO").asDecimal(),
                               2);
  }
  QString PegarAliquotaStr() override { return AliquotaFracao(rps::PegarAliquota(FCtx), 4); }
  // "17.01" is 1701, "1.05.01" is 105.01: only the first dot goes.
  QString PegarCodigoMunicipalValidar() override {
    QString codigo = TZuliDPGerarArqRPSProvedor::PegarCodigoMunicipalValidar();
    const qsizetype ponto = codigo.indexOf(u'.');
    if (ponto >= 0) codigo.remove(ponto, 1);
    return codigo.trimmed();
  }
  // The municipality's schema, not the ABRASF one, checks the batch.
  QString PegarArquivoSchema() override { return {}; }

  // The batch wrapped in its operation, as the municipality receives it.
  QString ChamarAssinar(const QString& xml, const QString& certificado) override {
    const QString lote = QStringLiteral("<e:%1 xmlns=\"%2\">%3</e:%1>").arg(kOperacao, NsOperacoesCuritiba(), xml);
    return AssinarLoteRps(lote, certificado);
  }
  void GerarNFSe() override {
    // An address missing is refused before anything is signed or sent.
    const QString url = TnUtilNFSE::VarNfse(QStringLiteral("Url"), FCtx.FParCodigoEscrit, true);
    FCertificado = PegarCertificadoAbrasf();
    TEnviadorLoteRPSPR0094 envio(FCtx.FParPath + QStringLiteral("Log/"), static_cast<int>(FCtx.FParLote));
    envio.FUrl = url;
    envio.FSoapAction = NsOperacoesCuritiba() + kOperacao;
    envio.FXMLLoteRPS = ChamarAssinar(PegarConteudoArqXMLLote(), FCertificado);
    envio.FCertSelecionado = FCertificado;
    FLogResposta = envio.FPastaLog + QStringLiteral("EnviarLoteRPS_%1_response.xml").arg(FCtx.FParLote);
    EnviarETratar([&] {
      TRetornoWS retorno = envio.Enviar();
      if (retorno.arquivo.isEmpty()) retorno.arquivo = FLogResposta;
      return retorno;
    });
  }

 protected:
  QString ClienteEnvio() const override { return {}; }

 private:
  // Each InfRps, then the LoteRps, signed where the envelope of the sender
  // puts them: inclusive canonical forms take the namespaces in scope there,
  // and the text keeps every other byte.
  QString AssinarLoteRps(const QString& lote, const QString& certificado) {
    const QString abre = QStringLiteral("<soap:Body>"), fecha = QStringLiteral("</soap:Body>");
    const QString envelope = Assinar(EnvelopeComCorpo(lote, SoapVersion::Soap12), kAssinaturas, certificado);
    const qsizetype inicio = envelope.indexOf(abre) + abre.size();
    return envelope.mid(inicio, envelope.lastIndexOf(fecha) - inicio);
  }
};

const ClassRegistrar gerador(ClasseOculta(QStringLiteral("TZuliDPGerarArqRPSPR0094"), "DP",
                                          fabrica<TZuliDPGerarArqRPSPR0094>,
                                          {.category = "110 Arquivos",
                                           .caption = "Gerar RPS NFSe PR",
                                           .index = 15,
                                           .separador = true,
                                           .criarMenu = false,
                                           .controlaDireito = false,
                                           .modules = {Modulo::Zuli}},
                                          "TZuliDPGerarArqRPSBase"));

}  // namespace

#include "ZuliDPGerarArqRPSPR0094.moc"
