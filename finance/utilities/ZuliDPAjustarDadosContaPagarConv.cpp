#include "ZuliDPAjustarDadosContaPagarConv.h"

#include <platform/conversao.h>
#include <platform/db.h>
#include <platform/error.h>
#include <platform/finance/migracao.h>
#include <platform/modules.h>
#include <platform/registry.h>

#include <QScopeGuard>

#include "ZuliPkMenus.h"

using namespace platform;

TZuliDPAjustarDadosContaPagarConv::TZuliDPAjustarDadosContaPagarConv(QObject* parent) : TnDMPowerParam(parent) {
  // Indexes are created outside any transaction, the migration in its own.
  FNaoCriarTrans = true;
}

void TZuliDPAjustarDadosContaPagarConv::DataModuleCreate() {
  TnDMPowerParam::DataModuleCreate();
  SetMsgExibir(true);
}

int TZuliDPAjustarDadosContaPagarConv::Migrar() { return kux::TZuliMigracaoContasPagar().Migrar(true); }

void TZuliDPAjustarDadosContaPagarConv::Executar() {
  TnDMPowerParam::Executar();
  TnDMConexao& con = nDMConexao();
  TnDMConvBase conv(con);
  const QString pagar = kux::TZuliMigracaoContasPagar::TabelaContaPagar(true);
  const QString paga = kux::TZuliMigracaoContasPagar::TabelaContaPaga(true);
  if (!conv.TabelaCampoExiste(pagar)) {
    Msg(TnTipoMensagem::ntMsgErro,
        QStringLiteral("A tabela %1 não existe: a conversão do financeiro não foi concluída neste banco.").arg(pagar));
    return;
  }
  // Whatever happens, the indexes go: a later run must find the schema as it was.
  const auto limpar = qScopeGuard([&] {
    try {
      while (con.InTransaction()) con.RollBack(1);
      conv.DeletarIndice(QStringLiteral("IXCONTAPAGARBACKUP"));
      conv.DeletarIndice(QStringLiteral("IXCONTAPAGABACKUP"));
      conv.Reconectar();
    } catch (const std::exception& e) {
      Msg(TnTipoMensagem::ntMsgAviso,
          QStringLiteral("Índices temporários não removidos: ") + QString::fromUtf8(e.what()));
    }
  });
  conv.CriarIndice(pagar, QStringLiteral("IXCONTAPAGARBACKUP"),
                   QStringLiteral("CODIGOESCRIT, NUMERODCTOCP, CODIGOPESSOA"));
  if (conv.TabelaCampoExiste(paga))
    conv.CriarIndice(paga, QStringLiteral("IXCONTAPAGABACKUP"),
                     QStringLiteral("CODIGOESCRIT, NUMERODCTOCP, CODIGOPESSOA, SEQCP"));
  conv.Reconectar();
  int migradas = 0;
  try {
    TransactionGuard transacao(con);
    migradas = Migrar();
    transacao.commit();
  } catch (const Error& e) {
    Msg(TnTipoMensagem::ntMsgErro, QStringLiteral("Ajuste das contas a pagar desfeito: ") + e.mensagem());
    return;
  } catch (const std::exception& e) {
    Msg(TnTipoMensagem::ntMsgErro,
        QStringLiteral("Ajuste das contas a pagar desfeito: ") + QString::fromUtf8(e.what()));
    return;
  }
  Msg(TnTipoMensagem::ntMsgInformacao, QStringLiteral("%1 conta(s) a pagar migrada(s).").arg(migradas));
  Msg(TnTipoMensagem::ntMsgConfirmacao, QStringLiteral("Concluído."));
}

// No menu item: offered by its registered name.
static const ClassRegistrar registro{{
    .name = "TZuliDPAjustarDadosContaPagarConv",
    .kind = "DP",
    .create = fabrica<TZuliDPAjustarDadosContaPagarConv>,
    .menus = {{.category = ZuliPkMenu::Utilitarios00,
               .caption = "Ajustar Contas a Pagar Convertidas",
               .index = 211,
               .criarMenu = false,
               .modules = {Modulo::Zuli}}},
}};
