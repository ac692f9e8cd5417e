// CNAB 400 remittance files, written by the real layouts from one fixture of
// three titles: each field at its positions, every record 400 characters and
// CR LF, numbered without gaps, and the file counter moved once per file.
#include <platform/clock.h>
#include <platform/messages.h>

#include <QStringDecoder>
#include <functional>
#include <optional>

#include "ZuliRemessaDados.h"
#include "cnab400/ZuliCnab400.h"
#include "remessa_fixture.h"
#include "testclock.h"

using namespace remessa_teste;

namespace {

Decimal D(const char* s) { return Decimal::fromString(QString::fromLatin1(s)); }

// One accented payer, one without house number, one without title number.
void Titulos(TnDestinoRem& d, int banco, int agencia, qint64 conta) {
  struct T {
    const char *doc, *nn, *nome, *endereco;
    QVariant numero;
    int tipo;
  };
  const T titulos[] = {{"NF-1", "501", "JOSÉ DA AÇÃO LTDA", "DAS FLORES", 10, 2},
                       {"NF-2", "502", "MARIA SOUZA", "SEM NUMERO", QVariant(), 1},
                       {"NF-3", "0", "SEM NOSSO NUMERO", "X", 1, 1}};
  for (const T& t : titulos) {
    d.Set("CodigoBanco", banco);
    d.Set("InscrFederal", "11.222.333/0001-81");
    d.Set("NumeroAgencia", agencia);
    d.Set("NumeroConta", conta);
    d.Set("DigitoConta", "7");
    d.Set("NomeEscrit", "Escritório Modelo");
    d.Set("CodigoCaixaConta", 1);
    d.Set("ValorCR", D("100.50").toVariant());
    d.Set("NossoNumero", t.nn);
    d.Set("NumeroDctoCR", t.doc);
    d.Set("DataVctoCR", QDate(2024, 2, 10));
    d.Set("DataEmissaoCR", QDate(2024, 1, 10));
    d.Set("TaxaJuroConta", D("3.00").toVariant());
    d.Set("TaxaMultaConta", D("2.00").toVariant());
    d.Set("TipoInscrCli", t.tipo);
    d.Set("InscrFederalCli", "123.456.789-09");
    d.Set("RazaoSocialCliente", QString::fromUtf8(t.nome));
    d.Set("LogradCliente", "RUA");
    d.Set("EnderecoCliente", t.endereco);
    d.Set("NumEnderCliente", t.numero);
    d.Set("ComplEnderCliente", "");
    d.Set("BairroEnderCliente", "CENTRO");
    d.Set("CEPEnderCliente", "88010-000");
    d.Set("NomeMunic", "FLORIANOPOLIS");
    d.Set("SiglaEstado", "SC");
    d.Adicionar(false);
  }
}

ValoresGravar Valores(const QString& caminho, const char* multa = "2") {
  ValoresGravar v;
  v._ACaminhoArquivo = caminho;
  v._AJuro = "1";
  v._AMulta = multa;
  v._ACarteira = "109";
  v._AEspecieTitulo = "1";
  v._ABxaDevolucaoDias = "030";
  v._ACaixaConta = 1;
  return v;
}

struct Campo {
  int linha, de, tamanho;
  QString esperado;
};

struct Banco400 {
  const char* nome;
  std::function<std::unique_ptr<TnDestinoRem>()> criar;
  int banco, agencia;
  qint64 conta;
  const char* multa;
  int registros;  // header, details (and fine records), trailer
  std::vector<Campo> campos;
};
void PrintTo(const Banco400& b, std::ostream* os) { *os << b.nome; }

class Remessa400 : public Remessa, public ::testing::WithParamInterface<Banco400> {
 protected:
  QByteArray Escrever(const Banco400& b, const QString& nome = QStringLiteral("rem.txt")) {
    auto d = b.criar();
    d->DiaCobrancaMulta = 5;
    Titulos(*d, b.banco, b.agencia, b.conta);
    d->Gravar(Valores(Arquivo(nome), b.multa));
    d->ConfirmarArquivo();
    FMensagens = d->GetMensagens();
    QFile f(Arquivo(nome));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
  }
  QStringList FMensagens;
};

TEST_P(Remessa400, FieldsAtTheirPositions) {
  const Banco400& b = GetParam();
  TestClock relogio(QDateTime(QDate(2024, 1, 15), QTime(9, 0)));
  ClockGuard g(relogio);
  TransactionGuard t;
  const QByteArray bytes = Escrever(b);
  // Every record 400 bytes and CR LF, numbered 1.. at 395-400.
  ASSERT_TRUE(bytes.endsWith("\r\n"));
  const QList<QByteArray> linhas = bytes.chopped(2).split('\n');
  ASSERT_EQ(linhas.size(), b.registros);
  for (int i = 0; i < linhas.size(); ++i) {
    const QByteArray l = i + 1 < linhas.size() ? linhas.at(i).chopped(1) : linhas.at(i);
    EXPECT_EQ(l.size(), 400) << "registro " << i + 1;
    EXPECT_EQ(l.mid(394, 6), QByteArray::number(i + 1).rightJustified(6, '0')) << "registro " << i + 1;
  }
  QStringDecoder cp1252("Windows-1252");
  for (const Campo& c : b.campos) {
    const QString linha = cp1252.decode(linhas.value(c.linha - 1));
    EXPECT_EQ(linha.mid(c.de - 1, c.tamanho), c.esperado)
        << "registro " << c.linha << " posição " << c.de;
  }
  // The title without number is left out, said by its document.
  EXPECT_TRUE(FMensagens.contains(Vdconsts::text("ZuliSGerarRemessaNossoNumero", "NF-3")));
}

TEST_P(Remessa400, CounterMovesOncePerFile) {
  const Banco400& b = GetParam();
  TransactionGuard t;
  FConexao->ExecuteDirect("update CAIXACONTA set NUMEROARQREM = null where CODIGOCAIXACONTA = 1");
  Escrever(b, "a.txt");
  EXPECT_EQ(NumeroArqRem(1).toInt(), 1);
  Escrever(b, "b.txt");
  EXPECT_EQ(NumeroArqRem(1).toInt(), 2);
}

// clang-format off
std::vector<Banco400> Bancos() {
  return {
    Banco400{"Itau", zuli::cnab400::CriarItau400, 341, 2020, 98765, "2", 6, {
        {1, 1, 26, "01REMESSA01COBRANCA       "}, {1, 27, 12, "202000987657"}, {1, 39, 8, "        "},
        {1, 47, 30, "ESCRITÓRIO MODELO             "}, {1, 77, 18, "341BANCO ITAU SA  "}, {1, 95, 6, "150124"},
        {1, 101, 294, QString(294, u' ')},
        {2, 1, 17, "10211222333000181"}, {2, 18, 12, "202000987657"}, {2, 30, 8, "    0000"},
        {2, 63, 8, "00000501"}, {2, 71, 13, "0000000000000"}, {2, 84, 3, "109"}, {2, 108, 3, "I01"},
        {2, 111, 10, "NF-1      "}, {2, 121, 6, "100224"}, {2, 127, 13, "0000000010050"}, {2, 140, 8, "34100000"},
        {2, 148, 3, "01N"}, {2, 151, 6, "100124"}, {2, 157, 4, "9394"}, {2, 161, 13, "0000000000010"},
        {2, 174, 45, "000000000000000000000000000000000000000000000"}, {2, 219, 16, "0200012345678909"},
        {2, 235, 30, "JOSÉ DA AÇÃO LTDA             "}, {2, 275, 40, "RUADAS FLORES10                         "},
        {2, 315, 12, "CENTRO      "}, {2, 327, 8, "88010000"}, {2, 335, 17, "FLORIANOPOLIS  SC"},
        {2, 386, 9, "10022430 "},
        {3, 1, 23, "22150220240000000000200"}, {3, 24, 371, QString(371, u' ')},
        {4, 219, 2, "01"}, {4, 275, 40, "RUASEM NUMERO                           "},
        {6, 1, 2, "9 "}}},
  };
}
// clang-format on

INSTANTIATE_TEST_SUITE_P(Leiautes, Remessa400, ::testing::ValuesIn(Bancos()),
                         [](const auto& i) { return std::string(i.param.nome); });

}  // namespace
