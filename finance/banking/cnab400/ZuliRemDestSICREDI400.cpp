// Sicredi (748), CNAB 400: registered and unregistered collection with the
// negativação instruction, and the return found by the beneficiary code.
#include "ZuliCnab400.h"

#include <platform/clock.h>
#include <platform/db.h>
#include <platform/messages.h>
#include <platform/text.h>

using namespace platform;
using namespace zuli::remessa;
using namespace zuli::retorno;

namespace zuli::cnab400 {

class TZuliRemDestSICREDI400 final : public TZuliRemDestCNAB400 {
 public:
  int PegarCodigoBanco() const override { return 748; }

  void MontarHeader(Escritor& w, const Dataset& ds, const ValoresGravar&, qint64 numeroArquivo) override {
    Registro r;
    r.Texto(1, 11, QStringLiteral("01REMESSA01"))
        .Texto(12, 26, QStringLiteral("COBRANCA"))
        .Numero(27, 31, Digitos(ds[QStringLiteral("CodigoCedente")].asString()))
        .Numero(32, 45, Digitos(ds[QStringLiteral("InscrFederal")].asString()))
        .Texto(77, 79, QStringLiteral("748"))
        .Texto(80, 94, QStringLiteral("SICREDI"))
        .Numero(95, 102, Nutil::Date().toString(QStringLiteral("yyyyMMdd")))
        .Numero(111, 117, numeroArquivo)
        .Texto(391, 394, QStringLiteral("2.00"));
    w.Escrever(r);
  }

  void MontarDetalhe(Escritor& w, const Dataset& ds, const ValoresGravar& v) override {
    const auto s = [&ds](const char* c) { return ds[QLatin1String(c)].asString(); };
    const auto d = [&ds](const char* c) { return ds[QLatin1String(c)].asDate(); };
    const auto dec = [&ds](const char* c) {
      const Field& f = ds[QLatin1String(c)];
      return f.isNull() ? Decimal() : f.asDecimal();
    };
    const bool registrada = v._ATipoCobranca.trimmed().toInt() == 1;
    bool ok = false;
    int protesto = v._AProtesto.trimmed().toInt(&ok);
    if (!ok) protesto = 3;
    if (FormaNegativacao != 0) protesto = 3;
    const QString dias = protesto == 1 || protesto == 2 ? v._AProtestoDias.trimmed() : QStringLiteral("0");
    const Decimal juro = v._AJuro == QLatin1String("1")
                             ? PegarValorJuroDia(v._AJuro, dec("ValorCR"), dec("TaxaJuroConta"))
                             : dec("TaxaJuroConta");
    const QString endereco = s("LogradCliente").trimmed() + QLatin1Char(' ') + s("EnderecoCliente").trimmed() +
                             QLatin1Char(' ') + s("NumEnderCliente") + QLatin1Char(' ') +
                             s("ComplEnderCliente").trimmed();
    Registro r;
    r.Texto(1, 4, QStringLiteral("1") + (registrada ? QStringLiteral("AAA") : QStringLiteral("C A")))
        .Texto(17, 19,
               QStringLiteral("AA") + (v._AJuro == QLatin1String("2") ? QStringLiteral("B") : QStringLiteral("A")))
        .Numero(48, 56, s("NossoNumero").trimmed());
    if (registrada)
      r.Numero(63, 70, Nutil::Date().toString(QStringLiteral("yyyyMMdd")))
          .Texto(72, 72, v._APostagemTitulo)
          .Texto(74, 74, v._AEmissaoBoleto == QLatin1String("1") ? QStringLiteral("A") : QStringLiteral("B"));
    else
      r.Texto(57, 58, QStringLiteral(" B")).Texto(72, 72, v._APostagemTitulo);
    r.Numero(75, 78, 0)
        .Numero(83, 92, 0)
        .Valor(93, 96, dec("TaxaMultaConta"))
        .Texto(109, 110, FormaNegativacao == 0 ? QStringLiteral("01") : QStringLiteral("45"))
        .Texto(111, 120, s("NumeroDctoCR"))
        .Data(121, 126, d("DataVctoCR"))
        .Valor(127, 139, dec("ValorCR"))
        .Texto(149, 149, v._AEspecieTitulo.trimmed().left(1))
        .Texto(150, 150, registrada ? QStringLiteral("N") : QStringLiteral(" "))
        .Data(151, 156, d("DataEmissaoCR"));
    if (registrada)
      r.Texto(157, 158, protesto == 3 ? QStringLiteral("00") : QStringLiteral("06")).Numero(159, 160, dias);
    r.Valor(161, 173, juro)
        .Data(174, 179, d("DataVctoCR").addDays(-1))
        .Numero(180, 192, 0)
        .Texto(193, 194, FormaNegativacao == 2 ? QStringLiteral("06") : QStringLiteral("00"))
        .Numero(195, 196, FormaNegativacao == 2 ? NumeroDiasNegativacaoAutomatica : 0)
        .Numero(197, 218, 0)
        .Texto(219, 219,
               ds[QStringLiteral("TipoInscrCli")].asInteger() == 1 ? QStringLiteral("1") : QStringLiteral("2"))
        .Texto(220, 220, registrada ? QStringLiteral("0") : QStringLiteral(" "))
        .Numero(221, 234, Digitos(s("InscrFederalCli")))
        .TextoLimpo(235, 274, s("RazaoSocialCliente"))
        .TextoLimpo(275, 314, endereco)
        .Numero(315, 325, 0)
        .Numero(327, 334, Vdsfuncoes_u::TirarMascaraCEP(s("CEPEnderCliente")));
    if (registrada)
      r.Numero(335, 339, 0);
    else
      r.TextoLimpo(335, 359, s("NomeMunic")).TextoLimpo(360, 361, s("SiglaEstado")).Numero(362, 366, 0);
    w.Escrever(r);
  }

