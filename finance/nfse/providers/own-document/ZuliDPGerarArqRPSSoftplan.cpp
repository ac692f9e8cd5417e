// Softplan (system 108): each invoice's xmlProcessamentoNfpse signed and
// posted with a fresh token; the NFS-e comes back in the answer.
#include <platform/messages.h>
#include <platform/nfse.h>
#include <platform/registry.h>
#include <platform/text.h>
#include <platform/xml.h>

#include "ZuliCancelamentoClientes.h"
#include "ZuliProvedoresFlorianopolis.h"
#include "ZuliProvedoresNotaANota.h"
#include "ZuliProvedoresProcesso.h"
#include "ZuliNfseKitXml.h"

using namespace platform;
using namespace zuli::nfse::provedores;
namespace rps = zuli::rps;
using zuli::cancelamento::FabricaSoftplan;
using zuli::cancelamento::TnClienteSoftplan;

namespace {

// Issues one invoice at a time: it builds the request XML from the invoice data, signs it, posts
// it and reads the NFS-e out of the answer. ValidarCarregarParametros must run first, because the
// office configuration it loads is used later without a check. EnviarNota then drives the rest:
// client, request, signature, call, answer. It ends in one of three ways: an Aceite, an empty
// result when the request is only generated, or a thrown Parada once the reason is in the message
// tree. The class is reached through the name registered at the end.
const Vdconsts::RegistroMensagens mensagens{
    {"ZuliSSoftplanSemCfg", "O escritório %d não possui configuração de NFS-e: informe-a antes de enviar os RPS."},
    {"ZuliSSoftplanNota", "Lote %s Nota %s%s"},
    {"ZuliSSoftplanArquivo", "Arquivo gerado com sucesso em %s"},
    {"ZuliSSoftplanAceita",
     "O lote recebido com sucesso pelo site da prefeitura. O protocolo de recebimento é %s. Retorno do lote "
     "confirmou a geração da NFSe Nº %s"},
    {"ZuliSSoftplanRetorno", "Nota %s%s retorno: %s"},
    {"ZuliSSoftplanRespostaIncompleta",
     "Nota %s%s: a resposta do serviço não traz a NFS-e nem uma mensagem. Consulte o arquivo: %s"},
    {"ZuliSSoftplanClienteIndisponivel",
     "O envio de RPS do sistema Softplan não está disponível nesta instalação (%s)."},
};

using zuli::nfse::kit::Esc;
// Only the value is escaped, so markup passed through here would turn into text. An empty value
// still writes the element, with nothing inside.
QString El(const char* nome, const QString& valor) {
  const QString n = QString::fromLatin1(nome);
  return u'<' + n + u'>' + Esc(valor) + QStringLiteral("</") + n + u'>';
}

class TZuliDPGerarArqRPSSoftplan : public TZuliDPGerarArqRPSNotaANota {
  Q_OBJECT
 public:
  // The base class validates first. Stopping here on a missing configuration is what lets
  // CriarCliente and PegarNumeroAEDF dereference FCfgNfse directly.
  void ValidarCarregarParametros() override {
    TZuliDPGerarArqRPSNotaANota::ValidarCarregarParametros();
    FCfgNfse = TnUtilNFSE::PegarCfgNfsePorEscrit(FCtx.FParCodigoEscrit);
    if (!FCfgNfse) throw Error(Vdconsts::text("ZuliSSoftplanSemCfg", FCtx.FParCodigoEscrit));
  }

  QString MontarDescrVencimentoObs() override { return DadosAdicionaisComRetencoes(FCtx); }

