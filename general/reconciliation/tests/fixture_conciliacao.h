#pragma once
// The model's fixture with a bank account, histories, two rules and a
// statement of five lines against six open entries of the bank's account.
#include "../../../platform/finance/tests/fixture_modelo.h"
#include "fixture_extratos.h"

#include <platform/error.h>

#include <QFile>
#include <QTemporaryDir>
#include <functional>

class ConciliacaoTeste : public ModeloTeste {
 protected:
  void SetUp() override {
    ModeloTeste::SetUp();
    for (const char* t : {"KUXEXTRATO", "KUXCAIXACONCILIADO", "KUXCBCOMPLEMENTOEX", "KUXCBCOMPLEMENTOCX",
                          "KUXCBCOMPLEMENTO", "KUXCBEXTRATO", "KUXCBDEFINICAO", "KUXHISTORICO"})
      FConexao->ExecuteDirect(QStringLiteral("delete from %1").arg(QLatin1String(t)));
    FConexao->ExecuteDirect(
        "update or insert into KUXCFGFINANCEIRO (CODIGOESCRIT, DATAINICIOUTILKUX, UTILCENTROCUSTO)"
        " values (1, '2026-01-01', '0') matching (CODIGOESCRIT)");
    FConexao->ExecuteDirect("update KUXCONTA set CODIGOPESSOACONTA = 7, CODIGOCONTABANC = 1 where CODIGOCONTA = 4");
    for (auto [c, d] : {std::pair{1, "DEPÓSITO"}, {2, "TARIFA BANCÁRIA"}, {3, "PAGAMENTO"}}) {
      FConexao->ExecuteDirect("insert into KUXHISTORICO (CODIGOHISTCTB, DESCRHISTCTB) values (?, ?)", {c, d});
      FConexao->ExecuteDirect("insert into KUXCBDEFINICAO (CODIGOHISTCTB) values (?)", {c});
    }
    FConexao->ExecuteDirect("insert into KUXCBEXTRATO (CODIGOEXTRATO, DESCREXTRATO) values (1, 'DEPOSITO')");
    FConexao->ExecuteDirect("insert into KUXCBEXTRATO (CODIGOEXTRATO, DESCREXTRATO) values (2, 'tarifa')");
    // Rule 1: a deposit against the entries of history 1, any date.
    FConexao->ExecuteDirect(
        "insert into KUXCBCOMPLEMENTO (CODIGOCOMPLEMENTO, TIPOCONCILIACAO, TIPOCHEQUE) values (1, 1, '0')");
    FConexao->ExecuteDirect("insert into KUXCBCOMPLEMENTOCX (CODIGOCOMPLEMENTO, CODIGOHISTCTB) values (1, 1)");
    FConexao->ExecuteDirect(
        "insert into KUXCBCOMPLEMENTOEX (CODIGOCOMPLEMENTO, CODIGOEXTRATO, AVALIARDESCR) values (1, 1, 2)");
    // Rule 2: a bank fee posts a new entry against account 13.
    FConexao->ExecuteDirect(
        "insert into KUXCBCOMPLEMENTO (CODIGOCOMPLEMENTO, TIPOCONCILIACAO, CODIGOHISTCTB, COMPLHISTCTB,"
        " CODIGOCONTACPART, TIPOCHEQUE) values (2, 2, 2, 'Tarifa [DESBAN] doc [NUMDOC]', 13, '0')");
    FConexao->ExecuteDirect(
        "insert into KUXCBCOMPLEMENTOEX (CODIGOCOMPLEMENTO, CODIGOEXTRATO, AVALIARDESCR) values (2, 2, 3)");
    lancamento(1, QDate(2026, 12, 1), 1, "1500.00", 1, "Depósito do cliente");
    lancamento(2, QDate(2026, 12, 5), -1, "250.00", 3, "Cheque 451");
    lancamento(3, QDate(2026, 12, 7), -1, "100.00", 3, "Pagamento fornecedor");
    lancamento(4, QDate(2026, 12, 8), -1, "300.00", 3, "Mesmo tipo da linha");
    lancamento(5, QDate(2026, 12, 10), -1, "100.00", 3, "Sem linha");
    lancamento(6, QDate(2026, 12, 11), 1, "100.00", 1, "Pela data");
    ASSERT_TRUE(FDir.isValid());
    FArquivo = gravar("extrato.ofx", extrato());
  }

  void lancamento(int codigo, const QDate& data, int tipo, const char* valor, int hist, const char* complemento) {
    FConexao->ExecuteDirect(
        "insert into KUXCAIXA (CODIGOESCRIT, CODIGOCAIXA, DATACAIXA, TIPOMOVCAIXA, CODIGOCONTA, ORIGEMLCTOCAIXA,"
        " CODIGOHISTCTB, HISTORICOCAIXA, VALORCAIXA, CODIGOUSUARIO) values (1, ?, ?, ?, 4, 2, ?, ?, ?, 1)",
        {codigo, data, tipo, hist, complemento, platform::Decimal::fromString(valor).toVariant()});
  }

  static QByteArray extrato() {
    using namespace extratos;
    return ofxSgml(trnSgml("20261202", "1500.00", "DEPOSITO EM DINHEIRO", "F1", "123") +
                   trnSgml("20261203", "-89.90", "TARIFA BANCARIA", "F2", "77") +
                   trnSgml("20261205", "-250.00", "CHEQUE COMPENSADO", "F3", "451") +
                   trnSgml("20261206", "-100.00", "PAGTO", "F4") + trnSgml("20261208", "300.00", "TED", "F5") +
                   trnSgml("20261211", "100.00", "DOC", "F6"));
  }

  QString gravar(const QString& nome, const QByteArray& conteudo) {
    const QString caminho = FDir.filePath(nome);
    QFile f(caminho);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(conteudo);
    return caminho;
  }

  QTemporaryDir FDir;
  QString FArquivo;
  // The message of the refusal the step raises; empty when it goes through.
  static QString recusa(const std::function<void()>& f) {
    try {
      f();
    } catch (const platform::Error& e) {
      return e.mensagem();
    }
    return {};
  }
};
