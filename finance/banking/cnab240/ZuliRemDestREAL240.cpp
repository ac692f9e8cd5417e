// Real's CNAB 240 (layout 5, banks 275 and 356): every record carries 356,
// the names right-aligned, a CPF in its long form; the return takes no fee
// and the credit date, and accepts a file of either code.
#include "ZuliCnab240.h"
#include "ZuliRetornoCnab240.h"

#include <platform/text.h>

using namespace platform;
using namespace zuli::cnab240;
using zuli::remessa::ValoresGravar;

namespace {

class TZuliRemDestREAL240 final : public zuli::retorno::ComRetorno<TnDestinoCnab240> {
 public:
  Leitura LerArquivo(const QString& caminho, const QString&) override {
    LeiauteRetorno l;
    l.bancos = {QStringLiteral("356"), QStringLiteral("275")};
    l.nossoNumero = [](const QString& t, int linha) {
      return NumeroDoTitulo(t, 45, 57, linha, QStringLiteral("Nosso Número"));
    };
    l.tarifaDe = 0;
    l.jurosU = false;
    l.dataDe = 146;
    LeituraTU r = LerTU(caminho, l);
    QList<int> contas = CodigosCaixaConta(PegarCodigosCaixaConta(356));
    contas += CodigosCaixaConta(PegarCodigosCaixaConta(275));
    return {r.titulos, contas};
  }

 protected:
  // The records carry 356 whatever the account's code.
  QString Banco(const Execucao&) const override { return QStringLiteral("356"); }
  bool FimComQuebra() const override { return false; }

  QString CabecalhoArquivo(Execucao& e) override {
    const qint64 agencia = e.Inteiro("NumeroAgencia");
    const qint64 conta = e.Inteiro("NumeroConta");
    Registro r = InicioCabecalhoArquivo(Banco(e), e);
    r += {
        {33, 5, N, agencia, "Agência"},
        {38, 12, N, conta, "Conta"},
        {50, 3, A, ""},
        {53, 5, N, agencia, "Agência"},
        {58, 1, AD, e.Texto("DigitoAgencia").trimmed()},
        {59, 12, N, conta, "Conta"},
        {71, 1, AD, e.Texto("DigitoConta").trimmed()},
        {72, 1, A, ""},
        {73, 30, AD, Limpar(e.Texto("NomeEscrit")).left(30)},
        {103, 30, AD, Limpar(e.Texto("NomeBanco")).left(30)},
        {133, 10, A, ""},
        {143, 1, A, "1"},
        {144, 8, D8, e.data},
        {152, 6, A, e.agora.toString(QStringLiteral("HHmmss"))},
        {158, 6, N, e.numeroLido, "Número do arquivo"},
        {164, 8, A, "04000000"},
        {172, 54, A, ""},
        {226, 3, A, "000"},
        {229, 12, A, ""},
    };
    return r.Texto();
  }

  QString CabecalhoLote(Execucao& e) override {
    Registro r = InicioCabecalhoLote(Banco(e), "040", e);
    r += {
        {19, 15, N, InscricaoComCpf(e.Texto("TipoInscr"), e.Texto("InscrFederal")), "Inscrição do Escritório"},
        {34, 20, A, ""},
        {54, 5, N, e.Inteiro("NumeroAgencia"), "Agência"},
        {59, 1, A, ""},
        {60, 12, N, e.Inteiro("NumeroConta"), "Conta"},
        {72, 2, A, ""},
        {74, 30, AD, Limpar(e.Texto("NomeEscrit")).left(30)},
        {104, 40, AD, Limpar(e.v->_AMensagem).left(40)},
        {144, 40, A, ""},
        {184, 8, N, 0},
        {192, 8, D8, e.data},
        {200, 8, N, 0},
        {208, 33, A, ""},
    };
    return r.Texto();
  }

  QStringList Segmentos(Execucao& e) override {
    const ValoresGravar& v = *e.v;

    Registro p = e.Segmento(u'P');
    p += {
        {18, 5, N, e.Inteiro("NumeroAgencia"), "Agência"},
        {23, 1, A, ""},
        {24, 12, N, e.Inteiro("NumeroConta"), "Conta"},
        {36, 2, A, "00"},
        {38, 13, N, 0},
        {51, 7, N, e.Texto("NossoNumero").remove(u'-'), "Nosso Número"},
        {58, 3, A, "000"},
        {61, 1, A, v._AEmissaoBoleto},
        {62, 1, A, ""},
    };
    p += DocumentoP(e);  // 101-105 zeros
    p += {
        {118, 1, A, v._AJuro},
        {119, 8, D8, e.DataDe("DataVctoCR")},
        {127, 15, V, JuroMora(e), "Juros de Mora"},
        {142, 1, A, "0"},
        {143, 53, N, 0},
        {196, 25, AD, e.Texto("NumeroDctoCR")},
        {221, 1, A, v._AProtesto},
        {222, 2, N, v._AProtesto.trimmed() == QLatin1String("1") ? v._AProtestoDias : QStringLiteral("0"),
         "Dias para Protesto"},
        {224, 1, A, "0"},
        {225, 3, A, ""},
        {228, 2, A, "09"},
        // Padded to its width: a shorter agreement would shorten the record.
        {230, 10, A, e.Texto("NumeroConvenioRem")},
        {240, 1, A, ""},
    };

    Registro q = e.Segmento(u'Q');
    q += PagadorQ(e, InscricaoComCpf(e.Texto("TipoInscrCli"), e.Texto("InscrFederalCli")));
    q += {
        {129, 8, N, Vdsfuncoes_u::TirarMascaraCEP(e.Texto("CEPEnderCliente")).leftJustified(8, u'0'), "CEP do Pagador"},
        {137, 15, AD, Limpar(e.Texto("NomeMunic")).left(15)},
        {152, 2, A, e.Texto("SiglaEstado")},
        {154, 1, A, "0"},
        {155, 15, N, 0},
        {170, 40, A, ""},
        {210, 3, A, "000"},
        {213, 28, A, ""},
    };

    Registro r = e.Segmento(u'R');
    r += SemDescontosR();
    r += {
        {66, 1, A, v._AMulta}, {67, 8, N, 0},   {75, 15, V, Multa(e), "Multa"},
        {90, 110, A, ""},      {200, 16, N, 0}, {216, 1, A, ""},
        {217, 12, N, 0},       {229, 2, A, ""}, {231, 1, A, "0"},
        {232, 9, A, ""},
    };

    return {p.Texto(), q.Texto(), r.Texto()};
  }
};

}  // namespace

std::unique_ptr<zuli::remessa::TnDestinoRem> zuli::cnab240::CriarREAL240() {
  return std::make_unique<TZuliRemDestREAL240>();
}

static const zuli::remessa::RegistroDestino registro{QStringLiteral("TZuliRemDestREAL240"),
                                                     zuli::cnab240::CriarREAL240};
