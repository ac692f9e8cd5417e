#pragma once
// The base of every batch query: the office and the batch's protocol, the
// all-or-nothing write of the issued NFS-e into the invoice complements, the
// messages into the tree of the process that owns the run, the request and
// answer files and the certificate. The front end runs one per batch.
#include <platform/error.h>
#include <platform/nfse.h>
#include <platform/process.h>
#include <platform/registry.h>
#include <platform/xml.h>

#include <QDateTime>
#include <optional>

#include "ZuliNFSeFactory.h"

// A refusal of the query of one batch; the front end shows it and goes on.
using zuli::nfse::EConsultarLote;

// The registration of a system's batch query: never opened from a menu of its
// own, the front end "Consultar Lote de RPS" runs it per batch and lends it its right.
platform::ClassInfo ConsultaOculta(const char* nome, platform::DataModuleFactory criar);

class TZuliDPConsultarLoteRPS : public platform::TnDMPowerParam {
  Q_OBJECT
 public:
  TZuliDPConsultarLoteRPS();

  void DataModuleCreate() override;
  void ConfigurarParametros(platform::TnpqPowerParam& params) override;
  void Executar() override;

  // The query itself; the base serves the systems whose query it carries.
  virtual void Consultar();
  void ValidarArquivoOrigem();
  void PegarDadosConsulta();
  // The rows written; an entry that matches no invoice is a warning.
  int AtualizarDadosServicoNotaComplem(const platform::TNFSeGeradaArray& nfses);
  void TratarRetornoWSAtualizarRPS(const platform::TRetornoWS& retorno);
  // The answer's own message: its NFS-e written and listed, or its problems.
  void MostrarRetornoComMensagem(const platform::TRetornoWS& retorno);
  platform::MessageNode* MostrarMensagemNaTree(const QString& mensagem, platform::TnTipoMensagem tipo,
                                               const QStringList& secundarias = {});
  QStringList MontarArrayDescrNFSeGeradas(const platform::TNFSeGeradaArray& nfses) const;
  QString SalvarXmlWS(const QString& conteudo, const QString& nomeSistemaNFSe, const QString& nomeServico);
  // "2023-05-22T10:15:30" → "22.05.2023 10.15.30"; an empty text raises.
  static QString TransformarDate(const QString& data);
  // ISO 8601, "dd/mm/yyyy[ hh:mm:ss]" or "dd.mm.yyyy[ hh.nn.ss]"; nothing else.
  static std::optional<QDateTime> LerDataHora(const QString& texto);
  QString PegarCert();
  void AssinarTagXML(QString& xml, const QString& tag);
  bool EhAmbienteHomologacao() const;

  platform::TnDMPowerParam* ProcessoUser();
  void SetProcessoUser(platform::TnDMPowerParam* processo) { FProcessoUser = processo; }
  const QString& CertSelecionado() const { return FCertSelecionado; }
  void SetCertSelecionado(const QString& cert) { FCertSelecionado = cert; }
  int SistemaNF() const { return FSistemaNF; }

  int FParCodigoEscrit = 0;
  int FParNumeroLoteRPS = 0;
  QString FCnpjEscrit;
  QString FInscrMunicEscrit;
  QString FProtocolo;
  QString FCert;
  QString FCertSelecionado;
  QString FSerieRPSOriginal;
  QString FParPastaDestino;
  QString FParNomeArquivoOrigem;
  QString FIDNotaTerceiros;
  QString FCodigoRAIS;
  int FCodigoFederal = 0;
  int FNumeroNSInicio = 0;
  int FNumeroNSFim = 0;
  QDateTime FDataEmissao;
  int FSistemaNF = 0;
  QObject* FForm = nullptr;

 protected:
  // The answer's element `nome`, at any depth (with `limparVazios`, emptied
  // elements removed first); null when the answer is no XML or lacks it.
  static platform::XmlNode ElementoDaResposta(platform::TnXMLDocument& doc, const QString& xml, const QString& nome,
                                              bool limparVazios = true);
  // The paths of the older systems, run through Consultar.
  void ConsultarLoteRPSIPM();
  void ConsultarLoteRPSDSF();
  void ConsultarLoteRPSBetha();
  void ConsultarLoteRPSBethaVersao2();
  void ConsultarLoteRPSAbrasf();
  platform::TRetornoWS MontarRetornoWSBethaVersao2(const QString& xmlRetorno);
  // NotaControl (situation, then the batch) and Giss/Ginfes (the batch, signed).
  void ExecutarNotaControl();
  static QString MontarCabecalhoGiss(const QString& nsCabecalho);
  // The folder where the provider's desktop client leaves its answers.
  QString PastaRetornoIPM() const;
  // The text of the answer file up to "<codigo_html>", its root closed again.
  static QString ExtrairXmlRelevanteDeRetornoIPM(const QString& nomeArqXml);
  // Posts the envelope up to four times while the answer is blank.
  QString PostarBetha(const QString& envelope, const QString& url);
  QString ChaveCfg(const QString& chave) const;

  // The number of the confirmation: the rows written.
  QString TextoConfirmacao(int gravadas) const;
  // "Para mais informações, consulte o arquivo: …".
  void MostrarArquivo(const QString& arquivo);

 private:
  platform::TnDMPowerParam* FProcessoUser = nullptr;
};
