// The boleto on screen and on paper: the report's form, and the printed page
// read back as a bank reads it (barcode decoded, text extracted).
#include <platform/gui/TnFrmPowerParam.h>
#include <platform/session.h>
#include <platform/process.h>
#include <platform/reports.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <platform/finance/boleto_bancos.h>
#include "boleto_fixture.h"
#include "screenshot.h"

using namespace boleto_teste;

namespace {

QString Rodar(const QString& programa, const QStringList& args) {
  QProcess p;
  p.start(programa, args);
  if (!p.waitForFinished(60000)) return {};
  return QString::fromUtf8(p.readAllStandardOutput());
}

// The page as a bank reads it: the barcode drawn decodes to the stored one,
// and the digitable line, the beneficiary and the payer are on it.
TEST_F(BoletoGrafico, PaginaImpressaLidaDeVolta) {
  const QString zbar = QStandardPaths::findExecutable("zbarimg");
  const QString ppm = QStandardPaths::findExecutable("pdftoppm");
  const QString txt = QStandardPaths::findExecutable("pdftotext");
  if (zbar.isEmpty() || ppm.isEmpty() || txt.isEmpty()) GTEST_SKIP() << "zbarimg/pdftoppm/pdftotext ausentes";
  QTemporaryDir pasta;
  ReportService::install(nullptr);
  auto servico = std::make_unique<PdfReports>();
  servico->SetPastaRelatorios(pasta.path());
  ReportService::install(std::move(servico));
  Receber("1");
  Receber("2", "1234.56", {}, {}, {}, 2);
  auto p = Processo({{"pBoletoPreImpresso", "1"}, {"pNossoNumero", "41"}, {"pOrdem", "4"}});
  ASSERT_TRUE(p->ExecutarProcesso()) << p->TextoMensagens().toStdString();
  const QString pdf = p->ArquivoImpresso();
  ASSERT_TRUE(QFile::exists(pdf)) << p->TextoMensagens().toStdString();
  EXPECT_TRUE(p->TextoMensagens().contains(pdf));

  Rodar(ppm, {"-r", "300", "-png", pdf, pasta.filePath("pagina")});
  QStringList paginas = QDir(pasta.path()).entryList({"pagina*.png"}, QDir::Files, QDir::Name);
  ASSERT_EQ(paginas.size(), 2);
  const QString foto = QDir(test::PastaTelas()).filePath("boleto_grafico_pagina.png");
  QFile::remove(foto);
  QFile::copy(pasta.filePath(paginas[0]), foto);
  const QString texto = Rodar(txt, {"-layout", pdf, "-"});
  for (int i = 0; i < 2; ++i) {
    const Titulo t = Ler(QString::number(i + 1));
    const QString lido = Rodar(zbar, {"--quiet", "--raw", "-Si25.enable", pasta.filePath(paginas[i])}).trimmed();
    EXPECT_EQ(lido, t.barra.toString()) << paginas[i].toStdString();
    EXPECT_TRUE(texto.contains(zuli::boleto::LinhaDigitavel(t.barra.toString())));
  }
  EXPECT_TRUE(texto.contains("Rua A 10, Centro - M/SC"));
  EXPECT_TRUE(texto.contains("Rua B SN"));
  EXPECT_TRUE(texto.contains("1.234,56"));
  EXPECT_TRUE(texto.contains("21/02/2025"));
  EXPECT_TRUE(texto.contains("12345670000000041"));
}

TEST_F(BoletoGrafico, FormularioDoRelatorioNaTela) {
  // The selected office comes proposed; none selected, none proposed.
  for (const char* selecionado : {"1", ""}) {
    nDMDBXDataModel().set("gCodigoEscrit", selecionado);
    auto proposto = CriarDMNovoAs<TnDMPowerParam>("TZuliDPGerarBoletoGrafico");
    EXPECT_EQ(proposto->Param("pCodigoEscrit").GetAsString(), QString::fromLatin1(selecionado));
  }
  auto rr = CriarDMNovoAs<TnDMPowerParam>("ZuliRRBoletoGrafico");
  rr->Param("pCodigoEscrit").SetAsString("1");
  rr->Param("pCodigoCaixaConta").SetAsString("1");
  // The switches the report sets: number what has no boleto, keep what has.
  EXPECT_EQ(rr->Param("pBoletoPreImpresso").GetAsString(), "1");
  EXPECT_EQ(rr->Param("pBoletoGrafico").GetAsString(), "0");
  EXPECT_FALSE(rr->Param("pBoletoPreImpresso").visible());
  EXPECT_EQ(rr->Param("pTipoCobranca").itens().size(), 3);
  TnFrmPowerParam form(*rr);
  form.show();
  QApplication::processEvents();
  EXPECT_TRUE(test::Fotografar(form, QStringLiteral("boleto_grafico_formulario")));
}

// The report runs the process on its behalf and prints what it composed.
TEST_F(BoletoGrafico, RelatorioRodaOProcessoEImprime) {
  Receber("1");
  auto rr = CriarDMNovoAs<TnDMPowerParam>("ZuliRRBoletoGrafico");
  for (const auto& [a, v] :
       {std::pair{"pCodigoEscrit", "1"}, std::pair{"pCodigoCaixaConta", "1"}, std::pair{"pFiltroCliente", "0"},
        std::pair{"pCarteira", "17"}, std::pair{"pNossoNumero", "5"}})
    rr->Param(a).SetAsString(v);
  ASSERT_TRUE(rr->ExecutarProcesso()) << rr->TextoMensagens().toStdString();
  EXPECT_EQ(Ler("1").nossoNumero.toInt(), 5);
  ASSERT_EQ(FRelatorios->requests().size(), 1);
  EXPECT_EQ(FRelatorios->requests()[0].name, "ZuliRRBoletoGrafico");
  EXPECT_EQ(rr->Param("pNossoNumero").GetAsString(), "6");
}

}  // namespace
