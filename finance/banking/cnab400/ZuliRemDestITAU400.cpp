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
    w.Escrever({
        {1, 11, A, "01REMESSA01"},
        {12, 15, A, "COBRANCA"},
        {27, 4, N, Texto(ds, "NumeroAgencia")},
        {31, 2, N, 0},
        {33, 5, N, Texto(ds, "NumeroConta")},
        {38, 1, N, Texto(ds, "DigitoConta").trimmed().left(1)},
        {39, 8, A, ""},
        {47, 30, A, Texto(ds, "NomeEscrit").toUpper()},
        {77, 3, A, "341"},
        {80, 15, A, "BANCO ITAU SA"},
        {95, 6, D, Nutil::Date()},
        {101, 294, A, ""},
    });
  }

  void MontarDetalhe(Escritor& w, const Dataset& ds, const ValoresGravar& v) override {
    QString dias = v._ABxaDevolucaoDias.trimmed();
    if (dias.size() == 3) dias = dias.mid(1, 2);
    const int diasBaixa = dias.toInt();
    QString endereco = Texto(ds, "LogradCliente").trimmed() + Texto(ds, "EnderecoCliente").trimmed() +
                       (ds[QStringLiteral("NumEnderCliente")].isNull() ? QString() : Texto(ds, "NumEnderCliente")) +
                       Texto(ds, "ComplEnderCliente").trimmed();
    w.Escrever({
        {1, 3, A, "102"},
        {4, 14, N, Digitos(Texto(ds, "InscrFederal"))},
        {18, 4, N, Texto(ds, "NumeroAgencia")},
        {22, 2, N, 0},
        {24, 5, N, Texto(ds, "NumeroConta")},
        {29, 1, N, Texto(ds, "DigitoConta").trimmed().left(1)},
        {30, 4, A, ""},
        {34, 4, N, 0},
        {38, 25, A, ""},
        {63, 8, N, Texto(ds, "NossoNumero").trimmed().left(8)},
        {71, 13, N, 0},
        {84, 3, A, v._ACarteira},
        {87, 21, A, ""},
        {108, 1, A, "I"},
        {109, 2, A, "01"},
        {111, 10, A, Texto(ds, "NumeroDctoCR")},
        {121, 6, D, DataDe(ds, "DataVctoCR")},
        {127, 13, V, ValorDe(ds, "ValorCR")},
        {140, 3, A, "341"},
        {143, 5, N, 0},
        {148, 2, N, v._AEspecieTitulo.trimmed()},
        {150, 1, A, "N"},
        {151, 6, D, DataDe(ds, "DataEmissaoCR")},
        {157, 4, A, "9394"},
        {161, 13, V, JuroDia(v, ds)},
        {174, 6, N, 0},
        {180, 13, N, 0},
        {193, 13, N, 0},
        {206, 13, N, 0},
        {219, 2, A, ds[QStringLiteral("TipoInscrCli")].asInteger() == 1 ? "01" : "02"},
        {221, 14, N, Digitos(Texto(ds, "InscrFederalCli"))},
        {235, 30, A, Texto(ds, "RazaoSocialCliente")},
        {265, 10, A, ""},
        {275, 40, A, endereco},
        {315, 12, A, Texto(ds, "BairroEnderCliente")},
        {327, 8, N, Vdsfuncoes_u::TirarMascaraCEP(Texto(ds, "CEPEnderCliente"))},
        {335, 15, A, Texto(ds, "NomeMunic")},
        {350, 2, A, Texto(ds, "SiglaEstado")},
        {352, 34, A, ""},
        {386, 6, D, DataDe(ds, "DataVctoCR")},
        {392, 2, N, diasBaixa},
        {394, 1, A, ""},
    });
    if (v._AMulta == QLatin1String("1") || v._AMulta == QLatin1String("2")) {
      w.Escrever({
          {1, 1, A, "2"},
          {2, 1, A, v._AMulta},
          {3, 8, D8, DataDe(ds, "DataVctoCR").addDays(DiaCobrancaMulta)},
          {11, 13, V, ValorDe(ds, "TaxaMultaConta")},
          {24, 371, A, ""},
      });
    }
  }

  PosicoesConta ContaRetorno() const override { return {1, {27, 30}, {33, 37}}; }

  TituloRetorno TratarLinhaRetorno(const QString& linha, int n) override {
    PosicoesRetorno p;
    p.valorTitulo = {};
    TituloRetorno t = LerTitulo(linha, n, p);
    t.pagador = Campo(linha, 325, 354).trimmed();
    if (t.ocorrencia == QLatin1String("02") || t.ocorrencia == QLatin1String("03") ||
        t.ocorrencia == QLatin1String("09")) {
      t.liquidacao = false;
      t.motivo = Vdconsts::text("ZuliSRetornoOcorrencia", t.ocorrencia);
      t.tarifa = Decimal();
      return t;
    }
    // The bank credits the paid value less its fee: the payer paid both.
    if (ImportarTarifa) t.valorPago += t.tarifa;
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
