#include "ZuliDPAlterarClassifCaixaPlano.h"

#include <platform/classification.h>
#include <platform/db.h>
#include <platform/dialogs.h>
#include <platform/error.h>
#include <platform/messages.h>
#include <platform/modules.h>
#include <platform/registry.h>

#include <QElapsedTimer>
#include <QTime>

#include "ZuliPkMenus.h"

using namespace platform;

namespace {

constexpr int kMaximoMascara = 30;

QString umaLinha(QString texto) {
  return texto.replace(QLatin1String("\r\n"), QLatin1String(" ")).replace(QLatin1Char('\n'), QLatin1Char(' '));
}

}  // namespace

TZuliDPAlterarClassifCaixaPlano::TZuliDPAlterarClassifCaixaPlano(QObject* parent) : TnDMPowerParam(parent) {
  // The rewrite opens its transaction only after the user confirmed.
  FNaoCriarTrans = true;
}

void TZuliDPAlterarClassifCaixaPlano::DataModuleCreate() {
  TnDMPowerParam::DataModuleCreate();
  SetMsgExibir(true);
}

void TZuliDPAlterarClassifCaixaPlano::ConfigurarParametros(TnpqPowerParam& params) {
  TnDMPowerParam::ConfigurarParametros(params);
  for (int g = 1; g <= 9; ++g)
    params.AddParam({.alias = QStringLiteral("pNewMasc%1").arg(g),
                     .caption = QStringLiteral("Nova Máscara Grupo %1").arg(g),
                     .kind = TnTipoParam::ntpTexto,
                     .position = 2 * g - 1});
}

std::optional<QString> TZuliDPAlterarClassifCaixaPlano::Reclassificar(const QString& mascara,
                                                                      const QString& classificacao) {
  const QStringList niveisMascara = mascara.split(QLatin1Char('.'));
  const QStringList niveis = classificacao.trimmed().split(QLatin1Char('.'));
  if (niveis.size() > niveisMascara.size()) return std::nullopt;
  QStringList novos;
  for (int i = 0; i < niveis.size(); ++i) {
    bool ok = false;
    const qint64 numero = niveis[i].toLongLong(&ok);
    if (!ok || numero < 0) return std::nullopt;
    const int largura = static_cast<int>(niveisMascara[i].size());
    const QString texto = QString::number(numero).rightJustified(largura, QLatin1Char('0'));
    if (texto.size() > largura) return std::nullopt;
    novos << texto;
  }
  return novos.join(QLatin1Char('.'));
}

void TZuliDPAlterarClassifCaixaPlano::Executar() {
  TnDMPowerParam::Executar();
  try {
    AlterarEstrutura();
  } catch (const Error& e) {
    Msg(TnTipoMensagem::ntMsgErro, umaLinha(e.mensagem()));
  } catch (const std::exception& e) {
    Msg(TnTipoMensagem::ntMsgErro, umaLinha(QString::fromLocal8Bit(e.what())));
  }
}

