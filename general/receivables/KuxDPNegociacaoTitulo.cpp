#include "KuxDPNegociacaoTitulo.h"

#include "KuxNegociacao.h"

#include <platform/error.h>
#include <platform/modules.h>
#include <platform/registry.h>

using namespace platform;

namespace {

Decimal round2(const Decimal& v) { return Nutil::RoundValor(v, 2); }

const QString kGrupo = QStringLiteral("Negociação");

}  // namespace

TnKuxDPNegociacaoTitulo::TnKuxDPNegociacaoTitulo(QObject* parent) : TnDMPowerParam(parent) {
  // It only computes: the negotiation writes.
  FNaoCriarTrans = true;
}

void TnKuxDPNegociacaoTitulo::ConfigurarParametros(TnpqPowerParam& params) {
  TnDMPowerParam::ConfigurarParametros(params);
  params.AddParam({.alias = "pCodigoEscrit",
                   .kind = TnTipoParam::ntpOculto,
                   .position = 0,
                   .dictionary = "CodigoEscrit",
                   .visible = false});
  int pos = 1;
  const auto somenteLeitura = [&](const char* alias, const char* caption, TnTipoParam tipo, const char* dic) {
    params.AddParam({.alias = alias,
                     .caption = caption,
                     .kind = tipo,
                     .position = pos++,
                     .group = kGrupo,
                     .dictionary = dic,
                     .enabled = false});
  };
  const auto editavel = [&](const char* alias, const char* caption) {
    params.AddParam({.alias = alias,
                     .caption = caption,
                     .kind = TnTipoParam::ntpDecimal,
                     .position = pos++,
                     .group = kGrupo,
                     .dictionary = "DICVALOR",
                     .required = true,
                     .defaultValue = "0,00"});
  };
  somenteLeitura("pCodigoPessoaFin", "Cliente", TnTipoParam::ntpInteiro, "CODIGOPESSOAFIN");
  somenteLeitura("pCodigoConta", "Conta", TnTipoParam::ntpInteiro, "CODIGOCONTA");
  somenteLeitura("pValorNegociar", "Valor a Negociar", TnTipoParam::ntpDecimal, "DICVALOR");
  somenteLeitura("pDataVencto", "Data Vencimento", TnTipoParam::ntpData, "DICDATA");
  somenteLeitura("pDataNegociacao", "Data Negociação", TnTipoParam::ntpData, "DICDATA");
  editavel("pMulta", "Valor Multa");
  editavel("pTaxaJuro", "Taxa Juros (a.m)");
  editavel("pDesconto", "Valor Desconto");
  somenteLeitura("pValorTotal", "Valor Total", TnTipoParam::ntpDecimal, "DICVALOR");
  somenteLeitura("pValorJuro", "Valor Juros", TnTipoParam::ntpDecimal, "DICVALOR");
  somenteLeitura("pDiferenca", "Diferença", TnTipoParam::ntpDecimal, "DICVALOR");
}

void TnKuxDPNegociacaoTitulo::CarregarTitulo() {
  FConfirmado = false;
  const kux::TnNegociacao& n = kux::TnNegociacao::GetInstance();
  const kux::TnNegociacaoTitulos& t = n.TituloAtual;
  Param("pCodigoEscrit").SetAsInteger(t.CodigoEscrit);
  Param("pCodigoPessoaFin").SetAsInteger(t.CODIGOPESSOAFIN);
  if (t.CodigoConta > 0)
    Param("pCodigoConta").SetAsInteger(t.CodigoConta);
  else
    Param("pCodigoConta").Clear();
  Param("pValorNegociar").SetAsDecimal(t.ValorNominal);
  Param("pDataVencto").SetAsDate(t.DataVencto);
  Param("pDataNegociacao").SetAsDate(n.DataAcerto);
  Param("pMulta").SetAsDecimal(t.Multa);
  Param("pTaxaJuro").SetAsDecimal(t.TaxaJuros);
  Param("pDesconto").SetAsDecimal(t.Desconto);
  Param("pValorTotal").SetAsDecimal(t.ValorTotal);
  Param("pDiferenca").SetAsDecimal(t.ValorTotal - t.ValorNominal);
  Param("pValorJuro").SetAsDecimal(t.ValorJuros);
}

