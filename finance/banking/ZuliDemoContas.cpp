#include "ZuliDemoContas.h"

#include <platform/db.h>
#include <platform/decimal.h>
#include <platform/demo.h>
#include <platform/error.h>

#include <QDate>

using namespace platform;

namespace zuli::remessa {

namespace {
constexpr int ContaBancoDemo = 4;  // "Banco Conta Movimento" of the demo chart
}  // namespace

int GravarContaDemo(const ContaDemo& c) {
  TnDMConexao& con = nDMConexao();
  // Without the office and its clients (a partial demo) there is nothing to send.
  const QVariant cliente = nDMSQLDataSet().PegarValorCampo(
      QStringLiteral("CLIENTE"), QStringLiteral("min(CODIGOCLIENTE)"), QStringLiteral("1 = 1"));
  if (cliente.isNull() || !nDMSQLDataSet().PegarTemRegistro(QStringLiteral("ESCRITORIO"), QStringLiteral("*"),
                                                            QStringLiteral("CODIGOESCRIT = 1")))
    return 0;
  int n = GravarDemo(QStringLiteral("THiroDMBanco"), {{QStringLiteral("CODIGOBANCO"), c.banco},
                                                      {QStringLiteral("NOMEBANCO"), QString::fromUtf8(c.nomeBanco)}})
              ? 1
              : 0;
  const auto dec = [](const char* v) { return Decimal::fromString(QString::fromLatin1(v)).toVariant(); };
  n += GravarDemo(QStringLiteral("TZuliDMCaixaConta"),
                  {{QStringLiteral("CODIGOCAIXACONTA"), c.codigo},
                   {QStringLiteral("DESCRCAIXACONTA"),
                    QString::fromUtf8(c.nomeBanco).section(u' ', 0, 0) + QStringLiteral(" - COBRANCA")},
                   {QStringLiteral("CODIGOCAIXAPLANO"), ContaBancoDemo},
                   {QStringLiteral("CODIGOBANCO"), c.banco},
                   {QStringLiteral("NUMEROAGENCIA"), c.agencia},
                   {QStringLiteral("NUMEROCONTA"), c.numero},
                   {QStringLiteral("DIGITOCONTA"), QString::fromLatin1(c.digito)},
                   {QStringLiteral("NUMEROCONVENIO"), QString::fromLatin1(c.convenio)},
                   {QStringLiteral("NUMEROCONVENIOREMESSA"), QString::fromLatin1(c.convenio)},
                   {QStringLiteral("CODIGOCEDENTE"), QString::fromLatin1(c.cedente)},
                   {QStringLiteral("NUMEROARQREM"), 1},
                   {QStringLiteral("TAXAMULTACONTA"), dec("2.00")},
                   {QStringLiteral("TAXAJUROCONTA"), dec("1.00")},
                   {QStringLiteral("TARIFABANCARIA"), dec("3.50")}})
           ? 1
           : 0;
  const QString documento = QString::fromLatin1(c.documento);
  if (!nDMSQLDataSet().PegarTemRegistro(QStringLiteral("CONTARECEBER"), QStringLiteral("*"),
                                        QStringLiteral("CODIGOESCRIT = 1 and NUMERODCTOCR = ?"), {documento})) {
    con.ExecuteDirect(
        QStringLiteral(
            "insert into CONTARECEBER (CODIGOESCRIT, NUMERODCTOCR, CODIGOCLIENTE, DATAEMISSAOCR, DATAVCTOCR, "
            "VALORCR, STATUSCR, NOSSONUMERO, CODIGOCAIXACONTA, CODIGOUSUARIO, DATAHORALCTO, ORIGEMDADO) "
            "values (1, ?, ?, ?, ?, ?, 1, 1, ?, 1, current_timestamp, 1)"),
        {documento, cliente, QDate(2024, 1, 31), QDate(2024, 2, 29), dec("250.00"), c.codigo});
    ++n;
  }
  return n;
}

}  // namespace zuli::remessa
