// Readers of outside files fed mangled copies of a valid file: each copy is
// either read (its rows written, or refused line by line) or refused as a
// whole by a message that names the line or the file, never a crash, a hang
// or a table left with part of a refused file.
#include "mutacao.h"
#include "nfse_pki.h"
#include "test_database.h"

#include <platform/csvio.h>
#include <platform/files.h>
#include <platform/register.h>
#include <platform/registry.h>
#include <platform/runner.h>
#include <platform/schema.h>
#include <platform/soap.h>
#include <platform/xml.h>
#include <platform/xmldsig.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace platform;

namespace {

class TTstDMImportado : public TnDMClientDataSet {
 public:
  const RegisterDef& Definicao() const override {
    // clang-format off
    static const RegisterDef def{
        .tabela = "TSTIMP",
        .chave = "CODIGO",
        .campos = {
            {.name = "CODIGO", .type = FieldType::Integer, .label = "Código", .required = true},
            // Typed in a box of several lines: the file's quoted line break is the value's.
            {.name = "NOME", .type = FieldType::String, .size = 30, .label = "Nome", .required = true,
             .control = ControlKind::Memo},
            {.name = "VALOR", .type = FieldType::Decimal, .precision = 18, .scale = 2, .label = "Valor"},
            {.name = "DATAVCTO", .type = FieldType::Date, .label = "Vencimento"},
            {.name = "TIPO", .type = FieldType::SmallInt, .label = "Tipo", .pickList = "Somar=1;Ignorar=0"},
        },
        .ordem = "T_T.CODIGO",
    };
    // clang-format on
    return def;
  }
};

static ClassRegistrar registro({.name = "TTstDMImportado", .kind = "DM", .create = fabrica<TTstDMImportado>});

// Quoted separators, a quoted line break, doubled quotes, accents, blanks.
const char* const csvValido =
    "CODIGO;NOME;VALOR;DATAVCTO;TIPO\r\n"
    "1;Ana;10,50;05/01/2024;1\r\n"
    "2;\"Bento; filho\";1.234,56;;0\r\n"
    "3;\"Linha\r\nquebrada\";-3,00;31/12/2024;\r\n"
    "4;José Ação;0,01;29/02/2024;1\r\n"
    "\r\n"
    "5;\"Aspas \"\"duplas\"\"\";99,99;01/01/2025;0\r\n";

QByteArray utf16le(const QString& texto) {
  QByteArray b("\xFF\xFE");
  b.append(reinterpret_cast<const char*>(texto.utf16()), texto.size() * 2);
  return b;
}

class EntradaMutada : public test::BancoTeste {
 protected:
  void SetUp() override {
    test::BancoTeste::SetUp();
    SchemaRegistry::instance().upgrade(*FConexao);  // the platform's own tables (the import's lock)
    if (!TabelaExiste(*FConexao, "TSTIMP"))
      FConexao->ExecuteDirect(
          "create table TSTIMP (CODIGO integer not null primary key, NOME varchar(30) not null,"
          " VALOR numeric(18,2), DATAVCTO date, TIPO smallint)");
    FArquivo = QDir(qEnvironmentVariable("ZULI_TEST_DIR", QDir::tempPath())).filePath("mutado.csv");
  }
  qint64 linhas() { return nDMSQLDataSet().PegarQtdRegistro("TSTIMP", "*", ""); }

  // One copy through --import's path: the table holds the rows the import
  // says it wrote, or nothing when it refused the file.
  void importar(const QByteArray& copia, bool valida) {
    FConexao->ExecuteDirect("delete from TSTIMP");
    {
      QFile::remove(FArquivo);  // not truncated: ext4 would flush it on close
      QFile f(FArquivo);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      ASSERT_EQ(f.write(copia), copia.size());
    }
    const int linhasDoArquivo = int(copia.count('\n')) + int(copia.count('\r')) + 1;
    QString err;
    QTextStream saida(&err);
    try {
      const ResultadoImportacao r = ImportarCsv("TTstDMImportado", FArquivo, {}, saida);
      saida.flush();
      // A key the file repeats is written once and changed by its later lines.
      EXPECT_LE(linhas(), r.gravados) << err.toStdString();
      EXPECT_EQ(linhas() == 0, r.gravados == 0) << err.toStdString();
      if (valida) {
        EXPECT_EQ(r.gravados, 5) << err.toStdString();
        EXPECT_EQ(linhas(), 5);
        EXPECT_EQ(nDMSQLDataSet().PegarValorCampo("TSTIMP", "NOME", "CODIGO = ?", {3}).toString(), "Linha\r\nquebrada");
      }
      static const QRegularExpression recusa(QStringLiteral("(?:^|\\n)Linha (\\d+): "));
      int recusadas = 0;
      for (auto it = recusa.globalMatch(err); it.hasNext(); ++recusadas) {
        const int linha = it.next().captured(1).toInt();
        EXPECT_GE(linha, 1) << err.toStdString();
        EXPECT_LE(linha, linhasDoArquivo) << err.toStdString();
      }
      EXPECT_EQ(recusadas, r.recusados) << err.toStdString();
    } catch (const EUsoInvalido& e) {
      EXPECT_FALSE(valida) << e.mensagem().toStdString();
      EXPECT_EQ(linhas(), 0);
      const QString m = e.mensagem();
      EXPECT_TRUE(m.contains(FArquivo) || m.contains(QStringLiteral("linha"), Qt::CaseInsensitive) ||
                  m.contains(QStringLiteral("coluna"), Qt::CaseInsensitive))
          << m.toStdString();
    } catch (const std::exception& e) {
      ADD_FAILURE() << "exceção fora de uma recusa: " << e.what();
    }
    EXPECT_FALSE(FConexao->InTransaction());
  }

