// Unibanco (409), CNAB 400: a header and trailer filled with zeros, the two
// protest instructions, and a return whose title number is 10 or 14 digits and
// a check digit by the collection type, found in any of the bank's cash accounts.
#include "ZuliCnab400.h"

#include <platform/clock.h>
#include <platform/text.h>

using namespace platform;
using namespace zuli::remessa;
using namespace zuli::retorno;

namespace zuli::cnab400 {

class TZuliRemDestUNIBANCO400 final : public TZuliRemDestCNAB400 {
 public:
  int PegarCodigoBanco() const override { return 409; }

  // The counter moves with each file but is not written in it.
  void MontarHeader(Escritor& w, const Dataset& ds, const ValoresGravar&, qint64) override {
    w.Escrever(Trocar(HeaderPadrao(ds, "UNIBANCO"), {
                                                        {27, 4, N, Texto(ds, "NumeroAgencia")},
                                                        {31, 6, N, Texto(ds, "NumeroConta")},
                                                        {37, 1, N, Digito(ds)},
                                                        {38, 9, N, 0},
                                                        {101, 8, A, "01600BPI"},
                                                        {109, 286, N, 0},
                                                    }));
  }

  void MontarDetalhe(Escritor& w, const Dataset& ds, const ValoresGravar& v) override {
    const QString nn = Texto(ds, "NossoNumero").trimmed();
    const bool protesto = v._AProtesto.trimmed() == QLatin1String("1");
    const int dias = v._AProtestoDias.trimmed().toInt();
    const Decimal juro = v._AJuro == QLatin1String("3")   ? Decimal()
                         : v._AJuro == QLatin1String("1") ? JuroDia(v, ds)
                                                          : ValorDe(ds, "TaxaJuroConta");
    w.Escrever(
        Trocar(DetalhePadrao(ds, v),
               {
                   {1, 3, A, "102"},
                   {18, 4, N, Texto(ds, "NumeroAgencia")},
                   {22, 6, N, Texto(ds, "NumeroConta")},
                   {28, 1, N, Digito(ds)},
                   {29, 9, N, 0},
                   {63, 10, N, nn.left(10)},
                   {73, 1, N, nn.mid(10, 1).isEmpty() ? "0" : nn.mid(10, 1)},
                   {74, 30, A, ""},
                   {104, 7, A, "R$14401"},
                   {111, 10, A, Texto(ds, "NumeroDctoCR").left(10).rightJustified(10, u' ')},
                   {140, 4, A, "4090"},
                   {144, 4, N, Texto(ds, "NumeroAgencia")},
                   {157, 4, A, protesto ? "0601" : "0701"},
                   {161, 13, V, juro},
                   {219, 2, A, ds[QStringLiteral("TipoInscrCli")].asInteger() == 1 ? "01" : "02"},
                   {235, 30, A, Limpo(Texto(ds, "RazaoSocialCliente"))},
                   {265, 10, A, ""},
                   {275, 30, A,
                    Limpo(Texto(ds, "LogradCliente") + Texto(ds, "EnderecoCliente") + Texto(ds, "NumEnderCliente"))},
                   {305, 10, A, Limpo(Texto(ds, "ComplEnderCliente"))},
                   {352, 30, A, ""},
                   {382, 10, N, 0},
                   {392, 2, A,
                    !protesto   ? "  "
                    : dias > 29 ? "03"
                                : v._AProtestoDias.trimmed().rightJustified(2, u'0')},
                   {394, 1, A, "0"},
               }));
  }

  void MontarTrailer(Escritor& w, const Dataset&, const ValoresGravar&) override {
    w.Escrever({
        {1, 1, A, "9"},
        {2, 393, N, 0},
    });
  }

  Leitura LerArquivo(const QString& caminho, const QString& tipoCobranca) override {
    FTipoCobranca = tipoCobranca.trimmed();
    return TZuliRemDestCNAB400::LerArquivo(caminho, tipoCobranca);
  }
  // Each account numbers its titles from 1 and the return names none: the
  // title is looked for in the bank's accounts only (the default).

  TituloRetorno TratarLinhaRetorno(const QString& linha, int n) override {
    TituloRetorno t;
    t.linha = n;
    // The number ends in its check digit, which the receivable does not keep.
    const int ate = FTipoCobranca == QLatin1String("1") ? 73 : FTipoCobranca == QLatin1String("2") ? 77 : 0;
    t.nossoNumero = ate ? NumeroSemDigito(linha, 63, ate, n, QStringLiteral("Nosso Número")) : QStringLiteral("0");
    t.ocorrencia = Campo(linha, 109, 110);
    // The line gives the title's value, not the money: what came in is that
    // value less the discount plus the interest, so the interest is not lost.
    const Decimal valor = Valor(linha, 153, 165, n, QStringLiteral("Valor do Título"));
    t.desconto = Valor(linha, 241, 253, n, QStringLiteral("Desconto"));
    t.juros = Valor(linha, 267, 279, n, QStringLiteral("Juros"));
    t.valorPago = valor - t.desconto + t.juros;
    t.dataPagamento = Data(linha, 111, 116, n);
    SoLiquidacao(t);
    return t;
  }

 private:
  static QString Digito(const Dataset& ds) { return Texto(ds, "DigitoConta").trimmed().left(1); }
  QString FTipoCobranca;
};

std::unique_ptr<TnDestinoRem> CriarUnibanco400() { return std::make_unique<TZuliRemDestUNIBANCO400>(); }

namespace {
const RegistroDestino registro{{
    .classe = "TZuliRemDestUNIBANCO400",
    .fabrica = CriarUnibanco400,
    .remessas = {{11,
                  "Unibanco - Padrão 400",
                  {409},
                  {.especies = {"DM - Duplicata Mercantil=1\nNP - Nota Promissória=2\nRC - Recibo=5\nLC - Letra de "
                                "Cambio=10\nDS - Duplicata de Serviço=11\nOutros=99",
                                "1"}}}},
    .retornos = {{.numero = 11, .legenda = "Unibanco - Padrão 400", .tipoCobranca = true}},
}};
}  // namespace

}  // namespace zuli::cnab400
