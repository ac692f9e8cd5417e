#include "ZuliDMSERVICOCONTRATOCUSTO.h"
#include "ZuliColunas.h"
#include "ZuliChavesMestre.h"
#include "ZuliPkMenus.h"

#include <platform/db.h>
#include <platform/dialogs.h>
#include <platform/modules.h>
#include <platform/registry.h>
#include <platform/schema.h>

using namespace platform;

const RegisterDef& TZuliDMSERVICOCONTRATOCUSTO::Tabela() {
  // clang-format off
  static const RegisterDef def{
      .tabela = "SERVICOCONTRATOCUSTO",
      .chave = "CODIGOESCRIT;CODIGOCLIENTE;CODIGOSERVICOESCRIT;CODIGOCENTROCUSTO",
      .campos =
          {
              {.name = "CODIGOESCRIT", .type = FieldType::SmallInt, .label = "Escritório", .dictionary = "CODIGOESCRIT",
               .required = true},
              {.name = "CODIGOCLIENTE", .type = FieldType::Integer, .label = "Cliente", .required = true,
               .visible = false},
              zuli::coluna::ServicoEscrit(false),
              zuli::coluna::CentroCusto(),
              {.name = "PERCENTUALCC", .type = FieldType::Decimal, .precision = 18, .scale = 2,
               .label = "% Percentual", .dictionary = "DICVALOR", .required = true, .rangeMin = QStringLiteral("0.01"),
               .rangeMax = QStringLiteral("100"), .rangeMessage = "O percentual deve estar entre 0,01 e 100."},
          },
      .ordem = "T_T.CODIGOESCRIT, T_T.CODIGOCLIENTE, T_T.CODIGOSERVICOESCRIT, T_T.CODIGOCENTROCUSTO",
      .cadCons = "TZuliDCSERVICOCONTRATOCUSTO",
  };
  // clang-format on
  return def;
}

const RegisterDef& TZuliDMSERVICOCONTRATOCUSTO::Definicao() const { return Tabela(); }

QStringList TZuliDMSERVICOCONTRATOCUSTO::CamposGrupo() const {
  return {QStringLiteral("CODIGOESCRIT"), QStringLiteral("CODIGOCLIENTE"), QStringLiteral("CODIGOSERVICOESCRIT")};
}

void TZuliDMSERVICOCONTRATOCUSTO::nClientDataSetNewRecord() {
  TZuliDMRateioCentroCusto::nClientDataSetNewRecord();
  zuli::CopiarChavesDoMestre(*this, {{"CODIGOESCRIT", "CODIGOESCRIT"}, {"CODIGOCLIENTE", "CODIGOCLIENTE"}});
}

void TZuliDMSERVICOCONTRATOCUSTO::ValidarDado() {
  TZuliDMRateioCentroCusto::ValidarDado();
  VerificarCfgCentroCusto();
}

// A warning only: the split is kept for when the office starts using it.
void TZuliDMSERVICOCONTRATOCUSTO::VerificarCfgCentroCusto() {
  TnDMConexao& con = nDataSetProvider.conexao();
  bool utiliza = false;
  if (TabelaExiste(con, QStringLiteral("KUXCFGFINANCEIRO")) &&
      CampoExiste(con, QStringLiteral("KUXCFGFINANCEIRO"), QStringLiteral("UTILCENTROCUSTO"))) {
    const QVariant v =
        nDMSQLDataSet().PegarValorCampo(QStringLiteral("KUXCFGFINANCEIRO"), QStringLiteral("UTILCENTROCUSTO"),
                                        QStringLiteral("CODIGOESCRIT = ?"), {nClientDataSet["CODIGOESCRIT"].value()});
    const QString t = v.toString().trimmed();
    utiliza = !t.isEmpty() && t != QLatin1String("0") && t.compare(QLatin1String("N"), Qt::CaseInsensitive) != 0;
  }
  if (!utiliza)
    Ndialogs::nShowMessage(QStringLiteral("Escritório não está configurado para utilizar centro de custo contábil..."));
}

static const ClassRegistrar registro(ClasseOculta("TZuliDMSERVICOCONTRATOCUSTO", "DM",
                                                  fabrica<TZuliDMSERVICOCONTRATOCUSTO>,
                                                  {.category = ZuliPkMenu::Movimentos02_Raiz,
                                                   .caption = "Rateio Automático",
                                                   .index = 0,
                                                   .imageIndex = 0,
                                                   .modules = {Modulo::Zuli}}));
