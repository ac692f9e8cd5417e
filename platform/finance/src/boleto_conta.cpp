/*
 * Loads a bank account with its agency and bank in one query and turns the row into the data a
 * boleto is built from. LerContaBoleto keeps the row in linha, lists the blank mandatory columns
 * in faltam and fills base only when that list is empty. Callers therefore look at faltam before
 * using base, and MensagemFaltam words it for the user.
 */
#include <platform/finance/boleto_conta.h>

#include <platform/finance/nosso_numero.h>

#include <platform/db.h>
#include <platform/messages.h>
#include <platform/schema.h>

#include <algorithm>

using namespace platform;

namespace zuli::boleto {

namespace {

// A column that is absent, null or blank gives an empty string, so callers need just one isEmpty
// test.
QString Txt(const Dataset& ds, const char* campo) {
  const Field* f = ds.findField(QLatin1String(campo));
  return f && !f->isNull() ? f->asString().trimmed() : QString();
}

}  // namespace

QString ContaBoleto::MensagemFaltam() const {
  return Vdconsts::text("ZuliSBoletoGraficoCaixaConta") + QStringLiteral("(") + faltam + QStringLiteral(").");
}

// Reads the stored row, not base, so the digit LerContaBoleto may append to the cedente does not
// show up here.
QString ContaBoleto::AgenciaCodigo() const {
  return linha && !linha->isEmpty()
             ? Txt(*linha, "NUMEROAGENCIA") + QStringLiteral(" / ") + Txt(*linha, "CODIGOCEDENTE")
             : QString();
}

ContaBoleto LerContaBoleto(int caixaConta) {
  ContaBoleto c;
  c.linha = nDMConexao().ExecuteQueryView(
      QStringLiteral("select c.CODIGOCAIXACONTA, c.NUMEROAGENCIA, c.NUMEROCONTA, c.DIGITOCONTA, c.TAXAMULTACONTA,"
                     " c.TAXAJUROCONTA, c.NUMEROCONVENIO, c.CODIGOCEDENTE, c.POSTOBENEFICIARIO, a.DIGITOAGENCIA,"
                     " b.CODIGOBANCO, b.POSTOBENEFICIARIO as BANCOPOSTOBENEF, b.NOMEBANCO"
                     " from CAIXACONTA c"
                     " left join AGENCIA a on a.CODIGOBANCO = c.CODIGOBANCO and a.NUMEROAGENCIA = c.NUMEROAGENCIA"
                     " left join BANCO b on b.CODIGOBANCO = c.CODIGOBANCO"
                     " where c.CODIGOCAIXACONTA = ?"),
      {caixaConta});
  Dataset& cc = *c.linha;
  // With no row, falta answers true without reading a column, so all five mandatory names are
  // listed.
  const bool vazio = cc.isEmpty();
  if (!vazio) cc.first();
  const auto falta = [&](const char* campo) { return vazio || Txt(cc, campo).isEmpty(); };
  if (falta("CODIGOBANCO")) c.faltam += QStringLiteral(" Código Banco ");
  if (falta("NUMEROAGENCIA")) c.faltam += QStringLiteral(" Número Agência ");
  // An account number stored as a plain 0 counts as not filled in.
  if (falta("NUMEROCONTA") || Txt(cc, "NUMEROCONTA") == QLatin1String("0"))
    c.faltam += QStringLiteral(" Número Conta ");
  if (falta("DIGITOCONTA")) c.faltam += QStringLiteral(" Dígito Conta ");
  if (falta("CODIGOCEDENTE")) c.faltam += QStringLiteral(" Código Cedente ");
  // This return leaves base unfilled, though linha is already set.
  if (!c.faltam.isEmpty()) return c;
  DadosBoleto& b = c.base;
  b.banco = static_cast<int>(cc.field(QStringLiteral("CODIGOBANCO")).asInteger());
  b.agencia = Txt(cc, "NUMEROAGENCIA");
  b.digitoAgencia = Txt(cc, "DIGITOAGENCIA");
  b.conta = Txt(cc, "NUMEROCONTA");
  b.digitoConta = Txt(cc, "DIGITOCONTA");
  b.convenio = Txt(cc, "NUMEROCONVENIO");
  // For bank 104 a code that is not 14 characters long gets a hyphen and its digit further down.
  b.cedente = Txt(cc, "CODIGOCEDENTE");
  c.nomeBanco = Txt(cc, "NOMEBANCO");
  // Sicredi accounts whose bank allows it print their own post; the others the agency's digit.
  b.posto =
      !Txt(cc, "POSTOBENEFICIARIO").isEmpty() && b.banco == 748 && Txt(cc, "BANCOPOSTOBENEF") == QLatin1String("1")
          ? Txt(cc, "POSTOBENEFICIARIO")
          : b.digitoAgencia;
  // CEF's short codes are completed with their digit for the boleto only.
  if (b.banco == 104 && b.cedente.size() != 14) b.cedente += QLatin1Char('-') + banco::M11NossoNumeroCEF(b.cedente);
  return c;
}

// Takes the highest next number over both tables, skipping a table the database lacks: 120 from
// one and 135 from the other give 135, and with neither table the answer is 1.
qint64 PrimeiroNossoNumeroLivre(int caixaConta) {
  qint64 livre = 1;
  for (const char* tabela : {"CONTARECEBER", "BOLETO"})
    if (TabelaExiste(nDMConexao(), QLatin1String(tabela)))
      livre = std::max(livre,
                       nDMSQLDataSet().PegarProximoCodigo(QLatin1String(tabela), QStringLiteral("NOSSONUMERO"),
                                                          QStringLiteral("CODIGOCAIXACONTA = ?"), 0, 1, {caixaConta}));
  return livre;
}

}  // namespace zuli::boleto
