/*
 * Fills two grids with what one saved transaction received, one row per receipt or per invoice.
 * Each subclass declares its columns and index in its constructor and supplies its select through
 * Consulta. The shared Executar runs that select and copies the result by column name. Office and
 * code are read from the shared kux::TTransacao instance, so it must already hold the wanted
 * transaction when Executar is called. The registrars at the end make both classes known during
 * static initialisation.
 */
#include "KuxDPTransacaoTituloFat.h"

#include <platform/db.h>
#include <platform/finance_model.h>
#include <platform/modules.h>
#include <platform/registry.h>

#include <QSqlQuery>
#include <QSqlRecord>

using namespace platform;

namespace {

// Gives the money columns of both grids the same shape: 15 digits, two of them decimals.
FieldDef dinheiro(const char* nome, const char* rotulo) {
  return {.name = nome, .type = FieldType::Decimal, .precision = 15, .scale = 2, .label = rotulo};
}

}  // namespace

TnKuxDPTransacaoTituloFatBase::TnKuxDPTransacaoTituloFatBase(QObject* parent) : TnKuxDPTitulosTransacao(parent) {}

void TnKuxDPTransacaoTituloFatBase::Executar() {
  TnKuxDPTitulosTransacao::Executar();
  // Emptied before the code is tested, so a new transaction shows no rows left from an earlier
  // opening, and opening again does not append the same rows twice.
  nClientDataSet.emptyDataSet();
  const kux::TTransacao& t = kux::TTransacao::GetInstance();
  // A new transaction has code 0 and so nothing received yet.
  if (t.CodigoTransacao == 0) return;
  // The values bind by position: office first, then code. Each Consulta must keep its two
  // placeholders in that order.
  QSqlQuery q = nDMConexao().ExecuteQuery(Consulta(), {t.CodigoEscrit, t.CodigoTransacao});
  // Column positions are the same for the whole result, so the record is taken once and only the
  // values are read per row.
  const QSqlRecord r = q.record();
  while (q.next()) {
    nClientDataSet.append();
    for (const FieldDef& f : nClientDataSet.fieldDefs()) {
      // Matching by name lets the select carry columns the grid does not show: the receipts query
      // returns CODIGOESCRIT, CODIGOACERTO and SEQCR, which have no field and are skipped. A field
      // without a column of the same name gets no value, and no error is raised, so a renamed
      // column must change in both places.
      const int i = r.indexOf(f.name);
      if (i >= 0) nClientDataSet.field(f.name).setValue(q.value(i));
    }
    nClientDataSet.post();
  }
  // Appending leaves the cursor on the last row added; this puts it back at the top.
  nClientDataSet.first();
}

TnKuxDPTransacaoTituloFatCR::TnKuxDPTransacaoTituloFatCR(QObject* parent) : TnKuxDPTransacaoTituloFatBase(parent) {
  // Apart from the labels, these names are the link to the select: each one has to equal a column
  // name returned by Consulta.
  nClientDataSet.setFieldDefs({
      {.name = "NUMERODCTOCR", .type = FieldType::String, .size = 15, .label = "Título"},
      {.name = "CODIGOPESSOAFIN", .type = FieldType::Integer, .label = "Cliente"},
      {.name = "NOME", .type = FieldType::String, .size = 100, .label = "Nome"},
      {.name = "DATARCTOCR", .type = FieldType::Date, .label = "Recebimento"},
      dinheiro("VALORRCTOCR", "Valor"),
      dinheiro("MULTARCTOCR", "Multa"),
      dinheiro("JURORCTOCR", "Juros"),
      dinheiro("DESCONTORCTOCR", "Desconto"),
      dinheiro("VALORTARIFA", "Tarifa"),
      dinheiro("VALORDEVOLVER", "Troco"),
  });
  nClientDataSet.createDataSet();
  // The select has no order by, so the order of the rows comes from this index.
  nClientDataSet.setIndexFieldNames(QStringLiteral("NUMERODCTOCR"));
}

