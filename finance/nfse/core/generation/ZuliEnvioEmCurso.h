#pragma once
// A batch that left for the municipality and got no answer yet: recorded in a
// transaction of its own before it leaves, removed when the run that sent it
// ends with an answer. A run that finds one for its lot or its RPS asks the
// service before it sends anything again.
#include <platform/nfse.h>

#include <QDateTime>
#include <QString>
#include <optional>

namespace zuli::rps {

struct EnvioEmCurso {
  int escritorio = 0;
  qint64 lote = 0;
  QString serie;
  qint64 inicio = 0, fim = 0;
  QDateTime momento;
};

// What the service said of such a batch.
struct SituacaoEnvio {
  enum Tipo {
    Desconhecida,  // the service could not tell, or this system cannot ask it
    NaoRecebido,   // the service has none of its RPS: it is sent again, same lot
    Emitido,       // the NFS-e of its RPS, in `nfses`
  } tipo = Desconhecida;
  platform::TNFSeGeradaArray nfses;
  QString motivo;  // why it is unknown, in the user's words; may be empty
};

// What the service says of one RPS of such a batch.
struct RespostaRps {
  enum Tipo {
    Emitida,      // its NFS-e, in `nfses`
    Ausente,      // the service has no such RPS
    Desconhecida  // the service could not tell; `motivo` says why
  } tipo = Desconhecida;
  platform::TNFSeGeradaArray nfses;
  QString motivo;
};
// An ABRASF-style answer to the query of one RPS (ConsultarNfseRpsResposta,
// any prefix): its NFS-e; only a list of messages is no such RPS.
RespostaRps LerRespostaPorRps(const QString& resposta, int escritorio);

// How a system writes the ABRASF query of one RPS (ConsultarNfseRpsEnvio).
struct FormaPedidoRps {
  QString namespaceUri;  // the document's; empty: none
  bool cpfCnpj = false;  // the provider's CNPJ inside CpfCnpj, as ABRASF 2 has it
};
// The office's provider as that query names it: its CNPJ, its municipal
// registration (letters and digits; empty: left out).
struct PrestadorRps {
  QString cnpj, inscricao;
};
PrestadorRps PrestadorDoEscritorio(int escritorio);
// The document of RPS `numero` of the series, type 1, without declaration.
QString MontarPedidoPorRps(const FormaPedidoRps& forma, qint64 numero, const QString& serie,
                           const PrestadorRps& prestador);

// The record of a batch of that office whose lot is `lote` or whose RPS
// meet [inicio, fim] of the series.
std::optional<EnvioEmCurso> EnvioPendente(int escritorio, const QString& serie, qint64 inicio, qint64 fim, qint64 lote);
// Committed at once, whatever transaction the caller holds.
void RegistrarEnvio(const EnvioEmCurso& envio);
void ConcluirEnvio(int escritorio, qint64 lote);

}  // namespace zuli::rps
