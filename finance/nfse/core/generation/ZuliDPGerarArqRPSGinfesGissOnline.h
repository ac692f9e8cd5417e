#pragma once
// The Ginfes and GissOnline batch (systems 6 and 58): EnviarLoteRpsEnvio of
// version 3 with prefixed elements in the namespaces of the office's CFGNFSE,
// every note checked, written as ISO-8859-1, then LoteRps signed and sent
// with the version-3 header, the protocol kept and the batch queried once.
#include <platform/nfse.h>

#include <memory>
#include <optional>

#include "ZuliConsultaLoteGinfes.h"
#include "ZuliGerarArqRPS.h"

namespace zuli::nfse {
class TnWsdlGinfes;
}

namespace zuli::rps {

// A small element tree with "p:" and "p1:" names; written without the
// elements that end up empty.
struct NoGinfes {
  QString nome;
  QString texto;
  QList<NoGinfes> filhos;
  // The child of that name, created at the end when missing.
  NoGinfes& Filho(const QString& nome);
  NoGinfes& Adicionar(const QString& nome, const QString& texto = QString());
  bool Vazio() const;
};

// 2 -> x.0y, 3 -> x.yz, 4 -> xy.zw; then the dot out and a 0 in front of
// what is shorter than 4 characters.
QString ItemListaServicoGinfes(const QString& codigo);
// "SN" for a blank number or one made of zeros; anything else as it is.
QString NumeroEnderecoGinfes(const QString& numero);
// Area code and number, left-padded with zeros to 8 characters when not blank.
QString TelefoneGinfes(const QString& ddd, const QString& numero);
// "ValorServicos" to "IssRetido" of an ABRASF 1.00 Valores block, in the
// schema's order, each name after `prefixo`.
void AdicionarValoresRetidos(NoGinfes& valores, const QString& prefixo, const ValoresNota& v);

}  // namespace zuli::rps

class TZuliDPGerarArqRPSGinfesGissOnline : public TZuliGerarArqRPS, public zuli::nfse::IConsultaLoteGinfes {
  Q_OBJECT
 public:
  TZuliDPGerarArqRPSGinfesGissOnline();
  ~TZuliDPGerarArqRPSGinfesGissOnline() override;

  void Executar() override;

  // Transmission of the batch built by the run.
  virtual void GerarNFSE();
  // The signed batch sent; `enviado` false when the call itself failed.
  virtual platform::TRetornoWS EnviarLoteRPS(const QString& xmlLoteRPS, const QString& certificado, bool& enviado);
  virtual void AssinarTagXML(QString& xml, const QString& nomeTag, const QString& certificado);
  virtual std::unique_ptr<zuli::nfse::TnWsdlGinfes> GetServiceGinfesInstancia(const QString& certificado);
  QString MontarCabecalho();
  // Each RPS by the service's ConsultarNfsePorRpsV3.
  ConsultaRps ConsultaPorRps(const zuli::rps::EnvioEmCurso& envio) override;
  platform::TRetornoWS CriarRetornoEnviarLoteRPS(const QString& resposta);

  // The batch query of these systems: its requests and its reader.
  void DefinirEscritorioConsulta(int codigoEscrit) override;
  QString GerarXMLConsultarLoteRPS(const QString& cnpjPrestador, const QString& inscrMunicPrestador,
                                   const QString& protocolo, const QString& certificado) override;
  QString GerarXMLConsultarSituacaoLoteRPS(const QString& cnpjPrestador, const QString& inscrMunicPrestador,
                                           const QString& protocolo, const QString& certificado) override;
  platform::TRetornoWS CriarRetornoConsultarLoteRPS(const QString& resposta) override;

  const QString& PathArquivoGerado() const { return FPathArquivoGerado; }
  const QString& PathArquivoAssinado() const { return FPathArquivoAssinado; }

 protected:
  // The certificate the user chooses; empty or "Nenhum…" when none.
  virtual QString EscolherCertificado();
  // A run that must not reach the municipality: signs and keeps the copy.
  void GerarSemEnvio();

 private:
  void GerarRps(zuli::rps::NoGinfes& lista, bool temComplemento);
  void ProblemaNota(const QString& texto);
  QString Texto(zuli::rps::NoGinfes& pai, const QString& nome, const QString& valor);
  QString ProcurarItemListaServico(QString& servicoSemCodigo);
  // The batch and, when given, its signed copy: both written aside before
  // either takes its name, then said (the copy only when it is not sent);
  // the office's lot is kept only then.
  void GravarLote(const QString* assinado, bool semEnvio);
  QString Schema(const QString& arquivo) const;
  QString GerarXMLConsulta(const QString& raiz, const QString& chaveNs, const QString& cnpjPrestador,
                           const QString& inscrMunicPrestador, const QString& protocolo, const QString& certificado);

  QString FLoteXml;  // the batch built, without its declaration
  QString FPathArquivoGerado;
  QString FPathArquivoAssinado;
  QString FNsEnvio, FNsTipos;
  QString FCnpjPrestador, FInscrMunicPrestador;
  int FQtdeRps = 0;
  bool FLatin1Relatado = false;
  std::optional<platform::TCfgNfse> FCfgNfse;
};