// The group by repeats every selected column and there is no aggregate, so it acts as a distinct:
// repeated links to one receipt give one row. A column added to the select must be added to the
// group by too. SEQCR is part of the grouping, so two receipts of the same title, say sequences 1
// and 2, stay two rows. CONTARECEBER is joined only to reach the customer, and as all joins are
// inner, a receipt without its title or customer is left out.
QString TnKuxDPTransacaoTituloFatCR::Consulta() const {
  return QStringLiteral(
      "select ACR.CODIGOESCRIT, ACR.CODIGOACERTO, ACR.NUMERODCTOCR, ACR.SEQCR, PC.CODIGOPESSOAFIN, PC.NOME,"
      " CRB.DATARCTOCR, CRB.VALORRCTOCR, CRB.MULTARCTOCR, CRB.JURORCTOCR, CRB.DESCONTORCTOCR, CRB.VALORTARIFA,"
      " CRB.VALORDEVOLVER from KUXACERTOCXFINCR ACR"
      " join CONTARECEBIDA CRB on CRB.CODIGOESCRIT = ACR.CODIGOESCRIT and CRB.NUMERODCTOCR = ACR.NUMERODCTOCR"
      " and CRB.SEQCR = ACR.SEQCR"
      " join CONTARECEBER CR on CR.CODIGOESCRIT = CRB.CODIGOESCRIT and CR.NUMERODCTOCR = CRB.NUMERODCTOCR"
      " join PESSOAFINANCEIRO PC on PC.CODIGOPESSOAFIN = CR.CODIGOCLIENTE"
      " where ACR.CODIGOESCRIT = ? and ACR.CODIGOACERTO = ?"
      " group by ACR.CODIGOESCRIT, ACR.CODIGOACERTO, ACR.NUMERODCTOCR, ACR.SEQCR, PC.CODIGOPESSOAFIN, PC.NOME,"
      " CRB.DATARCTOCR, CRB.VALORRCTOCR, CRB.MULTARCTOCR, CRB.JURORCTOCR, CRB.DESCONTORCTOCR, CRB.VALORTARIFA,"
      " CRB.VALORDEVOLVER");
}

TnKuxDPTransacaoTituloFatNF::TnKuxDPTransacaoTituloFatNF(QObject* parent) : TnKuxDPTransacaoTituloFatBase(parent) {
  nClientDataSet.setFieldDefs({
      {.name = "SERIENS", .type = FieldType::String, .size = 4, .label = "Série Nota"},
      {.name = "NUMERONS", .type = FieldType::Integer, .label = "Número Nota"},
      {.name = "CODIGOPESSOAFIN", .type = FieldType::Integer, .label = "Cliente"},
      {.name = "NOME", .type = FieldType::String, .size = 100, .label = "Nome"},
      {.name = "DATAACERTO", .type = FieldType::Date, .label = "Recebimento"},
      dinheiro("VALORACERTO", "Valor"),
  });
  nClientDataSet.createDataSet();
  nClientDataSet.setIndexFieldNames(QStringLiteral("NUMERONS"));
}

QString TnKuxDPTransacaoTituloFatNF::Consulta() const {
  return QStringLiteral(
      "select ASN.CODIGOESCRIT, ASN.CODIGOACERTO, ASN.SERIENS, ASN.NUMERONS, PC.CODIGOPESSOAFIN, PC.NOME,"
      " A.DATAACERTO, A.VALORACERTO from KUXACERTOCXFINSERVICONOTA ASN"
      " join SERVICONOTA SN on SN.CODIGOESCRIT = ASN.CODIGOESCRIT and SN.NUMERONS = ASN.NUMERONS"
      " and SN.SERIENS = ASN.SERIENS"
      " join PESSOAFINANCEIRO PC on PC.CODIGOPESSOAFIN = SN.CODIGOCLIENTE"
      " join KUXACERTO A on A.CODIGOESCRIT = ASN.CODIGOESCRIT and A.CODIGOACERTO = ASN.CODIGOACERTO"
      " where ASN.CODIGOESCRIT = ? and ASN.CODIGOACERTO = ?"
      " group by ASN.CODIGOESCRIT, ASN.CODIGOACERTO, ASN.SERIENS, ASN.NUMERONS, PC.CODIGOPESSOAFIN, PC.NOME,"
      " A.DATAACERTO, A.VALORACERTO");
}

// What they show are the finance module's receipts: they take that register's right.
static const ClassRegistrar registroCR(ClasseOculta("TnKuxDPTransacaoTituloFatCR", "DP",
                                                    fabrica<TnKuxDPTransacaoTituloFatCR>,
                                                    {.caption = "Transação - Títulos Faturamento Conta Receber",
                                                     .index = 3,
                                                     .imageIndex = 52,
                                                     .criarMenu = false,
                                                     .modules = {Modulo::Zuli}},
                                                    QStringLiteral("TZuliDMContaRecebida")));
static const ClassRegistrar registroNF(ClasseOculta("TnKuxDPTransacaoTituloFatNF", "DP",
                                                    fabrica<TnKuxDPTransacaoTituloFatNF>,
                                                    {.caption = "Transação - Títulos Faturamento NF",
                                                     .index = 3,
                                                     .imageIndex = 52,
                                                     .criarMenu = false,
                                                     .modules = {Modulo::Zuli}},
                                                    QStringLiteral("TZuliDMContaRecebida")));
