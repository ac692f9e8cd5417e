// Mercantil (389), CNAB 400: the title number of 10 digits and its check
// digit, the fine at the head of the detail and the return by agency and
// account of its first detail.
#include "ZuliCnab400.h"

#include <platform/clock.h>
#include <platform/messages.h>
#include <platform/text.h>

using namespace platform;
using namespace zuli::remessa;
using namespace zuli::retorno;

namespace zuli::cnab400 {

class TZuliRemDestMERCANTIL400 final : public TZuliRemDestCNAB400 {
 public:
  int PegarCodigoBanco() const override { return 389; }

  static QString Agencia(const Dataset& ds) { return ds[QStringLiteral("NumeroAgencia")].asString().left(4).trimmed(); }

  void MontarHeader(Escritor& w, const Dataset& ds, const ValoresGravar& v, qint64 numeroArquivo) override {
    Registro r;
    r.Texto(1, 9, QStringLiteral("01REMESSA"))
        .Numero(10, 11, v._ATipoCobranca.trimmed())
        .Texto(12, 19, QStringLiteral("COBRANCA"))
        .Numero(27, 30, Agencia(ds))
        .Numero(31, 45, Digitos(ds[QStringLiteral("InscrFederal")].asString()))
        .TextoLimpo(47, 76, ds[QStringLiteral("NomeEscrit")].asString())
        .Texto(77, 79, QStringLiteral("389"))
        .Texto(80, 94, QStringLiteral("BANCANTIL"))
        .Data(95, 100, Nutil::Date())
        .Texto(382, 386, QStringLiteral("01600"))
        .Numero(390, 394, numeroArquivo + 1);
    w.Escrever(r);
  }

  void MontarDetalhe(Escritor& w, const Dataset& ds, const ValoresGravar& v) override {
    const auto s = [&ds](const char* c) { return ds[QLatin1String(c)].asString(); };
    const auto d = [&ds](const char* c) { return ds[QLatin1String(c)].asDate(); };
    const auto dec = [&ds](const char* c) {
      const Field& f = ds[QLatin1String(c)];
      return f.isNull() ? Decimal() : f.asDecimal();
    };
    // Ten digits and the check digit; a shorter number is completed on the left.
    const QString nn = Digitos(s("NossoNumero").trimmed()).rightJustified(11, u'0').right(11);
    const bool semMulta = v._AMulta.trimmed().isEmpty() || v._AMulta == QLatin1String("0");
    const Field& numero = ds[QStringLiteral("NumEnderCliente")];
    const QString endereco =
        s("LogradCliente").trimmed() + QLatin1Char(' ') + s("EnderecoCliente").trimmed() + QLatin1Char(' ') +
        (numero.isNull() || numero.asInteger() == 0 ? QStringLiteral("SN ") : numero.asString() + QLatin1Char(' ')) +
        s("ComplEnderCliente").trimmed();
    const QString cep = Vdsfuncoes_u::TirarMascaraCEP(s("CEPEnderCliente")).leftJustified(8, u'0').left(8);
    Registro r;
    r.Texto(1, 1, QStringLiteral("1"))
        .Texto(2, 3, semMulta ? QStringLiteral("00") : QStringLiteral("09"))
        .Texto(4, 4, semMulta ? QStringLiteral("0") : v._AMulta)
        .Valor(5, 17, semMulta ? Decimal() : dec("TaxaMultaConta"))
        .Data(18, 23, d("DataVctoCR"))
        .Numero(29, 37, Digitos(s("CodigoCedente")))
        .Numero(63, 66, Agencia(ds))
        .Numero(67, 76, nn.left(10))
        .Texto(77, 77, nn.right(1))
        .Numero(83, 97, Digitos(s("InscrFederal")))
        .Numero(98, 107, 0)
        .Numero(108, 108, v._ATipoCobranca.trimmed())
        .Texto(109, 110, QStringLiteral("01"))
        .Numero(111, 120, nn.left(10))
        .Data(121, 126, d("DataVctoCR"))
        .Valor(127, 139, dec("ValorCR"))
        .Texto(140, 142, QStringLiteral("389"))
        .Numero(143, 147, 0)
        .Numero(148, 149, v._AEspecieTitulo.trimmed())
        .Texto(150, 150, QStringLiteral("S"))
        .Data(151, 156, d("DataEmissaoCR"))
        .Numero(157, 160, 0)
        .Valor(161, 173, PegarValorJuroDia(v._AJuro, dec("ValorCR"), dec("TaxaJuroConta")))
        .Data(174, 179, d("DataVctoCR"))
        .Numero(180, 218, 0)
        .Numero(219, 220, ds[QStringLiteral("TipoInscrCli")].asInteger())
        .Numero(221, 234, Digitos(s("InscrFederalCli")))
        .TextoLimpo(235, 274, s("RazaoSocialCliente"))
        .TextoLimpo(275, 314, endereco)
        .TextoLimpo(315, 326, s("BairroEnderCliente"))
        .Texto(327, 331, cep.left(5))
        .Texto(332, 334, cep.mid(5))
        .TextoLimpo(335, 349, s("NomeMunic"))
        .Texto(350, 351, s("SiglaEstado"))
        .TextoLimpo(352, 381, s("RazaoSocialCliente"))
        .Texto(394, 394, QStringLiteral("1"));
    w.Escrever(r);
  }

  int PegarAgenciaRetorno(const QStringList& linhas) override {
    return static_cast<int>(Numero(linhas.value(1), 18, 21, 2, QStringLiteral("Agência")));
  }
  qint64 PegarContaRetorno(const QStringList& linhas) override {
    return Numero(linhas.value(1), 22, 28, 2, QStringLiteral("Conta"));
  }

  TituloRetorno TratarLinhaRetorno(const QString& linha, int n) override {
    TituloRetorno t;
    t.linha = n;
    t.nossoNumero = QString::number(Numero(linha, 67, 76, n, QStringLiteral("Nosso Número")));
    t.ocorrencia = Campo(linha, 109, 110);
    t.valorPago = Valor(linha, 254, 266, n, QStringLiteral("Valor Pago"));
    t.tarifa = Valor(linha, 176, 188, n, QStringLiteral("Tarifa"));
    t.desconto = Valor(linha, 241, 253, n, QStringLiteral("Desconto"));
    t.juros = Valor(linha, 202, 214, n, QStringLiteral("Juros"));
    Valor(linha, 153, 165, n, QStringLiteral("Valor do Título"));
    t.dataPagamento = Data(linha, 111, 116, n);
    return t;
  }
};

std::unique_ptr<TnDestinoRem> CriarMercantil400() { return std::make_unique<TZuliRemDestMERCANTIL400>(); }

namespace {
const RegistroDestino registro{QStringLiteral("TZuliRemDestMERCANTIL400"), CriarMercantil400};
}  // namespace

}  // namespace zuli::cnab400
