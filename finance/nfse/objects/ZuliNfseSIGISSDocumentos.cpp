// The SIGISS documents, member by member in the API's order.
#include <platform/db.h>

#include "ZuliNfseKitTabelas.h"
#include "ZuliNfseSIGISS.h"

using namespace platform;

namespace zuli::nfse::kit::sigiss {

namespace {

// A text; under 160 an empty one is null.
struct Textos {
  bool c160;
  Json operator()(const QString& v) const {
    if (c160 && v.trimmed().isEmpty()) return nullptr;
    return v.toStdString();
  }
  Json operator()(const Field* f) const { return (*this)(f->asString()); }
};

// A code read as a number; 0 when empty or not a number.
Json Numero(const QString& t) {
  bool ok = false;
  const qint64 n = t.trimmed().toLongLong(&ok);
  return ok ? n : 0;
}
Json Numero(const Field* f) { return Numero(f->asString()); }
// A point whatever the locale.
Json DuasCasas(const Field* f) { return TnNfseUtils::IntFormatFloat(f->asDecimal(), 2).toStdString(); }
Json Data(const Field* f) { return f->asDateTime().toString("yyyy-MM-dd").toStdString(); }

using M = TnMapperRps;
using I = TnMapperItensNota;
using objeto::Membros;
constexpr bool So160 = true;
constexpr auto Dec = objeto::Decimal;
constexpr auto Num = objeto::Codigo;
constexpr auto Sim = objeto::Booleano;
// A text of the table; a missing item's is empty.
Json Tx(const Field* f, bool c160) { return Textos{c160}(f ? f->asString() : QString()); }

const Membros kEnderecoTomador{{"logradouro", &M::TomadorEndereco},
                               {"numero", &M::TomadorEnderecoNumero},
                               {"complemento", &M::TomadorEnderecoComplemento},
                               {"bairro", &M::TomadorEnderecoBairro},
                               {"codigoPais", &M::ServicoCodigoPais, Num},
                               {"codigoMunicipio", &M::TomadorEnderecoCodigoMunicipio},
                               {"descricaoMunicipio", &M::TomadorEnderecoNomeMunic},
                               {"uf", &M::TomadorEnderecoUf},
                               {"cep", &M::TomadorEnderecoCep},
                               {"cidade", &M::TomadorEnderecoNomeMunic},
                               {"codigoTributacaoNacional", &M::ServicoCodigoTributacaoNacional, Tx, So160}};
const Membros kEnderecoPrestador{{"logradouro", &M::PrestadorEnderecoLogradouro},
                                 {"numero", &M::PrestadorEnderecoNumero},
                                 {"complemento", &M::PrestadorEnderecoComplemento},
                                 {"bairro", &M::PrestadorEnderecoBairro},
                                 {"codigoPais", Json(0)},
                                 {"codigoMunicipio", &M::ServicoCodigoMunicipio, Num},
                                 {"descricaoMunicipio", &M::PrestadorEnderecoNomeMunic},
                                 {"uf", &M::PrestadorUF},
                                 {"cep", &M::PrestadorCEP},
                                 {"cidade", &M::PrestadorEnderecoNomeMunic},
                                 {"codigoTributacaoNacional", &M::ServicoCodigoTributacaoNacional, Tx, So160}};
const Membros kServico{{"itemListaServico", &I::ItemListaServico},
                       {"issRetido", &M::ServicoIssRetido, Sim},
                       {"exigibilidadeIss", Json("1")},
                       {"numeroProcesso", &M::NumeroProcesso},
                       {"discriminacao", &M::ServicoDiscriminacao},
                       {"codigoTributacaoMunicipio", &M::ServicoCodigoTributacaoMunicipio},
                       {"codigoMunicipioPrestacaoServico", &M::ServicoCodigoMunicipio},
                       {"codigoCnae", &M::ServicoCodigoCnae},
                       {"baseCalculo", &M::ServicoBaseCalculo, Dec},
                       {"valorServico", &M::ServicoValorServicos, Dec},
                       {"valorDeducoes", Json(0)},
                       {"quantidade", &I::Quantidade, Dec},
                       {"valorIr", &M::ServicoValorIr, Dec},
                       {"valorIssRetido", &I::ValorIssRetido, Dec},
                       {"valorPis", &M::ServicoValorPis, Dec},
                       {"valorCofins", &M::ServicoValorCofins, Dec},
                       {"valorInss", &I::ValorInss, Dec},
                       // The withheld INSS of the invoice (not its withheld ISS).
                       {"valorInssRetido", &M::ServicoValorInss, Dec},
                       {"valorCsll", &M::ServicoValorCsll, Dec},
                       {"aliquotaPis", &M::ServicoAliqPis, Dec},
                       {"aliquotaCofins", &M::ServicoAliqCofins, Dec},
                       {"aliquotaInss", &M::ServicoAliqInss, Dec},
                       {"aliquotaIr", &M::ServicoAliqIr, Dec},
                       {"aliquotaCsll", &M::ServicoAliqCsll, Dec},
                       {"valorLiquidoNfse", &M::ServicoValorLiquidoNfse, Dec},
                       {"descontoIncondicionado", Json(0)},
                       {"descontoCondicionado", Json(0)},
                       {"aliquota", &M::ServicoAliquota, Dec},
                       {"unidade", &M::UnidadeCodigo},
                       {"descricaoServico", &I::DescricaoServico},
                       {"codigoMunicipio", &M::ServicoCodigoMunicipio, Num}};
// Code 160's members after the PIS/COFINS withholding ones.
const Membros kServico160{{"NumeroTributacaoISSQN", &M::SituacaoTributaria, Num},
                          {"ValorBasePisCofins", &M::ServicoBaseCalculo, Dec},
                          {"ValorPisNaoRetido", &M::ServicoValorPis, Dec},
                          {"ValorCofinsNaoRetido", &M::ServicoValorCofins, Dec},
                          {"ValorReducaoAlimentacao", Json(0)},
                          {"ValorReducaoAssistenciaMedica", Json(0)},
                          {"ValorReducaoMateriais", Json(0)},
                          {"ValorReducaoSubContratado", Json(0)},
                          {"ValorReducaoTransporte", Json(0)},
                          {"ValorRetidoCP", Json(0)},
                          {"ValorRetidoCSLL", &M::ServicoValorCsll, Dec},
                          {"ValorRetidoIRRF", &M::ServicoValorIr, Dec},
                          {"observacoes", Json(nullptr)}};

void Segredos(Json& doc, const TCfgNfse* cfg) {
  if (!cfg) throw Error(Vdconsts::text("ZuliSNfseKitSemConfiguracao"));
  const QString senha = cfg->senha(), certificado = QString::fromLatin1(cfg->certificado().toBase64()),
                senhaCert = cfg->senhaCertificado();
  for (const QString& s : {senha, certificado, senhaCert})
    if (!s.isEmpty()) ExchangeLog::RegistrarSegredo(s);
  doc["senha"] = senha.toStdString();
  doc["certificado"] = certificado.toStdString();
  doc["senhaCertificado"] = senhaCert.toStdString();
}

}  // namespace

QString SemSegredos(Json doc) {
  for (const char* m : {"senha", "certificado", "senhaCertificado"})
    if (doc.contains(m)) doc[m] = "";
  return TnUtilJson::Escrever(doc);
}

Json Emissao(const TnGeradorLoteRequest& req, bool c160, int lote) {
  const TnMapperRps& m = MapperRps(req);
  const TnMapperItensNota* i = req.CdsItensNota ? &MapperItens(req) : nullptr;
  // The RPS's first item: the batch's items are all in one dataset.
  bool comItem = false;
  if (i)
    for (req.CdsItensNota->first(); !req.CdsItensNota->eof(); req.CdsItensNota->next())
      if (i->NumeroNS->isNull() || i->NumeroNS->asInteger() == m.IdentificacaoRpsNumero->asInteger()) {
        comItem = true;
        break;
      }
  const I* item = comItem ? i : nullptr;
  const Textos T{c160};
  const QString numeroRps = m.IdentificacaoRpsNumero->asString();
  const bool cancelar = c160 && req.Cancelamento == 1;

  Json doc = Json::object();
  doc["notas"] = Json::array();
  doc["usuario"] = T(m.PrestadorCnpj);
  Segredos(doc, req.CfgNfse);
  doc["codigoIbgeCidade"] = T(m.ServicoCodigoMunicipio);
  if (cancelar) {
    doc["motivoCancelamento"] = nullptr;
    const QVariant protocolo = nDMSQLDataSet().PegarValorCampo(
        "LOTERPSPROTOCOLO", "PROTOCOLORECEB", "CODIGOESCRIT = ? AND NUMERONSINICIO = ? AND NUMERONSFIM = ?",
        {req.CodigoEscrit, m.IdentificacaoRpsNumero->asInteger(), m.IdentificacaoRpsNumero->asInteger()});
    doc["protocolo"] = T(protocolo.toString());
    doc["tipoCancelamento"] = 1;
    const QVariant nota = nDMSQLDataSet().PegarValorCampo(
        "SERVICONOTACOMPLEM", "NFSENUMERO", "CODIGOESCRIT = ? AND SERIENS = ? AND NUMERONS = ?",
        {req.CodigoEscrit, m.IdentificacaoRpsSerie->asString(), m.IdentificacaoRpsNumero->asInteger()});
    doc["numeroNota"] = nota.toString().toStdString();
  }
  if (c160) {
    doc["homologacao"] = false;
    doc["numeroLote"] = T(numeroRps);
  } else {
    doc["numeroLote"] = T(QString::number(lote));
  }

  Json nota = Json::object();
  nota["numeroRps"] = T(c160 ? QString::number(lote) : numeroRps);
  nota["serie"] = T(m.IdentificacaoRpsSerie);
  nota["dataEmissao"] = Data(m.DataEmissao);
  nota["dataCompetencia"] = Data(m.DataEmissao);
  nota[c160 ? "regimeApuracaoTributaria" : "naturezaOperacao"] = T(m.NaturezaOperacao);
  nota["incentivoFiscal"] = true;
  nota["optanteSimplesNacional"] = m.OptanteSimplesNacional->asBoolean();
  nota["incentivadorCultural"] = m.IncentivadorCultural->asBoolean();
  nota["regimeEspecialTributacao"] = Numero(m.RegimeEspecialTributacao);
  nota["status"] = 1;
  if (c160) nota["ValorDescontoCondicional"] = 0;

  Json end = Json::object();
  objeto::Escrever(end, kEnderecoTomador, m, item, c160, Tx);
  Json tomador = Json::object();
  tomador["razaoSocial"] = T(m.TomadorRazaoSocial);
  tomador["cpfCnpj"] = T(m.TomadorInscrFederal);
  tomador["im"] = T(m.TomadorInscricaoMunicipal);
  tomador["ie"] = T(m.TomadorInscricaoEstadual);
  tomador["endereco"] = end;
  tomador["nomeFantasia"] = T(m.TomadorNomeFantasia);
  tomador["codigoMunicipio"] = T(m.TomadorEnderecoCodigoMunicipio);
  tomador["contato"] = {
      {"telefone", T(m.TomadorContatoTelefone)}, {"email", T(m.TomadorEmail)}, {"telefoneDdd", T(m.TomadorContatoDDD)}};
  tomador["retemIss"] = m.ServicoIssRetido->asBoolean();
  nota["tomador"] = tomador;
  if (c160) {
    Json obra = Json::object();
    if (m.ServicoARTContrucaoCivil->isNull() && m.ServicoCodigoObraContrucaoCivil->isNull()) {
      obra["CodigoART"] = nullptr;
      obra["CodigoObra"] = 0;
    } else {
      obra["CodigoART"] = T(m.ServicoARTContrucaoCivil);
      obra["CodigoObra"] = Numero(m.ServicoCodigoObraContrucaoCivil);
    }
    obra["DescricaoObra"] = nullptr;
    obra["IncricaoImobiliariaFiscal"] = nullptr;
    nota["obra"] = obra;
    nota["intermediarioServico"] = nullptr;
  }

  Json s = Json::object();
  objeto::Escrever(s, kServico, m, item, c160, Tx);
  if (c160) {
    const bool pisCofins = m.ServicoValorPis->asDecimal().sign() > 0 || m.ServicoValorCofins->asDecimal().sign() > 0;
    s["CodigoNBS"] = nullptr;
    s["RetemPisCofins"] = pisCofins;
    s["CodigoSituacaoTributariaPisCofins"] = pisCofins ? 1 : 0;
    s["NumeroTipoRetencaoISSQN"] = m.ServicoValorIssRetido->asDecimal().isZero() ? 1 : 3;
    objeto::Escrever(s, kServico160, m, item, c160, Tx);
  }
  nota["servicos"] = Json::array({s});
  nota["prestadorServico"] = {{"uf", T(m.PrestadorUF)}, {"codigoMunicipio", Numero(m.PrestadorCodigoMunicipio)}};
  if (c160) {
    nota["ValorTotalTributacaoEstadual"] = DuasCasas(m.ValorTotalTributacaoEstadual);
    nota["ValorTotalTributacaoFederal"] = DuasCasas(m.ValorTotalTributacaoFederal);
    nota["ValorTotalTributacaoMunicipal"] = DuasCasas(m.ValorTotalTributacaoMunicipal);
    nota["simplesNacional"] = T(m.SituacaoPeranteSimplesNacional);
  }
  doc["notas"].push_back(nota);

  Json pend = Json::object();
  objeto::Escrever(pend, kEnderecoPrestador, m, item, c160, Tx);
  Json p = Json::object();
  p["razaoSocial"] = T(QString());
  p["cpfcnpj"] = T(m.PrestadorCnpj);
  p["cmc"] = T(QString());
  p["im"] = c160 ? Json(nullptr) : T(m.PrestadorInscricaoMunicipal);
  p["codigoMunicipio"] = Numero(m.PrestadorCodigoMunicipio);
  p["codigoPais"] = 0;
  p["ccm"] = 0;
  p["codigoCnae"] = T(QString());
  p["endereco"] = pend;
  p["inscricaoMobiliaria"] = 0;
  p["contato"] = {
      {"telefone", T(m.PrestadorNumeroFone)}, {"email", T(m.PrestadorEmail)}, {"telefoneDdd", T(m.PrestadorDDDFone)}};
  doc["prestador"] = p;
  return doc;
}

Json Consulta(const TnConsultadorNfseRequest& req, bool c160) {
  const Textos T{c160};
  Json doc = Json::object();
  doc["identificacaoRps"] = {{"serie", T(req.SerieRPSOriginal)}, {"numero", T(QString::number(req.NumeroNSInicio))}};
  Segredos(doc, req.CfgNfse);
  const std::string senha = doc["senha"];
  doc.erase("senha");
  doc["codigoIbgeCidade"] = T(req.CodigoRAISEscrit);
  doc["numeroLote"] = T(QString::number(req.NumeroLoteRPS));
  doc["protocolo"] = T(req.Protocolo);
  doc["senha"] = senha;
  if (c160) doc["Homologacao"] = false;
  doc["prestador"] = {
      {"cpfcnpj", T(req.CnpjEscrit)}, {"im", T(req.InscrMunicEscrit)}, {"codigoMunicipio", T(req.CodigoRAISEscrit)}};
  doc["contato"] = {{"telefone", T(QString())}, {"email", T(QString())}, {"telefoneDdd", T(QString())}};
  return doc;
}

Json Cancelamento(const TnCanceladorNfseRequest& req) {
  const Textos T{false};
  Json doc = Json::object();
  doc["motivoCancelamento"] = "Cancelamento";
  doc["numeroNota"] = T(req.NfseResumo.NfseNumero);
  // The company, as the emission document names it (never the certificate).
  doc["usuario"] = T(req.CnpjEscrit);
  Segredos(doc, req.CfgNfse);
  doc["codigoIbgeCidade"] = T(req.CodigoMunicipioNota);
  doc["prestador"] = {{"cpfcnpj", T(req.CnpjEscrit)},
                      {"im", T(req.InscrMunicipalEscrit)},
                      {"codigoMunicipio", Numero(req.CodigoMunicipioEscrit)},
                      {"endereco",
                       {{"logradouro", ""},
                        {"numero", ""},
                        {"complemento", ""},
                        {"bairro", ""},
                        {"codigoMunicipio", Numero(req.CodigoMunicipioEscrit)},
                        {"descricaoMunicipio", ""},
                        {"cidade", ""}}}};
  return doc;
}

}  // namespace zuli::nfse::kit::sigiss
