// Unicred (091 and 136), CNAB 400, in two variants over one set of records:
// through Bradesco's format (layout 16, files of bank 091) and Unicred's own
// (layout 32, return 41, files of bank 136), which adds the fine, the interest
// and the occurrence to the detail and settles only liquidations ("06").
#include "ZuliCnab400.h"

#include <platform/clock.h>
#include <platform/error.h>
#include <platform/messages.h>
#include <platform/text.h>

using namespace platform;
using namespace zuli::remessa;
using namespace zuli::retorno;

namespace zuli::cnab400 {

namespace {

QString DigitoOuZero(const QString& d) { return d.trimmed().isEmpty() ? QStringLiteral("0") : d.trimmed().left(1); }

}  // namespace

class TZuliRemDestUnicredBra400 : public TZuliRemDestCNAB400 {
 public:
  QString NomeArquivo(const zuli::remessa::Corrida& c) const override {
    return c.Pasta() + NomeArquivoUnicred(c, QStringLiteral("R400_"));
  }
  int PegarCodigoBanco() const override { return 91; }

  void MontarHeader(Escritor& w, const Dataset& ds, const ValoresGravar&, qint64 numeroArquivo) override {
    w.Escrever(Header(ds, numeroArquivo));
  }

  void MontarDetalhe(Escritor& w, const Dataset& ds, const ValoresGravar& v) override { w.Escrever(Detalhe(ds, v)); }

  PosicoesConta ContaRetorno() const override { return {2, {25, 29}, {30, 42}}; }

  // Unicred's accounts stand under either of its codes.
  QList<int> PegarCaixasConta(const QStringList& linhas) override {
    const int agencia = PegarAgenciaRetorno(linhas);
    const qint64 conta = PegarContaRetorno(linhas);
    for (int banco : {91, 136}) {
      QVariant caixa;
      if (VerificarCfgBancaria(caixa, banco, agencia, static_cast<double>(conta), QString())) return {caixa.toInt()};
    }
    throw Error(Vdconsts::text("ZuliSRetornoContaNaoLocalizada", QString::number(PegarCodigoBanco()),
                               QString::number(agencia), QString::number(conta)));
  }

  TituloRetorno TratarLinhaRetorno(const QString& linha, int n) override {
    PosicoesRetorno p;
    p.nossoNumero = {127, 146};
    p.tarifa = {};
    p.data = {147, 152};
    TituloRetorno t = LerTitulo(linha, n, p);
    // The number as the remittance sent it (193-203), its check digit last.
    t.nossoNumero = NumeroSemDigito(linha, 127, 146, n, QStringLiteral("Nosso Número"));
    SoLiquidacao(t);
    return t;
  }

 protected:
  Campos Header(const Dataset& ds, qint64 numeroArquivo) const {
    return Trocar(HeaderPadrao(ds, "UNICRED"), {
                                                   {27, 20, N, Texto(ds, "CodigoCedente")},
                                                   {101, 7, A, ""},
                                                   {108, 3, A, "001"},
                                                   // The number this file takes: the counter moves once, after the
                                                   // file is whole.
                                                   {111, 7, N, numeroArquivo + 1},
                                                   {118, 277, A, ""},
                                               });
  }

