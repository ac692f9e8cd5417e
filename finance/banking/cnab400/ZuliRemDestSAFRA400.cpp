// Safra (422), CNAB 400 (remittance 46, return 42) and Uniprime (084,
// remittance 47): the file number in every record, a trailer with the count
// and the total of the titles written, and no file for an empty remittance.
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
QString Maiusculo(const QString& t) { return Nutil::LimparAcentuacao(t).toUpper(); }
// Street type, street and house number joined, as both banks read them.
QString EnderecoJunto(const Dataset& ds) {
  const Field& casa = ds[QStringLiteral("NumEnderCliente")];
  return S(ds, "LogradCliente").trimmed() + S(ds, "EnderecoCliente").trimmed() +
         (casa.isNull() ? QString() : casa.asString());
}
// A code the bank reads at a fixed width: a longer one would move every later field.
QString Exato(const QString& valor, int largura, const char* nome) {
  const QString t = valor.trimmed();
  if (t.size() > largura)
    throw Error(Vdconsts::text("ZuliSCnab400Largura", QString::fromUtf8(nome), t, QString::number(largura)));
  return t;
}

}  // namespace

// What Safra and Uniprime share: the file number is the account's counter plus
// one, and the titles written are counted and summed for the trailer.
class TnDestinoCnab400Numerado : public TZuliRemDestCNAB400 {
 protected:
  bool ArquivoSemTitulos() const override { return false; }
  void Iniciar(qint64 numeroArquivo) {
    FSeqArquivo = numeroArquivo + 1;
    FDetalhes = 0;
    FTotal = Decimal();
  }
  void Contar(const Dataset& ds) {
    ++FDetalhes;
    FTotal += Dec(ds, "ValorCR");
  }
  qint64 FSeqArquivo = 1;
  int FDetalhes = 0;
  Decimal FTotal;
};

class TZuliRemDestSAFRA400 final : public TnDestinoCnab400Numerado {
 public:
  int PegarCodigoBanco() const override { return 422; }

  void MontarHeader(Escritor& w, const Dataset& ds, const ValoresGravar&, qint64 numeroArquivo) override {
    Iniciar(numeroArquivo);
    Registro r;
    r.Texto(1, 19, QStringLiteral("01REMESSA01COBRANCA"))
        .Numero(27, 31, S(ds, "NumeroAgencia"))
        .Numero(32, 39, S(ds, "NumeroConta"))
        .Numero(40, 40, S(ds, "DigitoConta").trimmed().left(1))
        .TextoLimpo(47, 76, S(ds, "NomeEscrit"))
        .Texto(77, 90, QStringLiteral("422BANCO SAFRA"))
        .Data(95, 100, Nutil::Date())
        .Numero(392, 394, FSeqArquivo);
    w.Escrever(r);
  }

  void MontarDetalhe(Escritor& w, const Dataset& ds, const ValoresGravar& v) override {
    const QString inscricao = Digitos(S(ds, "InscrFederal"));
    Registro r;
    r.Texto(1, 1, QStringLiteral("1"))
        .Texto(2, 3, inscricao.size() == 11 ? QStringLiteral("01") : QStringLiteral("02"))
        .Numero(4, 17, inscricao)
        .Numero(18, 22, S(ds, "NumeroAgencia"))
        .Numero(23, 30, S(ds, "NumeroConta"))
        .Numero(31, 31, S(ds, "DigitoConta").trimmed().left(1))
        .Numero(63, 71, Digitos(S(ds, "NossoNumero")))
        .Texto(102, 104, QStringLiteral("000"))
        .Numero(106, 107, Digitos(v._AProtestoDias))
        .Texto(108, 108, v._ATipoCobranca.trimmed() == QLatin1String("2") ? QStringLiteral("1") : QStringLiteral("2"))
        .Texto(109, 110, QStringLiteral("01"))
        .Texto(111, 120, S(ds, "NumeroDctoCR"))
        .Data(121, 126, ds[QStringLiteral("DataVctoCR")].asDate())
        .Valor(127, 139, Dec(ds, "ValorCR"))
        .Texto(140, 142, QStringLiteral("422"))
        .Numero(143, 147, S(ds, "NumeroAgencia"))
        .Numero(148, 149, Exato(v._AEspecieTitulo, 2, "Espécie do Título"))
        .Texto(150, 150, Aceite ? QStringLiteral("S") : QStringLiteral("N"))
        .Data(151, 156, ds[QStringLiteral("DataEmissaoCR")].asDate())
        .Texto(157, 160, QStringLiteral("0101"))
        .Valor(161, 173, PegarValorJuroDia(v._AJuro.trimmed(), Dec(ds, "ValorCR"), Dec(ds, "TaxaJuroConta")))
        .Numero(174, 218, 0)
        .Texto(219, 220,
               ds[QStringLiteral("TipoInscrCli")].asInteger() == 1 ? QStringLiteral("01") : QStringLiteral("02"))
        .Numero(221, 234, Digitos(S(ds, "InscrFederalCli")))
        .Texto(235, 274, Maiusculo(S(ds, "RazaoSocialCliente")))
        .Texto(275, 304, Maiusculo(EnderecoJunto(ds)))
        .Texto(305, 314, Maiusculo(S(ds, "ComplEnderCliente")))
        .Texto(315, 324, Maiusculo(S(ds, "BairroEnderCliente")))
        .Numero(327, 334, Vdsfuncoes_u::TirarMascaraCEP(S(ds, "CEPEnderCliente")))
        .Texto(335, 349, Maiusculo(S(ds, "NomeMunic")))
        .Texto(350, 351, S(ds, "SiglaEstado"))
        .Numero(389, 391, S(ds, "CodigoBanco"))
        .Numero(392, 394, FSeqArquivo);
    Contar(ds);
    w.Escrever(r);
  }

