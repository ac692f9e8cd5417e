// The return form on screen: the controls each layout enables, through the
// form's own change events, and a look at the form and at the report's preview.
#include <platform/gui/TnFrmPowerParam.h>
#include <platform/gui/TnVisualizadorPdf.h>
#include <platform/process.h>
#include <platform/reports.h>

#include <QApplication>
#include <QScopeGuard>

#include "ZuliDPGerarRetorno.h"
#include "cnab400/ZuliCnab400.h"
#include "remessa_fixture.h"
#include "screenshot.h"

using namespace remessa_teste;

namespace {

class FormRetorno : public Remessa {};

TEST_F(FormRetorno, ControlsFollowTheLayoutAndTheFormIsLookedAt) {
  struct Caso {
    int layout;
    bool tarifa, convenio, cobranca;
  };
  for (const Caso& c : {Caso{19, true, false, false}, Caso{1, true, true, false}, Caso{11, false, false, true},
                        Caso{42, false, false, false}, Caso{15, false, false, false}}) {
    auto p = CriarDMNovoAs<TZuliDPGerarRetorno>("TZuliDPGerarRetorno");
    p->Param("pLayout").SetTextoControle(QString::number(c.layout));
    EXPECT_EQ(p->Param("pImportarTarifa").enabled(), c.tarifa) << c.layout;
    EXPECT_EQ(p->Param("pImportarTarifa").required(), c.tarifa) << c.layout;
    EXPECT_EQ(p->Param("pConvenioSeisDigitos").enabled(), c.convenio) << c.layout;
    EXPECT_EQ(p->Param("pTipoCobranca").enabled(), c.cobranca) << c.layout;
    if (c.layout == 19) {
      TnFrmPowerParam form(*p);
      form.show();
      QApplication::processEvents();
      EXPECT_TRUE(test::Fotografar(form, QStringLiteral("retorno_leiaute_19")));
    }
  }
}

QString Pos(QString linha, int de, const QString& v) { return linha.replace(de - 1, v.size(), v); }

// An Itaú return: a title paid with interest, one whose payer has accents,
// one the office does not know and an entry confirmation.
QByteArray ArquivoItau() {
  QStringList l{Pos(Pos(Pos(Pos(QString(400, u' '), 1, "02RETORNO01COBRANCA"), 27, "2020"), 33, "98765"), 77, "341")};
  struct {
    const char *nn, *ocorrencia, *pago, *juros, *pagador;
  } titulos[] = {{"501", "06", "0000000010250", "0000000000200", "CLIENTE 1"},
                 {"502", "06", "0000000010050", "0000000000000", "JOSÉ DA CONCEIÇÃO"},
                 {"777", "06", "0000000005000", "0000000000000", "PAGADOR DESCONHECIDO"},
                 {"503", "02", "0000000000000", "0000000000000", "CLIENTE 1"}};
  for (const auto& t : titulos) {
    QString d = Pos(QString(400, u' '), 1, "1");
    d = Pos(Pos(Pos(d, 63, QString::fromLatin1(t.nn).rightJustified(8, u'0')), 109, t.ocorrencia), 111, "050224");
    d = Pos(Pos(Pos(d, 153, "0000000010050"), 176, QString(13, u'0')), 241, QString(13, u'0'));
    d = Pos(Pos(Pos(d, 254, t.pago), 267, t.juros), 325, QString::fromUtf8(t.pagador).leftJustified(30, u' '));
    l << d;
  }
  l << Pos(QString(400, u' '), 1, "9");
  QByteArray b;
  for (int i = 0; i < l.size(); ++i)
    b += Pos(l[i], 395, QString::number(i + 1).rightJustified(6, u'0')).toLatin1() + "\r\n";
  return b;
}

TEST_F(FormRetorno, TheReportPreviewShowsEveryTitleAndItsOutcome) {
  static const zuli::remessa::RegistroDestino itau(QStringLiteral("TZuliRemDestITAU400"), zuli::cnab400::CriarItau400);
  FConexao->ExecuteDirect("delete from CONTARECEBIDA");
  FConexao->ExecuteDirect("delete from CFGESCRITORIO");
  for (const char* doc : {"A", "B", "C"})
    Receber(doc, 1, QByteArray(doc) == "A" ? 501 : QByteArray(doc) == "B" ? 502 : 503, 1);
  QFile arquivo(Arquivo("itau.ret"));
  ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
  arquivo.write(ArquivoItau());
  arquivo.close();

  auto pdf = std::make_unique<PdfReports>();
  pdf->SetPastaRelatorios(FPasta.filePath("relatorios"));
  bool visto = false;
  pdf->SetPreview([&visto](const QString& caminho, const ReportRequest& pedido) {
    TnVisualizadorPdf visualizador(caminho, pedido);
    visualizador.show();
    QApplication::processEvents();
    visto = test::Fotografar(visualizador, QStringLiteral("retorno_relatorio"));
  });
  ReportService::install(std::move(pdf));
  const auto desinstalar = qScopeGuard([] { ReportService::install(nullptr); });

  auto p = CriarDMNovoAs<TZuliDPGerarRetorno>("TZuliDPGerarRetorno");
  p->Param("pCodigoEscrit").SetAsString("1");
  p->Param("pCaminhoArquivo").SetAsString(arquivo.fileName());
  p->Param("pLayout").SetAsString("19");
  auto d = std::make_unique<ScriptedDialogs>();
  d->expect("relatório do arquivo de retorno", "Sim");
  DialogsGuard g(std::move(d));
  const RunResult r = ProcessRunner().run(*p);
  // The unknown title fails the run, named with its line; the report still shows every row.
  EXPECT_FALSE(r.semErros);
  EXPECT_TRUE(p->TextoMensagens().contains("Linha 4, Nosso Número 777, documento -: Título não localizado"))
      << p->TextoMensagens().toStdString();
  EXPECT_TRUE(p->TextoMensagens().contains("2 título(s) baixado(s), 1 não baixado(s)."));
  EXPECT_TRUE(visto);
}

}  // namespace
