/*
 * Supplies the per-client service grid of the base class with the quantities in CLISERVDESCONS and
 * writes the edits back. A missing row and a quantity of 0 mean the same thing, both when loading
 * and when saving, so the table holds no zeros written from here. Typed text becomes a number in
 * LerValor, and GravarAlteracoes later receives the old and new value of each change.
 */
#include "ZuliDPClienteServicoDesconsiderar.h"
#include "ZuliPkMenus.h"

#include <platform/db.h>
#include <platform/error.h>
#include <platform/modules.h>
#include <platform/registry.h>

using namespace platform;

ColumnDef TZuliDPClienteServicoDesconsiderar::ColunaValor() const {
  // A whole-number field: a fraction can't be typed, so none is cut silently.
  return {.name = QStringLiteral("QUANTIDADEDESCONSIDERAR"),
          .type = FieldType::Integer,
          .label = QStringLiteral("Quantidade Desconsiderar")};
}

// Returns only the services that have a row; the others are absent from the hash and count as
// ValorVazio, which is 0.
QHash<int, QVariant> TZuliDPClienteServicoDesconsiderar::CarregarValores(int cliente) {
  QHash<int, QVariant> valores;
  std::unique_ptr<Dataset> ds = nDMConexao().ExecuteQueryView(
      QStringLiteral("select CODIGOSERVICOESCRIT, QUANTIDADEDESCONSIDERAR from CLISERVDESCONS"
                     " where CODIGOCLIENTE = ? order by 1"),
      {cliente});
  for (ds->first(); !ds->eof(); ds->next())
    valores.insert(static_cast<int>(ds->field(0).asInteger()), ds->field(1).asInteger());
  return valores;
}

// The whole text has to be an integer once trimmed: " 12 " gives 12, while "2,5", "3x" and an
// empty text are refused.
QVariant TZuliDPClienteServicoDesconsiderar::LerValor(const QString& texto) const {
  bool ok = false;
  const int n = texto.trimmed().toInt(&ok);
  if (!ok) throw Error(QStringLiteral("esperado um número inteiro, encontrado \"%1\".").arg(texto));
  if (n < 0) throw Error(QStringLiteral("a quantidade não pode ser negativa (%1).").arg(texto));
  return n;
}

void TZuliDPClienteServicoDesconsiderar::GravarAlteracoes(int cliente, const std::vector<Alteracao>& alteracoes) {
  TnDMConexao& con = nDMConexao();
  // All changes are checked before the first statement runs, so one negative quantity stops the
  // save with nothing written.
  for (const Alteracao& a : alteracoes)
    if (a.agora.toLongLong() < 0)
      throw Error(QStringLiteral("Serviço %1, campo Quantidade Desconsiderar: a quantidade não pode ser negativa.")
                      .arg(a.servico));
  TnFraProgresso& progresso = GetProgresso();
  progresso.ConfigurarProgressoTotal(static_cast<int>(alteracoes.size()), QStringLiteral("Atualizando..."));
  for (const Alteracao& a : alteracoes) {
    // The old value tells whether a row exists. From 0 to 5 inserts, from 5 to 8 updates and from
    // 5 to 0 deletes; from 0 to 0 also takes the delete, which then finds no row.
    if (a.agora.toInt() != 0 && a.antes.toInt() == 0)
      con.ExecuteDirect(QStringLiteral("insert into CLISERVDESCONS(CODIGOCLIENTE, CODIGOSERVICOESCRIT,"
                                       " QUANTIDADEDESCONSIDERAR) values(?, ?, ?)"),
                        {cliente, a.servico, a.agora.toInt()});
    else if (a.agora.toInt() == 0)
      con.ExecuteDirect(
          QStringLiteral("delete from CLISERVDESCONS where CODIGOCLIENTE = ? and CODIGOSERVICOESCRIT = ?"),
          {cliente, a.servico});
    else
      con.ExecuteDirect(QStringLiteral("update CLISERVDESCONS set QUANTIDADEDESCONSIDERAR = ?"
                                       " where CODIGOCLIENTE = ? and CODIGOSERVICOESCRIT = ?"),
                        {a.agora.toInt(), cliente, a.servico});
    progresso.IncProgressoTotal();
  }
}

void TZuliDPClienteServicoDesconsiderar::DepoisGravar() { AtualizarDM(QStringLiteral("TZuliDMCliServDescons"), {}, 0); }

static const ClassRegistrar registro{{
    .name = "TZuliDPClienteServicoDesconsiderar",
    .kind = "DP",
    .create = fabrica<TZuliDPClienteServicoDesconsiderar>,
    .menus = {{.category = ZuliPkMenu::Cadastros01_Clientes20,
               .caption = "Quantidades Serviços Desconsiderar",
               .index = 30,
               .imageIndex = 0,
               .modules = {Modulo::Zuli}}},
}};
