#pragma once
// Statement files typed by hand, in the forms the readers take.
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace extratos {

// One OFX movement in the SGML form (values without closing tags).
inline QByteArray trnSgml(const char* data, const char* valor, const char* memo, const char* fitid,
                          const char* doc = "") {
  return QByteArray("<STMTTRN>\n<TRNTYPE>OTHER\n<DTPOSTED>") + data + "\n<TRNAMT>" + valor + "\n<FITID>" + fitid +
         "\n<CHKNUM>" + doc + "\n<MEMO>" + memo + "\n</STMTTRN>\n";
}

inline QByteArray ofxSgml(const QByteArray& transacoes) {
  return "OFXHEADER:100\nDATA:OFXSGML\nVERSION:102\nSECURITY:NONE\nENCODING:USASCII\nCHARSET:1252\n\n"
         "<OFX>\n<BANKMSGSRSV1>\n<STMTTRNRS>\n<STMTRS>\n<CURDEF>BRL\n<BANKTRANLIST>\n<DTSTART>20261201\n"
         "<DTEND>20261231\n" +
         transacoes + "</BANKTRANLIST>\n</STMTRS>\n</STMTTRNRS>\n</BANKMSGSRSV1>\n</OFX>\n";
}

inline QByteArray trnXml(const char* data, const char* valor, const char* memo, const char* fitid) {
  return QByteArray("<STMTTRN><TRNTYPE>OTHER</TRNTYPE><DTPOSTED>") + data + "</DTPOSTED>\n<TRNAMT>" + valor +
         "</TRNAMT><FITID>" + fitid + "</FITID>\n<MEMO>" + memo + "</MEMO></STMTTRN>\n";
}

inline QByteArray ofxXml(const QByteArray& transacoes) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<?OFX OFXHEADER=\"200\" VERSION=\"211\"?>\n<OFX>\n"
         "<BANKMSGSRSV1><STMTTRNRS><STMTRS><BANKTRANLIST>\n" +
         transacoes + "</BANKTRANLIST></STMTRS></STMTTRNRS></BANKMSGSRSV1>\n</OFX>\n";
}

inline QByteArray ofc(const QByteArray& transacoes) {
  return "<OFC>\n<ACCTSTMT>\n<STMTRS>\n" + transacoes + "</STMTRS>\n</ACCTSTMT>\n</OFC>\n";
}

// A 240-position record from fields at 1-based positions.
inline QString registro(const QString& banco, char tipo, char segmento = ' ') {
  QString r(240, u' ');
  r.replace(0, 3, banco);
  r.replace(3, 4, tipo == '0' ? QStringLiteral("0000") : tipo == '9' ? QStringLiteral("9999") : QStringLiteral("0001"));
  r[7] = QLatin1Char(tipo);
  if (segmento != ' ') r[13] = QLatin1Char(segmento);
  return r;
}

inline QString segmentoE(const QString& banco, const char* data, qint64 centavos, char natureza, const QString& descr,
                         const QString& doc) {
  QString r = registro(banco, '3', 'E');
  r.replace(142, 8, QString::fromLatin1(data));
  r.replace(150, 18, QStringLiteral("%1").arg(centavos, 18, 10, QLatin1Char('0')));
  r[168] = QLatin1Char(natureza);
  r.replace(176, 25, descr.leftJustified(25, u' ', true));
  r.replace(201, 39, doc.leftJustified(39, u' ', true));
  return r;
}

inline QByteArray cnab240(const QString& banco, const QStringList& detalhes) {
  QStringList r{registro(banco, '0'), registro(banco, '1')};
  r += detalhes;
  r << registro(banco, '5') << registro(banco, '9');
  return r.join(QStringLiteral("\r\n")).toLatin1() + "\r\n";
}

}  // namespace extratos
