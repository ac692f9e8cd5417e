// Mercantil (389), CNAB 400: the title number of 10 digits and its check
// digit, the fine at the head of the detail and the return by agency and
// account of its first detail.
#include "ZuliCnab400.h"

#include <platform/clock.h>
#include <platform/messages.h>
#include <platform/text.h>

using namespace platform;
using namespace zuli::remessa;
using namespace zuli::retorno;

namespace zuli::cnab400 {

// Each record starts from the shared layout of HeaderPadrao or DetalhePadrao, and Trocar then
// replaces the fields listed here, each given by its first column and its width. The columns are
// counted from 1 and the lists stop at 394 of the 400. For the return this class gives only column
// ranges, and the title number is looked for in 67-76, where the detail wrote it. The object
// registered at the end ties the class to layout number 37 in both directions.
class TZuliRemDestMERCANTIL400 final : public TZuliRemDestCNAB400 {
 public:
  int PegarCodigoBanco() const override { return 389; }

  // The cut to four characters matches the width of the fields at 27 and 63; it comes before the
  // trim, so a blank inside the first four shortens the result.
  static QString Agencia(const Dataset& ds) { return Texto(ds, "NumeroAgencia").left(4).trimmed(); }

  // The number written at 390 is one above the argument: numeroArquivo 4 gives 5.
  void MontarHeader(Escritor& w, const Dataset& ds, const ValoresGravar& v, qint64 numeroArquivo) override {
    w.Escrever(Trocar(HeaderPadrao(ds, "BANCANTIL"), {
                                                         {10, 2, N, v._ATipoCobranca.trimmed()},
                                                         {27, 4, N, Agencia(ds)},
                                                         {31, 15, N, Nutil::SoDigitosOuZero(Texto(ds, "InscrFederal"))},
                                                         {46, 1, A, ""},
                                                         {101, 281, A, ""},
                                                         {382, 5, A, "01600"},
                                                         {387, 3, A, ""},
                                                         {390, 5, N, numeroArquivo + 1},
                                                     }));
  }

  // The stored number ends with its check digit: "1234567" becomes "00001234567", so 67-76 and
  // 111-120 get "0000123456" and 77 gets "7".
  void MontarDetalhe(Escritor& w, const Dataset& ds, const ValoresGravar& v) override {
    // Ten digits and the check digit; a shorter number is completed on the left.
    const QString nn = Nutil::ZerosEsquerda(Nutil::SoDigitosOuZero(Texto(ds, "NossoNumero")), 11);
    // One flag drives columns 2, 4 and 5, so they have to change together: "00", "0" and zero
    // without a fine, or "09", the fine code and the rate with one.
    const bool semMulta = SemMulta(v);
    w.Escrever(Trocar(DetalhePadrao(ds, v),
                      {
                          {2, 2, A, semMulta ? "00" : "09"},
                          {4, 1, A, semMulta ? "0" : v._AMulta},
                          {5, 13, V, semMulta ? Decimal() : ValorDe(ds, "TaxaMultaConta")},
                          {18, 6, D, DataDe(ds, "DataVctoCR")},
                          {24, 5, A, ""},
                          {29, 9, N, Nutil::SoDigitosOuZero(Texto(ds, "CodigoCedente"))},
                          {63, 4, N, Agencia(ds)},
                          {67, 10, N, nn.left(10)},
                          {77, 1, A, nn.right(1)},
                          {78, 5, A, ""},
                          {83, 15, N, Nutil::SoDigitosOuZero(Texto(ds, "InscrFederal"))},
                          {98, 10, N, 0},
                          {108, 1, N, v._ATipoCobranca.trimmed()},
                          {111, 10, N, nn.left(10)},
                          {150, 1, A, "S"},
                          {174, 6, D, DataDe(ds, "DataVctoCR")},
                          {275, 40, A, Limpo(EnderecoComNumero(ds) + Texto(ds, "ComplEnderCliente").trimmed())},
                          {352, 30, A, Limpo(Texto(ds, "RazaoSocialCliente"))},
                          {382, 12, A, ""},
                          {394, 1, A, "1"},
                      }));
  }

  // The 2 is the line that names the account, the first detail; agency and account follow as
  // inclusive column ranges.
  PosicoesConta ContaRetorno() const override { return {2, {18, 21}, {22, 28}}; }
  // Ranges not assigned here keep the defaults of PosicoesRetorno.
  PosicoesRetorno Posicoes() const override {
    PosicoesRetorno p;
    p.nossoNumero = {67, 76};
    p.juros = {202, 214};
    return p;
  }
};

std::unique_ptr<TnDestinoRem> CriarMercantil400() { return std::make_unique<TZuliRemDestMERCANTIL400>(); }

namespace {
// A namespace-scope object, built during static initialisation without being called by name. The
// unnamed namespace lets the other banks use the name registro too.
const RegistroDestino registro{{
    .classe = "TZuliRemDestMERCANTIL400",
    .fabrica = CriarMercantil400,
    .remessas = {{37,
                  "Mercantil - Padrão CNAB 400",
                  {389},
                  {.especies = {"Duplicata Mercantil=01\nNota Promissória=02\nRecibo=03\nNota de Seguro=05\nDuplicata "
                                "de Prestação de Serviços=06\nOutros Documentos=07\nDesconto Escritural=09",
                                "01"}}}},
    .retornos = {{.numero = 37, .legenda = "Mercantil - Padrão CNAB 400"}},
}};
}  // namespace

}  // namespace zuli::cnab400
