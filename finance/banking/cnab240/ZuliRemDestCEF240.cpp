// Caixa's CNAB 240 remittance: SICOB (layout 3, the cedent code "000.00000000.0")
// and SIGCB (layout 27, a beneficiary code of six or seven digits). Both
// headers carry the number read; no line end after the file trailer.
#include "ZuliCnab240.h"
#include "ZuliRetornoCnab240.h"
#include <platform/finance/nosso_numero.h>

#include <platform/db.h>
#include <platform/error.h>
#include <platform/messages.h>
#include <platform/text.h>

using namespace platform;
using namespace zuli::cnab240;
using zuli::remessa::ValoresGravar;

namespace {

QString SoDigitos(const QString& t) {
  QString d;
  for (const QChar c : t)
    if (c.isDigit()) d += c;
  return d;
}

class TZuliRemDestCEF240 : public zuli::retorno::ComRetorno<TnDestinoCnab240> {
 public:
  // SIGCB or SICOB by the header (65-72: zeros in SIGCB); each title is
  // confirmed against the bank's cash accounts by its agency and account or
  // its beneficiary code, and listed, not settled, when none matches.
  Leitura LerArquivo(const QString& caminho, const QString&) override {
    LeiauteRetorno l;
    l.bancos = {QStringLiteral("104")};
    l.cabecalho = [this](const QString& h) { Sigcb = zuli::retorno::Campo(h, 65, 72).toLongLong() == 0; };
    l.nossoNumero = [this](const QString& t, int linha) {
      return Sigcb ? NumeroDoTitulo(t, 42, 56, linha, QStringLiteral("Nosso Número"))
                   : NumeroDoTitulo(t, 49, 56, linha, QStringLiteral("Nosso Número"));
    };
    const LeituraTU r = LerTU(caminho, l);
    const bool sigcb = Sigcb;

    struct Caixa {
      int codigo, agencia;
      qint64 conta;
      QString cedente;
    };
    QList<Caixa> caixas;
    auto ds = platform::nDMConexao().ExecuteQueryView(
        QStringLiteral("select CODIGOCAIXACONTA, NUMEROAGENCIA, NUMEROCONTA, CODIGOCEDENTE from CAIXACONTA "
                       "where CODIGOBANCO = ? order by CODIGOCAIXACONTA"),
        {r.banco});
    for (ds->first(); !ds->eof(); ds->next())
      caixas << Caixa{static_cast<int>(ds->field(0).asInteger()), static_cast<int>(ds->field(1).asInteger()),
                      ds->field(2).asInteger(), SoDigitos(ds->field(3).asString())};

    Leitura leitura;
    QList<int> confirmadas;
    for (int i = 0; i < r.titulos.size(); ++i) {
      zuli::retorno::TituloRetorno t = r.titulos.at(i);
      const QString& seg = r.pares.at(i).t;
      const int linha = r.pares.at(i).linhaT;
      const int agencia = static_cast<int>(zuli::retorno::Numero(seg, 18, 22, linha, QStringLiteral("Agência")));
      const qint64 conta = zuli::retorno::Numero(seg, 24, 35, linha, QStringLiteral("Conta"));
      const QString cedente = zuli::retorno::Campo(seg, sigcb ? 24 : 28, sigcb ? 29 : 35);
      bool achou = false;
      QList<int> daLinha;
      for (const Caixa& c : caixas) {
        const bool mesmaConta = c.agencia == agencia && c.conta == conta;
        const bool mesmoCedente =
            sigcb ? c.cedente.startsWith(cedente) : c.agencia == agencia && c.cedente.mid(3, 8) == cedente;
        if (mesmaConta || mesmoCedente) {
          achou = true;
          daLinha << c.codigo;
          if (!confirmadas.contains(c.codigo)) confirmadas << c.codigo;
        }
      }
      // One account named by the line: the title is looked for there alone.
      if (daLinha.size() == 1) t.caixaConta = daLinha.first();
      if (!achou && t.liquidacao) {
        t.liquidacao = false;
        t.motivo = platform::Vdconsts::text("ZuliSRetornoCedenteNaoLocalizado", cedente.trimmed());
      }
      leitura.titulos << t;
    }
    leitura.caixasConta = confirmadas;
    return leitura;
  }

 protected:
  bool FimComQuebra() const override { return false; }

