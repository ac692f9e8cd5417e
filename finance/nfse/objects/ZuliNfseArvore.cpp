/*
 * Writes the fields of an RPS mapper as elements of an XML tree. A path is walked or created down
 * to its last node, and a field becomes text through one of three forms. Tables tie each element
 * name to a mapper member and its form, and EscreverBloco looks names up there, so the caller's
 * list alone decides which elements appear and in what order. Values are read at the moment of
 * writing, so the mapper's dataset must already stand on the wanted record.
 */
#include "ZuliNfseArvore.h"

#include <algorithm>
#include <cstring>
#include <span>
#include <stdexcept>
#include <string>

using namespace platform;

namespace zuli::nfse::kit {

namespace arvore {
// Writing "IdentificacaoRps/Numero" and then "IdentificacaoRps/Serie" fills one shared parent,
// since the second walk finds the first one's node. Repeated siblings therefore need AddChild
// instead.
XmlNode Filho(XmlNode pai, const QString& caminho) {
  for (const QString& nome : caminho.split(u'/')) pai = pai.ChildNodes(nome);
  return pai;
}
void Escrever(XmlNode pai, const QString& caminho, const QString& valor) { Filho(pai, caminho).SetText(valor); }
QString Texto(const Field* f) { return f->asString(); }
QString Valor(const Field* f) { return TnNfseUtils::IntFormatFloat(f->asDecimal(), 2); }
// Null is tested before the value is read, and gives "2" just as false does.
QString Flag(const Field* f) { return !f->isNull() && f->asBoolean() ? QStringLiteral("1") : QStringLiteral("2"); }

namespace {

// The field is a pointer to member, so the tables are constant and tied to no mapper;
// EscreverBloco applies it to the one it receives.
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
// CodigoMunicipio and CodigoPais also stand in kServico with other fields behind them, which is
// why a name is looked up within one block only.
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
  // Whatever is neither Valores nor Servico gets the address table, so a new Bloco needs its own
  // branch here.
  const auto tabela = bloco == Bloco::Valores   ? std::span<const Elemento>(kValores)
                      : bloco == Bloco::Servico ? std::span<const Elemento>(kServico)
                                                : std::span<const Elemento>(kEndereco);
  for (const char* nome : nomes) {
    const auto e = std::find_if(tabela.begin(), tabela.end(),
                                [nome](const Elemento& x) { return std::strcmp(x.nome, nome) == 0; });
    // A name absent from the block's table is a mistake in the calling layout, not in the data,
    // hence logic_error.
    if (e == tabela.end()) throw std::logic_error(std::string("elemento sem campo no bloco: ") + nome);
    Escrever(no, QString::fromLatin1(nome), e->forma(m.*(e->campo)));
  }
}
}  // namespace arvore

}  // namespace zuli::nfse::kit
