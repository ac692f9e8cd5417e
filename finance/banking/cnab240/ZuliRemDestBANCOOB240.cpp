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
  QString NomeArquivo(const zuli::remessa::Corrida& c) const override { return zuli::remessa::NomeArquivoCbr(c); }
  bool BancoEmiteENumera() const override { return true; }
  QString Recusa(const zuli::remessa::Corrida& c) const override {
    const QString nome = c.layout == 26 ? QStringLiteral("\"Leiaute BANCOOB - Padrão 240\"")
                                        : QStringLiteral("\"Leiaute SICOOB - Padrão 240\"");
    if (c.layout == 26 && c.Texto("pProtesto") == QLatin1String("2"))
      return QStringLiteral("A opção de Protesto selecionada não está disponível para o %1.").arg(nome);
    if (c.Texto("pEmissaoBoleto") == QLatin1String("1"))
      return QStringLiteral("A Emissão de Boleto selecionada não está disponível para o %1.").arg(nome);
    return {};
  }
  void LerCorrida(const zuli::remessa::Corrida& c) override {
    FDiaCobrancaMulta = c.Inteiro("pDiaCobrancaMulta");
    // Only SICOOB's form of the layout registers the negativação.
    if (c.layout == 29) {
      FFormaNegativacao = c.Inteiro("pFormaNegativacao");
      FDiasNegativacao = c.Inteiro("pNegativacaoDias");
    }
  }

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
    return {r.titulos, ContaDoCabecalho(r, {r.banco})};
  }

 protected:
  qint64 NumeroQuandoNulo() const override { return 1; }
  bool PularNossoNumeroZero() const override { return false; }

  void ValidarConta(const Execucao& e) override {
    if (e.convenio.isNull() || e.convenio.toString().trimmed().isEmpty())
      throw Error(Vdconsts::text("ZuliSRemessaConvenio"));
  }

  // The agency's and the account's check digits as numbers (the agency's at `de`, the account's 13 after).
  static Campos Digitos(int de, const Execucao& e) {
    return {
        {de, 1, N, e.Texto("DigitoAgencia").trimmed(), "Dígito da Agência"},
        {de + 13, 1, N, e.Texto("DigitoConta").trimmed(), "Dígito da Conta"},
    };
  }
  bool Negativacao() const { return Layout == 29 && FFormaNegativacao == 2; }

  QString CabecalhoArquivo(Execucao& e) override {
    Registro r = CabecalhoArquivoPadrao(e, "081");
    r.Trocar(Digitos(58, e));
    r.Trocar({{72, 1, A, "0"}, {103, 30, A, "SICOOB"}, {144, 8, D8, e.hoje}, {158, 6, A, "000001"}});
    return r.Texto();
  }

  QString CabecalhoLote(Execucao& e) override { return CabecalhoLotePadrao(e, "040").Trocar(Digitos(59, e)).Texto(); }

  QStringList Segmentos(Execucao& e) override {
    const ValoresGravar& v = *e.v;
    const QString emissao = v._AEmissaoBoleto.trimmed();
    const QString carteira = v._ACarteira.trimmed().isEmpty() ? QStringLiteral("0") : v._ACarteira.trimmed();
    const Decimal valor = e.ValorDe("ValorCR");
    const Decimal taxa = e.ValorDe("TaxaJuroConta");
    const QDate cobranca = e.DataDe("DataVctoCR").addDays(FDiaCobrancaMulta);
    const int juro = InteiroOu(v._AJuro, 0);
    const int protesto = InteiroOu(v._AProtesto, 0);

    Registro p = SegmentoPPadrao(e);
    p.Trocar(Digitos(23, e));
    if (emissao == QLatin1String("2"))
      p.Trocar({
          {38, 10, N, Nutil::LimparStrToInteger(e.Texto("NossoNumero").remove(u'-').trimmed(), 0), "Nosso Número"},
          {48, 2, A, "01"},
          {50, 2, N, v._ATipoCobranca, "Tipo de Cobrança"},
          {52, 1, A, "4"},
          {53, 5, A, ""},
      });
    else
      p.Trocar({{38, 20, A, ""}});
    p.Trocar({
        {58, 1, AI, carteira, "Carteira"},
        {59, 2, A, "0 "},
        {61, 2, X, emissao == QLatin1String("3") ? QStringLiteral("11") : QStringLiteral("22")},
    });
    if (juro == 1 || juro == 2)
      p.Trocar({
          {118, 1, N, juro, "Juro"},
          {119, 8, D8, cobranca},
          {127, 15, V, juro == 1 ? JuroDiario(valor, taxa) : taxa, "Juros de Mora"},
      });
    else
      p.Trocar({{118, 1, A, "0"}, {119, 23, N, 0}});
    p.Trocar({
        {221, 1, X,
         Negativacao()  ? QStringLiteral("8")
         : Layout == 29 ? v._AProtesto.trimmed().left(1).leftJustified(1, u' ')
                        : QStringLiteral("1")},
        {222, 2, N,
         Negativacao()                    ? QString::number(FDiasNegativacao)
         : protesto == 1 || protesto == 2 ? v._AProtestoDias
                                          : QStringLiteral("0"),
         "Dias para Protesto"},
    });

    // The CEP as its five and three digits, whether or not the "-" was stored.
    Registro q = SegmentoQPadrao(e);
    q.Trocar(PagadorSegmentoQ(e, {.palavras = true, .cepEmDuasPartes = true, .estadoADireita = false}));

    const int multa = InteiroOu(v._AMulta, 0);
    const Decimal taxaMulta = e.ValorDe("TaxaMultaConta");
    Registro r = SegmentoRPadrao(e);
    if (v._AMulta.trimmed() != QLatin1String("0"))
      r.Trocar({
          {67, 8, D8, cobranca},
          {75, 15, V,
           multa == 1   ? taxaMulta.divide(Decimal(100), 6, Rounding::HalfAwayFromZero)
           : multa == 2 ? taxaMulta
                        : Decimal(),
           "Multa"},
      });
    else
      r.Trocar({{67, 23, N, 0}});

    Registro s = e.Segmento(u'S');
    s += {
        {18, 1, A, "3"},
        {19, 222, A, ""},
    };

    return {p.Texto(), q.Texto(), r.Texto(), s.Texto()};
  }

  QString TrailerLote(Execucao& e) override { return TrailerLotePadrao(e).Trocar(CobrancaSimples(e)).Texto(); }

  QString ContasNoTrailer() const override { return QStringLiteral("000000"); }

 private:
  int FDiaCobrancaMulta = 0, FFormaNegativacao = 0, FDiasNegativacao = 0;
};

}  // namespace

