#include <platform/xmldsig.h>

#include <platform/error.h>
#include <platform/xml.h>

#include "xml_internal.h"

#include <QStringList>

#include <QTimeZone>

#include <cstring>
#include <functional>
#include <mutex>
#include <vector>

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/valid.h>
#include <openssl/pem.h>
#include <openssl/pkcs12.h>
#include <openssl/x509.h>
#include <xmlsec/base64.h>
#include <xmlsec/crypto.h>
#include <xmlsec/errors.h>
#include <xmlsec/templates.h>
#include <xmlsec/xmldsig.h>
#include <xmlsec/xmlsec.h>
#include <xmlsec/xmltree.h>

namespace platform {

void IniciarXmlsec() {
  static std::once_flag pronto;
  std::call_once(pronto, [] {
    xmlInitParser();
    if (xmlSecInit() < 0 || xmlSecCheckVersion() != 1 || xmlSecCryptoAppInit(nullptr) < 0 || xmlSecCryptoInit() < 0)
      throw Error(QStringLiteral("Não foi possível iniciar a biblioteca de assinatura XML."));
    // Base64 values on one line: several municipal servers require it.
    xmlSecBase64SetDefaultLineSize(1 << 20);
    // Failures reach the user as our own errors.
    xmlSecErrorsDefaultCallbackEnableOutput(0);
  });
}

namespace {

struct Doc {
  xmlDocPtr d = nullptr;
  ~Doc() {
    if (d) xmlFreeDoc(d);
  }
};

xmlDocPtr lerUtf8(const QByteArray& bytes) {
  xmlDocPtr d = xmlReadMemory(bytes.constData(), int(bytes.size()), nullptr, "UTF-8", xmlinterno::OpcoesLeitura);
  if (!d) throw Error(QStringLiteral("O XML a assinar não é um documento válido."));
  return xmlinterno::RecusarEntidades(d, QString());
}

// Where each element lies in the text, in document order (byte offsets).
struct Trecho {
  qsizetype inicio = 0;       // '<' of the start tag
  qsizetype fimAbertura = 0;  // after the start tag's '>'
  qsizetype inicioFim = 0;    // '<' of the end tag (== fimAbertura for "<a/>")
  qsizetype fim = 0;          // after the end tag
  bool vazio = false;         // written "<a/>"
  QByteArray nome;
};

std::vector<Trecho> mapearElementos(const QByteArray& t) {
  std::vector<Trecho> r;
  std::vector<size_t> pilha;
  const qsizetype n = t.size();
  qsizetype i = 0;
  auto pular = [&](const char* fimMarca) {
    const qsizetype p = t.indexOf(fimMarca, i);
    if (p < 0) throw Error(QStringLiteral("O XML a assinar está incompleto."));
    i = p + qsizetype(qstrlen(fimMarca));
  };
  while (i < n) {
    if (t[i] != '<') {
      ++i;
      continue;
    }
    if (t.mid(i, 2) == "<?") {
      pular("?>");
    } else if (t.mid(i, 4) == "<!--") {
      pular("-->");
    } else if (t.mid(i, 9) == "<![CDATA[") {
      pular("]]>");
    } else if (t.mid(i, 2) == "<!") {
      // A declaration, its internal subset in brackets.
      int colchetes = 0;
      for (++i; i < n; ++i) {
        if (t[i] == '[')
          ++colchetes;
        else if (t[i] == ']')
          --colchetes;
        else if (t[i] == '>' && colchetes <= 0) {
          ++i;
          break;
        }
      }
    } else if (t.mid(i, 2) == "</") {
      const qsizetype p = t.indexOf('>', i);
      if (p < 0 || pilha.empty()) throw Error(QStringLiteral("O XML a assinar está malformado."));
      Trecho& e = r[pilha.back()];
      pilha.pop_back();
      e.inicioFim = i;
      e.fim = p + 1;
      i = p + 1;
    } else {
      Trecho e;
      e.inicio = i;
      qsizetype j = i + 1;
      while (j < n && !strchr(" \t\r\n/>", t[j])) ++j;
      e.nome = t.mid(i + 1, j - i - 1);
      char aspas = 0;
      for (; j < n; ++j) {
        const char c = t[j];
        if (aspas) {
          if (c == aspas) aspas = 0;
        } else if (c == '"' || c == '\'') {
          aspas = c;
        } else if (c == '>') {
          break;
        }
      }
      if (j >= n) throw Error(QStringLiteral("O XML a assinar está malformado."));
      e.fimAbertura = j + 1;
      e.vazio = t[j - 1] == '/';
      if (e.vazio) {
        e.inicioFim = e.fimAbertura;
        e.fim = e.fimAbertura;
      }
      r.push_back(e);
      if (!e.vazio) pilha.push_back(r.size() - 1);
      i = j + 1;
    }
  }
  return r;
}

// Position of the element among the document's elements, in document order.
int ordemDoElemento(xmlNodePtr raiz, xmlNodePtr alvo) {
  int contador = -1;
  std::function<bool(xmlNodePtr)> visitar = [&](xmlNodePtr n) {
    for (; n; n = n->next) {
      if (n->type != XML_ELEMENT_NODE) continue;
      ++contador;
      if (n == alvo || visitar(n->children)) return true;
    }
    return false;
  };
  return visitar(raiz) ? contador : -1;
}

xmlAttrPtr atributoId(xmlNodePtr n) {
  for (const char* nome : {"Id", "id", "ID"})
    if (xmlAttrPtr a = xmlHasProp(n, reinterpret_cast<const xmlChar*>(nome))) return a;
  return nullptr;
}

// Makes every Id/id attribute an ID of the document, so that "#value" resolves.
void registrarIds(xmlDocPtr doc, xmlNodePtr n) {
  for (; n; n = n->next) {
    if (n->type != XML_ELEMENT_NODE) continue;
    if (xmlAttrPtr a = atributoId(n)) {
      xmlChar* valor = xmlNodeListGetString(doc, a->children, 1);
      if (valor && !xmlGetID(doc, valor)) xmlAddID(nullptr, doc, valor, a);
      xmlFree(valor);
    }
    registrarIds(doc, n->children);
  }
}

void tirarEspacos(xmlNodePtr n) {
  for (xmlNodePtr c = n->children; c;) {
    xmlNodePtr prox = c->next;
    if (c->type == XML_TEXT_NODE && xmlIsBlankNode(c)) {
      xmlUnlinkNode(c);
      xmlFreeNode(c);
    } else if (c->type == XML_ELEMENT_NODE) {
      tirarEspacos(c);
    }
    c = prox;
  }
}

XmlNode selecionar(xmlDocPtr doc, const QString& seletor) {
  const XmlNode raiz(xmlDocGetRootElement(doc));
  if (seletor.startsWith(QLatin1String("XPath:"), Qt::CaseInsensitive))
    return TnXmlUtils::SelectNode(raiz, seletor.mid(6));
  return PegarNodePorNome(raiz, seletor);
}

struct Chave {
  xmlSecKeyPtr k = nullptr;
  ~Chave() {
    if (k) xmlSecKeyDestroy(k);
  }
};

struct Contexto {
  xmlSecDSigCtxPtr c = xmlSecDSigCtxCreate(nullptr);
  ~Contexto() { xmlSecDSigCtxDestroy(c); }
};

}  // namespace

// ---- certificate -----------------------------------------------------------

LoadedCertificate LoadedCertificate::dePkcs12(const QByteArray& pkcs12, const QString& senha, const QString& id) {
  const auto* p = reinterpret_cast<const unsigned char*>(pkcs12.constData());
  PKCS12* p12 = d2i_PKCS12(nullptr, &p, long(pkcs12.size()));
  if (!p12) throw Error(QStringLiteral("O certificado digital não é um arquivo PKCS#12 (.pfx) válido."));
  EVP_PKEY* chave = nullptr;
  X509* cert = nullptr;
  const QByteArray s = senha.toUtf8();
  const int ok = PKCS12_parse(p12, s.constData(), &chave, &cert, nullptr);
  PKCS12_free(p12);
  if (!ok || !cert || !chave) {
    EVP_PKEY_free(chave);
    X509_free(cert);
    throw Error(QStringLiteral(
        "Não foi possível abrir o certificado digital: a senha está incorreta ou o arquivo está danificado."));
  }
  LoadedCertificate r;
  r.id = id;
  r.pkcs12 = pkcs12;
  r.senha = senha;
  char cn[256] = {};
  if (X509_NAME_get_text_by_NID(X509_get_subject_name(cert), NID_commonName, cn, sizeof cn) > 0)
    r.nome = QString::fromUtf8(cn);
  tm quando{};
  if (ASN1_TIME_to_tm(X509_get0_notAfter(cert), &quando))
    r.validoAte = QDateTime(QDate(quando.tm_year + 1900, quando.tm_mon + 1, quando.tm_mday),
                            QTime(quando.tm_hour, quando.tm_min, quando.tm_sec), QTimeZone::utc());
  BIO* bio = BIO_new(BIO_s_mem());
  PEM_write_bio_X509(bio, cert);
  char* dados = nullptr;
  const long tamanho = BIO_get_mem_data(bio, &dados);
  r.certificadoPem = QByteArray(dados, int(tamanho));
  BIO_free(bio);
  X509_free(cert);
  EVP_PKEY_free(chave);
  return r;
}

SignOptions SignOptions::deTransforms(const QString& transforms) {
  SignOptions o;
  const QStringList nomes = transforms.split(u';', Qt::SkipEmptyParts);
  bool algumaTransformacao = false;
  bool enveloped = false, c14n = false;
  for (QString nome : nomes) {
    nome = nome.trimmed();
    if (nome.compare(QLatin1String("RSA-SHA256"), Qt::CaseInsensitive) == 0) {
      o.sha256 = true;
      continue;
    }
    algumaTransformacao = true;
    if (nome.compare(QLatin1String("TransformEnvelopedSignature"), Qt::CaseInsensitive) == 0) {
      enveloped = true;
    } else if (nome.compare(QLatin1String("TransformC14N"), Qt::CaseInsensitive) == 0) {
      c14n = true;
    } else if (nome.compare(QLatin1String("TransformC14NWithComments"), Qt::CaseInsensitive) == 0) {
      c14n = o.comComentarios = true;
    } else if (nome.compare(QLatin1String("TransformExcC14N"), Qt::CaseInsensitive) == 0) {
      c14n = o.exclusiva = true;
    } else if (nome.compare(QLatin1String("TransformExcC14NWithComments"), Qt::CaseInsensitive) == 0) {
      c14n = o.exclusiva = o.comComentarios = true;
    } else {
      throw Error(QStringLiteral("Transformação de assinatura desconhecida: %1").arg(nome));
    }
  }
  if (algumaTransformacao) {
    o.enveloped = enveloped;
    o.c14nTransform = c14n;
  }
  return o;
}

// ---- signing ---------------------------------------------------------------

QString XmlSigner::assinar(const QString& xml, const QString& alvo, const LoadedCertificate& certificado,
                           const QString& local, const SignOptions& opcoes) {
  IniciarXmlsec();
  if (certificado.isNull()) throw Error(QStringLiteral("Nenhum certificado digital foi informado para a assinatura."));
  QByteArray texto = xml.toUtf8();
  Doc doc;
  doc.d = lerUtf8(texto);
  xmlNodePtr raiz = xmlDocGetRootElement(doc.d);
  const XmlNode elemento = selecionar(doc.d, alvo);
  if (elemento.isNull()) throw Error(QStringLiteral("O elemento %1 não foi encontrado no XML a assinar.").arg(alvo));
  XmlNode pai;
  if (!local.isEmpty()) {
    pai = selecionar(doc.d, local);
    if (pai.isNull()) throw Error(QStringLiteral("O local da assinatura %1 não foi encontrado no XML.").arg(local));
  } else if (elemento.raw() == raiz) {
    pai = elemento;
  }
  registrarIds(doc.d, raiz);
  QByteArray uri;
  if (xmlAttrPtr a = atributoId(elemento.raw()))
    uri = '#' + XmlNode(elemento.raw()).Attribute(QString::fromUtf8(reinterpret_cast<const char*>(a->name))).toUtf8();

  xmlSecTransformId c14n =
      opcoes.exclusiva ? (opcoes.comComentarios ? xmlSecTransformExclC14NWithCommentsId : xmlSecTransformExclC14NId)
                       : (opcoes.comComentarios ? xmlSecTransformInclC14NWithCommentsId : xmlSecTransformInclC14NId);
  xmlNodePtr assinatura = xmlSecTmplSignatureCreate(
      doc.d, c14n, opcoes.sha256 ? xmlSecTransformRsaSha256Id : xmlSecTransformRsaSha1Id, nullptr);
  xmlNodePtr ref =
      xmlSecTmplSignatureAddReference(assinatura, opcoes.sha256 ? xmlSecTransformSha256Id : xmlSecTransformSha1Id,
                                      nullptr, reinterpret_cast<const xmlChar*>(uri.constData()), nullptr);
  if (opcoes.enveloped) xmlSecTmplReferenceAddTransform(ref, xmlSecTransformEnvelopedId);
  if (opcoes.c14nTransform) xmlSecTmplReferenceAddTransform(ref, c14n);
  xmlNodePtr x509 = xmlSecTmplKeyInfoAddX509Data(xmlSecTmplSignatureEnsureKeyInfo(assinatura, nullptr));
  xmlSecTmplX509DataAddCertificate(x509);
  tirarEspacos(assinatura);
  if (pai.isNull())
    xmlAddNextSibling(elemento.raw(), assinatura);
  else
    xmlAddChild(pai.raw(), assinatura);

  Chave chave;
  const QByteArray senha = certificado.senha.toUtf8();
  chave.k = xmlSecCryptoAppKeyLoadMemory(reinterpret_cast<const xmlSecByte*>(certificado.pkcs12.constData()),
                                         static_cast<xmlSecSize>(certificado.pkcs12.size()), xmlSecKeyDataFormatPkcs12,
                                         senha.constData(), nullptr, nullptr);
  if (!chave.k)
    throw Error(QStringLiteral("Não foi possível ler a chave do certificado digital %1.").arg(certificado.nome));
  Contexto ctx;
  ctx.c->signKey = chave.k;
  chave.k = nullptr;  // the context owns it now
  if (xmlSecDSigCtxSign(ctx.c, assinatura) < 0)
    throw Error(QStringLiteral("Falha ao assinar o elemento %1.").arg(alvo));

  xmlBufferPtr buf = xmlBufferCreate();
  xmlNodeDump(buf, doc.d, assinatura, 0, 0);
  const QByteArray textoAssinatura(reinterpret_cast<const char*>(xmlBufferContent(buf)), xmlBufferLength(buf));
  xmlBufferFree(buf);

  const std::vector<Trecho> trechos = mapearElementos(texto);
  const int ordem = ordemDoElemento(raiz, pai.isNull() ? elemento.raw() : pai.raw());
  if (ordem < 0 || size_t(ordem) >= trechos.size())
    throw Error(QStringLiteral("Não foi possível localizar o elemento %1 no texto.").arg(alvo));
  const Trecho& t = trechos[size_t(ordem)];
  if (pai.isNull()) {
    texto.insert(t.fim, textoAssinatura);
  } else if (!t.vazio) {
    texto.insert(t.inicioFim, textoAssinatura);
  } else {
    // "<Pai/>" opens up to hold the signature.
    const qsizetype barra = texto.lastIndexOf('/', t.fimAbertura - 1);
    texto.replace(barra, t.fimAbertura - barra, ">" + textoAssinatura + "</" + t.nome + ">");
  }
  return QString::fromUtf8(texto);
}

// ---- verification ----------------------------------------------------------

int XmlSigner::verificar(const QString& xml, const QByteArray& certificadoPem) {
  IniciarXmlsec();
  Doc doc;
  doc.d = lerUtf8(xml.toUtf8());
  registrarIds(doc.d, xmlDocGetRootElement(doc.d));
  const QList<XmlNode> assinaturas = TnXmlUtils::SelectNodes(
      XmlNode(xmlDocGetRootElement(doc.d)),
      QStringLiteral("//*[local-name()='Signature' and namespace-uri()='http://www.w3.org/2000/09/xmldsig#']"));
  if (assinaturas.isEmpty()) throw Error(QStringLiteral("O XML não contém assinatura digital."));
  int n = 0;
  for (const XmlNode& assinatura : assinaturas) {
    ++n;
    QByteArray pem = certificadoPem;
    if (pem.isEmpty()) {
      const XmlNode cert = TnXmlUtils::SelectNode(assinatura, QStringLiteral(".//*[local-name()='X509Certificate']"));
      if (cert.isNull()) throw Error(QStringLiteral("A assinatura %1 não traz o certificado.").arg(n));
      pem = QByteArray::fromBase64(cert.Text().simplified().remove(u' ').toLatin1());
    }
    Chave chave;
    chave.k = xmlSecCryptoAppKeyLoadMemory(
        reinterpret_cast<const xmlSecByte*>(pem.constData()), static_cast<xmlSecSize>(pem.size()),
        certificadoPem.isEmpty() ? xmlSecKeyDataFormatCertDer : xmlSecKeyDataFormatCertPem, nullptr, nullptr, nullptr);
    if (!chave.k) throw Error(QStringLiteral("O certificado da assinatura %1 não pôde ser lido.").arg(n));
    Contexto ctx;
    ctx.c->signKey = chave.k;
    chave.k = nullptr;
    if (xmlSecDSigCtxVerify(ctx.c, assinatura.raw()) < 0 || ctx.c->status != xmlSecDSigStatusSucceeded)
      throw Error(QStringLiteral("A assinatura digital %1 do XML é inválida.").arg(n));
  }
  return n;
}

}  // namespace platform
