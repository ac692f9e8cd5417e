#include "ZuliDMServicoContratoDoc.h"
#include "ZuliChavesMestre.h"
#include "ZuliPkMenus.h"

#include <platform/db.h>
#include <platform/modules.h>
#include <platform/registry.h>

using namespace platform;

const RegisterDef& TZuliDMServicoContratoDoc::Tabela() {
  // clang-format off
  static const RegisterDef def{
      .tabela = "SERVICOCONTRATODOC",
      .chave = "CODIGOESCRIT;CODIGOCLIENTE;SEQDOC",
      .campos =
          {
              {.name = "CODIGOESCRIT", .type = FieldType::SmallInt, .label = "Escritório", .dictionary = "CODIGOESCRIT",
               .required = true},
              {.name = "CODIGOCLIENTE", .type = FieldType::Integer, .label = "Cliente", .required = true,
               .visible = false},
              {.name = "SEQDOC", .type = FieldType::SmallInt, .label = "Sequência", .dictionary = "SEQSMALLINT",
               .required = true, .visible = false, .autoIncrement = true},
              {.name = "NOMEARQUIVOBLOB", .type = FieldType::String, .size = 200, .label = "Arquivo",
               .dictionary = "NOMEARQUIVOBLOB", .required = true, .readOnly = true, .control = ControlKind::Edit},
              {.name = "FOTOGRANDE", .type = FieldType::Blob, .label = "Conteúdo", .required = true, .visible = false},
              {.name = "COMENTARIO", .type = FieldType::String, .size = 250, .label = "Comentário",
               .dictionary = "DICSTR250"},
          },
      // One byte of each file is enough to list them.
      .selecao = "T_T.CODIGOESCRIT, T_T.CODIGOCLIENTE, T_T.SEQDOC, T_T.NOMEARQUIVOBLOB, "
                 "SUBSTRING(T_T.FOTOGRANDE FROM 1 FOR 1) as FOTOGRANDE, T_T.COMENTARIO",
      .ordem = "T_T.CODIGOESCRIT, T_T.CODIGOCLIENTE, T_T.SEQDOC",
      .cadCons = "TZuliDCServicoContratoDoc",
  };
  // clang-format on
  return def;
}

const RegisterDef& TZuliDMServicoContratoDoc::Definicao() const { return Tabela(); }

void TZuliDMServicoContratoDoc::DataModuleCreate() {
  TnDMDocumentosArquivo::DataModuleCreate();
  SetAutoInsert(false);
}

void TZuliDMServicoContratoDoc::nClientDataSetNewRecord() {
  TnDMDocumentosArquivo::nClientDataSetNewRecord();
  zuli::CopiarChavesDoMestre(*this, {{"CODIGOESCRIT", "CODIGOESCRIT"}, {"CODIGOCLIENTE", "CODIGOCLIENTE"}});
}

static const ClassRegistrar registro(ClasseOculta("TZuliDMServicoContratoDoc", "DM", fabrica<TZuliDMServicoContratoDoc>,
                                                  {.category = ZuliPkMenu::Cadastros01_Clientes20,
                                                   .caption = "Documentos Diversos",
                                                   .index = 35,
                                                   .imageIndex = 0,
                                                   .modules = {Modulo::Zuli}}));
