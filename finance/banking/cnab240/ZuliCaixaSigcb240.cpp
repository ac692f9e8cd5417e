// Caixa's SIGCB form of CNAB 240 (layout 27): a beneficiary code of six or
// seven digits, the title's fifteen digits after "14" (registered) or "24",
// and the registered charge's totals in the batch trailer.
#include "ZuliCaixa240.h"

using namespace platform;
using namespace zuli::cnab240::caixa;
using zuli::remessa::ValoresGravar;

namespace zuli::cnab240 {

namespace {

// The fifteen digits of a SIGCB number: the title's own number, or the
// sequence inside the whole form (portfolio, "4", fifteen digits, check digit).
QString Sequencia(const QString& digitos) {
  if (digitos.size() == 18 && (digitos.startsWith(QLatin1String("14")) || digitos.startsWith(QLatin1String("24"))))
    return digitos.mid(2, 15);
  return digitos;
}

class TnCaixaSigcb240 final : public FormaCaixa240 {
 public:
  QString CabecalhoArquivo(Execucao& e) const override {
    const bool producao = e.v->_AProducaoTeste.trimmed() == QLatin1String("1");
    Registro r = caixa::CabecalhoArquivo(
        e, Sete(e) ? "107" : "101", producao ? QStringLiteral("REMESSA-PRODUCAO") : QStringLiteral("REMESSA-TESTE"));
    r.Trocar(Campos{{33, 20, N, 0}} + CedenteCom(59, Cedente(e), 14));
    return r.Texto();
  }

  QString CabecalhoLote(Execucao& e) const override {
    Registro r = caixa::CabecalhoLote(e, Sete(e) ? "067" : "060");
    r.Trocar(CedenteCom(34, Cedente(e), 20) +
             Campos{
                 {54, 5, N, e.Inteiro("NumeroAgencia"), "Agência"},
                 {59, 1, AD, e.Texto("DigitoAgencia").trimmed()},
                 {60, 6, N, Sete(e) ? QStringLiteral("000000") : Cedente(e), "Código do Cedente"},
                 {66, 8, N, 0},
             });
    return r.Texto();
  }

  QStringList Segmentos(Execucao& e) const override {
    const ValoresGravar& v = *e.v;
    Registro p = caixa::SegmentoP(e);
    p.Trocar(CedenteCom(24, Cedente(e), 16) +
             Campos{
                 {40, 1, A, "0"},
                 {41, 2, A, Registrada(v) ? "14" : "24"},
                 {43, 15, N, Sequencia(Nutil::SoDigitos(e.Texto("NossoNumero"))), "Nosso Número"},
             });
    p.Trocar({{62, 1, A, v._APostagemTitulo}});

    Registro q = SegmentoQ(e, "0");
    // The fine from the due date, when there is one.
    Registro r = caixa::SegmentoR(e, v._AMulta.trimmed() != QLatin1String("0") ? e.DataDe("DataVctoCR") : QDate());

    return {p.Texto(), q.Texto(), r.Texto()};
  }

  // The simple charge's count and total; the registered charge's zeros.
  QString TrailerLote(Execucao& e) const override {
    Registro r = TrailerLotePadrao(e);
    if (!Registrada(*e.v)) r.Trocar(CobrancaSimples(e));
    return r.Trocar({{93, 148, A, ""}}).Texto();
  }
};

}  // namespace

const FormaCaixa240& FormaSigcb() {
  static const TnCaixaSigcb240 forma;
  return forma;
}

}  // namespace zuli::cnab240
