#pragma once
// Keeps the module's default job registrations in JOBCADASTRO: missing ones
// are inserted, existing ones get their description and interval back; the
// office's own switch (ATIVO) is left alone.
#include <QObject>

class TnInserirOuAtualizarJobCadastroPadrao {
 public:
  static void Executar(QObject* sender);
};
