/*
 * Prepares database rows and run parameters for tests of the billing steps. Faturamento seeds its
 * clients and services once per suite, empties the service and contract tables before each test,
 * and offers helpers that insert rows directly. Execucao sets the parameters on a new data module,
 * reads them into a context and runs the loading steps on it. Parameters are read during
 * construction, so changes must be passed in then, and rows must be inserted before carregar() is
 * called. Pares and Codigos turn a dataset into plain values for comparison.
 */
#pragma once
// The demo database with clients 901-913, services 91-93 and office 1's
// fixed and variable services of each test; a run's context for its steps.
#include "ZuliContextoFaturamento.h"
#include "ZuliDPGerarNotaFiscal.h"

#include <gtest/gtest.h>
#include <platform/db.h>
#include <platform/demo.h>
#include <platform/progress.h>
#include <platform/registry.h>
#include <platform/schema.h>
#include <platform/session.h>

#include <QSet>
#include <vector>

#include "test_database.h"

namespace zuli::test {

using ZuliGerarNotaFiscal::ContextoFaturamento;

// One run's context as its steps get it: the parameters of a process (office
// 1, 15/03/2024, series A from number 100, with the changes given) read once,
// and datasets, progress and messages of its own.
class Execucao {
 public:
  using Alteracoes = std::vector<std::pair<const char*, QString>>;
  // The extra int does nothing but tell the private constructor from this one, so both ways of
  // creating a run share the same setup.
  Execucao(std::initializer_list<std::pair<const char*, QString>> alteracoes = {})
      : Execucao(Alteracoes(alteracoes), 0) {}
  // With changes gathered in a list.
  static std::unique_ptr<Execucao> Com(const Alteracoes& alteracoes) {
    // The constructor is private, so std::make_unique could not reach it and a plain new is
    // needed.
    return std::unique_ptr<Execucao>(new Execucao(alteracoes, 0));
  }
  // The context is built over this object's own datasets, progress and messages, so a copy could
  // not share it.
  Execucao(const Execucao&) = delete;
  Execucao& operator=(const Execucao&) = delete;

 private:
  Execucao(const Alteracoes& alteracoes, int) {
    // The data module lives only for this constructor; once its parameters are read, the context
    // no longer follows it.
    auto dp = platform::CriarDMNovoAs<TZuliDPGerarNotaFiscal>("TZuliDPGerarNotaFiscal");
    for (const auto& [alias, valor] :
         std::initializer_list<std::pair<const char*, const char*>>{{"pCodigoEscrit", "1"},
                                                                    {"pDataBase", "15/03/2024"},
                                                                    {"pDataEmissao", "15/03/2024"},
                                                                    {"pDataInicial", "01/03/2024"},
                                                                    {"pDataFinal", "31/03/2024"},
                                                                    {"pSerie", "A"},
                                                                    {"pNumeroInicialNota", "100"}})
      dp->Param(alias).SetAsString(QString::fromUtf8(valor));
    // Applied after the defaults, so a change to an alias set above replaces its value: passing
    // pSerie gives another series than A.
    for (const auto& [alias, valor] : alteracoes) dp->Param(alias).SetAsString(valor);
    // The permanent datasets are opened before the context receives them.
    FConjuntos.AbrirPermanentes();
    FContexto = std::make_unique<ContextoFaturamento>(ZuliGerarNotaFiscal::LerParametros(*dp), FConjuntos, FProgresso,
                                                      FMensagens);
  }

