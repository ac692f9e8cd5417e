// SimplISS version 2 (system 148): one RPS per GerarNfseEnvio, a tree of its
// own (empty elements kept, defaults for what the city requires), prefixed
// "nfse:" with "sis:" on the root; the whole envelope is signed.
#include <platform/clock.h>

#include "ZuliNfseAbrasf20x.h"

using namespace platform;

namespace zuli::nfse::kit {

namespace {

using namespace arvore;

const QString kSis = QStringLiteral("http://www.sistema.com.br/Sistema.Ws.Nfse");

QString Envelope(const QString& corpo) {
  return EnvelopeSoap({.ns = {{"sis", kSis}, {"nfse", kAbrasf201}, {"xd", kDsig}},
                       .cabecalho = QString(),
                       .aposCabecalho = " ",
                       .aposBody = " ",
                       .antesDoFimDoBody = " ",
                       .antesDoFim = " "},
                      corpo);
}

DescritorTroca Descritor(const char* chave, const char* operacao, const char* log) {
  return {.chaveUrl = chave, .obrigatoria = true, .acao = kSis + "/INfseService/" + operacao, .prefixoLog = log};
}

QString OuZero(const Field* f, const char* padrao = "0") {
  const QString t = f->asString().trimmed();
  return t.isEmpty() ? QString::fromLatin1(padrao) : t;
}

void Declaracao(XmlNode inf, const TnMapperRps& m, int n) {
  XmlNode rps = inf.AddChild("Rps");
  rps.SetAttribute("Id", "Rps" + QString::number(n));
  Escrever(rps, "IdentificacaoRps/Numero", QString::number(m.IdentificacaoRpsNumero->asInteger()));
  Escrever(rps, "IdentificacaoRps/Serie", Texto(m.IdentificacaoRpsSerie));
  Escrever(rps, "IdentificacaoRps/Tipo", Texto(m.IdentificacaoRpsTipo));
  const QString emissao = m.DataEmissao->asDate().toString("yyyy-MM-dd");
  Escrever(rps, "DataEmissao", emissao);
  Escrever(rps, "Status", Flag(m.Status));
  // Half a substitution would name no RPS: the group goes whole or not at all.
  if (m.TemRPSSubstituido->asBoolean() && !Texto(m.NumeroRPSSubstituido).isEmpty() &&
      !Texto(m.SerieRPSSubstituido).isEmpty() && !Texto(m.TipoRPSSubstituido).isEmpty()) {
    Escrever(rps, "RpsSubstituido/Numero", QString::number(m.NumeroRPSSubstituido->asInteger()));
    Escrever(rps, "RpsSubstituido/Serie", Texto(m.SerieRPSSubstituido));
    Escrever(rps, "RpsSubstituido/Tipo", Texto(m.TipoRPSSubstituido));
  }
  Escrever(inf, "Competencia", emissao);
  XmlNode servico = inf.ChildNodes("Servico");
  XmlNode valores = servico.ChildNodes("Valores");
  const QString zero = QStringLiteral("0.00");
  for (const auto& [nome, valor] : {std::pair{"ValorServicos", Valor(m.ServicoValorServicos)},
                                    {"ValorDeducoes", zero},
                                    {"ValorPis", Valor(m.ServicoValorPis)},
                                    {"ValorCofins", Valor(m.ServicoValorCofins)},
                                    {"ValorInss", Valor(m.ServicoValorInss)},
                                    {"ValorIr", Valor(m.ServicoValorIr)},
                                    {"ValorCsll", Valor(m.ServicoValorCsll)},
                                    {"OutrasRetencoes", zero},
                                    {"ValTotTributos", zero},
                                    {"ValorIss", Valor(m.ServicoValorIss)},
                                    {"Aliquota", Valor(m.ServicoAliquota)},
                                    {"DescontoIncondicionado", zero},
                                    {"DescontoCondicionado", zero}})
    Escrever(valores, nome, valor);
  const bool retido = m.ServicoIssRetido->asBoolean();
  Escrever(servico, "IssRetido", Flag(m.ServicoIssRetido));
  if (retido) Escrever(servico, "ResponsavelRetencao", "1");
  Escrever(servico, "ItemListaServico", Texto(m.ServicoItemListaServico));
  Escrever(servico, "CodigoCnae", Texto(m.ServicoCodigoCnae));
  Escrever(servico, "CodigoTributacaoMunicipio", OuZero(m.ServicoCodigoTributacaoMunicipio));
  Escrever(servico, "Discriminacao", Texto(m.ServicoDiscriminacao));
  Escrever(servico, "CodigoMunicipio", Texto(m.ServicoCodigoMunicipio));
  Escrever(servico, "CodigoPais", "1058");
  Escrever(servico, "ExigibilidadeISS", Texto(m.NaturezaOperacao));
  Escrever(servico, "MunicipioIncidencia", Texto(m.ServicoCodigoMunicipio));
  Escrever(servico, "NumeroProcesso", OuZero(m.NumeroProcesso));
  Escrever(inf, "Prestador/CpfCnpj/Cnpj", Texto(m.PrestadorCnpj));
  Escrever(inf, "Prestador/InscricaoMunicipal", Texto(m.PrestadorInscricaoMunicipal));
  XmlNode tomador = inf.ChildNodes("Tomador");
  const char* documento = m.TomadorInscrFederalTipo->asInteger() == 2 ? "Cnpj" : "Cpf";
  Escrever(tomador, QStringLiteral("IdentificacaoTomador/CpfCnpj/") + documento, Texto(m.TomadorInscrFederal));
  Escrever(tomador, "IdentificacaoTomador/InscricaoMunicipal", Texto(m.TomadorInscricaoMunicipal));
  Escrever(tomador, "RazaoSocial", Texto(m.TomadorRazaoSocial));
  EscreverBloco(tomador.ChildNodes("Endereco"), m, Bloco::Endereco,
                {"Endereco", "Numero", "Complemento", "Bairro", "CodigoMunicipio", "Uf", "CodigoPais", "Cep"});
  Escrever(tomador, "Contato/Telefone", OuZero(m.TomadorContatoTelefone, "000000000"));
  Escrever(tomador, "Contato/Email", Texto(m.TomadorEmail));
  Escrever(inf, "OrgaoGerador/CodigoMunicipio", Texto(m.ServicoCodigoMunicipio));
  Escrever(inf, "OrgaoGerador/UF", Texto(m.ServicoUF));
  Escrever(inf, "RegimeEspecialTributacao", OuZero(m.RegimeEspecialTributacao));
  Escrever(inf, "OptanteSimplesNacional", Flag(m.OptanteSimplesNacional));
  Escrever(inf, "IncentivoFiscal", Flag(m.IncentivadorCultural));
}

}  // namespace

class TnGeradorSimplISSv2 : public TnGeradorLote {
 public:
  int PegarQtdeMaximaRps() override { return 1; }
  TnGeradorLoteResponse Exec(const TnGeradorLoteRequest& req) override {
    TnGeradorLoteResponse resp;
    resp.Init();
    Dataset& rps = *req.CdsRps;
    if (rps.isEmpty()) return resp;
    TnXMLDocument doc;
    XmlNode inf = doc.CriarDocumento("GerarNfseEnvio").AddChild("Rps").AddChild("InfDeclaracaoPrestacaoServico");
    inf.SetAttribute("Id", "InfRps" + QString::number(rps.recNo()));
    Declaracao(inf, MapperRps(req), rps.recNo());
    resp.LoteGerado = AplicarTrocas(doc.XML(false), {{"<", "<nfse:"},
                                                     {"<nfse:/", "</nfse:"},
                                                     {"<nfse:GerarNfseEnvio>", "<sis:GerarNfseEnvio>"},
                                                     {"</nfse:GerarNfseEnvio>", "</sis:GerarNfseEnvio>"}});
    return resp;
  }
};

class TnTransmitidorSimplISSv2 : public TnTransmitidorNfseAbrasf20x {
  DescritorTroca Envio(const TCfgNfse*) const override { return Descritor("URLEnvio", "GerarNfse", "Enviar_lote_"); }
  bool Assina() const override { return true; }
  bool ConteudoInteiro() const override { return true; }
  // The envelope is built first: the signature goes over the declaration inside it.
  QString Assinar(const QString& lote, const TnTransmitidorLoteRequest&, const QString& cert) const override {
    const QString assinado =
        TnUtilNFSE::AssinarXml2(kit::Envelope("<sis:GerarNfse> " + lote + " </sis:GerarNfse>"),
                                QStringLiteral("XPath://*[local-name()=\"InfDeclaracaoPrestacaoServico\"]"), cert,
                                QStringLiteral("XPath://*[local-name()=\"Rps\"]"));
    return QString(assinado).replace(QStringLiteral("<soapenv:Header />"), QStringLiteral("<soapenv:Header/>"));
  }
  QString Envelope(const QString& lote, const TnTransmitidorLoteRequest&) const override { return lote; }
  const MapaResumo& Mapa() const override {
    static const MapaResumo mapa{{{"Numero"}, conversores::Numero},
                                 {{"CodigoVerificacao"}, conversores::CodigoVerificacao}};
    return mapa;
  }
  // The answer gives neither the RPS nor the date: the request's, and the moment it was read.
  void AjustarResumo(TnNfseResumo& r, const XmlNode&, const TnTransmitidorLoteRequest& req) const override {
    r.NumeroNS = req.NumeroNsInicial;
    r.SerieNS = req.Serie;
    r.DataEmissao = Nutil::Now();
  }
  void LerResposta(const ResultadoTroca& r, const TnTransmitidorLoteRequest& req,
                   TnTransmitidorLoteResponse& resp) const override {
    TnTransmitidorNfseAbrasf20x::LerResposta(r, req, resp);
    XmlNode resultado;
    if (!resp.NfseGeradas.isEmpty() &&
        TnXmlUtils::TrySelectNode(r.raiz(), "//*[local-name()='GerarNfseResult']", resultado))
      resp.Conteudo = resultado.XML();
  }
};

class TnCanceladorSimplISSV2 : public TnCanceladorNfseAbrasf10 {
  bool Assina() const override { return true; }
  QString Envelope(const TnCanceladorNfseRequest& req, const QString& cert) const override {
    const QString pedido = PedidoCancelamento(req, req.CodigoMunicipioNota, {.prefixo = "nfse:"});
    return AssinarPedido(kit::Envelope("<sis:CancelarNfse><sis:CancelarNfseEnvio>" +
                                       AplicarTrocas(pedido, {{"<nfse:CancelarNfseEnvio>", "", true},
                                                              {"</nfse:CancelarNfseEnvio>", "", true}}) +
                                       "</sis:CancelarNfseEnvio></sis:CancelarNfse>"),
                         cert);
  }
  DescritorTroca Cancelamento(const TCfgNfse*) const override {
    return Descritor("URLCancelamento", "CancelarNfse", "Cancelar_nfse_");
  }
};

namespace {
const auto r1 = Registrar<FabricaGeradorLote, TnGeradorSimplISSv2>("TnGeradorSimplISSv2");
const auto r2 = Registrar<FabricaTransmitidorLote, TnTransmitidorSimplISSv2>("TnTransmitidorSimplISSv2");
const auto r3 = Registrar<FabricaCanceladorNfse, TnCanceladorSimplISSV2>("TnCanceladorSimplISSV2");
}  // namespace

}  // namespace zuli::nfse::kit
