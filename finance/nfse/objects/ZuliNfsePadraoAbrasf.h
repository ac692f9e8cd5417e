#pragma once
// The ABRASF documents a provider's generator starts from: the element tree
// of a batch (1.0 and 2.01) or of one RPS (2.01), read from the batch's RPS
// dataset through its mapper. Every element is written, empty or not, with no
// namespace and the declaration's "UTF-16": the provider drops the empty
// elements and edits in its namespace, version and encoding.
#include <platform/xml.h>

#include <memory>

#include "ZuliNfseClasses.h"

namespace zuli::nfse {

class TnGeradorXmlDocPadraoAbrasf {
 public:
  // "EnviarLoteRpsEnvio" of every row; the cursor ends past the last.
  std::unique_ptr<platform::TnXMLDocument> GerarLote(const TnGeradorLoteRequest& req) const;
};

class TnGeradorXmlDocPadraoAbrasf201 {
 public:
  // "EnviarLoteRpsEnvio" of every row; the cursor ends past the last.
  std::unique_ptr<platform::TnXMLDocument> GerarLote(const TnGeradorLoteRequest& req) const;
  // "GerarNfseEnvio" of the first row; the cursor stays on it.
  std::unique_ptr<platform::TnXMLDocument> GerarNfse(const TnGeradorLoteRequest& req) const;
};

// The shared instances.
const TnGeradorXmlDocPadraoAbrasf& GeradorXmlDocPadraoAbrasf();
const TnGeradorXmlDocPadraoAbrasf201& GeradorXmlDocPadraoAbrasf201();

}  // namespace zuli::nfse
