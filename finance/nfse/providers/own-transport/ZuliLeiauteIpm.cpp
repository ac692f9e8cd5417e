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

using namespace platform;

namespace zuli::rps::ipm {

QString Dinheiro(const Decimal& valor) { return IntFormatFloat(valor, 2).replace(u'.', u','); }

QString Dinheiro(const Field& f) { return Dinheiro(f.asDecimal()); }
QString CodigoTom(const Field& f) { return ExtraiCodigoTOM(f.asString()); }

namespace {

QString Data(const Field& f) { return f.asDateTime().date().toString(QStringLiteral("dd/MM/yyyy")); }
QString TipoPessoa(const Field& f) { return f.asInteger() == 2 ? QStringLiteral("J") : QStringLiteral("F"); }
QString Alfanumerico(const Field& f) { return Nutil::LimparStrToAlphaNumeric(f.asString()); }
QString Aparado(const Field& f) { return f.asString().trimmed(); }
QString Inteiro(const Field& f) { return QString::number(f.asInteger()); }

}  // namespace

const std::vector<Coluna> kColunasRps{{"nro_recibo_provisorio", {}, "ixNUMERONS", Inteiro},
                                      {"serie_recibo_provisorio", {}, "ixServicoNotaSERIERPS", Aparado},
                                      {"data_emissao_recibo_provisorio", {}, "ixDATAEMISSAONS", Data},
                                      {"hora_emissao_recibo_provisorio", QStringLiteral("00:00:01")}};

const std::vector<Coluna> kColunasValores{{"valor_desconto", QStringLiteral("0,00")},
                                          {"valor_ir", {}, "ixVALORIRRF", Dinheiro},
                                          {"valor_inss", {}, "ixVALORINSS", Dinheiro},
                                          {"valor_contribuicao_social", {}, "ixVALORCSLL", Dinheiro},
                                          {"valor_rps", QStringLiteral("0")},
                                          {"valor_pis", {}, "ixVALORPIS", Dinheiro},
                                          {"valor_cofins", {}, "ixVALORCOFINS", Dinheiro}};

const std::vector<Coluna> kColunasPrestador{{"cpfcnpj", {}, "ixINSCRFEDERAL", Alfanumerico},
                                            {"cidade", {}, "ixServicoNotaCODIGOFEDERALESCRIT", CodigoTom}};

const std::vector<Coluna> kColunasTomador{{"tipo", {}, "ixTIPOINSCR", TipoPessoa},
                                          {"cpfcnpj", {}, "ixTOMADOR_DOC", Alfanumerico},
                                          {"ie", {}, "ixINSCRESTADTOMADOR"},
                                          {"nome_razao_social", {}, "ixTOMADOR_RAZAO"},
                                          {"sobrenome_nome_fantasia"}};

const std::vector<Coluna> kColunasEndereco{{"email", {}, "ixEMAILCLIENTE"},
                                           {"numero_residencia", {}, "ixNUMENDERCLIENTE"},
                                           {"complemento", {}, "ixCOMPLENDERCLIENTE"},
                                           {"ponto_referencia"},
                                           {"bairro", {}, "ixBAIRROENDERCLIENTE"},
                                           {"cidade", {}, "ixServicoNotaCODIGOFEDERALCLIENTE", CodigoTom},
                                           {"cep", {}, "ixCEPENDERCLIENTE", Alfanumerico},
                                           {"ddd_fone_comercial", {}, "ixDDDFONECLIENTE"},
                                           {"fone_comercial", {}, "ixNUMEROFONECLIENTE"},
                                           {"ddd_fone_residencial", {}, "ixDDDFONEPESSOA"},
                                           {"fone_residencial", {}, "ixNUMEROFONEPESSOA"},
                                           {"ddd_fax", {}, "ixDDDFAXCLIENTE"},
                                           {"fone_fax", {}, "ixNUMEROFAXCLIENTE"}};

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
