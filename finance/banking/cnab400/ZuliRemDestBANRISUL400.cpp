// Banrisul (041), CNAB 400: the instructions worked out once per file, the
// title number written only for the bank's own issue ("08"), a trailer with
// the file's total, and a return found in the bank's cash accounts.
#include "ZuliCnab400.h"
#include "ZuliDetalhamentoNota.h"

#include <platform/clock.h>
#include <platform/db.h>
#include <platform/error.h>
#include <platform/text.h>

using namespace platform;
using namespace zuli::remessa;
using namespace zuli::retorno;

namespace zuli::cnab400 {

// Builds a remittance whose state runs from header to trailer: MontarHeader clears the total and
// works out the fine, protest and interest codes, MontarDetalhe writes those codes in each title
// and adds its value, and MontarTrailer writes the sum. The header must therefore come first, and
// the fine rate of its row holds for the whole file. The derived class changes the acceptance, the
// interest amount and what follows a title, through virtuals called from MontarDetalhe. A return
// goes through the template, with this bank's title number position and a filter on settlements.
class TZuliRemDestBANRISUL400 : public TZuliRemDestCNAB400 {
 public:
  void LerCorrida(const zuli::remessa::Corrida& c) override { FAceite = c.Inteiro("pAceite"); }

  int PegarCodigoBanco() const override { return 41; }

  void MontarHeader(Escritor& w, const Dataset& ds, const ValoresGravar& v, qint64) override {
    // Cleared here because the object may write more than one file; otherwise the second trailer
    // would include the first file's titles.
    FTotal = Decimal();
    Instrucoes(ds, v);
    w.Escrever(Trocar(HeaderPadrao(ds, "BANRISUL"), {
                                                        {10, 17, A, ""},
                                                        {27, 4, N, Texto(ds, "NumeroAgencia")},
                                                        {31, 9, N, Nutil::SoDigitosOuZero(Texto(ds, "CodigoCedente"))},
                                                        {40, 7, A, ""},
                                                    }));
  }

  void MontarDetalhe(Escritor& w, const Dataset& ds, const ValoresGravar& v) override {
    const Decimal juro = ValorDe(ds, "TaxaJuroConta");
    const QString carteira = v._ACarteira;
    // The title's number only when the bank is told it comes from here (8).
    const bool numero = v._AEmissaoBoleto.trimmed().toInt() == 8;
    // Wallets "R" and "S" leave the message field at 73-104 blank.
    const bool mensagem = carteira != QLatin1String("R") && carteira != QLatin1String("S");
    const Decimal valorJuro = ValorJuro(v, ValorDe(ds, "ValorCR"), juro);
    // Interest is written only when it is above zero and the run did not choose "3"; otherwise
    // 162-173 stays blank.
    const bool comJuro = v._AJuro != QLatin1String("3") && Decimal() < valorJuro;
    // Where a field may be absent, its kind changes along with its value: N and V fill with zeros,
    // so only kind A with an empty value leaves blanks. An amount of 0.33 is written 000000000033
    // at 162-173. The base class sends the rate itself through the same field, so a rate of 2
    // becomes 000000000200.
    w.Escrever(Trocar(
        DetalhePadrao(ds, v),
        {
            {2, 16, A, ""},
            {18, 4, N, Texto(ds, "NumeroAgencia")},
            {22, 9, N, Nutil::SoDigitosOuZero(Texto(ds, "CodigoCedente"))},
            {31, 7, A, ""},
            {38, 25, A, Texto(ds, "NumeroDctoCR")},
            {63, 10, numero ? N : A, numero ? Texto(ds, "NossoNumero").trimmed() : QString()},
            {73, 32, A, mensagem ? Nutil::LimparAcentuacao(v._AMensagem) : QString()},
            {105, 3, A, ""},
            {108, 1, A, carteira},
            {143, 5, A, ""},
            {148, 2, A, v._AEmissaoBoleto},
            {150, 1, A, FAceite != 0 && !SemAceite() ? "A" : "N"},
            {157, 2, A, FInstrucao1},
            {159, 2, A, FInstrucao2},
            {161, 1, A, FCodigoJuro},
            {162, 12, comJuro ? V : A, comJuro ? ValorCampo(valorJuro) : ValorCampo()},
            {174, 45, A, ""},
            {235, 35, A, Limpo(Texto(ds, "RazaoSocialCliente"))},
            {270, 5, A, ""},
            {275, 40, A,
             Limpo(Texto(ds, "LogradCliente") + QLatin1Char(' ') + Texto(ds, "EnderecoCliente") + QLatin1Char(' ') +
                   Texto(ds, "NumEnderCliente") + QLatin1Char(' ') + Texto(ds, "ComplEnderCliente"))},
            {315, 7, A, ""},
            {322, 5, A, FMulta},
            {327, 8, N, Vdsfuncoes_u::TirarMascaraCEP(Texto(ds, "CEPEnderCliente"))},
            {352, 18, A, ""},
            {370, 2, A, FDiasProtesto},
            {372, 23, A, ""},
        }));
    FTotal = FTotal + ValorDe(ds, "ValorCR");
    // Called after the title's record is written, so whatever the derived class adds follows its
    // title and takes the next sequence numbers. Those records add nothing to FTotal.
    DepoisDoDetalhe(w, ds);
  }

