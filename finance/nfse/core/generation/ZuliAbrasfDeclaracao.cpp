#include "ZuliAbrasfDeclaracao.h"

#include <platform/messages.h>

#include "ZuliDPGerarArqRPSAbrasfWS.h"
#include "ZuliNfseClasses.h"

using namespace platform;
namespace rps = zuli::rps;

namespace {

const QString NamespaceAbrasf2 = QStringLiteral("http://www.abrasf.org.br/nfse.xsd");

QString Data(const Field& f) { return f.asDate().toString(QStringLiteral("yyyy-MM-dd")); }

QString SimNao(const Field& f) {
  return f.asString().trimmed() == QLatin1String("1") ? QStringLiteral("1") : QStringLiteral("2");
}

}  // namespace

void TZuliDPGerarArqRPSAbrasf::CriarTomadorDeclaracao(const rps::TomadorDeclaracao& linha) {
  using Linha = rps::TomadorDeclaracao;
  const Dataset* notas = FCtx.curCFGESCRITORIO.get();
  const auto campo = [&](int ix, const char* cache) -> const Field& { return rps::Campo(notas, ix, cache); };
  const auto faltou = [&](Linha::Falta f) {
    if (linha.faltou)
      linha.faltou(f);
    else
      Problema(Vdconsts::text("ZuliSRpsAbrasfSemRazaoSocial"));
  };
  XmlNode tomador = FNodeInfRps.AddChild(QStringLiteral("Tomador"));
  XmlNode identificacao = tomador.AddChild(QStringLiteral("IdentificacaoTomador"));
  identificacao.AddChild(QStringLiteral("CpfCnpj"))
      .AddChild(
          campo(FCtx.ixTIPOINSCR, "ixTIPOINSCR").asInteger() == 2 ? QStringLiteral("Cnpj") : QStringLiteral("Cpf"),
          rps::PegarInscrFederalTomador(FCtx));
  if (linha.identificacao) linha.identificacao(identificacao);
  if (campo(FCtx.ixTOMADOR_RAZAO, "ixTOMADOR_RAZAO").isNull()) faltou(Linha::Falta::Razao);
  tomador.AddChild(QStringLiteral("RazaoSocial"), PegarRazaoSocialTomador());
  XmlNode endereco = tomador.AddChild(QStringLiteral("Endereco"));
  endereco.AddChild(QStringLiteral("Endereco"), PegarEnderTomador(125));
  const Field& numero = campo(FCtx.ixNUMENDERCLIENTE, "ixNUMENDERCLIENTE");
  if (linha.numeroExigido && numero.isNull()) faltou(Linha::Falta::Numero);
  endereco.AddChild(QStringLiteral("Numero"),
                    rps::ForcarTag(linha.numero == Linha::Numero::Aparado    ? numero.asString().trimmed()
                                   : linha.numero == Linha::Numero::Guardado ? numero.asString()
                                                                             : PegarNumeroEnderecoTomador()));
  if (linha.complemento)
    endereco.AddChild(QStringLiteral("Complemento"),
                      campo(FCtx.ixCOMPLENDERCLIENTE, "ixCOMPLENDERCLIENTE").asString().left(60));
  endereco.AddChild(QStringLiteral("Bairro"), PegarBairroTomador(60));
  endereco.AddChild(QStringLiteral("CodigoMunicipio"), rps::PegarCodigoIbgeTomador(FCtx));
  endereco.AddChild(QStringLiteral("Uf"), campo(FCtx.ixSIGLAESTADO, "ixSIGLAESTADO").asString().trimmed());
  if (linha.pais != Linha::Pais::Nenhum) {
    const Field& pais = campo(FCtx.ixCODIGOPAIS, "ixCODIGOPAIS");
    if (linha.pais == Linha::Pais::Exigido && pais.isNull()) faltou(Linha::Falta::Pais);
    endereco.AddChild(QStringLiteral("CodigoPais"), pais.asString());
  }
  endereco.AddChild(QStringLiteral("Cep"), rps::PegarCEPTomador(FCtx));
  XmlNode contato = tomador.AddChild(QStringLiteral("Contato"));
  if (linha.contato) {
    linha.contato(contato);
    return;
  }
  contato.AddChild(QStringLiteral("Telefone"), PegarTelefoneCliente());
  contato.AddChild(QStringLiteral("Email"), linha.email ? linha.email() : PegarEmailTomador());
}

template <class G>
QString TZuliAbrasfDeclaracao<G>::NomeDocumento(const Field& tipo) {
  return tipo.asInteger() == 2 ? QStringLiteral("Cnpj") : QStringLiteral("Cpf");
}

