#pragma once
// Readers of the ABRASF batch-query answers: the batch's situation and the
// NFS-e it produced, into a TRetornoWS. A descendant replaces only how one
// InfNfse is read (the Betha version 2 layout).
#include <platform/nfse.h>
#include <platform/xml.h>

namespace zuli::nfse {

class TConsultadorLoteRPSPR0094 {
 public:
  virtual ~TConsultadorLoteRPSPR0094() = default;

  QString PathLog;  // folder of the situation answer's name
  int Lote = 0;
  QString Path;  // folder of the NFS-e list file
  int CodigoEscrit = 0;

  platform::TRetornoWS MontarRetornoWSSituacao(const QString& xml);
  // `tagMensagens`: the message list's element, empty for ListaMensagemRetorno.
  platform::TRetornoWS MontarRetornoWSConsultaLote(const QString& xml, const QString& tagMensagens = QString());

 protected:
  // Fills the last entry of the list from one InfNfse node.
  virtual void LerNfse(const platform::XmlNode& infNfse, platform::TNFSeGerada& nfse);
};

// Betha version 2: the RPS under DeclaracaoPrestacaoServico, the issue date
// written "dd/mm/yyyy hh:mm:ss".
class TConsultadorLoteRPSBetha2 : public TConsultadorLoteRPSPR0094 {
 protected:
  void LerNfse(const platform::XmlNode& infNfse, platform::TNFSeGerada& nfse) override;
};

// The situation headline ("Lote ainda não recebido" …); empty for an unknown code.
QString TituloSituacaoLote(int situacao);

// The text of the first element of that name under `no` (`no` included).
QString TextoPrimeiro(const platform::XmlNode& no, const QString& nome);

}  // namespace zuli::nfse
