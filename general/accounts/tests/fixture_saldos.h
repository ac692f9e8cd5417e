#pragma once
// The books of two offices for December 2026, small enough to be summed by
// hand: group 2 and 3 of credit nature, a dollar account quoted on the 10th
// and the 20th, opening entries of origin 9, a month of entries (one split
// over two cost centres, one whose history code has no row).
//
//  code class     descr            owner  | natures: 1 D, 2 C, 3 C, 4 D
//   1   1         Ativo        S          | USD (2): 10/12 5,0000; 20/12 5,5000
//   2   1.01      Disponível   S          |
//   3   1.01.001  Caixa                   | cost centres: 1 "1" S, 2 "1.01", 3 "1.02"
//   4   1.01.002  Banco Dólar  (mod. 5)   |
//   5   1.01.003  Caixa Filial        3   |
//   6   2         Passivo      S          |
//   7   2.01      Fornecedores            |
//   8   3         Receitas     S          |
//   9   3.01      Honorários              |
//  10   4         Despesas     S          |
//  11   4.01      Aluguel                 |
#include "test_database.h"

#include <platform/db.h>
#include <platform/finance_model.h>

#include <QDate>

class SaldosTeste : public platform::test::BancoTeste {
 protected:
  void SetUp() override {
    FConexao = &platform::test::EntrarComoAdministrador();
    for (const char* t : {"KUXACERTOCX", "KUXCAIXACUSTO", "KUXCAIXA", "KUXCOTACAO", "KUXMOEDA", "KUXCONTACUSTO",
                          "KUXCONTARATEIORESTR", "KUXCONTARATEIOAUTOR", "KUXCONTA", "KUXCENTROCUSTO", "KUXCFGCONTA"})
      FConexao->ExecuteDirect(QStringLiteral("delete from %1").arg(QString::fromLatin1(t)));
    FConexao->ExecuteDirect("delete from KUXHISTORICO where CODIGOHISTCTB <> 0");
    QString cols, vals;
    const int natureza[9] = {1, -1, -1, 1, 1, 1, 1, 1, 1};
    for (int n = 1; n <= 9; ++n) {
      cols += QStringLiteral(", MASCGRUPO%1, NATURGRUPO%1, TIPOGRUPO%1").arg(n);
      vals += QStringLiteral(", '9.99.999', %1, 3").arg(natureza[n - 1]);
    }
    FConexao->ExecuteDirect(
        QStringLiteral("insert into KUXCFGCONTA (CODIGOCFGCONTA%1) values ('1'%2)").arg(cols, vals));
    for (int e : {1, 3})
      FConexao->ExecuteDirect(
          "update or insert into ESCRITORIO (CODIGOESCRIT, NOMEESCRIT) values (?, ?) matching (CODIGOESCRIT)",
          {e, QStringLiteral("Escritório %1").arg(e)});
    struct C {
      int codigo, tipo;
      const char* classif;
      const char* descr;
      int modalidade;
      QVariant moeda, dono;
    };
    const C contas[] = {{1, 1, "1", "Ativo", 0, {}, {}},
                        {2, 1, "1.01", "Disponível", 0, {}, {}},
                        {3, 2, "1.01.001", "Caixa", 1, {}, {}},
                        {4, 2, "1.01.002", "Banco Dólar", 5, 2, {}},
                        {5, 2, "1.01.003", "Caixa Filial", 1, {}, 3},
                        {6, 1, "2", "Passivo", 0, {}, {}},
                        {7, 2, "2.01", "Fornecedores", 0, {}, {}},
                        {8, 1, "3", "Receitas", 0, {}, {}},
                        {9, 2, "3.01", "Honorários", 0, {}, {}},
                        {10, 1, "4", "Despesas", 0, {}, {}},
                        {11, 2, "4.01", "Aluguel", 0, {}, {}}};
    for (const C& c : contas) conta(c.codigo, c.tipo, c.classif, c.descr, c.modalidade, c.moeda, c.dono);
    FConexao->ExecuteDirect("insert into KUXMOEDA (CODIGOMOEDA, NOMEMOEDA) values (2, 'Dólar')");
    FConexao->ExecuteDirect("insert into KUXCOTACAO (CODIGOMOEDA, DATACOTACAO, VALORCOTACAO) values (2, ?, 5)",
                            {QDate(2026, 12, 10)});
    FConexao->ExecuteDirect("insert into KUXCOTACAO (CODIGOMOEDA, DATACOTACAO, VALORCOTACAO) values (2, ?, 5.5)",
                            {QDate(2026, 12, 20)});
    FConexao->ExecuteDirect("insert into KUXHISTORICO (CODIGOHISTCTB, DESCRHISTCTB) values (1, 'Recebimento')");
    FConexao->ExecuteDirect("insert into KUXHISTORICO (CODIGOHISTCTB, DESCRHISTCTB) values (2, 'Pagamento')");
    FConexao->ExecuteDirect("insert into KUXHISTORICO (CODIGOHISTCTB, DESCRHISTCTB) values (3, 'Saldo inicial')");
    for (auto [codigo, tipo, classif] : {std::tuple{1, 1, "1"}, {2, 2, "1.01"}, {3, 2, "1.02"}})
      FConexao->ExecuteDirect(
          "insert into KUXCENTROCUSTO (CODIGOCENTROCUSTO, TIPOCENTROCUSTO, CLASSIFCENTROCUSTO, DESCRCENTROCUSTO)"
          " values (?, ?, ?, ?)",
          {codigo, tipo, classif, QStringLiteral("Centro %1").arg(classif)});

    const QDate abertura(2026, 11, 30);
    // Opening balances (origin 9).
    lancar(1, abertura, 3, 1, "1000", 9, 3);
    lancar(1, abertura, 7, -1, "400", 9, 3);
    lancar(1, abertura, 4, 1, "100", 9, 3);
    lancar(3, abertura, 5, 1, "200", 9, 3);
    lancar(3, abertura, 3, 1, "50", 9, 3);
    // December, office 1.
    lancar(1, dia(5), 9, -1, "300", 2, 1, "NF 10");
    lancar(1, dia(5), 3, 1, "300", 2, 1, "NF 10");
    const int aluguel = lancar(1, dia(12), 11, 1, "120", 2, 2, "Aluguel dez");
    ratear(1, aluguel, 2, "70");
    ratear(1, aluguel, 3, "50");
    lancar(1, dia(12), 3, -1, "120", 2, 2, "Aluguel dez");
    lancar(1, dia(15), 7, 1, "150", 2, 2);
    lancar(1, dia(15), 3, -1, "150", 2, 2);
    lancar(1, dia(22), 4, 1, "20", 2, 1);
    // A history code without its row, of the zeroing origin.
    lancar(1, dia(28), 3, 1, "10", 8, 99, "Sem histórico");
    // December, office 3.
    lancar(3, dia(10), 9, -1, "80", 2, 1);
    lancar(3, dia(10), 5, 1, "80", 2, 1);
    ratear(3, lancar(3, dia(18), 11, 1, "40", 2, 2), 2, "40");
    lancar(3, dia(18), 5, -1, "40", 2, 2);
  }