  Campos Detalhe(const Dataset& ds, const ValoresGravar& v) const {
    return Trocar(DetalhePadrao(ds, v),
                  {
                      {2, 5, N, Texto(ds, "NumeroAgencia")},
                      {7, 1, A, DigitoOuZero(Texto(ds, "DigitoAgencia"))},
                      {8, 12, N, Texto(ds, "NumeroConta")},
                      {20, 1, A, DigitoOuZero(Texto(ds, "DigitoConta"))},
                      {21, 1, A, "0"},
                      {22, 3, N, v._ACarteira.trimmed()},
                      {25, 13, N, 0},
                      {38, 25, A, ""},
                      {63, 3, N, PegarCodigoBanco()},
                      {66, 2, A, "00"},
                      {68, 25, N, 0},
                      {93, 13, A, ""},
                      {106, 6, A, "0  001"},
                      {112, 9, A, Texto(ds, "NumeroDctoCR").left(9).rightJustified(9, u' ')},
                      {140, 3, A, "   "},
                      {148, 3, A, ""},
                      {151, 6, D, DataDe(ds, "DataEmissaoCR")},
                      {157, 4, N, 0},
                      {161, 13, N, 0},
                      {193, 11, N, Texto(ds, "NossoNumero")},
                      {204, 15, N, 0},
                      {275, 40, A, EnderecoCliente(ds, QStringLiteral(" "))},
                      {315, 12, A, Bairro(ds).rightJustified(12, u' ')},
                      {327, 8, N, Vdsfuncoes_u::TirarMascaraCEP(Texto(ds, "CEPEnderCliente"))},
                      {335, 20, A, Texto(ds, "NomeMunic")},
                      {355, 2, A, Texto(ds, "SiglaEstado")},
                      {357, 38, A, Nutil::LimparAcentuacao(Texto(ds, "RazaoSocialCliente")).toUpper()},
                  });
  }

  static QString Bairro(const Dataset& ds) { return Texto(ds, "BairroEnderCliente").trimmed().left(12); }
  // The address keeps its accents and case.
  static QString EnderecoCliente(const Dataset& ds, const QString& sep) {
    const Field& casa = ds[QStringLiteral("NumEnderCliente")];
    return (Texto(ds, "LogradCliente") + u' ' + Texto(ds, "EnderecoCliente").trimmed() + sep +
            (casa.isNull() || casa.asInteger() == 0 ? QStringLiteral("SN") : casa.asString()) + sep +
            Texto(ds, "ComplEnderCliente"))
        .left(40);
  }
};

// Unicred's own variant: its rows over the Bradesco-format records.
class TZuliRemDestUnicred400 final : public TZuliRemDestUnicredBra400 {
 public:
  // Unicred 400 names its file as SICOOB does.
  QString NomeArquivo(const zuli::remessa::Corrida& c) const override { return NomeArquivoCbr(c); }
  void LerCorrida(const zuli::remessa::Corrida& c) override { FOcorrencia = c.Texto("pIdentificacaoOcorrencia"); }

  int PegarCodigoBanco() const override { return 136; }

  void MontarHeader(Escritor& w, const Dataset& ds, const ValoresGravar&, qint64 numeroArquivo) override {
    w.Escrever(Trocar(Header(ds, numeroArquivo), {{108, 3, A, "000"}}));
  }

  void MontarDetalhe(Escritor& w, const Dataset& ds, const ValoresGravar& v) override {
    const QString multa = CodigoMulta(v);
    const QString juro = CodigoJuro(v);
    w.Escrever(Trocar(Detalhe(ds, v),
                      {
                          // The document number, returned by the bank with the title.
                          {38, 25, A, Texto(ds, "NumeroDctoCR").trimmed()},
                          {68, 25, A, ""},
                          {93, 1, A, "0"},
                          {94, 1, A, multa},
                          {95, 10, V, multa == QLatin1String("3") ? Decimal() : ValorDe(ds, "TaxaMultaConta")},
                          {105, 1, A, juro},
                          {106, 1, A, "0"},
                          {107, 2, A, ""},
                          {109, 2, A, FOcorrencia.isEmpty() ? QStringLiteral("01") : FOcorrencia},
                          {111, 10, A, Texto(ds, "NumeroDctoCR").left(10)},
                          {140, 3, A, "000"},
                          // "1" the amount per day of the monthly rate, "2" the rate; exempt ("5") none.
                          {148, 3, N, 0},
                          {151, 6, D, DataDe(ds, "DataEmissaoCR")},
                          {157, 4, N, 0},
                          {161, 13, V, PegarValorJuroDia(juro, ValorDe(ds, "ValorCR"), ValorDe(ds, "TaxaJuroConta"))},
                          {275, 40, A, EnderecoCliente(ds, QStringLiteral(", "))},
                          {315, 12, A, Bairro(ds)},
                          {357, 38, A, " "},
                      }));
  }

