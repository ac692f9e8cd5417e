// System 49 (RS0148): the ABRASF 2.01 declarations of the whole range in one
// synchronous batch, numbered from pIdUnicoNfse; the batch carries its
// version from the start, in its file as in what is signed and sent. The answer holds the NFS-e themselves, which
// go into their invoices' complements in one transaction; only then do the
// next declaration number and the batch number move on.
#include <platform/error.h>
#include <platform/messages.h>

#include "ZuliAbrasfDeclaracao.h"
#include "ZuliDPGerarArqRPSAbrasfWS.h"
#include "ZuliNFSeFactory.h"
#include "ZuliProvedoresProcesso.h"
#include "ZuliServicosConsulta.h"

using namespace platform;
using namespace zuli::nfse::provedores;
namespace rps = zuli::rps;

namespace {

const QString kCliente = QStringLiteral("TWsdlServicoEnviarRS0148");

class TZuliDPGerarArqRPSRS0148 : public TZuliAbrasfDeclaracao<TZuliDPGerarArqRPSAbrasfWS> {
  Q_OBJECT
  using Base = TZuliAbrasfDeclaracao<TZuliDPGerarArqRPSAbrasfWS>;

 public:
  QString NomeElementoId() const override { return QStringLiteral("Id"); }
  void InicializarVariaveis() override {
    Base::InicializarVariaveis();
    // The batch number moves only once the municipality issued the NFS-e.
    FIncrementarLoteAposEnvio = false;
  }
  void GerarLote() override {
    bool ok = false;
    const qint64 id = Param(QStringLiteral("pIdUnicoNfse")).GetAsString().trimmed().toLongLong(&ok);
    FIdDeclaracao = ok ? id : 1;
    Base::GerarLote();
  }
  QString PegarAliquotaStr() override {
    return rps::IntFormatFloat(rps::PegarAliquota(FCtx), 2).rightJustified(5, u'0');
  }
  // The published 2.01 schema requires the version on the batch file too,
  // not on the sent text alone.
  void CriarTagRaiz() override {
    Base::CriarTagRaiz();
    this->FNodeLoteRps.SetAttribute(QStringLiteral("versao"), QStringLiteral("2.01"));
  }
  QString ChamarAssinar(const QString& xml, const QString& certificado) override {
    return AssinarRpsELote(xml, certificado, true, QString());
  }
  QString AdicionarCabecalho(const QString& xml) override { return Declaracao(Codificacao::Utf8) + xml; }
  std::unique_ptr<TWsdlServico> CriarWsdlServicoEnviar() override {
    zuli::nfse::ConfigServicoWsdl cfg;
    cfg.url = TnUtilNFSE::VarNfse(QStringLiteral("URLEnvio"), FCtx.FParCodigoEscrit, true);
    cfg.descricao = QStringLiteral("Envio_Lote_") + QString::number(FCtx.FParLote);
    cfg.pastaLog = FCtx.FParPath;
    cfg.certificado = FCertificado;
    std::unique_ptr<TWsdlServico> s = zuli::nfse::CriarServicoWsdl(kCliente, cfg);
    if (!s) throw Error(Vdconsts::text("ZuliSProvEnvioIndisponivel", static_cast<int>(FCtx.FSistemaNFSe), kCliente));
    return s;
  }
  void GerarNFSe() override {
    if (!zuli::nfse::RegistroNfse::Procurar(kCliente)) {
      MsgTree(TnTipoMensagem::ntMsgAviso,
              Vdconsts::text("ZuliSProvEnvioIndisponivel", static_cast<int>(FCtx.FSistemaNFSe), kCliente));
      GerarSemEnvio();
      return;
    }
    TnUtilNFSE::VarNfse(QStringLiteral("URLEnvio"), FCtx.FParCodigoEscrit, true);
    const QString xml = PegarConteudoArqXMLLote();
    FCertificado = PegarCertificadoAbrasf();
    const QString pedido = AdicionarCabecalho(ChamarAssinar(xml, FCertificado));
    std::unique_ptr<TWsdlServico> servico = CriarWsdlServicoEnviar();
    const QString log = servico->PegarNomeArqLogResponse();
    bool emitiu = false;
    try {
      emitiu = ProcessarRetornoEnvioSincrono(servico->ChamarAndLog(pedido));
    } catch (const Error& e) {
      MsgTree(TnTipoMensagem::ntMsgErro, Vdconsts::text("ZuliSProvEnvioFalhou", e.mensagem()));
    }
    MsgTree(TnTipoMensagem::ntMsgInformacao, Vdconsts::text("ZuliSRpsConsulteArquivo", log));
    if (!emitiu) return;
    Param(QStringLiteral("pIdUnicoNfse")).SetAsString(QString::number(FIdDeclaracao));
    IncrementarNumeroLote();
  }

