/*
 * Prepares a database with one known set of rows and gives the tests helpers to run and inspect a
 * negotiation on it. SetUp opens the connection, empties the tables, inserts the rows through exec
 * and parcela, and last clears the TnNegociacao instance. A test then gets its module from abrir,
 * moves through its source items with irPara or titulos, and reads the stored result with linhas
 * or retrato. The helpers that run SQL share the connection in FConexao, so SetUp must have run
 * first.
 */
#pragma once
// A client (5) of office 1 with two open receivable instalments and a
// negotiated one (header 12), a rental title (33, situation 0), a rental
// receipt without title (7) and a sale commission (sale 40), and the
// helpers the negotiation tests share.
#include "../KuxDPNegociacao.h"
#include "test_database.h"

#include <platform/db.h>
#include <platform/registry.h>

#include <QSqlQuery>
#include <QSqlRecord>
#include <gtest/gtest.h>

inline platform::Decimal D(const char* v) { return platform::Decimal::fromString(QString::fromLatin1(v)); }
// Takes day, month, year, so dia(10, 12, 2026) is 10 December 2026.
inline QDate dia(int d, int m, int a) { return QDate(a, m, d); }

class Negociacao : public platform::test::BancoTeste {
 protected:
  void SetUp() override {
    FConexao = &platform::test::AbrirBancoTeste(true);
    // Write-offs go before instalments and instalments before headers, the order a foreign key
    // between them would demand. Table names cannot be bound as parameters, hence the arg.
    for (const char* t :
         {"KUXACERTOCR", "KUXACERTOTT", "KUXACERTOCOR", "KUXACERTONEGOCIACAO", "KUXACERTO", "KUXCONTARECEBERBAIXA",
          "KUXCONTARECEBER", "KUXCONTARECEBERCAB", "TITULOS", "RECIBOTITULOS", "RECIBOEVENTO", "RECIBO",
          "VENDACOMISSAORECEBER", "VENDACOMISSAORECEBERCAB", "VENDAIMOVEL", "KUXCFGFINANCEIRO", "KUXCONTA"})
      FConexao->ExecuteDirect(QStringLiteral("delete from %1").arg(QLatin1String(t)));
    // The office is not among the emptied tables, so it is upserted; a plain insert would collide
    // on the second run.
    exec(
        "update or insert into ESCRITORIO (CODIGOESCRIT, NOMEESCRIT) values (1, 'Escritório 1') matching "
        "(CODIGOESCRIT)");
    // Person 5 owns the items inserted below and person 6 owns none of them.
    for (int p : {5, 6})
      exec(
          "update or insert into PESSOAFINANCEIRO (CODIGOPESSOAFIN, NOME, INSCFEDERAL) values (?, ?, ?)"
          " matching (CODIGOPESSOAFIN)",
          {p, QStringLiteral("Cliente %1").arg(p), QStringLiteral("0000000000%1").arg(p)});
    exec(
        "insert into KUXCONTA (CODIGOCONTA, TIPOCONTA, CLASSIFCONTA, DESCRCONTA, NATURSALDO, MODALIDADECONTA,"
        " BALANCOFINANCEIRO, EHPLANOESPEC) values (10, 2, '1.01.010', 'Clientes', 1, 0, '0', '0')");
    exec(
        "insert into KUXCONTA (CODIGOCONTA, TIPOCONTA, CLASSIFCONTA, DESCRCONTA, NATURSALDO, MODALIDADECONTA,"
        " BALANCOFINANCEIRO, EHPLANOESPEC) values (1, 1, '1', 'Ativo', 1, 0, '0', '0')");
    exec("insert into KUXCFGFINANCEIRO (CODIGOESCRIT, DATAINICIOUTILKUX) values (1, '2026-01-01')");
    // The header comes before its instalments, which name it as 12. It declares five, while
    // numbers 2, 3 and 4 are inserted.
    exec(
        "insert into KUXCONTARECEBERCAB (CODIGOESCRIT, CODIGORECEBERCAB, CODIGOPESSOAFIN, PARCELASCAB) values"
        " (1, 12, 5, 5)");
    // Against the default date of abrir, 10/12/2026, the first is 30 days overdue, the second
    // falls due that day and the third a month later.
    parcela(101, 2, dia(10, 11, 2026), "1000.00", 1);
    parcela(102, 3, dia(10, 12, 2026), "500.00", 1);
    parcela(103, 4, dia(10, 1, 2027), "300.00", 4);
    exec(
        "insert into TITULOS (CODIGOESCRIT, CODIGOTITULO, CODIGOPESSOAFIN, OPERACAO, SITUACAO, DATAREFERENCIA,"
        " DTVENCTO, VLR) values (1, 33, 5, 1, 0, '2026-10-01', '2026-10-10', 800)");
    exec(
        "insert into RECIBO (CODIGOESCRIT, CODIGORECIBO, CODIGOIMOVEL, DTLANCAMENTO, DTVENCIMENTO, VLRALUGUEL,"
        " VLRMULTA) values (1, 7, 3, '2026-11-01', '2026-11-05', 700, 714)");
    // The receipt row names no person; this event row is what ties receipt 7 to client 5.
    exec(
        "insert into RECIBOEVENTO (CODIGOESCRIT, CODIGORECIBO, SEQEVENTO, CODIGOPESSOAFIN, TIPOPESSOA) values"
        " (1, 7, 1, 5, 2)");
    exec(
        "insert into VENDACOMISSAORECEBERCAB (CODIGOESCRIT, CODIGOVENDA, CODIGOPESSOAFIN, QTDPARCELA, DOCUMENTO)"
        " values (1, 40, 5, 2, 'V40')");
    exec(
        "insert into VENDACOMISSAORECEBER (CODIGOESCRIT, CODIGOVENDA, CODIGOCOMISSAOREC, SITUACAODOC, DATAEMISSAO,"
        " DATAVENCIMENTO, VALOR) values (1, 40, 1, 1, '2026-09-01', '2026-09-30', 250)");
    exec("insert into VENDAIMOVEL (CODIGOESCRIT, CODIGOVENDA, CODIGOIMOVEL) values (1, 40, 9)");
    // The instance outlives a single test, so its content is dropped together with the rows.
    kux::TnNegociacao::GetInstance().Clear();
  }

