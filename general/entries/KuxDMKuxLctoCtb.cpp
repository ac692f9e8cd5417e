#include "KuxDMKuxLctoCtb.h"

#include <platform/db.h>
#include <platform/decimal.h>
#include <platform/modules.h>
#include <platform/registry.h>
#include <platform/schema.h>

using namespace platform;

namespace {

const QString Origem = QStringLiteral("FN");

const SchemaStep passo200{
    QStringLiteral("KuxPk"), 200, "Lançamentos contábeis (colunas mínimas)", [](TnDMConexao& con) {
      if (CriarTabelaSeFaltar(con, QStringLiteral("LCTOCTB"),
                              QStringLiteral("CREATE TABLE LCTOCTB (KUXCHAVELCTOCTB INTEGER NOT NULL,"
                                             " CODIGOESCRIT SMALLINT NOT NULL, ORIGEMLCTOCTB CHAR(2) NOT NULL,"
                                             " DOCUMENTOLCTOCTB VARCHAR(30) NOT NULL, CODIGOCLIENTE INTEGER,"
                                             " DATALCTOCTB DATE NOT NULL, VALORLCTOCTB NUMERIC(18,2) NOT NULL,"
                                             " CODIGOCONTADEB INTEGER, CODIGOCONTACRED INTEGER,"
                                             " CONSTRAINT PKLCTOCTB PRIMARY KEY (KUXCHAVELCTOCTB))")))
        con.ExecuteDefinition(QStringLiteral("CREATE GENERATOR GEN_LCTOCTB"));
    }};

}  // namespace

TnKuxDMKuxLctoCtb::TnKuxDMKuxLctoCtb(QObject* parent) : TnDMPowerParamGrid(parent) {
  FNaoCriarTrans = true;
  SetDBGridReadOnly(true);
  nClientDataSet.setFieldDefs({
      {.name = "KUXCHAVELCTOCTB", .type = FieldType::Integer, .label = "Lançamento"},
      {.name = "DATALCTOCTB", .type = FieldType::Date, .label = "Data"},
      {.name = "CODIGOCONTADEB", .type = FieldType::Integer, .label = "Conta Débito"},
      {.name = "CODIGOCONTACRED", .type = FieldType::Integer, .label = "Conta Crédito"},
      {.name = "VALORLCTOCTB", .type = FieldType::Decimal, .precision = 18, .scale = 2, .label = "Valor"},
      {.name = "DOCUMENTOLCTOCTB", .type = FieldType::String, .size = 30, .label = "Documento"},
  });
  nClientDataSet.createDataSet();
}

void TnKuxDMKuxLctoCtb::ConfigurarParametros(TnpqPowerParam& params) {
  TnDMPowerParamGrid::ConfigurarParametros(params);
  params.AddParam({.alias = "pCodigoEscrit",
                   .caption = "Escritório",
                   .kind = TnTipoParam::ntpInteiro,
                   .position = 1,
                   .enabled = false});
  params.AddParam(
      {.alias = "pDataEmissao", .caption = "Data", .kind = TnTipoParam::ntpData, .position = 5, .enabled = false});
  params.AddParam(
      {.alias = "pValor", .caption = "Valor", .kind = TnTipoParam::ntpTexto, .position = 6, .enabled = false});
}

// The receivable's number, or the invoice's series and number.
QString TnKuxDMKuxLctoCtb::Documento() const {
  const auto texto = [this](const char* alias) {
    const TnpqParamItem* p = npqPowerParam.ParamUnCheck(QLatin1String(alias));
    return p ? p->GetAsString().trimmed() : QString();
  };
  if (!texto("pNumeroDcto").isEmpty()) return QStringLiteral("CR ") + texto("pNumeroDcto");
  if (!texto("pNumeroNS").isEmpty())
    return QStringLiteral("NS ") + texto("pSerieNS") + QLatin1Char('/') + texto("pNumeroNS");
  return {};
}

void TnKuxDMKuxLctoCtb::ExcluirContabilizacao() {
  const QString doc = Documento();
  if (doc.isEmpty()) return;
  nDMConexao().ExecuteDirect(
      QStringLiteral("delete from LCTOCTB where CODIGOESCRIT = ? and ORIGEMLCTOCTB = ? and DOCUMENTOLCTOCTB = ?"),
      {Param(QStringLiteral("pCodigoEscrit")).GetAsInteger(), Origem, doc});
}

void TnKuxDMKuxLctoCtb::GerarContabilizacao() {
  const QString doc = Documento();
  if (doc.isEmpty()) return;
  TransactionGuard guarda;
  ExcluirContabilizacao();
  const auto cliente = npqPowerParam.ParamUnCheck(QStringLiteral("pCodigoCliente"));
  const auto plano = npqPowerParam.ParamUnCheck(QStringLiteral("pCodigoCaixaPlano"));
  const QString valor = Param(QStringLiteral("pValor")).GetAsString().trimmed();
  const auto dec = Decimal::tryParseBr(valor);
  const qint64 chave = nDMConexao()
                           .ExecuteQueryView(QStringLiteral("select gen_id(GEN_LCTOCTB, 1) from RDB$DATABASE"))
                           ->field(0)
                           .value()
                           .toLongLong();
  nDMConexao().ExecuteDirect(
      QStringLiteral(
          "insert into LCTOCTB (KUXCHAVELCTOCTB, CODIGOESCRIT, ORIGEMLCTOCTB, DOCUMENTOLCTOCTB, CODIGOCLIENTE,"
          " DATALCTOCTB, VALORLCTOCTB, CODIGOCONTADEB, CODIGOCONTACRED) values (?, ?, ?, ?, ?, ?, ?, null, ?)"),
      {chave, Param(QStringLiteral("pCodigoEscrit")).GetAsInteger(), Origem, doc,
       cliente && !cliente->isEmpty() ? QVariant(cliente->GetAsInteger()) : QVariant(),
       Param(QStringLiteral("pDataEmissao")).GetAsDate(), (dec ? *dec : Decimal()).toVariant(),
       plano && !plano->isEmpty() ? QVariant(plano->GetAsInteger()) : QVariant()});
  guarda.commit();
}

void TnKuxDMKuxLctoCtb::CarregarContabilizacao() {
  nClientDataSet.emptyDataSet();
  const QString doc = Documento();
  if (doc.isEmpty()) return;
  auto lidos = nDMConexao().ExecuteQueryView(
      QStringLiteral(
          "select KUXCHAVELCTOCTB, DATALCTOCTB, CODIGOCONTADEB, CODIGOCONTACRED, VALORLCTOCTB, DOCUMENTOLCTOCTB"
          " from LCTOCTB where CODIGOESCRIT = ? and ORIGEMLCTOCTB = ? and DOCUMENTOLCTOCTB = ?"
          " order by KUXCHAVELCTOCTB"),
      {Param(QStringLiteral("pCodigoEscrit")).GetAsInteger(), Origem, doc});
  for (lidos->first(); !lidos->eof(); lidos->next()) {
    nClientDataSet.append();
    for (int i = 0; i < lidos->fieldCount(); ++i) nClientDataSet.field(i).setValue(lidos->field(i).value());
    nClientDataSet.post();
  }
}

static const ClassRegistrar registro(
    ClasseOculta("TnKuxDMKuxLctoCtb", "DP", fabrica<TnKuxDMKuxLctoCtb>,
                 {.caption = "Integração Contábil", .modules = {Modulo::Zuli, Modulo::nKux}}, "TnKuxDMKUXCONTA"));
