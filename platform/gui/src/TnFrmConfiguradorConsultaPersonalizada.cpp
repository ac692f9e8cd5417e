/*
 * Lets the user build a custom query by ticking registers and their fields in a tree, adding
 * filters, previewing the rows in a grid and saving the result under a code. The tree and
 * FCadastros are filled once, when the dialog is built; ticks stay in the tree items, while
 * filters are kept in FFiltros. Preview and save both go through MontarConsulta, which reads that
 * state afresh and throws when no field is ticked. Filters name their register by its position in
 * FCadastros, so that list must not be reordered or shortened while the dialog lives. The public
 * actions show their own errors and report success as a bool.
 */
#include <platform/gui/TnFrmConfiguradorConsultaPersonalizada.h>

#include <platform/gui/MostrarErro.h>
#include <platform/gui/TnDatasetModel.h>
#include <platform/gui/TnDesktopUi.h>

#include <platform/decimal.h>
#include <platform/dialogs.h>
#include <platform/error.h>
#include <platform/register.h>
#include <platform/registry.h>

#include <QComboBox>
#include <QDate>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLoggingCategory>
#include <QPushButton>
#include <QSpinBox>
#include <QSplitter>
#include <QTableView>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace platform {

namespace {

Q_LOGGING_CATEGORY(lcConfigurador, "zuli.gui.consulta")

constexpr int PapelCampo = Qt::UserRole + 1;

// Falls back to the column name, so a column without a label still has readable text in the tree,
// the filter box and the grid.
QString Rotulo(const ColumnDef& c) { return c.label.isEmpty() ? c.name : c.label; }

}  // namespace

