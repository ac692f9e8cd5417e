#pragma once
// The routines of the older NFS-e systems (Betha, DSF, NotaControl, SimplISS,
// Softplan, IPM): their shared lines and summaries; the call objects they
// find by name are in ZuliCancelamentoClientes.h.
#include <platform/msgtree.h>
#include <platform/nfse.h>

#include <QDateTime>
#include <QList>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "ZuliCancelamentoClientes.h"
#include "ZuliCancelamentoNfse.h"

namespace zuli::cancelamento {

// ---- requests built here ------------------------------------------------------

// Betha 1's request with its signature template, before signing.
QString PedidoBetha1(const QString& xmlNs, const TnNFSe& nota);
// Betha 2's request, signed.
QString PedidoBetha2(const platform::TNFSeGerada& nota, const QString& certificado);
// NotaControl's request, before signing.
QString PedidoNotaControl(const TnNFSe& nota, const QString& xmlNs, const QString& nsTipos);
// Softplan's request, before signing.
QString PedidoSoftplan(const QString& aedf, const TnNFSe& nota);
// IPM's request file text.
QString PedidoIPM(const TnNFSe& nota);

// ---- shared lines ------------------------------------------------------------

// One information line per invoice from `inicio` on, under `pai`.
void ListarNotasRestantes(ContextoCancelamentoNfse& p, const TnNFSeArray& notas, qsizetype inicio,
                          platform::MessageNode* pai = nullptr);
// The success summary of the invoices cancelled and the warning of those
// without an NFS-e number, each when not empty.
void ResumirCanceladasESemNumero(ContextoCancelamentoNfse& p, const TnNFSeArray& canceladas,
                                 const TnNFSeArray& semNumero);
// Marks the office's own complement of the invoice cancelled.
void MarcarComplementoCancelado(ContextoCancelamentoNfse& p, const TnNFSe& nota, const QDateTime& data,
                                const QString* verificacaoCancelamento = nullptr);
// The not-available line for each invoice, naming the missing object.
void ObjetoIndisponivel(ContextoCancelamentoNfse& p, const TnNFSeArray& notas, const char* nome);
// The office's "URLAmbiente"; none, the error and the invoices left told,
// when the office has no NFS-e configuration or the key.
std::optional<QString> UrlDoAmbiente(ContextoCancelamentoNfse& p, const TnNFSeArray& notas);
// The request posted through the call object, `arquivo` naming its request
// log and then its answer's; the municipality's fault is its refusal of this
// invoice alone (ECancelarNfse).
QString ChamarCancelamento(platform::TWsdlServico& cliente, const QString& pedido, QString& arquivo);
// "NFSe Nº n (A 000005)".
QString RotuloNfse(const TnNFSe& nota);

}  // namespace zuli::cancelamento
