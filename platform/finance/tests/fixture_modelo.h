#pragma once
// The model's tables on the real schema: two offices, a small chart, and
// helpers that compare the balances with the entries.
#include "qtprint.h"
#include "sem_servico_boleto.h"
#include "test_database.h"

#include <platform/db.h>
#include <platform/finance_model.h>

#include <QSqlRecord>
#include <QStringList>

class ModeloTeste : public platform::test::BancoTeste {
 protected:
  void SetUp() override {
    FConexao = &platform::test::AbrirBancoTeste(true);
    for (const char* t : {"CHEQUEDETALHE",
                          "KUXCHEQUE",
                          "KUXACERTOCP",
                          "KUXACERTOCR",
                          "KUXACERTOCH",
                          "KUXACERTOCXFINCR",
                          "KUXACERTOCXFINSERVICONOTA",
                          "KUXACERTONEGOCIACAO",
                          "KUXACERTOCX",
                          "KUXACERTO",
                          "KUXCAIXACUSTO",
                          "KUXCAIXA",
                          "KUXCONTASALDOPARTE",
                          "KUXCONTAPAGARBAIXA",
                          "KUXCONTAPAGAR",
                          "KUXCONTAPAGARCAB",
                          "KUXCONTARECEBERBAIXA",
                          "KUXCONTARECEBER",
                          "KUXCONTARECEBERCAB",
                          "NOTAPROMISSORIA",
                          "KUXCFGFINANCEIRO",
                          "KUXCOTACAO",
                          "KUXMOEDA",
                          "KUXCONTACUSTO",
                          "KUXCONTARATEIORESTR",
                          "KUXCONTARATEIOAUTOR",
                          "KUXCENTROCUSTO",
                          "KUXCONTA"})
      FConexao->ExecuteDirect(QStringLiteral("delete from %1").arg(QLatin1String(t)));
    for (int e : {1, 2})
      FConexao->ExecuteDirect(
          "update or insert into ESCRITORIO (CODIGOESCRIT, NOMEESCRIT) values (?, ?)"
          " matching (CODIGOESCRIT)",
          {e, QStringLiteral("Escritório %1").arg(e)});
    conta(1, 1, "1", "Ativo");
    conta(2, 1, "1.01", "Disponível");
    conta(3, 2, "1.01.001", "Caixa", 1);
    conta(4, 2, "1.01.002", "Banco Conta Movimento", 4);
    conta(5, 2, "1.01.003", "Banco Poupança", 4);
    conta(10, 2, "3.01.001", "Honorários Contábeis");
    conta(13, 2, "4.01.001", "Aluguel");
    kux::KeyDrawer::GanchoTeste() = nullptr;
  }
  void TearDown() override {
    kux::KeyDrawer::GanchoTeste() = nullptr;
    BancoTeste::TearDown();
  }

  void conta(int codigo, int tipo, const QString& classif, const QString& descr, int modalidade = 0,
             QVariant escritorio = {}) {
    FConexao->ExecuteDirect(
        "insert into KUXCONTA (CODIGOCONTA, TIPOCONTA, CLASSIFCONTA, DESCRCONTA, NATURSALDO, MODALIDADECONTA,"
        " BALANCOFINANCEIRO, EHPLANOESPEC, CODIGOESCRITORIO) values (?, ?, ?, ?, 1, ?, '0', ?, ?)",
        {codigo, tipo, classif, descr, modalidade, escritorio.isNull() ? "0" : "1", escritorio});
  }

  // Office 1 keeps the general financial module from 2026-01-01, without cost centres.
  void configurarFinanceiro() {
    FConexao->ExecuteDirect(
        "insert into KUXCFGFINANCEIRO (CODIGOESCRIT, DATAINICIOUTILKUX, UTILCENTROCUSTO) values (1, '2026-01-01', "
        "'0')");
  }
  // A client or supplier with a company's tax id.
  void pessoaJuridica(int codigo, const QString& nome) {
    FConexao->ExecuteDirect(
        "update or insert into PESSOAFINANCEIRO (CODIGOPESSOAFIN, NOME, TIPOINSCFEDERAL, INSCFEDERAL) values"
        " (?, ?, 2, '11.222.333/0001-81') matching (CODIGOPESSOAFIN)",
        {codigo, nome});
  }