TnFrmConfiguradorConsultaPersonalizada::TnFrmConfiguradorConsultaPersonalizada(
    TnDPConfiguradorConsultaPersonalizada& configurador, QWidget* parent)
    : QDialog(parent), FConfigurador(configurador) {
  setObjectName(QStringLiteral("TnFrmConfiguradorConsultaPersonalizada"));
  setWindowTitle(CaptionDaClasse(configurador.className()));

  auto* identificacao = new QHBoxLayout;
  FCodigo = new QSpinBox;
  FCodigo->setObjectName(QStringLiteral("edCodigo"));
  // The range keeps the code between 1 and 999999, so Salvar needs no check of its own for a zero
  // or negative code.
  FCodigo->setRange(1, 999999);
  FDescricao = new QLineEdit;
  FDescricao->setObjectName(QStringLiteral("edDescricao"));
  FDescricao->setMaxLength(100);
  identificacao->addWidget(new QLabel(QStringLiteral("Código")));
  identificacao->addWidget(FCodigo);
  identificacao->addWidget(new QLabel(QStringLiteral("Descrição")));
  identificacao->addWidget(FDescricao, 1);

  FArvore = new QTreeWidget;
  FArvore->setObjectName(QStringLiteral("twCadastros"));
  FArvore->setHeaderLabels({QStringLiteral("Cadastro / Campo"), QStringLiteral("Nome do campo")});
  // The last section of a tree header stretches by default; that has to be off for the caption
  // column to take the spare width and the field name to keep to its contents.
  FArvore->header()->setStretchLastSection(false);
  FArvore->header()->setSectionResizeMode(0, QHeaderView::Stretch);
  FArvore->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);

  auto* filtros = new QGroupBox(QStringLiteral("Filtros"));
  FCampoFiltro = new QComboBox;
  FCampoFiltro->setObjectName(QStringLiteral("cbCampoFiltro"));
  FOperador = new QComboBox;
  FOperador->setObjectName(QStringLiteral("cbOperadorFiltro"));
  FOperador->addItems({"=", "<>", "<", "<=", ">", ">="});
  FValorFiltro = new QLineEdit;
  FValorFiltro->setObjectName(QStringLiteral("edValorFiltro"));
  FValorFiltro->setPlaceholderText(QStringLiteral("Valor (datas dd/mm/aaaa)"));
  auto* adicionar = new QPushButton(QStringLiteral("Adicionar"));
  adicionar->setObjectName(QStringLiteral("btnAdicionarFiltro"));
  auto* remover = new QPushButton(QStringLiteral("Remover"));
  remover->setObjectName(QStringLiteral("btnRemoverFiltro"));
  FListaFiltros = new QListWidget;
  FListaFiltros->setObjectName(QStringLiteral("lstFiltros"));
  FListaFiltros->setMaximumHeight(90);
  auto* linhaFiltro = new QHBoxLayout;
  linhaFiltro->addWidget(FCampoFiltro, 2);
  linhaFiltro->addWidget(FOperador);
  linhaFiltro->addWidget(FValorFiltro, 1);
  linhaFiltro->addWidget(adicionar);
  auto* linhaLista = new QHBoxLayout;
  linhaLista->addWidget(FListaFiltros, 1);
  linhaLista->addWidget(remover, 0, Qt::AlignTop);
  auto* layoutFiltros = new QVBoxLayout(filtros);
  layoutFiltros->addLayout(linhaFiltro);
  layoutFiltros->addLayout(linhaLista);

  auto* visualizacao = new QGroupBox(QStringLiteral("Visualização"));
  FGrade = new QTableView;
  FGrade->setObjectName(QStringLiteral("gridVisualizacao"));
  // The preview is for reading; without this a double click could open an editor on a cell.
  FGrade->setEditTriggers(QAbstractItemView::NoEditTriggers);
  FGrade->horizontalHeader()->setStretchLastSection(true);
  FInfoVisualizacao = new QLabel;
  FInfoVisualizacao->setObjectName(QStringLiteral("lblVisualizacao"));
  auto* layoutVisualizacao = new QVBoxLayout(visualizacao);
  layoutVisualizacao->addWidget(FGrade, 1);
  layoutVisualizacao->addWidget(FInfoVisualizacao);

  auto* direita = new QWidget;
  auto* layoutDireita = new QVBoxLayout(direita);
  layoutDireita->setContentsMargins(0, 0, 0, 0);
  layoutDireita->addWidget(filtros);
  layoutDireita->addWidget(visualizacao, 1);
  auto* divisor = new QSplitter;
  divisor->addWidget(FArvore);
  divisor->addWidget(direita);
  // Only the right-hand side has a stretch factor, so a wider window gives its extra room to the
  // filters and the preview and leaves the tree near its starting width.
  divisor->setStretchFactor(1, 1);
  divisor->setSizes({340, 560});

  auto* botoes = new QHBoxLayout;
  auto* visualizar = new QPushButton(QStringLiteral("Visualizar"));
  visualizar->setObjectName(QStringLiteral("btnVisualizar"));
  auto* salvar = new QPushButton(QStringLiteral("Salvar"));
  salvar->setObjectName(QStringLiteral("btnSalvar"));
  auto* fechar = new QPushButton(QStringLiteral("Fechar"));
  fechar->setObjectName(QStringLiteral("btnFechar"));
  botoes->addStretch();
  botoes->addWidget(visualizar);
  botoes->addWidget(salvar);
  botoes->addWidget(fechar);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(identificacao);
  layout->addWidget(divisor, 1);
  layout->addLayout(botoes);

  // The tree is filled before itemChanged is connected. The other way round, each check state set
  // while building would rebuild the filter box from a half-filled list.
  MontarCadastros();
  // Field items carry PapelCampo and are ignored here. Ticking a field still gets through, because
  // the auto-tristate parent reports a change as well, and that parent is a register item without
  // the role. The first field ticked therefore already brings its register into the filter box.
  connect(FArvore, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int coluna) {
    if (coluna == 0 && !item->data(0, PapelCampo).isValid()) AtualizarCamposFiltro();
  });
  connect(adicionar, &QPushButton::clicked, this, [this] { AdicionarFiltro(); });
  // Row n of the list shows FFiltros[n], so both entries must go together. takeItem hands over
  // ownership, hence the delete. With no current row, currentRow is -1 and nothing happens.
  connect(remover, &QPushButton::clicked, this, [this] {
    const int linha = FListaFiltros->currentRow();
    if (linha < 0) return;
    FFiltros.erase(FFiltros.begin() + linha);
    delete FListaFiltros->takeItem(linha);
  });
  connect(visualizar, &QPushButton::clicked, this, [this] { Visualizar(); });
  // Saving leaves the dialog open, so the same selection can be changed and saved again under
  // another code; the dialog is left through Fechar.
  connect(salvar, &QPushButton::clicked, this, [this] { Salvar(); });
  connect(fechar, &QPushButton::clicked, this, &QDialog::reject);
  resize(960, 600);
}

