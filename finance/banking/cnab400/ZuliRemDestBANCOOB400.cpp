// BANCOOB / SICOOB (756), CNAB 400 (layouts 13 and 30, return 13): the title
// number and its check digit around the hyphen, rates as "00.0000" digits,
// and a return in two variants chosen by its header.
#include "ZuliCnab400.h"

#include <platform/clock.h>
#include <platform/messages.h>
#include <platform/text.h>

using namespace platform;
using namespace zuli::remessa;
using namespace zuli::retorno;

namespace zuli::cnab400 {

namespace {

QString S(const Dataset& ds, const char* c) { return ds[QLatin1String(c)].asString(); }
Decimal Dec(const Dataset& ds, const char* c) {
  const Field& f = ds[QLatin1String(c)];
  return f.isNull() ? Decimal() : f.asDecimal();
}
QString PrimeiroOuZero(const QString& t) { return t.trimmed().isEmpty() ? QStringLiteral("0") : t.trimmed().left(1); }
// A rate as its digits in "00.0000".
QString Taxa(const Decimal& t) { return Digitos(FormatarDecimal(t, QStringLiteral("00.0000"))); }

}  // namespace

class TZuliRemDestBANCOOB400 final : public TZuliRemDestCNAB400 {
 public:
  int PegarCodigoBanco() const override { return 756; }

  void MontarHeader(Escritor& w, const Dataset& ds, const ValoresGravar&, qint64) override {
    const QString cedente = S(ds, "CodigoCedente").trimmed();
    const int traco = cedente.indexOf(u'-');
    Registro r;
    r.Texto(1, 19, QStringLiteral("01REMESSA01COBRANÇA"))
        .Numero(27, 30, S(ds, "NumeroAgencia"))
        .Texto(31, 31, PrimeiroOuZero(S(ds, "DigitoAgencia")))
        .Numero(32, 39, Digitos(traco < 0 ? cedente : cedente.left(traco)))
        .Numero(40, 40, traco < 0 ? QStringLiteral("0") : Digitos(cedente.mid(traco + 1, 1)))
        .TextoLimpo(47, 76, S(ds, "NomeEscrit"))
        .Texto(77, 94, QStringLiteral("756BANCOOBCED"))
        .Data(95, 100, Nutil::Date())
        .Texto(101, 107, QStringLiteral("0000001"));
    w.Escrever(r);
  }

  void MontarDetalhe(Escritor& w, const Dataset& ds, const ValoresGravar& v) override {
    const QString nosso = S(ds, "NossoNumero").trimmed();
    const int traco = nosso.indexOf(u'-');
    const Field& casa = ds[QStringLiteral("NumEnderCliente")];
    const QString endereco = S(ds, "LogradCliente").trimmed() + u' ' + S(ds, "EnderecoCliente").trimmed() + u' ' +
                             (casa.isNull() ? QString() : casa.asString());
    const QString emissao = v._AEmissaoBoleto.trimmed();
    const QString ocorrencia = IdentificacaoOcorrencia.trimmed().left(2);
    Registro r;
    r.Texto(1, 1, QStringLiteral("1"))
        .Texto(2, 3, S(ds, "TipoInscr").trimmed() == QLatin1String("1") ? QStringLiteral("01") : QStringLiteral("02"))
        .Numero(4, 17, Digitos(S(ds, "InscrFederal")))
        .Numero(18, 21, S(ds, "NumeroAgencia"))
        .Texto(22, 22, PrimeiroOuZero(S(ds, "DigitoAgencia")))
        .Numero(23, 30, S(ds, "NumeroConta").left(8))
        .Texto(31, 31, PrimeiroOuZero(S(ds, "DigitoConta")))
        .Numero(32, 37, 0)
        // Without a hyphen the last digit is the check digit, as the remittance source leaves it.
        .Numero(63, 73, traco < 0 ? nosso.chopped(nosso.isEmpty() ? 0 : 1) : nosso.left(traco))
        .Texto(74, 74, traco < 0 ? nosso.right(1) : nosso.mid(traco + 1, 1))
        .Texto(75, 78, QStringLiteral("0100"))
        .Numero(86, 101, 0)
        .Texto(106, 106, emissao == QLatin1String("1") || emissao == QLatin1String("2") ? emissao : QString())
        .Texto(107, 107, QStringLiteral("0"))
        .Texto(108, 108, v._ATipoCobranca.trimmed())
        .Numero(109, 110, ocorrencia.isEmpty() ? QStringLiteral("01") : ocorrencia)
        .Texto(111, 120, S(ds, "NumeroDctoCR"))
        .Data(121, 126, ds[QStringLiteral("DataVctoCR")].asDate())
        .Valor(127, 139, Dec(ds, "ValorCR"))
        .Texto(140, 142, QStringLiteral("756"))
        .Numero(143, 146, S(ds, "NumeroAgencia"))
        .Texto(147, 147, PrimeiroOuZero(S(ds, "DigitoAgencia")))
        .Texto(148, 149, QStringLiteral("01"))
        .Texto(150, 150, QStringLiteral("0"))
        .Data(151, 156, ds[QStringLiteral("DataEmissaoCR")].asDate())
        .Numero(157, 160, 0)
        .Numero(161, 166, v._AJuro.trimmed() == QLatin1String("2") ? Taxa(Dec(ds, "TaxaJuroConta")) : QString())
        .Numero(167, 172, v._AMulta.trimmed() == QLatin1String("2") ? Taxa(Dec(ds, "TaxaMultaConta")) : QString())
        .Texto(173, 173, QStringLiteral("2"))
        .Numero(174, 192, 0)
        .Texto(193, 193, QStringLiteral("9"))
        .Numero(194, 218, 0)
        .Texto(219, 220,
               S(ds, "TipoInscrCli").trimmed() == QLatin1String("1") ? QStringLiteral("01") : QStringLiteral("02"))
        .Numero(221, 234, Digitos(S(ds, "InscrFederalCli")))
        .TextoLimpo(235, 274, S(ds, "RazaoSocialCliente"))
        .TextoLimpo(275, 311, endereco)
        .TextoLimpo(312, 326, S(ds, "BairroEnderCliente"))
        .Texto(327, 334, Vdsfuncoes_u::TirarMascaraCEP(S(ds, "CEPEnderCliente")).leftJustified(8, u'0'))
        .TextoLimpo(335, 349, S(ds, "NomeMunic"))
        .TextoLimpo(350, 351, S(ds, "SiglaEstado"))
        .Numero(392, 393, v._AProtesto.trimmed() == QLatin1String("1") ? v._AProtestoDias.trimmed().toInt() : 0);
    w.Escrever(r);
  }

