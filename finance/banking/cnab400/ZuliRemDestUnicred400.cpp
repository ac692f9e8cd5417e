// Unicred (091 and 136), CNAB 400, in two variants over one set of records:
// through Bradesco's format (layout 16, files of bank 091) and Unicred's own
// (layout 32, return 41, files of bank 136), which adds the fine, the interest
// and the occurrence to the detail and settles only liquidations ("06").
#include "ZuliCnab400.h"

#include <platform/clock.h>
#include <platform/error.h>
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
QString DigitoOuZero(const QString& d) { return d.trimmed().isEmpty() ? QStringLiteral("0") : d.trimmed().left(1); }

}  // namespace

class TZuliRemDestUnicredBra400 : public TZuliRemDestCNAB400 {
 public:
  int PegarCodigoBanco() const override { return 91; }

  void MontarHeader(Escritor& w, const Dataset& ds, const ValoresGravar&, qint64 numeroArquivo) override {
    Registro r;
    r.Texto(1, 11, QStringLiteral("01REMESSA01"))
        .Texto(12, 26, QStringLiteral("COBRANCA"))
        .Numero(27, 46, S(ds, "CodigoCedente"))
        .TextoLimpo(47, 76, S(ds, "NomeEscrit"))
        .Numero(77, 79, PegarCodigoBanco())
        .Texto(80, 94, QStringLiteral("UNICRED"))
        .Data(95, 100, Nutil::Date())
        .Texto(108, 110, PegarComplementoHeader())
        // The number this file takes: the counter moves once, after the file is whole.
        .Numero(111, 117, numeroArquivo + 1);
    w.Escrever(r);
  }

  void MontarDetalhe(Escritor& w, const Dataset& ds, const ValoresGravar& v) override {
    const QString bairro = S(ds, "BairroEnderCliente").trimmed().left(12);
    Registro r;
    r.Texto(1, 1, QStringLiteral("1"))
        .Numero(2, 6, S(ds, "NumeroAgencia"))
        .Texto(7, 7, DigitoOuZero(S(ds, "DigitoAgencia")))
        .Numero(8, 19, S(ds, "NumeroConta"))
        .Texto(20, 20, DigitoOuZero(S(ds, "DigitoConta")))
        .Texto(21, 21, QStringLiteral("0"))
        .Numero(22, 24, v._ACarteira.trimmed())
        .Numero(25, 37, 0)
        .Texto(38, 62, PegarControleParticipante(ds))
        .Numero(63, 65, PegarCodigoBanco())
        .Texto(66, 67, QStringLiteral("00"))
        .Texto(68, 120, MontarDadosOcorrencia(ds, v))
        .Data(121, 126, ds[QStringLiteral("DataVctoCR")].asDate())
        .Valor(127, 139, Dec(ds, "ValorCR"))
        .Texto(140, 142, QString(3, PegarCaractereBancoCobranca()))
        .Numero(143, 147, 0)
        .Texto(148, 173, MontarDadosEmissaoJuro(ds, v))
        .Numero(174, 192, 0)
        .Numero(193, 203, S(ds, "NossoNumero"))
        .Numero(204, 218, 0)
        .Numero(219, 220, ds[QStringLiteral("TipoInscrCli")].asInteger())
        .Numero(221, 234, Digitos(S(ds, "InscrFederalCli")))
        .TextoLimpo(235, 274, S(ds, "RazaoSocialCliente"))
        .Texto(275, 314, MontarEnderecoCliente(ds))
        .Texto(315, 326, BairroADireita() ? bairro.rightJustified(12, u' ') : bairro)
        .Numero(327, 334, Vdsfuncoes_u::TirarMascaraCEP(S(ds, "CEPEnderCliente")))
        .Texto(335, 354, S(ds, "NomeMunic"))
        .Texto(355, 356, S(ds, "SiglaEstado"))
        .Texto(357, 394, PegarSacadorAvalista(ds));
    w.Escrever(r);
  }

  int PegarAgenciaRetorno(const QStringList& linhas) override {
    return static_cast<int>(Numero(linhas.value(1), 25, 29, 2, QStringLiteral("Agência")));
  }
  qint64 PegarContaRetorno(const QStringList& linhas) override {
    return Numero(linhas.value(1), 30, 42, 2, QStringLiteral("Conta"));
  }

