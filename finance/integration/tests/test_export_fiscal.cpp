// The finance-to-fiscal export on Firebird: its parameters, the preparation
// both modes share, and the four text files held field by field against
// files typed by hand.
#include <platform/arquivo_seguro.h>
#include <platform/messages.h>
#include <platform/text.h>

#include <span>

#include "fixture_fiscal.h"
#include "mutacao.h"

using namespace fiscal_teste;

namespace {

// Tests the fiscal export from its parameters to the bytes of its files. Most tests seed invoices,
// build a process with Processo and a few overriding parameters, run it with Rodar, then check the
// message text and the files read from FPasta. The layout tables cut fixed-width records into
// named fields, and Comparar uses them to hold the output against the expected text. State outside
// the process, such as changed client rows or the diversion in ArquivoSeguro, is put back by the
// test that altered it.
struct CampoLeiaute {
  // Serves the failure messages alone, so two fields of one table may share a name.
  const char* nome;
  // posicao counts from 1, and each field starts where the one before it ends: 1 + 18 gives 19 for
  // the second field of kNota. A width changed in a table means moving every later position.
  int posicao, largura;
};

// "Nota.txt" with a 6-character nature.
const CampoLeiaute kNota[] = {
    {"inscrição federal", 1, 18},
    {"UF", 19, 2},
    {"natureza", 21, 6},
    {"município", 27, 6},
    {"número", 33, 6},
    {"número de novo", 39, 6},
    {"espécie", 45, 4},
    {"série", 49, 3},
    {"emissão", 52, 10},
    {"N", 62, 1},
    {"valor líquido", 63, 14},
    {"000.00", 77, 6},
    {"quatro zeros", 83, 56},
    {"alíquota ISS", 139, 5},
    {"base ISS", 144, 14},
    {"valor ISS", 158, 14},
    {"brancos", 172, 8},
    {"dois zeros", 180, 28},
    {"INSS", 208, 33},
    {"base IRRF", 241, 13},
    {"alíquota IRRF", 254, 7},
    {"valor IRRF", 261, 13},
    {"PIS", 274, 33},
    {"COFINS", 307, 33},
    {"CSLL", 340, 33},
    {"zeros", 373, 33},
    {"ISS retido", 406, 33},
    {"vencimento", 439, 10},
    {"cancelada", 449, 1},
    {"observação", 450, 50},
};
// The record ends at 263 + 20 - 1 = 282.
const CampoLeiaute kCliente[] = {
    {"código", 1, 6},
    {"fantasia", 7, 20},
    {"F/J", 27, 1},
    {"inscrição federal", 28, 18},
    {"razão social", 46, 50},
    {"endereço", 96, 50},
    {"bairro", 146, 30},
    {"UF", 176, 2},
    {"código estadual", 178, 6},
    {"município", 184, 30},
    {"CEP", 214, 8},
    {"telefone", 222, 15},
    {"produtor rural", 237, 1},
    {"inscrição estadual", 238, 25},
    {"brancos", 263, 20},
};
// The record ends at 125 + 12 - 1 = 136.
const CampoLeiaute kServico[] = {
    {"código", 1, 10}, {"descrição", 11, 40}, {"brancos", 51, 18}, {"unidade", 69, 5}, {"000.00", 74, 6},
    {"000.00", 80, 6}, {"zeros", 86, 12},     {"zeros", 98, 12},   {"01", 110, 2},     {"00000", 112, 5},
    {"00000", 117, 5}, {"000", 122, 3},       {"zeros", 125, 12},
};

// Takes the record length from the last entry, so the table must be non-empty and in position
// order. For kNota it is 450 + 50 - 1 = 499.
int Largura(const std::vector<CampoLeiaute>& l) { return l.back().posicao + l.back().largura - 1; }

// Every position after `apos` moved by `desvio` (a shorter nature).
std::vector<CampoLeiaute> Deslocar(std::span<const CampoLeiaute> l, int apos, int desvio) {
  // Works on a copy, leaving the constant table as it is for the other tests.
  std::vector<CampoLeiaute> r(l.begin(), l.end());
  for (CampoLeiaute& c : r) {
    // The field at `apos` absorbs the change in its width and the later ones only move. With 21
    // and -2 the nature goes from 6 to 4 characters, the municipality from position 27 to 25 and
    // the observation from 450 to 448.
    if (c.posicao == apos) c.largura += desvio;
    if (c.posicao > apos) c.posicao += desvio;
  }
  return r;
}

QStringList Linhas(const QByteArray& bytes) {
  QStringList l = fromCp1252(bytes).split(QStringLiteral("\r\n"));
  // The final CR LF leaves one empty element, which is dropped; an empty file gives an empty list.
  // Only one is removed, so a stray blank record still shows in the count.
  if (!l.isEmpty() && l.last().isEmpty()) l.removeLast();
  return l;
}

// The expected files are UTF-8 with plain LF, unlike the Windows-1252 and CR LF of the output;
// both sides become lists of QString before they meet. The open is checked with EXPECT because
// ASSERT cannot be used in a function that returns a value.
QStringList Esperado(const QString& nome) {
  QFile f(QStringLiteral(SRCDIR "/data/fiscal/") + nome);
  EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << nome.toStdString();
  QStringList l = QString::fromUtf8(f.readAll()).split(u'\n');
  if (!l.isEmpty() && l.last().isEmpty()) l.removeLast();
  return l;
}

// Field by field; a mismatch names file, record, positions and field.
void Comparar(const QString& arquivo, const QStringList& obtido, const QStringList& esperado,
              const std::vector<CampoLeiaute>& leiaute) {
  // The loop indexes both lists with the same r, so unequal counts must stop here. ASSERT leaves
  // this function only; the calling test goes on to its next file.
  ASSERT_EQ(obtido.size(), esperado.size()) << arquivo.toStdString() << ": number of records";
  for (int r = 0; r < obtido.size(); ++r) {
    // The slices below would not notice text after the last field, so the length is checked apart.
    EXPECT_EQ(obtido[r].size(), Largura(leiaute)) << arquivo.toStdString() << " record " << r + 1;
    // Positions count from 1 and mid() from 0, hence the - 1.
    for (const CampoLeiaute& c : leiaute)
      EXPECT_EQ(obtido[r].mid(c.posicao - 1, c.largura).toStdString(),
                esperado[r].mid(c.posicao - 1, c.largura).toStdString())
          << arquivo.toStdString() << " record " << r + 1 << " positions " << c.posicao << "-"
          << c.posicao + c.largura - 1 << " (" << c.nome << ")";
  }
}

class ExportFiscal : public BancoFiscal {};

// --- Parameters ----------------------------------------------------------

struct CasoNatureza {
  const char* tipo;
  const char* natureza;
  bool aceita;
};
// GoogleTest finds this by argument lookup and uses it to print the case instead of its raw bytes.
void PrintTo(const CasoNatureza& c, std::ostream* os) { *os << "tipo " << c.tipo << " natureza " << c.natureza; }

class NaturezaPorModo : public ExportFiscal, public ::testing::WithParamInterface<CasoNatureza> {};

TEST_P(NaturezaPorModo, LengthAcceptedOrRefusedOnTheParameter) {
  const CasoNatureza& c = GetParam();
  // Each of the two natures takes the tested value in turn. The tested alias is listed last under
  // a name already given, so this relies on the later entry replacing the "5933" before it.
  for (const char* alias : {"pNaturezaAVista", "pNaturezaAPrazo"}) {
    // The other nature fits either mode.
    auto p =
        Processo({{"pTipo", c.tipo}, {"pNaturezaAVista", "5933"}, {"pNaturezaAPrazo", "5933"}, {alias, c.natureza}});
    if (c.aceita) {
      EXPECT_NO_THROW(p->ValidarDado()) << alias;
      continue;
    }
    try {
      p->ValidarDado();
      // Does not end the test, so the other alias is still tried after an unexpected acceptance.
      ADD_FAILURE() << alias << " accepted";
    } catch (const EnParam& e) {
      // The exception must name the very parameter that was changed, not just any nature.
      EXPECT_EQ(e.item(), QLatin1String(alias));
      EXPECT_EQ(e.mensagem(), QStringLiteral("Natureza inválida para este tipo de operação!"));
    }
  }
}

// The table turns on length: four characters fit both modes, six only tipo 1, seven only tipo 2,
// and five neither.
INSTANTIATE_TEST_SUITE_P(Tabela, NaturezaPorModo,
                         ::testing::Values(CasoNatureza{"1", "5933", true}, CasoNatureza{"2", "5933", true},
                                           CasoNatureza{"1", "59330", false}, CasoNatureza{"2", "59330", false},
                                           CasoNatureza{"1", "900201", true}, CasoNatureza{"2", "900201", false},
                                           CasoNatureza{"1", "9002001", false}, CasoNatureza{"2", "9002001", true}));

TEST_F(ExportFiscal, SwitchesEnableAndRequireTheirDependants) {
  auto p = Processo();
  const struct {
    const char* chave;
    const char* liga;
    const char* desliga;
    std::vector<const char*> dependentes;
  } regras[] = {{"pTipo", "1", "2", {"pArqDestinoNota"}},
                {"pTrocarSerie", "1", "0", {"pNovaSerie"}},
                {"GerarItensNota", "1", "0", {"pDetalharPisCofins", "pCSTISS"}}};
  for (const auto& r : regras) {
    // Off comes before on, so the enabled state is always reached by a change and cannot be a
    // leftover of the default.
    for (const auto& [valor, ligado] : {std::pair{r.desliga, false}, std::pair{r.liga, true}}) {
      p->Param(r.chave).SetTextoControle(valor);
      for (const char* d : r.dependentes) {
        EXPECT_EQ(p->Param(d).enabled(), ligado) << r.chave << "=" << valor << " " << d;
        EXPECT_EQ(p->Param(d).required(), ligado) << r.chave << "=" << valor << " " << d;
      }
    }
  }
}

// --- Preparation ---------------------------------------------------------

TEST_F(ExportFiscal, OfficeWithoutStreetTypeOrInvoicesStopsWithItsMessage) {
  TresNotas();
  {
    auto p = Processo({{"pCodigoEscrit", "2"}});
    Rodar(*p);
    EXPECT_TRUE(p->TextoMensagens().contains("É necessário configurar Empresa/Filial para o Escritório!"))
        << p->TextoMensagens().toStdString();
  }
  {
    auto p = Processo({{"pDataInicial", "01/01/2027"}, {"pDataFinal", "31/01/2027"}});
    Rodar(*p);
    EXPECT_TRUE(p->TextoMensagens().contains("Não foram encontradas notas fiscais neste escritório/período!"));
  }
  // Checked after both runs: a run stopped in the preparation leaves not even an empty file.
  EXPECT_TRUE(QDir(FPasta.path()).isEmpty());
}

TEST_F(ExportFiscal, ClientWithoutMunicipalityIsListedAndLeftOutOfBothModes) {
  TresNotas();
  for (const char* tipo : {"1", "2"}) {
    // The natures follow the mode, six characters for tipo 1 and seven for tipo 2; otherwise the
    // parameter check would refuse the run before the clients are looked at.
    auto p = Processo({{"pTipo", tipo},
                       {"pNaturezaAVista", *tipo == '1' ? "900201" : "9002001"},
                       {"pNaturezaAPrazo", *tipo == '1' ? "900202" : "9002002"}});
    Rodar(*p);
    const QString m = p->TextoMensagens();
    EXPECT_TRUE(m.contains("Foram encontrados clientes sem endereço padrão cadastrado")) << m.toStdString();
    EXPECT_TRUE(m.contains("3 - Sem Endereço SA")) << m.toStdString();
    // Being listed is not enough: invoice 4 must also be missing from the prepared rows.
    for (const QSqlRecord& r : p->Notas()) EXPECT_NE(r.value("NUMERONS").toInt(), 4) << "tipo " << tipo;
  }
}

// One instance runs twice, for office 3 and then office 1, to show that nothing of the first
// office's natures survives into the second run.
TEST_F(ExportFiscal, OfficeNaturesPerRunOfOneInstance) {
  Nota(3, 1, 1, 1, "0", {}, {{1, "1", "100"}});
  Nota(1, 1, 1, 1, "0", {}, {{1, "1", "100"}});
  auto p = Processo({{"pTipo", "2"},
                     {"pCodigoEscrit", "3"},
                     {"pNaturezaAVista", "9002001"},
                     {"pNaturezaAPrazo", "9002002"},
                     {"pMovimento", "2"}});
  Rodar(*p);
  EXPECT_TRUE(p->Naturezas().floripa);
  std::vector<qint64> cfops;
  for (const auto& t : p->Naturezas().tabelas) cfops.push_back(t.cfop);
  // Office 3 does not use the typed 9002001 and 9002002 as they stand; its tables carry 9201001
  // and 9203002.
  EXPECT_EQ(cfops, (std::vector<qint64>{9201001, 9203002}));

  p->Param("pCodigoEscrit").SetAsString("1");
  Rodar(*p);
  EXPECT_FALSE(p->Naturezas().floripa);
  cfops.clear();
  for (const auto& t : p->Naturezas().tabelas) cfops.push_back(t.cfop);
  // Only the office was changed in between, so the typed natures return as they were: the first
  // run must not have overwritten the parameters.
  EXPECT_EQ(cfops, (std::vector<qint64>{9002001, 9002002}));
}

// --- Files ---------------------------------------------------------------

TEST_F(ExportFiscal, FourFilesMatchTheGoldenOnes) {
  TresNotas();
  auto p = Processo();
  const RunResult res = Rodar(*p);
  EXPECT_EQ(res.status, RunResult::Status::Concluido) << res.mensagem.toStdString();
  EXPECT_TRUE(p->TextoMensagens().contains("Arquivos gerados com sucesso!")) << p->TextoMensagens().toStdString();
  Comparar("Nota.txt", Linhas(Ler("Nota.txt")), Esperado("Nota.txt"), {std::begin(kNota), std::end(kNota)});
  Comparar("Cliente.txt", Linhas(Ler("Cliente.txt")), Esperado("Cliente.txt"),
           {std::begin(kCliente), std::end(kCliente)});
  Comparar("Servico.txt", Linhas(Ler("Servico.txt")), Esperado("Servico.txt"),
           {std::begin(kServico), std::end(kServico)});
  // This file is comma-separated, not fixed-width, so it is compared as whole text and its shape
  // is checked field by field below.
  const QStringList itens = Linhas(Ler("NotaItem.txt"));
  EXPECT_EQ(itens.join(u'\n').toStdString(), Esperado("NotaItem.txt").join(u'\n').toStdString());
  for (const QString& l : itens) {
    const QStringList campos = l.split(u',');
    ASSERT_EQ(campos.size(), 19) << l.toStdString();
    // The first five of the 19 fields are quoted, the other 14 are bare.
    for (int i = 0; i < 19; ++i)
      EXPECT_EQ(campos[i].startsWith(u'"') && campos[i].endsWith(u'"'), i < 5) << "field " << i + 1;
  }
  // Bytes: Windows-1252, CR LF, no byte-order mark.
  const QByteArray nota = Ler("Nota.txt");
  // In Windows-1252 "ç" is the single byte E7; UTF-8 would have written C3 A7.
  EXPECT_TRUE(nota.contains("Servi\xE7o de dezembro"));
  EXPECT_FALSE(nota.startsWith("\xEF\xBB\xBF"));
  EXPECT_EQ(nota.count("\r\n"), 3);
  // As many LF as CR LF proves that no line feed stands alone. Three of each for three records
  // also shows that the last record is terminated.
  EXPECT_EQ(nota.count('\n'), 3);
  EXPECT_EQ(p->ArquivosGerados().size(), 4);
}

TEST_F(ExportFiscal, FourCharacterNatureShiftsEveryLaterFieldByTwo) {
  TresNotas();
  auto p = Processo({{"pNaturezaAVista", "5933"}, {"pNaturezaAPrazo", "5934"}});
  Rodar(*p);
  QStringList esperado = Esperado("Nota.txt");
  // Six characters from index 20, which is position 21, give way to four, so the rest of the line
  // slides left by two just as the layout from Deslocar expects.
  esperado[0].replace(20, 6, "5933");
  esperado[1].replace(20, 6, "5934");
  esperado[2].replace(20, 6, "5933");
  const QStringList obtido = Linhas(Ler("Nota.txt"));
  ASSERT_EQ(obtido.size(), 3);
  // 499 - 2, the full record less the two characters of the shorter nature.
  EXPECT_EQ(obtido[0].size(), 497);
  Comparar("Nota.txt", obtido, esperado, Deslocar(kNota, 21, -2));
}

TEST_F(ExportFiscal, WithoutItemsOnlyNotaClienteAndAnEmptyServico) {
  TresNotas();
  // Plants a file as if left by an earlier export; a run without items must remove it, or old
  // items would sit beside new invoices.
  QFile velho(FPasta.filePath("NotaItem.txt"));
  ASSERT_TRUE(velho.open(QIODevice::WriteOnly));
  velho.write("velho");
  velho.close();
  auto p = Processo({{"GerarItensNota", "0"}});
  Rodar(*p);
  EXPECT_EQ(Linhas(Ler("Nota.txt")).size(), 3);
  EXPECT_EQ(Linhas(Ler("Cliente.txt")).size(), 3);
  // Existence is checked apart from emptiness: the file has to be there with no records in it.
  EXPECT_TRUE(QFile::exists(FPasta.filePath("Servico.txt")));
  EXPECT_TRUE(Ler("Servico.txt").isEmpty());
  EXPECT_FALSE(QFile::exists(FPasta.filePath("NotaItem.txt")));
}

TEST_F(ExportFiscal, NewSeriesEverywhereAndStandardDescriptionOneItemPerInvoice) {
  TresNotas();
  // The description is stored with accents, while the file below is expected to show "Servicos
  // contabeis" without them.
  FConexao->ExecuteDirect("update CFGESCRITORIO set DESCRPADRAOSERVICOS = 'Serviços contábeis' where CODIGOESCRIT = 1");
  auto p = Processo({{"pTrocarSerie", "1"}, {"pNovaSerie", "U"}});
  Rodar(*p);
  // Index 48 is position 49, the series, three wide: "U" is padded with two blanks.
  for (const QString& l : Linhas(Ler("Nota.txt"))) EXPECT_EQ(l.mid(48, 3), "U  ");
  const QStringList servicos = Linhas(Ler("Servico.txt"));
  ASSERT_EQ(servicos.size(), 2);
  // The code is right-aligned in ten characters and the description left-aligned in forty, which
  // makes the fifty compared here.
  EXPECT_EQ(servicos[0].left(50),
            QStringLiteral("         0") + QStringLiteral("Servicos contabeis").leftJustified(40));
  EXPECT_EQ(servicos[0].mid(68, 5), "UN8  ");
  const QStringList itens = Linhas(Ler("NotaItem.txt"));
  ASSERT_EQ(itens.size(), 3);
  // Every item points to the same code 0 as the service record, and c[3] repeats the new series in
  // quotes, so the files still match each other.
  for (const QString& l : itens) {
    const QStringList c = l.split(u',');
    EXPECT_EQ(c[3], "\"U  \"");
    EXPECT_EQ(c[4], "\"         0\"");
    EXPECT_EQ(c[11], "000001.00000");
    EXPECT_EQ(c[12], "001");
  }
  EXPECT_EQ(itens[1].split(u',')[13], "00000000100.00");  // the invoice's net value
}

TEST_F(ExportFiscal, OfficeOfJoinvilleMarksTheObservation) {
  FConexao->ExecuteDirect("update CLIENTE set SIGLAESTADO = 'SC', CODIGOMUNIC = 137 where CODIGOCLIENTE = 2");
  // The client rows outlive this test, so the old state and municipality are written back even
  // when an ASSERT ends it early.
  const auto restaurar = qScopeGuard([this] {
    FConexao->ExecuteDirect("update CLIENTE set SIGLAESTADO = 'SP', CODIGOMUNIC = 100 where CODIGOCLIENTE = 2");
  });
  const QString longa = QString(60, u'x');
  Nota(4, 1, 1, 1, "1", {.obs = "cancelada"}, {{1, "1", "100"}});
  Nota(4, 2, 2, 1, "0", {.baseRetido = "100", .retido = "2", .aliqRetido = "2", .obs = "retido"}, {{1, "1", "100"}});
  Nota(4, 3, 2, 1, "0", {.obs = "proprio"}, {{1, "1", "100"}});
  Nota(4, 4, 1, 1, "0", {.obs = "fora"}, {{1, "1", "100"}});
  auto p = Processo({{"pCodigoEscrit", "4"}});
  Rodar(*p);
  const QStringList n = Linhas(Ler("Nota.txt"));
  ASSERT_EQ(n.size(), 4) << p->TextoMensagens().toStdString();
  // The mark is put in front of the invoice's own text, and the order of the cases matters.
  // Invoice 1 belongs to the outside client but gets @C for its \"1\" flag; invoice 2 belongs to
  // the local client but gets @S for its retained tax. Only without either does the client's
  // municipality decide between @P and @F.
  const char* marcas[] = {"@Ccancelada", "@Sretido", "@Pproprio", "@Ffora"};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(n[i].mid(449).trimmed(), marcas[i]);
}

// --- Bad values and failures ---------------------------------------------

TEST_F(ExportFiscal, BadValuesRefuseTheirInvoiceNamingTheFieldAndTheRestIsWritten) {
  // Twelve digits with a point and two decimals need 15 characters, one more than the 14 of the
  // net value field.
  Nota(1, 1, 1, 1, "0", {.bruto = "123456789012"}, {{1, "1", "100"}});
  Nota(1, 2, 1, 1, "0", {.baseIss = "100", .iss = "-5"}, {{1, "1", "100"}});
  Nota(1, 3, 1, 1, "0", {.bruto = "10"}, {{1, "1", "10"}, {2, "1", "30"}});  // reimbursements above the gross
  // The literal is split after \xA7 because a hex escape takes in every hex digit that follows it,
  // and the text continues with digits.
  Nota(1, 5, 1, 1, "0",
       {.obs = "\xC3\xA7"
               "0123456789012345678901234567890123456789012345678901234567890"},
       {{1, "1", "100"}});
  auto p = Processo();
  Rodar(*p);
  const QString m = p->TextoMensagens();
  EXPECT_TRUE(m.contains("Nota 1/1 não exportada") && m.contains("Valor Líquido")) << m.toStdString();
  EXPECT_TRUE(m.contains("Nota 1/2 não exportada") && m.contains("Valor ISS")) << m.toStdString();
  EXPECT_TRUE(m.contains("Nota 1/3 deixada de fora: valor líquido negativo")) << m.toStdString();
  const QStringList n = Linhas(Ler("Nota.txt"));
  ASSERT_EQ(n.size(), 1);
  // The observation has 62 characters and is cut to 50, one "ç" and 49 digits, so the record keeps
  // its 499. The cut counts characters: counting UTF-8 bytes would lose one digit.
  EXPECT_EQ(n[0].size(), 499);
  EXPECT_EQ(n[0].mid(32, 6), "000005");
  EXPECT_EQ(n[0].mid(449), QString::fromUtf8("\xC3\xA7"
                                             "0123456789012345678901234567890123456789012345678"));
  EXPECT_EQ(Linhas(Ler("Cliente.txt")).size(), 1);
  // The refused invoices must not leave items behind; only that of invoice 5 remains.
  EXPECT_EQ(Linhas(Ler("NotaItem.txt")).size(), 1);
}

TEST_F(ExportFiscal, MissingFolderIsCreatedOnSimAndNothingIsWrittenOnNao) {
  TresNotas();
  // Two levels are missing, so creating the folder has to create its parent too.
  const QString pasta = FPasta.filePath("a/b");
  {
    auto p = Processo({{"pArqDestinoNota", pasta}});
    DialogsGuard d(std::make_unique<ScriptedDialogs>());
    static_cast<ScriptedDialogs&>(d.dialogs()).expect("A Pasta da Nota informada não existe, deseja criar?", "Não");
    const RunResult res = Rodar(*p);
    // Answering "Não" does not pass for a clean run: the result carries the error and the folder
    // stays absent.
    EXPECT_FALSE(res.semErros);
    EXPECT_TRUE(p->TextoMensagens().contains("nenhum arquivo foi gerado")) << p->TextoMensagens().toStdString();
    EXPECT_FALSE(QDir(pasta).exists());
  }
  auto p = Processo({{"pArqDestinoNota", pasta}});
  DialogsGuard d(std::make_unique<ScriptedDialogs>());
  static_cast<ScriptedDialogs&>(d.dialogs()).expect("deseja criar?", "Sim");
  Rodar(*p);
  EXPECT_EQ(Linhas(Ler("a/b/Nota.txt")).size(), 3);
}

// A disk that fills at the first write, at the last or at a close: every
// earlier file stays whole, no new one and nothing aside is left.
TEST_F(ExportFiscal, FailedWriteLeavesTheEarlierFilesWholeAndNoNewOne) {
  TresNotas();
  // This first pass makes nothing fail; it counts the writes, so that the last one can be aimed at
  // by number afterwards.
  ArquivoSeguro::DesviarParaTeste(0);
  {
    auto p = Processo();
    Rodar(*p);
  }
  const int escritas = ArquivoSeguro::EscritasDesdeODesvio();
  ArquivoSeguro::RestaurarDesvio();
  // With fewer than two writes, the first and the last would be the same case.
  ASSERT_GE(escritas, 2);
  // With 8 writes, for example, the passes fail at write 1, at write 8 and at the close.
  for (const int falha : {1, escritas, int(ArquivoSeguro::FalharNoFechamento)}) {
    SCOPED_TRACE(falha);
    // The old contents are written again on each pass, before the diversion starts, so a pass
    // never inherits the files of the one before.
    for (const char* nome : {"Nota.txt", "Cliente.txt", "Servico.txt", "NotaItem.txt"}) {
      QFile f(FPasta.filePath(nome));
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      f.write("anterior");
    }
    ArquivoSeguro::DesviarParaTeste(falha);
    auto p = Processo();
    Rodar(*p);
    // The diversion is static and would reach later tests, so it ends before the checks, any of
    // which may fail.
    ArquivoSeguro::RestaurarDesvio();
    const QString m = p->TextoMensagens();
    EXPECT_TRUE(m.contains("Os arquivos não puderam ser gerados!")) << m.toStdString();
    EXPECT_TRUE(m.contains("Mensagem original: ")) << m.toStdString();
    EXPECT_TRUE(m.contains("Não há espaço livre no dispositivo")) << m.toStdString();
    for (const char* nome : {"Nota.txt", "Cliente.txt", "Servico.txt", "NotaItem.txt"})
      EXPECT_EQ(Ler(nome), "anterior") << nome;
    // Hidden files are counted as well, so a temporary file with a dot name would make this five.
    EXPECT_EQ(QDir(FPasta.path()).entryList(QDir::Files | QDir::Hidden).size(), 4);
  }
}

}  // namespace

