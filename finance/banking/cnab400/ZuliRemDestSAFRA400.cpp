// Safra (422), CNAB 400 (remittance 46, return 42): the file number in every
// record, a trailer with the count and the total of the titles written, and
// no file for an empty remittance.
#include "ZuliCnab400Numerado.h"

#include <platform/clock.h>
#include <platform/text.h>

using namespace platform;
using namespace zuli::remessa;
using namespace zuli::retorno;

namespace zuli::cnab400 {

// A run first passes through Recusa and LerCorrida, which keeps the acceptance option for the
// details. MontarHeader then starts the numbering inherited from the base class, and each detail
// is counted before it is written, so the header has to come first. Header and details both end
// with FSeqArquivo in 392-394. The return does not use column ranges handed to the base: each line
// is read here into a TituloRetorno, which is marked as not settling when it lacks money or a
// date.
class TZuliRemDestSAFRA400 final : public TnDestinoCnab400Numerado {
 public:
  // An empty string means the run may go on. Only the exact text "2" is refused, before any record
  // is built.
  QString Recusa(const zuli::remessa::Corrida& c) const override {
    if (c.Texto("pProtesto") == QLatin1String("2"))
      return QStringLiteral(
          "A opção de Protesto selecionada não está disponível para o leiaute \"Safra - Padrão CNAB 400\".");
    return {};
  }
  // Only 1 means accepted; other values give "N" at column 150.
  void LerCorrida(const zuli::remessa::Corrida& c) override { FAceite = c.Inteiro("pAceite") == 1; }

  int PegarCodigoBanco() const override { return 422; }

  void MontarHeader(Escritor& w, const Dataset& ds, const ValoresGravar&, qint64 numeroArquivo) override {
    // Has to run before the record is put together, since the last field of the header reads
    // FSeqArquivo.
    Iniciar(numeroArquivo);
    w.Escrever(Trocar(HeaderPadrao(ds, "BANCO SAFRA"), {
                                                           {27, 5, N, Texto(ds, "NumeroAgencia")},
                                                           {32, 8, N, Texto(ds, "NumeroConta")},
                                                           {40, 1, N, Digito(ds)},
                                                           {41, 6, A, ""},
                                                           {101, 291, A, ""},
                                                           {392, 3, N, FSeqArquivo},
                                                       }));
  }

  void MontarDetalhe(Escritor& w, const Dataset& ds, const ValoresGravar& v) override {
    // The length of the bare digits picks the kind of registration at column 2: 11 digits, the
    // length of a CPF, give "01" and every other length gives "02". The payer's kind at 219 comes
    // from TipoInscrCli instead.
    const QString inscricao = Nutil::SoDigitosOuZero(Texto(ds, "InscrFederal"));
    // One call for each detail keeps the trailer's count and total equal to the titles written; a
    // detail added without it would be missing from both.
    Contar(ds);
    w.Escrever(Trocar(
        DetalhePadrao(ds, v),
        {
            {2, 2, A, inscricao.size() == 11 ? "01" : "02"},
            {18, 5, N, Texto(ds, "NumeroAgencia")},
            {23, 8, N, Texto(ds, "NumeroConta")},
            {31, 1, N, Digito(ds)},
            {32, 31, A, ""},
            {63, 9, N, Nutil::SoDigitosOuZero(Texto(ds, "NossoNumero"))},
            {72, 30, A, ""},
            {102, 3, A, "000"},
            {105, 1, A, ""},
            {106, 2, N, Nutil::SoDigitosOuZero(v._AProtestoDias)},
            {108, 1, A, v._ATipoCobranca.trimmed() == QLatin1String("2") ? "1" : "2"},
            {143, 5, N, Texto(ds, "NumeroAgencia")},
            {148, 2, N, Exato(v._AEspecieTitulo, 2, "Espécie do Título")},
            {150, 1, A, FAceite ? "S" : "N"},
            {157, 4, A, "0101"},
            {161, 13, V, PegarValorJuroDia(v._AJuro.trimmed(), ValorDe(ds, "ValorCR"), ValorDe(ds, "TaxaJuroConta"))},
            {219, 2, A, ds[QStringLiteral("TipoInscrCli")].asInteger() == 1 ? "01" : "02"},
            {275, 30, A, Limpo(EnderecoJunto(ds))},
            {305, 10, A, Limpo(Texto(ds, "ComplEnderCliente"))},
            {315, 10, A, Limpo(Texto(ds, "BairroEnderCliente"))},
            {325, 2, A, ""},
            {327, 8, N, Vdsfuncoes_u::TirarMascaraCEP(Texto(ds, "CEPEnderCliente"))},
            {352, 37, A, ""},
            {389, 3, N, Texto(ds, "CodigoBanco")},
            {392, 3, N, FSeqArquivo},
        }));
  }

  // The return names no account: the bank's accounts are the file's (the default).
  TituloRetorno TratarLinhaRetorno(const QString& linha, int n) override {
    TituloRetorno t;
    t.linha = n;
    Numero(linha, 169, 173, n, QStringLiteral("Agência"));
    // Eight digits and the check digit (135), which the receivable does not keep.
    t.nossoNumero = NumeroSemDigito(linha, 127, 135, n, QStringLiteral("Nosso Número"));
    // The occurrence code is kept as text, so a leading zero survives, and it plays no part in the
    // settlement test below.
    t.ocorrencia = Campo(linha, 109, 110);
    t.valorPago = Valor(linha, 254, 264, n, QStringLiteral("Valor Pago"));
    t.desconto = Valor(linha, 241, 251, n, QStringLiteral("Desconto"));
    t.juros = Valor(linha, 267, 277, n, QStringLiteral("Juros"));
    t.dataPagamento = Data(linha, 296, 301, n);
    // Only money paid on a day settles.
    if (!(Decimal() < t.valorPago) || !t.dataPagamento.isValid()) {
      // Reached when the paid value is zero or negative, or when the date is invalid; one of them
      // is enough. A line with 150.00 and no date does not settle. No branch here sets liquidacao
      // to true: otherwise it keeps the default of TituloRetorno.
      t.liquidacao = false;
      t.motivo = Vdconsts::text("ZuliSCnab400SemValor");
    }
    return t;
  }

 private:
  // The trim comes before the cut, so " 7" gives "7"; an empty field stays empty.
  static QString Digito(const Dataset& ds) { return Texto(ds, "DigitoConta").trimmed().left(1); }

 private:
  // Until LerCorrida runs, the details would say "N".
  bool FAceite = false;
};

std::unique_ptr<TnDestinoRem> CriarSafra400() { return std::make_unique<TZuliRemDestSAFRA400>(); }

namespace {
// Remittance and return have different numbers here, 46 and 42, so one cannot be used to look up
// the other. The pAceite in toma is the name LerCorrida reads and has to be spelled the same.
const RegistroDestino registro{{
    .classe = "TZuliRemDestSAFRA400",
    .fabrica = CriarSafra400,
    .remessas = {{46,
                  "Safra - Padrão CNAB 400",
                  {422},
                  {.toma = {"pAceite"},
                   .listas = {{"pJuro", {"Valor por Dia=1", "1"}}},
                   .especies = {"Duplicata Mercantil=01\nNota Promissória=02\nNota de Seguro=03\nRecibo=05\nDuplicata "
                                "de Serviços=09",
                                "01"}}}},
    .retornos = {{.numero = 42, .legenda = "Safra - Padrão CNAB 400", .tarifa = true, .ofereceTarifa = false}},
}};
}  // namespace

}  // namespace zuli::cnab400
