#pragma once
// IPM (systems 4 and 5): one `nfse` file per invoice, all or nothing, signed
// for Rio do Sul; the files handed to IPM's desktop client through its
// entrada folder and its answers read back from retorno into the complements.
#include <platform/decimal.h>
#include <platform/xml.h>

#include <QList>
#include <QStringList>

#include "ZuliGerarArqRPSProprio.h"

namespace zuli::rps::ipm {

// Money with the comma IPM's client takes, whatever the locale ("1234,50").
QString Dinheiro(const platform::Decimal& valor);
// A municipal code without "." written by its length (15 -> 1.05, 105 -> 1.05, 1701 -> 17.01).
QString NormalizarCodigoMunicipal(const QString& codigo);
// The code without its first "."; on the one-line path zero-filled to 4, per
// item one "0" in front of what is shorter than 4.
QString CodigoItemLista(const QString& codigo, bool umaLinha);
// The answer text to parse: up to the first "<codigo_html>", closed; whole without it.
QString ExtrairXmlRelevante(const QString& texto);

struct TIpmRPS {
  QString Numero;
  QString Arquivo;
};

}  // namespace zuli::rps::ipm

class TZuliDPGerarArqRPSIpm : public TZuliGerarArqRPSProprio {
  Q_OBJECT
 public:
  void Executar() override;
  void GerarNFSe(const QList<zuli::rps::ipm::TIpmRPS>& rps);

  // The `nfse` texts of the last run, as built (before `numero` is emptied).
  const QStringList& Documentos() const { return FDocumentos; }
  QString PastaEntrada() const;
  QString PastaRetorno() const;

 private:
  // The notes' files built and written; none when the run must stop.
  QList<zuli::rps::ipm::TIpmRPS> GerarLote(platform::TnFraProgresso& progresso);
  // One note's file as the client takes it, its number and name kept in `r`.
  QByteArray BytesDoArquivo(platform::XmlNode nota, zuli::rps::ipm::TIpmRPS& r, QString& certificado);
  void AdicionarNfse(platform::XmlNode lista);
  void AdicionarTomador(platform::XmlNode tomador);
  void AdicionarItens(platform::XmlNode itens, bool temComplemento, const QString& codigo,
                      const platform::Decimal& aliquotaExcecao, const platform::Decimal& retido,
                      const platform::Decimal& total, const SomasItens& somas);
  void ProcessarRetornoRps(const zuli::rps::ipm::TIpmRPS& r);

  QStringList FDocumentos;
  bool FEhAraquariSC = false, FEhRioDoSulSC = false, FEhSaoBentoSulSC = false;
};
