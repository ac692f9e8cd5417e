#pragma once
// What the test libraries do to the demo office before the program's
// headless runs: its town on the system ZULI_TESTE_SISTEMA names, its NFS-e
// configuration replaced by the test's, a complement for every invoice.
#include <platform/db.h>

#include <QStringList>
#include <QVariant>

namespace zuli::escritorio_teste {

inline int SistemaDoTeste(platform::TnDMConexao& con) {
  return con.ExecuteDirect(
      "UPDATE MUNICIPIO SET SISTEMANFSE = ? WHERE EXISTS (SELECT 1 FROM ESTAB ES JOIN ESCRITORIO E ON"
      " E.CODIGOEMPRESA = ES.CODIGOEMPRESA AND E.CODIGOESTAB = ES.CODIGOESTAB WHERE E.CODIGOESCRIT = 1 AND"
      " ES.SIGLAESTADO = MUNICIPIO.SIGLAESTADO AND ES.CODIGOMUNIC = MUNICIPIO.CODIGOMUNIC)",
      {qEnvironmentVariableIntValue("ZULI_TESTE_SISTEMA")});
}

// The office's configuration under that code, in that environment, with
// those keys and, where given, that password as stored.
inline int ConfiguracaoDoTeste(platform::TnDMConexao& con, int codigo, const char* ambiente, const QStringList& chaves,
                               const QVariant& senha = {}) {
  con.ExecuteDirect("DELETE FROM CFGNFSE WHERE CODIGOCFGNFSE = ?", {codigo});
  QVariantList valores{codigo, QString::fromLatin1(ambiente), chaves.join(QStringLiteral("\r\n"))};
  if (senha.isValid()) valores << senha;
  int n = con.ExecuteDirect(senha.isValid() ? QStringLiteral("INSERT INTO CFGNFSE (CODIGOCFGNFSE, DESCRICAO, "
                                                             "TIPOAMBIENTE, CONFIGURACOES, SENHA) VALUES (?, "
                                                             "'PREFEITURA DE TESTE', ?, ?, ?)")
                                            : QStringLiteral("INSERT INTO CFGNFSE (CODIGOCFGNFSE, DESCRICAO, "
                                                             "TIPOAMBIENTE, CONFIGURACOES) VALUES (?, "
                                                             "'PREFEITURA DE TESTE', ?, ?)"),
                            valores);
  n += con.ExecuteDirect("UPDATE ESCRITORIO SET CODIGOCFGNFSE = ? WHERE CODIGOESCRIT = 1", {codigo});
  return n;
}

// That address of the fake the test runs (ZULI_TESTE_URL).
inline QString Endereco(const QString& caminho) { return qEnvironmentVariable("ZULI_TESTE_URL") + caminho; }

// The office on the test's system and that configuration.
inline int EscritorioDoTeste(platform::TnDMConexao& con, int codigo, const char* ambiente, const QStringList& chaves,
                             const QVariant& senha = {}) {
  return SistemaDoTeste(con) + ConfiguracaoDoTeste(con, codigo, ambiente, chaves, senha);
}

// An empty complement for each invoice of the office that has none.
inline int Complementos(platform::TnDMConexao& con) {
  return con.ExecuteDirect(
      "INSERT INTO SERVICONOTACOMPLEM (CODIGOESCRIT, SERIENS, NUMERONS) SELECT N.CODIGOESCRIT, N.SERIENS, N.NUMERONS"
      " FROM SERVICONOTA N WHERE N.CODIGOESCRIT = 1 AND NOT EXISTS (SELECT 1 FROM SERVICONOTACOMPLEM C WHERE"
      " C.CODIGOESCRIT = N.CODIGOESCRIT AND C.SERIENS = N.SERIENS AND C.NUMERONS = N.NUMERONS)");
}

}  // namespace zuli::escritorio_teste
