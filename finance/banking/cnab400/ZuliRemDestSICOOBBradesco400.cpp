// SICOOB through Bradesco (layout 39), CNAB 400: the files say 756 while the
// cash account is Bradesco's (237); the bank's title number is the issue year,
// the three-character prefix and six digits of ours, and the return names the
// account in its header.
#include "ZuliCnab400.h"

#include <platform/clock.h>
#include <platform/error.h>
#include <platform/messages.h>
#include <platform/text.h>

using namespace platform;
using namespace zuli::remessa;
using namespace zuli::retorno;

namespace zuli::cnab400 {

class TZuliRemDestSICOOBBradesco400 final : public TZuliRemDestCNAB400 {
 public:
  // The titles carry Bradesco's numbers.
  int BancoCorrespondente() const override { return 237; }

  int PegarCodigoBanco() const override { return 756; }

  void MontarHeader(Escritor& w, const Dataset& ds, const ValoresGravar& v, qint64 numeroArquivo) override {
    // A shorter prefix would shift every later field of the details.
    if (v._APrefixoNossoNumero.trimmed().size() != 3)
      throw Error(Vdconsts::text("ZuliSCnab400Prefixo", v._APrefixoNossoNumero.trimmed()));
    w.Escrever(Trocar(HeaderPadrao(ds, "BANCOOB"), {
                                                       {12, 15, A, "       COBRANCA"},
                                                       {27, 13, N, Texto(ds, "NumeroAgencia").left(13)},
                                                       {40, 7, N, Nutil::SoDigitosOuZero(Texto(ds, "CodigoCedente"))},
                                                       {101, 8, A, ""},
                                                       {109, 2, A, "SX"},
                                                       {111, 7, N, numeroArquivo + 1},
                                                       {118, 277, A, ""},
                                                   }));
  }

  // The issue year, the prefix and six digits of ours (its check digit, the
  // last, apart): a shorter number is completed on the left, so its return
  // (76-81) still names it.
  // The title's number and its check digit, the last character (Bradesco's may be "P").
  static QString Digito(const Dataset& ds) {
    const QString n = Texto(ds, "NossoNumero").trimmed();
    return n.isEmpty() ? QStringLiteral("0") : n.right(1);
  }
  static QString NumeroBanco(const Dataset& ds, const ValoresGravar& v) {
    const QString n = Texto(ds, "NossoNumero").trimmed();
    const QString d = Nutil::SoDigitosOuZero(n.isEmpty() ? n : n.chopped(1));
    // The remittance source's own form: the whole bank number before its check digit.
    if (d.size() == 11) return d;
    const QDate emissao = DataDe(ds, "DataEmissaoCR");
    return (emissao.isValid() ? emissao.toString(QStringLiteral("yy")) : QStringLiteral("00")) +
           v._APrefixoNossoNumero.trimmed() + d.left(6).rightJustified(6, u'0');
  }

  void MontarDetalhe(Escritor& w, const Dataset& ds, const ValoresGravar& v) override {
    const QString numero = NumeroBanco(ds, v);
    const QString endereco = EnderecoComNumero(ds) + Texto(ds, "ComplEnderCliente").trimmed();
    w.Escrever(Trocar(DetalhePadrao(ds, v), {
                                                {2, 19, N, 0},
                                                {21, 10, N, Texto(ds, "NumeroAgencia").left(10)},
                                                {31, 7, N, Nutil::SoDigitosOuZero(Texto(ds, "CodigoCedente"))},
                                                {63, 8, N, 0},
                                                {71, 11, AI, numero},
                                                {82, 1, AI, Digito(ds)},
                                                {83, 10, N, 0},
                                                {93, 1, N, v._AEmissaoBoleto.trimmed()},
                                                {94, 1, A, "N"},
                                                {95, 14, A, ""},
                                                {109, 2, A, "02"},
                                                {111, 10, A, numero.mid(5, 5)},
                                                {140, 8, N, 0},
                                                {150, 1, A, "A"},
                                                {157, 4, A, "0101"},
                                                {174, 6, D, DataDe(ds, "DataVctoCR")},
                                                {275, 40, A, Limpo(endereco)},
                                                {315, 12, A, ""},
                                                {335, 1, A, ""},
                                                {336, 14, N, Nutil::SoDigitosOuZero(Texto(ds, "InscrFederalCli"))},
                                                {350, 2, N, ds[QStringLiteral("TipoInscrCli")].asInteger()},
                                                {352, 43, A, Limpo(Texto(ds, "RazaoSocialCliente"))},
                                            }));
  }

  // The bank's fee always comes with the receipt.
  Leitura LerArquivo(const QString& caminho, const QString& tipoCobranca) override {
    ImportarTarifa = true;
    return TZuliRemDestCNAB400::LerArquivo(caminho, tipoCobranca);
  }

  // The header names the account; it is looked for among Bradesco's.
  PosicoesConta ContaRetorno() const override { return {1, {101, 104}, {106, 112}, 237}; }

  TituloRetorno TratarLinhaRetorno(const QString& linha, int n) override {
    TituloRetorno t;
    t.linha = n;
    t.nossoNumero = QString::number(Numero(linha, 76, 81, n, QStringLiteral("Nosso Número")));
    t.ocorrencia = Campo(linha, 109, 110);
    t.valorPago = Valor(linha, 254, 266, n, QStringLiteral("Valor Pago"));
    t.tarifa = Valor(linha, 189, 201, n, QStringLiteral("Tarifa"));
    t.desconto =
        Valor(linha, 228, 240, n, QStringLiteral("Abatimento")) + Valor(linha, 241, 253, n, QStringLiteral("Desconto"));
    t.juros =
        Valor(linha, 202, 214, n, QStringLiteral("Juros")) + Valor(linha, 267, 279, n, QStringLiteral("Juros de Mora"));
    Valor(linha, 153, 165, n, QStringLiteral("Valor do Título"));
    t.dataPagamento = Data(linha, 296, 301, n);
    return t;
  }
};

std::unique_ptr<TnDestinoRem> CriarSicoobBradesco400() { return std::make_unique<TZuliRemDestSICOOBBradesco400>(); }

namespace {
const RegistroDestino registro{{
    .classe = "TZuliRemDestSICOOBBradesco400",
    .fabrica = CriarSicoobBradesco400,
    .remessas = {{39,
                  "SICOOB - Padrão CNAB 400 - Corresp. Bradesco",
                  {237},
                  {.toma = {"pCarteira", "pPrefixoNossoNumero"},
                   .especies = {"Duplicata=01\nNota Promissória=02\nRecibo=03\nLetra de Câmbio=10\nNota de Débito=11\n"
                                "Duplicata de Serviço=12\nOutros=99",
                                "01"}}}},
    .retornos = {{.numero = 39, .legenda = "SICOOB - Padrão CNAB 400 - Corresp. Bradesco"}},
}};
}  // namespace

}  // namespace zuli::cnab400
