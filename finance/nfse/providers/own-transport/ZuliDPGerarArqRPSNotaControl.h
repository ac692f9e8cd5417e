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
  // A send left without an answer asked about RPS by RPS.
  ConsultaRps ConsultaPorRps(const zuli::rps::EnvioEmCurso& envio) override;

 private:
  bool GerarLote(platform::TnFraProgresso& progresso);
  void GerarRps(platform::XmlNode lista);
  void AdicionarTomador(platform::XmlNode inf);
  // The batch built by the run signed, written with its copy, and sent.
  void GerarNFSE();
  // The batch and, when given, its signed copy: both written aside before
  // either takes its name, then said.
  void GravarLote(const QString* assinado);
  platform::TRetornoWS CriarRetornoEnviarLoteRPS(const QString& resposta);
  void RelatarRecusa(const platform::TnStringArray& mensagens);

  QString FLoteXml;  // the batch built, without its declaration
  QStringList FRpsRegimeEspecialInvalido;
  QString FCnpjPrestador, FInscrMunicPrestador;
  QString FMunicipio;  // the office's, by its federal code
};
