// System 31 (PE0111): the core's ABRASF 1.00 batch, its LoteRps sent alone
// in the municipality's RecepcionarLoteRps/Arg inside the standard envelope
// and signed there; the query asks in the same wrapping at addresses of its
// own and keeps the NFS-e it finds in an ISO-8859-1 file.
#include <platform/messages.h>

#include "ZuliProvedoresProcesso.h"

using namespace platform;
using namespace zuli::nfse::provedores;
using zuli::nfse::ConfigServicoWsdl;

namespace {

QString Esc(const QString& t) { return t.toHtmlEscaped(); }

// The answer loaded, or null when it is no XML or lacks that element.
XmlNode Resultado(TnXMLDocument& doc, const QString& xml, const QString& elemento, bool limpar) {
  try {
    doc.LoadFromXML(xml);
  } catch (const Error&) {
    return {};
  }
  if (limpar && TnUtilNFSE::PegarNodePorNome(doc.DocumentElement(), elemento).isNull()) return {};
  if (limpar) Nutilxml::LimparNoVazio(doc.DocumentElement());
  XmlNode r = TnUtilNFSE::PegarNodePorNome(doc.DocumentElement(), elemento);
  // Emptied by the cleaning: an answer that holds nothing, not an unknown one.
  return r.isNull() && limpar ? doc.DocumentElement() : r;
}

class TZuliDPGerarArqRPSPE0111 : public TZuliDPGerarArqRPSProvedor {
  Q_OBJECT
 public:
  QString PegarConteudoArqXMLLote() override {
    const QString lote = TZuliDPGerarArqRPSProvedor::PegarConteudoArqXMLLote();
    const qsizetype inicio = lote.indexOf(QStringLiteral("<LoteRps"));
    const qsizetype fim = lote.lastIndexOf(QStringLiteral("</LoteRps>"));
    if (inicio < 0 || fim < inicio) throw Error(Vdconsts::text("ZuliSProvRespostaNaoReconhecida"));
    const QString ns = NamespaceDaInstalacao(FCtx.FParCodigoEscrit, QStringLiteral("NamespaceServico"));
    return TnUtilNFSE::EnveloparParaSoapPadrao(QStringLiteral("<RecepcionarLoteRps xmlns=\"%1\"><Arg>%2</Arg>"
                                                              "</RecepcionarLoteRps>")
                                                   .arg(Esc(ns), lote.mid(inicio, fim + 10 - inicio)));
  }
  QString ChamarAssinar(const QString& xml, const QString& certificado) override {
    // Only the batch, in the envelope as it is sent.
    return AssinarRpsELote(xml, certificado, true, QString());
  }
  TRetornoWS MontarRetorno(const QString& resposta) override {
    TRetornoWS retorno;
    retorno.numeroLote = static_cast<int>(FCtx.FParLote);
    TnXMLDocument doc;
    const XmlNode r = Resultado(doc, resposta, QStringLiteral("RecepcionarLoteRpsResult"), false);
    if (r.isNull()) {
      retorno.mensagens << Vdconsts::text("ZuliSProvRespostaNaoReconhecida");
      return retorno;
    }
    const XmlNode lista = r.FindChild(QStringLiteral("ListaMensagemRetorno"));
    if (!lista.isNull() && !lista.ChildElements().isEmpty()) {
      retorno.mensagens = MensagensRetorno(lista);
      return retorno;
    }
    retorno.protocolo = TnUtilNFSE::PegarNodePorNome(r, QStringLiteral("Protocolo")).Text();
    if (retorno.protocolo.trimmed().isEmpty()) {
      retorno.mensagens << Vdconsts::text("ZuliSProvRespostaNaoReconhecida");
      return retorno;
    }
    retorno.sucesso = true;
    retorno.dataRecebimento =
        TnUtilNFSE::DateTimeXMLToDateTime(TnUtilNFSE::PegarNodePorNome(r, QStringLiteral("DataRecebimento")).Text());
    // The protocol belongs to the batch sent, whatever number the answer names.
    const QString numero = TnUtilNFSE::PegarNodePorNome(r, QStringLiteral("NumeroLote")).Text().trimmed();
    if (numero.toLongLong() != FCtx.FParLote)
      MsgTree(TnTipoMensagem::ntMsgAviso,
              Vdconsts::text("ZuliSProvOutroLote", numero, static_cast<int>(FCtx.FParLote)));
    return retorno;
  }

