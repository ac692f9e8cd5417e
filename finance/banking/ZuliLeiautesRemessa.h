#pragma once
// The remittance and return lists the user picks from, built from the
// descriptors each layout registers (ZuliRemessaDados.h): no list here names
// a bank.
#include "ZuliRemessaDados.h"

#include <QString>

namespace zuli::remessa {

// "caption=number;…" of the remittance layouts, by caption.
QString ListaLeiautes();
// What the form asks for the layout `leiaute` (its first row); nothing more
// than every layout's when none is registered.
const FormularioRemessa& FormularioDoLeiaute(int leiaute);
// The layout that writes `leiaute` for the account's bank; null when none does.
const Descritor* DescritorDoLeiaute(int banco, int leiaute);

// The return layout `leiaute` and its row; nulls when none reads it.
struct LeituraRetorno {
  const Descritor* descritor = nullptr;
  const LeiauteRetorno* linha = nullptr;
};
LeituraRetorno LeiauteDeRetorno(int leiaute);
// "caption=number;…" of the return layouts, by caption.
QString ListaLeiautesRetorno();

}  // namespace zuli::remessa
