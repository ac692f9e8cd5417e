// BANCOOB's CNAB 240 (remittance layouts 26 and 29, return 26): P, Q, R and S
// for every title, the clock's date in the headers, "000001" in the file
// header and the number read in the batch header; layout 29 may ask the bank
// to list the payer automatically.
#include "ZuliCnab240.h"
#include "ZuliRetornoCnab240.h"

#include <platform/error.h>
#include <platform/messages.h>
#include <platform/text.h>

using namespace platform;
using namespace zuli::cnab240;
using zuli::remessa::ValoresGravar;

namespace {

class TZuliRemDestBANCOOB240 final : public zuli::retorno::ComRetorno<TnDestinoCnab240> {
 public:
  // The bank's fee of T 199-213 is always taken.
  TZuliRemDestBANCOOB240() { ImportarTarifa = true; }

  // The title number as the remittance wrote it (T 38-47) without the check
  // digit at 47, which the receivable does not keep, within the accounts of
  // the file's bank.
  Leitura LerArquivo(const QString& caminho, const QString&) override {
    LeiauteRetorno l;
    l.bancos = {QStringLiteral("756")};
    l.nossoNumero = [](const QString& t, int linha) {
      return NumeroDoTitulo(t, 38, 46, linha, QStringLiteral("Nosso Número"));
    };
    LeituraTU r = LerTU(caminho, l);
    return {r.titulos, CodigosCaixaConta(PegarCodigosCaixaConta(r.banco))};
  }

 protected:
  qint64 NumeroQuandoNulo() const override { return 1; }
  bool PularNossoNumeroZero() const override { return false; }

  void ValidarConta(const Execucao& e) override {
    if (e.convenio.isNull() || e.convenio.toString().trimmed().isEmpty())
      throw Error(Vdconsts::text("ZuliSRemessaConvenio"));
  }

  static QString Banco(const Execucao& e) { return QString::number(e.Inteiro("CodigoBanco")).rightJustified(3, u'0'); }
  // Agency, account and their digits, as the headers and P write them.
  static void Conta(Registro& r, const Execucao& e) {
    r.Num(e.Inteiro("NumeroAgencia"), 5, "Agência")
        .Num(e.Texto("DigitoAgencia").trimmed(), 1, "Dígito da Agência")
        .Num(e.Inteiro("NumeroConta"), 12, "Conta")
        .Num(e.Texto("DigitoConta").trimmed(), 1, "Dígito da Conta");
  }
  bool Negativacao() const { return Layout == 29 && FormaNegativacao == 2; }

  QString CabecalhoArquivo(Execucao& e) override {
    Registro r = InicioCabecalhoArquivo(Banco(e), e);
    r.Brancos(20);
    Conta(r, e);
    r.Fixo(QStringLiteral("0"))
        .Limpo(e.Texto("NomeEscrit"), 30)
        .Txt(QStringLiteral("SICOOB"), 30)
        .Brancos(10)
        .Fixo(QStringLiteral("1"))
        .Data(e.hoje)
        .Fixo(e.agora.toString(QStringLiteral("HHmmss")))
        .Fixo(QStringLiteral("00000108100000"))
        .Brancos(69);
    return r.Texto();
  }

  QString CabecalhoLote(Execucao& e) override {
    Registro r = InicioCabecalhoLote(Banco(e), "040", e);
    r.Digitos(e.Texto("InscrFederal"), 15, "Inscrição do Escritório").Brancos(20);
    Conta(r, e);
    r.Brancos(1)
        .Limpo(e.Texto("NomeEscrit"), 30)
        .Brancos(80)
        .Num(e.numeroLido, 8, "Número do arquivo")
        .Data(e.hoje)
        .Zeros(8)
        .Brancos(33);
    return r.Texto();
  }

