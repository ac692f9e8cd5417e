#include <platform/selecao_usuario.h>

#include <platform/db.h>
#include <platform/schema.h>
#include <platform/session.h>

#include <QSqlQuery>

namespace platform {

static const SchemaStep passoSelecaoUsuario{
    "platform", 920, "Última seleção de cada usuário por módulo",
    QStringList{QStringLiteral("create table USUARIOSELECAO (CODIGOUSUARIO integer not null, MODULO integer not null,"
                               " NOME varchar(60) not null, VALOR varchar(100),"
                               " constraint PK_USUARIOSELECAO primary key (CODIGOUSUARIO, MODULO, NOME))")}};

void GravarSelecaoUsuario(int modulo, const TnDMSelecao& selecao) {
  const int usuario = Session::current().codigoUsuario();
  if (usuario == 0) return;
  TnDMConexao& con = nDMConexao();
  TransactionGuard guarda(con);
  con.ExecuteDirect(QStringLiteral("delete from USUARIOSELECAO where CODIGOUSUARIO = ? and MODULO = ?"),
                    {usuario, modulo});
  for (int i = 0; i < selecao.nSelecao.count(); ++i) {
    const QString& nome = selecao.nSelecao.at(i).name;
    const QString texto = selecao.nSelecao.text(nome);
    if (texto.isEmpty()) continue;
    con.ExecuteDirect(
        QStringLiteral("insert into USUARIOSELECAO (CODIGOUSUARIO, MODULO, NOME, VALOR) values (?, ?, ?, ?)"),
        {usuario, modulo, nome.left(60), texto.left(100)});
  }
  guarda.commit();
}

QList<QPair<QString, QString>> LerSelecaoUsuario(int modulo) {
  QList<QPair<QString, QString>> out;
  const int usuario = Session::current().codigoUsuario();
  if (usuario == 0) return out;
  QSqlQuery q = nDMConexao().ExecuteQuery(
      QStringLiteral("select NOME, VALOR from USUARIOSELECAO where CODIGOUSUARIO = ? and MODULO = ?"),
      {usuario, modulo});
  while (q.next()) out << qMakePair(q.value(0).toString().trimmed(), q.value(1).toString().trimmed());
  return out;
}

}  // namespace platform
