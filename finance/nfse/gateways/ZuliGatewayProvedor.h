#pragma once
// What the gateway providers' objects share on top of the transport: the
// RPS values read through the batch's mappers, the four checks before an
// RPS goes to a gateway, and the gateway identifiers kept in the database.
#include <platform/decimal.h>

#include <QDateTime>
#include <QString>
#include <optional>

#include "ZuliNFSeFactory.h"
#include "ZuliNfseClasses.h"

namespace zuli::nfse::gateway {

// The current row's value of a mapper field; empty, 0 or false when the field is absent or null.
QString Texto(const platform::Field* f);
qint64 Inteiro(const platform::Field* f);
platform::Decimal Dec(const platform::Field* f);
bool Flag(const platform::Field* f);

// The checks every gateway runs before it sends an RPS; the first failing
// one's message, or nothing.
std::optional<QString> ValidarRps(const TnGeradorLoteRequest& req);

// The request's first RPS checked (ValidarRps): false, with the message in
// `resp`, when it may not go.
bool RpsAceito(const TnGeradorLoteRequest& req, TnGeradorLoteResponse& resp);
// The document as sent, kept for the office's records whatever the answer:
// "JsonEnvido_Lote_<lote>_rps_<número>_serie_<série>.json" in the request's
// folder, in UTF-8 byte for byte, listed in `resp`; nothing without a folder.
void GravarJsonEnviado(const TnGeradorLoteRequest& req, const QString& documento, TnGeradorLoteResponse& resp);
// One step of the run's progress, when it shows one.
inline void Passo(platform::InProgresso* p) {
  if (p) p->Passo();
}

// The office's NFS-e configuration; an error naming the office when it has none.
platform::TCfgNfse CfgDoEscritorio(int codigoEscrit);

// LOTERPSAPITERCEIROS of the office's RPS (number, series); nothing when no row.
struct TnRpsGateway {
  qint64 NumeroLote = 0;
  QString Id;
  QString IdTotal;
  QString IdNotaTerceiros;
};
std::optional<TnRpsGateway> RpsNoGateway(int codigoEscrit, int numeroNS, const QString& serieNS);
// "O RPS n série s não tem identificação no serviço X: …" for an RPS never sent.
QString SemIdentificacao(const QString& gateway, int numeroNS, const QString& serieNS);

// Registers class T under its name, as the factory of its kind of object.
template <class Fabrica, class T>
ObjetoNfseRegistrar RegistrarObjeto(const char* nome) {
  return ObjetoNfseRegistrar(QString::fromLatin1(nome), Fabrica([] { return std::make_unique<T>(); }));
}

}  // namespace zuli::nfse::gateway
