#pragma once
// The base every RPS batch generator derives from: the batch's parameters,
// the sources of its range, the checked provider and client fields, the
// service text, the batch counter, the protocol of an accepted batch and the
// file names. It writes no batch itself; each step lives in the steps of
// ZuliGerarArqRPSContexto.h over the context this process holds.
#include <platform/process.h>

#include "ZuliEnvioEmCurso.h"

#include <functional>
#include "ZuliGerarArqRPSContexto.h"

class TZuliGerarArqRPS : public platform::TnDMPowerParam {
  Q_OBJECT
 public:
  TZuliGerarArqRPS();
  ~TZuliGerarArqRPS() override;

  void DataModuleCreate() override;
  void ConfigurarParametros(platform::TnpqPowerParam& params) override;
  // The form refuses what ValidarCarregarParametros refuses before a run.
  void ValidarDado() override;
  void Executar() override;

  virtual void ValidarCarregarParametros();
  virtual bool EhAmbienteHomologacao();
  virtual void GravarLoteRPSProtocolo(const QString& protocolo, qint64 numeroLote);
  virtual QString PegarEnderTomador(int tamanho);
  virtual QString PegarBairroTomador(int tamanho);
  virtual QString MontarDescrVencimentoObs();
  virtual zuli::rps::TnItemDiscriminacaoArray GerarItensDiscriminacao();

  void RelatarProblemaGeracaoRPS(const QString& mensagem, bool marcarComoErro);
  void MostrarMensagemNaTree(const QString& mensagem, platform::TnTipoMensagem tipo,
                             const platform::TnStringArray* secundarias = nullptr);
  void MostrarNomeArquivoRetornoNaTree(const QString& nomeArquivo);

  // Sources of the range, for the parameters as they stand in the panel.
  void CarregarDadosRps();
  void CarregarDadosComplemento();
  void CarregarVencimentos(int codigoEscrit, const QString& serie, qint64 inicio, qint64 fim);
  void CarregarItensNota(int codigoEscrit, const QString& serie, qint64 numero);
  // The series and number of the range's current invoice, its items loaded.
  struct NotaAtual {
    QString serie;
    qint64 numero;
  };
  NotaAtual CarregarNotaAtual();
  void CarregarCfgEscritorio();
  void CarregarAliquotaISSPadrao();
  void PegarDatasInicialFinalNF(QDate& inicial, QDate& final_);

  // The send and what follows it.
  using RespostaRps = zuli::rps::RespostaRps;
  using ConsultaRps = std::function<RespostaRps(qint64 numero)>;
  // This system's query of one RPS of that batch; none when its client has
  // none in this installation.
  virtual ConsultaRps ConsultaPorRps(const zuli::rps::EnvioEmCurso& envio);
  // What the service says of a batch sent before without an answer, asked
  // RPS by RPS; unknown where the system cannot ask.
  virtual zuli::rps::SituacaoEnvio ConsultarEnvioPendente(const zuli::rps::EnvioEmCurso& envio);
  void IncrementarNumeroLote();
  bool TratarRetornoEnvio(const platform::TRetornoWS& retorno, int esperaMs = 1000);
  void ChamarConsultaLote(const QString& certificado);
  QString CriarNomeArquivoXML(const QString& fragmento, bool comLote) const;
  QString SalvarArquivoXML(const QString& conteudo, const QString& fragmento, bool comLote) const;

  // The progress frame of the form the run shows its progress on: the
  // caller's when FForm is the process that handed the run over, else this
  // run's own.
  platform::TnFraProgresso& ProgressoDoForm();

  // Set by whoever creates the generator: the form (the calling process)
  // that shows its progress.
  QObject* FForm = nullptr;
  // What a cancellation run (pCancelamento "1") answered.
  platform::TRetornoWS FRetornoCancelamento;

  zuli::rps::ContextoRps& Contexto() { return FCtx; }
  const zuli::rps::ContextoRps& Contexto() const { return FCtx; }

 protected:
  zuli::rps::ContextoRps FCtx;

 private:
  struct Faixa {
    int escritorio;
    QString serie;
    qint64 inicio, fim;
  };
  Faixa FaixaDoPainel() const;
};
