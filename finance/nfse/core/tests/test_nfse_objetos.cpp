// The object model's shared pieces: the readers of ABRASF answers, the
// generic message reader, the summaries into the framework's records, the
// point-decimal format and what each response's Init empties.
#include <platform/decimal.h>
#include <platform/xml.h>

#include <QLocale>
#include <gtest/gtest.h>

#include "ZuliNfseClasses.h"

using namespace platform;
using namespace zuli::nfse;

namespace {

// One note with places for its number, the RPS number and the provider's document tag. The address
// has a Numero of 500 as well, so a reader that takes just any Numero below the note would give a
// wrong result.
const char* const CompNfse = R"(
  <CompNfse xmlns="http://www.abrasf.org.br/nfse.xsd"><Nfse><InfNfse>
    <Numero>%1</Numero><CodigoVerificacao>V%1</CodigoVerificacao><DataEmissao>2024-03-05T14:07:09</DataEmissao>
    <IdentificacaoRps><Numero>%2</Numero><Serie>A</Serie><Tipo>1</Tipo></IdentificacaoRps>
    <PrestadorServico><Endereco><Numero>500</Numero></Endereco></PrestadorServico>
    <Prestador><%3>11222333000181</%3></Prestador>
  </InfNfse></Nfse></CompNfse>)";

// Each arg() fills every occurrence of the lowest place left, so the order of the calls matters:
// nfse goes to both %1, rps to %2 and doc to the opening and closing %3.
QString Comp(int nfse, int rps, const char* doc = "Cnpj") {
  return QString::fromLatin1(CompNfse).arg(nfse).arg(rps).arg(QString::fromLatin1(doc));
}

// Flattens each record to one line: office, RPS number, series, status, note number, provider,
// date, code. In "7|2|A|1|102|..." the 2 is the RPS and the 1 the status.
QStringList Resumo(const TNFSeGeradaArray& lista) {
  QStringList out;
  for (const TNFSeGerada& g : lista)
    out << QStringList{g.codigoEscrit, g.numeroRps,     g.serieRps,    g.status,
                       g.numeroNfse,   g.cnpjPrestador, g.dataEmissao, g.codigoVerificacao}
               .join('|');
  return out;
}