  QStringList Segmentos(Execucao& e) override {
    const ValoresGravar& v = *e.v;
    const QString lote = Banco(e) + QStringLiteral("0001");
    const QString titulo = ContextoTitulo(e);
    const QString emissao = v._AEmissaoBoleto.trimmed();
    const QString carteira = v._ACarteira.trimmed().isEmpty() ? QStringLiteral("0") : v._ACarteira.trimmed();
    const Decimal valor = e.ValorDe("ValorCR");
    const Decimal taxa = e.ValorDe("TaxaJuroConta");
    const QDate vencimento = e.DataDe("DataVctoCR");
    const QDate cobranca = vencimento.addDays(DiaCobrancaMulta);
    const int juro = InteiroOu(v._AJuro, 0);
    const int protesto = InteiroOu(v._AProtesto, 0);

    Registro p = e.Segmento(lote, u'P', titulo);
    Conta(p, e);
    p.Brancos(1);
    if (emissao == QLatin1String("2")) {
      const qint64 numero = Nutil::LimparStrToInteger(e.Texto("NossoNumero").remove(u'-').trimmed(), 0);
      p.Num(numero, 10, "Nosso Número")
          .Fixo(QStringLiteral("01"))
          .Num(v._ATipoCobranca, 2, "Tipo de Cobrança")
          .Fixo(QStringLiteral("4"))
          .Brancos(5);
    } else {
      p.Brancos(20);
    }
    p.TxtInteiro(carteira, 1, "Carteira")
        .Fixo(QStringLiteral("0 "))
        .Fixo(emissao == QLatin1String("3") ? QStringLiteral("11") : QStringLiteral("22"))
        .Txt(e.Texto("NumeroDctoCR"), 15)
        .Data(vencimento)
        .Valor(valor, 15, "Valor do Título")
        .Fixo(QStringLiteral("00000"))
        .Brancos(1)
        .Num(v._AEspecieTitulo, 2, "Espécie do Título")
        .Fixo(QStringLiteral("N"))
        .Data(e.DataDe("DataEmissaoCR"));
    if (juro == 1 || juro == 2)
      p.Num(juro, 1, "Juro").Data(cobranca).Valor(juro == 1 ? JuroDiario(valor, taxa) : taxa, 15, "Juros de Mora");
    else
      p.Fixo(QStringLiteral("0")).Zeros(8 + 15);
    p.Fixo(QStringLiteral("0"))
        .Zeros(8 + 45)
        .Txt(e.Texto("NumeroDctoCR"), 25)
        .Fixo(Negativacao()  ? QStringLiteral("8")
              : Layout == 29 ? v._AProtesto.trimmed().left(1).leftJustified(1, u' ')
                             : QStringLiteral("1"))
        .Num(Negativacao()                    ? QString::number(NumeroDiasNegativacaoAutomatica)
             : protesto == 1 || protesto == 2 ? v._AProtestoDias
                                              : QStringLiteral("0"),
             2, "Dias para Protesto")
        .Fixo(QStringLiteral("0"))
        .Brancos(3)
        .Fixo(QStringLiteral("09"))
        .Zeros(10)
        .Brancos(1);

    // The CEP as its five and three digits, whether or not the "-" was stored.
    Registro q = e.Segmento(lote, u'Q', titulo);
    PagadorSegmentoQ(q, e, {.palavras = true, .cepEmDuasPartes = true, .estadoADireita = false});

    const int multa = InteiroOu(v._AMulta, 0);
    const bool comMulta = v._AMulta.trimmed() != QLatin1String("0");
    const Decimal taxaMulta = e.ValorDe("TaxaMultaConta");
    Registro r = e.Segmento(lote, u'R', titulo);
    r.Zeros(48).Txt(v._AMulta, 1);
    if (comMulta)
      r.Data(cobranca).Valor(multa == 1   ? taxaMulta.divide(Decimal(100), 6, Rounding::HalfAwayFromZero)
                             : multa == 2 ? taxaMulta
                                          : Decimal(),
                             15, "Multa");
    else
      r.Zeros(8 + 15);
    r.Brancos(110).Zeros(16).Brancos(1).Zeros(12).Brancos(2).Fixo(QStringLiteral("0")).Brancos(9);

    Registro s = e.Segmento(lote, u'S', titulo);
    s.Fixo(QStringLiteral("3")).Brancos(222);

    e.soma += valor;
    return {p.Texto(), q.Texto(), r.Texto(), s.Texto()};
  }

  QString TrailerLote(Execucao& e) override {
    Registro r = InicioTrailerLote(Banco(e), e);
    r.Num(e.titulos, 6, "Quantidade de títulos").Valor(e.soma, 17, "Soma dos valores").Zeros(69).Brancos(125);
    return r.Texto();
  }

  QString TrailerArquivo(Execucao& e) override {
    return InicioTrailerArquivo(Banco(e), e).Fixo(QStringLiteral("000000")).Brancos(205).Texto();
  }
};

}  // namespace

std::unique_ptr<zuli::remessa::TnDestinoRem> zuli::cnab240::CriarBANCOOB240() {
  return std::make_unique<TZuliRemDestBANCOOB240>();
}

static const zuli::remessa::RegistroDestino registro{QStringLiteral("TZuliRemDestBANCOOB240"),
                                                     zuli::cnab240::CriarBANCOOB240};
