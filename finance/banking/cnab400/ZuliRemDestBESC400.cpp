// BESC (027), CNAB 400: the detail carries the title's ASBACE key, the same
// one its boleto prints; the return gives the title's value and is found in
// any of the bank's cash accounts.
#include "ZuliCnab400.h"

#include <platform/finance/boleto_bancos.h>

#include <platform/clock.h>
#include <platform/error.h>
#include <platform/text.h>

using namespace platform;
using namespace zuli::remessa;
using namespace zuli::retorno;

namespace zuli::cnab400 {

// Builds the BESC remittance as overrides laid over the shared CNAB 400 header and detail, and
// turns each return line into a title. MontarDetalhe settles the run's options first (who numbers
// the title, fine, interest) and writes the record afterwards, so a bad account digit stops it
// before that record goes out. On the return, LerTitulo fills a title and TratarLinhaRetorno then
// corrects its number and its money before SoLiquidacao judges it. The object keeps no state of
// its own between calls.
class TZuliRemDestBESC400 final : public TZuliRemDestCNAB400 {
 public:
  int PegarCodigoBanco() const override { return 27; }

  // Fields are start, width, type and value, and they must abut: 27 with width 4 ends at 30, the
  // next starts at 31. The last one here, 390 with width 5, ends at 394.
  void MontarHeader(Escritor& w, const Dataset& ds, const ValoresGravar&, qint64 numeroArquivo) override {
    w.Escrever(
        Trocar(HeaderPadrao(ds, "BANCO BESC S/A"), {
                                                       {27, 4, N, Texto(ds, "CodigoCedente")},
                                                       {31, 16, A, ""},
                                                       {47, 30, A, Nutil::LimparAcentuacao(Texto(ds, "NomeEscrit"))},
                                                       {101, 2, A, ""},
                                                       {103, 2, A, "31"},
                                                       {105, 285, A, ""},
                                                       {390, 5, N, numeroArquivo},
                                                   }));
  }

  void MontarDetalhe(Escritor& w, const Dataset& ds, const ValoresGravar& v) override {
    bool ok = false;
    // Parsed before anything is written, because 27 is a numeric field of one position: an empty
    // digit or a letter such as "X" leaves ok false and raises the error below.
    const qint64 digito = Texto(ds, "DigitoConta").trimmed().toLongLong(&ok);
    if (!ok)
      throw Error(QStringLiteral("Dígito da conta \"%1\" da conta %2 não é um número: o arquivo não foi gerado.")
                      .arg(Texto(ds, "DigitoConta"), Texto(ds, "NumeroConta")));
    const QString nn = Texto(ds, "NossoNumero").trimmed();
    // "1" means the bank issues the boleto. Field 63-70 then changes type as well as value, going
    // out as blank text instead of a number.
    const bool comNumero = v._AEmissaoBoleto.trimmed() != QLatin1String("1");
    // Without a fine option, 75-79 carries zero even when the account has a fine rate configured.
    const bool multa = !v._AMulta.trimmed().isEmpty() && v._AMulta != QLatin1String("0");
    // Option "3" sends zero, "1" the amount JuroDia works out for the title, and anything else the
    // account's rate as it stands. Position 161 has to agree with this choice: "0" goes with the
    // JuroDia amount, "1" with the other two cases.
    const Decimal juro = v._AJuro == QLatin1String("3")   ? Decimal()
                         : v._AJuro == QLatin1String("1") ? JuroDia(v, ds)
                                                          : ValorDe(ds, "TaxaJuroConta");
    // The agency goes out twice, at 18-20 and at 143-147, and is also an input of the key at
    // 83-107. That key takes the account with its digit appended, while 21-26 and 27 hold the two
    // apart, so a change to how either is read must reach both places.
    w.Escrever(
        Trocar(DetalhePadrao(ds, v),
               {
                   {18, 3, N, Texto(ds, "NumeroAgencia")},
                   {21, 6, N, Texto(ds, "NumeroConta")},
                   {27, 1, N, digito},
                   {28, 10, A, ""},
                   {38, 25, A, Limpo(v._AMensagem)},
                   {63, 8, comNumero ? N : A, comNumero ? nn : QString()},  // the bank numbers its own
                   {71, 2, N, v._AProtesto.trimmed() == QLatin1String("1") ? v._AProtestoDias : "0"},
                   {73, 2, A, "00"},
                   {75, 5, V, multa ? ValorDe(ds, "TaxaMultaConta") : Decimal()},
                   {80, 3, A, ""},
                   {83, 25, A,
                    zuli::boleto::GerarChaveASBACE(nn, Texto(ds, "NumeroConta") + Texto(ds, "DigitoConta").trimmed(),
                                                   Texto(ds, "NumeroAgencia"))},
                   {108, 3, A, "101"},
                   {143, 5, N, Texto(ds, "NumeroAgencia")},
                   {157, 4, A, "0400"},
                   {161, 1, A, v._AJuro == QLatin1String("1") ? "0" : "1"},
                   {162, 12, V, juro},
                   {219, 2, A, ds[QStringLiteral("TipoInscrCli")].asInteger() == 1 ? "01" : "02"},
                   {275, 40, A,
                    Limpo(Texto(ds, "LogradCliente") + Texto(ds, "EnderecoCliente") + Texto(ds, "NumEnderCliente"))},
                   {350, 2, A, Texto(ds, "SiglaEstado").rightJustified(2, u' ')},
                   {352, 42, A, ""},
                   {394, 1, A, "0"},
               }));
  }

