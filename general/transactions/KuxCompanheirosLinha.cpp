#include "KuxCompanheirosLinha.h"

#include "KuxDPTransacaoCheque.h"
#include "KuxDPTransacaoDetalhamento.h"
#include "KuxDPTransacaoRateioCentroCusto.h"

#include <platform/dialogs.h>
#include <platform/error.h>
#include <platform/registry.h>
#include <platform/ui_service.h>

using namespace platform;

namespace KuxPkPbFuncoes {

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
