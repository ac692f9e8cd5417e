// Demo rows: the bank's reconciliation rules and a statement of December for
// the demo bank account, which links most entries by itself and leaves an
// energy bill paid in one debit and a received PIX for the user to link.
#include <platform/arquivo_seguro.h>
#include <platform/db.h>
#include <platform/demo.h>
#include <platform/files.h>
#include <platform/schema.h>

#include <QDir>
#include <QLoggingCategory>

using namespace platform;

namespace {

Q_LOGGING_CATEGORY(logDemo, "zuli.demo")

constexpr int ContaBanco = 4;

int contaTarifas(TnDMConexao& con) {
  if (auto l = con.PrimeiraLinha(QStringLiteral("select first 1 CODIGOCONTA from KUXCONTA where TIPOCONTA = 2 and"
                                                " DESCRCONTA = ? order by CODIGOCONTA"),
                                 {QStringLiteral("Despesas Bancárias")}))
    return l->value(0).toInt();
  const int codigo =
      con.PrimeiraLinha(QStringLiteral("select coalesce(max(CODIGOCONTA), 0) + 1 from KUXCONTA"))->value(0).toInt();
  con.ExecuteDirect(
      QStringLiteral("insert into KUXCONTA (CODIGOCONTA, TIPOCONTA, CLASSIFCONTA, DESCRCONTA, NATURSALDO,"
                     " MODALIDADECONTA, BALANCOFINANCEIRO) values (?, 2, ?, ?, 1, 0, '0')"),
      {codigo, QStringLiteral("4.01.%1").arg(codigo, 3, 10, QLatin1Char('0')), QStringLiteral("Despesas Bancárias")});
  return codigo;
}

QByteArray trn(const char* data, const char* valor, const char* memo, const char* fitid, const char* doc = "") {
  return QByteArray("<STMTTRN>\n<TRNTYPE>OTHER\n<DTPOSTED>") + data + "\n<TRNAMT>" + valor + "\n<FITID>" + fitid +
         "\n<CHKNUM>" + doc + "\n<MEMO>" + memo + "\n</STMTTRN>\n";
}

int GravarRegrasEExtrato() {
  TnDMConexao& con = nDMConexao();
  if (!TabelaExiste(con, QStringLiteral("KUXCBCOMPLEMENTO")) ||
      !con.PrimeiraLinha(QStringLiteral("select 1 from KUXCONTA where CODIGOCONTA = ? and CODIGOCONTABANC is not null"),
                         {ContaBanco}))
    return 0;
  int n = 0;
  {
    TransactionGuard guarda(con);
    if (!con.PrimeiraLinha(QStringLiteral("select 1 from KUXCBCOMPLEMENTO"))) {
      const int tarifas = contaTarifas(con);
      QSqlQuery h = con.ExecuteQuery(QStringLiteral("select CODIGOHISTCTB from KUXHISTORICO"));
      while (h.next())
        n += con.ExecuteDirect(QStringLiteral("update or insert into KUXCBDEFINICAO (CODIGOHISTCTB) values (?)"
                                              " matching (CODIGOHISTCTB)"),
                               {h.value(0)});
      for (const auto& [codigo, descr] : {std::pair{1, "DEPOSITO"}, std::pair{2, "TARIFA"}})
        n += con.ExecuteDirect(QStringLiteral("update or insert into KUXCBEXTRATO (CODIGOEXTRATO, DESCREXTRATO)"
                                              " values (?, ?) matching (CODIGOEXTRATO)"),
                               {codigo, QString::fromLatin1(descr)});
      // Deposits against the receipts; bank fees post a new entry.
      n +=
          con.ExecuteDirect(QStringLiteral("insert into KUXCBCOMPLEMENTO (CODIGOCOMPLEMENTO, TIPOCONCILIACAO,"
                                           " TIPOCHEQUE) values (1, 1, '0')"));
      for (int hist : {0, 1})
        if (con.PrimeiraLinha(QStringLiteral("select 1 from KUXHISTORICO where CODIGOHISTCTB = ?"), {hist}))
          n += con.ExecuteDirect(QStringLiteral("insert into KUXCBCOMPLEMENTOCX (CODIGOCOMPLEMENTO, CODIGOHISTCTB)"
                                                " values (1, ?)"),
                                 {hist});
      n +=
          con.ExecuteDirect(QStringLiteral("insert into KUXCBCOMPLEMENTOEX (CODIGOCOMPLEMENTO, CODIGOEXTRATO,"
                                           " AVALIARDESCR) values (1, 1, 2)"));
      const auto pagamento =
          con.PrimeiraLinha(QStringLiteral("select first 1 CODIGOHISTCTB from KUXHISTORICO"
                                           " order by iif(CODIGOHISTCTB = 2, 0, 1), CODIGOHISTCTB"));
      n += con.ExecuteDirect(
          QStringLiteral("insert into KUXCBCOMPLEMENTO (CODIGOCOMPLEMENTO, TIPOCONCILIACAO,"
                         " CODIGOHISTCTB, COMPLHISTCTB, CODIGOCONTACPART, TIPOCHEQUE)"
                         " values (2, 2, ?, ?, ?, '0')"),
          {pagamento ? pagamento->value(0) : QVariant(0), QStringLiteral("[DESBAN] doc [NUMDOC]"), tarifas});
      n +=
          con.ExecuteDirect(QStringLiteral("insert into KUXCBCOMPLEMENTOEX (CODIGOCOMPLEMENTO, CODIGOEXTRATO,"
                                           " AVALIARDESCR) values (2, 2, 2)"));
    }
    guarda.commit();
  }
  const QString pasta = QDir(Nutil::PegarDirTemp()).filePath(QStringLiteral("conciliacao-demo"));
  QDir().mkpath(pasta);
  const QString arquivo = QDir(pasta).filePath(QStringLiteral("extrato-dezembro.ofx"));
  QByteArray extrato(
      "OFXHEADER:100\nDATA:OFXSGML\nVERSION:102\nSECURITY:NONE\nENCODING:USASCII\nCHARSET:1252\n\n<OFX>\n"
      "<BANKMSGSRSV1>\n<STMTTRNRS>\n<STMTRS>\n<CURDEF>BRL\n<BANKTRANLIST>\n<DTSTART>20261201\n<DTEND>20261231\n");
  extrato += trn("20261205", "3200.00", "DEPOSITO HONORARIOS", "DEMO1");
  extrato += trn("20261210", "-1800.00", "PAGTO ALUGUEL", "DEMO2", "1001");
  extrato += trn("20261210", "-1500.00", "PAGTO BOLETO", "DEMO3");
  extrato += trn("20261215", "-89.90", "TARIFA PACOTE SERVICOS", "DEMO4", "DEZ");
  extrato += trn("20261228", "-230.00", "PAGTO ENERGIA", "DEMO5");
  extrato += trn("20261229", "45.00", "PIX RECEBIDO", "DEMO6");
  extrato += "</BANKTRANLIST>\n</STMTRS>\n</STMTTRNRS>\n</BANKMSGSRSV1>\n</OFX>\n";
  // A file that cannot be written fails the step, naming it; an earlier one stays whole.
  ArquivoSeguro::Gravar(arquivo, extrato);
  qCInfo(logDemo).noquote() << "extrato de demonstração:" << arquivo;
  return n + 1;
}

const DemoStep passo{86, QStringLiteral("Regras de conciliação bancária e extrato de dezembro"), GravarRegrasEExtrato};

}  // namespace