  // Call it only while FCliente is set, since the AEDF number is obtained through the client.
  QString PegarConteudoArqXMLLote() override {
    // The rate is stored as a percentage and sent as a fraction: 5 becomes 0.05.
    const Decimal r = Dividir(rps::PegarAliquota(FCtx), Decimal(100));
    const Decimal t = rps::CalcularValorTotalNota(FCtx);
    const rps::TnItemDiscriminacaoArray itens = GerarItensDiscriminacao();
    const Dataset* nota = FCtx.curCFGESCRITORIO.get();
    const auto campo = [&](int ix, const char* cache) { return rps::Campo(nota, ix, cache).asString(); };
    const QString bairro = PegarBairroTomador(0);
    // A missing CFPS is not an error here: the element goes out empty.
    const std::optional<qint64> numeroCfps = PegarCFPS(*this);
    const QString cfps = numeroCfps ? QString::number(*numeroCfps) : QString();
    // A zero rate zeroes the tax bases only; the totals keep the full amount.
    const bool tributado = r > Decimal();
    QString lista;
    const QString cst = PegarCst(rps::Campo(nota, FCtx.ixSITUACAOTRIBUTARIAIPM, "ixSITUACAOTRIBUTARIAIPM").asInteger());
    for (const rps::TnItemDiscriminacao& e : itens) {
      // The discounted unit price is used, so 2 units at 50.00 give 100.00. That is the line's
      // valorTotal and, when the rate is above zero, its baseCalculo too; at rate zero the base is
      // 0.00 and valorTotal stays 100.00.
      const Decimal total = e.ValorUnitarioDescontado * e.Quantidade;
      // Each line declares its own base: the note's base spread over its lines.
      lista +=
          QStringLiteral("<itemServico>") + El("aliquota", rps::IntFormatFloat(r, 3)) +
          El("baseCalculo", rps::IntFormatFloat(tributado ? total : Decimal(), 2)) + El("cst", cst) +
          El("descricaoServico", Nutil::LimparAcentuacao(e.Descricao)) + El("idCNAE", QString::number(e.IdCNAE)) +
          El("quantidade", rps::IntFormatFloat(e.Quantidade, 2)) + El("valorTotal", rps::IntFormatFloat(total, 2)) +
          El("valorUnitario", rps::IntFormatFloat(e.ValorUnitarioDescontado, 2)) + QStringLiteral("</itemServico>");
    }
    QString inscricao = campo(FCtx.ixINSCRMUNIC, "ixINSCRMUNIC").trimmed();
    // A customer without a municipal registration, or with only blanks in it, is sent as 0 rather
    // than as an empty element.
    if (inscricao.isEmpty()) inscricao = QStringLiteral("0");
    // Moves the shared item dataset, so whatever reads its current row from here on, in this
    // method or after it, sees the last item. Keep the reads before and after this call on their
    // own sides.
    UltimoItem();
    const QString valorIss = rps::IntFormatFloat(rps::PegarValorIss(FCtx), 2);
    const QString aedf = PegarNumeroAEDF();
    // The item list is joined in by hand because its lines are already XML and El would escape
    // their tags.
    return QStringLiteral("<xmlProcessamentoNfpse>") + El("bairroTomador", bairro) +
           El("baseCalculo", tributado ? rps::IntFormatFloat(t, 2) : QStringLiteral("0")) +
           El("baseCalculoSubstituicao", QStringLiteral("0")) + El("cfps", cfps) +
           El("codigoMunicipioTomador", QString::number(rps::PegarCodigoRaisMunicipioTomador(FCtx))) +
           El("codigoPostalTomador", rps::PegarCEPTomador(FCtx)) +
           El("complementoEnderecoTomador", campo(FCtx.ixCOMPLENDERCLIENTE, "ixCOMPLENDERCLIENTE")) +
           El("dadosAdicionais", MontarDescrVencimentoObs()) +
           El("dataEmissao", rps::Campo(nota, FCtx.ixDATAEMISSAONS, "ixDATAEMISSAONS")
                                 .asDate()
                                 .toString(QStringLiteral("yyyy-MM-dd"))) +
           El("emailTomador", PegarEmailTomador()) + El("identificacaoTomador", rps::PegarInscrFederalTomador(FCtx)) +
           El("inscricaoMunicipalTomador", inscricao) + QStringLiteral("<itensServico>") + lista +
           QStringLiteral("</itensServico>") + El("logradouroTomador", PegarEnderTomador(200)) +
           El("numeroAEDF", aedf) + El("numeroEnderecoTomador", campo(FCtx.ixNUMENDERCLIENTE, "ixNUMENDERCLIENTE")) +
           El("paisTomador", QStringLiteral("1058")) +
           El("razaoSocialTomador", Nutil::LimparAcentuacao(campo(FCtx.ixTOMADOR_RAZAO, "ixTOMADOR_RAZAO"))) +
           El("telefoneTomador", PegarTelefoneTomador()) + El("ufTomador", campo(FCtx.ixSIGLAESTADO, "ixSIGLAESTADO")) +
           El("valorISSQN", valorIss) + El("valorISSQNSubstituicao", QStringLiteral("0")) +
           El("valorTotalServicos", rps::IntFormatFloat(t, 2)) + QStringLiteral("</xmlProcessamentoNfpse>");
  }

