#include "ZuliDPReajusteServicoFixo.h"
#include "ZuliPkMenus.h"
#include "ZuliReajuste.h"

#include <platform/componente.h>
#include <platform/db.h>
#include <platform/dialogs.h>
#include <platform/error.h>
#include <platform/modules.h>
#include <platform/registry.h>
#include <platform/session.h>

using namespace platform;
namespace rj = zuli::reajuste;

namespace {

QVariant dataOuNulo(const QDate& d) { return d.isValid() ? QVariant(d) : QVariant(QMetaType(QMetaType::QDate)); }

}  // namespace

TZuliDPReajusteServicoFixo::TZuliDPReajusteServicoFixo() {
  // The run opens its own transaction, so that the report follows the commit.
  FNaoCriarTrans = true;
}

void TZuliDPReajusteServicoFixo::DataModuleCreate() {
  TnDMPowerParam::DataModuleCreate();
  SetMsgTreeExibir(true);
  rj::AjustarArredondamento(npqPowerParam);
  // The office and the period the clerk works in are the ones proposed.
  if (const int escritorio = gCodigoEscrit(); escritorio > 0 && Param("CodigoEscrit").isEmpty())
    Param("CodigoEscrit").SetAsInteger(escritorio);
  if (Param("DataIniReajuste").isEmpty() && Ntipos::gDataInicialAtivo().isValid())
    Param("DataIniReajuste").SetAsDate(Ntipos::gDataInicialAtivo());
  if (Param("DataFimReajuste").isEmpty() && Ntipos::gDataFinalAtivo().isValid())
    Param("DataFimReajuste").SetAsDate(Ntipos::gDataFinalAtivo());
}

void TZuliDPReajusteServicoFixo::ConfigurarParametros(TnpqPowerParam& params) {
  TnDMPowerParam::ConfigurarParametros(params);
  using K = TnTipoParam;
  params.AddParam({.alias = "DataIniReajuste",
                   .caption = "Data Inicial Reajuste",
                   .kind = K::ntpData,
                   .position = 1,
                   .dictionary = "DICDATA",
                   .required = true});
  params.AddParam({.alias = "DataFimReajuste",
                   .caption = "Data Final Reajuste",
                   .kind = K::ntpData,
                   .position = 2,
                   .dictionary = "DICDATA",
                   .required = true});
  params.AddParam({.alias = "Percentual",
                   .caption = "Percentual Reajuste",
                   .kind = K::ntpDecimal,
                   .position = 3,
                   .dictionary = "DICPERCENTUAL",
                   .required = true});
  params.AddParam({.alias = "ConsiderCliebaixa",
                   .caption = "Considerar Clientes Baixados",
                   .kind = K::ntpCheck,
                   .position = 4,
                   .dictionary = "DICSIMNAO",
                   .defaultValue = "0"});
  params.AddParam({.alias = "ConsiderarTempoReajuste",
                   .caption = "Considerar Tempo Reajuste",
                   .kind = K::ntpCheck,
                   .position = 5,
                   .dictionary = "DICSIMNAO"});
  params.AddParam({.alias = "ReajustarServicosIndexadosMoeda",
                   .caption = "Reajustar também Serviços Indexados por Moeda",
                   .kind = K::ntpCombo,
                   .position = 6,
                   .list = "Não=0;Sim=1",
                   .defaultValue = "0"});
  rj::AddParamsArredondamento(params, 7);
  params.AddParam({.alias = "CodigoEscrit",
                   .caption = "Escritório",
                   .kind = K::ntpMultiSelecao,
                   .position = 9,
                   .dictionary = "CODIGOESCRIT",
                   .lookupClass = "TDabuDCEmpresa"});
  params.AddParam({.alias = "CodigoServicoEscrit",
                   .caption = "Serviço",
                   .kind = K::ntpMultiSelecao,
                   .position = 10,
                   .dictionary = "CODIGOSERVICOESCRIT",
                   .lookupClass = "TZuliDCServicoEscrit"});
  params.AddParam({.alias = "CodigoCliente",
                   .caption = "Cliente",
                   .kind = K::ntpMultiSelecao,
                   .position = 11,
                   .dictionary = "CODIGOCLIENTE",
                   .lookupClass = "TZuliDCCliente"});
}

