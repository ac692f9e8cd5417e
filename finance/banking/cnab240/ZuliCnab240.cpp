#include "ZuliCnab240.h"

#include <platform/clock.h>
#include <platform/db.h>
#include <platform/error.h>
#include <platform/messages.h>
#include <platform/text.h>

using namespace platform;

namespace zuli::cnab240 {

Registro& Registro::Fixo(const QString& texto) {
  FTexto += texto;
  return *this;
}

void Registro::NaoCabe(const char* campo, int n) const {
  throw Error(Vdconsts::text("ZuliSCnab240NaoCabe", FContexto, QString::fromUtf8(campo), QString::number(n)));
}

Registro& Registro::Num(const QString& texto, int n, const char* campo) {
  const QString t = texto.trimmed();
  if (t.size() > n) NaoCabe(campo, n);
  return Fixo(QString(n - t.size(), u'0') + t);
}

Registro& Registro::Digitos(const QString& texto, int n, const char* campo) {
  QString d;
  for (const QChar c : texto)
    if (c.isDigit()) d += c;
  return Num(d.isEmpty() ? QStringLiteral("0") : d, n, campo);
}

Registro& Registro::Txt(const QString& texto, int n) { return Fixo(texto.left(n).leftJustified(n, u' ')); }

Registro& Registro::TxtInteiro(const QString& texto, int n, const char* campo) {
  if (texto.size() > n) NaoCabe(campo, n);
  return Txt(texto, n);
}

Registro& Registro::TxtDireita(const QString& texto, int n) { return Fixo(texto.right(n).rightJustified(n, u' ')); }

Registro& Registro::Limpo(const QString& texto, int n) { return Txt(Limpar(texto), n); }

Registro& Registro::Valor(const Decimal& v, int n, const char* campo) {
  const Decimal centavos = (v * Decimal(100)).round(0, Rounding::HalfAwayFromZero);
  if (centavos.sign() < 0) NaoCabe(campo, n);
  return Num(QString::number(centavos.toInt64()), n, campo);
}

Registro& Registro::Taxa(const Decimal& v, int n, const char* campo) {
  const Decimal t = (v * Decimal(100000)).round(0, Rounding::HalfAwayFromZero);
  if (t.sign() < 0) NaoCabe(campo, n);
  return Num(QString::number(t.toInt64()), n, campo);
}

Registro& Registro::Data(const QDate& d) {
  return Fixo(d.isValid() ? d.toString(QStringLiteral("ddMMyyyy")) : QStringLiteral("00000000"));
}

QString Registro::Texto(int tamanho) const {
  if (FTexto.size() != tamanho)
    throw Error(
        Vdconsts::text("ZuliSCnab240Tamanho", FContexto, QString::number(FTexto.size()), QString::number(tamanho)));
  return FTexto;
}

QString Limpar(const QString& texto) { return Nutil::LimparAcentuacao(texto).toUpper(); }

QString Palavras(const QString& texto, int n) {
  QString r;
  for (const QString& parte : Nutil::LimparAcentuacao(texto).split(u' ', Qt::SkipEmptyParts))
    r += Nutil::LimparStrToAlphaNumeric(parte, QString(), false, QString()) + u' ';
  return r.toUpper().left(n).leftJustified(n, u' ');
}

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

QString EnderecoPagador(const QString& lograd, const QString& endereco, qint64 numero, const QString& complemento) {
  return lograd + u' ' + endereco.trimmed() + u' ' +
         (numero == 0 ? QStringLiteral("SN ") : QString::number(numero) + u' ') + complemento;
}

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

Decimal JuroDiario(const Decimal& valor, const Decimal& taxa) {
  return (valor * taxa).divide(Decimal(3000), 6, Rounding::HalfAwayFromZero);
}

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

void PagadorSegmentoQ(Registro& q, const Execucao& e, const FormaPagador& f) {
  const auto texto = [&f](const QString& t, int n) {
    return f.palavras ? Palavras(t, n) : Limpar(t).left(n).leftJustified(n, u' ');
  };
  const QString endereco = EnderecoPagador(e.Texto("LogradCliente"), e.Texto("EnderecoCliente"),
                                           e.Inteiro("NumEnderCliente"), e.Texto("ComplEnderCliente"))
                               .left(40);
  const QString cep = Vdsfuncoes_u::TirarMascaraCEP(e.Texto("CEPEnderCliente"));
  q.Num(e.Texto("TipoInscrCli"), 1, "Tipo de Inscrição do Pagador")
      .Digitos(e.Texto("InscrFederalCli"), 15, "Inscrição do Pagador")
      .Fixo(texto(e.Texto("RazaoSocialCliente"), 40))
      .Fixo(texto(endereco, f.larguraEndereco))
      .Brancos(40 - f.larguraEndereco)
      .Fixo(texto(e.Texto("BairroEnderCliente"), 15));
  if (f.cepEmDuasPartes)
    q.Num(cep.left(5), 5, "CEP do Pagador").Num(cep.mid(5, 3), 3, "Sufixo do CEP do Pagador");
  else
    q.Txt(cep, 8);
  q.Fixo(texto(e.Texto("NomeMunic"), 15));
  if (f.estadoADireita)
    q.TxtDireita(e.Texto("SiglaEstado"), 2);
  else
    q.Txt(e.Texto("SiglaEstado"), 2);
  q.Fixo(QStringLiteral("0")).Zeros(15).Brancos(40).Fixo(QStringLiteral("000")).Brancos(28);
}

Registro InicioCabecalhoArquivo(const QString& banco, const Execucao& e) {
  Registro r(QStringLiteral("Header do arquivo"));
  r.Fixo(banco + QStringLiteral("00000"))
      .Brancos(9)
      .Num(e.Texto("TipoInscr"), 1, "Tipo de Inscrição do Escritório")
      .Digitos(e.Texto("InscrFederal"), 14, "Inscrição do Escritório");
  return r;
}

Registro InicioCabecalhoLote(const QString& banco, const char* versao, const Execucao& e) {
  Registro r(QStringLiteral("Header do lote"));
  r.Fixo(banco + QStringLiteral("00011R01  ") + QLatin1String(versao) + QLatin1Char(' '))
      .Num(e.Texto("TipoInscr"), 1, "Tipo de Inscrição do Escritório");
  return r;
}

Registro InicioTrailerLote(const QString& banco, const Execucao& e) {
  Registro r(QStringLiteral("Trailer do lote"));
  r.Fixo(banco + QStringLiteral("00015")).Brancos(9).Num(e.segmentos + 2, 6, "Quantidade de registros do lote");
  return r;
}

Registro InicioTrailerArquivo(const QString& banco, const Execucao& e) {
  Registro r(QStringLiteral("Trailer do arquivo"));
  r.Fixo(banco + QStringLiteral("99999"))
      .Brancos(9)
      .Fixo(QStringLiteral("000001"))
      .Num(e.segmentos + 4, 6, "Quantidade de registros do arquivo");
  return r;
}

Registro Execucao::Segmento(const QString& lote, QChar letra, const QString& contexto) {
  Registro r(contexto);
  r.Fixo(lote).Fixo(QStringLiteral("3")).Num(sequencia, 5, "Sequencial do Registro").Fixo(QString(letra));
  r.Brancos(1).Fixo(QStringLiteral("01"));
  ++sequencia;
  ++segmentos;
  return r;
}

QString TnDestinoCnab240::ContextoTitulo(const Execucao& e) {
  return QStringLiteral("Título %1").arg(e.Texto("NumeroDctoCR").trimmed());
}

void TnDestinoCnab240::Gravar(const remessa::ValoresGravar& v) {
  FRegistros.clear();
  Dataset& ds = Dados().nClientDataSet;
  Execucao e;
  e.v = &v;
  e.ds = &ds;
  const QDateTime agora = Clock::current().now();
  e.hoje = agora.date();
  e.agora = agora.time();
  e.data = QDate::fromString(v._AData.trimmed(), QStringLiteral("dd/MM/yyyy"));
  if (!e.data.isValid()) e.data = QDate::fromString(v._AData.trimmed(), Qt::ISODate);
  if (!e.data.isValid()) throw Error(Vdconsts::text("ZuliSCnab240Data", v._AData));
  ValidarParametros(v);
  if (ds.isEmpty()) {
    SetMensagem(Vdconsts::text("ZuliSCnab240SemRegistros"));
    return;
  }

  // The counter is read and advanced by the same key, the row's cash account.
  ds.first();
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

  QStringList r;
  const QString cabecalho = CabecalhoArquivo(e);
  if (!cabecalho.isEmpty()) r << cabecalho;
  r << CabecalhoLote(e);
  for (ds.first(); !ds.eof(); ds.next()) {
    if (PularNossoNumeroZero() && e.Texto("NossoNumero") == QLatin1String("0")) {
      SetMensagem(Vdconsts::text("ZuliSGerarRemessaNossoNumero", e.Texto("NumeroDctoCR")));
      continue;
    }
    r << Segmentos(e);
    ++e.titulos;
  }
  ds.first();
  r << TrailerLote(e);
  const QString trailer = TrailerArquivo(e);
  if (!trailer.isEmpty()) r << trailer;

  QByteArray bytes;
  for (int i = 0; i < r.size(); ++i) {
    bytes += r.at(i).toLatin1();
    if (i + 1 < r.size() || FimComQuebra()) bytes += "\r\n";
  }
  QIODevice& arquivo = AbrirArquivo(v._ACaminhoArquivo);
  if (arquivo.write(bytes) != bytes.size()) throw Error(Vdconsts::text("ZuliSCnab240Gravar", v._ACaminhoArquivo));
  // In the run's transaction: the file reaches its path only as this commits.
  nDMConexao().ExecuteDirect(QStringLiteral("update CAIXACONTA set NUMEROARQREM = ? where CODIGOCAIXACONTA = ?"),
                             {e.NumeroNovo(), caixaConta});
  FRegistros = r;
}

}  // namespace zuli::cnab240
