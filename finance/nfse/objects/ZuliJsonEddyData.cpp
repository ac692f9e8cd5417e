#include "ZuliJsonEddyData.h"

#include <platform/db.h>
#include <platform/text.h>

#include "ZuliNfseKitTabelas.h"

using namespace platform;

namespace zuli::nfse::kit {

QString TnJsonEddyDataUtils::FormatarMoeda(const Decimal& valor) {
  return Nutil::RoundValor(valor, 2).normalized().toString();
}

QString TnJsonEddyDataUtils::Moeda(const Field* f) { return FormatarMoeda(f->asDecimal()); }
QString TnJsonEddyDataUtils::Data(const Field* f) {
  return f->asDateTime().date().toString("yyyy-MM-dd") + " 00:00:00";
}

namespace {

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

TnJsonEddyData TnJsonEddyData::Rps(const TnGeradorLoteRequest& req, const QString& natureza) {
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
  const QStringList extras = DadosEscritorio(req.CodigoEscrit) << itens << descricao << natureza;
  TnJsonEddyData j;
  PorColuna(kPares, MapperRps(req), extras,
            [&](const QString& n, const QString& v) { j.SetString(n.toUtf8().constData(), v); });
  return j;
}

TnJsonEddyData& TnJsonEddyData::SetString(const char* nome, const QString& valor, int maximo) {
  FJson[nome] = (maximo > 0 ? valor.left(maximo) : valor).toStdString();
  return *this;
}
TnJsonEddyData& TnJsonEddyData::SetMoeda(const char* nome, const Decimal& valor) {
  return SetString(nome, TnJsonEddyDataUtils::FormatarMoeda(valor));
}
TnJsonEddyData& TnJsonEddyData::SetData(const char* nome, const QDateTime& valor) {
  return SetString(nome, valor.date().toString("yyyy-MM-dd") + " 00:00:00");
}
TnJsonEddyData& TnJsonEddyData::SetInscrFederal(const char* nome, const QString& valor) {
  return SetString(nome, valor);
}
TnJsonEddyData& TnJsonEddyData::SetCEP(const char* nome, const QString& valor) {
  return SetString(nome, Nutil::SoDigitos(valor));
}
QString TnJsonEddyData::GetJsonStr() const { return TnUtilJson::Escrever(FJson); }

QString TnWebServiceEddyData::Enviar(const QString& url, const QString& json, const QString& pastaLog,
                                     const QString& nomeLog) const {
  return Trocar(url, json, pastaLog, nomeLog).resposta;
}

ResultadoJson TnWebServiceEddyData::Trocar(const QString& url, const QString& json, const QString& pastaLog,
                                           const QString& nomeLog) const {
  ResultadoJson r = TrocarJson({.url = url, .corpo = json, .pastaLog = pastaLog, .nomeLog = nomeLog});
  const qsizetype i = r.resposta.indexOf(u'{');
  if (i > 0) r.resposta = r.resposta.mid(i);
  return r;
}

}  // namespace zuli::nfse::kit