void TZuliDPReajusteServicoFixo::npqPowerParamParamChange(TnpqParamItem& item) {
  TnDMPowerParam::npqPowerParamParamChange(item);
  if (item.alias().compare(QLatin1String("pArredondar"), Qt::CaseInsensitive) == 0)
    rj::AjustarArredondamento(npqPowerParam);
}

void TZuliDPReajusteServicoFixo::ValidarDado() {
  TnDMPowerParam::ValidarDado();
  rj::LerModo(npqPowerParam);
  for (const char* alias : {"CodigoEscrit", "CodigoServicoEscrit", "CodigoCliente"}) {
    try {
      Param(QString::fromLatin1(alias)).intervalos();
    } catch (const Error& e) {
      throw EnParam(QString::fromLatin1(alias), e.mensagem());
    }
  }
}

std::vector<TZuliDPReajusteServicoFixo::TDadosReajuste> TZuliDPReajusteServicoFixo::CarregarDadosReajuste() {
  DMPtr<TnDMPowerParam> lista = CriarDMNovoAs<TnDMPowerParam>(QStringLiteral("TZuliDPGerarDadosReajuste"));
  for (const char* alias :
       {"CodigoEscrit", "CodigoCliente", "CodigoServicoEscrit", "Percentual", "DataIniReajuste", "DataFimReajuste",
        "ConsiderCliebaixa", "ConsiderarTempoReajuste", "ReajustarServicosIndexadosMoeda"}) {
    const QString a = QString::fromLatin1(alias);
    lista->Param(a).SetAsString(Param(a).GetAsString());
  }
  lista->Executar();
  std::vector<TDadosReajuste> dados;
  Dataset* cds = FindComponentDataset(*lista, QStringLiteral("cdsDados"));
  if (!cds || !cds->active()) return dados;

  const Decimal percentual = Param("Percentual").GetAsDecimal();
  const int modo = rj::LerModo(npqPowerParam);
  const int passo = rj::LerPasso(npqPowerParam);
  Dataset& d = *cds;
  for (d.first(); !d.eof(); d.next()) {
    TDadosReajuste r;
    r.CodigoEscrit = static_cast<int>(d["CodigoEscrit"].asInteger());
    r.CodigoCliente = static_cast<int>(d["CodigoCliente"].asInteger());
    r.CodigoServicoEscrit = static_cast<int>(d["CodigoServicoEscrit"].asInteger());
    r.CompetInicialValid = d["CompetInicialValid"].asDate();
    r.ValorServicoFixo = d["ValorServicoFixo"].asDecimal();
    r.DataReajuste = d["DataReajuste"].asDate();
    r.RazaoSocialCliente = d["RazaoSocialCliente"].asString();
    r.DescrServicoEscrit = d["DescrServicoEscrit"].asString();
    r.CompetUltimoReajuste = d["CompetUltimoReajuste"].isNull() ? QDate() : d["CompetUltimoReajuste"].asDate();
    r.ValorAnteriorServico = d["ValorAnteriorServico"].asDecimal();
    r.CompetAnteriorUltimoReajuste =
        d["CompetAnteriorUltimoReajuste"].isNull() ? QDate() : d["CompetAnteriorUltimoReajuste"].asDate();
    r.ValorServicoFixoReajustado = rj::NovoPreco(r.ValorServicoFixo, percentual, modo, passo, 6);
    dados.push_back(r);
  }
  return dados;
}

