#pragma once
// Saved custom queries: what the configurator keeps of a query (its
// registers, their chosen columns and its filters) under a code, and what the
// runner and --list read back. The links are not kept: the builder makes them
// again on every run, so a query saved before a link changed runs with the
// new one.
#include <platform/consulta_personalizada.h>

#include <vector>

// The action type of the finance module's saved queries.
inline constexpr int TipoActionConsultaFinanceiro = 13;

namespace zuli::consultas {

struct ConsultaSalva {
  int codigo = 0;
  QString descricao;
};

// Writes the query under the code (replacing what the code held).
void SalvarConsulta(int codigo, const QString& descricao, const platform::TnConsultaPersonalizada& consulta);
// The saved query of the code into `consulta` (emptied first); an unknown code
// or a definition that cannot be read raises an Error naming the code.
void CarregarConsulta(int codigo, platform::TnConsultaPersonalizada& consulta);
// The description of the code; empty when the code is unknown.
QString DescricaoConsulta(int codigo);
std::vector<ConsultaSalva> ListarConsultas();

// The definition as stored, and back.
QString DefinicaoDaConsulta(const platform::TnConsultaPersonalizada& consulta);
void LerDefinicao(const QString& definicao, platform::TnConsultaPersonalizada& consulta);

}  // namespace zuli::consultas
