#include "KuxPkPbMenus.h"
#include "KuxMarcasComplemento.h"
#include "KuxRegrasConciliacao.h"

#include <platform/db.h>
#include <platform/error.h>
#include <platform/finance/texts.h>
#include <platform/modules.h>
#include <platform/registry.h>

using namespace platform;
using kux::TKuxMensagens;

TnKuxDMKUXCBCOMPLEMENTO::TnKuxDMKUXCBCOMPLEMENTO(QObject* parent) : TnDMClientDataSet(parent) {
  // The two sides of a link, as its detail pages.
  AddInfoDetalhe(QStringLiteral("TnKuxDMKuxCbComplementoCx"), QStringLiteral("CODIGOCOMPLEMENTO"),
                 QStringLiteral("Ligação Caixa"));
  AddInfoDetalhe(QStringLiteral("TnKuxDMKuxCbComplementoEx"), QStringLiteral("CODIGOCOMPLEMENTO"),
                 QStringLiteral("Ligação Extrato"));
}

const RegisterDef& TnKuxDMKUXCBCOMPLEMENTO::Definicao() const {
  // clang-format off
  static const RegisterDef def{
      .tabela = "KUXCBCOMPLEMENTO",
      .chave = "CODIGOCOMPLEMENTO",
      .campos = {
          {.name = "CODIGOCOMPLEMENTO", .type = FieldType::SmallInt, .label = "Código",
           .dictionary = "CODIGOCOMPLEMENTO", .required = true, .maxLength = 4, .autoIncrement = true},
          {.name = "TIPOCONCILIACAO", .type = FieldType::SmallInt, .label = "Tipo Conciliação",
           .dictionary = "TIPOCONCILIACAO", .required = true, .defaultValue = 1,
           .pickList = "Conciliar com o caixa=1;Lançar no caixa=2"},
          {.name = "CODIGOHISTCTB", .type = FieldType::SmallInt, .label = "Histórico",
           .dictionary = "CODIGOHISTCTBKUX"},
          {.name = "COMPLHISTCTB", .type = FieldType::String, .size = 300, .label = "Complemento",
           .hint = "Número do Documento [NUMDOC]; Descrição Bancária [DESBAN]"},
          {.name = "CODIGOCONTACPART", .type = FieldType::Integer, .label = "Conta Contrapartida",
           .dictionary = "CODIGOCONTA", .maxLength = 9},
          {.name = "TIPOCHEQUE", .type = FieldType::FixedString, .size = 1, .label = "Complemento Cheque",
           .dictionary = "DICSIMNAO", .required = true, .defaultValue = QStringLiteral("1"), .pickList = "Sim=1;Não=0"},
          {.name = "STATUSCHEQUE", .type = FieldType::SmallInt, .label = "Status Cheque", .dictionary = "STATUSCHEQUE",
           .pickList = "Recebido=1;Compensado=2;Devolvido=3;Reapresentado=4;Repassado=5;Emitido=6"},
      },
      .ordem = "T_T.CODIGOCOMPLEMENTO",
      .cadCons = "TnKuxDCKUXCBCOMPLEMENTO",
  };
  // clang-format on
  return def;
}

void TnKuxDMKUXCBCOMPLEMENTO::DepoisConfigurar(QObject* form) {
  TnDMClientDataSet::DepoisConfigurar(form);
  SetAutoInsert(false);
  // The posting fills the marks in from the statement line.
  kux::CriarBotaoMarcasComplemento(*this, form, QStringLiteral("COMPLHISTCTB"), [this]() -> QStringList {
    if (!nClientDataSet.active() || nClientDataSet["TIPOCONCILIACAO"].asInteger() != 2) return {};
    return {QStringLiteral("Número do Documento [NUMDOC]"), QStringLiteral("Descrição Bancária [DESBAN]")};
  });
}

void TnKuxDMKUXCBCOMPLEMENTO::ConfigurarCampo(Field* campo) {
  TnDMClientDataSet::ConfigurarCampo(campo);
  Dataset& ds = nClientDataSet;
  if (!ds.active()) return;
  const QString nome = campo ? campo->name().toUpper() : QString();
  if (campo && nome != QLatin1String("TIPOCHEQUE") && nome != QLatin1String("TIPOCONCILIACAO")) return;
  const bool editando = ds.state() == DataSetState::Edit || ds.state() == DataSetState::Insert;
  const bool cheque = ds["TIPOCHEQUE"].asString().trimmed() == QLatin1String("1");
  EdRequiredField(ds["STATUSCHEQUE"], cheque);
  EdEnabledField(ds["STATUSCHEQUE"], cheque);
  if (editando && !cheque && !ds["STATUSCHEQUE"].isNull()) ds["STATUSCHEQUE"].clear();
  const bool lanca = ds["TIPOCONCILIACAO"].asInteger() == 2;
  EdRequiredField(ds["CODIGOCONTACPART"], lanca);
  EdRequiredField(ds["CODIGOHISTCTB"], lanca);
  for (const char* f : {"CODIGOHISTCTB", "COMPLHISTCTB", "CODIGOCONTACPART"}) {
    EdEnabledField(ds[f], lanca);
    if (editando && !lanca && !ds[f].isNull()) ds[f].clear();
  }
}

void TnKuxDMKUXCBCOMPLEMENTO::ValidarDado() {
  TnDMClientDataSet::ValidarDado();
  Dataset& ds = nClientDataSet;
  TnDMSQLDataSet& sql = nDMSQLDataSet();
  if (!ds["CODIGOCONTACPART"].isNull()) {
    const QVariant tipo = sql.PegarValorCampo(QStringLiteral("KUXCONTA"), QStringLiteral("TIPOCONTA"),
                                              QStringLiteral("CODIGOCONTA = ?"), {ds["CODIGOCONTACPART"].value()});
    if (tipo.toInt() != 2) throw EnField(QStringLiteral("CODIGOCONTACPART"), TKuxMensagens::ContaAnalitica());
  }
  if (!ds["TIPOCONCILIACAO"].isNull() && ds["TIPOCONCILIACAO"].asInteger() == 2 &&
      sql.PegarTemRegistro(QStringLiteral("KUXCBCOMPLEMENTOCX"), QStringLiteral("CODIGOCOMPLEMENTO"),
                           QStringLiteral("CODIGOCOMPLEMENTO = ?"), {ds["CODIGOCOMPLEMENTO"].value()}))
    throw Error(TKuxMensagens::TipoLancamentoNaoDevePossuirItensCaixa());
}

QString TnKuxDMKUXCBCOMPLEMENTO::TextoHistorico() const {
  const Field& hist = nClientDataSet["CODIGOHISTCTB"];
  if (hist.isNull()) return {};
  const QVariant descr = nDMSQLDataSet().PegarValorCampo(QStringLiteral("KUXHISTORICO"), QStringLiteral("DESCRHISTCTB"),
                                                         QStringLiteral("CODIGOHISTCTB = ?"), {hist.value()});
  return descr.toString().trimmed();
}

static const ClassRegistrar registro{{
    .name = "TnKuxDMKUXCBCOMPLEMENTO",
    .kind = "DM",
    .create = fabrica<TnKuxDMKUXCBCOMPLEMENTO>,
    .menus = {{.category = KuxPkPbMenu::Cadastros01_ConciliacaoBancaria50,
               .caption = "Ligações Caixa/Extrato para Conciliação",
               .index = 40,
               .modules = {Modulo::Zuli, Modulo::nKux}}},
}};