  // Signing rewrites its argument in place, hence the copy. The tag named here has to match the
  // root element that PegarConteudoArqXMLLote writes.
  QString ChamarAssinar(const QString& xml, const QString& certificado) override {
    QString texto = xml;
    TnUtilNFSE::AssinarTagXML(texto, QStringLiteral("xmlProcessamentoNfpse"), certificado,
                              QStringLiteral("TransformExcC14NWithComments;TransformEnvelopedSignature"));
    return texto;
  }

  // Sets sucesso only after an NFS-e is in nfses, which EnviarNota relies on when it takes the
  // first one. An unreadable answer or a service message comes back as text in mensagens.
  TRetornoWS MontarRetorno(const QString& resposta) override {
    TRetornoWS r;
    // Qt's toInt gives 0 when the batch number is not numeric.
    r.numeroLote = FCtx.FNumeroLote.trimmed().toInt();
    TnXMLDocument doc;
    try {
      doc.LoadFromXML(resposta);
    } catch (const Error& e) {
      r.mensagens << e.mensagem();
      return r;
    }
    const XmlNode nfpse = TnUtilNFSE::PegarNodePorNome(doc.DocumentElement(), QStringLiteral("xmlNfpse"));
    // The message is looked for inside xmlNfpse when that node exists, otherwise anywhere the
    // search reaches from the root. A message found wins over any invoice data in the same answer.
    const XmlNode mensagem = nfpse ? TnUtilNFSE::PegarNodePorNome(nfpse, QStringLiteral("message"))
                                   : TnUtilNFSE::PegarNodePorNome(doc.DocumentElement(), QStringLiteral("message"));
    if (mensagem) {
      r.mensagens << Vdconsts::text("ZuliSSoftplanRetorno", SerieNota(), NumeroNota(), mensagem.Text().trimmed());
      return r;
    }
    // Each value by its own element, wherever the service puts it; without the
    // number or the issue time there is no NFS-e: refused, never half read.
    const auto valor = [&](const char* nome) {
      return nfpse ? nfpse.FindChild(QString::fromLatin1(nome)).Text().trimmed() : QString();
    };
    const QString numero = valor("numeroSerie");
    const QDateTime emissao = TnUtilNFSE::DateTimeXMLToDateTime(valor("dataEmissao"));
    r.protocolo = valor("codigoVerificacao");
    r.dataRecebimento = TnUtilNFSE::DateTimeXMLToDateTime(valor("dataProcessamento"));
    // Returns with no message at all, though protocolo may be filled; EnviarNota supplies the text
    // for this case.
    if (numero.isEmpty() || !emissao.isValid()) return r;
    TNFSeGerada n;
    n.codigoEscrit = QString::number(FCtx.FParCodigoEscrit);
    n.serieRps = SerieNota();
    n.numeroRps = QString::number(NumeroNota());
    n.status = QStringLiteral("1");
    n.codigoVerificacao = r.protocolo;
    // Reformatted from the parsed time, so 2024-03-05T14:07:09 becomes 05/03/2024 14:07:09.
    n.dataEmissao = emissao.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    n.numeroNfse = numero;
    r.nfses << n;
    r.sucesso = true;
    return r;
  }

