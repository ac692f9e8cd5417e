/*
 * Undoes the latest readjustment of fixed-service periods, restoring the values saved in the
 * history and removing the history row. ConfigurarParametros declares the filters, ValidarDado
 * checks the selections, and Executar does the work in one transaction. It first reads the
 * matching rows into memory, then updates SERVICOFIXO, then deletes from SERVICOFIXOREAJUSTE. Each
 * run goes back one adjustment per period.
 */
#include "ZuliDPCancelaReajusteServFixo.h"
#include "ZuliPkMenus.h"

#include <platform/db.h>
#include <platform/error.h>
#include <platform/modules.h>
#include <platform/registry.h>

#include <vector>

using namespace platform;

namespace {

// One adjustment to undo, held in memory so that the query is closed before its tables are
// changed. The lists are joined as SQL arguments, so their order must match the placeholders.
struct TReajuste {
  QVariantList chave;  // office, client, service, start of the period
  QVariant seq;
  QVariantList restaurar;  // value, last adjustment, previous value, previous-to-last adjustment
};

}  // namespace

// Goes with the TransactionGuard that Executar opens and commits for itself.
TZuliDPCancelaReajusteServFixo::TZuliDPCancelaReajusteServFixo() { FNaoCriarTrans = true; }

void TZuliDPCancelaReajusteServFixo::DataModuleCreate() {
  TnDMPowerParam::DataModuleCreate();
  SetMsgExibir(true);
}

// The two dates are required and limit the adjustment date; the three selections are optional, and
// one left empty does not filter.
void TZuliDPCancelaReajusteServFixo::ConfigurarParametros(TnpqPowerParam& params) {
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
  params.AddParam({.alias = "CodigoEscrit",
                   .caption = "Escritório",
                   .kind = K::ntpMultiSelecao,
                   .position = 3,
                   .dictionary = "CODIGOESCRIT",
                   .lookupClass = "TDabuDCEmpresa"});
  params.AddParam({.alias = "CodigoServicoEscrit",
                   .caption = "Serviço",
                   .kind = K::ntpMultiSelecao,
                   .position = 4,
                   .dictionary = "CODIGOSERVICOESCRIT",
                   .lookupClass = "TZuliDCServicoEscrit"});
  params.AddParam({.alias = "CodigoCliente",
                   .caption = "Cliente",
                   .kind = K::ntpMultiSelecao,
                   .position = 5,
                   .dictionary = "CODIGOCLIENTE",
                   .lookupClass = "TZuliDCCliente"});
}

// Calls intervalos for its exceptions and drops the result. A malformed selection is raised again
// as an EnParam with the parameter's alias, so the error is tied to the field to correct, before
// any data is touched.
void TZuliDPCancelaReajusteServFixo::ValidarDado() {
  TnDMPowerParam::ValidarDado();
  for (const char* alias : {"CodigoEscrit", "CodigoServicoEscrit", "CodigoCliente"}) {
    try {
      Param(QString::fromLatin1(alias)).intervalos();
    } catch (const Error& e) {
      throw EnParam(QString::fromLatin1(alias), e.mensagem());
    }
  }
}

