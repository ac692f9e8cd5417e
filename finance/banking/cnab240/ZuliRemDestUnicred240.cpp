// Unicred's CNAB 240 (layout 50, banks 091 and 136): the records carry bank
// 136 whatever the account's code, the occurrence the user chose at 16-17 of
// every segment and R for every title; the file header carries the number
// read, the batch header the next one.
#include "ZuliCnab240.h"
#include "ZuliRetornoCnab240.h"

#include <platform/error.h>
#include <platform/messages.h>
#include <platform/text.h>

using namespace platform;
using namespace zuli::cnab240;
using zuli::remessa::ValoresGravar;

namespace {

class TZuliRemDestUnicred240 final : public zuli::retorno::ComRetorno<TnDestinoCnab240> {
 public:
  // T 39-57 within the accounts of either code; only "06" and "09" settle.
  Leitura LerArquivo(const QString& caminho, const QString&) override {
    LeiauteRetorno l;
    l.bancos = {QStringLiteral("136")};
    l.nossoNumero = [](const QString& t, int linha) {
      return NumeroDoTitulo(t, 39, 57, linha, QStringLiteral("Nosso Número"));
    };
    l.liquidacoes = {QStringLiteral("06"), QStringLiteral("09")};
    LeituraTU r = LerTU(caminho, l);
    QList<int> contas = CodigosCaixaConta(PegarCodigosCaixaConta(136));
    contas += CodigosCaixaConta(PegarCodigosCaixaConta(91));
    return {r.titulos, contas};
  }

 protected:
  void ValidarParametros(const ValoresGravar&) override {
    static const QStringList ocorrencias{"01", "02", "06", "09", "18", "19"};
    if (!ocorrencias.contains(IdentificacaoOcorrencia.trimmed()))
      throw Error(Vdconsts::text("ZuliSCnab240Ocorrencia", IdentificacaoOcorrencia));
  }

  // A segment's first 17 positions, with the chosen occurrence.
  Registro Segmento(Execucao& e, QChar letra, const QString& contexto) const {
    Registro r(contexto);
    r.Fixo(QStringLiteral("13600013"))
        .Num(e.sequencia, 5, "Sequencial do Registro")
        .Fixo(QString(letra))
        .Brancos(1)
        .Fixo(IdentificacaoOcorrencia.trimmed());
    ++e.sequencia;
    ++e.segmentos;
    return r;
  }

  QString CabecalhoArquivo(Execucao& e) override {
    Registro r = InicioCabecalhoArquivo(QStringLiteral("136"), e);
    r.Brancos(20)
        .Num(e.Inteiro("NumeroAgencia"), 5, "Agência")
        .Txt(e.Texto("DigitoAgencia").trimmed(), 1)
        .Digitos(e.Texto("CodigoCedente"), 14, "Código do Cedente")
        .Limpo(e.Texto("NomeEscrit"), 30)
        .Txt(QStringLiteral("UNICRED DO BRASIL"), 30)
        .Brancos(10)
        .Fixo(QStringLiteral("1"))
        .Data(e.data)
        .Fixo(e.agora.toString(QStringLiteral("HHmmss")))
        .Num(e.numeroLido, 6, "Número do arquivo")
        .Fixo(QStringLiteral("085"))
        .Brancos(5)
        .Fixo(QStringLiteral("000"))
        .Brancos(66);
    return r.Texto();
  }

  QString CabecalhoLote(Execucao& e) override {
    Registro r = InicioCabecalhoLote(QStringLiteral("136"), "044", e);
    r.Num(InscricaoComCpf(e.Texto("TipoInscr"), e.Texto("InscrFederal")), 15, "Inscrição do Escritório")
        .Brancos(20)
        .Num(e.Inteiro("NumeroAgencia"), 5, "Agência")
        .Txt(e.Texto("DigitoAgencia").trimmed(), 1)
        .Digitos(e.Texto("CodigoCedente"), 14, "Código do Cedente")
        .Limpo(e.Texto("NomeEscrit"), 30)
        .Brancos(80)
        .Num(e.NumeroNovo(), 8, "Número do arquivo")
        .Data(e.data)
        .Brancos(8)
        .Fixo(QStringLiteral("00"))
        .Brancos(31);
    return r.Texto();
  }

