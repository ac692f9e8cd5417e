#pragma once
// Codes of the financial entity model as the tables store them (small
// integers), the message record and the hash codes of live items.
#include <platform/msgtree.h>

#include <QList>
#include <QString>
#include <cstdint>

namespace kux {

using platform::TnTipoMensagem;

// KUXACERTO.TIPOACERTO
enum class TTipoAcerto : int16_t {
  taNenhum = 0,
  taTransacao = 1,
  taNegociacao = 2,
  taDescBanc = 3,
  taConcBanc = 4,
  taIntegracaoLocacao = 5,
  taIntegracaoVenda = 6,
  taIntegracaoFaturamento = 7,
  taIntegracaoIncorporacao = 8,
};

// KUXACERTO.FINALIDADEACERTO, the screens' pTipoOper
enum class TFinalidadeAcerto : int16_t { tsRecebimento = 1, tsPagamento = 2, tsMovimentacao = 3 };

// KUXACERTOCP/CR.OPERACAOACERTO: a title consumed or created by the transaction
enum class TOperacaoAcerto : int16_t { oaEntrada = 1, oaSaida = 2 };

// KUXACERTOCX.ORIGEMCAIXA
enum class TOrigemCaixa : int16_t { ocOrigem = 1, ocDestino = 2, ocCalculado = 3 };

// KUXCAIXA.ORIGEMLCTOCAIXA
enum class TOrigemLctoCaixa : int16_t {
  lcLocacao = 1,
  lcFinanceiro = 2,
  lcVendas = 3,
  lcIncorporacao = 4,
  lcZeramento = 8,
  lcImplantacaoSaldo = 9,
};

// KUXCAIXACUSTO.NATURLCTOCUSTO
enum class TNaturezaCusto : int16_t { ncCredito = -1, ncDebito = 1 };

// SITUACAOREC / SITUACAOPAG / SITUACAODOC
enum class TSituacaoDoc : int16_t {
  sdAbertaLoc = 0,
  sdAberto = 1,
  sdParcial = 2,
  sdQuitado = 3,
  sdNegociado = 4,
  sdCancelado = 5,
};

// KUXCHEQUE.STATUSCHEQUE
enum class TStatusCheque : int16_t {
  scNenhum = 0,
  scRecebido = 1,
  scCompensado = 2,
  scDevolvido = 3,
  scReapresentado = 4,
  scRepassado = 5,
  scEmitido = 6,
};

// KUXCHEQUE.TIPOCHEQUE
enum class TTipoCheque : int16_t { tcProprio = 1, tcRecebido = 2 };

// Kind of a transaction line (screen rows and lines share the hash code)
enum class TTipoChamada : int16_t { Origem = 1, Destino = 2, OrigemCalc = 3 };

// DICSIMNAO
enum class TDicSimNao : int16_t { Nao = 0, Sim = 1 };

// Accounting source codes
enum class TnGerarContabilizacao : int16_t {
  gcContaReceber = 0,
  gcContaPagar = 1,
  gcRecebimento = 2,
  gcPagamento = 3,
  gcTransferencia = 4,
  gcFaturamento = 5,
  gcVenda = 6,
  gcIncorporacao = 7,
  gcNotaEntrada = 8,
};

// KUXCAIXA.TIPOMOVCAIXA
inline constexpr int MovDebito = 1;
inline constexpr int MovCredito = -1;

// KUXCONTA.TIPOCONTA (and the cost centre's type): the pick list "Sintética=1;Analítica=2"
enum class TTipoConta : int16_t {
  Sintetica = 1,
  Analitica = 2,
};

// KUXCONTA.MODALIDADECONTA
enum class TModalidadeConta : int16_t {
  mcNenhuma = 0,
  mcCaixa = 1,
  mcChequePre = 2,
  mcCheque = 3,
  mcBancaria = 4,
  mcMoeda = 5,
};

struct THelperEnumStr {
  static QString TDicSimNao(kux::TDicSimNao v) {
    return v == kux::TDicSimNao::Sim ? QStringLiteral("1") : QStringLiteral("0");
  }
};
struct THelperEnumInt {
  static int TDicSimNao(kux::TDicSimNao v) { return v == kux::TDicSimNao::Sim ? 1 : 0; }
};

struct TMensagem {
  QString Mensagem;
  TnTipoMensagem Tipo = TnTipoMensagem::ntMsgErro;
};
using TListaMensagens = QList<TMensagem>;

// A title handed by the agenda for settling.
struct TListaBaixar {
  int CodigoEscrit = 0;
  QString CodigoCab;
  QString CodigoTit;
};

// Process-wide counter from 1, never reused in a run: live items of every
// kind are told apart by it.
int nextHashCode();

}  // namespace kux
