// Banrisul (041), CNAB 400: the instructions worked out once per file, the
// title number written only for the bank's own issue ("08"), a trailer with
// the file's total, and a return found in the bank's cash accounts.
#include "ZuliCnab400.h"
#include "ZuliDetalhamentoNota.h"

#include <platform/clock.h>
#include <platform/db.h>
#include <platform/error.h>
#include <platform/text.h>

using namespace platform;
using namespace zuli::remessa;
using namespace zuli::retorno;

namespace zuli::cnab400 {

class TZuliRemDestBANRISUL400 : public TZuliRemDestCNAB400 {
 public:
  int PegarCodigoBanco() const override { return 41; }

  void MontarHeader(Escritor& w, const Dataset& ds, const ValoresGravar& v, qint64) override {
    FTotal = Decimal();
    Instrucoes(ds, v);
    Registro r;
    r.Texto(1, 9, QStringLiteral("01REMESSA"))
        .Numero(27, 30, ds[QStringLiteral("NumeroAgencia")].asString())
        .Numero(31, 39, Digitos(ds[QStringLiteral("CodigoCedente")].asString()))
        .TextoLimpo(47, 76, ds[QStringLiteral("NomeEscrit")].asString())
        .Texto(77, 87, QStringLiteral("041BANRISUL"))
        .Data(95, 100, Nutil::Date());
    w.Escrever(r);
  }

  void MontarDetalhe(Escritor& w, const Dataset& ds, const ValoresGravar& v) override {
    const auto s = [&ds](const char* c) { return ds[QLatin1String(c)].asString(); };
    const auto d = [&ds](const char* c) { return ds[QLatin1String(c)].asDate(); };
    const auto dec = [&ds](const char* c) {
      const Field& f = ds[QLatin1String(c)];
      return f.isNull() ? Decimal() : f.asDecimal();
    };
    const Decimal juro = dec("TaxaJuroConta");
    const QString carteira = v._ACarteira;
    Registro r;
    r.Texto(1, 1, QStringLiteral("1"))
        .Numero(18, 21, s("NumeroAgencia"))
        .Numero(22, 30, Digitos(s("CodigoCedente")))
        .Texto(38, 62, s("NumeroDctoCR"));
    if (v._AEmissaoBoleto.trimmed().toInt() == 8) r.Numero(63, 72, s("NossoNumero").trimmed());
    if (carteira != QLatin1String("R") && carteira != QLatin1String("S"))
      r.Texto(73, 104, Nutil::LimparAcentuacao(v._AMensagem));
    r.Texto(108, 108, carteira)
        .Texto(109, 110, QStringLiteral("01"))
        .Texto(111, 120, s("NumeroDctoCR"))
        .Data(121, 126, d("DataVctoCR"))
        .Valor(127, 139, dec("ValorCR"))
        .Texto(140, 142, QStringLiteral("041"))
        .Texto(148, 149, v._AEmissaoBoleto)
        .Texto(150, 150, (AceiteByte != 0 || Aceite) && !SemAceite() ? QStringLiteral("A") : QStringLiteral("N"))
        .Data(151, 156, d("DataEmissaoCR"))
        .Texto(157, 158, FInstrucao1)
        .Texto(159, 160, FInstrucao2)
        .Texto(161, 161, FCodigoJuro);
    const Decimal valorJuro = ValorJuro(v, dec("ValorCR"), juro);
    if (v._AJuro != QLatin1String("3") && Decimal() < valorJuro) r.Valor(162, 173, valorJuro);
    r.Numero(219, 220, ds[QStringLiteral("TipoInscrCli")].asInteger())
        .Numero(221, 234, Digitos(s("InscrFederalCli")))
        .TextoLimpo(235, 269, s("RazaoSocialCliente"))
        .TextoLimpo(275, 314,
                    s("LogradCliente") + QLatin1Char(' ') + s("EnderecoCliente") + QLatin1Char(' ') +
                        s("NumEnderCliente") + QLatin1Char(' ') + s("ComplEnderCliente"))
        .Texto(322, 326, FMulta)
        .Numero(327, 334, Vdsfuncoes_u::TirarMascaraCEP(s("CEPEnderCliente")))
        .TextoLimpo(335, 349, s("NomeMunic"))
        .Texto(350, 351, s("SiglaEstado"))
        .Texto(370, 371, FDiasProtesto);
    w.Escrever(r);
    FTotal = FTotal + dec("ValorCR");
    DepoisDoDetalhe(w, ds);
  }

