// The numbers billing takes from outside are bounded: the run's parameters as
// a headless --run sets them, the registers' fields as a post gives them.
#include "faturamento_fixture.h"

#include <platform/messages.h>
#include <platform/register.h>
#include <platform/registry.h>

#include <functional>

#include "gravar_registro.h"

using namespace platform;

namespace {

// Tries values at two entrances: definir sets a parameter of the run, while gravar and editar post
// a row through a register's data module. Each returns the refusal as data, so the tests can hold
// their cases in tables.
class LimitesFaturamento : public zuli::test::Faturamento {
 protected:
  static DMPtr<TZuliDPGerarNotaFiscal> processo() { return processoAPrazo("L"); }
  // What --run does with ALIAS=VALUE: the parameter's refusal, or empty.
  static QString definir(TZuliDPGerarNotaFiscal& dp, const char* alias, const char* valor) {
    // Only EnParam counts as a refusal; another exception would fail the test.
    try {
      dp.Param(alias).SetAsString(QString::fromUtf8(valor));
      return {};
    } catch (const EnParam& e) {
      // The alias comes first, which lets a case check which parameter refused as well as why.
      return e.item() + ": " + e.mensagem();
    }
  }
  // A new row of the register, filled, then posted and applied.
  static test::Gravacao gravar(const char* classe, const std::function<void(Dataset&)>& preencher) {
    DMPtr<TnDMClientDataSet> dm = CriarDMNovoAs<TnDMClientDataSet>(classe);
    // A condition that is never true opens the register without rows, so the new row is the only
    // one.
    dm->AbrirCondicao("1 = 0");
    // Opening may already have left the dataset in Insert; appending again would start a second
    // row.
    if (dm->nClientDataSet.state() != DataSetState::Insert) dm->nClientDataSet.append();
    return test::Gravar(*dm, test::AposRecusa::Cancelar, preencher);
  }
  // The condition should pick out one row, as the edit falls on the row the dataset stands on
  // after opening.
  static test::Gravacao editar(const char* classe, const char* condicao,
                               const std::function<void(Dataset&)>& preencher) {
    DMPtr<TnDMClientDataSet> dm = CriarDMNovoAs<TnDMClientDataSet>(classe);
    dm->AbrirCondicao(condicao);
    EXPECT_FALSE(dm->nClientDataSet.isEmpty()) << classe;
    dm->nClientDataSet.edit();
    return test::Gravar(*dm, test::AposRecusa::Cancelar, preencher);
  }
};

TEST_F(LimitesFaturamento, TheRunsParametersRefuseNumbersOutsideTheirBounds) {
  // Each limit is tried on both sides: 0 and 1, 999999999 and a larger number, 100 and 100,01.
  // 2147483647 still fits a 32-bit integer, so it is the bound that refuses it and not the
  // conversion.
  const struct {
    const char* alias;
    const char* valor;
    const char* mensagem;  // a piece of it; empty: accepted
  } casos[] = {
      {"pNumeroInicialNota", "-5", "pNumeroInicialNota: Número Inicial Nota aceita valores de 1 a 999999999"},
      {"pNumeroInicialNota", "0", "Número Inicial Nota aceita valores de 1 a 999999999: \"0\""},
      {"pNumeroInicialNota", "2147483647", "Número Inicial Nota aceita valores de 1 a 999999999"},
      {"pNumeroInicialNota", "999999999", ""},
      {"pNumeroInicialNota", "1", ""},
      {"pPorcentagem", "100,01", "pPorcentagem: Porcentagem Honorário Balanço (%) aceita valores de 0 a 100"},
      {"pPorcentagem", "-1", "Porcentagem Honorário Balanço (%) aceita valores de 0 a 100: \"-1\""},
      {"pPorcentagem", "100", ""},
      {"pCodigoEscrit", "0", "pCodigoEscrit: Escritório: Código do escritório inválido!"},
      {"pCodigoEscrit", "10000", "Código do escritório inválido!"},
  };
  // One process serves all the cases, as each looks only at the answer to its own assignment.
  auto dp = processo();
  for (const auto& c : casos) {
    SCOPED_TRACE(QString("%1=%2").arg(c.alias, c.valor).toStdString());
    const QString recusa = definir(*dp, c.alias, c.valor);
    // An empty piece means the value must be accepted; contains("") would be true for any refusal,
    // so that case compares with the empty text.
    if (*c.mensagem)
      EXPECT_TRUE(recusa.contains(QString::fromUtf8(c.mensagem))) << recusa.toStdString();
    else
      EXPECT_EQ(recusa, "");
  }
  // A text that is no number is still the run's to refuse.
  EXPECT_EQ(definir(*dp, "pNumeroInicialNota", "1O0"), "");
}

TEST_F(LimitesFaturamento, TheRunRefusesAnUnknownOfficeAndNumbersPastTheInvoiceColumn) {
  // Two clients with a contract make two invoices, which the case of the last number depends on.
  for (int c : {901, 902}) {
    fixo(c, 91, QDate(2024, 1, 1));
    contrato(c);
  }
  FConexao->ExecuteDirect("update SERVICOFIXO set PERIODOSERVICOFIXO = '3'");
  // Counts the invoices of series L, the series of the processes used here.
  const auto notas = [] { return nDMSQLDataSet().PegarQtdRegistro("SERVICONOTA", "*", "SERIENS = 'L'"); };
  const struct {
    const char* alias;
    const char* valor;
    const char* mensagem;
  } casos[] = {
      {"pCodigoEscrit", "99", "Escritório (pCodigoEscrit): o escritório 99 não existe."},
      // Two invoices from the last number: the second would be 1 000 000 000.
      {"pNumeroInicialNota", "999999999",
       "Número Inicial Nota (pNumeroInicialNota): a nota do cliente 0902 teria o número 1000000000, acima do maior "
       "número de nota (999999999)."},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.alias);
    // A new process for each case, so that the bad value of one does not reach the next.
    auto dp = processo();
    dp->Param(c.alias).SetAsString(c.valor);
    const RunResult r = ProcessRunner().run(*dp);
    EXPECT_FALSE(r.semErros);
    const QString msgs = dp->GetMsgTreeLista()->toText();
    EXPECT_TRUE(msgs.contains(QString::fromUtf8(c.mensagem))) << msgs.toStdString();
    // Nothing may be written, not even the invoice of 901, whose number 999999999 would have been
    // valid.
    EXPECT_EQ(notas(), 0);
  }
  // The last number itself is billed; of two open periods of a service, only the later one.
  fixo(901, 91, QDate(2024, 3, 1));
  FConexao->ExecuteDirect(
      "update SERVICOFIXO set PERIODOSERVICOFIXO = '3', VALORSERVICOFIXO = 300 where COMPETINICIALVALID = "
      "'2024-03-01'");
  // Without 902 the run has a single invoice and stays within the last number.
  FConexao->ExecuteDirect("delete from SERVICOFIXO where CODIGOCLIENTE = 902");
  auto dp = processo();
  dp->Param("pNumeroInicialNota").SetAsString("999999999");
  // Fatal here, because the checks that follow make sense only if the run billed.
  ASSERT_TRUE(ProcessRunner().run(*dp).semErros) << dp->GetMsgTreeLista()->toText().toStdString();
  // A value of exactly 300 shows that the earlier period was not added to it.
  EXPECT_EQ(nDMSQLDataSet().PegarQtdRegistro("SERVICONOTA", "*",
                                             "SERIENS = 'L' and NUMERONS = 999999999 and VALORSERVICO = 300"),
            1);
  // Nothing left to propose after it.
  EXPECT_EQ(dp->Param("pNumeroInicialNota").GetAsString(), "");
  // The rows that belong to the invoices go before the invoices themselves, which are deleted
  // last.
  for (const char* t : {"SERVICONOTAIMPOSTO", "SERVICONOTAITEM", "SERVICONOTACOMPLEM"})
    FConexao->ExecuteDirect(QStringLiteral("delete from %1 where SERIENS = 'L'").arg(t));
  FConexao->ExecuteDirect("delete from CONTARECEBER where NUMERODCTOCR like 'L%'");
  FConexao->ExecuteDirect("delete from SERVICONOTA where SERIENS = 'L'");
}

