// Banco do Nordeste (004), CNAB 400: agency and account in every record, the
// title number of 7 digits and its check digit, the fine as a whole percent
// and the protest days at the end of the detail ("99": no protest).
#include "ZuliCnab400.h"

#include <platform/clock.h>
#include <platform/text.h>

using namespace platform;
using namespace zuli::remessa;
using namespace zuli::retorno;

namespace zuli::cnab400 {

class TZuliRemDestNORDESTE400 final : public TZuliRemDestCNAB400 {
 public:
  int PegarCodigoBanco() const override { return 4; }

  // Agency, "00", account and digit, as header and detail both write them.
  static void Conta(Registro& r, int de, const Dataset& ds) {
    const QString digito = ds[QStringLiteral("DigitoConta")].asString().left(1).trimmed();
    r.Numero(de, de + 3, ds[QStringLiteral("NumeroAgencia")].asString().left(4).trimmed())
        .Texto(de + 4, de + 5, QStringLiteral("00"))
        .Numero(de + 6, de + 12, ds[QStringLiteral("NumeroConta")].asString().left(7).trimmed())
        .Texto(de + 13, de + 13, digito.isEmpty() ? QStringLiteral("0") : digito);
  }

  // The complement has a field of its own.
  static QString PegarEnderecoClienteRemessa(const Dataset& ds) {
    const Field& numero = ds[QStringLiteral("NumEnderCliente")];
    return ds[QStringLiteral("LogradCliente")].asString().trimmed() + QLatin1Char(' ') +
           ds[QStringLiteral("EnderecoCliente")].asString().trimmed() + QLatin1Char(' ') +
           (numero.isNull() || numero.asInteger() == 0 ? QStringLiteral("SN ") : numero.asString() + QLatin1Char(' '));
  }

  void MontarHeader(Escritor& w, const Dataset& ds, const ValoresGravar&, qint64) override {
    Registro r;
    r.Texto(1, 11, QStringLiteral("01REMESSA01")).Texto(12, 26, QStringLiteral("       COBRANCA"));
    Conta(r, 27, ds);
    r.TextoLimpo(47, 76, ds[QStringLiteral("NomeEscrit")].asString())
        .Texto(77, 79, QStringLiteral("004"))
        .Texto(80, 94, QStringLiteral("B. DO NORDESTE "))
        .Data(95, 100, Nutil::Date())
        .Texto(101, 103, QStringLiteral("000"));
    w.Escrever(r);
  }

  void MontarDetalhe(Escritor& w, const Dataset& ds, const ValoresGravar& v) override {
    const auto s = [&ds](const char* c) { return ds[QLatin1String(c)].asString(); };
    const auto d = [&ds](const char* c) { return ds[QLatin1String(c)].asDate(); };
    const auto dec = [&ds](const char* c) {
      const Field& f = ds[QLatin1String(c)];
      return f.isNull() ? Decimal() : f.asDecimal();
    };
    const QString nn = Digitos(s("NossoNumero").trimmed()).rightJustified(8, u'0').right(8);
    const bool semMulta = v._AMulta.trimmed().isEmpty() || v._AMulta == QLatin1String("0");
    const Decimal multa = semMulta ? Decimal() : Nutil::RoundValor(dec("TaxaMultaConta"), 0);
    bool ok = false;
    const int dias = v._AProtestoDias.trimmed().toInt(&ok);
    Registro r;
    r.Texto(1, 1, QStringLiteral("1"));
    Conta(r, 18, ds);
    r.Numero(32, 33, multa.toString().section(u'.', 0, 0))
        .Texto(38, 62, nn.left(7))
        .Numero(63, 69, nn.left(7))
        .Texto(70, 70, nn.right(1))
        .Numero(71, 99, 0)
        .Texto(108, 108, v._ACarteira.trimmed().left(1))
        .Texto(109, 110, QStringLiteral("01"))
        .Numero(111, 120, nn.left(7))
        .Data(121, 126, d("DataVctoCR"))
        .Valor(127, 139, dec("ValorCR"))
        .Numero(140, 146, 0)
        .Numero(148, 149, v._AEspecieTitulo.trimmed())
        .Texto(150, 150, QStringLiteral("S"))
        .Data(151, 156, d("DataEmissaoCR"))
        .Texto(157, 160, QStringLiteral("0005"))
        .Valor(161, 173, PegarValorJuroDia(v._AJuro, dec("ValorCR"), dec("TaxaJuroConta")))
        .Numero(174, 218, 0)
        .Numero(219, 220, ds[QStringLiteral("TipoInscrCli")].asInteger())
        .Numero(221, 234, Digitos(s("InscrFederalCli")))
        .TextoLimpo(235, 274, s("RazaoSocialCliente"))
        .TextoLimpo(275, 314, PegarEnderecoClienteRemessa(ds))
        .TextoLimpo(315, 326, s("ComplEnderCliente"))
        .Texto(327, 334, Vdsfuncoes_u::TirarMascaraCEP(s("CEPEnderCliente")).leftJustified(8, u'0').left(8))
        .TextoLimpo(335, 349, s("NomeMunic"))
        .Texto(350, 351, s("SiglaEstado"))
        .TextoLimpo(352, 391, s("RazaoSocialCliente"))
        .Numero(392, 393, !ok || dias <= 0 ? QStringLiteral("99") : QString::number(dias))
        .Texto(394, 394, QStringLiteral("0"));
    w.Escrever(r);
  }

  int PegarAgenciaRetorno(const QStringList& linhas) override {
    return static_cast<int>(Numero(linhas.value(1), 18, 21, 2, QStringLiteral("Agência")));
  }
  qint64 PegarContaRetorno(const QStringList& linhas) override {
    return Numero(linhas.value(1), 24, 30, 2, QStringLiteral("Conta"));
  }

  TituloRetorno TratarLinhaRetorno(const QString& linha, int n) override {
    TituloRetorno t;
    t.linha = n;
    t.nossoNumero = QString::number(Numero(linha, 63, 69, n, QStringLiteral("Nosso Número")));
    t.ocorrencia = Campo(linha, 109, 110);
    Valor(linha, 153, 165, n, QStringLiteral("Valor do Título"));
    t.valorPago = Valor(linha, 254, 266, n, QStringLiteral("Valor Pago"));
    t.tarifa = Valor(linha, 176, 188, n, QStringLiteral("Tarifa"));
    t.desconto = Valor(linha, 241, 253, n, QStringLiteral("Desconto"));
    t.juros = Valor(linha, 267, 279, n, QStringLiteral("Juros"));
    t.dataPagamento = Data(linha, 111, 116, n);
    return t;
  }
};

std::unique_ptr<TnDestinoRem> CriarNordeste400() { return std::make_unique<TZuliRemDestNORDESTE400>(); }

namespace {
const RegistroDestino registro{QStringLiteral("TZuliRemDestNORDESTE400"), CriarNordeste400};
}  // namespace

}  // namespace zuli::cnab400
