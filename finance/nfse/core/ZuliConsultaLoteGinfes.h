#pragma once
// What the batch query of systems 6 and 58 takes from their batch generator,
// which publishes the query's requests and the reader of its reply: the query
// finds the generator by its registered name and keeps no copy of either.
#include <platform/error.h>
#include <platform/nfse.h>

#include <QString>

namespace zuli::nfse {

inline constexpr const char* kGeradorGinfes = "TZuliDPGerarArqRPSGinfesGissOnline";

// A query reply the reader cannot take: no XML document at all (`legivel`
// false, the parser's reason as the message), or an NFS-e of the list
// without the element the message names.
class ERespostaConsultaGinfes : public platform::Error {
 public:
  ERespostaConsultaGinfes(const QString& detalhe, bool legivel) : Error(detalhe), FLegivel(legivel) {}
  bool legivel() const { return FLegivel; }

 private:
  bool FLegivel;
};

class IConsultaLoteGinfes {
 public:
  virtual ~IConsultaLoteGinfes() = default;
  // The office whose CFGNFSE gives the namespaces and whose NFS-e the reply carries.
  virtual void DefinirEscritorioConsulta(int codigoEscrit) = 0;
  // Signed on p:Protocolo; without XML declaration.
  virtual QString GerarXMLConsultarLoteRPS(const QString& cnpjPrestador, const QString& inscrMunicPrestador,
                                           const QString& protocolo, const QString& certificado) = 0;
  virtual QString GerarXMLConsultarSituacaoLoteRPS(const QString& cnpjPrestador, const QString& inscrMunicPrestador,
                                                   const QString& protocolo, const QString& certificado) = 0;
  // Messages (success false), the list of NFS-e (success true) or "Erro
  // Desconhecido"; raises ERespostaConsultaGinfes for what it cannot read.
  virtual platform::TRetornoWS CriarRetornoConsultarLoteRPS(const QString& resposta) = 0;
};

}  // namespace zuli::nfse
