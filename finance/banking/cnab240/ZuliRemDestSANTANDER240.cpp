// Santander's CNAB 240 remittance (layout 17, banks 008, 033, 351 and 353): the
// transmission code in both headers, the file header with the number read and
// the batch header with the next one, and no line end after the file trailer.
#include "ZuliCnab240.h"
#include "ZuliRetornoCnab240.h"

#include <platform/messages.h>
#include <platform/text.h>

#include <QSet>

using namespace platform;
using namespace zuli::cnab240;
using zuli::remessa::ValoresGravar;

namespace {

class TZuliRemDestSANTANDER240 : public zuli::retorno::ComRetorno<TnDestinoCnab240> {
 public:
  // The bank's fee of T 194-208 is always taken.
  TZuliRemDestSANTANDER240() { ImportarTarifa = true; }

  // Each title's bank account must be a cash account: one message per account
  // that is not, and its titles are listed, not settled.
  Leitura LerArquivo(const QString& caminho, const QString&) override {
    LeiauteRetorno l;
    l.bancos = {QStringLiteral("353"), QStringLiteral("008"), QStringLiteral("033"),
                QStringLiteral("351"), QStringLiteral("356"), QStringLiteral("275")};
    l.nossoNumero = [](const QString& t, int linha) {
      return NumeroDoTitulo(t, 41, 52, linha, QStringLiteral("Nosso Número"));
    };
    l.tarifaDe = 194;
    l.jurosU = false;
    LeituraTU r = LerTU(caminho, l);
    Leitura leitura;
    QSet<QString> avisadas;
    QSet<int> caixas;
    for (int i = 0; i < r.titulos.size(); ++i) {
      zuli::retorno::TituloRetorno t = r.titulos.at(i);
      const QString& seg = r.pares.at(i).t;
      const int linha = r.pares.at(i).linhaT;
      const int banco = static_cast<int>(zuli::retorno::Numero(seg, 1, 3, linha, QStringLiteral("Banco")));
      const int agencia = static_cast<int>(zuli::retorno::Numero(seg, 18, 21, linha, QStringLiteral("Agência")));
      const qint64 conta = zuli::retorno::Numero(seg, 23, 31, linha, QStringLiteral("Conta"));
      QVariant caixa;
      if (VerificarCfgBancaria(caixa, banco, agencia, static_cast<double>(conta), QString())) {
        caixas.insert(caixa.toInt());
        t.caixaConta = caixa.toInt();  // the title is looked for on its own account
      } else if (t.liquidacao) {
        const QString aviso = Vdconsts::text("ZuliSCnab240ContaNaoConfigurada", QString::number(banco),
                                             QString::number(agencia), QString::number(conta));
        if (!avisadas.contains(aviso)) {
          avisadas.insert(aviso);
          SetMensagem(aviso);
        }
        t.liquidacao = false;
        t.motivo = Vdconsts::text("ZuliSCnab240ContaSemCaixa", QString::number(banco), QString::number(agencia),
                                  QString::number(conta));
      }
      leitura.titulos << t;
    }
    leitura.caixasConta = QList<int>(caixas.cbegin(), caixas.cend());
    std::sort(leitura.caixasConta.begin(), leitura.caixasConta.end());
    return leitura;
  }

 protected:
  bool FimComQuebra() const override { return false; }

  QString Banco(const Execucao& e) const { return QString::number(e.Inteiro("CodigoBanco")).rightJustified(3, u'0'); }

  // Agency, digit, account and digit when the assignor code is "0"; else
  // agency, "0" and the code.
  static QString CodigoTransmissao(const Execucao& e) {
    Registro r(QStringLiteral("Código de transmissão"));
    r.Num(e.Inteiro("NumeroAgencia"), 4, "Agência");
    const QString cedente = e.Texto("CodigoCedente").trimmed();
    if (cedente == QLatin1String("0"))
      r.Num(e.Texto("DigitoAgencia"), 1, "Dígito da Agência")
          .Num(e.Inteiro("NumeroConta"), 9, "Conta")
          .Num(e.Texto("DigitoConta"), 1, "Dígito da Conta");
    else
      r.Fixo(QStringLiteral("0")).Num(cedente.left(10), 10, "Código do Cedente");
    return r.Texto(15);
  }