  void MontarTrailer(Escritor& w, const Dataset&, const ValoresGravar&) override {
    // A total of zero is left blank, not written as zeros; 1234.50 becomes 0000000123450 at 28-40.
    const bool comTotal = Decimal() < FTotal;
    w.Escrever({
        {1, 1, A, "9"},
        {2, 26, A, ""},
        {28, 13, comTotal ? V : A, comTotal ? ValorCampo(FTotal) : ValorCampo()},
        {41, 354, A, ""},
    });
  }

  // The return names no account: every Banrisul account of the office (the default).

  // The bank's tariff always goes with the receipt.
  Leitura LerArquivo(const QString& caminho, const QString& tipoCobranca) override {
    ImportarTarifa = true;
    return TZuliRemDestCNAB400::LerArquivo(caminho, tipoCobranca);
  }

  // Only the title number moves from the standard positions. Emptying valorTitulo means that field
  // is not read, and so not checked. SoLiquidacao must come after LerTitulo, since it judges the
  // occurrence that LerTitulo read.
  TituloRetorno TratarLinhaRetorno(const QString& linha, int n) override {
    PosicoesRetorno p;
    p.nossoNumero = {127, 134};
    p.valorTitulo = {};
    TituloRetorno t = LerTitulo(linha, n, p);
    SoLiquidacao(t);
    return t;
  }

 protected:
  // What the variant with payer detail changes.
  virtual bool SemAceite() const { return false; }
  // The base ignores the title's value and gives back the account's rate; the derived class needs
  // the value to work out an amount per day.
  virtual Decimal ValorJuro(const ValoresGravar&, const Decimal&, const Decimal& taxa) const { return taxa; }
  virtual void DepoisDoDetalhe(Escritor&, const Dataset&) {}

 private:
  // What is the same in every detail of the file.
  void Instrucoes(const Dataset& ds, const ValoresGravar& v) {
    const Field& f = ds[QStringLiteral("TaxaMultaConta")];
    const Decimal taxa = f.isNull() ? Decimal() : f.asDecimal();
    const bool multa = Decimal() < taxa && v._AMulta != QLatin1String("0");
    // Three digits of the rate in tenths, then "01": 2.5 times 10 is 25, giving 02501. The section
    // call keeps what stands before the decimal point, so that toInt gets a whole number. Without
    // a fine the field is five blanks, the same width.
    FMulta = multa ? QString::number(Nutil::RoundValor(taxa * Decimal(10), 0).toString().section(u'.', 0, 0).toInt())
                             .rightJustified(3, u'0') +
                         QStringLiteral("01")
                   : QString(5, u' ');
    const QString protesto = v._AProtesto.trimmed();
    const bool protestar = protesto == QLatin1String("1") || protesto == QLatin1String("2");
    FInstrucao1 = protestar ? QStringLiteral("09") : QStringLiteral("23");
    // Starts true so that a run without protest passes whatever its days field holds. With
    // protest, an empty or non-numeric field stops the file before the header is written.
    bool ok = true;
    const int dias = protestar ? v._AProtestoDias.trimmed().toInt(&ok) : 0;
    if (!ok)
      throw Error(
          QStringLiteral("Dias de protesto \"%1\" não é um número: o arquivo não foi gerado.").arg(v._AProtestoDias));
    // Zero days leaves blanks; 5 becomes "05".
    FDiasProtesto = dias == 0 ? QStringLiteral("  ") : QString::number(dias).rightJustified(2, u'0');
    FInstrucao2 = (protestar || protesto == QLatin1String("3")) && v._AMulta != QLatin1String("0")
                      ? QStringLiteral("18")
                      : QStringLiteral("  ");
    // The run's "1" and "2" are written as "0" and "1" at position 161, and any other choice as a
    // blank.
    FCodigoJuro = v._AJuro == QLatin1String("1")   ? QStringLiteral("0")
                  : v._AJuro == QLatin1String("2") ? QStringLiteral("1")
                                                   : QStringLiteral(" ");
  }

  QString FMulta, FInstrucao1, FInstrucao2, FDiasProtesto, FCodigoJuro;
  Decimal FTotal;

