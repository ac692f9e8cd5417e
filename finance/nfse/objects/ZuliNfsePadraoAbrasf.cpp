/*
 * Builds the ABRASF batch documents, in the 1.0 and 2.01 layouts, and the 2.01 request for a
 * single note. Lote drives both batches: it writes the header, then goes through the dataset and
 * calls the layout's own function for each row. The mapper's fields follow the dataset's cursor,
 * so positioning the dataset comes before reading them. Elements are created the first time they
 * are touched, which makes the order of the statements the order of the document.
 */
#include "ZuliNfsePadraoAbrasf.h"

#include <QDate>

#include "ZuliNfseArvore.h"

using namespace platform;

namespace zuli::nfse {

namespace {

using kit::arvore::Bloco;
using kit::arvore::EscreverBloco;

// A mapper supplied with the request takes precedence; otherwise the dataset is mapped here. The
// request's dataset must exist either way, as the callers move through it.
const TnMapperRps& Mapper(const TnGeradorLoteRequest& req) {
  return req.MapperRps ? *req.MapperRps : req.CdsRps->Map<TnMapperRps>();
}

std::unique_ptr<TnXMLDocument> NovoDocumento() {
  auto doc = std::make_unique<TnXMLDocument>();
  doc->Version = QStringLiteral("1.0");
  doc->Encoding = QStringLiteral("UTF-16");
  return doc;
}

QString Texto(const Field* f) { return f->asString(); }
QString Inteiro(const Field* f) { return QString::number(f->asInteger()); }
QString Flag(const Field* f) { return f->asBoolean() ? QStringLiteral("1") : QStringLiteral("2"); }
// Names the element rather than giving a value: type 2 is "Cnpj", anything else "Cpf".
QString Documento(const Field* tipo) { return tipo->asInteger() == 2 ? QStringLiteral("Cnpj") : QStringLiteral("Cpf"); }

// The child by name, created at the end the first time.
XmlNode Filho(XmlNode pai, const QString& caminho) {
  // Elements already there are reused, so "Servico/Valores" and a later "Servico" lead to the same
  // Servico. A path can thus not produce a repeated element; the list of RPS uses AddChild for
  // that.
  for (const QString& nome : caminho.split(u'/')) pai = pai.ChildNodes(nome);
  return pai;
}
void Escrever(XmlNode pai, const QString& caminho, const QString& valor) { Filho(pai, caminho).SetText(valor); }

// Leaves the dataset on its first row, where the loop in Lote takes over. Without that call to
// first(), rows before the current one would be missing from the batch although counted in
// QuantidadeRps.
void CabecalhoLote(XmlNode lote, const TnGeradorLoteRequest& req, const TnMapperRps& m, bool comCpfCnpj) {
  Dataset& rps = *req.CdsRps;
  rps.first();
  const bool vazio = rps.isEmpty();
  // With no rows the fields are not read: the header keeps its elements, with empty text.
  const auto texto = [vazio](const Field* f) { return vazio ? QString() : Texto(f); };
  Escrever(lote, QStringLiteral("NumeroLote"), texto(m.NumeroLote));
  // The 2.01 layout wraps the tax id in CpfCnpj; 1.0 has it directly under LoteRps.
  Escrever(lote, comCpfCnpj ? QStringLiteral("CpfCnpj/Cnpj") : QStringLiteral("Cnpj"), texto(m.PrestadorCnpj));
  Escrever(lote, QStringLiteral("InscricaoMunicipal"), texto(m.PrestadorInscricaoMunicipal));
  Escrever(lote, QStringLiteral("QuantidadeRps"), QString::number(rps.recordCount()));
}

// Shared by both layouts, which place it at different points: last in 1.0, before the tax regime
// in 2.01.
void Tomador(XmlNode inf, const TnMapperRps& m) {
  XmlNode tomador = inf.ChildNodes(QStringLiteral("Tomador"));
  Escrever(tomador, QStringLiteral("IdentificacaoTomador/CpfCnpj/") + Documento(m.TomadorInscrFederalTipo),
           Texto(m.TomadorInscrFederal));
  Escrever(tomador, QStringLiteral("RazaoSocial"), Texto(m.TomadorRazaoSocial));
  EscreverBloco(tomador.ChildNodes(QStringLiteral("Endereco")), m, Bloco::Endereco,
                {"Endereco", "Numero", "Complemento", "Bairro", "CodigoMunicipio", "Uf", "Cep"});
  Escrever(tomador, QStringLiteral("Contato/Telefone"), Texto(m.TomadorContatoTelefone));
  Escrever(tomador, QStringLiteral("Contato/Email"), Texto(m.TomadorEmail));
}

void InfRps10(XmlNode inf, const TnMapperRps& m) {
  // Passing through an integer drops leading zeros: "0015" goes as 15.
  Escrever(inf, QStringLiteral("IdentificacaoRps/Numero"), Inteiro(m.IdentificacaoRpsNumero));
  Escrever(inf, QStringLiteral("IdentificacaoRps/Serie"), Texto(m.IdentificacaoRpsSerie));
  Escrever(inf, QStringLiteral("IdentificacaoRps/Tipo"), Texto(m.IdentificacaoRpsTipo));
  // The T is quoted so that it is copied as it is and not taken as part of the date format.
  Escrever(inf, QStringLiteral("DataEmissao"),
           m.DataEmissao->asDateTime().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss")));
  Escrever(inf, QStringLiteral("NaturezaOperacao"), Texto(m.NaturezaOperacao));
  Escrever(inf, QStringLiteral("RegimeEspecialTributacao"), RegimeEspecialNoEsquema(Texto(m.RegimeEspecialTributacao)));
  Escrever(inf, QStringLiteral("OptanteSimplesNacional"), Flag(m.OptanteSimplesNacional));
  Escrever(inf, QStringLiteral("IncentivadorCultural"), Flag(m.IncentivadorCultural));
  Escrever(inf, QStringLiteral("Status"), Flag(m.Status));
  // Valores is written before the rest of Servico on purpose: this creates Servico with Valores as
  // its first child, and the next block adds its elements after it. Swapping the two calls would
  // move Valores to the end.
  EscreverBloco(Filho(inf, QStringLiteral("Servico/Valores")), m, Bloco::Valores,
                {"ValorServicos", "ValorPis", "ValorCofins", "ValorInss", "ValorIr", "ValorCsll", "IssRetido",
                 "ValorIss", "ValorIssRetido", "BaseCalculo", "Aliquota", "ValorLiquidoNfse"});
  EscreverBloco(inf.ChildNodes(QStringLiteral("Servico")), m, Bloco::Servico,
                {"ItemListaServico", "CodigoCnae", "CodigoTributacaoMunicipio", "Discriminacao", "CodigoMunicipio"});
  Escrever(inf, QStringLiteral("Prestador/Cnpj"), Texto(m.PrestadorCnpj));
  Escrever(inf, QStringLiteral("Prestador/InscricaoMunicipal"), Texto(m.PrestadorInscricaoMunicipal));
  Tomador(inf, m);
}

// Here the RPS's identification, date and status sit in an inner Rps, while the service, provider
// and recipient are its siblings. The regime and the two flags come after the recipient, not near
// the top as in 1.0.
void InfDeclaracao201(XmlNode inf, const TnMapperRps& m) {
  XmlNode rps = inf.ChildNodes(QStringLiteral("Rps"));
  Escrever(rps, QStringLiteral("IdentificacaoRps/Numero"), Inteiro(m.IdentificacaoRpsNumero));
  Escrever(rps, QStringLiteral("IdentificacaoRps/Serie"), Texto(m.IdentificacaoRpsSerie));
  Escrever(rps, QStringLiteral("IdentificacaoRps/Tipo"), Texto(m.IdentificacaoRpsTipo));
  // This layout carries only the day, without the hour that 1.0 sends.
  const QDate emissao = m.DataEmissao->asDate();
  Escrever(rps, QStringLiteral("DataEmissao"), emissao.toString(QStringLiteral("yyyy-MM-dd")));
  Escrever(rps, QStringLiteral("Status"), Flag(m.Status));
  // Half a substitution would name no RPS: the group goes whole or not at all.
  if (m.TemRPSSubstituido->asBoolean() && !Texto(m.NumeroRPSSubstituido).isEmpty() &&
      !Texto(m.SerieRPSSubstituido).isEmpty() && !Texto(m.TipoRPSSubstituido).isEmpty()) {
    Escrever(rps, QStringLiteral("RpsSubstituido/Numero"), Inteiro(m.NumeroRPSSubstituido));
    Escrever(rps, QStringLiteral("RpsSubstituido/Serie"), Texto(m.SerieRPSSubstituido));
    Escrever(rps, QStringLiteral("RpsSubstituido/Tipo"), Texto(m.TipoRPSSubstituido));
  }
  // The competence is the first day of the month of issue: 2024-03-17 gives 2024-03-01. An invalid
  // date gives a null QDate, whose text is empty, so the element is written empty.
  const QDate competencia = emissao.isValid() ? QDate(emissao.year(), emissao.month(), 1) : QDate();
  Escrever(inf, QStringLiteral("Competencia"), competencia.toString(QStringLiteral("yyyy-MM-dd")));
  EscreverBloco(
      Filho(inf, QStringLiteral("Servico/Valores")), m, Bloco::Valores,
      {"ValorServicos", "ValorPis", "ValorCofins", "ValorInss", "ValorIr", "ValorCsll", "ValorIss", "Aliquota"});
  // IssRetido belongs to Servico in this layout, whereas 1.0 lists it among Valores.
  EscreverBloco(inf.ChildNodes(QStringLiteral("Servico")), m, Bloco::Servico,
                {"IssRetido", "ItemListaServico", "CodigoCnae", "CodigoTributacaoMunicipio", "Discriminacao",
                 "CodigoMunicipio", "ExigibilidadeISS", "MunicipioIncidencia", "NumeroProcesso"});
  Escrever(inf, QStringLiteral("Prestador/CpfCnpj/Cnpj"), Texto(m.PrestadorCnpj));
  Escrever(inf, QStringLiteral("Prestador/InscricaoMunicipal"), Texto(m.PrestadorInscricaoMunicipal));
  Tomador(inf, m);
  Escrever(inf, QStringLiteral("RegimeEspecialTributacao"), RegimeEspecialNoEsquema(Texto(m.RegimeEspecialTributacao)));
  Escrever(inf, QStringLiteral("OptanteSimplesNacional"), Flag(m.OptanteSimplesNacional));
  // The same field that 1.0 sends as IncentivadorCultural, under this layout's name.
  Escrever(inf, QStringLiteral("IncentivoFiscal"), Flag(m.IncentivadorCultural));
}

using EscreverRps = void (*)(XmlNode, const TnMapperRps&);

// The layouts differ in three things, all passed in: the element that holds each RPS, whether the
// header wraps the tax id, and the function that fills a row. The caller owns the returned
// document.
std::unique_ptr<TnXMLDocument> Lote(const TnGeradorLoteRequest& req, const QString& elementoRps, bool comCpfCnpj,
                                    EscreverRps escrever) {
  auto doc = NovoDocumento();
  XmlNode lote = doc->CriarDocumento(QStringLiteral("EnviarLoteRpsEnvio")).AddChild(QStringLiteral("LoteRps"));
  lote.SetAttribute(QStringLiteral("Id"), QStringLiteral("lote1"));
  const TnMapperRps& m = Mapper(req);
  CabecalhoLote(lote, req, m, comCpfCnpj);
  Dataset& rps = *req.CdsRps;
  for (int posicao = 1; !rps.eof(); rps.next(), ++posicao) {
    // ListaRps is fetched by name, so it is created once and shared, and stays out of a batch
    // without rows. Rps is added anew for each row.
    XmlNode inf = lote.ChildNodes(QStringLiteral("ListaRps")).AddChild(QStringLiteral("Rps")).AddChild(elementoRps);
    // Numbered by position from 1 (InfRps1, InfRps2), not by RPS number, so Ids cannot repeat
    // within a batch even if two rows share a number. The prefix is the same in 2.01, whose
    // element has another name.
    inf.SetAttribute(QStringLiteral("Id"), QStringLiteral("InfRps") + QString::number(posicao));
    escrever(inf, m);
  }
  return doc;
}

}  // namespace

std::unique_ptr<TnXMLDocument> TnGeradorXmlDocPadraoAbrasf::GerarLote(const TnGeradorLoteRequest& req) const {
  return Lote(req, QStringLiteral("InfRps"), false, InfRps10);
}

std::unique_ptr<TnXMLDocument> TnGeradorXmlDocPadraoAbrasf201::GerarLote(const TnGeradorLoteRequest& req) const {
  return Lote(req, QStringLiteral("InfDeclaracaoPrestacaoServico"), true, InfDeclaracao201);
}

// Uses only the first row of the dataset; further rows are ignored. The content is the same
// declaration the 2.01 batch writes, with no batch header around it.
std::unique_ptr<TnXMLDocument> TnGeradorXmlDocPadraoAbrasf201::GerarNfse(const TnGeradorLoteRequest& req) const {
  auto doc = NovoDocumento();
  XmlNode inf = doc->CriarDocumento(QStringLiteral("GerarNfseEnvio"))
                    .AddChild(QStringLiteral("Rps"))
                    .AddChild(QStringLiteral("InfDeclaracaoPrestacaoServico"));
  inf.SetAttribute(QStringLiteral("Id"), QStringLiteral("rps1"));
  Dataset& rps = *req.CdsRps;
  rps.first();
  // With no row, the document returns with its three nested elements and the Id, but no data.
  if (rps.isEmpty()) return doc;
  InfDeclaracao201(inf, Mapper(req));
  return doc;
}

// One shared constant instance, created on the first call; the caller gets a reference and must
// not delete it.
const TnGeradorXmlDocPadraoAbrasf& GeradorXmlDocPadraoAbrasf() {
  static const TnGeradorXmlDocPadraoAbrasf gerador;
  return gerador;
}

const TnGeradorXmlDocPadraoAbrasf201& GeradorXmlDocPadraoAbrasf201() {
  static const TnGeradorXmlDocPadraoAbrasf201 gerador;
  return gerador;
}

}  // namespace zuli::nfse
