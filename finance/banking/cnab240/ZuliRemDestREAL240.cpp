// Real's CNAB 240 (layout 5, banks 275 and 356): every record carries 356,
// the names right-aligned, a CPF in its long form; the return takes no fee
// and the credit date, and accepts a file of either code.
#include "ZuliCnab240.h"
#include "ZuliRetornoCnab240.h"

#include <platform/text.h>

using namespace platform;
using namespace zuli::cnab240;
using zuli::remessa::ValoresGravar;

namespace {

class TZuliRemDestREAL240 final : public zuli::retorno::ComRetorno<TnDestinoCnab240> {
 public:
  Leitura LerArquivo(const QString& caminho, const QString&) override {
    LeiauteRetorno l;
    l.bancos = {QStringLiteral("356"), QStringLiteral("275")};
    l.nossoNumero = [](const QString& t, int linha) {
      // Sent with its check digit (51-57), which the receivable does not keep.
      return NumeroDoTitulo(t, 45, 57, linha, QStringLiteral("Nosso Número"), true);
    };
    l.tarifaDe = 0;
    l.jurosU = false;
    l.dataDe = 146;
    LeituraTU r = LerTU(caminho, l);
    // The header names the account where the remittance's did (33-37, 38-49), under either code.
    return {r.titulos, ContaDoCabecalho(r, {356, 275}, 33, 38)};
  }

 protected:
  // The records carry 356 whatever the account's code.
  QString Banco(const Execucao&) const override { return QStringLiteral("356"); }
  bool FimComQuebra() const override { return false; }

  // The names right-aligned, as the file and the batch header carry them.
  static QString Nome(const QString& t, int n) { return Limpar(t).left(n); }

  QString CabecalhoArquivo(Execucao& e) override {
    Registro r = CabecalhoArquivoPadrao(e, "040");
    r.Trocar({
        {33, 5, N, e.Inteiro("NumeroAgencia"), "Agência"},
        {38, 12, N, e.Inteiro("NumeroConta"), "Conta"},
        {50, 3, A, ""},
        {73, 30, AD, Nome(e.Texto("NomeEscrit"), 30)},
        {103, 30, AD, Nome(e.Texto("NomeBanco"), 30)},
        {172, 54, A, ""},
        {226, 3, A, "000"},
        {229, 12, A, ""},
    });
    return r.Texto();
  }

  QString CabecalhoLote(Execucao& e) override {
    Registro r = CabecalhoLotePadrao(e, "040");
    r.Trocar({
        {19, 15, N, InscricaoComCpf(e.Texto("TipoInscr"), e.Texto("InscrFederal")), "Inscrição do Escritório"},
        {59, 1, A, ""},
        {72, 2, A, ""},
        {74, 30, AD, Nome(e.Texto("NomeEscrit"), 30)},
        {104, 40, AD, Nome(e.v->_AMensagem, 40)},
        {184, 8, N, 0},
        {192, 8, D8, e.data},
    });
    return r.Texto();
  }

  QStringList Segmentos(Execucao& e) override {
    const ValoresGravar& v = *e.v;

    Registro p = SegmentoPPadrao(e);
    p.Trocar({
        {23, 1, A, ""},
        {36, 2, A, "00"},
        {38, 13, N, 0},
        {51, 7, N, e.Texto("NossoNumero").remove(u'-'), "Nosso Número"},
        {58, 3, A, "000"},
        {62, 1, A, ""},
        {119, 8, D8, e.DataDe("DataVctoCR")},
        {196, 25, AD, e.Texto("NumeroDctoCR")},
        {222, 2, N, v._AProtesto.trimmed() == QLatin1String("1") ? v._AProtestoDias : QStringLiteral("0"),
         "Dias para Protesto"},
        // Padded to its width: a shorter agreement would shorten the record.
        {230, 10, A, e.Texto("NumeroConvenioRem")},
    });

    Registro q = SegmentoQPadrao(e);
    q.Trocar({
        {19, 15, N, InscricaoComCpf(e.Texto("TipoInscrCli"), e.Texto("InscrFederalCli")), "Inscrição do Pagador"},
        {129, 8, N, Vdsfuncoes_u::TirarMascaraCEP(e.Texto("CEPEnderCliente")).leftJustified(8, u'0'), "CEP do Pagador"},
        {137, 15, AD, Nome(e.Texto("NomeMunic"), 15)},
        {152, 2, A, e.Texto("SiglaEstado")},
    });

    return {p.Texto(), q.Texto(), SegmentoRPadrao(e).Texto()};
  }
};

}  // namespace

std::unique_ptr<zuli::remessa::TnDestinoRem> zuli::cnab240::CriarREAL240() {
  return std::make_unique<TZuliRemDestREAL240>();
}

static const zuli::remessa::RegistroDestino registro{{
    .classe = "TZuliRemDestREAL240",
    .fabrica = zuli::cnab240::CriarREAL240,
    .remessas = {{5, "Real - Padrão CNAB 240", {275, 356}, {.especies = {zuli::cnab240::EspeciesAcentuadas(), "2"}}}},
    .retornos = {{.numero = 5, .legenda = "Real - Padrão CNAB 240"}},
}};
