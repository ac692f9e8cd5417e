// System 42: the ABRASF 1.00 layout in the ABRASF 2 namespace, with a lot and
// RPS ids of its own, the taker's registration where the service is rendered
// and the telephone with its area code; the ISO-8859-1 file, sent behind the
// UTF-8 declaration. The query asks in the same namespace, the batch only
// once it is processed.
#include <platform/text.h>

#include "ZuliProvedoresProcesso.h"

using namespace platform;
using namespace zuli::nfse::provedores;
namespace rps = zuli::rps;

namespace {

class TZuliDPGerarArqRPSMG0420 : public TZuliDPGerarArqRPSProvedor {
  Q_OBJECT
 public:
  QString NomeElementoId() const override { return QStringLiteral("Id"); }
  void CriarTagRaiz() override {
    CriarLoteEnvio(kAbrasf2);
    FNodeLoteRps.SetAttribute(QStringLiteral("Id"), QStringLiteral("lote"));
    FNodeLoteRps.SetAttribute(QStringLiteral("versao"), QStringLiteral("1.00"));
  }
  void CriarTagsLoteRps() override {
    TZuliDPGerarArqRPSProvedor::CriarTagsLoteRps();
    FNodeInfRps.SetAttribute(QStringLiteral("Id"), QString::number(FQtdeRPSGerados + 1));
  }
  void CriarTagsTomador() override {
    TZuliDPGerarArqRPSProvedor::CriarTagsTomador();
    // The registration is the municipality's where the service is rendered.
    if (rps::PegarCodigoRaisMunicipioTomador(FCtx) != rps::PegarCodigoMunicipioPrestacaoServico(FCtx)) return;
    const QString inscricao = Nutil::LimparStrToAlphaNumeric(
        rps::Campo(FCtx.curCFGESCRITORIO.get(), FCtx.ixServicoNotaINSCRMUNICPESSOACLIENTE, "ixINSCRMUNICPESSOACLIENTE")
            .asString());
    if (!inscricao.isEmpty())
      FNodeInfRps.ChildNodes(QStringLiteral("Tomador"))
          .ChildNodes(QStringLiteral("IdentificacaoTomador"))
          .AddChild(QStringLiteral("InscricaoMunicipal"), inscricao);
  }
  QString PegarTelefoneCliente() override {
    const Dataset* notas = FCtx.curCFGESCRITORIO.get();
    return rps::Campo(notas, FCtx.ixDDDFONECLIENTE, "ixDDDFONECLIENTE").asString().trimmed() +
           TZuliDPGerarArqRPSProvedor::PegarTelefoneCliente().trimmed();
  }
  // The published 1.00 schema knows neither the namespace nor `Id` and `versao`.
  QString PegarArquivoSchema() override { return {}; }

 protected:
  QString ClienteEnvio() const override { return QStringLiteral("TWsdlServicoEnviarMG0420"); }
  // In the namespace its batch query names.
  ConsultaRpsProvedor ConsultaRpsDoSistema(int) const override {
    return {QStringLiteral("TWsdlServicoConsultaRpsMG0420"), {kAbrasf2}};
  }
  ArquivoLote Arquivo() const override { return {Codificacao::Iso88591}; }
  std::optional<Codificacao> DeclaracaoEnvio() const override { return Codificacao::Utf8; }
};

class TZuliDPConsultarLoteRPSMG0420 : public TZuliDPConsultarLoteRPSProvedor {
  Q_OBJECT
 protected:
  QString ClienteSituacao() const override { return QStringLiteral("TWsdlServicoConsultaSituacaoMG0420"); }
  QString ClienteLote() const override { return QStringLiteral("TWsdlServicoConsultaLoteMG0420"); }
  const MapaRetorno* MapaSituacao() const override { return &kMapaAbrasf10Situacao; }
  const MapaRetorno* MapaLote() const override { return &kMapaAbrasf10; }
  bool SomenteProcessado() const override { return true; }
  QString NamespaceRequisicao() const override { return kAbrasf2; }
};

const ClassRegistrar gerador(Gerador("TZuliDPGerarArqRPSMG0420", fabrica<TZuliDPGerarArqRPSMG0420>));
const ClassRegistrar consulta(Consulta("TZuliDPConsultarLoteRPSMG0420", fabrica<TZuliDPConsultarLoteRPSMG0420>));

}  // namespace

#include "ZuliDPGerarArqRPSMG0420.moc"
