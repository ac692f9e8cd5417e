#pragma once
// The return process run over a file the test wrote, and what the receipts
// register holds after it: one fixture for the 400 and the 240 returns.
#include <platform/messages.h>
#include <platform/process.h>

#include "ZuliDPGerarRetorno.h"
#include "remessa_fixture.h"

namespace remessa_teste {

class RetornoTeste : public Remessa {
 protected:
  void SetUp() override {
    Remessa::SetUp();
    FConexao->ExecuteDirect("delete from CONTARECEBIDA");
    FConexao->ExecuteDirect("delete from CFGESCRITORIO");
  }

  QString Gravar(const QByteArray& bytes, const QString& nome = QStringLiteral("retorno.ret")) {
    QFile f(Arquivo(nome));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return f.fileName();
  }
  // Office 1's return of the layout; `resposta` answers the question about the report, none when null.
  RunResult LerRetorno(const QString& arquivo, int layout, const QList<QPair<QString, QString>>& extras,
                       const char* resposta) {
    FProcesso = CriarDMNovoAs<TZuliDPGerarRetorno>("TZuliDPGerarRetorno");
    FProcesso->Param("pCodigoEscrit").SetAsString("1");
    FProcesso->Param("pCaminhoArquivo").SetAsString(arquivo);
    FProcesso->Param("pLayout").SetAsString(QString::number(layout));
    for (const auto& [a, v] : extras) FProcesso->Param(a).SetAsString(v);
    auto d = std::make_unique<ScriptedDialogs>();
    if (resposta) d->expect("relatório do arquivo de retorno", resposta);
    DialogsGuard g(std::move(d));
    return ProcessRunner().run(*FProcesso);
  }

  QVariantList Recebida(const char* documento, int seq = 1) {
    return nDMSQLDataSet()
        .PegarValorCampo("CONTARECEBIDA", "VALORRCTOCR, JURORCTOCR, DESCONTORCTOCR, VALORTARIFA, DATARCTOCR",
                         "CODIGOESCRIT = 1 and NUMERODCTOCR = ? and SEQCR = ?", {documento, seq})
        .toList();
  }
  // The first receipt of the document: value, interest, discount, fee and date.
  void ConfereRecebida(const char* documento, const char* valor, const char* juro, const char* desconto,
                       const char* tarifa, const QDate& data) {
    const auto d = [](const QVariant& v) { return Decimal::fromString(v.toString()); };
    const auto t = [](const char* s) { return Decimal::fromString(QString::fromLatin1(s)); };
    const QVariantList rec = Recebida(documento);
    ASSERT_EQ(rec.size(), 5) << FProcesso->TextoMensagens().toStdString();
    EXPECT_EQ(d(rec.value(0)), t(valor));
    EXPECT_EQ(d(rec.value(1)), t(juro));
    EXPECT_EQ(d(rec.value(2)), t(desconto));
    EXPECT_EQ(d(rec.value(3)), t(tarifa));
    EXPECT_EQ(rec.value(4).toDate(), data);
  }
  int StatusConta(const char* documento) {
    return nDMSQLDataSet()
        .PegarValorCampo("CONTARECEBER", "STATUSCR", "CODIGOESCRIT = 1 and NUMERODCTOCR = ?", {documento})
        .toInt();
  }
  qint64 Recebidas() { return nDMSQLDataSet().PegarQtdRegistro("CONTARECEBIDA", "*", "1 = 1"); }
  // What the receivable still waits for: its value less what was received and discounted.
  Decimal EmAberto(const char* documento) {
    const QVariant v = nDMSQLDataSet().PegarValorCampo(
        "CONTARECEBER cr",
        "cast(cr.VALORCR - coalesce((select sum(r.VALORRCTOCR + r.DESCONTORCTOCR) from CONTARECEBIDA r where"
        " r.CODIGOESCRIT = cr.CODIGOESCRIT and r.NUMERODCTOCR = cr.NUMERODCTOCR), 0) as varchar(40))",
        "cr.CODIGOESCRIT = 1 and cr.NUMERODCTOCR = ?", {documento});
    return Decimal::fromString(v.toString());
  }

  DMPtr<TZuliDPGerarRetorno> FProcesso;
};

}  // namespace remessa_teste
