// Caixa (104), CNAB 400: remittance layout 4 and the returns 25 (CEF) and 24
// (SIGCB), which differ only in the width of the title number they read. The
// remittance sends the number the remittance source gave the title and stored
// with it, so that the return finds it.
#include "ZuliCnab400.h"
#include <platform/finance/nosso_numero.h>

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

}  // namespace

class TZuliRemDestCEF400 : public TZuliRemDestCNAB400 {
 public:
  int PegarCodigoBanco() const override { return 104; }

  void MontarHeader(Escritor& w, const Dataset& ds, const ValoresGravar& v, qint64 numeroArquivo) override {
    FData = QDate::fromString(v._AData.trimmed(), QStringLiteral("dd/MM/yyyy"));
    if (!FData.isValid()) FData = QDate::fromString(v._AData.trimmed(), Qt::ISODate);
    if (!FData.isValid()) throw Error(Vdconsts::text("ZuliSCnab400Data", v._AData));
    if (S(ds, "NumeroConvenioRem").trimmed().isEmpty()) throw Error(Vdconsts::text("ZuliSRemessaConvenioRemessa"));
    // A longer wallet would be cut to another one.
    if (Digitos(v._ACarteira).size() > 2 || v._ACarteira.trimmed() != Digitos(v._ACarteira))
      throw Error(Vdconsts::text("ZuliSCnab400Carteira", v._ACarteira.trimmed(), QStringLiteral("2")));
    Registro r;
    r.Texto(1, 11, QStringLiteral("01REMESSA01"))
        .Texto(12, 26, QStringLiteral("COBRANCA"))
        .Texto(27, 42, S(ds, "NumeroConvenioRem").trimmed())
        .TextoLimpo(47, 76, S(ds, "NomeEscrit"))
        .Texto(77, 79, QStringLiteral("104"))
        .Texto(80, 94, QStringLiteral("C ECON FEDERAL"))
        .Data(95, 100, FData)
        .Numero(390, 394, numeroArquivo);
    w.Escrever(r);
  }

  // "9", the nine digits of the number the source stored and Caixa's check digit.
  static QString NumeroCaixa(const Dataset& ds) {
    QString d = Digitos(S(ds, "NossoNumero"));
    // The source's SIGCB form: portfolio, issuer, fifteen digits and the check digit.
    if (d.size() == 18) d = d.mid(2, 15);
    d = QString::number(d.toLongLong());
    if (d.size() > 9)
      throw Error(
          Vdconsts::text("ZuliSCnab400NossoNumeroLongo", S(ds, "NumeroDctoCR").trimmed(), d, QStringLiteral("9")));
    const QString corpo = QLatin1Char('9') + d.rightJustified(9, u'0');
    return corpo + zuli::banco::M11NossoNumeroCEF(corpo);
  }

