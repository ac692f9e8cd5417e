#pragma once
// A database with the real schema and the chart's tables emptied per test.
#include "test_database.h"

#include <platform/db.h>
#include <platform/error.h>
#include <platform/finance_model.h>

#include <QString>
#include <functional>

class ContasTeste : public platform::test::BancoTeste {
 protected:
  void SetUp() override {
    FConexao = &platform::test::AbrirBancoTeste(true);
    for (const char* t : {"KUXCONTACUSTO", "KUXCONTARATEIORESTR", "KUXCONTARATEIOAUTOR", "KUXCAIXA", "KUXCAIXACUSTO",
                          "KUXCONTA", "KUXCENTROCUSTO", "KUXCFGCONTA", "KUXCFGCENTROCUSTO", "CENTROCUSTO"})
      FConexao->ExecuteDirect(QStringLiteral("delete from %1").arg(QString::fromLatin1(t)));
    platform::TListaCds::Destruir();
  }

  void configurarMascaras(const QString& conta = "9.99.999", const QString& custo = "9.99") {
    QString colunas, valores, colunasCusto, valoresCusto;
    for (int n = 1; n <= 9; ++n) {
      colunas += QStringLiteral(", MASCGRUPO%1, NATURGRUPO%1, TIPOGRUPO%1").arg(n);
      valores += QStringLiteral(", '%1', %2, %3").arg(conta).arg(n % 2 ? 1 : -1).arg(n <= 2 ? n : 3);
      colunasCusto += QStringLiteral(", MASCGRUPO%1, NATURGRUPO%1").arg(n);
      valoresCusto += QStringLiteral(", '%1', 1").arg(custo);
    }
    FConexao->ExecuteDirect(
        QStringLiteral("insert into KUXCFGCONTA (CODIGOCFGCONTA%1) values ('1'%2)").arg(colunas, valores));
    FConexao->ExecuteDirect(QStringLiteral("insert into KUXCFGCENTROCUSTO (CODIGOCFGCUSTO%1) values ('1'%2)")
                                .arg(colunasCusto, valoresCusto));
  }

  void conta(int codigo, int tipo, const QString& classif, int modalidade = 0, const QString& descr = "Conta") {
    FConexao->ExecuteDirect(
        "insert into KUXCONTA (CODIGOCONTA, TIPOCONTA, CLASSIFCONTA, DESCRCONTA, NATURSALDO, MODALIDADECONTA,"
        " BALANCOFINANCEIRO) values (?, ?, ?, ?, 1, ?, '0')",
        {codigo, tipo, classif, descr, modalidade});
  }

  // A company (an office row) holding bank accounts.
  void titular(int codigo, std::initializer_list<int> contasBancarias) {
    FConexao->ExecuteDirect(
        "update or insert into ESCRITORIO (CODIGOESCRIT, NOMEESCRIT) values (?, ?) matching (CODIGOESCRIT)",
        {codigo, QStringLiteral("Titular %1").arg(codigo)});
    for (int b : contasBancarias)
      FConexao->ExecuteDirect(
          "update or insert into PESSOACONTABANC (CODIGOPESSOAFIN, CODIGOCONTABANC) values (?, ?)"
          " matching (CODIGOPESSOAFIN, CODIGOCONTABANC)",
          {codigo, b});
  }

  void centro(qint64 codigo, int tipo, const QString& classif) {
    FConexao->ExecuteDirect(
        "insert into KUXCENTROCUSTO (CODIGOCENTROCUSTO, TIPOCENTROCUSTO, CLASSIFCENTROCUSTO,"
        " DESCRCENTROCUSTO) values (?, ?, ?, ?)",
        {codigo, tipo, classif, "Centro " + classif});
  }

  // The field and message of a refusal; empty when nothing was refused.
  static std::pair<QString, QString> recusa(const std::function<void()>& f) {
    try {
      f();
    } catch (const platform::EnField& e) {
      return {e.campo(), e.mensagem()};
    } catch (const platform::Error& e) {
      return {QString(), e.mensagem()};
    }
    return {};
  }
};
