// Memory (system 102): a batch of its own, ABRASF-like in no namespace, sent
// to the RPC/encoded port loterpswsdlPortType (ISO-8859-1) with the company's
// tax id, the municipality and the office's validation hash on every call.
#include <platform/clock.h>
#include <platform/text.h>

#include "ZuliNfseKitTabelas.h"
#include "ZuliWsdlMemory.h"

using namespace platform;

namespace zuli::nfse::kit {

namespace {

QString SemCData(QString t) { return t.remove("<![CDATA[").remove("]]>"); }
QStringList Erros(const XmlNode& raiz) {
  QStringList r;
  for (const QString& e : Todos(raiz, "erro")) r << SemCData(e);
  return r;
}

using M = TnMapperRps;
using formas::Casas;
bool EhCnpj(const M& m) { return m.TomadorInscrFederalTipo->asInteger() == 2; }
bool EhCpf(const M& m) { return !EhCnpj(m); }

// Each InfRps, element by element; the service-list code goes as the municipal tax code.
const Tabela<M> kRps{{"IdentificacaoRps/Numero", &M::IdentificacaoRpsNumero, formas::Inteiro},
                     {"IdentificacaoRps/Serie", ""},
                     {"IdentificacaoRps/Tipo", &M::IdentificacaoRpsTipo},
                     {"DataEmissao", &M::DataEmissao, formas::DataHora},
                     {"NaturezaOperacao", &M::NaturezaOperacao},
                     {"Status", &M::Status, formas::UmOuDois},
                     {"Servico/Valores/ValorServicos", &M::ServicoValorServicos, Casas<2>},
                     {"Servico/Valores/ValorDeducoes", "0.00"},
                     {"Servico/Valores/ValorPis", &M::ServicoValorPis, Casas<2>},
                     {"Servico/Valores/ValorCofins", &M::ServicoValorCofins, Casas<2>},
                     {"Servico/Valores/ValorInss", &M::ServicoValorInss, Casas<2>},
                     {"Servico/Valores/ValorIr", &M::ServicoValorIr, Casas<2>},
                     {"Servico/Valores/ValorCsll", &M::ServicoValorCsll, Casas<2>},
                     {"Servico/Valores/IssRetido", &M::ServicoIssRetido, formas::UmOuDois},
                     {"Servico/Valores/ValorIss", &M::ServicoValorIss, Casas<2>},
                     {"Servico/Valores/OutrasRetencoes", "0.00"},
                     {"Servico/Valores/Aliquota", &M::ServicoAliquota, Casas<2>},
                     {"Servico/Valores/DescontoIncondicionado", "0.00"},
                     {"Servico/Valores/DescontoCondicionado", "0.00"},
                     {"Servico/CodigoTributacaoMunicipio", &M::ServicoItemListaServico},
                     {"Servico/CodigoCnae", &M::ServicoCodigoCnae},
                     {"Servico/Discriminacao", &M::ServicoDiscriminacao, formas::SemAcento},
                     {"Servico/CodigoMunicipio", &M::ServicoCodigoMunicipio},
                     {"Prestador/Cnpj", &M::PrestadorCnpj},
                     {"Prestador/InscricaoMunicipal", &M::PrestadorInscricaoMunicipal},
                     {"Tomador/IdentificacaoTomador/CpfCnpj/Cnpj", &M::TomadorInscrFederal, formas::Texto, EhCnpj},
                     {"Tomador/IdentificacaoTomador/CpfCnpj/Cpf", &M::TomadorInscrFederal, formas::Texto, EhCpf},
                     {"Tomador/RazaoSocial", &M::TomadorRazaoSocial, formas::SemAcento},
                     {"Tomador/Endereco/Endereco", &M::TomadorEndereco, formas::SemAcento},
                     {"Tomador/Endereco/Numero", &M::TomadorEnderecoNumero},
                     {"Tomador/Endereco/Complemento", &M::TomadorEnderecoComplemento, formas::SemAcento},
                     {"Tomador/Endereco/Bairro", &M::TomadorEnderecoBairro, formas::SemAcento},
                     {"Tomador/Endereco/CodigoMunicipio", &M::TomadorEnderecoCodigoMunicipio},
                     {"Tomador/Endereco/Uf", &M::TomadorEnderecoUf},
                     {"Tomador/Endereco/Cep", &M::TomadorEnderecoCep},
                     {"Tomador/Email", &M::TomadorEmail},
                     {"Tomador/Telefone", &M::TomadorContatoTelefone}};

}  // namespace

class TnGeradorLoteMemory : public TnGeradorLote {
 public:
  TnGeradorLoteResponse Exec(const TnGeradorLoteRequest& req) override {
    TnGeradorLoteResponse resp;
    const M& m = MapperRps(req);
    TnXMLDocument doc;
    XmlNode lote = doc.CriarDocumento("EnviarLoteRpsEnvio").AddChild("LoteRps");
    req.CdsRps->first();
    const bool vazio = req.CdsRps->eof();
    lote.AddChild("NumeroLote", vazio ? QString() : m.NumeroLote->asString());
    lote.AddChild("Cnpj", vazio ? QString() : m.PrestadorCnpj->asString());
    lote.AddChild("InscricaoMunicipal", vazio ? QString() : m.PrestadorInscricaoMunicipal->asString());
    lote.AddChild("QuantidadeRps", QString::number(req.CdsRps->recordCount()));
    QString municipio;
    XmlNode lista;
    for (; !req.CdsRps->eof(); req.CdsRps->next()) {
      municipio = m.PrestadorCodigoRAIS->asString();
      if (lista.isNull()) lista = lote.AddChild("ListaRps");
      XmlNode inf = lista.AddChild("Rps").AddChild("InfRps");
      inf.SetAttribute("Id", m.IdentificacaoRpsNumero->asString());
      EscreverXml(inf, kRps, m);
    }
    // Attributes in the order the service reads them.
    lote.SetAttribute("codMunicipio", municipio);
    lote.SetAttribute("versao", "1");
    lote.SetAttribute("Id", "999999");
    resp.LoteGerado = AplicarTrocas(
        doc.XML(true),
        {{"<EnviarLoteRpsEnvio", "<EnviarLoteRpsEnvio xmlns:xs=\"" + kXsd + "\" xmlns:xsi=\"" + kXsi + "\"", true}});
    return resp;
  }

