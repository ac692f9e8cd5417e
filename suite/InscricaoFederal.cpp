#include "InscricaoFederal.h"

#include <platform/db.h>
#include <platform/error.h>
#include <platform/text.h>

namespace suite {

using platform::EnField;

static QString SomenteDigitos(const QString& texto) {
  QString d;
  for (const QChar c : texto)
    if (c.isLetterOrNumber()) d += c.toUpper();
  return d;
}

void ChecarInscricaoFederal(platform::Dataset& ds, const QString& campoTipo, const QString& campoInscr) {
  platform::Field& inscr = ds.field(campoInscr);
  if (inscr.isNull() || inscr.asString().trimmed().isEmpty()) return;
  const int tipo = static_cast<int>(ds.field(campoTipo).asInteger());
  const QString numero = SomenteDigitos(inscr.asString());
  if (tipo == TipoInscrCPF) {
    if (numero.size() != 11 || !platform::Nutil::ValidarCPF(numero))
      throw EnField(campoInscr, QStringLiteral("CPF inválido: %1. Confira os dígitos.").arg(inscr.asString()));
    inscr.setValue(platform::Nutil::FormatarCPF(numero));
  } else if (tipo == TipoInscrCNPJ) {
    if (numero.size() != 14 || !platform::Nutil::ValidarCNPJ(numero))
      throw EnField(campoInscr, QStringLiteral("CNPJ inválido: %1. Confira os dígitos.").arg(inscr.asString()));
    inscr.setValue(platform::Nutil::FormatarCNPJ(numero));
  } else if (tipo != TipoInscrCNO) {
    throw EnField(campoTipo, QStringLiteral("Tipo de inscrição inválido: informe 1 (CPF), 2 (CNPJ) ou 3 (CNO)."));
  }
}

void ChecarInscricaoDuplicada(platform::Dataset& ds, const QString& tabela, const QString& campoInscr,
                              const QString& chave, const QString& descricao, const QString& extra) {
  const platform::Field& inscr = ds.field(campoInscr);
  if (inscr.isNull() || inscr.asString().trimmed().isEmpty()) return;
  const platform::Field& proprio = ds.field(chave);
  // Column names come from the registers' own tables, never from input.
  QString condicao = campoInscr + QStringLiteral(" = ?");
  QVariantList binds{inscr.asString()};
  if (!proprio.isNull()) {
    condicao += QStringLiteral(" and ") + chave + QStringLiteral(" <> ?");
    binds << proprio.value();
  }
  if (!extra.isEmpty()) {
    condicao += QStringLiteral(" and ") + extra + QStringLiteral(" = ?");
    binds << ds.field(extra).value();
  }
  const QVariant outro = platform::nDMSQLDataSet().PegarValorCampo(tabela, chave, condicao, binds);
  if (outro.isValid() && !outro.isNull())
    throw EnField(campoInscr, QStringLiteral("Já existe %1 com a inscrição %2 (código %3).")
                                  .arg(descricao, inscr.asString(), outro.toString()));
}

}  // namespace suite
