/*
 * Gives typed access to the tree of a lot of RPS, from the root that NewEnviarLoteRpsEnvio creates
 * down through LoteRps and ListaRps to each Rps and its InfRps. The classes hold no data of their
 * own: each wraps a node, and copies of a view write to the same document. An element is created
 * at the end of its parent when a member first reaches it, even by a getter, so a filler calls the
 * members in the declared order and leaves alone those the document must not carry. The views stay
 * usable while the caller's document exists.
 */
#pragma once
// The batch request "EnviarLoteRpsEnvio" of the Betha version 1 service, typed:
// one class per element, its members in the order they are declared here.
// Every value is the text that stands in the document.
#include "ZuliXmlTipado.h"

namespace zuli::xml::betha1 {

class TXMLIdentificacaoRpsType : public NoTipado {
  ZULI_XML_TIPO(TXMLIdentificacaoRpsType, "IdentificacaoRps")
  ZULI_XML_TEXTO(Numero)
  ZULI_XML_TEXTO(Serie)
  ZULI_XML_TEXTO(Tipo)
};
// A member reaches its element by its own name: the replaced RPS is typed as the RPS.
using TXMLRpsSubstituidoType = TXMLIdentificacaoRpsType;
// Amounts and rates come already formatted, since nothing here converts or checks them. An amount
// left out must not even be read: ValorPis() on a new node returns an empty text and leaves an
// empty ValorPis element behind.
class TXMLValoresType : public NoTipado {
  ZULI_XML_TIPO(TXMLValoresType, "Valores")
  ZULI_XML_TEXTO(ValorServicos)
  ZULI_XML_TEXTO(ValorDeducoes)
  ZULI_XML_TEXTO(ValorPis)
  ZULI_XML_TEXTO(ValorCofins)
  ZULI_XML_TEXTO(ValorInss)
  ZULI_XML_TEXTO(ValorIr)
  ZULI_XML_TEXTO(ValorCsll)
  ZULI_XML_TEXTO(IssRetido)
  ZULI_XML_TEXTO(ValorIss)
  ZULI_XML_TEXTO(OutrasRetencoes)
  ZULI_XML_TEXTO(BaseCalculo)
  ZULI_XML_TEXTO(Aliquota)
  ZULI_XML_TEXTO(ValorLiquidoNfse)
  ZULI_XML_TEXTO(ValorIssRetido)
  ZULI_XML_TEXTO(DescontoCondicionado)
  ZULI_XML_TEXTO(DescontoIncondicionado)
};
class TXMLServicoType : public NoTipado {
  ZULI_XML_TIPO(TXMLServicoType, "Servico")
  ZULI_XML_ELEMENTO(TXMLValoresType, Valores)
  ZULI_XML_TEXTO(ItemListaServico)
  ZULI_XML_TEXTO(CodigoCnae)
  ZULI_XML_TEXTO(CodigoTributacaoMunicipio)
  ZULI_XML_TEXTO(Discriminacao)
  ZULI_XML_TEXTO(CodigoMunicipio)
};
class TXMLPrestadorType : public NoTipado {
  ZULI_XML_TIPO(TXMLPrestadorType, "Prestador")
  ZULI_XML_TEXTO(Cnpj)
  ZULI_XML_TEXTO(InscricaoMunicipal)
};
// Holds one of the two numbers. A filler touches just the one that applies, as with 14 digits for
// Cnpj and 11 for Cpf; reading the other to test it would add it empty.
class TXMLCpfCnpjType : public NoTipado {
  ZULI_XML_TIPO(TXMLCpfCnpjType, "CpfCnpj")
  ZULI_XML_TEXTO(Cpf)
  ZULI_XML_TEXTO(Cnpj)
};
class TXMLIdentificacaoTomadorType : public NoTipado {
  ZULI_XML_TIPO(TXMLIdentificacaoTomadorType, "IdentificacaoTomador")
  ZULI_XML_ELEMENTO(TXMLCpfCnpjType, CpfCnpj)
  ZULI_XML_TEXTO(InscricaoMunicipal)
};
// The street line has the same name as the element around it: from the taker, Endereco() gives
// this node and Endereco().Endereco() the text inside it.
class TXMLEnderecoType : public NoTipado {
  ZULI_XML_TIPO(TXMLEnderecoType, "Endereco")
  ZULI_XML_TEXTO(Endereco)
  ZULI_XML_TEXTO(Numero)
  ZULI_XML_TEXTO(Complemento)
  ZULI_XML_TEXTO(Bairro)
  ZULI_XML_TEXTO(CodigoMunicipio)
  ZULI_XML_TEXTO(Uf)
  ZULI_XML_TEXTO(Cep)
};
class TXMLContatoType : public NoTipado {
  ZULI_XML_TIPO(TXMLContatoType, "Contato")
  ZULI_XML_TEXTO(Telefone)
  ZULI_XML_TEXTO(Email)
};
class TXMLTomadorType : public NoTipado {
  ZULI_XML_TIPO(TXMLTomadorType, "Tomador")
  ZULI_XML_ELEMENTO(TXMLIdentificacaoTomadorType, IdentificacaoTomador)
  ZULI_XML_TEXTO(RazaoSocial)
  ZULI_XML_ELEMENTO(TXMLEnderecoType, Endereco)
  ZULI_XML_ELEMENTO(TXMLContatoType, Contato)
};
class TXMLParcelaType : public NoTipado {
  ZULI_XML_TIPO(TXMLParcelaType, "Parcelas")
  ZULI_XML_TEXTO(Parcela)
  ZULI_XML_TEXTO(DataVencimento)
  ZULI_XML_TEXTO(Valor)
};
// Parcelas() reaches the first instalment however often it is called, so three instalments take
// one Parcelas() and two AddParcelas(). Condicao and QtdParcela are set before either, as elements
// created later would land after the instalments.
class TXMLCondicaoPagamentoType : public NoTipado {
  ZULI_XML_TIPO(TXMLCondicaoPagamentoType, "CondicaoPagamento")
  ZULI_XML_TEXTO(Condicao)
  ZULI_XML_TEXTO(QtdParcela)
  ZULI_XML_ELEMENTO(TXMLParcelaType, Parcelas)
  // "Parcelas" repeats without being a collection: a further one is a new
  // child at the end, typed as its first.
  TXMLParcelaType AddParcelas() { return TXMLParcelaType(FNo.AddChild(QLatin1String(TXMLParcelaType::kNome))); }
};
class TXMLIntermediarioServicoType : public NoTipado {
  ZULI_XML_TIPO(TXMLIntermediarioServicoType, "IntermediarioServico")
  ZULI_XML_TEXTO(RazaoSocial)
  ZULI_XML_ELEMENTO(TXMLCpfCnpjType, CpfCnpj)
  ZULI_XML_TEXTO(InscricaoMunicipal)
};
class TXMLConstrucaoCivilType : public NoTipado {
  ZULI_XML_TIPO(TXMLConstrucaoCivilType, "ConstrucaoCivil")
  ZULI_XML_TEXTO(CodigoObra)
  ZULI_XML_TEXTO(Art)
};

// The groups that not every RPS has, such as RpsSubstituido or ConstrucaoCivil, appear as soon as
// their accessor is called, before any value is set in them.
class TXMLInfRpsType : public NoTipado {
  ZULI_XML_TIPO(TXMLInfRpsType, "InfRps")
  ZULI_XML_ATRIBUTO(Id)
  ZULI_XML_ELEMENTO(TXMLIdentificacaoRpsType, IdentificacaoRps)
  ZULI_XML_TEXTO(DataEmissao)
  ZULI_XML_TEXTO(NaturezaOperacao)
  ZULI_XML_TEXTO(RegimeEspecialTributacao)
  ZULI_XML_TEXTO(OptanteSimplesNacional)
  ZULI_XML_TEXTO(IncentivadorCultural)
  ZULI_XML_TEXTO(Status)
  ZULI_XML_ELEMENTO(TXMLRpsSubstituidoType, RpsSubstituido)
  ZULI_XML_ELEMENTO(TXMLServicoType, Servico)
  ZULI_XML_ELEMENTO(TXMLPrestadorType, Prestador)
  ZULI_XML_ELEMENTO(TXMLTomadorType, Tomador)
  ZULI_XML_ELEMENTO(TXMLCondicaoPagamentoType, CondicaoPagamento)
  ZULI_XML_ELEMENTO(TXMLIntermediarioServicoType, IntermediarioServico)
  ZULI_XML_ELEMENTO(TXMLConstrucaoCivilType, ConstrucaoCivil)
};
class TXMLRpsType : public NoTipado {
  ZULI_XML_TIPO(TXMLRpsType, "Rps")
  ZULI_XML_ELEMENTO(TXMLInfRpsType, InfRps)
};
// The item's name comes from TXMLRpsType::kNome, so Count, Items and Clear see only the "Rps"
// children; the kNome below is the name of the list itself.
class TXMLListaRpsType : public ColecaoTipada<TXMLRpsType> {
 public:
  static constexpr const char* kNome = "ListaRps";
  using ColecaoTipada::ColecaoTipada;
};
// QuantidadeRps is a plain text that does not follow ListaRps().Count(): whoever adds an RPS also
// raises it. Rewriting it after the list exists does not move it, because the element keeps the
// place of its first access. Cnpj stands directly in the lot here, with no CpfCnpj around it.
class TXMLLoteRpsType : public NoTipado {
  ZULI_XML_TIPO(TXMLLoteRpsType, "LoteRps")
  ZULI_XML_ATRIBUTO(Id)
  ZULI_XML_TEXTO(NumeroLote)
  ZULI_XML_TEXTO(Cnpj)
  ZULI_XML_TEXTO(InscricaoMunicipal)
  ZULI_XML_TEXTO(QuantidadeRps)
  ZULI_XML_ELEMENTO(TXMLListaRpsType, ListaRps)
};
class TXMLEnviarLoteRpsEnvioType : public NoTipado {
  ZULI_XML_TIPO(TXMLEnviarLoteRpsEnvioType, "EnviarLoteRpsEnvio")
  ZULI_XML_ELEMENTO(TXMLLoteRpsType, LoteRps)
};

// The document of version "1.0" with its root in that namespace (none when
// empty); the document lives as long as the one the caller keeps.
inline TXMLEnviarLoteRpsEnvioType NewEnviarLoteRpsEnvio(platform::TnXMLDocument& documento,
                                                        const QString& namespaceUri) {
  documento.Version = QStringLiteral("1.0");
  return TXMLEnviarLoteRpsEnvioType(
      documento.CriarDocumento(QLatin1String(TXMLEnviarLoteRpsEnvioType::kNome), namespaceUri));
}

}  // namespace zuli::xml::betha1
