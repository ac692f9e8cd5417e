/*
 * Brings the finance test database to a known state before a test and gives the test helpers to
 * fill it. SetUp() builds on the model's fixture, logs in, selects office 1 and stores persons 50
 * and 60; TearDown() takes back the session and settings, which outlive a test. A test calls
 * transacao() first, since the code it returns is what tipo(), parcelaPaga() and parcelaRecebida()
 * need. Those three write plain SQL, past the entity model. Listados() reads a process's result
 * back for comparison.
 */
#pragma once
// Stored transactions of office 1 for the maintenance processes: payments,
// receipts and movements saved through the entity model, and the title links
// written as the title screens leave them.
#include "../../../../platform/finance/tests/fixture_modelo.h"

#include <platform/dialogs.h>
#include <platform/registry.h>
#include <platform/session.h>
#include <platform/settings.h>

class Manutencao : public ModeloTeste {
 protected:
  void SetUp() override {
    // Rows that hold on to the transactions the model's fixture deletes.
    for (const char* t : {"KUXACERTODOC", "KUXACERTONEGOCIACAO"})
      platform::test::AbrirBancoTeste(true).ExecuteDirect(QStringLiteral("delete from %1").arg(QLatin1String(t)));
    ModeloTeste::SetUp();
    platform::Settings::current().setValue(QStringLiteral("produto"), 2);
    platform::Settings::current().setValue(QStringLiteral("modoTeste"), true);
    platform::test::EntrarComoAdministrador();
    auto& sel = platform::TnSelecao::GetInstance();
    // The selection is a singleton that outlives the test, so the field is added once and its
    // value set again each time.
    if (!sel.nSelecao.has("CODIGOESCRIT")) sel.nSelecao.add("CODIGOESCRIT", QMetaType(QMetaType::Int), 1);
    sel.nSelecao.setValue("CODIGOESCRIT", 1);
    configurarFinanceiro();
    // Matching on the key lets this run again over a row left by an earlier test.
    FConexao->ExecuteDirect(
        "update or insert into PESSOAFINANCEIRO (CODIGOPESSOAFIN, NOME, INSCFEDERAL) values (50, 'Fornecedor Alfa', "
        "'11111111000111')"
        " matching (CODIGOPESSOAFIN)");
    FConexao->ExecuteDirect(
        "update or insert into PESSOAFINANCEIRO (CODIGOPESSOAFIN, NOME, INSCFEDERAL) values (60, 'Cliente Beta', "
        "'22222222000122')"
        " matching (CODIGOPESSOAFIN)");
  }
  // A class that is not registered in the running binary is skipped. The pages go while the
  // session and settings are still in place.
  void TearDown() override {
    // The shared pages a test opened go before the program's statics do.
    for (const auto& [classe, sufixo] :
         {std::pair{"TnKuxDPNegociacao", "DPAreaTrabalho"}, std::pair{"TnKuxDPTransacao", "DPAreaTrabalho"},
          std::pair{"TnKuxDPAreaTrabalho", ""}, std::pair{"TnKuxDMKUXACERTODOC", ""}})
      if (platform::FindClassInfo(QLatin1String(classe)))
        platform::DestruirDM(QLatin1String(classe), QLatin1String(sufixo));
    platform::Session::current().logout();
    platform::Settings::current().remove(QStringLiteral("produto"));
    platform::Settings::current().remove(QStringLiteral("modoTeste"));
    ModeloTeste::TearDown();
  }

