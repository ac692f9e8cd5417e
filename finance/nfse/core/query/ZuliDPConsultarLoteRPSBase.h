#pragma once
// "Consultar Lote de RPS": for each batch of the interval that has a receipt
// protocol, the query process of the office's NFS-e system, run with this
// front end's parameters, messages and certificate. One batch's failure is
// its error line; the next batch is still queried.
#include <platform/process.h>
#include <platform/registry.h>

#include "ZuliDPConsultarLoteRPS.h"

using DMConsulta = platform::DMPtr<TZuliDPConsultarLoteRPS>;

// Which query process serves an office's system.
class TnFabricaConsultaLote {
 public:
  virtual ~TnFabricaConsultaLote() = default;
  // Raises EConsultarLote when the system has none.
  virtual DMConsulta CriarDPConsulta(int codigoEscrit) = 0;
};

// Installs a factory (null: the program's own) and answers the previous one.
TnFabricaConsultaLote* InstalarFabricaConsultaLote(TnFabricaConsultaLote* fabrica);
TnFabricaConsultaLote& FabricaConsultaLote();

class TZuliDPConsultarLoteRPSBase : public platform::TnDMPowerParam {
  Q_OBJECT
  // Set by name by the batch generator after a send.
  Q_PROPERTY(QObject* ProcessoUser READ ProcessoUserObj WRITE SetProcessoUserObj)
  Q_PROPERTY(QString Certificado READ Certificado WRITE SetCertificado)
 public:
  TZuliDPConsultarLoteRPSBase();

  void DataModuleCreate() override;
  void ConfigurarParametros(platform::TnpqPowerParam& params) override;
  void Executar() override;

  // The batches of the office in the interval that have a protocol, ascending.
  static QList<int> MontarListaLotes(const QString& codigoEscrit, const QString& lotes);
  // System 21 reads a file: the file is asked, the folder is not.
  void AjustarParametrosDoSistema();
  // Whether the office's municipality exchanges NFS-e through a gateway.
  static bool IntegraApiTerceiros(const QString& codigoEscrit);

  QObject* ProcessoUserObj() const { return FProcessoUser; }
  void SetProcessoUserObj(QObject* processo) { FProcessoUser = qobject_cast<platform::TnDMPowerParam*>(processo); }
  const QString& Certificado() const { return FCertificado; }
  void SetCertificado(const QString& cert) { FCertificado = cert; }
  bool FIntegraApiTerceiros = false;

 private:
  void ConsultarLote(int lote);
  // A partial answer: the batch's RPS the query left without an NFS-e, each
  // with what the service said of it, as an error.
  struct SemNfse;
  SemNfse RpsSemNfse(int lote);
  void RelatarRpsSemNfse(int lote, const SemNfse& antes, std::size_t primeiraMensagem);
  void Relatar(const QString& erro);
  platform::TnDMPowerParam* FProcessoUser = nullptr;
  QString FCertificado;
};
