// MGM's batch query (system 97): the service answers the address of the
// invoice's NFS-e page; the page, fetched only from the provider's own hosts
// over verified HTTPS, gives the number, the control code, the date and the
// status that the complement takes.
#include <platform/arquivo_seguro.h>
#include <platform/db.h>
#include <platform/http.h>
#include <platform/messages.h>
#include <platform/nfse.h>
#include <platform/registry.h>
#include <platform/text.h>

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <QUrl>

#include "ZuliDPConsultarLoteRPS.h"
#include "ZuliNfseMGM.h"
#include "ZuliProvedoresProcesso.h"

using namespace platform;
using namespace zuli::nfse::mgm;
using namespace zuli::nfse::provedores;

namespace {

const Vdconsts::RegistroMensagens mensagens{
    {"ZuliSMGMConsultaConfirmou",
     "A consulta do lote confirmou a geração da NFSe a partir do lote informado. Série: %s Número: %s NFSe: %s"},
    {"ZuliSMGMInconsistencia", "Inconsistência na geração da RPS. %s"},
    {"ZuliSMGMErroDownload", "Erro ao fazer o download na RPS gerada, para visualizar consulte o link: %s"},
    {"ZuliSMGMHostNaoConfigurado",
     "O endereço %s não é de um servidor da prefeitura listado na chave \"HostsNfse\" da configuração de NFS-e; a "
     "página não foi baixada."},
    {"ZuliSMGMStatusDesconhecido", "A situação \"%s\" da NFS-e %s não é conhecida; a situação da nota foi mantida."},
};

constexpr qint64 kTamanhoMaximoPagina = 2 * 1024 * 1024;

// The value a label's line closes with its first "</span>" after the label.
QString ExtrairValorSpan(const QString& linha, qsizetype posicao) {
  const QString trecho = linha.mid(posicao).section(QStringLiteral("</span>"), 0, 0);
  const qsizetype fim = trecho.lastIndexOf(u'>');
  return fim < 0 ? trecho : trecho.mid(fim + 1);
}

QString Decodificar(const QByteArray& bytes) {
  if (bytes.startsWith("\xEF\xBB\xBF")) return QString::fromUtf8(bytes.mid(3));
  QStringDecoder utf8(QStringDecoder::Utf8);
  const QString texto = utf8(bytes);
  return utf8.hasError() ? QString::fromLatin1(bytes) : texto;
}

class TZuliDPConsultarLoteRPSMGM : public TZuliDPConsultarLoteRPS {
  Q_OBJECT
 public:
  void Consultar() override {
    PegarDadosConsulta();
    const std::optional<TCfgNfse> cfg = TnUtilNFSE::PegarCfgNfsePorEscrit(FParCodigoEscrit);
    if (!cfg) throw EConsultarLote(Vdconsts::text("ZuliSMGMSemCfg", FParCodigoEscrit));
    const QString resposta = ConsultarNfse(*cfg);
    TRetornoWS r;
    LerPaginaNfse(*cfg, resposta, r);
    if (r.sucesso) {
      AtualizarDadosServicoNotaComplem(r.nfses);
      const TNFSeGerada& n = r.nfses.first();
      MostrarMensagemNaTree(Vdconsts::text("ZuliSMGMConsultaConfirmou", n.serieRps, n.numeroRps, n.numeroNfse),
                            TnTipoMensagem::ntMsgConfirmacao);
    } else {
      MostrarMensagemNaTree(Vdconsts::text("ZuliSMGMInconsistencia", r.mensagem), TnTipoMensagem::ntMsgInformacao);
    }
    MostrarMensagemNaTree(Vdconsts::text("ZuliSRpsConsulteArquivo", FParPastaDestino + NomeLog()),
                          TnTipoMensagem::ntMsgInformacao);
  }

 private:
  QString NomeLog() const { return QStringLiteral("Consulta_Lote_") + QString::number(FParNumeroLoteRPS); }

  // The office's own credentials, as the send takes them.
  QString ConsultarNfse(const TCfgNfse& cfg) {
    TnNfseMGM pedido = NewNfseConsulta();
    const QString senha = cfg.senha();
    ExchangeLog::RegistrarSegredo(senha);
    pedido.Definir(QStringLiteral("usuario"), cfg.ExtrairURLDaCfgNfse(QStringLiteral("usuario")));
    pedido.Definir(QStringLiteral("pass"), senha);
    pedido.Definir(QStringLiteral("prf"), cfg.ExtrairURLDaCfgNfse(QStringLiteral("prf")));
    pedido.Definir(QStringLiteral("usr"), FCnpjEscrit);
    pedido.Definir(QStringLiteral("ctr"), QString::number(FNumeroNSInicio));
    TnWsdlServicoMGMConsulta cliente(pedido, cfg, QStringLiteral("URLConsulta"), NomeLog(), FParPastaDestino);
    return cliente.ChamarAndLog(pedido.XmlParaLog());
  }

