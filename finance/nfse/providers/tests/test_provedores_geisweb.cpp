// GeisWeb (system 28): the 748-character record of one fixture RPS, field by
// field, the file in Windows-1252 with nothing sent, and the values that
// cannot be written in place failing the batch.
#include <platform/clock.h>

#include "ZuliNFSeFactory.h"
#include "ZuliRegistroFixo.h"
#include "nfse_fake.h"
#include "rps_servico_fixture.h"

using namespace platform;
namespace nfse = zuli::nfse;

namespace {

// Generates the GeisWeb lot for one prepared note at a fixed time and reads the resulting file
// back as raw bytes. The fixture points the municipality at system 28 and puts the lot counter at
// 6, so the lot written is 7 and its name is known. The tests then compare the record by position,
// change taxes and text in the database, or plant values that must be refused. The last test needs
// no database: it calls the fixed-width record builder directly.
class Relogio : public Clock {
 public:
  QDateTime now() const override { return QDateTime(QDate(2024, 3, 5), QTime(14, 5, 6)); }
  void sleepFor(int) override {}
};

class GeisWeb : public zuli::test::BaseRpsServico {
 protected:
  static void SetUpTestSuite() {
    AbrirSuite(false);
    ClienteDeSaoJose();
  }
  void SetUp() override {
    BaseRpsServico::SetUp();
    FConexao->ExecuteDirect("UPDATE MUNICIPIO SET SISTEMANFSE = 28 WHERE CODIGOMUNIC = 8105");
    // Lot 7 follows from this; a run that succeeds moves the counter to 7.
    FConexao->ExecuteDirect("UPDATE CFGESCRITORIO SET NUMEROLOTE = 6 WHERE CODIGOESCRIT = 1");
    FConexao->ExecuteDirect(
        "UPDATE CLIENTE SET TIPOINSCR = 1, INSCRFEDERAL = '111.444.777-35', SIGLAESTADO = 'SC', CODIGOMUNIC = 8300"
        " WHERE CODIGOCLIENTE = 10");
    // Two items and a closing note text, so the discrimination has three parts to join. The "ç" is
    // there for the encoding check.
    nota("A", 1234, 10, {{1, "1234.50", "Março", nullptr, "1", "7.02"}, {2, "10.00"}}, "0", 1, "Contrato 12/2024");
    FConexao->ExecuteDirect(
        "INSERT INTO SERVICONOTACOMPLEM (CODIGOESCRIT, SERIENS, NUMERONS, NATUREZAOPERACAO) VALUES (1, 'A', 1234, 1)");
  }
  QString Gerar(int inicio = 1234, int fim = 1234) { return GerarLote(28, inicio, fim); }
  // Bytes, not text, so that encoding and line ending can be checked. A missing file gives an
  // empty array.
  QByteArray Bytes() const {
    QFile f(FPasta.filePath("Lote_RPS_7.txt"));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }

