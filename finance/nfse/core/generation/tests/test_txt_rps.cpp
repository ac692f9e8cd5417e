// The fixed-width text batches: the template's golden file and its line
// lengths and totals, the faults that keep the file from being written, and
// the 399-character records of MG0501.
#include <platform/db.h>
#include <platform/files.h>
#include <platform/text.h>

#include "ZuliDPGerarArqRPSTxt.h"
#include "golden.h"
#include "rps_fixture.h"

using namespace platform;

namespace {

class LoteTxt : public zuli::test::BaseRps {
 protected:
  static void SetUpTestSuite() {
    BaseRps::SetUpTestSuite();
    if (nDMSQLDataSet().PegarTemRegistro("CLIENTE", "CODIGOCLIENTE", "CODIGOCLIENTE = 8")) return;
    cliente(8, "SC", 8105);
    contrato(1, 8);
  }
  void SetUp() override {
    BaseRps::SetUp();
    FConexao->ExecuteDirect("UPDATE MUNICIPIO SET SISTEMANFSE = 85 WHERE CODIGOMUNIC = 8105");
    FConexao->ExecuteDirect("UPDATE ESTAB SET INSCRMUNIC = '12345' WHERE CODIGOEMPRESA = 1");
    FConexao->ExecuteDirect(
        "UPDATE CLIENTE SET INSCRFEDERAL = '11.444.777/0001-61', TIPOINSCR = 2, INSCRESTAD = NULL"
        " WHERE CODIGOCLIENTE = 7");
  }
  void complemento(int numero, const char* cnae = "6920601", int natureza = 1, const char* tributacao = "0101") {
    FConexao->ExecuteDirect(
        "INSERT INTO SERVICONOTACOMPLEM (CODIGOESCRIT, SERIENS, NUMERONS, NATUREZAOPERACAO, OPTANTESIMPLESNACIONAL,"
        " INCENTIVADORCULTURAL, CODIGOCNAESERVICO, SITUACAOTRIBUTARIAIPM, CODIGOTRIBMUNICSERVICO)"
        " VALUES (1, 'A', ?, ?, '0', '0', ?, 0, ?)",
        {numero, natureza, cnae ? QVariant(QString::fromLatin1(cnae)) : QVariant(),
         tributacao ? QVariant(QString::fromLatin1(tributacao)) : QVariant()});
  }
  void duasNotas() {
    nota("A", 1, 7, {{1, "1000.00", "MARÇO"}}, "15.00", 1, "PRIMEIRA LINHA\r\nSEGUNDA LINHA");
    complemento(1);
    nota("A", 2, 7, {{1, "250.50"}, {2, "50.00"}});
    complemento(2);
  }
  template <class G>
  std::unique_ptr<G> gerador(int inicio, int fim) {
    return BaseRps::gerador<G>("A", inicio, fim);
  }
  QStringList linhas(const QString& arquivo) {
    const QString texto = fromCp1252(Nutilarquivo::LerBytes(arquivo));
    EXPECT_TRUE(texto.endsWith("\r\n"));
    QStringList r = texto.split("\r\n");
    r.removeLast();
    return r;
  }
};

TEST_F(LoteTxt, TheTemplatesBatchMatchesItsGoldenFileAndAdvancesTheLotAfterwards) {
  duasNotas();
  auto g = gerador<TZuliDPGerarArqRPSTxt>(1, 2);
  g->Executar();
  const QString arquivo = QDir(FPasta.path()).filePath("Lote_RPS_10.txt");
  ASSERT_EQ(g->ArquivoGerado(), QDir::toNativeSeparators(arquivo)) << g->GetMsgTreeLista()->toText().toStdString();
  const QStringList l = linhas(arquivo);
  ASSERT_EQ(l.size(), 4);
  EXPECT_EQ(l[0].size(), 35);
  EXPECT_EQ(l[1].size(), 4695);
  EXPECT_EQ(l[2].size(), 4695);
  EXPECT_EQ(l[3].size(), 113);
  // Trailer: two notes, 1,250.50 of services, no deductions, the 15.00 of IRRF.
  EXPECT_EQ(l[3].mid(1, 7), "0000002");
  EXPECT_EQ(l[3].mid(8, 15), "000000000125050");
  EXPECT_EQ(l[3].mid(23, 15), QString(15, '0'));
  EXPECT_EQ(l[3].mid(83, 15), "000000000001500");
  // The discrimination's lines stand in one field, joined by "|".
  EXPECT_TRUE(l[1].mid(695).trimmed().contains("PRIMEIRA LINHA|SEGUNDA LINHA")) << l[1].mid(695).toStdString();
  EXPECT_EQ(Nutilarquivo::LerBytes(arquivo),
            Nutilarquivo::LerBytes(platform::test::PastaGolden() + "/lote_rps_txt_duas_notas.txt"));
  EXPECT_EQ(NumeroLote(), 10);
}

TEST_F(LoteTxt, AFaultOfAnyNoteKeepsTheFileAndTheLot) {
  const struct {
    const char* caso;
    const char* sql;
    const char* cnae;
    const char* mensagem;
  } casos[] = {
      {"invalid tax id", "UPDATE CLIENTE SET INSCRFEDERAL = '11.111.111/1111-11' WHERE CODIGOCLIENTE = 7", "6920601",
       "Cliente 7 com CPF/CNPJ inválido:11.111.111/1111-11"},
      {"a Brazilian client of kind 3", "UPDATE CLIENTE SET TIPOINSCR = 3 WHERE CODIGOCLIENTE = 7", "6920601",
       "Tipo Inscrição Federal do tomador é inválida."},
      {"no CNAE", nullptr, nullptr, "Complemento do RPS não possui CÓDIGO CNAE cadastrado."},
      {"a number wider than its field", "UPDATE CLIENTE SET INSCRESTAD = '1234567890123456' WHERE CODIGOCLIENTE = 7",
       "6920601", "O campo 15 do registro 2 tem 16 caracteres e o leiaute admite 15"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    SetUp();
    if (c.sql) FConexao->ExecuteDirect(QString::fromLatin1(c.sql));
    nota("A", 1, 7, {{1, "100.00"}});
    complemento(1, c.cnae);
    auto g = gerador<TZuliDPGerarArqRPSTxt>(1, 1);
    g->Executar();
    const QString texto = g->GetMsgTreeLista()->toText();
    EXPECT_TRUE(texto.contains(QString::fromUtf8(c.mensagem))) << texto.toStdString();
    EXPECT_TRUE(texto.contains("Lote RPS não gerado."));
    EXPECT_TRUE(QDir(FPasta.path()).entryList(QDir::Files).isEmpty());
    EXPECT_EQ(NumeroLote(), 9);
  }
}

// The template's field of the client's tax id is a number: a client whose
// CNPJ has letters is left out by name and the rest written, the trailer
// counting what was; with none left no file is written, and nothing was cancelled.
TEST_F(LoteTxt, AClientWithALetteredCnpjIsLeftOutByNameAndTheRestWritten) {
  duasNotas();
  nota("A", 3, 8, {{1, "40.00"}});
  complemento(3);
  FConexao->ExecuteDirect(
      "UPDATE CLIENTE SET TIPOINSCR = 2, INSCRFEDERAL = '12.abc.345/01de-35' WHERE CODIGOCLIENTE = 8");
  auto g = gerador<TZuliDPGerarArqRPSTxt>(1, 3);
  g->Executar();
  QString texto = g->GetMsgTreeLista()->toText();
  EXPECT_TRUE(
      texto.contains(QString::fromUtf8("[Erro] RPS \"A 3\" do cliente 8 - CLIENTE 8 (CNPJ 12.ABC.345/01DE-35) "
                                       "não incluído no lote: o leiaute não aceita CNPJ alfanumérico.")))
      << texto.toStdString();
  const QStringList l = linhas(QDir(FPasta.path()).filePath("Lote_RPS_10.txt"));
  ASSERT_EQ(l.size(), 4) << texto.toStdString();
  EXPECT_EQ(l[3].mid(1, 7), "0000002");
  EXPECT_EQ(l[3].mid(8, 15), "000000000125050");
  for (const QString& linha : l) EXPECT_FALSE(linha.contains("123450135") || linha.contains("ABC"));
  EXPECT_EQ(NumeroLote(), 10);

  QFile::remove(QDir(FPasta.path()).filePath("Lote_RPS_10.txt"));
  g = gerador<TZuliDPGerarArqRPSTxt>(3, 3);
  g->Executar();
  texto = g->GetMsgTreeLista()->toText();
  EXPECT_TRUE(texto.contains("Lote RPS não gerado.")) << texto.toStdString();
  EXPECT_FALSE(texto.contains("cancelados")) << texto.toStdString();
  EXPECT_TRUE(QDir(FPasta.path()).entryList(QDir::Files).isEmpty());
  EXPECT_EQ(NumeroLote(), 10);
}

TEST_F(LoteTxt, MG0501WritesNumberedRecordsOf399Characters) {
  // 600 characters: three records 4; a bonus alone: no record 5; nature 5: values 0.
  nota("A", 1, 7, {{1, "300.00"}, {2, "10.00"}}, "0", 1, QString(600, 'X').toLatin1().constData());
  complemento(1, "6920601", 1, nullptr);
  nota("A", 2, 7, {{2, "40.00"}});
  complemento(2);
  nota("A", 3, 7, {{1, "80.00"}});
  complemento(3, "6920601", 5);
  auto g = gerador<TZuliDPGerarArqRPSMG0501>(1, 3);
  g->Executar();
  const QString arquivo = QDir(FPasta.path()).filePath("envio_1122233300018110.txt");
  ASSERT_EQ(g->ArquivoGerado(), QDir::toNativeSeparators(arquivo)) << g->GetMsgTreeLista()->toText().toStdString();
  const QStringList l = linhas(arquivo);
  QString tipos;
  for (int i = 0; i < l.size(); ++i) {
    EXPECT_EQ(l[i].size(), 399) << i;
    EXPECT_EQ(l[i].right(8), QStringLiteral("%1").arg(i + 1, 8, 10, QChar('0'))) << i;
    tipos += l[i].left(1);
  }
  // The records of each note, from its "2" on.
  QStringList porNota;
  for (const QChar t : tipos.mid(1, tipos.size() - 2)) {
    if (t == '2') porNota << QString();
    porNota.last() += t;
  }
  ASSERT_EQ(porNota.size(), 3) << tipos.toStdString();
  EXPECT_EQ(porNota[0], "234445");
  EXPECT_FALSE(porNota[1].contains('5')) << porNota[1].toStdString();
  EXPECT_TRUE(porNota[2].endsWith("5")) << porNota[2].toStdString();
  EXPECT_TRUE(tipos.endsWith("6"));
  EXPECT_EQ(l[0].mid(1, 3), "107");
  const QString rec5 = l[tipos.indexOf('5')];
  EXPECT_EQ(rec5.mid(25, 20), "XXXX" + QString(16, ' '));
  EXPECT_EQ(rec5.mid(45, 15), "000000000030000");
  EXPECT_EQ(rec5.mid(75, 4), "0200");
  // Note 3 in situation "E": no value in its record 2 or its record 5.
  const QString ultimo2 = l[tipos.lastIndexOf('2')];
  EXPECT_EQ(ultimo2.mid(36, 1), "E");
  EXPECT_EQ(ultimo2.mid(52, 15), QString(15, '0'));
  EXPECT_EQ(l[tipos.lastIndexOf('5')].mid(45, 15), QString(15, '0'));
}

}  // namespace