  int PegarAgenciaRetorno(const QStringList& linhas) override {
    const int de = Alternativa(linhas) ? 21 : 18;
    return static_cast<int>(Numero(linhas.value(1), de, de + 3, 2, QStringLiteral("Agência")));
  }
  qint64 PegarContaRetorno(const QStringList& linhas) override {
    return Alternativa(linhas) ? Numero(linhas.value(1), 25, 33, 2, QStringLiteral("Conta"))
                               : Numero(linhas.value(1), 23, 30, 2, QStringLiteral("Conta"));
  }

  // The header decides how every detail of the file is read.
  Leitura LerArquivo(const QString& caminho, const QString& tipoCobranca) override {
    FAlternativa = Alternativa(LerLinhas(caminho, Tamanho));
    ImportarTarifa = true;  // the bank's fee always comes with the receipt
    return TZuliRemDestCNAB400::LerArquivo(caminho, tipoCobranca);
  }

  TituloRetorno TratarLinhaRetorno(const QString& linha, int n) override {
    TituloRetorno t;
    t.linha = n;
    t.ocorrencia = Campo(linha, 109, 110);
    t.dataPagamento = Data(linha, 111, 116, n);
    t.valorPago = Valor(linha, 254, 266, n, QStringLiteral("Valor Pago"));
    if (FAlternativa) {
      // Only the money paid: what exceeds the title is interest.
      t.nossoNumero = QString::number(Numero(linha, 71, 77, n, QStringLiteral("Nosso Número")));
    } else {
      t.nossoNumero = QString::number(Numero(linha, 63, 73, n, QStringLiteral("Nosso Número")));
      t.tarifa = Valor(linha, 182, 188, n, QStringLiteral("Tarifa"));
      t.multa = Valor(linha, 189, 201, n, QStringLiteral("Outros Acréscimos"));
      t.desconto = Valor(linha, 241, 253, n, QStringLiteral("Desconto"));
      t.juros = Valor(linha, 267, 279, n, QStringLiteral("Juros"));
    }
    // Write-offs and instructions ("09", "10") and lines without money settle nothing.
    if (t.ocorrencia == QLatin1String("09") || t.ocorrencia == QLatin1String("10")) {
      t.liquidacao = false;
      t.motivo = Vdconsts::text("ZuliSRetornoOcorrencia", t.ocorrencia);
    } else if (t.valorPago.isZero()) {
      t.liquidacao = false;
      t.motivo = Vdconsts::text("ZuliSCnab400SemValor");
    }
    return t;
  }

 private:
  static bool Alternativa(const QStringList& linhas) {
    return Campo(linhas.value(0), 32, 38) == QLatin1String("0000000");
  }

  bool FAlternativa = false;
};

std::unique_ptr<TnDestinoRem> CriarBancoob400() { return std::make_unique<TZuliRemDestBANCOOB400>(); }

namespace {
const RegistroDestino registro{QStringLiteral("TZuliRemDestBANCOOB400"), CriarBancoob400};
}  // namespace

}  // namespace zuli::cnab400