  Relogio relogio;
  ClockGuard guarda{relogio};
};

// One record, every field at its positions.
TEST_F(GeisWeb, RegistroCampoACampo) {
  const QString texto = Gerar();
  const QByteArray bytes = Bytes();
  ASSERT_FALSE(bytes.isEmpty()) << texto.toStdString();
  EXPECT_TRUE(texto.contains("Arquivo gerado com sucesso em " + FPasta.filePath("Lote_RPS_7.txt")))
      << texto.toStdString();
  // In UTF-8 the letter would take two bytes, C3 A7, and push every later field one position on.
  EXPECT_TRUE(bytes.contains("Mar\xE7o")) << "Windows-1252";
  ASSERT_TRUE(bytes.endsWith("\r\n"));
  // Latin-1 turns each byte into one character, so an index in the text is also a position in the
  // file.
  const QString linha = QString::fromLatin1(bytes.chopped(2));
  ASSERT_EQ(linha.size(), 748) << linha.toStdString();
  EXPECT_FALSE(linha.contains('\r') || linha.contains('\n'));
  // The doubled backslashes are literal: the record holds the characters \r\n as text, and so
  // stays on one line.
  const QString discriminacao =
      QStringLiteral("1 - HONORARIOS Mar\u00E7o - R$ 1.234,50\\r\\n2 - BONIFICACAO - R$ 10,00\\r\\nContrato 12/2024");
  struct Campo {
    int inicio, largura;
    QString valor;
  };
  // Positions count from 1 and leave no gap: each start plus width is the next start, up to 649 +
  // 100 - 1 = 748. The code 7.02 becomes 0702, and 1234.50 becomes 123450 with zeros to 14 places.
  // The eleven digits of the client's number get three blanks in front. The second item's 10.00 is
  // not in the total.
  const Campo campos[] = {
      {1, 14, "11222333000181"},
      {15, 5, "RPS  "},
      {20, 2, "U "},
      {22, 8, "00001234"},
      {30, 4, "0702"},
      {34, 1, "N"},
      {35, 8, "20240303"},
      {43, 14, "00000000123450"},
      {57, 14, "00000000123450"},
      {71, 14, "   11144477735"},
      {85, 50, QString("SAO JOSE").leftJustified(50)},
      {135, 14, "20240305140506"},
      {149, 500, discriminacao.leftJustified(500)},
      {649, 100, QString("0|0|0|0|0") + QString(91, ' ')},
  };
  for (const Campo& c : campos)
    EXPECT_EQ(linha.mid(c.inicio - 1, c.largura).toStdString(), c.valor.toStdString()) << "posição " << c.inicio;
  EXPECT_EQ(NumeroLote(), 7);
  // The generator only writes the file; the fake service got no request.
  EXPECT_TRUE(FFake->Pedidos().empty());
}

// Taxes in hundredths joined by "|"; a long discrimination cut at 500.
TEST_F(GeisWeb, ImpostosEDiscriminacaoLonga) {
  // Each tax keeps its place among the five, with 0 where there is none: 8.02 comes first as 802,
  // 12.35 third as 1235, 135.80 fifth as 13580.
  FConexao->ExecuteDirect("UPDATE SERVICONOTA SET VALORPIS = 8.02, VALORCSLL = 12.35, VALORINSS = 135.80");
  FConexao->ExecuteDirect("UPDATE SERVICONOTA SET OBSERVNOTA = ?", {QString("x").repeated(600)});
  Gerar();
  const QString linha = QString::fromLatin1(Bytes().chopped(2));
  ASSERT_EQ(linha.size(), 748);
  EXPECT_EQ(linha.mid(648), QString("802|0|1235|0|13580").leftJustified(100));
  // The items' text comes first, so the 600 letters overrun the field; the record still measures
  // 748, and the taxes still start at 649.
  EXPECT_TRUE(linha.mid(148, 500).endsWith("xxxxxxxxxx"));
}

// What cannot be written in place is the RPS's problem: no file, the lot kept.
TEST_F(GeisWeb, ValorQueNaoCabeFalhaOLote) {
  // Each row spoils one value: a nature of operation that is not accepted, a code of five digits
  // for four positions, and a negative total.
  const zuli::test::Recusa linhas[] = {
      {"natureza 5", "UPDATE SERVICONOTACOMPLEM SET NATUREZAOPERACAO = 5",
       "Natureza da operação \"5\" não é aceita pelo GeisWeb"},
      {"código de 5", "UPDATE SERVICONOTAITEM SET CODIGOMUNICIPAL = '17.019'", "O campo 5 tem 4 posições"},
      {"total negativo", "UPDATE SERVICONOTA SET VALORBRUTO = -5", "O valor total do RPS é negativo (-5.00)"},
  };
  for (const zuli::test::Recusa& l : linhas) {
    SCOPED_TRACE(l.nome);
    FConexao->ExecuteDirect(l.sql);
    SemLote(Gerar(), l.mensagem, "Lote_RPS_7.txt");
    // All three values are restored whichever one was changed, so that each row is tried alone.
    FConexao->ExecuteDirect("UPDATE SERVICONOTACOMPLEM SET NATUREZAOPERACAO = 1");
    FConexao->ExecuteDirect("UPDATE SERVICONOTAITEM SET CODIGOMUNICIPAL = '7.02'");
    FConexao->ExecuteDirect("UPDATE SERVICONOTA SET VALORBRUTO = 1234.50");
  }
  // A number wider than its field, on a note of its own.
  nota("A", 123456789, 10, {{1, "10.00", nullptr, nullptr, "1", "7.02"}});
  FConexao->ExecuteDirect(
      "INSERT INTO SERVICONOTACOMPLEM (CODIGOESCRIT, SERIENS, NUMERONS, NATUREZAOPERACAO) VALUES (1, 'A', 123456789, "
      "1)");
  // Nine digits for eight positions: the number is refused, not cut, since a cut number would be
  // that of another RPS.
  const QString texto = Gerar(123456789, 123456789);
  EXPECT_TRUE(texto.contains("O campo 4 tem 8 posições")) << texto.toStdString();
  EXPECT_FALSE(QFile::exists(FPasta.filePath("Lote_RPS_7.txt")));
}

TEST(RegistroFixo, PosicoesEAjustes) {
  using namespace zuli::nfse::texto;
  const QList<CampoFixo> campos{{1, 1, 3, Ajuste::ZerosEsquerda},
                                {2, 4, 3, Ajuste::BrancosEsquerda},
                                {3, 7, 3, Ajuste::BrancosDireita},
                                {4, 10, 1, Ajuste::Exato}};
  QStringList problemas;
  // "7" is filled to "007" and "ab" to " ab", while "longo" is cut to "lon" without counting as a
  // problem: only the field filled on the right may lose text.
  EXPECT_EQ(MontarRegistro(campos, {"7", "ab", "longo", "X"}, problemas), "007 ablonX");
  EXPECT_TRUE(problemas.isEmpty()) << problemas.join('|').toStdString();
  EXPECT_EQ(TamanhoRegistro(campos), 10);
  // Three problems: "1234" and "abcd" exceed three places, and the empty text is not the one
  // character an exact field needs. "x" is simply padded.
  MontarRegistro(campos, {"1234", "abcd", "x", ""}, problemas);
  EXPECT_EQ(problemas.size(), 3) << problemas.join('|').toStdString();
  problemas.clear();
  // The value fits; the problem is the field starting at 2 with nothing covering position 1.
  MontarRegistro({{1, 2, 1, Ajuste::Exato}}, {"x"}, problemas);
  EXPECT_EQ(problemas.size(), 1);
}

}  // namespace
