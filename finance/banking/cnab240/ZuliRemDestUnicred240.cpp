// Unicred's CNAB 240 (layout 50, banks 091 and 136): the records carry bank
// 136 whatever the account's code, the occurrence the user chose at 16-17 of
// every segment and R for every title; the file header carries the number
// read, the batch header the next one.
#include "ZuliCnab240.h"
#include "ZuliRetornoCnab240.h"

#include <platform/error.h>
#include <platform/messages.h>
#include <platform/text.h>

using namespace platform;
using namespace zuli::cnab240;
using zuli::remessa::ValoresGravar;

namespace {

class TZuliRemDestUnicred240 final : public zuli::retorno::ComRetorno<TnDestinoCnab240> {
 public:
  // T 39-57 within the accounts of either code; only "06" and "09" settle.
  Leitura LerArquivo(const QString& caminho, const QString&) override {
    LeiauteRetorno l;
    l.bancos = {QStringLiteral("136")};
    l.nossoNumero = [](const QString& t, int linha) {
      return NumeroDoTitulo(t, 39, 57, linha, QStringLiteral("Nosso Número"));
    };
    l.liquidacoes = {QStringLiteral("06"), QStringLiteral("09")};
    LeituraTU r = LerTU(caminho, l);
    QList<int> contas = CodigosCaixaConta(PegarCodigosCaixaConta(136));
    contas += CodigosCaixaConta(PegarCodigosCaixaConta(91));
    return {r.titulos, contas};
  }

 protected:
  // The records carry 136 whatever the account's code.
  QString Banco(const Execucao&) const override { return QStringLiteral("136"); }
  void ValidarParametros(const ValoresGravar&) override {
    static const QStringList ocorrencias{"01", "02", "06", "09", "18", "19"};
    if (!ocorrencias.contains(IdentificacaoOcorrencia.trimmed()))
      throw Error(Vdconsts::text("ZuliSCnab240Ocorrencia", IdentificacaoOcorrencia));
  }

  // A segment's first 17 positions, with the chosen occurrence.
  Registro Segmento(Execucao& e, QChar letra, const QString& contexto) const {
    Registro r(contexto);
    r += {
        {1, 8, A, "13600013"}, {9, 5, N, e.sequencia, "Sequencial do Registro"}, {14, 1, X, QString(letra)},
        {15, 1, A, ""},        {16, 2, X, IdentificacaoOcorrencia.trimmed()},
    };
    ++e.sequencia;
    ++e.segmentos;
    return r;
  }

  QString CabecalhoArquivo(Execucao& e) override {
    Registro r = InicioCabecalhoArquivo(Banco(e), e);
    r += {
        {33, 20, A, ""},
        {53, 5, N, e.Inteiro("NumeroAgencia"), "Agência"},
        {58, 1, A, e.Texto("DigitoAgencia").trimmed()},
        {59, 14, N, DigitosOuZero(e.Texto("CodigoCedente")), "Código do Cedente"},
    };
    r += GeracaoArquivo(e, "UNICRED DO BRASIL", e.data);
    r += {
        {158, 6, N, e.numeroLido, "Número do arquivo"},
        {164, 3, A, "085"},
        {167, 5, A, ""},
        {172, 3, A, "000"},
        {175, 66, A, ""},
    };
    return r.Texto();
  }

  QString CabecalhoLote(Execucao& e) override {
    Registro r = InicioCabecalhoLote(Banco(e), "044", e);
    r += {
        {19, 15, N, InscricaoComCpf(e.Texto("TipoInscr"), e.Texto("InscrFederal")), "Inscrição do Escritório"},
        {34, 20, A, ""},
        {54, 5, N, e.Inteiro("NumeroAgencia"), "Agência"},
        {59, 1, A, e.Texto("DigitoAgencia").trimmed()},
        {60, 14, N, DigitosOuZero(e.Texto("CodigoCedente")), "Código do Cedente"},
        {74, 30, A, Limpar(e.Texto("NomeEscrit"))},
        {104, 80, A, ""},
        {184, 8, N, e.NumeroNovo(), "Número do arquivo"},
        {192, 8, D8, e.data},
        {200, 8, A, ""},
        {208, 2, A, "00"},
        {210, 31, A, ""},
    };
    return r.Texto();
  }