  void MontarDetalhe(Escritor& w, const Dataset& ds, const ValoresGravar& v) override {
    const Field& casa = ds[QStringLiteral("NumEnderCliente")];
    const QString endereco = S(ds, "LogradCliente") + u' ' + S(ds, "EnderecoCliente").trimmed() + u' ' +
                             (casa.isNull() || casa.asInteger() == 0 ? QStringLiteral("SN ") : casa.asString() + u' ') +
                             S(ds, "ComplEnderCliente");
    const bool protesto = v._AProtesto.trimmed() != QLatin1String("3");
    const QString dias = protesto                                           ? v._AProtestoDias.trimmed()
                         : v._ABxaDevolucao.trimmed() == QLatin1String("1") ? v._ABxaDevolucaoDias.trimmed()
                                                                            : QStringLiteral("0");
    const bool multa = !v._AMulta.trimmed().isEmpty() && v._AMulta.trimmed() != QLatin1String("0");
    Registro r;
    r.Texto(1, 1, QStringLiteral("1"))
        .Numero(2, 3, S(ds, "TipoInscr"))
        .Numero(4, 17, Digitos(S(ds, "InscrFederal")))
        .Texto(18, 33, S(ds, "NumeroConvenioRem").trimmed())
        .Texto(36, 37, QStringLiteral("00"))
        .Texto(38, 62, S(ds, "NumeroDctoCR"))
        .Texto(63, 73, NumeroCaixa(ds))
        .Texto(77, 106, v._AMensagem)
        .Numero(107, 108, v._ACarteira.trimmed())
        .Texto(109, 110, QStringLiteral("01"))
        .Texto(111, 120, S(ds, "NumeroDctoCR"))
        .Data(121, 126, ds[QStringLiteral("DataVctoCR")].asDate())
        .Valor(127, 139, Dec(ds, "ValorCR"))
        .Texto(140, 142, QStringLiteral("104"))
        .Numero(143, 147, 0)
        .Numero(148, 149, v._AEspecieTitulo.trimmed())
        .Texto(150, 150, QStringLiteral("N"))
        .Data(151, 156, ds[QStringLiteral("DataEmissaoCR")].asDate())
        .Texto(157, 160, QStringLiteral("0100"))
        .Valor(161, 173, PegarValorJuroDia(v._AJuro.trimmed(), Dec(ds, "ValorCR"), Dec(ds, "TaxaJuroConta")))
        .Numero(174, 218, 0)
        .Numero(219, 220, S(ds, "TipoInscrCli"))
        .Numero(221, 234, Digitos(S(ds, "InscrFederalCli")))
        .TextoLimpo(235, 274, S(ds, "RazaoSocialCliente"))
        .TextoLimpo(275, 314, endereco.left(40))
        .TextoLimpo(315, 326, S(ds, "BairroEnderCliente"))
        .Numero(327, 334, Vdsfuncoes_u::TirarMascaraCEP(S(ds, "CEPEnderCliente")))
        .TextoLimpo(335, 349, S(ds, "NomeMunic"))
        .Texto(350, 351, S(ds, "SiglaEstado"))
        .Numero(352, 357, 0)
        .Valor(358, 367, multa ? Dec(ds, "TaxaMultaConta") : Decimal())
        .Texto(390, 390, QStringLiteral("0"))
        .Numero(391, 392, Digitos(dias))
        .Texto(393, 394, QStringLiteral("09"));
    w.Escrever(r);
  }

  // Caixa's file ends right after its trailer.
  void MontarTrailer(Escritor& w, const Dataset&, const ValoresGravar&) override {
    Registro r;
    r.Texto(1, 1, QStringLiteral("9"));
    w.Escrever(r, false);
  }

  // The header names the agency and the account.
  int PegarAgenciaRetorno(const QStringList& linhas) override {
    return static_cast<int>(Numero(linhas.value(0), 27, 30, 1, QStringLiteral("Agência")));
  }
  qint64 PegarContaRetorno(const QStringList& linhas) override {
    return Numero(linhas.value(0), 31, 35, 1, QStringLiteral("Conta"));
  }

  virtual qint64 PegarNossoNumeroRetorno(const QString& linha, int n) {
    return Numero(linha, 65, 72, n, QStringLiteral("Nosso Número"));
  }

  TituloRetorno TratarLinhaRetorno(const QString& linha, int n) override {
    TituloRetorno t;
    t.linha = n;
    t.nossoNumero = QString::number(PegarNossoNumeroRetorno(linha, n));
    t.ocorrencia = Campo(linha, 109, 110);
    t.dataPagamento = Data(linha, 111, 116, n);
    t.tarifa = Valor(linha, 176, 188, n, QStringLiteral("Tarifa"));
    t.desconto = Valor(linha, 241, 253, n, QStringLiteral("Desconto"));
    t.valorPago = Valor(linha, 254, 266, n, QStringLiteral("Valor Pago"));
    SoLiquidacao(t);
    if (t.nossoNumero == QLatin1String("0")) {
      t.liquidacao = false;
      t.motivo = Vdconsts::text("ZuliSCnab400SemNossoNumero");
    }
    return t;
  }

 private:
  QDate FData;
};

class TZuliRemDestCEFSIGCB400 final : public TZuliRemDestCEF400 {
 public:
  qint64 PegarNossoNumeroRetorno(const QString& linha, int n) override {
    return Numero(linha, 65, 73, n, QStringLiteral("Nosso Número"));
  }
};

std::unique_ptr<TnDestinoRem> CriarCef400() { return std::make_unique<TZuliRemDestCEF400>(); }
std::unique_ptr<TnDestinoRem> CriarCefSigcb400() { return std::make_unique<TZuliRemDestCEFSIGCB400>(); }

namespace {
const RegistroDestino registro{QStringLiteral("TZuliRemDestCEF400"), CriarCef400};
const RegistroDestino registroSigcb{QStringLiteral("TZuliRemDestCEFSIGCB400"), CriarCefSigcb400};
}  // namespace

}  // namespace zuli::cnab400
