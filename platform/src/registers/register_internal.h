#pragma once
// What the register base's sources share. Private to them.
#include <platform/error.h>
#include <platform/register.h>
#include <platform/registry.h>  // DMPtr

#include <QLoggingCategory>
#include <QRegularExpression>

#include <map>

namespace platform {

Q_DECLARE_LOGGING_CATEGORY(lcRegister)

namespace registro {

// A column name written into a statement: the declaration's own, never a value.
inline const QString& coluna(const QString& nome) {
  static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_$]*$"));
  if (!re.match(nome).hasMatch()) throw Error(QStringLiteral("Coluna desconhecida: %1.").arg(nome));
  return nome;
}

inline bool ehTexto(FieldType t) {
  return t == FieldType::String || t == FieldType::FixedString || t == FieldType::Memo || t == FieldType::RichText;
}

// A key as the link and import caches hold it: the column's type decides the text.
QString textoChaveLigacao(const Field* f, const QVariant& v);

// Every register alive, so that an apply finds the open instances of its
// paired lookup, however they were created.
QList<TnDMClientDataSet*>& registrosVivos();

}  // namespace registro

// The lookups that links name, one instance per class, kept for the checks.
struct TnDMClientDataSet::Ligacoes {
  std::map<QString, DMPtr<TnDMClientDataSet>> consultas;
  struct Cache {
    bool carregado = false;
    QSet<QString> chaves;
    // The link's columns with their fields, for the lookup they were met on.
    const TnDMClientDataSet* consultaDasColunas = nullptr;
    quint64 camposDoRegistro = 0, camposDaConsulta = 0;  // their generations
    std::vector<std::pair<QString, const Field*>> colunas;
  };
  std::map<QString, Cache> cache;  // by the link's field, while a file imports
};

}  // namespace platform
