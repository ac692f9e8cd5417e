// Caixa (104), CNAB 400: remittance layout 4 and the returns 25 (CEF) and 24
// (SIGCB), which differ only in the width of the title number they read. The
// remittance sends the number the remittance source gave the title and stored
// with it, so that the return finds it.
#include "ZuliCnab400.h"
#include <platform/finance/nosso_numero.h>

#include <platform/error.h>
#include <platform/messages.h>
#include <platform/text.h>

using namespace platform;
using namespace zuli::remessa;
using namespace zuli::retorno;

namespace zuli::cnab400 {

// Writes Caixa's remittance and reads its return, leaving one virtual method, Posicoes, for a
// derived class to move the return's title number. MontarHeader checks the date, the agreement and
// the wallet before it writes, so bad settings stop the file at its first record. Each detail then
// carries a title number rebuilt by NumeroCaixa, and the trailer closes the file. On the return,
// TratarLinhaRetorno reads a title through Posicoes and refuses to settle one without a number.
class TZuliRemDestCEF400 : public TZuliRemDestCNAB400 {
 public:
  int PegarCodigoBanco() const override { return 104; }

  void MontarHeader(Escritor& w, const Dataset& ds, const ValoresGravar& v, qint64 numeroArquivo) override {
    // The date may arrive in either form: "05/03/2024" is taken here, "2024-03-05" by the ISO
    // attempt below. If both fail the error shows the text as received.
    FData = QDate::fromString(v._AData.trimmed(), QStringLiteral("dd/MM/yyyy"));
    if (!FData.isValid()) FData = QDate::fromString(v._AData.trimmed(), Qt::ISODate);
    if (!FData.isValid()) throw Error(Vdconsts::text("ZuliSCnab400Data", v._AData));
    // The same agreement goes into the header and into each detail at 18-33, so this one check
    // covers both.
    if (Convenio(ds).isEmpty()) throw Error(Vdconsts::text("ZuliSRemessaConvenioRemessa"));
    // A longer wallet would be cut to another one.
    if (Nutil::SoDigitosOuZero(v._ACarteira).size() > 2 ||
        v._ACarteira.trimmed() != Nutil::SoDigitosOuZero(v._ACarteira))
      throw Error(Vdconsts::text("ZuliSCnab400Carteira", v._ACarteira.trimmed(), QStringLiteral("2")));
    w.Escrever(Trocar(HeaderPadrao(ds, "C ECON FEDERAL"), {
                                                              {27, 16, A, Convenio(ds)},
                                                              {43, 4, A, ""},
                                                              {95, 6, D, FData},
                                                              {101, 289, A, ""},
                                                              {390, 5, N, numeroArquivo},
                                                          }));
  }

  // "9", the nine digits of the number the source stored and Caixa's check digit.
  static QString NumeroCaixa(const Dataset& ds) {
    // Worked example: "140000000001234567" has 18 digits, so the first two and the last are
    // dropped, leaving "000000000123456". That becomes "123456", then "9000123456" once padded and
    // prefixed, and the check digit makes eleven characters, the width of 63-73.
    QString d = Nutil::SoDigitosOuZero(Texto(ds, "NossoNumero"));
    // The source's SIGCB form: portfolio, issuer, fifteen digits and the check digit.
    if (d.size() == 18) d = d.mid(2, 15);
    // Going through a number strips the leading zeros, so the length test below counts significant
    // digits only. Without it every fifteen-digit SIGCB number would be refused.
    d = QString::number(d.toLongLong());
    // rightJustified pads but does not shorten, so a longer number would overflow the eleven
    // positions; refusing it avoids sending a number that belongs to another title.
    if (d.size() > 9)
      throw Error(
          Vdconsts::text("ZuliSCnab400NossoNumeroLongo", Texto(ds, "NumeroDctoCR").trimmed(), d, QStringLiteral("9")));
    // The check digit is computed over all ten characters, the leading "9" included.
    const QString corpo = QLatin1Char('9') + d.rightJustified(9, u'0');
    return corpo + zuli::banco::M11NossoNumeroCEF(corpo);
  }

