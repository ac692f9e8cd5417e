// SICOOB through Bradesco (layout 39), CNAB 400: the files say 756 while the
// cash account is Bradesco's (237); the bank's title number is the issue year,
// the three-character prefix and six digits of ours, and the return names the
// account in its header.
#include "ZuliCnab400.h"

#include <platform/clock.h>
#include <platform/error.h>
#include <platform/messages.h>
#include <platform/text.h>

using namespace platform;
using namespace zuli::remessa;
using namespace zuli::retorno;

namespace zuli::cnab400 {

class TZuliRemDestSICOOBBradesco400 final : public TZuliRemDestCNAB400 {
 public:
  static constexpr int BancoConta = 237;
  int PegarCodigoBanco() const override { return 756; }

  void MontarHeader(Escritor& w, const Dataset& ds, const ValoresGravar& v, qint64 numeroArquivo) override {
    // A shorter prefix would shift every later field of the details.
    if (v._APrefixoNossoNumero.trimmed().size() != 3)
      throw Error(Vdconsts::text("ZuliSCnab400Prefixo", v._APrefixoNossoNumero.trimmed()));
    Registro r;
    r.Texto(1, 11, QStringLiteral("01REMESSA01"))
        .Texto(12, 26, QStringLiteral("       COBRANCA"))
        .Numero(27, 39, ds[QStringLiteral("NumeroAgencia")].asString().left(13))
        .Numero(40, 46, Digitos(ds[QStringLiteral("CodigoCedente")].asString()))
        .TextoLimpo(47, 76, ds[QStringLiteral("NomeEscrit")].asString())
        .Texto(77, 94, QStringLiteral("756BANCOOB"))
        .Data(95, 100, Nutil::Date())
        .Texto(109, 110, QStringLiteral("SX"))
        .Numero(111, 117, numeroArquivo + 1);
    w.Escrever(r);
  }

  // The issue year, the prefix and six digits of ours (its check digit, the
  // last, apart): a shorter number is completed on the left, so its return
  // (76-81) still names it.
  static QString NumeroBanco(const Dataset& ds, const ValoresGravar& v) {
    const QString d = Digitos(ds[QStringLiteral("NossoNumero")].asString());
    // The remittance source's own form: the whole bank number and its check digit.
    if (d.size() == 12) return d.left(11);
    const QDate emissao = ds[QStringLiteral("DataEmissaoCR")].asDate();
    return (emissao.isValid() ? emissao.toString(QStringLiteral("yy")) : QStringLiteral("00")) +
           v._APrefixoNossoNumero.trimmed() + (d.size() > 1 ? d.chopped(1) : QString()).left(6).rightJustified(6, u'0');
  }

