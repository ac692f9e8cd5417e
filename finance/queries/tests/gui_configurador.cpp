// The custom-query configurator's form offscreen on the demo office: receivables
// and persons ticked, a filter, the preview's joined rows, the save, and the
// saved query run again without a screen; the refusals it shows.
#include <gtest/gtest.h>
#include <platform/db.h>
#include <platform/dialogs.h>
#include <platform/gui/TnDesktopUi.h>
#include <platform/gui/TnFrmConfiguradorConsultaPersonalizada.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTreeWidget>

#include "ZuliConsultaPersonalizada.h"
#include "ZuliConsultaSalva.h"
#include "screenshot.h"
#include "test_database.h"

using namespace platform;

namespace {

const QString Receber = QStringLiteral("Conta Receber");
const QString Cadastro = QStringLiteral("Cadastro");

void Marcar(TnFrmConfiguradorConsultaPersonalizada& form, const QString& classe, const QString& tipo,
            const QString& campo) {
  QTreeWidgetItem* item = form.ItemCampo(classe, tipo, campo);
  ASSERT_NE(item, nullptr) << classe.toStdString() << "." << campo.toStdString();
  item->setCheckState(0, Qt::Checked);
}

void Desmarcar(TnFrmConfiguradorConsultaPersonalizada& form, const QString& classe, const QString& tipo) {
  form.ItemCadastro(classe, tipo)->setCheckState(0, Qt::Unchecked);
}

TEST(FormConfiguradorConsulta, ReceivablesAndPersonsPreviewedSavedAndRunAgain) {
  TnDMConexao& con = test::AbrirBancoDemo();
  TZuliDPConfiguradorConsultaPersonalizada configurador;
  configurador.DataModuleCreate();
  std::unique_ptr<QDialog> dlg(TnDesktopUi::CriarForm(configurador));
  auto* form = dynamic_cast<TnFrmConfiguradorConsultaPersonalizada*>(dlg.get());
  ASSERT_NE(form, nullptr);
  auto* dialogos = new ScriptedDialogs;
  DialogsGuard guarda{std::unique_ptr<Dialogs>(dialogos)};

  // The ten registers under their groups; the hidden protocol fields offered.
  QTreeWidget* arvore = form->twCadastros();
  ASSERT_EQ(arvore->topLevelItemCount(), 3);
  EXPECT_EQ(arvore->topLevelItem(0)->text(0), "Contas a Pagar");
  EXPECT_EQ(arvore->topLevelItem(1)->childCount(), 7);
  EXPECT_EQ(form->ItemCadastro("TDabuDMPessoa", Cadastro)->text(0), "Pessoa");
  EXPECT_NE(form->ItemCampo("TZuliDMContaReceber", Receber, "CODIGOPROTOCOLO"), nullptr);

  // Nothing chosen.
  EXPECT_FALSE(form->Visualizar());
  EXPECT_TRUE(dialogos->shownMessages().last().startsWith("Nenhum campo escolhido"));

  Marcar(*form, "TZuliDMContaReceber", Receber, "NUMERODCTOCR");
  Marcar(*form, "TZuliDMContaReceber", Receber, "VALORCR");
  Marcar(*form, "TDabuDMPessoa", Cadastro, "NOME");
  EXPECT_EQ(form->ItemCadastro("TZuliDMContaReceber", Receber)->checkState(0), Qt::PartiallyChecked);

  // A register no link reaches is refused by its caption.
  Marcar(*form, "TZuliDMServicoFixo", Receber, "CODIGOCLIENTE");
  EXPECT_FALSE(form->Visualizar());
  EXPECT_TRUE(dialogos->shownMessages().last().contains("não tem ligação com os demais cadastros"));
  EXPECT_FALSE(dialogos->shownMessages().last().contains("TZuliDM"));
  EXPECT_FALSE(form->Salvar());
  Desmarcar(*form, "TZuliDMServicoFixo", Receber);

  // Filter values are read in the column's kind before they go bound.
  struct CasoFiltro {
    const char *campo, *operador, *valor, *recusa;  // null: accepted
  };
  const CasoFiltro filtros[] = {
      {"CODIGOESCRIT", "=", "um", "não é um número inteiro"},
      {"VALORCR", ">", "abc", "não é um valor"},
      {"VALORCR", ">", "1.500", "1.500"},
      {"DATAVCTOCR", ">=", "31/02/2024", "não é uma data"},
      {"CODIGOESCRIT", "=", "", "Informe o valor do filtro"},
      {"CODIGOESCRIT", "=", "1", nullptr},
      {"VALORCR", ">", "0,01", nullptr},
      {"DATAVCTOCR", ">=", "01/01/2000", nullptr},
  };
  for (const CasoFiltro& f : filtros) {
    const int indice = form->cbCampoFiltro()->findData(QVariantList{1ull, f.campo});
    ASSERT_GE(indice, 0) << f.campo;
    form->cbCampoFiltro()->setCurrentIndex(indice);
    form->cbOperadorFiltro()->setCurrentText(f.operador);
    form->edValorFiltro()->setText(f.valor);
    EXPECT_EQ(form->AdicionarFiltro(), f.recusa == nullptr) << f.valor;
    if (f.recusa) EXPECT_TRUE(dialogos->shownMessages().last().contains(f.recusa)) << f.valor;
  }
  EXPECT_EQ(form->lstFiltros()->count(), 3);

  ASSERT_TRUE(form->Visualizar()) << dialogos->shownMessages().join("\n").toStdString();
  const char* juncao =
      "select count(*) from CONTARECEBER r join PESSOAFINANCEIRO p on p.CODIGOPESSOAFIN = r.CODIGOCLIENTE"
      " where r.CODIGOESCRIT = 1 and r.VALORCR > 0.01 and r.DATAVCTOCR >= '2000-01-01'";
  const int esperado = con.PrimeiraLinha(juncao)->at(0).toInt();
  ASSERT_GT(esperado, 0);
  EXPECT_EQ(form->Visualizacao().recordCount(), esperado);
  EXPECT_EQ(form->Visualizacao().field(2).def().name, "NOME");
  EXPECT_EQ(form->gridVisualizacao()->model()->headerData(2, Qt::Horizontal).toString(), "Nome");
  EXPECT_FALSE(form->Visualizacao().field(2).asString().isEmpty());

  form->edCodigo()->setValue(21);
  EXPECT_FALSE(form->Salvar());
  EXPECT_EQ(dialogos->shownMessages().last(), "Informe a descrição da consulta.");
  form->edDescricao()->setText("Recebíveis com o nome do cliente");
  ASSERT_TRUE(form->Salvar()) << dialogos->shownMessages().join("\n").toStdString();
  EXPECT_EQ(dialogos->shownMessages().last(), "Consulta 21 salva.");

  form->ItemCadastro("TZuliDMContaReceber", Receber)->setExpanded(true);
  form->ItemCadastro("TDabuDMPessoa", Cadastro)->setExpanded(true);
  form->show();
  QApplication::processEvents();
  EXPECT_TRUE(test::Fotografar(*form, "TnFrmConfiguradorConsultaPersonalizada"));

  // Saving over a kept query asks first; "Não" keeps it.
  form->edDescricao()->setText("Outra");
  dialogos->expect("Já existe a consulta 21", "Não");
  EXPECT_FALSE(form->Salvar());
  EXPECT_EQ(zuli::consultas::DescricaoConsulta(21), "Recebíveis com o nome do cliente");

  // The saved query runs by its code without the form and gives the same joined rows.
  dlg.reset();
  std::unique_ptr<TnDPConsultaPersonalizada> p = CriarConsultaDaAction(13);
  p->DataModuleCreate();
  p->Param("pCodigoConsulta").SetAsString("21");
  const RunResult r = ProcessRunner().run(*p);
  ASSERT_EQ(r.status, RunResult::Status::Concluido) << r.mensagem.toStdString();
  EXPECT_EQ(p->nClientDataSet.recordCount(), esperado);
  EXPECT_EQ(p->nClientDataSet.field(0).def().name, "NUMERODCTOCR");
  EXPECT_FALSE(p->nClientDataSet.field("NOME").asString().isEmpty());
}

}  // namespace
