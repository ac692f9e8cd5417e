#pragma once
// A finance person's address written from the loose texts of an outside row:
// the street type, street and district found or created by name, the address
// found or created by its parts, and the person's address row (default, kind
// 1 unless told). Runs on the open transaction. Used by the imports.
#include <QString>
#include <optional>

namespace zuli {

struct EnderecoPessoa {
  qint64 codigoPessoaFin = 0;
  int sequencia = 0;
  int tipoEndereco = 1;
  QString tipoLogradouro;
  QString logradouro;
  std::optional<int> numero;
  QString complemento;
  QString bairro;
  QString siglaEstado;
  int codigoMunic = 0;
  QString cep;
};

// A text as the imports keep it: trimmed, and one final ",", "." or ":" dropped.
QString LimparTextoEndereco(const QString& texto);
// "R" (any case, after cleaning) or empty is "RUA"; the rest cleaned.
QString TipoLogradouroImportado(const QString& texto);

// Raises platform::Error naming the field when the municipality is unknown.
void GravarEnderecoPessoa(const EnderecoPessoa& e);

}  // namespace zuli