  void MontarDetalhe(Escritor& w, const Dataset& ds, const ValoresGravar& v) override {
    const auto s = [&ds](const char* c) { return ds[QLatin1String(c)].asString(); };
    const auto d = [&ds](const char* c) { return ds[QLatin1String(c)].asDate(); };
    const auto dec = [&ds](const char* c) {
      const Field& f = ds[QLatin1String(c)];
      return f.isNull() ? Decimal() : f.asDecimal();
    };
    const QString numero = NumeroBanco(ds, v);
    const QString nosso = Digitos(s("NossoNumero"));
    const Field& casa = ds[QStringLiteral("NumEnderCliente")];
    const QString endereco = s("LogradCliente").trimmed() + u' ' + s("EnderecoCliente").trimmed() + u' ' +
                             (casa.isNull() || casa.asInteger() == 0 ? QStringLiteral("SN ") : casa.asString() + u' ') +
                             s("ComplEnderCliente").trimmed();
    const QString cep = Vdsfuncoes_u::TirarMascaraCEP(s("CEPEnderCliente")).leftJustified(8, u'0').left(8);
    Registro r;
    r.Texto(1, 1, QStringLiteral("1"))
        .Numero(2, 20, 0)
        .Numero(21, 30, s("NumeroAgencia").left(10))
        .Numero(31, 37, Digitos(s("CodigoCedente")))
        .Numero(63, 70, 0)
        .Texto(71, 81, numero)
        .Texto(82, 82, nosso.right(1))
        .Numero(83, 92, 0)
        .Numero(93, 93, v._AEmissaoBoleto.trimmed())
        .Texto(94, 94, QStringLiteral("N"))
        .Texto(109, 110, QStringLiteral("02"))
        .Texto(111, 120, numero.mid(5, 5))
        .Data(121, 126, d("DataVctoCR"))
        .Valor(127, 139, dec("ValorCR"))
        .Numero(140, 147, 0)
        .Numero(148, 149, v._AEspecieTitulo.trimmed())
        .Texto(150, 150, QStringLiteral("A"))
        .Data(151, 156, d("DataEmissaoCR"))
        .Texto(157, 160, QStringLiteral("0101"))
        .Valor(161, 173, PegarValorJuroDia(v._AJuro, dec("ValorCR"), dec("TaxaJuroConta")))
        .Data(174, 179, d("DataVctoCR"))
        .Numero(180, 218, 0)
        .Numero(219, 220, ds[QStringLiteral("TipoInscrCli")].asInteger())
        .Numero(221, 234, Digitos(s("InscrFederalCli")))
        .TextoLimpo(235, 274, s("RazaoSocialCliente"))
        .TextoLimpo(275, 314, endereco)
        .Texto(327, 334, cep)
        .Numero(336, 349, Digitos(s("InscrFederalCli")))
        .Numero(350, 351, ds[QStringLiteral("TipoInscrCli")].asInteger())
        .TextoLimpo(352, 394, s("RazaoSocialCliente"));
    w.Escrever(r);
  }

  // The bank's fee always comes with the receipt.
  Leitura LerArquivo(const QString& caminho, const QString& tipoCobranca) override {
    ImportarTarifa = true;
    return TZuliRemDestCNAB400::LerArquivo(caminho, tipoCobranca);
  }

  // The header names the account; it is looked for among Bradesco's.
  QList<int> PegarCaixasConta(const QStringList& linhas) override {
    const int agencia = PegarAgenciaRetorno(linhas);
    const qint64 conta = PegarContaRetorno(linhas);
    QVariant caixa;
    if (!VerificarCfgBancaria(caixa, BancoConta, agencia, static_cast<double>(conta), QString()))
      throw Error(Vdconsts::text("ZuliSRetornoContaNaoLocalizada", QString::number(BancoConta),
                                 QString::number(agencia), QString::number(conta)));
    return {caixa.toInt()};
  }
  int PegarAgenciaRetorno(const QStringList& linhas) override {
    return static_cast<int>(Numero(linhas.value(0), 101, 104, 1, QStringLiteral("Agência")));
  }
  qint64 PegarContaRetorno(const QStringList& linhas) override {
    return Numero(linhas.value(0), 106, 112, 1, QStringLiteral("Conta"));
  }

  TituloRetorno TratarLinhaRetorno(const QString& linha, int n) override {
    TituloRetorno t;
    t.linha = n;
    t.nossoNumero = QString::number(Numero(linha, 76, 81, n, QStringLiteral("Nosso Número")));
    t.ocorrencia = Campo(linha, 109, 110);
    t.valorPago = Valor(linha, 254, 266, n, QStringLiteral("Valor Pago"));
    t.tarifa = Valor(linha, 189, 201, n, QStringLiteral("Tarifa"));
    t.desconto =
        Valor(linha, 228, 240, n, QStringLiteral("Abatimento")) + Valor(linha, 241, 253, n, QStringLiteral("Desconto"));
    t.juros =
        Valor(linha, 202, 214, n, QStringLiteral("Juros")) + Valor(linha, 267, 279, n, QStringLiteral("Juros de Mora"));
    Valor(linha, 153, 165, n, QStringLiteral("Valor do Título"));
    t.dataPagamento = Data(linha, 296, 301, n);
    return t;
  }
};

std::unique_ptr<TnDestinoRem> CriarSicoobBradesco400() { return std::make_unique<TZuliRemDestSICOOBBradesco400>(); }

namespace {
const RegistroDestino registro{QStringLiteral("TZuliRemDestSICOOBBradesco400"), CriarSicoobBradesco400};
}  // namespace

}  // namespace zuli::cnab400
