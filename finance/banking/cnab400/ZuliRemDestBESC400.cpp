// BESC (027), CNAB 400: the detail carries the title's ASBACE key, the same
// one its boleto prints; the return gives the title's value and is found in
// any of the bank's cash accounts.
#include "ZuliCnab400.h"

#include <platform/finance/boleto_bancos.h>

#include <platform/clock.h>
#include <platform/error.h>
#include <platform/text.h>

using namespace platform;
using namespace zuli::remessa;
using namespace zuli::retorno;

namespace zuli::cnab400 {

class TZuliRemDestBESC400 final : public TZuliRemDestCNAB400 {
 public:
  int PegarCodigoBanco() const override { return 27; }

  void MontarHeader(Escritor& w, const Dataset& ds, const ValoresGravar&, qint64 numeroArquivo) override {
    Registro r;
    r.Texto(1, 11, QStringLiteral("01REMESSA01"))
        .Texto(12, 26, QStringLiteral("COBRANCA"))
        .Numero(27, 30, ds[QStringLiteral("CodigoCedente")].asString())
        .Texto(47, 76, Nutil::LimparAcentuacao(ds[QStringLiteral("NomeEscrit")].asString()))
        .Texto(77, 94, QStringLiteral("027BANCO BESC S/A"))
        .Data(95, 100, Nutil::Date())
        .Texto(103, 104, QStringLiteral("31"))
        .Numero(390, 394, numeroArquivo);
    w.Escrever(r);
  }

  void MontarDetalhe(Escritor& w, const Dataset& ds, const ValoresGravar& v) override {
    const auto s = [&ds](const char* c) { return ds[QLatin1String(c)].asString(); };
    const auto d = [&ds](const char* c) { return ds[QLatin1String(c)].asDate(); };
    const auto dec = [&ds](const char* c) {
      const Field& f = ds[QLatin1String(c)];
      return f.isNull() ? Decimal() : f.asDecimal();
    };
    bool ok = false;
    const qint64 digito = s("DigitoConta").trimmed().toLongLong(&ok);
    if (!ok)
      throw Error(QStringLiteral("Dígito da conta \"%1\" da conta %2 não é um número: o arquivo não foi gerado.")
                      .arg(s("DigitoConta"), s("NumeroConta")));
    const QString nn = s("NossoNumero").trimmed();
    const bool multa = !v._AMulta.trimmed().isEmpty() && v._AMulta != QLatin1String("0");
    const Decimal juro = v._AJuro == QLatin1String("3") ? Decimal()
                         : v._AJuro == QLatin1String("1")
                             ? PegarValorJuroDia(v._AJuro, dec("ValorCR"), dec("TaxaJuroConta"))
                             : dec("TaxaJuroConta");
    Registro r;
    r.Texto(1, 3, ds[QStringLiteral("TipoInscr")].asInteger() == 1 ? QStringLiteral("101") : QStringLiteral("102"))
        .Numero(4, 17, Digitos(s("InscrFederal")))
        .Numero(18, 20, s("NumeroAgencia"))
        .Numero(21, 26, s("NumeroConta"))
        .Numero(27, 27, digito)
        .TextoLimpo(38, 62, v._AMensagem);
    if (v._AEmissaoBoleto.trimmed() != QLatin1String("1")) r.Numero(63, 70, nn);
    r.Numero(71, 72, v._AProtesto.trimmed() == QLatin1String("1") ? v._AProtestoDias : QStringLiteral("0"))
        .Texto(73, 74, QStringLiteral("00"))
        .Valor(75, 79, multa ? dec("TaxaMultaConta") : Decimal())
        .Texto(83, 107,
               zuli::boleto::GerarChaveASBACE(nn, s("NumeroConta") + s("DigitoConta").trimmed(), s("NumeroAgencia")))
        .Texto(108, 110, QStringLiteral("101"))
        .Texto(111, 120, s("NumeroDctoCR"))
        .Data(121, 126, d("DataVctoCR"))
        .Valor(127, 139, dec("ValorCR"))
        .Texto(140, 142, QStringLiteral("027"))
        .Numero(143, 147, s("NumeroAgencia"))
        .Numero(148, 149, v._AEspecieTitulo.trimmed())
        .Texto(150, 150, QStringLiteral("N"))
        .Data(151, 156, d("DataEmissaoCR"))
        .Texto(157, 160, QStringLiteral("0400"))
        .Texto(161, 161, v._AJuro == QLatin1String("1") ? QStringLiteral("0") : QStringLiteral("1"))
        .Valor(162, 173, juro)
        .Numero(174, 218, 0)
        .Texto(219, 220,
               ds[QStringLiteral("TipoInscrCli")].asInteger() == 1 ? QStringLiteral("01") : QStringLiteral("02"))
        .Numero(221, 234, Digitos(s("InscrFederalCli")))
        .TextoLimpo(235, 274, s("RazaoSocialCliente"))
        .TextoLimpo(275, 314, s("LogradCliente") + s("EnderecoCliente") + s("NumEnderCliente"))
        .TextoLimpo(315, 326, s("BairroEnderCliente"))
        .Texto(327, 334, Vdsfuncoes_u::TirarMascaraCEP(s("CEPEnderCliente")).leftJustified(8, u'0').left(8))
        .TextoLimpo(335, 349, s("NomeMunic"))
        .Texto(350, 351, s("SiglaEstado").rightJustified(2, u' '))
        .Texto(394, 394, QStringLiteral("0"));
    w.Escrever(r);
  }

  // Each account numbers its titles from 1: the title is looked for in the bank's accounts only.
  QList<int> PegarCaixasConta(const QStringList&) override { return CaixasDoBanco(PegarCodigoBanco()); }
  int PegarAgenciaRetorno(const QStringList&) override { return 0; }
  qint64 PegarContaRetorno(const QStringList&) override { return 0; }

  TituloRetorno TratarLinhaRetorno(const QString& linha, int n) override {
    TituloRetorno t;
    t.linha = n;
    t.nossoNumero = QString::number(Numero(linha, 63, 70, n, QStringLiteral("Nosso Número")));
    t.ocorrencia = Campo(linha, 109, 110);
    // The line gives the title's value: the money is that less the discount
    // plus the interest.
    const Decimal valor = Valor(linha, 153, 165, n, QStringLiteral("Valor do Título"));
    Valor(linha, 254, 266, n, QStringLiteral("Valor Pago"));
    t.desconto = Valor(linha, 241, 253, n, QStringLiteral("Desconto"));
    t.juros = Valor(linha, 267, 279, n, QStringLiteral("Juros"));
    t.valorPago = valor - t.desconto + t.juros;
    t.dataPagamento = Data(linha, 111, 116, n);
    SoLiquidacao(t);
    return t;
  }
};

std::unique_ptr<TnDestinoRem> CriarBesc400() { return std::make_unique<TZuliRemDestBESC400>(); }

namespace {
const RegistroDestino registro{QStringLiteral("TZuliRemDestBESC400"), CriarBesc400};
}  // namespace

}  // namespace zuli::cnab400
