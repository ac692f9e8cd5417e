/*
 * Gives typed access to a "lote" document that NewLote starts, with the provider, the lot's own
 * fields and its "rps" items, each with a taker. The accessors carry the names the generators use,
 * while the lower-case element names are given apart. Whole numbers go through qint32 members and
 * the amounts stay texts that the caller formats. Elements take their place at first access, so
 * the fields are filled in the declared order.
 */
#pragma once
// The batch file "lote" of the Joinville RPS layout (rps_1.0.xsd), typed. Its
// elements are in no namespace; the declarations of the written file are the
// generator's.
#include "ZuliXmlTipado.h"

namespace zuli::xml::joinville {

class TXMLPrestadorType : public NoTipado {
  ZULI_XML_TIPO(TXMLPrestadorType, "prestador")
  ZULI_XML_TEXTO_EM(Documento, "documento")
  ZULI_XML_TEXTO_EM(RazaoSocial, "razao_social")
};
// The integer members can be set before they exist but not read: Numero() on a new taker creates
// an empty "numero" and then throws, since an empty text is no number. A house number such as
// "12A" does not fit the setter either.
class TXMLTomadorType : public NoTipado {
  ZULI_XML_TIPO(TXMLTomadorType, "tomador")
  ZULI_XML_TEXTO_EM(Documento, "documento")
  ZULI_XML_TEXTO_EM(Nome, "nome")
  ZULI_XML_INTEIRO_EM(InscricaoMunicipal, "inscricao_municipal")
  ZULI_XML_TEXTO_EM(Email, "email")
  ZULI_XML_INTEIRO_EM(SituacaoEspecial, "situacao_especial")
  ZULI_XML_TEXTO_EM(Cep, "cep")
  ZULI_XML_TEXTO_EM(Endereco, "endereco")
  ZULI_XML_INTEIRO_EM(Numero, "numero")
  ZULI_XML_TEXTO_EM(Complemento, "complemento")
  ZULI_XML_TEXTO_EM(Bairro, "bairro")
  ZULI_XML_TEXTO_EM(Cidade, "cidade")
  ZULI_XML_TEXTO_EM(Estado, "estado")
};
class TXMLRpsType : public NoTipado {
  ZULI_XML_TIPO(TXMLRpsType, "rps")
  ZULI_XML_TEXTO_EM(Serie, "serie")
  ZULI_XML_TEXTO_EM(Data, "data")
  ZULI_XML_INTEIRO_EM(Numero, "numero")
  ZULI_XML_TEXTO_EM(Operacao, "operacao")
  ZULI_XML_INTEIRO_EM(Tipo, "tipo")
  ZULI_XML_ELEMENTO(TXMLTomadorType, tomador)
  ZULI_XML_TEXTO_EM(DescricaoServicos, "descricao_servicos")
  ZULI_XML_TEXTO_EM(ValorTotal, "valor_total")
  ZULI_XML_TEXTO_EM(ValorDeducao, "valor_deducao")
  ZULI_XML_TEXTO_EM(Servico, "servico")
  ZULI_XML_TEXTO_EM(AliquotaIss, "aliquota_iss")
  ZULI_XML_TEXTO_EM(ValorIss, "valor_iss")
  ZULI_XML_INTEIRO_EM(IssRetido, "iss_retido")
  ZULI_XML_TEXTO_EM(ValorIrrf, "valor_irrf")
  ZULI_XML_TEXTO_EM(ValorInss, "valor_inss")
  ZULI_XML_TEXTO_EM(ValorPis, "valor_pis")
  ZULI_XML_TEXTO_EM(ValorCofins, "valor_cofins")
  ZULI_XML_TEXTO_EM(ValorCsll, "valor_csll")
  ZULI_XML_TEXTO_EM(LocalServico, "local_servico")
};
// The "rps" items of the lot.
class TXMLRpsTypeList : public ColecaoTipada<TXMLRpsType> {
 public:
  using ColecaoTipada::ColecaoTipada;
};
// The "rps" items lie straight under "lote", with no list element around them, so rps() wraps this
// same node and picks its children by name; Clear() on it leaves "versao" or "prestador" in place.
// Add() appends at the end, which is why the header fields come before the first item.
class TXMLLoteType : public NoTipado {
  ZULI_XML_TIPO(TXMLLoteType, "lote")
  ZULI_XML_ATRIBUTO_EM(Xmlns, "xmlns")
  ZULI_XML_ATRIBUTO_EM(XmlnsXsi, "xmlns:xsi")
  ZULI_XML_ATRIBUTO_EM(XsiSchemaLocation, "xsi:schemaLocation")
  ZULI_XML_TEXTO_EM(Versao, "versao")
  ZULI_XML_INTEIRO_EM(Numero, "numero")
  ZULI_XML_INTEIRO_EM(Tipo, "tipo")
  ZULI_XML_ELEMENTO(TXMLPrestadorType, prestador)
  TXMLRpsTypeList rps() const { return TXMLRpsTypeList(FNo); }
};

using IXMLLoteType = TXMLLoteType;
using IXMLRpsType = TXMLRpsType;

// A new document of version "1.0" whose root "lote" is in no namespace.
inline TXMLLoteType NewLote(platform::TnXMLDocument& documento) {
  documento.Version = QStringLiteral("1.0");
  return TXMLLoteType(documento.CriarDocumento(QLatin1String(TXMLLoteType::kNome)));
}

}  // namespace zuli::xml::joinville
