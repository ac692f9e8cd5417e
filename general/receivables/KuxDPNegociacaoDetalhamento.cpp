#include "KuxDPNegociacaoDetalhamento.h"

#include <platform/db.h>
#include <platform/error.h>
#include <platform/modules.h>
#include <platform/registry.h>
#include <platform/schema.h>

using namespace platform;

namespace {

const QString kNegociacao = QStringLiteral("Negociação");
const QString kParcelamento = QStringLiteral("Parcelamento");

FieldDef dinheiro(const char* nome, const char* rotulo) {
  return {.name = nome, .type = FieldType::Decimal, .precision = 15, .scale = 2, .label = rotulo};
}

}  // namespace

TnKuxDPNegociacaoDetalhamento::TnKuxDPNegociacaoDetalhamento(QObject* parent) : TnDMPowerParamGrid(parent) {
  FNaoCriarTrans = true;
  SetDBGridReadOnly(true);
  SetDBGridOrdenar(false);
  SetPesquisa(false);
  nClientDataSet.setFieldDefs({
      {.name = "PARCELA", .type = FieldType::Integer, .label = "Parcela"},
      {.name = "DTLCTO", .type = FieldType::Date, .label = "Lançamento"},
      {.name = "DTVENCTO", .type = FieldType::Date, .label = "Vencimento"},
      dinheiro("VALORNOMINAL", "Vlr Nominal"),
      dinheiro("JURO", "Vlr Juro"),
      dinheiro("MULTA", "Vlr Multa"),
      dinheiro("DESCONTO", "Vlr Desconto"),
      dinheiro("TARIFA", "Vlr Tarifa"),
      dinheiro("VALORTOTAL", "Vlr Total"),
  });
  nClientDataSet.createDataSet();
}

void TnKuxDPNegociacaoDetalhamento::ConfigurarParametros(TnpqPowerParam& params) {
  TnDMPowerParamGrid::ConfigurarParametros(params);
  int pos = 0;
  const auto add = [&](ParamDef d) {
    d.position = pos++;
    params.AddParam(std::move(d));
  };
  add({.alias = "pCodigoEscrit", .kind = TnTipoParam::ntpOculto, .dictionary = "CodigoEscrit", .visible = false});
  add({.alias = "pCodigoPessoaFin",
       .caption = "Cliente",
       .kind = TnTipoParam::ntpInteiro,
       .group = kNegociacao,
       .dictionary = "CODIGOPESSOAFIN",
       .required = true});
  add({.alias = "pCodigoConta",
       .caption = "Conta",
       .kind = TnTipoParam::ntpInteiro,
       .group = kNegociacao,
       .dictionary = "CODIGOCONTA",
       .required = true});
  add({.alias = "pConfiguracaoBoleto",
       .caption = "Configuração Boleto",
       .kind = TnTipoParam::ntpInteiro,
       .group = kNegociacao,
       .dictionary = "CODIGOEMPRESACFGBOLETO",
       .hint = "Informe o código da configuração do boleto desejada."});
  add({.alias = "pComplemento",
       .caption = "Observação",
       .kind = TnTipoParam::ntpTexto,
       .group = kNegociacao,
       .dictionary = "DICTEXTO",
       .maxLength = 300});
  add({.alias = "pValorNegociar",
       .caption = "Valor a Negociar",
       .kind = TnTipoParam::ntpDecimal,
       .group = kParcelamento,
       .dictionary = "DICVALOR",
       .enabled = false});
  add({.alias = "pDataVencto",
       .caption = "Primeiro Vencimento",
       .kind = TnTipoParam::ntpData,
       .group = kParcelamento,
       .dictionary = "DICDATA",
       .required = true});
  add({.alias = "pParcela",
       .caption = "Parcelas",
       .kind = TnTipoParam::ntpInteiro,
       .group = kParcelamento,
       .required = true,
       .defaultValue = "1"});
  add({.alias = "pTaxaJuro",
       .caption = "Taxa Juros (a.m)",
       .kind = TnTipoParam::ntpDecimal,
       .group = kParcelamento,
       .dictionary = "DICVALOR",
       .required = true,
       .defaultValue = "0,00"});
  add({.alias = "pTarifa",
       .caption = "Tarifa",
       .kind = TnTipoParam::ntpDecimal,
       .group = kParcelamento,
       .dictionary = "DICVALOR",
       .required = true,
       .defaultValue = "0,00"});
  add({.alias = "pTipoVencimento",
       .caption = "Tipo Vencimento",
       .kind = TnTipoParam::ntpCombo,
       .group = kParcelamento,
       .list = "Data Fixa=0;Dia Variável=1",
       .required = true,
       .defaultValue = "0"});
  add({.alias = "pPrazo",
       .caption = "Prazo entre parcelas",
       .kind = TnTipoParam::ntpInteiro,
       .group = kParcelamento,
       .defaultValue = "0",
       .enabled = false});
  add({.alias = "pValorTotal",
       .caption = "Valor Total",
       .kind = TnTipoParam::ntpDecimal,
       .group = kParcelamento,
       .dictionary = "DICVALOR",
       .enabled = false});
  add({.alias = "pDiferenca",
       .caption = "Diferença",
       .kind = TnTipoParam::ntpDecimal,
       .group = kParcelamento,
       .dictionary = "DICVALOR",
       .enabled = false});
}

