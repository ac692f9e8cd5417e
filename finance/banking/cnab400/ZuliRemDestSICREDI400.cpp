// Sicredi (748), CNAB 400: registered and unregistered collection with the
// negativação instruction, and the return found by the beneficiary code.
#include "ZuliCnab400.h"
#include <platform/finance/nosso_numero.h>

#include <platform/clock.h>
#include <platform/db.h>
#include <platform/messages.h>
#include <platform/text.h>

using namespace platform;
using namespace zuli::remessa;
using namespace zuli::retorno;

namespace zuli::cnab400 {

// For the remittance, LerCorrida stores the negativação options, which MontarDetalhe later turns
// into the instruction, protest and day fields. Header and detail replace fields of the shared
// records, while the trailer is written whole from its own list. The detail has two shapes,
// registered and simple, chosen by the charge type. For the return, PegarCaixasConta finds the
// cash account from the header's beneficiary code, and TratarLinhaRetorno reads each title line,
// separating fees from money paid.
class TZuliRemDestSICREDI400 final : public TZuliRemDestCNAB400 {
 public:
  // The assignor's five digits, the month's letter and the day.
  QString NomeArquivo(const zuli::remessa::Corrida& c) const override {
    // The path depends only on folder, code and day, so two runs for the same code on one day get
    // the same name.
    const QDate hoje = Clock::current().today();
    const QVariant cedente = c.Conta("CODIGOCEDENTE");
    // A null code becomes "00000" and 123 becomes "00123". Padding does not shorten a longer code,
    // hence the left(5) below.
    const QString codigo =
        Nutil::PreencherEsquerda(cedente.isNull() ? QStringLiteral("0") : cedente.toString().trimmed(), 5, u'0');
    return c.Pasta() + codigo.left(5) + zuli::banco::PegarCodigoMesSicredi(hoje) + hoje.toString(QStringLiteral("dd")) +
           QStringLiteral(".CRM");
  }
  // Has to run before the details are built; otherwise both values are still zero and no
  // negativação is asked for.
  void LerCorrida(const zuli::remessa::Corrida& c) override {
    FFormaNegativacao = c.Inteiro("pFormaNegativacao");
    FDiasNegativacao = c.Inteiro("pNegativacaoDias");
  }

  int PegarCodigoBanco() const override { return 748; }

  // The beneficiary code goes to 27-31, the same columns from which PegarCaixasConta reads it in a
  // return. The file number is written as received, with nothing added.
  void MontarHeader(Escritor& w, const Dataset& ds, const ValoresGravar&, qint64 numeroArquivo) override {
    const QString hoje = Nutil::Date().toString(QStringLiteral("yyyyMMdd"));
    w.Escrever(Trocar(HeaderPadrao(ds, "SICREDI"), {
                                                       {27, 5, N, Nutil::SoDigitosOuZero(Texto(ds, "CodigoCedente"))},
                                                       {32, 14, N, Nutil::SoDigitosOuZero(Texto(ds, "InscrFederal"))},
                                                       {46, 31, A, ""},
                                                       {95, 8, N, hoje},
                                                       {103, 8, A, ""},
                                                       {111, 7, N, numeroArquivo},
                                                       {118, 273, A, ""},
                                                       {391, 4, A, "2.00"},
                                                   }));
  }

