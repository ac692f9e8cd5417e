// BANCOOB / SICOOB (756), CNAB 400 (layouts 13 and 30, return 13): the title
// number and its check digit around the hyphen, rates as "00.0000" digits,
// and a return in two variants chosen by its header.
#include "ZuliCnab400.h"

#include <platform/clock.h>
#include <platform/messages.h>
#include <platform/text.h>

using namespace platform;
using namespace zuli::remessa;
using namespace zuli::retorno;

namespace zuli::cnab400 {

namespace {

// Writes the bank's records by restating rows of the common header and detail, and reads a return
// line by line in place of the template's own reading. On the way out, Recusa stops a run whose
// choices the layout does not offer, LerCorrida keeps the occurrence and MontarDetalhe writes it
// in each title. On the way back, LerArquivo sets FAlternativa from the first line before handing
// over to the template, because ContaRetorno and TratarLinhaRetorno both choose their positions by
// it.
QString PrimeiroOuZero(const QString& t) { return t.trimmed().isEmpty() ? QStringLiteral("0") : t.trimmed().left(1); }
// A rate as its digits in "00.0000".
QString Taxa(const Decimal& t) { return Nutil::SoDigitosOuZero(FormatarDecimal(t, QStringLiteral("00.0000"))); }

}  // namespace

class TZuliRemDestBANCOOB400 final : public TZuliRemDestCNAB400 {
 public:
  // A refusal leaves as an exception; the empty text returned at the end means the run may go on.
  // For interest and fine just the code "1" is refused, and MontarDetalhe then writes a rate only
  // for "2", zeros for the rest.
  QString Recusa(const zuli::remessa::Corrida& c) const override {
    if (c.Texto("pEmissaoBoleto") != QLatin1String("2"))
      throw Error(
          QStringLiteral("A única opção de Emissão de Boleto disponível para o layout Bancoob 400 é a \"Cliente "
                         "Emite\""));
    if (c.Texto("pJuro") == QLatin1String("1"))
      throw Error(
          QStringLiteral("As únicas opções de Tipo de Juro disponíveis para o layout Bancoob 400 são: \"Taxa "
                         "Mensal\" e \"Isento\""));
    if (c.Texto("pMulta") == QLatin1String("1"))
      throw Error(
          QStringLiteral("As únicas opções de Tipo de Multa disponíveis para o layout Bancoob 400 são: \"Sem "
                         "Multa\" e \"Percentual\""));
    return {};
  }
  // Kept here because MontarDetalhe is given the ValoresGravar and not the run; without it each
  // title would go out as an entry, "01".
  void LerCorrida(const zuli::remessa::Corrida& c) override { FOcorrencia = c.Texto("pIdentificacaoOcorrencia"); }

  int PegarCodigoBanco() const override { return 756; }

  void MontarHeader(Escritor& w, const Dataset& ds, const ValoresGravar&, qint64) override {
    const QString cedente = Texto(ds, "CodigoCedente").trimmed();
    // "12345-6" gives 00012345 at 32-39 and 6 at 40. Without a hyphen the whole code goes to 32-39
    // and the digit is 0.
    const int traco = cedente.indexOf(u'-');
    // The first two rows together take the place of the common rows from 1 to 26, so their widths,
    // 19 and 7, must still end at 26 or Trocar raises.
    w.Escrever(Trocar(HeaderPadrao(ds, "BANCOOBCED"),
                      {
                          {1, 19, A, "01REMESSA01COBRANÇA"},
                          {20, 7, A, ""},
                          {27, 4, N, Texto(ds, "NumeroAgencia")},
                          {31, 1, A, PrimeiroOuZero(Texto(ds, "DigitoAgencia"))},
                          {32, 8, N, Nutil::SoDigitosOuZero(traco < 0 ? cedente : cedente.left(traco))},
                          {40, 1, N, traco < 0 ? "0" : Nutil::SoDigitosOuZero(cedente.mid(traco + 1, 1))},
                          {41, 6, A, ""},
                          {101, 7, A, "0000001"},
                          {108, 287, A, ""},
                      }));
  }