 public:
  ContextoFaturamento& ctx() { return *FContexto; }
  ContextoFaturamento* operator->() { return FContexto.get(); }
  ZuliGerarNotaFiscal::Conjuntos& ds() { return FConjuntos; }
  platform::MessageTree& mensagens() { return FMensagens; }
  // "kind:text" of every node.
  QStringList textos() const {
    QStringList out;
    for (const platform::MessageNode* n : FMensagens.nodes()) out << QString("%1:%2").arg(n->kind).arg(n->text);
    return out;
  }
  // The steps up to the sources loaded; false when there is nothing to bill.
  bool carregar() {
    // Filters come first, then clients, then the configuration; the answer returned is that of the
    // last step alone.
    ZuliGerarNotaFiscal::MontarFiltros(ctx());
    ZuliGerarNotaFiscal::CarregarClientes(ctx());
    return ZuliGerarNotaFiscal::CarregarConfiguracao(ctx());
  }

 private:
  ZuliGerarNotaFiscal::Conjuntos FConjuntos;
  platform::TnFraProgresso FProgresso;
  platform::MessageTree FMensagens;
  // Declared last so that it is destroyed first, while the datasets, progress and messages it was
  // given still exist.
  std::unique_ptr<ContextoFaturamento> FContexto;
};

// "a/b" of two integer columns of each row, in the dataset's order.
inline QStringList Pares(platform::Dataset* d, const char* a, const char* b) {
  QStringList out;
  // A missing dataset reads as one without rows, so a test can compare with an empty list in both
  // cases.
  if (!d) return out;
  // Moves the dataset's cursor and leaves it past the last row; a test that needs a current row
  // must position it again.
  for (d->first(); !d->eof(); d->next())
    out << QStringLiteral("%1/%2").arg(d->field(a).asInteger()).arg(d->field(b).asInteger());
  return out;
}

// Being a set, the result loses order and repeated values; where a duplicate row matters, Pares
// shows it.
inline QSet<int> Codigos(platform::Dataset* d, const char* campo) {
  QSet<int> out;
  if (!d) return out;
  for (d->first(); !d->eof(); d->next()) out << static_cast<int>(d->field(campo).asInteger());
  return out;
}

class Faturamento : public platform::test::BancoTeste {
 protected:
  // March 2024's run on a credit sale with one due date, in the series given.
  static platform::DMPtr<TZuliDPGerarNotaFiscal> processoAPrazo(const char* serie) {
    // Returns the data module and not a context, so a test can still change parameters before it
    // runs the process.
    auto dp = platform::CriarDMNovoAs<TZuliDPGerarNotaFiscal>("TZuliDPGerarNotaFiscal");
    for (const auto& [alias, valor] :
         std::initializer_list<std::pair<const char*, const char*>>{{"pCodigoEscrit", "1"},
                                                                    {"pDataBase", "15/03/2024"},
                                                                    {"pDataEmissao", "15/03/2024"},
                                                                    {"pDataInicial", "01/03/2024"},
                                                                    {"pDataFinal", "31/03/2024"},
                                                                    {"pSerie", serie},
                                                                    {"pNumeroInicialNota", "100"},
                                                                    {"pFormaPgto", "2"},
                                                                    {"pDataVcto", "10/04/2024"}})
      dp->Param(alias).SetAsString(QString::fromUtf8(valor));
    return dp;
  }

  static void SetUpTestSuite() {
    platform::TnDMConexao& con = platform::test::AbrirBancoDemo();
    // Inserted only when absent, because the rows may already be there from an earlier suite on
    // the same database. The number goes into name and registration, so client 901 gets
    // "99.901.000/0001-00".
    for (int c = 901; c <= 913; ++c)
      if (!platform::nDMSQLDataSet().PegarTemRegistro("CLIENTE", "CODIGOCLIENTE", "CODIGOCLIENTE = ?", {c}))
        con.ExecuteDirect(
            "insert into CLIENTE (CODIGOCLIENTE, RAZAOSOCIALCLIENTE, TIPOINSCR, INSCRFEDERAL)"
            " values (?, ?, 2, ?)",
            {c, QStringLiteral("CLIENTE %1").arg(c), QStringLiteral("99.%1.000/0001-00").arg(c)});
    // Service 93 differs from the other two in having HONORARIOSALARIO at "1".
    for (int s = 91; s <= 93; ++s)
      if (!platform::nDMSQLDataSet().PegarTemRegistro("SERVICOESCRIT", "CODIGOSERVICOESCRIT", "CODIGOSERVICOESCRIT = ?",
                                                      {s}))
        con.ExecuteDirect(
            "insert into SERVICOESCRIT (CODIGOSERVICOESCRIT, DESCRSERVICOESCRIT, VALORSERVICOESCRIT,"
            " PIS, COFINS, CSLL, HONORARIOSALARIO, FORMAQTDADE) values (?, ?, 100, '0', '0', '0', ?, 1)",
            {s, QStringLiteral("SERVICO %1").arg(s), s == 93 ? "1" : "0"});
  }

