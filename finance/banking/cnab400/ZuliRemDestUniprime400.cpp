// Uniprime (084), CNAB 400 (remittance 47): Safra's family of numbered
// records, at its own positions; the bank sends no return this program reads.
#include "ZuliCnab400Numerado.h"

#include <platform/clock.h>
#include <platform/text.h>

using namespace platform;
using namespace zuli::remessa;
using namespace zuli::retorno;

namespace zuli::cnab400 {

class TZuliRemDestUniprime400 final : public TnDestinoCnab400Numerado {
 public:
  // Unicred's name after the path the run was given.
  QString NomeArquivo(const zuli::remessa::Corrida& c) const override {
    return c.Texto("pCaminhoArquivo") + NomeArquivoUnicred(c, QStringLiteral("cb"));
  }
  int PegarCodigoBanco() const override { return 84; }

  void MontarHeader(Escritor& w, const Dataset& ds, const ValoresGravar& v, qint64 numeroArquivo) override {
    Exato(v._ACarteira, 3, "Carteira");
    Exato(v._AEspecieTitulo, 2, "Espécie do Título");
    Iniciar(numeroArquivo);
    w.Escrever({
        {1, 19, A, "01REMESSA01COBRANCA"},
        {20, 20, A, ""},
        {40, 20, A, Limpo(Texto(ds, "NomeEscrit"))},
        {60, 10, A, "84UNIPRIME"},
        {70, 6, D, Nutil::Date()},
        {76, 8, A, ""},
        {84, 2, A, "MX"},
        {86, 3, N, FSeqArquivo},
        {89, 306, A, ""},
    });
  }

  void MontarDetalhe(Escritor& w, const Dataset& ds, const ValoresGravar& v) override {
    const QString multa = v._AMulta.trimmed();
    Contar(ds);
    w.Escrever({
        {1, 1, A, "1"},
        {2, 19, A, ""},
        {21, 3, N, Exato(v._ACarteira, 3, "Carteira")},
        {24, 5, N, Texto(ds, "NumeroAgencia")},
        {29, 8, N, Texto(ds, "NumeroConta")},
        {37, 1, N, Texto(ds, "DigitoConta").trimmed().left(1)},
        {38, 25, A, ""},
        {63, 2, A, "84"},
        // No fine chosen ("0") writes none.
        {65, 1, A, multa.isEmpty() || multa == QLatin1String("0") ? "0" : "2"},
        {66, 11, N, Nutil::SoDigitosOuZero(Texto(ds, "NossoNumero"))},
        {77, 1, A, "0"},
        {78, 10, A, ""},
        {88, 1, A, v._ATipoCobranca.trimmed() == QLatin1String("2") ? "1" : "2"},
        {89, 15, A, ""},
        {104, 2, A, "01"},
        {106, 10, A, Texto(ds, "NumeroDctoCR")},
        {116, 6, D, DataDe(ds, "DataVctoCR")},
        {122, 13, V, ValorDe(ds, "ValorCR")},
        {135, 8, A, ""},
        {143, 2, N, Exato(v._AEspecieTitulo, 2, "Espécie do Título")},
        {145, 1, A, "N"},  // the run hands this layout no acceptance
        {146, 6, D, DataDe(ds, "DataEmissaoCR")},
        {152, 4, N, 0},
        {156, 13, V, PegarValorJuroDia(v._AJuro.trimmed(), ValorDe(ds, "ValorCR"), ValorDe(ds, "TaxaJuroConta"))},
        {169, 6, D, DataDe(ds, "DataVctoCR")},
        {175, 13, N, 0},
        {188, 13, A, ""},
        {201, 13, N, 0},
        {214, 2, A, Nutil::SoDigitosOuZero(Texto(ds, "InscrFederal")).size() == 11 ? "01" : "02"},
        {216, 40, A, Limpo(Texto(ds, "RazaoSocialCliente"))},
        {256, 30, A, Limpo(EnderecoJunto(ds))},
        {286, 10, A, Limpo(Texto(ds, "ComplEnderCliente"))},
        {296, 12, A, ""},
        {308, 8, N, Vdsfuncoes_u::TirarMascaraCEP(Texto(ds, "CEPEnderCliente"))},
        {316, 10, A, Limpo(Texto(ds, "BairroEnderCliente"))},
        {326, 15, A, Limpo(Texto(ds, "NomeMunic"))},
        {341, 2, A, Texto(ds, "SiglaEstado")},
        {343, 3, N, FSeqArquivo},
        {346, 49, A, ""},
    });
  }

  // Uniprime sends no return file this program reads.
  Leitura LerArquivo(const QString&, const QString&) override {
    throw Error(Vdconsts::text("ZuliSCnab400SemRetorno", QStringLiteral("Uniprime")));
  }
};

std::unique_ptr<TnDestinoRem> CriarUniprime400() { return std::make_unique<TZuliRemDestUniprime400>(); }

namespace {
const RegistroDestino registro{{
    .classe = "TZuliRemDestUniprime400",
    .fabrica = CriarUniprime400,
    .remessas = {{47,
                  "Uniprime - Padrão CNAB 400",
                  {84},
                  {.toma = {"pCarteira"},
                   .especies = {"Duplicata Mercantil=01\nNota Promissória=02\nNota de Seguro=03\nCobrança Seriada=04\n"
                                "Recibo=05\nLetras de Câmbio=10\nNota de Débito=11\nDuplicata de Serviço=12\nBoleto de "
                                "Proposta=30\noutros=99",
                                "01"}}}},
}};
}  // namespace

}  // namespace zuli::cnab400