 private:
  static inline const QString kXsd = QStringLiteral("http://www.memory.com.br/nfse/rps/xsd/rps.xsd");
};

class TnTransmitidorLoteMemory : public TnTransmitidorLoteAbrasf10 {
  DescritorTroca Envio(const TCfgNfse*) const override {
    return loterpswsdlPortType::Descritor("importarLoteRPS", "Enviar_lote_");
  }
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
    for (QString& m : resp.Erros) {
      const QString baixa = m.toLower();
      const qsizetype i = m.indexOf(kMarca);
      if (!baixa.contains("o código de tributação no município do serviço") ||
          !baixa.contains("não se refere ao cadastrado no sistema") || i < 0)
        continue;
      const QString id = m.mid(i + kMarca.size()).section('"', 0, 0);
      TnXMLDocument lote;
      lote.LoadFromXML(req.Lote);
      QString codigo;
      for (const XmlNode& inf : TnXmlUtils::SelectNodes(lote.DocumentElement(), "//ListaRps/Rps/InfRps"))
        if (inf.Attribute("Id") == id) {
          codigo = TnXmlUtils::GetText(inf, "Servico/CodigoTributacaoMunicipio");
          break;
        }
      m += Vdconsts::text("ZuliSNfseMemoryCodigoTributacao", id, codigo);
    }
    resp.Protocolo = Primeiro(r.raiz(), "protocolo");
  }
};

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
    const bool naFila = r.conteudo.toLower().contains("o lote está na fila de processamento");
    for (QString m : Erros(r.raiz())) {
      if (naFila && m.toLower().contains("não há notas geradas para o lote de protocolo"))
        m = Vdconsts::text("ZuliSNfseMemoryNaFila");
      resp.AddErro(m);
    }
    for (const XmlNode& xml : TnXmlUtils::SelectNodes(r.raiz(), "//*[local-name()='nota']/*[local-name()='xml']")) {
      const QString texto = AplicarTrocas(
          SemCData(xml.Text()), {{"<xml>", ""}, {"</xml>", ""}, {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}});
      TnXMLDocument nota;
      nota.LoadFromXML(texto);
      const XmlNode raiz = nota.DocumentElement();
      TnNfseResumo resumo;
      resumo.NfseNumero = Primeiro(raiz, "Numero");
      conversores::NumeroRps(resumo, Primeiro(raiz, "NumeroRps"));
      resumo.SerieNS = req.SerieRPSOriginal;
      resumo.CodigoVerif = SemCData(Primeiro(raiz, "CodigoVerificacao"));
      // The service writes the day as dd/mm/yyyy, whatever the machine's locale.
      const QString data = SemCData(Primeiro(raiz, "DataEmissao")).trimmed().section(' ', 0, 0);
      resumo.DataEmissao = QDateTime(QDate::fromString(data, "dd/MM/yyyy"), QTime(0, 0));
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
    resp.Sucesso = resp.Erros.isEmpty() && !Primeiro(r.raiz(), "confirmacao").trimmed().isEmpty();
    resp.SomenteSolicitacao =
        r.resposta.toLower().contains("pedido de cancelamento foi enviado e requer aprovação do fiscal da prefeitura");
    if (resp.Sucesso) resp.DataCancelamento = Nutil::Now();
  }
};

namespace {
const auto r1 = Registrar<FabricaGeradorLote, TnGeradorLoteMemory>("TnGeradorLoteMemory");
const auto r2 = Registrar<FabricaTransmitidorLote, TnTransmitidorLoteMemory>("TnTransmitidorLoteMemory");
const auto r3 = Registrar<FabricaConsultadorNfse, TnConsultadorNfseMemory>("TnConsultadorNfseMemory");
const auto r4 = Registrar<FabricaCanceladorNfse, TnCanceladorNfseMemory>("TnCanceladorNfseMemory");
}  // namespace

}  // namespace zuli::nfse::kit
