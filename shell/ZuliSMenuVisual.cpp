/*
 * Works out what the finance menu displays from the selection, the active office, the database and
 * the disk, without touching a widget. The period text only reads the selection. The office text
 * can also clear the selection and the shared running values, so calling it does more than format.
 */
#include "ZuliSMenuVisual.h"

#include <platform/db.h>

#include <QDir>
#include <QFileInfo>

using namespace platform;

namespace ZuliSMenuVisual {

QString TextoPeriodo(const SelectionParams& selecao) {
  const auto lado = [&selecao](const char* nome) {
    const QString t = selecao.text(QString::fromLatin1(nome));
    // A bound of only spaces counts as empty; other text is returned untrimmed.
    return t.trimmed().isEmpty() ? QStringLiteral("Não Definido") : t;
  };
  return QStringLiteral("Período: ") + lado("DataMovFin_MAIORIGUAL") + QStringLiteral(" a ") +
         lado("DataMovFin_MENORIGUAL");
}

QString TextoEscritorio(SelectionParams& selecao) {
  QString texto = QStringLiteral("Escritório não selecionado");
  const int codigo = gCodigoEscritAtiva();
  // Code 0 runs no query: its null name leads straight into the clearing branch.
  const QVariant nome =
      codigo == 0 ? QVariant()
                  : nDMSQLDataSet().PegarValorCampo(QStringLiteral("PESSOAFINANCEIRO"), QStringLiteral("NOME"),
                                                    QStringLiteral("CODIGOPESSOAFIN = ?"), {codigo});
  if (nome.isNull()) {
    // No finance person behind it: the office is no longer selected.
    if (selecao.has(QStringLiteral("CodigoEscrit"))) selecao.setValue(QStringLiteral("CodigoEscrit"), QVariant());
    // These are cleared even when the selection has no CodigoEscrit.
    ExternalValues& valores = nDMDBXDataModel();
    for (const char* n : {"gCODIGOESCRIT", "pCODIGOESCRIT", "pCODIGOESCRIT_Pad", "gCODIGOESCRITAtiva"})
      valores.set(QString::fromLatin1(n), QString());
    return texto;
  }
  // Without that parameter the "not selected" text stays, though the name was found. Code 12 gives
  // "0012".
  if (selecao.has(QStringLiteral("CodigoEscrit")))
    texto = QStringLiteral("%1 %2").arg(codigo, 4, 10, QLatin1Char('0')).arg(nome.toString().trimmed());
  return texto;
}

int LarguraPainelEscritorio(int larguraBarra, int painel0, int painel1, int painel3) {
  // A bar of 800 with panels of 100, 150 and 200 leaves 348.
  return larguraBarra - painel0 - painel1 - painel3 - 2;
}

std::vector<BotaoToolBar> BotoesToolBar(const QString& pastaPrograma) {
  std::vector<BotaoToolBar> botoes{
      {"TZuliDPPeriodoMovimento", "Selecionar Período Movimento", false, "Período"},
      {"TDabuDMPESSOA", "", false, ""},
      {"TZuliDMCaixaConta", "Contas", true, "Contas"},
      {"TZuliDMContaReceber", "Contas a Receber", true, "Cta Receber"},
  };
  // Checked on every call, and placed here so that receipts sit between receivables and payables:
  // eight buttons, otherwise seven.
  if (QFileInfo::exists(QDir(pastaPrograma).filePath(QStringLiteral("ZuliPkPer.dll"))))
    botoes.push_back({"TZuliDMContaRecebida", "Recebimentos", false, "Recebimentos"});
  botoes.push_back({"TnKuxDMKUXContaPagarCab", "Contas a Pagar", false, "Cta Pagar"});
  botoes.push_back({"TnKuxDPAreaTrabalho", "", true, ""});
  botoes.push_back({"TRuvoDPRuvoAgenda", "Agenda Tributária", true, "Agenda Tributária"});
  return botoes;
}

}  // namespace ZuliSMenuVisual
