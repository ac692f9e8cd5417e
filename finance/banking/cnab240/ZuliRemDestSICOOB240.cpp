// SICOOB's reduced CNAB 240 remittance (layout 28): one header of type "1",
// segments P and Q per title and one trailer; every row is written, and every
// record, the last included, ends with CR LF.
#include "ZuliCnab240.h"
#include "ZuliRetornoCnab240.h"

#include <platform/db.h>
#include <platform/error.h>
#include <platform/messages.h>
#include <platform/text.h>

using namespace platform;
using namespace zuli::cnab240;
using zuli::remessa::ValoresGravar;

namespace {

// Writes a file with a single header and a single trailer: CabecalhoLote and TrailerLote produce
// them, while the file-level pair returns empty text. Both are built field by field, whereas
// segments P and Q start from the shared standard records. ValidarParametros has to run before
// Segmentos, as it parses the interest choice into FJuro. On the return, LerArquivo finds the cash
// accounts from the file header, and the subclass below changes just the bank codes accepted.
class TZuliRemDestSICOOB240 : public zuli::retorno::ComRetorno<TnDestinoCnab240> {
 public:
  // The bank's fee of T 199-213 is always taken.
  TZuliRemDestSICOOB240() { ImportarTarifa = true; }

  // The interest of U 18-32 and U 108-122, the date of U 146-153; the
  // receivables are those of the header's cash account, and a file of none is refused.
  Leitura LerArquivo(const QString& caminho, const QString&) override {
    LeiauteRetorno l;
    // A virtual call: the subclass widens the list and shares the rest of the reading.
    l.bancos = BancosRetorno();
    l.nossoNumero = [](const QString& t, int) {
      // Going through an integer drops the leading zeros, so "000001234" gives "1234", the form in
      // which the number is then compared as text.
      const QString d = QString::number(platform::Nutil::LimparStrToInteger(zuli::retorno::Campo(t, 38, 46), 0));
      return d;
    };
    // Adds U 108-122 to the interest taken from U 18-32: 1.50 and 0.30 give the title 1.80.
    l.outrosU = true;
    l.dataDe = 146;
    LeituraTU r = LerTU(caminho, l);
    const QString& h = r.cabecalho;
    // Position 58, between agency and account, is not read. The digit at 71 is, because the query
    // below matches on it too.
    const int agencia = static_cast<int>(zuli::retorno::Numero(h, 53, 57, 1, QStringLiteral("Agência")));
    const qint64 conta = zuli::retorno::Numero(h, 59, 70, 1, QStringLiteral("Conta"));
    const QString digito = zuli::retorno::Campo(h, 71, 71);
    Leitura leitura{r.titulos, {}};
    // The digit is trimmed on both sides, so padding in the column does not hide an account.
    auto ds = platform::nDMConexao().ExecuteQueryView(
        QStringLiteral("select CODIGOCAIXACONTA from CAIXACONTA where CODIGOBANCO = ? and NUMEROAGENCIA = ? and "
                       "NUMEROCONTA = ? and trim(DIGITOCONTA) = ? order by CODIGOCAIXACONTA"),
        {r.banco, agencia, conta, digito.trimmed()});
    // More than one cash account may match, and all are returned in code order. With no match, a
    // file without titles still passes with an empty list.
    for (ds->first(); !ds->eof(); ds->next()) leitura.caixasConta << static_cast<int>(ds->field(0).asInteger());
    // A file of an account the office lacks is nobody's here: never looked up over the office.
    if (leitura.caixasConta.isEmpty() && !leitura.titulos.isEmpty())
      throw platform::Error(platform::Vdconsts::text("ZuliSRetornoContaNaoLocalizada", QString::number(r.banco),
                                                     QString::number(agencia), QString::number(conta)));
    return leitura;
  }

 protected:
  // Its segments carry no bank nor batch.
  QString Lote(const Execucao&) const override { return QStringLiteral("0000000"); }
  virtual QStringList BancosRetorno() const { return {QStringLiteral("756")}; }
  bool PularNossoNumeroZero() const override { return false; }
  qint64 NumeroQuandoNulo() const override { return 1; }

  // Parsed here, ahead of the titles; Segmentos uses the number to pick both the interest code at
  // 118 and the value at 119-133, which must agree.
  void ValidarParametros(const ValoresGravar& v) override { FJuro = InteiroParametro(v._AJuro, "Juro"); }
  // The agreement is required whatever the boleto option, and a value of blanks counts as missing.
  // Segmentos writes it at 41-50 for option "2".
  void ValidarConta(const Execucao& e) override {
    if (e.convenioRemessa.isNull() || e.convenioRemessa.toString().trimmed().isEmpty())
      throw Error(Vdconsts::text("ZuliSRemessaConvenioRemessa"));
  }

  QString CabecalhoArquivo(Execucao&) override { return {}; }

  QString CabecalhoLote(Execucao& e) override {
    // The widths join up from 1 to 240 without a gap, so a change to one field has to be made good
    // in its neighbour. The number is the one read, not a new one.
    Registro r(QStringLiteral("Header do lote"));
    r += {
        {1, 16, A, "75600001R0000000"},
        {17, 2, A, ""},
        {19, 4, N, e.Inteiro("NumeroAgencia"), "Agência"},
        {23, 7, N, e.v->_ATipoCobranca, "Tipo Cobrança"},
        {30, 10, N, e.Inteiro("NumeroConta"), "Conta"},
        {40, 1, N, e.Texto("DigitoConta"), "Dígito da Conta"},
        {41, 30, A, ""},
        {71, 30, A, Limpar(e.Texto("NomeEscrit"))},
        {101, 80, A, ""},
        {181, 8, N, e.numeroLido, "Número do arquivo"},
        {189, 8, D8, e.hoje},
        {197, 11, N, 0},
        {208, 33, A, ""},
    };
    return r.Texto();
  }

