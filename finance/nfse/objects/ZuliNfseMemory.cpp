// Memory (system 102): the batch (ZuliNfseMemoryLote.cpp) goes to the
// RPC/encoded port loterpswsdlPortType (ISO-8859-1) with the company's tax
// id, the municipality and the office's validation hash on every call.
#include <platform/clock.h>
#include <platform/text.h>

#include "ZuliWsdlMemory.h"

using namespace platform;

namespace zuli::nfse::kit {

namespace {

// Removes the markers wherever they stand and keeps what they enclose: "<![CDATA[123]]>" becomes
// "123". Text without markers comes back unchanged.
QString SemCData(QString t) { return t.remove("<![CDATA[").remove("]]>"); }
QStringList Erros(const XmlNode& raiz) {
  QStringList r;
  for (const QString& e : Todos(raiz, "erro")) r << SemCData(e);
  return r;
}

}  // namespace

class TnTransmitidorLoteMemory : public TnTransmitidorLoteAbrasf10 {
  DescritorTroca Envio(const TCfgNfse*) const override {
    return loterpswsdlPortType::Descritor("importarLoteRPS", "Enviar_lote_");
  }
  // The call's municipality and tax id are read back from the batch itself, so they match what was
  // generated. This relies on the codMunicipio attribute that TnGeradorLoteMemory puts on LoteRps,
  // and on Cnpj being in no namespace, as the XPath names it without a prefix.
  QString Envelope(const QString& lote, const TnTransmitidorLoteRequest& req) const override {
    TnXMLDocument doc;
    doc.LoadFromXML(lote);
    const QString municipio = doc.DocumentElement().FindChild("LoteRps").Attribute("codMunicipio");
    const QString cnpj = TnXmlUtils::GetText(doc.DocumentElement(), "(//*[local-name()='Prestador']/Cnpj)[1]");
    return loterpswsdlPortType::importarLoteRPS(lote, municipio, cnpj, loterpswsdlPortType::Hash(req.CfgNfse));
  }
  // An unregistered tax code is named with the code this batch sent for that RPS.
  void LerResposta(const ResultadoTroca& r, const TnTransmitidorLoteRequest& req,
                   TnTransmitidorLoteResponse& resp) const override {
    resp.Erros = Erros(r.raiz());
    static const QString kMarca = QStringLiteral(" id \"");
    // Taken by reference, so the text appended below reaches the message in resp.Erros.
    for (QString& m : resp.Erros) {
      const QString baixa = m.toLower();
      // Searched in the original message, not in the lowercase copy, because the position is used
      // to cut the id out of the original.
      const qsizetype i = m.indexOf(kMarca);
      if (!baixa.contains("o código de tributação no município do serviço") ||
          !baixa.contains("não se refere ao cadastrado no sistema") || i < 0)
        continue;
      // From ' id "123" ...' it takes what stands between the mark and the next quote, 123. The
      // generator wrote that same value as the InfRps Id.
      const QString id = m.mid(i + kMarca.size()).section('"', 0, 0);
      TnXMLDocument lote;
      lote.LoadFromXML(req.Lote);
      QString codigo;
      for (const XmlNode& inf : TnXmlUtils::SelectNodes(lote.DocumentElement(), "//ListaRps/Rps/InfRps"))
        if (inf.Attribute("Id") == id) {
          codigo = TnXmlUtils::GetText(inf, "Servico/CodigoTributacaoMunicipio");
          break;
        }
      // When no InfRps has that Id, the text is still appended, with an empty code.
      m += Vdconsts::text("ZuliSNfseMemoryCodigoTributacao", id, codigo);
    }
    resp.Protocolo = Primeiro(r.raiz(), "protocolo");
  }
};

// A single call brings both the errors and the finished notes, so this class runs the exchange
// itself instead of filling in the ABRASF steps for situation and batch.
class TnConsultadorNfseMemory : public TnConsultadorNfse {
 public:
  TnConsultadorNfseResponse Exec(const TnConsultadorNfseRequest& req) override {
    TnConsultadorNfseResponse resp;
    const ResultadoTroca r =
        Trocar(loterpswsdlPortType::Descritor("consultarLoteRPS", "Consultar_lote_"), req.CfgNfse,
               loterpswsdlPortType::consultarLoteRPS(req.Protocolo, req.CodigoRAISEscrit, req.CnpjEscrit,
                                                     loterpswsdlPortType::Hash(req.CfgNfse)),
               req.PastaLogs, QString::number(req.NumeroLoteRPS));
    resp.XML = r.conteudo;
    // The queue notice is looked for in the whole answer, because it may stand apart from the
    // error it explains.
    const bool naFila = r.conteudo.toLower().contains("o lote está na fila de processamento");
    // Works on a copy: while the batch is queued, "no notes" only means not yet, so that message
    // is replaced before being added. Other errors go as they came.
    for (QString m : Erros(r.raiz())) {
      if (naFila && m.toLower().contains("não há notas geradas para o lote de protocolo"))
        m = Vdconsts::text("ZuliSNfseMemoryNaFila");
      resp.AddErro(m);
    }
    for (const XmlNode& xml : TnXmlUtils::SelectNodes(r.raiz(), "//*[local-name()='nota']/*[local-name()='xml']")) {
      // Each note arrives as a document written as text inside its xml element. The wrapper and
      // the escapes are undone before parsing; "&amp;" is left out, since the parser itself
      // resolves it and an early "&" would break the document.
      const QString texto = AplicarTrocas(
          SemCData(xml.Text()), {{"<xml>", ""}, {"</xml>", ""}, {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}});
      TnXMLDocument nota;
      nota.LoadFromXML(texto);
      const XmlNode raiz = nota.DocumentElement();
      TnNfseResumo resumo;
      resumo.NfseNumero = Primeiro(raiz, "Numero");
      conversores::NumeroRps(resumo, Primeiro(raiz, "NumeroRps"));
      // Taken from the request because the batch sends an empty Serie.
      resumo.SerieNS = req.SerieRPSOriginal;
      resumo.CodigoVerif = SemCData(Primeiro(raiz, "CodigoVerificacao"));
      // The service writes the day as dd/mm/yyyy, whatever the machine's locale.
      const QString data = SemCData(Primeiro(raiz, "DataEmissao")).trimmed().section(' ', 0, 0);
      // "05/03/2024 10:20" is read as 5 March at midnight; the hour was cut off at the blank.
      resumo.DataEmissao = QDateTime(QDate::fromString(data, "dd/MM/yyyy"), QTime(0, 0));
      // An unreadable day ends the whole query with an exception, so the notes already collected
      // are not returned either.
      if (!resumo.DataEmissao.isValid()) throw Error(Vdconsts::text("ZuliSNfseMemoryDataInvalida", data));
      resp.NfseGeradas << resumo;
    }
    return resp;
  }
};

class TnCanceladorNfseMemory : public TnCanceladorNfseAbrasf10 {
  QString Envelope(const TnCanceladorNfseRequest& req, const QString&) const override {
    return loterpswsdlPortType::cancelarNFSE(req.NfseResumo.NfseNumero, req.CodigoMunicipioNota, req.CnpjEscrit,
                                             loterpswsdlPortType::Hash(req.CfgNfse));
  }
  DescritorTroca Cancelamento(const TCfgNfse*) const override {
    return loterpswsdlPortType::Descritor("cancelarNFSE", "Cancelar_nfse_");
  }
  // Only a cancellation the service confirms is dated.
  void LerCancelamento(const ResultadoTroca& r, TnCanceladorNfseResponse& resp) const override {
    resp.Erros = Erros(r.raiz());
    // Both conditions count: an answer with no error but a blank confirmacao is not a
    // cancellation.
    resp.Sucesso = resp.Erros.isEmpty() && !Primeiro(r.raiz(), "confirmacao").trimmed().isEmpty();
    // Decided apart from Sucesso, from the answer's wording. The answer is lowercased first, so
    // the phrase must stay in lower case to match.
    resp.SomenteSolicitacao =
        r.resposta.toLower().contains("pedido de cancelamento foi enviado e requer aprovação do fiscal da prefeitura");
    if (resp.Sucesso) resp.DataCancelamento = Nutil::Now();
  }
};

namespace {
// The batch generator registers itself in ZuliNfseMemoryLote.cpp; these are the other three steps.
const auto r2 = Registrar<FabricaTransmitidorLote, TnTransmitidorLoteMemory>("TnTransmitidorLoteMemory");
const auto r3 = Registrar<FabricaConsultadorNfse, TnConsultadorNfseMemory>("TnConsultadorNfseMemory");
const auto r4 = Registrar<FabricaCanceladorNfse, TnCanceladorNfseMemory>("TnCanceladorNfseMemory");
}  // namespace

}  // namespace zuli::nfse::kit
