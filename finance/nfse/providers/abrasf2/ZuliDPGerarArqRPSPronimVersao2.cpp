// Systems 95 and 96 (Pronim version 2): the ABRASF 2.02 (95) or 2.03 (96)
// batch of the whole range without a namespace, one declaration "rps<n>" per
// invoice, each signed into its Rps and then the lot, posted in CDATA under
// Pronim's header of the same version. The versions differ only by the rows
// of their table.
#include <platform/error.h>
#include <platform/messages.h>

#include "ZuliAbrasf2Lote.h"
#include "ZuliNFSeFactory.h"
#include "ZuliAbrasfDeclaracao.h"
#include "ZuliProvedoresProcesso.h"
#include "ZuliWsdlPronimVersao2.h"

using namespace platform;
using namespace zuli::nfse::provedores;
namespace rps = zuli::rps;

namespace {

// Writes, signs and prepares for sending the invoice batches of two closely related layouts, with
// the differences held as data. A row of VersaoPronim is picked by system number through Versao,
// and V() gives the row of the running system to the methods that build the XML. GerarRPS drives
// one invoice from start to end, and the tag methods it calls write under the FNodeInfRps it has
// just set. The same row's layout number goes to the sending client and to the query client, so
// batch, header and query stay on one version.
struct VersaoPronim {
  int sistema;
  const char* versao;       // of LoteRps
  int layout;               // the header's: 2 is "202", 3 is "203"
  bool aliquota;            // second child of Valores
  bool competenciaEmissao;  // else the base date
  bool telefoneComDdd;      // both parts checked
  bool email;
};
// The first row doubles as the fallback of Versao, so the order of the rows matters.
constexpr VersaoPronim kVersoes[] = {
    {95, "2.02", 2, false, false, false, false},
    {96, "2.03", 3, true, true, true, true},
};

// Linear search by system number. A number not in the table gets the first row: 96 gives "2.03"
// with layout 3, while 95 and an unknown number both give "2.02" with layout 2. The reference
// points into the constant table and stays valid for the whole run.
const VersaoPronim& Versao(int sistema) {
  for (const VersaoPronim& v : kVersoes)
    if (v.sistema == sistema) return v;
  return kVersoes[0];
}

// 2 selects Cnpj; other values, zero included, select Cpf.
QString NomeDoc(qint64 tipo) { return tipo == 2 ? QStringLiteral("Cnpj") : QStringLiteral("Cpf"); }

class TZuliDPGerarArqRPSPronimVersao2 : public TZuliDPGerarArqRPSProvedor {
  Q_OBJECT
 public:
  void CriarTagRaiz() override {
    FXmlDocument->Encoding = QStringLiteral("UTF-8");
    // The member keeps the inner LoteRps and not the document's root, as the head and the list
    // hang under it.
    FNodeLoteRps =
        FXmlDocument->CriarDocumento(QStringLiteral("EnviarLoteRpsEnvio")).AddChild(QStringLiteral("LoteRps"));
    FNodeLoteRps.SetAttribute(QStringLiteral("versao"), QLatin1String(V().versao));
    FNodeLoteRps.SetAttribute(QStringLiteral("Id"), QStringLiteral("lote"));
  }
  void CriarTagsInicio() override {
    FNodeLoteRps.AddChild(QStringLiteral("NumeroLote"), QString::number(FCtx.FParLote));
    FNodeLoteRps.AddChild(QStringLiteral("CpfCnpj")).AddChild(NomeDoc(Tipo()), rps::PegarInscrFederalEscrit(FCtx));
    FNodeLoteRps.AddChild(QStringLiteral("InscricaoMunicipal"), PegarInscrMunicEscrit());
    FNodeLoteRps.AddChild(QStringLiteral("QuantidadeRps"), QStringLiteral("0"));
    // Created empty here because GerarRPS looks it up with FindChild for each invoice; leaving it
    // out would take away the parent of the declarations.
    FNodeLoteRps.AddChild(QStringLiteral("ListaRps"));
  }
  // Writes a whole declaration itself. Children appear in the order of the calls, so moving a call
  // moves its element in the XML. FNodeInfRps must be set before the tag methods run, since they
  // add to it.
  void GerarRPS() override {
    FNodeInfRps = FNodeLoteRps.FindChild(QStringLiteral("ListaRps"))
                      .AddChild(QStringLiteral("Rps"))
                      .AddChild(QStringLiteral("InfDeclaracaoPrestacaoServico"));
    // The counter holds the invoices already generated, hence the + 1: with two done, this one is
    // "rps3". The number keeps the Ids of one batch apart, which references to signed elements
    // rely on.
    FNodeInfRps.SetAttribute(QStringLiteral("Id"), QStringLiteral("rps") + QString::number(FQtdeRPSGerados + 1));
    XmlNode rpsNo = FNodeInfRps.AddChild(QStringLiteral("Rps"));
    const QString emissao = DataAbrasf(Campo(FCtx.ixDATAEMISSAONS, "ixDATAEMISSAONS").asDate());
    CriarTagsIdentificacaoDeclaracao(rpsNo, QStringLiteral("IdentificacaoRps"), emissao);
    // System 96 repeats the issue date already computed; system 95 takes the invoice's base date.
    // With an issue date of 5 March and a base date of 28 February, 96 sends 5 March and 95 sends
    // 28 February.
    FNodeInfRps.AddChild(
        QStringLiteral("Competencia"),
        V().competenciaEmissao ? emissao : DataAbrasf(Campo(FCtx.ixDATABASENS, "ixDATABASENS").asDate()));
    CriarTagsServico();
    CriarTagsPrestador();
    CriarTagsTomador();
    FNodeInfRps.AddChild(QStringLiteral("OptanteSimplesNacional"),
                         SimNaoAbrasf(rps::Campo(FCtx.curSERVICONOTACOMPLEM.get(), FCtx.ixComplemOPTANTESIMPLESNACIONAL,
                                                 "ixComplemOPTANTESIMPLESNACIONAL")));
    FNodeInfRps.AddChild(QStringLiteral("IncentivoFiscal"), QStringLiteral("2"));
  }
  void CriarTagsServico() override {
    // Names in writing order, amounts first and then the other service fields. Both systems share
    // these lists; Aliquota stays in them and is held back by value for system 95.
    static const rps::ServicoDeclaracao linha{
        "ValorServicos Aliquota ValorDeducoes ValorPis ValorCofins ValorInss ValorIr ValorCsll OutrasRetencoes "
        "ValorIss DescontoIncondicionado DescontoCondicionado",
        "IssRetido ItemListaServico CodigoTributacaoMunicipio Discriminacao CodigoMunicipio CodigoPais "
        "ExigibilidadeISS MunicipioIncidencia"};
    CriarServicoDeclaracao(linha);
  }
  std::optional<QString> ValorServicoDeclaracao(const QString& nome) override {
    // No value means no element, so in system 95 ValorServicos is followed directly by
    // ValorDeducoes.
    if (nome == u"Aliquota" && !V().aliquota) return std::nullopt;
    // The municipal taxation code is taken from the complement's CNAE field, not from a field of
    // its own.
    if (nome == u"CodigoTributacaoMunicipio")
      return Complem(FCtx.ixComplemCODIGOCNAESERVICO, "ixComplemCODIGOCNAESERVICO").trimmed();
    // This value and the next are fixed and do not look at the invoice.
    if (nome == u"CodigoPais") return QStringLiteral("1058");
    if (nome == u"ExigibilidadeISS") return QStringLiteral("1");
    return TZuliDPGerarArqRPSProvedor::ValorServicoDeclaracao(nome);
  }
  void CriarTagsPrestador() override {
    XmlNode prestador = FNodeInfRps.AddChild(QStringLiteral("Prestador"));
    prestador.AddChild(QStringLiteral("CpfCnpj")).AddChild(NomeDoc(Tipo()), rps::PegarInscrFederalEscrit(FCtx));
    prestador.AddChild(QStringLiteral("InscricaoMunicipal"), PegarInscrMunicEscrit());
  }
  void CriarTagsTomador() override {
    const QString cliente = Campo(FCtx.ixCODIGOCLIENTE, "ixCODIGOCLIENTE").asString().trimmed();
    rps::TomadorDeclaracao linha;
    // Both callbacks borrow locals by reference, so they must not outlive this method; they are
    // consumed by the call at its end.
    linha.faltou = [&](rps::TomadorDeclaracao::Falta f) { Problema(FaltaNoCliente(f, cliente)); };
    linha.complemento = false;
    linha.contato = [&](XmlNode& contato) {
      const QString numero = Campo(FCtx.ixNUMEROFONECLIENTE, "ixNUMEROFONECLIENTE").asString().trimmed();
      // System 95 sends the bare number, unchecked, and stops before the e-mail. System 96 goes on
      // to check both parts and join them: area code "11" and number "33334444" give "1133334444".
      if (!V().telefoneComDdd) {
        contato.AddChild(QStringLiteral("Telefone"), numero);
        return;
      }
      const QString ddd = Campo(FCtx.ixDDDFONECLIENTE, "ixDDDFONECLIENTE").asString().trimmed();
      // Two separate checks, so a customer lacking both parts is examined for both.
      if (ddd.isEmpty()) Problema(Vdconsts::text("ZuliSPronim2SemDdd", cliente));
      if (numero.isEmpty()) Problema(Vdconsts::text("ZuliSPronim2SemTelefone", cliente));
      contato.AddChild(QStringLiteral("Telefone"), ddd + numero);
      contato.AddChild(QStringLiteral("Email"), PrimeiroEmail(Campo(FCtx.ixEMAILCLIENTE, "ixEMAILCLIENTE").asString()));
    };
    CriarTomadorDeclaracao(linha);
  }
  QString PegarArquivoSchema() override { return {}; }
  // Builds the client through a factory of its own type because the layout number has to be passed
  // along. An unregistered client ends in an Error naming the system and the client, before
  // anything is sent.
  std::unique_ptr<TWsdlServico> CriarWsdlServicoEnviar() override {
    const auto* fabrica = zuli::nfse::RegistroNfse::Buscar<zuli::nfse::soap::FabricaPronimVersao2>(ClienteEnvio());
    if (!fabrica)
      throw Error(Vdconsts::text("ZuliSProvEnvioIndisponivel", static_cast<int>(FCtx.FSistemaNFSe), ClienteEnvio()));
    std::unique_ptr<TWsdlServico> servico =
        (*fabrica)(TnUtilNFSE::VarNfse(QStringLiteral("URLEnvio"), FCtx.FParCodigoEscrit, true),
                   QStringLiteral("Envio_Lote_") + QString::number(FCtx.FParLote), FCtx.FParPath, V().layout);
    // Read while the client is still at hand; ownership passes to the caller with the return.
    FLogResposta = servico->PegarNomeArqLogResponse();
    return servico;
  }