  void ValidarParametros(const ValoresGravar& v) override { FCarteira = InteiroParametro(v._ACarteira, "Carteira"); }

  QString Banco(const Execucao& e) const { return QString::number(e.Inteiro("CodigoBanco")).rightJustified(3, u'0'); }
  QString Cedente(const Execucao& e) const { return e.Texto("CodigoCedente").trimmed(); }
  QString Agencia4(const Execucao& e) const {
    return QString::number(e.Inteiro("NumeroAgencia")).right(4).rightJustified(4, u'0');
  }
  // The account code after the three-digit operation of a SICOB cedent code.
  QString Codigo(const Execucao& e, int n) const {
    QString d = SoDigitos(Cedente(e));
    if (d.isEmpty()) d = QStringLiteral("0");
    return d.mid(3, 8).rightJustified(n, u'0');
  }
  QString Dv1(const Execucao& e) const { return zuli::banco::M11NossoNumeroCEF(Codigo(e, 8)); }
  QString Dv2(const Execucao& e) const { return zuli::banco::M11NossoNumeroCEF(Agencia4(e) + Codigo(e, 8)); }
  QString Dv3(const Execucao& e) const { return zuli::banco::M11NossoNumeroCEF(Agencia4(e) + Codigo(e, 12)); }
  QString Convenio(const Execucao& e) const {
    QString d = SoDigitos(Cedente(e));
    return Agencia4(e) + d.right(12).rightJustified(12, u'0');
  }
  // The fifteen digits of a SIGCB number: the title's own number, or the
  // sequence inside the whole form (portfolio, "4", fifteen digits, check digit).
  static QString SequenciaSigcb(const QString& digitos) {
    if (digitos.size() == 18 && (digitos.startsWith(QLatin1String("14")) || digitos.startsWith(QLatin1String("24"))))
      return digitos.mid(2, 15);
    return digitos;
  }
  bool Sete(const Execucao& e) const { return zuli::banco::EhCodigoBeneficiario7DigitosCEF(Cedente(e)); }
  static bool Registrada(const ValoresGravar& v) { return InteiroOu(v._ATipoCobranca, 0) == 1; }
  // The beneficiary code as stored, filled with "0" on the right to n.
  static Registro& CedenteCom(Registro& r, const QString& cedente, int n) {
    if (cedente.size() > n) {
      r.Num(cedente, n, "Código do Cedente");  // refuses
    }
    return r.Fixo(cedente.leftJustified(n, u'0'));
  }

  QString CabecalhoArquivo(Execucao& e) override {
    Registro r(QStringLiteral("Header do arquivo"));
    r.Fixo(Banco(e) + QStringLiteral("00000"))
        .Brancos(9)
        .Num(e.Texto("TipoInscr"), 1, "Tipo de Inscrição do Escritório")
        .Digitos(e.Texto("InscrFederal"), 14, "Inscrição do Escritório");
    if (Sigcb)
      r.Zeros(20);
    else
      r.Fixo(Convenio(e)).Brancos(4);
    r.Num(e.Inteiro("NumeroAgencia"), 5, "Agência")
        .Num(e.Texto("DigitoAgencia").trimmed().isEmpty() ? QStringLiteral("0") : e.Texto("DigitoAgencia"), 1,
             "Dígito da Agência");
    if (Sigcb)
      CedenteCom(r, Cedente(e), 14);
    else
      r.Num(Codigo(e, 8), 12, "Código do Cedente").Fixo(Dv1(e)).Fixo(Dv2(e));
    r.Limpo(e.Texto("NomeEscrit"), 30)
        .Limpo(e.Texto("NomeBanco"), 30)
        .Brancos(10)
        .Fixo(QStringLiteral("1"))
        .Data(e.data)
        .Fixo(e.agora.toString(QStringLiteral("HHmmss")))
        .Num(e.numeroLido, 6, "Número do arquivo")
        .Fixo(!Sigcb    ? QStringLiteral("030")
              : Sete(e) ? QStringLiteral("107")
                        : QStringLiteral("101"))
        .Fixo(QStringLiteral("00000"))
        .Brancos(20);
    if (Sigcb)
      r.Txt(e.v->_AProducaoTeste.trimmed() == QLatin1String("1") ? QStringLiteral("REMESSA-PRODUCAO")
                                                                 : QStringLiteral("REMESSA-TESTE"),
            20);
    else
      r.Brancos(20);
    r.Brancos(29);
    return r.Texto();
  }

