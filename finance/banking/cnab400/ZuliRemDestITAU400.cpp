// Itaú (341), CNAB 400: remittance with the optional fine record, and the return.
#include "ZuliCnab400.h"

#include <platform/messages.h>
#include <platform/clock.h>
#include <platform/text.h>

#include <QDate>

using namespace platform;
using namespace zuli::remessa;
using namespace zuli::retorno;

namespace zuli::cnab400 {

// Writes Itaú's remittance, in which a title with a fine takes two records, and reads the bank's
// return. LerCorrida must run before the details, because it stores the number of days that dates
// the fine record. The agency, account and digit are written in the same shape in the header and
// in each detail. TratarLinhaRetorno first sets aside occurrences that move no money, then adjusts
// the paid value, the fee and the interest, in an order that matters.
class TZuliRemDestITAU400 final : public TZuliRemDestCNAB400 {
 public:
  void LerCorrida(const zuli::remessa::Corrida& c) override { FDiaCobrancaMulta = c.Inteiro("pDiaCobrancaMulta"); }

  int PegarCodigoBanco() const override { return 341; }

  // Agency, two zeros, account and digit fill 27-38 without a gap; ContaRetorno reads the agency
  // and the account from these same positions. The file number is received but not written by
  // these overrides.
  void MontarHeader(Escritor& w, const Dataset& ds, const ValoresGravar&, qint64) override {
    w.Escrever(Trocar(HeaderPadrao(ds, "BANCO ITAU SA"), {
                                                             {27, 4, N, Texto(ds, "NumeroAgencia")},
                                                             {31, 2, N, 0},
                                                             {33, 5, N, Texto(ds, "NumeroConta")},
                                                             {38, 1, N, Digito(ds)},
                                                             {39, 8, A, ""},
                                                             {47, 30, A, Texto(ds, "NomeEscrit").toUpper()},
                                                         }));
  }

  void MontarDetalhe(Escritor& w, const Dataset& ds, const ValoresGravar& v) override {
    QString dias = v._ABxaDevolucaoDias.trimmed();
    // The field at 392-393 holds two digits, so a three-character value loses its first: "030"
    // becomes "30". Shorter values pass unchanged, and a blank one becomes 0 in toInt.
    if (dias.size() == 3) dias = dias.mid(1, 2);
    const QString endereco =
        Texto(ds, "LogradCliente").trimmed() + Texto(ds, "EnderecoCliente").trimmed() +
        (ds[QStringLiteral("NumEnderCliente")].isNull() ? QString() : Texto(ds, "NumEnderCliente")) +
        Texto(ds, "ComplEnderCliente").trimmed();
    // Only the first eight characters of the title number fit 63-70, so anything stored after them
    // is not sent. The due date at 386-391 comes from the same field that dates the fine record
    // below.
    w.Escrever(
        Trocar(DetalhePadrao(ds, v), {
                                         {1, 3, A, "102"},
                                         {18, 4, N, Texto(ds, "NumeroAgencia")},
                                         {22, 2, N, 0},
                                         {24, 5, N, Texto(ds, "NumeroConta")},
                                         {29, 1, N, Digito(ds)},
                                         {30, 4, A, ""},
                                         {34, 4, N, 0},
                                         {63, 8, N, Texto(ds, "NossoNumero").trimmed().left(8)},
                                         {71, 13, N, 0},
                                         {84, 3, A, v._ACarteira},
                                         {87, 21, A, ""},
                                         {108, 1, A, "I"},
                                         {157, 4, A, "9394"},
                                         {219, 2, A, ds[QStringLiteral("TipoInscrCli")].asInteger() == 1 ? "01" : "02"},
                                         {235, 30, A, Texto(ds, "RazaoSocialCliente")},
                                         {265, 10, A, ""},
                                         {275, 40, A, endereco},
                                         {315, 12, A, Texto(ds, "BairroEnderCliente")},
                                         {327, 8, N, Vdsfuncoes_u::TirarMascaraCEP(Texto(ds, "CEPEnderCliente"))},
                                         {335, 15, A, Texto(ds, "NomeMunic")},
                                         {352, 34, A, ""},
                                         {386, 6, D, DataDe(ds, "DataVctoCR")},
                                         {392, 2, N, dias.toInt()},
                                     }));
    // The fine travels in a record of its own, written straight after the detail it belongs to;
    // any option other than "1" or "2" writes none. The option itself goes to position 2. With the
    // due date on 10 May and 1 day configured, the fine starts on 11 May, and 0 days puts it on
    // the due date. The blanks from 24 end at 394, like the last field of the detail.
    if (v._AMulta == QLatin1String("1") || v._AMulta == QLatin1String("2")) {
      w.Escrever({
          {1, 1, A, "2"},
          {2, 1, A, v._AMulta},
          {3, 8, D8, DataDe(ds, "DataVctoCR").addDays(FDiaCobrancaMulta)},
          {11, 13, V, ValorDe(ds, "TaxaMultaConta")},
          {24, 371, A, ""},
      });
    }
  }