  // Unicred's accounts stand under either of its codes.
  QList<int> PegarCaixasConta(const QStringList& linhas) override {
    const int agencia = PegarAgenciaRetorno(linhas);
    const qint64 conta = PegarContaRetorno(linhas);
    for (int banco : {91, 136}) {
      QVariant caixa;
      if (VerificarCfgBancaria(caixa, banco, agencia, static_cast<double>(conta), QString())) return {caixa.toInt()};
    }
    throw Error(Vdconsts::text("ZuliSRetornoContaNaoLocalizada", QString::number(PegarCodigoBanco()),
                               QString::number(agencia), QString::number(conta)));
  }

  TituloRetorno TratarLinhaRetorno(const QString& linha, int n) override {
    TituloRetorno t;
    t.linha = n;
    t.nossoNumero = QString::number(Numero(linha, 127, 146, n, QStringLiteral("Nosso Número")));
    t.ocorrencia = Campo(linha, 109, 110);
    t.dataPagamento = Data(linha, 147, 152, n);
    t.desconto = Valor(linha, 241, 253, n, QStringLiteral("Desconto"));
    t.valorPago = Valor(linha, 254, 266, n, QStringLiteral("Valor Pago"));
    t.juros = Valor(linha, 267, 279, n, QStringLiteral("Juros"));
    Valor(linha, 153, 165, n, QStringLiteral("Valor do Título"));
    SoLiquidacao(t);
    return t;
  }

 protected:
  virtual QString PegarControleParticipante(const Dataset&) const { return {}; }
  virtual QChar PegarCaractereBancoCobranca() const { return u' '; }
  virtual QString PegarSacadorAvalista(const Dataset& ds) const {
    return Nutil::LimparAcentuacao(S(ds, "RazaoSocialCliente")).toUpper();
  }
  virtual QString PegarComplementoHeader() const { return QStringLiteral("001"); }
  // Positions 68-120.
  virtual QString MontarDadosOcorrencia(const Dataset& ds, const ValoresGravar&) const {
    return QString(25, u'0') + QString(13, u' ') + QStringLiteral("0  001") +
           S(ds, "NumeroDctoCR").left(9).rightJustified(9, u' ');
  }
  // Positions 148-173.
  virtual QString MontarDadosEmissaoJuro(const Dataset& ds, const ValoresGravar&) const {
    return QStringLiteral("   ") + Data6(ds) + QStringLiteral("0000") + QString(13, u'0');
  }
  // The address keeps its accents and case.
  QString MontarEnderecoCliente(const Dataset& ds) const {
    const QString sep = PegarSeparadorEndereco();
    const Field& casa = ds[QStringLiteral("NumEnderCliente")];
    return (S(ds, "LogradCliente") + u' ' + S(ds, "EnderecoCliente").trimmed() + sep +
            (casa.isNull() || casa.asInteger() == 0 ? QStringLiteral("SN") : casa.asString()) + sep +
            S(ds, "ComplEnderCliente"))
        .left(40);
  }
  virtual QString PegarSeparadorEndereco() const { return QStringLiteral(" "); }
  virtual bool BairroADireita() const { return true; }

  static QString Data6(const Dataset& ds) {
    const QDate d = ds[QStringLiteral("DataEmissaoCR")].asDate();
    return d.isValid() ? d.toString(QStringLiteral("ddMMyy")) : QStringLiteral("000000");
  }
};

class TZuliRemDestUnicred400 final : public TZuliRemDestUnicredBra400 {
 public:
  int PegarCodigoBanco() const override { return 136; }

  int PegarAgenciaRetorno(const QStringList& linhas) override {
    return static_cast<int>(Numero(linhas.value(1), 18, 21, 2, QStringLiteral("Agência")));
  }
  qint64 PegarContaRetorno(const QStringList& linhas) override {
    return Numero(linhas.value(1), 23, 30, 2, QStringLiteral("Conta"));
  }

