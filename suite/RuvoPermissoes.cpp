#include "RuvoPermissoes.h"

#include <platform/registry.h>

using namespace platform;

void TRuvoPermissoes::RuvoDoGerarPrincAction(ActionList* lista) {
  lista->add({.Name = "dirAgendaTributariaBaixa",
              .Category = "900 Agenda Tributária",
              .Caption = "Baixar Obrigações da Agenda Tributária",
              .Index = 1,
              .Tag = TagDireito});
}

static const ClassRegistrar registro{{
    .name = "TRuvoPermissoes",
    .kind = "DM",
    .create = fabrica<TRuvoPermissoes>,
    .dono = "TnDMDireitoUsuario",
}};
