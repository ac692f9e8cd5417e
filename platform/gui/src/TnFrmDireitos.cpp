/*
 * Shows a grid of users against controlled rights, with a check box in each cell that grants or
 * withdraws the right as soon as it is toggled. Carregar builds the columns, makes their headings
 * distinct, sorts them by register and fills the cells. FUsuarios and FDireitos hold the user code
 * of each row and the right name of each column, which is how Mudou turns a cell back into a
 * grant. FCarregando tells changes made by the code from those made by the user.
 */
#include <platform/gui/TnFrmDireitos.h>

#include <platform/gui/MostrarErro.h>
#include <platform/gui/TnDesktopUi.h>

#include <platform/actions.h>
#include <platform/db.h>
#include <platform/menu.h>
#include <platform/rights.h>
#include <platform/session.h>

#include <QColor>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QPushButton>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace platform {

TnFrmDireitos::TnFrmDireitos(TnDMDireitoUsuario& dm, QWidget* parent) : QDialog(parent), FDM(dm) {
  setObjectName(QStringLiteral("frmDireitos"));
  setWindowTitle(QStringLiteral("Direitos dos usuários"));
  resize(900, 500);
  auto* layout = new QVBoxLayout(this);
  FGrade = new QTableWidget(this);
  FGrade->setObjectName(QStringLiteral("grdDireitos"));
  // Whole headings, on two lines where a register's right has its own name.
  FGrade->horizontalHeader()->setTextElideMode(Qt::ElideNone);
  FGrade->verticalHeader()->setTextElideMode(Qt::ElideNone);
  FGrade->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
  layout->addWidget(FGrade, 1);
  auto* botoes = new QDialogButtonBox(this);
  botoes->addButton(QStringLiteral("Fechar"), QDialogButtonBox::RejectRole);
  connect(botoes, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(botoes);
  // Connected before the grid is filled, so every item placed by Carregar reaches Mudou; the
  // FCarregando flag is what keeps those calls from writing rights.
  connect(FGrade, &QTableWidget::cellChanged, this, &TnFrmDireitos::Mudou);
  Carregar();
}

// The register a right belongs to: a register's own entry is named by its
// caption; a right of a register's page ("...\\Transação\\Recebimento",
// "Leitura") by the last step of its category, without the ordering number.
static QString registroDe(const DireitoControlado& d, bool direitoDePagina) {
  if (!direitoDePagina) return d.caption.isEmpty() ? d.nome : d.caption;
  // For "Vendas\\03 Recebimento" the last step is "03 Recebimento" and the result "Recebimento".
  // The pattern needs a space after the digits, so a step that is just a number stays whole. An
  // empty last step gives the full category.
  QString ultimo = d.categoria.section(QLatin1Char('\\'), -1).trimmed();
  ultimo.remove(QRegularExpression(QStringLiteral("^[0-9]+\\s+")));
  return ultimo.isEmpty() ? d.categoria : ultimo;
}

// A menu path as the menu shows it: "02 Movimentos\\02 Faturamento" reads
// "Movimentos ▸ Faturamento".
static QString caminhoLegivel(const QString& categoria) {
  QStringList passos;
  for (QString passo : categoria.split(QLatin1Char('\\'), Qt::SkipEmptyParts)) {
    passo = passo.trimmed().remove(QRegularExpression(QStringLiteral("^[0-9]+\\s+")));
    // A step made of blanks is empty after trimming and would otherwise leave a doubled arrow in
    // the path.
    if (!passo.isEmpty()) passos << passo;
  }
  return passos.join(QStringLiteral(" \u25B8 "));
}

void TnFrmDireitos::Carregar() {
  // Set before the first item is touched and cleared after the last one, because filling a cell
  // emits the same signal as a click.
  FCarregando = true;
  FUsuarios.clear();
  FDireitos.clear();
  struct Coluna {
    QString registro;
    QString direito;  // empty for the register's own entry
    DireitoControlado d;
  };
  QList<Coluna> colunas;
  // The right actions (not a register's own menu entry).
  const QSet<QString> dePagina = [] {
    MenuModel menu;
    menu.build(Session::current().modulos());
    QSet<QString> nomes;
    for (const Action* a : menu.rightActions()) nomes << a->Name;
    return nomes;
  }();
  for (const DireitoControlado& d : TnDMDireitoUsuario::DireitosControlados(Session::current().modulos())) {
    const bool pagina = dePagina.contains(d.nome);
    // An empty direito marks the register's own entry; the heading and the pass over repeated
    // names both test it.
    colunas << Coluna{registroDe(d, pagina), pagina ? d.caption : QString(), d};
  }
  // Two registers of one caption are told apart by where the menu keeps them
  // (the last step of its path, else the whole path), else by their order.
  const auto chave = [](const Coluna& c) { return c.registro + QLatin1Char('\n') + c.direito; };
  const auto repetidos = [&] {
    QHash<QString, int> vezes;
    for (const Coluna& c : colunas) ++vezes[chave(c)];
    return vezes;
  };
  const QString base = QStringLiteral(" \u25B8 ");
  // Each pass counts the names again and touches just those still repeated. Two "Clientes" under
  // "01 Cadastros\\02 Vendas" and "03 Compras\\02 Vendas" both become "Clientes (Vendas)" in pass
  // 0, then "Clientes (Cadastros ▸ Vendas)" and "Clientes (Compras ▸ Vendas)" in pass 1. Had the
  // paths been equal too, pass 2 would keep the first name and add " 2" to the second.
  for (int passo = 0; passo < 3; ++passo) {
    const QHash<QString, int> vezes = repetidos();
    QHash<QString, int> ordem;
    for (Coluna& c : colunas) {
      if (vezes.value(chave(c)) < 2 || !c.direito.isEmpty()) continue;
      const QString caminho = caminhoLegivel(c.d.categoria);
      const QString onde = passo == 0 ? caminho.section(base, -1) : passo == 1 ? caminho : QString();
      // Starting again from the plain caption makes pass 1 replace the suffix of pass 0 instead of
      // adding a second one.
      const QString nome = registroDe(c.d, false);
      if (passo < 2 && !onde.isEmpty())
        c.registro = nome + QStringLiteral(" (") + onde + QLatin1Char(')');
      else if (const int vez = ++ordem[chave(c)]; passo == 2 && vez > 1)
        c.registro += QStringLiteral(" %1").arg(vez);
    }
  }
  // A register's rights side by side, in the order they were declared.
  std::stable_sort(colunas.begin(), colunas.end(), [](const Coluna& a, const Coluna& b) {
    return QString::localeAwareCompare(a.registro, b.registro) < 0;
  });
  QStringList nomes;
  QSqlQuery q = nDMConexao().ExecuteQuery("select CODIGOUSUARIO, NOMEUSUARIO from USUARIO order by NOMEUSUARIO", {});
  // Codes and names grow together, so row l of the grid and FUsuarios[l] are the same user.
  while (q.next()) {
    FUsuarios << q.value(0).toInt();
    nomes << q.value(1).toString().trimmed();
  }
  FGrade->clear();
  FGrade->setRowCount(FUsuarios.size());
  FGrade->setColumnCount(colunas.size());
  // The labels apply to existing rows, so the row count has to be set first.
  FGrade->setVerticalHeaderLabels(nomes);
  // Users who are not administrators see the same check marks but cannot toggle them, as their
  // cells lack the checkable flag.
  const bool podeMudar = Session::current().ehAdministrador();
  // Alternate shades tell one register's columns from the next.
  const QColor faixa(0xE8, 0xEF, 0xF8);
  bool sombreado = false;
  for (int c = 0; c < colunas.size(); ++c) {
    const Coluna& col = colunas[c];
    // The shade flips when the register changes, which works because the sort has put each
    // register's columns side by side.
    if (c > 0 && col.registro != colunas[c - 1].registro) sombreado = !sombreado;
    // Filled in the sorted order, so that FDireitos[c] is the right shown in column c.
    FDireitos << col.d.nome;
    auto* cabecalho =
        new QTableWidgetItem(col.direito.isEmpty() ? col.registro : col.registro + QLatin1Char('\n') + col.direito);
    cabecalho->setToolTip(col.d.categoria.isEmpty()
                              ? col.registro
                              : caminhoLegivel(col.d.categoria) + QStringLiteral(" \u25B8 ") + col.d.caption);
    FGrade->setHorizontalHeaderItem(c, cabecalho);
    for (int l = 0; l < FUsuarios.size(); ++l) {
      auto* item = new QTableWidgetItem;
      item->setFlags(podeMudar ? Qt::ItemIsEnabled | Qt::ItemIsUserCheckable : Qt::ItemIsEnabled);
      item->setCheckState(TnDMDireitoUsuario::Concedido(FUsuarios[l], col.d.nome) ? Qt::Checked : Qt::Unchecked);
      item->setToolTip(cabecalho->toolTip());
      if (sombreado) item->setBackground(faixa);
      FGrade->setItem(l, c, item);
    }
  }
  FGrade->resizeColumnsToContents();
  FGrade->resizeRowsToContents();
  FCarregando = false;
}

// Gives the heading as displayed, with a line break between register and right where there are two
// parts, or an empty string for a column without a heading.
QString TnFrmDireitos::TextoCabecalho(int coluna) const {
  const QTableWidgetItem* item = FGrade->horizontalHeaderItem(coluna);
  return item ? item->text() : QString();
}

// Writes the single right behind the toggled cell at once; there is no separate save step.
void TnFrmDireitos::Mudou(int linha, int coluna) {
  if (FCarregando) return;
  QTableWidgetItem* item = FGrade->item(linha, coluna);
  try {
    TnDMDireitoUsuario::Conceder(FUsuarios.at(linha), FDireitos.at(coluna), item->checkState() == Qt::Checked);
  } catch (const std::exception& e) {
    // The box goes back to its former state so the grid does not show a right that was not stored.
    // The flag must be up meanwhile, or the reversal would call this slot again and try to write
    // the opposite.
    FCarregando = true;
    item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    FCarregando = false;
    MostrarErro(e);
  }
}

// Registered under the data module's name. The reference form of dynamic_cast throws std::bad_cast
// for a module of another type, so this factory never returns null.
static const TnDesktopUi::FormRegistrar registro(QStringLiteral("TnDMDireitoUsuario"),
                                                 [](DataModule& dm, QWidget* parent) -> QDialog* {
                                                   return new TnFrmDireitos(dynamic_cast<TnDMDireitoUsuario&>(dm),
                                                                            parent);
                                                 });

}  // namespace platform
