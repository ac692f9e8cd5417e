// Demo rows: the first transaction of the model office carries a scanned
// receipt, so that "Documentos Diversos" opens with a file to save back.
#include <platform/db.h>
#include <platform/demo.h>
#include <platform/schema.h>

#include <QSqlQuery>

using namespace platform;

namespace {

int GravarDocumento() {
  TnDMConexao& con = nDMConexao();
  if (!TabelaExiste(con, QStringLiteral("KUXACERTODOC"))) return 0;
  QSqlQuery q = con.ExecuteQuery(
      QStringLiteral("select first 1 A.CODIGOACERTO, A.DATAACERTO from KUXACERTO A where A.CODIGOESCRIT = 1 and not"
                     " exists (select 1 from KUXACERTODOC D where D.CODIGOESCRIT = A.CODIGOESCRIT) order by"
                     " A.CODIGOACERTO"));
  if (!q.next()) return 0;
  const QByteArray conteudo = QStringLiteral(
                                  "Recibo\nTransação %1 de %2\nRecebemos o valor referente a esta "
                                  "transação.\n")
                                  .arg(q.value(0).toInt())
                                  .arg(q.value(1).toDate().toString(QStringLiteral("dd/MM/yyyy")))
                                  .toUtf8();
  return con.ExecuteDirect(
      QStringLiteral("insert into KUXACERTODOC (CODIGOESCRIT, CODIGOACERTO, CODIGOVENDADOC, NOMEARQUIVOBLOB,"
                     " FOTOGRANDE, COMENTARIO) values (1, ?, 1, ?, ?, ?)"),
      {q.value(0), QStringLiteral("recibo.txt"), conteudo, QStringLiteral("Recibo digitalizado")});
}

// After the model office's transactions (43) and the payments that settle its titles (47 to 64).
const DemoStep passo{82, QStringLiteral("Documento anexado a uma transação"), GravarDocumento};

}  // namespace
