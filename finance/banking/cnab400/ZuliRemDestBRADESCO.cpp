// Bradesco (237), CNAB 400: remittance in three variants by the layout number
// (15, 16 and 35), and the return.
#include "ZuliCnab400.h"

#include <platform/finance/nosso_numero.h>

#include <platform/clock.h>
#include <platform/db.h>
#include <platform/inscricao.h>
#include <platform/messages.h>
#include <platform/text.h>

#include <QSet>

using namespace platform;
using namespace zuli::remessa;
using namespace zuli::retorno;

namespace zuli::cnab400 {

// Writes Bradesco remittances and reads the bank's return, with the layout number choosing among
// variants of one header and one detail. LerCorrida has to run before the details, since it stores
// the occurrence that MontarDetalhe writes. Layouts 16 and 35 differ from 15 in the second name at
// the end of the detail, and 35 also changes the header name and where the title number sits. On
// the return, PegarCaixasConta resolves the accounts named by the detail lines, while
// TratarLinhaRetorno reads one title from one line.
class TZuliRemDestBRADESCO final : public TZuliRemDestCNAB400 {
 public:
  // The Unicred form takes Unicred's file name.
  QString NomeArquivo(const zuli::remessa::Corrida& c) const override {
    // Layouts 15 and 35 return an empty string, meaning this class proposes no name for them.
    return c.layout == 16 ? c.Pasta() + NomeArquivoUnicred(c, QStringLiteral("R400_")) : QString();
  }
  // MontarDetalhe still falls back to "01" if the value stored here is empty, so a blank answer in
  // layout 16 registers the title.
  void LerCorrida(const zuli::remessa::Corrida& c) override {
    // Only the Unicred form asks the occurrence; the others register titles.
    FOcorrencia = c.layout == 16 ? c.Texto("pIdentificacaoOcorrencia") : QStringLiteral("01");
  }

  int PegarCodigoBanco() const override { return 237; }

  void MontarHeader(Escritor& w, const Dataset& ds, const ValoresGravar&, qint64 numeroArquivo) override {
    QString nome = Texto(ds, "NomeEscrit");
    // Layout 35 identifies itself by the description of the cash account, looked up by the account
    // code in the dataset, instead of by the office name.
    if (Layout == 35)
      nome =
          nDMSQLDataSet()
              .PegarValorCampo(QStringLiteral("CAIXACONTA"), QStringLiteral("DESCRCAIXACONTA"),
                               QStringLiteral("CODIGOCAIXACONTA = ?"), {ds[QStringLiteral("CodigoCaixaConta")].value()})
              .toString();
    // The file number sits at 111-117 with seven digits, right after "MX", and 118-394 is blanked
    // in one field.
    w.Escrever(
        Trocar(HeaderPadrao(ds, "BRADESCO"), {
                                                 {27, 20, N, Nutil::SoDigitosOuZero(Texto(ds, "NumeroConvenio"))},
                                                 {47, 30, A, Limpo(nome)},
                                                 {101, 8, A, ""},
                                                 {109, 2, A, "MX"},
                                                 {111, 7, N, numeroArquivo},
                                                 {118, 277, A, ""},
                                             }));
  }

