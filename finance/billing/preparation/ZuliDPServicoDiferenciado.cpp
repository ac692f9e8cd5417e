/*
 * Reads, checks and writes a client's own price per service for the grid of the base class, which
 * decides when each step runs. A load takes the stored prices as decimals, a file line passes
 * through LerValor, and a save receives the rows that differ and turns them into inserts, deletes
 * and updates. Zero stands for "no price", so saving a zero over a price removes its row. The
 * statements rely on the transaction the base has opened, and the refresh comes after its commit.
 */
#include "ZuliDPServicoDiferenciado.h"
#include "ZuliPkMenus.h"

#include <platform/db.h>
#include <platform/error.h>
#include <platform/modules.h>
#include <platform/registry.h>

using namespace platform;

ColumnDef TZuliDPServicoDiferenciado::ColunaValor() const {
  // Six decimals, as the table keeps them.
  return {.name = QStringLiteral("VALORSERVICO"),
          .type = FieldType::Decimal,
          .precision = 18,
          .scale = 6,
          .label = QStringLiteral("Valor"),
          .displayFormat = QStringLiteral("#,##0.00")};
}

QHash<int, QVariant> TZuliDPServicoDiferenciado::CarregarValores(int cliente) {
  // Each price goes through Decimal and back, so these variants are built the same way as those of
  // ValorVazio and LerValor. A service without a row is left out here; the base fills it with
  // ValorVazio.
  QHash<int, QVariant> valores;
  std::unique_ptr<Dataset> ds = nDMConexao().ExecuteQueryView(
      QStringLiteral("select CODIGOSERVICOESCRIT, VALORSERVICODIFEREN from SERVICODIFERENCIADO"
                     " where CODIGOCLIENTE = ? order by 1"),
      {cliente});
  for (ds->first(); !ds->eof(); ds->next())
    valores.insert(static_cast<int>(ds->field(0).asInteger()), Decimal::fromVariant(ds->field(1).value()).toVariant());
  return valores;
}

QVariant TZuliDPServicoDiferenciado::ValorVazio() const { return Decimal().toVariant(); }

bool TZuliDPServicoDiferenciado::Iguais(const QVariant& a, const QVariant& b) const {
  return Decimal::fromVariant(a) == Decimal::fromVariant(b);
}

QVariant TZuliDPServicoDiferenciado::LerValor(const QString& texto) const {
  QString motivo;
  const std::optional<Decimal> v = Decimal::tryParseBr(texto.trimmed(), &motivo);
  if (!v) throw Error(motivo.isEmpty() ? QStringLiteral("\"%1\" não é um valor.").arg(texto) : motivo);
  if (v->sign() < 0) throw Error(QStringLiteral("o valor não pode ser negativo (%1).").arg(texto));
  // Trailing zeros are dropped before the count: "1,5000000" becomes 1.5 and passes, while
  // "0,1234567" keeps seven decimals and is refused.
  if (v->normalized().scale() > 6) throw Error(QStringLiteral("mais de 6 casas decimais (%1).").arg(texto));
  return v->toVariant();
}

void TZuliDPServicoDiferenciado::GravarAlteracoes(int cliente, const std::vector<Alteracao>& alteracoes) {
  TnDMConexao& con = nDMConexao();
  std::vector<const Alteracao*> incluir, excluir, alterar;
  for (const Alteracao& a : alteracoes) {
    // The new value is tested first: 12.50 to 0 is a delete, 0 to 12.50 an insert, 12.50 to 15.00
    // an update. Zero to zero does not arrive, because the base sends just the rows that Iguais
    // tells apart. The pointers refer into alteracoes, which must stay unchanged until the loops
    // below end.
    if (Decimal::fromVariant(a.agora).isZero())
      excluir.push_back(&a);
    else if (Decimal::fromVariant(a.antes).isZero())
      incluir.push_back(&a);
    else
      alterar.push_back(&a);
  }
  TnFraProgresso& progresso = GetProgresso();
  progresso.ConfigurarProgressoTotal(static_cast<int>(alteracoes.size()), QStringLiteral("Atualizando..."));
  for (const Alteracao* a : incluir) {
    con.ExecuteDirect(QStringLiteral("insert into SERVICODIFERENCIADO(CODIGOCLIENTE, CODIGOSERVICOESCRIT,"
                                     " VALORSERVICODIFEREN, VALORANTERIORDIFEREN) values(?, ?, ?, ?)"),
                      {cliente, a->servico, a->agora, Decimal::fromVariant(a->antes).toVariant()});
    progresso.IncProgressoTotal();
  }
  for (const Alteracao* a : excluir) {
    con.ExecuteDirect(
        QStringLiteral("delete from SERVICODIFERENCIADO where CODIGOCLIENTE = ? and CODIGOSERVICOESCRIT = ?"),
        {cliente, a->servico});
    progresso.IncProgressoTotal();
  }
  for (const Alteracao* a : alterar) {
    // The previous price written is the one loaded into the grid, not one read again from the
    // table.
    con.ExecuteDirect(QStringLiteral("update SERVICODIFERENCIADO set VALORSERVICODIFEREN = ?,"
                                     " VALORANTERIORDIFEREN = ? where CODIGOCLIENTE = ? and CODIGOSERVICOESCRIT = ?"),
                      {a->agora, a->antes, cliente, a->servico});
    progresso.IncProgressoTotal();
  }
}

void TZuliDPServicoDiferenciado::DepoisGravar() { AtualizarDM(QStringLiteral("TZuliDMServicoDiferenciado"), {}, 0); }

static const ClassRegistrar registro{{
    .name = "TZuliDPServicoDiferenciado",
    .kind = "DP",
    .create = fabrica<TZuliDPServicoDiferenciado>,
    .menus = {{.category = ZuliPkMenu::Cadastros01_Clientes20,
               .caption = "Serviços Diferenciados",
               .index = 31,
               .imageIndex = 0,
               .modules = {Modulo::Zuli}}},
}};
