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
      return NumeroDoTitulo(t, 45, 57, linha, QStringLiteral("Nosso Número"));
    };
    l.tarifaDe = 0;
    l.jurosU = false;
    l.dataDe = 146;
    LeituraTU r = LerTU(caminho, l);
    QList<int> contas = CodigosCaixaConta(PegarCodigosCaixaConta(356));
    contas += CodigosCaixaConta(PegarCodigosCaixaConta(275));
    return {r.titulos, contas};
  }

 protected:
  bool FimComQuebra() const override { return false; }

  QString CabecalhoArquivo(Execucao& e) override {
    const qint64 agencia = e.Inteiro("NumeroAgencia");
    const qint64 conta = e.Inteiro("NumeroConta");
    Registro r = InicioCabecalhoArquivo(QStringLiteral("356"), e);
    r.Num(agencia, 5, "Agência")
        .Num(conta, 12, "Conta")
        .Brancos(3)
        .Num(agencia, 5, "Agência")
        .TxtDireita(e.Texto("DigitoAgencia").trimmed(), 1)
        .Num(conta, 12, "Conta")
        .TxtDireita(e.Texto("DigitoConta").trimmed(), 1)
        .Brancos(1)
        .TxtDireita(Limpar(e.Texto("NomeEscrit")).left(30), 30)
        .TxtDireita(Limpar(e.Texto("NomeBanco")).left(30), 30)
        .Brancos(10)
        .Fixo(QStringLiteral("1"))
        .Data(e.data)
        .Fixo(e.agora.toString(QStringLiteral("HHmmss")))
        .Num(e.numeroLido, 6, "Número do arquivo")
        .Fixo(QStringLiteral("04000000"))
        .Brancos(54)
        .Fixo(QStringLiteral("000"))
        .Brancos(12);
    return r.Texto();
  }

  QString CabecalhoLote(Execucao& e) override {
    Registro r = InicioCabecalhoLote(QStringLiteral("356"), "040", e);
    r.Num(InscricaoComCpf(e.Texto("TipoInscr"), e.Texto("InscrFederal")), 15, "Inscrição do Escritório")
        .Brancos(20)
        .Num(e.Inteiro("NumeroAgencia"), 5, "Agência")
        .Brancos(1)
        .Num(e.Inteiro("NumeroConta"), 12, "Conta")
        .Brancos(2)
        .TxtDireita(Limpar(e.Texto("NomeEscrit")).left(30), 30)
        .TxtDireita(Limpar(e.v->_AMensagem).left(40), 40)
        .Brancos(40)
        .Zeros(8)
        .Data(e.data)
        .Zeros(8)
        .Brancos(33);
    return r.Texto();
  }

  QStringList Segmentos(Execucao& e) override {
    const ValoresGravar& v = *e.v;
    const QString lote = QStringLiteral("3560001");
    const QString titulo = ContextoTitulo(e);
    const Decimal valor = e.ValorDe("ValorCR");
    const Decimal taxa = e.ValorDe("TaxaJuroConta");
    const int juro = InteiroOu(v._AJuro, 3);

    Registro p = e.Segmento(lote, u'P', titulo);
    p.Num(e.Inteiro("NumeroAgencia"), 5, "Agência")
        .Brancos(1)
        .Num(e.Inteiro("NumeroConta"), 12, "Conta")
        .Fixo(QStringLiteral("00"))
        .Zeros(13)
        .Num(e.Texto("NossoNumero").remove(u'-'), 7, "Nosso Número")
        .Fixo(QStringLiteral("000"))
        .Txt(v._AEmissaoBoleto, 1)
        .Brancos(1)
        .Txt(e.Texto("NumeroDctoCR"), 15)
        .Data(e.DataDe("DataVctoCR"))
        .Valor(valor, 15, "Valor do Título")
        .Zeros(5)
        .Brancos(1)
        .Num(v._AEspecieTitulo, 2, "Espécie do Título")
        .Fixo(QStringLiteral("N"))
        .Data(e.DataDe("DataEmissaoCR"))
        .Txt(v._AJuro, 1)
        .Data(e.DataDe("DataVctoCR"))
        // "3" is exemption: no interest at all.
        .Valor(juro == 1   ? JuroDiario(valor, taxa)
               : juro == 3 ? Decimal()
                           : taxa,
               15, "Juros de Mora")
        .Fixo(QStringLiteral("0"))
        .Zeros(53)
        .TxtDireita(e.Texto("NumeroDctoCR"), 25)
        .Txt(v._AProtesto, 1)
        .Num(v._AProtesto.trimmed() == QLatin1String("1") ? v._AProtestoDias : QStringLiteral("0"), 2,
             "Dias para Protesto")
        .Fixo(QStringLiteral("0"))
        .Brancos(3)
        .Fixo(QStringLiteral("09"))
        // Padded to its width: a shorter agreement would shorten the record.
        .Txt(e.Texto("NumeroConvenioRem"), 10)
        .Brancos(1);

    Registro q = e.Segmento(lote, u'Q', titulo);
    q.Num(e.Texto("TipoInscrCli"), 1, "Tipo de Inscrição do Pagador")
        .Num(InscricaoComCpf(e.Texto("TipoInscrCli"), e.Texto("InscrFederalCli")), 15, "Inscrição do Pagador")
        .Limpo(e.Texto("RazaoSocialCliente"), 40)
        .Limpo(EnderecoPagador(e.Texto("LogradCliente"), e.Texto("EnderecoCliente"), e.Inteiro("NumEnderCliente"),
                               e.Texto("ComplEnderCliente"))
                   .left(40),
               40)
        .Limpo(e.Texto("BairroEnderCliente"), 15)
        .Num(Vdsfuncoes_u::TirarMascaraCEP(e.Texto("CEPEnderCliente")).leftJustified(8, u'0'), 8, "CEP do Pagador")
        .TxtDireita(Limpar(e.Texto("NomeMunic")).left(15), 15)
        .Txt(e.Texto("SiglaEstado"), 2)
        .Fixo(QStringLiteral("0"))
        .Zeros(15)
        .Brancos(40)
        .Fixo(QStringLiteral("000"))
        .Brancos(28);

    const int multa = InteiroOu(v._AMulta, 0);
    const Decimal taxaMulta = e.ValorDe("TaxaMultaConta");
    Registro r = e.Segmento(lote, u'R', titulo);
    r.Fixo(QStringLiteral("0"))
        .Zeros(23)
        .Fixo(QStringLiteral("0"))
        .Zeros(23)
        .Txt(v._AMulta, 1)
        .Zeros(8)
        .Valor(multa == 0   ? Decimal()
               : multa == 1 ? taxaMulta.divide(Decimal(100), 6, Rounding::HalfAwayFromZero)
                            : taxaMulta,
               15, "Multa")
        .Brancos(110)
        .Zeros(16)
        .Brancos(1)
        .Zeros(12)
        .Brancos(2)
        .Fixo(QStringLiteral("0"))
        .Brancos(9);

    e.soma += valor;
    return {p.Texto(), q.Texto(), r.Texto()};
  }

  QString TrailerLote(Execucao& e) override {
    return InicioTrailerLote(QStringLiteral("356"), e).Zeros(92).Brancos(125).Texto();
  }

  QString TrailerArquivo(Execucao& e) override {
    return InicioTrailerArquivo(QStringLiteral("356"), e).Brancos(211).Texto();
  }
};

}  // namespace

std::unique_ptr<zuli::remessa::TnDestinoRem> zuli::cnab240::CriarREAL240() {
  return std::make_unique<TZuliRemDestREAL240>();
}

static const zuli::remessa::RegistroDestino registro{QStringLiteral("TZuliRemDestREAL240"),
                                                     zuli::cnab240::CriarREAL240};