void TnKuxDPNegociacaoDetalhamento::npqPowerParamParamChange(TnpqParamItem& item) {
  if (item.alias().compare(QLatin1String("pTipoVencimento"), Qt::CaseInsensitive) == 0)
    Param("pPrazo").SetEnabled(item.GetAsString().trimmed() == QLatin1String("1"));
}

void TnKuxDPNegociacaoDetalhamento::CarregarNegociacao() {
  const kux::TnNegociacao& n = kux::TnNegociacao::GetInstance();
  FPlano = n;
  FGerado = false;
  nClientDataSet.emptyDataSet();
  Param("pCodigoEscrit").SetAsInteger(n.CodigoEscrit);
  if (n.CODIGOPESSOAFIN > 0) Param("pCodigoPessoaFin").SetAsInteger(n.CODIGOPESSOAFIN);
  Param("pValorNegociar").SetAsDecimal(n.GetTotalEntrada());
  Param("pValorTotal").SetAsDecimal(Decimal());
  Param("pDiferenca").SetAsDecimal(Decimal());
  Param("pPrazo").SetEnabled(Param("pTipoVencimento").GetAsString().trimmed() == QLatin1String("1"));
}

void TnKuxDPNegociacaoDetalhamento::ValidarDado() {
  TnDMPowerParamGrid::ValidarDado();
  TnDMSQLDataSet& sql = nDMSQLDataSet();
  const kux::TnNegociacao& n = kux::TnNegociacao::GetInstance();
  if (!sql.PegarTemRegistro(QStringLiteral("PESSOAFINANCEIRO"), QStringLiteral("CODIGOPESSOAFIN"),
                            QStringLiteral("CODIGOPESSOAFIN = ?"), {Param("pCodigoPessoaFin").GetAsInteger()}))
    throw EnParam(QStringLiteral("pCodigoPessoaFin"), kux::TKuxMensagens::ClienteFornecedorNaoLocalizada());
  const QVariantList conta{Param("pCodigoConta").GetAsInteger()};
  if (!sql.PegarTemRegistro(QStringLiteral("KUXCONTA"), QStringLiteral("CODIGOCONTA"),
                            QStringLiteral("CODIGOCONTA = ?"), conta))
    throw EnParam(QStringLiteral("pCodigoConta"), kux::TKuxMensagens::ContaNaoLocalizada());
  const QVariant tipo = sql.PegarValorCampo(QStringLiteral("KUXCONTA"), QStringLiteral("TIPOCONTA"),
                                            QStringLiteral("CODIGOCONTA = ?"), conta);
  if (tipo.toInt() != 2) throw EnParam(QStringLiteral("pCodigoConta"), kux::TKuxMensagens::ContaAnalitica());
  // Without the bank-collection tables no configuration exists.
  if (!Param("pConfiguracaoBoleto").isEmpty() &&
      (!TabelaExiste(nDMConexao(), QStringLiteral("EMPRESACFGBOLETO")) ||
       !sql.PegarTemRegistro(QStringLiteral("EMPRESACFGBOLETO"), QStringLiteral("CODIGOESCRIT"),
                             QStringLiteral("CODIGOESCRIT = ? and CODIGOEMPRESACFGBOLETO = ?"),
                             {Param("pCodigoEscrit").GetAsInteger(), Param("pConfiguracaoBoleto").GetAsInteger()})))
    throw EnParam(QStringLiteral("pConfiguracaoBoleto"), kux::TKuxMensagens::ConfiguracaoBoletoNaoLocalizada());
  if (Param("pDataVencto").GetAsDate() < n.DataAcerto)
    throw EnParam(QStringLiteral("pDataVencto"),
                  QStringLiteral("A data do primeiro vencimento não pode ser menor que a data da negociação!"));
  if (Param("pParcela").GetAsInteger() < 1)
    throw EnParam(QStringLiteral("pParcela"), QStringLiteral("O número de parcelas deve ser maior que zero!"));
  if (Param("pTaxaJuro").GetAsDecimal().sign() < 0)
    throw EnParam(QStringLiteral("pTaxaJuro"),
                  QStringLiteral("O percentual da taxa de juros deve ser maior ou igual a zero!"));
  if (Param("pTarifa").GetAsDecimal().sign() < 0)
    throw EnParam(QStringLiteral("pTarifa"), QStringLiteral("O valor da tarifa deve ser maior ou igual a zero!"));
  if (Param("pTipoVencimento").GetAsInteger() == 1 && Param("pPrazo").GetAsInteger() < 1)
    throw EnParam(QStringLiteral("pPrazo"), QStringLiteral("O prazo entra as parcelas deve ser maior que zero!"));
}