  // The range 33-37 skips the two zeros that stand between agency and account.
  PosicoesConta ContaRetorno() const override { return {1, {27, 30}, {33, 37}}; }

  TituloRetorno TratarLinhaRetorno(const QString& linha, int n) override {
    PosicoesRetorno p;
    // The title value is not read from its default range; the paid value is what the rest of the
    // method works on.
    p.valorTitulo = {};
    TituloRetorno t = LerTitulo(linha, n, p);
    t.pagador = Campo(linha, 325, 354).trimmed();
    // These occurrences leave before the adjustments below, with the fee cleared, so the title is
    // listed with its reason and carries no cost. Any other occurrence keeps the liquidacao that
    // LerTitulo gave it, since SoLiquidacao is not called here.
    if (t.ocorrencia == QLatin1String("02") || t.ocorrencia == QLatin1String("03") ||
        t.ocorrencia == QLatin1String("09")) {
      t.liquidacao = false;
      t.motivo = Vdconsts::text("ZuliSRetornoOcorrencia", t.ocorrencia);
      t.tarifa = Decimal();
      return t;
    }
    // The bank credits the paid value less its fee: the payer paid both.
    if (ImportarTarifa) t.valorPago += t.tarifa;
    // Interest on a line with nothing paid is taken as a fee: paid 0.00 with 2.50 interest ends as
    // a fee of 2.50 and no interest. It comes after the fee is added on purpose of the zero test:
    // with fees imported, paid 0.00 and a fee of 1.20 make 1.20, so this step is skipped and the
    // fee read from the line is not overwritten.
    if (t.valorPago.isZero() && Decimal() < t.juros) {
      t.tarifa = t.juros;
      t.juros = Decimal();
    }
    return t;
  }

 private:
  // Cut to one character because the header at 38 and the detail at 29 each give it a single
  // position.
  static QString Digito(const Dataset& ds) { return Texto(ds, "DigitoConta").trimmed().left(1); }

 private:
  // Days added to the due date to get the start of the fine; stays 0 until LerCorrida stores the
  // run's value.
  int FDiaCobrancaMulta = 0;
};

// The caller owns the new object; registro keeps only this function, so each call gives a
// destination with its own day count.
std::unique_ptr<TnDestinoRem> CriarItau400() { return std::make_unique<TZuliRemDestITAU400>(); }

namespace {
// Sets tarifa for the return, which the other banks' entries here leave at its default;
// TratarLinhaRetorno has the matching step that adds the fee back to the paid value.
// pDiaCobrancaMulta must stay in toma, as LerCorrida reads it.
const RegistroDestino registro{{
    .classe = "TZuliRemDestITAU400",
    .fabrica = CriarItau400,
    .remessas =
        {{19,
          "Itaú - Padrão 400",
          {341},
          {.toma = {"pCarteira", "pBxaDevolucao", "pDiaCobrancaMulta"},
           .especies = {"Duplicata Mercantil=1\nNota Promissória=2\nNota de Seguro=3\nMensalidade Escolar=4\n"
                        "Recibo=5\nContrato=6\nCosseguros=7\nDuplicata de Serviço=8\nLetra de Câmbio=9\nNota de "
                        "Débitos=13\nDocumento de Dívida=15\nEncargos Condominiais=16\nConta de Prestação de "
                        "Serviços=17\nDiversos=99",
                        "1"}}}},
    .retornos = {{.numero = 19, .legenda = "Itaú - Padrão 400", .tarifa = true}},
}};
}  // namespace

}  // namespace zuli::cnab400
