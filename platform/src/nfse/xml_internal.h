#pragma once
// How every XML text from outside is parsed: libxml2's own limits on (no
// huge-document option), no network, no DTD loaded, no entity substituted,
// and a document that declares entities refused outright, so that nested
// entities ("billion laughs") never expand.
#include <platform/error.h>

#include <libxml/entities.h>
#include <libxml/hash.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

namespace platform::xmlinterno {

inline constexpr int OpcoesLeitura = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;

// Frees the document and raises when its DOCTYPE declares entities or names
// an outside DTD.
inline xmlDocPtr RecusarEntidades(xmlDocPtr doc, const QString& origem) {
  if (!doc) return doc;
  const auto declara = [](xmlDtdPtr dtd) {
    if (!dtd) return false;
    const auto tamanho = [](void* t) { return t ? xmlHashSize(static_cast<xmlHashTablePtr>(t)) : 0; };
    return tamanho(dtd->entities) > 0 || tamanho(dtd->pentities) > 0 || dtd->SystemID || dtd->ExternalID;
  };
  if (declara(doc->intSubset) || doc->extSubset) {
    xmlFreeDoc(doc);
    throw Error(QStringLiteral("XML recusado%1: o documento declara entidades ou um DTD externo, o que não se aceita.")
                    .arg(origem.isEmpty() ? QString() : u' ' + origem));
  }
  return doc;
}

}  // namespace platform::xmlinterno