  void MontarTrailer(Escritor& w, const Dataset&, const ValoresGravar&) override {
    Registro r;
    r.Texto(1, 1, QStringLiteral("9"));
    if (Decimal() < FTotal) r.Valor(28, 40, FTotal);
    w.Escrever(r);
  }

  // Every Banrisul account of the office; none: nothing is matched.
  QList<int> PegarCaixasConta(const QStringList&) override { return CaixasDoBanco(PegarCodigoBanco()); }
  int PegarAgenciaRetorno(const QStringList&) override { return 0; }
  qint64 PegarContaRetorno(const QStringList&) override { return 0; }

  // The bank's tariff always goes with the receipt.
  Leitura LerArquivo(const QString& caminho, const QString& tipoCobranca) override {
    ImportarTarifa = true;
    return TZuliRemDestCNAB400::LerArquivo(caminho, tipoCobranca);
  }

  TituloRetorno TratarLinhaRetorno(const QString& linha, int n) override {
    TituloRetorno t;
    t.linha = n;
    t.nossoNumero = QString::number(Numero(linha, 127, 134, n, QStringLiteral("Nosso Número")));
    t.ocorrencia = Campo(linha, 109, 110);
    t.dataPagamento = Data(linha, 111, 116, n);
    t.tarifa = Valor(linha, 176, 188, n, QStringLiteral("Tarifa"));
    t.desconto = Valor(linha, 241, 253, n, QStringLiteral("Desconto"));
    t.valorPago = Valor(linha, 254, 266, n, QStringLiteral("Valor Pago"));
    t.juros = Valor(linha, 267, 279, n, QStringLiteral("Juros"));
    SoLiquidacao(t);
    return t;
  }

 protected:
  // What the variant with payer detail changes.
  virtual bool SemAceite() const { return false; }
  virtual Decimal ValorJuro(const ValoresGravar&, const Decimal&, const Decimal& taxa) const { return taxa; }
  virtual void DepoisDoDetalhe(Escritor&, const Dataset&) {}

 private:
  // What is the same in every detail of the file.
  void Instrucoes(const Dataset& ds, const ValoresGravar& v) {
    const Field& f = ds[QStringLiteral("TaxaMultaConta")];
    const Decimal taxa = f.isNull() ? Decimal() : f.asDecimal();
    const bool multa = Decimal() < taxa && v._AMulta != QLatin1String("0");
    FMulta = multa ? QString::number(Nutil::RoundValor(taxa * Decimal(10), 0).toString().section(u'.', 0, 0).toInt())
                             .rightJustified(3, u'0') +
                         QStringLiteral("01")
                   : QString(5, u' ');
    const QString protesto = v._AProtesto.trimmed();
    const bool protestar = protesto == QLatin1String("1") || protesto == QLatin1String("2");
    FInstrucao1 = protestar ? QStringLiteral("09") : QStringLiteral("23");
    bool ok = true;
    const int dias = protestar ? v._AProtestoDias.trimmed().toInt(&ok) : 0;
    if (!ok)
      throw Error(
          QStringLiteral("Dias de protesto \"%1\" não é um número: o arquivo não foi gerado.").arg(v._AProtestoDias));
    FDiasProtesto = dias == 0 ? QStringLiteral("  ") : QString::number(dias).rightJustified(2, u'0');
    FInstrucao2 = (protestar || protesto == QLatin1String("3")) && v._AMulta != QLatin1String("0")
                      ? QStringLiteral("18")
                      : QStringLiteral("  ");
    FCodigoJuro = v._AJuro == QLatin1String("1")   ? QStringLiteral("0")
                  : v._AJuro == QLatin1String("2") ? QStringLiteral("1")
                                                   : QStringLiteral(" ");
  }

