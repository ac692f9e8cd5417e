#include "ZuliReajusteServicos.h"
#include "ZuliReajuste.h"

#include <platform/db.h>
#include <platform/dialogs.h>
#include <platform/error.h>

using namespace platform;
namespace rj = zuli::reajuste;

namespace {

bool lerUm(const TnpqParamItem& item) { return item.GetAsString().trimmed() == QLatin1String("1"); }

}  // namespace

TZuliReajusteServicosBase::TZuliReajusteServicosBase(bool cancelamento) : FCancelamento(cancelamento) {
  // The run opens its own transaction: the report is shown only once it committed.
  FNaoCriarTrans = true;
}

void TZuliReajusteServicosBase::DataModuleCreate() {
  TnDMPowerParam::DataModuleCreate();
  SetMsgTreeExibir(true);
  AjustarHabilitados();
  if (!FCancelamento) rj::AjustarArredondamento(npqPowerParam);
}

void TZuliReajusteServicosBase::ConfigurarParametros(TnpqPowerParam& params) {
  TnDMPowerParam::ConfigurarParametros(params);
  using K = TnTipoParam;
  params.AddParam(
      {.alias = "pReajustarServ",
       .caption = FCancelamento ? "Cancelar Reajuste" : "Reajustar",
       .kind = K::ntpCombo,
       .position = 1,
       .list = "Cadastro de Serviços=1;Serviços Diferenciados=2",
       .required = true,
       .defaultValue = "1",
       .hint = FCancelamento ? "Serviços a serem cancelados os reajustes" : "Serviços a serem reajustados"});
  if (!FCancelamento)
    params.AddParam({.alias = "pPercentual",
                     .caption = "Percentual de reajuste",
                     .kind = K::ntpDecimal,
                     .position = 2,
                     .dictionary = "DICPERCENTUAL",
                     .required = true,
                     .hint = "Percentual a ser aplicado sobre o valor"});
  params.AddParam({.alias = "pConsideraClieBaixa",
                   .caption = "Considerar clientes baixados",
                   .kind = K::ntpCheck,
                   .position = 3,
                   .dictionary = "DICSIMNAO",
                   .defaultValue = "0"});
  params.AddParam(
      {.alias = "pReajustarServicosVariaveis",
       .caption = FCancelamento ? "Desfazer Reajustes Em Serviços Variáveis" : "Reajustar Serviços Variáveis",
       .kind = K::ntpCheck,
       .position = FCancelamento ? 5 : 4,
       .dictionary = "DICSIMNAO",
       .required = !FCancelamento,
       .defaultValue = "0",
       .hint = FCancelamento ? "Desfazer os reajustes efetuados em serviços variáveis a partir da data inicial (abaixo)"
                             : "Reajustar serviços variáveis"});
  params.AddParam({.alias = "pDataInicial",
                   .caption = "Data Inicial",
                   .kind = K::ntpData,
                   .position = FCancelamento ? 6 : 5,
                   .dictionary = "DICDATA",
                   .hint = FCancelamento ? "Data inicial dos serviços variáveis a terem os seus reajustes desfeitos"
                                         : "Data inicial dos serviços variáveis a serem reajustados"});
  if (!FCancelamento) rj::AddParamsArredondamento(params, 6);
  params.AddParam({.alias = "pCodigoServicoEscrit",
                   .caption = "Serviço",
                   .kind = K::ntpMultiSelecao,
                   .position = FCancelamento ? 7 : 8,
                   .dictionary = "CODIGOSERVICOESCRIT",
                   .lookupClass = "TZuliDCServicoEscrit"});
  params.AddParam({.alias = "pCodigoCliente",
                   .caption = "Cliente",
                   .kind = K::ntpMultiSelecao,
                   .position = FCancelamento ? 8 : 9,
                   .dictionary = "CODIGOCLIENTE",
                   .lookupClass = "TZuliDCCliente"});
}