  void exec(const char* sql, const QVariantList& binds = {}) { FConexao->ExecuteDirect(QString::fromUtf8(sql), binds); }

  // The value is bound three times, so balance and nominal start equal to it. parcela(101, 2, ...)
  // gets the document NF12-2.
  void parcela(int codigo, int numero, const QDate& vencto, const char* valor, int situacao) {
    exec(
        "insert into KUXCONTARECEBER (CODIGOESCRIT, CODIGORECEBERCAB, CODIGORECEBER, DOCUMENTOREC, CODIGOPESSOAFIN,"
        " PARCELAREC, DATALANCAMENTOREC, DATAVENCIMENTOREC, VALORREC, SALDOREC, NOMINALREC, CODIGOCONTA,"
        " SITUACAOREC) values (1, 12, ?, ?, 5, ?, '2026-06-01', ?, ?, ?, ?, 10, ?)",
        {codigo, QStringLiteral("NF12-%1").arg(numero), numero, vencto, D(valor).toVariant(), D(valor).toVariant(),
         D(valor).toVariant(), situacao});
  }

  // Joins the columns of a row with '|'; a null column shows as empty text.
  QStringList linhas(const QString& sql) {
    QSqlQuery q = FConexao->ExecuteQuery(sql);
    QStringList saida;
    while (q.next()) {
      QStringList c;
      for (int i = 0; i < q.record().count(); ++i) c << q.value(i).toString();
      saida << c.join(u'|');
    }
    return saida;
  }

  // Every row the negotiation may touch, table by table.
  QStringList retrato() {
    // Taken before and after an operation, two equal lists show that these tables did not change.
    // The sort keeps the comparison independent of storage order.
    QStringList r;
    for (const char* t : {"KUXACERTO", "KUXACERTOCR", "KUXACERTOTT", "KUXACERTOCOR", "KUXACERTONEGOCIACAO",
                          "KUXCONTARECEBERCAB", "KUXCONTARECEBER", "TITULOS", "VENDACOMISSAORECEBER"})
      r << QString::fromLatin1(t) << linhas(QStringLiteral("select * from %1 order by 1, 2, 3").arg(QLatin1String(t)));
    return r;
  }

  // A positive codigo opens an existing agreement and ignores cliente and data. The parameters are
  // set and nothing is run.
  platform::DMPtr<TnKuxDPNegociacao> abrir(const QString& cliente, const QDate& data = dia(10, 12, 2026),
                                           int codigo = 0) {
    auto p = platform::CriarDMNovoAs<TnKuxDPNegociacao>(QStringLiteral("TnKuxDPNegociacao"));
    p->Param("pCodigoEscrit").SetAsInteger(1);
    if (codigo > 0) {
      p->Param("pCodigoAcerto").SetAsInteger(codigo);
    } else {
      p->Param("pDataOper").SetAsDate(data);
      p->Param("pCodigoPessoaFin").SetAsString(cliente);
    }
    return p;
  }

  // Record numbers start at 1. On success the cursor stays on the match; on failure it stays on
  // the last record tried.
  static bool irPara(TnKuxDPNegociacao& p, const QString& tituloRecibo) {
    platform::Dataset& d = p.CdsOrigem();
    for (int i = 1; i <= d.recordCount(); ++i) {
      d.setRecNo(i);
      if (d["TITULORECIBO"].asString() == tituloRecibo) return true;
    }
    return false;
  }

  // Leaves the cursor past the last record, so position it again before reading fields.
  static QStringList titulos(TnKuxDPNegociacao& p) {
    QStringList t;
    platform::Dataset& d = p.CdsOrigem();
    for (d.first(); !d.eof(); d.next()) t << d["TITULORECIBO"].asString();
    return t;
  }
};