  void MontarDetalhe(Escritor& w, const Dataset& ds, const ValoresGravar& v) override {
    // Text that is not a number converts to 0, so it counts as simple collection; only 1 is
    // registered.
    const bool registrada = v._ATipoCobranca.trimmed().toInt() == 1;
    bool ok = false;
    // Here 3 stands for no protest. Unreadable text falls back to it, and so does any negativação,
    // because the two are not asked for together. With protest "1", 5 days and no negativação, a
    // registered title gets "06" and 5 at 157-160; with form 2 it gets "00" and 0 there, and "06"
    // with the negativação days moves to 193-196.
    int protesto = v._AProtesto.trimmed().toInt(&ok);
    if (!ok) protesto = 3;
    if (FFormaNegativacao != 0) protesto = 3;
    // Days go out only with protest 1 or 2, so days left over from another choice do not reach the
    // file.
    const QString dias = protesto == 1 || protesto == 2 ? v._AProtestoDias.trimmed() : QStringLiteral("0");
    // The field at 161 holds an amount per day when the option is "1" and the rate from the
    // account otherwise. The mark at 17 depends on the same option, "AAB" for "2" and "AAA" for
    // the rest, so both have to change together.
    const Decimal juro = v._AJuro == QLatin1String("1") ? JuroDia(v, ds) : ValorDe(ds, "TaxaJuroConta");
    // The parts are joined with single blanks even when one is empty; Limpo is applied to the
    // whole, not to each part.
    const QString endereco = Texto(ds, "LogradCliente").trimmed() + QLatin1Char(' ') +
                             Texto(ds, "EnderecoCliente").trimmed() + QLatin1Char(' ') + Texto(ds, "NumEnderCliente") +
                             QLatin1Char(' ') + Texto(ds, "ComplEnderCliente").trimmed();
    // The registered charge writes the day and the protest; the simple one
    // the payer's city and state instead.
    w.Escrever(Trocar(
        DetalhePadrao(ds, v),
        {
            {1, 4, A, registrada ? "1AAA" : "1C A"},
            {5, 12, A, ""},
            {17, 3, A, v._AJuro == QLatin1String("2") ? "AAB" : "AAA"},
            {20, 28, A, ""},
            {48, 9, N, Texto(ds, "NossoNumero").trimmed()},
            {57, 2, A, registrada ? "" : " B"},
            {59, 4, A, ""},
            {63, 8, registrada ? N : A, registrada ? Nutil::Date().toString(QStringLiteral("yyyyMMdd")) : QString()},
            {71, 1, A, ""},
            {72, 1, A, v._APostagemTitulo},
            {73, 1, A, ""},
            {74, 1, A,
             !registrada                               ? ""
             : v._AEmissaoBoleto == QLatin1String("1") ? "A"
                                                       : "B"},
            {75, 4, N, 0},
            {79, 4, A, ""},
            {83, 10, N, 0},
            {93, 4, V, ValorDe(ds, "TaxaMultaConta")},
            {97, 12, A, ""},
            {109, 2, A, FFormaNegativacao == 0 ? "01" : "45"},
            {140, 9, A, ""},
            {149, 1, A, v._AEspecieTitulo.trimmed().left(1)},
            {150, 1, A, registrada ? "N" : " "},
            {157, 2, A,
             !registrada     ? ""
             : protesto == 3 ? "00"
                             : "06"},
            {159, 2, registrada ? N : A, registrada ? dias : QString()},
            {161, 13, V, juro},
            {174, 6, D, DataDe(ds, "DataVctoCR").addDays(-1)},
            {193, 2, A, FFormaNegativacao == 2 ? "06" : "00"},
            {195, 2, N, FFormaNegativacao == 2 ? FDiasNegativacao : 0},
            {197, 22, N, 0},
            {219, 1, A, ds[QStringLiteral("TipoInscrCli")].asInteger() == 1 ? "1" : "2"},
            {220, 1, A, registrada ? "0" : " "},
            {275, 40, A, Limpo(endereco)},
            {315, 11, N, 0},
            {326, 1, A, ""},
            {327, 8, N, Vdsfuncoes_u::TirarMascaraCEP(Texto(ds, "CEPEnderCliente"))},
            {335, 25, A,
             registrada ? QStringLiteral("00000") : Limpo(Texto(ds, "NomeMunic"))},  // registered: 335-339 zeros
            {360, 2, A, registrada ? QString() : Limpo(Texto(ds, "SiglaEstado"))},
            {362, 5, registrada ? A : N, registrada ? "" : "0"},
            {367, 28, A, ""},
        }));
  }

  void MontarTrailer(Escritor& w, const Dataset& ds, const ValoresGravar&) override {
    // The dataset comes in as const but its cursor has to move, so the object behind the reference
    // must not itself be const.
    Dataset& todos = const_cast<Dataset&>(ds);
    // The cursor ends on the first row, from which the code in the trailer is read, and it stays
    // there for whoever uses the dataset next.
    todos.last();
    todos.first();
    w.Escrever({
        {1, 5, A, "91748"},
        {6, 5, N, Nutil::SoDigitosOuZero(Texto(todos, "CodigoCedente"))},
        {11, 384, A, ""},
    });
  }

  // The account is the one with the header's beneficiary code.
  QList<int> PegarCaixasConta(const QStringList& linhas) override {
    // Needs at least one line, since first() on an empty list is not allowed. The raw text is kept
    // beside the number so that the error can show what the file held.
    const QString texto = Campo(linhas.first(), 27, 31);
    const qint64 codigo = Numero(linhas.first(), 27, 31, 1, QStringLiteral("Código Cedente"));
    auto ds = nDMConexao().ExecuteQueryView(
        QStringLiteral("select CODIGOCAIXACONTA, CODIGOCEDENTE from CAIXACONTA where CODIGOBANCO = 748 "
                       "order by CODIGOCAIXACONTA"));
    // Codes are compared as numbers, so "00123" in the header matches a stored 123. A stored code
    // that yields no number becomes -1 and does not match. If two accounts share a code, the
    // lowest CODIGOCAIXACONTA wins. A header code of zero skips the search.
    for (ds->first(); codigo != 0 && !ds->eof(); ds->next())
      if (Nutil::LimparStrToInteger(ds->field(1).asString(), -1) == codigo)
        return {static_cast<int>(ds->field(0).asInteger())};
    // Reached for a zero code as well as an unknown one: the caller gets an exception, not an
    // empty list.
    throw Error(Vdconsts::text("ZuliSRetornoCedenteNaoLocalizado", texto));
  }