  // Each account numbers its titles from 1, and the return names no account:
  // the title is looked for in the bank's accounts only.

  TituloRetorno TratarLinhaRetorno(const QString& linha, int n) override {
    // The fee range is emptied before LerTitulo receives the positions, so the default one is not
    // applied to this bank's lines.
    PosicoesRetorno p;
    p.tarifa = {};
    // Must come before the two assignments below: the paid value is computed from the discount and
    // interest this call reads. A title of 100.00 with 5.00 discount and 2.00 interest gives
    // 97.00.
    TituloRetorno t = LerTitulo(linha, n, p);
    // Sent with its check digit, which the receivable does not keep.
    t.nossoNumero = NumeroSemDigito(linha, 63, 70, n, QStringLiteral("Nosso Número"));
    // The line gives the title's value: the money is that less the discount
    // plus the interest.
    t.valorPago = Valor(linha, 153, 165, n, QStringLiteral("Valor do Título")) - t.desconto + t.juros;
    // Runs last, so that it sees the corrected number and value.
    SoLiquidacao(t);
    return t;
  }
};

std::unique_ptr<TnDestinoRem> CriarBesc400() { return std::make_unique<TZuliRemDestBESC400>(); }

namespace {
// The two species lists use different codes for the same document: Duplicata is 21 in the first
// and 1 when the bank issues the boleto, Outros 39 and 99. The string after each list is one of
// that list's own codes, so the two must be changed together.
const RegistroDestino registro{{
    .classe = "TZuliRemDestBESC400",
    .fabrica = CriarBesc400,
    .remessas = {{9,
                  "BESC - Padrão 400",
                  {27},
                  {.especies = {"Duplicata=21\nNota Promissória=22\nNota de Seguro=23\nCobrança Seriada=24\nRecibo=25\n"
                                "Letra de Câmbio=30\nDuplicata Prestação de Serviço=31\nOutros=39",
                                "21"},
                   .especiesBancoEmite = Opcoes{"Duplicata=1\nNota  Promissória=2\nNota  de  Seguro=3\nCobrança  "
                                                "Seriada=4\nRecibo=5\nLetra  de  Câmbio=10\nDuplicata  Prestação  de  "
                                                "Serviço=11\nOutros=99",
                                                "1"}}}},
    .retornos = {{.numero = 9, .legenda = "BESC - Padrão 400"}},
}};
}  // namespace

}  // namespace zuli::cnab400