void TZuliDPReajusteServicoFixo::Executar() {
  TnDMPowerParam::Executar();
  if (Ndialogs::nMessageDlg(QStringLiteral("Deseja realmente efetuar o reajuste dos serviços fixos?"),
                            DlgKind::Confirmation, {QStringLiteral("Sim"), QStringLiteral("Não")}) != 0)
    return;

  TnFraProgresso& progresso = GetProgresso();
  TnDMConexao& con = nDMConexao();
  std::vector<TDadosReajuste> dados;
  try {
    // The list is read in the run's transaction: the values raised are the ones the history keeps.
    TransactionGuard transacao(con);
    dados = CarregarDadosReajuste();
    if (dados.empty()) {
      Msg(TnTipoMensagem::ntMsgAviso, QStringLiteral("Não foram encontrados serviços fixos para reajustar."));
      return;
    }
    progresso.ConfigurarProgressoTotal(static_cast<int>(dados.size()), QStringLiteral("Atualizando dados..."));
    progresso.MostrarSimples();
    for (const TDadosReajuste& r : dados) {
      progresso.IncProgressoTotal();
      const QVariantList chave{r.CodigoEscrit, r.CodigoCliente, r.CodigoServicoEscrit, r.CompetInicialValid};
      con.ExecuteDirect(QStringLiteral("UPDATE SERVICOFIXO SET VALORANTERIORSERVICO = VALORSERVICOFIXO,"
                                       " COMPETANTERIORULTIMOREAJUSTE = COMPETULTIMOREAJUSTE,"
                                       " VALORSERVICOFIXO = ?, COMPETULTIMOREAJUSTE = ?"
                                       " WHERE CODIGOESCRIT = ? AND CODIGOCLIENTE = ? AND CODIGOSERVICOESCRIT = ?"
                                       " AND COMPETINICIALVALID = ?"),
                        QVariantList{r.ValorServicoFixoReajustado.toVariant(), r.DataReajuste} + chave);
      // The history goes in the same transaction: an adjustment is never left without its way back.
      const qint64 seq = nDMSQLDataSet().PegarProximoCodigo(
          QStringLiteral("SERVICOFIXOREAJUSTE"), QStringLiteral("SEQ"),
          QStringLiteral(
              "CODIGOESCRIT = ? AND CODIGOCLIENTE = ? AND CODIGOSERVICOESCRIT = ? AND COMPETINICIALVALID = ?"),
          32767, 1, chave);
      con.ExecuteDirect(
          QStringLiteral("INSERT INTO SERVICOFIXOREAJUSTE (CODIGOESCRIT, CODIGOCLIENTE,"
                         " CODIGOSERVICOESCRIT, COMPETINICIALVALID, SEQ, DATAREAJUSTE, VALORSERVICOFIXO,"
                         " COMPETULTIMOREAJUSTE, VALORANTERIORSERVICO, COMPETANTERIORULTIMOREAJUSTE)"
                         " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
          chave + QVariantList{seq, r.DataReajuste, r.ValorServicoFixo.toVariant(), dataOuNulo(r.CompetUltimoReajuste),
                               r.ValorAnteriorServico.toVariant(), dataOuNulo(r.CompetAnteriorUltimoReajuste)});
    }
    transacao.commit();
  } catch (const std::exception&) {
    progresso.Ocultar();
    Msg(TnTipoMensagem::ntMsgErro, QStringLiteral("Ocorreram erros no reajuste!"));
    throw;
  }
  progresso.Ocultar();
  ExibirResumoReajuste(dados);
}

void TZuliDPReajusteServicoFixo::ExibirResumoReajuste(const std::vector<TDadosReajuste>& dados) {
  const bool comEscritorio = !rj::SelecaoUnica(Param("CodigoEscrit").GetAsString());
  const bool comCliente = !rj::SelecaoUnica(Param("CodigoCliente").GetAsString());
  const bool comServico = !rj::SelecaoUnica(Param("CodigoServicoEscrit").GetAsString());
  MessageNode* raiz = MsgTree(TnTipoMensagem::ntMsgConfirmacao, QStringLiteral("Concluído!"));
  for (const TDadosReajuste& r : dados) {
    QStringList partes;
    if (comEscritorio) partes << QStringLiteral("Esc.: ") + rj::Codigo4(r.CodigoEscrit);
    if (comCliente) partes << QStringLiteral("Cli.: ") + r.RazaoSocialCliente;
    if (comServico)
      partes << QStringLiteral("Serv.: ") + rj::Codigo4(r.CodigoServicoEscrit) + QStringLiteral(" - ") +
                    r.DescrServicoEscrit;
    partes << QStringLiteral("Vlr Atual: ") + FormatarDecimal(r.ValorServicoFixo)
           << QStringLiteral("Vlr Novo: ") + FormatarDecimal(r.ValorServicoFixoReajustado);
    MsgTree(TnTipoMensagem::ntMsgInformacao, partes.join(QStringLiteral(", ")) + QLatin1Char('.'), raiz);
  }
}

static const ClassRegistrar registro{{
    .name = "TZuliDPReajusteServicoFixo",
    .kind = "DP",
    .create = fabrica<TZuliDPReajusteServicoFixo>,
    .menus = {{.category = ZuliPkMenu::Movimentos02_Faturamento02,
               .caption = "Reajustar Serviços Fixos",
               .index = 11,
               .imageIndex = 0,
               .modules = {Modulo::Zuli}}},
}};
