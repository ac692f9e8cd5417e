/*
 * Builds bank remittance files of fixed-width 400-column records and reads the bank's return
 * files. On the way out, Gravar reads the account's counter, then passes one Escritor through
 * header, details and trailer; the writer numbers, encodes and buffers the records, and the
 * counter moves on only after the last flush. On the way back, LerArquivo checks the header, turns
 * detail lines into titles and then finds the account they belong to. Posicoes and ContaRetorno
 * supply the column positions, where a zero means that the layout lacks the field.
 */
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

Registro& Registro::TextoLimpo(int de, int ate, const QString& t) {
  return Texto(de, ate, Nutil::LimparAcentuacao(t).toUpper());
}

// Columns are 1-based and inclusive, so 219 to 220 replaces two characters from offset 218. The
// value is laid out as a one-field record of exactly that width, because a piece of another length
// would shift every later column.
Registro& Registro::Por(int de, int ate, platform::registro::Ajuste ajuste, const ValorCampo& valor) {
  Q_ASSERT(de >= 1 && ate <= Tamanho && de <= ate);
  platform::registro::Problemas p;
  FTexto.replace(de - 1, ate - de + 1, platform::registro::MontarRegistro({{1, ate - de + 1, ajuste, valor}}, 0, p));
  return *this;
}

// Columns 395 to 400 belong to the sequence number added here, so callers fill at most up to 394.
// Each call uses up one number, which makes the order of calls the order of the records in the
// file.
void Escritor::Escrever(Campos r, bool quebra) {
  r.append({395, 6, platform::registro::Ajuste::Numero, FSequencial++, "Sequencial"});
  platform::registro::Problemas p;
  const QString texto = platform::registro::MontarRegistro(r, Tamanho, p);
  if (!p.leiaute.isEmpty()) throw Error(p.leiaute);
  if (!p.naoCabem.isEmpty())
    throw Error(platform::registro::NaoCabe(p.linhasQueNaoCabem.first(),
                                            FTitulo ? Vdconsts::text("ZuliSCnab400Titulo", *FTitulo) : FContexto));
  // Plain ASCII, the common record, is the same bytes in Windows-1252.
  const qsizetype inicio = FBytes.size();
  // Room for one byte per character is reserved up front and filled in place; this holds only
  // while the text is ASCII.
  FBytes.resize(inicio + texto.size());
  char* saida = FBytes.data() + inicio;
  qsizetype ascii = 0;
  for (const QChar c : texto) {
    if (c.unicode() >= 0x80) break;
    saida[ascii++] = static_cast<char>(c.unicode());
  }
  // A shorter count means the loop met a non-ASCII character. The partial copy is dropped and the
  // whole record encoded again, leaving earlier records in the buffer untouched.
  if (ascii != texto.size()) {
    FBytes.truncate(inicio);
    if (FCp1252.isValid()) {
      FBytes.resize(inicio + FCp1252.requiredSpace(texto.size()));
      // requiredSpace is an upper bound, so the buffer is cut back to where the encoder stopped,
      // counted from the start of the buffer and not of this record.
      FBytes.truncate(FCp1252.appendToBuffer(FBytes.data() + inicio, texto) - FBytes.constData());
    } else {
      // Latin-1 differs from Windows-1252 only in 0x80 to 0x9F, so accented Portuguese letters get
      // the same bytes.
      FBytes += texto.toLatin1();
    }
  }
  if (quebra) FBytes.append("\r\n", 2);
  // A system write per record cost as much as building it.
  if (FBytes.size() >= 64 * 1024) Despejar();
}

// Must be called once after the last record: Escrever flushes only from 64 KiB on, so a small file
// is still entirely in memory. A short write counts as a failure, and the buffer is then kept.
void Escritor::Despejar() {
  if (FBytes.isEmpty()) return;
  if (FSaida.write(FBytes) != FBytes.size())
    throw Error(QStringLiteral("Não foi possível gravar o arquivo de remessa: %1").arg(FSaida.errorString()));
  FBytes.clear();
}

// Type 9 in column 1 and blanks in 2 to 394; Escrever completes the record with its number.
void TZuliRemDestCNAB400::MontarTrailer(Escritor& w, const Dataset&, const ValoresGravar&) {
  w.Escrever({{1, 1, A, "9"}, {2, 393, A, ""}});
}