 protected:
  std::optional<Aceite> EnviarNota() override {
    // Created even when nothing will be sent, because the client also provides the AEDF number and
    // the log file names. An unavailable client therefore stops the note before any XML is built.
    std::unique_ptr<TnClienteSoftplan> cliente = CriarCliente();
    // Lent to PegarNumeroAEDF for the length of the build only; the local pointer keeps ownership.
    FCliente = cliente.get();
    const QString pedido = PegarConteudoArqXMLLote();
    FCliente = nullptr;
    // Building can flag errors in the context without throwing, so the flag is checked before the
    // document is signed.
    if (FCtx.FOcorreramErros) {
      MsgTree(TnTipoMensagem::ntMsgAviso, Vdconsts::text("ZuliSRpsAbrasfLoteNaoGerado"));
      throw Parada{};
    }
    const QString assinado = ChamarAssinar(pedido, FCertificado);
    if (FCtx.FIgnorarEnvio) {
      // Generated only: the signed request where a send keeps its own;
      // nothing reaches the service and nothing is recorded as sent.
      const QString arquivo = cliente->PegarNomeArqLogRequest();
      ExchangeLog::Gravar(arquivo, assinado);
      MessageNode* linha = MsgTree(TnTipoMensagem::ntMsgInformacao,
                                   Vdconsts::text("ZuliSSoftplanNota", FCtx.FNumeroLote, SerieNota(), NumeroNota()));
      MsgTree(TnTipoMensagem::ntMsgInformacao, Vdconsts::text("ZuliSSoftplanArquivo", arquivo), linha);
      return std::nullopt;
    }
    const QString resposta = Chamar(*cliente, assinado);
    TRetornoWS retorno = MontarRetorno(resposta);
    retorno.arquivo = cliente->PegarNomeArqLogResponse();
    MessageNode* linha = MsgTree(TnTipoMensagem::ntMsgInformacao,
                                 Vdconsts::text("ZuliSSoftplanNota", FCtx.FNumeroLote, SerieNota(), NumeroNota()));
    MsgTree(TnTipoMensagem::ntMsgInformacao,
            Vdconsts::text("ZuliSSoftplanArquivo", FCtx.FParPath + PegarNomeEnvio() + QStringLiteral("_request.xml")),
            linha);
    if (!retorno.sucesso) {
      // Guarantees at least one reason, so the refusal below never reports a count of 0.
      if (retorno.mensagens.isEmpty())
        retorno.mensagens << Vdconsts::text("ZuliSSoftplanRespostaIncompleta", SerieNota(), NumeroNota(),
                                            retorno.arquivo);
      MessageNode* erro =
          MsgTree(TnTipoMensagem::ntMsgErro,
                  Vdconsts::text("ZuliSRpsLoteRecusado", static_cast<int>(retorno.mensagens.size())), linha);
      for (const QString& m : retorno.mensagens) MsgTree(TnTipoMensagem::ntMsgInformacao, m, erro);
      MsgTree(TnTipoMensagem::ntMsgInformacao, Vdconsts::text("ZuliSRpsConsulteArquivo", retorno.arquivo), linha);
      // Thrown last, after the reasons and the answer's file name are in the tree for the user.
      throw Parada{};
    }
    MsgTree(TnTipoMensagem::ntMsgConfirmacao,
            Vdconsts::text("ZuliSSoftplanAceita", retorno.protocolo, retorno.nfses.first().numeroNfse), linha);
    MsgTree(TnTipoMensagem::ntMsgInformacao, Vdconsts::text("ZuliSRpsConsulteArquivo", retorno.arquivo), linha);
    return Aceite{retorno.protocolo, retorno.nfses};
  }

