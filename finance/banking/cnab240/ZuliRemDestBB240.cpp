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

  QString Banco(const Execucao& e) const { return QString::number(e.Inteiro("CodigoBanco")).rightJustified(3, u'0'); }
  QString TextoCarteira() const { return QString::number(Carteira).left(2).rightJustified(2, u'0'); }
  QString TextoVariacao() const { return QString::number(VariacaoCarteira).left(3).rightJustified(3, u'0'); }

  // 18-72 of the file header (one position later in the batch header).
  void Empresa(Registro& r, const Execucao& e, int inscricao) const {
    r.Num(e.Texto("TipoInscr"), 1, "Tipo de Inscrição do Escritório")
        .Digitos(e.Texto("InscrFederal"), inscricao, "Inscrição do Escritório")
        .Num(e.Texto("NumeroConvenioRem"), 9, "Convênio")
        .Fixo(QStringLiteral("0014"))
        .Fixo(TextoCarteira())
        .Fixo(TextoVariacao())
        .Brancos(2);
    Conta(r, e);
  }
  static void Conta(Registro& r, const Execucao& e) {
    r.Num(e.Inteiro("NumeroAgencia"), 5, "Agência")
        .TxtDireita(e.Texto("DigitoAgencia").trimmed(), 1)
        .Num(e.Inteiro("NumeroConta"), 12, "Conta")
        .TxtDireita(e.Texto("DigitoConta").trimmed(), 1)
        .Brancos(1);
  }

  QString CabecalhoArquivo(Execucao& e) override {
    Registro r(QStringLiteral("Header do arquivo"));
    r.Fixo(Banco(e)).Fixo(QStringLiteral("00000")).Brancos(9);
    Empresa(r, e, 14);
    r.Limpo(e.Texto("NomeEscrit"), 30)
        .Limpo(e.Texto("NomeBanco"), 30)
        .Brancos(10)
        .Fixo(QStringLiteral("1"))
        .Data(e.data)
        .Fixo(e.agora.toString(QStringLiteral("HHmmss")))
        .Num(e.numeroLido, 6, "Número do arquivo")
        .Fixo(QStringLiteral("03000000"))
        .Brancos(54)
        .Fixo(QStringLiteral("000"))
        .Brancos(12);
    return r.Texto();
  }

  QString CabecalhoLote(Execucao& e) override {
    Registro r(QStringLiteral("Header do lote"));
    r.Fixo(Banco(e)).Fixo(QStringLiteral("00011R01")).Brancos(2).Fixo(QStringLiteral("020")).Brancos(1);
    Empresa(r, e, 15);
    r.Limpo(e.Texto("NomeEscrit"), 30)
        .Limpo(e.v->_AMensagem, 40)
        .Brancos(40)
        .Num(e.numeroLido, 8, "Número do arquivo")
        .Data(e.hoje)
        .Fixo(e.v->_AEmissaoBoleto == QLatin1String("1") ? e.hoje.toString(QStringLiteral("ddMMyyyy"))
                                                         : QStringLiteral("00000000"))
        .Brancos(33);
    return r.Texto();
  }

  QStringList Segmentos(Execucao& e) override {
    const ValoresGravar& v = *e.v;
    const QString lote = Banco(e) + QStringLiteral("0001");
    const QString titulo = ContextoTitulo(e);
    const QString emissao = v._AEmissaoBoleto.trimmed();
    const Decimal valor = e.ValorDe("ValorCR");
    const Decimal taxa = e.ValorDe("TaxaJuroConta");
    const int protesto = InteiroOu(v._AProtesto, 0);

    Registro p = e.Segmento(lote, u'P', titulo);
    Conta(p, e);
    p.TxtInteiro(emissao == QLatin1String("3") ? QStringLiteral("00000000000000000")
                                               : e.Texto("NossoNumero").remove(u'-').trimmed(),
                 20, "Nosso Número")
        .Fixo(v._ACarteira.trimmed().isEmpty() ? QStringLiteral("0") : v._ACarteira.trimmed().left(1))
        .Fixo(QStringLiteral("1"))
        .Fixo(emissao == QLatin1String("3") || v._ACarteira != QLatin1String("18") ? QStringLiteral("2")
                                                                                   : QStringLiteral("1"))
        .Txt(v._AEmissaoBoleto, 1)
        .Fixo(emissao == QLatin1String("1") ? QStringLiteral("1") : QStringLiteral("2"))
        .Txt(e.Texto("NumeroDctoCR"), 15)
        .Data(e.DataDe("DataVctoCR"))
        .Valor(valor, 15, "Valor do Título")
        .Fixo(QStringLiteral("00000"))
        .Brancos(1)
        .Num(v._AEspecieTitulo, 2, "Espécie do Título")
        .Fixo(QStringLiteral("N"))
        .Data(e.DataDe("DataEmissaoCR"))
        .Txt(v._AJuro, 1)
        .Zeros(8);
    // "3" is exemption: no interest at all.
    const int juro = InteiroOu(v._AJuro, 3);
    p.Valor(juro == 1   ? JuroDiario(valor, taxa)
            : juro == 3 ? Decimal()
                        : taxa,
            15, "Juros de Mora")
        .Fixo(QStringLiteral("0"))
        .Zeros(8 + 45)
        .Txt(e.Texto("NumeroDctoCR"), 25)
        .Txt(v._AProtesto, 1)
        .Num(protesto == 1 || protesto == 2 ? v._AProtestoDias : QStringLiteral("0"), 2, "Dias para Protesto")
        .Fixo(QStringLiteral("0000"))
        .Fixo(QStringLiteral("09"))
        .Zeros(10)
        .Brancos(1);

    Registro q = e.Segmento(lote, u'Q', titulo);
    PagadorSegmentoQ(q, e, {.larguraEndereco = 37});

    const bool multa = v._AMulta.trimmed() != QLatin1String("0");
    Registro r = e.Segmento(lote, u'R', titulo);
    r.Fixo(QStringLiteral("0"))
        .Zeros(8 + 15)
        .Fixo(QStringLiteral("0"))
        .Zeros(8 + 15)
        .Txt(v._AMulta, 1)
        .Data(multa ? e.DataDe("DataVctoCR") : QDate())
        .Valor(multa ? e.ValorDe("TaxaMultaConta") : Decimal(), 15, "Multa")
        .Brancos(110)
        .Zeros(8 + 3 + 5 + 1 + 15)
        .Brancos(9);

    e.soma += valor;
    return {p.Texto(), q.Texto(), r.Texto()};
  }

  QString TrailerLote(Execucao& e) override {
    Registro r(QStringLiteral("Trailer do lote"));
    r.Fixo(Banco(e) + QStringLiteral("00015"))
        .Brancos(9)
        .Num(e.segmentos + 2, 6, "Quantidade de registros do lote")
        .Valor(e.soma, 18, "Soma dos valores")
        .Brancos(199);
    return r.Texto();
  }

  QString TrailerArquivo(Execucao& e) override {
    Registro r(QStringLiteral("Trailer do arquivo"));
    r.Fixo(Banco(e) + QStringLiteral("99999"))
        .Brancos(9)
        .Fixo(QStringLiteral("000001"))
        .Num(e.segmentos + 4, 6, "Quantidade de registros do arquivo")
        .Fixo(QStringLiteral("000000"))
        .Brancos(205);
    return r.Texto();
  }
};

}  // namespace

std::unique_ptr<zuli::remessa::TnDestinoRem> zuli::cnab240::CriarBB240() {
  return std::make_unique<TZuliRemDestBB240>();
}

static const zuli::remessa::RegistroDestino registro{QStringLiteral("TZuliRemDestBB240"), zuli::cnab240::CriarBB240};
