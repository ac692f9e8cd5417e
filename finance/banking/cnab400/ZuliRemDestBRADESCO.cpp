// Bradesco (237), CNAB 400: remittance in three variants by the layout number
// (15, 16 and 35), and the return.
#include "ZuliCnab400.h"

#include <platform/finance/nosso_numero.h>

#include <platform/clock.h>
#include <platform/db.h>
#include <platform/messages.h>
#include <platform/text.h>

#include <QSet>

using namespace platform;
using namespace zuli::remessa;
using namespace zuli::retorno;

namespace zuli::cnab400 {

class TZuliRemDestBRADESCO final : public TZuliRemDestCNAB400 {
 public:
  int PegarCodigoBanco() const override { return 237; }

  void MontarHeader(Escritor& w, const Dataset& ds, const ValoresGravar&, qint64 numeroArquivo) override {
    QString nome = ds[QStringLiteral("NomeEscrit")].asString();
    if (Layout == 35)
      nome =
          nDMSQLDataSet()
              .PegarValorCampo(QStringLiteral("CAIXACONTA"), QStringLiteral("DESCRCAIXACONTA"),
                               QStringLiteral("CODIGOCAIXACONTA = ?"), {ds[QStringLiteral("CodigoCaixaConta")].value()})
              .toString();
    Registro r;
    r.Texto(1, 11, QStringLiteral("01REMESSA01"))
        .Texto(12, 26, QStringLiteral("COBRANCA"))
        .Numero(27, 46, Digitos(ds[QStringLiteral("NumeroConvenio")].asString()))
        .TextoLimpo(47, 76, nome)
        .Texto(77, 79, QStringLiteral("237"))
        .Texto(80, 94, QStringLiteral("BRADESCO"))
        .Data(95, 100, Nutil::Date())
        .Texto(109, 110, QStringLiteral("MX"))
        .Numero(111, 117, numeroArquivo);
    w.Escrever(r);
  }

  void MontarDetalhe(Escritor& w, const Dataset& ds, const ValoresGravar& v) override {
    const auto s = [&ds](const char* c) { return ds[QLatin1String(c)].asString(); };
    const auto d = [&ds](const char* c) { return ds[QLatin1String(c)].asDate(); };
    const auto dec = [&ds](const char* c) {
      const Field& f = ds[QLatin1String(c)];
      return f.isNull() ? Decimal() : f.asDecimal();
    };
    const QString n11 = s("NossoNumero").trimmed().left(11).rightJustified(11, u'0');
    const QString dv =
        zuli::banco::GerarNossoNumero(QStringLiteral("237"), v._ACarteira.trimmed(), n11, false, 0, QDate(), 0)
            .right(1);
    bool ok = false;
    const int protesto = v._AProtesto.trimmed().toInt(&ok);
    const bool protestar = ok && (protesto == 1 || protesto == 2);
    // "3" is exempt: no interest, whatever the account's rate.
    const Decimal juro = v._AJuro == QLatin1String("3") ? Decimal()
                         : v._AJuro == QLatin1String("1")
                             ? PegarValorJuroDia(v._AJuro, dec("ValorCR"), dec("TaxaJuroConta"))
                             : dec("TaxaJuroConta");
    const QString complemento = s("ComplEnderCliente").trimmed();
    const QString base =
        s("LogradCliente").trimmed() + QLatin1Char(' ') + s("EnderecoCliente").trimmed() + QLatin1Char(' ');
    const Field& numero = ds[QStringLiteral("NumEnderCliente")];
    const QString endereco =
        numero.isNull() || numero.asInteger() == 0
            ? base + QStringLiteral("SN ") + complemento
            : base + numero.asString() + QLatin1Char(' ') + complemento +
                  (complemento.isEmpty() ? QLatin1Char(' ') + s("BairroEnderCliente").trimmed() : QString());
    Registro r;
    r.Texto(1, 1, QStringLiteral("1"))
        .Texto(21, 21, QStringLiteral("0"))
        .Numero(22, 24, v._ACarteira.trimmed())
        .Numero(25, 29, s("NumeroAgencia"))
        .Numero(30, 36, s("NumeroConta"))
        .Numero(37, 37, s("DigitoConta").trimmed().left(1));
    if (Layout == 35)
      r.Numero(52, 62, n11);
    else
      r.Numero(38, 62, 0);
    r.Numero(63, 65, 0)
        .Texto(66, 66, v._AMulta)
        .Valor(67, 70, v._AMulta == QLatin1String("2") ? dec("TaxaMultaConta") : Decimal())
        .Numero(71, 81, n11)
        .Texto(82, 82, dv)
        .Numero(83, 92, 0)
        .Texto(93, 93, v._AEmissaoBoleto == QLatin1String("1") ? QStringLiteral("1") : QStringLiteral("2"))
        .Texto(109, 110, IdentificacaoOcorrencia.isEmpty() ? QStringLiteral("01") : IdentificacaoOcorrencia)
        .Texto(111, 120, s("NumeroDctoCR").left(10).rightJustified(10, u' '))
        .Data(121, 126, d("DataVctoCR"))
        .Valor(127, 139, dec("ValorCR"))
        .Numero(140, 147, 0)
        .Numero(148, 149, v._AEspecieTitulo.trimmed())
        .Texto(150, 150, QStringLiteral("N"))
        .Data(151, 156, d("DataEmissaoCR"))
        .Texto(157, 158, protestar ? QStringLiteral("06") : QStringLiteral("00"))
        .Numero(159, 160, protestar ? v._AProtestoDias.trimmed() : QStringLiteral("00"))
        .Valor(161, 173, juro)
        .Numero(174, 218, 0)
        .Numero(219, 220, ds[QStringLiteral("TipoInscrCli")].asInteger())
        .Numero(221, 234, Digitos(s("InscrFederalCli")))
        .TextoLimpo(235, 274, s("RazaoSocialCliente"))
        .TextoLimpo(275, 314, endereco.left(40))
        .TextoLimpo(315, 326, v._AMensagem.left(12))
        .Texto(327, 334, Vdsfuncoes_u::TirarMascaraCEP(s("CEPEnderCliente")).leftJustified(8, u'0').left(8));
    if (Layout == 16) {
      r.Numero(335, 349, Digitos(s("InscrFederalCli"))).TextoLimpo(352, 394, s("RazaoSocialCliente"));
    } else if (Layout == 35) {
      const QString inscr = nDMSQLDataSet()
                                .PegarValorCampo(QStringLiteral("PESSOAFINANCEIRO"), QStringLiteral("INSCFEDERAL"),
                                                 QStringLiteral("CODIGOPESSOAFIN = ?"), {v._ACodigoEscrit.toInt()})
                                .toString();
      r.Numero(335, 349, Digitos(inscr)).TextoLimpo(352, 394, s("NomeEscrit"));
    }
    w.Escrever(r);
  }