  void SetUp() override {
    BancoTeste::SetUp();
    // Deletes the rows of every office, not just office 1, so a test finds no services or
    // contracts but those it inserts.
    for (const char* t : {"SERVICOVARIAVEL", "SERVICOFIXO", "SERVICOFIXOFATURADO", "SERVICOCONTRATOCUSTO",
                          "SERVICOCONTRATODOC", "SERVICOCONTRATO"})
      FConexao->ExecuteDirect(QStringLiteral("delete from %1").arg(QString::fromLatin1(t)));
    // These two updates reset columns in rows the tests do not create, so a value set by one test
    // does not reach the next.
    FConexao->ExecuteDirect("update ESCRITORIO set DATAINICIALFATUSU = null, DATAFINALFATUSU = null");
    FConexao->ExecuteDirect("update OPCAOSISTEMA set RETENCOESFIN = 1");
    // The demo's invoices are dated today: they would stand after every emission date here.
    if (platform::TabelaExiste(*FConexao, "SERVICONOTA"))
      FConexao->ExecuteDirect("update SERVICONOTA set CANCELADANS = '1' where CODIGOESCRIT = 1 and CANCELADANS = '0'");
    // The selection parameters are shared by the whole process and not kept in the database; an
    // invalid date clears the limits an earlier test may have left.
    for (const char* n :
         {"DataEmissaoNS_MAIORIGUAL", "DataEmissaoNS_MENORIGUAL", "DataMovFin_MAIORIGUAL", "DataMovFin_MENORIGUAL"})
      platform::TnSelecao::GetParams().setValue(n, QDate());
  }

  // Inserts a fixed service of 250 for office 1. Without fim the final competence is null, leaving
  // the period open at the end.
  void fixo(int cliente, int servico, const QDate& inicio, const QVariant& fim = {}, const char* podeDuplicar = "1") {
    FConexao->ExecuteDirect(
        "insert into SERVICOFIXO (CODIGOESCRIT, CODIGOCLIENTE, CODIGOSERVICOESCRIT, COMPETINICIALVALID,"
        " COMPETFINALVALID, VALORSERVICOFIXO, TEMPOREAJUSTE, CODIGOUSUARIO, DATAHORALCTO, PODEDUPLICARSN, ORIGEMDADO)"
        " values (1, ?, ?, ?, ?, 250, 12, 1, current_timestamp, ?, 2)",
        {cliente, servico, inicio, fim, QString::fromLatin1(podeDuplicar)});
  }
  // Inserts one unit at 40 for office 1. With no number, both series and number are null and the
  // service stands as not yet billed; with one, series A is written along with it, so the pair is
  // filled or empty together.
  void variavel(int cliente, int servico, const QDate& data, const QVariant& numero = {}) {
    // The next sequence is asked for on each call, so several services inserted by one test do not
    // collide.
    const int seq = static_cast<int>(
        platform::nDMSQLDataSet().PegarProximoCodigo("SERVICOVARIAVEL", "SEQSERVVAR", "CODIGOESCRIT = 1", 0, 1));
    FConexao->ExecuteDirect(
        "insert into SERVICOVARIAVEL (CODIGOESCRIT, CODIGOCLIENTE, CODIGOSERVICOESCRIT, DATASERVVAR, SEQSERVVAR,"
        " SERIENS, NUMERONS, QTDADESERVVAR, VALORUNITSERVVAR, VALORTOTALSERVVAR, CODIGOUSUARIO, DATAHORALCTO,"
        " ORIGEMDADO) values (1, ?, ?, ?, ?, ?, ?, 1, 40, 40, 1, current_timestamp, 2)",
        {cliente, servico, data, seq, numero.isNull() ? QVariant() : QVariant(QStringLiteral("A")), numero});
  }
  // A contract with the withholding flags at '0', so taxes do not come from it unless a test
  // changes the row.
  void contrato(int cliente) {
    FConexao->ExecuteDirect(
        "insert into SERVICOCONTRATO (CODIGOESCRIT, CODIGOCLIENTE, IRRF, PIS, COFINS, CSLL, INSS, HONORARIOBALANCO,"
        " CODIGOCAIXACONTA, DIAVCTO, VENCIMENTOFIXOVAR, VCTOSABDOMFER, LOCALPRESTACAOSERVICO)"
        " values (1, ?, '0', '0', '0', '0', '0', '0', 1, 10, 0, 0, 'E')",
        {cliente});
  }

