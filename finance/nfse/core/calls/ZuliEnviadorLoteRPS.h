#pragma once
// The reader of a plain ABRASF 1.0 send answer (EnviarLoteRpsResposta), which
// the web-service batch chains and the Curitiba clients share.
#include <platform/nfse.h>
#include <platform/xml.h>

#include <QString>

class TEnviadorLoteRPSPR0094 {
 public:
  explicit TEnviadorLoteRPSPR0094(QString pastaLog = {}, int numeroLote = 0)
      : FPastaLog(std::move(pastaLog)), FNumeroLote(numeroLote) {}

  // With a start element name, the first element of that name; without, the
  // operation's result inside the envelope. An answer is accepted only with
  // a protocol; one that is neither a refusal nor an acceptance says so.
  platform::TRetornoWS MontarRetornoWS(const QString& xml, const QString& nomeNoInicio);
  // Posts FXMLLoteRPS to FUrl in a SOAP 1.2 envelope and reads the answer;
  // a fault is a failure with its text. The chosen certificate stays.
  platform::TRetornoWS Enviar();

  QString FPastaLog;
  int FNumeroLote;
  QString FUrl;
  QString FSoapAction;
  QString FXMLLoteRPS;
  QString FCertSelecionado;
};
