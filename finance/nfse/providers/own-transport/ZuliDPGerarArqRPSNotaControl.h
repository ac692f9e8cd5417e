#pragma once
// NotaControl (system 3): one EnviarLoteRpsEnvio in the namespaces of the
// office's CFGNFSE, every note checked, written as ISO-8859-1; then LoteRps
// signed, sent by SOAP 1.2 (RecepcionarLoteRps) and, once the municipality
// accepted it, its protocol and the office's batch number kept together.
#include <platform/nfse.h>
#include <platform/xml.h>

#include <QStringList>

#include "ZuliGerarArqRPSProprio.h"

namespace zuli::rps::notacontrol {

// The service code without its first "." (17.01 -> 1701, 1.02.03 -> 102.03).
QString ItemListaServico(const QString& codigo);
// Zeros in front of a phone that is not blank, up to 8 characters.
QString Telefone(const QString& numero);
bool EhRegimeEspecialTributacaoInvalido(const QString& regime);

}  // namespace zuli::rps::notacontrol

class TZuliDPGerarArqRPSNotaControl : public TZuliGerarArqRPSProprio {
  Q_OBJECT
 public:
  void Executar() override;

  // The batch built by the run signed, written with its copy, and sent.
  void GerarNFSE();
  // A send left without an answer asked about RPS by RPS.
  ConsultaRps ConsultaPorRps(const zuli::rps::EnvioEmCurso& envio) override;
  // The certificate the user chooses; empty when none.
  virtual QString EscolherCertificado();

  const QString& ArquivoLoteGerado() const { return FArquivoLoteGerado; }
  const QString& ArquivoAssinado() const { return FArquivoAssinado; }
  const QStringList& RpsRegimeEspecialInvalido() const { return FRpsRegimeEspecialInvalido; }

 private:
  void GerarRps(platform::XmlNode lista);
  void AdicionarTomador(platform::XmlNode inf);
  void Texto(platform::XmlNode pai, const QString& nome, const QString& valor);
  // The batch and, when given, its signed copy: both written aside before
  // either takes its name, then said.
  void GravarLote(const QString* assinado);
  platform::TRetornoWS CriarRetornoEnviarLoteRPS(const QString& resposta, bool& legivel);

  QString FLoteXml;  // the batch built, without its declaration
  QString FArquivoLoteGerado;
  QString FArquivoAssinado;
  QStringList FRpsRegimeEspecialInvalido;
  QString FNsEnvio, FNsTipos;
  QString FCnpjPrestador, FInscrMunicPrestador;
  int FQtdeRps = 0;
  bool FLatin1Relatado = false;
};
