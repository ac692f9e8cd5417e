// The transaction page, what the screen shows after each change: status, lock, actions, totals.
#include "KuxDPTransacao.h"
#include "KuxDPTransacaoComum.h"
#include "KuxPkPbFuncoes.h"

#include "../accounts/KuxPkPbMenus.h"

#include <platform/db.h>
#include <platform/dialogs.h>
#include <platform/error.h>
#include <platform/messages.h>
#include <platform/modules.h>
#include <platform/registry.h>
#include <platform/reports.h>
#include <platform/lookup.h>
#include <platform/session.h>
#include <platform/ui_service.h>

#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QSqlQuery>

using namespace platform;
using kux::TConta;
using kux::TKuxMensagens;
using kux::TTransacao;
using Nutil::RoundValor;
using namespace kux::transacao;

void TnKuxDPTransacao::mostrarMensagens() {
  LimparMsgTreeLista();
  for (const kux::TMensagem& m : Entidade().Mensagens())
    if (!m.Mensagem.trimmed().isEmpty()) MsgTree(m.Tipo, m.Mensagem);
}

void TnKuxDPTransacao::iniciarNovaTransacao() {
  FListaAtiva = Lista::Origens;
  const QScopedValueRollback<bool> guarda(FSincronizando, true);
  if (!(FOperacao == 1 && !CdsOrigem.isEmpty() && Entidade().TotalOrigem().abs().sign() > 0)) {
    CdsOrigem.append();
    focar(Lista::Origens, QStringLiteral("CODIGOCONTA"));
  } else {
    focar(Lista::Destinos, QStringLiteral("CODIGOCONTA"));
  }
}