  // A balanced transaction of one origin and one destination line.
  int transacao(int operacao, const char* valor, const QDate& data, int origem = 0, int destino = 0) {
    kux::TTransacao t(*FConexao);
    t.CodigoEscrit = 1;
    t.DataTransacao = data;
    t.Finalidade = static_cast<kux::TFinalidadeAcerto>(operacao);
    // Without explicit accounts the operation picks them: 1 goes from 10 to 4, 2 from 13 to 4, and
    // 3 from 4 to 5.
    const int contaOrigem = origem ? origem : operacao == 1 ? 10 : operacao == 2 ? 13 : 4;
    const int contaDestino = destino ? destino : operacao == 3 ? 5 : 4;
    kux::TConta& o = t.NovaContaOrigem();
    o.SetCodigoConta(contaOrigem, *FConexao);
    // The side of the line comes from the transaction, so Finalidade has to be set before this.
    // The same amount on both lines keeps it balanced.
    o.TipoMovimento = t.TipoMovOrigem();
    o.ValorConta = platform::Decimal::fromString(valor);
    kux::TConta& d = t.NovaContaDestino();
    d.SetCodigoConta(contaDestino, *FConexao);
    d.TipoMovimento = t.TipoMovDestino();
    d.ValorConta = platform::Decimal::fromString(valor);
    // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that returns a
    // value.
    EXPECT_TRUE(t.Salvar()) << t.Mensagens().value(0).Mensagem.toStdString();
    return t.CodigoTransacao;
  }
  void tipo(int codigo, int tipoAcerto) {
    FConexao->ExecuteDirect("update KUXACERTO set TIPOACERTO = ? where CODIGOESCRIT = 1 and CODIGOACERTO = ?",
                            {tipoAcerto, codigo});
  }
  // An instalment of a payable of person 50, settled by a transaction.
  void parcelaPaga(int cab, int parcela, int parcelas, int acerto, const char* valor, const QDate& vencimento) {
    // Calls that share a header update it instead of failing, so instalments 1 and 2 of payable 7
    // can be written by two calls.
    FConexao->ExecuteDirect(
        "update or insert into KUXCONTAPAGARCAB (CODIGOESCRIT, CODIGOPAGARCAB, CODIGOPESSOAFIN, PARCELASCAB,"
        " CODIGOCONTA) values (1, ?, 50, ?, 13) matching (CODIGOESCRIT, CODIGOPAGARCAB)",
        {cab, parcelas});
    // Written as already settled, with balance 0. The instalment number serves as both key and
    // PARCELAPAG, and the due date is also the entry date.
    FConexao->ExecuteDirect(
        "update or insert into KUXCONTAPAGAR (CODIGOESCRIT, CODIGOPAGARCAB, CODIGOPAGAR, PARCELAPAG,"
        " DATALANCAMENTOPAG, DATAVENCIMENTOPAG, VALORPAG, SALDOPAG, SITUACAOPAG, CODIGOCONTA, CODIGOPESSOAFIN)"
        " values (1, ?, ?, ?, ?, ?, ?, 0, 3, 13, 50) matching (CODIGOESCRIT, CODIGOPAGARCAB, CODIGOPAGAR)",
        {cab, parcela, parcela, vencimento, vencimento, platform::Decimal::fromString(valor).toVariant()});
    FConexao->ExecuteDirect(
        "insert into KUXACERTOCP (CODIGOESCRIT, CODIGOACERTO, CODIGOPAGARCAB, CODIGOPAGAR, OPERACAOACERTO)"
        " values (1, ?, ?, ?, 1)",
        {acerto, cab, parcela});
  }
  // An instalment of a receivable of person 60, received by a transaction.
  void parcelaRecebida(int cab, int parcela, int acerto, const QDate& vencimento) {
    // The amount is fixed at 100 whatever the transaction is worth, so the two need not agree.
    FConexao->ExecuteDirect(
        "insert into KUXCONTARECEBER (CODIGOESCRIT, CODIGORECEBERCAB, CODIGORECEBER, CODIGOPESSOAFIN, PARCELAREC,"
        " DATALANCAMENTOREC, DATAVENCIMENTOREC, VALORREC, SALDOREC, CODIGOCONTA, SITUACAOREC) values"
        " (1, ?, ?, 60, ?, ?, ?, 100, 0, 10, 3)",
        {cab, parcela, parcela, vencimento, vencimento});
    FConexao->ExecuteDirect(
        "insert into KUXACERTOCR (CODIGOESCRIT, CODIGOACERTO, CODIGORECEBERCAB, CODIGORECEBER, OPERACAOACERTO)"
        " values (1, ?, ?, ?, 1)",
        {acerto, cab, parcela});
  }
  // The transactions a process listed, by code, in the grid's order.
  static QStringList Listados(platform::Dataset& ds) {
    // Moves the cursor and leaves it past the last row; a test that needs a row must position the
    // dataset again.
    QStringList s;
    for (ds.first(); !ds.eof(); ds.next()) s << ds["CodigoAcerto"].asString();
    return s;
  }
};