// The grid's model listens to the preview's dataset: it goes first.
TnFrmConfiguradorConsultaPersonalizada::~TnFrmConfiguradorConsultaPersonalizada() {
  // A view does not own its model, and this one has the dialog as its parent. Left to QObject's
  // destructor it would be deleted after the dialog's members, so it is detached and deleted here
  // by hand.
  QAbstractItemModel* modelo = FGrade->model();
  FGrade->setModel(nullptr);
  delete modelo;
}

// Fills FCadastros and the tree side by side, one entry per table the configurator offers. A
// register whose class is not registered, or whose module raises an Error, still gets its entry
// and its tree item, but disabled, so one bad register does not keep the dialog from opening.
void TnFrmConfiguradorConsultaPersonalizada::MontarCadastros() {
  QTreeWidgetItem* grupo = nullptr;
  for (const TabelaConsultaPersonalizada& t : FConfigurador.Tabelas()) {
    bool disponivel = FindClassInfo(t.classe) != nullptr;
    // The caption is the table's own if it has one, then that of the class, and last the type,
    // since an unregistered class has no caption to ask for.
    Cadastro c{t, !t.caption.isEmpty() ? t.caption : (disponivel ? CaptionDaClasse(t.classe) : t.tipo), {}, nullptr};
    if (disponivel) {
      try {
        // The module is created just to read its definition and goes out of scope with the try
        // block, so the columns needed later are copied into c.campos.
        DMPtr<TnDMClientDataSet> dm = CriarDMNovoAs<TnDMClientDataSet>(t.classe);
        const RegisterDef& def = dm->Definicao();
        if (c.tabela.tabela.isEmpty()) c.tabela.tabela = def.tabela;
        // The register's own columns, and the hidden ones the module offers too; never a secret.
        for (const ColumnDef& col : def.campos)
          if (col.inTable && !col.encrypted && (col.visible || t.campos.contains(col.name, Qt::CaseInsensitive)))
            c.campos.push_back(col);
        for (const QString& extra : t.campos) {
          const bool tem = std::any_of(c.campos.begin(), c.campos.end(), [&](const ColumnDef& col) {
            return col.name.compare(extra, Qt::CaseInsensitive) == 0;
          });
          if (!tem) c.campos.push_back(ColumnDef{.name = extra.toUpper()});
        }
      } catch (const Error& e) {
        // The failure goes to the log and the register is shown as unavailable below, instead of
        // ending the loop.
        qCWarning(lcConfigurador) << t.classe << e.mensagem();
        disponivel = false;
      }
    }
    // A heading starts whenever the group differs from the previous table's, so tables of one
    // group must come one after another. The order A, A, B gives two headings; A, B, A would give
    // three.
    if (!grupo || grupo->text(0) != t.grupo) {
      grupo = new QTreeWidgetItem(FArvore, {t.grupo});
      QFont negrito = grupo->font(0);
      negrito.setBold(true);
      grupo->setFont(0, negrito);
      grupo->setFlags(Qt::ItemIsEnabled);
      grupo->setExpanded(true);
    }
    c.item = new QTreeWidgetItem(grupo, {disponivel ? c.caption : c.caption + QStringLiteral(" (não disponível)")});
    c.item->setToolTip(0, disponivel ? t.tipo : QStringLiteral("Este cadastro não está instalado."));
    if (disponivel) {
      // With auto-tristate, ticking the register ticks all its fields, and ticking some of them
      // leaves the register partially checked.
      c.item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsAutoTristate);
      c.item->setCheckState(0, Qt::Unchecked);
      for (const ColumnDef& col : c.campos) {
        auto* campo = new QTreeWidgetItem(c.item, {Rotulo(col), col.name});
        campo->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        campo->setCheckState(0, Qt::Unchecked);
        campo->setData(0, PapelCampo, col.name);
      }
    } else {
      // Without the checkable flag, Escolhido rejects this item, which is how an unavailable
      // register stays out of the query.
      c.item->setFlags(Qt::NoItemFlags);
    }
    FCadastros.push_back(std::move(c));
  }
}

