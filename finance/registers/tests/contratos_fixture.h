#pragma once
// A database with the demo office, its clients, services and cost centres;
// each test clears the billing tables it uses and adds its own rows.
#include <gtest/gtest.h>
#include <platform/db.h>
#include <platform/demo.h>
#include <platform/dialogs.h>
#include <platform/error.h>
#include <platform/register.h>
#include <platform/schema.h>
#include <platform/session.h>

#include "test_database.h"

namespace zuli::test {

class Contratos : public platform::test::BancoTeste {
 protected:
  void SetUp() override {
    FConexao = &platform::test::AbrirBancoDemo();
    for (const char* t : {"SERVICOVARIAVEL", "SERVICOFIXO", "SERVICOCONTRATOCUSTO", "PESSOAFINCLIENTECUSTO",
                          "SERVICOCONTRATODOC", "CLIENTESERVICOESCRIT", "SERVICODIFERENCIADO", "SERVICOCONTRATO"})
      FConexao->ExecuteDirect(QStringLiteral("delete from %1").arg(QString::fromLatin1(t)));
    platform::TnSelecao::GetParams(7).clear();
    platform::CarregarDataPeridoAtivo(QDate(), QDate());
    FCliente = static_cast<int>(platform::nDMSQLDataSet().PegarValorCampo("CLIENTE", "min(CODIGOCLIENTE)", {}).toInt());
  }

  // A contract of the office and client straight in the table.
  void contrato(int escrit, int cliente, const QVariant& baixa = {}) {
    FConexao->ExecuteDirect(
        "insert into SERVICOCONTRATO (CODIGOESCRIT, CODIGOCLIENTE, IRRF, PIS, COFINS, CSLL, INSS, HONORARIOBALANCO,"
        " CODIGOCAIXACONTA, DIAVCTO, VENCIMENTOFIXOVAR, VCTOSABDOMFER, LOCALPRESTACAOSERVICO, DATABAIXACLIENTE)"
        " values (?, ?, '0', '0', '0', '0', '0', '0', 1, 10, 0, 0, 'E', ?)",
        {escrit, cliente, baixa});
  }
  // A second office, in state SC and municipality 88.
  void escritorioSC88() {
    if (platform::nDMSQLDataSet().PegarTemRegistro("ESCRITORIO", "CODIGOESCRIT", "CODIGOESCRIT = 2")) return;
    FConexao->ExecuteDirect(
        "insert into ESTAB (CODIGOEMPRESA, CODIGOESTAB, NOMEESTAB, SIGLAESTADO, CODIGOMUNIC)"
        " values (1, 2, 'FILIAL ILHA', 'SC', 88)");
    FConexao->ExecuteDirect(
        "insert into ESCRITORIO (CODIGOESCRIT, NOMEESCRIT, CODIGOEMPRESA, CODIGOESTAB)"
        " values (2, 'FILIAL ILHA', 1, 2)");
  }
  // The post's refusal ("" when it posted); the field refused goes to FCampo.
  QString postar(platform::TnDMClientDataSet& dm) {
    FCampo.clear();
    try {
      dm.nClientDataSet.post();
    } catch (const platform::EAbort&) {
      return "abortado";
    } catch (const platform::EnField& e) {
      FCampo = e.campo();
      return e.mensagem();
    } catch (const platform::Error& e) {
      return e.mensagem();
    }
    return {};
  }
  // Posts and applies; the refusal or the apply's error, "" when written.
  QString gravar(platform::TnDMClientDataSet& dm) {
    const QString recusa = postar(dm);
    if (!recusa.isEmpty()) return recusa;
    if (dm.ApplyUpdates(0) == 0) return {};
    const auto d = dm.nClientDataSet.delta();
    const QString erro = d.empty() ? QStringLiteral("não gravado") : d.front().error();
    dm.nClientDataSet.cancelUpdates();
    return erro;
  }

  int FCliente = 0;
  QString FCampo;
};

}  // namespace zuli::test
