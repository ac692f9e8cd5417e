// The grids of every register of the finance (7) and general financial (51)
// programs over the demo office read as the forms do: a linked code shows the
// name beside it, a list shows its caption, a months list the months' names.
// The columns are the registers' own, so registers added later are read too.
#include "telas_fixture.h"

#include <platform/gui/TnDatasetModel.h>
#include <platform/gui/TnGradeDados.h>

#include <platform/fields.h>
#include <platform/lookup.h>

namespace {

class Grades : public Telas {
 protected:
  void Ler(const QString& entrada, QDialog& form) {
    for (TnGradeDados* grade : form.findChildren<TnGradeDados*>()) {
      const TnDatasetModel& m = *grade->modelo();
      const Dataset& ds = grade->dataset();
      for (int col = 0; col < m.columnCount(); ++col) {
        const ColumnDef& c = m.coluna(col);
        const Field* f = ds.findField(c.name);
        const FieldScreen* tela = f ? f->extension<FieldScreen>() : nullptr;
        const QString nome = entrada + QStringLiteral(" / ") + c.name;
        const bool ligada = c.link && FindClassInfo(c.link->lookupClass);
        int comValor = 0, comNome = 0;
        for (int row = 0; row < m.rowCount(); ++row) {
          const QVariant valor = ds.valueAt(row, f->index());
          if (valor.isNull() || valor.toString().trimmed().isEmpty()) continue;
          const QString texto = m.data(m.index(row, col)).toString();
          ++comValor;
          if (tela && tela->valorNaLista(valor) && !tela->itens().isEmpty()) {
            EXPECT_EQ(texto, tela->legenda(valor)) << nome.toStdString();
            ++FListas;
          }
          if (ligada && texto.startsWith(valor.toString().trimmed() + QStringLiteral(" - "))) ++comNome;
          if (c.displayFormat == QLatin1String(TnDatasetModel::kFormatoMeses)) {
            EXPECT_FALSE(texto.contains(QLatin1Char(';'))) << nome.toStdString() << ": " << texto.toStdString();
            ++FMeses;
          }
        }
        if (ligada && comValor > 0 && TemNome(*c.link, m)) {
          EXPECT_GT(comNome, 0) << nome.toStdString() << ": codes without their names";
          ++FLigacoes;
        }
      }
    }
  }

  // The lookup has a name to show and the grid does not list it already.
  static bool TemNome(const LinkDef& l, const TnDatasetModel& m) {
    DMPtr<TnDMLookup> consulta = TnDesktopUi::ConsultaDaClasse(l.lookupClass);
    if (!consulta) return false;
    try {
      consulta->Abrir();
    } catch (const Error&) {
      return false;
    }
    for (const ColumnDef& c : consulta->Colunas()) {
      const Field* f = consulta->nClientDataSet.findField(c.name);
      if (f && c.visible && !consulta->CamposChave().contains(c.name.toUpper()) &&
          (f->type() == FieldType::String || f->type() == FieldType::FixedString))
        return m.colunaDoCampo(c.name) < 0 && !consulta->nClientDataSet.isEmpty();
    }
    return false;
  }

  int FListas = 0, FLigacoes = 0, FMeses = 0;
};

TEST_F(Grades, EveryGridOfTheFinanceProgramShowsNamesCaptionsAndMonths) {
  ParaCadaForm(7, [this](const QString& entrada, QDialog& form) { Ler(entrada, form); });
  EXPECT_GT(FListas, 0);
  EXPECT_GT(FLigacoes, 5);
}

TEST_F(Grades, EveryGridOfTheGeneralFinancialProgramShowsNamesCaptionsAndMonths) {
  ParaCadaForm(51, [this](const QString& entrada, QDialog& form) { Ler(entrada, form); });
  EXPECT_GT(FLigacoes, 0);
}

}  // namespace
