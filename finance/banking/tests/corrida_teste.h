#pragma once
// The run's parameters as the remittance run hands them to its layout.
#include "ZuliRemessaDados.h"

#include <QList>
#include <QPair>
#include <QString>

namespace remessa_teste {

inline zuli::remessa::Corrida CorridaDe(int layout, const QList<QPair<QString, QString>>& valores) {
  return {.layout = layout, .texto = [valores](const char* alias) {
            for (const auto& [a, v] : valores)
              if (a == QLatin1String(alias)) return v;
            return QString();
          }};
}

}  // namespace remessa_teste