  QString CabecalhoLote(Execucao& e) override {
    Registro r(QStringLiteral("Header do lote"));
    r.Fixo(Banco(e) + QStringLiteral("00011R0100"))
        .Fixo(!Sigcb    ? QStringLiteral("020")
              : Sete(e) ? QStringLiteral("067")
                        : QStringLiteral("060"))
        .Brancos(1)
        .Num(e.Texto("TipoInscr"), 1, "Tipo de Inscrição do Escritório")
        .Digitos(e.Texto("InscrFederal"), 15, "Inscrição do Escritório");
    if (Sigcb)
      CedenteCom(r, Cedente(e), 20);
    else
      r.Fixo(Convenio(e)).Brancos(4);
    r.Num(e.Inteiro("NumeroAgencia"), 5, "Agência").TxtDireita(e.Texto("DigitoAgencia").trimmed(), 1);
    if (Sigcb)
      r.Num(Sete(e) ? QStringLiteral("000000") : Cedente(e), 6, "Código do Cedente").Zeros(8);
    else
      r.Num(Codigo(e, 8), 12, "Código do Cedente").Fixo(Dv1(e)).Fixo(Dv2(e));
    const QString msg = e.v->_AMensagem;
    r.Limpo(e.Texto("NomeEscrit"), 30)
        .Limpo(msg.left(40), 40)
        .Limpo(msg.size() > 40 ? msg.mid(40) : QString(), 40)
        .Num(e.numeroLido, 8, "Número do arquivo")
        .Data(e.data)
        .Zeros(8)
        .Brancos(33);
    return r.Texto();
  }

