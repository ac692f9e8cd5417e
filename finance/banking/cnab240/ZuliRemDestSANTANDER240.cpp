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

// Writes the remittance by taking the shared standard records and overwriting the positions where
// this bank differs, and reads the return by handing a layout to LerTU. LerCorrida has to run
// before Segmentos, since the day count it stores goes into the segment R of every title. On the
// return, LerArquivo goes over the titles LerTU produced and ties each one to a cash account found
// from its own T segment, not from the file header.
class TZuliRemDestSANTANDER240 : public zuli::retorno::ComRetorno<TnDestinoCnab240> {
 public:
  // Until this runs the field holds 0, and the fine date in segment R equals the due date.
  void LerCorrida(const zuli::remessa::Corrida& c) override { FDiaCobrancaMulta = c.Inteiro("pDiaCobrancaMulta"); }

  // The bank's fee of T 194-208 is always taken.
  TZuliRemDestSANTANDER240() { ImportarTarifa = true; }

  // Each title's bank account must be a cash account: one message per account
  // that is not, and its titles are listed, not settled.
  Leitura LerArquivo(const QString& caminho, const QString&) override {
    LeiauteRetorno l;
    // A return may also come under 356 or 275, codes the remittance registration below does not
    // list. LerTU refuses a header whose code is outside this list.
    l.bancos = {QStringLiteral("353"), QStringLiteral("008"), QStringLiteral("033"),
                QStringLiteral("351"), QStringLiteral("356"), QStringLiteral("275")};
    l.nossoNumero = [](const QString& t, int linha) {
      return NumeroDoTitulo(t, 41, 52, linha, QStringLiteral("Nosso Número"));
    };
    l.tarifaDe = 194;
    // With this off, LerTU does not read U 18-32 as interest.
    l.jurosU = false;
    LeituraTU r = LerTU(caminho, l);
    Leitura leitura;
    QSet<QString> avisadas;
    QSet<int> caixas;
    // LerTU fills titulos and pares in the same pass, so index i gives a title together with its
    // own T and U lines. The title is copied, changed and appended, which keeps the file's order.
    for (int i = 0; i < r.titulos.size(); ++i) {
      zuli::retorno::TituloRetorno t = r.titulos.at(i);
      const QString& seg = r.pares.at(i).t;
      const int linha = r.pares.at(i).linhaT;
      const int banco = static_cast<int>(zuli::retorno::Numero(seg, 1, 3, linha, QStringLiteral("Banco")));
      const int agencia = static_cast<int>(zuli::retorno::Numero(seg, 18, 21, linha, QStringLiteral("Agência")));
      // The account is handed on as a double below; its nine positions, 23-31, stay far under the
      // size at which a double loses whole numbers.
      const qint64 conta = zuli::retorno::Numero(seg, 23, 31, linha, QStringLiteral("Conta"));
      QVariant caixa;
      if (VerificarCfgBancaria(caixa, banco, agencia, static_cast<double>(conta), QString())) {
        // Many titles can share an account; the set keeps its cash account once.
        caixas.insert(caixa.toInt());
        t.caixaConta = caixa.toInt();  // the title is looked for on its own account
      } else if (t.liquidacao) {
        // Reached by titles still marked for settlement: one that LerTU turned down for its
        // occurrence or a zero amount keeps that reason and raises no message.
        const QString aviso = Vdconsts::text("ZuliSCnab240ContaNaoConfigurada", QString::number(banco),
                                             QString::number(agencia), QString::number(conta));
        // The text carries bank, agency and account, so it serves as the key: three titles of one
        // unknown account give one message, yet all three are marked unsettled below.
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
    // QSet iterates in no defined order; sorting makes the list come out the same on every read.
    std::sort(leitura.caixasConta.begin(), leitura.caixasConta.end());
    return leitura;
  }

 protected:
  bool FimComQuebra() const override { return false; }

  // Agency, digit, account and digit when the assignor code is "0"; else
  // agency, "0" and the code.
  static QString CodigoTransmissao(const Execucao& e) {
    // Both branches fill positions 1-15 without a gap: 4 + 1 + 9 + 1 with the account, 4 + 1 + 10
    // with the assignor code. The headers reserve exactly 15 positions for the result, 33-47 in
    // the file header and 54-68 in the batch header.
    Registro r(QStringLiteral("Código de transmissão"));
    r += {
        {1, 4, N, e.Inteiro("NumeroAgencia"), "Agência"},
    };
    const QString cedente = e.Texto("CodigoCedente").trimmed();
    // The comparison is with the exact text "0" after trimming, so an empty code or "00" takes the
    // second branch. There a longer code keeps its first ten characters: "123456789012" becomes
    // "1234567890".
    if (cedente == QLatin1String("0"))
      r += {
          {5, 1, N, e.Texto("DigitoAgencia"), "Dígito da Agência"},
          {6, 9, N, e.Inteiro("NumeroConta"), "Conta"},
          {15, 1, N, e.Texto("DigitoConta"), "Dígito da Conta"},
      };
    else
      r += {
          {5, 1, A, "0"},
          {6, 10, N, cedente.left(10), "Código do Cedente"},
      };
    return r.Texto(15);
  }

  QString CabecalhoArquivo(Execucao& e) override {
    Registro r = CabecalhoArquivoPadrao(e, "040");
    r.Trocar({
        {9, 8, A, ""},
        {17, 1, N, e.Texto("TipoInscr"), "Tipo de Inscrição do Escritório"},
        {18, 15, N, Nutil::SoDigitosOuZero(e.Texto("InscrFederal")), "Inscrição do Escritório"},
        {33, 15, A, CodigoTransmissao(e)},
        {48, 25, A, ""},
        {103, 30, A, "BANCO SANTANDER"},
        {152, 6, A, ""},
        {167, 74, A, ""},
    });
    return r.Texto();
  }

  QString CabecalhoLote(Execucao& e) override {
    Registro r = CabecalhoLotePadrao(e, "030");
    r.Trocar({
        {54, 15, A, CodigoTransmissao(e)},
        {69, 5, A, ""},
        {104, 80, A, e.v->_AMensagem},
        {184, 8, N, e.NumeroNovo(), "Número do arquivo"},
        {200, 41, A, ""},
    });
    return r.Texto();
  }

  QStringList Segmentos(Execucao& e) override {
    const ValoresGravar& v = *e.v;
    const Decimal valor = e.ValorDe("ValorCR");
    const Decimal taxa = e.ValorDe("TaxaJuroConta");
    // A blank day count becomes "0", so that the numeric field at 222-223 gets a number.
    const QString protestoDias = v._AProtestoDias.trimmed().isEmpty() ? QStringLiteral("0") : v._AProtestoDias;
    // The write-off days go out when the choice is "1"; with another choice 226-227 gets zero,
    // even if days were filled in.
    const bool baixa = v._ABxaDevolucao.trimmed() == QLatin1String("1");
    // The second argument, 3, leads to the last branch of the choice below, which writes zero
    // interest.
    const int juro = InteiroOu(v._AJuro, 3);
    const QDate vencimento = e.DataDe("DataVctoCR");

    Registro p = SegmentoPPadrao(e);
    // The interest at 127-141 follows juro: 1 writes the daily amount JuroDiario works out from
    // the title's value and the rate, 2 and 6 the rate passed through Taxa, 5 the account's figure
    // as it stands, and the rest, 3 and 4 included, zero. Two choices are recoded: collection type
    // "1" puts "5" at 58 and others put "1", while protest "3" puts "0" at 221 and others go out
    // by their first character. The account and its digit appear twice, at 23-32 and 33-42.
    p.Trocar({
        {18, 4, N, e.Inteiro("NumeroAgencia"), "Agência"},
        {22, 1, N, e.Texto("DigitoAgencia"), "Dígito da Agência"},
        {23, 9, N, e.Inteiro("NumeroConta"), "Conta"},
        {32, 1, AD, e.Texto("DigitoConta").trimmed()},
        {33, 9, N, e.Inteiro("NumeroConta"), "Conta"},
        {42, 1, AD, e.Texto("DigitoConta").trimmed()},
        {43, 2, A, ""},
        {45, 13, N, e.Texto("NossoNumero"), "Nosso Número"},
        {58, 1, X, v._ATipoCobranca.trimmed() == QLatin1String("1") ? QStringLiteral("5") : QStringLiteral("1")},
        {59, 1, A, v._ATipoCobranca},
        {60, 1, A, "1"},
        {61, 2, A, ""},
        {101, 4, N, e.Inteiro("NumeroAgencia"), "Agência"},
        {105, 1, N, e.Texto("DigitoAgencia"), "Dígito da Agência"},
        {119, 8, D8, vencimento},
        juro == 1                ? Campo{127, 15, V, JuroDiario(valor, taxa), "Juros de Mora"}
        : juro == 2 || juro == 6 ? Campo{127, 15, V, Taxa(taxa), "Juros de Mora"}
        : juro == 5              ? Campo{127, 15, V, taxa, "Juros de Mora"}
                                 : Campo{127, 15, N, 0},
        {221, 1, X, v._AProtesto.trimmed() == QLatin1String("3") ? QStringLiteral("0") : v._AProtesto.left(1)},
        {222, 2, N, protestoDias, "Dias para Protesto"},
        {224, 1, A, v._ABxaDevolucao},
        {225, 1, A, "0"},
        {226, 2, N, baixa ? v._ABxaDevolucaoDias : QStringLiteral("0"), "Dias para Baixa/Devolução"},
        {228, 2, A, "00"},
        {230, 11, A, ""},
    });

    Registro q = SegmentoQPadrao(e);
    // The four address parts are joined before cleaning and share one field of 40 positions,
    // 74-113.
    q.Trocar({
        {34, 40, A, e.Texto("RazaoSocialCliente")},
        {74, 40, A,
         Limpar(e.Texto("LogradCliente") + u' ' + e.Texto("EnderecoCliente") + u' ' + e.Texto("NumEnderCliente") +
                u' ' + e.Texto("ComplEnderCliente"))},
        {129, 8, N, Vdsfuncoes_u::TirarMascaraCEP(e.Texto("CEPEnderCliente")).left(8), "CEP do Pagador"},
        {152, 2, A, e.Texto("SiglaEstado")},
        {210, 12, N, 0},
        {222, 19, A, ""},
    });

    // No fine value without a fine.
    const bool multa = v._AMulta.trimmed() != QLatin1String("0");
    Registro r = SegmentoRPadrao(e);
    // The fine date is the due date plus the days of the run: due on 10 March with 5 days gives 15
    // March. Without a valid due date a null date is passed. The date is filled in even when there
    // is no fine and the value is zero.
    r.Trocar({
        {42, 24, A, ""},
        {67, 8, D8, vencimento.isValid() ? vencimento.addDays(FDiaCobrancaMulta) : QDate()},
        {75, 15, V, multa ? e.ValorDe("TaxaMultaConta") : Decimal(), "Multa"},
        {90, 151, A, ""},
    });

    return {p.Texto(), q.Texto(), r.Texto()};
  }

  // 24 + 217 - 1 = 240, so everything after position 23 is blanked to the end of the record.
  QString TrailerLote(Execucao& e) override { return TrailerLotePadrao(e).Trocar({{24, 217, A, ""}}).Texto(); }

 private:
  int FDiaCobrancaMulta = 0;
};

}  // namespace

std::unique_ptr<zuli::remessa::TnDestinoRem> zuli::cnab240::CriarSantander240() {
  return std::make_unique<TZuliRemDestSANTANDER240>();
}

// The numbers after "=" in pJuro are the ones Segmentos compares with; a choice added here without
// a branch there would write zero interest.
static const zuli::remessa::RegistroDestino registro{{
    .classe = "TZuliRemDestSANTANDER240",
    .fabrica = zuli::cnab240::CriarSantander240,
    .remessas =
        {{17,
          "Santander - Padrão 240",
          {8, 33, 351, 353},
          {.toma = {"pDiaCobrancaMulta", "pBxaDevolucao"},
           .listas = {{"pMulta", {"Valor Fixo=1\r\nPercentual=2\r\n", "1"}},
                      {"pJuro",
                       {"Valor por Dia=1\r\nTaxa Mensal=2\r\nIsento=3\r\nUtilizar comissão permanência do "
                        "Banco por dia de atraso=4\r\nTolerância valor por dia (cobrar juros a partir de)=5\r\n"
                        "Tolerância taxa mensal (cobrar juros a partir de)=6",
                        "1"}}},
           .especies = {"DM - Duplicata Mercantil=2\nDS - Duplicata de Serviço=4\nNP - Nota Promissória=12\nRC - "
                        "Recibo=17\nAP - Apólice de Seguro=20",
                        "2"}}}},
    .retornos = {{.numero = 17, .legenda = "Santander - Padrão 240"}},
}};
