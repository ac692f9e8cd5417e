#pragma once
// The custom-query configurator's form: the registers its module offers,
// grouped, with the fields of each to tick, simple filters, a preview of the
// built statement's rows and the save under a code and description.
#include <platform/consulta_personalizada.h>
#include <platform/dataset.h>
#include <platform/fields.h>

#include <QDialog>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;
class QTableView;
class QTreeWidget;
class QTreeWidgetItem;

namespace platform {

class TnFrmConfiguradorConsultaPersonalizada : public QDialog {
  Q_OBJECT
 public:
  explicit TnFrmConfiguradorConsultaPersonalizada(TnDPConfiguradorConsultaPersonalizada& configurador,
                                                  QWidget* parent = nullptr);
  ~TnFrmConfiguradorConsultaPersonalizada() override;

  // Group > register > field, registers and fields ticked.
  QTreeWidget* twCadastros() const { return FArvore; }
  // The register item of a class offered under an entity caption; null when not offered.
  QTreeWidgetItem* ItemCadastro(const QString& classe, const QString& tipo) const;
  // The field item of a register; null when the register does not offer it.
  QTreeWidgetItem* ItemCampo(const QString& classe, const QString& tipo, const QString& campo) const;
  QComboBox* cbCampoFiltro() const { return FCampoFiltro; }
  QComboBox* cbOperadorFiltro() const { return FOperador; }
  QLineEdit* edValorFiltro() const { return FValorFiltro; }
  QListWidget* lstFiltros() const { return FListaFiltros; }
  QSpinBox* edCodigo() const { return FCodigo; }
  QLineEdit* edDescricao() const { return FDescricao; }
  QTableView* gridVisualizacao() const { return FGrade; }
  QLabel* lblVisualizacao() const { return FInfoVisualizacao; }
  const Dataset& Visualizacao() const { return FVisualizacao; }

  // The query of what is ticked and the filters added; refuses an empty choice.
  TnConsultaPersonalizada MontarConsulta() const;
  // Each answers true when it went through; a refusal is shown.
  bool AdicionarFiltro();
  bool Visualizar();
  bool Salvar();

  static constexpr int LinhasVisualizacao = 200;

 private:
  struct Cadastro {
    TabelaConsultaPersonalizada tabela;
    QString caption;
    std::vector<ColumnDef> campos;
    QTreeWidgetItem* item = nullptr;
  };
  struct Filtro {
    size_t cadastro;
    QString campo, operador;
    QVariant valor;
  };
  void MontarCadastros();
  void AtualizarCamposFiltro();
  bool Escolhido(const Cadastro& c) const;

  TnDPConfiguradorConsultaPersonalizada& FConfigurador;
  std::vector<Cadastro> FCadastros;
  std::vector<Filtro> FFiltros;
  Dataset FVisualizacao;
  QTreeWidget* FArvore;
  QComboBox* FCampoFiltro;
  QComboBox* FOperador;
  QLineEdit* FValorFiltro;
  QListWidget* FListaFiltros;
  QSpinBox* FCodigo;
  QLineEdit* FDescricao;
  QTableView* FGrade;
  QLabel* FInfoVisualizacao;
};

}  // namespace platform