void TnKuxDPNegociacaoTitulo::ValidarDado() {
  TnDMPowerParam::ValidarDado();
  const std::pair<const char*, const char*> checagens[] = {
      {"pMulta", "O valor da multa deve ser maior ou igual a zero!"},
      {"pTaxaJuro", "A taxa de juros deve ser maior ou igual a zero!"},
      {"pDesconto", "O valor do desconto deve ser maior ou igual a zero!"},
  };
  for (const auto& [alias, texto] : checagens)
    if (round2(Param(alias).GetAsDecimal()).sign() < 0) throw EnParam(alias, texto);
  // A discount beyond the title with its fine and interest would turn it into a credit.
  const kux::TnNegociacao& n = kux::TnNegociacao::GetInstance();
  const Decimal desconto = round2(Param("pDesconto").GetAsDecimal());
  const TnNegociacaoTituloCalculo c =
      Calcular(n.DataAcerto, n.TituloAtual.DataVencto, n.TituloAtual.ValorNominal,
               round2(Param("pMulta").GetAsDecimal()), Param("pTaxaJuro").GetAsDecimal(), desconto);
  if (c.Total.sign() < 0)
    throw EnParam("pDesconto", QStringLiteral("O desconto de %1 é maior que o valor do título com multa e juros (%2).")
                                   .arg(FormatarDecimal(desconto), FormatarDecimal(c.Total + desconto)));
}

TnNegociacaoTituloCalculo TnKuxDPNegociacaoTitulo::Calcular(const QDate& dataAcerto, const QDate& vencto,
                                                            const Decimal& nominal, const Decimal& multa,
                                                            const Decimal& taxa, const Decimal& desconto) {
  const Decimal base = round2(nominal) + round2(multa);
  const Decimal juro = round2(kux::TnNegociacao::CalcularJuro(dataAcerto, vencto, base, taxa));
  const Decimal total = round2(base + juro) - round2(desconto);
  return {juro, total, round2(total - nominal)};
}

void TnKuxDPNegociacaoTitulo::Executar() {
  TnDMPowerParam::Executar();
  kux::TnNegociacao& n = kux::TnNegociacao::GetInstance();
  kux::TnNegociacaoTitulos& t = n.TituloAtual;
  const Decimal multa = round2(Param("pMulta").GetAsDecimal());
  const Decimal taxa = Param("pTaxaJuro").GetAsDecimal();
  const Decimal desconto = round2(Param("pDesconto").GetAsDecimal());
  const TnNegociacaoTituloCalculo c = Calcular(n.DataAcerto, t.DataVencto, t.ValorNominal, multa, taxa, desconto);
  Param("pValorJuro").SetAsDecimal(c.Juro);
  Param("pValorTotal").SetAsDecimal(c.Total);
  Param("pDiferenca").SetAsDecimal(c.Diferenca);
  // Only a recalculation that went through reaches the title.
  t.Multa = multa;
  t.TaxaJuros = round2(taxa);
  t.ValorJuros = c.Juro;
  t.Desconto = desconto;
  t.ValorTotal = c.Total;
  FConfirmado = true;
}

static const ClassRegistrar registro(ClasseOculta("TnKuxDPNegociacaoTitulo", "DP", fabrica<TnKuxDPNegociacaoTitulo>,
                                                  {.caption = "Negociação",
                                                   .verificaSelecao = "CodigoEscrit",
                                                   .criarMenu = false,
                                                   .controlaDireito = false,
                                                   .modules = {Modulo::nKux}},
                                                  QStringLiteral("TnKuxDPNegociacao")));
