#include "ZuliNfseMGM.h"

#include <platform/error.h>
#include <platform/http.h>
#include <platform/messages.h>
#include <platform/soap.h>
#include <platform/xml.h>

#include "ZuliNFSeFactory.h"
#include "ZuliProvedoresProcesso.h"
#include "ZuliNfseKitXml.h"

using namespace platform;

namespace zuli::nfse::mgm {

namespace {

const Vdconsts::RegistroMensagens mensagens{
    {"ZuliSMGMElementoDesconhecido", "O pedido do sistema MGM não tem o elemento \"%s\"."},
    {"ZuliSMGMRespostaVazia", "resposta vazia do serviço"},
    {"ZuliSMGMSemHttps",
     "O endereço \"%s\" da configuração de NFS-e deve começar por https://: a senha do escritório segue no pedido."},
};

QStringList Numerados(const char* prefixo, int de, int ate) {
  QStringList r;
  for (int i = de; i <= ate; ++i) r << QString::fromLatin1(prefixo) + QString::number(i);
  return r;
}

}  // namespace

const QStringList& ElementosEnvio() {
  static const QStringList e = [] {
    QStringList r{"usuario", "pass", "prf", "usr", "ctr", "cnpj", "cnpjn", "ie",   "im", "lgr",
                  "num",     "cpl",  "bai", "cid", "est", "cep",  "fon",   "mail", "dat"};
    for (int i = 1; i <= 6; ++i)
      for (const char* s : {"n", "d", "v"}) r << QStringLiteral("f%1%2").arg(i).arg(QLatin1String(s));
    r << Numerados("item", 1, 3) << Numerados("aliq", 1, 3) << Numerados("val", 1, 3);
    r << QStringList{"loc",   "ret",   "txt",     "val",   "valtrib", "iss",     "issret", "desci",
                     "desco", "binss", "birrf",   "bcsll", "bpis",    "bcofins", "ainss",  "airrf",
                     "acsll", "apis",  "acofins", "inss",  "irrf",    "csll",    "pis",    "cofins"};
    r << Numerados("item", 4, 8) << Numerados("aliq", 4, 8) << Numerados("val", 4, 8);
    r << Numerados("iteser", 1, 8) << Numerados("alqser", 1, 8) << Numerados("valser", 1, 8);
    r << QStringList{"paisest", "ssrecbr", "ssanexo", "ssdtini"};
    return r;
  }();
  return e;
}

QStringList ParametrosEnvNfe() { return ElementosEnvio().mid(0, 110); }

TnNfseMGM NewNfseEnvio() { return TnNfseMGM(QStringLiteral("EnvNfeRequest"), ElementosEnvio()); }
TnNfseMGM NewNfseConsulta() {
  return TnNfseMGM(QStringLiteral("ConsultaNfeRequest"), {"usuario", "pass", "prf", "usr", "ctr", "tipo"});
}
TnNfseMGM NewNfseCancela() {
  return TnNfseMGM(QStringLiteral("CancelaNfeRequest"), {"usuario", "pass", "prf", "usr", "ctr", "tipo", "obs"});
}

qsizetype TnNfseMGM::Indice(const QString& nome) {
  if (!FNomes.contains(nome)) throw Error(Vdconsts::text("ZuliSMGMElementoDesconhecido", nome));
  for (qsizetype i = 0; i < FValores.size(); ++i)
    if (FValores[i].first == nome) return i;
  FValores.append({nome, QString()});
  return FValores.size() - 1;
}

QString TnNfseMGM::Valor(const QString& nome) { return FValores[Indice(nome)].second; }

void TnNfseMGM::Definir(const QString& nome, const QString& valor) { FValores[Indice(nome)].second = valor; }

QString TnNfseMGM::XmlParaLog() const {
  QString xml = u'<' + FRaiz + u'>';
  for (const auto& [nome, valor] : FValores)
    xml += u'<' + nome + u'>' + (nome == QLatin1String("pass") ? QString() : zuli::nfse::kit::Esc(valor)) +
           QStringLiteral("</") + nome + u'>';
  return xml + QStringLiteral("</") + FRaiz + u'>';
}

TnWsdlServicoMGM::TnWsdlServicoMGM(TnNfseMGM& dados, const TCfgNfse& cfg, const QString& chaveUrl, QString descricao,
                                   QString pastaLog)
    : TWsdlServico(cfg.ExtrairURLDaCfgNfse(chaveUrl, true), std::move(descricao), std::move(pastaLog), false),
      FDados(dados) {
  // The office's password travels in the body: never over plain HTTP.
  if (!FUrl.startsWith(QLatin1String("https://"), Qt::CaseInsensitive))
    throw Error(Vdconsts::text("ZuliSMGMSemHttps", chaveUrl));
  FHostNamespace = cfg.ExtrairURLDaCfgNfse(QStringLiteral("NamespaceServico"), true);
  FHostAcao = cfg.ExtrairURLDaCfgNfse(QStringLiteral("HostAcao"), true);
  while (FHostNamespace.endsWith(u'/')) FHostNamespace.chop(1);
  while (FHostAcao.endsWith(u'/')) FHostAcao.chop(1);
}

QString TnWsdlServicoMGM::ChamarOperacao(const QString& servico, const QString& operacao,
                                         const QList<SoapPart>& partes) {
  const QString caminho = QStringLiteral("/issqn/wservice/") + servico;
  const SoapBinding binding{.targetNamespace = FHostNamespace + caminho,
                            .estilo = SoapStyle::RpcEncoded,
                            .acao = FHostAcao + caminho + QStringLiteral("/%operationName%"),
                            .charset = QStringLiteral("ISO-8859-1")};
  // The password is a part like any other: masked wherever the exchange is logged.
  for (const SoapPart& p : partes)
    if (p.nome == QLatin1String("pass")) ExchangeLog::RegistrarSegredo(p.valor);
  const QString resposta = Postar(PedidoSoap(FUrl, MontarEnvelope(binding, operacao, partes), binding, operacao));
  TnXMLDocument doc;
  doc.LoadFromXML(resposta);
  const QList<XmlNode> okk = TnXmlUtils::SelectNodes(doc.DocumentElement(), QStringLiteral("//*[local-name()='okk']"));
  // An empty array is a refusal with its own text, never a read past its end.
  return okk.isEmpty() ? Vdconsts::text("ZuliSMGMRespostaVazia") : okk.first().Text();
}

QString TnWsdlServicoMGMEnvio::Chamar(const QString&) {
  QList<SoapPart> partes;
  for (const QString& nome : ParametrosEnvNfe()) partes << SoapPart{nome, FDados.Valor(nome)};
  return ChamarOperacao(QStringLiteral("wsnfeenvia.php"), QStringLiteral("EnvNfe"), partes);
}

QString TnWsdlServicoMGMConsulta::Chamar(const QString&) {
  QList<SoapPart> partes;
  for (const char* nome : {"usuario", "pass", "prf", "usr", "ctr"})
    partes << SoapPart{QString::fromLatin1(nome), FDados.Valor(QString::fromLatin1(nome))};
  partes << SoapPart{QStringLiteral("tipo"), QStringLiteral("2")};
  return ChamarOperacao(QStringLiteral("wsnfeconsulta.php"), QStringLiteral("ConsultaNfe"), partes);
}

QString TnWsdlServicoMGMCancela::Chamar(const QString&) {
  QList<SoapPart> partes;
  for (const char* nome : {"usuario", "pass", "prf", "usr", "ctr", "tipo", "obs"})
    partes << SoapPart{QString::fromLatin1(nome), FDados.Valor(QString::fromLatin1(nome))};
  return ChamarOperacao(QStringLiteral("wsnfecancela.php"), QStringLiteral("CancelaNfe"), partes);
}

namespace {

const zuli::nfse::ObjetoNfseRegistrar cancela(
    QLatin1String(NomeClienteMGMCancela),
    FabricaMGMCancela([](TnNfseMGM& dados, const TCfgNfse& cfg, const QString& descricao, const QString& pastaLog) {
      return std::unique_ptr<TnWsdlServicoMGM>(std::make_unique<TnWsdlServicoMGMCancela>(
          dados, cfg, QStringLiteral("URLCancelamento"), descricao, pastaLog));
    }));

}  // namespace

}  // namespace zuli::nfse::mgm