  void MontarTrailer(Escritor& w, const Dataset&, const ValoresGravar&) override {
    Registro r;
    r.Texto(1, 1, QStringLiteral("9"))
        .Numero(369, 376, FDetalhes)
        .Valor(377, 391, FTotal)
        .Numero(392, 394, FSeqArquivo);
    w.Escrever(r);
  }

  // The return names no account: the bank's accounts are the file's.
  QList<int> PegarCaixasConta(const QStringList&) override { return CaixasDoBanco(422); }
  int PegarAgenciaRetorno(const QStringList&) override { return 0; }
  qint64 PegarContaRetorno(const QStringList&) override { return 0; }

  TituloRetorno TratarLinhaRetorno(const QString& linha, int n) override {
    TituloRetorno t;
    t.linha = n;
    Numero(linha, 169, 173, n, QStringLiteral("Agência"));
    // Eight digits and the check digit (135), which the receivable does not keep.
    Numero(linha, 135, 135, n, QStringLiteral("Dígito do Nosso Número"));
    t.nossoNumero = QString::number(Numero(linha, 127, 134, n, QStringLiteral("Nosso Número")));
    t.ocorrencia = Campo(linha, 109, 110);
    t.valorPago = Valor(linha, 254, 264, n, QStringLiteral("Valor Pago"));
    t.desconto = Valor(linha, 241, 251, n, QStringLiteral("Desconto"));
    t.juros = Valor(linha, 267, 277, n, QStringLiteral("Juros"));
    t.dataPagamento = Data(linha, 296, 301, n);
    // Only money paid on a day settles.
    if (!(Decimal() < t.valorPago) || !t.dataPagamento.isValid()) {
      t.liquidacao = false;
      t.motivo = Vdconsts::text("ZuliSCnab400SemValor");
    }
    return t;
  }
};

class TZuliRemDestUniprime400 final : public TnDestinoCnab400Numerado {
 public:
  int PegarCodigoBanco() const override { return 84; }

  void MontarHeader(Escritor& w, const Dataset& ds, const ValoresGravar& v, qint64 numeroArquivo) override {
    Exato(v._ACarteira, 3, "Carteira");
    Exato(v._AEspecieTitulo, 2, "Espécie do Título");
    Iniciar(numeroArquivo);
    Registro r;
    r.Texto(1, 19, QStringLiteral("01REMESSA01COBRANCA"))
        .TextoLimpo(40, 59, S(ds, "NomeEscrit"))
        .Texto(60, 69, QStringLiteral("84UNIPRIME"))
        .Data(70, 75, Nutil::Date())
        .Texto(84, 85, QStringLiteral("MX"))
        .Numero(86, 88, FSeqArquivo);
    w.Escrever(r);
  }

