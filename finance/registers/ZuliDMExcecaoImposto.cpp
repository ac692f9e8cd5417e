/*
 * Ties the tax control to an exception register in steps: the group on creation, the fields after
 * opening, the controls after configuration, and the check on validation.
 */
#include "ZuliDMExcecaoImposto.h"

using namespace platform;

void TZuliDMExcecaoImposto::DataModuleCreate() {
  TnDMClientDataSet::DataModuleCreate();
  FControleImposto.AddImpostoGrupo(QString::fromUtf8(FImposto.grupo));
  // The names are built from the family's letters: "ISS" gives CODIGOEXCECAOISS and
  // TZuliDMExcecaoISSServicoEscrit, which must match a registered class.
  const QString codigo = QStringLiteral("CODIGOEXCECAO") + Sigla();
  AddInfoDetalhe(QStringLiteral("TZuliDMExcecao%1ServicoEscrit").arg(Sigla()), codigo, QStringLiteral("Serviços"));
}

void TZuliDMExcecaoImposto::nClientDataSetAfterOpen() {
  FControleImposto.SetCodigoImposto(&nClientDataSet["CODIGOIMPOSTO"]);
  FControleImposto.SetVariacaoImposto(&nClientDataSet["VARIACAOIMPOSTO"]);
  TnDMClientDataSet::nClientDataSetAfterOpen();
}

void TZuliDMExcecaoImposto::DepoisConfigurar(QObject* form) {
  TnDMClientDataSet::DepoisConfigurar(form);
  FControleImposto.CriarControleImposto();
  SetAutoInsert(false);
}

void TZuliDMExcecaoImposto::ValidarDado() {
  TnDMClientDataSet::ValidarDado();
  Field& codigo = nClientDataSet["CODIGOIMPOSTO"];
  // An empty or disabled tax code is not checked against the group.
  if (EdEnabledField(codigo) && !codigo.isNull() && !FControleImposto.ValidarImpostoGrupo())
    throw EnField(codigo.name(),
                  QStringLiteral("Imposto (código de recolhimento e variação) incorreto para %1!").arg(Sigla()));
}
