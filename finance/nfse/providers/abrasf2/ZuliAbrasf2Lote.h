#pragma once
// What the whole-range ABRASF 2.0x providers share: their date and flag
// texts, the registration as its digits, and the reading of a batch query's
// NFS-e list with the collection file it leaves.
#include <platform/dataset.h>
#include <platform/nfse.h>
#include <platform/xml.h>

#include <QDate>
#include <QString>

#include "ZuliAbrasfDeclaracao.h"

namespace zuli::nfse::provedores {

// "yyyy-MM-dd".
QString DataAbrasf(const QDate& data);
// "1" when the flag is "1", else "2".
QString SimNaoAbrasf(const platform::Field& campo);
// The digits without leading zeros, as text: no integer type cuts a long one.
QString InscricaoDigitos(const QString& texto);
// The problem of a taker block without the client's name, address number or
// country (rps::TomadorDeclaracao::Falta), naming the client.
QString FaltaNoCliente(zuli::rps::TomadorDeclaracao::Falta falta, const QString& cliente);

// The NFS-e of one InfNfse of a query's list, its RPS from `id` (each value
// found at any depth, empty where absent), its issue date as `formatoData`.
platform::TNFSeGerada NfseDaConsulta(const platform::XmlNode& inf, const platform::XmlNode& id, int codigoEscrit,
                                     const QString& formatoData);

// The NFS-e of a query's ListaNfse, their issue dates "dd.MM.yyyy HH.mm.ss",
// into the answer, and an ISO-8859-1 ArrayOfTcCompNfse of their InfNfse
// under `arquivo`. An entry without its RPS, number or code is no NFS-e: the
// answer then fails with none of them, and no file is written.
void LerNfsesDaConsulta(const platform::XmlNode& listaNfse, int codigoEscrit, const QString& arquivo,
                        platform::TRetornoWS& retorno);

}  // namespace zuli::nfse::provedores