// Class and type together identify a register: the class is compared without regard to case, the
// type exactly. Returns nullptr when no entry matches; the tree keeps ownership of the item.
QTreeWidgetItem* TnFrmConfiguradorConsultaPersonalizada::ItemCadastro(const QString& classe,
                                                                      const QString& tipo) const {
  for (const Cadastro& c : FCadastros)
    if (c.tabela.classe.compare(classe, Qt::CaseInsensitive) == 0 && c.tabela.tipo == tipo) return c.item;
  return nullptr;
}

// Finds the field by the name stored under PapelCampo, not by the visible label. The loop
// condition also covers an unknown register, so that case ends in nullptr too.
QTreeWidgetItem* TnFrmConfiguradorConsultaPersonalizada::ItemCampo(const QString& classe, const QString& tipo,
                                                                   const QString& campo) const {
  QTreeWidgetItem* cadastro = ItemCadastro(classe, tipo);
  for (int i = 0; cadastro && i < cadastro->childCount(); ++i)
    if (cadastro->child(i)->data(0, PapelCampo).toString().compare(campo, Qt::CaseInsensitive) == 0)
      return cadastro->child(i);
  return nullptr;
}

// A partially checked register counts as chosen, since it has at least one field ticked. The flag
// is tested first to rule out the unavailable ones.
bool TnFrmConfiguradorConsultaPersonalizada::Escolhido(const Cadastro& c) const {
  return (c.item->flags() & Qt::ItemIsUserCheckable) && c.item->checkState(0) != Qt::Unchecked;
}

// Rebuilds the filter box from the chosen registers and puts the earlier selection back if it is
// still offered. Each entry holds the register's index in FCadastros and the column name: with
// registers 0 and 2 ticked, the entries carry 0 or 2, whatever their row in the box. Filters
// already added are left alone when their register is unticked.
void TnFrmConfiguradorConsultaPersonalizada::AtualizarCamposFiltro() {
  const QVariant atual = FCampoFiltro->currentData();
  FCampoFiltro->clear();
  for (size_t i = 0; i < FCadastros.size(); ++i) {
    if (!Escolhido(FCadastros[i])) continue;
    for (const ColumnDef& col : FCadastros[i].campos)
      FCampoFiltro->addItem(FCadastros[i].caption + QStringLiteral(" - ") + Rotulo(col),
                            QVariantList{static_cast<qulonglong>(i), col.name});
  }
  const int indice = FCampoFiltro->findData(atual);
  if (indice >= 0) FCampoFiltro->setCurrentIndex(indice);
}

