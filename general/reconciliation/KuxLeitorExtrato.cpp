#include "KuxLeitorExtrato.h"

#include <platform/error.h>
#include <platform/text.h>
#include <platform/xml.h>

#include <QHash>
#include <QRegularExpression>
#include <QStringDecoder>
#include <array>
#include <optional>

using platform::Decimal;
using platform::Error;

namespace kux::extrato {

namespace {

// One row per kind offered: what differs between the banks' CNAB 240
// statements is the bank's code. Kinds 7 and 8 (the banks' CNAB 200
// statements) have no published layout to read them by and are not offered.
struct Leiaute {
  int tipo;
  const char* nome;
  const char* banco;  // code in positions 1-3; null: a file kind not read
  bool cnab240;
};

constexpr std::array<Leiaute, 9> Leiautes{{
    {taOFC, "OFC", nullptr, false},
    {taOFX, "OFX", nullptr, false},
    {taSicredi240, "748 Sicredi - CNAB 240", "748", true},
    {taBanrisul240, "041 Banrisul - CNAB 240", "041", true},
    {taBradesco240, "237 Bradesco - CNAB 240", "237", true},
    {taBesc240, "027 Besc - CNAB 240", "027", true},
    {taItau240, "341 Itaú - CNAB 240", "341", true},
    {taHSBC240, "399 HSBC - CNAB 240", "399", true},
    {taCEF240, "373 CEF - CNAB 240", "373", true},
}};

const Leiaute* leiaute(int tipo) {
  for (const Leiaute& l : Leiautes)
    if (l.tipo == tipo) return &l;
  return nullptr;
}

[[noreturn]] void recusar(int linha, const QString& texto) {
  throw Error(QStringLiteral("Extrato bancário recusado, linha %1: %2").arg(linha).arg(texto));
}

[[noreturn]] void outroTipo(int tipo) {
  throw Error(QStringLiteral("O arquivo não é um extrato do tipo \"%1\". Verifique o tipo de arquivo escolhido.")
                  .arg(NomeTipoArquivo(tipo)));
}

// ---- OFX and OFC ----------------------------------------------------------

// The statement's amounts: "-1234.56", also with a decimal comma.
std::optional<Decimal> valorOfx(QString texto) {
  texto = texto.trimmed();
  if (texto.startsWith(u'+')) texto.remove(0, 1);
  if (texto.contains(u',') && !texto.contains(u'.')) texto.replace(u',', u'.');
  static const QRegularExpression formato(QStringLiteral("^-?\\d+(\\.\\d+)?$"));
  if (!formato.match(texto).hasMatch()) return std::nullopt;
  return Decimal::tryParse(texto);
}

// "YYYYMMDD[HHMMSS[.XXX][[-3:BRT]]]"
QDate dataOfx(const QString& texto) {
  static const QRegularExpression formato(
      QStringLiteral("^(\\d{4})(\\d{2})(\\d{2})(\\d{6}(\\.\\d{1,3})?)?(\\[.*\\])?$"));
  const auto m = formato.match(texto.trimmed());
  if (!m.hasMatch()) return {};
  return QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
}

struct Transacao {
  int linha = 0;
  QHash<QString, QString> campos;
  QHash<QString, int> linhas;
};

LinhaLida converter(const Transacao& t) {
  auto linhaDe = [&](const char* campo) { return t.linhas.value(QLatin1String(campo), t.linha); };
  LinhaLida l;
  l.linha = t.linha;
  const QString data = t.campos.value(QStringLiteral("DTPOSTED"));
  if (data.isEmpty()) recusar(t.linha, QStringLiteral("lançamento sem a data (DTPOSTED)."));
  l.data = dataOfx(data);
  if (!l.data.isValid()) recusar(linhaDe("DTPOSTED"), QStringLiteral("data \"%1\" inválida.").arg(data));
  const QString valor = t.campos.value(QStringLiteral("TRNAMT"));
  if (valor.isEmpty()) recusar(t.linha, QStringLiteral("lançamento sem o valor (TRNAMT)."));
  const auto v = valorOfx(valor);
  if (!v) recusar(linhaDe("TRNAMT"), QStringLiteral("valor \"%1\" inválido.").arg(valor));
  if (v->isZero()) recusar(linhaDe("TRNAMT"), QStringLiteral("lançamento de valor zero."));
  l.tipoMov = v->sign() < 0 ? 1 : -1;
  l.valor = platform::Nutil::RoundValor(v->abs(), 2);
  if (l.valor != v->abs())
    recusar(linhaDe("TRNAMT"), QStringLiteral("valor \"%1\" com mais de dois decimais.").arg(valor));
  if (const QString fora = platform::ForaDaColuna(l.valor, 18, 2); !fora.isEmpty())
    recusar(linhaDe("TRNAMT"), QStringLiteral("TRNAMT: ") + fora);
  for (const char* campo : {"MEMO", "NAME", "CHKNUM", "REFNUM", "FITID"})
    if (const QString recusa =
            platform::Nutil::RecusaDoTextoDeFora(t.campos.value(QLatin1String(campo)), QLatin1String(campo));
        !recusa.isEmpty())
      recusar(linhaDe(campo), recusa);
  l.descricao = t.campos.value(QStringLiteral("MEMO")).simplified();
  if (l.descricao.isEmpty()) l.descricao = t.campos.value(QStringLiteral("NAME")).simplified();
  l.documento = t.campos.value(QStringLiteral("CHKNUM")).trimmed();
  if (l.documento.isEmpty()) l.documento = t.campos.value(QStringLiteral("REFNUM")).trimmed();
  l.fitid = t.campos.value(QStringLiteral("FITID")).trimmed();
  return l;
}

// Both the SGML form (values without closing tags) and the XML form: the
// tags of each STMTTRN aggregate with their values and lines.
std::vector<LinhaLida> lerMarcacao(const QString& texto, const QString& raiz) {
  std::vector<LinhaLida> saida;
  std::optional<Transacao> atual;
  bool temRaiz = false, fechouRaiz = false;
  int linha = 1;
  qsizetype i = 0;
  const qsizetype n = texto.size();
  while (i < n) {
    const QChar c = texto.at(i);
    if (c == u'\n') {
      ++linha;
      ++i;
      continue;
    }
    if (c != u'<') {
      ++i;
      continue;
    }
    const qsizetype fim = texto.indexOf(u'>', i);
    if (fim < 0) recusar(linha, QStringLiteral("marcação sem \">\" (arquivo truncado?)."));
    const QString marca = texto.mid(i + 1, fim - i - 1).trimmed();
    if (marca.contains(u'\n') || marca.contains(u'<'))
      recusar(linha, QStringLiteral("marcação \"%1\" inválida.").arg(marca.left(40)));
    const int linhaMarca = linha;
    i = fim + 1;
    if (marca.startsWith(u'?') || marca.startsWith(u'!')) continue;
    if (marca.isEmpty()) recusar(linha, QStringLiteral("marcação vazia."));
    if (marca.startsWith(u'/')) {
      const QString nome = marca.mid(1).trimmed().toUpper();
      if (nome == QLatin1String("STMTTRN")) {
        if (!atual) recusar(linha, QStringLiteral("</STMTTRN> sem <STMTTRN>."));
        saida.push_back(converter(*atual));
        atual.reset();
      } else if (nome == raiz) {
        fechouRaiz = true;
      }
      continue;
    }
    const QString nome = marca.section(u' ', 0, 0).toUpper();
    if (nome == raiz) {
      temRaiz = true;
      continue;
    }
    if (nome == QLatin1String("STMTTRN")) {
      if (atual) recusar(linha, QStringLiteral("<STMTTRN> dentro de outro lançamento."));
      if (!temRaiz) recusar(linha, QStringLiteral("lançamento fora de <%1>.").arg(raiz));
      atual = Transacao{linhaMarca, {}, {}};
      continue;
    }
    // The element's value runs to the next tag.
    qsizetype prox = texto.indexOf(u'<', i);
    if (prox < 0) prox = n;
    QString valor = texto.mid(i, prox - i);
    linha += static_cast<int>(valor.count(u'\n'));
    i = prox;
    valor = valor.trimmed();
    if (atual && !valor.isEmpty()) {
      if (atual->campos.contains(nome)) recusar(linhaMarca, QStringLiteral("<%1> repetido no lançamento.").arg(nome));
      atual->campos.insert(nome, platform::ConverterTextoParaXML(valor));
      atual->linhas.insert(nome, linhaMarca);
    }
  }
  if (atual) recusar(linha, QStringLiteral("arquivo truncado no meio de um lançamento."));
  if (!temRaiz) return {};
  if (!fechouRaiz) recusar(linha, QStringLiteral("arquivo truncado: falta </%1>.").arg(raiz));
  return saida;
}

QString decodificarOfx(const QByteArray& conteudo) {
  // The SGML header names the character set; XML and UTF-8 files say so.
  const QByteArray cabeca = conteudo.left(512).toUpper();
  if (cabeca.contains("ENCODING=\"UTF-8\"") || cabeca.contains("CHARSET:UTF-8") || cabeca.contains("ENCODING:UTF-8")) {
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString texto = utf8(conteudo);
    if (utf8.hasError()) throw Error(QStringLiteral("Extrato bancário recusado: o texto não é UTF-8 válido."));
    return texto;
  }
  platform::Nutil::ConferirCodificacaoUnica(conteudo);
  return platform::fromCp1252(conteudo);
}

std::vector<LinhaLida> lerOfx(int tipo, const QByteArray& conteudo) {
  if (conteudo.contains('\0')) throw Error(QStringLiteral("Extrato bancário recusado: o arquivo não é um texto."));
  const QString texto = decodificarOfx(conteudo);
  const QString raiz = tipo == taOFC ? QStringLiteral("OFC") : QStringLiteral("OFX");
  const QString outra = tipo == taOFC ? QStringLiteral("<OFX>") : QStringLiteral("<OFC>");
  if (texto.contains(outra, Qt::CaseInsensitive) && !texto.contains(u'<' + raiz + u'>', Qt::CaseInsensitive))
    outroTipo(tipo);
  if (texto.trimmed().startsWith(QLatin1String("<?xml"), Qt::CaseInsensitive)) {
    // The XML form goes through the XML parser first, so that a file that is
    // not well formed is refused with its line.
    platform::TnXMLDocument doc;
    doc.LoadFromXML(texto);
  }
  std::vector<LinhaLida> linhas = lerMarcacao(texto, raiz);
  if (!texto.contains(u'<' + raiz + u'>', Qt::CaseInsensitive)) outroTipo(tipo);
  return linhas;
}

// ---- CNAB 240 statement, segment E ----------------------------------------

// Positions of the FEBRABAN statement layout, 1-based and inclusive.
struct Campo {
  int de, ate;
};
constexpr Campo cBanco{1, 3}, cTipoRegistro{8, 8}, cSegmento{14, 14}, cData{143, 150}, cValor{151, 168},
    cNatureza{169, 169}, cDescricao{177, 201}, cDocumento{202, 240};

QString campo(const QString& r, Campo c) { return r.mid(c.de - 1, c.ate - c.de + 1); }

std::vector<LinhaLida> lerCnab240(const Leiaute& l, const QByteArray& conteudo) {
  if (conteudo.contains('\0')) throw Error(QStringLiteral("Extrato bancário recusado: o arquivo não é um texto."));
  platform::Nutil::ConferirCodificacaoUnica(conteudo);
  const QString texto = platform::fromCp1252(conteudo);
  QStringList registros = texto.split(u'\n');
  while (!registros.isEmpty() && registros.last().trimmed().isEmpty()) registros.removeLast();
  if (registros.isEmpty()) throw Error(QStringLiteral("Extrato bancário recusado: o arquivo está vazio."));
  std::vector<LinhaLida> saida;
  bool temTrailer = false;
  static const QRegularExpression digitos(QStringLiteral("^\\d+$"));
  for (int i = 0; i < registros.size(); ++i) {
    QString r = registros.at(i);
    if (r.endsWith(u'\r')) r.chop(1);
    const int linha = i + 1;
    if (r.size() != 240) {
      if (i == 0 && (r.contains(QLatin1String("<OFX"), Qt::CaseInsensitive) || r.contains(QLatin1String("OFXHEADER")) ||
                     r.contains(QLatin1String("<OFC"), Qt::CaseInsensitive) || r.startsWith(QLatin1String("<?xml"))))
        outroTipo(l.tipo);
      recusar(linha, QStringLiteral("registro com %1 caracteres; o CNAB 240 tem 240.").arg(r.size()));
    }
    if (temTrailer) recusar(linha, QStringLiteral("registro depois do trailer do arquivo."));
    if (campo(r, cBanco) != QLatin1String(l.banco)) {
      if (i == 0) outroTipo(l.tipo);
      recusar(linha, QStringLiteral("banco \"%1\" diferente do banco do arquivo.").arg(campo(r, cBanco)));
    }
    const QString tipo = campo(r, cTipoRegistro);
    if (i == 0 && tipo != QLatin1String("0")) recusar(linha, QStringLiteral("o arquivo não começa pelo header."));
    if (tipo == QLatin1String("9")) {
      temTrailer = true;
      continue;
    }
    if (tipo != QLatin1String("3") || campo(r, cSegmento) != QLatin1String("E")) continue;
    LinhaLida m;
    m.linha = linha;
    const QString data = campo(r, cData);
    if (digitos.match(data).hasMatch())
      m.data = QDate(data.mid(4, 4).toInt(), data.mid(2, 2).toInt(), data.left(2).toInt());
    if (!m.data.isValid()) recusar(linha, QStringLiteral("data \"%1\" inválida.").arg(data.trimmed()));
    const QString valor = campo(r, cValor);
    if (!digitos.match(valor).hasMatch()) recusar(linha, QStringLiteral("valor \"%1\" inválido.").arg(valor.trimmed()));
    m.valor = Decimal::fromScaled(valor.toLongLong(), 2);
    if (m.valor.isZero()) recusar(linha, QStringLiteral("lançamento de valor zero."));
    const QString natureza = campo(r, cNatureza);
    if (natureza == QLatin1String("D"))
      m.tipoMov = 1;
    else if (natureza == QLatin1String("C"))
      m.tipoMov = -1;
    else
      recusar(linha, QStringLiteral("tipo de lançamento \"%1\" inválido (D ou C).").arg(natureza));
    for (const auto& [nome, c] : {std::pair{"descrição", cDescricao}, std::pair{"documento", cDocumento}})
      if (const QString recusa = platform::Nutil::RecusaDoTextoDeFora(campo(r, c), QString::fromUtf8(nome));
          !recusa.isEmpty())
        recusar(linha, recusa);
    m.descricao = campo(r, cDescricao).simplified();
    m.documento = campo(r, cDocumento).trimmed();
    saida.push_back(m);
  }
  if (!temTrailer) recusar(registros.size(), QStringLiteral("arquivo truncado: falta o trailer do arquivo."));
  return saida;
}

}  // namespace

QString ValoresTipoArquivo() {
  QStringList v;
  for (const Leiaute& l : Leiautes) v << QStringLiteral("%1=%2").arg(QString::fromUtf8(l.nome)).arg(l.tipo);
  return v.join(u';');
}

QString NomeTipoArquivo(int tipo) {
  const Leiaute* l = leiaute(tipo);
  return l ? QString::fromUtf8(l->nome) : QString();
}

std::vector<LinhaLida> LerExtrato(int tipo, const QByteArray& conteudo) {
  const Leiaute* l = leiaute(tipo);
  if (!l) throw Error(QStringLiteral("Tipo de arquivo %1 desconhecido.").arg(tipo));
  if (tipo == taOFC || tipo == taOFX) return lerOfx(tipo, conteudo);
  return lerCnab240(*l, conteudo);
}

}  // namespace kux::extrato
