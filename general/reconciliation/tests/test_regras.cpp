// The rule registers over the real tables: the link's validations, the
// cash side's, and the field states of the link over cheque and kind.
#include "../KuxRegrasConciliacao.h"
#include "KuxMarcasComplemento.h"
#include "fixture_conciliacao.h"
#include "gravar_registro.h"

#include <platform/finance/texts.h>
#include <platform/registry.h>

#include <gtest/gtest.h>

using namespace platform;
using kux::TKuxMensagens;

namespace {

// Every test here goes to the database through the connection inherited from the fixture, either
// by the register under test or by direct SQL. Rows written by a register can therefore be read
// back with linhas.
class Regras : public ConciliacaoTeste {
 protected:
  // T and classe are passed separately and have to name the same register. The data module is
  // opened before it is handed over, so a test can append or Locate at once, and the caller owns
  // it.
  template <class T>
  DMPtr<T> abrir(const char* classe) {
    auto dm = CriarDMNovoAs<T>(QString::fromLatin1(classe));
    dm->Abrir();
    return dm;
  }
};

TEST_F(Regras, ValidacoesDaLigacao) {
  // Empty campo and mensagem stand for a save that must go through; the other cases name the field
  // and the message of the refusal.
  struct Caso {
    const char* nome;
    int tipo;
    QVariant historico, contra;
    QString campo, mensagem;
  } casos[] = {
      {"tipo 2 sem histórico", 2, QVariant(), 13, "CODIGOHISTCTB", ""},
      {"contrapartida sintética", 2, 2, 2, "CODIGOCONTACPART", TKuxMensagens::ContaAnalitica()},
      {"contrapartida inexistente", 2, 2, 999, "CODIGOCONTACPART", TKuxMensagens::ContaAnalitica()},
      {"tipo 2 válido", 2, 2, 13, "", ""},
      {"tipo 1 limpa o que não se aplica", 1, 2, 13, "", ""},
  };
  // Each case opens a module of its own, so what a refused case typed can't reach the next one.
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    auto dm = abrir<TnKuxDMKUXCBCOMPLEMENTO>("TnKuxDMKUXCBCOMPLEMENTO");
    const test::Gravacao g = test::Gravar(*dm, test::AposRecusa::Cancelar, [&](Dataset& ds) {
      ds.append();
      ds["TIPOCHEQUE"].setValue("0");
      // The kind is set to 2 first so that history and counterpart are filled in while they apply,
      // and only then to the case's own kind. In the last case 2 and 13 are typed under kind 2 and
      // the change to 1 has to empty both.
      ds["TIPOCONCILIACAO"].setValue(2);
      ds["CODIGOHISTCTB"].setValue(c.historico);
      ds["CODIGOCONTACPART"].setValue(c.contra);
      ds["TIPOCONCILIACAO"].setValue(c.tipo);
    });
    // Here it is enough that the save is refused with some message; the continue skips the exact
    // comparisons below.
    if (QString(c.nome).startsWith("tipo 2 sem")) {
      EXPECT_FALSE(g.mensagem.isEmpty());
      continue;
    }
    EXPECT_EQ(g.campo, c.campo) << g.mensagem.toStdString();
    EXPECT_EQ(g.mensagem, c.mensagem);
  }
  // Of the five cases only two reach the table. The filter on codes above 2 leaves out the rules
  // that were there before, and coalesce shows null as -1, so 1|-1|-1 proves the clearing. Sorting
  // is by kind, which puts the kind 1 row first although it was saved last.
  EXPECT_EQ(linhas("select TIPOCONCILIACAO, coalesce(CODIGOHISTCTB, -1), coalesce(CODIGOCONTACPART, -1) from"
                   " KUXCBCOMPLEMENTO where CODIGOCOMPLEMENTO > 2 order by 1"),
            QStringList({"1|-1|-1", "2|2|13"}));
  // A type-2 link with cash-side rows, and a cash row on a type-2 link.
  FConexao->ExecuteDirect(
      "update KUXCBCOMPLEMENTO set TIPOCONCILIACAO = 2, CODIGOHISTCTB = 2, CODIGOCONTACPART = 13"
      " where CODIGOCOMPLEMENTO = 1");
  // Opened after the direct update, so that the dataset reads link 1 already as kind 2.
  auto dm = abrir<TnKuxDMKUXCBCOMPLEMENTO>("TnKuxDMKUXCBCOMPLEMENTO");
  // A failed Locate would leave the edit on some other row, hence the ASSERT.
  ASSERT_TRUE(dm->nClientDataSet.Locate("CODIGOCOMPLEMENTO", {1}, 0));
  // Only the text is edited, yet the whole row is validated: the refusal comes from kind 2
  // together with the cash row the link already has.
  const test::Gravacao g = test::Gravar(*dm, test::AposRecusa::Cancelar, [](Dataset& ds) {
    ds.edit();
    ds["COMPLHISTCTB"].setValue("x");
  });
  EXPECT_EQ(g.mensagem, TKuxMensagens::TipoLancamentoNaoDevePossuirItensCaixa());
}

