// The own-layout providers through the program's --run on the demo office:
// Betha version 1 against the loopback fake, RS0080 and Joinville writing
// their file; every path printed, a refused run exiting non-zero.
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include "programa_provedores.h"

namespace {

// Sets the answer into the SOAP body as real child elements, without escaping, so `corpo` has to
// be well-formed XML of its own.
std::string Env(const std::string& corpo) {
  return "<env:Envelope xmlns:env=\"http://schemas.xmlsoap.org/soap/envelope/\"><env:Body>" + corpo +
         "</env:Body></env:Envelope>";
}

struct Resultado {
  int rc;
  QString texto;
};

class ProprioA : public zuli::provedores_teste::ProgramaProvedores<> {
 protected:
  static void SetUpTestSuite() { Abrir({{PROPRIO_TESTE_LIB, "libZzProprioATeste.so"}}); }
  // Hides the base class's Rodar, so the call inside has to be qualified; an unqualified one would
  // find this method again. The base result is cut down to the exit code and the text of tudo().
  static Resultado Rodar(int sistema, const QStringList& args) {
    const platform::test::Saida s = ProgramaProvedores::Rodar(sistema, args);
    return {s.rc, s.tudo()};
  }
  static QString Pasta(const QString& nome) {
    const QString p = FPrograma->caminho(nome);
    QDir().mkpath(p);
    return p;
  }
  // Asks for invoices 1 to 2 of series 1. The lot number matters to the callers: the default 7 is
  // the 7 in the file prefixes they look for. An empty `extra` adds no argument at all.
  static QStringList Lote(const QString& pasta, const QString& extra = {}, int lote = 7) {
    QStringList a{"--run",           "TZuliDPGerarArqRPSBase",      "pCodigoEscrit=1", "pSerieNF=1", "pNumNotaInicio=1",
                  "pNumNotaFinal=2", QString("pLote=%1").arg(lote), "pPath=" + pasta};
    if (!extra.isEmpty()) a << extra;
    return a << "--office"
             << "1";
  }
};

TEST_F(ProprioA, BethaEnviaPeloProgramaEImprimeCadaArquivo) {
  FFake->Limpar();
  FFake->Responder("/envio", "",
                   Env("<EnviarLoteRpsResposta><NumeroLote>7</NumeroLote><Protocolo>P-7</Protocolo>"
                       "</EnviarLoteRpsResposta>"));
  FFake->Responder("/situacao", "",
                   Env("<ConsultarSituacaoLoteRpsResposta><Situacao>3</Situacao>"
                       "</ConsultarSituacaoLoteRpsResposta>"));
  // The demo office has to be in place before the batch runs, so a failure here ends the test.
  const Resultado demo = Rodar(2, {"--demo"});
  ASSERT_EQ(demo.rc, 0) << demo.texto.toStdString();
  const QString pasta = Pasta("betha");
  const Resultado r = Rodar(2, Lote(pasta));
  EXPECT_EQ(r.rc, 0) << r.texto.toStdString();
  const QStringList arquivos = QDir(pasta).entryList(QDir::Files);
  EXPECT_EQ(arquivos.size(), 5) << arquivos.join(", ").toStdString();
  for (const QString& a : arquivos)
    EXPECT_TRUE(r.texto.contains(a)) << a.toStdString() << "\n" << r.texto.toStdString();
  // One submission and one status query: situation 3 settles the lot, so nothing further is asked.
  EXPECT_EQ(FFake->Pedidos().size(), 2u);

  // No answer at the address: the run is refused, its files kept.
  FFake->Limpar();
  // Limpar has dropped the prepared answers, so this send meets a 404. A new lot number and a
  // folder of its own keep it apart from the files counted above.
  const Resultado falha = Rodar(2, Lote(Pasta("betha_falha"), {}, 8));
  EXPECT_NE(falha.rc, 0) << falha.texto.toStdString();
  EXPECT_TRUE(falha.texto.contains("Ocorreu um erro durante a comunicação com o Web Service: HTTP 404"))
      << falha.texto.toStdString();
}

TEST_F(ProprioA, Rs0080EJoinvilleEscrevemSeuArquivo) {
  struct Caso {
    int sistema;
    QString extra;
    const char* prefixo;
  };
  // Systems 1 and 32 share a file prefix; 11 has its own and needs sending turned off by
  // parameter.
  for (const Caso& c : {Caso{1, {}, "LOTE_RPS_ABRASF_7_"}, Caso{32, {}, "LOTE_RPS_ABRASF_7_"},
                        Caso{11, "pEnviarLoteWebService=0", "LOTE_RPS_JOINVILLE_7_"}}) {
    SCOPED_TRACE(c.sistema);
    FFake->Limpar();
    const Resultado demo = Rodar(c.sistema, {"--demo"});
    ASSERT_EQ(demo.rc, 0) << demo.texto.toStdString();
    const QString pasta = Pasta(QStringLiteral("arquivo%1").arg(c.sistema));
    const Resultado r = Rodar(c.sistema, Lote(pasta, c.extra));
    EXPECT_EQ(r.rc, 0) << r.texto.toStdString();
    const QStringList arquivos = QDir(pasta).entryList({QString::fromLatin1(c.prefixo) + "*.xml"}, QDir::Files);
    // Must stop here when there is no file, since arquivos[0] is read next.
    ASSERT_EQ(arquivos.size(), 1) << r.texto.toStdString();
    EXPECT_TRUE(r.texto.contains("Arquivo gerado com sucesso em " + QDir(pasta).filePath(arquivos[0])))
        << r.texto.toStdString();
    // These layouts only write their file; no request may reach the fake.
    EXPECT_TRUE(FFake->Pedidos().empty());
    // A folder that does not exist is refused.
    const Resultado sem = Rodar(c.sistema, Lote(pasta + "/nao-existe", c.extra));
    EXPECT_NE(sem.rc, 0) << sem.texto.toStdString();
  }
}

}  // namespace
