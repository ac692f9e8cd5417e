// The remittance run on Firebird through a recording layout: the layout chosen
// per bank, the refusals, the file names, the selection and numbering of the
// titles, and that numbers, file counter and file appear together.
#include <platform/arquivo_seguro.h>
#include <platform/clock.h>
#include <platform/messages.h>
#include <platform/process.h>
#include <platform/reports.h>

#include "ZuliLeiautesRemessa.h"
#include "remessa_fixture.h"
#include <QMap>
#include <QScopeGuard>
#include <QSet>

#include "golden.h"
#include "testclock.h"
#include <platform/finance/nosso_numero.h>

using namespace remessa_teste;

namespace {

// What the run set on the layout it chose, in a few letters: the SIGCB form
// and the correspondent bank (what a layout reads of the run is its own).
QString Ajustes(const TnDestinoRem& d, const TZuliDPGerarRemessa& p) {
  QStringList s;
  if (d.Sigcb) s << QStringLiteral("S");
  const QString corresp = p.npqPowerParam.Param(QStringLiteral("pCodigoBancoCorrespondente")).GetAsString();
  if (corresp != QLatin1String("0")) s << QStringLiteral("B=") + corresp;
  return s.join(QLatin1Char(' '));
}

struct Escolha {
  int banco, layout;
  const char* classe;  // empty: refused
  const char* ajustes;
};

void PrintTo(const Escolha& e, std::ostream* os) { *os << e.banco << '/' << e.layout; }

class EscolhaDoLeiaute : public Remessa, public ::testing::WithParamInterface<Escolha> {};

TEST_P(EscolhaDoLeiaute, ClassAndSettingsOrRefusal) {
  const Escolha& e = GetParam();
  auto p = Processo({{"pLayout", QString::number(e.layout)},
                     {"pCarteira", "17"},
                     {"pVariacao", "19"},
                     {"pMulta", "1"},
                     {"pDiaCobrancaMulta", "5"},
                     {"pAceite", "1"},
                     {"pIdentificacaoOcorrencia", "02"},
                     {"pFormaNegativacao", "2"},
                     {"pNegativacaoDias", "30"}});
  if (!*e.classe) {
    try {
      p->CriarDestino(e.banco, e.layout);
      FAIL() << "accepted";
    } catch (const Error& erro) {
      EXPECT_EQ(erro.mensagem(), Vdconsts::text("ZuliSCaixaContaLayout"));
    }
    return;
  }
  const auto escolha = p->CriarDestino(e.banco, e.layout);
  EXPECT_EQ(escolha.classe, QString::fromLatin1(e.classe));
  ASSERT_TRUE(escolha.destino);
  EXPECT_EQ(Ajustes(*escolha.destino, *p), QString::fromLatin1(e.ajustes));
  // The layout is handed its number and the run's own parameters.
  const auto* g = dynamic_cast<const LeiauteGravador*>(escolha.destino.get());
  ASSERT_TRUE(g);
  EXPECT_EQ(g->corrida.layout, e.layout);
  EXPECT_EQ(g->corrida.Texto("pCarteira"), "17");
  EXPECT_EQ(g->corrida.Texto("pNegativacaoDias"), "30");
  EXPECT_EQ(escolha.destino->Layout, e.layout);
}

INSTANTIATE_TEST_SUITE_P(
    Bancos, EscolhaDoLeiaute,
    ::testing::Values(Escolha{1, 1, "TZuliRemDestBB240", ""}, Escolha{1, 24, "TZuliRemDestBB250", ""},
                      Escolha{8, 17, "TZuliRemDestSANTANDER240", ""}, Escolha{33, 17, "TZuliRemDestSANTANDER240", ""},
                      Escolha{351, 17, "TZuliRemDestSANTANDER240", ""},
                      Escolha{353, 17, "TZuliRemDestSANTANDER240", ""}, Escolha{237, 15, "TZuliRemDestBRADESCO", ""},
                      Escolha{237, 16, "TZuliRemDestBRADESCO", ""}, Escolha{237, 35, "TZuliRemDestBRADESCO", ""},
                      Escolha{237, 39, "TZuliRemDestSICOOBBradesco400", "B=237"},
                      Escolha{91, 16, "TZuliRemDestUnicredBra400", ""}, Escolha{136, 32, "TZuliRemDestUnicred400", ""},
                      Escolha{91, 50, "TZuliRemDestUnicred240", ""}, Escolha{104, 27, "TZuliRemDestCEF240", "S"},
                      Escolha{104, 3, "TZuliRemDestCEF240", ""}, Escolha{41, 23, "TZuliRemDestBANRISUL400", ""},
                      Escolha{422, 46, "TZuliRemDestSAFRA400", ""}, Escolha{748, 7, "TZuliRemDestSICREDI400", ""},
                      Escolha{85, 31, "TZuliRemDestCECRED240", ""}, Escolha{756, 29, "TZuliRemDestBANCOOB240", ""},
                      Escolha{341, 19, "TZuliRemDestITAU400", ""}, Escolha{237, 45, "", ""},  // Bradesco 240: never
                      Escolha{341, 17, "", ""},                                               // another bank's layout
                      Escolha{91, 19, "", ""},     // Unicred takes only its three
                      Escolha{999, 19, "", ""}));  // a bank without rows

// Over every registered layout: each (bank, number) of the remittance list and
// each number of the return list belongs to one layout alone, the run picks
// that layout for it, and the lists name each number once, by caption.
TEST_F(Remessa, EveryRegisteredRowIsOneLayoutsAndListedOnce) {
  QMap<QPair<int, int>, QStringList> remessas;
  QMap<int, QStringList> retornos;
  for (const zuli::remessa::Descritor* d : zuli::remessa::Descritores()) {
    for (const zuli::remessa::LeiauteRemessa& r : d->remessas)
      for (int banco : r.bancos) remessas[{banco, r.numero}] << d->classe;
    for (const zuli::remessa::LeiauteRetorno& r : d->retornos) retornos[r.numero] << d->classe;
  }
  ASSERT_FALSE(remessas.isEmpty());
  auto p = Processo({});
  for (auto it = remessas.cbegin(); it != remessas.cend(); ++it) {
    ASSERT_EQ(it.value().size(), 1) << it.key().first << "/" << it.key().second << ": "
                                    << it.value().join(u' ').toStdString();
    EXPECT_EQ(p->CriarDestino(it.key().first, it.key().second).classe, it.value().first());
  }
  for (auto it = retornos.cbegin(); it != retornos.cend(); ++it)
    EXPECT_EQ(it.value().size(), 1) << it.key() << ": " << it.value().join(u' ').toStdString();

  const auto numeros = [](const QString& lista) {
    QList<int> n;
    QStringList legendas;
    for (const QString& item : lista.split(u';')) {
      n << item.section(u'=', -1).toInt();
      legendas << item.section(u'=', 0, -2);
    }
    QStringList ordenadas = legendas;
    std::stable_sort(ordenadas.begin(), ordenadas.end(),
                     [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    EXPECT_EQ(legendas, ordenadas);
    return n;
  };
  const QList<int> listados = numeros(zuli::remessa::ListaLeiautes());
  EXPECT_EQ(QSet<int>(listados.begin(), listados.end()).size(), listados.size());
  for (auto it = remessas.cbegin(); it != remessas.cend(); ++it) EXPECT_TRUE(listados.contains(it.key().second));
  EXPECT_TRUE(listados.contains(45));  // Bradesco 240: listed, and refused
  const QList<int> deRetorno = numeros(zuli::remessa::ListaLeiautesRetorno());
  EXPECT_EQ(QSet<int>(deRetorno.begin(), deRetorno.end()), QSet<int>(retornos.keyBegin(), retornos.keyEnd()));
}

// --- Refusals: their text, and nothing written -----------------------------

struct Recusa {
  int conta, layout;
  QList<QPair<QString, QString>> extras;
  QString mensagem;
};

void PrintTo(const Recusa& r, std::ostream* os) { *os << r.conta << '/' << r.layout; }

class RecusaDoExecutar : public Remessa, public ::testing::WithParamInterface<Recusa> {};

TEST_P(RecusaDoExecutar, GivesItsTextAndWritesNothing) {
  const Recusa& r = GetParam();
  Receber("A");
  const QVariant arqAntes = NumeroArqRem(r.conta);
  QList<QPair<QString, QString>> valores{{"pCodigoEscrit", "1"},
                                         {"pContaCaixa", QString::number(r.conta)},
                                         {"pLayout", QString::number(r.layout)},
                                         {"pCaminhoArquivo", Arquivo()},
                                         {"pCaminhoPastaDestino", FPasta.path()},
                                         {"pTipoCobranca", "1"},
                                         {"pEmissaoBoleto", "1"},
                                         {"pNossoNumero", "500"},
                                         {"pCarteira", "1"},
                                         {"pBxaDevolucaoDias", "10"}};
  valores << r.extras;
  auto p = Processo(valores);
  DialogsGuard d(std::make_unique<ScriptedDialogs>());
  const RunResult res = ProcessRunner().run(*p);
  EXPECT_FALSE(res.semErros);
  EXPECT_TRUE(p->TextoMensagens().contains(r.mensagem) || res.mensagem.contains(r.mensagem))
      << p->TextoMensagens().toStdString() << res.mensagem.toStdString();
  EXPECT_FALSE(QFile::exists(Arquivo()));
  EXPECT_TRUE(QDir(FPasta.path()).isEmpty());
  EXPECT_TRUE(NossoNumero("A").isNull());
  EXPECT_EQ(NumeroArqRem(r.conta), arqAntes);
  EXPECT_EQ(UltimaGravacao().gravacoes, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Mensagens, RecusaDoExecutar,
    ::testing::Values(
        Recusa{9, 1, {{"pVariacao", "1234"}}, "A variação da carteira deve ter no máximo três dígitos"},
        Recusa{2, 7, {{"pFormaNegativacao", "2"}, {"pNegativacaoDias", "100"}}, "deve ser menor que 100"},
        Recusa{13,
               3,
               {{"pProtesto", "3"}, {"pBxaDevolucao", "1"}, {"pBxaDevolucaoDias", "4"}},
               "A quantidade de dias para Baixa/Devolução do titulo deve estar entre o intervalo de 5 a 120."},
        Recusa{13, 27, {{"pTipo", "1"}}, "não é compatível com o layout \"CEF Padrão CNAB 240 SIGCB\""},
        Recusa{5,
               3,
               {},
               "não é compatível com o layout \"CEF Padrão CNAB 240\". O mesmo deve possuir o formato "
               "\"000.00000000.0\""},
        Recusa{7,
               26,
               {{"pProtesto", "2"}, {"pProtestoDias", "5"}},
               "A opção de Protesto selecionada não está disponível para o \"Leiaute BANCOOB - Padrão 240\"."},
        Recusa{7,
               29,
               {{"pEmissaoBoleto", "1"}},
               "A Emissão de Boleto selecionada não está disponível para o \"Leiaute SICOOB - Padrão 240\"."},
        Recusa{12,
               46,
               {{"pProtesto", "2"}, {"pProtestoDias", "5"}, {"pAceite", "1"}},
               "não está disponível para o leiaute \"Safra - Padrão CNAB 400\"."},
        Recusa{1, 19, {{"pEmissaoBoleto", "3"}}, "A Emissão de Boleto selecionada disponibiliza apenas os Leiautes"},
        Recusa{7, 13, {}, "A única opção de Emissão de Boleto disponível para o layout Bancoob 400"},
        Recusa{7, 30, {{"pEmissaoBoleto", "2"}, {"pJuro", "1"}}, "As únicas opções de Tipo de Juro"},
        Recusa{7, 30, {{"pEmissaoBoleto", "2"}, {"pJuro", "2"}, {"pMulta", "1"}}, "As únicas opções de Tipo de Multa"},
        Recusa{4, 45, {{"pEspecieTitulo", "1"}}, Vdconsts::text("ZuliSCaixaContaLayout")},
        Recusa{99, 19, {}, Vdconsts::text("ZuliSCaixaContaBanco")},
        Recusa{11, 19, {}, Vdconsts::text("ZuliSRemessaConvenio")}));

// --- File names under a fixed clock -----------------------------------------

TEST_F(Remessa, FileNamesPerLayout) {
  TestClock relogio(QDateTime(QDate(2024, 10, 5), QTime(9, 0)));
  ClockGuard g(relogio);
  const struct {
    int conta, layout;
    QString pasta, arquivo, esperado;
  } casos[] = {
      {2, 7, "/remessas", "", "/remessas/00623O05.CRM"},  // the separator added, October is O
      {2, 7, "/remessas/", "", "/remessas/00623O05.CRM"},
      {6, 16, "/r", "",
       "/r/R400_99887"
       "3_0060_05102024_3.REM"},
      {7, 26, "/r", "", "/r/CBR2024100503.REM"},
      {7, 29, "/r", "", "/r/CBR2024100503.REM"},
      {6, 32, "/r", "", "/r/CBR2024100503.REM"},  // Unicred 400 takes the Sicoob form
      {14, 47, "", "/r/",
       "/r/cb43217"
       "3_0060_05102024_3.REM"},
      {1, 19, "", "/r/itau.rem", "/r/itau.rem"},
  };
  for (const auto& c : casos) {
    auto p = Processo({{"pContaCaixa", QString::number(c.conta)},
                       {"pLayout", QString::number(c.layout)},
                       {"pCaminhoPastaDestino", c.pasta},
                       {"pCaminhoArquivo", c.arquivo}});
    EXPECT_EQ(p->SetarNomeArquivo(), c.esperado) << c.layout;
  }
}

TEST_F(Remessa, UnicredNameNamesTheMissingColumnInOrder) {
  TransactionGuard t;
  FConexao->ExecuteDirect(
      "insert into CAIXACONTA (CODIGOCAIXACONTA, DESCRCAIXACONTA, CODIGOBANCO, NUMEROCONTA, DIGITOCONTA, NUMEROARQREM) "
      "values (?, 'X', 136, ?, ?, ?)",
      {50, QVariant(), QVariant(), QVariant()});
  FConexao->ExecuteDirect(
      "insert into CAIXACONTA (CODIGOCAIXACONTA, DESCRCAIXACONTA, CODIGOBANCO, NUMEROCONTA, DIGITOCONTA, NUMEROARQREM) "
      "values (?, 'X', 136, ?, ?, ?)",
      {51, 10, QVariant(), QVariant()});
  FConexao->ExecuteDirect(
      "insert into CAIXACONTA (CODIGOCAIXACONTA, DESCRCAIXACONTA, CODIGOBANCO, NUMEROCONTA, DIGITOCONTA, NUMEROARQREM) "
      "values (?, 'X', 136, ?, ?, ?)",
      {52, 10, "1", QVariant()});
  const std::pair<int, const char*> casos[] = {{50, "O Número da Conta não foi encontrado."},
                                               {51, "O Digito da Conta não foi encontrado."},
                                               {52, "O Número do Arquivo de Remessa não foi encontrado."}};
  for (const auto& [conta, mensagem] : casos) {
    auto p = Processo({{"pContaCaixa", QString::number(conta)}, {"pLayout", "16"}, {"pCaminhoPastaDestino", "/r"}});
    try {
      p->SetarNomeArquivo();
      ADD_FAILURE() << conta;
    } catch (const Error& e) {
      EXPECT_EQ(e.mensagem(), QString::fromUtf8(mensagem));
    }
  }
}

// --- Whole runs on the Itaú account (341, layout 19) ------------------------

class Execucao : public Remessa {
 protected:
  RunResult Rodar(QList<QPair<QString, QString>> extras, ScriptedDialogs* dialogos = nullptr, int conta = 1,
                  int layout = 19, int escritorio = 1) {
    QList<QPair<QString, QString>> v{{"pCodigoEscrit", QString::number(escritorio)},
                                     {"pContaCaixa", QString::number(conta)},
                                     {"pLayout", QString::number(layout)},
                                     {"pCaminhoArquivo", Arquivo()},
                                     {"pCaminhoPastaDestino", FPasta.path()},
                                     {"pTipoCobranca", "1"},
                                     {"pCarteira", "109"},
                                     {"pBxaDevolucaoDias", "10"}};
    v << extras;
    FProcesso = Processo(v);
    auto d = std::make_unique<ScriptedDialogs>();
    if (!dialogos) d->expect("imprimir", "Não");
    DialogsGuard g(dialogos ? std::unique_ptr<Dialogs>(dialogos) : std::move(d));
    return ProcessRunner().run(*FProcesso);
  }
  // The documents in the file, in its order.
  QStringList Documentos() const {
    QStringList docs;
    for (const QString& l :
         LerArquivo(FProcesso->Param("pCaminhoArquivo").GetAsString()).split('\n', Qt::SkipEmptyParts))
      docs << l.section(';', 1, 1);
    return docs;
  }
  QStringList NossosNumeros() const {
    QStringList n;
    for (const QString& l :
         LerArquivo(FProcesso->Param("pCaminhoArquivo").GetAsString()).split('\n', Qt::SkipEmptyParts))
      n << l.section(';', 2, 2);
    return n;
  }
  DMPtr<TZuliDPGerarRemessa> FProcesso;
};

QString Itau(const char* numero) {
  return zuli::banco::GerarNossoNumero("341", "202098765109", numero, false, 109, {}, 0);
}

TEST_F(Execucao, BankEmitsNumbersNewTitlesAndAsksForNumberedOnes) {
  Receber("A");
  Receber("B", 1, 7, 1);
  Receber("C");
  auto* d = new ScriptedDialogs;
  d->expect("Conta: B", "Não").expect("imprimir", "Não");
  const RunResult r = Rodar({{"pEmissaoBoleto", "1"}, {"pNossoNumero", "100"}}, d);
  ASSERT_TRUE(r.semErros) << FProcesso->TextoMensagens().toStdString();
  EXPECT_EQ(NossoNumero("A"), QVariant(100));
  EXPECT_EQ(NossoNumero("B"), QVariant(7));  // recomputed from the stored number, not renumbered
  EXPECT_EQ(NossoNumero("C"), QVariant(101));
  EXPECT_EQ(nDMSQLDataSet().PegarQtdRegistro("CONTARECEBER", "*", "CODIGOCAIXACONTA = 1 and CODIGOBARRA is null"), 3);
  EXPECT_EQ(NossosNumeros(), (QStringList{Itau("100"), Itau("7"), Itau("101")}));
  EXPECT_EQ(NumeroArqRem(1), QVariant(4));
  const QString msgs = FProcesso->TextoMensagens();
  EXPECT_TRUE(msgs.contains("Concluído!"));
  EXPECT_TRUE(msgs.contains(Arquivo()));
  // The nineteen values, paired by name with the run's parameters.
  const ValoresGravar& v = UltimaGravacao().valores;
  EXPECT_EQ(UltimaGravacao().gravacoes, 1);
  EXPECT_EQ(v._AProducaoTeste, "1");
  EXPECT_EQ(v._ACaixaConta, 1);
  EXPECT_EQ(v._ACarteira, "109");
  EXPECT_EQ(v._ACaminhoArquivo, Arquivo());
}

// Caixa's layout 3 numbers in SICOB's form; its SIGCB layout keeps the stored number.
TEST_F(Execucao, CaixaSicobTitlesCarryTenDigitsAndTheirCheckDigit) {
  Receber("A");
  Receber("B", 1, 7, 13);
  auto* d = new ScriptedDialogs;
  d->expect("Conta: B", "Não").expect("imprimir", "Não");
  ASSERT_TRUE(Rodar({{"pEmissaoBoleto", "1"}, {"pNossoNumero", "100"}, {"pCarteira", "14"}}, d, 13, 3).semErros)
      << FProcesso->TextoMensagens().toStdString();
  EXPECT_EQ(NossoNumero("A"), QVariant(100));
  // 8200000100 weighs 32 (remainder 10, digit 1); 8200000007 weighs 42 (remainder 9, digit 2).
  EXPECT_EQ(NossosNumeros(), (QStringList{"82000001001", "82000000072"}));

  FConexao->ExecuteDirect("delete from CONTARECEBER");
  Receber("C", 1, 7, 5);
  ASSERT_TRUE(Rodar({{"pEmissaoBoleto", "2"}, {"pCarteira", "14"}}, nullptr, 5, 27).semErros)
      << FProcesso->TextoMensagens().toStdString();
  EXPECT_EQ(NossosNumeros(), QStringList{"7"});
}

TEST_F(Execucao, AnswerForAllStopsTheQuestion) {
  for (const auto& [resposta, renumera] : {std::pair{"Sim Todos", true}, std::pair{"Não Todos", false}}) {
    FConexao->ExecuteDirect("delete from CONTARECEBER");
    Receber("A", 1, 7, 1);
    Receber("B", 1, 8, 1);
    Receber("C", 1, 9, 1);
    auto* d = new ScriptedDialogs;
    d->expect("Conta: A", resposta).expect("imprimir", "Não");
    ASSERT_TRUE(Rodar({{"pEmissaoBoleto", "1"}, {"pNossoNumero", "200"}}, d).semErros);
    EXPECT_EQ(NossoNumero("C"), QVariant(renumera ? 202 : 9)) << resposta;
    EXPECT_EQ(NossosNumeros().value(1), renumera ? Itau("201") : Itau("8")) << resposta;
  }
}

// One office with an Itaú (1) and a Bradesco (4) account: a remittance of one
// takes its own titles and those numbered on none; a title numbered on the
// other account is named once with that account, never renumbered or moved.
TEST_F(Execucao, TitlesOfAnotherCashAccountAreLeftOutAndKept) {
  Receber("A");
  Receber("B", 1, 7, 1);
  Receber("C", 1, 7, 4);  // the same number on the other bank's account
  Receber("D", 1, 8, 4);
  auto* d = new ScriptedDialogs;
  d->expect("Conta: B", "Não").expect("imprimir", "Não");
  const RunResult r = Rodar({{"pEmissaoBoleto", "1"}, {"pNossoNumero", "100"}}, d);
  ASSERT_TRUE(r.semErros) << FProcesso->TextoMensagens().toStdString();
  EXPECT_EQ(Documentos(), (QStringList{"A", "B"}));
  EXPECT_EQ(NossosNumeros(), (QStringList{Itau("100"), Itau("7")}));
  const QString msgs = FProcesso->TextoMensagens();
  EXPECT_EQ(msgs.count("Documento C deixado de fora: o seu Nosso Número é da Conta Caixa 4."), 1) << msgs.toStdString();
  EXPECT_EQ(msgs.count("Documento D deixado de fora: o seu Nosso Número é da Conta Caixa 4."), 1);
  for (const auto& [doc, numero] : {std::pair{"C", 7}, std::pair{"D", 8}}) {
    EXPECT_EQ(NossoNumero(doc), QVariant(numero)) << doc;
    EXPECT_EQ(nDMSQLDataSet().PegarValorCampo("CONTARECEBER", "CODIGOCAIXACONTA", "NUMERODCTOCR = ?", {doc}),
              QVariant(4))
        << doc;
  }
  // The other bank's run takes its two and leaves the Itaú ones.
  ASSERT_TRUE(Rodar({{"pEmissaoBoleto", "2"}}, nullptr, 4, 15).semErros) << FProcesso->TextoMensagens().toStdString();
  EXPECT_EQ(Documentos(), (QStringList{"C", "D"}));
  EXPECT_TRUE(
      FProcesso->TextoMensagens().contains("Documento B deixado de fora: o seu Nosso Número é da Conta Caixa 1."));
  EXPECT_TRUE(
      FProcesso->TextoMensagens().contains("Documento A deixado de fora: o seu Nosso Número é da Conta Caixa 1."));
}

// A title not yet numbered that names another account is taken onto the
// run's, and the run says so once, naming both accounts.
TEST_F(Execucao, UnnumberedTitleOfAnotherAccountIsMovedAndSaidOnce) {
  Receber("A");
  Receber("E", 1, {}, 4);
  const RunResult r = Rodar({{"pEmissaoBoleto", "1"}, {"pNossoNumero", "100"}});
  ASSERT_TRUE(r.semErros) << FProcesso->TextoMensagens().toStdString();
  EXPECT_EQ(Documentos(), (QStringList{"A", "E"}));
  EXPECT_EQ(nDMSQLDataSet().PegarValorCampo("CONTARECEBER", "CODIGOCAIXACONTA", "NUMERODCTOCR = ?", {"E"}),
            QVariant(1));
  const QString msgs = FProcesso->TextoMensagens();
  EXPECT_EQ(msgs.count("Documento E passa da Conta Caixa 4 para a Conta Caixa 1."), 1) << msgs.toStdString();
  EXPECT_EQ(msgs.count("passa da Conta Caixa"), 1) << msgs.toStdString();
}

// The titles left out for want of a boleto are listed whole under their
// heading, the other accounts' warnings apart.
TEST_F(Execucao, TitlesWithoutBoletoAreListedWholeUnderTheirHeading) {
  Receber("A");
  Receber("B", 1, 7, 1);
  Receber("C", 1, 7, 4);  // another account's: its warning comes between A and D in the reading
  Receber("D");
  ASSERT_TRUE(Rodar({{"pEmissaoBoleto", "2"}}).semErros) << FProcesso->TextoMensagens().toStdString();
  const QStringList linhas = FProcesso->TextoMensagens().split(u'\n');
  const qsizetype cabeca = linhas.indexOf("[Aviso] " + Vdconsts::text("ZuliSRemessaBoletoNaoEmitido"));
  ASSERT_GE(cabeca, 0) << FProcesso->TextoMensagens().toStdString();
  EXPECT_EQ(linhas.mid(cabeca + 1, 2), (QStringList{"[Informação] A", "[Informação] D"}))
      << FProcesso->TextoMensagens().toStdString();
  EXPECT_EQ(FProcesso->TextoMensagens().count(Vdconsts::text("ZuliSRemessaBoletoNaoEmitido")), 1);
}

TEST_F(Execucao, ClientEmitsSkipsTitlesWithoutNumber) {
  for (const char* emissao : {"2", "3"}) {
    FConexao->ExecuteDirect("delete from CONTARECEBER");
    // Emission 3 is the BB layout's; B is numbered on the run's own account.
    Receber("A");
    Receber("B", 1, 7, QString(emissao) == "3" ? 9 : 1);
    Receber("C");
    ASSERT_TRUE(
        Rodar({{"pEmissaoBoleto", emissao}}, nullptr, QString(emissao) == "3" ? 9 : 1, QString(emissao) == "3" ? 1 : 19)
            .semErros)
        << FProcesso->TextoMensagens().toStdString();
    EXPECT_EQ(Documentos(), QStringList{"B"}) << emissao;
    const QString msgs = FProcesso->TextoMensagens();
    EXPECT_EQ(msgs.count(Vdconsts::text("ZuliSRemessaBoletoNaoEmitido")), 1);
    EXPECT_TRUE(msgs.contains("] A") && msgs.contains("] C")) << msgs.toStdString();
    EXPECT_TRUE(NossoNumero("A").isNull());
  }
}

TEST_F(Execucao, SelectionOfTitles) {
  Receber("01", 1, 1, 1, "A", 10);
  Receber("02", 1, 2, 1, "A", 20);
  Receber("03", 1, 3, 1, "B", 30);
  Receber("04", 3, 4, 1, "A", 15);  // cancelled
  Receber("00", 1, 5, 1, "A", 25);
  Receber("05", 1, 6, 1, "A", 5, 1, 2);  // another office
  const struct {
    QList<QPair<QString, QString>> filtro;
    QStringList documentos;
  } casos[] = {
      {{}, {"00", "01", "02", "03"}},
      {{{"pSerieNS", "A"}}, {"00", "01", "02"}},
      {{{"pNotaInicial", "20"}}, {"00", "02", "03"}},
      {{{"pNotaFinal", "20"}}, {"01", "02"}},
      {{{"pNotaInicial", "11"}, {"pNotaFinal", "29"}}, {"00", "02"}},
      {{{"pNumeroDctoInicial", "01"}, {"pNumeroDctoFinal", "02"}}, {"01", "02"}},
      {{{"pNumeroDctoInicial", "02"}}, {"00", "01", "02", "03"}},  // one end alone: no document range
  };
  for (const auto& c : casos) {
    auto filtro = c.filtro;
    filtro << QPair<QString, QString>{"pEmissaoBoleto", "2"};
    ASSERT_TRUE(Rodar(filtro).semErros) << FProcesso->TextoMensagens().toStdString();
    EXPECT_EQ(Documentos(), c.documentos);
  }
}

// The clients are read apart from their titles, some dozens at a time: past
// one read's worth each title still carries its own client, and a title whose
// client has no row is no title of the run.
TEST_F(Execucao, TitlesOfManyClientsEachCarryTheirOwn) {
  const auto limpar = qScopeGuard([this] { FConexao->ExecuteDirect("delete from CLIENTE where CODIGOCLIENTE > 100"); });
  for (int c = 101; c <= 160; ++c) {
    FConexao->ExecuteDirect(
        "insert into CLIENTE (CODIGOCLIENTE, RAZAOSOCIALCLIENTE, TIPOINSCR, INSCRFEDERAL, LOGRADCLIENTE, "
        "ENDERECOCLIENTE, NUMENDERCLIENTE, CEPENDERCLIENTE, SIGLAESTADO, CODIGOMUNIC) values (?, ?, 2, "
        "'12345678909', 'RUA', ?, ?, '88010000', 'SC', 1)",
        {c, QStringLiteral("PAGADOR %1").arg(c), QStringLiteral("RUA %1").arg(c), c});
    // Two titles of each client, apart in the file's order.
    Receber(QStringLiteral("A%1").arg(c), 1, c, 1, {}, {}, c);
    Receber(QStringLiteral("B%1").arg(c), 1, 1000 + c, 1, {}, {}, c);
  }
  Receber("C999", 1, 999, 1, {}, {}, 999);  // a client without its row
  ASSERT_TRUE(Rodar({{"pEmissaoBoleto", "2"}}).semErros) << FProcesso->TextoMensagens().toStdString();
  Dataset& ds = FProcesso->DadosUltimaRemessa()->nClientDataSet;
  QStringList documentos;
  for (ds.first(); !ds.eof(); ds.next()) {
    const QString documento = ds.field("NumeroDctoCR").asString();
    documentos << documento;
    const int c = documento.mid(1).toInt();
    SCOPED_TRACE(documento.toStdString());
    EXPECT_EQ(ds.field("CodigoCliente").asInteger(), c);
    EXPECT_EQ(ds.field("RazaoSocialCliente").asString(), QStringLiteral("PAGADOR %1").arg(c));
    EXPECT_EQ(ds.field("EnderecoCliente").asString(), QStringLiteral("RUA %1").arg(c));
    EXPECT_EQ(ds.field("NumEnderCliente").asInteger(), c);
    EXPECT_EQ(ds.field("NomeMunic").asString(), "FLORIANOPOLIS");
  }
  EXPECT_EQ(documentos.size(), 120);
  EXPECT_EQ(documentos.first(), "A101");
  EXPECT_EQ(documentos.last(), "B160");
  EXPECT_FALSE(documentos.contains("C999"));
}

TEST_F(Execucao, NumberBasesOfBnbAndSicredi) {
  // BNB, client emits: the base is the stored number in seven digits, nothing written back.
  Receber("A", 1, 57, 3);
  ASSERT_TRUE(Rodar({{"pEmissaoBoleto", "2"}}, nullptr, 3, 38).semErros);
  EXPECT_EQ(NossosNumeros(), QStringList{"00000574"});
  EXPECT_EQ(NossoNumero("A"), QVariant(57));

  // Sicredi's counter starts again at 1 after 99999.
  FConexao->ExecuteDirect("delete from CONTARECEBER");
  Receber("A");
  Receber("B");
  TestClock relogio(QDateTime(QDate(2024, 1, 15), QTime(9, 0)));
  ClockGuard g(relogio);
  ASSERT_TRUE(
      Rodar({{"pEmissaoBoleto", "1"}, {"pNossoNumero", "99999"}, {"pFormaNegativacao", "0"}}, nullptr, 2, 7).semErros)
      << FProcesso->TextoMensagens().toStdString();
  EXPECT_EQ(NossoNumero("A"), QVariant(99999));
  EXPECT_EQ(NossoNumero("B"), QVariant(1));
  EXPECT_EQ(NossosNumeros().value(1),
            zuli::banco::GerarNossoNumero("748", "0165020062324200001", "1", false, 0, {}, 0));
}

TEST_F(Execucao, MissingDataAsksAndCancelWritesNothing) {
  // Office 2's establishment names a street type without its row.
  Receber("Z", 1, QVariant(), QVariant(), {}, {}, 1, 2);
  auto* d = new ScriptedDialogs;
  d->expect("Tipo de Logradouro", "Cancelar");
  const RunResult r = Rodar({{"pEmissaoBoleto", "1"}, {"pNossoNumero", "300"}}, d, 1, 19, 2);
  EXPECT_EQ(r.status, RunResult::Status::Abortado);
  EXPECT_FALSE(QFile::exists(Arquivo()));
  EXPECT_EQ(NumeroArqRem(1), QVariant(3));

  // Going on, the title is sent all the same: the run is not silently empty.
  auto* ok = new ScriptedDialogs;
  ok->expect("Tipo de Logradouro", "Ok").expect("imprimir", "Não");
  ASSERT_TRUE(Rodar({{"pEmissaoBoleto", "1"}, {"pNossoNumero", "300"}}, ok, 1, 19, 2).semErros);
  EXPECT_EQ(Documentos(), QStringList{"Z"});
}

TEST_F(Execucao, NumberInUseOnTheAccountIsRefused) {
  Receber("A", 1, 100, 1);
  Receber("B");
  auto* d = new ScriptedDialogs;
  d->expect("Conta: A", "Não");
  const RunResult r = Rodar({{"pEmissaoBoleto", "1"}, {"pNossoNumero", "100"}}, d);
  EXPECT_FALSE(r.semErros);
  EXPECT_TRUE(r.mensagem.contains("100")) << r.mensagem.toStdString();
  EXPECT_TRUE(NossoNumero("B").isNull());
  EXPECT_FALSE(QFile::exists(Arquivo()));
}

TEST_F(Execucao, RenumberedTitlesFreeTheirNumberAndKeepTheirOwn) {
  // A gives up 101 for 100 and B may then take 101; C's own 102 is no clash with itself.
  Receber("A", 1, 101, 1);
  Receber("B");
  Receber("C", 1, 102, 1);
  auto* d = new ScriptedDialogs;
  d->expect("Conta: A", "Sim").expect("Conta: C", "Sim").expect("imprimir", "Não");
  const RunResult r = Rodar({{"pEmissaoBoleto", "1"}, {"pNossoNumero", "100"}}, d);
  ASSERT_TRUE(r.semErros) << r.mensagem.toStdString() << FProcesso->TextoMensagens().toStdString();
  EXPECT_EQ(NossoNumero("A"), QVariant(100));
  EXPECT_EQ(NossoNumero("B"), QVariant(101));
  EXPECT_EQ(NossoNumero("C"), QVariant(102));
}

TEST_F(Execucao, NextFreeNumberIsNumericPerAccount) {
  Receber("A", 1, 9, 1);
  Receber("B", 1, 10, 1);
  Receber("C", 1, 500, 5);
  EXPECT_EQ(TnOrigemRemessa::ProximoNossoNumero(1), 11);
  EXPECT_EQ(TnOrigemRemessa::ProximoNossoNumero(2), 1);
}

TEST_F(Execucao, YesToTheQuestionPrintsTheRunsRows) {
  Receber("A", 1, 7, 1);
  Receber("B", 1, 8, 1);
  auto gravador = std::make_unique<RecordingReports>();
  RecordingReports* relatorios = gravador.get();
  ReportService::install(std::move(gravador));
  const auto restaurar = qScopeGuard([] { ReportService::install(nullptr); });
  auto* d = new ScriptedDialogs;
  d->expect("imprimir", "Sim");
  ASSERT_TRUE(Rodar({{"pEmissaoBoleto", "2"}}, d).semErros) << FProcesso->TextoMensagens().toStdString();
  ASSERT_EQ(relatorios->requests().size(), 1);
  const ReportRequest& r = relatorios->requests().first();
  EXPECT_EQ(r.name, "ZuliRRRemessa");
  ASSERT_EQ(r.tables.size(), 1);
  ASSERT_EQ(r.tables.first().rows.size(), 2);
  EXPECT_EQ(r.tables.first().rows.at(1).value(1), "B");
  EXPECT_EQ(r.param("Arquivo"), Arquivo());
  // The clerk's headings, and dates as dates.
  QStringList titulos;
  for (const ReportColumn& c : r.tables.first().columns) titulos << c.caption;
  EXPECT_EQ(titulos,
            (QStringList{"Sequência", "Documento", "Nosso Número", "Cliente", "Emissão", "Vencimento", "Valor"}));
  for (const QStringList& linha : r.tables.first().rows)
    for (int c : {4, 5})
      EXPECT_TRUE(QRegularExpression("^(\\d\\d/\\d\\d/\\d{4})?$").match(linha.value(c)).hasMatch())
          << linha.value(c).toStdString();
}

TEST_F(Execucao, EmptySelectionSaysSoAndWritesNothing) {
  // With no receivable, every value the check looks at counts as missing.
  auto* d = new ScriptedDialogs;
  d->expect("Código da Filial em Escritório", "Ok");  // and no report question
  const RunResult r = Rodar({{"pEmissaoBoleto", "1"}, {"pNossoNumero", "1"}}, d);
  EXPECT_EQ(r.status, RunResult::Status::Concluido);
  EXPECT_TRUE(FProcesso->TextoMensagens().contains(Vdconsts::text("ZuliSRemessaSemTitulos")));
  EXPECT_FALSE(QFile::exists(Arquivo()));
  EXPECT_EQ(UltimaGravacao().gravacoes, 0);
  EXPECT_EQ(NumeroArqRem(1), QVariant(3));
}

TEST_F(Execucao, FailureWhileWritingLeavesEverythingAsBefore) {
  Receber("A");
  Receber("B");
  Receber("C");
  FConexao->ExecuteDirect("update CONTARECEBER set CODIGOBARRA = 'X' || NUMERODCTOCR");
  UltimaGravacao().falharNoTitulo = 3;
  auto* d = new ScriptedDialogs;
  const RunResult r = Rodar({{"pEmissaoBoleto", "1"}, {"pNossoNumero", "700"}}, d);
  EXPECT_EQ(r.status, RunResult::Status::Falhou);
  EXPECT_FALSE(QFile::exists(Arquivo()));
  EXPECT_TRUE(QDir(FPasta.path()).isEmpty());  // no partial or temporary file either
  EXPECT_EQ(nDMSQLDataSet().PegarQtdRegistro(
                "CONTARECEBER", "*",
                "NOSSONUMERO is null and CODIGOCAIXACONTA is null and CODIGOBARRA = 'X' || NUMERODCTOCR"),
            3);
  EXPECT_EQ(NumeroArqRem(1), QVariant(3));
}

// A disk that fills at the file's first or last write, or at its close: the
// earlier remittance of the same name stays, the file counter and the title
// numbers do not move, and the run fails saying why, without "Concluído!".
TEST_F(Execucao, AFullDiskKeepsTheOldFileAndTheCounters) {
  Receber("A");
  Receber("B");
  const auto rodar = [this] { return Rodar({{"pEmissaoBoleto", "1"}, {"pNossoNumero", "700"}}); };
  ArquivoSeguro::DesviarParaTeste(0);
  ASSERT_TRUE(rodar().semErros) << FProcesso->TextoMensagens().toStdString();
  const int escritas = ArquivoSeguro::EscritasDesdeODesvio();
  ArquivoSeguro::RestaurarDesvio();
  ASSERT_GT(escritas, 0);
  const QByteArray anterior = "remessa anterior\n";
  for (const int falha : {1, escritas, int(ArquivoSeguro::FalharNoFechamento)}) {
    SCOPED_TRACE(falha);
    FConexao->ExecuteDirect("update CONTARECEBER set NOSSONUMERO = null, CODIGOCAIXACONTA = null");
    FConexao->ExecuteDirect("update CAIXACONTA set NUMEROARQREM = 3 where CODIGOCAIXACONTA = 1");
    {
      QFile f(Arquivo());
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      f.write(anterior);
    }
    ArquivoSeguro::DesviarParaTeste(falha);
    const auto restaurar = qScopeGuard([] { ArquivoSeguro::RestaurarDesvio(); });
    auto* d = new ScriptedDialogs;
    const RunResult r = Rodar({{"pEmissaoBoleto", "1"}, {"pNossoNumero", "700"}}, d);
    EXPECT_EQ(r.status, RunResult::Status::Falhou);
    EXPECT_TRUE(r.mensagem.contains("Não há espaço livre no dispositivo")) << r.mensagem.toStdString();
    EXPECT_FALSE(FProcesso->TextoMensagens().contains("Concluído!"));
    EXPECT_EQ(LerArquivo(Arquivo()).toUtf8(), anterior);
    EXPECT_EQ(QDir(FPasta.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"remessa.txt"});
    EXPECT_EQ(NumeroArqRem(1), QVariant(3));
    EXPECT_EQ(nDMSQLDataSet().PegarQtdRegistro("CONTARECEBER", "*", "NOSSONUMERO is null"), 2);
  }
}

// A CNAB inscription field is numeric: a client whose CNPJ has letters cannot
// be written there, and its letters dropped would name another payer. Its
// title stays out, named with the reason; the rest is written.
TEST_F(Execucao, ClientWithLetteredCnpjIsRefusedByNameAndTheRestWritten) {
  for (const auto& [conta, layout, emissao] : {std::tuple{1, 19, "1"}, std::tuple{4, 15, "2"}}) {
    FConexao->ExecuteDirect("delete from CONTARECEBER");
    FConexao->ExecuteDirect("update CLIENTE set INSCRFEDERAL = '12.ABC.345/01DE-35' where CODIGOCLIENTE = 2");
    Receber("A", 1, 7, conta);
    Receber("B", 1, 8, conta, {}, {}, 2);
    Receber("C", 1, 9, conta);
    auto* d = new ScriptedDialogs;
    if (QString(emissao) == "1") d->expect("Conta: A", "Não Todos");
    d->expect("imprimir", "Não");
    const RunResult r = Rodar({{"pEmissaoBoleto", emissao}, {"pNossoNumero", "300"}}, d, conta, layout);
    const QString msgs = FProcesso->TextoMensagens();
    EXPECT_EQ(Documentos(), (QStringList{"A", "C"})) << layout << msgs.toStdString();
    EXPECT_TRUE(msgs.contains("Título B da pessoa 2 - CLIENTE 2 (CNPJ 12.ABC.345/01DE-35)")) << msgs.toStdString();
    EXPECT_TRUE(msgs.contains("o leiaute não aceita CNPJ alfanumérico")) << msgs.toStdString();
    EXPECT_FALSE(r.semErros) << layout;
    FConexao->ExecuteDirect("update CLIENTE set INSCRFEDERAL = '12345678909' where CODIGOCLIENTE = 2");
  }
  // The office's own CNPJ is in every record: the run writes nothing.
  FConexao->ExecuteDirect("delete from CONTARECEBER");
  FConexao->ExecuteDirect("update ESTAB set INSCRFEDERAL = '12.ABC.345/01DE-35' where CODIGOESTAB = 1");
  Receber("A", 1, 7, 1);
  QFile::remove(Arquivo());
  // Refused before any title is numbered or asked about.
  const RunResult r = Rodar({{"pEmissaoBoleto", "1"}, {"pNossoNumero", "300"}}, new ScriptedDialogs);
  FConexao->ExecuteDirect("update ESTAB set INSCRFEDERAL = '11222333000181' where CODIGOESTAB = 1");
  EXPECT_FALSE(r.semErros);
  EXPECT_TRUE(FProcesso->TextoMensagens().contains("o CNPJ do escritório 12.ABC.345/01DE-35 tem letras"))
      << FProcesso->TextoMensagens().toStdString();
  EXPECT_FALSE(QFile::exists(FProcesso->Param("pCaminhoArquivo").GetAsString()));
}

// --- What each layout is handed, against its golden file --------------------

// (title counted from 1, field, value): what the layout is handed for that title.
struct CampoDoTitulo {
  int titulo;
  const char *campo, *valor;
};

struct Corrida {
  int conta, layout;
  QList<QPair<QString, QString>> extras;
  const char* golden;
  int titulos;
  QList<CampoDoTitulo> campos;
};

void PrintTo(const Corrida& c, std::ostream* os) { *os << c.golden; }

class RegistrosDoLeiaute : public Execucao, public ::testing::WithParamInterface<Corrida> {};

TEST_P(RegistrosDoLeiaute, RowsAsTheGoldenFile) {
  const Corrida& c = GetParam();
  TestClock relogio(QDateTime(QDate(2024, 1, 15), QTime(9, 0)));
  ClockGuard g(relogio);
  Receber("1-1", 1, QVariant(), QVariant(), "A", 1, 1);
  Receber("1-2", 1, 33, c.conta, "A", 1, 1);
  Receber("2-1", 1, QVariant(), QVariant(), "A", 2, 3);  // billing address of the client... and an incomplete CEP
  FConexao->ExecuteDirect(
      "update or insert into CLIENTECOBRANCA (CODIGOCLIENTE, LOGRADCOBRANCA, ENDERECOCOBRANCA, NUMENDERCOBRANCA, "
      "BAIRROENDERCOBRANCA, CEPENDERCOBRANCA, CODIGOMUNIC) values (1, 'AV', 'BEIRA MAR', 500, 'CENTRO', '88015000', "
      "4205407) matching (CODIGOCLIENTE)");
  UltimaGravacao().completo = true;
  auto* d = new ScriptedDialogs;
  if (c.extras.contains(QPair<QString, QString>{"pEmissaoBoleto", "1"})) d->expect("Conta: 1-2", "Não");
  d->expect("imprimir", "Não");
  ASSERT_TRUE(Rodar(c.extras, d, c.conta, c.layout).semErros) << FProcesso->TextoMensagens().toStdString();
  const QString obtido = LerArquivo(FProcesso->Param("pCaminhoArquivo").GetAsString());
  EXPECT_EQ(obtido, platform::test::LerGolden(QString::fromLatin1(c.golden)));
  QList<QHash<QString, QString>> titulos;
  for (const QString& bloco : obtido.split(QStringLiteral("--\n"), Qt::SkipEmptyParts)) {
    QHash<QString, QString> campos;
    for (const QString& l : bloco.split(u'\n', Qt::SkipEmptyParts))
      campos.insert(l.section(u'=', 0, 0), l.section(u'=', 1));
    titulos << campos;
  }
  EXPECT_EQ(titulos.size(), c.titulos);
  for (const CampoDoTitulo& f : c.campos)
    EXPECT_EQ(titulos.value(f.titulo - 1).value(QLatin1String(f.campo)), QString::fromLatin1(f.valor))
        << "title " << f.titulo << " " << f.campo;
  FConexao->ExecuteDirect("delete from CLIENTECOBRANCA");
}

INSTANTIATE_TEST_SUITE_P(
    Leiautes, RegistrosDoLeiaute,
    ::testing::Values(
        // Itaú: eight digits and the DAC over agency 2020, account 98765, wallet 109 and the number; the first
        // title takes 10, the stored 33 is recomputed, the next new one takes 11. The client's billing address,
        // and the third client's own with its short CEP.
        Corrida{1,
                19,
                {{"pEmissaoBoleto", "1"}, {"pNossoNumero", "10"}},
                "remessa/itau_19.txt",
                3,
                {{1, "NossoNumero", "000000103"},
                 {2, "NossoNumero", "000000335"},
                 {3, "NossoNumero", "000000111"},
                 {1, "SeqRegLote", "1"},
                 {3, "SeqRegLote", "3"},
                 {1, "NumeroDctoCR", "1-1"},
                 {3, "NumeroDctoCR", "2-1"},
                 {1, "LogradCliente", "AV"},
                 {1, "EnderecoCliente", "BEIRA MAR"},
                 {1, "NumEnderCliente", "500"},
                 {1, "CEPEnderCliente", "88015000"},
                 {3, "EnderecoCliente", "A"},
                 {3, "CEPEnderCliente", "880"},
                 {1, "ValorCR", "100,50"},
                 {2, "CodigoCaixaConta", "1"},
                 {1, "NumeroConvenioRem", "98765"},
                 {1, "DigitoAgencia", "02"}}},
        // Sicredi: the year 24, the byte 2, five digits of the counter and the check digit over agency 0165,
        // post 02 and beneficiary 00623.
        Corrida{2,
                7,
                {{"pEmissaoBoleto", "1"}, {"pNossoNumero", "10"}},
                "remessa/sicredi_7.txt",
                3,
                {{1, "NossoNumero", "242000100"},
                 {2, "NossoNumero", "242000339"},
                 {3, "NossoNumero", "242000118"},
                 {1, "CodigoCedente", "00623"},
                 {3, "CodigoCaixaConta", "2"}}},
        // Bradesco, the client emits: only the numbered title, eleven digits and "P" for a remainder of 1.
        Corrida{4,
                15,
                {{"pEmissaoBoleto", "2"}},
                "remessa/bradesco_15.txt",
                1,
                {{1, "NumeroDctoCR", "1-2"},
                 {1, "NossoNumero", "00000000033P"},
                 {1, "CodigoCaixaConta", "4"},
                 {1, "NumeroConvenioRem", "4567890"}}},
        // SICOOB: seven digits and the check digit with the weights 3, 1, 9, 7 over agency 4092 and client 165735.
        Corrida{7,
                29,
                {{"pEmissaoBoleto", "3"}},
                "remessa/sicoob_29.txt",
                1,
                {{1, "NumeroDctoCR", "1-2"},
                 {1, "NossoNumero", "00000330"},
                 {1, "CodigoCedente", "165735"},
                 {1, "NumeroConvenioRem", "1111"}}}));

}  // namespace