 protected:
  QString ClienteEnvio() const override { return QStringLiteral("TWsdlServicoEnviarOlindaPE"); }
};

class TZuliConsultarLoteRPSPE0111 : public TZuliDPConsultarLoteRPSProvedor {
  Q_OBJECT
 public:
  QString MontarXMLConsultaSituacao() override { return Pedido(QStringLiteral("ConsultarSituacaoLoteRps")); }
  QString MontarXMLConsultaLote() override { return Pedido(QStringLiteral("ConsultarLoteRps")); }
  std::unique_ptr<TWsdlServico> PegarWsdlServicoConsultarSituacaoLote() override {
    return Cliente(ClienteSituacao(), "URLConsultaSituacao", QStringLiteral("Consulta_Situacao_Lote_"));
  }
  std::unique_ptr<TWsdlServico> PegarWsdlServicoConsultarLote() override {
    return Cliente(ClienteLote(), "URLConsultaLote", QStringLiteral("Consulta_Lote_"));
  }
  TRetornoWS MontarRetornoWSSituacao(const QString& xml) override {
    TRetornoWS retorno;
    TnXMLDocument doc;
    const XmlNode r = Resultado(doc, xml, QStringLiteral("ConsultarSituacaoLoteRpsResponse"), true);
    if (r.isNull()) {
      retorno.mensagem = Vdconsts::text("ZuliSConsultaSituacaoProblemas");
      retorno.mensagens << Vdconsts::text("ZuliSProvRespostaNaoReconhecida");
      return retorno;
    }
    const XmlNode lista = TnUtilNFSE::PegarNodePorNome(r, QStringLiteral("ListaMensagemRetorno"));
    if (!lista.isNull() && !lista.ChildElements().isEmpty()) {
      retorno.mensagem = Vdconsts::text("ZuliSConsultaSituacaoProblemas");
      retorno.mensagens = MensagensRetorno(lista);
      return retorno;
    }
    retorno.sucesso = true;
    retorno.numeroLote = FParNumeroLoteRPS;
    retorno.situacaoLote = TnUtilNFSE::PegarNodePorNome(r, QStringLiteral("Situacao")).Text().trimmed().toInt();
    retorno.mensagem = TnUtilNFSE::GetDescricaoSituacaoLote(retorno.situacaoLote);
    return retorno;
  }
  TRetornoWS MontarRetornoWSConsultaLote(const QString& xml) override {
    TRetornoWS retorno;
    retorno.numeroLote = FParNumeroLoteRPS;
    retorno.mensagem = Vdconsts::text("ZuliSConsultaLoteProblemas");
    TnXMLDocument doc;
    const XmlNode r = Resultado(doc, xml, QStringLiteral("ConsultarLoteRpsResult"), true);
    if (r.isNull()) {
      retorno.mensagens << Vdconsts::text("ZuliSProvRespostaNaoReconhecida");
      return retorno;
    }
    const XmlNode lista = r.FindChild(QStringLiteral("ListaMensagemRetorno"));
    if (!lista.isNull() && !lista.ChildElements().isEmpty()) {
      for (const XmlNode& m : lista.ChildElements()) {
        const QList<XmlNode> partes = m.ChildElements();
        if (partes.isEmpty()) continue;
        retorno.mensagens << (partes.size() > 1 ? partes[0].Text() + QStringLiteral(" - ") + partes[1].Text()
                                                : partes[0].Text());
      }
      return retorno;
    }
    QString comps;
    for (const XmlNode& comp : TnUtilNFSE::PegarNodePorNome(r, QStringLiteral("ListaNfse")).ChildElements()) {
      const XmlNode inf = TnUtilNFSE::PegarNodePorNome(comp, QStringLiteral("InfNfse"));
      const QList<XmlNode> valores = inf.ChildElements();
      const XmlNode id = TnUtilNFSE::PegarNodePorNome(inf, QStringLiteral("IdentificacaoRps"));
      TNFSeGerada g;
      g.codigoEscrit = QString::number(FParCodigoEscrit);
      bool numeroOk = false;
      const qlonglong numeroRps = id.FindChild(QStringLiteral("Numero")).Text().trimmed().toLongLong(&numeroOk);
      g.numeroRps = QString::number(numeroRps);
      g.serieRps = FSerieRPSOriginal;
      g.status = QStringLiteral("1");
      g.numeroNfse = valores.value(0).Text();
      g.codigoVerificacao = valores.value(1).Text();
      const QDateTime emissao = TnUtilNFSE::DateTimeXMLToDateTime(valores.value(2).Text());
      g.dataEmissao = emissao.isValid() ? emissao.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")) : QString();
      // An entry without its RPS, number or code is no NFS-e issued.
      if (!numeroOk || g.numeroNfse.isEmpty() || g.codigoVerificacao.isEmpty()) {
        retorno.mensagens << Vdconsts::text("ZuliSProvNfseIncompleta", g.numeroRps);
        return retorno;
      }
      retorno.nfses << g;
      comps += QStringLiteral("<tcCompNfse><Nfse>") + inf.XML() + QStringLiteral("</Nfse></tcCompNfse>");
    }
    // Neither messages nor NFS-e: the batch is not ready yet.
    if (retorno.nfses.isEmpty()) {
      retorno.mensagens << Vdconsts::text("ZuliSConsultaTenteMaisTarde");
      return retorno;
    }
    retorno.sucesso = true;
    retorno.mensagem = Vdconsts::text("ZuliSConsultaLoteConfirmou", static_cast<int>(retorno.nfses.size()));
    retorno.arquivo = FParPastaDestino + QStringLiteral("NFSe_geradas_Lote_%1.xml").arg(FParNumeroLoteRPS);
    TnXMLDocument arquivo;
    arquivo.LoadFromXML(QStringLiteral("<ArrayOfTcCompNfse xmlns:xsi=\"%1\" xmlns:xsd=\"%2\">%3</ArrayOfTcCompNfse>")
                            .arg(kXsi, kXsd, comps));
    arquivo.Encoding = QStringLiteral("ISO-8859-1");
    arquivo.SalvarArquivo(retorno.arquivo);
    return retorno;
  }

