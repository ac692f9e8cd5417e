// RLZ (system 134): one "nota" per batch, sent in CDATA to the RPC call
// gravaNotaXML, which answers the NFS-e number at once. The office's key
// travels on the wire only: the batch file keeps "chave" empty.
#include <platform/clock.h>

#include "ZuliNfseKit.h"

using namespace platform;

namespace zuli::nfse::kit {

namespace {

const QString kDeclaracao = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");

// The digits of the text, leading zeros kept.
QString Digitos(const QString& t) {
  QString r;
  for (const QChar c : t)
    if (c.isDigit()) r += c;
  return r;
}
QString Num(const Field* f, int casas) { return TnNfseUtils::IntFormatFloat(f->asDecimal(), casas); }
QString Data(const Field* f) { return f->asDateTime().toString("yyyy-MM-dd"); }

}  // namespace

class TnGeradorLoteRLZ : public TnGeradorLote {
 public:
  int PegarQtdeMaximaRps() override { return 1; }
  TnGeradorLoteResponse Exec(const TnGeradorLoteRequest& req) override {
    TnGeradorLoteResponse resp;
    req.CdsRps->first();
    const TnMapperRps& m = req.MapperRps ? *req.MapperRps : req.CdsRps->Map<TnMapperRps>();
    TnXMLDocument doc;
    XmlNode nota = doc.CriarDocumento("nota");
    nota.AddChild("cpfcnpj", m.PrestadorCnpj->asString());
    nota.AddChild("inscricao", m.PrestadorInscricaoMunicipal->asString());
    nota.AddChild("chave");  // filled on the wire
    nota.AddChild("cep", Digitos(m.PrestadorCEP->asString()));
    nota.AddChild("data", Data(m.DataEmissao));
    nota.AddChild("modelo", "Eletrônica");
    nota.AddChild("serie", m.IdentificacaoRpsSerie->asString().trimmed());
    nota.AddChild("fatura");
    nota.AddChild("orcamento");
    nota.AddChild("vencimento", Data(m.DataEmissao));
    nota.AddChild("tipo", "Valor");
    nota.AddChild("pis", Num(m.ServicoValorPis, 2));
    nota.AddChild("csll", Num(m.ServicoValorCsll, 2));
    nota.AddChild("cofins", Num(m.ServicoValorCofins, 2));
    nota.AddChild("irff", Num(m.ServicoValorIr, 2));
    nota.AddChild("situacao", "Emitida");
    nota.AddChild("optante", m.OptanteSimplesNacional->asBoolean() ? "Sim" : "Não");
    nota.AddChild("aliquota", Num(m.ServicoAliquota, 4));
    XmlNode servicos = nota.AddChild("servicos");
    if (req.CdsItensNota) {
      const TnMapperItensNota& i =
          req.MapperItensNota ? *req.MapperItensNota : req.CdsItensNota->Map<TnMapperItensNota>();
      for (req.CdsItensNota->first(); !req.CdsItensNota->eof(); req.CdsItensNota->next()) {
        XmlNode s = servicos.AddChild("servico");
        s.AddChild("quantidade", Num(i.Quantidade, 1));
        s.AddChild("atividade", i.Descricao->asString());
        s.AddChild("valor", Num(i.ValorUnitario, 2));
        s.AddChild("codigoservico", Digitos(i.ItemListaServico->asString()));
        s.AddChild("inss", Num(i.ValorInss, 4));
      }
    }
    XmlNode t = nota.AddChild("tomador");
    t.AddChild("endereco", m.TomadorEndereco->asString());
    t.AddChild("numero", m.TomadorEnderecoNumero->asString());
    t.AddChild("complemento", m.TomadorEnderecoComplemento->asString());
    t.AddChild("bairro", m.TomadorEnderecoBairro->asString());
    t.AddChild("cep", Digitos(m.TomadorEnderecoCep->asString()));
    t.AddChild("cidade", m.TomadorEnderecoNomeMunic->asString());
    t.AddChild("uf", m.TomadorEnderecoUf->asString());
    t.AddChild("nome", m.TomadorRazaoSocial->asString());
    t.AddChild("nomefantasia", m.TomadorNomeFantasia->asString());
    t.AddChild("inscricao", Digitos(m.TomadorInscricaoMunicipal->asString()));
    t.AddChild("cpfcnpj", m.TomadorInscrFederal->asString());
    t.AddChild("rgie", Digitos(m.TomadorInscricaoEstadual->asString()));
    t.AddChild("email", m.TomadorEmail->asString());
    t.AddChild("ddd", m.TomadorContatoDDD->asString());
    t.AddChild("fone", m.TomadorContatoTelefone->asString());
    // The declaration alone names the encoding: no value is rewritten for it.
    doc.Encoding = QStringLiteral("UTF-8");
    resp.LoteGerado = doc.XML(true);
    return resp;
  }
};

class TnTransmitidorLoteRLZ : public TnTransmitidorLoteAbrasf10 {
  DescritorTroca Envio(const TCfgNfse*) const override {
    return {.chaveUrl = "Url",
            .obrigatoria = true,
            .acao = "urn:server.issqn#gravaNotaXML",
            .prefixoLog = "Enviar_lote_",
            .elementoResposta = "return"};
  }
  bool ConteudoInteiro() const override { return true; }
  // The key goes in on the tree; the text carries the envelope's one declaration.
  QString Envelope(const QString& lote, const TnTransmitidorLoteRequest& req) const override {
    if (!req.CfgNfse) throw Error(Vdconsts::text("ZuliSNfseKitSemConfiguracao"));
    TnXMLDocument doc;
    doc.LoadFromXML(lote);
    doc.DocumentElement().ChildNodes("chave").SetText(req.CfgNfse->ExtrairURLDaCfgNfse("Chave", true));
    return "<soapenv:Envelope xmlns:xsi=\"" + kXsi +
           "\" xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" xmlns:soapenv=\"" + kSoap11 +
           "\" xmlns:urn=\"urn:server.issqn\"><soapenv:Header/><soapenv:Body><urn:gravaNotaXML "
           "soapenv:encodingStyle=\"http://schemas.xmlsoap.org/soap/encoding/\"><params xsi:type=\"xsd:string\">" +
           CData(kDeclaracao + doc.XML(false)) + "</params></urn:gravaNotaXML></soapenv:Body></soapenv:Envelope>";
  }
  void LerResposta(const ResultadoTroca& r, const TnTransmitidorLoteRequest& req,
                   TnTransmitidorLoteResponse& resp) const override {
    const QString numero = Primeiro(r.raiz(), "numero");
    if (!numero.isEmpty()) {
      TnNfseResumo resumo;
      resumo.NfseNumero = numero;
      resumo.NumeroNS = req.NumeroNsInicial;
      resumo.SerieNS = req.Serie;
      resumo.DataEmissao = Nutil::Now();
      resp.NfseGeradas = {resumo};
      return;
    }
    const bool temMensagem =
        !TnXmlUtils::SelectNodes(r.raiz(), "descendant-or-self::*[local-name()='mensagem']").isEmpty();
    resp.Erros = {temMensagem ? Primeiro(r.raiz(), "mensagem") : Vdconsts::text("ZuliSNfseRLZErroDesconhecido")};
  }
};

namespace {
const auto r1 = Registrar<FabricaGeradorLote, TnGeradorLoteRLZ>("TnGeradorLoteRLZ");
const auto r2 = Registrar<FabricaTransmitidorLote, TnTransmitidorLoteRLZ>("TnTransmitidorLoteRLZ");
}  // namespace

}  // namespace zuli::nfse::kit