TEST_F(Regras, LadoCaixaExigeHistoricoDeConciliacaoELigacaoSemLancamento) {
  auto cx = abrir<TnKuxDMKUXCBCOMPLEMENTOCX>("TnKuxDMKUXCBCOMPLEMENTOCX");
  // All three attempts share one open register. Manter leaves a refused row in the dataset for
  // inspection, so the caller has to cancel before the next attempt.
  auto gravar = [&](int complemento, int historico) {
    return test::Gravar(*cx, test::AposRecusa::Manter, [&](Dataset& ds) {
      ds.append();
      ds["CODIGOCOMPLEMENTO"].setValue(complemento);
      ds["CODIGOHISTCTB"].setValue(historico);
    });
  };
  // History 9 exists but has nothing beyond code and description, so the refusal is about its
  // reconciliation setup and not about an unknown code.
  FConexao->ExecuteDirect("insert into KUXHISTORICO (CODIGOHISTCTB, DESCRHISTCTB) values (9, 'SEM DEFINIÇÃO')");
  EXPECT_EQ(gravar(2, 9).mensagem,
            QStringLiteral("Histórico não está configurado para conciliação.\r\nAcesse o menu: Cadastros \\ "
                           "Conciliação Bancária / Históricos para Conciliação Bancária"));
  cx->nClientDataSet.cancel();
  // History 3 is acceptable, as the save on link 1 below shows, so this refusal is due to link 2
  // alone.
  EXPECT_EQ(gravar(2, 3).mensagem, TKuxMensagens::TipoLancamentoNaoPossuiCaixa());
  // The refusal also empties the history; this can be read only because the row was kept.
  EXPECT_TRUE(cx->nClientDataSet["CODIGOHISTCTB"].isNull());
  cx->nClientDataSet.cancel();
  EXPECT_EQ(gravar(1, 3).mensagem, QString());
  // History 1 was on the link beforehand and 3 is the one just saved; the refused attempts left
  // nothing on it.
  EXPECT_EQ(linhas("select CODIGOHISTCTB from KUXCBCOMPLEMENTOCX where CODIGOCOMPLEMENTO = 1 order by 1"),
            QStringList({"1", "3"}));
}