  void MontarDetalhe(Escritor& w, const Dataset& ds, const ValoresGravar& v) override {
    const QString nosso = Texto(ds, "NossoNumero").trimmed();
    // "1234-5" and "12345" come out alike: 00000001234 at 63-73 and 5 at 74. An empty number has
    // nothing chopped off, since chopped must not be asked for more characters than the text
    // holds.
    const int traco = nosso.indexOf(u'-');
    const Field& casa = ds[QStringLiteral("NumEnderCliente")];
    const QString endereco = Texto(ds, "LogradCliente").trimmed() + u' ' + Texto(ds, "EnderecoCliente").trimmed() +
                             u' ' + (casa.isNull() ? QString() : casa.asString());
    const QString emissao = v._AEmissaoBoleto.trimmed();
    const QString ocorrencia = FOcorrencia.trimmed().left(2);
    const QString digitoAgencia = PrimeiroOuZero(Texto(ds, "DigitoAgencia"));
    // The common detail's single interest amount at 161-173 becomes two six-digit rates and a
    // fixed character: 2.5 is formatted 02.5000 and written 025000. A rate that was not chosen is
    // an empty N value, which the zero fill turns into 000000. The district starts at 312, three
    // positions earlier than in the common detail, so the address has to end at 311.
    w.Escrever(Trocar(
        DetalhePadrao(ds, v),
        {
            {18, 4, N, Texto(ds, "NumeroAgencia")},
            {22, 1, A, digitoAgencia},
            {23, 8, N, Texto(ds, "NumeroConta").left(8)},
            {31, 1, A, PrimeiroOuZero(Texto(ds, "DigitoConta"))},
            {32, 6, N, 0},
            // Without a hyphen the last digit is the check digit, as the remittance source leaves it.
            {63, 11, N, traco < 0 ? nosso.chopped(nosso.isEmpty() ? 0 : 1) : nosso.left(traco)},
            {74, 1, A, traco < 0 ? nosso.right(1) : nosso.mid(traco + 1, 1)},
            {75, 4, A, "0100"},
            {79, 7, A, ""},
            {86, 16, N, 0},
            {102, 4, A, ""},
            {106, 1, A, emissao == QLatin1String("1") || emissao == QLatin1String("2") ? emissao : QString()},
            {107, 1, A, "0"},
            {108, 1, A, v._ATipoCobranca.trimmed()},
            {109, 2, N, ocorrencia.isEmpty() ? "01" : ocorrencia},
            {143, 4, N, Texto(ds, "NumeroAgencia")},
            {147, 1, A, digitoAgencia},
            {148, 2, A, "01"},
            {150, 1, A, "0"},
            {161, 6, N, v._AJuro.trimmed() == QLatin1String("2") ? Taxa(ValorDe(ds, "TaxaJuroConta")) : QString()},
            {167, 6, N, v._AMulta.trimmed() == QLatin1String("2") ? Taxa(ValorDe(ds, "TaxaMultaConta")) : QString()},
            {173, 1, A, "2"},
            {174, 19, N, 0},
            {193, 1, A, "9"},
            {194, 25, N, 0},
            {219, 2, A, Texto(ds, "TipoInscrCli").trimmed() == QLatin1String("1") ? "01" : "02"},
            {275, 37, A, Limpo(endereco)},
            {312, 15, A, Limpo(Texto(ds, "BairroEnderCliente"))},
            {327, 8, A, Vdsfuncoes_u::TirarMascaraCEP(Texto(ds, "CEPEnderCliente")).leftJustified(8, u'0')},
            {350, 2, A, Limpo(Texto(ds, "SiglaEstado"))},
            {392, 2, N, v._AProtesto.trimmed() == QLatin1String("1") ? v._AProtestoDias.trimmed().toInt() : 0},
        }));
  }

  PosicoesConta ContaRetorno() const override {
    return FAlternativa ? PosicoesConta{2, {21, 24}, {25, 33}} : PosicoesConta{2, {18, 21}, {23, 30}};
  }

  // The header decides how every detail of the file is read.
  Leitura LerArquivo(const QString& caminho, const QString& tipoCobranca) override {
    // Set again for each file, and before the template starts, so that neither the account nor the
    // titles are looked for at the positions of a file read earlier.
    FAlternativa = Alternativa(LerLinhas(caminho, Tamanho));
    ImportarTarifa = true;  // the bank's fee always comes with the receipt
    return TZuliRemDestCNAB400::LerArquivo(caminho, tipoCobranca);
  }

