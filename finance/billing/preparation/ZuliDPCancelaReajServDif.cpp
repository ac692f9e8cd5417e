/*
 * Undoes the last price adjustment by copying each stored previous price back over the current
 * one. Trabalhar reads the selected rows with the SQL of the base class, updates them one at a
 * time and adds one report line per price. Diferenciados() chooses between the two price tables
 * throughout: the question asked, the query, the field positions and the update. The variable
 * services follow in a single statement when ComVariaveis() asks for them, and add nothing to the
 * report lines.
 */
#include "ZuliDPCancelaReajServDif.h"
#include "ZuliPkMenus.h"

#include <platform/db.h>
#include <platform/modules.h>
#include <platform/registry.h>

using namespace platform;

QString TZuliDPCancelaReajServDif::Pergunta() const {
  return Diferenciados() ? QStringLiteral("Deseja realmente cancelar o reajuste dos serviços diferenciados?")
                         : QStringLiteral("Deseja realmente cancelar o reajuste dos serviços?");
}

void TZuliDPCancelaReajServDif::Trabalhar(QStringList& linhas) {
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
    // The two queries lay out their columns differently. Differentiated prices give client,
    // service, previous, current and a last text at 0 to 4; the register gives service, current,
    // previous and the text at 0 to 3. Only the previous price sits at 2 in both.
    const QVariant cliente = diferenciados ? p.field(0).value() : QVariant();
    const QVariant servico = p.field(diferenciados ? 1 : 0).value();
    const QVariant atual = p.field(diferenciados ? 3 : 1).value();
    const QVariant anterior = p.field(2).value();
    QStringList partes = Identificacao(cliente, servico, p.field(diferenciados ? 4 : 3).value());
    partes << QStringLiteral("Vlr Atual: ") + FormatarDecimal(Decimal::fromVariant(atual));
    // Never adjusted (a price typed on the clients' page starts with 0 before it): nothing to put back.
    if (anterior.isNull() || Decimal::fromVariant(anterior).isZero()) {
      linhas << partes.join(QStringLiteral(", ")) + QStringLiteral(", Não alterado.");
      continue;
    }
    // The previous price stays in its column after the copy, so a second run writes the same price
    // again.
    const int afetadas =
        diferenciados
            ? con.ExecuteDirect(
                  QStringLiteral("update SERVICODIFERENCIADO set VALORSERVICODIFEREN = VALORANTERIORDIFEREN"
                                 " where CODIGOCLIENTE = ? and CODIGOSERVICOESCRIT = ?"
                                 " and VALORANTERIORDIFEREN is not null"),
                  {cliente, servico})
            : con.ExecuteDirect(QStringLiteral("update SERVICOESCRIT set VALORSERVICOESCRIT = VALORANTSERVICOESCRIT"
                                               " where CODIGOSERVICOESCRIT = ? and VALORANTSERVICOESCRIT is not null"),
                                {servico});
    // No row is touched when the price was deleted, or its previous value cleared, after the list
    // was read.
    if (afetadas == 0)
      partes << QStringLiteral("Não alterado.");
    else
      partes << QStringLiteral("Vlr Retornado: ") + FormatarDecimal(Decimal::fromVariant(anterior)) + QLatin1Char('.');
    linhas << partes.join(QStringLiteral(", "));
  }
  if (ComVariaveis()) {
    QVariantList b;
    const QString condicao = CondicaoVariaveis(b);
    // The total is worked out again from the restored unit price: 10.50 for 3 units gives 31.50.
    // Clearing the previous price takes the row out of a second run, unlike the prices above.
    con.ExecuteDirect(QStringLiteral("update SERVICOVARIAVEL v set v.VALORUNITSERVVAR = v.VALORANTERIORUNITSERVVAR,"
                                     " v.VALORTOTALSERVVAR = round(v.VALORANTERIORUNITSERVVAR * v.QTDADESERVVAR, 2),"
                                     " v.VALORANTERIORUNITSERVVAR = null"
                                     " where v.VALORANTERIORUNITSERVVAR is not null and") +
                          condicao,
                      b);
  }
}

static const ClassRegistrar registro{{
    .name = "TZuliDPCancelaReajServDif",
    .kind = "DP",
    .create = fabrica<TZuliDPCancelaReajServDif>,
    .menus = {{.category = ZuliPkMenu::Cadastros01_Clientes20,
               .caption = "Cancelar Reajuste de Serviços e Serviços Diferenciados",
               .index = 33,
               .imageIndex = 0,
               .modules = {Modulo::Zuli}}},
}};
