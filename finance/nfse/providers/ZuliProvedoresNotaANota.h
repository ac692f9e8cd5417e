#pragma once
// Providers that issue one invoice per call, answered at once: every accepted
// invoice is a lot of its own, with its protocol row, its NFS-e written into
// its complement and the office's lot moved, all in one transaction. The
// first refusal ends the run; invoices accepted before it stay recorded.
#include <platform/error.h>
#include <platform/nfse.h>

#include <QDateTime>
#include <optional>

#include "ZuliDPGerarArqRPSAbrasfWS.h"

namespace zuli::nfse::provedores {

class TZuliDPGerarArqRPSNotaANota : public TZuliDPGerarArqRPSAbrasfWS {
  Q_OBJECT
 public:
  void Executar() override;
  void GerarRPS() override;

  // The note's answer once accepted (its protocol and issued NFS-e), or none
  // when the note was refused or skipped, its lines written.
  struct Aceite {
    QString protocolo;
    platform::TNFSeGeradaArray nfses;
  };

 protected:
  // Builds, sends and reads the current note. A refusal throws Parada after
  // its lines; a note skipped by a check of its own returns nothing.
  virtual std::optional<Aceite> EnviarNota() = 0;
  // After an accepted note is recorded under its lot.
  virtual void AposAceite(qint64 /*lote*/) {}
  virtual bool UsaCertificado() const { return true; }
  // Ends the run at once, after the lines already written.
  struct Parada {};
  // The call of one note: a fault, a body that is no XML or a service that
  // never answers ends the run as a refusal does, naming the answer's log
  // (the request's when nothing came back).
  template <class Cliente, class Pedido>
  QString Chamar(Cliente& cliente, const Pedido& pedido) {
    const QDateTime inicio = QDateTime::currentDateTime();
    try {
      return cliente.ChamarAndLog(pedido);
    } catch (const platform::Error& e) {
      RecusarChamada(e, inicio, cliente.PegarNomeArqLogResponse(), cliente.PegarNomeArqLogRequest());
    }
  }
  [[noreturn]] void RecusarChamada(const platform::Error& e, const QDateTime& inicio, const QString& resposta,
                                   const QString& pedido);
  qint64 NumeroNota() const;
  QString SerieNota() const;
};

}  // namespace zuli::nfse::provedores