  // A statement that fails on demand: the cash entry whose history is "FALHA".
  void criarFalhaProvocada() {
    if (!linhas("select 1 from RDB$EXCEPTIONS where RDB$EXCEPTION_NAME = 'KUX_TESTE_FALHA'").isEmpty()) return;
    FConexao->ExecuteDefinition("CREATE EXCEPTION KUX_TESTE_FALHA 'falha provocada'");
    FConexao->ExecuteDefinition(
        "CREATE TRIGGER KUX_TESTE_FALHA FOR KUXCAIXA BEFORE INSERT OR UPDATE AS BEGIN"
        " IF (NEW.HISTORICOCAIXA = 'FALHA') THEN EXCEPTION KUX_TESTE_FALHA; END");
  }

  // A cash entry written by a plain statement, as other processes do.
  void caixa(int escrit, int codigo, const QDate& data, int tipo, int conta, const char* valor, int origem = 2) {
    FConexao->ExecuteDirect(
        "insert into KUXCAIXA (CODIGOESCRIT, CODIGOCAIXA, DATACAIXA, TIPOMOVCAIXA, CODIGOCONTA, ORIGEMLCTOCAIXA,"
        " CODIGOHISTCTB, VALORCAIXA, CODIGOUSUARIO) values (?, ?, ?, ?, ?, ?, 0, ?, 1)",
        {escrit, codigo, data, tipo, conta, origem, platform::Decimal::fromString(valor).toVariant()});
  }

  static std::unique_ptr<kux::TConta> entrada(kux::TTipoAlteracao alter, int escrit, int codigo, const QDate& data,
                                              int tipo, int conta, const char* valor, const QString& hist = {}) {
    auto c = std::make_unique<kux::TConta>();
    c->TipoAlter = alter;
    c->CodigoEscrit = escrit;
    c->CodigoCaixa = codigo;
    c->DataCaixa = data;
    c->TipoMovimento = tipo;
    c->CodigoConta = conta;
    c->ValorConta = platform::Decimal::fromString(valor);
    c->HistoricoCaixa = hist;
    c->OrigemLctoCaixa = 9;
    return c;
  }

  // Rows of a selection, one text per row ("a|b|c").
  QStringList linhas(const QString& sql, const QVariantList& binds = {}) {
    QSqlQuery q = FConexao->ExecuteQuery(sql, binds);
    QStringList saida;
    while (q.next()) {
      QStringList campos;
      for (int i = 0; i < q.record().count(); ++i) campos << q.value(i).toString();
      saida << campos.join(u'|');
    }
    return saida;
  }

  QStringList caixas() {
    return linhas(
        "select CODIGOESCRIT, CODIGOCAIXA, DATACAIXA, TIPOMOVCAIXA, CODIGOCONTA, VALORCAIXA, HISTORICOCAIXA"
        " from KUXCAIXA order by CODIGOESCRIT, CODIGOCAIXA");
  }
  QStringList saldos() {
    return linhas(
        "select CODIGOESCRIT, CODIGOCONTA, DATACAIXA, VALORDEB, VALORCRED from KUXCONTASALDO"
        " order by CODIGOESCRIT, CODIGOCONTA, DATACAIXA");
  }

  // Keys where the balance table and the sum of the entries disagree.
  QStringList divergencias() {
    return linhas(
        "select coalesce(A.E, S.CODIGOESCRIT), coalesce(A.C, S.CODIGOCONTA), coalesce(A.D, S.DATACAIXA), A.DEB,"
        " A.CRED, S.VALORDEB, S.VALORCRED from (select CODIGOESCRIT E, CODIGOCONTA C, DATACAIXA D,"
        " sum(iif(TIPOMOVCAIXA = 1, VALORCAIXA, 0)) DEB, sum(iif(TIPOMOVCAIXA = -1, VALORCAIXA, 0)) CRED"
        " from KUXCAIXA group by 1, 2, 3) A full outer join KUXCONTASALDO S on S.CODIGOESCRIT = A.E and"
        " S.CODIGOCONTA = A.C and S.DATACAIXA = A.D where A.E is null or S.CODIGOESCRIT is null or"
        " A.DEB <> S.VALORDEB or A.CRED <> S.VALORCRED");
  }
};
