#include "ZuliCnab400.h"

#include <platform/db.h>
#include <platform/dialogs.h>
#include <platform/error.h>
#include <platform/messages.h>
#include <platform/text.h>

#include <algorithm>

using namespace platform;
using namespace zuli::remessa;
using namespace zuli::retorno;

namespace zuli::cnab400 {

namespace {

// The field's characters in the record, positions 1-based and inclusive.
QChar* Posicoes(QString& alvo, int de, int ate) {
  Q_ASSERT(de >= 1 && ate <= Tamanho && de <= ate);
  return alvo.data() + (de - 1);
}

// Two digits of a date part.
void DoisDigitos(QChar* d, int v) {
  d[0] = QChar(u'0' + v / 10);
  d[1] = QChar(u'0' + v % 10);
}

}  // namespace

Registro& Registro::Texto(int de, int ate, const QString& t) {
  const qsizetype n = ate - de + 1;
  const qsizetype k = std::min(n, t.size());
  QChar* d = Posicoes(FTexto, de, ate);
  for (qsizetype i = 0; i < k; ++i) {
    const QChar c = t.at(i);
    d[i] = c == u'\r' || c == u'\n' ? QChar(u' ') : c;
  }
  std::fill(d + k, d + n, QChar(u' '));
  return *this;
}

Registro& Registro::TextoLimpo(int de, int ate, const QString& t) {
  return Texto(de, ate, Nutil::LimparAcentuacao(t).toUpper());
}

Registro& Registro::Numero(int de, int ate, QStringView digitos) {
  const qsizetype n = ate - de + 1;
  const QStringView v = digitos.trimmed();
  QChar* d = Posicoes(FTexto, de, ate);
  // A longer number keeps its rightmost characters.
  const QStringView cabe = v.size() > n ? v.right(n) : v;
  const qsizetype zeros = n - cabe.size();
  std::fill(d, d + zeros, QChar(u'0'));
  std::copy(cabe.begin(), cabe.end(), d + zeros);
  return *this;
}

Registro& Registro::Numero(int de, int ate, qint64 v) {
  if (v >= 0) {
    // Digits from the right, zero-filled; a longer number keeps its rightmost ones.
    QChar* d = Posicoes(FTexto, de, ate);
    for (int i = ate - de; i >= 0; --i) {
      d[i] = QChar(u'0' + static_cast<int>(v % 10));
      v /= 10;
    }
    return *this;
  }
  return Numero(de, ate, QString::number(v));
}

Registro& Registro::Valor(int de, int ate, const Decimal& v) {
  const Decimal centavos = Nutil::RoundValor(v * Decimal(100), 0);
  if (centavos.sign() < 0) return Numero(de, ate, qint64(0));
  const QString t = centavos.toString();
  const qsizetype ponto = t.indexOf(u'.');
  return Numero(de, ate, ponto < 0 ? QStringView(t) : QStringView(t).left(ponto));
}

Registro& Registro::Data(int de, int ate, const QDate& d) {
  if (d.isValid() && d.year() >= 1000 && d.year() <= 9999 && ate - de + 1 == 6) {
    QChar* c = Posicoes(FTexto, de, ate);
    DoisDigitos(c, d.day());
    DoisDigitos(c + 2, d.month());
    DoisDigitos(c + 4, d.year() % 100);
    return *this;
  }
  return Numero(de, ate, d.isValid() ? d.toString(QStringLiteral("ddMMyy")) : QStringLiteral("000000"));
}

Registro& Registro::Data8(int de, int ate, const QDate& d) {
  if (d.isValid() && d.year() >= 1000 && d.year() <= 9999 && ate - de + 1 == 8) {
    QChar* c = Posicoes(FTexto, de, ate);
    DoisDigitos(c, d.day());
    DoisDigitos(c + 2, d.month());
    DoisDigitos(c + 4, d.year() / 100);
    DoisDigitos(c + 6, d.year() % 100);
    return *this;
  }
  return Numero(de, ate, d.isValid() ? d.toString(QStringLiteral("ddMMyyyy")) : QStringLiteral("00000000"));
}

QString Digitos(const QString& t) {
  QString d;
  for (const QChar c : t)
    if (c.isDigit()) d += c;
  return d.isEmpty() ? QStringLiteral("0") : d;
}

void Escritor::Escrever(Registro& r, bool quebra) {
  r.Numero(395, 400, FSequencial++);
  const QString& texto = r.Conteudo();
  // Plain ASCII, the common record, is the same bytes in Windows-1252.
  FBytes.resize(texto.size() + 2);
  char* saida = FBytes.data();
  qsizetype ascii = 0;
  for (const QChar c : texto) {
    if (c.unicode() >= 0x80) break;
    saida[ascii++] = static_cast<char>(c.unicode());
  }
  if (ascii == texto.size()) {
    FBytes.truncate(ascii);
  } else if (FCp1252.isValid()) {
    FBytes.resize(FCp1252.requiredSpace(texto.size()) + 2);
    FBytes.truncate(FCp1252.appendToBuffer(FBytes.data(), texto) - FBytes.constData());
  } else {
    FBytes = texto.toLatin1();
  }
  if (quebra) FBytes.append("\r\n", 2);
  if (FSaida.write(FBytes) != FBytes.size())
    throw Error(QStringLiteral("Não foi possível gravar o arquivo de remessa: %1").arg(FSaida.errorString()));
}

void TZuliRemDestCNAB400::MontarTrailer(Escritor& w, const Dataset&, const ValoresGravar&) {
  Registro r;
  r.Texto(1, 1, QStringLiteral("9"));
  w.Escrever(r);
}

void TZuliRemDestCNAB400::SoLiquidacao(TituloRetorno& t) {
  static const QStringList liquidacoes{"06", "07", "08", "15", "17"};
  if (liquidacoes.contains(t.ocorrencia)) return;
  t.liquidacao = false;
  t.motivo = Vdconsts::text("ZuliSRetornoOcorrencia", t.ocorrencia);
}

Decimal TZuliRemDestCNAB400::PegarValorJuroDia(const QString& juro, const Decimal& valor, const Decimal& taxa) {
  if (juro == QLatin1String("1")) return Nutil::RoundValor(Dividir(valor * taxa, Decimal(3000)), 2);
  if (juro == QLatin1String("2")) return taxa;
  return Decimal();
}

void TZuliRemDestCNAB400::Gravar(const ValoresGravar& v) {
  Dataset& ds = Dados().nClientDataSet;
  ds.first();
  TnDMConexao& con = nDMConexao();
  // The counter of the account the run names: read now, written once the file is complete.
  const QVariant atual = nDMSQLDataSet().PegarValorCampo(QStringLiteral("CAIXACONTA"), FCampoContador,
                                                         QStringLiteral("CODIGOCAIXACONTA = ?"), {v._ACaixaConta});
  bool ok = false;
  qint64 numero = atual.toString().trimmed().toLongLong(&ok);
  if (!ok) numero = 0;

  if (ds.isEmpty()) {
    if (ArquivoSemTitulos()) AbrirArquivo(v._ACaminhoArquivo);
    SetMensagem(QStringLiteral("Não possui registros!"));
    return;
  }
  QIODevice& arquivo = AbrirArquivo(v._ACaminhoArquivo);
  Escritor w(arquivo);
  MontarHeader(w, ds, v, numero);
  for (ds.first(); !ds.eof(); ds.next()) {
    const QString nn = ds[QStringLiteral("NossoNumero")].asString().trimmed();
    if (nn.isEmpty() || nn == QLatin1String("0")) {
      SetMensagem(Vdconsts::text("ZuliSGerarRemessaNossoNumero", ds[QStringLiteral("NumeroDctoCR")].asString()));
      continue;
    }
    MontarDetalhe(w, ds, v);
  }
  ds.first();
  MontarTrailer(w, ds, v);
  con.ExecuteDirect(QStringLiteral("update CAIXACONTA set %1 = ? where CODIGOCAIXACONTA = ?").arg(FCampoContador),
                    {numero + 1, v._ACaixaConta});
}

QList<int> TZuliRemDestCNAB400::CaixasDoBanco(int banco) {
  QList<int> caixas;
  auto ds = Nutildb::ExecutarSQL(
      QStringLiteral("select CODIGOCAIXACONTA from CAIXACONTA where CODIGOBANCO = ? order by CODIGOCAIXACONTA"),
      {banco});
  for (ds->first(); !ds->eof(); ds->next()) caixas << static_cast<int>(ds->field(0).asInteger());
  // No account of the bank: nothing of the file is anybody's.
  return caixas.isEmpty() ? QList<int>{0} : caixas;
}

QList<int> TZuliRemDestCNAB400::PegarCaixasConta(const QStringList& linhas) {
  const int banco = PegarCodigoBanco();
  const int agencia = PegarAgenciaRetorno(linhas);
  const qint64 conta = PegarContaRetorno(linhas);
  QVariant caixa;
  if (!VerificarCfgBancaria(caixa, banco, agencia, static_cast<double>(conta), QString()))
    throw Error(Vdconsts::text("ZuliSRetornoContaNaoLocalizada", QString::number(banco), QString::number(agencia),
                               QString::number(conta)));
  return {caixa.toInt()};
}

TnLeitorRetorno::Leitura TZuliRemDestCNAB400::LerArquivo(const QString& caminho, const QString&) {
  const QStringList linhas = LerLinhas(caminho, Tamanho);
  const QString& header = linhas.first();
  // A return's header is "02"; a remittance ("01") or another bank's file is not one.
  if (!header.startsWith(QLatin1String("02")) || Campo(header, 77, 79).trimmed().toInt() != PegarCodigoBanco() ||
      Campo(header, 77, 79).trimmed().isEmpty())
    throw EArquivoRetorno(1, Vdconsts::text("ZuliSRetornoBancoInvalido"));
  Leitura l;
  bool trailer = false;
  for (int i = 1; i < linhas.size(); ++i) {
    const QString& linha = linhas.at(i);
    if (linha.startsWith(u'9')) {
      if (i + 1 < linhas.size()) throw EArquivoRetorno(i + 2, Vdconsts::text("ZuliSRetornoDepoisTrailer"));
      trailer = true;
      break;
    }
    if (!EhLinhaDetalhe(linha)) continue;
    l.titulos << TratarLinhaRetorno(linha, i + 1);
  }
  // A file cut short (a copy stopped midway) would settle only its first part.
  if (!trailer) throw EArquivoRetorno(int(linhas.size()), Vdconsts::text("ZuliSRetornoSemTrailer"));
  // Only a file with titles names its account: one without details settles nothing.
  if (!l.titulos.isEmpty()) l.caixasConta = PegarCaixasConta(linhas);
  return l;
}

}  // namespace zuli::cnab400
