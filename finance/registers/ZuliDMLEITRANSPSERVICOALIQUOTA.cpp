#include "ZuliDMLEITRANSPSERVICOALIQUOTA.h"
#include "ZuliPkMenus.h"

#include <platform/db.h>
#include <platform/modules.h>
#include <platform/registry.h>

using namespace platform;

TZuliDMLEITRANSPSERVICOALIQUOTA::TZuliDMLEITRANSPSERVICOALIQUOTA(QObject* parent) : TnDMClientDataSet(parent) {}

const RegisterDef& TZuliDMLEITRANSPSERVICOALIQUOTA::Tabela() {
  // clang-format off
  static const RegisterDef def{
      .tabela = "LEITRANSPSERVICOALIQUOTA",
      .chave = "CODIGOSERVICOIBPT;SIGLAESTADO;SEQALIQUOTA",
      .campos =
          {
              {.name = "CODIGOSERVICOIBPT",
               .type = FieldType::Integer,
               .label = "Serviço IBPT",
               .dictionary = "CODIGOSERVICOIBPT",
               .required = true,
               .visible = false},
              {.name = "SIGLAESTADO",
               .type = FieldType::FixedString,
               .size = 2,
               .label = "UF",
               .dictionary = "SIGLAESTADO",
               .required = true},
              {.name = "SEQALIQUOTA",
               .type = FieldType::SmallInt,
               .label = "Sequência",
               .required = true,
               .visible = false,
               .autoIncrement = true},
              {.name = "DATAINICIALALIQUOTA", .type = FieldType::Date, .label = "Data Inicial", .required = true},
              {.name = "DATAFINALALIQUOTA", .type = FieldType::Date, .label = "Data Final", .required = true},
              {.name = "PERCENTFEDERALALIQUOTA",
               .type = FieldType::Decimal,
               .precision = 18,
               .scale = 2,
               .label = "Alíquota % Federal",
               .dictionary = "DICALIQUOTA",
               .required = true},
              {.name = "PERCENTEXPORTIMPORTALIQUOTA",
               .type = FieldType::Decimal,
               .precision = 18,
               .scale = 2,
               .label = "Alíquota % Exp/Imp",
               .dictionary = "DICALIQUOTA",
               .required = true},
              {.name = "PERCENTESTADUALALIQUOTA",
               .type = FieldType::Decimal,
               .precision = 18,
               .scale = 2,
               .label = "Alíquota % Estadual",
               .dictionary = "DICALIQUOTA",
               .required = true},
              {.name = "PERCENTMUNICIPALALIQUOTA",
               .type = FieldType::Decimal,
               .precision = 18,
               .scale = 2,
               .label = "Alíquota % Municipal",
               .dictionary = "DICALIQUOTA",
               .required = true},
              {.name = "CHAVEALIQUOTA", .type = FieldType::String, .size = 10, .label = "Chave"},
              {.name = "FONTEALIQUOTA", .type = FieldType::String, .size = 20, .label = "Fonte", .required = true},
          },
      .ordem = "T_T.CODIGOSERVICOIBPT, T_T.SIGLAESTADO, T_T.SEQALIQUOTA",
      .cadCons = "TZuliDCLEITRANSPSERVICOALIQUOTA",
  };
  // clang-format on
  return def;
}

const RegisterDef& TZuliDMLEITRANSPSERVICOALIQUOTA::Definicao() const { return Tabela(); }

// Only an exact repetition of a period is refused; overlapping periods are the
// IBPT tables' own business.
void TZuliDMLEITRANSPSERVICOALIQUOTA::ValidarDado() {
  TnDMClientDataSet::ValidarDado();
  const Dataset& ds = nClientDataSet;
  const bool inserindo = ds.state() == DataSetState::Insert;
  const auto mudou = [&](const char* nome) { return ds[nome].oldValue() != ds[nome].value(); };
  if (!inserindo && !mudou("DATAINICIALALIQUOTA") && !mudou("DATAFINALALIQUOTA")) return;
  QString condicao =
      QStringLiteral("CODIGOSERVICOIBPT = ? and SIGLAESTADO = ? and DATAINICIALALIQUOTA = ? and DATAFINALALIQUOTA = ?");
  QVariantList binds{ds["CODIGOSERVICOIBPT"].value(), ds["SIGLAESTADO"].value(), ds["DATAINICIALALIQUOTA"].value(),
                     ds["DATAFINALALIQUOTA"].value()};
  if (!inserindo) {
    condicao += QStringLiteral(" and SEQALIQUOTA <> ?");  // the row being edited is not its own duplicate
    binds << ds["SEQALIQUOTA"].oldValue();
  }
  if (nDMSQLDataSet().PegarTemRegistro(QStringLiteral("LEITRANSPSERVICOALIQUOTA"), QStringLiteral("SEQALIQUOTA"),
                                       condicao, binds))
    throw Error(QStringLiteral("Já existe um índice cadastrado para o mesmo estado e período!"));
}

static const ClassRegistrar registro(ClasseOculta("TZuliDMLEITRANSPSERVICOALIQUOTA", "DM",
                                                  fabrica<TZuliDMLEITRANSPSERVICOALIQUOTA>,
                                                  {.category = ZuliPkMenu::Funcionarios02_Cadastros010,
                                                   .caption = "Índices (%) IBPT-Lei Transparência",
                                                   .index = 2,
                                                   .modules = {Modulo::Zuli}}));
