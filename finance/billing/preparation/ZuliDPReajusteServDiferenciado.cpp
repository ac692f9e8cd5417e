#include "ZuliDPReajusteServDiferenciado.h"
#include "ZuliPkMenus.h"
#include "ZuliReajuste.h"

#include <platform/db.h>
#include <platform/modules.h>
#include <platform/registry.h>

using namespace platform;
namespace rj = zuli::reajuste;

QString TZuliDPReajusteServDiferenciado::Pergunta() const {
  return Diferenciados() ? QStringLiteral("Deseja realmente efetuar o reajuste dos serviços diferenciados?")
                         : QStringLiteral("Deseja realmente efetuar o reajuste dos serviços?");
}

bool TZuliDPReajusteServDiferenciado::TemTrabalho() const {
  return !npqPowerParam.Param(QStringLiteral("pPercentual")).GetAsDecimal().isZero();
}

Decimal TZuliDPReajusteServDiferenciado::Novo(const Decimal& v, int escala) const {
  return rj::NovoPreco(v, npqPowerParam.Param(QStringLiteral("pPercentual")).GetAsDecimal(), rj::LerModo(npqPowerParam),
                       rj::LerPasso(npqPowerParam), escala);
}

void TZuliDPReajusteServDiferenciado::Trabalhar(QStringList& linhas) {
  TnDMConexao& con = nDMConexao();
  const bool diferenciados = Diferenciados();
  QVariantList binds;
  std::unique_ptr<Dataset> precos =
      Nutildb::ExecutarSQL(diferenciados ? SqlPrecosDiferenciados(binds) : SqlPrecosCadastro(), binds);
  TnFraProgresso& progresso = GetProgresso();
  progresso.ConfigurarProgressoTotal(*precos, QStringLiteral("Atualizando dados..."));
  if (!precos->isEmpty()) progresso.MostrarSimples();
  const Dataset& p = *precos;
  for (precos->first(); !precos->eof(); precos->next()) {
    progresso.IncProgressoTotal();
    QStringList partes;
    Decimal atual, novo;
    int afetadas = 0;
    if (diferenciados) {
      partes = Identificacao(p.field(0).value(), p.field(1).value(), p.field(4).value());
      atual = Decimal::fromVariant(p.field(3).value());
      novo = Novo(atual, 6);
      afetadas = con.ExecuteDirect(
          QStringLiteral("update SERVICODIFERENCIADO set VALORANTERIORDIFEREN = VALORSERVICODIFEREN,"
                         " VALORSERVICODIFEREN = ? where CODIGOCLIENTE = ? and CODIGOSERVICOESCRIT = ?"),
          {novo.toVariant(), p.field(0).value(), p.field(1).value()});
    } else {
      partes = Identificacao({}, p.field(0).value(), p.field(3).value());
      atual = Decimal::fromVariant(p.field(1).value());
      novo = Novo(atual, 2);
      afetadas = con.ExecuteDirect(QStringLiteral("update SERVICOESCRIT set VALORANTSERVICOESCRIT = VALORSERVICOESCRIT,"
                                                  " VALORSERVICOESCRIT = ? where CODIGOSERVICOESCRIT = ?"),
                                   {novo.toVariant(), p.field(0).value()});
    }
    partes << QStringLiteral("Vlr Atual: ") + FormatarDecimal(atual);
    // A row removed meanwhile is reported, not counted as raised.
    if (afetadas == 0)
      partes << QStringLiteral("Não alterado.");
    else
      partes << QStringLiteral("Vlr Novo: ") + FormatarDecimal(novo) + QLatin1Char('.');
    linhas << partes.join(QStringLiteral(", "));
  }
  if (ComVariaveis()) ReajustarServicosVariaveis();
}

void TZuliDPReajusteServDiferenciado::ReajustarServicosVariaveis() {
  TnDMConexao& con = nDMConexao();
  QVariantList binds;
  const QString condicao = CondicaoVariaveis(binds);
  std::unique_ptr<Dataset> variaveis = Nutildb::ExecutarSQL(
      QStringLiteral("select v.CODIGOESCRIT, v.CODIGOCLIENTE, v.CODIGOSERVICOESCRIT, v.DATASERVVAR, v.SEQSERVVAR,"
                     " v.QTDADESERVVAR, v.VALORUNITSERVVAR from SERVICOVARIAVEL v where") +
          condicao + QStringLiteral(" order by 1, 2, 3, 4, 5"),
      binds);
  TnFraProgresso& progresso = GetProgresso();
  progresso.ConfigurarProgressoTotal(*variaveis, QStringLiteral("Atualizando serviços variáveis..."));
  if (!variaveis->isEmpty()) progresso.MostrarSimples();
  const Dataset& v = *variaveis;
  for (variaveis->first(); !variaveis->eof(); variaveis->next()) {
    progresso.IncProgressoTotal();
    const Decimal unitario = Decimal::fromVariant(v.field(6).value());
    const Decimal novo = Novo(unitario, 2);
    // The total is kept to cents, as its column holds.
    const Decimal total = Nutil::RoundValor(novo * Decimal::fromVariant(v.field(5).value()), 2);
    con.ExecuteDirect(QStringLiteral("update SERVICOVARIAVEL set VALORUNITSERVVAR = ?, VALORTOTALSERVVAR = ?,"
                                     " VALORANTERIORUNITSERVVAR = ? where CODIGOESCRIT = ? and CODIGOCLIENTE = ?"
                                     " and CODIGOSERVICOESCRIT = ? and DATASERVVAR = ? and SEQSERVVAR = ?"),
                      {novo.toVariant(), total.toVariant(), unitario.toVariant(), v.field(0).value(),
                       v.field(1).value(), v.field(2).value(), v.field(3).value(), v.field(4).value()});
  }
}

static const ClassRegistrar registro{{
    .name = "TZuliDPReajusteServDiferenciado",
    .kind = "DP",
    .create = fabrica<TZuliDPReajusteServDiferenciado>,
    .menus = {{.category = ZuliPkMenu::Cadastros01_Clientes20,
               .caption = "Reajustar Serviços e Serviços Diferenciados",
               .index = 32,
               .imageIndex = 0,
               .modules = {Modulo::Zuli}}},
}};
