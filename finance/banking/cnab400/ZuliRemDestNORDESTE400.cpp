// Banco do Nordeste (004), CNAB 400: agency and account in every record, the
// title number of 7 digits and its check digit, the fine as a whole percent
// and the protest days at the end of the detail ("99": no protest); the
// complement has a field of its own.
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

  void MontarHeader(Escritor& w, const Dataset& ds, const ValoresGravar&, qint64) override {
    const QString digito = Texto(ds, "DigitoConta").left(1).trimmed();
    w.Escrever({
        {1, 11, A, "01REMESSA01"},
        {12, 15, A, "       COBRANCA"},
        {27, 4, N, Texto(ds, "NumeroAgencia").left(4).trimmed()},
        {31, 2, A, "00"},
        {33, 7, N, Texto(ds, "NumeroConta").left(7).trimmed()},
        {40, 1, A, digito.isEmpty() ? "0" : digito},
        {41, 6, A, ""},
        {47, 30, A, Limpo(Texto(ds, "NomeEscrit"))},
        {77, 3, A, "004"},
        {80, 15, A, "B. DO NORDESTE "},
        {95, 6, D, Nutil::Date()},
        {101, 3, A, "000"},
        {104, 291, A, ""},
    });
  }

  void MontarDetalhe(Escritor& w, const Dataset& ds, const ValoresGravar& v) override {
    const QString nn = Digitos(Texto(ds, "NossoNumero").trimmed()).rightJustified(8, u'0').right(8);
    const bool semMulta = SemMulta(v);
    const Decimal multa = semMulta ? Decimal() : Nutil::RoundValor(ValorDe(ds, "TaxaMultaConta"), 0);
    bool ok = false;
    const int dias = v._AProtestoDias.trimmed().toInt(&ok);
    const QString digito = Texto(ds, "DigitoConta").left(1).trimmed();
    Campos r{
        {1, 1, A, "1"},
        {2, 16, A, ""},
        {18, 4, N, Texto(ds, "NumeroAgencia").left(4).trimmed()},
        {22, 2, A, "00"},
        {24, 7, N, Texto(ds, "NumeroConta").left(7).trimmed()},
        {31, 1, A, digito.isEmpty() ? "0" : digito},
        {32, 2, N, multa.toString().section(u'.', 0, 0)},
        {34, 4, A, ""},
        {38, 25, A, nn.left(7)},
        {63, 7, N, nn.left(7)},
        {70, 1, A, nn.right(1)},
        {71, 29, N, 0},
        {100, 8, A, ""},
        {108, 1, A, v._ACarteira.trimmed().left(1)},
        {109, 2, A, "01"},
        {111, 10, N, nn.left(7)},
        {121, 6, D, DataDe(ds, "DataVctoCR")},
        {127, 13, V, ValorDe(ds, "ValorCR")},
        {140, 7, N, 0},
        {147, 1, A, ""},
        {148, 2, N, v._AEspecieTitulo.trimmed()},
        {150, 1, A, "S"},
        {151, 6, D, DataDe(ds, "DataEmissaoCR")},
        {157, 4, A, "0005"},
        {161, 13, V, JuroDia(v, ds)},
        {174, 45, N, 0},
    };
    r += Pagador(ds, EnderecoComNumero(ds));
    r += {
        {315, 12, A, Limpo(Texto(ds, "ComplEnderCliente"))},
        {327, 8, A, Cep(ds)},
        {335, 15, A, Limpo(Texto(ds, "NomeMunic"))},
        {350, 2, A, Texto(ds, "SiglaEstado")},
        {352, 40, A, Limpo(Texto(ds, "RazaoSocialCliente"))},
        {392, 2, N, !ok || dias <= 0 ? "99" : QString::number(dias)},
        {394, 1, A, "0"},
    };
    w.Escrever(r);
  }

  PosicoesConta ContaRetorno() const override { return {2, {18, 21}, {24, 30}}; }
  PosicoesRetorno Posicoes() const override {
    PosicoesRetorno p;
    p.nossoNumero = {63, 69};
    return p;
  }
};

std::unique_ptr<TnDestinoRem> CriarNordeste400() { return std::make_unique<TZuliRemDestNORDESTE400>(); }

namespace {
const RegistroDestino registro{QStringLiteral("TZuliRemDestNORDESTE400"), CriarNordeste400};
}  // namespace

}  // namespace zuli::cnab400