 private:
  std::unique_ptr<TnClienteSoftplan> CriarCliente() {
    // The factory is looked up by name at run time, so an installation without that client gets a
    // message instead of a failure at build time.
    const auto* f =
        zuli::nfse::RegistroNfse::Buscar<FabricaSoftplan>(QLatin1String(zuli::cancelamento::NomeClienteSoftplan));
    if (!f) {
      MsgTree(TnTipoMensagem::ntMsgErro, Vdconsts::text("ZuliSSoftplanClienteIndisponivel",
                                                        QLatin1String(zuli::cancelamento::NomeClienteSoftplan)));
      throw Parada{};
    }
    const TCfgNfse& c = *FCfgNfse;
    const QString senha = c.senha();
    // Registered with the exchange log before the client receives the password, so before that
    // client can make any call.
    ExchangeLog::RegistrarSegredo(senha);
    // Arguments go by position: send address, exchange name, folder, login, password, token
    // address.
    return (*f)(c.ExtrairURLDaCfgNfse(QStringLiteral("URLEnvio")), PegarNomeEnvio(), FCtx.FParPath,
                c.ExtrairURLDaCfgNfse(QStringLiteral("Login")), senha,
                c.ExtrairURLDaCfgNfse(QStringLiteral("URLToken")));
  }

  // Batch 12, series A, note 345 gives Envio_Lote12_A345. The client gets this name and EnviarNota
  // repeats it to show the request's path, so both must use this method.
  QString PegarNomeEnvio() const {
    return QStringLiteral("Envio_Lote") + FCtx.FNumeroLote + u'_' + SerieNota() + QString::number(NumeroNota());
  }

  // Leaves a missing or empty dataset untouched.
  void UltimoItem() {
    Dataset* itens = FCtx.curSERVICONOTAITEM.get();
    if (itens && !itens->isEmpty()) itens->last();
  }

  // Translates the stored tax situation into the code the request carries: 6 and 7 both give 12,
  // and 20 gives 1. A value not listed passes through unchanged, so 15 stays 15.
  static QString PegarCst(qint64 situacao) {
    switch (situacao) {
      case 1:
        return QStringLiteral("0");
      case 2:
        return QStringLiteral("4");
      case 3:
        return QStringLiteral("8");
      case 4:
        return QStringLiteral("9");
      case 5:
        return QStringLiteral("10");
      case 6:
      case 7:
        return QStringLiteral("12");
      case 8:
        return QStringLiteral("14");
      case 20:
        return QStringLiteral("1");
      default:
        return QString::number(situacao);
    }
  }

  // Area code and number are joined without a separator and cut to the first 14 characters, so an
  // overlong number loses its end.
  QString PegarTelefoneTomador() const {
    const Dataset* nota = FCtx.curCFGESCRITORIO.get();
    return (rps::Campo(nota, FCtx.ixDDDFONECLIENTE, "ixDDDFONECLIENTE").asString() +
            rps::Campo(nota, FCtx.ixNUMEROFONECLIENTE, "ixNUMEROFONECLIENTE").asString())
        .left(14);
  }

  // Dereferences both FCliente and FCfgNfse, so it works only inside the build step of EnviarNota.
  QString PegarNumeroAEDF() {
    const QString escrit = rps::Campo(FCtx.curCFGESCRITORIO.get(), FCtx.ixAEDFEscrit, "ixAEDFEscrit").asString();
    return FCliente->PegarAedfCfgNfse(escrit, *FCfgNfse);
  }

  // Empty until ValidarCarregarParametros succeeds.
  std::optional<TCfgNfse> FCfgNfse;
  // Borrowed, never deleted here; null outside the build step.
  TnClienteSoftplan* FCliente = nullptr;
};

// The class sits in an unnamed namespace, so other code can create it only through this
// registration, with the string as its key.
const ClassRegistrar gerador(Gerador("TZuliDPGerarArqRPSSoftplan", fabrica<TZuliDPGerarArqRPSSoftplan>));

}  // namespace

#include "ZuliDPGerarArqRPSSoftplan.moc"
