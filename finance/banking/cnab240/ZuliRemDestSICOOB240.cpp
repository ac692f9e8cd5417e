// SICOOB's reduced CNAB 240 remittance (layout 28): one header of type "1",
// segments P and Q per title and one trailer; every row is written, and every
// record, the last included, ends with CR LF.
#include "ZuliCnab240.h"
#include "ZuliRetornoCnab240.h"

#include <platform/db.h>
#include <platform/error.h>
#include <platform/messages.h>
#include <platform/text.h>

using namespace platform;
using namespace zuli::cnab240;
using zuli::remessa::ValoresGravar;

namespace {

class TZuliRemDestSICOOB240 : public zuli::retorno::ComRetorno<TnDestinoCnab240> {
 public:
  // The bank's fee of T 199-213 is always taken.
  TZuliRemDestSICOOB240() { ImportarTarifa = true; }

  // The interest of U 18-32 and U 108-122, the date of U 146-153; the
  // receivables are those of the header's cash account, all when it has none.
  Leitura LerArquivo(const QString& caminho, const QString&) override {
    LeiauteRetorno l;
    l.bancos = BancosRetorno();
    l.nossoNumero = [](const QString& t, int) {
      const QString d = QString::number(platform::Nutil::LimparStrToInteger(zuli::retorno::Campo(t, 38, 46), 0));
      return d;
    };
    l.outrosU = true;
    l.dataDe = 146;
    LeituraTU r = LerTU(caminho, l);
    const QString& h = r.cabecalho;
    const int agencia = static_cast<int>(zuli::retorno::Numero(h, 53, 57, 1, QStringLiteral("Agência")));
    const qint64 conta = zuli::retorno::Numero(h, 59, 70, 1, QStringLiteral("Conta"));
    const QString digito = zuli::retorno::Campo(h, 71, 71);
    Leitura leitura{r.titulos, {}};
    auto ds = platform::nDMConexao().ExecuteQueryView(
        QStringLiteral("select CODIGOCAIXACONTA from CAIXACONTA where CODIGOBANCO = ? and NUMEROAGENCIA = ? and "
                       "NUMEROCONTA = ? and trim(DIGITOCONTA) = ? order by CODIGOCAIXACONTA"),
        {r.banco, agencia, conta, digito.trimmed()});
    for (ds->first(); !ds->eof(); ds->next()) leitura.caixasConta << static_cast<int>(ds->field(0).asInteger());
    return leitura;
  }

 protected:
  virtual QStringList BancosRetorno() const { return {QStringLiteral("756")}; }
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

// The return of SICOOB through Banco do Brasil: the same records, the file
// from either bank.
class TZuliRemDestSICOOBBB240 final : public TZuliRemDestSICOOB240 {
 protected:
  QStringList BancosRetorno() const override { return {QStringLiteral("756"), QStringLiteral("001")}; }
};

}  // namespace

std::unique_ptr<zuli::remessa::TnDestinoRem> zuli::cnab240::CriarSicoob240() {
  return std::make_unique<TZuliRemDestSICOOB240>();
}
std::unique_ptr<zuli::remessa::TnDestinoRem> zuli::cnab240::CriarSicoobBB240() {
  return std::make_unique<TZuliRemDestSICOOBBB240>();
}

static const zuli::remessa::RegistroDestino registro{QStringLiteral("TZuliRemDestSICOOB240"),
                                                     zuli::cnab240::CriarSicoob240};
static const zuli::remessa::RegistroDestino registroBB{QStringLiteral("TZuliRemDestSICOOBBB240"),
                                                       zuli::cnab240::CriarSicoobBB240};
