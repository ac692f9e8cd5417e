// Banco do Nordeste (004), CNAB 400: agency and account in every record, the
// title number of 7 digits and its check digit, the fine as a whole percent
// and the protest days at the end of the detail ("99": no protest); the
// complement has a field of its own.
#include "ZuliCnab400.h"

#include <platform/clock.h>
#include <platform/text.h>

using namespace platform;
using namespace zuli::remessa;
using namespace zuli::retorno;

namespace zuli::cnab400 {

// Header and detail are the shared records with their bank fields replaced through Trocar, and
// both take the account from the same three helpers, so a change in one of these reaches every
// record that names the account. The detail splits the stored title number into seven digits and a
// check digit, and turns fine and protest days into two-column values. The return is described by
// column ranges alone, which repeat the places the detail used: agency in 18-21, account in 24-30
// and title in 63-69.
class TZuliRemDestNORDESTE400 final : public TZuliRemDestCNAB400 {
 public:
  int PegarCodigoBanco() const override { return 4; }

  // The file number is not written: 101-103 hold a fixed "000" and the columns up to 394 are
  // blank.
  void MontarHeader(Escritor& w, const Dataset& ds, const ValoresGravar&, qint64) override {
    w.Escrever(Trocar(HeaderPadrao(ds, "B. DO NORDESTE"), {
                                                              {12, 15, A, "       COBRANCA"},
                                                              {27, 4, N, Agencia(ds)},
                                                              {31, 2, A, "00"},
                                                              {33, 7, N, Conta(ds)},
                                                              {40, 1, A, Digito(ds)},
                                                              {41, 6, A, ""},
                                                              {101, 3, A, "000"},
                                                              {104, 291, A, ""},
                                                          }));
  }

  void MontarDetalhe(Escritor& w, const Dataset& ds, const ValoresGravar& v) override {
    // Eight characters are seven digits plus the check digit: "12345" becomes "00012345", so the
    // title is "0001234" and the digit "5". The same seven go to 38, 63 and 111.
    const QString nn = Nutil::ZerosEsquerda(Nutil::SoDigitosOuZero(Texto(ds, "NossoNumero")), 8);
    // Rounded to no decimals first, because the field at 32 has two columns and takes only the
    // text before the point: a rate of 1.8 is written as 2, not cut to 1. Without a fine the value
    // is zero.
    const Decimal multa = SemMulta(v) ? Decimal() : Nutil::RoundValor(ValorDe(ds, "TaxaMultaConta"), 0);
    // The flag tells a readable number from blank or other text, for which toInt also returns 0.
    // Such text, zero and negative days all end as "99" at 392, while "5" is written as 5.
    bool ok = false;
    const int dias = v._AProtestoDias.trimmed().toInt(&ok);
    w.Escrever(Trocar(DetalhePadrao(ds, v), {
                                                {2, 16, A, ""},
                                                {18, 4, N, Agencia(ds)},
                                                {22, 2, A, "00"},
                                                {24, 7, N, Conta(ds)},
                                                {31, 1, A, Digito(ds)},
                                                {32, 2, N, multa.toString().section(u'.', 0, 0)},
                                                {34, 4, A, ""},
                                                {38, 25, A, nn.left(7)},
                                                {63, 7, N, nn.left(7)},
                                                {70, 1, A, nn.right(1)},
                                                {71, 29, N, 0},
                                                {100, 8, A, ""},
                                                {108, 1, A, v._ACarteira.trimmed().left(1)},
                                                {111, 10, N, nn.left(7)},
                                                {140, 7, N, 0},
                                                {147, 1, A, ""},
                                                {150, 1, A, "S"},
                                                {157, 4, A, "0005"},
                                                {315, 12, A, Limpo(Texto(ds, "ComplEnderCliente"))},
                                                {352, 40, A, Limpo(Texto(ds, "RazaoSocialCliente"))},
                                                {392, 2, N, !ok || dias <= 0 ? "99" : QString::number(dias)},
                                                {394, 1, A, "0"},
                                            }));
  }

  // Columns 22-23 lie between the two ranges because the detail puts a fixed "00" there, which
  // belongs to neither agency nor account.
  PosicoesConta ContaRetorno() const override { return {2, {18, 21}, {24, 30}}; }
  // Only the seven digits are read; the check digit, which the detail writes at 70, stays out of
  // the title number.
  PosicoesRetorno Posicoes() const override {
    PosicoesRetorno p;
    p.nossoNumero = {63, 69};
    return p;
  }

 private:
  static QString Agencia(const Dataset& ds) { return Texto(ds, "NumeroAgencia").left(4).trimmed(); }
  // Seven characters are the full width of the fields at 33 and 24; anything beyond them is
  // dropped before the trim.
  static QString Conta(const Dataset& ds) { return Texto(ds, "NumeroConta").left(7).trimmed(); }
  // The account's digit, "0" when none.
  static QString Digito(const Dataset& ds) {
    // Only the first character counts, so a leading blank also gives "0". A letter is returned
    // unchanged.
    const QString d = Texto(ds, "DigitoConta").left(1).trimmed();
    return d.isEmpty() ? QStringLiteral("0") : d;
  }
};

std::unique_ptr<TnDestinoRem> CriarNordeste400() { return std::make_unique<TZuliRemDestNORDESTE400>(); }

namespace {
// The number 38 serves remittance and return alike. Each line of especies pairs a caption with the
// code after the equals sign, so a new kind of title needs both parts and its own line break.
const RegistroDestino registro{{
    .classe = "TZuliRemDestNORDESTE400",
    .fabrica = CriarNordeste400,
    .remessas = {{38,
                  "Nordeste - Padrão CNAB 400",
                  {4},
                  {.toma = {"pCarteira"},
                   .especies = {"DM - Duplicata Mercantil=01\nNP - Nota Promissória=02\nCH - Cheque=03\nCarnê=04\nRC - "
                                "Recibo=05\nDS - Duplicata de Prestação de Serviços=06\nOU - Outros Documentos=19",
                                "01"}}}},
    .retornos = {{.numero = 38, .legenda = "Nordeste - Padrão CNAB 400"}},
}};
}  // namespace

}  // namespace zuli::cnab400
