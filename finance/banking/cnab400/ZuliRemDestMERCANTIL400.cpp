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

  static QString Agencia(const Dataset& ds) { return Texto(ds, "NumeroAgencia").left(4).trimmed(); }

  void MontarHeader(Escritor& w, const Dataset& ds, const ValoresGravar& v, qint64 numeroArquivo) override {
    w.Escrever({
        {1, 9, A, "01REMESSA"},
        {10, 2, N, v._ATipoCobranca.trimmed()},
        {12, 8, A, "COBRANCA"},
        {20, 7, A, ""},
        {27, 4, N, Agencia(ds)},
        {31, 15, N, Digitos(Texto(ds, "InscrFederal"))},
        {46, 1, A, ""},
        {47, 30, A, Limpo(Texto(ds, "NomeEscrit"))},
        {77, 3, A, "389"},
        {80, 15, A, "BANCANTIL"},
        {95, 6, D, Nutil::Date()},
        {101, 281, A, ""},
        {382, 5, A, "01600"},
        {387, 3, A, ""},
        {390, 5, N, numeroArquivo + 1},
    });
  }

  void MontarDetalhe(Escritor& w, const Dataset& ds, const ValoresGravar& v) override {
    // Ten digits and the check digit; a shorter number is completed on the left.
    const QString nn = Digitos(Texto(ds, "NossoNumero").trimmed()).rightJustified(11, u'0').right(11);
    const bool semMulta = SemMulta(v);
    const QString endereco = EnderecoComNumero(ds) + Texto(ds, "ComplEnderCliente").trimmed();
    const QString cep = Cep(ds);
    Campos r{
        {1, 1, A, "1"},
        {2, 2, A, semMulta ? "00" : "09"},
        {4, 1, A, semMulta ? "0" : v._AMulta},
        {5, 13, V, semMulta ? Decimal() : ValorDe(ds, "TaxaMultaConta")},
        {18, 6, D, DataDe(ds, "DataVctoCR")},
        {24, 5, A, ""},
        {29, 9, N, Digitos(Texto(ds, "CodigoCedente"))},
        {38, 25, A, ""},
        {63, 4, N, Agencia(ds)},
        {67, 10, N, nn.left(10)},
        {77, 1, A, nn.right(1)},
        {78, 5, A, ""},
        {83, 15, N, Digitos(Texto(ds, "InscrFederal"))},
        {98, 10, N, 0},
        {108, 1, N, v._ATipoCobranca.trimmed()},
        {109, 2, A, "01"},
        {111, 10, N, nn.left(10)},
        {121, 6, D, DataDe(ds, "DataVctoCR")},
        {127, 13, V, ValorDe(ds, "ValorCR")},
        {140, 3, A, "389"},
        {143, 5, N, 0},
        {148, 2, N, v._AEspecieTitulo.trimmed()},
        {150, 1, A, "S"},
        {151, 6, D, DataDe(ds, "DataEmissaoCR")},
        {157, 4, N, 0},
        {161, 13, V, JuroDia(v, ds)},
        {174, 6, D, DataDe(ds, "DataVctoCR")},
        {180, 39, N, 0},
    };
    r += Pagador(ds, endereco);
    r += {
        {315, 12, A, Limpo(Texto(ds, "BairroEnderCliente"))},
        {327, 5, A, cep.left(5)},
        {332, 3, A, cep.mid(5)},
        {335, 15, A, Limpo(Texto(ds, "NomeMunic"))},
        {350, 2, A, Texto(ds, "SiglaEstado")},
        {352, 30, A, Limpo(Texto(ds, "RazaoSocialCliente"))},
        {382, 12, A, ""},
        {394, 1, A, "1"},
    };
    w.Escrever(r);
  }

  PosicoesConta ContaRetorno() const override { return {2, {18, 21}, {22, 28}}; }
  PosicoesRetorno Posicoes() const override {
    PosicoesRetorno p;
    p.nossoNumero = {67, 76};
    p.juros = {202, 214};
    return p;
  }
};

std::unique_ptr<TnDestinoRem> CriarMercantil400() { return std::make_unique<TZuliRemDestMERCANTIL400>(); }

namespace {
const RegistroDestino registro{QStringLiteral("TZuliRemDestMERCANTIL400"), CriarMercantil400};
}  // namespace

}  // namespace zuli::cnab400
