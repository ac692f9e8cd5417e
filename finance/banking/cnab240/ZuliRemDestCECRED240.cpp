// AILOS's CNAB 240 (layout 31): the remittance agreement as text in both
// headers, the file number read in both; R only with a fine. The return reads
// the title number after the agreement's ContCharConvenio characters and
// settles only the bank's five payment codes.
#include "ZuliCnab240.h"
#include "ZuliRetornoCnab240.h"

#include <platform/error.h>
#include <platform/messages.h>
#include <platform/text.h>

using namespace platform;
using namespace zuli::cnab240;
using zuli::remessa::ValoresGravar;

namespace {

// Adapts the shared standard records to this bank by replacing a few columns in each. Both headers
// take the agreement from the same Convenio helper, and each title gives P and Q, plus R when a
// fine is set. Returns go through LerArquivo, where ContCharConvenio decides the column at which
// the title number starts. The constructor turns on ImportarTarifa, so it holds from the moment
// the object exists.
class TZuliRemDestCECRED240 final : public zuli::retorno::ComRetorno<TnDestinoCnab240> {
 public:
  // The bank's fee of T 199-213 is always taken.
  TZuliRemDestCECRED240() { ImportarTarifa = true; }

  Leitura LerArquivo(const QString& caminho, const QString&) override {
    // The bound keeps the first column between 38 and 57, so at least one column is left to read:
    // 8 starts at 46, and 25 is held to 19 and starts at 57.
    const int c = qBound(0, ContCharConvenio, 19);
    LeiauteRetorno l;
    l.bancos = {QStringLiteral("085")};
    l.nossoNumero = [c](const QString& t, int linha) {
      return NumeroDoTitulo(t, 38 + c, 57, linha, QStringLiteral("Nosso Número"));
    };
    l.liquidacoes = {QStringLiteral("06"), QStringLiteral("17"), QStringLiteral("28"), QStringLiteral("76"),
                     QStringLiteral("77")};
    LeituraTU r = LerTU(caminho, l);
    return {r.titulos, ContaDoCabecalho(r, {r.banco})};
  }

 protected:
  void ValidarParametros(const ValoresGravar& v) override { InteiroParametro(v._ACarteira, "Carteira"); }
  void ValidarConta(const Execucao& e) override {
    if (e.convenio.isNull() || e.convenio.toString().trimmed().isEmpty())
      throw Error(Vdconsts::text("ZuliSRemessaConvenio"));
  }
  static QString Convenio(const Execucao& e) { return e.Texto("NumeroConvenioRem").trimmed(); }

  QString CabecalhoArquivo(Execucao& e) override {
    return CabecalhoArquivoPadrao(e, "087").Trocar({{33, 20, AI, Convenio(e), "Convênio de Remessa"}}).Texto();
  }

  QString CabecalhoLote(Execucao& e) override {
    // The same 20 columns as in the file header, but starting one position later, at 34.
    return CabecalhoLotePadrao(e, "045").Trocar({{34, 20, AI, Convenio(e), "Convênio de Remessa"}}).Texto();
  }

  QStringList Segmentos(Execucao& e) override {
    const ValoresGravar& v = *e.v;
    const bool devolucao = v._ABxaDevolucao.trimmed() == QLatin1String("1");
    const QDate vencimento = e.DataDe("DataVctoCR");

    Registro p = SegmentoPPadrao(e);
    // Interest runs from the day after the due date, so a title due on 31 January carries 1
    // February. Interest option 3 sends a zero amount. The number of days at 225 is written only
    // when the return option is "1"; otherwise those three columns are blank.
    p.Trocar({
        {119, 8, D8, vencimento.addDays(1)},
        {127, 15, V, InteiroOu(v._AJuro, 3) == 3 ? Decimal() : e.ValorDe("TaxaJuroConta"), "Juros de Mora"},
        {224, 1, A, v._ABxaDevolucao},
        devolucao ? Campo{225, 3, N, v._ABxaDevolucaoDias, "Dias para Baixa/Devolução"} : Campo{225, 3, A, ""},
    });
    QStringList registros{p.Texto(), SegmentoQPadrao(e).Texto()};

    // Only "0" leaves R out; an empty parameter still produces it. The title therefore has two or
    // three records, and code that counts them must use the list's size. The fine starts on the
    // same day as the interest.
    if (v._AMulta.trimmed() != QLatin1String("0")) {
      Registro r = SegmentoRPadrao(e);
      r.Trocar({
          {67, 8, D8, vencimento.addDays(1)},
          {75, 15, V, e.ValorDe("TaxaMultaConta"), "Multa"},
          {231, 1, A, "2"},
      });
      registros << r.Texto();
    }
    return registros;
  }

  QString ContasNoTrailer() const override { return QStringLiteral("000000"); }
};

}  // namespace

std::unique_ptr<zuli::remessa::TnDestinoRem> zuli::cnab240::CriarCECRED240() {
  return std::make_unique<TZuliRemDestCECRED240>();
}

static const zuli::remessa::RegistroDestino registro{{
    .classe = "TZuliRemDestCECRED240",
    .fabrica = zuli::cnab240::CriarCECRED240,
    .remessas = {{31,
                  "AILOS - Padrão CNAB 240",
                  {85},
                  {.toma = {"pCarteira", "pBxaDevolucao"}, .especies = {zuli::cnab240::EspeciesDoisDigitos(), "02"}}}},
    .retornos = {{.numero = 31, .legenda = "AILOS Padrão CNAB 240", .digitosConvenio = 8}},
}};
