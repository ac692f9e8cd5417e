// Caixa's SICOB form of CNAB 240 (layout 3): the cedent code
// "000.00000000.0" as the agency's four digits and the account code, each
// with its check digits, and the title's number of ten digits and its own.
#include "ZuliCaixa240.h"

#include <platform/error.h>
#include <platform/messages.h>

using namespace platform;
using namespace zuli::cnab240::caixa;
using zuli::remessa::ValoresGravar;

namespace zuli::cnab240 {

namespace {

class TnCaixaSicob240 final : public FormaCaixa240 {
 public:
  QString CabecalhoArquivo(Execucao& e) const override {
    Registro r = InicioCabecalhoArquivo(e.banco, e);
    r += {
        {33, 16, X, Convenio(e)},
        {49, 4, A, ""},
    };
    r += Agencia(53, e);
    r += {
        {59, 12, N, Codigo(e, 8), "Código do Cedente"},
        {71, 1, X, Dv1(e)},
        {72, 1, X, Dv2(e)},
    };
    r += FimCabecalhoArquivo(e, "030", QString());
    return r.Texto();
  }

  QString CabecalhoLote(Execucao& e) const override {
    Registro r = caixa::InicioCabecalhoLote(e, "020");
    r += {
        {34, 16, X, Convenio(e)},
        {50, 4, A, ""},
        {54, 5, N, e.Inteiro("NumeroAgencia"), "Agência"},
        {59, 1, AD, e.Texto("DigitoAgencia").trimmed()},
        {60, 12, N, Codigo(e, 8), "Código do Cedente"},
        {72, 1, X, Dv1(e)},
        {73, 1, X, Dv2(e)},
    };
    r += FimCabecalhoLote(e);
    return r.Texto();
  }

  QStringList Segmentos(Execucao& e) const override {
    const ValoresGravar& v = *e.v;
    const QString nosso = SoDigitos(e.Texto("NossoNumero"));
    // Ten digits and the check digit; a shorter number would move every later field.
    if (nosso.size() < 11)
      throw Error(
          Vdconsts::text("ZuliSCnab240NaoCabe", e.titulo, QStringLiteral("Nosso Número"), QStringLiteral("10")));
    Registro p = e.Segmento(u'P');
    p += Agencia(18, e);
    p += {
        {24, 12, X, Codigo(e, 12)},  {36, 1, X, Dv1(e)},           {37, 1, X, Dv3(e)}, {38, 9, A, ""},
        {47, 10, X, nosso.left(10)}, {57, 1, X, nosso.mid(10, 1)},
    };
    p += CarteiraP(e);
    // 62: "1" when Caixa posts the boleto ("S"), "2" otherwise.
    p += {{62, 1, A, v._APostagemTitulo.trimmed().compare(QLatin1String("S"), Qt::CaseInsensitive) == 0 ? "1" : "2"}};
    p += TituloP(e);
    p += {{230, 11, A, ""}};

    Registro q = SegmentoQ(e, "1");
    Registro r = e.Segmento(u'R');
    r += {{18, 48, A, ""}};
    r += MultaR(e, QDate());

    return {p.Texto(), q.Texto(), r.Texto()};
  }

  QString TrailerLote(Execucao& e) const override {
    Registro r = InicioTrailerLote(e.banco, e);
    r += {
        {24, 92, N, 0},
        {116, 125, A, ""},
    };
    return r.Texto();
  }
};

}  // namespace

const FormaCaixa240& FormaSicob() {
  static const TnCaixaSicob240 forma;
  return forma;
}

}  // namespace zuli::cnab240
