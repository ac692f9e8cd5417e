/*
 * Maintains KUXCBEXTRATO, the table of bank descriptions, and offers a button that fills it from a
 * statement file. The button, also reached by F6, opens a separate process in a modal window; that
 * process does its own inserts, and this class reloads its list afterwards.
 */
#include "KuxPkPbMenus.h"
#include "KuxRegrasConciliacao.h"

#include <platform/formvisual.h>
#include <platform/modules.h>
#include <platform/registry.h>
#include <platform/ui_service.h>

using namespace platform;

const RegisterDef& TnKuxDMKUXCBEXTRATO::Definicao() const {
  // clang-format off
  static const RegisterDef def{
      .tabela = "KUXCBEXTRATO",
      .chave = "CODIGOEXTRATO",
      .campos = {
          {.name = "CODIGOEXTRATO", .type = FieldType::SmallInt, .label = "Código", .dictionary = "CODIGOEXTRATO",
           .required = true, .maxLength = 4, .autoIncrement = true},
          {.name = "DESCREXTRATO", .type = FieldType::String, .size = 70, .label = "Descrição", .required = true},
      },
      .ordem = "T_T.CODIGOEXTRATO",
      .cadCons = "TnKuxDCKUXCBEXTRATO",
  };
  // clang-format on
  return def;
}

void TnKuxDMKUXCBEXTRATO::DepoisConfigurar(QObject* form) {
  TnDMClientDataSet::DepoisConfigurar(form);
  // The lambda keeps both this and the form pointer, so the button must not outlive either of
  // them.
  CriarToolButton(
      form, QStringLiteral("btnBuscarDadosCadastraisExtrato"),
      QStringLiteral("Buscar Dados Cadastrais no Extrato Bancário"), 132,
      [this, form] { BuscarDadosCadastraisExtrato(form); }, QStringLiteral("F6"));
}

void TnKuxDMKUXCBEXTRATO::BuscarDadosCadastraisExtrato(QObject* form) {
  DMPtr<> processo = CriarDMNovo(QStringLiteral("TnKuxDPBuscarDadosCadastraisExtrato"));
  if (!processo) return;
  // The window is modal, so the reload below waits until it closes, and it runs whether or not
  // anything was saved there.
  ShowFormModal(*processo, form, 800, 500);
  // What it saved shows here at once.
  if (nClientDataSet.active()) Abrir();
}

static const ClassRegistrar registro{{
    .name = "TnKuxDMKUXCBEXTRATO",
    .kind = "DM",
    .create = fabrica<TnKuxDMKUXCBEXTRATO>,
    .menus = {{.category = KuxPkPbMenu::Cadastros01_ConciliacaoBancaria50,
               .caption = "Descrições Bancárias para Conciliação",
               .index = 30,
               .modules = {Modulo::Zuli, Modulo::nKux}}},
}};