  void MontarDetalhe(Escritor& w, const Dataset& ds, const ValoresGravar& v) override {
    // Cut first, then padded: "123" becomes "00000000123", and a longer number keeps its first
    // eleven characters. The check digit, 71-81 and, in layout 35, 52-62 all use this one string,
    // so they cannot disagree.
    const QString n11 = Texto(ds, "NossoNumero").trimmed().left(11).rightJustified(11, u'0');
    // The generator returns the whole formatted number and only its last character is kept.
    // Bradesco's check digit can be the letter P, which is why 82 is a text field and not a
    // numeric one.
    const QString dv =
        zuli::banco::GerarNossoNumero(QStringLiteral("237"), v._ACarteira.trimmed(), n11, false, 0, QDate(), 0)
            .right(1);
    // Text that is not a number leaves ok false and counts as no protest, as does any value other
    // than 1 or 2. The instruction at 157 and the days at 159 both follow this flag, so days never
    // go out without "06".
    bool ok = false;
    const int protesto = v._AProtesto.trimmed().toInt(&ok);
    const bool protestar = ok && (protesto == 1 || protesto == 2);
    // "3" is exempt: no interest, whatever the account's rate.
    const Decimal juro = v._AJuro == QLatin1String("3")   ? Decimal()
                         : v._AJuro == QLatin1String("1") ? JuroDia(v, ds)
                                                          : ValorDe(ds, "TaxaJuroConta");
    const QString complemento = Texto(ds, "ComplEnderCliente").trimmed();
    // The separators are added here, after trimming, so a blank street type still leaves a leading
    // space.
    const QString base = Texto(ds, "LogradCliente").trimmed() + QLatin1Char(' ') +
                         Texto(ds, "EnderecoCliente").trimmed() + QLatin1Char(' ');
    // Kept as a field rather than text because null and zero both mean an address without a
    // number; null is tested first.
    const Field& numero = ds[QStringLiteral("NumEnderCliente")];
    // The neighbourhood is added only when there is a number and no complement. "RUA", "DAS
    // FLORES", 120 and no complement, in CENTRO, gives "RUA DAS FLORES 120  CENTRO"; with number 0
    // it gives "RUA DAS FLORES SN ". The record keeps the first 40 characters, so the end of a
    // long address is what gets lost.
    const QString endereco =
        numero.isNull() || numero.asInteger() == 0
            ? base + QStringLiteral("SN ") + complemento
            : base + numero.asString() + QLatin1Char(' ') + complemento +
                  (complemento.isEmpty() ? QLatin1Char(' ') + Texto(ds, "BairroEnderCliente").trimmed() : QString());
    // 335-394: layout 16 names the payer again, 35 the office as the drawer; 15 leaves them blank.
    std::pair<QString, QString> sacador;
    // Layout 15 enters neither branch and leaves both strings empty; an empty first string is also
    // what turns 335-349 from a numeric field into blank text.
    if (Layout == 16) {
      sacador = {Nutil::SoDigitosOuZero(Texto(ds, "InscrFederalCli")), Texto(ds, "RazaoSocialCliente")};
    } else if (Layout == 35) {
      // The registration is read from the office's own record by the code given for the run, and
      // it is checked before the detail is written, so a refusal leaves no partial record.
      const QString inscr = nDMSQLDataSet()
                                .PegarValorCampo(QStringLiteral("PESSOAFINANCEIRO"), QStringLiteral("INSCFEDERAL"),
                                                 QStringLiteral("CODIGOPESSOAFIN = ?"), {v._ACodigoEscrit.toInt()})
                                .toString();
      // Not the establishment the remittance checked: its letters would be dropped here.
      if (Nutil::InscrFederalComLetras(inscr))
        throw Error(QStringLiteral("Remessa não gerada: o CNPJ do escritório %1 tem letras e %2.")
                        .arg(inscr.trimmed(), Nutil::MotivoCnpjAlfanumerico()));
      sacador = {Nutil::SoDigitosOuZero(inscr), Texto(ds, "NomeEscrit")};
    }
    // Chooses the form of 38-62: layout 35 sends 38-51 blank and the number at 52-62, the others
    // send zero at 38-51 and no number at 52-62.
    const bool l35 = Layout == 35;
    // The fine option is copied to 66 as it came, but the rate at 67-70 is filled only for "2" and
    // is zero otherwise. Address and message are cut to width before Limpo cleans them, so the cut
    // counts the original characters.
    w.Escrever(Trocar(DetalhePadrao(ds, v),
                      {
                          {2, 19, A, ""},
                          {21, 1, A, "0"},
                          {22, 3, N, v._ACarteira.trimmed()},
                          {25, 5, N, Texto(ds, "NumeroAgencia")},
                          {30, 7, N, Texto(ds, "NumeroConta")},
                          {37, 1, N, Texto(ds, "DigitoConta").trimmed().left(1)},
                          {38, 14, l35 ? A : N, l35 ? "" : "0"},  // 35: blank, the title number at 52-62
                          {52, 11, N, l35 ? n11 : QString()},
                          {63, 3, N, 0},
                          {66, 1, A, v._AMulta},
                          {67, 4, V, v._AMulta == QLatin1String("2") ? ValorDe(ds, "TaxaMultaConta") : Decimal()},
                          {71, 11, N, n11},
                          {82, 1, A, dv},
                          {83, 10, N, 0},
                          {93, 1, A, v._AEmissaoBoleto == QLatin1String("1") ? "1" : "2"},
                          {94, 15, A, ""},
                          {109, 2, A, FOcorrencia.isEmpty() ? "01" : FOcorrencia},
                          {111, 10, A, Texto(ds, "NumeroDctoCR").left(10).rightJustified(10, u' ')},
                          {140, 8, N, 0},
                          {157, 2, A, protestar ? "06" : "00"},
                          {159, 2, N, protestar ? v._AProtestoDias.trimmed() : "00"},
                          {161, 13, V, juro},
                          {275, 40, A, Limpo(endereco.left(40))},
                          {315, 12, A, Limpo(v._AMensagem.left(12))},
                          {335, 15, sacador.first.isEmpty() ? A : N, sacador.first},
                          {350, 2, A, ""},
                          {352, 43, A, Limpo(sacador.second)},
                      }));
  }

