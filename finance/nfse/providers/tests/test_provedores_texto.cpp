// The fixed-width upload files: each layout's file read back through the same
// position tables the generator writes from, line by line, in Windows-1252
// with CR LF; the values that cannot be written in place fail the batch.
#include "ZuliNFSeFactory.h"
#include "ZuliRegistroFixo.h"
#include "ZuliPE0132Leiaute.h"
#include "ZuliSC0037Leiaute.h"
#include "ZuliSP0529Leiaute.h"
#include "ZuliSP0563Leiaute.h"
#include "ZuliSmarapdLeiaute.h"
#include "ZuliBauhausLeiaute.h"
#include "ZuliImporterNfseSP0563.h"
#include "mutacao.h"
#include "rps_lote_fixture.h"

using namespace platform;
using namespace zuli::nfse::texto;
namespace nfse = zuli::nfse;

namespace {

// The file's records, each cut into its fields by the table of its type.
struct Leiaute {
  int sistema;
  QString arquivo;
  QMap<QChar, QList<CampoFixo>> registros;  // by the record type in position 1
};

const Leiaute kSP0529{20,
                      "Lote_RPS_7.txt",
                      {{u'1', sp0529::kCabecalho},
                       {u'2', sp0529::kRps},
                       {u'3', sp0529::kItem},
                       {u'4', sp0529::kTomador},
                       {u'9', sp0529::kRodape}}};

const Leiaute kSC0037{10,
                      "LOTE_RPS_NOTABLU_BLUMENAU-SC00007.txt",
                      {{u'1', sc0037::kCabecalho}, {u'2', sc0037::kRps}, {u'9', sc0037::kRodape}}};

Leiaute LeiauteSP0563(const char* arquivo, bool layout2) {
  return {21,
          QString::fromLatin1(arquivo),
          {{u'1', sp0563::kCabecalho},
           {layout2 ? u'6' : u'2', layout2 ? sp0563::kRpsLayout2 : sp0563::kRpsAntigo},
           {u'9', sp0563::kRodape}}};
}

const Leiaute kPE0132{
    14, "Lote_RPS_7.txt", {{u'1', pe0132::kCabecalho}, {u'2', pe0132::kRps}, {u'9', pe0132::kRodape}}};

const Leiaute kSmarapd{83,
                       "Lote_RPS_7.txt",
                       {{u'0', smarapd::kCabecalho},
                        {u'1', smarapd::kRps},
                        {u'2', smarapd::kItem},
                        {u'3', smarapd::kVencimento},
                        {u'9', smarapd::kRodape}}};

const Leiaute kBauhaus{46, "Lote_RPS_7.txt", {{u'0', bauhaus::kRps}}};

QStringList Campos(const QList<CampoFixo>& tabela, const QString& linha) {
  QStringList r;
  for (const CampoFixo& c : tabela) r << linha.mid(c.inicio - 1, c.largura);
  return r;
}

class Texto : public zuli::test::BaseRpsLote {
 protected:
  static void SetUpTestSuite() {
    BaseRps::SetUpTestSuite();
    ClienteDeSaoJose();
  }
  void Preparar(int sistema) {
    FConexao->ExecuteDirect("UPDATE MUNICIPIO SET SISTEMANFSE = ? WHERE CODIGOMUNIC = 8105", {sistema});
    FConexao->ExecuteDirect("UPDATE CFGESCRITORIO SET NUMEROLOTE = 6 WHERE CODIGOESCRIT = 1");
    FConexao->ExecuteDirect(
        "UPDATE CLIENTE SET TIPOINSCR = 1, INSCRFEDERAL = '111.444.777-35', SIGLAESTADO = 'SC',"
        " CODIGOMUNIC = 8300 WHERE CODIGOCLIENTE = 10");
    nota("A", 1234, 10,
         {{1, "12.34", nullptr, nullptr, "2", "7.02"}, {1, "0.00", nullptr, nullptr, "1", "7.02"}, {2, "10.00"}}, "0",
         1, "Contrato\r\n12/2024");
    FConexao->ExecuteDirect("UPDATE SERVICONOTA SET ALIQISS = 5, VALORIRRF = 1.5 WHERE NUMERONS = 1234");
    FConexao->ExecuteDirect("UPDATE SERVICONOTAITEM SET VALORUNITSERVNOTAITEM = 6.17 WHERE SEQSERVNOTAITEM = 1");
    FConexao->ExecuteDirect("DELETE FROM SERVICONOTAITEM WHERE SEQSERVNOTAITEM = 3");
    FConexao->ExecuteDirect(
        "INSERT INTO SERVICONOTACOMPLEM (CODIGOESCRIT, SERIENS, NUMERONS, NATUREZAOPERACAO, OPTANTESIMPLESNACIONAL)"
        " VALUES (1, 'A', 1234, 1, 2)");
  }
  QString Gerar(int sistema, const QString& observacao = {}) {
    const auto p = Gerador(sistema, 1, 9999);
    if (!p) return {};
    if (!observacao.isEmpty()) p->Param("pObservacao").SetAsString(observacao);
    return Executar(*p);
  }
  // The lines of the file, each checked against the length of its table.
  QStringList Linhas(const Leiaute& l) {
    QFile f(FPasta.filePath(l.arquivo));
    if (!f.open(QIODevice::ReadOnly)) return {};
    const QByteArray bytes = f.readAll();
    EXPECT_TRUE(bytes.endsWith("\r\n"));
    QStringList linhas = QString::fromLatin1(bytes.chopped(2)).split(QStringLiteral("\r\n"));
    for (const QString& linha : linhas) {
      EXPECT_FALSE(linha.contains(u'\r') || linha.contains(u'\n'));
      const auto tabela = l.registros.find(linha.left(1).at(0));
      if (tabela == l.registros.end()) {
        ADD_FAILURE() << "registro sem tabela: " << linha.left(20).toStdString();
        continue;
      }
      // A last field of its own length ends where the text does.
      if (tabela->last().ajuste == Ajuste::Livre)
        EXPECT_LE(linha.size(), TamanhoRegistro(*tabela));
      else
        EXPECT_EQ(linha.size(), TamanhoRegistro(*tabela)) << linha.left(1).toStdString();
    }
    return linhas;
  }
};

TEST_F(Texto, SP0529RegistrosCampoACampo) {
  Preparar(20);
  const QString texto = Gerar(20, "Pedido 77");
  const QStringList linhas = Linhas(kSP0529);
  ASSERT_EQ(linhas.size(), 6) << texto.toStdString();
  QString tipos;
  for (const QString& l : linhas) tipos += l.at(0);
  EXPECT_EQ(tipos, "123349");
  EXPECT_EQ(Campos(sp0529::kCabecalho, linhas[0]), QStringList({"1", "001", "00012345", "20240303", "20240303"}));
  const QStringList rps = Campos(sp0529::kRps, linhas[1]);
  const QStringList esperado{"2",
                             QString("1234").leftJustified(12),
                             "20240303",
                             "2",
                             "000000000001234",
                             "7.02 ",
                             "0500",
                             QString(15, '0'),
                             "000000000000150",
                             QString(15, '0'),
                             QString(15, '0'),
                             QString(15, '0'),
                             QString(15, '0'),
                             "11144477735   ",
                             "20240303",
                             QString("Contrato  12/2024  Pedido 77").leftJustified(255),
                             QString(15, '0'),
                             "001",
                             QString(12, ' ')};
  EXPECT_EQ(rps, esperado);
  const QStringList item = Campos(sp0529::kItem, linhas[2]);
  EXPECT_EQ(item[2], "000000000020000");
  EXPECT_EQ(item[3], "UM   ");
  EXPECT_EQ(item[4].trimmed(), "HONORARIOS");
  EXPECT_EQ(item[5], "000000000061700");
  const QStringList tomador = Campos(sp0529::kTomador, linhas[4]);
  EXPECT_EQ(tomador[2], rps[1]);
  EXPECT_EQ(tomador[3].trimmed(), "CLIENTE 10");
  EXPECT_EQ(tomador[4].trimmed(), "0") << "another municipality";
  EXPECT_EQ(tomador[7].trimmed(), "S\u00E3o Jos\u00E9");
  EXPECT_EQ(tomador[9], "88015100");
  EXPECT_EQ(linhas[5], "90000004");
  EXPECT_EQ(NumeroLote(), 7);
  QFile f(FPasta.filePath(kSP0529.arquivo));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_TRUE(f.readAll().contains("S\xE3o Jos\xE9")) << "Windows-1252";
}

// The rate is written only for a client of another municipality outside the Simples.
TEST_F(Texto, SP0529Aliquota) {
  struct Caso {
    const char* nome;
    const char* sql;
    const char* aliquota;
    const char* local;
  };
  const Caso casos[] = {
      {"outro município", nullptr, "0500", "2"},
      {"mesmo município", "UPDATE CLIENTE SET CODIGOMUNIC = 8105 WHERE CODIGOCLIENTE = 10", "0000", "1"},
      {"Simples Nacional", "UPDATE SERVICONOTACOMPLEM SET OPTANTESIMPLESNACIONAL = 1", "0000", "2"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    SetUp();
    Preparar(20);
    if (c.sql) FConexao->ExecuteDirect(c.sql);
    const QString texto = Gerar(20);
    const QStringList linhas = Linhas(kSP0529);
    ASSERT_EQ(linhas.size(), 6) << texto.toStdString();
    const QStringList rps = Campos(sp0529::kRps, linhas[1]);
    EXPECT_EQ(rps[6], c.aliquota);
    EXPECT_EQ(rps[3], c.local);
  }
}

// A client whose tax id is not valid is told twice (records 2 and 4) and no file is written.
TEST_F(Texto, SP0529ClienteInvalidoNaoGeraArquivo) {
  Preparar(20);
  FConexao->ExecuteDirect("UPDATE CLIENTE SET INSCRFEDERAL = '111.444.777-00' WHERE CODIGOCLIENTE = 10");
  const QString texto = Gerar(20);
  EXPECT_EQ(texto.count("com CPF/CNPJ inv"), 2) << texto.toStdString();
  EXPECT_TRUE(texto.contains("Lote RPS não gerado.")) << texto.toStdString();
  EXPECT_FALSE(QFile::exists(FPasta.filePath(kSP0529.arquivo)));
  EXPECT_EQ(NumeroLote(), 6);
}

// Blumenau: two notes and a cancelled one; the details and the trailer's totals.
TEST_F(Texto, SC0037LoteCampoACampo) {
  Preparar(10);
  FConexao->ExecuteDirect("UPDATE SERVICONOTACOMPLEM SET SITUACAOTRIBUTARIAIPM = '0'");
  nota("A", 1235, 7, {{1, "100.01", nullptr, nullptr, "1", "71"}}, "1.5", 1);
  FConexao->ExecuteDirect(
      "INSERT INTO SERVICONOTACOMPLEM (CODIGOESCRIT, SERIENS, NUMERONS, SITUACAOTRIBUTARIAIPM)"
      " VALUES (1, 'A', 1235, '3')");
  FConexao->ExecuteDirect("UPDATE SERVICONOTA SET VALORIRRF = 1.5, VALORPIS = 0.34 WHERE NUMERONS = 1235");
  nota("A", 1236, 7, {});
  const QString texto = Gerar(10, "linha um\r\nlinha dois");
  const QStringList linhas = Linhas(kSC0037);
  ASSERT_EQ(linhas.size(), 4) << texto.toStdString();
  EXPECT_TRUE(texto.contains("RPS n° 1236 (série \"A\") no lote pois já está cancelado.")) << texto.toStdString();
  EXPECT_EQ(linhas[0], "1002000000000012345" + QString("2024030320240305"));
  EXPECT_EQ(linhas[0].size(), 35);
  const QStringList a = Campos(sc0037::kRps, linhas[1]);
  EXPECT_EQ(a.mid(0, 12), QStringList({"2", "0", "A    ", "000000000001234", "20240303", "T", "000000000001234",
                                       QString(15, '0'), "00000702", "00500", "0", "1"}));
  EXPECT_EQ(a[12], "00011144477735");
  EXPECT_EQ(a[13], QString(15, '0'));
  EXPECT_EQ(a[23], "88015100");
  EXPECT_EQ(a[28], "000000000000150");
  EXPECT_EQ(a[30],
            "1 - HONORARIOS  - R$ 12,34|1 - HONORARIOS  - R$ 0,00|Reten\u00E7\u00E3o IRRF: R$ 1,50|Contrato  "
            "12/2024|linha um  linha dois");
  const QStringList b = Campos(sc0037::kRps, linhas[2]);
  EXPECT_EQ(b[5], "C");
  EXPECT_EQ(b[6], "000000000010001");
  EXPECT_EQ(b[8], "00000701");
  EXPECT_EQ(b[11], "2");
  EXPECT_TRUE(b[30].startsWith("1 - HONORARIOS  - R$ 100,01|Retenção IRRF: R$ 1,50|Retenção PIS: R$ 0,34|"))
      << b[30].toStdString();
  EXPECT_EQ(linhas[1].size(), 695 + a[30].size());
  // The totals of the unrounded values, rounded when written.
  EXPECT_EQ(Campos(sc0037::kRodape, linhas[3]),
            QStringList({"9", "0000002", "000000000011235", QString(15, '0'), QString(15, '0'), QString(15, '0'),
                         QString(15, '0'), "000000000000300", "000000000000034"}));
  EXPECT_EQ(linhas[3].size(), 113);
  EXPECT_EQ(NumeroLote(), 7);
}

// The service code of field 9 and the situation letter, one change at a time.
TEST_F(Texto, SC0037CodigoESituacao) {
  struct Caso {
    const char* codigo;
    const char* situacao;
    const char* campo9;
    const char* letra;
  };
  const Caso casos[] = {{"71", "0", "00000701", "T"},
                        {"701", "5", "00000701", "J"},
                        {"1401", "4", "00001401", "E"},
                        {"14.01", "6", "00001401", "@"},
                        {"7.02", "2", "00000702", "F"}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.codigo);
    SetUp();
    Preparar(10);
    FConexao->ExecuteDirect("UPDATE SERVICONOTAITEM SET CODIGOMUNICIPAL = ?", {QString::fromLatin1(c.codigo)});
    FConexao->ExecuteDirect("UPDATE SERVICONOTACOMPLEM SET SITUACAOTRIBUTARIAIPM = ?",
                            {QString::fromLatin1(c.situacao)});
    const QString texto = Gerar(10);
    const QStringList linhas = Linhas(kSC0037);
    ASSERT_EQ(linhas.size(), 3) << texto.toStdString();
    const QStringList d = Campos(sc0037::kRps, linhas[1]);
    EXPECT_EQ(d[8], c.campo9);
    EXPECT_EQ(d[5], c.letra);
  }
}

// What blocks the file: a note whose situation is nowhere, a bad tax id, a note of no value.
TEST_F(Texto, SC0037RecusasNaoGeramArquivo) {
  const zuli::test::Recusa casos[] = {
      {"sem complemento", "DELETE FROM SERVICONOTACOMPLEM",
       "Situação do RPS correspondente a nota fiscal nº 1234 (série A) não está definida no Complemento da Nota ou na "
       "Configuração do Escritório."},
      {"CPF inválido", "UPDATE CLIENTE SET INSCRFEDERAL = '111.444.777-00' WHERE CODIGOCLIENTE = 10",
       "Cliente 10 com CPF/CNPJ inválidos :111.444.777-00"},
      {"valor zero", "UPDATE SERVICONOTA SET VALORBRUTO = 0", "Nota Fiscal 1234 com Valor Total = 0,00"},
      {"sem código", "UPDATE SERVICONOTAITEM SET CODIGOMUNICIPAL = NULL", "Serviço 1 sem código municipal"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    SetUp();
    Preparar(10);
    FConexao->ExecuteDirect("UPDATE SERVICONOTACOMPLEM SET SITUACAOTRIBUTARIAIPM = '0'");
    FConexao->ExecuteDirect(c.sql);
    SemLote(Gerar(10), c.mensagem, kSC0037.arquivo, "Lote RPS não gerado");
  }
}

// System 21: a note of each layout in one range gives a file for each, in one
// numbering, the office keeping the highest lot written.
class SP0563 : public Texto {
 protected:
  void SetUp() override {
    Texto::SetUp();
    Preparar(21);
    FConexao->ExecuteDirect("UPDATE SERVICONOTA SET DATAEMISSAONS = '2015-02-23' WHERE NUMERONS = 1234");
    FConexao->ExecuteDirect(
        "UPDATE SERVICONOTACOMPLEM SET SITUACAOTRIBUTARIAIPM = 'F', NUMERORPSSUBSTITUIDO = 17 WHERE NUMERONS = 1234");
    nota("A", 1235, 7, {{1, "100.00", nullptr, nullptr, "1", "7.02"}});
    FConexao->ExecuteDirect("UPDATE SERVICONOTA SET DATAEMISSAONS = '2015-02-22' WHERE NUMERONS = 1235");
    FConexao->ExecuteDirect(
        "INSERT INTO SERVICONOTACOMPLEM (CODIGOESCRIT, SERIENS, NUMERONS, SITUACAOTRIBUTARIAIPM)"
        " VALUES (1, 'A', 1235, '4')");
  }
};

TEST_F(SP0563, DoisLeiautes) {
  const QString texto = Gerar(21);
  const QStringList antigo = Linhas(LeiauteSP0563("Lote_RPS_7.txt", false));
  const QStringList novo = Linhas(LeiauteSP0563("Lote_RPS_8_layout_2.txt", true));
  ASSERT_EQ(antigo.size(), 3) << texto.toStdString();
  ASSERT_EQ(novo.size(), 3) << texto.toStdString();
  EXPECT_EQ(Campos(sp0563::kCabecalho, antigo[0]), QStringList({"1", "001", "00012345", "20150222", "20150223"}));
  EXPECT_EQ(Campos(sp0563::kCabecalho, novo[0]), QStringList({"1", "002", "00012345", "20150222", "20150223"}));
  const QStringList a = Campos(sp0563::kRpsAntigo, antigo[1]);
  EXPECT_EQ(a.mid(0, 13), QStringList({"2", "RPS  ", "A    ", "000000001235", "20150222", "J", "000000000010000",
                                       QString(15, '0'), "00702", "0200", "2", "2", "11444777000161"}));
  const QStringList n = Campos(sp0563::kRpsLayout2, novo[1]);
  EXPECT_EQ(n.mid(0, 13), QStringList({"6", "RPS  ", "A    ", "000000000017", "20150223", "F", "000000000001234",
                                       QString(15, '0'), "00702", "0500", "2", "1", "00011144477735"}));
  EXPECT_EQ(n[13], "00000000") << "client of another municipality";
  EXPECT_EQ(n[28], "000000000000150");
  EXPECT_EQ(n[30], "000000000000150") << "the sum of the five";
  EXPECT_NE(n[35], "0000000") << "place of service for F";
  EXPECT_EQ(Campos(sp0563::kRodape, antigo[2]), QStringList({"9", "0000001", "000000000010000", QString(15, '0')}));
  EXPECT_EQ(Campos(sp0563::kRodape, novo[2]), QStringList({"9", "0000001", "000000000001234", QString(15, '0')}));
  EXPECT_EQ(NumeroLote(), 8);
}

// The day layout 2 begins is a date, not a text under the locale.
TEST_F(SP0563, SoLayout2SobQualquerLocale) {
  FConexao->ExecuteDirect("DELETE FROM SERVICONOTAITEM WHERE NUMERONS = 1235");
  FConexao->ExecuteDirect("DELETE FROM SERVICONOTACOMPLEM WHERE NUMERONS = 1235");
  FConexao->ExecuteDirect("DELETE FROM SERVICONOTA WHERE NUMERONS = 1235");
  FConexao->ExecuteDirect("UPDATE SERVICONOTA SET DATAEMISSAONS = '2016-05-02'");
  const QLocale antes;
  for (const char* nome : {"C", "pt_BR", "en_US"}) {
    SCOPED_TRACE(nome);
    QLocale::setDefault(QLocale(QString::fromLatin1(nome)));
    const QString texto = Gerar(21);
    QLocale::setDefault(antes);
    EXPECT_FALSE(QFile::exists(FPasta.filePath("Lote_RPS_7.txt")));
    const QStringList novo = Linhas(LeiauteSP0563("Lote_RPS_7_layout_2.txt", true));
    ASSERT_EQ(novo.size(), 3) << texto.toStdString();
    EXPECT_EQ(novo[1].left(1), "6");
    EXPECT_EQ(NumeroLote(), 7);
    QFile::remove(FPasta.filePath("Lote_RPS_7_layout_2.txt"));
  }
}

// A failed old layout beside a sound layout 2: the sound file, and the failure on its own line.
TEST_F(SP0563, FalhaDeUmLeiauteNaoEscondeOutro) {
  FConexao->ExecuteDirect("UPDATE CLIENTE SET INSCRFEDERAL = '11.444.777/0001-00' WHERE CODIGOCLIENTE = 7");
  const QString texto = Gerar(21);
  EXPECT_TRUE(texto.contains("Leiaute antigo: Lote RPS não gerado.")) << texto.toStdString();
  EXPECT_FALSE(texto.contains("Leiaute 2: Lote RPS não gerado.")) << texto.toStdString();
  EXPECT_FALSE(QFile::exists(FPasta.filePath("Lote_RPS_7.txt")));
  EXPECT_EQ(Linhas(LeiauteSP0563("Lote_RPS_7_layout_2.txt", true)).size(), 3) << texto.toStdString();
  EXPECT_EQ(NumeroLote(), 7);
  // Both failing: no file, the lot as it was.
  FConexao->ExecuteDirect("UPDATE CLIENTE SET INSCRFEDERAL = '111.444.777-00' WHERE CODIGOCLIENTE = 10");
  FConexao->ExecuteDirect("UPDATE CFGESCRITORIO SET NUMEROLOTE = 6 WHERE CODIGOESCRIT = 1");
  QFile::remove(FPasta.filePath("Lote_RPS_7_layout_2.txt"));
  const QString ambos = Gerar(21);
  EXPECT_TRUE(ambos.contains("Leiaute 2: Lote RPS não gerado.")) << ambos.toStdString();
  EXPECT_TRUE(QDir(FPasta.path()).entryList(QDir::Files).isEmpty());
  EXPECT_EQ(NumeroLote(), 6);
}

// The result file of system 21, read back into the complements through the
// query the desktop's "Consultar Lote de RPS" runs: no lot protocol needed.
class ResultadoSP0563 : public Texto {
 protected:
  void SetUp() override {
    Texto::SetUp();
    Preparar(21);
    nota("1", 123, 10, {{1, "50.00", nullptr, nullptr, "1", "7.02"}});
    FConexao->ExecuteDirect("INSERT INTO SERVICONOTACOMPLEM (CODIGOESCRIT, SERIENS, NUMERONS) VALUES (1, '1', 123)");
  }
  static QByteArray Detalhe(const char* nfse, const char* data, const char* codigo, const char* serie,
                            const char* numero, char status) {
    QByteArray l = "2" + QByteArray(8, '0') + nfse + data + codigo + QByteArray(5, '0') + serie + numero +
                   QByteArray(16, ' ') + status;
    return l + QByteArray(947 - l.size(), ' ');
  }
  static QByteArray Valido() {
    return "1" + QByteArray(40, ' ') + "\r\n" +
           Detalhe("00000555", "20150223143005", "AB12CD34", "1    ", "000000000123", 'C') + "\r\n" +
           Detalhe("00000556", "20150224080000", "XY98ZW76", "A    ", "000000001234", ' ') + "\r\n" +
           Detalhe("00000557", "20150224080000", "XY98ZW77", "A    ", "000000009999", 'N') + "\r\n" + "9" +
           QByteArray(20, '0') + "\r\n";
  }
  QString Consultar(const QByteArray& conteudo, const QString& nome = "resultado.txt") {
    const QString caminho = FPasta.filePath(nome);
    QFile f(caminho);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(conteudo);
    f.close();
    DMPtr<TnDMPowerParam> q = CriarDMNovoAs<TnDMPowerParam>("TZuliDPConsultarLoteRPSBase");
    EXPECT_NE(q.get(), nullptr);
    if (!q) return {};
    q->Param("pCodigoEscrit").SetAsString("1");
    q->Param("pNumeroLoteRPS").SetAsString("40");
    q->Param("pNomeArquivoOrigem").SetAsString(caminho);
    return Executar(*q);
  }
  QVariantList Complemento(const char* serie, int numero) {
    const auto l = FConexao->PrimeiraLinha(
        "SELECT NFSESTATUS, NFSEDATAEMISSAO, NFSENUMERO, NFSECODIGOVERIF FROM SERVICONOTACOMPLEM"
        " WHERE CODIGOESCRIT = 1 AND SERIENS = ? AND NUMERONS = ?",
        {QString::fromLatin1(serie), numero});
    return l.value_or(QVariantList{});
  }
};

TEST_F(ResultadoSP0563, MarcaAsNotasDoArquivo) {
  const QString texto = Consultar(Valido());
  EXPECT_TRUE(texto.contains("A consulta do lote localizou a geração de 2 NFSe no arquivo informado."))
      << texto.toStdString();
  EXPECT_TRUE(texto.contains("9999")) << "the line of no note is listed: " << texto.toStdString();
  const QVariantList a = Complemento("1", 123);
  ASSERT_EQ(a.size(), 4);
  EXPECT_EQ(a[0].toString().trimmed(), "2");
  EXPECT_EQ(a[1].toDateTime(), QDateTime(QDate(2015, 2, 23), QTime(14, 30, 5)));
  EXPECT_EQ(a[2].toString().trimmed(), "00000555");
  EXPECT_EQ(a[3].toString().trimmed(), "AB12CD34");
  EXPECT_EQ(Complemento("A", 1234).value(0).toString().trimmed(), "1") << "a blank status";
}

// The importer alone: the status letter in either case, a note listed twice (the later wins).
TEST_F(ResultadoSP0563, StatusENotaRepetida) {
  using zuli::nfse::texto::sp0563::TImporterFlifeNfseSP0563;
  const auto lidas = TImporterFlifeNfseSP0563(1).Ler(
      Detalhe("00000001", "20150223143005", "AAAAAAAA", "1    ", "000000000123", 'c') + "\n" +
      Detalhe("00000002", "20150223143005", "BBBBBBBB", "1    ", "00000000012x", 'x') + "\n" +
      Detalhe("00000003", "20150223143005", "CCCCCCCC", "1    ", "  sem numero", 'C'));
  ASSERT_EQ(lidas.size(), 3);
  EXPECT_EQ(lidas[0].status, "2");
  EXPECT_EQ(lidas[1].status, "1");
  EXPECT_EQ(lidas[1].numeroRps, "12");
  EXPECT_EQ(lidas[2].numeroRps, "0");
  EXPECT_EQ(lidas[0].dataEmissao, "23/02/2015 14:30:05");
  Consultar(Detalhe("00000001", "20150223143005", "AAAAAAAA", "1    ", "000000000123", 'C') + "\n" +
            Detalhe("00000002", "20150223150000", "BBBBBBBB", "1    ", "000000000123", ' '));
  const QVariantList a = Complemento("1", 123);
  EXPECT_EQ(a.value(0).toString().trimmed(), "1");
  EXPECT_EQ(a.value(2).toString().trimmed(), "00000002");
}

// What cannot be read refuses the whole file, naming its line; nothing is marked.
TEST_F(ResultadoSP0563, RecusasNaoGravamNada) {
  QByteArray curta = Valido();
  curta.replace(Detalhe("00000556", "20150224080000", "XY98ZW76", "A    ", "000000001234", ' '),
                Detalhe("00000556", "20150224080000", "XY98ZW76", "A    ", "000000001234", ' ').left(900));
  QByteArray data = Valido();
  data.replace("20150224080000", "2015022408AB00");
  struct Caso {
    const char* nome;
    QByteArray conteudo;
    QString arquivo;
    const char* mensagem;
  };
  const Caso casos[] = {
      {"linha curta", curta, "r.txt", "A linha 3 do arquivo de resultado tem 900 caracteres"},
      {"data ilegível", data, "r.txt", "A linha 3 do arquivo de resultado tem a data de emissão \"2015022408AB00\""},
      {"sem detalhes", "1\r\n9\r\n", "r.txt",
       "A consulta do lote não conseguiu localizar a geração de NFSe a partir do arquivo informado."},
      {"extensão", Valido(), "resultado.csv", "Extensão do arquivo é inválida, informe um arquivo de texto .txt"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    const QString texto = Consultar(c.conteudo, c.arquivo);
    EXPECT_TRUE(texto.contains(QString::fromUtf8(c.mensagem))) << texto.toStdString();
    EXPECT_TRUE(Complemento("1", 123).value(0).isNull()) << texto.toStdString();
  }
}

// Mangled copies of a good file: read or refused by name, never a crash.
TEST(ImporterSP0563, ArquivoMutilado) {
  using zuli::nfse::texto::sp0563::TImporterFlifeNfseSP0563;
  QByteArray valido = "1\r\n";
  for (int i = 0; i < 3; ++i) {
    QByteArray l = "2" + QByteArray(8, '0') + "00000555" + "20150223143005" + "AB12CD34" + QByteArray(5, '0') +
                   "1    " + "000000000123" + QByteArray(16, ' ') + "C";
    valido += l + QByteArray(947 - l.size(), ' ') + "\r\n";
  }
  valido += "9\r\n";
  const int lidas = platform::test::LerMutacoes(valido, {}, [](const QByteArray& copia) {
    try {
      for (const TNFSeGerada& n : TImporterFlifeNfseSP0563(1).Ler(copia)) {
        EXPECT_FALSE(n.dataEmissao.isEmpty());
        EXPECT_FALSE(n.numeroRps.isEmpty());
      }
    } catch (const Error& e) {
      EXPECT_TRUE(e.mensagem().contains("do arquivo de resultado")) << e.mensagem().toStdString();
    }
  });
  EXPECT_GT(lidas, 100);
}

// System 14: a note replacing RPS 17 of series A, field by field.
TEST_F(Texto, PE0132RegistrosCampoACampo) {
  Preparar(14);
  FConexao->ExecuteDirect(
      "UPDATE SERVICONOTACOMPLEM SET RPSSUBSTITUIDO = 1, SERIERPSSUBSTITUIDO = 'A', NUMERORPSSUBSTITUIDO = 17,"
      " CODIGOCNAESERVICO = '6920601', NATUREZAOPERACAO = 1");
  FConexao->ExecuteDirect("UPDATE CLIENTE SET LOGRADCLIENTE = 'Avenida' WHERE CODIGOCLIENTE = 10");
  const QString texto = Gerar(14);
  const QStringList linhas = Linhas(kPE0132);
  ASSERT_EQ(linhas.size(), 3) << texto.toStdString();
  EXPECT_EQ(linhas[0].size(), 51);
  EXPECT_EQ(linhas[1].size(), 4954);
  EXPECT_EQ(linhas[2].size(), 70);
  EXPECT_EQ(Campos(pe0132::kCabecalho, linhas[0]),
            QStringList({"10", "003", "2", "11222333000181", "000000000012345", "20240303", "20240303"}));
  const QStringList d = Campos(pe0132::kRps, linhas[1]);
  EXPECT_EQ(d.mid(0, 9), QStringList({"20", "0", "A    ", "000000000000017", "20240303", "1", "1", "00011144477735",
                                      QString(15, '0')}));
  EXPECT_EQ(d[11], "AVE");
  EXPECT_EQ(d[27], "702 ");
  EXPECT_EQ(d[28], "00000000000006920601");
  EXPECT_EQ(d[29], "00500");
  EXPECT_EQ(d[30], "000000000001234");
  EXPECT_EQ(d[37], "000000000000150");
  EXPECT_EQ(d[45], "A    ");
  EXPECT_EQ(d[46], "000000000001234");
  EXPECT_FALSE(d[48].contains(u'\r'));
  EXPECT_TRUE(d[48].contains("|")) << d[48].trimmed().toStdString();
  EXPECT_EQ(Campos(pe0132::kRodape, linhas[2]),
            QStringList({"90", "00000001", "000000000001234", QString(15, '0'), QString(15, '0'), QString(15, '0')}));
}

// A client abroad is of kind 3, its registration kind left untested.
TEST_F(Texto, PE0132TomadorNoExterior) {
  Preparar(14);
  if (!nDMSQLDataSet().PegarTemRegistro("ESTADO", "SIGLAESTADO", "SIGLAESTADO = 'EX'")) {
    FConexao->ExecuteDirect(
        "INSERT INTO ESTADO (SIGLAESTADO, NOMEESTADO, CODIGOPAIS, ESTADOBRASIL) VALUES ('EX', 'EXTERIOR', 1058, 0)");
    FConexao->ExecuteDirect(
        "INSERT INTO MUNICIPIO (SIGLAESTADO, CODIGOMUNIC, CODIGOMUNICIPIO, NOMEMUNIC, CODIGOFEDERAL, CODIGORAIS)"
        " VALUES ('EX', 9999, 9999999, 'LISBOA', 9999999, 9999)");
  }
  FConexao->ExecuteDirect(
      "UPDATE CLIENTE SET TIPOINSCR = 9, SIGLAESTADO = 'EX', CODIGOMUNIC = 9999 WHERE CODIGOCLIENTE = 10");
  FConexao->ExecuteDirect("UPDATE SERVICONOTACOMPLEM SET CODIGOCNAESERVICO = '6920601'");
  const QString texto = Gerar(14);
  FConexao->ExecuteDirect(
      "UPDATE CLIENTE SET TIPOINSCR = 1, SIGLAESTADO = 'SC', CODIGOMUNIC = 8300 WHERE CODIGOCLIENTE = 10");
  const QStringList linhas = Linhas(kPE0132);
  ASSERT_EQ(linhas.size(), 3) << texto.toStdString();
  EXPECT_EQ(Campos(pe0132::kRps, linhas[1])[6], "3");
}

// A street type of no word is "RUA"; what does not fit, or is missing, fails the batch.
TEST_F(Texto, PE0132RecusasELogradouro) {
  Preparar(14);
  FConexao->ExecuteDirect("UPDATE SERVICONOTACOMPLEM SET CODIGOCNAESERVICO = '6920601'");
  FConexao->ExecuteDirect("UPDATE CLIENTE SET LOGRADCLIENTE = NULL WHERE CODIGOCLIENTE = 10");
  Gerar(14);
  const QStringList linhas = Linhas(kPE0132);
  ASSERT_EQ(linhas.size(), 3);
  EXPECT_EQ(Campos(pe0132::kRps, linhas[1])[11], "RUA");
  QFile::remove(FPasta.filePath(kPE0132.arquivo));
  const zuli::test::Recusa casos[] = {
      {"código de 5", "UPDATE SERVICONOTAITEM SET CODIGOMUNICIPAL = '101.01'", "O campo 28 tem 4 posições"},
      {"sem CNAE", "UPDATE SERVICONOTACOMPLEM SET CODIGOCNAESERVICO = NULL",
       "Complemento do RPS não possui CÓDIGO CNAE cadastrado."},
      {"sem inscrição", "UPDATE ESTAB SET INSCRMUNIC = NULL", "Prestador dos serviços não possui INSCRIÇÃO MUNICIPAL."},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    SetUp();
    Preparar(14);
    FConexao->ExecuteDirect("UPDATE SERVICONOTACOMPLEM SET CODIGOCNAESERVICO = '6920601'");
    FConexao->ExecuteDirect(c.sql);
    const QString texto = Gerar(14);
    FConexao->ExecuteDirect("UPDATE ESTAB SET INSCRMUNIC = '12345'");
    SemLote(texto, c.mensagem, kPE0132.arquivo);
  }
}

// Smarapd: one note of two items, its ISS withheld.
TEST_F(Texto, SmarapdRegistrosCampoACampo) {
  Preparar(83);
  FConexao->ExecuteDirect("UPDATE SERVICONOTACOMPLEM SET CODIGOTRIBMUNICSERVICO = '17.01-A'");
  FConexao->ExecuteDirect("UPDATE SERVICONOTAITEM SET VALORUNITSERVNOTAITEM = 12.5 WHERE SEQSERVNOTAITEM = 2");
  FConexao->ExecuteDirect("UPDATE SERVICONOTA SET VALORISSRETIDO = 0.62, VALORISS = 0.99");
  const QString texto = Gerar(83);
  const QStringList linhas = Linhas(kSmarapd);
  ASSERT_EQ(linhas.size(), 6) << texto.toStdString();
  QString tipos;
  for (const QString& l : linhas) tipos += l.at(0);
  EXPECT_EQ(tipos, "012239");
  EXPECT_EQ(Campos(smarapd::kCabecalho, linhas[0]).mid(0, 5),
            QStringList({"0", "1", "11222333000181", "00012345", "10"}));
  const QStringList r = Campos(smarapd::kRps, linhas[1]);
  EXPECT_EQ(linhas[1].mid(32, 3), "511");
  EXPECT_EQ(linhas[1].mid(35, 2), "17");
  EXPECT_EQ(r[1], "00000001");
  EXPECT_EQ(r[4], "03032024");
  EXPECT_EQ(r[5], "01701A");
  EXPECT_EQ(r[18], "S") << "position 553";
  EXPECT_EQ(linhas[1].mid(552, 1), "S");
  EXPECT_EQ(r[19], "00000000001234");
  EXPECT_EQ(r[21], "00000000000062");
  EXPECT_EQ(r[49], "00000000000062");
  EXPECT_EQ(r[33], "F");
  EXPECT_EQ(r[52], "032024");
  const QStringList item = Campos(smarapd::kItem, linhas[3]);
  EXPECT_EQ(item[2], "00000002");
  EXPECT_EQ(linhas[3].mid(33, 19), "0000000012500000000");
  EXPECT_EQ(Campos(smarapd::kVencimento, linhas[4]), QStringList({"3", "00000001", "01", "03032024", "00000000001234"}))
      << "a cash note is due when issued";
  EXPECT_EQ(Campos(smarapd::kRodape, linhas[5]),
            QStringList({"9", "0001", "00000000001234", QString(14, '0'), "00000000000062"}));
}

// A person's bad tax id is told twice; no file.
TEST_F(Texto, SmarapdPessoaInvalidaDuasVezes) {
  Preparar(83);
  FConexao->ExecuteDirect("UPDATE SERVICONOTACOMPLEM SET CODIGOTRIBMUNICSERVICO = '1701'");
  FConexao->ExecuteDirect("UPDATE CLIENTE SET INSCRFEDERAL = '111.444.777-00' WHERE CODIGOCLIENTE = 10");
  const QString texto = Gerar(83);
  EXPECT_EQ(texto.count("com CPF/CNPJ inv"), 2) << texto.toStdString();
  EXPECT_FALSE(QFile::exists(FPasta.filePath(kSmarapd.arquivo)));
  EXPECT_EQ(NumeroLote(), 6);
}

// Bauhaus: one record per note, items of types 1, 1 and 2 with reimbursements deducted.
class Bauhaus : public Texto {
 protected:
  void SetUp() override {
    Texto::SetUp();
    Preparar(46);
    if (!nDMSQLDataSet().PegarTemRegistro("SERVICOESCRIT", "CODIGOSERVICOESCRIT", "CODIGOSERVICOESCRIT = 3"))
      FConexao->ExecuteDirect(
          "INSERT INTO SERVICOESCRIT (CODIGOSERVICOESCRIT, DESCRSERVICOESCRIT, VALORSERVICOESCRIT, TIPOSERVICO, PIS,"
          " COFINS, CSLL, HONORARIOSALARIO, FORMAQTDADE) VALUES (3, 'REEMBOLSO', 10, 2, '0', '0', '0', '0', 1)");
    FConexao->ExecuteDirect("UPDATE SERVICONOTAITEM SET VALORTOTALSERVNOTAITEM = 1234.50 WHERE SEQSERVNOTAITEM = 1");
    FConexao->ExecuteDirect("UPDATE SERVICONOTAITEM SET OBSSERVNOTAITEM = 'a~b' WHERE SEQSERVNOTAITEM = 2");
    FConexao->ExecuteDirect(
        "INSERT INTO SERVICONOTAITEM (CODIGOESCRIT, SERIENS, NUMERONS, SEQSERVNOTAITEM, CODIGOSERVICOESCRIT,"
        " QTDADESERVNOTAITEM, VALORUNITSERVNOTAITEM, VALORTOTALSERVNOTAITEM) VALUES (1, 'A', 1234, 3, 3, 1, 20, 20)");
    FConexao->ExecuteDirect("UPDATE SERVICONOTA SET VALORBRUTO = 1254.50");
    FConexao->ExecuteDirect(
        "UPDATE CFGESCRITORIO SET DEDUZIRRESSARCIMENTOS = '1', NUMEROCADMOBCONTRIB = '12.345-6' WHERE CODIGOESCRIT = "
        "1");
    FConexao->ExecuteDirect("UPDATE MUNICIPIO SET CODIGOSECUND = '41' WHERE CODIGOMUNIC = 8105");
    FConexao->ExecuteDirect("UPDATE MUNICIPIO SET CODIGOSECUND = '52' WHERE CODIGOMUNIC = 8300");
  }
  void TearDown() override {
    FConexao->ExecuteDirect("UPDATE CFGESCRITORIO SET DEDUZIRRESSARCIMENTOS = '0', NUMEROCADMOBCONTRIB = NULL");
    Texto::TearDown();
  }
};

TEST_F(Bauhaus, RegistroCampoACampo) {
  const QString texto = Gerar(46);
  const QStringList linhas = Linhas(kBauhaus);
  ASSERT_EQ(linhas.size(), 1) << texto.toStdString();
  ASSERT_EQ(linhas[0].size(), 3443);
  const QStringList c = Campos(bauhaus::kRps, linhas[0]);
  EXPECT_EQ(c[3], "202403");
  EXPECT_EQ(c[6], "000000000001234");
  EXPECT_EQ(c[9], "03/03/2024");
  EXPECT_EQ(c[13], "0000000001234,50");
  EXPECT_EQ(c[17], "0000000000005,00");
  EXPECT_TRUE(c[20].startsWith("~UN~1~1 - HONORARIOS Mar") || c[20].startsWith("~UN~1~1 - HONORARIOS "))
      << c[20].trimmed().toStdString();
  EXPECT_TRUE(c[20].contains("~1234.50~1234.50~UN~1~1 - HONORARIOS ab~0.00~0.00~@@Reten"))
      << c[20].trimmed().toStdString();
  EXPECT_TRUE(c[20].contains("IRRF: R$ 1,50 ")) << c[20].trimmed().toStdString();
  EXPECT_FALSE(c[20].contains("REEMBOLSO"));
  EXPECT_EQ(c[21], "000000000000041") << "place of service: the office's";
  EXPECT_EQ(c[22], "000000000000002") << "items written";
  EXPECT_EQ(c[24], "000000000123456") << "CMC digits";
  EXPECT_EQ(c[32], "000000000000041");
  EXPECT_EQ(c[44], "000000000000052");
  EXPECT_EQ(c[55], "0000000000001,50");
}

TEST_F(Bauhaus, RecusasUmaVezPorNota) {
  // A client's municipality missing from the register is 0, without a word.
  FConexao->ExecuteDirect("UPDATE CLIENTE SET CODIGOMUNIC = 8200 WHERE CODIGOCLIENTE = 10");
  QString texto = Gerar(46);
  const QStringList linhas = Linhas(kBauhaus);
  ASSERT_EQ(linhas.size(), 1) << texto.toStdString();
  EXPECT_EQ(Campos(bauhaus::kRps, linhas[0])[44], QString(15, '0'));
  QFile::remove(FPasta.filePath(kBauhaus.arquivo));
  FConexao->ExecuteDirect("UPDATE CFGESCRITORIO SET NUMEROLOTE = 6 WHERE CODIGOESCRIT = 1");
  FConexao->ExecuteDirect("UPDATE CLIENTE SET CODIGOMUNIC = 8300 WHERE CODIGOCLIENTE = 10");
  nota("A", 1235, 10, {{1, "10.00", nullptr, nullptr, "1", "7.02"}});
  FConexao->ExecuteDirect("INSERT INTO SERVICONOTACOMPLEM (CODIGOESCRIT, SERIENS, NUMERONS) VALUES (1, 'A', 1235)");
  const zuli::test::Recusa casos[] = {
      {"sem CMC", "UPDATE CFGESCRITORIO SET NUMEROCADMOBCONTRIB = NULL",
       "O escritório deve possuir um número de cadastro CMC."},
      {"CMC sem dígitos", "UPDATE CFGESCRITORIO SET NUMEROCADMOBCONTRIB = 'ABC'",
       "O número de cadastro CMC \"ABC\" do escritório é inválido."},
      {"sem código secundário", "UPDATE MUNICIPIO SET CODIGOSECUND = NULL WHERE CODIGOMUNIC = 8300",
       "´Município do tomador de serviço (8300 - São José - SC) deve possuir"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    FConexao->ExecuteDirect("UPDATE CFGESCRITORIO SET NUMEROCADMOBCONTRIB = '123' WHERE CODIGOESCRIT = 1");
    FConexao->ExecuteDirect("UPDATE MUNICIPIO SET CODIGOSECUND = '52' WHERE CODIGOMUNIC = 8300");
    FConexao->ExecuteDirect(c.sql);
    texto = Gerar(46);
    EXPECT_EQ(texto.count(QString::fromUtf8(c.mensagem)), 2) << "once per note: " << texto.toStdString();
    EXPECT_TRUE(texto.contains("Lote RPS não gerado.")) << texto.toStdString();
    EXPECT_FALSE(QFile::exists(FPasta.filePath(kBauhaus.arquivo)));
    EXPECT_EQ(NumeroLote(), 6);
  }
}

// A CNPJ with letters in every text layout. Where the layout's field of the
// taker's tax id is a text, the number goes with its letters; where it takes
// digits only, that client's RPS stays out named with the reason and the rest
// is written; an office whose own CNPJ has letters gets no file from a layout
// whose field of it takes digits only. Never the digits alone.
struct LeiauteCnpj {
  const char* nome;
  int sistema;
  bool tomadorTexto;        // the taker's field takes the letters
  bool escritorioNumerico;  // the office's field takes digits only
  std::vector<const char*> preparo;
};

class CnpjComLetras : public Texto, public ::testing::WithParamInterface<LeiauteCnpj> {
 protected:
  void SetUp() override {
    Texto::SetUp();
    const LeiauteCnpj& l = GetParam();
    Preparar(l.sistema);
    nota("A", 1235, 7, {{1, "100.00", nullptr, nullptr, "1", "7.02"}});
    FConexao->ExecuteDirect(
        "INSERT INTO SERVICONOTACOMPLEM (CODIGOESCRIT, SERIENS, NUMERONS, NATUREZAOPERACAO, OPTANTESIMPLESNACIONAL)"
        " VALUES (1, 'A', 1235, 1, 2)");
    FConexao->ExecuteDirect("UPDATE SERVICONOTACOMPLEM SET CODIGOCNAESERVICO = '6920601'");
    for (const char* sql : l.preparo) FConexao->ExecuteDirect(QString::fromUtf8(sql));
    FConexao->ExecuteDirect(
        "UPDATE CLIENTE SET TIPOINSCR = 2, INSCRFEDERAL = '12.ABC.345/01DE-35' WHERE CODIGOCLIENTE = 10");
  }
  // The one file written, as text; empty when there is none.
  QString Arquivo() {
    const QStringList txt = QDir(FPasta.path()).entryList({"*.txt", "*.TXT"}, QDir::Files);
    EXPECT_LE(txt.size(), 1) << txt.join(' ').toStdString();
    QFile f(FPasta.filePath(txt.value(0)));
    return txt.isEmpty() || !f.open(QIODevice::ReadOnly) ? QString() : QString::fromLatin1(f.readAll());
  }
};

TEST_P(CnpjComLetras, AsLettersWhereTheLayoutTakesThemElseTheClientRefusedByName) {
  const LeiauteCnpj& l = GetParam();
  QString texto = Gerar(l.sistema);
  QString arquivo = Arquivo();
  ASSERT_FALSE(arquivo.isEmpty()) << texto.toStdString();
  EXPECT_TRUE(arquivo.contains("11444777000161")) << "the other client's RPS";
  EXPECT_FALSE(arquivo.contains("123450135")) << "the digits alone";
  const QString recusa = QString::fromUtf8(
      "[Erro] RPS \"A 1234\" do cliente 10 - CLIENTE 10 (CNPJ 12.ABC.345/01DE-35) não incluído no lote: o leiaute "
      "não aceita CNPJ alfanumérico.");
  if (l.tomadorTexto) {
    EXPECT_TRUE(arquivo.contains("12ABC34501DE35")) << texto.toStdString();
    EXPECT_FALSE(texto.contains(recusa)) << texto.toStdString();
  } else {
    EXPECT_FALSE(arquivo.contains("12ABC34501DE35"));
    EXPECT_FALSE(arquivo.contains("CLIENTE 10"));
    EXPECT_TRUE(texto.contains(recusa)) << texto.toStdString();
  }
  EXPECT_EQ(NumeroLote(), 7) << texto.toStdString();

  // The office's own CNPJ with letters.
  for (const QString& f : QDir(FPasta.path()).entryList({"*.txt", "*.TXT"}, QDir::Files))
    QFile::remove(FPasta.filePath(f));
  FConexao->ExecuteDirect("UPDATE CFGESCRITORIO SET NUMEROLOTE = 6 WHERE CODIGOESCRIT = 1");
  FConexao->ExecuteDirect("UPDATE ESTAB SET INSCRFEDERAL = '12.ABC.345/01DE-35'");
  texto = Gerar(l.sistema);
  arquivo = Arquivo();
  EXPECT_FALSE(arquivo.contains("123450135")) << "the digits alone";
  if (l.escritorioNumerico) {
    EXPECT_TRUE(arquivo.isEmpty());
    EXPECT_TRUE(
        texto.contains(QString::fromUtf8("[Erro] Lote RPS não gerado: o CNPJ do escritório "
                                         "12.ABC.345/01DE-35 tem letras e o leiaute não aceita CNPJ "
                                         "alfanumérico.")))
        << texto.toStdString();
    EXPECT_EQ(NumeroLote(), 6);
  } else {
    EXPECT_TRUE(arquivo.contains("11444777000161")) << texto.toStdString();
    EXPECT_EQ(NumeroLote(), 7);
  }
}

const char* const kBauhausCmc = "UPDATE CFGESCRITORIO SET NUMEROCADMOBCONTRIB = '123' WHERE CODIGOESCRIT = 1";

INSTANTIATE_TEST_SUITE_P(
    Leiautes, CnpjComLetras,
    ::testing::Values(
        LeiauteCnpj{"SP0529", 20, true, false, {}}, LeiauteCnpj{"MG0501", 85, true, false, {}},
        LeiauteCnpj{"SC0037", 10, false, false, {"UPDATE SERVICONOTACOMPLEM SET SITUACAOTRIBUTARIAIPM = 0"}},
        LeiauteCnpj{"SP0563", 21, false, false, {"UPDATE SERVICONOTACOMPLEM SET SITUACAOTRIBUTARIAIPM = 'T'"}},
        LeiauteCnpj{"PE0132", 14, false, true, {}},
        LeiauteCnpj{"Smarapd", 83, false, true, {"UPDATE SERVICONOTACOMPLEM SET CODIGOTRIBMUNICSERVICO = '17.01-A'"}},
        LeiauteCnpj{"Bauhaus",
                    46,
                    false,
                    true,
                    {kBauhausCmc, "UPDATE MUNICIPIO SET CODIGOSECUND = '41' WHERE CODIGOMUNIC = 8105",
                     "UPDATE MUNICIPIO SET CODIGOSECUND = '52' WHERE CODIGOMUNIC = 8300"}},
        LeiauteCnpj{"GeisWeb", 28, false, true, {}}),
    [](const auto& info) { return std::string(info.param.nome); });

}  // namespace