QString TZuliRemDestCNAB400::Texto(const Dataset& ds, const char* nome) { return ds[QLatin1String(nome)].asString(); }
QDate TZuliRemDestCNAB400::DataDe(const Dataset& ds, const char* nome) { return ds[QLatin1String(nome)].asDate(); }
Decimal TZuliRemDestCNAB400::ValorDe(const Dataset& ds, const char* nome) {
  const Field& f = ds[QLatin1String(nome)];
  return f.isNull() ? Decimal() : f.asDecimal();
}
qint64 TZuliRemDestCNAB400::Inteiro(const Dataset& ds, const char* nome) {
  const Field& f = ds[QLatin1String(nome)];
  return f.isNull() ? 0 : f.asInteger();
}
QString TZuliRemDestCNAB400::Limpo(const QString& t) { return Nutil::LimparAcentuacao(t).toUpper(); }
QString TZuliRemDestCNAB400::Cep(const Dataset& ds) {
  return Nutil::PreencherDireita(Vdsfuncoes_u::TirarMascaraCEP(Texto(ds, "CEPEnderCliente")), 8, u'0');
}
// A null or zero house number becomes "SN", so "Rua", "das Flores" and 0 give "Rua das Flores SN
// ", trailing space included.
QString TZuliRemDestCNAB400::EnderecoComNumero(const Dataset& ds) {
  const Field& numero = ds[QStringLiteral("NumEnderCliente")];
  return Texto(ds, "LogradCliente").trimmed() + QLatin1Char(' ') + Texto(ds, "EnderecoCliente").trimmed() +
         QLatin1Char(' ') +
         (numero.isNull() || numero.asInteger() == 0 ? QStringLiteral("SN ") : numero.asString() + QLatin1Char(' '));
}
// The four fields are contiguous, from column 219 to 314, so a caller's next field can start at
// 315.
Campos TZuliRemDestCNAB400::Pagador(const Dataset& ds, const QString& endereco) {
  return {
      {219, 2, N, Inteiro(ds, "TipoInscrCli")},
      {221, 14, N, Nutil::SoDigitosOuZero(Texto(ds, "InscrFederalCli"))},
      {235, 40, A, Limpo(Texto(ds, "RazaoSocialCliente"))},
      {275, 40, A, Limpo(endereco)},
  };
}
Decimal TZuliRemDestCNAB400::JuroDia(const ValoresGravar& v, const Dataset& ds) {
  return PegarValorJuroDia(v._AJuro, ValorDe(ds, "ValorCR"), ValorDe(ds, "TaxaJuroConta"));
}
bool TZuliRemDestCNAB400::SemMulta(const ValoresGravar& v) {
  return v._AMulta.trimmed().isEmpty() || v._AMulta == QLatin1String("0");
}

TituloRetorno TZuliRemDestCNAB400::LerTitulo(const QString& linha, int n, const PosicoesRetorno& p) {
  // A start column of zero yields a zero amount without touching the line.
  const auto valor = [&](const Faixa& f, const char* nome) {
    return f.de ? Valor(linha, f.de, f.ate, n, QString::fromUtf8(nome)) : Decimal();
  };
  TituloRetorno t;
  t.linha = n;
  // Going through a number drops leading zeros: "00012345" becomes "12345".
  t.nossoNumero =
      QString::number(Numero(linha, p.nossoNumero.de, p.nossoNumero.ate, n, QStringLiteral("Nosso Número")));
  t.ocorrencia = Campo(linha, 109, 110);
  valor(p.valorTitulo, "Valor do Título");
  t.valorPago = valor(p.valorPago, "Valor Pago");
  t.tarifa = valor(p.tarifa, "Tarifa");
  t.desconto = valor(p.desconto, "Desconto");
  t.juros = valor(p.juros, "Juros");
  if (p.data.de) t.dataPagamento = Data(linha, p.data.de, p.data.ate, n);
  return t;
}

TituloRetorno TZuliRemDestCNAB400::TratarLinhaRetorno(const QString& linha, int n) {
  return LerTitulo(linha, n, Posicoes());
}

// The line in ContaRetorno is 1-based, and zero means the return carries no account. value() gives
// an empty string if the file has fewer lines, where at() would be out of range.
int TZuliRemDestCNAB400::PegarAgenciaRetorno(const QStringList& linhas) {
  const PosicoesConta c = ContaRetorno();
  if (!c.linha) return 0;
  return static_cast<int>(
      Numero(linhas.value(c.linha - 1), c.agencia.de, c.agencia.ate, c.linha, QStringLiteral("Agência")));
}