  QString FArquivo;
};

TEST_F(EntradaMutada, CsvImportWritesTheAcceptedRowsOrRefusesTheFileByName) {
  const struct {
    const char* nome;
    QByteArray valido;
  } casos[] = {
      {"UTF-8", QByteArray(csvValido)},
      {"UTF-16 com marca", utf16le(QString::fromUtf8(csvValido))},
      {"Windows-1252", QString::fromUtf8(csvValido).toLatin1()},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    const int lidas = test::LerMutacoes(c.valido, {.maximo = 1000, .limiteMs = 5000},
                                        [&](const QByteArray& copia) { importar(copia, copia == c.valido); });
    EXPECT_GE(lidas, 50);  // each copy commits to a real database: the time bound decides
  }
}

// The file decoding and the plain reader below the import, many more copies:
// rows, or a refusal naming the line.
TEST(LeitorCsvMutado, GivesRowsOrNamesTheLine) {
  const QString arquivo = QDir(qEnvironmentVariable("ZULI_TEST_DIR", QDir::tempPath())).filePath("leitor.csv");
  const int lidas = test::LerMutacoes(QByteArray(csvValido), {.maximo = 5000}, [&](const QByteArray& copia) {
    // A new file each time: ext4 flushes a truncated one to disk on close.
    QFile::remove(arquivo);
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(copia);
    f.close();
    try {
      Nutilcsv::ReaderCsvRow leitor = Nutilcsv::ReaderCsvRow::fromFile(arquivo);
      QStringList campos;
      int antes = 0;
      while (leitor.next(campos)) {
        EXPECT_GT(leitor.linha(), antes);
        antes = leitor.linha();
      }
    } catch (const Error& e) {
      EXPECT_TRUE(e.mensagem().contains(QStringLiteral("linha"))) << e.mensagem().toStdString();
    }
  });
  EXPECT_EQ(lidas, 5000);
}

// A web service's answer: its element's content, or a refusal (a parse
// error names its line, a fault its code).
TEST(RespostaXmlMutada, IsReadOrRefused) {
  const QByteArray resposta =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\">\n"
      "<soap:Body>\n"
      "<ns2:GerarNfseResposta xmlns:ns2=\"http://www.abrasf.org.br/nfse.xsd\">\n"
      "<ListaNfse><CompNfse><Nfse><InfNfse Id=\"n1\"><Numero>12</Numero>\n"
      "<ValorServicos>1500.00</ValorServicos><Discriminacao>Honor&#225;rios &amp; taxas</Discriminacao>\n"
      "</InfNfse></Nfse></CompNfse></ListaNfse>\n"
      "<ListaMensagemRetorno><MensagemRetorno><Codigo>E160</Codigo><Mensagem>Aviso</Mensagem>"
      "</MensagemRetorno></ListaMensagemRetorno>\n"
      "</ns2:GerarNfseResposta>\n"
      "</soap:Body>\n"
      "</soap:Envelope>\n";
  const int lidas = test::LerMutacoes(resposta, {.maximo = 3000}, [&](const QByteArray& copia) {
    const QString texto = QString::fromUtf8(copia);
    try {
      const QString conteudo = TnSoapUtils::Desenvelopar(texto, QStringLiteral("GerarNfseResposta"));
      if (copia == resposta) {
        EXPECT_TRUE(conteudo.contains(QStringLiteral("<Numero>12</Numero>")));
      }
      if (!conteudo.isEmpty()) {
        TnXMLDocument doc;
        doc.LoadFromXML(QStringLiteral("<r>") + conteudo + QStringLiteral("</r>"));
        TnXmlUtils::SelectNodes(doc.DocumentElement(), QStringLiteral("//MensagemRetorno"));
      }
    } catch (const ESoapFault&) {
    } catch (const Error& e) {
      EXPECT_FALSE(copia == resposta) << e.mensagem().toStdString();
      EXPECT_TRUE(e.mensagem().contains(QStringLiteral("linha")) || e.mensagem().contains(QStringLiteral("XML")))
          << e.mensagem().toStdString();
    }
  });
  EXPECT_EQ(lidas, 3000);
}

// The office's certificate file as the user picks it: opened, or refused.
TEST(CertificadoMutado, IsOpenedOrRefused) {
  const QByteArray pfx = nfse_teste::pki().pfx();
  ASSERT_FALSE(pfx.isEmpty());
  const int lidas = test::LerMutacoes(pfx, {.maximo = 1000, .limiteMs = 5000}, [&](const QByteArray& copia) {
    try {
      const LoadedCertificate c = LoadedCertificate::dePkcs12(copia, nfse_teste::kSenhaPfx);
      EXPECT_FALSE(c.certificadoPem.isEmpty());
    } catch (const Error& e) {
      EXPECT_FALSE(copia == pfx) << e.mensagem().toStdString();
    }
  });
  EXPECT_GE(lidas, 50);
}

}  // namespace