void TZuliReajusteServicosBase::AjustarHabilitados() {
  TnpqPowerParam& p = npqPowerParam;
  // The client and write-off choices still apply to the variable services when disabled.
  const bool diferenciados = Diferenciados();
  p.EdEnabledField(QStringLiteral("pCodigoCliente"), diferenciados);
  p.EdEnabledField(QStringLiteral("pConsideraClieBaixa"), diferenciados);
  const bool variaveis = ComVariaveis();
  p.EdEnabledField(QStringLiteral("pDataInicial"), variaveis);
  p.EdRequiredField(QStringLiteral("pDataInicial"), variaveis);
}

void TZuliReajusteServicosBase::npqPowerParamParamChange(TnpqParamItem& item) {
  TnDMPowerParam::npqPowerParamParamChange(item);
  if (!FCancelamento && item.alias().compare(QLatin1String("pArredondar"), Qt::CaseInsensitive) == 0)
    rj::AjustarArredondamento(npqPowerParam);
  AjustarHabilitados();
}

void TZuliReajusteServicosBase::ValidarDado() {
  TnDMPowerParam::ValidarDado();
  // Values set without a control's events (headless) enable what they need here too.
  AjustarHabilitados();
  if (ComVariaveis() && Param("pDataInicial").isEmpty())
    throw EnParam(
        QStringLiteral("pDataInicial"),
        QStringLiteral("Informe a Data Inicial dos serviços variáveis a %1.")
            .arg(FCancelamento ? QStringLiteral("terem os reajustes desfeitos") : QStringLiteral("serem reajustados")));
  if (ComVariaveis()) Param("pDataInicial").GetAsDate();
  if (!FCancelamento) rj::LerModo(npqPowerParam);
  for (const char* alias : {"pCodigoServicoEscrit", "pCodigoCliente"}) {
    try {
      Param(QString::fromLatin1(alias)).intervalos();
    } catch (const Error& e) {
      throw EnParam(QString::fromLatin1(alias), e.mensagem());
    }
  }
}

bool TZuliReajusteServicosBase::Diferenciados() const {
  return npqPowerParam.Param(QStringLiteral("pReajustarServ")).GetAsString().trimmed() != QLatin1String("1");
}

bool TZuliReajusteServicosBase::ComVariaveis() const {
  return lerUm(npqPowerParam.Param(QStringLiteral("pReajustarServicosVariaveis")));
}

bool TZuliReajusteServicosBase::ComBaixados() const {
  return lerUm(npqPowerParam.Param(QStringLiteral("pConsideraClieBaixa")));
}

QDate TZuliReajusteServicosBase::DataInicial() const {
  const TnpqParamItem& item = npqPowerParam.Param(QStringLiteral("pDataInicial"));
  return item.isEmpty() ? QDate(1899, 12, 30) : item.GetAsDate();
}

namespace {

// The codes and ranges typed, read as integers: nothing typed reaches the SQL text.
QString filtro(const TnpqPowerParam& p, const char* alias, const QString& coluna) {
  const QString selecao = p.Param(QString::fromLatin1(alias)).GetAsString().trimmed();
  return selecao.isEmpty() ? QString() : Nutilinclusao::FilterInterval(coluna, selecao, Nutilinclusao::tiNumeric, true);
}

}  // namespace

QString TZuliReajusteServicosBase::SqlPrecosDiferenciados(QVariantList&) const {
  // EXISTS, not a join: a client with contracts in several offices is one price, raised once.
  QString sql = QStringLiteral(
                    "select d.CODIGOCLIENTE, d.CODIGOSERVICOESCRIT, d.VALORANTERIORDIFEREN, d.VALORSERVICODIFEREN,"
                    " se.DESCRSERVICOESCRIT from SERVICODIFERENCIADO d"
                    " join SERVICOESCRIT se on se.CODIGOSERVICOESCRIT = d.CODIGOSERVICOESCRIT"
                    " where exists (select 1 from SERVICOCONTRATO sc where sc.CODIGOCLIENTE = d.CODIGOCLIENTE%1)")
                    .arg(ComBaixados() ? QString() : QStringLiteral(" and sc.DATABAIXACLIENTE is null"));
  sql += filtro(npqPowerParam, "pCodigoCliente", QStringLiteral("d.CODIGOCLIENTE"));
  sql += filtro(npqPowerParam, "pCodigoServicoEscrit", QStringLiteral("d.CODIGOSERVICOESCRIT"));
  return sql + QStringLiteral(" order by 1, 2");
}

