#pragma once
// The two-step ABRASF batch query: the batch's situation, then the NFS-e it
// produced. Each request, call object and reader is a step a provider
// replaces; with its own steps it is the ABRASF 1.00 query of system 51.
#include <memory>

#include "ZuliConsultadorLoteRPS.h"
#include "ZuliDPConsultarLoteRPS.h"
#include "ZuliServicosConsulta.h"

class TZuliDPConsultarLoteRPSAbrasf : public TZuliDPConsultarLoteRPS {
  Q_OBJECT
 public:
  void Consultar() override;
  virtual QString MontarXMLConsultaSituacao();
  virtual QString MontarXMLConsultaLote();
  virtual std::unique_ptr<platform::TWsdlServico> PegarWsdlServicoConsultarSituacaoLote();
  virtual std::unique_ptr<platform::TWsdlServico> PegarWsdlServicoConsultarLote();
  // The rows written.
  virtual int ChamarAtualizarDadosServicoNotaComplem(const platform::TNFSeGeradaArray& nfses);
  virtual platform::TRetornoWS MontarRetornoWSSituacao(const QString& xmlRetorno);
  virtual platform::TRetornoWS MontarRetornoWSConsultaLote(const QString& xmlRetorno);

  // The batch is asked only once the situation is 3 or 4.
  bool ConsultarLoteSomenteSituacaoSucesso = false;
  QString FUrlConsulta;

 protected:
  // The answer of the call; its failure refuses the batch, naming the log.
  QString Chamar(platform::TWsdlServico& servico, const QString& pedido);
  // The one handed over by a send, else the office's own; empty when none.
  QString CertificadoDaConsulta();
  // The call object registered under that name; its absence refuses the batch.
  std::unique_ptr<platform::TWsdlServico> CriarServico(const QString& classe, zuli::nfse::ConfigServicoWsdl cfg);
  // The ABRASF Prestador/Protocolo request under `raiz` in `namespaceUri`.
  QString MontarXMLPrestadorProtocolo(const QString& raiz, const QString& namespaceUri, bool declaracao) const;
  // A batch reply: written and confirmed (with the NFS-e file it wrote), or
  // its messages as an error.
  void MostrarRetornoLote(const platform::TRetornoWS& retorno, const QString& arquivoNfse);
  // The office's system, the query's data and its address ("URLConsulta"), required unless told.
  void PrepararConsultaLote(bool enderecoObrigatorio = true);
  // A batch reply as read from what `servico` answered: shown as above, then
  // the call's answer log named as the reply's file.
  void MostrarRetornoDoServico(platform::TRetornoWS retorno, const platform::TWsdlServico& servico);
};

// The reference one-step ABRASF 2 query (system 41): no situation step, no
// wait, no retry.
class TZuliDPConsultarLoteRPSPB0096 : public TZuliDPConsultarLoteRPSAbrasf {
  Q_OBJECT
 public:
  void Consultar() override;
  QString MontarXMLConsultaLote() override;
  std::unique_ptr<platform::TWsdlServico> PegarWsdlServicoConsultarLote() override;
  void MontarRetornoWSConsultaLotePB0096(platform::TRetornoWS& retorno, const QString& xml);
};

// The two-step query reached through configuration alone: each step's
// address, action and answer element are keys of the office's CFGNFSE.
class TZuliDPConsultarLoteRpsAbrasfGenerico : public TZuliDPConsultarLoteRPSAbrasf {
  Q_OBJECT
 public:
  void Consultar() override;
  std::unique_ptr<platform::TWsdlServico> PegarWsdlServicoConsultarSituacaoLote() override;
  std::unique_ptr<platform::TWsdlServico> PegarWsdlServicoConsultarLote() override;
  virtual bool ConsultarSituacao();
  virtual void ConsultarLote();

  // The configured client of a step: the keys "URL…", "SoapAction…" and
  // "ElementoRetorno…" with that suffix.
  std::unique_ptr<platform::TWsdlServico> CriarGenerico(const char* sufixo, const QString& modelo, const QString& log);
  // Set by a descendant before the query: "{{template}}" stands for the request.
  QString FTemplateConsultaSituacaoLote;
  QString FTemplateConsultaLote;
};
