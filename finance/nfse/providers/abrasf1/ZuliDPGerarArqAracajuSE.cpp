// System 106 (Aracaju): the ABRASF 1.00 tree in the national-layout namespace
// with the schema prefixes, the lot named after its number, ids named "Id";
// sent unsigned with the office's certificate on TLS, and queried at once by
// its own query, situation first, whose messages are "Mensagem - Correcao".
#include <platform/messages.h>
#include <platform/registry.h>
#include <platform/text.h>

#include "ZuliProvedoresProcesso.h"
#include "ZuliWebServicePR0094.h"

using namespace platform;
using namespace zuli::nfse::provedores;
using zuli::nfse::kit::Esc;

namespace {

const Vdconsts::RegistroMensagens mensagens{
    {"ZuliSAracajuNaoProcessado", "Lote ainda não processado."},
    {"ZuliSAracajuConsultaFalhou", "O lote foi aceito, mas a consulta do lote não foi concluída: %s"},
};

const char* const kConsulta = "TZuliConsultarLoteRPSAracajuSE";

class TZuliConsultarLoteRPSAracajuSE : public TZuliDPConsultarLoteRPSProvedor {
  Q_OBJECT
 public:
  void Consultar() override {
    // Run by the generator without Executar: it reads its own parameters.
    ValidarArquivoOrigem();
    PrepararConsultaLote();
    if (FCertSelecionado.isEmpty()) FCertSelecionado = TnUtilNFSE::PegarCertificado(FParCodigoEscrit);
    if (!SituacaoPermiteConsulta()) return;
    std::unique_ptr<TWsdlServico> lote = PegarWsdlServicoConsultarLote();
    TRetornoWS retorno = MontarRetornoWSConsultaLote(Chamar(*lote, MontarXMLConsultaLote()));
    const QString arquivoNfse = retorno.sucesso ? retorno.arquivo : QString();
    retorno.arquivo = lote->PegarNomeArqLogResponse();
    MostrarRetornoLote(retorno, arquivoNfse);
    MostrarArquivo(retorno.arquivo);
  }
  QString MontarXMLConsultaSituacao() override { return Pedido(QStringLiteral("ConsultarSituacaoLoteRpsEnvio")); }
  QString MontarXMLConsultaLote() override { return Pedido(QStringLiteral("ConsultarLoteRpsEnvio")); }
  TRetornoWS MontarRetornoWSConsultaLote(const QString& xml) override {
    zuli::nfse::soap::TConsultadorLoteRPSAracajuSE leitor;
    leitor.CodigoEscrit = FParCodigoEscrit;
    leitor.Lote = FParNumeroLoteRPS;
    leitor.Path = FParPastaDestino;
    leitor.PathLog = FParPastaDestino;
    const QString limpo = QString(xml).remove(QStringLiteral("\n\n"));
    TRetornoWS retorno = leitor.MontarRetornoWSConsultaLote(limpo);
    if (!retorno.sucesso) {
      // The municipality's messages say what and how to correct it: its 2nd and 3rd children.
      try {
        TnXMLDocument doc;
        doc.LoadFromXML(limpo);
        const XmlNode lista =
            TnUtilNFSE::PegarNodePorNome(doc.DocumentElement(), QStringLiteral("ListaMensagemRetorno"));
        QStringList linhas;
        for (const XmlNode& m : lista.ChildElements()) {
          const QList<XmlNode> partes = m.ChildElements();
          if (!partes.isEmpty()) linhas << partes.value(1).Text() + QStringLiteral(" - ") + partes.value(2).Text();
        }
        if (!linhas.isEmpty()) retorno.mensagens = linhas;
      } catch (const std::exception&) {
        // The reader already said the answer is unreadable.
      }
    }
    return retorno;
  }

 protected:
  QString ClienteSituacao() const override { return QStringLiteral("TWsdlServicoConsultarSituacaoAracajuSE"); }
  QString ClienteLote() const override { return QStringLiteral("TWsdlServicoConsultarAracajuSE"); }

