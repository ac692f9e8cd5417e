#include "KuxPkPbFuncoes.h"

#include "KuxDPTransacaoCheque.h"
#include "KuxDPTransacaoDetalhamento.h"
#include "KuxDPTransacaoRateioCentroCusto.h"
#include "KuxDPTransacaoTitulo.h"

#include <platform/db.h>
#include <platform/dialogs.h>
#include <platform/error.h>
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

namespace {

// The framework's modal form closes after a run that went through and on the
// close box alike: the companion's closing checks run here, and a refusal
// (or a cheque just entered) shows the window again with what was typed.
// Without a screen the checks run once and a refusal goes to the caller.
template <class T>
void mostrar(T& dm, int largura, int altura) {
  const bool tela = !dynamic_cast<HeadlessUi*>(&UiService::current());
  for (;;) {
    const bool confirmado = UiService::current().ShowFormModal(dm, nullptr, largura, altura);
    try {
      if (tela && dm.ContinuarAberta()) continue;
      dm.FecharForm(confirmado);
      return;
    } catch (const Error& e) {
      if (!tela) throw;
      Dialogs::current().nShowMessage(e.mensagem());
    }
  }
}

}  // namespace

Decimal ValorNaTela(const kux::TConta& c) {
  const bool titulo = c.Titulo && c.Titulo->Tipo != kux::TipoTituloFaturamento;
  return (titulo ? c.ValorConta + c.ValorDesconto : c.ValorConta) + c.ValorTroco;
}

void GravarValorDaTela(kux::TConta& c, const Decimal& valor) {
  const bool titulo = c.Titulo && c.Titulo->Tipo != kux::TipoTituloFaturamento;
  // The change goes back to the client: only the rest settles the title.
  c.SetValorConta((titulo ? valor - c.ValorDesconto : valor) - c.ValorTroco);
}

void AbrirDetalhamento(kux::TConta& conta, int lista, QDate& dataOperacao) {
  DMPtr<TnKuxDPTransacaoDetalhamento> dm =
      CriarDMNovoAs<TnKuxDPTransacaoDetalhamento>(QStringLiteral("TnKuxDPTransacaoDetalhamento"));
  dm->Preparar(conta, lista, dataOperacao);
  mostrar(*dm, 950, 715);
  // However the detailing ended, the date comes back.
  const QDate d = dm->Param(QStringLiteral("pDataOperacao")).GetAsDate();
  if (d.isValid()) dataOperacao = d;
}

void AbrirRateioCentroCusto(kux::TConta& conta, int lista, int codigoEscrit) {
  DMPtr<TnKuxDPTransacaoRateioCentroCusto> dm =
      CriarDMNovoAs<TnKuxDPTransacaoRateioCentroCusto>(QStringLiteral("TnKuxDPTransacaoRateioCentroCusto"));
  dm->Param(QStringLiteral("pCodigoEscrit")).SetAsInteger(codigoEscrit);
  dm->Preparar(conta, lista);
  mostrar(*dm, 800, 400);
}

void AbrirChequesTransacao(kux::TConta& conta, int lista, const QDate& dataOperacao) {
  DMPtr<TnKuxDPTransacaoCheque> dm = CriarDMNovoAs<TnKuxDPTransacaoCheque>(QStringLiteral("TnKuxDPTransacaoCheque"));
  dm->Preparar(conta, lista, dataOperacao, dataOperacao, TnKuxDPTransacaoCheque::AtualizarValorConta);
  if (dm->FecharAoAbrir()) return;
  mostrar(*dm, 1000, 700);
}

}  // namespace KuxPkPbFuncoes
