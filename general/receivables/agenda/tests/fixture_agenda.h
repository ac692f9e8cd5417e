#pragma once
// The agenda's cases over office 1, logged in as the administrator: no
// titles but theirs, the fees account 31 and client 5 under the name the
// case shows; a payable of 80,00 due on 10/12/2026 and the agenda made once
// the case's receivables stand.
#include "../KuxDPAgendaFinanceira.h"
#include "test_database.h"

#include <platform/registry.h>

class AgendaTeste : public platform::test::BancoTeste {
 protected:
  void prepararAgenda(const char* cliente) {
    FConexao = &platform::test::EntrarComoAdministrador();
    for (const char* t : {"KUXCONTARECEBER", "KUXCONTAPAGAR"})
      FConexao->ExecuteDirect(QStringLiteral("delete from %1").arg(QLatin1String(t)));
    FConexao->ExecuteDirect(
        "update or insert into KUXCONTA (CODIGOCONTA, TIPOCONTA, CLASSIFCONTA, DESCRCONTA, NATURSALDO,"
        " MODALIDADECONTA) values (31, 2, '3.01', 'Honorários', 1, 0) matching (CODIGOCONTA)");
    FConexao->ExecuteDirect(
        "update or insert into PESSOAFINANCEIRO (CODIGOPESSOAFIN, NOME, INSCFEDERAL) values (5, ?, '00000000005')"
        " matching (CODIGOPESSOAFIN)",
        {QString::fromUtf8(cliente)});
  }
  void criarAgenda() {
    const QDate dia10(2026, 12, 10);
    FConexao->ExecuteDirect(
        "insert into KUXCONTAPAGAR (CODIGOESCRIT, CODIGOPAGARCAB, CODIGOPAGAR, PARCELAPAG, DATALANCAMENTOPAG,"
        " DATAVENCIMENTOPAG, VALORPAG, SALDOPAG, CODIGOCONTA, CODIGOPESSOAFIN) values (1, 20, 200, 1, ?, ?, 80, 80,"
        " 31, 5)",
        {dia10, dia10});
    FAgenda = platform::CriarDMNovoAs<TnKuxDPAgendaFinanceira>("TnKuxDPAgendaFinanceira");
    FAgenda->Param("pCodigoEscrit").SetAsString("1");
  }

  platform::DMPtr<TnKuxDPAgendaFinanceira> FAgenda;
};