 private:
  // 1 and 2: not processed yet, nothing more is asked; any other goes on.
  bool SituacaoPermiteConsulta() {
    std::unique_ptr<TWsdlServico> situacao = PegarWsdlServicoConsultarSituacaoLote();
    TRetornoWS retorno = MontarRetornoWSSituacao(Chamar(*situacao, MontarXMLConsultaSituacao()));
    retorno.arquivo = situacao->PegarNomeArqLogResponse();
    if (!retorno.sucesso) {
      MostrarMensagemNaTree(retorno.mensagem, TnTipoMensagem::ntMsgErro, retorno.mensagens);
      MostrarArquivo(retorno.arquivo);
      return false;
    }
    if (retorno.situacaoLote == 1 || retorno.situacaoLote == 2) {
      MostrarMensagemNaTree(Vdconsts::text("ZuliSAracajuNaoProcessado"), TnTipoMensagem::ntMsgErro, retorno.mensagens);
      return false;
    }
    return true;
  }
  QString Pedido(const QString& raiz) const {
    return QStringLiteral(
               "<%1 xmlns=\"%2\" xmlns:xsi=\"%3\" ><Prestador><Cnpj>%4</Cnpj><InscricaoMunicipal>%5"
               "</InscricaoMunicipal></Prestador><Protocolo>%6</Protocolo></%1>")
        .arg(raiz, kAbrasf2, kXsi, Esc(FCnpjEscrit), Esc(FInscrMunicEscrit), Esc(FProtocolo));
  }
};

class TZuliDPGerarArqAracajuSE : public TZuliDPGerarArqRPSProvedor {
  Q_OBJECT
 public:
  QString NomeElementoId() const override { return QStringLiteral("Id"); }
  void CriarTagRaiz() override {
    CriarLoteEnvio(kAbrasf2);
    FNodeLoteRps.SetAttribute(FNomeElementoId,
                              QStringLiteral("lote") + Param(QStringLiteral("pLote")).GetAsString().trimmed());
  }
  QString PegarCodigoMunicipalValidar() override {
    const QString codigo = TZuliDPGerarArqRPSProvedor::PegarCodigoMunicipalValidar();
    return codigo.isEmpty() ? codigo : QString::number(Nutil::LimparStrToInteger(codigo));
  }
  // The ABRASF 1.00 schema knows neither the namespace nor `Id`.
  QString PegarArquivoSchema() override { return {}; }

 protected:
  QString ClienteEnvio() const override { return QStringLiteral("TWsdlServicoEnviarAracajuSE"); }
  // In the namespace its batch queries name.
  ConsultaRpsProvedor ConsultaRpsDoSistema(int) const override {
    return {QStringLiteral("TWsdlServicoConsultarRpsAracajuSE"), {kAbrasf2}};
  }
  ArquivoLote Arquivo() const override { return {.declaracoesRaiz = DeclaracoesSchema()}; }
  // The service takes the batch unsigned: the certificate goes on TLS.
  std::optional<Assinaturas> AssinaturasEnvio() const override { return Assinaturas{}; }
  void ConsultarAposEnvio() override {
    DMPtr<TZuliConsultarLoteRPSAracajuSE> consulta =
        CriarDMNovoAs<TZuliConsultarLoteRPSAracajuSE>(QString::fromLatin1(kConsulta));
    consulta->Param(QStringLiteral("pCodigoEscrit")).SetAsInteger(FCtx.FParCodigoEscrit);
    consulta->Param(QStringLiteral("pNumeroLoteRPS")).SetAsInteger(FCtx.FParLote);
    consulta->Param(QStringLiteral("pPastaDestino")).SetAsString(FCtx.FParPath);
    consulta->SetProcessoUser(this);
    consulta->SetCertSelecionado(FCertificado);
    try {
      consulta->Consultar();
    } catch (const Error& e) {
      // The lot stands with its protocol: the query can be run again later.
      MsgTree(TnTipoMensagem::ntMsgErro, Vdconsts::text("ZuliSAracajuConsultaFalhou", e.mensagem()));
    }
  }
};

const ClassRegistrar gerador(Gerador("TZuliDPGerarArqAracajuSE", fabrica<TZuliDPGerarArqAracajuSE>));
const ClassRegistrar consulta(Consulta(kConsulta, fabrica<TZuliConsultarLoteRPSAracajuSE>));

}  // namespace

#include "ZuliDPGerarArqAracajuSE.moc"
