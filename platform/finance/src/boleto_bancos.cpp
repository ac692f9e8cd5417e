/*
 * Composes a bank's collection slip: the title number, the 44-digit barcode and the 47-digit typed
 * line derived from it. ComporBoleto picks the rule by bank code, and the rule builds the number
 * and the 25-digit free field, then hands the field to Montar. MontarCodigoBarra adds bank, due
 * factor, value and general digit, and refuses a free field of another size, so the widths in each
 * rule must add up to 25. Doubtful account settings go through the aviso callback and composition
 * continues; data that cannot form a slip raises an error.
 */
#include <platform/error.h>
#include <platform/finance/boleto_bancos.h>
#include <platform/finance/nosso_numero.h>
#include <platform/messages.h>
#include <platform/text.h>

using platform::Decimal;
using platform::Error;
using platform::TnTipoMensagem;
using platform::Vdconsts::text;

namespace zuli::boleto {

namespace {

// The keys are the ones text() is called with below. Each %s takes the next argument, so a
// reworded message must keep their order: document, charge type, bank and accepted types for
// ZuliSBoletoTipoCobranca.
const platform::Vdconsts::RegistroMensagens mensagens{
    {"ZuliSBoletoSemRegra",
     "Documento %s: o banco %s da conta caixa não tem regra de boleto; nenhum boleto foi gerado."},
    {"ZuliSBoletoTipoCobranca",
     "Documento %s: o Tipo Cobrança %s não é aceito pelo banco %s (aceitos: %s); nenhum boleto foi gerado."},
    {"ZuliSBoletoValor",
     "Documento %s: o valor %s não cabe no código de barras do boleto (de 0,00 a 99.999.999,99); "
     "nenhum boleto foi gerado."},
    {"ZuliSBoletoCampoLivre",
     "Documento %s: o campo livre do código de barras do banco %s deve ter 25 dígitos (\"%s\"); confira os dados "
     "bancários da conta caixa. Nenhum boleto foi gerado."},
    {"ZuliSBoletoGraficoCaixaConta", "Dados bancários incompletos na conta para emissão do boleto "},
    {"ZuliSBoletoGraficoCarteiraCEF", "A carteira da Caixa Econômica Federal deve ser 11, 12 ou 14."},
    {"ZuliSBoletoGraficoConvenio", "Número do convênio não informado na conta."},
    {"ZuliSBoletoGraficoConvenioBB", "O convênio do Banco do Brasil deve ter de 6 a 7 dígitos."},
};

using platform::Nutil::SoDigitos;

QString Fill(const QString& t, int n) { return platform::Nutil::PreencherEsquerda(t.trimmed(), n, u'0'); }
QString Num(qint64 v, int n) { return Fill(QString::number(v), n); }
// Positions count from 1, as in the banks' layouts: Copy("123456-7", 8, 1) gives "7". Text that is
// too short gives fewer characters, without padding.
QString Copy(const QString& t, int de, int n = -1) { return t.mid(de - 1, n); }
QString Ano2(const QDate& d) { return Num(d.year(), 2); }
QString Banco3(const DadosBoleto& d) { return Num(d.banco, 3); }
QString Agencia(const DadosBoleto& d) { return Fill(d.agencia, 4); }
QString Carteira(const DadosBoleto& d) { return Num(d.carteira, 2); }
QString Carteira3(const DadosBoleto& d) { return Num(d.carteira, 3); }
QString Sequencia(const DadosBoleto& d) { return QString::number(d.sequencia); }

// A rule passes only what its bank's number depends on: Unicred gives the issue date, Hsbc the due
// date, Uniprime the wallet; the rest keep the defaults.
QString GNN(const DadosBoleto& d, const QString& base, const QString& numero, bool sep = false, int carteira = 0,
            const QDate& data = {}, int correspondente = 0) {
  return banco::GerarNossoNumero(Banco3(d), base, numero, sep, carteira, data, correspondente);
}

// Modulo 11 over weights 2 to `ate` from the right; remainders 0 and 1 give 0.
int Dv11(const QString& digitos, int ate) {
  const int r = banco::SomaPesos(digitos, 2, ate) % 11;
  // Remainders 0 and 1 would give 11 and 10, which do not fit one digit. A sum of 25 leaves 3 and
  // gives 8.
  return r <= 1 ? 0 : 11 - r;
}

// The ASBACE pair of check digits (Banrisul's "NC", BESC's key): modulo 10,
// then modulo 11 over weights 2 to 7; a remainder of 1 raises the first digit
// and the second is computed again.
QString DuploDigito(const QString& digitos) {
  // The loop repeats at most once. The first digit has weight 2, so raising it turns remainder 1
  // into 3 and the second digit into 8; when 9 wraps to 0 the sum drops by 18, the remainder is 5
  // and the digit 6.
  int d1 = banco::Modulo10(digitos);
  for (;;) {
    const int r = banco::SomaPesos(digitos + QString::number(d1), 2, 7) % 11;
    if (r == 1) {
      d1 = (d1 + 1) % 10;
      continue;
    }
    return QString::number(d1) + QString::number(r == 0 ? 0 : 11 - r);
  }
}

// The common assembly with the standard general digit.
void Montar(const DadosBoleto& d, Boleto& b, const QString& campoLivre,
            const std::function<QString(const QString&)>& digito = nullptr) {
  // The typed line is cut from the finished barcode, so the two cannot disagree. An empty `digito`
  // leaves the general digit to M11CodigoBarra.
  b.codigoBarra = MontarCodigoBarra(Banco3(d), FatorVencimento(d.vencimento), CampoValor(d.valor, d.documento),
                                    campoLivre, d.documento, digito);
  b.linhaDigitavel = LinhaDigitavel(b.codigoBarra);
}

[[noreturn]] void TipoCobrancaInvalido(const DadosBoleto& d, const QString& aceitos) {
  throw Error(text("ZuliSBoletoTipoCobranca", d.documento, QString::number(d.tipoCobranca), Banco3(d), aceitos));
}

void BancoDoBrasil(const DadosBoleto& d, Boleto& b, const AvisoConfiguracao& aviso) {
  const qint64 convenio = platform::Nutil::LimparStrToInteger(d.convenio, 0);
  // The limits accept six or seven significant digits. Outside them only a notice is given, and
  // the layout is still chosen below by the length of the text.
  if (convenio < 100000 || convenio > 9999999)
    aviso(TnTipoMensagem::ntMsgIncosistencia, text("ZuliSBoletoGraficoConvenioBB"));
  const QString conv = d.convenio.trimmed();
  b.nossoNumero = GNN(d, conv, Sequencia(d));
  // A long agreement is already part of the title number, which must have 17 digits here: 6 + 17 +
  // 2 = 25. The other layout is 11 + 4 + 8 + 2, and its cedente is not padded, so fewer than eight
  // characters make the assembly refuse the slip.
  if (conv.size() >= 7) {
    Montar(d, b, QStringLiteral("000000") + b.nossoNumero + Carteira(d));
  } else {
    // Agreement and sequence fill eleven places; the title's check digit stays out.
    Montar(d, b, Copy(b.nossoNumero, 1, 11) + Agencia(d) + Copy(d.cedente.trimmed(), 1, 8) + Carteira(d));
  }
}

void Nordeste(const DadosBoleto& d, Boleto& b, const AvisoConfiguracao&) {
  const QString numero = GNN(d, QString(), Sequencia(d));
  const QString corpo = numero.left(numero.size() - 1), dv = numero.right(1);
  // The number must come back with eight digits, the last its check digit: 4 + 7 + 1 + 8 + 2 + 3 =
  // 25. The hyphen is added only to the printed number.
  Montar(d, b, Agencia(d) + Fill(d.conta, 7) + Fill(d.digitoConta, 1) + corpo + dv + Carteira(d) + "000");
  b.nossoNumero = corpo + QLatin1Char('-') + dv;
}

void Santander(const DadosBoleto& d, Boleto& b, const AvisoConfiguracao&) {
  QString seq = Sequencia(d);
  if (d.banco == 8 && seq.size() > 8) seq = Fill(seq, 4);
  b.nossoNumero = GNN(d, QStringLiteral("0"), seq);
  Montar(d, b, QStringLiteral("9") + Fill(Copy(d.cedente.trimmed(), 1, 7), 7) + b.nossoNumero + "0" + Carteira3(d));
  // These wallets print a name; any other keeps the number ComporBoleto set before calling the
  // rule.
  switch (d.carteira) {
    case 101:
      b.carteira = QStringLiteral("Cobrança Simples ECR");
      break;
    case 102:
      b.carteira = QStringLiteral("Cobrança Simples CSR");
      break;
    case 201:
      b.carteira = QStringLiteral("Rápida com Registro");
      break;
    default:
      break;
  }
}

// BESC's direct-collection digits: modulo 11, weights 2 to 9; 10 and 11 give 0.
QString M11BescTRX336(const QString& digitos) { return QString::number(Dv11(digitos, 9)); }
// The direct-collection key's last digit: modulo 11, weights 2 to 7.
QString M11BescChave25TRX336(const QString& digitos) { return QString::number(Dv11(digitos, 7)); }

void Besc(const DadosBoleto& d, Boleto& b, const AvisoConfiguracao& aviso) {
  if (d.tipoCobranca == 1) {
    b.nossoNumero = GNN(d, QStringLiteral("1"), Sequencia(d));
    // The ASBACE key: title number, agency and account, kind, bank, two digits.
    Montar(d, b, GerarChaveASBACE(b.nossoNumero, d.conta + d.digitoConta, d.agencia));
    b.convenioBescTRX.clear();
  } else if (d.tipoCobranca == 336) {
    if (d.convenio.trimmed().isEmpty()) aviso(TnTipoMensagem::ntMsgIncosistencia, text("ZuliSBoletoGraficoConvenio"));
    const QString n = Num(d.sequencia, 13);
    // The 13-digit sequence is split around the wallet: 5 + 3 + 2 + 10 + 3 = 23 digits, completed
    // by a modulo 10 digit and a modulo 11 digit that also covers the first.
    const QString c = Fill(d.convenio, 5) + Copy(n, 1, 3) + Carteira(d) + Copy(n, 4, 10) + Banco3(d);
    const QString d1 = QString::number(banco::Modulo10(c));
    Montar(d, b, c + d1 + M11BescChave25TRX336(c + d1));
    // The second check digit covers the first and the fixed 3 between them. Sequence 42 sums 16,
    // giving 6; with "63" appended the sum is 52, giving 3, so the number prints as
    // 00000.0000.0042-633.
    const QString e = M11BescTRX336(n);
    b.nossoNumero =
        Copy(n, 1, 5) + "." + Copy(n, 6, 4) + "." + Copy(n, 10, 4) + "-" + e + "3" + M11BescTRX336(n + e + "3");
    // The agreement gets two chained digits too, with no fixed 3: 123 becomes 00123, sum 16 gives
    // 6, then sum 34 gives 0, printed as 00123-60.
    const QString a = Fill(d.convenio, 5), g = M11BescTRX336(a);
    b.convenioBescTRX = a + "-" + g + M11BescTRX336(a + g);
  } else {
    TipoCobrancaInvalido(d, QStringLiteral("1, 336"));
  }
}

void Banrisul(const DadosBoleto& d, Boleto& b, const AvisoConfiguracao&) {
  b.nossoNumero = GNN(d, QString(), Sequencia(d));
  // Only the first eight digits of the title number enter the key: 2 + 4 + 7 + 8 + 2 = 23, and the
  // digit pair completes 25.
  const QString c = QStringLiteral("21") + Agencia(d) + Fill(Copy(SoDigitos(d.cedente), 1, 7), 7) +
                    Copy(b.nossoNumero, 1, 8) + QStringLiteral("40");
  Montar(d, b, c + DuploDigito(c));
}

void Uniprime(const DadosBoleto& d, Boleto& b, const AvisoConfiguracao&) {
  // Bradesco's layout: the eleven-digit number, its digit printed apart.
  const QString numero = GNN(d, QString(), Sequencia(d), false, d.carteira);
  const QString corpo = Copy(numero, 1, 11);
  // What follows the eleventh place of the number is left out of the key: 4 + 2 + 11 + 7 + 1 = 25.
  Montar(d, b, Agencia(d) + Carteira(d) + corpo + Fill(d.conta, 7) + "0");
  b.nossoNumero = corpo + QStringLiteral(" - ") + numero.mid(11);
}

void Cecred(const DadosBoleto& d, Boleto& b, const AvisoConfiguracao&) {
  const QString contaDv = d.conta.trimmed() + d.digitoConta.trimmed();
  b.nossoNumero = GNN(d, contaDv, Sequencia(d));
  // The key carries the bare sequence, not the title number, which is only printed: 6 + 8 + 9 + 2
  // = 25.
  Montar(d, b, Fill(d.convenio, 6) + Fill(contaDv, 8) + Fill(Sequencia(d), 9) + Fill(Copy(Carteira(d), 1, 2), 2));
}

void Unicred(const DadosBoleto& d, Boleto& b, const AvisoConfiguracao&) {
  b.nossoNumero = GNN(d, QString(), Sequencia(d), false, 0, d.emissao);
  const QString inicio = Agencia(d) + Fill(d.conta.trimmed() + d.digitoConta.trimmed(), 10);
  // Bank 91 carries the issue year apart from the number, 14 + 2 + 9; bank 136 gives the number
  // all eleven remaining places.
  Montar(d, b, d.banco == 91 ? inicio + Ano2(d.emissao) + Fill(b.nossoNumero, 9) : inicio + Fill(b.nossoNumero, 11));
}

void Caixa(const DadosBoleto& d, Boleto& b, const AvisoConfiguracao& aviso) {
  if (d.convenio.trimmed().isEmpty()) aviso(TnTipoMensagem::ntMsgIncosistencia, text("ZuliSBoletoGraficoConvenio"));
  // A wallet outside the three is reported, yet the slip is still composed, as an unregistered
  // one.
  if (d.carteira != 11 && d.carteira != 12 && d.carteira != 14)
    aviso(TnTipoMensagem::ntMsgAviso, text("ZuliSBoletoGraficoCarteiraCEF"));
  const QString ced = d.cedente.trimmed();
  const bool registrada = d.carteira == 11 || d.carteira == 12;
  // The length of the cedente, punctuation included, selects the layout: 14 characters mean the
  // older numbering, with a key of 10 + 4 + 3 + 8 that skips the cedente's fourth character.
  if (ced.size() == 14) {
    // The SICOB number, as the layout-3 remittance carries it.
    const QString numero = banco::NossoNumeroSicobCEF(Sequencia(d), false);
    b.nossoNumero = numero;
    Montar(d, b, Copy(numero, 1, 10) + Agencia(d) + Copy(ced, 1, 3) + Copy(ced, 5, 8));
  } else {
    const QString n = Num(d.sequencia, 15);
    const QString antes = ced.section(QLatin1Char('-'), 0, 0);
    // A seven-digit code before the hyphen is used whole. Otherwise the seventh character is
    // skipped as a separator, so "123456-7" becomes 1234567.
    const QString beneficiario =
        banco::EhCodigoBeneficiario7DigitosCEF(antes) ? antes : Copy(ced, 1, 6) + Copy(ced, 8, 1);
    // The 15-digit sequence is spread in blocks of 3, 3 and 9 with the registration mark and a
    // fixed 4 between them. Sequence 123 gives 000, 000 and 000000123; 7 + 3 + 1 + 3 + 1 + 9 = 24
    // and the check digit makes 25.
    const QString c = beneficiario + Copy(n, 1, 3) + (registrada ? "1" : "2") + Copy(n, 4, 3) + "4" + Copy(n, 7, 9);
    Montar(d, b, c + banco::M11NossoNumeroCEF(c));
    const QString p = (registrada ? QStringLiteral("14") : QStringLiteral("24")) + n;
    b.nossoNumero = p + QLatin1Char('-') + banco::M11NossoNumeroCEF(p);
  }
  // The order of the tests matters: an unregistered wallet prints SR under either numbering, and
  // only wallets 11 and 12 reach the last two labels.
  b.carteira = !registrada        ? QStringLiteral("SR")
               : ced.size() != 14 ? QStringLiteral("RG")
               : d.carteira == 11 ? QStringLiteral("CS")
                                  : QStringLiteral("CR");
}

void Bradesco(const DadosBoleto& d, Boleto& b, const AvisoConfiguracao&) {
  QString prefixo, meio;
  // With correspondent 237 the eleven middle places hold year, prefix and a six-digit sequence (2
  // + 3 + 6); otherwise the sequence fills all eleven. Both keep the key at 4 + 2 + 11 + 7 + 1 =
  // 25.
  if (d.correspondente == 237) {
    const QString ano = Ano2(d.emissao), pre = Fill(d.prefixo, 3);
    prefixo = Fill(Carteira(d), 2) + ano + pre;
    meio = ano + pre + Fill(Sequencia(d), 6);
  } else {
    prefixo = Carteira(d);
    meio = Fill(Sequencia(d), 11);
  }
  b.nossoNumero = GNN(d, prefixo, Sequencia(d), false, 0, {}, d.correspondente);
  Montar(d, b, Agencia(d) + Carteira(d) + meio + Fill(d.conta, 7) + "0");
}

void Real(const DadosBoleto& d, Boleto& b, const AvisoConfiguracao&) {
  b.nossoNumero = Fill(GNN(d, QStringLiteral("0"), Sequencia(d)), 13);
  // The "digitão": modulo 10 over number, agency and account.
  b.digitaoCobranca = QString::number(banco::Modulo10(b.nossoNumero + Agencia(d) + Fill(d.conta, 7)));
  // The digit has to exist before the assembly because it is part of the key: 4 + 7 + 1 + 13 = 25.
  Montar(d, b, Agencia(d) + Fill(d.conta, 7) + b.digitaoCobranca + b.nossoNumero);
}

void Itau(const DadosBoleto& d, Boleto& b, const AvisoConfiguracao&) {
  const QString agConta = Agencia(d) + Fill(d.conta, 5);
  const QString numero = GNN(d, agConta + Carteira3(d), Sequencia(d));
  const QString dac = QString::number(banco::Modulo10(agConta));
  // The nine-digit number already ends in its own check digit; `dac` covers agency and account
  // alone. The widths are 3 + 9 + 9 + 1 + 3 = 25.
  Montar(d, b, Carteira3(d) + numero + agConta + dac + "000");
  b.nossoNumero = Copy(numero, 1, 8) + "-" + Copy(numero, 9, 1);
  // The wallet's three digits, as the barcode and the remittance carry it.
  b.carteira = Carteira3(d);
}

void Mercantil(const DadosBoleto& d, Boleto& b, const AvisoConfiguracao&) {
  const QString numero = GNN(d, Agencia(d) + Fill(Sequencia(d), 10), Sequencia(d));
  QString ced = d.cedente.trimmed();
  // Drops the first hyphen, so "12345678-9" fills the nine places as 123456789. Without a hyphen
  // the count is 0 and nothing is removed.
  ced.remove(ced.indexOf(QLatin1Char('-')), ced.contains(QLatin1Char('-')) ? 1 : 0);
  Montar(d, b, Agencia(d) + numero + Fill(ced, 9) + "2");
  b.nossoNumero = numero.left(numero.size() - 1) + "-" + numero.right(1);
}

void Hsbc(const DadosBoleto& d, Boleto& b, const AvisoConfiguracao&) {
  if (d.tipoCobranca == 1) {
    // The agreement's range and the sequence, modulo 11 over weights 2 to 7.
    const QString corpo = Fill(SoDigitos(d.convenio), 5) + Fill(Sequencia(d), 5);
    b.nossoNumero = corpo + QString::number(Dv11(corpo, 7));
    // Eleven digits of number, then 4 + 7 + 2 + 1, make 25.
    Montar(d, b, b.nossoNumero + Agencia(d) + Fill(d.conta, 7) + "00" + "1");
  } else if (d.tipoCobranca == 2) {
    b.nossoNumero = GNN(d, SoDigitos(d.cedente), Fill(Sequencia(d), 13), false, 0, d.vencimento);
    // The due date is stored as day of the year and last digit of the year: 10 March 2025 gives
    // 069 and 5. As the number also takes this date, a new due date needs the slip composed again.
    Montar(d, b,
           Fill(SoDigitos(d.cedente), 7) + Fill(Sequencia(d), 13) + Num(d.vencimento.dayOfYear(), 3) +
               QString::number(d.vencimento.year() % 10) + "2");
  } else {
    TipoCobrancaInvalido(d, QStringLiteral("1, 2"));
  }
}

// Unibanco's modulo 11 over weights 2 to 9: for a title (`titulo`) 10 and 11
// give 0; for the barcode 0, 10 and 11 give 1.
QString M11NossoNumeroUNI(const QString& digitos, bool titulo) {
  // The result runs from 1 to 11. Remainder 1 gives 10, which becomes 0 for a title but 1 for the
  // barcode.
  const int dv = 11 - banco::SomaPesos(digitos, 2, 9) % 11;
  if (titulo) return QString::number(dv > 9 ? 0 : dv);
  return QString::number(dv == 0 || dv > 9 ? 1 : dv);
}

void Unibanco(const DadosBoleto& d, Boleto& b, const AvisoConfiguracao&) {
  const auto geral = [](const QString& d43) { return M11NossoNumeroUNI(d43, false); };
  if (d.tipoCobranca == 1) {
    const QString numero = GNN(d, QStringLiteral("0"), Sequencia(d));
    // This extra digit covers the number with a 1 in front, the same 1 that is printed before the
    // slash. The key is 2 + 6 + 4 + 1 + 11 + 1 = 25.
    const QString s = M11NossoNumeroUNI(QStringLiteral("1") + numero, true);
    Montar(d, b,
           QStringLiteral("04") + d.vencimento.toString(QStringLiteral("yyMMdd")) + Agencia(d) +
               Fill(d.digitoAgencia, 1) + numero + s,
           geral);
    b.nossoNumero = "1/" + Copy(numero, 1, 10) + "-" + Copy(numero, 11, 1) + "/" + s;
  } else if (d.tipoCobranca == 2) {
    const QString n = Num(d.sequencia, 14);
    // Sequence 42 sums 16, so its digit is 6 and the number prints as 00000000000042-6. The
    // fifteen digits enter the key after 1 + 7 + 2.
    const QString numero = n + M11NossoNumeroUNI(n, true);
    Montar(d, b, QStringLiteral("5") + Fill(SoDigitos(d.cedente), 7) + "00" + numero, geral);
    b.nossoNumero = Copy(numero, 1, 14) + "-" + Copy(numero, 15, 1);
  } else {
    TipoCobrancaInvalido(d, QStringLiteral("1, 2"));
  }
}

void Safra(const DadosBoleto& d, Boleto& b, const AvisoConfiguracao&) {
  b.nossoNumero = GNN(d, QString(), Fill(Sequencia(d), 8));
  // The number must have nine digits: 1 + 3 + 2 + 8 + 1 + 9 + 1 = 25.
  Montar(d, b,
         QStringLiteral("7") + Fill(d.agencia, 3) + Fill(d.digitoAgencia, 2) + Fill(d.conta, 8) +
             Fill(d.digitoConta, 1) + b.nossoNumero + "2");
}

void Sicredi(const DadosBoleto& d, Boleto& b, const AvisoConfiguracao&) {
  const QString agencia = Fill(d.agencia, 4), posto = Fill(d.posto, 2);
  // The year comes from `hoje`, not from the issue date, so composing the same title in another
  // year changes the prefix.
  const QString prefixo =
      agencia + posto + Fill(d.cedente, 5) + Ano2(d.hoje) + QStringLiteral("2") + Fill(Sequencia(d), 5);
  const QString numero = GNN(d, prefixo, Sequencia(d));
  const QString c = (d.tipoCobranca == 1 ? QStringLiteral("3") : QStringLiteral("1")) + "1" + numero +
                    Fill(Copy(d.agencia.trimmed(), 1, 4), 4) + posto + Fill(Copy(d.cedente.trimmed(), 1, 5), 5) + "1" +
                    "0";
  // The first call returns the bare remainder. Remainders 0 and 1 must give 0 here, whereas the
  // barcode rule would turn them into 1, hence the two calls.
  const QString resto = M11CodigoBarra(c, true);
  const QString dv =
      resto == QLatin1String("0") || resto == QLatin1String("1") ? QStringLiteral("0") : M11CodigoBarra(c, false);
  Montar(d, b, c + dv);
  b.nossoNumero = Copy(numero, 1, 2) + "/" + Copy(numero, 3, 6) + "-" + Copy(numero, 9, 1);
}

void Sicoob(const DadosBoleto& d, Boleto& b, const AvisoConfiguracao&) {
  const QString cliente = SoDigitos(d.cedente);
  b.nossoNumero = GNN(d, Agencia(d) + Fill(cliente, 10), Sequencia(d), true);
  const QString cobranca = Num(d.cobranca, 2);
  // The number was asked for with a separator, which sits in the eighth place: the key takes
  // places 1 to 7 and 9 and steps over it. The widths are 1 + 4 + 2 + 7 + 7 + 1 + 1 + 2 = 25.
  Montar(d, b,
         Fill(Carteira(d), 1) + Agencia(d) + cobranca + Fill(cliente, 7) + Copy(b.nossoNumero, 1, 7) +
             Copy(b.nossoNumero, 9, 1) + "0" + "01");
  b.carteira = Fill(Carteira(d), 3) + "-" + Fill(cobranca, 3);
}

}  // namespace

// A rule may serve several bank codes. The first match wins, so a code should stand in one entry
// only.
const QList<RegraBanco>& RegrasBancos() {
  static const QList<RegraBanco> regras{
      {{1}, QStringLiteral("Banco do Brasil"), BancoDoBrasil},
      {{4}, QStringLiteral("Banco do Nordeste"), Nordeste},
      {{8, 33, 351, 353}, QStringLiteral("Santander"), Santander},
      {{27}, QStringLiteral("BESC"), Besc},
      {{41}, QStringLiteral("Banrisul"), Banrisul},
      {{84}, QStringLiteral("Uniprime"), Uniprime},
      {{85}, QStringLiteral("Cecred"), Cecred},
      {{91, 136}, QStringLiteral("Unicred"), Unicred},
      {{104}, QStringLiteral("Caixa Econômica Federal"), Caixa},
      {{237}, QStringLiteral("Bradesco"), Bradesco},
      {{275, 356}, QStringLiteral("Real"), Real},
      {{341}, QStringLiteral("Itaú"), Itau},
      {{389}, QStringLiteral("Mercantil do Brasil"), Mercantil},
      {{399}, QStringLiteral("HSBC"), Hsbc},
      {{409}, QStringLiteral("Unibanco"), Unibanco},
      {{422}, QStringLiteral("Safra"), Safra},
      {{748}, QStringLiteral("Sicredi"), Sicredi},
      {{756}, QStringLiteral("Sicoob"), Sicoob},
  };
  return regras;
}

// The pointer refers to the static list and stays valid for the whole run; null means the bank has
// no rule.
const RegraBanco* RegraDoBanco(int banco) {
  for (const RegraBanco& r : RegrasBancos())
    if (r.bancos.contains(banco)) return &r;
  return nullptr;
}

Boleto ComporBoleto(const DadosBoleto& dados, const AvisoConfiguracao& aviso) {
  const RegraBanco* regra = RegraDoBanco(dados.banco);
  if (!regra) throw Error(text("ZuliSBoletoSemRegra", dados.documento, Num(dados.banco, 3)));
  Boleto b;
  // The wallet whole: a wallet of three digits is never cut to two.
  b.carteira = QString::number(dados.carteira).rightJustified(2, u'0');
  // An empty callback is replaced by one that does nothing, because the rules call it without
  // testing it.
  regra->compor(dados, b, aviso ? aviso : AvisoConfiguracao([](TnTipoMensagem, const QString&) {}));
  return b;
}

QString FatorVencimento(const QDate& vencimento) {
  // The factor has four digits, so after 9999 it restarts at 1000: 21 February 2025 is 9999 and
  // the next day, 10000 days from the base, is 1000. A date before the base, or an invalid one,
  // gives 0000.
  qint64 dias = QDate(1997, 10, 7).daysTo(vencimento);
  while (dias > 9999) dias -= 9000;
  return Num(std::max<qint64>(dias, 0), 4);
}

QString CampoValor(const Decimal& valor, const QString& documento) {
  // Rounding comes first so that the product is a whole number of cents: 1234.56 gives 123456 and
  // the field 0000123456. Zero is accepted; a negative value or one over ten digits raises instead
  // of being cut.
  const qint64 centavos = (valor.round(2, platform::Rounding::HalfAwayFromZero) * Decimal(100)).toInt64();
  if (centavos < 0 || centavos > 9999999999LL)
    throw Error(text("ZuliSBoletoValor", documento, platform::FormatarDecimal(valor, QStringLiteral("#,##0.00"))));
  return Num(centavos, 10);
}

QString M11CodigoBarra(const QString& digitos, bool alternativo) {
  const int r = banco::SomaPesos(digitos, 2, 9) % 11;
  // The bare remainder can be 10, two characters long, so it serves for comparison and not as a
  // check digit.
  if (alternativo) return QString::number(r);
  const int dv = 11 - r;
  return QString::number(dv == 0 || dv > 9 ? 1 : dv);
}

QString MontarCodigoBarra(const QString& banco3, const QString& fator, const QString& valor, const QString& campoLivre,
                          const QString& documento, const std::function<QString(const QString&)>& digito) {
  // A free field of another size or with other characters would make a
  // barcode the bank reads as another title.
  if (campoLivre.size() != 25 || !platform::Nutil::SoTemDigitos(campoLivre))
    throw Error(text("ZuliSBoletoCampoLivre", documento, banco3, campoLivre));
  // These are 3 + 1 + 4 + 10 + 25 = 43 digits. The general digit is computed over them and then
  // inserted as the fifth, so the free field starts at offset 19 of the finished code.
  const QString d43 = banco3 + QStringLiteral("9") + fator + valor + campoLivre;
  const QString dv = digito ? digito(d43) : M11CodigoBarra(d43);
  return d43.left(4) + dv + d43.mid(4);
}

QString LinhaDigitavel(const QString& c) {
  if (c.size() != 44) return {};
  const auto campo = [](const QString& nove) { return nove + QString::number(banco::Modulo10(nove)); };
  // The free field is split 5 + 10 + 10 over three fields, each closed by its own modulo 10 digit.
  // Factor and value move to the end, so the order differs from the barcode's.
  const QString c1 = campo(c.left(4) + c.mid(19, 5)), c2 = campo(c.mid(24, 10)), c3 = campo(c.mid(34, 10));
  return c1.left(5) + "." + c1.mid(5) + " " + c2.left(5) + "." + c2.mid(5) + " " + c3.left(5) + "." + c3.mid(5) + " " +
         c.mid(4, 1) + " " + c.mid(5, 14);
}

QString CodigoBarraDaLinha(const QString& linha) {
  const QString l = SoDigitos(linha);
  if (l.size() != 47) return {};
  // Reverses LinhaDigitavel: general digit, factor and value return to the front, and the field
  // digits at offsets 9, 20 and 31 are dropped without being compared. Any count other than 47
  // digits gives an empty text.
  return l.left(4) + l.mid(32, 1) + l.mid(33, 14) + l.mid(4, 5) + l.mid(10, 10) + l.mid(21, 10);
}

QString GerarChaveASBACE(const QString& nossoNumero, const QString& conta, const QString& agencia) {
  // Agency 123 and account 4567 become 01230004567, eleven places. With the number and the fixed
  // end that makes 8 + 11 + 4 = 23, and the digit pair completes 25.
  const QString chave = Fill(nossoNumero, 8) + Fill(Fill(agencia, 3) + Fill(conta, 7), 11) + QStringLiteral("2027");
  return chave + DuploDigito(chave);
}

}  // namespace zuli::boleto
