// The fiscal module's additional ISS fields of a municipality, as this
// module asks for them by name: the fields an establishment's municipality
// defines for inbound (kind 0) or outbound (kind 1) entries, and the user's
// answers to them.
#include <platform/datamodule.h>
#include <platform/db.h>
#include <platform/demo.h>
#include <platform/dialogs.h>
#include <platform/modules.h>
#include <platform/registry.h>
#include <platform/schema.h>

#include <QSqlQuery>

using namespace platform;

namespace {

// Kind 2: the field serves both kinds of entry.
const SchemaStep passo200{
    QStringLiteral("SuitePk"), 200, "Campos adicionais do ISS por município", [](TnDMConexao& con) {
      CriarTabelaSeFaltar(con, QStringLiteral("CAMPOADICIONALISS"), QStringLiteral(R"(CREATE TABLE CAMPOADICIONALISS (
               SIGLAESTADO CHAR(2) NOT NULL,
               CODIGOMUNIC INTEGER NOT NULL,
               TIPOCADASTRO SMALLINT NOT NULL,
               CODIGOCAMPO INTEGER NOT NULL,
               DESCRCAMPO VARCHAR(60) NOT NULL,
               TAMANHOCAMPO SMALLINT DEFAULT 25 NOT NULL,
               CONSTRAINT PKCAMPOADICIONALISS PRIMARY KEY (SIGLAESTADO, CODIGOMUNIC, TIPOCADASTRO, CODIGOCAMPO),
               CONSTRAINT CKCAMPOADICIONALISSTIPO CHECK (TIPOCADASTRO IN (0, 1, 2)),
               CONSTRAINT CKCAMPOADICIONALISSTAM CHECK (TAMANHOCAMPO BETWEEN 1 AND 25)))"));
    }};

// Demo: the fields Florianópolis asks of the model office's entries, so that
// an integration on the desktop asks them.
int GravarCamposDemo() {
  TnDMConexao& con = nDMConexao();
  if (!TabelaExiste(con, QStringLiteral("CAMPOADICIONALISS"))) return 0;
  const struct {
    int tipo, campo;
    const char* descricao;
    int tamanho;
  } campos[] = {{1, 30, "Código do serviço municipal", 10},
                {1, 31, "Regime especial de tributação", 2},
                {0, 32, "Inscrição municipal do tomador", 20}};
  int n = 0;
  for (const auto& c : campos)
    if (!con.ExecuteQuery(QStringLiteral("select 1 from CAMPOADICIONALISS where SIGLAESTADO = 'SC' and CODIGOMUNIC ="
                                         " 8105 and TIPOCADASTRO = ? and CODIGOCAMPO = ?"),
                          {c.tipo, c.campo})
             .next())
      n += con.ExecuteDirect(QStringLiteral("insert into CAMPOADICIONALISS (SIGLAESTADO, CODIGOMUNIC, TIPOCADASTRO,"
                                            " CODIGOCAMPO, DESCRCAMPO, TAMANHOCAMPO) values ('SC', 8105, ?, ?, ?, ?)"),
                             {c.tipo, c.campo, QString::fromUtf8(c.descricao), c.tamanho});
  return n;
}

const DemoStep passoDemo{132, QStringLiteral("Campos adicionais do ISS de Florianópolis"), GravarCamposDemo};

}  // namespace

class TJureServicosISS : public DataModule {
  Q_OBJECT
 public:
  // The fields of the establishment's municipality, in field order: each a
  // map of CodigoCampo, Descricao and Tamanho.
  Q_INVOKABLE QVariantList CriarCamposISS(int empresa, int estab, int tipoCadastro, bool, bool) {
    QVariantList campos;
    if (!TabelaExiste(nDMConexao(), QStringLiteral("CAMPOADICIONALISS"))) return campos;
    QSqlQuery q = nDMConexao().ExecuteQuery(
        QStringLiteral("select C.CODIGOCAMPO, C.DESCRCAMPO, C.TAMANHOCAMPO from ESTAB E join CAMPOADICIONALISS C on"
                       " C.SIGLAESTADO = E.SIGLAESTADO and C.CODIGOMUNIC = E.CODIGOMUNIC where E.CODIGOEMPRESA = ?"
                       " and E.CODIGOESTAB = ? and C.TIPOCADASTRO in (?, 2) order by C.CODIGOCAMPO"),
        {empresa, estab, tipoCadastro});
    while (q.next())
      campos << QVariantMap{{QStringLiteral("CodigoCampo"), q.value(0).toInt()},
                            {QStringLiteral("Descricao"), q.value(1).toString().trimmed()},
                            {QStringLiteral("Tamanho"), q.value(2).toInt()}};
    return campos;
  }

  // The user's answer to each field, in the fields' order (a preset value
  // is offered first); none when the user cancels any of them.
  Q_INVOKABLE QVariantList PedirValoresISS(int, const QVariantList& campos, const QVariantList& valores, bool,
                                           const QString& titulo) {
    QVariantList respostas;
    for (int i = 0; i < campos.size(); ++i) {
      const QVariantMap c = campos[i].toMap();
      const int tamanho = c.value(QStringLiteral("Tamanho")).toInt();
      QString atual = valores.value(i).toString();
      for (;;) {
        // The municipality in the window too: inbound entries ask one municipality after another.
        const QString caption = QStringLiteral("Campos Adicionais do ISS") + titulo;
        const std::optional<QString> r = Dialogs::current().InputQuery(
            caption, caption + QLatin1Char('\n') + c.value(QStringLiteral("Descricao")).toString(), atual);
        if (!r) return {};
        if (tamanho <= 0 || r->size() <= tamanho) {
          respostas << *r;  // as entered
          break;
        }
        Ndialogs::nShowMessage(QStringLiteral("O campo \"%1\" aceita no máximo %2 caracteres.")
                                   .arg(c.value(QStringLiteral("Descricao")).toString())
                                   .arg(tamanho));
        atual = *r;
      }
    }
    return respostas;
  }
};

static const ClassRegistrar registro(ClasseOculta("TJureServicosISS", "DM", fabrica<TJureServicosISS>,
                                                  {.caption = "Campos Adicionais do ISS", .modules = {Modulo::Zuli}},
                                                  // The finance-to-fiscal integration asks for it.
                                                  "TZuliDPExportFinFiscal"));

#include "JureServicosISS.moc"