template <class G>
void TZuliAbrasfDeclaracao<G>::CriarTagRaiz() {
  XmlNode raiz = this->FXmlDocument->CriarDocumento(
      QStringLiteral("EnviarLote") + this->FPref + QStringLiteral("SincronoEnvio"), NamespaceAbrasf2);
  this->FNodeLoteRps = raiz.AddChild(QStringLiteral("Lote") + this->FPref);
  this->FNodeLoteRps.SetAttribute(this->FNomeElementoId, QStringLiteral("lote1"));
}

template <class G>
void TZuliAbrasfDeclaracao<G>::CriarTagsInicio() {
  auto& ctx = this->FCtx;
  XmlNode& lote = this->FNodeLoteRps;
  lote.ChildNodes(QStringLiteral("NumeroLote")).SetText(QString::number(ctx.FParLote));
  lote.ChildNodes(QStringLiteral("CpfCnpj"))
      .ChildNodes(NomeDocumento(rps::Campo(ctx.curCFGESCRITORIO.get(), ctx.ixTipoInscrEscrit, "ixTipoInscrEscrit")))
      .SetText(rps::PegarInscrFederalEscrit(ctx));
  lote.ChildNodes(QStringLiteral("InscricaoMunicipal")).SetText(this->PegarInscrMunicEscrit());
  lote.ChildNodes(QStringLiteral("Quantidade") + this->FPref).SetText(QStringLiteral("0"));
}

template <class G>
void TZuliAbrasfDeclaracao<G>::CriarTagsLoteRps() {
  auto& ctx = this->FCtx;
  const Dataset* notas = ctx.curCFGESCRITORIO.get();
  const QString& pref = this->FPref;
  XmlNode entrada = this->FNodeLoteRps.ChildNodes(QStringLiteral("Lista") + pref).AddChild(pref);
  this->FNodeInfRps = entrada.AddChild(QStringLiteral("InfDeclaracaoPrestacaoServico"));
  this->FNodeInfRps.SetAttribute(this->FNomeElementoId, QString::number(FIdDeclaracao));
  XmlNode rpsNo = this->FNodeInfRps.AddChild(pref);
  XmlNode id = rpsNo.ChildNodes(QStringLiteral("Identificacao") + pref);
  id.ChildNodes(QStringLiteral("Numero")).SetText(rps::Campo(notas, ctx.ixNUMERONS, "ixNUMERONS").asString().trimmed());
  id.ChildNodes(QStringLiteral("Serie")).SetText(ctx.FParSerieNF);
  id.ChildNodes(QStringLiteral("Tipo")).SetText(QStringLiteral("1"));
  const QString emissao = Data(rps::Campo(notas, ctx.ixDATAEMISSAONS, "ixDATAEMISSAONS"));
  rpsNo.ChildNodes(QStringLiteral("DataEmissao")).SetText(emissao);
  rpsNo.ChildNodes(QStringLiteral("Status"))
      .SetText(rps::Campo(notas, ctx.ixOPERACAO, "ixOPERACAO").asString().trimmed() == QLatin1String("0")
                   ? QStringLiteral("1")
                   : QStringLiteral("2"));
  this->FNodeInfRps.ChildNodes(QStringLiteral("Competencia")).SetText(emissao);
}

template <class G>
void TZuliAbrasfDeclaracao<G>::CriarTagsServico() {
  auto& ctx = this->FCtx;
  const Decimal servicos = rps::CalcularValorTotalNota(ctx);
  ctx.curSERVICONOTAITEM->first();
  XmlNode servico = this->FNodeInfRps.ChildNodes(QStringLiteral("Servico"));
  XmlNode valores = servico.ChildNodes(QStringLiteral("Valores"));
  valores.ChildNodes(QStringLiteral("ValorServicos")).SetText(rps::IntFormatFloat(servicos, 2));
  valores.ChildNodes(QStringLiteral("ValorPis")).SetText(this->Valor(ctx.ixVALORPIS, "ixVALORPIS"));
  valores.ChildNodes(QStringLiteral("ValorCofins")).SetText(this->Valor(ctx.ixVALORCOFINS, "ixVALORCOFINS"));
  valores.ChildNodes(QStringLiteral("ValorInss")).SetText(this->Valor(ctx.ixVALORINSS, "ixVALORINSS"));
  valores.ChildNodes(QStringLiteral("ValorIr")).SetText(this->Valor(ctx.ixVALORIRRF, "ixVALORIRRF"));
  valores.ChildNodes(QStringLiteral("ValorCsll")).SetText(this->Valor(ctx.ixVALORCSLL, "ixVALORCSLL"));
  valores.ChildNodes(QStringLiteral("ValorIss")).SetText(this->PegarValorIssStr());
  valores.ChildNodes(QStringLiteral("Aliquota")).SetText(this->PegarAliquotaStr());
  // Withheld is any amount above zero, compared exactly.
  servico.ChildNodes(QStringLiteral("IssRetido"))
      .SetText(this->TemIssRetido() ? QStringLiteral("1") : QStringLiteral("2"));
  servico.ChildNodes(QStringLiteral("ItemListaServico")).SetText(this->PegarCodigoMunicipalValidar());
  const Dataset* complem = ctx.curSERVICONOTACOMPLEM.get();
  servico.ChildNodes(QStringLiteral("CodigoTributacaoMunicipio"))
      .SetText(rps::Campo(complem, ctx.ixComplemCODIGOTRIBMUNICSERVICO, "ixComplemCODIGOTRIBMUNICSERVICO").asString());
  servico.ChildNodes(QStringLiteral("Discriminacao")).SetText(this->PegarDiscriminacao());
  const QString municipio = rps::PegarCodigoIbgePrestacaoServico(ctx);
  servico.ChildNodes(QStringLiteral("CodigoMunicipio")).SetText(municipio);
  servico.ChildNodes(QStringLiteral("ExigibilidadeISS"))
      .SetText(rps::Campo(complem, ctx.ixComplemNATUREZAOPERACAO, "ixComplemNATUREZAOPERACAO").asString());
  servico.ChildNodes(QStringLiteral("MunicipioIncidencia")).SetText(municipio);
}