std::unique_ptr<zuli::remessa::TnDestinoRem> zuli::cnab240::CriarBANCOOB240() {
  return std::make_unique<TZuliRemDestBANCOOB240>();
}

static const zuli::remessa::RegistroDestino registro{{
    .classe = "TZuliRemDestBANCOOB240",
    .fabrica = zuli::cnab240::CriarBANCOOB240,
    .remessas = {{26,
                  "BANCOOB - Padrão 240",
                  {756},
                  {.toma = {"pCaminhoPastaDestino", "pCarteira"},
                   .listas = {{"pEmissaoBoleto", {{}, "3"}}},
                   .especies = zuli::cnab240::EspeciesSicoob()}},
                 {29,
                  "SICOOB - Padrão 240",
                  {756},
                  {.toma = {"pCaminhoPastaDestino", "pCarteira", "pFormaNegativacao", "pNegativacaoDias",
                            "pDiaCobrancaMulta"},
                   .listas = {{"pEmissaoBoleto", {{}, "3"}},
                              {"pFormaNegativacao", {"Não Incluir=0\r\nNegativação Sem Protesto=2", {}}}},
                   .especies = zuli::cnab240::EspeciesSicoob()}}},
    .retornos = {{.numero = 26, .legenda = "BANCOOB - Padrão 240"}},
}};
