// Aracaju version 2 (system 122): the 2.01 batch cut down to one GerarNfseEnvio,
// its declaration signed, posted in SOAP 1.2; the NFS-e come back at once.
#include "ZuliNfseAbrasf20x.h"

using namespace platform;

namespace zuli::nfse::kit {

namespace {

const QString kServico = QStringLiteral("http://nfse.abrasf.org.br");

// The first `de` through the first `ate` after it, both included; empty when either is missing.
QString Recorte(const QString& texto, const QString& de, const QString& ate) {
  const qsizetype i = texto.indexOf(de);
  const qsizetype j = i < 0 ? -1 : texto.indexOf(ate, i + de.size());
  return j < 0 ? QString() : texto.mid(i, j + ate.size() - i);
}

// GerarNfseResposta, whether it came plain or escaped inside the body.
QString Resposta(const QString& resposta) {
  QString t = resposta;
  if (t.contains(QStringLiteral("&lt;GerarNfseResposta"))) t = TnUtilNFSE::ConverterTextoParaXML(t);
  t.remove(QStringLiteral("\r\n"));
  return Recorte(t, QStringLiteral("<GerarNfseResposta"), QStringLiteral("GerarNfseResposta>"));
}

}  // namespace

// One RPS per request (the signature covers the first declaration only).
class TnGeradorLoteAracajuSE2 : public TnGeradorLoteAbrasf201 {
 public:
  int PegarQtdeMaximaRps() override { return 1; }

 private:
  TabelaTrocas Trocas(const TnGeradorLoteRequest&) const override {
    return {
        DeclaracaoUtf8(),
        {"<EnviarLoteRpsEnvio>",
         "<GerarNfseEnvio xmlns:xsd=\"" + kXsd + "\" xmlns:xsi=\"" + kXsi + "\" xmlns=\"" + kAbrasf201 + "\">", true},
        {"</EnviarLoteRpsEnvio>", "</GerarNfseEnvio>", true}};
  }
  // The batch header goes: the declaration and the root, then the Rps elements.
  void Finalizar(QString& lote, const TnGeradorLoteRequest&, TnGeradorLoteResponse&) override {
    const QString cabeca = Recorte(lote, QStringLiteral("<?xml "), QStringLiteral("xsd\">"));
    const QString corpo = Recorte(lote, QStringLiteral("<Rps>"), QStringLiteral("</ListaRps>"));
    lote = cabeca + AplicarTrocas(corpo, {{"</ListaRps>", "</GerarNfseEnvio>", true}});
  }
};

class TnTransmitidorLoteAracajuSE2 : public TnTransmitidorNfseAbrasf20x {
  DescritorTroca Envio(const TCfgNfse*) const override {
    return {.chaveUrl = "URLEnvio",
            .obrigatoria = true,
            .soap12 = true,
            .acao = kServico + "/GerarNfse",
            .prefixoLog = "Enviar_lote_",
            .elementoResposta = "GerarNfseResposta",  // named when missing; `recortar` finds it
            .certificadoNaConexao = true,
            .recortar = Resposta};
  }
  bool Assina() const override { return true; }
  QString Assinar(const QString& lote, const TnTransmitidorLoteRequest&, const QString& cert) const override {
    return TnUtilNFSE::AssinarXml2(
        lote, QStringLiteral("XPath:(//*[local-name()=\"InfDeclaracaoPrestacaoServico\"])[1]"), cert,
        QStringLiteral("XPath:(//*[local-name()=\"Rps\"])[1]"), QStringLiteral("TransformEnvelopedSignature"));
  }
  QString Envelope(const QString& lote, const TnTransmitidorLoteRequest&) const override {
    return EnvelopeSoap({.antes = kDeclaracaoUtf8, .prefixo = "soap", .soap = kSoap12, .ns = {{"nfse", kServico}}},
                        "<nfse:GerarNfseRequest><nfseCabecMsg>" +
                            Esc(kDeclaracaoUtf8 + "<cabecalho xmlns=\"" + kAbrasf201 +
                                "\" versao=\"2.02\"><versaoDados>2.02</versaoDados></cabecalho>") +
                            "</nfseCabecMsg><nfseDadosMsg>" + CData(lote) + "</nfseDadosMsg></nfse:GerarNfseRequest>");
  }
};

namespace {
const auto r1 = Registrar<FabricaGeradorLote, TnGeradorLoteAracajuSE2>("TnGeradorLoteAracajuSE2");
const auto r2 = Registrar<FabricaTransmitidorLote, TnTransmitidorLoteAracajuSE2>("TnTransmitidorLoteAracajuSE2");
}  // namespace

}  // namespace zuli::nfse::kit
