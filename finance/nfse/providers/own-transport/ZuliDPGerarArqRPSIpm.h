#pragma once
// IPM (systems 4 and 5): one `nfse` file per invoice, all or nothing, signed
// for Rio do Sul; the files handed to IPM's desktop client through its
// entrada folder and its answers read back from retorno into the complements.
#include <platform/decimal.h>
#include <platform/xml.h>

#include <QList>
#include <QStringList>

#include "ZuliGerarArqRPSProprio.h"
#include "ZuliLeiauteIpm.h"

class TZuliDPGerarArqRPSIpm : public TZuliGerarArqRPSProprio {
  Q_OBJECT
 public:
  void Executar() override;
  void GerarNFSe(const QList<zuli::rps::ipm::TIpmRPS>& rps);
  // The `nfse` texts of the last run, as built (before `numero` is emptied).
  const QStringList& Documentos() const { return FDocumentos; }

 private:
  struct Nota;
  // The notes' files built and written; none when the run must stop.
  QList<zuli::rps::ipm::TIpmRPS> GerarLote(platform::TnFraProgresso& progresso);
  // One note's file as the client takes it, its number and name kept in `r`.
  QByteArray BytesDoArquivo(platform::XmlNode nota, zuli::rps::ipm::TIpmRPS& r, QString& certificado);
  // The current invoice's checks and the values its blocks share.
  Nota LerNota();
  void AdicionarNfse(platform::XmlNode lista);
  void AdicionarItens(platform::XmlNode itens, const Nota& n);
  void ProcessarRetornoRps(const zuli::rps::ipm::TIpmRPS& r, const QString& arquivo);

  QStringList FDocumentos;
  qint64 FMunicipio = 0;  // its RAIS code: some towns differ
};