template <class G>
void TZuliAbrasfDeclaracao<G>::CriarTagsPrestador() {
  auto& ctx = this->FCtx;
  XmlNode prestador = this->FNodeInfRps.ChildNodes(QStringLiteral("Prestador"));
  prestador.ChildNodes(QStringLiteral("CpfCnpj"))
      .ChildNodes(NomeDocumento(rps::Campo(ctx.curCFGESCRITORIO.get(), ctx.ixTipoInscrEscrit, "ixTipoInscrEscrit")))
      .SetText(rps::PegarInscrFederalEscrit(ctx));
  prestador.ChildNodes(QStringLiteral("InscricaoMunicipal")).SetText(this->PegarInscrMunicEscrit());
}

template <class G>
void TZuliAbrasfDeclaracao<G>::CriarTagsTomador() {
  rps::TomadorDeclaracao linha;
  // The takers' registration is not sent: these municipalities take the fixed text.
  linha.identificacao = [](XmlNode& id) {
    id.AddChild(QStringLiteral("InscricaoMunicipal"), QStringLiteral("000000"));
  };
  linha.pais = rps::TomadorDeclaracao::Pais::Sempre;
  this->CriarTomadorDeclaracao(linha);
}

template <class G>
void TZuliAbrasfDeclaracao<G>::CriarTagsFimRps() {
  auto& ctx = this->FCtx;
  const Dataset* complem = ctx.curSERVICONOTACOMPLEM.get();
  XmlNode& inf = this->FNodeInfRps;
  // Built always; it goes with the empty elements when there is no ART.
  inf.ChildNodes(QStringLiteral("ConstrucaoCivil"))
      .ChildNodes(QStringLiteral("Art"))
      .SetText(rps::Campo(complem, ctx.ixComplemARTCONTRUCAOCIVIL, "ixComplemARTCONTRUCAOCIVIL").asString());
  inf.ChildNodes(QStringLiteral("RegimeEspecialTributacao"))
      .SetText(zuli::nfse::RegimeEspecialNoEsquema(
          rps::Campo(complem, ctx.ixComplemREGIMEESPECIALTRIBUTACAO, "ixComplemREGIMEESPECIALTRIBUTACAO").asString()));
  inf.ChildNodes(QStringLiteral("OptanteSimplesNacional"))
      .SetText(SimNao(rps::Campo(complem, ctx.ixComplemOPTANTESIMPLESNACIONAL, "ixComplemOPTANTESIMPLESNACIONAL")));
  inf.ChildNodes(QStringLiteral("IncentivoFiscal"))
      .SetText(SimNao(rps::Campo(complem, ctx.ixComplemINCENTIVADORCULTURAL, "ixComplemINCENTIVADORCULTURAL")));
}

template <class G>
void TZuliAbrasfDeclaracao<G>::GerarRPS() {
  CriarTagsLoteRps();
  CriarTagsServico();
  CriarTagsPrestador();
  CriarTagsTomador();
  CriarTagsFimRps();
  ++FIdDeclaracao;
}

template class TZuliAbrasfDeclaracao<TZuliDPGerarArqRPSAbrasf>;
template class TZuliAbrasfDeclaracao<TZuliDPGerarArqRPSAbrasfWSLimiteRps>;
template class TZuliAbrasfDeclaracao<TZuliDPGerarArqRPSAbrasfWSGenerico>;
template class TZuliAbrasfDeclaracao<TZuliDPGerarArqRPSAbrasfWS>;
