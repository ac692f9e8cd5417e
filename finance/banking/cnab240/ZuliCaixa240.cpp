/*
 * Builds the CNAB 240 records that both Caixa forms start from. Each builder takes the standard
 * record and swaps in Caixa's rows by start position with Trocar, and the form then swaps its own
 * rows over the result, so later rows win. Field values come from the dataset's current row and
 * the run's options, both reached through Execucao. A value too wide for its field is refused when
 * the record is turned into text, not while it is being built here.
 */
#include "ZuliCaixa240.h"

#include <platform/finance/nosso_numero.h>
#include <platform/text.h>

using namespace platform;
using zuli::remessa::ValoresGravar;

namespace zuli::cnab240::caixa {

QString Cedente(const Execucao& e) { return e.Texto("CodigoCedente").trimmed(); }

QString Agencia4(const Execucao& e) { return Nutil::ZerosEsquerda(QString::number(e.Inteiro("NumeroAgencia")), 4); }

// Drops the first three digits and keeps the next eight, so a check digit after them is left out:
// "870.00000123.4" gives "00000123", and with n = 12 "000000000123". An empty code gives n zeros.
// n only pads; below 8 it would not shorten the result.
QString Codigo(const Execucao& e, int n) {
  QString d = Nutil::SoDigitos(Cedente(e));
  if (d.isEmpty()) d = QStringLiteral("0");
  return d.mid(3, 8).rightJustified(n, u'0');
}

QString Dv1(const Execucao& e) { return zuli::banco::M11NossoNumeroCEF(Codigo(e, 8)); }
QString Dv2(const Execucao& e) { return zuli::banco::M11NossoNumeroCEF(Agencia4(e) + Codigo(e, 8)); }
QString Dv3(const Execucao& e) { return zuli::banco::M11NossoNumeroCEF(Agencia4(e) + Codigo(e, 12)); }

QString Convenio(const Execucao& e) { return Agencia4(e) + Nutil::ZerosEsquerda(Nutil::SoDigitos(Cedente(e)), 12); }

bool Sete(const Execucao& e) { return zuli::banco::EhCodigoBeneficiario7DigitosCEF(Cedente(e)); }

bool Registrada(const ValoresGravar& v) { return InteiroOu(v._ATipoCobranca, 0) == 1; }

Campos CedenteCom(int de, const QString& cedente, int n) {
  // The whole code goes into a named numeric row, so the error can say which field did not fit
  // instead of the code being cut silently.
  if (cedente.size() > n) return {{de, n, N, cedente, "Código do Cedente"}};  // refuses
  return {{de, n, A, cedente.leftJustified(n, u'0')}};
}

// The agency's digit, "0" when none.
static Campo DigitoAgencia(int de, const Execucao& e) {
  const QString digito = e.Texto("DigitoAgencia");
  return {de, 1, N, digito.trimmed().isEmpty() ? QStringLiteral("0") : digito, "Dígito da Agência"};
}

Registro CabecalhoArquivo(const Execucao& e, const char* versao, const QString& reservado) {
  return CabecalhoArquivoPadrao(e, versao).Trocar({DigitoAgencia(58, e), {192, 20, A, reservado}});
}

Registro CabecalhoLote(const Execucao& e, const char* versao) {
  const QString msg = e.v->_AMensagem;
  // The message is cut before it is cleaned: 50 characters give 40 in the first field and 10 in
  // the second. Anything past the second field's 40 is left to the row's own handling.
  return CabecalhoLotePadrao(e, versao).Trocar({
      {12, 2, A, "00"},
      {104, 40, A, Limpar(msg.left(40))},
      {144, 40, A, Limpar(msg.size() > 40 ? msg.mid(40) : QString())},
      {192, 8, D8, e.data},
  });
}

// An interest type that is not a number counts as 3, no interest. Type 1 due on 10 December counts
// from the 11th, type 2 from the 10th. Unlike JuroMora, the account's rate is written as stored
// for both types.
Registro SegmentoP(Execucao& e) {
  const ValoresGravar& v = *e.v;
  const QDate vencimento = e.DataDe("DataVctoCR");
  const int carteira = InteiroOu(v._ACarteira, 0);
  const int juro = InteiroOu(v._AJuro, 3);
  const bool comJuro = juro == 1 || juro == 2;
  // The write-off days are written only with code "1"; with another code the field is 0, even if
  // the run gave days.
  const bool baixa = v._ABxaDevolucao.trimmed() == QLatin1String("1");
  Registro p = SegmentoPPadrao(e);
  p.Trocar({
      DigitoAgencia(23, e),
      {58, 1, A, carteira == 11 || carteira == 12 || carteira == 14 ? "1" : "3"},
      {59, 1, A, Registrada(v) ? "1" : "2"},
      {60, 1, A, "2"},
      {63, 11, A, e.Texto("NumeroDctoCR")},
      {74, 4, A, ""},
      {101, 6, A, "000000"},
      // "1" from the day after the due date; no interest: zeros.
      {119, 8, D8,
       !comJuro                            ? QDate()
       : juro == 1 && vencimento.isValid() ? vencimento.addDays(1)
                                           : vencimento},
      {127, 15, V, comJuro ? e.ValorDe("TaxaJuroConta") : Decimal(), "Juros de Mora"},
      {222, 2, N, v._AProtesto.trimmed() == QLatin1String("1") ? v._AProtestoDias : QStringLiteral("0"),
       "Dias para Protesto"},
      {224, 1, A, v._ABxaDevolucao},
      {225, 3, N, baixa ? InteiroOu(v._ABxaDevolucaoDias, 0) : 0, "Dias para Baixa/Devolução"},
  });
  return p;
}

Registro SegmentoQ(Execucao& e, const char* tipo) {
  Registro q = SegmentoQPadrao(e);
  q.Trocar({
      {129, 8, N, Vdsfuncoes_u::TirarMascaraCEP(e.Texto("CEPEnderCliente")), "CEP do Pagador"},
      {152, 2, A, e.Texto("SiglaEstado")},
      {154, 1, A, tipo},
      {170, 71, A, ""},
  });
  return q;
}

// Type "0" writes no fine, "1" writes the stored rate divided by 100 (200 becomes 2), and other
// types write the rate unchanged. The caller chooses the date; an invalid one stands for no date.
Registro SegmentoR(Execucao& e, const QDate& data) {
  const QString tipo = e.v->_AMulta.trimmed();
  const Decimal taxa = e.ValorDe("TaxaMultaConta");
  Registro r = SegmentoRPadrao(e);
  r.Trocar({
      {67, 8, D8, data},
      {75, 15, V,
       tipo == QLatin1String("0")   ? Decimal()
       : tipo == QLatin1String("1") ? taxa.divide(Decimal(100), 6, Rounding::HalfAwayFromZero)
                                    : taxa,
       "Multa"},
      {90, 151, A, ""},
  });
  return r;
}

}  // namespace zuli::cnab240::caixa