  void LerPaginaNfse(const TCfgNfse& cfg, const QString& resposta, TRetornoWS& r) {
    r.sucesso = false;
    r.nfses.clear();
    if (!resposta.toLower().contains(QLatin1String("www."))) {
      r.mensagem = resposta;
      return;
    }
    const QString arquivo = FParPastaDestino + NomeLog() + QStringLiteral("_ResponseDownload.xml");
    // A page left by an earlier query is never read as this one's.
    QFile::remove(arquivo);
    const QUrl url(QStringLiteral("https://") + resposta.trimmed());
    QStringList hosts;
    for (const QString& h : cfg.ExtrairURLDaCfgNfse(QStringLiteral("HostsNfse")).split(u';', Qt::SkipEmptyParts))
      hosts << h.trimmed().toLower();
    if (!url.isValid() || !hosts.contains(url.host().toLower())) {
      MostrarMensagemNaTree(Vdconsts::text("ZuliSMGMHostNaoConfigurado", resposta.trimmed()),
                            TnTipoMensagem::ntMsgAviso);
      r.mensagem = Vdconsts::text("ZuliSMGMErroDownload", resposta);
      return;
    }
    QByteArray pagina;
    try {
      HttpRequest pedido;
      pedido.url = url.toString(QUrl::FullyEncoded);
      pagina = HttpClient().send(pedido).corpo;
    } catch (const Error& e) {
      MostrarMensagemNaTree(e.mensagem(), TnTipoMensagem::ntMsgAviso);
      r.mensagem = Vdconsts::text("ZuliSMGMErroDownload", resposta);
      return;
    }
    if (pagina.size() > kTamanhoMaximoPagina) {
      r.mensagem = Vdconsts::text("ZuliSMGMErroDownload", resposta);
      return;
    }
    // The page is kept for the user when it can be; the answer is read either way.
    try {
      ArquivoSeguro::Gravar(arquivo, pagina);
    } catch (const Error&) {
    }
    QString numero, controle, data, status;
    const struct {
      const char* rotulo;
      QString* valor;
    } rotulos[] = {{"Número da NFS-e", &numero},
                   {"Número do Controle", &controle},
                   {"Data de Emissão NFS-e", &data},
                   {"Status da NFS-e", &status}};
    for (const QString& linha : Decodificar(pagina).split(u'\n')) {
      const QString baixa = linha.toLower();
      for (const auto& l : rotulos) {
        const qsizetype p = baixa.indexOf(QString::fromUtf8(l.rotulo).toLower());
        if (p >= 0) *l.valor = ExtrairValorSpan(linha, p).trimmed();
      }
    }
    if (numero.isEmpty() || controle.isEmpty() || data.isEmpty()) {
      r.mensagem = Vdconsts::text("ZuliSMGMErroDownload", resposta);
      return;
    }
    // The complement holds one character: only the known situations go there.
    QString limpo = status;
    limpo = Nutil::LimparString(limpo, true, true, false).trimmed().toLower();
    QString situacao;
    if (limpo == QLatin1String("emitida"))
      situacao = QStringLiteral("1");
    else if (limpo == QLatin1String("cancelada"))
      situacao = QStringLiteral("2");
    else if (!limpo.isEmpty())
      MostrarMensagemNaTree(Vdconsts::text("ZuliSMGMStatusDesconhecido", status, numero), TnTipoMensagem::ntMsgAviso);
    if (situacao.isEmpty() && !limpo.isEmpty()) situacao = AtualSituacao();
    TNFSeGerada n;
    n.codigoEscrit = QString::number(FParCodigoEscrit);
    n.numeroRps = QString::number(FNumeroNSInicio);
    n.serieRps = FSerieRPSOriginal;
    n.status = situacao;
    n.codigoVerificacao = controle;
    n.dataEmissao = data;
    n.numeroNfse = numero;
    r.nfses << n;
    r.sucesso = true;
  }

  QString AtualSituacao() const {
    return nDMSQLDataSet()
        .PegarValorCampo(QStringLiteral("SERVICONOTACOMPLEM"), QStringLiteral("NFSESTATUS"),
                         QStringLiteral("CODIGOESCRIT = ? AND SERIENS = ? AND NUMERONS = ?"),
                         {FParCodigoEscrit, FSerieRPSOriginal, FNumeroNSInicio})
        .toString();
  }
};

const ClassRegistrar consulta(Consulta("TZuliDPConsultarLoteRPSMGM", fabrica<TZuliDPConsultarLoteRPSMGM>));

}  // namespace

#include "ZuliDPConsultarLoteRPSMGM.moc"