qint64 TZuliRemDestCNAB400::PegarContaRetorno(const QStringList& linhas) {
  const PosicoesConta c = ContaRetorno();
  if (!c.linha) return 0;
  return Numero(linhas.value(c.linha - 1), c.conta.de, c.conta.ate, c.linha, QStringLiteral("Conta"));
}

// Only ever clears the settlement flag; for a listed occurrence the title stays as it came.
// Occurrence "02", for instance, is marked as no settlement, with the reason filled in.
void TZuliRemDestCNAB400::SoLiquidacao(TituloRetorno& t) {
  static const QStringList liquidacoes{"06", "07", "08", "15", "17"};
  if (liquidacoes.contains(t.ocorrencia)) return;
  t.liquidacao = false;
  t.motivo = Vdconsts::text("ZuliSRetornoOcorrencia", t.ocorrencia);
}

// Mode "1" takes a monthly percentage: 3000 is 100 for the percent times 30 days, so 1500.00 at 2
// gives 1.00 a day. Mode "2" takes the rate as the daily amount itself, and any other mode charges
// nothing.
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
  // A null or non-numeric counter starts at 0, so the update at the end stores 1.
  qint64 numero = atual.toString().trimmed().toLongLong(&ok);
  if (!ok) numero = 0;

  // This path returns before the update, so a run without titles uses up no number.
  if (ds.isEmpty()) {
    if (ArquivoSemTitulos()) AbrirArquivo(v._ACaminhoArquivo);
    SetMensagem(QStringLiteral("Não possui registros!"));
    return;
  }
  QIODevice& arquivo = AbrirArquivo(v._ACaminhoArquivo);
  Escritor w(arquivo);
  w.Contexto(Vdconsts::text("ZuliSCnab400Cabecalho"));
  MontarHeader(w, ds, v, numero);
  for (ds.first(); !ds.eof(); ds.next()) {
    const QString nn = ds[QStringLiteral("NossoNumero")].asString().trimmed();
    // A title without its bank number is reported and skipped, while the others still go into the
    // file.
    if (nn.isEmpty() || nn == QLatin1String("0")) {
      SetMensagem(Vdconsts::text("ZuliSGerarRemessaNossoNumero", ds[QStringLiteral("NumeroDctoCR")].asString()));
      continue;
    }
    w.ContextoTitulo(ds[QStringLiteral("NumeroDctoCR")].asString().trimmed());
    MontarDetalhe(w, ds, v);
  }
  // The loop leaves the dataset at its end; the trailer gets it back on the first title.
  ds.first();
  w.Contexto(Vdconsts::text("ZuliSCnab400Trailer"));
  MontarTrailer(w, ds, v);
  // Has to come before the update: if this last write throws, the counter keeps its value and the
  // next run uses the same number.
  w.Despejar();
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

// Without an account in the layout, all accounts of the bank are returned; otherwise exactly one,
// or an error if it isn't registered. A zero bank in the layout falls back to PegarCodigoBanco.
QList<int> TZuliRemDestCNAB400::PegarCaixasConta(const QStringList& linhas) {
  const PosicoesConta c = ContaRetorno();
  const int banco = c.banco ? c.banco : PegarCodigoBanco();
  if (!c.linha) return CaixasDoBanco(banco);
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
    // Lines that are neither trailer nor detail are passed over without an error.
    if (!EhLinhaDetalhe(linha)) continue;
    l.titulos << TratarLinhaRetorno(linha, i + 1);
  }
  // A file cut short (a copy stopped midway) would settle only its first part.
  if (!trailer) throw EArquivoRetorno(int(linhas.size()), Vdconsts::text("ZuliSRetornoSemTrailer"));
  // Only a file with titles names its account: one without details settles nothing.
  if (!l.titulos.isEmpty()) l.caixasConta = PegarCaixasConta(linhas);
  return l;
}

// Each line pairs a label with its code after the equals sign; the second string, "12", is the
// code listed for Duplicata de Serviço.
zuli::remessa::Opcoes EspeciesBradesco() {
  return {QStringLiteral("Duplicata=1\nNota Promissória=2\nNota de Seguro=3\nCobrança Seriada=4\nRecibo=5\nLetras de "
                         "Câmbio=10\nNota de Débito=11\nDuplicata de Serviço=12\nOutros=99"),
          QStringLiteral("12")};
}

}  // namespace zuli::cnab400
