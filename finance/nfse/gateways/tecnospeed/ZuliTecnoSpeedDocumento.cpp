// The TecnoSpeed issue document of one RPS.
#include <platform/inscricao.h>
#include <platform/clock.h>
#include <platform/db.h>
#include <platform/files.h>
#include <platform/messages.h>
#include <platform/nfse.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryFile>

#include "../ZuliGatewayProvedor.h"
#include "ZuliNfseTecnoSpeed.h"

using namespace platform;
using namespace zuli::nfse::gateway;

namespace zuli::nfse::tecnospeed {

namespace {

// Builds the JSON text that the gateway receives to issue one RPS, taking nearly all values from
// the dataset fields of the request's mapper and one tax code from a query of its own. The service
// and the single installment are filled first, then placed as one-element lists inside the main
// document, which is itself wrapped in a list. Nothing is sent or stored here. The fields are read
// at the dataset's current position, so the caller must have it on the right RPS before the call.
Json Num(const Field* f) { return Numero(Dec(f)); }

// Pairs of carriage returns are replaced before single ones so that a pair gives one bar: "A\r\rB"
// becomes "A|B", where the reverse order would give "A||B". Three in a row give two bars, one for
// the pair and one for the rest. Line feeds are left as they are.
QString Discriminacao(QString t) {
  t.replace(QStringLiteral("\r\r"), QStringLiteral("|"));
  t.replace(u'\r', u'|');
  return t;
}

// The contract's CFPS wins and the office's own code is used only when that is blank. The query
// starts from the contract, so a client without one gets an empty code even if the office has its
// own.
QString CodigoTributacao(int codigoEscrit, int codigoCliente) {
  const auto linha =
      nDMConexao().PrimeiraLinha(QStringLiteral("SELECT SC.CFPS, E.CODIGOTRIBMUNICSERVICO FROM SERVICOCONTRATO SC"
                                                " JOIN ESCRITORIO E ON E.CODIGOESCRIT = SC.CODIGOESCRIT"
                                                " WHERE SC.CODIGOESCRIT = ? AND SC.CODIGOCLIENTE = ?"),
                                 {codigoEscrit, codigoCliente});
  if (!linha) return {};
  const QString cfps = (*linha)[0].toString().trimmed();
  // The cut to 20 characters applies to whichever of the two codes was chosen.
  return (cfps.isEmpty() ? (*linha)[1].toString().trimmed() : cfps).left(20);
}

}  // namespace

// Requires a non-null MapperRps, which is dereferenced at once. The tax code lookup means that the
// database is read even in a generate-only run.
QString TnGeradorLoteTecnoSpeed::MontarJsonNota(const TnGeradorLoteRequest& req) {
  const TnMapperRps& m = *req.MapperRps;
  // Stays null when the item dataset is missing or empty; the service code is then empty and the
  // quantity 0. Otherwise only the item at the dataset's current position is used, not the whole
  // list.
  const TnMapperItensNota* itens = req.CdsItensNota && !req.CdsItensNota->isEmpty() ? req.MapperItensNota : nullptr;
  // One code serves both PIS and COFINS below: "99" when the office opts for Simples Nacional,
  // "01" when it does not.
  const QString cst = Flag(m.OptanteSimplesNacional) ? QStringLiteral("99") : QStringLiteral("01");
  const QString codigoTributacao = CodigoTributacao(req.CodigoEscrit, int(Inteiro(m.CodigoCliente)));

  // A slash in a name marks a level of nesting, so "iss/aliquota" and "iss/valor" end up side by
  // side inside one "iss" object.
  TnJsonCaminho s;
  // Several amounts come from similar fields and are easy to swap: valor/servico is the gross
  // value, valor/unitario the services value and valor/liquido the net value of the note. The city
  // of incidence is the provider's, not the customer's. Deductions, the conditional discount, the
  // approximate taxes, other withholdings and CPP are fixed at 0. The two codes read with toInt
  // become 0 when their text is blank or not a number.
  s.SetTexto("codigo", itens ? Texto(itens->ItemListaServico) : QString())
      .SetTexto("discriminacao", Discriminacao(Texto(m.ServicoDiscriminacao)))
      .SetTexto("codigoTributacao", codigoTributacao)
      .SetTexto("cnae", Texto(m.ServicoCodigoCnae))
      .SetTexto("codigoCidadeIncidencia", Texto(m.PrestadorCodigoRAIS))
      .SetTexto("descricaoCidadeIncidencia", Texto(m.PrestadorEnderecoNomeMunic))
      .SetValor("iss/tipoTributacao", Texto(m.SituacaoTributaria).trimmed().toInt())
      .SetValor("iss/exigibilidade", Texto(m.NaturezaOperacao).trimmed().toInt())
      .SetValor("iss/retido", Flag(m.ServicoIssRetido))
      .SetValor("iss/aliquota", Num(m.ServicoAliquota))
      .SetValor("iss/valor", Num(m.ServicoValorIss))
      .SetValor("iss/valorRetido", Num(m.ServicoValorIssRetido))
      .SetTexto("iss/processoSuspensao", {})
      .SetValor("valor/servico", Num(m.ServicoValorBruto))
      .SetValor("valor/baseCalculo", Num(m.ServicoBaseCalculoImpostos))
      .SetValor("valor/deducoes", 0)
      .SetValor("valor/descontoCondicionado", 0)
      .SetValor("valor/descontoIncondicionado", Num(m.ServicoValorIncondicional))
      .SetValor("valor/liquido", Num(m.ServicoValorLiquidoNfse))
      .SetValor("valor/unitario", Num(m.ServicoValorServicos))
      .SetValor("valor/quantidade", itens ? Num(itens->Quantidade) : Json(0))
      .SetValor("valor/valorAproximadoTributos", 0)
      .SetValor("retencao/pis/baseCalculo", Num(m.ServicoBasePIS))
      .SetValor("retencao/pis/aliquota", Num(m.ServicoAliqPis))
      .SetValor("retencao/pis/valor", Num(m.ServicoValorPis))
      .SetString("retencao/pis/cst", cst)
      .SetValor("retencao/cofins/baseCalculo", Num(m.ServicoBaseCOFINS))
      .SetValor("retencao/cofins/aliquota", Num(m.ServicoAliqCofins))
      .SetValor("retencao/cofins/valor", Num(m.ServicoValorCofins))
      .SetString("retencao/cofins/cst", cst)
      .SetValor("retencao/csll/aliquota", Num(m.ServicoAliqCsll))
      .SetValor("retencao/csll/valor", Num(m.ServicoValorCsll))
      .SetValor("retencao/inss/aliquota", Num(m.ServicoAliqInss))
      .SetValor("retencao/inss/valor", Num(m.ServicoValorInss))
      .SetValor("retencao/irrf/aliquota", Num(m.ServicoAliqIr))
      .SetValor("retencao/irrf/valor", Num(m.ServicoValorIr))
      .SetValor("retencao/outrasRetencoes", 0)
      .SetValor("retencao/cpp/aliquota", 0)
      .SetValor("retencao/cpp/valor", 0);

  // There is one installment, numbered 1, and it carries the same net value as valor/liquido, so
  // the two must change together.
  Json parcela = Json::object();
  // Both a missing field and a null one lead to an invalid date, which is tested once below.
  const QDate vencimento = m.DataVencimento && !m.DataVencimento->isNull() ? m.DataVencimento->asDate() : QDate();
  // Without a due date the key is still written, holding a JSON null and not an empty text.
  parcela["dataVencimento"] =
      vencimento.isValid() ? Json(S(vencimento.toString(QStringLiteral("yyyy-MM-dd")))) : Json();
  parcela["numero"] = 1;
  parcela["tipoPagamento"] = Inteiro(m.ServicoVistaPrazo);
  parcela["valor"] = Num(m.ServicoValorLiquidoNfse);

  const QDateTime emissao = m.DataEmissao && !m.DataEmissao->isNull() ? m.DataEmissao->asDateTime() : QDateTime();
  // One issue moment feeds two fields: rps/competencia takes the day alone and rps/dataEmissao the
  // day with its time. Without a valid date both receive an empty text.
  const auto formatar = [&](const char* mascara) {
    return emissao.isValid() ? emissao.toString(QString::fromLatin1(mascara)) : QString();
  };
  // These two tests look for a missing or null field only. A field that holds an empty text does
  // not get the "Brasil" or "Isento" default and goes out empty.
  const bool semPais = !m.TomadorEnderecoNomePais || m.TomadorEnderecoNomePais->isNull();
  const bool semIE = !m.TomadorInscricaoEstadual || m.TomadorInscricaoEstadual->isNull();

  TnJsonCaminho d;
  // The RPS number goes out twice, as text in idIntegracao and as a number in rps/numero. The
  // query relies on the first when the gateway's answer lacks the second. The provider is
  // identified only by its CNPJ here, with its address given separately as the place of service.
  // The rps/dataVencimento text is left empty because the due date travels in the installment.
  d.SetTexto("idIntegracao", Texto(m.IdentificacaoRpsNumero))
      .SetTexto("prestador/cpfCnpj", Texto(m.PrestadorCnpj))
      .SetTexto("tomador/cpfCnpj", Texto(m.TomadorInscrFederal))
      .SetTexto("tomador/razaoSocial", Texto(m.TomadorRazaoSocial))
      .SetTexto("tomador/endereco/bairro", Texto(m.TomadorEnderecoBairro))
      .SetTexto("tomador/endereco/cep", Texto(m.TomadorEnderecoCep))
      .SetTexto("tomador/endereco/codigoCidade", Texto(m.TomadorEnderecoCodigoMunicipio))
      .SetTexto("tomador/endereco/estado", Texto(m.TomadorEnderecoUf))
      .SetTexto("tomador/endereco/logradouro", Texto(m.TomadorEnderecoLogradouro))
      .SetTexto("tomador/endereco/numero", Texto(m.TomadorEnderecoNumero))
      .SetTexto("tomador/endereco/tipoLogradouro", Texto(m.TomadorEnderecoTipoLogradouro))
      .SetTexto("tomador/endereco/codigoPais", Texto(m.TomadorEnderecoPais))
      .SetTexto("tomador/endereco/complemento", Texto(m.TomadorEnderecoComplemento))
      .SetTexto("tomador/endereco/descricaoCidade", Texto(m.TomadorEnderecoNomeMunic))
      .SetString("tomador/endereco/descricaoPais",
                 semPais ? QStringLiteral("Brasil") : Texto(m.TomadorEnderecoNomePais))
      .SetString("tomador/endereco/tipoBairro", QStringLiteral("Bairro"))
      .SetTexto("tomador/email", Texto(m.TomadorEmail))
      .SetString("tomador/inscricaoEstadual", semIE ? QStringLiteral("Isento") : Texto(m.TomadorInscricaoEstadual))
      .SetTexto("tomador/inscricaoMunicipal", Texto(m.TomadorInscricaoMunicipal))
      .SetTexto("tomador/inscricaoSuframa", {})
      .SetTexto("tomador/nomeFantasia", Texto(m.TomadorNomeFantasia))
      .SetValor("tomador/orgaoPublico", false)
      .SetTexto("tomador/telefone/numero", Texto(m.TomadorContatoTelefone))
      .SetTexto("tomador/telefone/ddd", Texto(m.TomadorContatoDDD))
      .SetValor("tomador/indicadorInscricaoEstadual", 2)
      .SetTexto("tomador/codigoEstrangeiro", {})
      .SetSubjson("servico", Json::array({s.Objeto()}))
      .SetTexto("cidadePrestacao/codigo", Texto(m.PrestadorCodigoRAIS))
      .SetTexto("cidadePrestacao/descricao", Texto(m.PrestadorEnderecoNomeMunic))
      .SetTexto("cidadePrestacao/bairro", Texto(m.PrestadorEnderecoBairro))
      .SetTexto("cidadePrestacao/cep", Texto(m.PrestadorCEP))
      .SetTexto("cidadePrestacao/complemento", Texto(m.PrestadorEnderecoComplemento))
      .SetTexto("cidadePrestacao/estado", Texto(m.PrestadorUF))
      .SetTexto("cidadePrestacao/logradouro", Texto(m.PrestadorEnderecoLogradouro))
      .SetTexto("cidadePrestacao/numero", Texto(m.PrestadorEnderecoNumero))
      .SetString("cidadePrestacao/tipoBairro", QStringLiteral("Bairro"))
      .SetTexto("cidadePrestacao/tipoLogradouro", Texto(m.PrestadorEnderecoTipoLogradouro))
      .SetTexto("informacoesComplementares", {})
      .SetValor("naturezaTributacao", Inteiro(m.NaturezaTributacao))
      .SetTexto("rps/competencia", formatar("yyyy-MM-dd"))
      .SetTexto("rps/dataEmissao", formatar("yyyy-MM-dd HH:mm:ss"))
      .SetTexto("rps/dataVencimento", {})
      .SetTexto("rps/serie", Texto(m.IdentificacaoRpsSerie))
      .SetValor("rps/numero", NumeroDoTexto(QStringLiteral("rps/numero"), Texto(m.IdentificacaoRpsNumero)))
      .SetSubjson("parcelas", Json::array({parcela}));
  // The outer list is written even for a single RPS, giving the form [{...}].
  return TnUtilJson::Escrever(Json::array({d.Objeto()}));
}

}  // namespace zuli::nfse::tecnospeed