// Checks the typed value against the column's type and adds the filter to FFiltros and to the
// visible list. On an error nothing is added and the typed text stays for correction. The catch
// also keeps exceptions from leaving a Qt slot, which Qt does not support.
bool TnFrmConfiguradorConsultaPersonalizada::AdicionarFiltro() {
  try {
    const QVariantList escolha = FCampoFiltro->currentData().toList();
    // An empty box has no current data, so the list has size 0 and ends here rather than reading a
    // missing index.
    if (escolha.size() != 2) throw Error(QStringLiteral("Escolha o campo do filtro entre os cadastros marcados."));
    const size_t indice = escolha[0].toULongLong();
    const Cadastro& c = FCadastros.at(indice);
    const auto col = std::find_if(c.campos.begin(), c.campos.end(),
                                  [&](const ColumnDef& d) { return d.name == escolha[1].toString(); });
    if (col == c.campos.end()) throw Error(QStringLiteral("Escolha o campo do filtro entre os cadastros marcados."));
    const QString texto = FValorFiltro->text().trimmed();
    const QString rotulo = c.caption + QStringLiteral(" - ") + Rotulo(*col);
    if (texto.isEmpty()) throw Error(QStringLiteral("Informe o valor do filtro de \"%1\".").arg(rotulo));
    // The value goes bound, in the column's own kind.
    QVariant valor;
    if (EhInteiro(col->type)) {
      bool ok = false;
      valor = texto.toLongLong(&ok);
      if (!ok) throw Error(QStringLiteral("\"%1\" não é um número inteiro para \"%2\".").arg(texto, rotulo));
    } else if (col->type == FieldType::Decimal) {
      QString motivo;
      // The text is read in Brazilian notation, then carried as the Decimal's own text, which
      // avoids a detour through floating point.
      const std::optional<Decimal> d = Decimal::tryParseBr(texto, &motivo);
      if (!d)
        throw Error(motivo.isEmpty() ? QStringLiteral("\"%1\" não é um valor para \"%2\".").arg(texto, rotulo)
                                     : motivo);
      valor = d->toString();
    } else if (col->type == FieldType::Date || col->type == FieldType::DateTime) {
      // The whole text must fit the pattern and be a real day: 31/02/2024 is refused, and so is a
      // date followed by a time. A DateTime column is thus filtered by a plain date.
      const QDate data = QDate::fromString(texto, QStringLiteral("dd/MM/yyyy"));
      if (!data.isValid())
        throw Error(QStringLiteral("\"%1\" não é uma data (dd/mm/aaaa) para \"%2\".").arg(texto, rotulo));
      valor = data;
    } else {
      valor = texto;
    }
    const QString operador = FOperador->currentText();
    // Both additions belong together, as removal relies on matching rows. The list shows the text
    // as typed, while the query gets the converted value.
    FFiltros.push_back({indice, col->name, operador, valor});
    FListaFiltros->addItem(QStringLiteral("%1 %2 %3").arg(rotulo, operador, texto));
    FValorFiltro->clear();
    return true;
  } catch (const std::exception& e) {
    MostrarErro(e);
    return false;
  }
}

// Turns the ticks and filters into a query object without changing the dialog. Registers are added
// in FCadastros order, filters afterwards, because a filter needs the register entry it applies
// to.
TnConsultaPersonalizada TnFrmConfiguradorConsultaPersonalizada::MontarConsulta() const {
  TnConsultaPersonalizada q;
  // Maps a position in FCadastros to its entry in q, null for registers left out. The pointers
  // come from AddDM's references and must stay valid while later registers are added.
  std::vector<const TnDMConsulta*> dms(FCadastros.size(), nullptr);
  bool temCampo = false;
  for (size_t i = 0; i < FCadastros.size(); ++i) {
    const Cadastro& c = FCadastros[i];
    // A register with a filter joins the query even when unticked. If a filter names register 2
    // and nothing there is ticked, it is added with an empty field list, so dms[2] is set and the
    // dereference in the filter loop never meets a null pointer.
    const bool filtrado =
        std::any_of(FFiltros.begin(), FFiltros.end(), [i](const Filtro& f) { return f.cadastro == i; });
    if (!Escolhido(c) && !filtrado) continue;
    QStringList campos;
    for (int k = 0; k < c.item->childCount(); ++k)
      if (c.item->child(k)->checkState(0) == Qt::Checked) campos << c.item->child(k)->data(0, PapelCampo).toString();
    temCampo = temCampo || !campos.isEmpty();
    TnDMConsulta& d = q.AddDM(c.tabela.classe, c.tabela.tipo, campos, c.tabela.tabela);
    d.caption = c.caption;
    dms[i] = &d;
  }
  // Filters alone are not enough: registers may have been added, but the query would have no
  // column to show.
  if (!temCampo)
    throw Error(QStringLiteral("Nenhum campo escolhido: marque os cadastros da consulta e os campos que ela mostra."));
  for (const Filtro& f : FFiltros) q.AddFiltro(*dms[f.cadastro], f.campo, f.operador, f.valor);
  return q;
}

