// Itaú (341), CNAB 400: remittance with the optional fine record, and the return.
#include "ZuliCnab400.h"

#include <platform/messages.h>
#include <platform/clock.h>
#include <platform/text.h>

#include <QDate>

using namespace platform;
using namespace zuli::remessa;
using namespace zuli::retorno;

namespace zuli::cnab400 {

class TZuliRemDestITAU400 final : public TZuliRemDestCNAB400 {
 public:
  int PegarCodigoBanco() const override { return 341; }

  void MontarHeader(Escritor& w, const Dataset& ds, const ValoresGravar&, qint64) override {
    Registro r;
    r.Texto(1, 11, QStringLiteral("01REMESSA01"))
        .Texto(12, 26, QStringLiteral("COBRANCA"))
        .Numero(27, 30, ds[QStringLiteral("NumeroAgencia")].asString())
        .Numero(31, 32, 0)
        .Numero(33, 37, ds[QStringLiteral("NumeroConta")].asString())
        .Numero(38, 38, ds[QStringLiteral("DigitoConta")].asString().trimmed().left(1))
        .Texto(47, 76, ds[QStringLiteral("NomeEscrit")].asString().toUpper())
        .Texto(77, 79, QStringLiteral("341"))
        .Texto(80, 94, QStringLiteral("BANCO ITAU SA"))
        .Data(95, 100, Nutil::Date());
    w.Escrever(r);
  }

  void MontarDetalhe(Escritor& w, const Dataset& ds, const ValoresGravar& v) override {
    const auto s = [&ds](const char* c) { return ds[QLatin1String(c)].asString(); };
    const auto d = [&ds](const char* c) { return ds[QLatin1String(c)].asDate(); };
    const auto dec = [&ds](const char* c) {
      const Field& f = ds[QLatin1String(c)];
      return f.isNull() ? Decimal() : f.asDecimal();
    };
    QString dias = v._ABxaDevolucaoDias.trimmed();
    if (dias.size() == 3) dias = dias.mid(1, 2);
    const int diasBaixa = dias.toInt();
    QString endereco = s("LogradCliente").trimmed() + s("EnderecoCliente").trimmed() +
                       (ds[QStringLiteral("NumEnderCliente")].isNull() ? QString() : s("NumEnderCliente")) +
                       s("ComplEnderCliente").trimmed();
    Registro r;
    r.Texto(1, 3, QStringLiteral("102"))
        .Numero(4, 17, Digitos(s("InscrFederal")))
        .Numero(18, 21, s("NumeroAgencia"))
        .Numero(22, 23, 0)
        .Numero(24, 28, s("NumeroConta"))
        .Numero(29, 29, s("DigitoConta").trimmed().left(1))
        .Numero(34, 37, 0)
        .Numero(63, 70, s("NossoNumero").trimmed().left(8))
        .Numero(71, 83, 0)
        .Texto(84, 86, v._ACarteira)
        .Texto(108, 108, QStringLiteral("I"))
        .Texto(109, 110, QStringLiteral("01"))
        .Texto(111, 120, s("NumeroDctoCR"))
        .Data(121, 126, d("DataVctoCR"))
        .Valor(127, 139, dec("ValorCR"))
        .Texto(140, 142, QStringLiteral("341"))
        .Numero(143, 147, 0)
        .Numero(148, 149, v._AEspecieTitulo.trimmed())
        .Texto(150, 150, QStringLiteral("N"))
        .Data(151, 156, d("DataEmissaoCR"))
        .Texto(157, 160, QStringLiteral("9394"))
        .Valor(161, 173, PegarValorJuroDia(v._AJuro, dec("ValorCR"), dec("TaxaJuroConta")))
        .Numero(174, 179, 0)
        .Numero(180, 192, 0)
        .Numero(193, 205, 0)
        .Numero(206, 218, 0)
        .Texto(219, 220,
               ds[QStringLiteral("TipoInscrCli")].asInteger() == 1 ? QStringLiteral("01") : QStringLiteral("02"))
        .Numero(221, 234, Digitos(s("InscrFederalCli")))
        .Texto(235, 264, s("RazaoSocialCliente"))
        .Texto(275, 314, endereco)
        .Texto(315, 326, s("BairroEnderCliente"))
        .Numero(327, 334, Vdsfuncoes_u::TirarMascaraCEP(s("CEPEnderCliente")))
        .Texto(335, 349, s("NomeMunic"))
        .Texto(350, 351, s("SiglaEstado"))
        .Data(386, 391, d("DataVctoCR"))
        .Numero(392, 393, diasBaixa);
    w.Escrever(r);
    if (v._AMulta == QLatin1String("1") || v._AMulta == QLatin1String("2")) {
      Registro m;
      m.Texto(1, 1, QStringLiteral("2"))
          .Texto(2, 2, v._AMulta)
          .Data8(3, 10, d("DataVctoCR").addDays(DiaCobrancaMulta))
          .Valor(11, 23, dec("TaxaMultaConta"));
      w.Escrever(m);
    }
  }

  int PegarAgenciaRetorno(const QStringList& linhas) override {
    return static_cast<int>(Numero(linhas.first(), 27, 30, 1, QStringLiteral("Agência")));
  }
  qint64 PegarContaRetorno(const QStringList& linhas) override {
    return Numero(linhas.first(), 33, 37, 1, QStringLiteral("Conta"));
  }

  TituloRetorno TratarLinhaRetorno(const QString& linha, int n) override {
    TituloRetorno t;
    t.linha = n;
    t.nossoNumero = QString::number(Numero(linha, 63, 70, n, QStringLiteral("Nosso Número")));
    t.ocorrencia = Campo(linha, 109, 110);
    t.pagador = Campo(linha, 325, 354).trimmed();
    const Decimal tarifa = Valor(linha, 176, 188, n, QStringLiteral("Tarifa"));
    t.desconto = Valor(linha, 241, 253, n, QStringLiteral("Desconto"));
    const Decimal pago = Valor(linha, 254, 266, n, QStringLiteral("Valor Pago"));
    t.juros = Valor(linha, 267, 279, n, QStringLiteral("Juros"));
    t.dataPagamento = Data(linha, 111, 116, n);
    if (t.ocorrencia == QLatin1String("02") || t.ocorrencia == QLatin1String("03") ||
        t.ocorrencia == QLatin1String("09")) {
      t.liquidacao = false;
      t.motivo = Vdconsts::text("ZuliSRetornoOcorrencia", t.ocorrencia);
      t.valorPago = pago;
      return t;
    }
    // The bank credits the paid value less its fee: the payer paid both.
    t.tarifa = tarifa;
    t.valorPago = ImportarTarifa ? pago + tarifa : pago;
    if (t.valorPago.isZero() && Decimal() < t.juros) {
      t.tarifa = t.juros;
      t.juros = Decimal();
    }
    return t;
  }
};

std::unique_ptr<TnDestinoRem> CriarItau400() { return std::make_unique<TZuliRemDestITAU400>(); }

namespace {
const RegistroDestino registro{QStringLiteral("TZuliRemDestITAU400"), CriarItau400};
}  // namespace

}  // namespace zuli::cnab400