  // Fills the title itself instead of calling LerTitulo, as the fields present depend on the
  // variant. It only ever turns `liquidacao` off: a line that passes both tests at the end keeps
  // the value a new TituloRetorno has.
  TituloRetorno TratarLinhaRetorno(const QString& linha, int n) override {
    TituloRetorno t;
    t.linha = n;
    t.ocorrencia = Campo(linha, 109, 110);
    t.dataPagamento = Data(linha, 111, 116, n);
    t.valorPago = Valor(linha, 254, 266, n, QStringLiteral("Valor Pago"));
    if (FAlternativa) {
      // Only the money paid: what exceeds the title is interest.
      t.nossoNumero = QString::number(Numero(linha, 71, 77, n, QStringLiteral("Nosso Número")));
    } else {
      // 63-73 stops short of the check digit at 74, and the trip through a number drops the
      // leading zeros: 00000001234 becomes "1234".
      t.nossoNumero = QString::number(Numero(linha, 63, 73, n, QStringLiteral("Nosso Número")));
      t.tarifa = Valor(linha, 182, 188, n, QStringLiteral("Tarifa"));
      t.multa = Valor(linha, 189, 201, n, QStringLiteral("Outros Acréscimos"));
      t.desconto = Valor(linha, 241, 253, n, QStringLiteral("Desconto"));
      t.juros = Valor(linha, 267, 279, n, QStringLiteral("Juros"));
    }
    // Write-offs and instructions ("09", "10") and lines without money settle nothing.
    if (t.ocorrencia == QLatin1String("09") || t.ocorrencia == QLatin1String("10")) {
      // The occurrence is tested before the amount, so a "09" without money is explained by its
      // occurrence and not by the missing value.
      t.liquidacao = false;
      t.motivo = Vdconsts::text("ZuliSRetornoOcorrencia", t.ocorrencia);
    } else if (t.valorPago.isZero()) {
      t.liquidacao = false;
      t.motivo = Vdconsts::text("ZuliSCnab400SemValor");
    }
    return t;
  }

 private:
  static bool Alternativa(const QStringList& linhas) {
    // value(0) gives an empty text for a file without lines, where indexing would be out of range.
    return Campo(linhas.value(0), 32, 38) == QLatin1String("0000000");
  }

  bool FAlternativa = false;

 private:
  QString FOcorrencia;
};

std::unique_ptr<TnDestinoRem> CriarBancoob400() { return std::make_unique<TZuliRemDestBANCOOB400>(); }

namespace {
FormularioRemessa Formulario() {
  // Each option is a label, an equals sign and the code that LerCorrida receives, with CR LF
  // between options. The species is not asked for because MontarDetalhe writes a fixed "01" at
  // 148-149.
  return {.toma = {"pIdentificacaoOcorrencia"},
          .dispensa = {"pEspecieTitulo"},
          .listas = {{"pIdentificacaoOcorrencia",
                      {"Registro de Títulos=01\r\nSolicitação de Baixa=02\r\nConcessão de Abatimento=04\r\n"
                       "Cancelamento de Abatimento=05\r\nAlteração de Vencimento=06\r\nAlteração de Seu Número=08\r\n"
                       "Instrução para Protestar=09\r\nInstrução para Sustar Protesto=10\r\nInstrução para Dispensar "
                       "Juros=11\r\nAlteração de Pagador=12\r\nAlteração de Outros Dados=31\r\nBaixa - Pagamento "
                       "Direto ao Beneficiário=34",
                       "01"}}}};
}

// Both remittance layouts create the same class with the same form, so a change made for one
// reaches the other.
const RegistroDestino registro{{
    .classe = "TZuliRemDestBANCOOB400",
    .fabrica = CriarBancoob400,
    .remessas = {{13, "BANCOOB - Padrão 400", {756}, Formulario()}, {30, "SICOOB - Padrão 400", {756}, Formulario()}},
    .retornos = {{.numero = 13, .legenda = "BANCOOB - Padrão 400"}},
}};
}  // namespace

}  // namespace zuli::cnab400
