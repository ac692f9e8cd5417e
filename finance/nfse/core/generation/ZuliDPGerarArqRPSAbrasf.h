#pragma once
// The ABRASF 1.00 batch file of a range of invoices (EnviarLoteRpsEnvio),
// the template of every ABRASF generator: each element group has a hook of
// its own that a municipality's generator overrides. Every problem of the
// range is reported in one run; a batch with any is neither written nor counted.
#include <platform/decimal.h>
#include <platform/nfse.h>
#include <platform/xml.h>

#include <memory>
#include <optional>

#include "ZuliGerarArqRPS.h"

namespace zuli::rps {
struct TomadorDeclaracao;
struct ServicoDeclaracao;
}  // namespace zuli::rps

class TZuliDPGerarArqRPSAbrasf : public TZuliGerarArqRPS {
  Q_OBJECT
 public:
  TZuliDPGerarArqRPSAbrasf();
  ~TZuliDPGerarArqRPSAbrasf() override;

  void Executar() override;

  // The hooks, in the order a generator's overrides come in.
  virtual std::unique_ptr<platform::TWsdlServico> CriarWsdlServicoEnviar();
  virtual void InicializarVariaveis();
  // The name of the Id attributes of the batch and its RPS ("id"; "Id" where
  // the municipality's schema spells it so).
  virtual QString NomeElementoId() const { return QStringLiteral("id"); }
  virtual QString PegarInscrMunicEscrit();
  virtual QString PegarCodigoMunicipioEscrit();
  virtual QString PegarEmailTomador();
  virtual void CriarDocumentoXml();
  virtual void CriarTagRaiz();
  virtual void CriarTagsInicio();
  virtual void CriarTagsLoteRps();
  virtual void CriarTagsServico();
  virtual void CriarTagsPrestador();
  virtual void CriarTagsTomador();
  virtual void CriarTagsTomadorComplemEnder();
  virtual void CriarTagsTomadorEmail();
  virtual QString PegarTelefoneCliente();
  virtual void GerarRPS();
  virtual void GravarLoteEmArquivo();
  virtual void SetarValorTagQtdeRps();
  virtual QString PegarDataEmissao();
  virtual QString PegarValorIssStr();
  virtual QString PegarDiscriminacao();
  virtual QString PegarRazaoSocialTomador();
  virtual QString PegarCodigoMunicipalValidar();
  virtual QString PegarAliquotaStr();
  virtual QString PegarExtensaoArquivoLote();
  virtual void GerarLote();
  // The published schema of the batch, under the installation's schema folder;
  // empty where the file is not what the schema checks.
  virtual QString PegarArquivoSchema();

  void PodeIncluirRpsNoLote();
  QString PegarDataCompetencia();
  bool TemIssRetido();
  // Some "key=value" line of the list has that value.
  static bool MontarParametro(const QString& valor, const QString& lista);
  QString PegarNumeroEnderecoTomador();

  const QString& NomeArquivoLoteRPS() const { return FNomeArquivoLoteRPS; }
  platform::TnXMLDocument* Documento() const { return FXmlDocument.get(); }
  int QtdeRPSGerados() const { return FQtdeRPSGerados; }

 protected:
  // An element name of the family's prefix ("ListaRps" from "Lista").
  QString Nome(const QString& antes, const QString& depois = QString()) const { return antes + FPref + depois; }
  // The document's root EnviarLote…Envio in `ns`, and its Lote… as FNodeLoteRps.
  platform::XmlNode CriarLoteEnvio(const QString& ns = QString()) {
    platform::XmlNode raiz =
        FXmlDocument->CriarDocumento(Nome(QStringLiteral("EnviarLote"), QStringLiteral("Envio")), ns);
    FNodeLoteRps = raiz.AddChild(Nome(QStringLiteral("Lote")));
    return raiz;
  }
  // The withheld ISS moved to the end of the service's values, where some
  // municipalities' schemas want it.
  void MoverIssRetidoAoFim() {
    platform::XmlNode valores = FNodeInfRps.FindChild(QStringLiteral("Servico")).FindChild(QStringLiteral("Valores"));
    platform::XmlNode retido = valores.FindChild(QStringLiteral("ValorIssRetido"));
    if (retido.isNull()) return;
    const QString valor = retido.Text();
    retido.Remove();
    valores.AddChild(QStringLiteral("ValorIssRetido"), valor);
  }
  // The line of a batch problem: a warning that marks the batch.
  void Problema(const QString& texto);
  // The ABRASF 2.0x taker block of the current declaration, by its row
  // (ZuliAbrasfDeclaracao.h).
  void CriarTomadorDeclaracao(const zuli::rps::TomadorDeclaracao& linha);
  // The ABRASF 2.0x Servico block (Valores first) of the current declaration,
  // by its row (ZuliAbrasfDeclaracao.h): elements already there are filled in place.
  void CriarServicoDeclaracao(const zuli::rps::ServicoDeclaracao& linha);
  // The value of one element of that block: the family's, unless the
  // municipality fills it its own way; none leaves the element out.
  virtual std::optional<QString> ValorServicoDeclaracao(const QString& nome);
  // The invoice's issuer opted for the Simples Nacional.
  bool Optante() const;
  // The current item's ISS and withheld ISS together.
  platform::Decimal IssComRetido() const;
  // A run's first steps: the parameters read, the run's variables reset, the
  // office's system when none was handed over, the range's invoices loaded.
  void IniciarGeracao();
  // The current invoice's field, and its complement's as text.
  const platform::Field& Campo(int indice, const char* cache) const;
  QString Complem(int indice, const char* cache) const;
  // A 2.0x declaration's identification `nome` below `rps` (the invoice's
  // number, the run's series, kind 1), then the RPS's DataEmissao `emissao`
  // and Status: "1" in force, "2" cancelled.
  void CriarTagsIdentificacaoDeclaracao(platform::XmlNode& rps, const QString& nome, const QString& emissao);
  // ValorPis to ValorCsll of a Valores block: the invoice's federal withholdings.
  void CriarTagsRetencoesFederais(platform::XmlNode& valores);
  // ItemListaServico to CodigoMunicipio of the Servico block.
  void CriarTagsServicoPrestado(platform::XmlNode& servico);
  // The batch text against the published schema, where the installation keeps
  // them; a refusal is the batch's problem and leaves no file name.
  bool ValidarNoSchema(const QString& texto);
  QString Valor(int indice, const char* cache);
  // The batch's bytes to its file, or, while its success waits for a signed
  // copy (FAdiarArquivoGerado), held in memory so that both are written together.
  void EscreverLote(const QByteArray& bytes);
  // The batch as written: the held bytes, else the file's.
  QByteArray BytesDoLote() const;

  bool FPodeIncrementarLote = true;
  int FQtdeRPSGerados = 0;
  std::unique_ptr<platform::TnXMLDocument> FXmlDocument;
  QString FPref = QStringLiteral("Rps");
  QString FNomeElementoId = QStringLiteral("id");
  QString FNomeArquivoLoteRPS;
  platform::XmlNode FNodeInfRps;
  platform::XmlNode FNodeLoteRps;
  bool FNaoLimparNoVazio = false;
  // The batch's file is said by whoever writes the rest of the batch (its signed copy).
  bool FAdiarArquivoGerado = false;
  std::optional<QByteArray> FLoteRetido;  // the batch not yet written, see EscreverLote
  qint64 FUltimoRpsNumero = 0;            // the last RPS put into the batch
  platform::Decimal FTotalDeclaracao;     // the services' value of the declaration being built
};
