#include "ZuliNfseAbrasf20x.h"

#include <algorithm>
#include <cstring>
#include <span>
#include <stdexcept>

#include "ZuliNfsePadraoAbrasf.h"

using namespace platform;

namespace zuli::nfse::kit {

std::unique_ptr<TnXMLDocument> TnGeradorLoteAbrasf201::Documento(const TnGeradorLoteRequest& req) const {
  return GeradorXmlDocPadraoAbrasf201().GerarLote(req);
}

std::unique_ptr<TnXMLDocument> TnGeradorNfseAbrasf201::Documento(const TnGeradorLoteRequest& req) const {
  return GeradorXmlDocPadraoAbrasf201().GerarNfse(req);
}

QString AssinarDeclaracoesELote(const QString& lote, int qtde, const QString& certificado, const QString& transforms) {
  return AssinarRpsELote(lote, qtde, certificado, QStringLiteral("XPath://*[local-name()=\"EnviarLoteRpsEnvio\"]"),
                         QStringLiteral("InfDeclaracaoPrestacaoServico"), transforms);
}

void TnTransmitidorNfseAbrasf20x::LerResposta(const ResultadoTroca& r, const TnTransmitidorLoteRequest& req,
                                              TnTransmitidorLoteResponse& resp) const {
  resp.Erros = ReescreverMensagens(Mensagens(r.raiz()), Reescritas());
  resp.NfseGeradas = LerResumos(r.raiz(), Mapa());
  const auto nfses = TnXmlUtils::SelectNodes(r.raiz(), QStringLiteral("descendant-or-self::*[local-name()='Nfse']"));
  for (qsizetype i = 0; i < resp.NfseGeradas.size(); ++i) AjustarResumo(resp.NfseGeradas[i], nfses[i], req);
}

QString PedidoCancelamento(const TnCanceladorNfseRequest& req, const QString& municipio,
                           const FormaPedidoCancelamento& f) {
  const QString p = f.prefixo;
  const auto e = [&p](const QString& nome, const QString& conteudo) {
    return "<" + p + nome + ">" + conteudo + "</" + p + nome + ">";
  };
  const QString identificacao = e("Numero", Esc(req.NfseResumo.NfseNumero)) +
                                e("CpfCnpj", e("Cnpj", Esc(req.CnpjEscrit))) +
                                (f.inscricao ? e("InscricaoMunicipal", Esc(req.InscrMunicipalEscrit)) : QString()) +
                                e("CodigoMunicipio", Esc(municipio));
  const QString inf = "<" + p + "InfPedidoCancelamento " + f.atributoId + "=\"" + Esc(f.id) + "\">" +
                      e("IdentificacaoNfse", identificacao) + e("CodigoCancelamento", f.codigo) + "</" + p +
                      "InfPedidoCancelamento>";
  const QString ns = f.xmlns.isEmpty() ? QString() : " xmlns=\"" + f.xmlns + "\"";
  return "<" + p + "CancelarNfseEnvio" + ns + ">" + e("Pedido", inf) + "</" + p + "CancelarNfseEnvio>";
}

namespace arvore {
XmlNode Filho(XmlNode pai, const QString& caminho) {
  for (const QString& nome : caminho.split(u'/')) pai = pai.ChildNodes(nome);
  return pai;
}
void Escrever(XmlNode pai, const QString& caminho, const QString& valor) { Filho(pai, caminho).SetText(valor); }
QString Texto(const Field* f) { return f->asString(); }
QString Valor(const Field* f) { return TnNfseUtils::IntFormatFloat(f->asDecimal(), 2); }
QString Flag(const Field* f) { return !f->isNull() && f->asBoolean() ? QStringLiteral("1") : QStringLiteral("2"); }

namespace {

struct Elemento {
  const char* nome;
  Field* TnMapperRps::*campo;
  QString (*forma)(const Field*);
};

using M = TnMapperRps;
const Elemento kValores[] = {
    {"ValorServicos", &M::ServicoValorServicos, Valor},
    {"ValorPis", &M::ServicoValorPis, Valor},
    {"ValorCofins", &M::ServicoValorCofins, Valor},
    {"ValorInss", &M::ServicoValorInss, Valor},
    {"ValorIr", &M::ServicoValorIr, Valor},
    {"ValorCsll", &M::ServicoValorCsll, Valor},
    {"IssRetido", &M::ServicoIssRetido, Flag},
    {"ValorIss", &M::ServicoValorIss, Valor},
    {"ValorIssRetido", &M::ServicoValorIssRetido, Valor},
    {"BaseCalculo", &M::ServicoBaseCalculo, Valor},
    {"Aliquota", &M::ServicoAliquota, Valor},
    {"ValorLiquidoNfse", &M::ServicoValorLiquidoNfse, Valor},
};
const Elemento kServico[] = {
    {"IssRetido", &M::ServicoIssRetido, Flag},
    {"ItemListaServico", &M::ServicoItemListaServico, Texto},
    {"CodigoCnae", &M::ServicoCodigoCnae, Texto},
    {"CodigoTributacaoMunicipio", &M::ServicoCodigoTributacaoMunicipio, Texto},
    {"Discriminacao", &M::ServicoDiscriminacao, Texto},
    {"CodigoMunicipio", &M::ServicoCodigoMunicipio, Texto},
    {"CodigoPais", &M::ServicoCodigoPais, Texto},
    // The nature of the operation is the exigibility these layouts ask.
    {"ExigibilidadeISS", &M::NaturezaOperacao, Texto},
    {"MunicipioIncidencia", &M::CodigoMunicRaisLocalTrib, Texto},
    {"NumeroProcesso", &M::NumeroProcesso, Texto},
};
const Elemento kEndereco[] = {
    {"Endereco", &M::TomadorEndereco, Texto},
    {"Numero", &M::TomadorEnderecoNumero, Texto},
    {"Complemento", &M::TomadorEnderecoComplemento, Texto},
    {"Bairro", &M::TomadorEnderecoBairro, Texto},
    {"CodigoMunicipio", &M::TomadorEnderecoCodigoMunicipio, Texto},
    {"Uf", &M::TomadorEnderecoUf, Texto},
    {"CodigoPais", &M::TomadorEnderecoPais, Texto},
    {"Cep", &M::TomadorEnderecoCep, Texto},
};

}  // namespace

void EscreverBloco(XmlNode no, const TnMapperRps& m, Bloco bloco, std::initializer_list<const char*> nomes) {
  const auto tabela = bloco == Bloco::Valores   ? std::span<const Elemento>(kValores)
                      : bloco == Bloco::Servico ? std::span<const Elemento>(kServico)
                                                : std::span<const Elemento>(kEndereco);
  for (const char* nome : nomes) {
    const auto e = std::find_if(tabela.begin(), tabela.end(),
                                [nome](const Elemento& x) { return std::strcmp(x.nome, nome) == 0; });
    if (e == tabela.end()) throw std::logic_error(std::string("elemento sem campo no bloco: ") + nome);
    Escrever(no, QString::fromLatin1(nome), e->forma(m.*(e->campo)));
  }
}
}  // namespace arvore

QString AssinarPedido(const QString& pedido, const QString& certificado, const QString& transforms) {
  return TnUtilNFSE::AssinarXml2(pedido, QStringLiteral("XPath://*[local-name()=\"InfPedidoCancelamento\"]"),
                                 certificado, QStringLiteral("XPath://*[local-name()=\"Pedido\"]"), transforms);
}

}  // namespace zuli::nfse::kit