void TnKuxDPNegociacaoDetalhamento::Executar() {
  TnDMPowerParamGrid::Executar();
  // The negotiation's titles as they are now, with this dialog's settings.
  const kux::TnNegociacao& n = kux::TnNegociacao::GetInstance();
  FPlano = n;
  FPlano.CODIGOPESSOAFIN = static_cast<int>(Param("pCodigoPessoaFin").GetAsInteger());
  FPlano.CodigoConta = static_cast<int>(Param("pCodigoConta").GetAsInteger());
  FPlano.PrimeiroVencimento = Param("pDataVencto").GetAsDate();
  FPlano.Parcelas = static_cast<int>(Param("pParcela").GetAsInteger());
  FPlano.TaxaJuros = Param("pTaxaJuro").GetAsDecimal();
  FPlano.Tarifa = Param("pTarifa").GetAsDecimal();
  FPlano.TipoVencimento = static_cast<int>(Param("pTipoVencimento").GetAsInteger());
  FPlano.Prazo = FPlano.TipoVencimento == 1 ? static_cast<int>(Param("pPrazo").GetAsInteger()) : 0;
  FPlano.ConfigBoleto = static_cast<int>(Param("pConfiguracaoBoleto").GetAsInteger());
  FPlano.COMPLEMENTO = Param("pComplemento").GetAsString();
  FPlano.GerarParcelamento();
  FGerado = true;
  CarregarParcelas();
}

void TnKuxDPNegociacaoDetalhamento::CarregarParcelas() {
  TnFraProgresso& progresso = GetProgresso();
  const int total = static_cast<int>(FPlano.ListaTitulosSaida.size());
  progresso.ConfigurarProgressoTotal(
      total, QStringLiteral("Processando parcelas: ") + FormatarDecimal(Decimal(total), QStringLiteral("#,##0")));
  nClientDataSet.disableControls();
  nClientDataSet.emptyDataSet();
  for (const kux::TnNegociacaoTitulos& p : FPlano.ListaTitulosSaida) {
    nClientDataSet.append();
    nClientDataSet["PARCELA"].setValue(p.Parcela);
    nClientDataSet["DTLCTO"].setValue(p.DataLcto);
    nClientDataSet["DTVENCTO"].setValue(p.DataVencto);
    nClientDataSet["VALORNOMINAL"].setValue(p.ValorNominal.toVariant());
    nClientDataSet["JURO"].setValue(p.ValorJuros.toVariant());
    nClientDataSet["MULTA"].setValue(p.Multa.toVariant());
    nClientDataSet["DESCONTO"].setValue(p.Desconto.toVariant());
    nClientDataSet["TARIFA"].setValue(p.Tarifa.toVariant());
    nClientDataSet["VALORTOTAL"].setValue(p.ValorTotal.toVariant());
    nClientDataSet.post();
    progresso.IncProgressoTotal();
  }
  nClientDataSet.first();
  nClientDataSet.enableControls();
  Param("pValorTotal").SetAsDecimal(FPlano.GetTotalSaida());
  Param("pDiferenca").SetAsDecimal(FPlano.GetTotalSaida() - FPlano.GetTotalEntrada());
}

bool TnKuxDPNegociacaoDetalhamento::Confirmar() {
  if (!FGerado) return false;
  kux::TnNegociacao& n = kux::TnNegociacao::GetInstance();
  n.CODIGOPESSOAFIN = FPlano.CODIGOPESSOAFIN;
  n.CodigoConta = FPlano.CodigoConta;
  n.PrimeiroVencimento = FPlano.PrimeiroVencimento;
  n.Parcelas = FPlano.Parcelas;
  n.TaxaJuros = FPlano.TaxaJuros;
  n.Tarifa = FPlano.Tarifa;
  n.TipoVencimento = FPlano.TipoVencimento;
  n.Prazo = FPlano.Prazo;
  n.ConfigBoleto = FPlano.ConfigBoleto;
  n.COMPLEMENTO = FPlano.COMPLEMENTO;
  n.ListaTitulosSaida = FPlano.ListaTitulosSaida;
  return true;
}

static const ClassRegistrar registro(ClasseOculta("TnKuxDPNegociacaoDetalhamento", "DP",
                                                  fabrica<TnKuxDPNegociacaoDetalhamento>,
                                                  {.caption = "Negociação",
                                                   .verificaSelecao = "CodigoEscrit",
                                                   .criarMenu = false,
                                                   .controlaDireito = false,
                                                   .modules = {Modulo::nKux}},
                                                  QStringLiteral("TnKuxDPNegociacao")));
