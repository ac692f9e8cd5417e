#include "ZuliDPExibirParcelaNotaFiscal.h"

#include <platform/db.h>
#include <platform/modules.h>
#include <platform/registry.h>
#include <platform/text.h>

using namespace platform;

namespace {

struct Coluna {
  const char* campo;
  const char* origem;
  const char* titulo;
  FieldType tipo;
};
const Coluna Colunas[] = {
    {"NumeroDctoCr", "NUMERODCTOCR", "Documento", FieldType::String},
    {"DataVctoParcela", "DATAVCTOCR", "Vencimento", FieldType::Date},
    {"ValorParcela", "VALORCR", "Valor", FieldType::Decimal},
    {"BaseCsll", "BASECSLL", "CSLL | Base", FieldType::Decimal},
    {"AliquotaCsll", "ALIQCSLL", "CSLL | Alíquota", FieldType::Decimal},
    {"ValorCsll", "VALORCSLL", "CSLL | Valor", FieldType::Decimal},
    {"BasePis", "BASEPIS", "PIS | Base", FieldType::Decimal},
    {"AliquotaPis", "ALIQPIS", "PIS | Alíquota", FieldType::Decimal},
    {"ValorPis", "VALORPIS", "PIS | Valor", FieldType::Decimal},
    {"BaseCofins", "BASECOFINS", "COFINS | Base", FieldType::Decimal},
    {"AliquotaCofins", "ALIQCOFINS", "COFINS | Alíquota", FieldType::Decimal},
    {"ValorCofins", "VALORCOFINS", "COFINS | Valor", FieldType::Decimal},
};
const char* const Somados[] = {"ValorParcela", "ValorCsll", "ValorPis", "ValorCofins"};

}  // namespace

TZuliDPExibirParcelaNotaFiscal::TZuliDPExibirParcelaNotaFiscal(QObject* parent) : TnDMPowerParamGrid(parent) {
  FNaoCriarTrans = true;
  SetDBGridReadOnly(true);
  QList<FieldDef> defs;
  for (const Coluna& c : Colunas)
    defs << FieldDef{.name = QLatin1String(c.campo),
                     .type = c.tipo,
                     .size = c.tipo == FieldType::String ? 15 : 0,
                     .precision = c.tipo == FieldType::Decimal ? 18 : 0,
                     .scale = c.tipo == FieldType::Decimal ? 2 : 0,
                     .label = QString::fromUtf8(c.titulo)};
  nClientDataSet.setFieldDefs(defs);
  nClientDataSet.createDataSet();
}

void TZuliDPExibirParcelaNotaFiscal::ConfigurarParametros(TnpqPowerParam& params) {
  TnDMPowerParamGrid::ConfigurarParametros(params);
  params.AddParam({.alias = "pCodigoEscrit",
                   .caption = "Escritório",
                   .kind = TnTipoParam::ntpInteiro,
                   .position = 5,
                   .required = true,
                   .enabled = false});
  params.AddParam({.alias = "pSerieNS",
                   .caption = "Série",
                   .kind = TnTipoParam::ntpTexto,
                   .position = 10,
                   .required = true,
                   .enabled = false});
  params.AddParam({.alias = "pNumeroNS",
                   .caption = "Número",
                   .kind = TnTipoParam::ntpInteiro,
                   .position = 15,
                   .required = true,
                   .enabled = false});
}

void TZuliDPExibirParcelaNotaFiscal::Executar() {
  TnDMPowerParamGrid::Executar();
  nClientDataSet.setIndexFieldNames(QString());
  nClientDataSet.emptyDataSet();
  QStringList origem;
  for (const Coluna& c : Colunas) origem << QLatin1String(c.origem);
  auto linhas = nDMConexao().ExecuteQueryView(
      QStringLiteral("select %1 from CONTARECEBER where CODIGOESCRIT = ? and SERIENS = ? and NUMERONS = ?")
          .arg(origem.join(QStringLiteral(", "))),
      {Param(QStringLiteral("pCodigoEscrit")).GetAsInteger(), Param(QStringLiteral("pSerieNS")).GetAsString(),
       Param(QStringLiteral("pNumeroNS")).GetAsInteger()});
  for (linhas->first(); !linhas->eof(); linhas->next()) {
    nClientDataSet.append();
    for (const Coluna& c : Colunas) nClientDataSet[c.campo].setValue(linhas->field(c.origem).value());
    nClientDataSet.post();
  }
  nClientDataSet.setIndexFieldNames(QStringLiteral("DataVctoParcela"));
  nClientDataSet.first();
}

QStringList TZuliDPExibirParcelaNotaFiscal::CamposSomados() {
  QStringList campos;
  for (const char* c : Somados) campos << QLatin1String(c);
  return campos;
}

Decimal TZuliDPExibirParcelaNotaFiscal::Soma(const QString& campo) const {
  Decimal total;
  const Dataset& ds = nClientDataSet;
  int coluna = -1;
  for (int i = 0; i < ds.fieldCount(); ++i)
    if (ds.field(i).name().compare(campo, Qt::CaseInsensitive) == 0) coluna = i;
  if (coluna < 0) return total;
  for (int i = 0; i < ds.recordCount(); ++i) {
    const QVariant v = ds.valueAt(i, coluna);
    if (!v.isNull()) total = total + Decimal::fromVariant(v);
  }
  return total;
}

static const ClassRegistrar registro(
    ClasseOculta("TZuliDPExibirParcelaNotaFiscal", "DP", fabrica<TZuliDPExibirParcelaNotaFiscal>,
                 {.caption = "Visualizar Retidos nas Parcelas", .modules = {Modulo::Zuli}}, "TZuliDMServicoNota"));
