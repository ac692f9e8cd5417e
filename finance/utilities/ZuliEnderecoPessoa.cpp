#include "ZuliEnderecoPessoa.h"

#include <platform/db.h>
#include <platform/error.h>

using namespace platform;

namespace zuli {

namespace {

// The row's key by its description, inserted from the generator when missing.
QVariant acharOuCriar(const QString& tabela, const QString& chave, const QString& descricao, const QString& texto) {
  if (texto.isEmpty()) return QVariant();
  const QVariant achado =
      nDMSQLDataSet().PegarValorCampo(tabela, chave, QStringLiteral("upper(%1) = upper(?)").arg(descricao), {texto});
  if (!achado.isNull()) return achado;
  const qint64 novo = nDMSQLDataSet().PegarProximoCodigo(tabela, chave, QString(), 0, 1);
  nDMConexao().ExecuteDirect(QStringLiteral("insert into %1 (%2, %3) values (?, ?)").arg(tabela, chave, descricao),
                             {novo, texto});
  return novo;
}

}  // namespace

QString LimparTextoEndereco(const QString& texto) {
  QString t = texto.trimmed();
  if (!t.isEmpty() && (t.endsWith(',') || t.endsWith('.') || t.endsWith(':'))) t.chop(1);
  return t;
}

QString TipoLogradouroImportado(const QString& texto) {
  const QString t = LimparTextoEndereco(texto);
  if (t.isEmpty() || t.compare(QLatin1String("R"), Qt::CaseInsensitive) == 0) return QStringLiteral("RUA");
  return t;
}

void GravarEnderecoPessoa(const EnderecoPessoa& e) {
  const QVariant municipio = nDMSQLDataSet().PegarValorCampo(
      "MUNICIPIO", "CODIGOMUNICIPIO", "SIGLAESTADO = ? and CODIGOMUNIC = ?", {e.siglaEstado, e.codigoMunic});
  if (municipio.isNull())
    throw Error(QStringLiteral("Município: %1/%2 não cadastrado.").arg(e.codigoMunic).arg(e.siglaEstado));
  const QVariant tipo = acharOuCriar("TIPOLOGRADORO", "CODIGOTIPOLOGRADORO", "DSTIPOLOGRADORO", e.tipoLogradouro);
  const QVariant lograd = acharOuCriar("LOGRADORO", "CODIGOLOGRADORO", "NOMELOGRADORO", e.logradouro);
  const QVariant bairro = acharOuCriar("BAIRRO", "CODIGOBAIRRO", "NOMEBAIRRO", e.bairro);
  const QVariant cep = e.cep.trimmed().isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(e.cep.trimmed());
  QVariant endereco = nDMSQLDataSet().PegarValorCampo(
      "ENDERECO", "CODIGOENDERECO",
      "CODIGOMUNICIPIO = ? and CODIGOTIPOLOGRADORO is not distinct from ? and CODIGOLOGRADORO is not distinct from ?"
      " and CODIGOBAIRRO is not distinct from ? and CEP is not distinct from ?",
      {municipio, tipo, lograd, bairro, cep});
  if (endereco.isNull()) {
    endereco = nDMSQLDataSet().PegarProximoCodigo("ENDERECO", "CODIGOENDERECO", QString(), 0, 1);
    nDMConexao().ExecuteDirect(
        "insert into ENDERECO (CODIGOENDERECO, CODIGOTIPOLOGRADORO, CODIGOLOGRADORO, CODIGOBAIRRO, CODIGOMUNICIPIO, "
        "CEP)"
        " values (?, ?, ?, ?, ?, ?)",
        {endereco, tipo, lograd, bairro, municipio, cep});
  }
  const bool temPadrao = nDMSQLDataSet().PegarTemRegistro("PESSOAENDERECO", "SEQUENCIA",
                                                          "CODIGOPESSOAFIN = ? and PADRAO = 1", {e.codigoPessoaFin});
  const QVariant numero = e.numero ? QVariant(*e.numero) : QVariant(QMetaType::fromType<int>());
  const QVariant complemento =
      e.complemento.trimmed().isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(e.complemento.trimmed());
  nDMConexao().ExecuteDirect(
      "update or insert into PESSOAENDERECO (CODIGOPESSOAFIN, SEQUENCIA, TIPOENDERECO, CODIGOENDERECO, NRENDERECO,"
      " COMPLEMENTO, PADRAO) values (?, ?, ?, ?, ?, ?, ?) matching (CODIGOPESSOAFIN, SEQUENCIA)",
      {e.codigoPessoaFin, e.sequencia, e.tipoEndereco, endereco, numero, complemento, temPadrao ? 0 : 1});
}

}  // namespace zuli
