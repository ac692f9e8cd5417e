// The boleto and the remittance file carry one title number. A title whose
// boleto the office printed (its sequence and cash account written back) is
// numbered by the remittance source, its bank's real layout writes it, and the
// number at the layout's positions is the printed one (separators and wallet
// prefix aside).
#include <platform/clock.h>
#include <platform/process.h>

#include <platform/finance/boleto_bancos.h>
#include <platform/finance/boleto_conta.h>
#include "cnab240/ZuliCnab240.h"
#include "cnab400/ZuliCnab400.h"
#include "remessa_fixture.h"
#include "testclock.h"

using namespace remessa_teste;

namespace {

struct Par {
  const char* nome;
  int conta;  // the fixture's cash account
  int layout;
  std::function<std::unique_ptr<TnDestinoRem>()> criar;
  int carteira;
  qint64 sequencia;
  int linha, de, tamanho;  // the title number with its digit in the file
  int prefixo = 0;         // leading printed digits the file does not carry (the wallet)
  int sufixo = 0;          // trailing printed digits the file does not carry
  std::vector<std::pair<const char*, const char*>> extras = {};  // what the layout's own checks want
};

const Conta& ContaDoFixture(int codigo) {
  for (const Conta& c : Contas)
    if (c.codigo == codigo) return c;
  throw Error(QStringLiteral("conta %1 fora do fixture").arg(codigo));
}

QString SoDigitos(const QString& t) {
  QString d;
  for (const QChar c : t)
    if (c.isDigit() || c == u'P' || c == u'X') d += c;
  return d;
}

class BoletoERemessa : public Remessa {
 protected:
  // The number the remittance source sends for the title, through the whole run.
  QString NumeroDaOrigem(const Par& p) {
    QList<QPair<QString, QString>> valores{{"pCodigoEscrit", "1"},
                                           {"pContaCaixa", QString::number(p.conta)},
                                           {"pLayout", QString::number(p.layout)},
                                           {"pCaminhoArquivo", Arquivo(QStringLiteral("origem.txt"))},
                                           {"pCaminhoPastaDestino", FPasta.path()},
                                           {"pTipoCobranca", "1"},
                                           {"pCarteira", QString::number(p.carteira)},
                                           {"pBxaDevolucaoDias", "10"},
                                           {"pEmissaoBoleto", "2"}};
    for (const auto& [alias, valor] : p.extras) {
      valores.removeIf([&](const auto& v) { return v.first == QLatin1String(alias); });
      valores.append({QString::fromLatin1(alias), QString::fromLatin1(valor)});
    }
    auto processo = Processo(valores);
    auto d = std::make_unique<ScriptedDialogs>();
    d->expect("imprimir", "Não");
    DialogsGuard g(std::move(d));
    const RunResult r = ProcessRunner().run(*processo);
    EXPECT_TRUE(r.semErros) << processo->TextoMensagens().toStdString() << r.mensagem.toStdString();
    return LerArquivo(UltimaGravacao().valores._ACaminhoArquivo).section(u'\n', 0, 0).section(u';', 2, 2);
  }

  // The bank's own layout writing that title; the record line asked for.
  QString LinhaDoLeiaute(const Par& p, const Conta& c, const QString& nossoNumero) {
    auto d = p.criar();
    d->LerCorrida(CorridaDe(0, {{"pDiaCobrancaMulta", "5"}}));
    d->Set("CodigoBanco", c.banco);
    d->Set("TipoInscr", 2);
    d->Set("InscrFederal", "11.222.333/0001-81");
    d->Set("NumeroAgencia", c.agencia);
    d->Set("DigitoAgencia", "2");
    d->Set("NumeroConta", c.numero);
    d->Set("DigitoConta", "7");
    d->Set("NomeEscrit", "Escritório Modelo");
    d->Set("CodigoCaixaConta", c.codigo);
    d->Set("CodigoEscrit", 1);
    d->Set("NumeroConvenio", c.convenio);
    d->Set("NumeroConvenioRem", c.convenio);
    d->Set("CodigoCedente", c.cedente);
    d->Set("ValorCR", Decimal::fromString("100.50").toVariant());
    d->Set("NossoNumero", nossoNumero);
    d->Set("NumeroDctoCR", "T1");
    d->Set("DataVctoCR", QDate(2024, 2, 10));
    d->Set("DataEmissaoCR", QDate(2024, 1, 10));
    d->Set("SeqRegLote", 1);
    d->Set("TipoInscrCli", 1);
    d->Set("InscrFederalCli", "123.456.789-09");
    d->Set("RazaoSocialCliente", "CLIENTE 1");
    d->Set("LogradCliente", "RUA");
    d->Set("EnderecoCliente", "A");
    d->Set("NumEnderCliente", 1);
    d->Set("BairroEnderCliente", "CENTRO");
    d->Set("CEPEnderCliente", "88010-000");
    d->Set("NomeMunic", "FLORIANOPOLIS");
    d->Set("SiglaEstado", "SC");
    d->Adicionar(false);
    ValoresGravar v;
    v._ACaminhoArquivo = Arquivo(QStringLiteral("banco.rem"));
    v._AData = QStringLiteral("15/01/2024");
    v._AJuro = "1";
    v._AMulta = "2";
    v._ACarteira = QString::number(p.carteira);
    v._AEspecieTitulo = "1";
    v._ABxaDevolucao = "2";
    v._ABxaDevolucaoDias = "030";
    v._ACaixaConta = c.codigo;
    v._ACodigoEscrit = "1";
    v._AProtesto = "3";
    v._AEmissaoBoleto = "2";
    for (const auto& [alias, valor] : p.extras)
      if (QLatin1String(alias) == QLatin1String("pEmissaoBoleto")) v._AEmissaoBoleto = QString::fromLatin1(valor);
    v._APostagemTitulo = "N";
    v._ATipoCobranca = "1";
    v._AProducaoTeste = "1";
    d->Gravar(v);
    d->ConfirmarArquivo();
    const QStringList linhas = LerArquivo(v._ACaminhoArquivo).split(u'\n');
    EXPECT_GE(linhas.size(), p.linha) << d->GetMensagens().join(u'\n').toStdString();
    return linhas.value(p.linha - 1);
  }