TEST_F(Regras, EstadosDosCamposPorChequeETipo) {
  auto dm = abrir<TnKuxDMKUXCBCOMPLEMENTO>("TnKuxDMKUXCBCOMPLEMENTO");
  Dataset& ds = dm->nClientDataSet;
  ds.append();
  // The steps build on each other in one unsaved row, so each expectation holds for everything set
  // so far and the order can't be changed freely.
  struct Passo {
    const char* campo;
    QVariant valor;
    bool statusExigido, statusHabilitado, historicoExigido, historicoHabilitado;
  } passos[] = {
      {"TIPOCHEQUE", "1", true, true, false, false},    {"STATUSCHEQUE", 2, true, true, false, false},
      {"TIPOCHEQUE", "0", false, false, false, false},  {"TIPOCONCILIACAO", 2, false, false, true, true},
      {"CODIGOHISTCTB", 2, false, false, true, true},   {"TIPOCHEQUE", "1", true, true, true, true},
      {"TIPOCONCILIACAO", 1, true, true, false, false},
  };
  // Cheque and kind act independently: at step six TIPOCHEQUE goes back to "1" while the kind is
  // still 2, so status and history are both required. Step seven sets kind 1 and releases only the
  // history.
  for (const Passo& p : passos) {
    SCOPED_TRACE(QStringLiteral("%1=%2").arg(p.campo, p.valor.toString()).toStdString());
    ds[p.campo].setValue(p.valor);
    FieldScreen* status = dm->EdFindFieldControl("STATUSCHEQUE");
    FieldScreen* hist = dm->EdFindFieldControl("CODIGOHISTCTB");
    ASSERT_TRUE(status && hist);
    // Whether a field is required is read from its control, whether it is enabled from the data
    // module; both have to follow the same step.
    EXPECT_EQ(status->required(), p.statusExigido);
    EXPECT_EQ(dm->EdEnabledField(ds["STATUSCHEQUE"]), p.statusHabilitado);
    EXPECT_EQ(hist->required(), p.historicoExigido);
    EXPECT_EQ(dm->EdEnabledField(ds["CODIGOHISTCTB"]), p.historicoHabilitado);
  }
  // Leaving kind 2 cleared the history; no cheque cleared the status chosen before.
  EXPECT_TRUE(ds["CODIGOHISTCTB"].isNull());
  // The cheque ends as "1" again, but the status 2 of the second step was dropped at the third and
  // does not come back.
  EXPECT_TRUE(ds["STATUSCHEQUE"].isNull());
  ds.cancel();
}

TEST_F(Regras, MarcasDoComplementoVaoAoFimEnquantoCabem) {
  auto dm = abrir<TnKuxDMKUXCBCOMPLEMENTO>("TnKuxDMKUXCBCOMPLEMENTO");
  Dataset& ds = dm->nClientDataSet;
  ds.append();
  ds["TIPOCONCILIACAO"].setValue(2);
  ds["COMPLHISTCTB"].setValue("Tarifa ");
  // Only the bracketed part of the label is inserted. "Tarifa " keeps its trailing blank and the
  // second mark follows the first without a separator.
  kux::InserirMarcaComplemento(*dm, "COMPLHISTCTB", "Número do Documento [NUMDOC]");
  kux::InserirMarcaComplemento(*dm, "COMPLHISTCTB", "Descrição Bancária [DESBAN]");
  EXPECT_EQ(ds["COMPLHISTCTB"].asString(), "Tarifa [NUMDOC][DESBAN]");
  // A mark that would not fit the column is refused naming the field; the text stays.
  ds["COMPLHISTCTB"].setValue(QString(295, 'x'));
  // The 295 characters plus the 8 of [NUMDOC] would make 303, more than the column takes.
  try {
    kux::InserirMarcaComplemento(*dm, "COMPLHISTCTB", "Número do Documento [NUMDOC]");
    ADD_FAILURE() << "cabia";
  } catch (const EnField& e) {
    // Upper case makes the comparison independent of how the field name was spelled when thrown.
    EXPECT_EQ(e.campo().toUpper(), "COMPLHISTCTB");
    EXPECT_EQ(e.mensagem(), "O complemento do histórico não comporta a marca.");
  }
  EXPECT_EQ(ds["COMPLHISTCTB"].asString(), QString(295, 'x'));
  ds.cancel();
}

}  // namespace
