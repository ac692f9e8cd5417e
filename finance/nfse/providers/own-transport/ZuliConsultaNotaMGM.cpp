// MGM's query of one invoice (ConsultaNfe, its number as `ctr`): the service
// answers the address of the NFS-e's page; the page, fetched only from the
// provider's own hosts over verified HTTPS, gives the number, the control
// code, the date and the status. The batch query and the generator's check
// of a send left without an answer both ask so.
#include <platform/arquivo_seguro.h>
#include <platform/db.h>
#include <platform/http.h>
#include <platform/messages.h>
#include <platform/text.h>

#include <QFile>
#include <QStringDecoder>
#include <QUrl>

#include "ZuliNfseMGM.h"

using namespace platform;

namespace zuli::nfse::mgm {

namespace {

const Vdconsts::RegistroMensagens mensagens{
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

QString SituacaoGuardada(const NotaMgm& nota) {
  return nDMSQLDataSet()
      .PegarValorCampo(QStringLiteral("SERVICONOTACOMPLEM"), QStringLiteral("NFSESTATUS"),
                       QStringLiteral("CODIGOESCRIT = ? AND SERIENS = ? AND NUMERONS = ?"),
                       {nota.escritorio, nota.serie, nota.numero})
      .toString();
}

// The office's own credentials, as the send takes them.
QString ConsultarNfse(const TCfgNfse& cfg, const NotaMgm& nota) {
  TnNfseMGM pedido = NewNfseConsulta();
  const QString senha = cfg.senha();
  ExchangeLog::RegistrarSegredo(senha);
  pedido.Definir(QStringLiteral("usuario"), cfg.ExtrairURLDaCfgNfse(QStringLiteral("usuario")));
  pedido.Definir(QStringLiteral("pass"), senha);
  pedido.Definir(QStringLiteral("prf"), cfg.ExtrairURLDaCfgNfse(QStringLiteral("prf")));
  pedido.Definir(QStringLiteral("usr"), nota.cnpj);
  pedido.Definir(QStringLiteral("ctr"), QString::number(nota.numero));
  TnWsdlServicoMGMConsulta cliente(pedido, cfg, QStringLiteral("URLConsulta"), nota.nomeLog, nota.pasta);
  return cliente.ChamarAndLog(pedido.XmlParaLog());
}

}  // namespace

TRetornoWS ConsultarNotaMgm(const TCfgNfse& cfg, const NotaMgm& nota,
                            const std::function<void(const QString&)>& aviso) {
  TRetornoWS r;
  r.sucesso = false;
  const QString resposta = ConsultarNfse(cfg, nota);
  if (!resposta.toLower().contains(QLatin1String("www."))) {
    r.mensagem = resposta;
    return r;
  }
  const QString arquivo = nota.pasta + nota.nomeLog + QStringLiteral("_ResponseDownload.xml");
  // A page left by an earlier query is never read as this one's.
  QFile::remove(arquivo);
  const QUrl url(QStringLiteral("https://") + resposta.trimmed());
  QStringList hosts;
  for (const QString& h : cfg.ExtrairURLDaCfgNfse(QStringLiteral("HostsNfse")).split(u';', Qt::SkipEmptyParts))
    hosts << h.trimmed().toLower();
  if (!url.isValid() || !hosts.contains(url.host().toLower())) {
    aviso(Vdconsts::text("ZuliSMGMHostNaoConfigurado", resposta.trimmed()));
    r.mensagem = Vdconsts::text("ZuliSMGMErroDownload", resposta);
    return r;
  }
  QByteArray pagina;
  try {
    HttpRequest pedido;
    pedido.url = url.toString(QUrl::FullyEncoded);
    pagina = HttpClient().send(pedido).corpo;
  } catch (const Error& e) {
    aviso(e.mensagem());
    r.mensagem = Vdconsts::text("ZuliSMGMErroDownload", resposta);
    return r;
  }
  if (pagina.size() > kTamanhoMaximoPagina) {
    r.mensagem = Vdconsts::text("ZuliSMGMErroDownload", resposta);
    return r;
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
    return r;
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
    aviso(Vdconsts::text("ZuliSMGMStatusDesconhecido", status, numero));
  if (situacao.isEmpty() && !limpo.isEmpty()) situacao = SituacaoGuardada(nota);
  TNFSeGerada n;
  n.codigoEscrit = QString::number(nota.escritorio);
  n.numeroRps = QString::number(nota.numero);
  n.serieRps = nota.serie;
  n.status = situacao;
  n.codigoVerificacao = controle;
  n.dataEmissao = data;
  n.numeroNfse = numero;
  r.nfses << n;
  r.sucesso = true;
  return r;
}

}  // namespace zuli::nfse::mgm