TEST_F(LimitesFaturamento, RegistersRefuseRatesQuantitiesAndOverlappingPeriods) {
  // The demo's tax codes and its accounting off, which earlier tests of this
  // binary change: the office's save would otherwise ask for its histories.
  FConexao->ExecuteDirect(
      "update CFGESCRITORIO set CODIGOIMPOSTOISS = 8105, VARIACAOIMPOSTOISS = 0, CODIGOIMPOSTOIRRF = 1708,"
      " VARIACAOIMPOSTOIRRF = 0, CODIGOIMPOSTOPISCOFINSCSLL = 5952, VARIACAOIMPOSTOPISCOFINSCSLL = 0,"
      " CODIGOIMPOSTOPIS = null, CODIGOIMPOSTOCOFINS = null, CODIGOIMPOSTOCSLL = null, CONTABILIZA = '0'"
      " where CODIGOESCRIT = 1");
  contrato(901);
  // The two starting points for the overlap cases: 92 is open from January 2024 and 93 is closed
  // at the end of 2023.
  fixo(901, 92, QDate(2024, 1, 1));  // open-ended
  fixo(901, 93, QDate(2023, 1, 1), QDate(2023, 12, 31));
  // Builds the function that fills a row. It captures by value because it runs after this call has
  // returned. An invalid `fim` leaves the end date unset, which makes the period open-ended.
  const auto fixoNovo = [](int servico, const QDate& inicio, const QDate& fim) {
    return [=](Dataset& ds) {
      ds["CODIGOESCRIT"].setValue(1);
      ds["CODIGOCLIENTE"].setValue(901);
      ds["CODIGOSERVICOESCRIT"].setValue(servico);
      ds["COMPETINICIALVALID"].setValue(inicio);
      if (fim.isValid()) ds["COMPETFINALVALID"].setValue(fim);
      ds["VALORSERVICOFIXO"].setValue(Decimal(100).toVariant());
      ds["TEMPOREAJUSTE"].setValue(12);
    };
  };
  // Within this test the name hides the fixture's own variavel. `sit` decides about the sign: -1
  // is refused with 1 and saved with 2.
  const auto variavel = [](const char* qtdade, int sit) {
    return [=](Dataset& ds) {
      ds["CODIGOESCRIT"].setValue(1);
      ds["CODIGOCLIENTE"].setValue(901);
      ds["CODIGOSERVICOESCRIT"].setValue(91);
      ds["DATASERVVAR"].setValue(QDate(2024, 3, 10));
      ds["QTDADESERVVAR"].setValue(Decimal::fromString(qtdade).toVariant());
      ds["VALORUNITSERVVAR"].setValue(Decimal(40).toVariant());
      ds["SITANTECIPACAO"].setValue(sit);
    };
  };
  const auto aliquota = [](const char* campo, const char* valor) {
    return [=](Dataset& ds) { ds[campo].setValue(Decimal::fromString(valor).toVariant()); };
  };
  // The cases run in this order against the same tables, and a saved row stays for the ones after
  // it, so moving or removing a case can change a later result.
  const struct Caso {
    const char* nome;
    // A function and not a result, so that the save happens in the loop, under its own trace, and
    // not while the table is being built.
    std::function<test::Gravacao()> gravar;
    const char* campo;     // empty: saved
    const char* mensagem;  // a piece of it
  } casos[] = {
      {"alíquota do escritório acima de 100",
       [&] { return editar("TZuliDMCfgEscritorio", "T_T.CODIGOESCRIT = 1", aliquota("ALIQIRRF", "100.01")); },
       "ALIQIRRF", "O campo \"Alíquota IRRF (%)\" aceita valores de 0 a 100: 100,01."},
      {"alíquota do escritório negativa",
       [&] { return editar("TZuliDMCfgEscritorio", "T_T.CODIGOESCRIT = 1", aliquota("ALIQISS", "-0.5")); }, "ALIQISS",
       "aceita valores de 0 a 100: -0,5"},
      {"quantidade negativa", [&] { return gravar("TZuliDMServicoVariavel", variavel("-1", 1)); }, "QTDADESERVVAR",
       "O campo \"Quantidade\" não aceita quantidade negativa: -1,00."},
      {"quantidade de antecipação", [&] { return gravar("TZuliDMServicoVariavel", variavel("-1", 2)); }, "", ""},
      {"quantidade comum", [&] { return gravar("TZuliDMServicoVariavel", variavel("2.5", 1)); }, "", ""},
      {"período fechado sobre um aberto seguinte",
       [&] { return gravar("TZuliDMServicoFixo", fixoNovo(92, QDate(2023, 6, 1), QDate(2024, 3, 31))); },
       "COMPETINICIALVALID", "o período se sobrepõe ao período iniciado em 01/01/2024, sem data de término"},
      // An open-ended period gives way to a later one, which the run then bills.
      {"período aberto depois de um aberto",
       [&] { return gravar("TZuliDMServicoFixo", fixoNovo(92, QDate(2024, 3, 1), QDate())); }, "", ""},
      {"período depois de um fechado",
       [&] { return gravar("TZuliDMServicoFixo", fixoNovo(93, QDate(2024, 1, 1), QDate())); }, "", ""},
      {"término estendido sobre o seguinte",
       [&] {
         // The period it runs into is the one from 01/01/2024 that the previous case saved. Ending
         // on 1 February 2024 instead of 31 December 2023, the first period would cover its start.
         return editar("TZuliDMServicoFixo", "T_T.CODIGOSERVICOESCRIT = 93 and T_T.COMPETINICIALVALID = '2023-01-01'",
                       [](Dataset& ds) { ds["COMPETFINALVALID"].setValue(QDate(2024, 2, 1)); });
       },
       "COMPETFINALVALID", "o período se sobrepõe ao período iniciado em 01/01/2024, sem data de término"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    const test::Gravacao g = c.gravar();
    // The field decides whether a row was saved: for accepted cases the expected piece is empty,
    // and the message check below passes with any text.
    EXPECT_EQ(g.campo, c.campo) << g.mensagem.toStdString();
    EXPECT_TRUE(g.mensagem.contains(QString::fromUtf8(c.mensagem))) << g.mensagem.toStdString();
  }
  // The row from the set-up and the open period from March 2024; the refused one from June 2023
  // left nothing behind.
  EXPECT_EQ(nDMSQLDataSet().PegarQtdRegistro("SERVICOFIXO", "*", "CODIGOSERVICOESCRIT = 92"), 2);
}

}  // namespace
