#include "InscricaoFederal.h"

#include <platform/inscricao.h>
#include <platform/db.h>
#include <platform/error.h>
#include <platform/text.h>

namespace suite {

using platform::EnField;

void ChecarInscricaoFederal(platform::Dataset& ds, const QString& campoTipo, const QString& campoInscr) {
  platform::Field& inscr = ds.field(campoInscr);
  if (inscr.isNull() || inscr.asString().trimmed().isEmpty()) return;
  const int tipo = static_cast<int>(ds.field(campoTipo).asInteger());
  const QString numero = platform::Nutil::InscrFederalCanonica(inscr.asString());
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
  // Compared in the canonical form, so a stored "12.abc.345/01de-35" or one kept
  // without its punctuation is the same id as the one typed.
  QString condicao = QStringLiteral("upper(replace(replace(replace(replace(") + campoInscr +
                     QStringLiteral(", '.', ''), '/', ''), '-', ''), ' ', '')) = ?");
  QVariantList binds{platform::Nutil::InscrFederalCanonica(inscr.asString())};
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
