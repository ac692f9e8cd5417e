// SICOOB's reduced CNAB 240 remittance (layout 28): one header of type "1",
// segments P and Q per title and one trailer; every row is written, and every
// record, the last included, ends with CR LF.
#include "ZuliCnab240.h"

#include <platform/error.h>
#include <platform/messages.h>
#include <platform/text.h>

using namespace platform;
using namespace zuli::cnab240;
using zuli::remessa::ValoresGravar;

namespace {

// Accents removed, each word reduced to its letters and digits, upper case, cut and filled.
QString Palavras(const QString& texto, int n) {
  QString r;
  for (const QString& parte : Nutil::LimparAcentuacao(texto).split(u' ', Qt::SkipEmptyParts))
    r += Nutil::LimparStrToAlphaNumeric(parte, QString(), false, QString()) + u' ';
  return r.toUpper().left(n).leftJustified(n, u' ');
}

class TZuliRemDestSICOOB240 : public TnDestinoCnab240 {
 protected:
  bool PularNossoNumeroZero() const override { return false; }
  qint64 NumeroQuandoNulo() const override { return 1; }

  void ValidarParametros(const ValoresGravar& v) override { FJuro = InteiroParametro(v._AJuro, "Juro"); }
  void ValidarConta(const Execucao& e) override {
    if (e.convenioRemessa.isNull() || e.convenioRemessa.toString().trimmed().isEmpty())
      throw Error(Vdconsts::text("ZuliSRemessaConvenioRemessa"));
  }

  QString CabecalhoArquivo(Execucao&) override { return {}; }

  QString CabecalhoLote(Execucao& e) override {
    Registro r(QStringLiteral("Header do lote"));
    r.Fixo(QStringLiteral("75600001R0000000"))
        .Brancos(2)
        .Num(e.Inteiro("NumeroAgencia"), 4, "Agência")
        .Num(e.v->_ATipoCobranca, 7, "Tipo Cobrança")
        .Num(e.Inteiro("NumeroConta"), 10, "Conta")
        .Num(e.Texto("DigitoConta"), 1, "Dígito da Conta")
        .Brancos(30)
        .Limpo(e.Texto("NomeEscrit"), 30)
        .Brancos(80)
        .Num(e.numeroLido, 8, "Número do arquivo")
        .Data(e.hoje)
        .Zeros(11)
        .Brancos(33);
    return r.Texto();
  }

  QStringList Segmentos(Execucao& e) override {
    const ValoresGravar& v = *e.v;
    const QString lote = QStringLiteral("0000000");
    const QString titulo = ContextoTitulo(e);
    const Decimal valor = e.ValorDe("ValorCR");
    const int protesto = InteiroOu(v._AProtesto, 0);

    Registro p = e.Segmento(lote, u'P', titulo);
    p.Brancos(23);
    if (v._AEmissaoBoleto.trimmed() == QLatin1String("2"))
      p.Num(e.convenioRemessa.toString(), 10, "Convênio de Remessa")
          .Num(e.Texto("NossoNumero").trimmed().right(7), 7, "Nosso Número");
    else
      p.Brancos(17);
    p.Fixo(QStringLiteral("9"))
        .Num(v._AEspecieTitulo, 2, "Espécie do Título")
        .Txt(v._AEmissaoBoleto, 1)
        .Brancos(1)
        .Txt(e.Texto("NumeroDctoCR"), 15)
        .Data(e.DataDe("DataVctoCR"))
        .Valor(valor, 15, "Valor do Título")
        .Fixo(QStringLiteral("000000N"))
        .Brancos(2)
        .Data(e.DataDe("DataEmissaoCR"));
    if (FJuro == 1)
      p.Fixo(QStringLiteral("2")).Valor(JuroDiario(valor, e.ValorDe("TaxaJuroConta")), 15, "Juros de Mora");
    else if (FJuro == 2)
      p.Fixo(QStringLiteral("3")).Valor(e.ValorDe("TaxaJuroConta"), 15, "Juros de Mora");
    else
      p.Fixo(QStringLiteral("1")).Zeros(15);
    p.Zeros(32)
        .Brancos(15)
        .Zeros(15)
        .Txt(e.Texto("NumeroDctoCR"), 25)
        .Fixo(QStringLiteral("1"))
        .Num(protesto == 1 || protesto == 2 ? v._AProtestoDias : QStringLiteral("0"), 2, "Dias para Protesto")
        .Fixo(QStringLiteral("000009"))
        .Zeros(11);

    // The CEP as its five and three digits, whether or not the "-" was stored.
    const QString cep = Vdsfuncoes_u::TirarMascaraCEP(e.Texto("CEPEnderCliente"));
    Registro q = e.Segmento(lote, u'Q', titulo);
    q.Num(e.Texto("TipoInscrCli"), 2, "Tipo de Inscrição do Pagador")
        .Digitos(e.Texto("InscrFederalCli"), 14, "Inscrição do Pagador")
        .Fixo(Palavras(e.Texto("RazaoSocialCliente"), 40))
        .Fixo(Palavras(EnderecoPagador(e.Texto("LogradCliente"), e.Texto("EnderecoCliente"),
                                       e.Inteiro("NumEnderCliente"), e.Texto("ComplEnderCliente"))
                           .left(40),
                       40))
        .Fixo(Palavras(e.Texto("BairroEnderCliente"), 15))
        .Num(cep, 8, "CEP do Pagador")
        .Fixo(Palavras(e.Texto("NomeMunic"), 15))
        .Txt(e.Texto("SiglaEstado"), 2)
        .Fixo(QStringLiteral("00"))
        .Zeros(14)
        .Brancos(71);

    e.soma += valor;
    return {p.Texto(), q.Texto()};
  }

  QString TrailerLote(Execucao& e) override {
    Registro r(QStringLiteral("Trailer do lote"));
    r.Fixo(QStringLiteral("00000005"))
        .Brancos(9)
        .Num(e.segmentos + 2, 6, "Quantidade de registros")
        .Valor(e.soma, 17, "Soma dos valores")
        .Fixo(QStringLiteral("000000"))
        .Brancos(194);
    return r.Texto();
  }

  QString TrailerArquivo(Execucao&) override { return {}; }

 private:
  int FJuro = 3;
};

const zuli::remessa::RegistroDestino registro{QStringLiteral("TZuliRemDestSICOOB240"),
                                              [] { return std::make_unique<TZuliRemDestSICOOB240>(); }};

}  // namespace
