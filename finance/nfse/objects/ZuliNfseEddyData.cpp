// EddyData (system 154): one flat JSON per RPS posted to "Url", the office's
// token inside it (empty in every file, filled on the wire); the answer
// settles the RPS at once. The verification code keeps the service code
// behind a "|", which the cancellation needs.
#include "ZuliJsonEddyData.h"

#include <platform/clock.h>
#include <platform/db.h>
#include <platform/files.h>
#include <platform/text.h>

using namespace platform;

namespace zuli::nfse::kit {

namespace {

QString Url(const TCfgNfse* cfg) {
  if (!cfg) throw Error(Vdconsts::text("ZuliSNfseKitSemConfiguracao"));
  return cfg->ExtrairURLDaCfgNfse("Url", true);
}
QString Token(const TCfgNfse* cfg) { return cfg->ExtrairURLDaCfgNfse("token", true); }

const char* const kDadosEscritorio =
    "SELECT ES.BAIRROENDERESTAB, ES.CEPENDERESTAB, ES.EMAIL, T.DESCRTIPOLOGRAD, ES.ENDERECOESTAB, M.NOMEMUNIC, "
    "ES.NOMEESTAB, ES.NUMENDERESTAB, ES.SIGLAESTADO, LA.CODIGOSERVICOIBPT, LS.DESCRSERVICOIBPT, "
    "LA.PERCENTESTADUALALIQUOTA, LA.PERCENTFEDERALALIQUOTA, LA.PERCENTMUNICIPALALIQUOTA FROM ESCRITORIO E "
    "LEFT JOIN ESTAB ES ON ES.CODIGOEMPRESA = E.CODIGOEMPRESA AND ES.CODIGOESTAB = E.CODIGOESTAB "
    "LEFT JOIN MUNICIPIO M ON M.SIGLAESTADO = ES.SIGLAESTADO AND M.CODIGOMUNIC = ES.CODIGOMUNIC "
    "LEFT JOIN CFGESCRITORIO C ON C.CODIGOESCRIT = E.CODIGOESCRIT "
    "LEFT JOIN TIPOLOGRADOURO T ON T.CODIGOTIPOLOGRAD = ES.CODIGOTIPOLOGRAD "
    "LEFT JOIN LEITRANSPSERVICOALIQUOTA LA ON LA.CODIGOSERVICOIBPT = C.CODIGOSERVICOIBPT "
    "AND LA.SIGLAESTADO = ES.SIGLAESTADO "
    "LEFT JOIN LEITRANSPSERVICO LS ON LS.CODIGOSERVICOIBPT = C.CODIGOSERVICOIBPT "
    "WHERE E.CODIGOESCRIT = ? ORDER BY LA.SEQALIQUOTA DESC";

}  // namespace

class TnGeradorLoteEddyData : public TnGeradorLote {
 public:
  int PegarQtdeMaximaRps() override { return 1; }
  TnGeradorLoteResponse Exec(const TnGeradorLoteRequest& req) override {
    TnGeradorLoteResponse resp;
    req.CdsRps->first();
    if (req.CdsRps->eof()) return resp;
    resp.Init();
    resp.ExtensaoArquivo = "txt";
    const TnMapperRps& m = req.MapperRps ? *req.MapperRps : req.CdsRps->Map<TnMapperRps>();
    static const char* const kNaturezas[] = {"N", "I", "S"};
    const qint64 natureza = m.NaturezaOperacao->asString().trimmed().toLongLong();
    if (natureza < 1 || natureza > 3) {
      resp.AddErro(Vdconsts::text("ZuliSNfseEddyDataNatureza"));
      return resp;
    }
    QVariantList e(14);
    {
      TnDMConexao& c = nDMConexao();
      c.StartTransactionRO();
      const auto linha = c.PrimeiraLinha(kDadosEscritorio, {req.CodigoEscrit});
      c.Commit();
      if (linha) e = *linha;
    }
    // CHAR columns come padded; a missing row or value is empty.
    const auto t = [&](int i) { return e.value(i).isNull() ? QString() : e.value(i).toString().trimmed(); };
    const auto d = [&](int i) { return Decimal::fromVariant(e.value(i)); };
    QString itens, descricao;
    if (req.CdsItensNota) {
      const TnMapperItensNota& i =
          req.MapperItensNota ? *req.MapperItensNota : req.CdsItensNota->Map<TnMapperItensNota>();
      for (req.CdsItensNota->first(); !req.CdsItensNota->eof(); req.CdsItensNota->next()) {
        if (descricao.isEmpty()) descricao = i.DescricaoServico->asString();
        // Empty values keep their place: the service reads by position.
        QStringList v{i.ItemListaServico->asString(), i.Descricao->asString()};
        for (const Field* f : {i.ValorUnitario, i.Quantidade, i.AliqIss, i.ValorIss, i.AliqIssRetido, i.ValorIssRetido})
          v << TnJsonEddyDataUtils::FormatarMoeda(f->asDecimal());
        itens += "|" + v.join('|') + "|#";
      }
    }
    TnJsonEddyData j;
    j.SetString("token", QString())
        .SetString("tomador_nome", m.TomadorRazaoSocial->asString())
        .SetInscrFederal("tomador_cnpjcpf", m.TomadorInscrFederal->asString())
        .SetString("tomador_inscrmunicipal", m.TomadorInscricaoMunicipal->asString())
        .SetCEP("tomador_cep", m.TomadorEnderecoCep->asString())
        .SetString("tomador_logradouro", m.TomadorEndereco->asString())
        .SetString("tomador_numero", m.TomadorEnderecoNumero->asString())
        .SetString("tomador_bairro", m.TomadorEnderecoBairro->asString())
        .SetString("tomador_email", m.TomadorEmail->asString())
        .SetString("tomador_complemento", m.TomadorEnderecoComplemento->asString())
        .SetString("tomador_uf", m.TomadorEnderecoUf->asString())
        .SetString("tomador_municipio", m.TomadorEnderecoCodigoMunicipio->asString())
        .SetString("local_prestacao", m.ServicoCodigoMunicipio->asString())
        .SetString("natureza_operacao", kNaturezas[natureza - 1])
        .SetData("datahoraemissao", m.DataEmissao->asDateTime())
        .SetString("rps_numero", m.IdentificacaoRpsNumero->asString())
        .SetData("rps_data", m.DataEmissao->asDateTime())
        .SetMoeda("valor_deducoes", 0)
        .SetMoeda("base_calculo", m.ServicoBaseCalculo->asDecimal())
        .SetMoeda("valor_iss", m.ServicoValorIss->asDecimal())
        .SetMoeda("valor_retencao_iss", m.ServicoValorIssRetido->asDecimal())
        .SetMoeda("aliq_inss", m.ServicoAliqInss->asDecimal())
        .SetMoeda("valor_inss", m.ServicoValorInss->asDecimal())
        .SetMoeda("aliq_irrf", m.ServicoAliqIr->asDecimal())
        .SetMoeda("valor_irrf", m.ServicoValorIr->asDecimal())
        .SetMoeda("aliq_csll", m.ServicoAliqCsll->asDecimal())
        .SetMoeda("valor_csll", m.ServicoValorCsll->asDecimal())
        .SetMoeda("aliq_cofins", m.ServicoAliqCofins->asDecimal())
        .SetMoeda("valor_cofins", m.ServicoValorCofins->asDecimal())
        .SetMoeda("aliq_pis", m.ServicoAliqPis->asDecimal())
        .SetMoeda("valor_pis", m.ServicoValorPis->asDecimal())
        .SetInscrFederal("prestador_cnpjcpf", m.PrestadorCnpj->asString())
        .SetString("prestador_inscrmunicipal", m.PrestadorInscricaoMunicipal->asString())
        .SetString("prestador_bairro", t(0))
        .SetString("prestador_cep", t(1))
        .SetString("prestador_email", t(2))
        .SetString("prestador_endereco", t(3))
        .SetString("prestador_logradouro", t(4))
        .SetString("prestador_municipio", t(5))
        .SetString("prestador_nome", t(6))
        .SetString("prestador_numero", t(7))
        .SetString("prestador_razao", t(6))
        .SetString("prestador_uf", t(8))
        .SetString("codigo_municipio_prestador", m.PrestadorCodigoRAIS->asString())
        .SetString("estado_documento", "N")
        .SetString("codigo_atividade", m.ServicoItemListaServico->asString())
        .SetMoeda("valor_aliquota", m.ServicoAliquota->asDecimal())
        .SetString("itens_servico", itens)
        .SetString("codigo_ibpt", t(9))
        .SetString("desc_servico", descricao)
        .SetString("ibpt_descricao", t(10))
        .SetMoeda("ibpt_estadual", d(11))
        .SetMoeda("ibpt_federal", d(12))
        .SetMoeda("ibpt_municipal", d(13));
    resp.LoteGerado = j.GetJsonStr();
    return resp;
  }
};

class TnTransmitidorLoteEddyData : public TnTransmitidorLote {
 public:
  TnTransmitidorLoteResponse Exec(const TnTransmitidorLoteRequest& req) override {
    TnTransmitidorLoteResponse resp;
    resp.ExtensaoArquivo = "txt";
    const QString url = Url(req.CfgNfse);
    const Json lote = TnUtilJson::Parse(req.Lote);
    // The configured token first, the batch's pairs after it as written.
    Json pedido = Json::object();
    pedido["token"] = Token(req.CfgNfse).toStdString();
    for (auto it = lote.begin(); it != lote.end(); ++it)
      if (it.key() != "token") pedido[it.key()] = it.value();
    const QString nome = "Enviar_lote_" + QString::number(req.NumeroLote);
    const QString resposta = TnWebServiceEddyData().Enviar(url, TnUtilJson::Escrever(pedido), req.PastaLog, nome);
    const Json r = LerJson({resposta, Nutilarquivo::JuntarCaminho(req.PastaLog, nome + "_response.json")});
    if (TnUtilJson::GetValorJson(r, "success") == "true") {
      TnNfseResumo resumo;
      resumo.NfseNumero = QString::number(req.NumeroNsInicial);
      resumo.NumeroNS = req.NumeroNsInicial;
      resumo.SerieNS = req.Serie;
      const qsizetype i = resposta.indexOf("Cod.Verificacao: ");
      const qsizetype f = i < 0 ? -1 : resposta.indexOf(": -", i + 17);
      resumo.CodigoVerif = (f < 0 ? QString() : resposta.mid(i + 17, f - i - 17)) + "|" +
                           TnUtilJson::GetValorJson(lote, "codigo_atividade");
      resumo.DataEmissao = Nutil::Now();
      resp.NfseGeradas << resumo;
    } else {
      const QString mensagem = TnUtilJson::GetValorJson(r, "message");
      if (!mensagem.isEmpty() && mensagem != "ERRO .") resp.Erros << mensagem;
      if (r.contains("dados") && r["dados"].is_object())
        for (auto it = r["dados"].begin(); it != r["dados"].end(); ++it)
          resp.Erros << QString::fromStdString(it.key()) + ": " +
                            (it.value().is_string() ? QString::fromStdString(it.value().get<std::string>())
                                                    : QString::fromStdString(it.value().dump()));
    }
    resp.Conteudo = "Url: " + url + "\r\n\r\n" + resposta;
    return resp;
  }
};

class TnCanceladorNfseEddyData : public TnCanceladorNfse {
 public:
  TnCanceladorNfseResponse Exec(const TnCanceladorNfseRequest& req) override {
    TnCanceladorNfseResponse resp;
    resp.Init();
    resp.Sucesso = false;
    const QString verificacao = req.NfseResumo.CodigoVerif;
    if (!verificacao.contains('|')) {
      resp.Erros = {Vdconsts::text("ZuliSNfseEddyDataSemServico")};
      return resp;
    }
    resp.ExtensaoArquivo = "txt";
    const QString url = Url(req.CfgNfse);
    const QString numero = req.NfseResumo.NfseNumero;
    TnJsonEddyData j;
    j.SetString("token", QString())
        .SetString("rps_numero", numero)
        .SetString("codigo_atividade", verificacao.section('|', 1, 1))
        .SetString("estado_documento", "C");
    Nutilarquivo::GravarArquivo(
        "Url: " + url + "\r\n\r\nResposta: " + j.GetJsonStr(),
        Nutilarquivo::JuntarCaminho(req.PastaLogs, "Cancelamento_Nfse_" + numero + "_envio.txt"));
    j.SetString("token", Token(req.CfgNfse));
    resp.Conteudo = TnWebServiceEddyData().Enviar(url, j.GetJsonStr(), req.PastaLogs, "Cancelar_nfse_" + numero);
    if (!resp.Conteudo.contains('{')) {
      resp.Erros = {Vdconsts::text("ZuliSNfseEddyDataCancelamentoInvalido")};
      return resp;
    }
    const Json r = LerJson(
        {resp.Conteudo, Nutilarquivo::JuntarCaminho(req.PastaLogs, "Cancelar_nfse_" + numero + "_response.json")});
    resp.Sucesso = TnUtilJson::GetValorJson(r, "success") == "true";
    if (resp.Sucesso) {
      resp.DataCancelamento = Nutil::Now();
      return resp;
    }
    const QString mensagem = TnUtilJson::GetValorJson(r, "message");
    resp.Erros = {mensagem == "ERRO ." ? Vdconsts::text("ZuliSNfseEddyDataNaoExiste", numero) : mensagem};
    return resp;
  }
};

namespace {
const auto r1 = Registrar<FabricaGeradorLote, TnGeradorLoteEddyData>("TnGeradorLoteEddyData");
const auto r2 = Registrar<FabricaTransmitidorLote, TnTransmitidorLoteEddyData>("TnTransmitidorLoteEddyData");
const auto r3 = Registrar<FabricaCanceladorNfse, TnCanceladorNfseEddyData>("TnCanceladorNfseEddyData");
}  // namespace

}  // namespace zuli::nfse::kit