  void MontarDetalhe(Escritor& w, const Dataset& ds, const ValoresGravar& v) override {
    const Field& casa = ds[QStringLiteral("NumEnderCliente")];
    // A null or zero house number becomes "SN". The record takes the first 40 characters, so the
    // complement, coming last, is the first to be cut.
    const QString endereco = Texto(ds, "LogradCliente") + u' ' + Texto(ds, "EnderecoCliente").trimmed() + u' ' +
                             (casa.isNull() || casa.asInteger() == 0 ? QStringLiteral("SN ") : casa.asString() + u' ') +
                             Texto(ds, "ComplEnderCliente");
    // Any option other than "3" counts as protest, a blank one included.
    const bool protesto = v._AProtesto.trimmed() != QLatin1String("3");
    // Protest and return of the title share the days at 391-392, and protest wins. With protest
    // "3", return "1" and 30 days, 30 is sent; with neither, zero.
    const QString dias = protesto                                           ? v._AProtestoDias.trimmed()
                         : v._ABxaDevolucao.trimmed() == QLatin1String("1") ? v._ABxaDevolucaoDias.trimmed()
                                                                            : QStringLiteral("0");
    const bool multa = !v._AMulta.trimmed().isEmpty() && v._AMulta.trimmed() != QLatin1String("0");
    w.Escrever(Trocar(
        DetalhePadrao(ds, v),
        {
            {2, 2, N, Texto(ds, "TipoInscr")},
            {18, 16, A, Convenio(ds)},
            {34, 2, A, ""},
            {36, 2, A, "00"},
            {38, 25, A, Texto(ds, "NumeroDctoCR")},
            {63, 11, A, NumeroCaixa(ds)},
            {74, 3, A, ""},
            {77, 30, A, v._AMensagem},
            {107, 2, N, v._ACarteira.trimmed()},
            {157, 4, A, "0100"},
            {161, 13, V, PegarValorJuroDia(v._AJuro.trimmed(), ValorDe(ds, "ValorCR"), ValorDe(ds, "TaxaJuroConta"))},
            {275, 40, A, Limpo(endereco.left(40))},
            {327, 8, N, Vdsfuncoes_u::TirarMascaraCEP(Texto(ds, "CEPEnderCliente"))},
            {352, 6, N, 0},
            {358, 10, V, multa ? ValorDe(ds, "TaxaMultaConta") : Decimal()},
            {368, 22, A, ""},
            {390, 1, A, "0"},
            {391, 2, N, Nutil::SoDigitosOuZero(dias)},
            {393, 2, A, "09"},
        }));
  }

  // Caixa's file ends right after its trailer.
  void MontarTrailer(Escritor& w, const Dataset&, const ValoresGravar&) override {
    // Given in full instead of through Trocar. The final false is what leaves the record without a
    // line ending, so it must stay on the last record written.
    w.Escrever(
        {
            {1, 1, A, "9"},
            {2, 393, A, ""},
        },
        false);
  }

  // The header names the agency and the account.
  PosicoesConta ContaRetorno() const override { return {1, {27, 30}, {31, 35}}; }
  // Virtual so that TratarLinhaRetorno, shared by both returns, picks up the range of the class
  // actually created.
  PosicoesRetorno Posicoes() const override {
    PosicoesRetorno p;
    p.nossoNumero = {65, 72};
    // Both ranges are emptied, so the title value and the interest are not taken from the default
    // positions.
    p.valorTitulo = p.juros = {};
    return p;
  }

  TituloRetorno TratarLinhaRetorno(const QString& linha, int n) override {
    TituloRetorno t = LerTitulo(linha, n, Posicoes());
    SoLiquidacao(t);
    // Tested after SoLiquidacao so that it has the last word: a line whose number reads as zero
    // cannot be matched to a title, and it stays unsettled with this reason even when its
    // occurrence is a payment.
    if (t.nossoNumero == QLatin1String("0")) {
      t.liquidacao = false;
      t.motivo = Vdconsts::text("ZuliSCnab400SemNossoNumero");
    }
    return t;
  }

 private:
  static QString Convenio(const Dataset& ds) { return Texto(ds, "NumeroConvenioRem").trimmed(); }
  // Set by MontarHeader once parsed, and written by it at 95-100.
  QDate FData;
};

// Inherits everything else, including the refusal of a zero title number.
class TZuliRemDestCEFSIGCB400 final : public TZuliRemDestCEF400 {
 public:
  // The SIGCB number has a digit more.
  PosicoesRetorno Posicoes() const override {
    // Starts from the base positions so that the ranges emptied there stay empty here; only the
    // title number changes, from eight positions to nine.
    PosicoesRetorno p = TZuliRemDestCEF400::Posicoes();
    p.nossoNumero = {65, 73};
    return p;
  }
};

std::unique_ptr<TnDestinoRem> CriarCef400() { return std::make_unique<TZuliRemDestCEF400>(); }
std::unique_ptr<TnDestinoRem> CriarCefSigcb400() { return std::make_unique<TZuliRemDestCEFSIGCB400>(); }

namespace {
// Remittance layout 4 and return 25 share this one class.
const RegistroDestino registro{{
    .classe = "TZuliRemDestCEF400",
    .fabrica = CriarCef400,
    .remessas = {{4,
                  "CEF - Padrão CNAB 400",
                  {104},
                  {.toma = {"pCarteira", "pPostagemTitulo", "pBxaDevolucao"},
                   .especies = {"DM - Duplicata Mercantil=1\nNP - Nota Promissória=2\nDS - Duplicata de Prestação de "
                                "Serviços=3\nNS - Nota de Seguro=5\nLC - Letra de Câmbio=6\nOU - Outros=9",
                                "2"}}}},
    .retornos = {{.numero = 25, .legenda = "CEF - Padrão CNAB 400"}},
}};
// Has no remittance entry: this class is offered for reading returns only, and choosing 24 instead
// of 25 is what selects the wider number.
const RegistroDestino registroSigcb{{
    .classe = "TZuliRemDestCEFSIGCB400",
    .fabrica = CriarCefSigcb400,
    .retornos = {{.numero = 24, .legenda = "CEF - Padrão CNAB SIGCB 400"}},
}};
}  // namespace

}  // namespace zuli::cnab400
