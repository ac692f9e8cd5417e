#include "ZuliAbrasf2Lote.h"

#include <platform/error.h>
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

XmlNode TZuliDPGerarArqRPSProvedor::CriarPrestadorCpfCnpj() {
  XmlNode prestador = FNodeInfRps.AddChild(QStringLiteral("Prestador"));
  prestador.AddChild(QStringLiteral("CpfCnpj"))
      .AddChild(Campo(FCtx.ixTipoInscrEscrit, "ixTipoInscrEscrit").asInteger() == 2 ? QStringLiteral("Cnpj")
                                                                                    : QStringLiteral("Cpf"),
                rps::PegarInscrFederalEscrit(FCtx));
  return prestador;
}

void TZuliDPGerarArqRPSProvedor::CriarPrestadorCnpj() {
  XmlNode prestador = FNodeInfRps.AddChild(QStringLiteral("Prestador"));
  prestador.AddChild(QStringLiteral("CpfCnpj")).AddChild(QStringLiteral("Cnpj"), rps::PegarInscrFederalEscrit(FCtx));
  prestador.AddChild(QStringLiteral("InscricaoMunicipal"), PegarInscrMunicEscrit());
}

void TZuliDPGerarArqRPSProvedor::CriarCabecalhoLoteCnpj() {
  FNodeLoteRps.AddChild(QStringLiteral("NumeroLote"), QString::number(FCtx.FParLote));
  FNodeLoteRps.AddChild(QStringLiteral("CpfCnpj")).AddChild(QStringLiteral("Cnpj"), rps::PegarInscrFederalEscrit(FCtx));
  FNodeLoteRps.AddChild(QStringLiteral("InscricaoMunicipal"), PegarInscrMunicEscrit());
  FNodeLoteRps.AddChild(Nome(QStringLiteral("Quantidade")), QStringLiteral("0"));
}

XmlNode ElementoDaResposta(TnXMLDocument& doc, const QString& resposta, const QString& nome) {
  try {
    doc.LoadFromXML(resposta);
    return TnUtilNFSE::PegarNodePorNome(doc.DocumentElement(), nome);
  } catch (const Error&) {
    return {};
  }
}

rps::TomadorDeclaracao TZuliDPGerarArqRPSProvedor::TomadorExigido(const QString& cliente) {
  rps::TomadorDeclaracao linha;
  linha.faltou = [this, cliente](rps::TomadorDeclaracao::Falta f) { Problema(FaltaNoCliente(f, cliente)); };
  linha.numero = rps::TomadorDeclaracao::Numero::Aparado;
  linha.numeroExigido = true;
  linha.pais = rps::TomadorDeclaracao::Pais::Exigido;
  linha.email = [this] { return PrimeiroEmail(Campo(FCtx.ixEMAILCLIENTE, "ixEMAILCLIENTE").asString()); };
  return linha;
}

void TZuliDPGerarArqRPSProvedor::CriarRegimeOptanteIncentivo(const QString& regime) {
  const Dataset* complem = FCtx.curSERVICONOTACOMPLEM.get();
  FNodeInfRps.AddChild(QStringLiteral("RegimeEspecialTributacao"), regime);
  FNodeInfRps.AddChild(
      QStringLiteral("OptanteSimplesNacional"),
      SimNaoAbrasf(rps::Campo(complem, FCtx.ixComplemOPTANTESIMPLESNACIONAL, "ixComplemOPTANTESIMPLESNACIONAL")));
  FNodeInfRps.AddChild(
      QStringLiteral("IncentivoFiscal"),
      SimNaoAbrasf(rps::Campo(complem, FCtx.ixComplemINCENTIVADORCULTURAL, "ixComplemINCENTIVADORCULTURAL")));
}

TNFSeGerada NfseDaConsulta(const XmlNode& inf, const XmlNode& id, int codigoEscrit, const QString& formatoData) {
  const auto texto = [](const XmlNode& no, const char* nome) {
    return no.isNull() ? QString() : TnUtilNFSE::PegarNodePorNome(no, QString::fromLatin1(nome)).Text();
  };
  TNFSeGerada g;
  g.codigoEscrit = QString::number(codigoEscrit);
  g.numeroRps = texto(id, "Numero");
  g.serieRps = texto(id, "Serie");
  g.status = QStringLiteral("1");
  g.codigoVerificacao = texto(inf, "CodigoVerificacao");
  const QDateTime emissao = TnUtilNFSE::DateTimeXMLToDateTime(texto(inf, "DataEmissao"));
  g.dataEmissao = emissao.isValid() ? emissao.toString(formatoData) : QString();
  g.numeroNfse = texto(inf, "Numero");
  return g;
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