  static QDate dia(int d) { return QDate(2026, 12, d); }

  void conta(int codigo, int tipo, const QString& classif, const QString& descr, int modalidade = 0,
             const QVariant& moeda = {}, const QVariant& dono = {}) {
    FConexao->ExecuteDirect(
        "insert into KUXCONTA (CODIGOCONTA, TIPOCONTA, CLASSIFCONTA, DESCRCONTA, NATURSALDO, MODALIDADECONTA,"
        " CODIGOMOEDA, CODIGOESCRITORIO) values (?, ?, ?, ?, 1, ?, ?, ?)",
        {codigo, tipo, classif, descr, modalidade, moeda, dono});
  }

  // A cash entry; answers its code.
  int lancar(int escrit, const QDate& data, int conta, int tipo, const char* valor, int origem, int historico,
             const QString& complemento = {}) {
    const int codigo = ++FUltimo;
    FConexao->ExecuteDirect(
        "insert into KUXCAIXA (CODIGOESCRIT, CODIGOCAIXA, DATACAIXA, TIPOMOVCAIXA, CODIGOCONTA, ORIGEMLCTOCAIXA,"
        " CODIGOHISTCTB, HISTORICOCAIXA, VALORCAIXA, CODIGOUSUARIO) values (?, ?, ?, ?, ?, ?, ?, ?, ?, 0)",
        {escrit, codigo, data, tipo, conta, origem, historico, complemento.isEmpty() ? QVariant() : complemento,
         QString::fromLatin1(valor)});
    return codigo;
  }

  void ratear(int escrit, int caixa, int centro, const char* valor) {
    FConexao->ExecuteDirect(
        "insert into KUXCAIXACUSTO (CODIGOESCRIT, CODIGOCAIXA, CODIGOCENTROCUSTO, VALORCUSTO, NATURLCTOCUSTO)"
        " select CODIGOESCRIT, CODIGOCAIXA, ?, ?, TIPOMOVCAIXA from KUXCAIXA where CODIGOESCRIT = ? and"
        " CODIGOCAIXA = ?",
        {centro, QString::fromLatin1(valor), escrit, caixa});
  }

  int FUltimo = 0;
};
