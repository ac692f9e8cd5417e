#include "ZuliLeiauteIpm.h"

#include <platform/arquivo_seguro.h>
#include <platform/clock.h>
#include <platform/error.h>
#include <platform/files.h>
#include <platform/messages.h>
#include <platform/nfse.h>
#include <platform/text.h>
#include <platform/xml.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include "ZuliGerarArqRPSContexto.h"

using namespace platform;
using C = zuli::rps::ContextoRps;

namespace zuli::rps::ipm {

QString Dinheiro(const Decimal& valor) { return IntFormatFloat(valor, 2).replace(u'.', u','); }

QString Dinheiro(const Field& f) { return Dinheiro(f.asDecimal()); }
QString CodigoTom(const Field& f) { return ExtraiCodigoTOM(f.asString()); }

namespace {

QString Data(const Field& f) { return f.asDateTime().date().toString(QStringLiteral("dd/MM/yyyy")); }
QString TipoPessoa(const Field& f) { return f.asInteger() == 2 ? QStringLiteral("J") : QStringLiteral("F"); }

}  // namespace

const QList<Folha> kFolhasRps{{"nro_recibo_provisorio", &C::ixNUMERONS, Inteiro},
                              {"serie_recibo_provisorio", &C::ixServicoNotaSERIERPS, Aparado},
                              {"data_emissao_recibo_provisorio", &C::ixDATAEMISSAONS, Data},
                              {"hora_emissao_recibo_provisorio", QStringLiteral("00:00:01")}};

const QList<Folha> kFolhasValores{
    {"valor_desconto", QStringLiteral("0,00")},   {"valor_ir", &C::ixVALORIRRF, Dinheiro},
    {"valor_inss", &C::ixVALORINSS, Dinheiro},    {"valor_contribuicao_social", &C::ixVALORCSLL, Dinheiro},
    {"valor_rps", QStringLiteral("0")},           {"valor_pis", &C::ixVALORPIS, Dinheiro},
    {"valor_cofins", &C::ixVALORCOFINS, Dinheiro}};

const QList<Folha> kFolhasPrestador{{"cpfcnpj", &C::ixINSCRFEDERAL, Alfanumerico},
                                    {"cidade", &C::ixServicoNotaCODIGOFEDERALESCRIT, CodigoTom}};

const QList<Folha> kFolhasTomador{{"tipo", &C::ixTIPOINSCR, TipoPessoa},
                                  {"cpfcnpj", &C::ixTOMADOR_DOC, Alfanumerico},
                                  {"ie", &C::ixINSCRESTADTOMADOR},
                                  {"nome_razao_social", &C::ixTOMADOR_RAZAO},
                                  {"sobrenome_nome_fantasia", QString()},
                                  {"logradouro", &C::ixLOGRADCLIENTE, nullptr, &C::ixENDERECOCLIENTE},
                                  {"email", &C::ixEMAILCLIENTE},
                                  {"numero_residencia", &C::ixNUMENDERCLIENTE},
                                  {"complemento", &C::ixCOMPLENDERCLIENTE},
                                  {"ponto_referencia", QString()},
                                  {"bairro", &C::ixBAIRROENDERCLIENTE},
                                  {"cidade", &C::ixServicoNotaCODIGOFEDERALCLIENTE, CodigoTom},
                                  {"cep", &C::ixCEPENDERCLIENTE, Alfanumerico},
                                  {"ddd_fone_comercial", &C::ixDDDFONECLIENTE},
                                  {"fone_comercial", &C::ixNUMEROFONECLIENTE},
                                  {"ddd_fone_residencial", &C::ixDDDFONEPESSOA},
                                  {"fone_residencial", &C::ixNUMEROFONEPESSOA},
                                  {"ddd_fax", &C::ixDDDFAXCLIENTE},
                                  {"fone_fax", &C::ixNUMEROFAXCLIENTE}};

QString NormalizarCodigoMunicipal(const QString& codigo) {
  const QString c = codigo.trimmed();
  if (c.contains(u'.')) return c;
  // The item is the last two digits; of two digits, one each.
  if (c.size() == 2) return c.left(1) + QStringLiteral(".0") + c.mid(1);
  return c.size() == 3 || c.size() == 4 ? c.left(c.size() - 2) + u'.' + c.right(2) : c;
}

QString CodigoItemLista(const QString& codigo, bool umaLinha) {
  QString c = codigo;
  const qsizetype ponto = c.indexOf(u'.');
  if (ponto >= 0) c.remove(ponto, 1);
  c = c.trimmed();
  if (umaLinha) return c.rightJustified(4, u'0');
  return c.size() < 4 ? u'0' + c : c;
}

QString ExtrairXmlRelevante(const QString& texto) {
  const qsizetype i = texto.indexOf(QStringLiteral("<codigo_html>"));
  // Without the page part the answer is read whole.
  return i < 0 ? texto : texto.left(i) + QStringLiteral("</retorno>");
}

QString NomeNoCliente(qint64 lote, const QString& serie, const QString& numero) {
  return QStringLiteral("%1-%2-%3.xml").arg(QString::number(lote), serie.trimmed(), numero);
}

QString PastaCliente(int escritorio, bool entrada) {
  QString v = TnUtilNFSE::VarNfse(QLatin1String(entrada ? "PastaEntradaIPM" : "PastaRetornoIPM"), escritorio).trimmed();
  if (v.isEmpty()) v = QLatin1String(entrada ? "NFSe/IPM/eletron/entrada" : "NFSe/IPM/eletron/retorno");
  // A relative folder is the client's place under the program's folder, where it is installed.
  return QDir::isRelativePath(v) ? Nutilarquivo::JuntarCaminho(QCoreApplication::applicationDirPath(), v) : v;
}

QStringList EntregarAoCliente(const QDir& entrada, const QDir& retorno,
                              const QList<QPair<QString, QString>>& arquivos) {
  if (!QDir().mkpath(entrada.path()) || !QDir().mkpath(retorno.path()))
    throw Error(Vdconsts::text("ZuliSRpsDsfPastaNaoCriada", entrada.path()));
  for (const auto& [origem, nome] : arquivos) {
    // An answer left by an earlier hand-over of the same name is not this run's.
    QFile::remove(retorno.filePath(QStringLiteral("s_") + nome));
    const QString destino = entrada.filePath(nome);
    try {
      ArquivoSeguro::Copiar(origem, destino);
    } catch (const Error& e) {
      throw Error(Vdconsts::text("ZuliSRpsGinfesNaoGravou", destino, e.mensagem()));
    }
  }
  Nutil::Sleep(5000);
  QStringList respostas;
  for (const auto& a : arquivos) {
    const QFileInfo resposta(retorno.filePath(QStringLiteral("s_") + a.second));
    respostas << (resposta.exists() && resposta.size() > 0 ? resposta.filePath() : QString());
  }
  return respostas;
}

Resposta LerResposta(const QByteArray& bytes) {
  const QString texto = bytes.startsWith("\xEF\xBB\xBF") ? QString::fromUtf8(bytes.mid(3)) : QString::fromLatin1(bytes);
  TnXMLDocument doc;
  XmlNode raiz;
  try {
    doc.LoadFromXML(ExtrairXmlRelevante(texto));
    raiz = doc.DocumentElement();
  } catch (const std::exception&) {
    return {};
  }
  if (!raiz) return {};
  const auto valor = [&](const char* nome) { return raiz.FindChild(QLatin1String(nome)).Text().trimmed(); };
  // The problem is the first element's first child's text, or its own.
  const QList<XmlNode> filhos = raiz.ChildElements();
  const QList<XmlNode> netos = filhos.isEmpty() ? QList<XmlNode>() : filhos.first().ChildElements();
  return {true, valor("numero_nfse"), valor("cod_verificador_autenticidade"), valor("data_nfse"),
          netos.isEmpty() ? filhos.value(0).Text() : netos.first().Text()};
}

}  // namespace zuli::rps::ipm