  QStringList Segmentos(Execucao& e) override {
    const ValoresGravar& v = *e.v;
    const QString titulo = ContextoTitulo(e);
    const Decimal valor = e.ValorDe("ValorCR");
    const Decimal taxa = e.ValorDe("TaxaJuroConta");
    const int protesto = InteiroOu(v._AProtesto, 0);
    const int juro = InteiroOu(v._AJuro, 3);

    Registro p = Segmento(e, u'P', titulo);
    p.Num(e.Inteiro("NumeroAgencia"), 5, "Agência")
        .Txt(e.Texto("DigitoAgencia").trimmed(), 1)
        .Num(e.Inteiro("NumeroConta"), 12, "Conta")
        .TxtDireita(e.Texto("DigitoConta").trimmed(), 1)
        .Fixo(QStringLiteral("0"))
        .Num(v._AEmissaoBoleto.trimmed() == QLatin1String("3") ? QStringLiteral("0")
                                                               : e.Texto("NossoNumero").remove(u'-'),
             11, "Nosso Número")
        .Brancos(8)
        .Fixo(QStringLiteral("21"))
        .Brancos(4)
        .Txt(e.Texto("NumeroDctoCR"), 15)
        .Data(e.DataDe("DataVctoCR"))
        .Valor(valor, 15, "Valor do Título")
        .Brancos(6)
        .Fixo(QStringLiteral("N N"))
        .Data(e.DataDe("DataEmissaoCR"))
        .Txt(v._AJuro, 1)
        .Brancos(8)
        // "3" is exemption: no interest at all.
        .Valor(juro == 1   ? JuroDiario(valor, taxa)
               : juro == 3 ? Decimal()
                           : taxa,
               15, "Juros de Mora")
        .Brancos(79)
        .Txt(v._AProtesto, 1)
        .Num(protesto == 1 || protesto == 2 ? v._AProtestoDias : QStringLiteral("0"), 2, "Dias para Protesto")
        .Brancos(4)
        .Fixo(QStringLiteral("09"))
        .Brancos(11);

    const QString cep = Vdsfuncoes_u::TirarMascaraCEP(e.Texto("CEPEnderCliente"));
    Registro q = Segmento(e, u'Q', titulo);
    q.Num(e.Texto("TipoInscrCli"), 1, "Tipo de Inscrição do Pagador")
        .Num(InscricaoComCpf(e.Texto("TipoInscrCli"), e.Texto("InscrFederalCli")), 15, "Inscrição do Pagador")
        .Limpo(e.Texto("RazaoSocialCliente"), 40)
        .Limpo(EnderecoPagador(e.Texto("LogradCliente"), e.Texto("EnderecoCliente"), e.Inteiro("NumEnderCliente"),
                               e.Texto("ComplEnderCliente"))
                   .left(40),
               40)
        .Limpo(e.Texto("BairroEnderCliente"), 15)
        .Num(cep.left(5), 5, "CEP do Pagador")
        .Num(cep.mid(5, 3), 3, "Sufixo do CEP do Pagador")
        .TxtDireita(Limpar(e.Texto("NomeMunic")).left(15), 15)
        .Txt(e.Texto("SiglaEstado"), 2)
        .Brancos(87);

    const int multa = InteiroOu(v._AMulta, 0);
    const Decimal taxaMulta = e.ValorDe("TaxaMultaConta");
    Registro r = Segmento(e, u'R', titulo);
    r.Brancos(48)
        .Txt(v._AMulta, 1)
        .Brancos(8)
        .Valor(multa == 0   ? Decimal()
               : multa == 1 ? taxaMulta.divide(Decimal(100), 6, Rounding::HalfAwayFromZero)
                            : taxaMulta,
               15, "Multa")
        .Brancos(151);

    e.soma += valor;
    return {p.Texto(), q.Texto(), r.Texto()};
  }

  QString TrailerLote(Execucao& e) override {
    Registro r = InicioTrailerLote(QStringLiteral("136"), e);
    r.Num(e.titulos, 6, "Quantidade de títulos").Valor(e.soma, 17, "Soma dos valores").Zeros(77).Brancos(117);
    return r.Texto();
  }

  QString TrailerArquivo(Execucao& e) override {
    return InicioTrailerArquivo(QStringLiteral("136"), e).Fixo(QStringLiteral("000001")).Brancos(205).Texto();
  }
};

}  // namespace

std::unique_ptr<zuli::remessa::TnDestinoRem> zuli::cnab240::CriarUnicred240() {
  return std::make_unique<TZuliRemDestUnicred240>();
}

static const zuli::remessa::RegistroDestino registro{QStringLiteral("TZuliRemDestUnicred240"),
                                                     zuli::cnab240::CriarUnicred240};