  TituloRetorno TratarLinhaRetorno(const QString& linha, int n) override {
    TituloRetorno t;
    t.linha = n;
    t.nossoNumero = QString::number(Numero(linha, 46, 61, n, QStringLiteral("Nosso Número")));
    t.ocorrencia = Campo(linha, 109, 110);
    t.dataPagamento = Data(linha, 111, 116, n);
    t.tarifa = Valor(linha, 182, 188, n, QStringLiteral("Tarifa"));
    t.desconto =
        Valor(linha, 228, 240, n, QStringLiteral("Abatimento")) + Valor(linha, 241, 253, n, QStringLiteral("Desconto"));
    t.valorPago = Valor(linha, 254, 266, n, QStringLiteral("Valor Pago"));
    t.juros = Valor(linha, 267, 279, n, QStringLiteral("Juros"));
    Valor(linha, 153, 165, n, QStringLiteral("Valor do Título"));
    // Only a liquidation settles; any other line is listed.
    if (t.ocorrencia != QLatin1String("06")) {
      t.liquidacao = false;
      t.motivo = Vdconsts::text("ZuliSRetornoOcorrencia", t.ocorrencia);
    }
    return t;
  }

 protected:
  // The document number, returned by the bank with the title.
  QString PegarControleParticipante(const Dataset& ds) const override { return S(ds, "NumeroDctoCR").trimmed(); }
  QChar PegarCaractereBancoCobranca() const override { return u'0'; }
  QString PegarSacadorAvalista(const Dataset&) const override { return QStringLiteral(" "); }
  QString PegarComplementoHeader() const override { return QStringLiteral("000"); }
  static QString CodigoMulta(const ValoresGravar& v) {
    const QString m = v._AMulta.trimmed();
    return m == QLatin1String("1") || m == QLatin1String("2") ? m : QStringLiteral("3");
  }
  static QString CodigoJuro(const ValoresGravar& v) {
    const QString j = v._AJuro.trimmed();
    return j == QLatin1String("1") || j == QLatin1String("2") ? j : QStringLiteral("5");
  }
  QString MontarDadosOcorrencia(const Dataset& ds, const ValoresGravar& v) const override {
    const QString multa = CodigoMulta(v);
    Registro r;  // a scratch record: its positions are the detail's
    r.Texto(93, 93, QStringLiteral("0"))
        .Texto(94, 94, multa)
        .Valor(95, 104, multa == QLatin1String("3") ? Decimal() : Dec(ds, "TaxaMultaConta"))
        .Texto(105, 105, CodigoJuro(v))
        .Texto(106, 106, QStringLiteral("0"))
        .Texto(109, 110, IdentificacaoOcorrencia.isEmpty() ? QStringLiteral("01") : IdentificacaoOcorrencia)
        .Texto(111, 120, S(ds, "NumeroDctoCR").left(10));
    return r.Conteudo().mid(67, 53);
  }
  // "1" the amount per day of the monthly rate, "2" the rate; exempt ("5") none.
  QString MontarDadosEmissaoJuro(const Dataset& ds, const ValoresGravar& v) const override {
    Registro r;
    r.Numero(148, 150, 0)
        .Texto(151, 156, Data6(ds))
        .Numero(157, 160, 0)
        .Valor(161, 173, PegarValorJuroDia(CodigoJuro(v), Dec(ds, "ValorCR"), Dec(ds, "TaxaJuroConta")));
    return r.Conteudo().mid(147, 26);
  }
  QString PegarSeparadorEndereco() const override { return QStringLiteral(", "); }
  bool BairroADireita() const override { return false; }
};

std::unique_ptr<TnDestinoRem> CriarUnicredBra400() { return std::make_unique<TZuliRemDestUnicredBra400>(); }
std::unique_ptr<TnDestinoRem> CriarUnicred400() { return std::make_unique<TZuliRemDestUnicred400>(); }

namespace {
const RegistroDestino registroBra{QStringLiteral("TZuliRemDestUnicredBra400"), CriarUnicredBra400};
const RegistroDestino registro{QStringLiteral("TZuliRemDestUnicred400"), CriarUnicred400};
}  // namespace

}  // namespace zuli::cnab400