  // Each detail names its agency and account: every one must be a cash account.
  QList<int> PegarCaixasConta(const QStringList& linhas) override {
    QList<int> contas;
    QSet<QString> vistos;
    for (int i = 1; i < linhas.size(); ++i) {
      const QString& l = linhas.at(i);
      if (!EhLinhaDetalhe(l)) continue;
      const int agencia = static_cast<int>(Numero(l, 26, 29, i + 1, QStringLiteral("Agência")));
      const qint64 conta = Numero(l, 30, 36, i + 1, QStringLiteral("Conta"));
      const QString chave = QStringLiteral("%1/%2").arg(agencia).arg(conta);
      if (vistos.contains(chave)) continue;
      vistos.insert(chave);
      QVariant caixa;
      if (!VerificarCfgBancaria(caixa, 237, agencia, static_cast<double>(conta), QString()))
        throw Error(Vdconsts::text("ZuliSRetornoContaNaoLocalizada", QStringLiteral("237"), QString::number(agencia),
                                   QString::number(conta)));
      contas << caixa.toInt();
    }
    return contas;
  }
  int PegarAgenciaRetorno(const QStringList&) override { return 0; }
  qint64 PegarContaRetorno(const QStringList&) override { return 0; }

  TituloRetorno TratarLinhaRetorno(const QString& linha, int n) override {
    TituloRetorno t;
    t.linha = n;
    t.nossoNumero = QString::number(Numero(linha, 71, 81, n, QStringLiteral("Nosso Número")));
    t.ocorrencia = Campo(linha, 109, 110);
    t.pagador = Campo(linha, 235, 274).trimmed();
    t.desconto = Valor(linha, 241, 253, n, QStringLiteral("Desconto"));
    t.valorPago = Valor(linha, 254, 266, n, QStringLiteral("Valor Pago"));
    t.juros = Valor(linha, 267, 279, n, QStringLiteral("Juros"));
    t.dataPagamento = Data(linha, 296, 301, n);
    // An entry confirmed or an instruction answered is listed, not settled.
    SoLiquidacao(t);
    return t;
  }
};

std::unique_ptr<TnDestinoRem> CriarBradesco400() { return std::make_unique<TZuliRemDestBRADESCO>(); }

namespace {
const RegistroDestino registro{QStringLiteral("TZuliRemDestBRADESCO"), CriarBradesco400};
}  // namespace

}  // namespace zuli::cnab400