  TituloRetorno TratarLinhaRetorno(const QString& linha, int n) override {
    TituloRetorno t;
    t.linha = n;
    // Passing through a number drops the leading zeros: "00042" becomes "42".
    t.nossoNumero = QString::number(Numero(linha, 51, 55, n, QStringLiteral("Nosso Número")));
    t.ocorrencia = Campo(linha, 109, 110);
    t.pagador = Campo(linha, 235, 274).trimmed();
    const QString tipo = Campo(linha, 14, 14);
    const Decimal pago = Valor(linha, 254, 266, n, QStringLiteral("Valor Pago"));
    // Type "A" with occurrence "02" ends here: the title keeps its number, payer and occurrence,
    // but gets no amounts and no date. The same occurrence under another type goes on to be read
    // in full.
    if (tipo == QLatin1String("A") && t.ocorrencia == QLatin1String("02")) {
      t.liquidacao = false;
      t.motivo = Vdconsts::text("ZuliSRetornoOcorrencia", t.ocorrencia);
      return t;
    }
    static const QStringList motivosTarifa{"03", "04", "08", "A9", "B1", "B2", "E1", "F5"};
    // Both conditions are needed: one of these reasons on a line that is not type "C" leaves the
    // fee in its usual columns.
    const bool tarifaNoValor = tipo == QLatin1String("C") && motivosTarifa.contains(Campo(linha, 319, 320).trimmed());
    t.desconto = Valor(linha, 241, 253, n, QStringLiteral("Desconto"));
    t.juros = Valor(linha, 267, 279, n, QStringLiteral("Juros"));
    t.multa = Valor(linha, 280, 292, n, QStringLiteral("Multa"));
    t.dataPagamento = Data(linha, 111, 116, n);
    if (tarifaNoValor) {
      // A fee line: what it shows as paid is the fee itself.
      t.tarifa = Valor(linha, 153, 165, n, QStringLiteral("Tarifa"));
      // With a fee of 2.50 and 2.50 shown as paid, the title gets tarifa 2.50 and valorPago zero,
      // so the fee is not taken for a payment. If 100.00 is shown, it differs from the fee and
      // stays as paid.
      t.valorPago = pago == t.tarifa ? Decimal() : pago;
    } else {
      // On other lines the fee has its own columns, 176-188, and the paid value is taken as it
      // stands.
      t.tarifa = Valor(linha, 176, 188, n, QStringLiteral("Tarifa"));
      t.valorPago = pago;
    }
    return t;
  }

 private:
  // Zero means no negativação: the detail then writes instruction "01" instead of "45".
  int FFormaNegativacao = 0, FDiasNegativacao = 0;
};

// Each call makes a new object owned by the caller, so the options of one run do not reach another
// object.
std::unique_ptr<TnDestinoRem> CriarSicredi400() { return std::make_unique<TZuliRemDestSICREDI400>(); }

namespace {
// The species codes are single letters because the detail writes only the first character at 149.
// The names pFormaNegativacao and pNegativacaoDias have to match those LerCorrida reads.
const RegistroDestino registro{{
    .classe = "TZuliRemDestSICREDI400",
    .fabrica = CriarSicredi400,
    .remessas =
        {{7,
          "Sicredi - Padrão 400",
          {748},
          {.toma = {"pCaminhoPastaDestino", "pFormaNegativacao", "pNegativacaoDias", "pPostagemTitulo"},
           .especies = {"Duplicata Mercantil por Indicação (DMI)=A\nDuplicata Rural (DR)=B\nNota Promissória "
                        "(NP)=C\nNota Promissória Rural (NR)=D\nNota de Seguros (NS)=E\nRecibo (RC)=G\nLetra de "
                        "Câmbio (LC)=H\nNota de Débito (ND)=I\nDuplicata de Serviço por Indicação (DSI)=J\nOutros "
                        "(OS)=K",
                        "A"}}}},
    .retornos = {{.numero = 7, .legenda = "Sicredi - Padrão 400", .tarifa = true}},
}};
}  // namespace

}  // namespace zuli::cnab400