  QString FMulta, FInstrucao1, FInstrucao2, FDiasProtesto, FCodigoJuro;
  Decimal FTotal;
};

// Banrisul with payer detail (layout 25, remittance only): after each title,
// records of occurrence "98" whose 90-character lines list the invoice's
// services and the taxes withheld from it, for the back of the boleto.
class TZuliRemDestBANRISULSacado final : public TZuliRemDestBANRISUL400 {
 protected:
  bool SemAceite() const override { return true; }
  // "1" the amount per day of the monthly rate; otherwise the rate.
  Decimal ValorJuro(const ValoresGravar& v, const Decimal& valor, const Decimal& taxa) const override {
    return v._AJuro.trimmed() == QLatin1String("1") ? PegarValorJuroDia(QStringLiteral("1"), valor, taxa) : taxa;
  }

  void DepoisDoDetalhe(Escritor& w, const Dataset& ds) override {
    const QString documento = ds[QStringLiteral("NumeroDctoCR")].asString();
    const DocumentoNota nota = SepararDocumento(documento);
    if (nota.serie.isEmpty()) return;
    const int escrit = static_cast<int>(ds[QStringLiteral("CodigoEscrit")].asInteger());
    const DetalhamentoNota d = CarregarDetalhamento(escrit, nota);
    QStringList linhas;
    for (const ServicoDetalhado& s : d.servicos) {
      const QString valor = QStringLiteral(" R$ ") + FormatarDecimal(s.valor, QStringLiteral("##0.00"));
      const QString texto = Nutil::LimparAcentuacao(s.descricao) + u' ' + Nutil::LimparAcentuacao(s.observacao);
      // A long text is cut before its amount, which stays at the end of the line.
      linhas << (texto.size() + valor.size() > Linha ? texto.left(Linha - valor.size()) : texto) + valor;
    }
    if (Decimal() < d.retido)
      linhas << QStringLiteral("Impostos Retidos(-) R$ ") + FormatarDecimal(d.retido, QStringLiteral("##0.00"));
    if (linhas.isEmpty()) return;
    const QString inscricao = Digitos(PegarInscricaoEstab(escrit));
    for (int i = 0; i < linhas.size(); i += 3) {
      Registro r;
      r.Texto(1, 3, QStringLiteral("102"))
          .Numero(4, 17, inscricao)
          .Numero(18, 30, Digitos(ds[QStringLiteral("CodigoCedente")].asString()))
          .Texto(38, 62, documento.toUpper())
          .Numero(63, 72, ds[QStringLiteral("NossoNumero")].asString().trimmed())
          .Texto(108, 110, QStringLiteral("198"))
          .Texto(112, 201, linhas.value(i).toUpper())
          .Texto(203, 292, linhas.value(i + 1).toUpper())
          .Texto(294, 383, linhas.value(i + 2).toUpper());
      w.Escrever(r);
    }
  }

 private:
  static constexpr int Linha = 90;
};

std::unique_ptr<TnDestinoRem> CriarBanrisul400() { return std::make_unique<TZuliRemDestBANRISUL400>(); }
std::unique_ptr<TnDestinoRem> CriarBanrisulSacado() { return std::make_unique<TZuliRemDestBANRISULSacado>(); }

namespace {
const RegistroDestino registro{QStringLiteral("TZuliRemDestBANRISUL400"), CriarBanrisul400};
const RegistroDestino registroSacado{QStringLiteral("TZuliRemDestBANRISULSacado"), CriarBanrisulSacado};
}  // namespace

}  // namespace zuli::cnab400