  // Each detail names its agency and account: every one must be a cash account.
  QList<int> PegarCaixasConta(const QStringList& linhas) override {
    // Results keep the order in which the accounts first appear in the file.
    QList<int> contas;
    QSet<QString> vistos;
    // Starts at 1 to pass over the header; i + 1 is the line number as a person counts it, used in
    // the error messages.
    for (int i = 1; i < linhas.size(); ++i) {
      const QString& l = linhas.at(i);
      if (!EhLinhaDetalhe(l)) continue;
      const int agencia = static_cast<int>(Numero(l, 26, 29, i + 1, QStringLiteral("Agência")));
      const qint64 conta = Numero(l, 30, 36, i + 1, QStringLiteral("Conta"));
      // Built from the parsed numbers, so leading zeros make no difference: 0123 and 0000567 give
      // "123/567". Repeated details of one account cost a single lookup.
      const QString chave = QStringLiteral("%1/%2").arg(agencia).arg(conta);
      if (vistos.contains(chave)) continue;
      vistos.insert(chave);
      QVariant caixa;
      // Fills caixa when the account is found. One unknown account raises the error and no list is
      // returned, even if the earlier ones were resolved.
      if (!VerificarCfgBancaria(caixa, 237, agencia, static_cast<double>(conta), QString()))
        throw Error(Vdconsts::text("ZuliSRetornoContaNaoLocalizada", QStringLiteral("237"), QString::number(agencia),
                                   QString::number(conta)));
      contas << caixa.toInt();
    }
    return contas;
  }

  TituloRetorno TratarLinhaRetorno(const QString& linha, int n) override {
    PosicoesRetorno p;
    // The same eleven positions MontarDetalhe fills with the padded number; the check digit at 82
    // stays out.
    p.nossoNumero = {71, 81};
    p.valorTitulo = p.tarifa = {};
    p.data = {296, 301};
    TituloRetorno t = LerTitulo(linha, n, p);
    t.pagador = Campo(linha, 235, 274).trimmed();
    // An entry confirmed or an instruction answered is listed, not settled.
    SoLiquidacao(t);
    return t;
  }

 private:
  // Set by LerCorrida and read by MontarDetalhe at 109-110.
  QString FOcorrencia;
};

std::unique_ptr<TnDestinoRem> CriarBradesco400() { return std::make_unique<TZuliRemDestBRADESCO>(); }

namespace {
// Each layout's toma list names the run parameters it asks for. pIdentificacaoOcorrencia appears
// only under 16, matching LerCorrida, which reads it only there; a layout added here with its own
// occurrence needs both changed. The return is listed once, under 15.
const RegistroDestino registro{{
    .classe = "TZuliRemDestBRADESCO",
    .fabrica = CriarBradesco400,
    .remessas =
        {{15, "Bradesco - Padrão 400", {237}, {.toma = {"pCarteira"}, .especies = EspeciesBradesco()}},
         {16,
          "Bradesco - Padrão 400 - Unicred",
          {237},
          {.toma = {"pCaminhoPastaDestino", "pIdentificacaoOcorrencia", "pCarteira"}, .especies = EspeciesBradesco()}},
         {35, "Bradesco - Padrão 400 - Unicred - SC", {237}, {.toma = {"pCarteira"}, .especies = EspeciesBradesco()}},
         {45, "Bradesco - Padrão 240", {}}},  // listed, and refused: the bank takes no 240 file
    .retornos = {{.numero = 15, .legenda = "Bradesco - Padrão 400"}},
}};
}  // namespace

}  // namespace zuli::cnab400