 private:
  int FAceite = 0;
};

// Banrisul with payer detail (layout 25, remittance only): after each title,
// records of occurrence "98" whose 90-character lines list the invoice's
// services and the taxes withheld from it, for the back of the boleto.
class TZuliRemDestBANRISULSacado final : public TZuliRemDestBANRISUL400 {
 protected:
  // This layout's form does not ask for pAceite, so position 150 is fixed at "N" whatever FAceite
  // holds.
  bool SemAceite() const override { return true; }
  // "1" the amount per day of the monthly rate; otherwise the rate.
  Decimal ValorJuro(const ValoresGravar& v, const Decimal& valor, const Decimal& taxa) const override {
    // A title of 1000.00 at 3 per month gives 30.00 a month, or 1.00 a day.
    return v._AJuro.trimmed() == QLatin1String("1") ? PegarValorJuroDia(QStringLiteral("1"), valor, taxa) : taxa;
  }

  void DepoisDoDetalhe(Escritor& w, const Dataset& ds) override {
    const QString documento = Texto(ds, "NumeroDctoCR");
    const DocumentoNota nota = SepararDocumento(documento);
    // A document without a series has no invoice to look up, so its title goes out without extra
    // records.
    if (nota.serie.isEmpty()) return;
    const int escrit = static_cast<int>(ds[QStringLiteral("CodigoEscrit")].asInteger());
    const DetalhamentoNota d = CarregarDetalhamento(escrit, nota);
    QStringList linhas;
    for (const ServicoDetalhado& s : d.servicos) {
      const QString valor = QStringLiteral(" R$ ") + FormatarDecimal(s.valor, QStringLiteral("##0.00"));
      const QString texto = Nutil::LimparAcentuacao(s.descricao) + u' ' + Nutil::LimparAcentuacao(s.observacao);
      // A long text is cut before its amount, which stays at the end of the line.
      linhas << (texto.size() + valor.size() > Linha ? texto.left(Linha - valor.size()) : texto) + valor;
    }
    if (Decimal() < d.retido)
      linhas << QStringLiteral("Impostos Retidos(-) R$ ") + FormatarDecimal(d.retido, QStringLiteral("##0.00"));
    if (linhas.isEmpty()) return;
    const QString inscricao = Nutil::SoDigitosOuZero(PegarInscricaoEstab(escrit));
    // Three lines go in each record. Four lines make two records, the second with two blank
    // fields, because value() gives an empty text past the end of the list.
    for (int i = 0; i < linhas.size(); i += 3) {
      w.Escrever({
          {1, 3, A, "102"},
          {4, 14, N, inscricao},
          {18, 13, N, Nutil::SoDigitosOuZero(Texto(ds, "CodigoCedente"))},
          {31, 7, A, ""},
          {38, 25, A, documento.toUpper()},
          {63, 10, N, Texto(ds, "NossoNumero").trimmed()},
          {73, 35, A, ""},
          {108, 3, A, "198"},
          {111, 1, A, ""},
          {112, 90, A, linhas.value(i).toUpper()},
          {202, 1, A, ""},
          {203, 90, A, linhas.value(i + 1).toUpper()},
          {293, 1, A, ""},
          {294, 90, A, linhas.value(i + 2).toUpper()},
          {384, 11, A, ""},
      });
    }
  }

 private:
  // The width of the three text fields at 112, 203 and 294; they must change together, or the
  // writer would cut the amount off the end of a long line.
  static constexpr int Linha = 90;
};

std::unique_ptr<TnDestinoRem> CriarBanrisul400() { return std::make_unique<TZuliRemDestBANRISUL400>(); }
std::unique_ptr<TnDestinoRem> CriarBanrisulSacado() { return std::make_unique<TZuliRemDestBANRISULSacado>(); }

namespace {
// The bank's own collection codes; at 08 it takes the first nosso número.
FormularioRemessa Formulario(QStringList toma) {
  // The 8 in emissaoComNossoNumero is the same code that MontarDetalhe tests before writing the
  // title number, so the two must agree.
  return {.toma = std::move(toma),
          .dispensa = {"pEspecieTitulo"},
          .listas = {{"pEmissaoBoleto",
                      {"04 - Cobrança Direta=04\r\n06 - Cobrança Escritural=06\r\n08 - Cobrança Credenciada "
                       "Banrisul=08\r\n09 - Títulos de Terceiros=09",
                       "04"}}},
          .emissaoComNossoNumero = 8};
}

const RegistroDestino registro{{
    .classe = "TZuliRemDestBANRISUL400",
    .fabrica = CriarBanrisul400,
    .remessas = {{23, "Banrisul - Padrão 400", {41}, Formulario({"pAceite", "pCarteira"})}},
    .retornos = {{.numero = 23, .legenda = "Banrisul - Padrão 400"}},
}};
const RegistroDestino registroSacado{{
    .classe = "TZuliRemDestBANRISULSacado",
    .fabrica = CriarBanrisulSacado,
    .remessas = {{25, "Banrisul - Padrão 400 Verso Sacado", {41}, Formulario({"pCarteira"})}},
}};
}  // namespace

}  // namespace zuli::cnab400
