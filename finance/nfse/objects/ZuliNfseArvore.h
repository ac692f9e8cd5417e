#pragma once
// A layout's own element tree over the platform's document: the ABRASF
// standard documents and the 2.0x layouts write their blocks through it.
#include <platform/xml.h>

#include <QString>
#include <initializer_list>

#include "ZuliNfseClasses.h"

namespace zuli::nfse::kit {

// A layout's own tree: the child by name, created the first time ("A/B" a path of them), and the value forms.
namespace arvore {
platform::XmlNode Filho(platform::XmlNode pai, const QString& caminho);
void Escrever(platform::XmlNode pai, const QString& caminho, const QString& valor);
QString Texto(const platform::Field* f);
QString Valor(const platform::Field* f);  // two decimals after a point
QString Flag(const platform::Field* f);   // "1" yes, "2" no or null
// The mapper's fields by their 2.0x element names, one table per block; the
// layouts differ only in which of them they write and in what order.
enum class Bloco { Valores, Servico, Endereco };
// Each named element of the block below `no`, in the order given.
void EscreverBloco(platform::XmlNode no, const TnMapperRps& m, Bloco bloco, std::initializer_list<const char*> nomes);
}  // namespace arvore

}  // namespace zuli::nfse::kit