 protected:
  QString ClienteSituacao() const override { return QStringLiteral("TWsdlServicoEnviarConsultarSituacaoLoteOlindaPE"); }
  QString ClienteLote() const override { return QStringLiteral("TWsdlServicoConsultarLoteOlindaPE"); }
  bool SomenteProcessado() const override { return true; }

 private:
  QString Pedido(const QString& corpo) const {
    const QString ns = NamespaceDaInstalacao(FParCodigoEscrit, QStringLiteral("NamespaceServico"));
    const QString inscricao = FInscrMunicEscrit.trimmed();
    return QStringLiteral("<?xml version=\"1.0\"?>") +
           TnUtilNFSE::EnveloparParaSoapPadrao(
               QStringLiteral("<%1 xmlns=\"%2\"><Arg><Prestador><Cnpj>%3</Cnpj>%4</Prestador><Protocolo>%5</Protocolo>"
                              "</Arg></%1>")
                   .arg(corpo, Esc(ns), Esc(FCnpjEscrit),
                        inscricao.isEmpty()
                            ? QString()
                            : QStringLiteral("<InscricaoMunicipal>%1</InscricaoMunicipal>").arg(Esc(inscricao)),
                        Esc(FProtocolo)));
  }
  std::unique_ptr<TWsdlServico> Cliente(const QString& classe, const char* chave, const QString& log) {
    ConfigServicoWsdl c;
    c.url = TnUtilNFSE::VarNfse(QLatin1String(chave), FParCodigoEscrit, true);
    c.descricao = log + QString::number(FParNumeroLoteRPS);
    return CriarServico(classe, c);
  }
};

const ClassRegistrar gerador(Gerador("TZuliDPGerarArqRPSPE0111", fabrica<TZuliDPGerarArqRPSPE0111>));
const ClassRegistrar consulta(Consulta("TZuliConsultarLoteRPSPE0111", fabrica<TZuliConsultarLoteRPSPE0111>));

}  // namespace

#include "ZuliDPGerarArqRPSPE0111.moc"