 protected:
  QString ClienteEnvio() const override { return QStringLiteral("TWsdlServicoEnviarPronimVersao2"); }
  // In no namespace, as its batch query asks.
  ConsultaRpsProvedor ConsultaRpsDoSistema(int escritorio) const override {
    const QString cliente = QStringLiteral("TWsdlServicoConsultarRpsPronimVersao2");
    // Asked before the run reads the office: its layout by the office's system.
    const int layout = Versao(TnUtilNFSE::PegarSistemaNFSeEscritorio(escritorio)).layout;
    // The lambda runs after this method has returned, so it captures the client name and layout by
    // value. It gives a null client when the factory is not registered, where
    // CriarWsdlServicoEnviar throws.
    return {cliente, {QString(), true}, {}, [cliente, layout](const zuli::nfse::ConfigServicoWsdl& cfg) {
              const auto* fabrica = zuli::nfse::RegistroNfse::Buscar<zuli::nfse::soap::FabricaPronimVersao2>(cliente);
              return fabrica ? std::unique_ptr<TWsdlServico>((*fabrica)(cfg.url, cfg.descricao, cfg.pastaLog, layout))
                             : nullptr;
            }};
  }
  // The declarations are listed apart from the batch: the batch's signature covers the signed
  // declarations inside it, so it has to come after them.
  std::optional<Assinaturas> AssinaturasEnvio() const override {
    return Assinaturas{{QStringLiteral("InfDeclaracaoPrestacaoServico")}, {QStringLiteral("LoteRps")}};
  }

 private:
  // Looked up at each call, so the row follows the context's system number without a copy to keep
  // in step.
  const VersaoPronim& V() const { return Versao(static_cast<int>(FCtx.FSistemaNFSe)); }
  qint64 Tipo() const { return Campo(FCtx.ixTipoInscrEscrit, "ixTipoInscrEscrit").asInteger(); }
};

const ClassRegistrar gerador(Gerador("TZuliDPGerarArqRPSPronimVersao2", fabrica<TZuliDPGerarArqRPSPronimVersao2>));

// The keys must match those used in CriarTagsTomador; %s takes the customer code passed there.
const Vdconsts::RegistroMensagens mensagens{
    {"ZuliSPronim2SemDdd", "Cliente %s não possui DDD informado no cadastro de Pessoa"},
    {"ZuliSPronim2SemTelefone", "Cliente %s não possui telefone informado no cadastro de Pessoa"},
};

}  // namespace

#include "ZuliDPGerarArqRPSPronimVersao2.moc"
