#include "KuxPkPbFuncoes.h"

#include "KuxDPTransacaoTitulo.h"

#include <platform/db.h>
#include <platform/registry.h>
#include <platform/ui_service.h>

#include <QSqlQuery>

using namespace platform;

namespace KuxPkPbFuncoes {

QStringList AbrirTitulos(QDate& dataOperacao, int& gerarUmaTransacaoPorTitulo) {
  kux::TTransacao& t = kux::TTransacao::GetInstance();
  DMPtr<TnKuxDPTransacaoTitulo> picker =
      CriarDMNovoAs<TnKuxDPTransacaoTitulo>(QStringLiteral("TnKuxDPTransacaoTitulo"));
  TnpqPowerParam& p = picker->npqPowerParam;
  p.Param(QStringLiteral("pDataOperacao")).SetAsDate(dataOperacao);
  p.Param(QStringLiteral("pGerarUmaTransacaoPorTitulo")).SetAsInteger(gerarUmaTransacaoPorTitulo);
  QStringList naoAchados;
  if (picker->TemTitulosBaixar()) {
    naoAchados = picker->MarcarTitulosBaixar();
  } else {
    UiService::current().ShowFormModal(*picker, nullptr, 1000, 700);
    const QDate data = p.Param(QStringLiteral("pDataOperacao")).GetAsDate();
    if (data.isValid()) dataOperacao = data;
    gerarUmaTransacaoPorTitulo =
        static_cast<int>(p.Param(QStringLiteral("pGerarUmaTransacaoPorTitulo")).GetAsInteger());
  }
  t.ListaTitulosBaixar.clear();
  return naoAchados;
}

void AbrirTransacaoTitulo(const QString& classe) {
  DataModule& dm = CriarDM(classe);
  UiService::current().ShowFormModal(dm, nullptr, 1000, 700);
}

void AbrirTransacaoTituloLocacao() { AbrirTransacaoTitulo(QStringLiteral("TnKuxDPTransacaoTituloLocacao")); }
void AbrirTransacaoTituloVenda() { AbrirTransacaoTitulo(QStringLiteral("TnKuxDPTransacaoTituloVenda")); }
void AbrirTransacaoTituloIncorporacao() { AbrirTransacaoTitulo(QStringLiteral("TnKuxDPTransacaoTituloIncorporacao")); }
void AbrirTransacaoTituloFatCR() { AbrirTransacaoTitulo(QStringLiteral("TnKuxDPTransacaoTituloFatCR")); }
void AbrirTransacaoTituloFatNF() { AbrirTransacaoTitulo(QStringLiteral("TnKuxDPTransacaoTituloFatNF")); }

QString ClasseTitulosIntegracao(const kux::TTransacao& t) {
  switch (t.TipoAcerto) {
    case kux::TTipoAcerto::taIntegracaoLocacao:
      return QStringLiteral("TnKuxDPTransacaoTituloLocacao");
    case kux::TTipoAcerto::taIntegracaoVenda:
      return QStringLiteral("TnKuxDPTransacaoTituloVenda");
    case kux::TTipoAcerto::taIntegracaoIncorporacao:
      return QStringLiteral("TnKuxDPTransacaoTituloIncorporacao");
    case kux::TTipoAcerto::taIntegracaoFaturamento: {
      QSqlQuery q = nDMConexao().ExecuteQuery(
          QStringLiteral("select first 1 1 from KUXACERTOCXFINSERVICONOTA where CODIGOESCRIT = ? and CODIGOACERTO = ?"),
          {t.CodigoEscrit, t.CodigoTransacao});
      return q.next() ? QStringLiteral("TnKuxDPTransacaoTituloFatNF") : QStringLiteral("TnKuxDPTransacaoTituloFatCR");
    }
    default:
      return {};
  }
}

}  // namespace KuxPkPbFuncoes