 private:
  // True only when the municipality issued every NFS-e of its answer and they were written.
  bool ProcessarRetornoEnvioSincrono(const QString& resposta) {
    const auto naoReconhecida = [this] {
      MsgTree(TnTipoMensagem::ntMsgErro, Vdconsts::text("ZuliSProvRespostaNaoReconhecida"));
      return false;
    };
    TnXMLDocument doc;
    try {
      doc.LoadFromXML(resposta);
    } catch (const Error&) {
      return naoReconhecida();
    }
    const XmlNode r =
        TnUtilNFSE::PegarNodePorNome(doc.DocumentElement(), QStringLiteral("EnviarLoteRpsSincronoResposta"));
    const XmlNode erros = r.FindChild(QStringLiteral("ListaMensagemRetorno"));
    if (!erros.isNull() && !erros.ChildElements().isEmpty()) {
      const QStringList linhas = MensagensRetorno(erros);
      MostrarMensagemNaTree(Vdconsts::text("ZuliSRpsLoteRecusado", static_cast<int>(erros.ChildElements().size())),
                            TnTipoMensagem::ntMsgErro, &linhas);
      return false;
    }
    TNFSeGeradaArray nfses;
    QStringList linhas;
    for (const XmlNode& comp : r.FindChild(QStringLiteral("ListaNfse")).ChildElements()) {
      const XmlNode inf = TnUtilNFSE::PegarNodePorNome(comp, QStringLiteral("InfNfse"));
      TNFSeGerada n;
      n.codigoEscrit = QString::number(FCtx.FParCodigoEscrit);
      n.serieRps = FCtx.FParSerieNF;
      n.status = QStringLiteral("1");
      n.numeroRps = TnUtilNFSE::PegarNodePorNome(inf, QStringLiteral("IdentificacaoRps"))
                        .FindChild(QStringLiteral("Numero"))
                        .Text()
                        .trimmed();
      n.numeroNfse = inf.FindChild(QStringLiteral("Numero")).Text().trimmed();
      n.codigoVerificacao = inf.FindChild(QStringLiteral("CodigoVerificacao")).Text().trimmed();
      n.dataEmissao = inf.FindChild(QStringLiteral("DataEmissao")).Text().trimmed();
      // An entry that does not say which RPS it issued, or how, is no NFS-e.
      if (inf.isNull() || n.numeroRps.toLongLong() <= 0 || n.numeroNfse.isEmpty() || n.codigoVerificacao.isEmpty())
        return naoReconhecida();
      nfses << n;
      linhas << QStringLiteral("NFSe Nº %1 (%2 %3)").arg(n.numeroNfse, n.serieRps, n.numeroRps);
    }
    if (nfses.isEmpty()) return naoReconhecida();
    rps::AtualizarDadosServicoNotaComplem(FCtx, nfses);
    MostrarMensagemNaTree(Vdconsts::text("ZuliSProvLoteEmitido", static_cast<int>(FCtx.FParLote)),
                          TnTipoMensagem::ntMsgConfirmacao, &linhas);
    return true;
  }
};

const ClassRegistrar gerador(Gerador("TZuliDPGerarArqRPSRS0148", fabrica<TZuliDPGerarArqRPSRS0148>));

}  // namespace

#include "ZuliDPGerarArqRPSRS0148.moc"