void TZuliDPAlterarClassifCaixaPlano::AlterarEstrutura() {
  QStringList colunas;
  for (int g = 1; g <= 9; ++g) colunas << QStringLiteral("MASCGRUPO%1").arg(g);
  TnDMConexao& con = nDMConexao();
  const auto antigas = con.PrimeiraLinha(QStringLiteral("select ") + colunas.join(QStringLiteral(", ")) +
                                         QStringLiteral(" from KUXCFGCONTA"));
  if (!antigas || antigas->value(0).isNull()) throw Error(Vdconsts::text("ZuliSAlterarEstrCaixaPlanoInexistente"));

  QString novas[10];
  QStringList termos;
  QVariantList binds;
  for (int g = 1; g <= 9; ++g) {
    const QString antiga = antigas->value(g - 1).toString().trimmed();
    const QString nova = Param(QStringLiteral("pNewMasc%1").arg(g)).GetAsString().trimmed();
    if (nova.isEmpty()) continue;
    if (nova.size() > kMaximoMascara) throw Error(Vdconsts::text("ZuliSAlterarEstrCaixaPlanoMascMaior", g));
    if (!ValidarMascaraPlanoContas(nova))
      throw Error(Vdconsts::text("ZuliSAlterarEstrCaixaPlanoMascFormatoIvalido", g));
    if (nova.compare(antiga, Qt::CaseInsensitive) == 0) {
      Msg(TnTipoMensagem::ntMsgAviso, umaLinha(Vdconsts::text("ZuliSAlterarEstrCaixaPlanoMascIgual", g)));
      continue;
    }
    novas[g] = nova;
    termos << QStringLiteral("CLASSIFCONTA like ?");
    binds << QString::number(g) + QLatin1Char('%');
  }
  if (termos.isEmpty()) throw Error(Vdconsts::text("ZuliSAlterarEstrCaixaPlanoMascNaoInformada"));

  std::unique_ptr<Dataset> contas =
      con.ExecuteQueryView(QStringLiteral("select CODIGOCONTA, CLASSIFCONTA from KUXCONTA where ") +
                               termos.join(QStringLiteral(" or ")) + QStringLiteral(" order by CLASSIFCONTA"),
                           binds);
  if (contas->isEmpty()) throw Error(Vdconsts::text("ZuliSSemRegCaixaPlano"));

  Ndialogs::nMessageDlg(Vdconsts::text("ZuliSAlterarEstrCaixaPlanoAtencao"), DlgKind::Information,
                        {QStringLiteral("Ok")});
  if (Ndialogs::nMessageDlg(Vdconsts::text("ZuliSAlterarEstrCaixaPlanoConfirmacao"), DlgKind::Confirmation,
                            {QStringLiteral("Sim"), QStringLiteral("Não")}) != 0)
    return;

  QElapsedTimer cronometro;
  cronometro.start();
  GetProgresso().ConfigurarProgressoTotal(*contas, Vdconsts::text("ZuliSAlterarEstrCaixaPlanoExecutar"));
  int alteradas = 0;
  {
    TransactionGuard transacao(con);
    try {
      for (contas->first(); !contas->eof(); contas->next()) {
        const QString antiga = (*contas)["CLASSIFCONTA"].asString().trimmed();
        const int grupo = antiga.left(1).toInt();
        const QString& mascara = novas[grupo >= 1 && grupo <= 9 ? grupo : 0];
        const std::optional<QString> nova = Reclassificar(mascara, antiga);
        if (!nova)
          throw Error(
              Vdconsts::text("ZuliSAlterarEstrCaixaPlanoErroFormato", antiga, FormatarClassificacao(mascara, antiga)));
        if (*nova != antiga)
          con.ExecuteDirect(QStringLiteral("update KUXCONTA set CLASSIFCONTA = ? where CODIGOCONTA = ?"),
                            {*nova, (*contas)["CODIGOCONTA"].value()});
        ++alteradas;
        GetProgresso().IncProgressoTotal();
      }
      for (int g = 1; g <= 9; ++g)
        if (!novas[g].isEmpty())
          nDMSQLDataSet().UpDateValorCampo(QStringLiteral("KUXCFGCONTA"), QStringLiteral("MASCGRUPO%1").arg(g),
                                           novas[g], QString());
      transacao.commit();
    } catch (const Error& e) {
      transacao.rollback();
      GetProgresso().ConfigurarProgressoTotal(0);
      throw Error(Vdconsts::text("ZuliSAlterarEstrCaixaPlanoErroFinal") + QStringLiteral("\r\n") + e.mensagem());
    } catch (const std::exception& e) {
      transacao.rollback();
      GetProgresso().ConfigurarProgressoTotal(0);
      throw Error(Vdconsts::text("ZuliSAlterarEstrCaixaPlanoErroFinal") + QStringLiteral("\r\n") +
                  QString::fromLocal8Bit(e.what()));
    }
  }
  GetProgresso().ConfigurarProgressoTotal(0);
  Msg(TnTipoMensagem::ntMsgInformacao, Vdconsts::text("ZuliSAlterarEstrCaixaPlanoResultado", alteradas));
  Msg(TnTipoMensagem::ntMsgAviso,
      QStringLiteral("Tempo decorrido: ") + QTime(0, 0).addMSecs(cronometro.elapsed()).toString("hh:mm:ss.zzz"));
  Msg(TnTipoMensagem::ntMsgConfirmacao, QStringLiteral("Operação concluída!"));
}

static const ClassRegistrar registro{{
    .name = "TZuliDPAlterarClassifCaixaPlano",
    .kind = "DP",
    .create = fabrica<TZuliDPAlterarClassifCaixaPlano>,
    .menus = {{.category = ZuliPkMenu::Utilitarios15,
               .caption = "Alterar Estrutura do Plano Despesa / Receita",
               .index = 125,
               .separador = true,
               .modules = {Modulo::Zuli}}},
}};
