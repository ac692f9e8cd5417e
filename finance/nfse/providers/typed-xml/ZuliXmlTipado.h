#pragma once
// Typed views over a TnXMLDocument for the bindings of documents built element
// by element: a member is found, or created as the last child, on first read
// or write, so the document order is the order of first access. Values are
// texts, formatted by the callers.
#include <platform/xml.h>

#include <QString>

namespace zuli::xml {

class NoTipado {
 public:
  NoTipado() = default;
  explicit NoTipado(platform::XmlNode no) : FNo(no) {}
  platform::XmlNode No() const { return FNo; }
  bool isNull() const { return FNo.isNull(); }
  // The element as text; it declares the namespaces it inherits.
  QString XML() const { return FNo.XML(); }

 protected:
  template <class T>
  T Elemento(const char* nome) const {
    return T(FNo.ChildNodes(QLatin1String(nome)));
  }
  QString Texto(const char* nome) const { return FNo.ChildNodes(QLatin1String(nome)).Text(); }
  void SetTexto(const char* nome, const QString& valor) { FNo.ChildNodes(QLatin1String(nome)).SetText(valor); }
  // A leaf that holds a 32-bit whole number; any other text is refused naming the element.
  qint32 Inteiro(const char* nome) const;
  QString Atributo(const char* nome) const { return FNo.Attribute(QLatin1String(nome)); }
  void SetAtributo(const char* nome, const QString& valor) { FNo.SetAttribute(QLatin1String(nome), valor); }
  // A new element of that name at `indice` among the children of that name
  // (at the end when beyond them), in this element's namespace.
  platform::XmlNode InserirFilho(const char* nome, int indice);
  QList<platform::XmlNode> Filhos(const char* nome) const;

  mutable platform::XmlNode FNo;
};

// A repeated item element of one name under its parent.
template <class Item>
class ColecaoTipada : public NoTipado {
 public:
  using NoTipado::NoTipado;
  int Count() const { return static_cast<int>(Filhos(NomeItem()).size()); }
  Item Items(int indice) const { return Item(Filhos(NomeItem()).value(indice)); }
  Item Add() { return Item(FNo.AddChild(QLatin1String(NomeItem()))); }
  Item Insert(int indice) { return Item(InserirFilho(NomeItem(), indice)); }
  void Delete(int indice) {
    platform::XmlNode n = Filhos(NomeItem()).value(indice);
    if (!n.isNull()) n.Remove();
  }
  void Remove(const Item& item) {
    platform::XmlNode n = item.No();
    if (!n.isNull() && n.Parent() == FNo) n.Remove();
  }
  void Clear() {
    for (platform::XmlNode n : Filhos(NomeItem())) n.Remove();
  }

 protected:
  static const char* NomeItem() { return Item::kNome; }
};

// The element as the own layouts' files carry it: each element with its end
// tag even when empty, the attributes in the order set, no declaration and
// no blank between elements.
QString TextoDoElemento(const platform::XmlNode& raiz);

}  // namespace zuli::xml

// Members of a typed node, named after the element or attribute they reach.
#define ZULI_XML_TEXTO(Nome)                    \
  QString Nome() const { return Texto(#Nome); } \
  void Set##Nome(const QString& valor) { SetTexto(#Nome, valor); }
#define ZULI_XML_ATRIBUTO(Nome)                    \
  QString Nome() const { return Atributo(#Nome); } \
  void Set##Nome(const QString& valor) { SetAtributo(#Nome, valor); }
#define ZULI_XML_TEXTO_EM(Nome, xml)          \
  QString Nome() const { return Texto(xml); } \
  void Set##Nome(const QString& valor) { SetTexto(xml, valor); }
#define ZULI_XML_INTEIRO_EM(Nome, xml)         \
  qint32 Nome() const { return Inteiro(xml); } \
  void Set##Nome(qint32 valor) { SetTexto(xml, QString::number(valor)); }
#define ZULI_XML_ATRIBUTO_EM(Nome, xml)          \
  QString Nome() const { return Atributo(xml); } \
  void Set##Nome(const QString& valor) { SetAtributo(xml, valor); }
#define ZULI_XML_ELEMENTO(Tipo, Nome) \
  Tipo Nome() const { return Elemento<Tipo>(#Nome); }
#define ZULI_XML_TIPO(Classe, NomeXml)          \
 public:                                        \
  static constexpr const char* kNome = NomeXml; \
  using NoTipado::NoTipado;