void TnKuxDPTransacao::escreverStatus() {
  QString s;
  if (Param(QStringLiteral("pCodigoEscrit")).enabled() && Param(QStringLiteral("pCodigoEscrit")).visible())
    s += QStringLiteral("Escritório: %1 | ").arg(FEscrit);
  s += QStringLiteral("Operação: %1 | ").arg(kux::TKuxListDescricao::DescricaoFinalidadeAcertoExtenso(FOperacao));
  s += QStringLiteral("Data: ") + Param(QStringLiteral("pDataOper")).GetAsString();
  FPainelAlteracao.clear();
  if (FCodigo == 0) {
    s += QStringLiteral(" | Origem Dado: Digitado");
  } else {
    QSqlQuery q = nDMConexao().ExecuteQuery(
        QStringLiteral("select A.ORIGEMDADO, A.DATAHORAALTERACAO, U.NOMEUSUARIO from KUXACERTO A left join USUARIO U"
                       " on U.CODIGOUSUARIO = A.CODIGOUSUARIO where A.CODIGOESCRIT = ? and A.CODIGOACERTO = ?"),
        {FEscrit, FCodigo});
    if (q.next()) {
      const int origem = q.value(0).toInt();
      if (origem > 0)
        s += QStringLiteral(" | Origem Dado: ") + (origem == 2   ? QStringLiteral("Digitado")
                                                   : origem == 3 ? QStringLiteral("Importado")
                                                                 : QStringLiteral("Automático"));
      const QDateTime quando = q.value(1).toDateTime();
      if (quando.isValid())
        FPainelAlteracao = QStringLiteral("Última Alteração de %1 em %2")
                               .arg(q.value(2).toString(), quando.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")));
    }
  }
  FStatus = s;
}

void TnKuxDPTransacao::aplicarBloqueio() {
  FAcoes.titulos = FOperacao != 3 && !FBloqueado;
  FAcoes.cheques = !FBloqueado;
  if (FBloqueado && Entidade().TipoAcerto != kux::TTipoAcerto::taIntegracaoFaturamento) FAcoes.excluir = false;
  FAcoes.captionTitulos = FOperacao == 1   ? QStringLiteral("Contas a Receber")
                          : FOperacao == 2 ? QStringLiteral("Contas a Pagar")
                                           : QStringLiteral("Desativado");
}

void TnKuxDPTransacao::atualizarAcoes() {
  const Dataset& ds = const_cast<TnKuxDPTransacao*>(this)->dataset(FListaAtiva);
  const bool temLinha = !ds.isEmpty() || editando(ds);
  const Decimal valor = temLinha ? ds[QStringLiteral("VALOR")].asDecimal() : Decimal();
  const int mod = temLinha ? static_cast<int>(ds[QStringLiteral("MODALIDADECONTA")].asInteger()) : 0;
  FAcoes.detalhamento = valor.sign() > 0;
  TConta* c = linhaDoRegistro(FListaAtiva);
  FAcoes.rateio = valor.sign() > 0 && c && c->GetTemRateioCentroCusto();
  FAcoes.integracao = FCodigo > 0 && Entidade().GetPodeContabilizar();
  bool cheques = false;
  if (FListaAtiva == Lista::Destinos)
    cheques = mod == 2 || mod == 3 || (mod == 4 && FOperacao != 1);
  else
    cheques = mod == 2 || mod == 3 || mod == 4;
  FAcoes.cheques = cheques && !FBloqueado;
}

QString TnKuxDPTransacao::TextoTotalOrigem() const { return FormatarDecimal(Entidade().TotalOrigem(), kMascara); }
QString TnKuxDPTransacao::TextoTotalDestino() const { return FormatarDecimal(Entidade().TotalDestino(), kMascara); }
QString TnKuxDPTransacao::TextoSaldo() const { return FormatarDecimal(Entidade().Saldo(), kMascara); }
int TnKuxDPTransacao::CorSaldo() const {
  const TTransacao& t = Entidade();
  if (t.TotalOrigem().isZero() && t.TotalDestino().isZero()) return 0;
  return t.Saldo().isZero() ? 32768 : 255;
}

QStringList TnKuxDPTransacao::PegarSaidas() const {
  QStringList s{FStatus};
  if (!FPainelAlteracao.isEmpty()) s << FPainelAlteracao;
  const auto linhas = [&s](const QString& lista, const QList<TConta*>& contas) {
    for (const TConta* c : contas) {
      s << QStringList{lista, QStringLiteral("%1 %2").arg(c->CodigoConta).arg(c->DescrConta),
                       c->Titulo ? QString::number(c->Titulo->CodigoTitulo) : QString(),
                       descricaoMovimento(c->TipoMovimento), FormatarDecimal(c->ValorConta, kMascara)}
               .join(QStringLiteral(" | "));
      // Each line's charges, cheques and shares, indented under it.
      QStringList encargos;
      for (const auto& [nome, valor] : {std::pair{"Juros", &c->ValorJuro}, std::pair{"Multa", &c->ValorMulta},
                                        std::pair{"Desconto", &c->ValorDesconto}, std::pair{"Tarifa", &c->ValorTarifa},
                                        std::pair{"Troco", &c->ValorTroco}})
        if (!valor->isZero())
          encargos << QStringLiteral("%1 %2").arg(QLatin1String(nome), FormatarDecimal(*valor, kMascara));
      if (!encargos.isEmpty()) s << QStringLiteral("  Encargos: ") + encargos.join(QStringLiteral(", "));
      for (const auto& ch : c->Cheques())
        if (ch->Estado != 2)
          s << QStringLiteral("  Cheque: %1 | status %2 | %3")
                   .arg(ch->NumeroCheque)
                   .arg(ch->StatusCheque)
                   .arg(FormatarDecimal(ch->Valor, kMascara));
      for (const auto& r : c->Rateios())
        if (r->Estado != 2)
          s << QStringLiteral("  Rateio: %1 | %2").arg(r->CodigoCentroCusto).arg(FormatarDecimal(r->Valor, kMascara));
    }
  };
  const TTransacao& t = Entidade();
  linhas(QStringLiteral("Origem"), t.ContasOrigem());
  linhas(QStringLiteral("Origem Calculada"), t.ContasOrigemCalc());
  linhas(QStringLiteral("Destino"), t.ContasDestino());
  s << QStringLiteral("Total das Origens: %1").arg(TextoTotalOrigem())
    << QStringLiteral("Total dos Destinos: %1").arg(TextoTotalDestino())
    << QStringLiteral("Saldo: %1").arg(TextoSaldo());
  return s;
}