  QString CabecalhoArquivo(Execucao& e) override {
    Registro r(QStringLiteral("Header do arquivo"));
    r.Fixo(Banco(e) + QStringLiteral("00000"))
        .Brancos(8)
        .Num(e.Texto("TipoInscr"), 1, "Tipo de Inscrição do Escritório")
        .Digitos(e.Texto("InscrFederal"), 15, "Inscrição do Escritório")
        .Fixo(CodigoTransmissao(e))
        .Brancos(25)
        .Limpo(e.Texto("NomeEscrit"), 30)
        .Txt(QStringLiteral("BANCO SANTANDER"), 30)
        .Brancos(10)
        .Fixo(QStringLiteral("1"))
        .Data(e.data)
        .Brancos(6)
        .Num(e.numeroLido, 6, "Número do arquivo")
        .Fixo(QStringLiteral("040"))
        .Brancos(74);
    return r.Texto();
  }

  QString CabecalhoLote(Execucao& e) override {
    Registro r(QStringLiteral("Header do lote"));
    r.Fixo(Banco(e) + QStringLiteral("00011R01"))
        .Brancos(2)
        .Fixo(QStringLiteral("030"))
        .Brancos(1)
        .Num(e.Texto("TipoInscr"), 1, "Tipo de Inscrição do Escritório")
        .Digitos(e.Texto("InscrFederal"), 15, "Inscrição do Escritório")
        .Brancos(20)
        .Fixo(CodigoTransmissao(e))
        .Brancos(5)
        .Limpo(e.Texto("NomeEscrit"), 30)
        .Txt(e.v->_AMensagem, 80)
        .Num(e.NumeroNovo(), 8, "Número do arquivo")
        .Data(e.hoje)
        .Brancos(41);
    return r.Texto();
  }

