/*
 * Opens a stored transaction on the transaction page of the financial desk, finding both by
 * registered class name. AbrirTransacaoNaAreaTrabalho obtains the page, fills its parameters and
 * then displays it; a caller using the two page functions directly must keep that order.
 */
#include <platform/dialogs.h>
#include <platform/finance/area_trabalho.h>
#include <platform/process.h>
#include <platform/registry.h>
#include <platform/ui_service.h>

using namespace platform;

namespace kux {

namespace {

const QString ClasseArea = QStringLiteral("TnKuxDPAreaTrabalho");
const QString ClasseTransacao = QStringLiteral("TnKuxDPTransacao");

}  // namespace

TnDMPowerParam* PaginaTransacaoNaAreaTrabalho(qint64 codigo) {
  // Both classes are looked up before either is created, so an installation lacking one gets a
  // message and a null result, which the caller must test.
  if (!FindClassInfo(ClasseArea) || !FindClassInfo(ClasseTransacao)) {
    Dialogs::current().nShowMessage(
        QStringLiteral("A transação %1 não pode ser aberta: a área de trabalho financeira não está disponível nesta "
                       "instalação.")
            .arg(codigo));
    return nullptr;
  }
  // The desk's transaction tab hosts the shared page the parameters go to.
  DataModule& mesa = CriarDM(ClasseArea);
  QMetaObject::invokeMethod(&mesa, "ClicarBotao", Q_ARG(QString, QStringLiteral("btnExTransacao")));
  return &CriarDMAs<TnDMPowerParam>(ClasseTransacao, QStringLiteral("DPAreaTrabalho"));
}

void ExibirPaginaTransacao(TnDMPowerParam& pagina) {
  pagina.Executar();
  // Without a screen the page still runs, but no form is opened to wait on.
  if (!dynamic_cast<HeadlessUi*>(&UiService::current())) ShowFormModal(CriarDM(ClasseArea));
}

bool AbrirTransacaoNaAreaTrabalho(int escrit, int codigo, const QDate& data) {
  TnDMPowerParam* pagina = PaginaTransacaoNaAreaTrabalho(codigo);
  if (!pagina) return false;
  const auto definir = [pagina](const char* alias, const QString& valor) {
    // An alias the page does not have is skipped silently, so a misspelt one goes unnoticed.
    if (TnpqParamItem* p = pagina->npqPowerParam.ParamUnCheck(QLatin1String(alias))) p->SetAsString(valor);
  };
  definir("pCODIGOESCRIT", QString::number(escrit));
  definir("pCodigoAcerto", QString::number(codigo));
  definir("pDataOper", data.toString(QStringLiteral("dd/MM/yyyy")));
  ExibirPaginaTransacao(*pagina);
  return true;
}

}  // namespace kux