  PosicoesConta ContaRetorno() const override { return {2, {18, 21}, {23, 30}}; }

  TituloRetorno TratarLinhaRetorno(const QString& linha, int n) override {
    TituloRetorno t;
    t.linha = n;
    t.nossoNumero = NumeroSemDigito(linha, 46, 61, n, QStringLiteral("Nosso Número"));
    t.ocorrencia = Campo(linha, 109, 110);
    t.dataPagamento = Data(linha, 111, 116, n);
    t.tarifa = Valor(linha, 182, 188, n, QStringLiteral("Tarifa"));
    t.desconto =
        Valor(linha, 228, 240, n, QStringLiteral("Abatimento")) + Valor(linha, 241, 253, n, QStringLiteral("Desconto"));
    t.valorPago = Valor(linha, 254, 266, n, QStringLiteral("Valor Pago"));
    t.juros = Valor(linha, 267, 279, n, QStringLiteral("Juros"));
    Valor(linha, 153, 165, n, QStringLiteral("Valor do Título"));
    // Only a liquidation settles; any other line is listed.
    if (t.ocorrencia != QLatin1String("06")) {
      t.liquidacao = false;
      t.motivo = Vdconsts::text("ZuliSRetornoOcorrencia", t.ocorrencia);
    }
    return t;
  }

 private:
  static QString CodigoMulta(const ValoresGravar& v) {
    const QString m = v._AMulta.trimmed();
    return m == QLatin1String("1") || m == QLatin1String("2") ? m : QStringLiteral("3");
  }
  static QString CodigoJuro(const ValoresGravar& v) {
    const QString j = v._AJuro.trimmed();
    return j == QLatin1String("1") || j == QLatin1String("2") ? j : QStringLiteral("5");
  }

  QString FOcorrencia;
};

std::unique_ptr<TnDestinoRem> CriarUnicredBra400() { return std::make_unique<TZuliRemDestUnicredBra400>(); }
std::unique_ptr<TnDestinoRem> CriarUnicred400() { return std::make_unique<TZuliRemDestUnicred400>(); }

namespace {
const RegistroDestino registroBra{{
    .classe = "TZuliRemDestUnicredBra400",
    .fabrica = CriarUnicredBra400,
    .remessas = {{16,
                  "Bradesco - Padrão 400 - Unicred",
                  {91, 136},
                  {.toma = {"pCaminhoPastaDestino", "pIdentificacaoOcorrencia", "pCarteira"},
                   .especies = EspeciesBradesco()}}},
    .retornos = {{.numero = 16, .legenda = "Bradesco - Padrão 400 - Unicred"}},
}};
const RegistroDestino registro{{
    .classe = "TZuliRemDestUnicred400",
    .fabrica = CriarUnicred400,
    .remessas = {{32,
                  "Unicred - Padrão CNAB 400",
                  {91, 136},
                  {.toma = {"pCaminhoPastaDestino", "pIdentificacaoOcorrencia", "pCarteira"},
                   .listas = {{"pIdentificacaoOcorrencia",
                               {"Remessa=01\r\nPedido de baixa=02\r\nConcessão de Abatimento=04\r\nCancelamento de "
                                "Abatimento=05\r\nAlteração de vencimento=06\r\nAlteração de Seu Número=08\r\n"
                                "Alteração de outros dados (Alteração de dados do pagador)=31",
                                "01"}}},
                   .especies = EspeciesBradesco()}}},
    .retornos = {{.numero = 41, .legenda = "Unicred - Padrão CNAB 400", .tarifa = true}},
}};
}  // namespace

}  // namespace zuli::cnab400
