// The GO0095 query (system 56): the municipality has no batch query, so
// ConsultarNfseRps is asked for each RPS of the batch's protocol row.
#include <platform/messages.h>

#include "ZuliNfseUnitaria.h"
#include "ZuliProvedoresProcesso.h"
#include "ZuliWsdlGoianiaGO.h"
#include "ZuliNfseKitXml.h"

using namespace platform;
using namespace zuli::nfse::provedores;
using namespace zuli::nfse::unitaria;

namespace {

// Asks for the RPS of a range one after another on a single client and gathers the NFS-e found in
// one TRetornoWS. For each number Consultar sets FNumeroRpsAtual, which MontarXMLConsultaLote puts
// in the request and the reply reader writes into the note, so it must be set before both. The
// reader resets the status and messages at each call but leaves the notes already gathered. An RPS
// that fails is shown and the loop goes on. The function here tells whether the office works in
// the test environment, which changes the series sent.
bool AmbienteTeste(int escritorio) {
  const std::optional<TCfgNfse> cfg = TnUtilNFSE::PegarCfgNfsePorEscrit(escritorio);
  // An office with no configuration row counts as not being in test.
  return cfg && cfg->tipoAmbiente.trimmed() == QLatin1String("2");
}

class TZuliDPConsultarLoteRPSGO0095 : public TZuliDPConsultarLoteRPSAbrasf {
  Q_OBJECT
 public:
  void Consultar() override {
    PrepararConsultaLote();
    // This and FTeste are read by MontarXMLConsultaLote, so both are set before the loop starts.
    FNamespaceSchema = NamespaceDaInstalacao(FParCodigoEscrit, QStringLiteral("NamespaceSchema"));
    FTeste = AmbienteTeste(FParCodigoEscrit);
    std::unique_ptr<TWsdlServico> servico = PegarWsdlServicoConsultarLote();
    // The NFS-e found so far in the run: each confirmation counts them all.
    TRetornoWS retorno;
    // Both ends are included: 10 to 12 makes three requests. A start above the end makes none and
    // shows nothing.
    for (int numero = FNumeroNSInicio; numero <= FNumeroNSFim; ++numero) {
      FNumeroRpsAtual = QString::number(numero);
      MontarRetornoWSConsultaLoteGO0095(retorno, Chamar(*servico, MontarXMLConsultaLote()));
      retorno.arquivo = servico->PegarNomeArqLogResponse();
      if (!retorno.sucesso) {
        MostrarMensagemNaTree(retorno.mensagem, TnTipoMensagem::ntMsgErro, retorno.mensagens);
      } else {
        // The whole list goes in again at each success: if 10 and 11 are found, the first call
        // gets one note and the second gets both. The text shown is built from the number this
        // call returns, not from retorno.mensagem.
        const int gravadas = ChamarAtualizarDadosServicoNotaComplem(retorno.nfses);
        MostrarMensagemNaTree(TextoConfirmacao(gravadas), TnTipoMensagem::ntMsgConfirmacao,
                              MontarArrayDescrNFSeGeradas(retorno.nfses));
      }
      // Outside the branches, so the logged response is shown for a failed RPS too.
      MostrarArquivo(retorno.arquivo);
    }
  }
  QString MontarXMLConsultaLote() override {
    const auto e = &zuli::nfse::kit::Esc;
    // The values go into one arg call, which fills all places in a single pass, so a percent sign
    // inside a value is not taken for a placeholder.
    return QStringLiteral(
               "<?xml version=\"1.0\"?><ConsultarNfseRpsEnvio xmlns=\"%1\"><IdentificacaoRps><Numero>%2</Numero>"
               "<Serie>%3</Serie><Tipo>1</Tipo></IdentificacaoRps><Prestador><CpfCnpj><Cnpj>%4</Cnpj></CpfCnpj>"
               "<InscricaoMunicipal>%5</InscricaoMunicipal></Prestador></ConsultarNfseRpsEnvio>")
        .arg(e(FNamespaceSchema), e(FNumeroRpsAtual), e(FTeste ? QStringLiteral("TESTE") : FSerieRPSOriginal),
             e(FCnpjEscrit), e(FInscrMunicEscrit));
  }
  std::unique_ptr<TWsdlServico> PegarWsdlServicoConsultarLote() override {
    auto servico = std::make_unique<TWsdlServicoConsultarGoianiaGO>(
        FUrlConsulta, QStringLiteral("Consulta_Situacao_Lote_") + QString::number(FParNumeroLoteRPS), FParPastaDestino,
        false, QString());
    // Set while the concrete type is at hand, since the caller receives only a TWsdlServico.
    servico->FNamespaceServico = NamespaceDaInstalacao(FParCodigoEscrit, QStringLiteral("NamespaceServico"));
    return servico;
  }
  void MontarRetornoWSConsultaLoteGO0095(TRetornoWS& retorno, const QString& xml) {
    // sucesso speaks of the current RPS alone, while nfses keeps those of the earlier ones.
    retorno.sucesso = false;
    retorno.mensagens.clear();
    retorno.numeroLote = FParNumeroLoteRPS;
    retorno.mensagem = Vdconsts::text("ZuliSConsultaLoteProblemas");
    TnXMLDocument doc;
    XmlNode r = ElementoDaResposta(doc, xml, QStringLiteral("ConsultarNfseRpsResposta"));
    if (r.isNull()) {
      retorno.mensagens << Vdconsts::text("ZuliSConsultaRespostaIlegivel");
      return;
    }
    retorno.mensagens = Problemas(TnUtilNFSE::PegarNodePorNome(r, QStringLiteral("ListaMensagemRetorno")));
    if (!retorno.mensagens.isEmpty()) return;
    const XmlNode inf = TnUtilNFSE::PegarNodePorNome(r, QStringLiteral("InfNfse"));
    TNFSeGerada g;
    // A reply with neither messages nor InfNfse is answered with "try later"; a note that is there
    // but cannot be read is reported as not recognised.
    if (inf.isNull()) {
      retorno.mensagens << Vdconsts::text("ZuliSConsultaTenteMaisTarde");
      return;
    }
    if (!LerNfse(inf, g)) {
      retorno.mensagens << Vdconsts::text("ZuliSProvRespostaNaoReconhecida");
      return;
    }
    g.codigoEscrit = QString::number(FParCodigoEscrit);
    // Number and series come from the query, not from the reply. In test the request carries
    // TESTE, yet the note keeps the original series.
    g.numeroRps = FNumeroRpsAtual;
    g.serieRps = FSerieRPSOriginal;
    retorno.nfses << g;
    retorno.sucesso = true;
    retorno.mensagem = Vdconsts::text("ZuliSConsultaLoteConfirmou", static_cast<int>(retorno.nfses.size()));
    const QString arquivo = FParPastaDestino + QStringLiteral("NFSe_geradas_Lote_%1.xml").arg(FParNumeroLoteRPS);
    TnUtilNFSE::SalvarArquivoComoUTF8(xml, arquivo);
  }

 private:
  QString FNumeroRpsAtual;
  QString FNamespaceSchema;
  bool FTeste = false;
};

const ClassRegistrar consulta(Consulta("TZuliDPConsultarLoteRPSGO0095", fabrica<TZuliDPConsultarLoteRPSGO0095>));

}  // namespace

#include "ZuliDPConsultarLoteRPSGO0095.moc"