  void MontarDetalhe(Escritor& w, const Dataset& ds, const ValoresGravar& v) override {
    const QString multa = v._AMulta.trimmed();
    Registro r;
    r.Texto(1, 1, QStringLiteral("1"))
        .Numero(21, 23, Exato(v._ACarteira, 3, "Carteira"))
        .Numero(24, 28, S(ds, "NumeroAgencia"))
        .Numero(29, 36, S(ds, "NumeroConta"))
        .Numero(37, 37, S(ds, "DigitoConta").trimmed().left(1))
        .Texto(63, 64, QStringLiteral("84"))
        // No fine chosen ("0") writes none.
        .Texto(65, 65, multa.isEmpty() || multa == QLatin1String("0") ? QStringLiteral("0") : QStringLiteral("2"))
        .Numero(66, 76, Digitos(S(ds, "NossoNumero")))
        .Texto(77, 77, QStringLiteral("0"))
        .Texto(88, 88, v._ATipoCobranca.trimmed() == QLatin1String("2") ? QStringLiteral("1") : QStringLiteral("2"))
        .Texto(104, 105, QStringLiteral("01"))
        .Texto(106, 115, S(ds, "NumeroDctoCR"))
        .Data(116, 121, ds[QStringLiteral("DataVctoCR")].asDate())
        .Valor(122, 134, Dec(ds, "ValorCR"))
        .Numero(143, 144, Exato(v._AEspecieTitulo, 2, "Espécie do Título"))
        .Texto(145, 145, Aceite ? QStringLiteral("S") : QStringLiteral("N"))
        .Data(146, 151, ds[QStringLiteral("DataEmissaoCR")].asDate())
        .Numero(152, 155, 0)
        .Valor(156, 168, PegarValorJuroDia(v._AJuro.trimmed(), Dec(ds, "ValorCR"), Dec(ds, "TaxaJuroConta")))
        .Data(169, 174, ds[QStringLiteral("DataVctoCR")].asDate())
        .Numero(175, 187, 0)
        .Numero(201, 213, 0)
        .Texto(214, 215, Digitos(S(ds, "InscrFederal")).size() == 11 ? QStringLiteral("01") : QStringLiteral("02"))
        .Texto(216, 255, Maiusculo(S(ds, "RazaoSocialCliente")))
        .Texto(256, 285, Maiusculo(EnderecoJunto(ds)))
        .Texto(286, 295, Maiusculo(S(ds, "ComplEnderCliente")))
        .Numero(308, 315, Vdsfuncoes_u::TirarMascaraCEP(S(ds, "CEPEnderCliente")))
        .Texto(316, 325, Maiusculo(S(ds, "BairroEnderCliente")))
        .Texto(326, 340, Maiusculo(S(ds, "NomeMunic")))
        .Texto(341, 342, S(ds, "SiglaEstado"))
        .Numero(343, 345, FSeqArquivo);
    Contar(ds);
    w.Escrever(r);
  }

  // The trailer the family writes, with the count and the total of the titles.
  void MontarTrailer(Escritor& w, const Dataset&, const ValoresGravar&) override {
    Registro r;
    r.Texto(1, 1, QStringLiteral("9"))
        .Numero(369, 376, FDetalhes)
        .Valor(377, 391, FTotal)
        .Numero(392, 394, FSeqArquivo);
    w.Escrever(r);
  }

  // Uniprime sends no return file this program reads.
  Leitura LerArquivo(const QString&, const QString&) override {
    throw Error(Vdconsts::text("ZuliSCnab400SemRetorno", QStringLiteral("Uniprime")));
  }
  TituloRetorno TratarLinhaRetorno(const QString&, int) override { return {}; }
  int PegarAgenciaRetorno(const QStringList&) override { return 0; }
  qint64 PegarContaRetorno(const QStringList&) override { return 0; }
};

std::unique_ptr<TnDestinoRem> CriarSafra400() { return std::make_unique<TZuliRemDestSAFRA400>(); }
std::unique_ptr<TnDestinoRem> CriarUniprime400() { return std::make_unique<TZuliRemDestUniprime400>(); }

namespace {
const RegistroDestino registro{QStringLiteral("TZuliRemDestSAFRA400"), CriarSafra400};
const RegistroDestino registroUniprime{QStringLiteral("TZuliRemDestUniprime400"), CriarUniprime400};
}  // namespace

}  // namespace zuli::cnab400
