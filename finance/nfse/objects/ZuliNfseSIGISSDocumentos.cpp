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

// A JSON number of the exact decimal text ("1234,5" is 1234.5).
Json Decimal_(const Field* f) { return Json::parse(f->asDecimal().normalized().toString().toStdString()); }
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
  const auto item = [&](Field* TnMapperItensNota::*campo) -> const Field* { return comItem ? i->*campo : nullptr; };
  const auto itemTexto = [&](Field* TnMapperItensNota::*campo) {
    return comItem ? (i->*campo)->asString() : QString();
  };
  const auto itemDecimal = [&](Field* TnMapperItensNota::*campo) { return comItem ? Decimal_(item(campo)) : Json(0); };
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
  end["logradouro"] = T(m.TomadorEndereco);
  end["numero"] = T(m.TomadorEnderecoNumero);
  end["complemento"] = T(m.TomadorEnderecoComplemento);
  end["bairro"] = T(m.TomadorEnderecoBairro);
  end["codigoPais"] = Numero(m.ServicoCodigoPais);
  end["codigoMunicipio"] = T(m.TomadorEnderecoCodigoMunicipio);
  end["descricaoMunicipio"] = T(m.TomadorEnderecoNomeMunic);
  end["uf"] = T(m.TomadorEnderecoUf);
  end["cep"] = T(m.TomadorEnderecoCep);
  end["cidade"] = T(m.TomadorEnderecoNomeMunic);
  if (c160) end["codigoTributacaoNacional"] = T(m.ServicoCodigoTributacaoNacional);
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
  s["itemListaServico"] = T(itemTexto(&TnMapperItensNota::ItemListaServico));
  s["issRetido"] = m.ServicoIssRetido->asBoolean();
  s["exigibilidadeIss"] = T(QStringLiteral("1"));
  s["numeroProcesso"] = T(m.NumeroProcesso);
  s["discriminacao"] = T(m.ServicoDiscriminacao);
  s["codigoTributacaoMunicipio"] = T(m.ServicoCodigoTributacaoMunicipio);
  s["codigoMunicipioPrestacaoServico"] = T(m.ServicoCodigoMunicipio);
  s["codigoCnae"] = T(m.ServicoCodigoCnae);
  s["baseCalculo"] = Decimal_(m.ServicoBaseCalculo);
  s["valorServico"] = Decimal_(m.ServicoValorServicos);
  s["valorDeducoes"] = 0;
  s["quantidade"] = itemDecimal(&TnMapperItensNota::Quantidade);
  s["valorIr"] = Decimal_(m.ServicoValorIr);
  s["valorIssRetido"] = itemDecimal(&TnMapperItensNota::ValorIssRetido);
  s["valorPis"] = Decimal_(m.ServicoValorPis);
  s["valorCofins"] = Decimal_(m.ServicoValorCofins);
  s["valorInss"] = itemDecimal(&TnMapperItensNota::ValorInss);
  // The withheld INSS of the invoice (not its withheld ISS).
  s["valorInssRetido"] = Decimal_(m.ServicoValorInss);
  s["valorCsll"] = Decimal_(m.ServicoValorCsll);
  s["aliquotaPis"] = Decimal_(m.ServicoAliqPis);
  s["aliquotaCofins"] = Decimal_(m.ServicoAliqCofins);
  s["aliquotaInss"] = Decimal_(m.ServicoAliqInss);
  s["aliquotaIr"] = Decimal_(m.ServicoAliqIr);
  s["aliquotaCsll"] = Decimal_(m.ServicoAliqCsll);
  s["valorLiquidoNfse"] = Decimal_(m.ServicoValorLiquidoNfse);
  s["descontoIncondicionado"] = 0;
  s["descontoCondicionado"] = 0;
  s["aliquota"] = Decimal_(m.ServicoAliquota);
  s["unidade"] = T(m.UnidadeCodigo);
  s["descricaoServico"] = T(itemTexto(&TnMapperItensNota::DescricaoServico));
  s["codigoMunicipio"] = Numero(m.ServicoCodigoMunicipio);
  if (c160) {
    const bool pisCofins = m.ServicoValorPis->asDecimal().sign() > 0 || m.ServicoValorCofins->asDecimal().sign() > 0;
    s["CodigoNBS"] = nullptr;
    s["RetemPisCofins"] = pisCofins;
    s["CodigoSituacaoTributariaPisCofins"] = pisCofins ? 1 : 0;
    s["NumeroTipoRetencaoISSQN"] = m.ServicoValorIssRetido->asDecimal().isZero() ? 1 : 3;
    s["NumeroTributacaoISSQN"] = Numero(m.SituacaoTributaria);
    s["ValorBasePisCofins"] = Decimal_(m.ServicoBaseCalculo);
    s["ValorPisNaoRetido"] = Decimal_(m.ServicoValorPis);
    s["ValorCofinsNaoRetido"] = Decimal_(m.ServicoValorCofins);
    for (const char* z : {"ValorReducaoAlimentacao", "ValorReducaoAssistenciaMedica", "ValorReducaoMateriais",
                          "ValorReducaoSubContratado", "ValorReducaoTransporte", "ValorRetidoCP"})
      s[z] = 0;
    s["ValorRetidoCSLL"] = Decimal_(m.ServicoValorCsll);
    s["ValorRetidoIRRF"] = Decimal_(m.ServicoValorIr);
    s["observacoes"] = nullptr;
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
  pend["logradouro"] = T(m.PrestadorEnderecoLogradouro);
  pend["numero"] = T(m.PrestadorEnderecoNumero);
  pend["complemento"] = T(m.PrestadorEnderecoComplemento);
  pend["bairro"] = T(m.PrestadorEnderecoBairro);
  pend["codigoPais"] = 0;
  pend["codigoMunicipio"] = Numero(m.ServicoCodigoMunicipio);
  pend["descricaoMunicipio"] = T(m.PrestadorEnderecoNomeMunic);
  pend["uf"] = T(m.PrestadorUF);
  pend["cep"] = T(m.PrestadorCEP);
  pend["cidade"] = T(m.PrestadorEnderecoNomeMunic);
  if (c160) pend["codigoTributacaoNacional"] = T(m.ServicoCodigoTributacaoNacional);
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
