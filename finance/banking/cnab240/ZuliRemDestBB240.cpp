// Banco do Brasil's CNAB 240 remittance (layout 1): portfolio and variation in
// both headers, the file number read in both and stored after the batch header.
#include "ZuliCnab240.h"
#include "ZuliRetornoCnab240.h"

#include <platform/error.h>
#include <platform/messages.h>
#include <platform/text.h>

using namespace platform;
using namespace zuli::cnab240;
using zuli::remessa::ValoresGravar;

namespace {

// Takes the shared standard records and overwrites only the columns where this layout differs.
// LerCorrida has to run before the headers are built, because it stores the portfolio and
// variation that Convenio writes into both of them. Each title then gives three records, P, Q and
// R, and the batch trailer writes the running sum kept in the Execucao. Reading a return is a
// separate path through LerArquivo, which depends on ContCharConvenio and uses neither stored
// field.
class TZuliRemDestBB240 : public zuli::retorno::ComRetorno<TnDestinoCnab240> {
 public:
  bool BancoEmiteENumera() const override { return true; }
  void LerCorrida(const zuli::remessa::Corrida& c) override {
    FCarteira = c.Inteiro("pCarteira");
    FVariacao = c.Inteiro("pVariacao");
  }

  // The title number after the agreement's ContCharConvenio digits; with a
  // six-digit agreement its check digit is dropped.
  Leitura LerArquivo(const QString& caminho, const QString&) override {
    // Lengths 1 to 6 read from column 44; zero, negative or larger values all count as 7 and read
    // from column 45. Both end at 57.
    const int c = ContCharConvenio > 0 && ContCharConvenio <= 6 ? 6 : 7;
    LeiauteRetorno l;
    l.bancos = {QStringLiteral("001")};
    l.nossoNumero = [c](const QString& t, int linha) {
      return NumeroDoTitulo(t, 38 + c, 57, linha, QStringLiteral("Nosso Número"), c <= 6);
    };
    LeituraTU r = LerTU(caminho, l);
    return {r.titulos, ContaDoCabecalho(r, {r.banco})};
  }

 protected:
  void ValidarConta(const Execucao& e) override {
    if (e.convenio.isNull() || e.convenio.toString().trimmed().isEmpty())
      throw Error(Vdconsts::text("ZuliSRemessaConvenio"));
  }

  // Cut first, then padded, so the text is two characters for any non-negative number: 5 gives
  // "05", 175 gives "17".
  QString TextoCarteira() const { return QString::number(FCarteira).left(2).rightJustified(2, u'0'); }
  QString TextoVariacao() const { return QString::number(FVariacao).left(3).rightJustified(3, u'0'); }

  // The agreement, "0014", portfolio and variation: file header 33-52, batch header 34-53.
  Campos Convenio(int de, const Execucao& e) const {
    // The widths 9, 4, 2, 3 and 2 add up to 20, so the block keeps its size wherever it starts;
    // changing one width shifts what follows.
    return {
        {de, 9, N, e.Texto("NumeroConvenioRem"), "Convênio"},
        {de + 9, 4, A, "0014"},
        {de + 13, 2, X, TextoCarteira()},
        {de + 15, 3, X, TextoVariacao()},
        {de + 18, 2, A, ""},
    };
  }

  QString CabecalhoArquivo(Execucao& e) override {
    Registro r = CabecalhoArquivoPadrao(e, "030");
    r.Trocar(Convenio(33, e));
    r.Trocar({{172, 54, A, ""}, {226, 3, A, "000"}, {229, 12, A, ""}});
    return r.Texto();
  }

  QString CabecalhoLote(Execucao& e) override {
    const QString hoje = e.hoje.toString(QStringLiteral("ddMMyyyy"));
    Registro r = CabecalhoLotePadrao(e, "020");
    r.Trocar(Convenio(34, e));
    r.Trocar({
        {104, 40, A, Limpar(e.v->_AMensagem)},
        {200, 8, X, e.v->_AEmissaoBoleto == QLatin1String("1") ? hoje : QStringLiteral("00000000")},
    });
    return r.Texto();
  }

  QStringList Segmentos(Execucao& e) override {
    const ValoresGravar& v = *e.v;
    const QString carteira = v._ACarteira.trimmed();
    // "1" goes out only for portfolio 18 with an issue option other than 3; portfolio 17 gives "2"
    // whatever the option.
    const bool dois = v._AEmissaoBoleto.trimmed() == QLatin1String("3") || v._ACarteira != QLatin1String("18");

    Registro p = SegmentoPPadrao(e);
    p.Trocar({
        {58, 1, X, carteira.isEmpty() ? QStringLiteral("0") : carteira.left(1)},
        {59, 1, A, "1"},
        {60, 1, X, dois ? QStringLiteral("2") : QStringLiteral("1")},
        {224, 4, A, "0000"},
    });

    Registro q = SegmentoQPadrao(e);
    q.Trocar(PagadorSegmentoQ(e, {.larguraEndereco = 37}));

    // Anything but "0" counts as a fine, an empty parameter included.
    const bool multa = v._AMulta.trimmed() != QLatin1String("0");
    Registro r = SegmentoRPadrao(e);
    // Without a fine the R record is still written, with a null date and a zero amount, so the
    // number of records per title does not vary.
    r.Trocar({
        {67, 8, D8, multa ? e.DataDe("DataVctoCR") : QDate()},
        {75, 15, V, multa ? e.ValorDe("TaxaMultaConta") : Decimal(), "Multa"},
        {200, 32, N, 0},
    });

    return {p.Texto(), q.Texto(), r.Texto()};
  }

  QString TrailerLote(Execucao& e) override {
    return TrailerLotePadrao(e).Trocar({{24, 18, V, e.soma, "Soma dos valores"}, {42, 199, A, ""}}).Texto();
  }

  QString ContasNoTrailer() const override { return QStringLiteral("000000"); }

 private:
  int FCarteira = 0, FVariacao = 0;
};

}  // namespace

std::unique_ptr<zuli::remessa::TnDestinoRem> zuli::cnab240::CriarBB240() {
  return std::make_unique<TZuliRemDestBB240>();
}

// The concatenation adds no separator, so the standard list must end with its own line break for
// "Outros=23" to stand as a separate entry.
static const zuli::remessa::RegistroDestino registro{{
    .classe = "TZuliRemDestBB240",
    .fabrica = zuli::cnab240::CriarBB240,
    .remessas = {{1,
                  "BB - Padrão CNAB 240",
                  {1},
                  {.toma = {"pCarteira", "pVariacao"},
                   .especies = {zuli::remessa::EspeciesPadrao() + QStringLiteral("Outros=23"), "2"}}}},
    .retornos = {{.numero = 1, .legenda = "BB - Padrão CNAB 240", .tarifa = true, .digitosConvenio = 0}},
}};