  QStringList Segmentos(Execucao& e) override {
    const ValoresGravar& v = *e.v;
    const QString lote = Banco(e) + QStringLiteral("0001");
    const QString titulo = ContextoTitulo(e);
    const Decimal valor = e.ValorDe("ValorCR");
    const QString nosso = SoDigitos(e.Texto("NossoNumero"));
    const QDate vencimento = e.DataDe("DataVctoCR");

    Registro p = e.Segmento(lote, u'P', titulo);
    p.Num(e.Inteiro("NumeroAgencia"), 5, "Agência")
        .Num(e.Texto("DigitoAgencia").trimmed().isEmpty() ? QStringLiteral("0") : e.Texto("DigitoAgencia"), 1,
             "Dígito da Agência");
    if (Sigcb) {
      CedenteCom(p, Cedente(e), 16);
      p.Fixo(QStringLiteral("0"))
          .Fixo(Registrada(v) ? QStringLiteral("14") : QStringLiteral("24"))
          .Num(SequenciaSigcb(nosso), 15, "Nosso Número");
    } else {
      if (nosso.size() < 11) p.Num(nosso + QStringLiteral("00000000000"), 10, "Nosso Número");  // refuses
      p.Fixo(Codigo(e, 12)).Fixo(Dv1(e)).Fixo(Dv3(e)).Brancos(9).Fixo(nosso.left(10)).Fixo(nosso.mid(10, 1));
    }
    p.Fixo(FCarteira == 11 || FCarteira == 12 || FCarteira == 14 ? QStringLiteral("1") : QStringLiteral("3"))
        .Fixo(Registrada(v) ? QStringLiteral("1") : QStringLiteral("2"))
        .Fixo(QStringLiteral("2"))
        .Txt(v._AEmissaoBoleto, 1);
    if (Sigcb)
      p.Txt(v._APostagemTitulo, 1);
    else
      p.Fixo(v._APostagemTitulo.trimmed().compare(QLatin1String("S"), Qt::CaseInsensitive) == 0 ? QStringLiteral("1")
                                                                                                : QStringLiteral("2"));
    p.Txt(e.Texto("NumeroDctoCR"), 11)
        .Brancos(4)
        .Data(vencimento)
        .Valor(valor, 15, "Valor do Título")
        .Fixo(QStringLiteral("000000"))
        .Num(v._AEspecieTitulo, 2, "Espécie do Título")
        .Fixo(QStringLiteral("N"))
        .Data(e.DataDe("DataEmissaoCR"))
        .Txt(v._AJuro, 1);
    const int juro = InteiroOu(v._AJuro, 3);
    if (juro == 1 || juro == 2)
      p.Data(juro == 1 && vencimento.isValid() ? vencimento.addDays(1) : vencimento)
          .Valor(e.ValorDe("TaxaJuroConta"), 15, "Juros de Mora");
    else
      p.Zeros(8 + 15);
    const bool baixa = v._ABxaDevolucao.trimmed() == QLatin1String("1");
    p.Fixo(QStringLiteral("0"))
        .Zeros(8 + 45)
        .Txt(e.Texto("NumeroDctoCR"), 25)
        .Txt(v._AProtesto, 1)
        .Num(v._AProtesto.trimmed() == QLatin1String("1") ? v._AProtestoDias : QStringLiteral("0"), 2,
             "Dias para Protesto")
        .Txt(v._ABxaDevolucao, 1)
        .Num(baixa ? InteiroOu(v._ABxaDevolucaoDias, 0) : 0, 3, "Dias para Baixa/Devolução")
        .Fixo(QStringLiteral("09"));
    if (Sigcb)
      p.Zeros(10);
    else
      p.Brancos(10);
    p.Brancos(1);

    Registro q = e.Segmento(lote, u'Q', titulo);
    q.Num(e.Texto("TipoInscrCli"), 1, "Tipo de Inscrição do Pagador")
        .Digitos(e.Texto("InscrFederalCli"), 15, "Inscrição do Pagador")
        .Limpo(e.Texto("RazaoSocialCliente"), 40)
        .Limpo(EnderecoPagador(e.Texto("LogradCliente"), e.Texto("EnderecoCliente"), e.Inteiro("NumEnderCliente"),
                               e.Texto("ComplEnderCliente"))
                   .left(40),
               40)
        .Limpo(e.Texto("BairroEnderCliente"), 15)
        .Num(Vdsfuncoes_u::TirarMascaraCEP(e.Texto("CEPEnderCliente")), 8, "CEP do Pagador")
        .Limpo(e.Texto("NomeMunic"), 15)
        .Txt(e.Texto("SiglaEstado"), 2)
        .Fixo(Sigcb ? QStringLiteral("0") : QStringLiteral("1"))
        .Zeros(15)
        .Brancos(71);

    const QString tipoMulta = v._AMulta.trimmed();
    const Decimal taxaMulta = e.ValorDe("TaxaMultaConta");
    Registro r = e.Segmento(lote, u'R', titulo);
    if (Sigcb)
      r.Zeros(48);
    else
      r.Brancos(48);
    r.Txt(v._AMulta, 1)
        .Data(Sigcb && tipoMulta != QLatin1String("0") ? vencimento : QDate())
        .Valor(tipoMulta == QLatin1String("0")   ? Decimal()
               : tipoMulta == QLatin1String("1") ? taxaMulta.divide(Decimal(100), 6, Rounding::HalfAwayFromZero)
                                                 : taxaMulta,
               15, "Multa")
        .Brancos(151);

    e.soma += valor;
    return {p.Texto(), q.Texto(), r.Texto()};
  }

  QString TrailerLote(Execucao& e) override {
    const bool totais = Sigcb && !Registrada(*e.v);
    Registro r(QStringLiteral("Trailer do lote"));
    r.Fixo(Banco(e) + QStringLiteral("00015"))
        .Brancos(9)
        .Num(e.segmentos + 2, 6, "Quantidade de registros do lote")
        .Num(totais ? e.titulos : 0, 6, "Quantidade de títulos")
        .Valor(totais ? e.soma : Decimal(), 17, "Soma dos valores")
        .Zeros(23 + 6 + 17);
    if (Sigcb)
      r.Brancos(23);
    else
      r.Zeros(23);
    r.Brancos(125);
    return r.Texto();
  }

  QString TrailerArquivo(Execucao& e) override {
    Registro r(QStringLiteral("Trailer do arquivo"));
    r.Fixo(Banco(e) + QStringLiteral("99999"))
        .Brancos(9)
        .Fixo(QStringLiteral("000001"))
        .Num(e.segmentos + 4, 6, "Quantidade de registros do arquivo")
        .Brancos(211);
    return r.Texto();
  }

 private:
  int FCarteira = 0;
};

}  // namespace

std::unique_ptr<zuli::remessa::TnDestinoRem> zuli::cnab240::CriarCEF240() {
  return std::make_unique<TZuliRemDestCEF240>();
}

static const zuli::remessa::RegistroDestino registro{QStringLiteral("TZuliRemDestCEF240"), zuli::cnab240::CriarCEF240};