// Runs the query with a row limit into FVisualizacao, then describes its columns for the grid. A
// missing selection or a failed query is shown to the user and gives false.
bool TnFrmConfiguradorConsultaPersonalizada::Visualizar() {
  try {
    TnConsultaPersonalizada q = MontarConsulta();
    FConfigurador.CriarConstrutor(q)->Executar(FVisualizacao, LinhasVisualizacao);
    // The columns come in the order of the registers and their fields: each
    // captioned and shown as its register shows it.
    QList<ColumnDef> colunas;
    for (const TnDMConsulta& d : q.DMs()) {
      // Looks up the register by class and type to recover label and type of each column. If none
      // is found, the bare field name serves.
      const auto c = std::find_if(FCadastros.begin(), FCadastros.end(), [&](const Cadastro& k) {
        return k.tabela.classe == d.classe && k.tabela.tipo == d.tipo;
      });
      for (const QString& nome : d.campos) {
        ColumnDef col{.name = nome};
        if (c != FCadastros.end())
          for (const ColumnDef& k : c->campos)
            if (k.name == nome) col = k;
        const QString rotulo = Rotulo(col);
        // The size of colunas is the position of the next dataset field, so this walk must follow
        // the order of the result's columns. After two registers with 3 and 2 fields, the second
        // register's fields are read from positions 3 and 4.
        col.name = FVisualizacao.field(colunas.size()).def().name;
        // A name two registers share is told apart by its register.
        col.label = col.name.compare(nome, Qt::CaseInsensitive) == 0 ? rotulo
                                                                     : QStringLiteral("%1 (%2)").arg(rotulo, d.caption);
        col.link.reset();
        // A column hidden in its register can be ticked in the tree; it must be visible here or
        // the preview would leave it out.
        col.visible = true;
        col.inTable = false;
        colunas << col;
      }
    }
    QAbstractItemModel* anterior = FGrade->model();
    // The new model is set before the old one is deleted, so the grid never points at a deleted
    // model. setModel does not free the previous one.
    FGrade->setModel(new TnDatasetModel(FVisualizacao, colunas, this));
    delete anterior;
    const int linhas = FVisualizacao.recordCount();
    FInfoVisualizacao->setText(linhas >= LinhasVisualizacao
                                   ? QStringLiteral("Mostrando as primeiras %1 linhas.").arg(LinhasVisualizacao)
                                   : QStringLiteral("%1 linha(s).").arg(linhas));
    FGrade->resizeColumnsToContents();
    return true;
  } catch (const std::exception& e) {
    MostrarErro(e);
    return false;
  }
}

bool TnFrmConfiguradorConsultaPersonalizada::Salvar() {
  try {
    const int codigo = FCodigo->value();
    const QString descricao = FDescricao->text().trimmed();
    if (descricao.isEmpty()) throw Error(QStringLiteral("Informe a descrição da consulta."));
    // The query is built before the question about replacing, so a missing field selection is
    // reported first and nobody confirms a replacement that cannot be made.
    TnConsultaPersonalizada q = MontarConsulta();
    const QString existente = FConfigurador.DescricaoConsultaSalva(codigo);
    // An empty description means that no query is stored under this code. Otherwise an answer of 0
    // goes on to replace it, and any other answer returns false with nothing saved.
    if (!existente.isEmpty() &&
        Ndialogs::nMessageDlg(
            QStringLiteral("Já existe a consulta %1 (\"%2\"). Deseja substituí-la?").arg(codigo).arg(existente),
            DlgKind::Confirmation) != 0)
      return false;
    FConfigurador.SalvarConsulta(codigo, descricao, q);
    Ndialogs::nShowMessage(QStringLiteral("Consulta %1 salva.").arg(codigo));
    return true;
  } catch (const std::exception& e) {
    MostrarErro(e);
    return false;
  }
}

// Registers the factory during static initialization. The pointer form of dynamic_cast gives null
// for a module of another type, and the factory passes that null on instead of a dialog.
static const TnDesktopUi::FormRegistrar registro(QStringLiteral("TnFrmConfiguradorConsultaPersonalizada"),
                                                 [](DataModule& dm, QWidget* parent) -> QDialog* {
                                                   auto* c = dynamic_cast<TnDPConfiguradorConsultaPersonalizada*>(&dm);
                                                   return c ? new TnFrmConfiguradorConsultaPersonalizada(*c, parent)
                                                            : nullptr;
                                                 });

}  // namespace platform