  QStringList Segmentos(Execucao& e) override {
    const ValoresGravar& v = *e.v;
    const QString titulo = ContextoTitulo(e);
    const Decimal valor = e.ValorDe("ValorCR");
    const int protesto = InteiroOu(v._AProtesto, 0);

    Registro p = Segmento(e, u'P', titulo);
    p += {
        {18, 5, N, e.Inteiro("NumeroAgencia"), "Agência"},
        {23, 1, A, e.Texto("DigitoAgencia").trimmed()},
        {24, 12, N, e.Inteiro("NumeroConta"), "Conta"},
        {36, 1, AD, e.Texto("DigitoConta").trimmed()},
        {37, 1, A, "0"},
        {38, 11, N,
         v._AEmissaoBoleto.trimmed() == QLatin1String("3") ? QStringLiteral("0") : e.Texto("NossoNumero").remove(u'-'),
         "Nosso Número"},
        {49, 8, A, ""},
        {57, 2, A, "21"},
        {59, 4, A, ""},
        {63, 15, A, e.Texto("NumeroDctoCR")},
        {78, 8, D8, e.DataDe("DataVctoCR")},
        {86, 15, V, valor, "Valor do Título"},
        {101, 6, A, ""},
        {107, 3, A, "N N"},
        {110, 8, D8, e.DataDe("DataEmissaoCR")},
        {118, 1, A, v._AJuro},
        {119, 8, A, ""},
        {127, 15, V, JuroMora(e), "Juros de Mora"},
        {142, 79, A, ""},
        {221, 1, A, v._AProtesto},
        {222, 2, N, protesto == 1 || protesto == 2 ? v._AProtestoDias : QStringLiteral("0"), "Dias para Protesto"},
        {224, 4, A, ""},
        {228, 2, A, "09"},
        {230, 11, A, ""},
    };

    const QString cep = Vdsfuncoes_u::TirarMascaraCEP(e.Texto("CEPEnderCliente"));
    Registro q = Segmento(e, u'Q', titulo);
    q += PagadorQ(e, InscricaoComCpf(e.Texto("TipoInscrCli"), e.Texto("InscrFederalCli")));
    q += {
        {129, 5, N, cep.left(5), "CEP do Pagador"},
        {134, 3, N, cep.mid(5, 3), "Sufixo do CEP do Pagador"},
        {137, 15, AD, Limpar(e.Texto("NomeMunic")).left(15)},
        {152, 2, A, e.Texto("SiglaEstado")},
        {154, 87, A, ""},
    };

    Registro r = Segmento(e, u'R', titulo);
    r += {
        {18, 48, A, ""}, {66, 1, A, v._AMulta}, {67, 8, A, ""}, {75, 15, V, Multa(e), "Multa"}, {90, 151, A, ""},
    };

    return {p.Texto(), q.Texto(), r.Texto()};
  }

  QString TrailerLote(Execucao& e) override {
    Registro r = InicioTrailerLote(Banco(e), e);
    r += {
        {24, 6, N, e.titulos, "Quantidade de títulos"},
        {30, 17, V, e.soma, "Soma dos valores"},
        {47, 77, N, 0},
        {124, 117, A, ""},
    };
    return r.Texto();
  }

  QString ContasNoTrailer() const override { return QStringLiteral("000001"); }
};

}  // namespace

std::unique_ptr<zuli::remessa::TnDestinoRem> zuli::cnab240::CriarUnicred240() {
  return std::make_unique<TZuliRemDestUnicred240>();
}

static const zuli::remessa::RegistroDestino registro{QStringLiteral("TZuliRemDestUnicred240"),
                                                     zuli::cnab240::CriarUnicred240};
