#include "ZuliDetalhamentoNota.h"

#include <platform/db.h>
#include <platform/text.h>

using namespace platform;

namespace zuli::remessa {

DocumentoNota SepararDocumento(const QString& numeroDcto) {
  DocumentoNota d;
  d.serie = Nutil::LimparStrToAlphaNumeric(numeroDcto, QString(), true, QString());
  d.numero = Nutil::LimparStrToInteger(numeroDcto, 0);
  return d;
}

DetalhamentoNota CarregarDetalhamento(int codigoEscrit, const DocumentoNota& nota) {
  DetalhamentoNota r;
  if (nota.serie.isEmpty()) return r;
  const QVariantList chave{codigoEscrit, nota.serie, nota.numero};
  auto itens = Nutildb::ExecutarSQL(
      QStringLiteral("select S.DESCRSERVICOESCRIT, I.OBSSERVNOTAITEM, I.VALORTOTALSERVNOTAITEM from SERVICONOTAITEM I "
                     "join SERVICOESCRIT S on S.CODIGOSERVICOESCRIT = I.CODIGOSERVICOESCRIT "
                     "where I.CODIGOESCRIT = ? and I.SERIENS = ? and I.NUMERONS = ? "
                     "order by I.CODIGOSERVICOESCRIT, I.SEQSERVNOTAITEM"),
      chave);
  for (itens->first(); !itens->eof(); itens->next()) {
    const Field& valor = itens->field(QStringLiteral("VALORTOTALSERVNOTAITEM"));
    r.servicos << ServicoDetalhado{itens->field(QStringLiteral("DESCRSERVICOESCRIT")).asString().trimmed(),
                                   itens->field(QStringLiteral("OBSSERVNOTAITEM")).asString().trimmed(),
                                   valor.isNull() ? Decimal() : valor.asDecimal()};
  }
  // Each column on its own: one null tax must not hide the others.
  const QVariant retido = nDMSQLDataSet().PegarValorCampo(
      QStringLiteral("SERVICONOTA"),
      QStringLiteral("coalesce(VALORIRRF, 0) + coalesce(VALORCSLL, 0) + coalesce(VALORPIS, 0) + "
                     "coalesce(VALORCOFINS, 0) + coalesce(VALORINSS, 0) + coalesce(VALORISSRETIDO, 0)"),
      QStringLiteral("CODIGOESCRIT = ? and SERIENS = ? and NUMERONS = ?"), chave);
  if (retido.isValid() && !retido.isNull()) r.retido = Decimal::fromVariant(retido);
  return r;
}

namespace {

QVariant DoEstab(int codigoEscrit, const QString& coluna) {
  const QVariantList estab =
      nDMSQLDataSet()
          .PegarValorCampo(QStringLiteral("ESCRITORIO"), QStringLiteral("CODIGOEMPRESA, CODIGOESTAB"),
                           QStringLiteral("CODIGOESCRIT = ?"), {codigoEscrit})
          .toList();
  if (estab.size() < 2 || estab.at(0).isNull() || estab.at(1).isNull()) return {};
  return nDMSQLDataSet().PegarValorCampo(QStringLiteral("ESTAB"), coluna,
                                         QStringLiteral("CODIGOEMPRESA = ? and CODIGOESTAB = ?"),
                                         {estab.at(0), estab.at(1)});
}

}  // namespace

QString PegarNomeFantasia(int codigoEscrit) {
  return DoEstab(codigoEscrit, QStringLiteral("NOMEFANTASIA")).toString().trimmed();
}

QString PegarInscricaoEstab(int codigoEscrit) {
  return DoEstab(codigoEscrit, QStringLiteral("INSCRFEDERAL")).toString().trimmed();
}

}  // namespace zuli::remessa
