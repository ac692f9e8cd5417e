// System 25: the ABRASF 2.00 declarations in EnviarLoteRpsEnvio, sent in
// batches of a limit, each declaration and then the batch signed.
#include <platform/decimal.h>
#include <platform/xml.h>

#include "ZuliAbrasfDeclaracao.h"
#include "ZuliGerarArqRPSContexto.h"
#include "ZuliProvedoresLimite.h"
#include "ZuliProvedoresProcesso.h"

using namespace platform;
using namespace zuli::nfse::provedores;
namespace rps = zuli::rps;

namespace {

using BaseDigifred = TZuliEnvioPorNome<TZuliAbrasfDeclaracao<TZuliDPGerarArqRPSAbrasfWSLimiteRps>>;

// Most overrides here let the base build its part of the declaration and then patch the finished
// nodes, so the base call has to come first in each of them. ChamarAssinar works on the rendered
// text once the tree is complete.
class TZuliDPGerarArqRPSDigifred : public BaseDigifred {
  Q_OBJECT
 public:
  QString NomeElementoId() const override { return QStringLiteral("Id"); }
  void CriarTagRaiz() override {
    CriarLoteEnvio(kAbrasf2);
    FNodeLoteRps.SetAttribute(QStringLiteral("Id"), QStringLiteral("lote1"));
  }
  void CriarTagsLoteRps() override {
    FNodeLoteRps.SetAttribute(QStringLiteral("versao"), QStringLiteral("2.00"));
    // The base call comes first because the lines below write into FNodeInfRps and look up
    // elements that must already exist in it.
    BaseDigifred::CriarTagsLoteRps();
    // Counted afresh in every batch.
    FNodeInfRps.SetAttribute(QStringLiteral("Id"), QStringLiteral("rps") + QString::number(FQtdeRPSGerados + 1));
    // DataEmissao and Competencia carry the same text, both taken from the note's issue date and
    // time.
    const QString data =
        FormatarData(rps::Campo(FCtx.curCFGESCRITORIO.get(), FCtx.ixDATAEMISSAONS, "ixDATAEMISSAONS").asDateTime());
    FNodeInfRps.FindChild(FPref).FindChild(QStringLiteral("DataEmissao")).SetText(data);
    FNodeInfRps.FindChild(QStringLiteral("Competencia")).SetText(data);
  }
  void CriarTagsTomador() override {
    BaseDigifred::CriarTagsTomador();
    FNodeInfRps.FindChild(QStringLiteral("Tomador"))
        .FindChild(QStringLiteral("Endereco"))
        .FindChild(QStringLiteral("CodigoPais"))
        .Remove();
  }
  QString PegarTelefoneCliente() override { return {}; }
  // The rate goes as a percentage rounded to two decimals, with zeros on the left up to five whole
  // digits: 2.5 gives 00002.50. The comma is replaced in case the formatting yields a decimal
  // comma.
  QString PegarAliquotaStr() override {
    return FormatarDecimal(Nutil::RoundValor(rps::PegarAliquota(FCtx), 2), QStringLiteral("00000.00"))
        .replace(u',', u'.');
  }
  QString ChamarAssinar(const QString& xml, const QString& certificado) override {
    // Each declaration signed in the batch's scope (its entry carries no
    // namespace of its own), the signature after it; then the batch.
    const QString declaracao = QStringLiteral("//*[local-name()='InfDeclaracaoPrestacaoServico']");
    TnXMLDocument doc;
    doc.LoadFromXML(xml);
    QString texto = doc.DocumentElement().XML();
    // The declarations are counted once, before any signature is added. XPath positions start at
    // 1, so three declarations are signed as [1], [2] and [3], each pass working on the text the
    // previous one returned. The parentheses in the expression matter: without them the index
    // would count within each parent, not over the whole document.
    const qsizetype qtde = TnXmlUtils::SelectNodes(doc.DocumentElement(), declaracao).size();
    for (qsizetype i = 1; i <= qtde; ++i)
      texto = TnUtilNFSE::AssinarXml2(texto, QStringLiteral("XPath:(%1)[%2]").arg(declaracao).arg(i), certificado);
    // The batch is signed last because its digest covers the declarations together with their
    // signatures; a signature added inside it afterwards would invalidate it.
    return TnUtilNFSE::AssinarXml2(texto, QStringLiteral("XPath:(//*[local-name()='LoteRps'])[1]"), certificado);
  }

  // The quoted T is a literal in the Qt format, giving for example 2024-03-05T14:07:09.
  virtual QString FormatarData(const QDateTime& momento) {
    return momento.toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss"));
  }

 protected:
  QString ClienteEnvio() const override { return QStringLiteral("TWsdlServicoEnviarDigifred"); }
  ConsultaRpsProvedor ConsultaRpsDoSistema(int) const override {
    return {QStringLiteral("TWsdlServicoConsultarRpsDigifred"), {kAbrasf2, true}};
  }
};

const ClassRegistrar gerador(Gerador("TZuliDPGerarArqRPSDigifred", fabrica<TZuliDPGerarArqRPSDigifred>));

}  // namespace

#include "ZuliDPGerarArqRPSDigifred.moc"
