#pragma once
// A SOAP call whose address, action, request template and answer element
// come from outside (usually the office's NFS-e configuration), so that one
// class serves every provider that differs only in those values.
#include <platform/nfse.h>

#include <QString>

class TWsdlServicoGenerico : public platform::TWsdlServico {
 public:
  TWsdlServicoGenerico(QString url, QString soapAction, QString templateEnvio, QString elementoResposta,
                       QString descricao, QString certificado, QString pastaLog, bool mostrarExceptionPadrao);

  // The request put into the template, in an envelope unless it has one,
  // posted; the answer element's content unless told to keep the whole answer.
  QString Chamar(const QString& xml) override;

  // The message that goes on the wire for `xml`.
  QString MontarMensagem(const QString& xml) const;
  // The client certificate is presented on a TLS address alone.
  bool VincularCertificado() const;

  QString FSoapAction;
  QString FTemplate;  // holds "{{template}}"; blank: none
  QString FElementoResposta;
  bool FIgnorarVincularCertificado = false;
  bool FIgnorarDesenveloparSoapRetorno = false;
};
