// HSBC's CNAB 240 (layout 21): the remittance agreement in both headers, the
// batch header's names right-aligned, the registered title's number built by
// the bank's rule; the return reads the file's own bank number.
#include "ZuliCnab240.h"
#include <platform/finance/nosso_numero.h>
#include "ZuliRetornoCnab240.h"

#include <platform/error.h>
#include <platform/messages.h>
#include <platform/text.h>

using namespace platform;
using namespace zuli::cnab240;
using zuli::remessa::ValoresGravar;

namespace {

class TZuliRemDestHSBC240 final : public zuli::retorno::ComRetorno<TnDestinoCnab240> {
 public:
  // The bank's fee of T 199-213 is always taken.
  TZuliRemDestHSBC240() { ImportarTarifa = true; }

  // The title's five digits of the bank number at T 38-48 (agreement, title, check digit), within the
  // accounts of bank 399.
  Leitura LerArquivo(const QString& caminho, const QString&) override {
    LeiauteRetorno l;
    l.bancos = {QStringLiteral("399")};
    l.nossoNumero = [](const QString& t, int linha) {
      return NumeroDoTitulo(t, 43, 47, linha, QStringLiteral("Nosso Número"));
    };
    LeituraTU r = LerTU(caminho, l);
    return {r.titulos, ContaDoCabecalho(r, {r.banco})};
  }

 protected:
  bool FimComQuebra() const override { return false; }

  void ValidarConta(const Execucao& e) override {
    if (e.convenioRemessa.isNull() || e.convenioRemessa.toString().trimmed().isEmpty())
      throw Error(Vdconsts::text("ZuliSRemessaConvenio"));
  }

  static QString Convenio(const Execucao& e) { return e.convenioRemessa.toString().trimmed(); }

  QString CabecalhoArquivo(Execucao& e) override {
    Registro r = CabecalhoArquivoPadrao(e, "010");
    r.Trocar({
        {33, 7, A, "COBCNAB"},
        {40, 13, N, Convenio(e), "Convênio de Remessa"},
        {58, 1, A, "0"},
        {71, 2, A, "00"},
        {172, 1, A, "S"},
        {173, 11, A, ""},
        {184, 1, A, "N"},
        {185, 56, A, ""},
    });
    return r.Texto();
  }

  QString CabecalhoLote(Execucao& e) override {
    Registro r = CabecalhoLotePadrao(e, "010");
    r.Trocar({
        {12, 2, A, "00"},
        {34, 3, A, "COB"},
        {37, 4, A, ""},
        {41, 13, N, Convenio(e), "Convênio de Remessa"},
        {72, 2, A, "00"},
        {74, 30, AD, Limpar(e.Texto("NomeEscrit")).left(30)},
        {104, 40, AD, Limpar(e.v->_AMensagem).left(40)},
        {184, 8, N, 0},
        {192, 8, D8, e.data},
        {200, 8, D8, e.hoje},
    });
    return r.Texto();
  }

  QStringList Segmentos(Execucao& e) override {
    const ValoresGravar& v = *e.v;
    const QString nosso = e.Texto("NossoNumero").trimmed();

    // Registered titles carry the bank's number as the boleto prints it: the agreement's five digits, the
    // title's five (the row's number less the check digit the numbering put after it) and their check digit,
    // modulo 11 over weights 2 to 7. Others carry their first 11 characters.
    QString numeroBanco = nosso.left(11);
    if (v._ATipoCobranca.trimmed() == QLatin1String("1")) {
      const QString corpo =
          QString::number(Nutil::LimparStrToInteger(e.Texto("NumeroConvenio"))).rightJustified(5, u'0') +
          nosso.left(qMax(0, nosso.size() - 1)).rightJustified(5, u'0');
      const int resto = zuli::banco::SomaPesos(corpo, 2, 7) % 11;
      numeroBanco = corpo + QString::number(resto <= 1 ? 0 : 11 - resto);
    }
    const bool protesto = v._AProtesto.trimmed() == QLatin1String("1");

    Registro p = SegmentoPPadrao(e);
    p.Trocar({
        {36, 2, A, "00"},
        {38, 11, AI, numeroBanco, "Nosso Número"},
        {49, 9, A, ""},
        {58, 3, A, "111"},
        {63, 10, A, e.Texto("NumeroDctoCR")},
        {73, 5, A, ""},
        {143, 8, D8, e.DataDe("DataVctoCR")},
        {222, 2, N, protesto ? v._AProtestoDias : QStringLiteral("0"), "Dias para Protesto"},
        {224, 6, A, "200009"},
        {230, 11, A, ""},
    });

    Registro q = SegmentoQPadrao(e);
    q.Trocar({
        {129, 8, N, Vdsfuncoes_u::TirarMascaraCEP(e.Texto("CEPEnderCliente")).leftJustified(8, u'0'), "CEP do Pagador"},
        {152, 2, A, e.Texto("SiglaEstado")},
        {170, 71, A, ""},
    });

    Registro r = SegmentoRPadrao(e);
    r.Trocar({
        {67, 8, D8, e.DataDe("DataVctoCR").addDays(1)},
        {90, 151, A, ""},
    });

    return {p.Texto(), q.Texto(), r.Texto()};
  }

  QString TrailerLote(Execucao& e) override {
    return TrailerLotePadrao(e).Trocar({{47, 23, A, ""}, {93, 148, A, ""}}).Texto();
  }
};

}  // namespace

std::unique_ptr<zuli::remessa::TnDestinoRem> zuli::cnab240::CriarHSBC240() {
  return std::make_unique<TZuliRemDestHSBC240>();
}

static const zuli::remessa::RegistroDestino registro{{
    .classe = "TZuliRemDestHSBC240",
    .fabrica = zuli::cnab240::CriarHSBC240,
    .remessas =
        {{21,
          "HSBC - Padrão CNAB 240",
          {399},
          {.especies = {"DM - DUPLICATA MERCANTIL=2\nDS - DUPLICATA DE SERVIÇO=4\nDR - DUPLICATA RURAL=6\nLC - "
                        "LETRA DE CÂMBIO=7\nNCC - NOTA DE CRÉDITO COMERCIAL=8\nNCI - NOTA DE CRÉDITO "
                        "INDUSTRIAL=10\nNP - NOTA PROMISSÓRIA=12\nNPR - NOTA PROMISSÓRIA RURAL=13\nNS - NOTA DE "
                        "SEGURO=16\nRC - RECIBO=17\nND - NOTA DE DÉBITO=19\nAP - APÓLICE DE SEGURO=20\nOUTROS=99",
                        "2"}}}},
    .retornos = {{.numero = 21, .legenda = "HSBC - Padrão CNAB 240"}},
}};