  // One title, its boleto printed from the cash account; the printed number.
  QString NumeroImpresso(const Par& p) {
    zuli::boleto::DadosBoleto dados = zuli::boleto::LerContaBoleto(p.conta).base;
    dados.carteira = p.carteira;
    dados.sequencia = p.sequencia;
    dados.emissao = QDate(2024, 1, 10);
    dados.vencimento = QDate(2024, 2, 10);
    dados.valor = Decimal::fromString("100.50");
    dados.hoje = Clock::current().today();
    dados.documento = "T1";
    return zuli::boleto::ComporBoleto(dados, {}).nossoNumero;
  }
};

// One row per bank with a boleto rule and a remittance layout here. The rows
// share one process: each would otherwise pay for a database of its own.
const Par Pares[] = {
    // Itaú's file carries the eight digits; its DAC is the bank's to compute.
    {"Itau", 1, 19, zuli::cnab400::CriarItau400, 109, 501, 2, 63, 8, 0, 1},
    {"Sicredi", 2, 7, zuli::cnab400::CriarSicredi400, 1, 501, 2, 48, 9},
    {"Nordeste", 3, 38, zuli::cnab400::CriarNordeste400, 21, 501, 2, 63, 8},
    {"Bradesco", 4, 15, zuli::cnab400::CriarBradesco400, 9, 501, 2, 71, 12},
    {"Mercantil", 15, 37, zuli::cnab400::CriarMercantil400, 1, 501, 2, 67, 11},
    // The file carries number and digit; the "1/" prefix and the super digit are the boleto's.
    {"Unibanco", 16, 11, zuli::cnab400::CriarUnibanco400, 1, 501, 2, 63, 11, 1, 1},
    {"Besc", 18, 9, zuli::cnab400::CriarBesc400, 1, 501, 2, 63, 8},
    {"Unicred", 6, 32, zuli::cnab400::CriarUnicred400, 1, 501, 2, 193, 11},
    {"Sicoob", 7, 13, zuli::cnab400::CriarBancoob400, 1, 501, 2, 63, 12, 0, 0, {{"pJuro", "2"}, {"pMulta", "2"}}},
    {"Safra", 12, 46, zuli::cnab400::CriarSafra400, 1, 501, 2, 63, 9, 0, 0, {{"pAceite", "1"}}},
    // Banrisul's file carries the number only when the office issues the boleto (08).
    {"Banrisul",
     17,
     23,
     zuli::cnab400::CriarBanrisul400,
     1,
     501,
     2,
     63,
     10,
     0,
     0,
     {{"pEmissaoBoleto", "08"}, {"pAceite", "1"}}},
    {"BancoDoBrasil", 9, 1, zuli::cnab240::CriarBB240, 17, 501, 3, 38, 17},
    {"Santander", 10, 17, zuli::cnab240::CriarSantander240, 101, 501, 3, 45, 13},
    {"Real", 22, 5, zuli::cnab240::CriarREAL240, 1, 501, 3, 38, 20},
};

TEST_F(BoletoERemessa, PrintedNumberIsTheOneTheFileSends) {
  TestClock relogio(QDateTime(QDate(2024, 1, 15), QTime(9, 0)));
  ClockGuard g(relogio);
  for (const Par& p : Pares) {
    SCOPED_TRACE(p.nome);
    FConexao->ExecuteDirect("delete from CONTARECEBER");
    UltimaGravacao() = Gravacao{};
    const Conta& c = ContaDoFixture(p.conta);
    Receber("T1", 1, p.sequencia, p.conta);

    const QString daOrigem = NumeroDaOrigem(p);
    ASSERT_FALSE(daOrigem.isEmpty());
    const QString linhaArquivo = LinhaDoLeiaute(p, c, daOrigem);
    const QString noArquivo = linhaArquivo.mid(p.de - 1, p.tamanho);
    const QString impresso = NumeroImpresso(p);
    QString esperado = SoDigitos(impresso).mid(p.prefixo);
    esperado.chop(p.sufixo);
    EXPECT_EQ(noArquivo.toStdString(), esperado.rightJustified(p.tamanho, u'0').toStdString())
        << "impresso " << impresso.toStdString() << ", da origem " << daOrigem.toStdString() << "\n"
        << linhaArquivo.toStdString();
  }
}

}  // namespace
