// Joinville-SC (system 11): the city's batch in 2.0x names (a Prestador of its
// own on the batch, ISS withheld and net values in Valores), in the city's
// namespace of the environment; asynchronous: a protocol, then the query.
#include "ZuliNfseAbrasf20x.h"

using namespace platform;

namespace zuli::nfse::kit {

namespace {

using namespace arvore;

// The batch, the query, the cancellation and the SOAP actions all take their namespace from here,
// so one request cannot mix the two environments.
QString Namespace(const TCfgNfse* cfg) {
  return Homologacao(cfg) ? QStringLiteral("https://nfsehomologacao.joinville.sc.gov.br")
                          : QStringLiteral("https://nfse.joinville.sc.gov.br");
}

const QString kEnveloped = QStringLiteral("TransformEnvelopedSignature");

// The action is the namespace, a slash and the operation, so it follows the environment as well.
DescritorTroca Descritor(const TCfgNfse* cfg, const char* operacao, const char* log) {
  return {.chaveUrl = "Url",
          .obrigatoria = true,
          .acao = Namespace(cfg) + "/" + operacao,
          .prefixoLog = log,
          .elementoResposta = "Body"};
}

// Fills one InfDeclaracaoPrestacaoServico from the record the dataset stands on. Nodes are created
// on first use, so the order of these statements is the order of the elements in the document. The
// inner Rps gets the Id "InfRps" plus n, distinct from the "InfPs" plus n that the caller gives
// the declaration.
void Declaracao(XmlNode inf, const TnMapperRps& m, int n) {
  XmlNode rps = inf.AddChild("Rps");
  rps.SetAttribute("Id", "InfRps" + QString::number(n));
  Escrever(rps, "IdentificacaoRps/Numero", QString::number(m.IdentificacaoRpsNumero->asInteger()));
  Escrever(rps, "IdentificacaoRps/Serie", Texto(m.IdentificacaoRpsSerie));
  Escrever(rps, "IdentificacaoRps/Tipo", Texto(m.IdentificacaoRpsTipo));
  const QString emissao = m.DataEmissao->asDateTime().toString("yyyy-MM-dd'T'HH:mm:ss");
  Escrever(rps, "DataEmissao", emissao);
  Escrever(rps, "Status", Flag(m.Status));
  // The competence repeats the full issue timestamp, not just its month.
  Escrever(inf, "Competencia", emissao);
  XmlNode servico = inf.ChildNodes("Servico");
  // Fetching Valores here, before any other child of Servico is written, makes it the first one.
  EscreverBloco(servico.ChildNodes("Valores"), m, Bloco::Valores,
                {"ValorServicos", "ValorPis", "ValorCofins", "ValorInss", "ValorIr", "ValorCsll", "IssRetido",
                 "ValorIss", "ValorIssRetido", "BaseCalculo", "Aliquota", "ValorLiquidoNfse"});
  // The flag in the form the 2.0x layouts give it here too.
  EscreverBloco(servico, m, Bloco::Servico,
                {"IssRetido", "ItemListaServico", "CodigoCnae", "Discriminacao", "CodigoMunicipio", "CodigoPais",
                 "ExigibilidadeISS", "NumeroProcesso"});
  Escrever(inf, "Prestador/CpfCnpj/Cnpj", Texto(m.PrestadorCnpj));
  Escrever(inf, "Prestador/InscricaoMunicipal", Texto(m.PrestadorInscricaoMunicipal));
  XmlNode tomador = inf.ChildNodes("TomadorServico");
  // Type 2 is a company; null or any other type is written as Cpf.
  const bool cnpj = !m.TomadorInscrFederalTipo->isNull() && m.TomadorInscrFederalTipo->asInteger() == 2;
  Escrever(tomador, QStringLiteral("IdentificacaoTomador/CpfCnpj/") + (cnpj ? "Cnpj" : "Cpf"),
           Texto(m.TomadorInscrFederal));
  Escrever(tomador, "RazaoSocial", Texto(m.TomadorRazaoSocial));
  // CodigoPais exists in the address table but is not part of this layout's list.
  EscreverBloco(tomador.ChildNodes("Endereco"), m, Bloco::Endereco,
                {"Endereco", "Numero", "Complemento", "Bairro", "CodigoMunicipio", "Uf", "Cep"});
  Escrever(tomador, "Contato/Telefone", Texto(m.TomadorContatoTelefone));
  Escrever(tomador, "Contato/Email", Texto(m.TomadorEmail));
  Escrever(inf, "RegimeEspecialTributacao", Texto(m.RegimeEspecialTributacao));
  Escrever(inf, "OptanteSimplesNacional", Flag(m.OptanteSimplesNacional));
  Escrever(inf, "IncentivadorCultural", Flag(m.IncentivadorCultural));
}

// The service's own examples keep a blank between every part of the envelope.
FormaEnvelope Espacado(QList<QPair<QString, QString>> ns) {
  // Returned by value, so a caller can still adjust single parts, as the sending does with the
  // start and the end.
  return {.ns = std::move(ns),
          .cabecalho = QString(),
          .aposAbertura = " ",
          .aposCabecalho = " ",
          .aposBody = " ",
          .antesDoFimDoBody = " ",
          .antesDoFim = " "};
}

}  // namespace

// Builds the whole batch as a tree of its own instead of using the shared ABRASF builder, then
// adds the namespace and version to the finished text.
class TnGeradorLoteJoinvilleSC : public TnGeradorLote {
 public:
  TnGeradorLoteResponse Exec(const TnGeradorLoteRequest& req) override {
    TnGeradorLoteResponse resp;
    TnXMLDocument doc;
    XmlNode lote = doc.CriarDocumento("EnviarLoteRpsEnvio").AddChild("LoteRps");
    lote.SetAttribute("Id", "lote1");
    Dataset& rps = *req.CdsRps;
    // The mapper is fetched once; its fields follow the dataset's cursor, so the loop below reads
    // each record through the same reference.
    const TnMapperRps& m = MapperRps(req);
    rps.first();
    // On an empty dataset no field is read: the blank elements are removed by the cleaning below,
    // while QuantidadeRps remains with "0".
    Escrever(lote, "NumeroLote", rps.isEmpty() ? QString() : Texto(m.NumeroLote));
    Escrever(lote, "Prestador/CpfCnpj/Cnpj", rps.isEmpty() ? QString() : Texto(m.PrestadorCnpj));
    Escrever(lote, "QuantidadeRps", QString::number(rps.recordCount()));
    for (int n = 1; !rps.eof(); rps.next(), ++n) {
      // ListaRps is found again on each turn, while AddChild makes a new Rps; ChildNodes there
      // would write each record over the previous one.
      XmlNode inf = lote.ChildNodes("ListaRps").AddChild("Rps").AddChild("InfDeclaracaoPrestacaoServico");
      inf.SetAttribute("Id", "InfPs" + QString::number(n));
      Declaracao(inf, m, n);
    }
    // Emptied parents go too: a taker without tax id keeps no empty IdentificacaoTomador.
    Nutilxml::LimparNoVazio(doc.DocumentElement());
    // The blank in "<LoteRps " matches only because the Id was set on that element; the result
    // starts "<LoteRps versao=\"1.00\" Id=\"lote1\"". The root is matched without attributes, so
    // none may be set on it in the tree.
    resp.LoteGerado =
        AplicarTrocas(doc.XML(false),
                      {{"<EnviarLoteRpsEnvio>", "<EnviarLoteRpsEnvio xmlns=\"" + Namespace(req.CfgNfse) + "\">", true},
                       {"<LoteRps ", "<LoteRps versao=\"1.00\" ", true}});
    return resp;
  }
};

class TnTransmitidorLoteJoinvilleSC : public TnTransmitidorLoteAbrasf10 {
  DescritorTroca Envio(const TCfgNfse* cfg) const override {
    // Starts from the shared descriptor, but drops the "Body" that the query and the cancellation
    // look for and adds the certificate to the connection.
    DescritorTroca d = Descritor(cfg, "EnviarLoteRpsEnvio", "Enviar_lote_");
    d.elementoResposta.clear();
    d.certificadoNaConexao = true;
    return d;
  }
  bool Assina() const override { return true; }
  bool ConteudoInteiro() const override { return true; }
  QString Assinar(const QString& lote, const TnTransmitidorLoteRequest& req, const QString& cert) const override {
    // The count decides how many declarations get signed, so it has to equal the number of Rps
    // elements in the batch.
    return AssinarDeclaracoesELote(lote, req.QtdeRPSGerados, cert, kEnveloped);
  }
  QString Envelope(const QString& lote, const TnTransmitidorLoteRequest& req) const override {
    FormaEnvelope forma = Espacado({{"nfem", Namespace(req.CfgNfse)}});
    forma.antes = kDeclaracaoUtf8 + " ";
    forma.antesDoFim = "  ";
    // The signed batch goes in as real elements, neither escaped nor in CDATA.
    return EnvelopeSoap(forma, lote);
  }
};

class TnConsultadorNfseJoinvilleSC : public TnConsultadorNfseAbrasf10 {
  // The query is not signed; the office's CNPJ and the protocol are what identify the batch.
  QString EnvelopeLote(const TnConsultadorNfseRequest& req, const QString&) const override {
    const QString ns = Namespace(req.CfgNfse);
    return EnvelopeSoap({.ns = {{"nfem", ns}}, .cabecalho = QString()},
                        "<ConsultarLoteRpsEnvio xmlns=\"" + ns + "\"><Arg><Prestador><Cnpj>" + Esc(req.CnpjEscrit) +
                            "</Cnpj></Prestador><Protocolo>" + Esc(req.Protocolo) +
                            "</Protocolo></Arg></ConsultarLoteRpsEnvio>");
  }
  DescritorTroca Lote(const TCfgNfse* cfg) const override {
    return Descritor(cfg, "ConsultarLoteRpsEnvio", "Consultar_lote_");
  }
  // The map below reads no series from the answer, so the request's own is used.
  QString Serie(const TnConsultadorNfseRequest& req) const override { return req.SerieRPSOriginal; }
  const MapaResumo& Mapa() const override {
    // Static because a reference is returned and has to outlive the call.
    static const MapaResumo mapa{{{"Numero"}, conversores::Numero},
                                 {{"NumeroRps"}, conversores::NumeroRps},
                                 {{"CodigoVerificacao"}, conversores::CodigoVerificacao},
                                 {{"DataEmissao"}, conversores::DataEmissao}};
    return mapa;
  }
};

class TnCanceladorNfseJoinvilleSC : public TnCanceladorNfseAbrasf10 {
  bool Assina() const override { return true; }
  QString Envelope(const TnCanceladorNfseRequest& req, const QString& cert) const override {
    // For note 57 this gives id="NF57", with the attribute in lower case and without
    // InscricaoMunicipal.
    const QString pedido = PedidoCancelamento(req, req.CodigoMunicipioNota,
                                              {.xmlns = Namespace(req.CfgNfse),
                                               .atributoId = "id",
                                               .id = "NF" + req.NfseResumo.NfseNumero,
                                               .inscricao = false});
    // Signing comes last, once the namespace and id are in the text, since a later change to the
    // signed element would invalidate the signature.
    return EnvelopeSoap(Espacado({{"xd", kDsig}}), AssinarPedido(pedido, cert, kEnveloped));
  }
  DescritorTroca Cancelamento(const TCfgNfse* cfg) const override {
    return Descritor(cfg, "CancelarNfseEnvio", "Cancelar_nfse_");
  }
};

namespace {
// Each line ties a class to its factory type under a name that is a literal of its own,
// independent of later class renames.
const auto r1 = Registrar<FabricaGeradorLote, TnGeradorLoteJoinvilleSC>("TnGeradorLoteJoinvilleSC");
const auto r2 = Registrar<FabricaTransmitidorLote, TnTransmitidorLoteJoinvilleSC>("TnTransmitidorLoteJoinvilleSC");
const auto r3 = Registrar<FabricaConsultadorNfse, TnConsultadorNfseJoinvilleSC>("TnConsultadorNfseJoinvilleSC");
const auto r4 = Registrar<FabricaCanceladorNfse, TnCanceladorNfseJoinvilleSC>("TnCanceladorNfseJoinvilleSC");
}  // namespace

}  // namespace zuli::nfse::kit
