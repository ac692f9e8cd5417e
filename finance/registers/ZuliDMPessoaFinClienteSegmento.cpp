#include "ZuliDMPessoaFinClienteSegmento.h"
#include "ZuliPkMenus.h"

#include <platform/db.h>
#include <platform/dialogs.h>
#include <platform/modules.h>
#include <platform/registry.h>

using namespace platform;

TZuliDMPessoaFinClienteSegmento::TZuliDMPessoaFinClienteSegmento(QObject* parent) : TnDMClientDataSet(parent) {}

const RegisterDef& TZuliDMPessoaFinClienteSegmento::Tabela() {
  // clang-format off
  static const RegisterDef def{
      .tabela = "PESSOAFINCLIENTESEGMENTO",
      .chave = "CODIGOPESSOAFIN;DATAINICIOSEGMENTO",
      .campos =
          {
              {.name = "CODIGOPESSOAFIN",
               .type = FieldType::Integer,
               .label = "Cliente",
               .dictionary = "CODIGOPESSOAFIN",
               .required = true,
               .visible = false},
              {.name = "DATAINICIOSEGMENTO",
               .type = FieldType::Date,
               .label = "Data Início Segmentação",
               .required = true},
              {.name = "CODIGOSEGMENTO",
               .type = FieldType::Integer,
               .label = "Segmento",
               .dictionary = "CODIGOSEGMENTO",
               .required = true},
              {.name = "OBSERVACAOSEGMENTO", .type = FieldType::String, .size = 100, .label = "Observação"},
          },
      .ordem = "T_T.CODIGOPESSOAFIN, T_T.DATAINICIOSEGMENTO",
      .cadCons = "TZuliDCPessoaFinClienteSegmento",
  };
  // clang-format on
  return def;
}

const RegisterDef& TZuliDMPessoaFinClienteSegmento::Definicao() const { return Tabela(); }

void TZuliDMPessoaFinClienteSegmento::nClientDataSetNewRecord() {
  TnDMClientDataSet::nClientDataSetNewRecord();
  if (!DmMaster() || !DmMaster()->nClientDataSet.active() || DmMaster()->nClientDataSet.isEmpty()) return;
  if (const Field* cliente = DmMaster()->nClientDataSet.findField(QStringLiteral("CODIGOPESSOAFIN")))
    nClientDataSet["CODIGOPESSOAFIN"].setValue(cliente->value());
}

// Before the built-in checks, so that a missing client reads as what it is.
void TZuliDMPessoaFinClienteSegmento::nClientDataSetBeforePost() {
  if (nClientDataSet.state() == DataSetState::Insert && nClientDataSet["CODIGOPESSOAFIN"].isNull())
    throw Error(
        QStringLiteral("É necessário inserir o cadastro de Cliente antes de realizar a segmentação, verifique!"));
  TnDMClientDataSet::nClientDataSetBeforePost();
}

void TZuliDMPessoaFinClienteSegmento::ValidarDado() {
  TnDMClientDataSet::ValidarDado();
  if (nClientDataSet.state() != DataSetState::Insert) return;
  const bool posterior = nDMSQLDataSet().PegarTemRegistro(
      QStringLiteral("PESSOAFINCLIENTESEGMENTO"), QStringLiteral("CODIGOPESSOAFIN"),
      QStringLiteral("DATAINICIOSEGMENTO > ? and CODIGOPESSOAFIN = ?"),
      {nClientDataSet["DATAINICIOSEGMENTO"].value(), nClientDataSet["CODIGOPESSOAFIN"].value()});
  if (posterior &&
      Ndialogs::nMessageDlg(QStringLiteral("Este lançamento é retroativo, sendo que existem registros de segmentação "
                                           "com data posterior a informada, deseja prosseguir?"),
                            DlgKind::Confirmation, {QStringLiteral("Sim"), QStringLiteral("Não")}) != 0)
    throw EAbort();
}

static const ClassRegistrar registro({
    .name = "TZuliDMPessoaFinClienteSegmento",
    .kind = "DM",
    .create = fabrica<TZuliDMPessoaFinClienteSegmento>,
    .menus = {{.category = ZuliPkMenu::Cadastros01,
               .caption = "Segmentação de Clientes",
               .index = 100,
               .criarMenu = false,
               .modules = {Modulo::Zuli}}},
});