 public:
  // An invoice of office 1, in the invoice table as far as it exists here.
  void nota(const char* serie, int numero, const QDate& data) {
    // Creates a small version of the table only where there is none; an existing one keeps its
    // own, possibly larger, set of columns.
    platform::CriarTabelaSeFaltar(
        *FConexao, "SERVICONOTA",
        "CREATE TABLE SERVICONOTA (CODIGOESCRIT SMALLINT, SERIENS VARCHAR(4), NUMERONS INTEGER,"
        " CODIGOCLIENTE INTEGER, DATAEMISSAONS DATE, DATABASENS DATE, CANCELADANS CHAR(1))");
    // Clears the series in office 1 first, so a second call with the same series replaces the
    // earlier invoice instead of adding to it.
    FConexao->ExecuteDirect("delete from SERVICONOTA where CODIGOESCRIT = 1 and SERIENS = ?", {serie});
    QStringList colunas{"CODIGOESCRIT",  "SERIENS",    "NUMERONS",   "CODIGOCLIENTE",
                        "DATAEMISSAONS", "DATABASENS", "CANCELADANS"};
    // Values stand in the same order as the column names above; a name added to one list needs its
    // value in the other. The final "0" marks the invoice as not cancelled, unlike those SetUp
    // changes to '1'.
    QVariantList valores{1, serie, numero, 901, data, data, "0"};
    // Whatever else the register's table requires.
    QSqlQuery q = FConexao->ExecuteQuery(
        "select trim(rf.RDB$FIELD_NAME) from RDB$RELATION_FIELDS rf where rf.RDB$RELATION_NAME = 'SERVICONOTA'"
        " and rf.RDB$NULL_FLAG = 1 and rf.RDB$DEFAULT_SOURCE is null");
    // Adds required columns that have no default and are not listed yet. The names are trimmed in
    // the query because the system tables pad them with blanks, and a padded name would not be
    // found in the list. DATAHORALCTO gets the current time and the others 0, so a required column
    // that cannot hold 0 needs its own case.
    while (q.next())
      if (!colunas.contains(q.value(0).toString())) {
        colunas << q.value(0).toString();
        valores << (q.value(0).toString() == "DATAHORALCTO" ? QVariant(QDateTime::currentDateTime()) : QVariant(0));
      }
    // The placeholders are counted from the column list, so the statement follows whatever the
    // loop added: seven columns give seven question marks.
    FConexao->ExecuteDirect(QStringLiteral("insert into SERVICONOTA (%1) values (%2)")
                                .arg(colunas.join(','), QStringList(colunas.size(), "?").join(',')),
                            valores);
  }
};

}  // namespace zuli::test
