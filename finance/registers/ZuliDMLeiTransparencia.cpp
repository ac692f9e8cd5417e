#include "ZuliDMLeiTransparencia.h"
#include "ZuliPkMenus.h"

#include <platform/dialogs.h>
#include <platform/formvisual.h>
#include <platform/modules.h>
#include <platform/registry.h>

using namespace platform;

TZuliDMLeiTransparencia::TZuliDMLeiTransparencia(QObject* parent) : TnDMClientDataSet(parent) {}

const RegisterDef& TZuliDMLeiTransparencia::Tabela() {
  // clang-format off
  static const RegisterDef def{
      .tabela = "LEITRANSPARENCIA",
      .chave = "CODIGOLEITRANSP",
      .campos =
          {
              {.name = "CODIGOLEITRANSP",
               .type = FieldType::Integer,
               .label = "Código",
               .required = true,
               .maxLength = 9,
               .autoIncrement = true},
              {.name = "DESCRLEITRANSP",
               .type = FieldType::String,
               .size = 300,
               .label = "Descrição",
               .required = true},
          },
      .ordem = "T_T.CODIGOLEITRANSP",
      .cadCons = "TZuliDCLeiTransparencia",
  };
  // clang-format on
  return def;
}

const RegisterDef& TZuliDMLeiTransparencia::Definicao() const { return Tabela(); }

void TZuliDMLeiTransparencia::DepoisConfigurar(QObject* form) {
  TnDMClientDataSet::DepoisConfigurar(form);
  CriarToolButton(form, QStringLiteral("actDicionarios"), QStringLiteral("Dicionários"), -1,
                  [this] { nClientDataSetDESCRLEITRANSPDefIntButtonClick(); });
}

const QStringList& TZuliDMLeiTransparencia::Dicionarios() {
  static const QStringList tags{QStringLiteral("Alíquota % Federal [AliquotaFederal]"),
                                QStringLiteral("Alíquota % Exp/Imp [AliquotaExpImp]"),
                                QStringLiteral("Alíquota % Estadual [AliquotaEstadual]"),
                                QStringLiteral("Alíquota % Municipal [AliquotaMunicipal]"),
                                QStringLiteral("Valor R$ Federal [ValorFederal]"),
                                QStringLiteral("Valor R$ Exp/Imp [ValorExpImp]"),
                                QStringLiteral("Valor R$ Estadual [ValorEstadual]"),
                                QStringLiteral("Valor R$ Municipal [ValorMunicipal]"),
                                QStringLiteral("Fonte [Fonte]"),
                                QStringLiteral("UF [SiglaEstado]"),
                                QStringLiteral("Chave [Chave]")};
  return tags;
}

void TZuliDMLeiTransparencia::nClientDataSetDESCRLEITRANSPDefIntButtonClick() {
  if (!nClientDataSet.active() || nClientDataSet.isEmpty()) return;
  QStringList itens = Dicionarios();
  itens.sort();
  QString escolha;
  if (!Ndialogs::nInputQueryListBox(QStringLiteral("Dicionários"), itens, escolha)) return;
  const int inicio = escolha.indexOf(QLatin1Char('['));
  if (inicio < 0) return;
  const auto estado = nClientDataSet.state();
  if (estado != DataSetState::Edit && estado != DataSetState::Insert) nClientDataSet.edit();
  Field& descr = nClientDataSet["DESCRLEITRANSP"];
  descr.setValue(descr.text() + escolha.mid(inicio));
}

static const ClassRegistrar registro({
    .name = "TZuliDMLeiTransparencia",
    .kind = "DM",
    .create = fabrica<TZuliDMLeiTransparencia>,
    .menus = {{.category = ZuliPkMenu::Cadastros02_Servicos35,
               .caption = "Lei Transparência",
               .index = 15,
               .modules = {Modulo::Zuli}}},
});
