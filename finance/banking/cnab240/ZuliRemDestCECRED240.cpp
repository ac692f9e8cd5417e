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

class TZuliRemDestCECRED240 final : public zuli::retorno::ComRetorno<TnDestinoCnab240> {
 public:
  // The bank's fee of T 199-213 is always taken.
  TZuliRemDestCECRED240() { ImportarTarifa = true; }

  Leitura LerArquivo(const QString& caminho, const QString&) override {
    const int c = qBound(0, ContCharConvenio, 19);
    LeiauteRetorno l;
    l.bancos = {QStringLiteral("085")};
    l.nossoNumero = [c](const QString& t, int linha) {
      return NumeroDoTitulo(t, 38 + c, 57, linha, QStringLiteral("Nosso Número"));
    };
    l.liquidacoes = {QStringLiteral("06"), QStringLiteral("17"), QStringLiteral("28"), QStringLiteral("76"),
                     QStringLiteral("77")};
    LeituraTU r = LerTU(caminho, l);
    return {r.titulos, CodigosCaixaConta(PegarCodigosCaixaConta(r.banco))};
  }

 protected:
  void ValidarParametros(const ValoresGravar& v) override { InteiroParametro(v._ACarteira, "Carteira"); }
  void ValidarConta(const Execucao& e) override {
    if (e.convenio.isNull() || e.convenio.toString().trimmed().isEmpty())
      throw Error(Vdconsts::text("ZuliSRemessaConvenio"));
  }

  QString CabecalhoArquivo(Execucao& e) override {
    Registro r = InicioCabecalhoArquivo(Banco(e), e);
    r += {
        {33, 20, AI, e.Texto("NumeroConvenioRem").trimmed(), "Convênio de Remessa"},
    };
    r += AgenciaConta(53, e);
    r += GeracaoArquivo(e, Limpar(e.Texto("NomeBanco")), e.data);
    r += {
        {158, 6, N, e.numeroLido, "Número do arquivo"},
        {164, 8, A, "08700000"},
        {172, 69, A, ""},
    };
    return r.Texto();
  }

  QString CabecalhoLote(Execucao& e) override {
    Registro r = InicioCabecalhoLote(Banco(e), "045", e);
    r += {
        {19, 15, N, DigitosOuZero(e.Texto("InscrFederal")), "Inscrição do Escritório"},
        {34, 20, AI, e.Texto("NumeroConvenioRem").trimmed(), "Convênio de Remessa"},
    };
    r += AgenciaConta(54, e);
    r += {
        {74, 30, A, Limpar(e.Texto("NomeEscrit"))},
        {104, 80, A, ""},
        {184, 8, N, e.numeroLido, "Número do arquivo"},
        {192, 8, D8, e.hoje},
        {200, 8, N, 0},
        {208, 33, A, ""},
    };
    return r.Texto();
  }

  QStringList Segmentos(Execucao& e) override {
    const ValoresGravar& v = *e.v;
    const int protesto = InteiroOu(v._AProtesto, 0);
    const bool devolucao = v._ABxaDevolucao.trimmed() == QLatin1String("1");
    const QDate vencimento = e.DataDe("DataVctoCR");

    Registro p = e.Segmento(u'P');
    p += AgenciaConta(18, e);
    p += NossoNumeroP(e);
    p += {
        {58, 1, N, v._ACarteira, "Carteira"},
        {59, 2, A, "11"},
    };
    p += EmissaoP(e);
    p += DocumentoP(e);
    p += {
        {118, 1, A, v._AJuro},
        {119, 8, D8, vencimento.addDays(1)},
        {127, 15, V, InteiroOu(v._AJuro, 3) == 3 ? Decimal() : e.ValorDe("TaxaJuroConta"), "Juros de Mora"},
        {142, 1, A, "0"},
        {143, 53, N, 0},
        {196, 25, A, e.Texto("NumeroDctoCR")},
        {221, 1, A, v._AProtesto},
        {222, 2, N, protesto == 1 || protesto == 2 ? v._AProtestoDias : QStringLiteral("0"), "Dias para Protesto"},
        {224, 1, A, v._ABxaDevolucao},
    };
    if (devolucao)
      p += {
          {225, 3, N, v._ABxaDevolucaoDias, "Dias para Baixa/Devolução"},
      };
    else
      p += {
          {225, 3, A, ""},
      };
    p += {
        {228, 2, A, "09"},
        {230, 10, N, 0},
        {240, 1, A, ""},
    };

    Registro q = e.Segmento(u'Q');
    q += PagadorSegmentoQ(e, {});
    QStringList registros{p.Texto(), q.Texto()};

    if (v._AMulta.trimmed() != QLatin1String("0")) {
      Registro r = e.Segmento(u'R');
      r += SemDescontosR();
      r += {
          {66, 1, A, v._AMulta},
          {67, 8, D8, vencimento.addDays(1)},
          {75, 15, V, e.ValorDe("TaxaMultaConta"), "Multa"},
          {90, 110, A, ""},
          {200, 16, N, 0},
          {216, 1, A, ""},
          {217, 12, N, 0},
          {229, 2, A, ""},
          {231, 1, A, "2"},
          {232, 9, A, ""},
      };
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

static const zuli::remessa::RegistroDestino registro{QStringLiteral("TZuliRemDestCECRED240"),
                                                     zuli::cnab240::CriarCECRED240};