namespace {

TEST_F(ExportFiscal, IssAnswersFileIsReadOrRefusedNamingItsLine) {
  const QString caminho = FPasta.filePath("iss.txt");
  const auto escrever = [&](const QByteArray& b) {
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(b);
  };
  // One sample for four rules: blank lines are skipped, ";" separates as well as "=", blanks
  // around the value are trimmed, and code 12 without a value is left out.
  escrever("10=ABC\n\n11; 2026 \n12=\n");
  auto p = Processo({{"pArquivoISS", caminho}});
  // Validation is what reads the file, so the answers are available without running the export.
  p->ValidarDado();
  EXPECT_EQ(p->RespostasISS(), (std::vector<std::pair<int, QString>>{{10, "ABC"}, {11, "2026"}}));

  escrever("10=ABC\nxx\n");
  try {
    p->ValidarDado();
    FAIL() << "accepted";
  } catch (const EnParam& e) {
    EXPECT_EQ(e.item(), "pArquivoISS");
    EXPECT_TRUE(e.mensagem().startsWith("Linha 2 do Arquivo de Respostas do ISS")) << e.mensagem().toStdString();
  }
  // Takes up to 300 altered copies of a good file. Each must either be read with positive codes or
  // be refused through EnParam on this parameter; any other exception leaves the lambda and fails
  // the test.
  test::LerMutacoes("10=ABC\n11=DEF\n", {.maximo = 300}, [&](const QByteArray& copia) {
    escrever(copia);
    try {
      p->ValidarDado();
      for (const auto& [codigo, valor] : p->RespostasISS()) EXPECT_GT(codigo, 0);
    } catch (const EnParam& e) {
      EXPECT_EQ(e.item(), "pArquivoISS");
    }
  });
}

// EXPECT lets the loop go on, so one run names every missing text.
TEST(ExportFiscalTextos, EveryTextTheFolderRaisesIsThere) {
  for (const char* id : {"ZuliSFiscalNaturezaInvalida", "ZuliSFiscalSemEstab", "ZuliSFiscalSemNotas",
                         "ZuliSFiscalClientesSemEndereco", "ZuliSFiscalCriarPasta", "ZuliSFiscalArquivosNaoGerados",
                         "ZuliSFiscalMensagemOriginal", "ZuliSFiscalArquivosGerados", "ZuliSFiscalNaturezaNaoExiste",
                         "ZuliSFiscalPessoaSemEndereco", "ZuliSFiscalProcessoCancelado", "ZuliSFiscalGeradosSaidas",
                         "ZuliSFiscalGeradosEntradas", "ZuliSFiscalRegistrosComErro", "ZuliSFiscalArquivoISSLinha"})
    EXPECT_TRUE(Vdconsts::existe(id)) << id;
}

}  // namespace
