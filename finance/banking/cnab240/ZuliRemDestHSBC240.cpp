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
    return {r.titulos, CodigosCaixaConta(PegarCodigosCaixaConta(r.banco))};
  }

 protected:
  bool FimComQuebra() const override { return false; }

  void ValidarConta(const Execucao& e) override {
    if (e.convenioRemessa.isNull() || e.convenioRemessa.toString().trimmed().isEmpty())
      throw Error(Vdconsts::text("ZuliSRemessaConvenio"));
  }

  static QString Banco(const Execucao& e) { return QString::number(e.Inteiro("CodigoBanco")).rightJustified(3, u'0'); }
  static QString Convenio(const Execucao& e) { return e.convenioRemessa.toString().trimmed(); }

  QString CabecalhoArquivo(Execucao& e) override {
    Registro r(QStringLiteral("Header do arquivo"));
    r.Fixo(Banco(e))
        .Fixo(QStringLiteral("00000"))
        .Brancos(9)
        .Num(e.Texto("TipoInscr"), 1, "Tipo de Inscrição do Escritório")
        .Digitos(e.Texto("InscrFederal"), 14, "Inscrição do Escritório")
        .Fixo(QStringLiteral("COBCNAB"))
        .Num(Convenio(e), 13, "Convênio de Remessa")
        .Num(e.Inteiro("NumeroAgencia"), 5, "Agência")
        .Fixo(QStringLiteral("0"))
        .Num(e.Inteiro("NumeroConta"), 12, "Conta")
        .Fixo(QStringLiteral("00"))
        .Limpo(e.Texto("NomeEscrit"), 30)
        .Limpo(e.Texto("NomeBanco"), 30)
        .Brancos(10)
        .Fixo(QStringLiteral("1"))
        .Data(e.data)
        .Fixo(e.agora.toString(QStringLiteral("HHmmss")))
        .Num(e.numeroLido, 6, "Número do arquivo")
        .Fixo(QStringLiteral("01000000S"))
        .Brancos(11)
        .Fixo(QStringLiteral("N"))
        .Brancos(56);
    return r.Texto();
  }

  QString CabecalhoLote(Execucao& e) override {
    Registro r(QStringLiteral("Header do lote"));
    r.Fixo(Banco(e))
        .Fixo(QStringLiteral("00011R0100010 "))
        .Num(e.Texto("TipoInscr"), 1, "Tipo de Inscrição do Escritório")
        .Digitos(e.Texto("InscrFederal"), 15, "Inscrição do Escritório")
        .Fixo(QStringLiteral("COB"))
        .Brancos(4)
        .Num(Convenio(e), 13, "Convênio de Remessa")
        .Num(e.Inteiro("NumeroAgencia"), 5, "Agência")
        .TxtDireita(e.Texto("DigitoAgencia").trimmed(), 1)
        .Num(e.Inteiro("NumeroConta"), 12, "Conta")
        .Fixo(QStringLiteral("00"))
        .TxtDireita(Limpar(e.Texto("NomeEscrit")).left(30), 30)
        .TxtDireita(Limpar(e.v->_AMensagem).left(40), 40)
        .Brancos(40)
        .Zeros(8)
        .Data(e.data)
        .Data(e.hoje)
        .Brancos(33);
    return r.Texto();
  }

  QStringList Segmentos(Execucao& e) override {
    const ValoresGravar& v = *e.v;
    const QString lote = Banco(e) + QStringLiteral("0001");
    const QString titulo = ContextoTitulo(e);
    const Decimal valor = e.ValorDe("ValorCR");
    const Decimal taxa = e.ValorDe("TaxaJuroConta");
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
    const int juro = InteiroOu(v._AJuro, 3);
    const bool protesto = v._AProtesto.trimmed() == QLatin1String("1");

    Registro p = e.Segmento(lote, u'P', titulo);
    p.Num(e.Inteiro("NumeroAgencia"), 5, "Agência")
        .TxtDireita(e.Texto("DigitoAgencia").trimmed(), 1)
        .Num(e.Inteiro("NumeroConta"), 12, "Conta")
        .Fixo(QStringLiteral("00"))
        .TxtInteiro(numeroBanco, 11, "Nosso Número")
        .Brancos(9)
        .Fixo(QStringLiteral("111"))
        .Txt(v._AEmissaoBoleto, 1)
        .Fixo(v._AEmissaoBoleto.trimmed() == QLatin1String("1") ? QStringLiteral("1") : QStringLiteral("2"))
        .Txt(e.Texto("NumeroDctoCR"), 10)
        .Brancos(5)
        .Data(e.DataDe("DataVctoCR"))
        .Valor(valor, 15, "Valor do Título")
        .Fixo(QStringLiteral("00000"))
        .Brancos(1)
        .Num(v._AEspecieTitulo, 2, "Espécie do Título")
        .Fixo(QStringLiteral("N"))
        .Data(e.DataDe("DataEmissaoCR"))
        .Txt(v._AJuro, 1)
        .Zeros(8)
        // "3" is exemption: no interest at all.
        .Valor(juro == 1   ? JuroDiario(valor, taxa)
               : juro == 3 ? Decimal()
                           : taxa,
               15, "Juros de Mora")
        .Fixo(QStringLiteral("0"))
        .Data(e.DataDe("DataVctoCR"))
        .Zeros(45)
        .Txt(e.Texto("NumeroDctoCR"), 25)
        .Txt(v._AProtesto, 1)
        .Num(protesto ? v._AProtestoDias : QStringLiteral("0"), 2, "Dias para Protesto")
        .Fixo(QStringLiteral("200009"))
        .Brancos(11);

    Registro q = e.Segmento(lote, u'Q', titulo);
    q.Num(e.Texto("TipoInscrCli"), 1, "Tipo de Inscrição do Pagador")
        .Digitos(e.Texto("InscrFederalCli"), 15, "Inscrição do Pagador")
        .Limpo(e.Texto("RazaoSocialCliente"), 40)
        .Limpo(EnderecoPagador(e.Texto("LogradCliente"), e.Texto("EnderecoCliente"), e.Inteiro("NumEnderCliente"),
                               e.Texto("ComplEnderCliente"))
                   .left(40),
               40)
        .Limpo(e.Texto("BairroEnderCliente"), 15)
        .Num(Vdsfuncoes_u::TirarMascaraCEP(e.Texto("CEPEnderCliente")).leftJustified(8, u'0'), 8, "CEP do Pagador")
        .Limpo(e.Texto("NomeMunic"), 15)
        .Txt(e.Texto("SiglaEstado"), 2)
        .Fixo(QStringLiteral("0"))
        .Zeros(15)
        .Brancos(71);

    const int multa = InteiroOu(v._AMulta, 0);
    const Decimal taxaMulta = e.ValorDe("TaxaMultaConta");
    Registro r = e.Segmento(lote, u'R', titulo);
    r.Zeros(48)
        .Txt(v._AMulta, 1)
        .Data(e.DataDe("DataVctoCR").addDays(1))
        .Valor(multa == 0   ? Decimal()
               : multa == 1 ? taxaMulta.divide(Decimal(100), 6, Rounding::HalfAwayFromZero)
                            : taxaMulta,
               15, "Multa")
        .Brancos(151);

    e.soma += valor;
    return {p.Texto(), q.Texto(), r.Texto()};
  }

  QString TrailerLote(Execucao& e) override {
    Registro r(QStringLiteral("Trailer do lote"));
    r.Fixo(Banco(e) + QStringLiteral("00015"))
        .Brancos(9)
        .Num(e.segmentos + 2, 6, "Quantidade de registros do lote")
        .Zeros(6 + 17)
        .Brancos(23)
        .Zeros(6 + 17)
        .Brancos(148);
    return r.Texto();
  }

  QString TrailerArquivo(Execucao& e) override {
    Registro r(QStringLiteral("Trailer do arquivo"));
    r.Fixo(Banco(e) + QStringLiteral("99999"))
        .Brancos(9)
        .Fixo(QStringLiteral("000001"))
        .Num(e.segmentos + 4, 6, "Quantidade de registros do arquivo")
        .Brancos(211);
    return r.Texto();
  }
};

}  // namespace

std::unique_ptr<zuli::remessa::TnDestinoRem> zuli::cnab240::CriarHSBC240() {
  return std::make_unique<TZuliRemDestHSBC240>();
}

static const zuli::remessa::RegistroDestino registro{QStringLiteral("TZuliRemDestHSBC240"),
                                                     zuli::cnab240::CriarHSBC240};
