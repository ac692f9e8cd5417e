// The demo office's open receivables gain the revenue plan account their
// receipts are integrated into the cash with, so that a bank return settles
// them; and an Itaú title of December 2026 comes with the bank's return that
// pays it, so the return can be tried on the demo whatever day it is made.
#include <platform/arquivo_seguro.h>
#include <platform/db.h>
#include <platform/decimal.h>
#include <platform/demo.h>
#include <platform/files.h>

#include <QDate>
#include <QDir>
#include <QLoggingCategory>

using namespace platform;

namespace {

Q_LOGGING_CATEGORY(logDemoRetorno, "zuli.demo")

constexpr int ContaItau = 4;  // agency 2020, account 98765
const char* const DocumentoItau = "341-1";
constexpr int NossoNumeroItau = 900;

int GravarPlanoReceita() {
  return nDMConexao().ExecuteDirect(
      QStringLiteral("update CONTARECEBER set CODIGOCAIXAPLANO = 10 where CODIGOESCRIT = 1 and STATUSCR = 1 and "
                     "CODIGOCAIXAPLANO is null and exists (select 1 from KUXCONTA k where k.CODIGOCONTA = 10)"));
}

QString Pos(QString linha, int de, const QString& v) { return linha.replace(de - 1, v.size(), v); }

int GravarTituloItauERetorno() {
  TnDMConexao& con = nDMConexao();
  const QVariant cliente = nDMSQLDataSet().PegarValorCampo(
      QStringLiteral("CLIENTE"), QStringLiteral("min(CODIGOCLIENTE)"), QStringLiteral("1 = 1"));
  if (cliente.isNull() ||
      !nDMSQLDataSet().PegarTemRegistro(QStringLiteral("CAIXACONTA"), QStringLiteral("*"),
                                        QStringLiteral("CODIGOCAIXACONTA = ? and CODIGOBANCO = 341"), {ContaItau}))
    return 0;
  int n = 0;
  if (!nDMSQLDataSet().PegarTemRegistro(QStringLiteral("CONTARECEBER"), QStringLiteral("*"),
                                        QStringLiteral("CODIGOESCRIT = 1 and NUMERODCTOCR = ?"),
                                        {QString::fromLatin1(DocumentoItau)})) {
    n += con.ExecuteDirect(
        QStringLiteral(
            "insert into CONTARECEBER (CODIGOESCRIT, NUMERODCTOCR, CODIGOCLIENTE, DATAEMISSAOCR, DATAVCTOCR, "
            "VALORCR, STATUSCR, NOSSONUMERO, CODIGOCAIXACONTA, CODIGOUSUARIO, DATAHORALCTO, ORIGEMDADO) "
            "values (1, ?, ?, ?, ?, ?, 1, ?, ?, 1, current_timestamp, 1)"),
        {QString::fromLatin1(DocumentoItau), cliente, QDate(2026, 12, 1), QDate(2026, 12, 10),
         Decimal::fromString(QStringLiteral("480.00")).toVariant(), NossoNumeroItau, ContaItau});
  }
  // The bank's answer: the title paid in full on 15/12/2026.
  QString h(400, u' ');
  h = Pos(h, 1, QStringLiteral("02RETORNO01COBRANCA"));
  h = Pos(h, 27, QStringLiteral("2020"));
  h = Pos(h, 31, QStringLiteral("00"));
  h = Pos(h, 33, QStringLiteral("98765"));
  h = Pos(h, 77, QStringLiteral("341"));
  h = Pos(h, 395, QStringLiteral("000001"));
  QString d(400, u' ');
  d = Pos(d, 1, QStringLiteral("1"));
  d = Pos(d, 63, QString::number(NossoNumeroItau).rightJustified(8, u'0'));
  d = Pos(d, 109, QStringLiteral("06"));
  d = Pos(d, 111, QStringLiteral("151226"));
  d = Pos(d, 153, QStringLiteral("0000000048000"));
  d = Pos(d, 176, QStringLiteral("0000000000000"));
  d = Pos(d, 241, QStringLiteral("0000000000000"));
  d = Pos(d, 254, QStringLiteral("0000000048000"));
  d = Pos(d, 267, QStringLiteral("0000000000000"));
  d = Pos(d, 395, QStringLiteral("000002"));
  const QString t = Pos(Pos(QString(400, u' '), 1, QStringLiteral("9")), 395, QStringLiteral("000003"));
  const QString pasta = QDir(Nutil::PegarDirTemp()).filePath(QStringLiteral("retorno-demo"));
  QDir().mkpath(pasta);
  const QString arquivo = QDir(pasta).filePath(QStringLiteral("itau.ret"));
  // A file that cannot be written fails the step, naming it; an earlier one stays whole.
  ArquivoSeguro::Gravar(
      arquivo, (h + QStringLiteral("\r\n") + d + QStringLiteral("\r\n") + t + QStringLiteral("\r\n")).toLatin1());
  qCInfo(logDemoRetorno).noquote() << "retorno de demonstração:" << arquivo;
  return n + 1;
}

const DemoStep passos[] = {
    {151, QStringLiteral("Título do Itaú e o retorno que o paga"), GravarTituloItauERetorno},
    {152, QStringLiteral("Plano de receita das contas a receber em aberto"), GravarPlanoReceita},
};

}  // namespace
