#include "TnInserirOuAtualizarJobCadastroPadrao.h"

#include <platform/db.h>
#include <platform/schema.h>

using namespace platform;

void TnInserirOuAtualizarJobCadastroPadrao::Executar(QObject*) {
  TnDMConexao& con = nDMConexao();
  // The table comes with the finance library; other module programs may run without it.
  if (!TabelaExiste(con, QStringLiteral("JOBCADASTRO"))) return;
  const struct {
    int codigo;
    const char* descricao;
    int intervaloMinutos;
  } padroes[] = {
      {1, "Transmissão de lotes de NFS-e", 15},
      {2, "Consulta de lotes de NFS-e transmitidos", 15},
      {3, "Importação de retornos bancários", 60},
      {4, "Aviso de contas a receber vencidas", 1440},
  };
  TransactionGuard guarda(con);
  for (const auto& p : padroes)
    con.ExecuteDirect(
        QStringLiteral("update or insert into JOBCADASTRO (CODIGOJOB, MODULO, DESCRICAO, INTERVALOMINUTOS) "
                       "values (?, 7, ?, ?) matching (CODIGOJOB)"),
        {p.codigo, QString::fromUtf8(p.descricao), p.intervaloMinutos});
  guarda.commit();
}
