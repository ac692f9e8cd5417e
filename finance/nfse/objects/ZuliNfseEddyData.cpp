// EddyData (system 154): one flat JSON per RPS posted to "Url", the office's
// token inside it (empty in every file, filled on the wire); the answer
// settles the RPS at once. The verification code keeps the service code
// behind a "|", which the cancellation needs.
#include "ZuliJsonEddyData.h"

#include "ZuliNfseKitTabelas.h"

#include <platform/clock.h>
#include <platform/db.h>
#include <platform/files.h>
#include <platform/text.h>

using namespace platform;

namespace zuli::nfse::kit {

namespace {

QString Url(const TCfgNfse* cfg) { return Chave(cfg, "Url"); }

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

// The caller's values: the office query's 11 texts and 3 rates, then these.
enum { kItens = 14, kDescricao, kNatureza };
using M = TnMapperRps;
constexpr auto Moeda = TnJsonEddyDataUtils::Moeda;
constexpr auto Data = TnJsonEddyDataUtils::Data;

// The 54 pairs in the service's order; a pair's place matters, so none is skipped.
const Tabela<M> kPares{{"token", ""},  // filled on the wire
                       {"tomador_nome", &M::TomadorRazaoSocial},
                       {"tomador_cnpjcpf", &M::TomadorInscrFederal},
                       {"tomador_inscrmunicipal", &M::TomadorInscricaoMunicipal},
                       {"tomador_cep", &M::TomadorEnderecoCep, formas::Digitos},
                       {"tomador_logradouro", &M::TomadorEndereco},
                       {"tomador_numero", &M::TomadorEnderecoNumero},
                       {"tomador_bairro", &M::TomadorEnderecoBairro},
                       {"tomador_email", &M::TomadorEmail},
                       {"tomador_complemento", &M::TomadorEnderecoComplemento},
                       {"tomador_uf", &M::TomadorEnderecoUf},
                       {"tomador_municipio", &M::TomadorEnderecoCodigoMunicipio},
                       {"local_prestacao", &M::ServicoCodigoMunicipio},
                       {"natureza_operacao", Extra{kNatureza}},
                       {"datahoraemissao", &M::DataEmissao, Data},
                       {"rps_numero", &M::IdentificacaoRpsNumero},
                       {"rps_data", &M::DataEmissao, Data},
                       {"valor_deducoes", "0"},
                       {"base_calculo", &M::ServicoBaseCalculo, Moeda},
                       {"valor_iss", &M::ServicoValorIss, Moeda},
                       {"valor_retencao_iss", &M::ServicoValorIssRetido, Moeda},
                       {"aliq_inss", &M::ServicoAliqInss, Moeda},
                       {"valor_inss", &M::ServicoValorInss, Moeda},
                       {"aliq_irrf", &M::ServicoAliqIr, Moeda},
                       {"valor_irrf", &M::ServicoValorIr, Moeda},
                       {"aliq_csll", &M::ServicoAliqCsll, Moeda},
                       {"valor_csll", &M::ServicoValorCsll, Moeda},
                       {"aliq_cofins", &M::ServicoAliqCofins, Moeda},
                       {"valor_cofins", &M::ServicoValorCofins, Moeda},
                       {"aliq_pis", &M::ServicoAliqPis, Moeda},
                       {"valor_pis", &M::ServicoValorPis, Moeda},
                       {"prestador_cnpjcpf", &M::PrestadorCnpj},
                       {"prestador_inscrmunicipal", &M::PrestadorInscricaoMunicipal},
                       {"prestador_bairro", Extra{0}},
                       {"prestador_cep", Extra{1}},
                       {"prestador_email", Extra{2}},
                       {"prestador_endereco", Extra{3}},
                       {"prestador_logradouro", Extra{4}},
                       {"prestador_municipio", Extra{5}},
                       {"prestador_nome", Extra{6}},
                       {"prestador_numero", Extra{7}},
                       {"prestador_razao", Extra{6}},
                       {"prestador_uf", Extra{8}},
                       {"codigo_municipio_prestador", &M::PrestadorCodigoRAIS},
                       {"estado_documento", "N"},
                       {"codigo_atividade", &M::ServicoItemListaServico},
                       {"valor_aliquota", &M::ServicoAliquota, Moeda},
                       {"itens_servico", Extra{kItens}},
                       {"codigo_ibpt", Extra{9}},
                       {"desc_servico", Extra{kDescricao}},
                       {"ibpt_descricao", Extra{10}},
                       {"ibpt_estadual", Extra{11}},
                       {"ibpt_federal", Extra{12}},
                       {"ibpt_municipal", Extra{13}}};

// The office's texts (CHAR columns come padded) and rates; a missing row or value is empty.
QStringList DadosEscritorio(int codigoEscrit) {
  QVariantList e(14);
  TnDMConexao& c = nDMConexao();
  c.StartTransactionRO();
  const auto linha = c.PrimeiraLinha(kDadosEscritorio, {codigoEscrit});
  c.Commit();
  if (linha) e = *linha;
  QStringList r;
  for (int i = 0; i < 11; ++i) r << (e.value(i).isNull() ? QString() : e.value(i).toString().trimmed());
  for (int i = 11; i < 14; ++i) r << TnJsonEddyDataUtils::FormatarMoeda(Decimal::fromVariant(e.value(i)));
  return r;
}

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
    const M& m = MapperRps(req);
    static const char* const kNaturezas[] = {"N", "I", "S"};
    const qint64 natureza = m.NaturezaOperacao->asString().trimmed().toLongLong();
    if (natureza < 1 || natureza > 3) {
      resp.AddErro(Vdconsts::text("ZuliSNfseEddyDataNatureza"));
      return resp;
    }
    QString itens, descricao;
    if (req.CdsItensNota) {
      const TnMapperItensNota& i = MapperItens(req);
      for (req.CdsItensNota->first(); !req.CdsItensNota->eof(); req.CdsItensNota->next()) {
        if (descricao.isEmpty()) descricao = i.DescricaoServico->asString();
        // Empty values keep their place: the service reads by position.
        QStringList v{i.ItemListaServico->asString(), i.Descricao->asString()};
        for (const Field* f : {i.ValorUnitario, i.Quantidade, i.AliqIss, i.ValorIss, i.AliqIssRetido, i.ValorIssRetido})
          v << TnJsonEddyDataUtils::Moeda(f);
        itens += "|" + v.join('|') + "|#";
      }
    }
    const QStringList extras = DadosEscritorio(req.CodigoEscrit) << itens << descricao << kNaturezas[natureza - 1];
    TnJsonEddyData j;
    PorColuna(kPares, m, extras, [&](const QString& n, const QString& v) { j.SetString(n.toUtf8().constData(), v); });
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
    pedido["token"] = Chave(req.CfgNfse, "token").toStdString();
    for (auto it = lote.begin(); it != lote.end(); ++it)
      if (it.key() != "token") pedido[it.key()] = it.value();
    const ResultadoJson t = TnWebServiceEddyData().Trocar(url, TnUtilJson::Escrever(pedido), req.PastaLog,
                                                          "Enviar_lote_" + QString::number(req.NumeroLote));
    const QString& resposta = t.resposta;
    const Json r = LerJson(t);
    if (TnUtilJson::GetValorJson(r, "success") == "true") {
      TnNfseResumo resumo = EmitidaAgora(req, QString::number(req.NumeroNsInicial));
      const qsizetype i = resposta.indexOf("Cod.Verificacao: ");
      const qsizetype f = i < 0 ? -1 : resposta.indexOf(": -", i + 17);
      resumo.CodigoVerif = (f < 0 ? QString() : resposta.mid(i + 17, f - i - 17)) + "|" +
                           TnUtilJson::GetValorJson(lote, "codigo_atividade");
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
    j.SetString("token", Chave(req.CfgNfse, "token"));
    const ResultadoJson t =
        TnWebServiceEddyData().Trocar(url, j.GetJsonStr(), req.PastaLogs, "Cancelar_nfse_" + numero);
    resp.Conteudo = t.resposta;
    if (!resp.Conteudo.contains('{')) {
      resp.Erros = {Vdconsts::text("ZuliSNfseEddyDataCancelamentoInvalido")};
      return resp;
    }
    const Json r = LerJson(t);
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
