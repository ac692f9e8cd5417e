/*
 * Keeps the files attached to one transaction as a detail whose edits stay in the dataset's change
 * log. VincularTransacao sets the office and code and reads the rows, new records take that key,
 * and then GravarPendencias writes the changes or DescartarPendencias drops them. A transaction
 * without a code is linked as 0, and its rows get the real code just before the first write.
 */
#include "KuxDMKUXACERTODOC.h"
#include "../../accounts/KuxPkPbMenus.h"

#include <platform/db.h>
#include <platform/error.h>
#include <platform/modules.h>
#include <platform/registry.h>

#include <QScopeGuard>

using namespace platform;

const RegisterDef& TnKuxDMKUXACERTODOC::Tabela() {
  // clang-format off
  static const RegisterDef def{
      .tabela = "KUXACERTODOC",
      .chave = "CODIGOESCRIT;CODIGOACERTO;CODIGOVENDADOC",
      .campos =
          {
              {.name = "CODIGOESCRIT", .type = FieldType::Integer, .dictionary = "CODIGOESCRIT", .required = true},
              {.name = "CODIGOACERTO", .type = FieldType::Integer, .dictionary = "CODIGOACERTO", .required = true,
               .visible = false},
              {.name = "CODIGOVENDADOC", .type = FieldType::SmallInt, .label = "Documento", .required = true,
               .visible = false, .autoIncrement = true},
              {.name = "NOMEARQUIVOBLOB", .type = FieldType::String, .size = 200, .dictionary = "NOMEARQUIVOBLOB",
               .required = true, .readOnly = true, .control = ControlKind::Edit},
              {.name = "FOTOGRANDE", .type = FieldType::Blob, .label = "Conteúdo", .required = true, .visible = false},
              {.name = "COMENTARIO", .type = FieldType::String, .size = 250, .label = "Comentário"},
          },
      // One byte of each file is enough to list them; the provider writes the
      // content only when it changed.
      .selecao = "T_T.CODIGOESCRIT, T_T.CODIGOACERTO, T_T.CODIGOVENDADOC, T_T.NOMEARQUIVOBLOB, "
                 "SUBSTRING(T_T.FOTOGRANDE FROM 1 FOR 1) as FOTOGRANDE, T_T.COMENTARIO",
      .ordem = "T_T.CODIGOESCRIT, T_T.CODIGOACERTO, T_T.CODIGOVENDADOC",
      .cadCons = "TnKuxDCKUXACERTODOC",
  };
  // clang-format on
  return def;
}

const RegisterDef& TnKuxDMKUXACERTODOC::Definicao() const { return Tabela(); }

void TnKuxDMKUXACERTODOC::DataModuleCreate() {
  TnDMDocumentosArquivo::DataModuleCreate();
  SetAutoInsert(false);
}

void TnKuxDMKUXACERTODOC::VincularTransacao(int escrit, int codigo) {
  // What is pending for the same transaction waits for its save or cancel;
  // otherwise the rows are read again.
  if (escrit == FEscrit && codigo == FCodigo && TemPendencias()) return;
  // The row being edited is cancelled first, then the posted changes are dropped, so nothing from
  // the previous transaction is carried into the new link.
  if (nClientDataSet.active()) {
    if (nClientDataSet.state() != DataSetState::Browse) nClientDataSet.cancel();
    nClientDataSet.cancelUpdates();
  }
  FEscrit = escrit;
  FCodigo = codigo;
  AbrirCondicao(QStringLiteral("T_T.CODIGOESCRIT = ? and T_T.CODIGOACERTO = ?"), {escrit, codigo});
}

bool TnKuxDMKUXACERTODOC::TemPendencias() const {
  // A row still being edited or inserted counts as pending even before it reaches the change log.
  return nClientDataSet.active() &&
         (nClientDataSet.state() != DataSetState::Browse || nClientDataSet.changeCount() > 0);
}

QString TnKuxDMKUXACERTODOC::GravarPendencias(int codigoNovo) {
  if (!nClientDataSet.active()) return {};
  Dataset& ds = nClientDataSet;
  // Posting the open row puts it among the changes counted and applied below.
  if (ds.state() != DataSetState::Browse) ds.post();
  // Only a link made with code 0 takes the new code. With codigoNovo 57, rows holding 0 become 57
  // and FCodigo follows, so linking 57 afterwards counts as the same transaction.
  if (FCodigo == 0 && codigoNovo > 0) {
    ds.disableControls();
    // The guard turns the controls back on even if an edit or post throws inside the loop.
    const auto reabilitar = qScopeGuard([&ds] { ds.enableControls(); });
    for (ds.first(); !ds.eof(); ds.next()) {
      if (ds[QStringLiteral("CODIGOACERTO")].asInteger() != 0) continue;
      ds.edit();
      ds[QStringLiteral("CODIGOACERTO")].setValue(codigoNovo);
      ds.post();
    }
    FCodigo = codigoNovo;
  }
  if (ds.changeCount() == 0) return {};
  // Cleared so that a refusal from an earlier attempt is not reported for this one; the reconcile
  // handler fills it again during ApplyUpdates.
  FUltimoErro.clear();
  const int erros = ApplyUpdates(0);
  // Changes left in the log also mean failure, even when the error count is zero. They stay there,
  // so a later call can try them again.
  if (erros > 0 || ds.changeCount() > 0)
    return FUltimoErro.isEmpty() ? QStringLiteral("Os documentos da transação não foram gravados.") : FUltimoErro;
  return {};
}

void TnKuxDMKUXACERTODOC::DescartarPendencias() {
  if (!nClientDataSet.active()) return;
  if (nClientDataSet.state() != DataSetState::Browse) nClientDataSet.cancel();
  nClientDataSet.cancelUpdates();
  // Once closed, the dataset has nothing pending, so linking even the same transaction gets past
  // the early return and reads the rows again.
  nClientDataSet.close();
}

void TnKuxDMKUXACERTODOC::nClientDataSetNewRecord() {
  TnDMDocumentosArquivo::nClientDataSetNewRecord();
  nClientDataSet[QStringLiteral("CODIGOESCRIT")].setValue(FEscrit);
  // The initial -1 never reaches a row: max turns it into 0, the code of a transaction not yet
  // saved.
  nClientDataSet[QStringLiteral("CODIGOACERTO")].setValue(std::max(FCodigo, 0));
}

void TnKuxDMKUXACERTODOC::nDataSetProviderReconcileError(const Delta& delta, const QString& erro, UpdateKind kind,
                                                         ReconcileAction& acao) {
  TnDMDocumentosArquivo::nDataSetProviderReconcileError(delta, erro, kind, acao);
  // Each refusal overwrites the one before, so GravarPendencias answers with the last one.
  FUltimoErro = erro;
}

static const ClassRegistrar registro(ClasseOculta("TnKuxDMKUXACERTODOC", "DM", fabrica<TnKuxDMKUXACERTODOC>,
                                                  {.category = "01 Cadastros",
                                                   .caption = "Documentos Diversos",
                                                   .index = 0,
                                                   .controlaDireito = false,
                                                   .modules = {Modulo::Zuli, Modulo::nKux}},
                                                  QStringLiteral("TnKuxDPAreaTrabalho")));
