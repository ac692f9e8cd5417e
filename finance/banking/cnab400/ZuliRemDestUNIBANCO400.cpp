// Unibanco (409), CNAB 400: a header and trailer filled with zeros, the two
// protest instructions, and a return whose title number is 10 or 14 digits and
// a check digit by the collection type, found in any of the bank's cash accounts.
#include "ZuliCnab400.h"

#include <platform/clock.h>
#include <platform/text.h>

using namespace platform;
using namespace zuli::remessa;
using namespace zuli::retorno;

namespace zuli::cnab400 {

class TZuliRemDestUNIBANCO400 final : public TZuliRemDestCNAB400 {
 public:
  int PegarCodigoBanco() const override { return 409; }

  static void Conta(Registro& r, int de, const Dataset& ds) {
    r.Numero(de, de + 3, ds[QStringLiteral("NumeroAgencia")].asString())
        .Numero(de + 4, de + 9, ds[QStringLiteral("NumeroConta")].asString())
        .Numero(de + 10, de + 10, ds[QStringLiteral("DigitoConta")].asString().trimmed().left(1))
        .Numero(de + 11, de + 19, 0);
  }

  // The counter moves with each file but is not written in it.
  void MontarHeader(Escritor& w, const Dataset& ds, const ValoresGravar&, qint64) override {
    Registro r;
    r.Texto(1, 19, QStringLiteral("01REMESSA01COBRANCA"));
    Conta(r, 27, ds);
    r.TextoLimpo(47, 76, ds[QStringLiteral("NomeEscrit")].asString())
        .Texto(77, 87, QStringLiteral("409UNIBANCO"))
        .Data(95, 100, Nutil::Date())
        .Texto(101, 108, QStringLiteral("01600BPI"))
        .Numero(109, 394, 0);
    w.Escrever(r);
  }

  void MontarDetalhe(Escritor& w, const Dataset& ds, const ValoresGravar& v) override {
    const auto s = [&ds](const char* c) { return ds[QLatin1String(c)].asString(); };
    const auto d = [&ds](const char* c) { return ds[QLatin1String(c)].asDate(); };
    const auto dec = [&ds](const char* c) {
      const Field& f = ds[QLatin1String(c)];
      return f.isNull() ? Decimal() : f.asDecimal();
    };
    const QString nn = s("NossoNumero").trimmed();
    const bool protesto = v._AProtesto.trimmed() == QLatin1String("1");
    const int dias = v._AProtestoDias.trimmed().toInt();
    const Decimal juro = v._AJuro == QLatin1String("3") ? Decimal()
                         : v._AJuro == QLatin1String("1")
                             ? PegarValorJuroDia(v._AJuro, dec("ValorCR"), dec("TaxaJuroConta"))
                             : dec("TaxaJuroConta");
    Registro r;
    r.Texto(1, 3, QStringLiteral("102")).Numero(4, 17, Digitos(s("InscrFederal")));
    Conta(r, 18, ds);
    r.Numero(63, 72, nn.left(10))
        .Numero(73, 73, nn.mid(10, 1).isEmpty() ? QStringLiteral("0") : nn.mid(10, 1))
        .Texto(104, 110, QStringLiteral("R$14401"))
        .Texto(111, 120, s("NumeroDctoCR").left(10).rightJustified(10, u' '))
        .Data(121, 126, d("DataVctoCR"))
        .Valor(127, 139, dec("ValorCR"))
        .Texto(140, 143, QStringLiteral("4090"))
        .Numero(144, 147, s("NumeroAgencia"))
        .Numero(148, 149, v._AEspecieTitulo.trimmed())
        .Texto(150, 150, QStringLiteral("N"))
        .Data(151, 156, d("DataEmissaoCR"))
        .Texto(157, 160, protesto ? QStringLiteral("0601") : QStringLiteral("0701"))
        .Valor(161, 173, juro)
        .Numero(174, 218, 0)
        .Texto(219, 220,
               ds[QStringLiteral("TipoInscrCli")].asInteger() == 1 ? QStringLiteral("01") : QStringLiteral("02"))
        .Numero(221, 234, Digitos(s("InscrFederalCli")))
        .TextoLimpo(235, 264, s("RazaoSocialCliente"))
        .TextoLimpo(275, 304, s("LogradCliente") + s("EnderecoCliente") + s("NumEnderCliente"))
        .TextoLimpo(305, 314, s("ComplEnderCliente"))
        .TextoLimpo(315, 326, s("BairroEnderCliente"))
        .Texto(327, 334, Vdsfuncoes_u::TirarMascaraCEP(s("CEPEnderCliente")).leftJustified(8, u'0').left(8))
        .TextoLimpo(335, 349, s("NomeMunic"))
        .Texto(350, 351, s("SiglaEstado").left(2))
        .Numero(382, 391, 0)
        .Texto(392, 393,
               !protesto   ? QStringLiteral("  ")
               : dias > 29 ? QStringLiteral("03")
                           : v._AProtestoDias.trimmed().rightJustified(2, u'0'))
        .Texto(394, 394, QStringLiteral("0"));
    w.Escrever(r);
  }

  void MontarTrailer(Escritor& w, const Dataset&, const ValoresGravar&) override {
    Registro r;
    r.Texto(1, 1, QStringLiteral("9")).Numero(2, 394, 0);
    w.Escrever(r);
  }

  Leitura LerArquivo(const QString& caminho, const QString& tipoCobranca) override {
    FTipoCobranca = tipoCobranca.trimmed();
    return TZuliRemDestCNAB400::LerArquivo(caminho, tipoCobranca);
  }
  // Each account numbers its titles from 1: the title is looked for in the bank's accounts only.
  QList<int> PegarCaixasConta(const QStringList&) override { return CaixasDoBanco(PegarCodigoBanco()); }
  int PegarAgenciaRetorno(const QStringList&) override { return 0; }
  qint64 PegarContaRetorno(const QStringList&) override { return 0; }

  TituloRetorno TratarLinhaRetorno(const QString& linha, int n) override {
    TituloRetorno t;
    t.linha = n;
    // The number ends in its check digit, which the receivable does not keep.
    const int ate = FTipoCobranca == QLatin1String("1") ? 72 : FTipoCobranca == QLatin1String("2") ? 76 : 0;
    t.nossoNumero =
        ate ? QString::number(Numero(linha, 63, ate, n, QStringLiteral("Nosso Número"))) : QStringLiteral("0");
    t.ocorrencia = Campo(linha, 109, 110);
    // The line gives the title's value, not the money: what came in is that
    // value less the discount plus the interest, so the interest is not lost.
    const Decimal valor = Valor(linha, 153, 165, n, QStringLiteral("Valor do Título"));
    t.desconto = Valor(linha, 241, 253, n, QStringLiteral("Desconto"));
    t.juros = Valor(linha, 267, 279, n, QStringLiteral("Juros"));
    t.valorPago = valor - t.desconto + t.juros;
    t.dataPagamento = Data(linha, 111, 116, n);
    SoLiquidacao(t);
    return t;
  }

 private:
  QString FTipoCobranca;
};

std::unique_ptr<TnDestinoRem> CriarUnibanco400() { return std::make_unique<TZuliRemDestUNIBANCO400>(); }

namespace {
const RegistroDestino registro{QStringLiteral("TZuliRemDestUNIBANCO400"), CriarUnibanco400};
}  // namespace

}  // namespace zuli::cnab400
