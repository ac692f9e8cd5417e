// The demo office on one of the providers that send in batches of a limit,
// for the program's headless runs: its municipality takes the system
// ZULI_TESTE_SISTEMA names, its NFS-e configuration points every call at
// ZULI_TESTE_URL, and its first invoice has copies numbered 51 and 101, so
// that a range of 120 makes three batches; the municipalities' own call
// objects post.
#include <platform/db.h>
#include <platform/demo.h>
#include <platform/library.h>

#include "escritorio_de_teste.h"

ZULI_LIBRARY("ZuliProvedoresLoteTeste", "Zuli")

namespace {

using namespace zuli::escritorio_teste;

// A copy of the office's invoice 1 rows of the table under another number.
int CopiarNota(platform::TnDMConexao& con, const char* tabela, int numero) {
  const QString colunas =
      platform::nDMSQLDataSet()
          .PegarValorCampo("RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE",
                           "LIST(TRIM(RF.RDB$FIELD_NAME), ',')",
                           "RF.RDB$RELATION_NAME = ? AND F.RDB$COMPUTED_BLR IS NULL", {QString::fromLatin1(tabela)})
          .toString();
  const QString origem = QString(u',' + colunas + u',').replace(QStringLiteral(",NUMERONS,"), QStringLiteral(",?,"));
  return con.ExecuteDirect(QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %1 WHERE CODIGOESCRIT = 1 AND"
                                          " NUMERONS = 1 AND SERIENS = '1'")
                               .arg(QString::fromLatin1(tabela), colunas, origem.mid(1, origem.size() - 2)),
                           {numero});
}

int Preparar() {
  platform::TnDMConexao& con = platform::nDMConexao();
  const QStringList cfg{"URLEnvio=" + Endereco("/envio"),
                        "URLConsulta=" + Endereco("/consulta"),
                        QStringLiteral("SoapActionEnvio=urn:envio"),
                        QStringLiteral("ElementoRespostaEnvio=RecepcionarLoteRpsResponse"),
                        "URLConsultaSituacaoLote=" + Endereco("/consulta"),
                        QStringLiteral("SoapActionConsultaSituacaoLote=urn:situacao"),
                        QStringLiteral("ElementoRetornoConsultaSituacaoLote=ConsultarSituacaoLoteRpsResponse"),
                        "URLConsultaLote=" + Endereco("/consulta"),
                        QStringLiteral("SoapActionConsultaLote=urn:lote"),
                        QStringLiteral("ElementoRetornoConsultaLote=ConsultarLoteRpsResponse"),
                        QStringLiteral("NamespaceServico=urn:dbseller-teste")};
  int n = EscritorioDoTeste(con, 82, "2", cfg);
  n += Complementos(con);
  n += con.ExecuteDirect("UPDATE SERVICONOTACOMPLEM SET NATUREZAOPERACAO = 51 WHERE CODIGOESCRIT = 1");
  for (int numero : {51, 101})
    for (const char* tabela : {"SERVICONOTA", "SERVICONOTAITEM", "SERVICONOTACOMPLEM"})
      n += CopiarNota(con, tabela, numero);
  // Every demo invoice of the range goes: the services without a municipal code take one.
  n += con.ExecuteDirect(
      "UPDATE SERVICONOTAITEM SET CODIGOMUNICIPAL = '17.19' WHERE CODIGOESCRIT = 1 AND CODIGOMUNICIPAL IS NULL");
  return n;
}

const platform::DemoStep passo{995, QStringLiteral("Escritório de teste num provedor de NFS-e em lotes limitados"),
                               Preparar};

}  // namespace
