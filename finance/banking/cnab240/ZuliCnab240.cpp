/*
 * Writes a CNAB 240 remittance from the titles in the dataset. Gravar drives the run: it checks
 * the options, reads the cash account's file counter, asks the layout for headers, one set of
 * records per title and trailers, then writes the bytes and advances the counter. The Execucao it
 * fills carries the date, batch, running sequence, count and sum to each step, so trailers must be
 * built after the titles. Records are lists of fields by position, changed with Trocar and checked
 * when Texto renders them.
 */
#include "ZuliCnab240.h"

#include <platform/clock.h>
#include <platform/db.h>
#include <platform/error.h>
#include <platform/messages.h>
#include <platform/text.h>

using namespace platform;

namespace zuli::cnab240 {

// The checks go from the most telling to the least: a value that does not fit is reported by its
// field, and only the first such field, before a wrong total length or a fault in the layout's
// rows. No text is returned unless all three pass.
QString Registro::Texto(int tamanho) const {
  platform::registro::Problemas p;
  const QString texto = platform::registro::MontarRegistro(FCampos, tamanho, p);
  if (!p.naoCabem.isEmpty()) {
    throw Error(platform::registro::NaoCabe(p.linhasQueNaoCabem.first(), FContexto));
  }
  if (texto.size() != tamanho)
    throw Error(
        Vdconsts::text("ZuliSCnab240Tamanho", FContexto, QString::number(texto.size()), QString::number(tamanho)));
  if (!p.leiaute.isEmpty()) throw Error(FContexto + QStringLiteral(": ") + p.leiaute);
  return texto;
}

// Replaces rows of the record and returns the record itself, so calls can be chained. Rows that
// cannot be placed throw with the record's context.
Registro& Registro::Trocar(const Campos& linhas) {
  QString problema;
  FCampos = platform::registro::Substituir(FCampos, linhas, problema);
  if (!problema.isEmpty()) throw Error(FContexto + QStringLiteral(": ") + problema);
  return *this;
}

Decimal Taxa(const Decimal& v) { return v * Decimal(1000); }

QString Limpar(const QString& texto) { return Nutil::LimparAcentuacao(texto).toUpper(); }

// Each word is cleaned by itself so that the spaces between words survive, and runs of spaces
// shrink to one. The result is exactly n characters: "Rua  Sao  Jose" with n = 10 gives "RUA SAO
// JO".
QString Palavras(const QString& texto, int n) {
  QString r;
  for (const QString& parte : Nutil::LimparAcentuacao(texto).split(u' ', Qt::SkipEmptyParts))
    r += Nutil::LimparStrToAlphaNumeric(parte, QString(), false, QString()) + u' ';
  return r.toUpper().left(n).leftJustified(n, u' ');
}

// Fits an 11-digit CPF into 15 positions by putting four zeros between its nine digits and its two
// check digits: 12345678909 becomes 123456789000009. Other numbers come back as their bare digits,
// unpadded.
QString InscricaoComCpf(const QString& tipo, const QString& numero) {
  QString d;
  for (const QChar c : numero)
    if (c.isDigit()) d += c;
  if (tipo.trimmed() == QLatin1String("1") && d.size() <= 11) {
    d = d.rightJustified(11, u'0');
    return d.left(9) + QStringLiteral("0000") + d.mid(9, 2);
  }
  return d;
}

// A number of 0 is written as "SN". Without a complement the text ends in a space, which callers
// cut or pad anyway.
QString EnderecoPagador(const QString& lograd, const QString& endereco, qint64 numero, const QString& complemento) {
  return lograd + u' ' + endereco.trimmed() + u' ' +
         (numero == 0 ? QStringLiteral("SN ") : QString::number(numero) + u' ') + complemento;
}

// For options the run cannot do without: blank or non-numeric text throws with the option's name,
// where InteiroOu would fall back to a default.
int InteiroParametro(const QString& valor, const char* nome) {
  bool ok = false;
  const int v = valor.trimmed().toInt(&ok);
  if (!ok) throw Error(Vdconsts::text("ZuliSCnab240ParametroInteiro", QString::fromUtf8(nome), valor));
  return v;
}

int InteiroOu(const QString& valor, int padrao) {
  bool ok = false;
  const int v = valor.trimmed().toInt(&ok);
  return ok ? v : padrao;
}

// Takes the rate as a percentage per 30 days, hence 100 × 30 = 3000: 1,000.00 at 3 gives 1.00 a
// day. Six decimals are kept so that rounding to cents is left to the field.
Decimal JuroDiario(const Decimal& valor, const Decimal& taxa) {
  return (valor * taxa).divide(Decimal(3000), 6, Rounding::HalfAwayFromZero);
}

// Reads the dataset's current row, so all the getters below follow the cursor that Gravar moves.
// The numeric and date getters turn null into 0 or an invalid date, and callers cannot tell a null
// number from a zero.
const Field& Execucao::Campo(const char* nome) const { return ds->field(QLatin1String(nome)); }
QString Execucao::Texto(const char* nome) const { return Campo(nome).asString(); }
qint64 Execucao::Inteiro(const char* nome) const {
  const Field& f = Campo(nome);
  return f.isNull() ? 0 : f.asInteger();
}
Decimal Execucao::ValorDe(const char* nome) const {
  const Field& f = Campo(nome);
  return f.isNull() ? Decimal() : f.asDecimal();
}
QDate Execucao::DataDe(const char* nome) const {
  const Field& f = Campo(nome);
  return f.isNull() ? QDate() : f.asDate();
}

Campos PagadorSegmentoQ(const Execucao& e, const FormaPagador& f) {
  const auto texto = [&f](const QString& t, int n) {
    return f.palavras ? Palavras(t, n) : Limpar(t).left(n).leftJustified(n, u' ');
  };
  // Cut to 40 before cleaning, so characters removed later are made up with blanks, not with more
  // of the address.
  const QString endereco = EnderecoPagador(e.Texto("LogradCliente"), e.Texto("EnderecoCliente"),
                                           e.Inteiro("NumEnderCliente"), e.Texto("ComplEnderCliente"))
                               .left(40);
  const QString cep = Vdsfuncoes_u::TirarMascaraCEP(e.Texto("CEPEnderCliente"));
  Campos q{
      {18, 1, N, e.Texto("TipoInscrCli"), "Tipo de Inscrição do Pagador"},
      {19, 15, N, Nutil::SoDigitosOuZero(e.Texto("InscrFederalCli")), "Inscrição do Pagador"},
      {34, 40, A, texto(e.Texto("RazaoSocialCliente"), 40)},
      {74, 40, A, texto(endereco, f.larguraEndereco)},  // the rest of the 40 blank
      {114, 15, A, texto(e.Texto("BairroEnderCliente"), 15)},
  };
  // Split, "88010000" goes out as 88010 and 000; otherwise it is one text field of eight.
  if (f.cepEmDuasPartes)
    q += Campos{{129, 5, N, cep.left(5), "CEP do Pagador"}, {134, 3, N, cep.mid(5, 3), "Sufixo do CEP do Pagador"}};
  else
    q += Campos{{129, 8, A, cep}};
  q += Campos{
      {137, 15, A, texto(e.Texto("NomeMunic"), 15)},
      {152, 2, f.estadoADireita ? AD : A, e.Texto("SiglaEstado")},
      {154, 1, A, "0"},
      {155, 15, N, 0},
      {170, 40, A, ""},
      {210, 3, A, "000"},
      {213, 28, A, ""},
  };
  return q;
}

// Type 1 gives the amount per day for this title's value, type 3 or an unreadable type gives zero,
// and other types give the account's rate as it is.
Decimal JuroMora(const Execucao& e) {
  const int juro = InteiroOu(e.v->_AJuro, 3);
  const Decimal taxa = e.ValorDe("TaxaJuroConta");
  return juro == 1 ? JuroDiario(e.ValorDe("ValorCR"), taxa) : juro == 3 ? Decimal() : taxa;
}

// Uses the count and sum gathered by Gravar's loop, so it is right only in a trailer.
Campos CobrancaSimples(const Execucao& e) {
  return {
      {24, 6, N, e.titulos, "Quantidade de títulos"},
      {30, 17, V, e.soma, "Soma dos valores"},
  };
}

// A blank or unreadable type counts as 0, no fine. Type 1 divides the rate by 100, so 200 becomes
// 2; other types keep it.
Decimal Multa(const Execucao& e) {
  const int multa = InteiroOu(e.v->_AMulta, 0);
  const Decimal taxa = e.ValorDe("TaxaMultaConta");
  return multa == 0 ? Decimal() : multa == 1 ? taxa.divide(Decimal(100), 6, Rounding::HalfAwayFromZero) : taxa;
}

// Opens a detail record and uses up one sequence number. Records are numbered in the order of
// these calls, so call it once per record written and in file order; a record begun and dropped
// would leave a gap and still be counted in segmentos.
Registro Execucao::Segmento(const QString& lote, QChar letra, const QString& contexto) {
  Registro r(contexto, {
                           {1, 7, X, lote},
                           {8, 1, A, "3"},
                           {9, 5, N, sequencia, "Sequencial do Registro"},
                           {14, 1, A, QString(letra)},
                           {15, 1, A, ""},
                           {16, 2, A, "01"},
                       });
  ++sequencia;
  ++segmentos;
  return r;
}

QString TnDestinoRegistros::Banco(const Execucao& e) const {
  return QString::number(e.Inteiro("CodigoBanco")).rightJustified(3, u'0');
}

QString TnDestinoCnab240::TrailerLote(Execucao& e) { return TrailerLotePadrao(e).Texto(); }

QString TnDestinoCnab240::TrailerArquivo(Execucao& e) { return TrailerArquivoPadrao(e, ContasNoTrailer()).Texto(); }

QStringList TnDestinoCnab240::Cabecalhos(Execucao& e) {
  // Set before the headers are built, so that they and the later records can read the batch from
  // the run.
  e.lote = Lote(e);
  QStringList r;
  const QString cabecalho = CabecalhoArquivo(e);
  if (!cabecalho.isEmpty()) r << cabecalho;
  r << CabecalhoLote(e);
  return r;
}

QStringList TnDestinoCnab240::Trailers(Execucao& e) {
  QStringList r{TrailerLote(e)};
  // An empty text means the layout has no such record, and no blank line is written for it.
  const QString trailer = TrailerArquivo(e);
  if (!trailer.isEmpty()) r << trailer;
  return r;
}

QString TnDestinoRegistros::ContextoTitulo(const Execucao& e) {
  return QStringLiteral("Título %1").arg(e.Texto("NumeroDctoCR").trimmed());
}

void TnDestinoRegistros::Gravar(const remessa::ValoresGravar& v) {
  FRegistros.clear();
  Dataset& ds = Dados().nClientDataSet;
  Execucao e;
  e.v = &v;
  e.ds = &ds;
  const QDateTime agora = Clock::current().now();
  e.hoje = agora.date();
  e.agora = agora.time();
  e.data = QDate::fromString(v._AData.trimmed(), QStringLiteral("dd/MM/yyyy"));
  // The date is accepted as 05/12/2026 or as 2026-12-05; anything else stops the run before a file
  // is opened.
  if (!e.data.isValid()) e.data = QDate::fromString(v._AData.trimmed(), Qt::ISODate);
  if (!e.data.isValid()) throw Error(Vdconsts::text("ZuliSCnab240Data", v._AData));
  ValidarParametros(v);
  // With no titles only a message is left: no file is opened and the counter stays as it was.
  if (ds.isEmpty()) {
    SetMensagem(Vdconsts::text("ZuliSCnab240SemRegistros"));
    return;
  }

  // The counter is read and advanced by the same key, the row's cash account.
  ds.first();
  // The first row's account stands for the whole run; later rows are not compared with it.
  const qint64 caixaConta = e.Inteiro("CodigoCaixaConta");
  const QVariantList conta = nDMSQLDataSet()
                                 .PegarValorCampo(QStringLiteral("CAIXACONTA"),
                                                  QStringLiteral("NUMEROARQREM, NUMEROCONVENIO, NUMEROCONVENIOREMESSA"),
                                                  QStringLiteral("CODIGOCAIXACONTA = ?"), {caixaConta})
                                 .toList();
  if (conta.isEmpty()) throw Error(Vdconsts::text("ZuliSCnab240ContaCaixa", QString::number(caixaConta)));
  e.numeroNulo = conta.value(0).isNull();
  e.numeroLido = e.numeroNulo ? NumeroQuandoNulo() : Nutil::LimparStrToInteger(conta.value(0).toString(), 0);
  e.convenio = conta.value(1);
  e.convenioRemessa = conta.value(2);
  ValidarConta(e);
  e.banco = Banco(e);

  // The headers take their fields from the first row, where the cursor still stands.
  QStringList r = Cabecalhos(e);
  for (ds.first(); !ds.eof(); ds.next()) {
    e.titulo = ContextoTitulo(e);
    if (PularNossoNumeroZero() && e.Texto("NossoNumero") == QLatin1String("0")) {
      SetMensagem(Vdconsts::text("ZuliSGerarRemessaNossoNumero", e.Texto("NumeroDctoCR")));
      // A skipped title leaves a message and stays out of the records, the count and the sum, so
      // the trailers agree with what is written.
      continue;
    }
    r << DoTitulo(e);
    ++e.titulos;
    e.soma += e.ValorDe("ValorCR");
  }
  // The loop ends past the last row; the trailers read fields again, so the cursor must be back on
  // a row.
  ds.first();
  r << Trailers(e);

  QByteArray bytes;
  for (int i = 0; i < r.size(); ++i) {
    // Latin-1 gives one byte per character, so positions in the text are positions in the file.
    bytes += r.at(i).toLatin1();
    if (i + 1 < r.size() || FimComQuebra()) bytes += "\r\n";
  }
  // Opened only once every record has been built, so a title that is refused throws before the
  // file is touched. A short write also throws, before the counter moves.
  QIODevice& arquivo = AbrirArquivo(v._ACaminhoArquivo);
  if (arquivo.write(bytes) != bytes.size()) throw Error(Vdconsts::text("ZuliSCnab240Gravar", v._ACaminhoArquivo));
  // In the run's transaction: the file reaches its path only as this commits.
  nDMConexao().ExecuteDirect(QStringLiteral("update CAIXACONTA set NUMEROARQREM = ? where CODIGOCAIXACONTA = ?"),
                             {e.NumeroNovo(), caixaConta});
  // Kept only after the write and the update succeed; a run that throws leaves the list empty, as
  // cleared at the start.
  FRegistros = r;
}

QString EspeciesAcentuadas() {
  return QStringLiteral(
      "CH - Cheque=1\nDM - Duplicata Mercantil=2\nDMI - Duplicata Mercantil p/ Indicação=3\nDS - Duplicata de "
      "Serviço=4\nDSI - Duplicata de Serviço p/ Indicação=5\nDR - Duplicata Rural=6\nLC - Letra de Câmbio=7\nNCC - "
      "Nota de Crédito Comercial=8\nNCE - Nota de Crédito a Exportação=9\nNCI - Nota de Crédito Industrial=10\nNCR - "
      "Nota de Crédito Rural=11\nNP - Nota Promissória=12\nNPR - Nota Promissória Rural=13\nTM - Triplicata "
      "Mercantil=14\nTS - Triplicata de Serviço=15\nNS - Nota de Seguro=16\nRC - Recibo=17\nND - Nota de Débito=19\n"
      "AP - Apólice de Seguro=20");
}

// Derives its list from EspeciesAcentuadas, padding each code to two digits: "CH - Cheque=1"
// becomes "CH - Cheque=01". Code 18 is inserted just before 19, so it depends on 19 being in that
// list, and each line there must end in "=" and its number.
QString EspeciesDoisDigitos() {
  QString c;
  for (const QString& linha : EspeciesAcentuadas().split(QLatin1Char('\n'))) {
    const int igual = linha.lastIndexOf(QLatin1Char('='));
    const int codigo = linha.mid(igual + 1).toInt();
    if (codigo == 19) c += QStringLiteral("FAT - Fatura=18\n");
    c += linha.left(igual + 1) + QStringLiteral("%1").arg(codigo, 2, 10, QLatin1Char('0')) + QLatin1Char('\n');
  }
  c += QStringLiteral(
      "ME - Mensalidade Escolar=21\nPC - Parcela de Consórcio=22\nNF - Nota Fiscal=23\nDD - Documento de Dívida=24\n"
      "CPR - Cédula de Produto Rural =25\nWA - Warrant=26\nDAE - Dívida Ativa de Estado=27\nDAM - Dívida Ativa de "
      "Município=28\nDAU - Dívida Ativa da União=29\nEC - Encargos Condominais=30\nOU - Outros=99");
  return c;
}

remessa::Opcoes EspeciesSicoob() {
  return {QStringLiteral(
              "DM – Duplicata Mercantil=02\nDS – Duplicata de Serviço=04\nDSI - Duplicata de serviço p/ Indicação=05\n"
              "LC – Letra de Câmbio=07\nNP – Nota Promissória=12\nRC – Recibo=17\nND – Nota de Débito=19\nNS – Nota "
              "de Serviço=20\nOutros=99"),
          QStringLiteral("02")};
}

}  // namespace zuli::cnab240