// A provider given by Cpf must land in cnpjPrestador just like one given by Cnpj.
TEST(LeitorNfseAbrasf, ReadsAListABareCompNfseAndNothingFromAMessageList) {
  const struct {
    const char* caso;
    QString xml;
    QStringList esperado;
  } casos[] = {
      {"ListaNfse",
       "<ConsultarLoteRpsResposta><ListaNfse>" + Comp(101, 1) + Comp(102, 2, "Cpf") + Comp(103, 3) +
           "</ListaNfse></ConsultarLoteRpsResposta>",
       {"7|1|A|1|101|11222333000181|2024-03-05T14:07:09|V101", "7|2|A|1|102|11222333000181|2024-03-05T14:07:09|V102",
        "7|3|A|1|103|11222333000181|2024-03-05T14:07:09|V103"}},
      {"CompNfse", Comp(201, 9), {"7|9|A|1|201|11222333000181|2024-03-05T14:07:09|V201"}},
      {"mensagens",
       "<ConsultarLoteRpsResposta><ListaMensagemRetorno><MensagemRetorno/></ListaMensagemRetorno>"
       "</ConsultarLoteRpsResposta>",
       {}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    TnXMLDocument doc;
    doc.LoadFromXML(c.xml);
    // The 7 is the office code and comes back as the first field. Joined text makes a mismatch
    // readable; no records at all gives an empty string.
    EXPECT_EQ(Resumo(LeitorNfseAbrasf().Exec(doc.DocumentElement(), 7)).join('\n').toStdString(),
              c.esperado.join('\n').toStdString());
  }
}

// The list has a full message, an element without children and one whose children are empty. The
// ABRASF reader keeps the first and the third, the generic one just the first, as the others have
// no text to join.
TEST(LeitorMensagens, AbrasfTakesOnlyMessagesWithChildrenAndTheGenericJoinsItsTags) {
  TnXMLDocument doc;
  doc.LoadFromXML(
      "<R><ListaMensagemRetorno><MensagemRetorno><Codigo>E160</Codigo><Mensagem>CNPJ inválido</Mensagem>"
      "<Correcao>Corrija</Correcao></MensagemRetorno><MensagemRetorno/>"
      "<MensagemRetorno><Codigo></Codigo><Mensagem></Mensagem></MensagemRetorno></ListaMensagemRetorno></R>");
  const QStringList abrasf = LeitorMensagensRetornoAbrasf().Exec(doc.DocumentElement());
  // Stops the test here on a wrong size, because the next line indexes the list.
  ASSERT_EQ(abrasf.size(), 2);
  EXPECT_TRUE(abrasf[0].contains("E160")) << abrasf[0].toStdString();
  EXPECT_EQ(LeitorMensagensRetornoGenerico().Exec(doc.DocumentElement(), "MensagemRetorno", {"Codigo", "Mensagem"}),
            QStringList{"E160 - CNPJ inválido"});
  // Without a tag list the correction is joined as well.
  EXPECT_EQ(LeitorMensagensRetornoGenerico().Exec(doc.DocumentElement(), "MensagemRetorno"),
            QStringList{"E160 - CNPJ inválido - Corrija"});
  TnXMLDocument vazio;
  vazio.LoadFromXML("<R/>");
  EXPECT_TRUE(LeitorMensagensRetornoAbrasf().Exec(vazio.DocumentElement()).isEmpty());
}

TEST(NfseUtils, SummariesBecomeFrameworkRecordsWithoutAnInventedCancellationDate) {
  EXPECT_TRUE(TnNfseUtils::CriarNFSeGeradaArray({}, 1).isEmpty());
  TnNfseResumo emitida{.NfseNumero = "55",
                       .NumeroNS = 12,
                       .SerieNS = "A",
                       .CodigoVerif = "X1",
                       .DataEmissao = QDateTime(QDate(2024, 3, 5), QTime(10, 0))};
  TnNfseResumo cancelada = emitida;
  // The status of emitida is not set, and its record must still say "1".
  cancelada.Status = "2";
  cancelada.DataCancelamento = QDateTime(QDate(2024, 3, 9), QTime());
  const TNFSeGeradaArray lista = TnNfseUtils::CriarNFSeGeradaArray({emitida, cancelada}, 3);
  ASSERT_EQ(lista.size(), 2);
  EXPECT_EQ(lista[0].status, "1");
  // The time of 10:00 is dropped.
  EXPECT_EQ(lista[0].dataEmissao, "05/03/2024");
  EXPECT_TRUE(lista[0].dataCancelamento.isEmpty());
  EXPECT_EQ(lista[1].status, "2");
  EXPECT_EQ(lista[1].dataCancelamento, "09/03/2024");
  EXPECT_EQ(lista[1].codigoEscrit, "3");
  EXPECT_EQ(emitida.GetDescricao(), "Nfs-e nº 55 (RPS 12 série A)");
}

// Brazilian Portuguese writes decimals with a comma, so a formatter that followed the default
// locale would give "1234,50".
TEST(NfseUtils, AmountsTakeAPointUnderAnyLocale) {
  // The default locale belongs to the whole process, so it is kept here and restored at the end
  // for the tests that follow.
  const QLocale antes;
  QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
  EXPECT_EQ(TnNfseUtils::IntFormatFloat(Decimal::fromString("1234.5"), 2), "1234.50");
  EXPECT_EQ(TnNfseUtils::IntFormatFloat(Decimal::fromString("7.891"), 2), "7.89");
  EXPECT_EQ(TnNfseUtils::IntFormatFloat(Decimal::fromString("-12.3"), 2), "-12.30");
  // Zero places leave no point and round instead of cutting. Half up and half to even both give 8,
  // so this case does not settle which one applies.
  EXPECT_EQ(TnNfseUtils::IntFormatFloat(Decimal::fromString("7.5"), 0), "8");
  QLocale::setDefault(antes);
}

// The generated batch and Sucesso survive Init(), so code that reuses a response must set them
// itself.
TEST(Respostas, InitEmptiesOnlyWhatItSays) {
  TnGeradorLoteResponse g;
  g.AddAviso("a");
  g.AddErro("e");
  g.LoteGerado = "<lote/>";
  g.Init();
  EXPECT_TRUE(g.Avisos.isEmpty() && g.Erros.isEmpty());
  EXPECT_EQ(g.LoteGerado, "<lote/>");
  TnCanceladorNfseResponse c;
  c.Sucesso = c.SomenteSolicitacao = true;
  c.AddErro("e");
  c.Init();
  EXPECT_TRUE(c.Sucesso);
  EXPECT_FALSE(c.SomenteSolicitacao);
  EXPECT_TRUE(c.Erros.isEmpty());
}

}  // namespace
