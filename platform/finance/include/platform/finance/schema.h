#pragma once
// Completing a table that an earlier step created with only some of its
// columns, keeping its rows: missing columns come with a value for the old
// rows, the numbered key column is filled 1, 2, ... and the key is added.
#include <platform/db.h>

#include <vector>

namespace kux::esquema {

struct Coluna {
  const char* nome;
  const char* tipo;
  bool obrigatoria = false;
  const char* padrao = nullptr;    // the column's own default
  const char* migracao = nullptr;  // value for rows already there (required columns without default)
};

struct Tabela {
  const char* nome;
  std::vector<Coluna> colunas;
  const char* chave;
  const char* numerar = nullptr;  // key column renumbered for rows already there
  bool temEscritorio = false;     // CODIGOESCRIT: old rows go to the lowest office
};

// Three steps, each in a transaction of its own (Firebird runs no DML on
// metadata changed in the same transaction): columns, numbering, key.
void CompletarColunas(platform::TnDMConexao& conexao, const Tabela& tabela);
void NumerarLinhas(platform::TnDMConexao& conexao, const Tabela& tabela);
void CompletarChave(platform::TnDMConexao& conexao, const Tabela& tabela);

}  // namespace kux::esquema
