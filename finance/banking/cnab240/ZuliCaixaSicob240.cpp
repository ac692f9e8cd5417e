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
    Registro r = caixa::CabecalhoArquivo(e, "030", QString());
    r.Trocar({
        {33, 16, X, Convenio(e)},
        {49, 4, A, ""},
        {59, 12, N, Codigo(e, 8), "Código do Cedente"},
        {71, 1, X, Dv1(e)},
        {72, 1, X, Dv2(e)},
    });
    return r.Texto();
  }

  QString CabecalhoLote(Execucao& e) const override {
    Registro r = caixa::CabecalhoLote(e, "020");
    r.Trocar({
        {34, 16, X, Convenio(e)},
        {50, 4, A, ""},
        {60, 12, N, Codigo(e, 8), "Código do Cedente"},
        {72, 1, X, Dv1(e)},
        {73, 1, X, Dv2(e)},
    });
    return r.Texto();
  }

  QStringList Segmentos(Execucao& e) const override {
    const ValoresGravar& v = *e.v;
    const QString nosso = Nutil::SoDigitos(e.Texto("NossoNumero"));
    // Ten digits and the check digit; a shorter number would move every later field.
    if (nosso.size() < 11)
      throw Error(
          Vdconsts::text("ZuliSCnab240NaoCabe", e.titulo, QStringLiteral("Nosso Número"), QStringLiteral("10")));
    const bool posta = v._APostagemTitulo.trimmed().compare(QLatin1String("S"), Qt::CaseInsensitive) == 0;
    Registro p = caixa::SegmentoP(e);
    p.Trocar({
        {24, 12, X, Codigo(e, 12)},
        {36, 1, X, Dv1(e)},
        {37, 1, X, Dv3(e)},
        {38, 9, A, ""},
        {47, 10, X, nosso.left(10)},
        {57, 1, X, nosso.mid(10, 1)},
        {62, 1, A, posta ? "1" : "2"},  // Caixa posts the boleto
        {230, 11, A, ""},
    });

    Registro q = SegmentoQ(e, "1");
    Registro r = caixa::SegmentoR(e, QDate());
    r.Trocar({{18, 48, A, ""}});

    return {p.Texto(), q.Texto(), r.Texto()};
  }

  QString TrailerLote(Execucao& e) const override { return TrailerLotePadrao(e).Texto(); }
};

}  // namespace

const FormaCaixa240& FormaSicob() {
  static const TnCaixaSicob240 forma;
  return forma;
}

}  // namespace zuli::cnab240