  void MontarTrailer(Escritor& w, const Dataset& ds, const ValoresGravar&) override {
    Dataset& todos = const_cast<Dataset&>(ds);
    todos.last();
    Registro r;
    r.Texto(1, 5, QStringLiteral("91748")).Numero(6, 10, Digitos(todos[QStringLiteral("CodigoCedente")].asString()));
    todos.first();
    w.Escrever(r);
  }

  // The account is the one with the header's beneficiary code.
  QList<int> PegarCaixasConta(const QStringList& linhas) override {
    const QString texto = Campo(linhas.first(), 27, 31);
    const qint64 codigo = Numero(linhas.first(), 27, 31, 1, QStringLiteral("Código Cedente"));
    auto ds = nDMConexao().ExecuteQueryView(
        QStringLiteral("select CODIGOCAIXACONTA, CODIGOCEDENTE from CAIXACONTA where CODIGOBANCO = 748 "
                       "order by CODIGOCAIXACONTA"));
    for (ds->first(); codigo != 0 && !ds->eof(); ds->next())
      if (Nutil::LimparStrToInteger(ds->field(1).asString(), -1) == codigo)
        return {static_cast<int>(ds->field(0).asInteger())};
    throw Error(Vdconsts::text("ZuliSRetornoCedenteNaoLocalizado", texto));
  }
  int PegarAgenciaRetorno(const QStringList&) override { return 0; }
  qint64 PegarContaRetorno(const QStringList&) override { return 0; }

  TituloRetorno TratarLinhaRetorno(const QString& linha, int n) override {
    TituloRetorno t;
    t.linha = n;
    t.nossoNumero = QString::number(Numero(linha, 51, 55, n, QStringLiteral("Nosso Número")));
    t.ocorrencia = Campo(linha, 109, 110);
    t.pagador = Campo(linha, 235, 274).trimmed();
    const QString tipo = Campo(linha, 14, 14);
    const Decimal pago = Valor(linha, 254, 266, n, QStringLiteral("Valor Pago"));
    if (tipo == QLatin1String("A") && t.ocorrencia == QLatin1String("02")) {
      t.liquidacao = false;
      t.motivo = Vdconsts::text("ZuliSRetornoOcorrencia", t.ocorrencia);
      return t;
    }
    static const QStringList motivosTarifa{"03", "04", "08", "A9", "B1", "B2", "E1", "F5"};
    const bool tarifaNoValor = tipo == QLatin1String("C") && motivosTarifa.contains(Campo(linha, 319, 320).trimmed());
    t.desconto = Valor(linha, 241, 253, n, QStringLiteral("Desconto"));
    t.juros = Valor(linha, 267, 279, n, QStringLiteral("Juros"));
    t.multa = Valor(linha, 280, 292, n, QStringLiteral("Multa"));
    t.dataPagamento = Data(linha, 111, 116, n);
    if (tarifaNoValor) {
      // A fee line: what it shows as paid is the fee itself.
      t.tarifa = Valor(linha, 153, 165, n, QStringLiteral("Tarifa"));
      t.valorPago = pago == t.tarifa ? Decimal() : pago;
    } else {
      t.tarifa = Valor(linha, 176, 188, n, QStringLiteral("Tarifa"));
      t.valorPago = pago;
    }
    return t;
  }
};

std::unique_ptr<TnDestinoRem> CriarSicredi400() { return std::make_unique<TZuliRemDestSICREDI400>(); }

namespace {
const RegistroDestino registro{QStringLiteral("TZuliRemDestSICREDI400"), CriarSicredi400};
}  // namespace

}  // namespace zuli::cnab400