  QStringList Segmentos(Execucao& e) override {
    const ValoresGravar& v = *e.v;
    const Decimal valor = e.ValorDe("ValorCR");

    Registro p = SegmentoPPadrao(e);
    // Both alternatives fill the same 17 positions, 41-57: ten for the agreement and seven for the
    // title's number, or all blank. The number keeps its last seven characters, so "000123456789"
    // goes out as "3456789".
    p.Trocar(Campos{{18, 23, A, ""}} +
             (v._AEmissaoBoleto.trimmed() == QLatin1String("2")
                  ? Campos{{41, 10, N, e.convenioRemessa.toString(), "Convênio de Remessa"},
                           {51, 7, N, e.Texto("NossoNumero").trimmed().right(7), "Nosso Número"}}
                  : Campos{{41, 17, A, ""}}));
    // The interest code is one above the user's choice: 1 writes "2" with a daily amount, 2 writes
    // "3" with the rate, and the rest write "1" with zero. Here the code stands at 118 and the
    // value at 119-133, so the fields after them are set again as well.
    p.Trocar({
        {58, 1, A, "9"},
        {59, 2, N, v._AEspecieTitulo, "Espécie do Título"},
        {62, 1, A, ""},
        {101, 7, A, "000000N"},
        {108, 2, A, ""},
        FJuro == 1   ? Campo{118, 1, A, "2"}
        : FJuro == 2 ? Campo{118, 1, A, "3"}
                     : Campo{118, 1, A, "1"},
        FJuro == 1   ? Campo{119, 15, V, JuroDiario(valor, e.ValorDe("TaxaJuroConta")), "Juros de Mora"}
        : FJuro == 2 ? Campo{119, 15, V, e.ValorDe("TaxaJuroConta"), "Juros de Mora"}
                     : Campo{119, 15, N, 0},
        {134, 32, N, 0},
        {166, 15, A, ""},
        {221, 1, A, "1"},
        {224, 6, A, "000009"},
        {230, 11, N, 0},
    });

    // The payer by words, the CEP as its eight digits whether or not the "-" was stored.
    Registro q = SegmentoQPadrao(e);
    // The shared payer fields go in first; where the next call sets the same position, its value
    // is the one that stands.
    q.Trocar(PagadorSegmentoQ(e, {.palavras = true}));
    // The type takes two positions, 18-19, which leaves 14 for the number, 20-33.
    q.Trocar({
        {18, 2, N, e.Texto("TipoInscrCli"), "Tipo de Inscrição do Pagador"},
        {20, 14, N, Nutil::SoDigitosOuZero(e.Texto("InscrFederalCli")), "Inscrição do Pagador"},
        {129, 8, N, Vdsfuncoes_u::TirarMascaraCEP(e.Texto("CEPEnderCliente")), "CEP do Pagador"},
        {152, 2, A, e.Texto("SiglaEstado")},
        {154, 2, A, "00"},
        {156, 14, N, 0},
        {170, 71, A, ""},
    });

    return {p.Texto(), q.Texto()};
  }

  QString TrailerLote(Execucao& e) override {
    Registro r(QStringLiteral("Trailer do lote"));
    // The 2 counts the header and this trailer: ten titles make 20 segments and a record count of
    // 22.
    r += {
        {1, 8, A, "00000005"},
        {9, 9, A, ""},
        {18, 6, N, e.segmentos + 2, "Quantidade de registros"},
        {24, 17, V, e.soma, "Soma dos valores"},
        {41, 6, A, "000000"},
        {47, 194, A, ""},
    };
    return r.Texto();
  }

  QString TrailerArquivo(Execucao&) override { return {}; }

 private:
  // 3 takes the last branch in Segmentos: code "1" and zero interest.
  int FJuro = 3;
};

// The return of SICOOB through Banco do Brasil: the same records, the file
// from either bank.
class TZuliRemDestSICOOBBB240 final : public TZuliRemDestSICOOB240 {
 protected:
  // LerTU keeps the code found in the header and the account query uses it: a file under 001 is
  // looked for among the accounts of bank 1, one under 756 among those of 756.
  QStringList BancosRetorno() const override { return {QStringLiteral("756"), QStringLiteral("001")}; }
};

}  // namespace

std::unique_ptr<zuli::remessa::TnDestinoRem> zuli::cnab240::CriarSicoob240() {
  return std::make_unique<TZuliRemDestSICOOB240>();
}
std::unique_ptr<zuli::remessa::TnDestinoRem> zuli::cnab240::CriarSicoobBB240() {
  return std::make_unique<TZuliRemDestSICOOBBB240>();
}

// The remittance is number 28, for accounts of bank 1, while the return is listed under 33; the
// two numbers are independent.
static const zuli::remessa::RegistroDestino registro{{
    .classe = "TZuliRemDestSICOOB240",
    .fabrica = zuli::cnab240::CriarSicoob240,
    .remessas = {{28, "SICOOB - Padrão 240 - PR", {1}, {.especies = zuli::cnab240::EspeciesSicoob()}}},
    .retornos = {{.numero = 33, .legenda = "SICOOB - Padrão 240"}},
}};
// Registered for returns alone, although the subclass inherits the whole writing side.
static const zuli::remessa::RegistroDestino registroBB{{
    .classe = "TZuliRemDestSICOOBBB240",
    .fabrica = zuli::cnab240::CriarSicoobBB240,
    .retornos = {{.numero = 40, .legenda = "SICOOB - Padrão 240 - Corresp. BB"}},
}};
