/*
 * Opens one stored transaction for viewing by creating the desk, clicking its transaction tab, and
 * then filling and running the page that tab hosts. The desk goes first, and it is shown only
 * after the page has run.
 */
#include "KuxAbrirTransacao.h"

#include <platform/dialogs.h>
#include <platform/process.h>
#include <platform/registry.h>
#include <platform/ui_service.h>

using namespace platform;

namespace kux {

bool AbrirTransacaoNaAreaTrabalho(int escrit, int codigo, const QDate& data) {
  const QString area = QStringLiteral("TnKuxDPAreaTrabalho"), transacao = QStringLiteral("TnKuxDPTransacao");
  if (!FindClassInfo(area) || !FindClassInfo(transacao)) {
    Dialogs::current().nShowMessage(
        QStringLiteral("A transação %1 não pode ser aberta: a área de trabalho financeira não está disponível nesta "
                       "instalação.")
            .arg(codigo));
    return false;
  }
  // The desk's transaction tab hosts the shared page the parameters go to.
  DataModule& mesa = CriarDM(area);
  QMetaObject::invokeMethod(&mesa, "ClicarBotao", Q_ARG(QString, QStringLiteral("btnExTransacao")));
  auto& pagina = CriarDMAs<TnDMPowerParam>(transacao, QStringLiteral("DPAreaTrabalho"));
  const auto definir = [&pagina](const char* alias, const QString& valor) {
    // An alias the page does not have is skipped, so the run goes ahead without that parameter.
    if (TnpqParamItem* p = pagina.npqPowerParam.ParamUnCheck(QLatin1String(alias))) p->SetAsString(valor);
  };
  definir("pCODIGOESCRIT", QString::number(escrit));
  definir("pCodigoAcerto", QString::number(codigo));
  definir("pDataOper", data.toString(QStringLiteral("dd/MM/yyyy")));
  pagina.Executar();
  // With a headless interface the page still runs, but no modal form holds up the caller.
  if (!dynamic_cast<HeadlessUi*>(&UiService::current())) ShowFormModal(mesa);
  return true;
}

}  // namespace kux
