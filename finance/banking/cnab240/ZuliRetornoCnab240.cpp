/*
 * Turns a 240-column return file into a list of titles, with the column positions and accepted
 * codes supplied by each bank's LeiauteRetorno. LerTU checks the header and trailer, then joins a
 * T segment with the U that follows it into one title. A bank's reader may then pass the result to
 * ContaDoCabecalho to find the cash accounts named in the header. Malformed structure stops the
 * read with an error carrying the line number, while titles that cannot be settled stay in the
 * list with a reason.
 */
#include "ZuliRetornoCnab240.h"

#include <platform/db.h>
#include <platform/error.h>
#include <platform/messages.h>

using namespace platform;
using zuli::retorno::Campo;
using zuli::retorno::EArquivoRetorno;
using zuli::retorno::TituloRetorno;
using zuli::retorno::Valor;

namespace zuli::cnab240 {

QDate DataRetorno(const QString& linha, int de, int numeroLinha) {
  return retorno::DataDoCampo(Campo(linha, de, de + 7), de, de + 7, numeroLinha);
}

// Leading zeros drop out: "0000001234" gives "1234", or "123" with semDigitoFinal. An all-blank
// field gives "0".
QString NumeroDoTitulo(const QString& registro, int de, int ate, int linha, const QString& nome, bool semDigitoFinal) {
  const QString campo = Campo(registro, de, ate);
  QString t = campo.trimmed();
  if (semDigitoFinal) t.chop(1);
  qint64 v = 0;
  for (const QChar c : t) {
    // The bound is tested before multiplying, so v * 10 plus a digit stays within qint64.
    if (!c.isDigit() || v > 99999999999999999LL)
      throw EArquivoRetorno(
          linha, Vdconsts::text("ZuliSRetornoCampo", nome, QString::number(de), QString::number(ate), campo));
    v = v * 10 + c.digitValue();
  }
  return QString::number(v);
}

QList<int> ContaDoCabecalho(const LeituraTU& leitura, const QList<int>& bancos, int deAgencia, int deConta) {
  // A file without titles needs no account, so it returns before any query or error.
  if (leitura.titulos.isEmpty()) return {};
  const QString& h = leitura.cabecalho;
  const qint64 agencia = retorno::Numero(h, deAgencia, deAgencia + 4, 1, QStringLiteral("Agência"));
  const qint64 conta = retorno::Numero(h, deConta, deConta + 11, 1, QStringLiteral("Conta"));
  QList<int> caixas;
  for (const int banco : bancos) {
    auto ds = nDMConexao().ExecuteQueryView(
        QStringLiteral("select CODIGOCAIXACONTA from CAIXACONTA where CODIGOBANCO = ? and NUMEROAGENCIA = ? and "
                       "NUMEROCONTA = ? order by CODIGOCAIXACONTA"),
        {banco, agencia, conta});
    for (ds->first(); !ds->eof(); ds->next()) caixas << static_cast<int>(ds->field(0).asInteger());
  }
  // Matches under all the codes are pooled; it fails when none has the account.
  if (caixas.isEmpty())
    throw Error(Vdconsts::text("ZuliSRetornoContaNaoLocalizada", QString::number(bancos.value(0, leitura.banco)),
                               QString::number(agencia), QString::number(conta)));
  return caixas;
}

LeituraTU LerTU(const QString& caminho, const LeiauteRetorno& leiaute) {
  const QStringList linhas = retorno::LerLinhas(caminho, 240);
  LeituraTU l;
  l.cabecalho = linhas.first();
  const QString banco = Campo(l.cabecalho, 1, 3);
  if (Campo(l.cabecalho, 4, 8) != QLatin1String("00000") || !leiaute.bancos.contains(banco))
    throw EArquivoRetorno(1, Vdconsts::text("ZuliSRetornoBancoInvalido"));
  l.banco = banco.toInt();
  if (leiaute.cabecalho) leiaute.cabecalho(l.cabecalho);

  // The file trailer (record type 9) closes the file: without it the file may be cut short.
  if (linhas.size() < 2 || Campo(linhas.last(), 8, 8) != QLatin1String("9"))
    throw EArquivoRetorno(int(linhas.size()), Vdconsts::text("ZuliSRetornoSemTrailer"));
  // t holds the T waiting for its U, and linhaT its line for error messages.
  int linhaT = 0;
  QString t;
  for (int i = 1; i < linhas.size(); ++i) {
    const QString& r = linhas.at(i);
    const int n = i + 1;
    // Headers and trailers are passed over, as are segments other than T and U, without losing the
    // waiting T.
    if (Campo(r, 8, 8) != QLatin1String("3")) continue;
    const QString segmento = Campo(r, 14, 14);
    if (segmento == QLatin1String("T")) {
      t = r;
      linhaT = n;
      continue;
    }
    if (segmento != QLatin1String("U")) continue;
    if (t.isEmpty()) throw EArquivoRetorno(n, Vdconsts::text("ZuliSCnab240USemT"));

    TituloRetorno titulo;
    titulo.linha = n;
    titulo.nossoNumero = leiaute.nossoNumero(t, linhaT);
    titulo.ocorrencia = Campo(r, 16, 17);
    titulo.valorPago = Valor(r, 78, 92, n, QStringLiteral("Valor Pago"));
    titulo.desconto = Valor(r, 33, 47, n, QStringLiteral("Desconto"));
    if (leiaute.jurosU) titulo.juros = Valor(r, 18, 32, n, QStringLiteral("Juros/Multa/Encargos"));
    if (leiaute.outrosU) titulo.juros += Valor(r, 108, 122, n, QStringLiteral("Outros Créditos"));
    if (leiaute.tarifaDe > 0)
      titulo.tarifa = Valor(t, leiaute.tarifaDe, leiaute.tarifaDe + 14, linhaT, QStringLiteral("Tarifa"));
    titulo.dataPagamento = DataRetorno(r, leiaute.dataDe, n);
    // The occurrence is tested first, so its reason wins over a zero amount.
    if (!leiaute.liquidacoes.contains(titulo.ocorrencia)) {
      titulo.liquidacao = false;
      titulo.motivo = Vdconsts::text("ZuliSRetornoOcorrencia", titulo.ocorrencia);
    } else if (titulo.valorPago.isZero()) {
      titulo.liquidacao = false;
      titulo.motivo = Vdconsts::text("ZuliSRetornoSemValor", titulo.nossoNumero);
    }
    // Both lists grow together; callers rely on equal indexes.
    l.pares << LeituraTU::Par{t, r, linhaT, n};
    l.titulos << titulo;
    // Emptying t makes a second U without a new T an error.
    t.clear();
  }
  return l;
}

}  // namespace zuli::cnab240
