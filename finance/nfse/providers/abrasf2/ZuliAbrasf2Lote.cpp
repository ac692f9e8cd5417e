#include "ZuliAbrasf2Lote.h"

#include <platform/messages.h>
#include <platform/text.h>

#include <QRegularExpression>

#include "ZuliProvedoresProcesso.h"

using namespace platform;
namespace rps = zuli::rps;

namespace zuli::nfse::provedores {

QString DataAbrasf(const QDate& data) { return data.toString(QStringLiteral("yyyy-MM-dd")); }

QString SimNaoAbrasf(const Field& campo) {
  return campo.asString().trimmed() == QLatin1String("1") ? QStringLiteral("1") : QStringLiteral("2");
}

QString InscricaoDigitos(const QString& texto) {
  QString digitos = Nutil::SoDigitos(texto);
  while (digitos.startsWith(u'0')) digitos.remove(0, 1);
  return digitos;
}

QString FaltaNoCliente(rps::TomadorDeclaracao::Falta falta, const QString& cliente) {
  using Falta = rps::TomadorDeclaracao::Falta;
  return Vdconsts::text(falta == Falta::Razao    ? "ZuliSProvClienteSemRazao"
                        : falta == Falta::Numero ? "ZuliSProvClienteSemNumero"
                                                 : "ZuliSProvClienteSemPais",
                        cliente);
}

void LerNfsesDaConsulta(const XmlNode& listaNfse, int codigoEscrit, const QString& arquivo, TRetornoWS& retorno) {
  QString comps;
  TNFSeGeradaArray nfses;
  for (const XmlNode& comp : listaNfse.ChildElements()) {
    const XmlNode inf = TnUtilNFSE::PegarNodePorNome(comp, QStringLiteral("InfNfse"));
    const XmlNode id = TnUtilNFSE::PegarNodePorNome(inf, QStringLiteral("IdentificacaoRps"));
    TNFSeGerada g;
    g.codigoEscrit = QString::number(codigoEscrit);
    g.numeroRps = TnUtilNFSE::PegarNodePorNome(id, QStringLiteral("Numero")).Text().trimmed();
    g.serieRps = TnUtilNFSE::PegarNodePorNome(id, QStringLiteral("Serie")).Text().trimmed();
    g.status = QStringLiteral("1");
    g.codigoVerificacao = TnUtilNFSE::PegarNodePorNome(inf, QStringLiteral("CodigoVerificacao")).Text().trimmed();
    const QDateTime emissao =
        TnUtilNFSE::DateTimeXMLToDateTime(TnUtilNFSE::PegarNodePorNome(inf, QStringLiteral("DataEmissao")).Text());
    g.dataEmissao = emissao.isValid() ? emissao.toString(QStringLiteral("dd.MM.yyyy HH.mm.ss")) : QString();
    // The NFS-e's own number comes before its declaration's.
    g.numeroNfse = TnUtilNFSE::PegarNodePorNome(inf, QStringLiteral("Numero")).Text().trimmed();
    if (inf.isNull() || g.numeroRps.isEmpty() || g.numeroNfse.isEmpty() || g.codigoVerificacao.isEmpty()) {
      retorno.mensagens << Vdconsts::text("ZuliSProvNfseIncompleta", g.numeroRps);
      return;
    }
    nfses << g;
    comps += QStringLiteral("<tcCompNfse><Nfse>") + inf.XML() + QStringLiteral("</Nfse></tcCompNfse>");
  }
  retorno.sucesso = true;
  retorno.nfses = nfses;
  retorno.mensagem = Vdconsts::text("ZuliSConsultaLoteConfirmou", static_cast<int>(nfses.size()));
  retorno.arquivo = arquivo;
  TnXMLDocument doc;
  doc.LoadFromXML(QStringLiteral("<ArrayOfTcCompNfse xmlns:xsi=\"%1\" xmlns:xsd=\"%2\">%3</ArrayOfTcCompNfse>")
                      .arg(kXsi, kXsd, comps));
  doc.Encoding = QStringLiteral("ISO-8859-1");
  doc.SalvarArquivo(arquivo);
}

}  // namespace zuli::nfse::provedores