  QStringList Segmentos(Execucao& e) override {
    const ValoresGravar& v = *e.v;
    const QString lote = Banco(e) + QStringLiteral("0001");
    const QString titulo = ContextoTitulo(e);
    const Decimal valor = e.ValorDe("ValorCR");
    const Decimal taxa = e.ValorDe("TaxaJuroConta");
    const QString protestoDias = v._AProtestoDias.trimmed().isEmpty() ? QStringLiteral("0") : v._AProtestoDias;

    Registro p = e.Segmento(lote, u'P', titulo);
    p.Num(e.Inteiro("NumeroAgencia"), 4, "Agência")
        .Num(e.Texto("DigitoAgencia"), 1, "Dígito da Agência")
        .Num(e.Inteiro("NumeroConta"), 9, "Conta")
        .TxtDireita(e.Texto("DigitoConta").trimmed(), 1)
        .Num(e.Inteiro("NumeroConta"), 9, "Conta")
        .TxtDireita(e.Texto("DigitoConta").trimmed(), 1)
        .Brancos(2)
        .Num(e.Texto("NossoNumero"), 13, "Nosso Número")
        .Fixo(v._ATipoCobranca.trimmed() == QLatin1String("1") ? QStringLiteral("5") : QStringLiteral("1"))
        .Txt(v._ATipoCobranca, 1)
        .Fixo(QStringLiteral("1"))
        .Brancos(2)
        .Txt(e.Texto("NumeroDctoCR"), 15)
        .Data(e.DataDe("DataVctoCR"))
        .Valor(valor, 15, "Valor do Título")
        .Num(e.Inteiro("NumeroAgencia"), 4, "Agência")
        .Num(e.Texto("DigitoAgencia"), 1, "Dígito da Agência")
        .Brancos(1)
        .Num(v._AEspecieTitulo, 2, "Espécie do Título")
        .Fixo(QStringLiteral("N"))
        .Data(e.DataDe("DataEmissaoCR"))
        .Txt(v._AJuro, 1)
        .Data(e.DataDe("DataVctoCR"));
    switch (InteiroOu(v._AJuro, 3)) {
      case 1:
        p.Valor(JuroDiario(valor, taxa), 15, "Juros de Mora");
        break;
      case 2:
      case 6:
        p.Taxa(taxa, 15, "Juros de Mora");
        break;
      case 5:
        p.Valor(taxa, 15, "Juros de Mora");
        break;
      default:
        p.Zeros(15);
    }
    const bool baixa = v._ABxaDevolucao.trimmed() == QLatin1String("1");
    p.Fixo(QStringLiteral("0"))
        .Zeros(8 + 45)
        .Txt(e.Texto("NumeroDctoCR"), 25)
        .Fixo(v._AProtesto.trimmed() == QLatin1String("3") ? QStringLiteral("0") : v._AProtesto.left(1))
        .Num(protestoDias, 2, "Dias para Protesto")
        .Txt(v._ABxaDevolucao, 1)
        .Fixo(QStringLiteral("0"))
        .Num(baixa ? v._ABxaDevolucaoDias : QStringLiteral("0"), 2, "Dias para Baixa/Devolução")
        .Fixo(QStringLiteral("00"))
        .Brancos(11);

    Registro q = e.Segmento(lote, u'Q', titulo);
    q.Num(e.Texto("TipoInscrCli"), 1, "Tipo de Inscrição do Pagador")
        .Digitos(e.Texto("InscrFederalCli"), 15, "Inscrição do Pagador")
        .Txt(e.Texto("RazaoSocialCliente"), 40)
        .Limpo(e.Texto("LogradCliente") + u' ' + e.Texto("EnderecoCliente") + u' ' + e.Texto("NumEnderCliente") + u' ' +
                   e.Texto("ComplEnderCliente"),
               40)
        .Limpo(e.Texto("BairroEnderCliente"), 15)
        .Num(Vdsfuncoes_u::TirarMascaraCEP(e.Texto("CEPEnderCliente")).left(8), 8, "CEP do Pagador")
        .Limpo(e.Texto("NomeMunic"), 15)
        .Txt(e.Texto("SiglaEstado"), 2)
        .Fixo(QStringLiteral("0"))
        .Zeros(15)
        .Brancos(40)
        .Zeros(12)
        .Brancos(19);

    // No fine value without a fine.
    const bool multa = v._AMulta.trimmed() != QLatin1String("0");
    const QDate vencimento = e.DataDe("DataVctoCR");
    Registro r = e.Segmento(lote, u'R', titulo);
    r.Fixo(QStringLiteral("0"))
        .Zeros(8 + 15)
        .Brancos(24)
        .Txt(v._AMulta, 1)
        .Data(vencimento.isValid() ? vencimento.addDays(DiaCobrancaMulta) : QDate())
        .Valor(multa ? e.ValorDe("TaxaMultaConta") : Decimal(), 15, "Multa")
        .Brancos(151);

    e.soma += valor;
    return {p.Texto(), q.Texto(), r.Texto()};
  }

  QString TrailerLote(Execucao& e) override {
    Registro r(QStringLiteral("Trailer do lote"));
    r.Fixo(Banco(e) + QStringLiteral("00015"))
        .Brancos(9)
        .Num(e.segmentos + 2, 6, "Quantidade de registros do lote")
        .Brancos(217);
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
};

}  // namespace

std::unique_ptr<zuli::remessa::TnDestinoRem> zuli::cnab240::CriarSantander240() {
  return std::make_unique<TZuliRemDestSANTANDER240>();
}

static const zuli::remessa::RegistroDestino registro{QStringLiteral("TZuliRemDestSANTANDER240"),
                                                     zuli::cnab240::CriarSantander240};
