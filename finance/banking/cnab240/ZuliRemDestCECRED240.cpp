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

  static QString Banco(const Execucao& e) { return QString::number(e.Inteiro("CodigoBanco")).rightJustified(3, u'0'); }
  // Agency, account and their digits, as both headers and P write them.
  static void Conta(Registro& r, const Execucao& e) {
    r.Num(e.Inteiro("NumeroAgencia"), 5, "Agência")
        .TxtDireita(e.Texto("DigitoAgencia").trimmed(), 1)
        .Num(e.Inteiro("NumeroConta"), 12, "Conta")
        .TxtDireita(e.Texto("DigitoConta").trimmed(), 1)
        .Brancos(1);
  }

  QString CabecalhoArquivo(Execucao& e) override {
    Registro r = InicioCabecalhoArquivo(Banco(e), e);
    r.TxtInteiro(e.Texto("NumeroConvenioRem").trimmed(), 20, "Convênio de Remessa");
    Conta(r, e);
    r.Limpo(e.Texto("NomeEscrit"), 30)
        .Limpo(e.Texto("NomeBanco"), 30)
        .Brancos(10)
        .Fixo(QStringLiteral("1"))
        .Data(e.data)
        .Fixo(e.agora.toString(QStringLiteral("HHmmss")))
        .Num(e.numeroLido, 6, "Número do arquivo")
        .Fixo(QStringLiteral("08700000"))
        .Brancos(69);
    return r.Texto();
  }

  QString CabecalhoLote(Execucao& e) override {
    Registro r = InicioCabecalhoLote(Banco(e), "045", e);
    r.Digitos(e.Texto("InscrFederal"), 15, "Inscrição do Escritório")
        .TxtInteiro(e.Texto("NumeroConvenioRem").trimmed(), 20, "Convênio de Remessa");
    Conta(r, e);
    r.Limpo(e.Texto("NomeEscrit"), 30)
        .Brancos(80)
        .Num(e.numeroLido, 8, "Número do arquivo")
        .Data(e.hoje)
        .Zeros(8)
        .Brancos(33);
    return r.Texto();
  }

  QStringList Segmentos(Execucao& e) override {
    const ValoresGravar& v = *e.v;
    const QString lote = Banco(e) + QStringLiteral("0001");
    const QString titulo = ContextoTitulo(e);
    const QString emissao = v._AEmissaoBoleto.trimmed();
    const Decimal valor = e.ValorDe("ValorCR");
    const int protesto = InteiroOu(v._AProtesto, 0);
    const bool devolucao = v._ABxaDevolucao.trimmed() == QLatin1String("1");
    const QDate vencimento = e.DataDe("DataVctoCR");

    Registro p = e.Segmento(lote, u'P', titulo);
    Conta(p, e);
    p.TxtInteiro(emissao == QLatin1String("3") ? QStringLiteral("00000000000000000")
                                               : e.Texto("NossoNumero").remove(u'-').trimmed(),
                 20, "Nosso Número")
        .Num(v._ACarteira, 1, "Carteira")
        .Fixo(QStringLiteral("11"))
        .Txt(v._AEmissaoBoleto, 1)
        .Fixo(emissao == QLatin1String("1") ? QStringLiteral("1") : QStringLiteral("2"))
        .Txt(e.Texto("NumeroDctoCR"), 15)
        .Data(vencimento)
        .Valor(valor, 15, "Valor do Título")
        .Fixo(QStringLiteral("00000"))
        .Brancos(1)
        .Num(v._AEspecieTitulo, 2, "Espécie do Título")
        .Fixo(QStringLiteral("N"))
        .Data(e.DataDe("DataEmissaoCR"))
        .Txt(v._AJuro, 1)
        .Data(vencimento.addDays(1))
        // "3" is exemption: no interest at all.
        .Valor(InteiroOu(v._AJuro, 3) == 3 ? Decimal() : e.ValorDe("TaxaJuroConta"), 15, "Juros de Mora")
        .Fixo(QStringLiteral("0"))
        .Zeros(8 + 45)
        .Txt(e.Texto("NumeroDctoCR"), 25)
        .Txt(v._AProtesto, 1)
        .Num(protesto == 1 || protesto == 2 ? v._AProtestoDias : QStringLiteral("0"), 2, "Dias para Protesto")
        .Txt(v._ABxaDevolucao, 1);
    if (devolucao)
      p.Num(v._ABxaDevolucaoDias, 3, "Dias para Baixa/Devolução");
    else
      p.Brancos(3);
    p.Fixo(QStringLiteral("09")).Zeros(10).Brancos(1);

    Registro q = e.Segmento(lote, u'Q', titulo);
    PagadorSegmentoQ(q, e, {});
    QStringList registros{p.Texto(), q.Texto()};

    if (v._AMulta.trimmed() != QLatin1String("0")) {
      Registro r = e.Segmento(lote, u'R', titulo);
      r.Fixo(QStringLiteral("0"))
          .Zeros(8 + 15)
          .Fixo(QStringLiteral("0"))
          .Zeros(8 + 15)
          .Txt(v._AMulta, 1)
          .Data(vencimento.addDays(1))
          .Valor(e.ValorDe("TaxaMultaConta"), 15, "Multa")
          .Brancos(110)
          .Zeros(16)
          .Brancos(1)
          .Zeros(12)
          .Brancos(2)
          .Fixo(QStringLiteral("2"))
          .Brancos(9);
      registros << r.Texto();
    }
    e.soma += valor;
    return registros;
  }

  QString TrailerLote(Execucao& e) override { return InicioTrailerLote(Banco(e), e).Zeros(92).Brancos(125).Texto(); }

  QString TrailerArquivo(Execucao& e) override {
    return InicioTrailerArquivo(Banco(e), e).Fixo(QStringLiteral("000000")).Brancos(205).Texto();
  }
};

}  // namespace

std::unique_ptr<zuli::remessa::TnDestinoRem> zuli::cnab240::CriarCECRED240() {
  return std::make_unique<TZuliRemDestCECRED240>();
}

static const zuli::remessa::RegistroDestino registro{QStringLiteral("TZuliRemDestCECRED240"),
                                                     zuli::cnab240::CriarCECRED240};