QString TZuliReajusteServicosBase::SqlPrecosCadastro() const {
  QString sql = QStringLiteral(
      "select CODIGOSERVICOESCRIT, VALORSERVICOESCRIT, VALORANTSERVICOESCRIT, DESCRSERVICOESCRIT"
      " from SERVICOESCRIT where 1 = 1");
  sql += filtro(npqPowerParam, "pCodigoServicoEscrit", QStringLiteral("CODIGOSERVICOESCRIT"));
  return sql + QStringLiteral(" order by 1");
}

QString TZuliReajusteServicosBase::CondicaoVariaveis(QVariantList& binds) const {
  QString sql = QStringLiteral(
                    " v.DATASERVVAR >= ? and v.NUMERONS is null"
                    " and %1exists (select 1 from SERVICODIFERENCIADO d"
                    " where d.CODIGOCLIENTE = v.CODIGOCLIENTE and d.CODIGOSERVICOESCRIT = v.CODIGOSERVICOESCRIT)"
                    " and exists (select 1 from SERVICOCONTRATO sc"
                    " where sc.CODIGOESCRIT = v.CODIGOESCRIT and sc.CODIGOCLIENTE = v.CODIGOCLIENTE%2)")
                    .arg(Diferenciados() ? QString() : QStringLiteral("not "),
                         ComBaixados() ? QString() : QStringLiteral(" and sc.DATABAIXACLIENTE is null"));
  binds << DataInicial();
  sql += filtro(npqPowerParam, "pCodigoCliente", QStringLiteral("v.CODIGOCLIENTE"));
  sql += filtro(npqPowerParam, "pCodigoServicoEscrit", QStringLiteral("v.CODIGOSERVICOESCRIT"));
  return sql;
}

QStringList TZuliReajusteServicosBase::Identificacao(const QVariant& cliente, const QVariant& servico,
                                                     const QVariant& descricao) const {
  QStringList partes;
  if (cliente.isValid() && !rj::SelecaoUnica(npqPowerParam.Param(QStringLiteral("pCodigoCliente")).GetAsString()))
    partes << QStringLiteral("Cliente: ") + cliente.toString();
  if (!rj::SelecaoUnica(npqPowerParam.Param(QStringLiteral("pCodigoServicoEscrit")).GetAsString()))
    partes << QStringLiteral("Serv.: ") + rj::Codigo4(servico.toLongLong()) + QStringLiteral(" - ") +
                  descricao.toString();
  return partes;
}

void TZuliReajusteServicosBase::Executar() {
  TnDMPowerParam::Executar();
  if (Ndialogs::nMessageDlg(Pergunta(), DlgKind::Confirmation, {QStringLiteral("Sim"), QStringLiteral("Não")}) != 0)
    return;
  if (!TemTrabalho()) return;
  QStringList linhas;
  TnFraProgresso& progresso = GetProgresso();
  try {
    TransactionGuard transacao(nDMConexao());
    Trabalhar(linhas);
    progresso.Ocultar();
    transacao.commit();
  } catch (const std::exception&) {
    progresso.Ocultar();
    Msg(TnTipoMensagem::ntMsgErro, MensagemErro());
    throw;
  }
  MessageNode* raiz = MsgTree(TnTipoMensagem::ntMsgConfirmacao, QStringLiteral("Concluído!"));
  for (const QString& l : linhas) MsgTree(TnTipoMensagem::ntMsgInformacao, l, raiz);
}
