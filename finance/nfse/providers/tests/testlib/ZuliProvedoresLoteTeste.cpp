// The demo office on one of the providers that send in batches of a limit,
// for the program's headless runs: its municipality takes the system
// ZULI_TESTE_SISTEMA names, its NFS-e configuration points every call at
// ZULI_TESTE_URL, and its first invoice has copies numbered 51 and 101, so
// that a range of 120 makes three batches; the municipalities' own call
// objects post.
#include <platform/db.h>
#include <platform/demo.h>
#include <platform/library.h>

ZULI_LIBRARY("ZuliProvedoresLoteTeste", "Zuli")

namespace {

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
  const QString url = qEnvironmentVariable("ZULI_TESTE_URL");
  const char* municipioDoEscritorio =
      " WHERE EXISTS (SELECT 1 FROM ESTAB ES JOIN ESCRITORIO E ON E.CODIGOEMPRESA = ES.CODIGOEMPRESA AND"
      " E.CODIGOESTAB = ES.CODIGOESTAB WHERE E.CODIGOESCRIT = 1 AND ES.SIGLAESTADO = MUNICIPIO.SIGLAESTADO AND"
      " ES.CODIGOMUNIC = MUNICIPIO.CODIGOMUNIC)";
  int n =
      con.ExecuteDirect(QStringLiteral("UPDATE MUNICIPIO SET SISTEMANFSE = ?") + QLatin1String(municipioDoEscritorio),
                        {qEnvironmentVariableIntValue("ZULI_TESTE_SISTEMA")});
  const QStringList cfg{QStringLiteral("URLEnvio=%1/envio").arg(url),
                        QStringLiteral("URLConsulta=%1/consulta").arg(url),
                        QStringLiteral("SoapActionEnvio=urn:envio"),
                        QStringLiteral("ElementoRespostaEnvio=RecepcionarLoteRpsResponse"),
                        QStringLiteral("URLConsultaSituacaoLote=%1/consulta").arg(url),
                        QStringLiteral("SoapActionConsultaSituacaoLote=urn:situacao"),
                        QStringLiteral("ElementoRetornoConsultaSituacaoLote=ConsultarSituacaoLoteRpsResponse"),
                        QStringLiteral("URLConsultaLote=%1/consulta").arg(url),
                        QStringLiteral("SoapActionConsultaLote=urn:lote"),
                        QStringLiteral("ElementoRetornoConsultaLote=ConsultarLoteRpsResponse"),
                        QStringLiteral("NamespaceServico=urn:dbseller-teste")};
  con.ExecuteDirect("DELETE FROM CFGNFSE WHERE CODIGOCFGNFSE = 82");
  n += con.ExecuteDirect(
      "INSERT INTO CFGNFSE (CODIGOCFGNFSE, DESCRICAO, TIPOAMBIENTE, CONFIGURACOES)"
      " VALUES (82, 'PREFEITURA DE TESTE', '2', ?)",
      {cfg.join(QStringLiteral("\r\n"))});
  n += con.ExecuteDirect("UPDATE ESCRITORIO SET CODIGOCFGNFSE = 82 WHERE CODIGOESCRIT = 1");
  n += con.ExecuteDirect(
      "INSERT INTO SERVICONOTACOMPLEM (CODIGOESCRIT, SERIENS, NUMERONS) SELECT N.CODIGOESCRIT, N.SERIENS, N.NUMERONS"
      " FROM SERVICONOTA N WHERE N.CODIGOESCRIT = 1 AND NOT EXISTS (SELECT 1 FROM SERVICONOTACOMPLEM C WHERE"
      " C.CODIGOESCRIT = N.CODIGOESCRIT AND C.SERIENS = N.SERIENS AND C.NUMERONS = N.NUMERONS)");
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
