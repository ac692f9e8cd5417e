#pragma once
// Rows of a selection on one Firebird database written into the table of the
// same name on another, in the destination's open transaction. What its
// options and its "TABELA.COLUNA=." lines mean: docs/exportacao-notas.md.
#include <platform/db.h>

#include <QStringList>
#include <functional>

class TZuliCopiaTabelas {
 public:
  TZuliCopiaTabelas(platform::TnDMConexao& origem, platform::TnDMConexao& destino)
      : FOrigem(origem), FDestino(destino) {}

  // A row of the destination with the same primary key is replaced (else a
  // repeated key fails the step).
  bool Substituir = true;
  // Source columns the destination table lacks are left out (else they fail the step).
  bool SomenteColunasComuns = false;
  // "TABELA.COLUNA=.": the column is written empty (null) in the destination.
  QStringList Valores;
  std::function<void(const QString&)> AoMensagem;

  void Configurar(const QString& selecao, const QVariantList& binds, const QString& tabela);
  // Copies the selection's rows; the number written.
  int Transferir();

 private:
  platform::TnDMConexao& FOrigem;
  platform::TnDMConexao& FDestino;
  QString FSelecao, FTabela;
  QVariantList FBinds;
};
