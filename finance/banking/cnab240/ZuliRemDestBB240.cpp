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

class TZuliRemDestBB240 : public zuli::retorno::ComRetorno<TnDestinoCnab240> {
 public:
  // The title number after the agreement's ContCharConvenio digits; with a
  // six-digit agreement its check digit is dropped.
  Leitura LerArquivo(const QString& caminho, const QString&) override {
    const int c = ContCharConvenio > 0 && ContCharConvenio <= 6 ? 6 : 7;
    LeiauteRetorno l;
    l.bancos = {QStringLiteral("001")};
    l.nossoNumero = [c](const QString& t, int linha) {
      return NumeroDoTitulo(t, 38 + c, 57, linha, QStringLiteral("Nosso Número"), c <= 6);
    };
    LeituraTU r = LerTU(caminho, l);
    return {r.titulos, CodigosCaixaConta(PegarCodigosCaixaConta(r.banco))};
  }

 protected:
  void ValidarConta(const Execucao& e) override {
    if (e.convenio.isNull() || e.convenio.toString().trimmed().isEmpty())
      throw Error(Vdconsts::text("ZuliSRemessaConvenio"));
  }

  QString TextoCarteira() const { return QString::number(Carteira).left(2).rightJustified(2, u'0'); }
  QString TextoVariacao() const { return QString::number(VariacaoCarteira).left(3).rightJustified(3, u'0'); }

  // 18-72 of the file header (one position later in the batch header).
  Campos Empresa(int de, const Execucao& e, int inscricao) const {
    const int i = de + 1 + inscricao;
    return Campos{
               {de, 1, N, e.Texto("TipoInscr"), "Tipo de Inscrição do Escritório"},
               {de + 1, inscricao, N, DigitosOuZero(e.Texto("InscrFederal")), "Inscrição do Escritório"},
               {i, 9, N, e.Texto("NumeroConvenioRem"), "Convênio"},
               {i + 9, 4, A, "0014"},
               {i + 13, 2, X, TextoCarteira()},
               {i + 15, 3, X, TextoVariacao()},
               {i + 18, 2, A, ""},
           } +
           AgenciaConta(i + 20, e);
  }

  QString CabecalhoArquivo(Execucao& e) override {
    Registro r(QStringLiteral("Header do arquivo"));
    r += {
        {1, 3, X, Banco(e)},
        {4, 5, A, "00000"},
        {9, 9, A, ""},
    };
    r += Empresa(18, e, 14);
    r += GeracaoArquivo(e, Limpar(e.Texto("NomeBanco")), e.data);
    r += {
        {158, 6, N, e.numeroLido, "Número do arquivo"},
        {164, 8, A, "03000000"},
        {172, 54, A, ""},
        {226, 3, A, "000"},
        {229, 12, A, ""},
    };
    return r.Texto();
  }

  QString CabecalhoLote(Execucao& e) override {
    Registro r(QStringLiteral("Header do lote"));
    r += {
        {1, 3, X, Banco(e)}, {4, 8, A, "00011R01"}, {12, 2, A, ""}, {14, 3, A, "020"}, {17, 1, A, ""},
    };
    r += Empresa(18, e, 15);
    r += {
        {74, 30, A, Limpar(e.Texto("NomeEscrit"))},
        {104, 40, A, Limpar(e.v->_AMensagem)},
        {144, 40, A, ""},
        {184, 8, N, e.numeroLido, "Número do arquivo"},
        {192, 8, D8, e.hoje},
        {200, 8, X,
         e.v->_AEmissaoBoleto == QLatin1String("1") ? e.hoje.toString(QStringLiteral("ddMMyyyy"))
                                                    : QStringLiteral("00000000")},
        {208, 33, A, ""},
    };
    return r.Texto();
  }

  QStringList Segmentos(Execucao& e) override {
    const ValoresGravar& v = *e.v;
    const QString emissao = v._AEmissaoBoleto.trimmed();
    const int protesto = InteiroOu(v._AProtesto, 0);

    Registro p = e.Segmento(u'P');
    p += AgenciaConta(18, e);
    p += NossoNumeroP(e);
    p += {
        {58, 1, X, v._ACarteira.trimmed().isEmpty() ? QStringLiteral("0") : v._ACarteira.trimmed().left(1)},
        {59, 1, A, "1"},
        {60, 1, X,
         emissao == QLatin1String("3") || v._ACarteira != QLatin1String("18") ? QStringLiteral("2")
                                                                              : QStringLiteral("1")},
    };
    p += EmissaoP(e);
    p += DocumentoP(e);
    p += {
        {118, 1, A, v._AJuro},
        {119, 8, N, 0},
    };
    p += {
        {127, 15, V, JuroMora(e), "Juros de Mora"},
        {142, 1, A, "0"},
        {143, 53, N, 0},
        {196, 25, A, e.Texto("NumeroDctoCR")},
        {221, 1, A, v._AProtesto},
        {222, 2, N, protesto == 1 || protesto == 2 ? v._AProtestoDias : QStringLiteral("0"), "Dias para Protesto"},
        {224, 4, A, "0000"},
        {228, 2, A, "09"},
        {230, 10, N, 0},
        {240, 1, A, ""},
    };

    Registro q = e.Segmento(u'Q');
    q += PagadorSegmentoQ(e, {.larguraEndereco = 37});

    const bool multa = v._AMulta.trimmed() != QLatin1String("0");
    Registro r = e.Segmento(u'R');
    r += SemDescontosR();
    r += {
        {66, 1, A, v._AMulta},
        {67, 8, D8, multa ? e.DataDe("DataVctoCR") : QDate()},
        {75, 15, V, multa ? e.ValorDe("TaxaMultaConta") : Decimal(), "Multa"},
        {90, 110, A, ""},
        {200, 32, N, 0},
        {232, 9, A, ""},
    };

    return {p.Texto(), q.Texto(), r.Texto()};
  }

  QString TrailerLote(Execucao& e) override {
    Registro r = InicioTrailerLote(Banco(e), e);
    r += {
        {24, 18, V, e.soma, "Soma dos valores"},
        {42, 199, A, ""},
    };
    return r.Texto();
  }

  QString ContasNoTrailer() const override { return QStringLiteral("000000"); }
};

}  // namespace

std::unique_ptr<zuli::remessa::TnDestinoRem> zuli::cnab240::CriarBB240() {
  return std::make_unique<TZuliRemDestBB240>();
}

static const zuli::remessa::RegistroDestino registro{QStringLiteral("TZuliRemDestBB240"), zuli::cnab240::CriarBB240};
