/*
 * Stores one pair of limit dates on every chosen row of ESCRITORIO. The parameters collect the
 * offices and the period, and Executar turns the office selection into a condition with bound
 * values, checks the dates and runs a single update. A missing selection leaves as a parameter
 * error, while bad dates and database errors end as messages on the process.
 */
#include "ZuliDPDefLctoUsu.h"

#include <platform/db.h>
#include <platform/error.h>
#include <platform/modules.h>
#include <platform/registry.h>
#include <platform/parametros_periodo.h>

using namespace platform;

void TZuliDPDefLctoUsu::DataModuleCreate() {
  TnDMPowerParam::DataModuleCreate();
  SetMsgExibir(true);
}

void TZuliDPDefLctoUsu::ConfigurarParametros(TnpqPowerParam& params) {
  TnDMPowerParam::ConfigurarParametros(params);
  params.AddParam({.alias = "pCodigoEscrit",
                   .caption = "Escritório",
                   .kind = TnTipoParam::ntpMultiSelecao,
                   .position = 0,
                   .dictionary = "CODIGOESCRIT",
                   .required = true});
  // Executar reads this pair by the names pDataInicial and pDataFinal.
  AddParamsPeriodo(params, 1, 2);
}

void TZuliDPDefLctoUsu::Executar() {
  TnDMPowerParam::Executar();
  TnpqParamItem& escritorios = Param("pCodigoEscrit");
  QVariantList bindsEscritorios;
  const QString condicao = Nutilinclusao::FilterInterval(QStringLiteral("CODIGOESCRIT"), escritorios.GetAsString(),
                                                         Nutilinclusao::tiNumeric, false, &bindsEscritorios);
  // An empty condition would reach every office.
  if (condicao.isEmpty()) throw EnParam(escritorios.alias(), QStringLiteral("Informe %1.").arg(escritorios.titulo()));
  const QDate inicio = Param("pDataInicial").GetAsDate();
  const QDate fim = Param("pDataFinal").GetAsDate();

  // Errors raised from here on, the date check included, become messages. The EnParam above stays
  // outside the block so that it reaches the caller tied to its parameter.
  try {
    // The limits are a range of days: the end after the start, never on it.
    if (!inicio.isValid() || !fim.isValid() || inicio >= fim) throw Error(QStringLiteral("Datas inválidas"));
    // Binds follow the question marks: the two dates belong to the set clause, so they go ahead of
    // the values of the office condition.
    QVariantList binds{inicio, fim};
    binds += bindsEscritorios;
    const int atualizados = nDMSQLDataSet().executar(
        QStringLiteral("update ESCRITORIO set DATAINICIALFATUSU = ?, DATAFINALFATUSU = ? where ") + condicao, binds);
    // An update that matches no row raises no error, so the count is what tells a selection of
    // unknown offices from a real change.
    if (atualizados == 0) {
      Msg(TnTipoMensagem::ntMsgAviso,
          QStringLiteral("Nenhum escritório da seleção foi encontrado: nada foi alterado."));
    } else {
      Msg(TnTipoMensagem::ntMsgConfirmacao, QStringLiteral("Concluído com sucesso!"));
      Msg(TnTipoMensagem::ntMsgInformacao, QStringLiteral("Escritórios atualizados: %1.").arg(atualizados));
    }
  } catch (const Error& e) {
    Msg(TnTipoMensagem::ntMsgErro, e.mensagem());
  } catch (const std::exception& e) {
    Msg(TnTipoMensagem::ntMsgErro, QString::fromUtf8(e.what()));
  }
}

static const ClassRegistrar registro{{
    .name = "TZuliDPDefLctoUsu",
    .kind = "DP",
    .create = fabrica<TZuliDPDefLctoUsu>,
    .menus = {{.category = Menu::Configuracoes10,
               .caption = "Definir Limites de Lançamentos para Usuários",
               .index = 11,
               .imageIndex = 143,
               .modules = {Modulo::Zuli}}},
}};
