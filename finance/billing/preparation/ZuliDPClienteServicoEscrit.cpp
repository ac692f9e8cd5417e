/*
 * Shows one Sim/Não mark per service of a client and stores the Sim marks as rows of
 * CLIENTESERVICOESCRIT. The grid is read-only, so marks are set in the dataset by Marcar for the
 * current row or by MarcarTodas for all rows, and both flag the page as changed. On saving,
 * GravarAlteracoes turns the changed marks into inserts and deletes.
 */
#include "ZuliDPClienteServicoEscrit.h"
#include "ZuliPkMenus.h"

#include <platform/db.h>
#include <platform/error.h>
#include <platform/modules.h>
#include <platform/registry.h>

using namespace platform;

void TZuliDPClienteServicoEscrit::DataModuleCreate() {
  TZuliGradeServicoCliente::DataModuleCreate();
  // Marks change only through the keys and the commands.
  SetDBGridReadOnly(true);
  // The actions set up so far go first, so that only the three mark commands remain; clearing
  // after the additions would remove these too.
  LimparAcoesGrade();
  AddAcaoGrade({QStringLiteral("Inverter Seleção"), QStringLiteral("Alterar bloqueio do serviço"),
                QStringLiteral("Ctrl+Ins"), [this] { MarcarTodas(Marca::Inverter); }});
  AddAcaoGrade({QStringLiteral("Marcar todas para Sim"), QStringLiteral("Bloqueia todos os serviços"), QString(),
                [this] { MarcarTodas(Marca::Sim); }});
  AddAcaoGrade({QStringLiteral("Marcar todas para Não"), QStringLiteral("Libera todos os serviços"), QString(),
                [this] { MarcarTodas(Marca::Nao); }});
}

ColumnDef TZuliDPClienteServicoEscrit::ColunaValor() const {
  return {.name = QStringLiteral("BLOQUEAR"),
          .type = FieldType::Integer,
          .label = QStringLiteral("Bloquear Serviço"),
          .pickList = QStringLiteral("Não=0;Sim=1")};
}

// The row itself is the mark: each service found gets 1, and one without a row falls back to
// ValorVazio, 0.
QHash<int, QVariant> TZuliDPClienteServicoEscrit::CarregarValores(int cliente) {
  QHash<int, QVariant> valores;
  std::unique_ptr<Dataset> ds = nDMConexao().ExecuteQueryView(
      QStringLiteral("select CODIGOSERVICOESCRIT from CLIENTESERVICOESCRIT where CODIGOCLIENTE = ? order by 1"),
      {cliente});
  for (ds->first(); !ds->eof(); ds->next()) valores.insert(static_cast<int>(ds->field(0).asInteger()), 1);
  return valores;
}

// Case and surrounding blanks don't matter, and "Não" is taken with or without its accent. Other
// text, the empty one included, is an error rather than a Não.
QVariant TZuliDPClienteServicoEscrit::LerValor(const QString& texto) const {
  const QString t = texto.trimmed().toUpper();
  if (t == QStringLiteral("SIM") || t == QStringLiteral("S") || t == QStringLiteral("1")) return 1;
  if (t == QStringLiteral("NÃO") || t == QStringLiteral("NAO") || t == QStringLiteral("N") || t == QStringLiteral("0"))
    return 0;
  throw Error(QStringLiteral("esperado Sim ou Não, encontrado \"%1\".").arg(texto));
}

void TZuliDPClienteServicoEscrit::GravarAlteracoes(int cliente, const std::vector<Alteracao>& alteracoes) {
  TnDMConexao& con = nDMConexao();
  TnFraProgresso& progresso = GetProgresso();
  progresso.ConfigurarProgressoTotal(static_cast<int>(alteracoes.size()), QStringLiteral("Atualizando..."));
  // The progress advances for each change here, the ones to be deleted too, so it is complete
  // before the second loop starts.
  for (const Alteracao& a : alteracoes) {
    // A plain insert, which relies on the list holding only marks that changed: a service already
    // blocked would be inserted a second time.
    if (a.agora.toInt() == 1)
      con.ExecuteDirect(
          QStringLiteral("insert into CLIENTESERVICOESCRIT(CODIGOCLIENTE, CODIGOSERVICOESCRIT) values(?, ?)"),
          {cliente, a.servico});
    progresso.IncProgressoTotal();
  }
  for (const Alteracao& a : alteracoes) {
    if (a.agora.toInt() != 1)
      con.ExecuteDirect(
          QStringLiteral("delete from CLIENTESERVICOESCRIT where CODIGOCLIENTE = ? and CODIGOSERVICOESCRIT = ?"),
          {cliente, a.servico});
  }
}

// Edits and posts the current row at once. The change flag is set even if the mark already had
// this value; a closed or empty grid is left alone.
void TZuliDPClienteServicoEscrit::Marcar(int valor) {
  Dataset& ds = nClientDataSet;
  if (!ds.active() || ds.isEmpty()) return;
  ds.edit();
  ds[NomeValor()].setValue(valor);
  ds.post();
  SetTemAlteracao(true);
}

void TZuliDPClienteServicoEscrit::nDBGridKeyDown(int& key, Qt::KeyboardModifiers modifiers) {
  Dataset& ds = nClientDataSet;
  switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // The dataset is tested here as well as in Marcar, because the current mark is read before
      // Marcar is called.
      if (ds.active() && !ds.isEmpty()) Marcar(ds[NomeValor()].asInteger() == 1 ? 0 : 1);
      // A key set to 0 counts as handled; the keys not listed here go on to the base class.
      key = 0;
      return;
    case Qt::Key_S:
      Marcar(1);
      key = 0;
      return;
    case Qt::Key_N:
      Marcar(0);
      key = 0;
      return;
    default:
      TZuliGradeServicoCliente::nDBGridKeyDown(key, modifiers);
  }
}

void TZuliDPClienteServicoEscrit::MarcarTodas(Marca marca) {
  Dataset& ds = nClientDataSet;
  if (!ds.active()) return;
  TnFraProgresso& progresso = GetProgresso();
  progresso.ConfigurarProgressoTotal(ds.recordCount(), QStringLiteral("Atualizando..."));
  for (ds.first(); !ds.eof(); ds.next()) {
    const int atual = ds[NomeValor()].asInteger();
    // Inverting turns 1 into 0 and any other value into 1.
    const int novo = marca == Marca::Sim ? 1 : marca == Marca::Nao ? 0 : (atual == 1 ? 0 : 1);
    ds.edit();
    ds[NomeValor()].setValue(novo);
    ds.post();
    progresso.IncProgressoTotal();
  }
  // The loop leaves the dataset past its last row, so the cursor goes back to the first.
  ds.first();
  SetTemAlteracao(true);
}

static const ClassRegistrar registro{{
    .name = "TZuliDPClienteServicoEscrit",
    .kind = "DP",
    .create = fabrica<TZuliDPClienteServicoEscrit>,
    .menus = {{.category = ZuliPkMenu::Cadastros01_Clientes20,
               .caption = "Bloquear Serviços",
               .index = 31,
               .imageIndex = 0,
               .modules = {Modulo::Zuli}}},
}};