void TZuliDPCancelaReajusteServFixo::Executar() {
  TnDMPowerParam::Executar();
  const QDate inicio = Param("DataIniReajuste").GetAsDate();
  const QDate fim = Param("DataFimReajuste").GetAsDate();

  TnFraProgresso& progresso = GetProgresso();
  TnDMConexao& con = nDMConexao();
  try {
    // The date limits the outer row while MAX(SEQ) looks at the whole history. With SEQ 1 in
    // January and SEQ 2 in June, asking for January finds nothing, since undoing 1 beneath 2 would
    // break the chain; asking for the whole year finds 2, and a second run finds 1.
    TransactionGuard transacao(con);
    // The latest adjustment of each period, when its date lies in the period asked.
    QString sql = QStringLiteral(
        "SELECT S1.CODIGOESCRIT, S1.CODIGOCLIENTE, S1.CODIGOSERVICOESCRIT, S1.COMPETINICIALVALID, S1.SEQ,"
        " S1.VALORSERVICOFIXO, S1.COMPETULTIMOREAJUSTE, S1.VALORANTERIORSERVICO, S1.COMPETANTERIORULTIMOREAJUSTE"
        " FROM SERVICOFIXOREAJUSTE S1"
        " WHERE S1.DATAREAJUSTE BETWEEN ? AND ?"
        " AND S1.SEQ = (SELECT MAX(ST.SEQ) FROM SERVICOFIXOREAJUSTE ST"
        " WHERE ST.CODIGOESCRIT = S1.CODIGOESCRIT AND ST.CODIGOCLIENTE = S1.CODIGOCLIENTE"
        " AND ST.CODIGOSERVICOESCRIT = S1.CODIGOSERVICOESCRIT AND ST.COMPETINICIALVALID = S1.COMPETINICIALVALID)");
    for (const auto& [alias, coluna] :
         {std::pair{"CodigoEscrit", "S1.CODIGOESCRIT"}, std::pair{"CodigoServicoEscrit", "S1.CODIGOSERVICOESCRIT"},
          std::pair{"CodigoCliente", "S1.CODIGOCLIENTE"}}) {
      const QString selecao = Param(QString::fromLatin1(alias)).GetAsString().trimmed();
      // An empty selection adds no condition, so it stands for all offices, services or clients.
      if (!selecao.isEmpty())
        sql += Nutilinclusao::FilterInterval(QString::fromLatin1(coluna), selecao, Nutilinclusao::tiNumeric, true);
    }
    std::vector<TReajuste> reajustes;
    {
      std::unique_ptr<Dataset> ds = Nutildb::ExecutarSQL(sql, {inicio, fim});
      for (ds->first(); !ds->eof(); ds->next()) {
        const Dataset& d = *ds;
        // A date left empty is bound as a null date: it comes back null, never as day 0.
        const auto data = [&d](int i) {
          return d.field(i).isNull() ? QVariant(QMetaType(QMetaType::QDate)) : d.field(i).value();
        };
        // Fields are taken by position, so the order of the SELECT list must stay in step: 0 to 3
        // are the key, 4 is SEQ, 5 to 8 the values to restore.
        reajustes.push_back({{d.field(0).value(), d.field(1).value(), d.field(2).value(), d.field(3).value()},
                             d.field(4).value(),
                             {Decimal::fromVariant(d.field(5).value()).toVariant(), data(6),
                              Decimal::fromVariant(d.field(7).value()).toVariant(), data(8)}});
      }
    }
    // Each adjustment counts twice, once for the update and once for the deletion: 3 adjustments
    // make 6 steps.
    progresso.ConfigurarProgressoTotal(static_cast<int>(reajustes.size()) * 2, QStringLiteral("Atualizando dados..."));
    progresso.MostrarSimples();
    const QString chave = QStringLiteral(
        " WHERE CODIGOESCRIT = ? AND CODIGOCLIENTE = ? AND CODIGOSERVICOESCRIT = ? AND COMPETINICIALVALID = ?");
    // The restored values come first and the key after, as SET precedes WHERE in the statement.
    for (const TReajuste& r : reajustes) {
      progresso.IncProgressoTotal();
      con.ExecuteDirect(QStringLiteral("UPDATE SERVICOFIXO SET VALORSERVICOFIXO = ?, COMPETULTIMOREAJUSTE = ?,"
                                       " VALORANTERIORSERVICO = ?, COMPETANTERIORULTIMOREAJUSTE = ?") +
                            chave,
                        r.restaurar + r.chave);
    }
    // SEQ is the highest of its period, so the condition removes the row just restored and keeps
    // the earlier ones for further cancellations.
    for (const TReajuste& r : reajustes) {
      progresso.IncProgressoTotal();
      con.ExecuteDirect(QStringLiteral("DELETE FROM SERVICOFIXOREAJUSTE") + chave + QStringLiteral(" AND SEQ >= ?"),
                        r.chave + QVariantList{r.seq});
    }
    progresso.Ocultar();
    // Reached when all updates and deletions have succeeded. With no adjustment found, both loops
    // are empty and the run still ends with the closing message.
    transacao.commit();
  } catch (const std::exception&) {
    // The guard has already left its scope without a commit when this runs. The progress display
    // is closed before the message, and the exception is passed on so that the caller learns of
    // the failure.
    progresso.Ocultar();
    Msg(TnTipoMensagem::ntMsgErro, QStringLiteral("Ocorreram erros no cancelamento dos reajustes."));
    throw;
  }
  Msg(TnTipoMensagem::ntMsgConfirmacao, QStringLiteral("Concluído!"));
}

static const ClassRegistrar registro{{
    .name = "TZuliDPCancelaReajusteServFixo",
    .kind = "DP",
    .create = fabrica<TZuliDPCancelaReajusteServFixo>,
    .menus = {{.category = ZuliPkMenu::Movimentos02_Faturamento02,
               .caption = "Cancelar Reajustes de Serviços Fixos",
               .index = 12,
               .imageIndex = 0,
               .modules = {Modulo::Zuli}}},
}};
