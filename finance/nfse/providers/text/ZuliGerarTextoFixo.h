#pragma once
// The fixed-width upload layouts over the text template: each record is
// written from its table of positions, and what the layouts say alike is
// said here once; a layout states its tables and its own rules.
#include "ZuliDPGerarArqRPSTxt.h"
#include "ZuliGerarArqRPSContexto.h"
#include "ZuliRegistroFixo.h"

namespace zuli::nfse::texto {

// The item types the office may deduct or add instead of describing.
constexpr qint64 kRessarcimento = 2, kDesconto = -2;
// Whether an item of this type enters the description: a service, and a
// discount or a reimbursement the office neither adds nor deducts.
bool ItemDescrito(qint64 tipo, const zuli::rps::TCfgEscritorio& cfg);
// "<code> - <description> <observation>" of the item row the cursor is on.
QString TextoItem(const zuli::rps::ContextoRps& ctx);
// The note's withholdings, "Retenção IRRF: R$ …" and the others, each ended
// by `quebra`, from the item row the cursor is on.
QString Retencoes(const zuli::rps::ContextoRps& ctx, const QString& quebra);

class TZuliGerarTextoFixo : public TZuliDPGerarArqRPSTxt {
 protected:
  // The record of the table with these values, and its line break; a value
  // that does not fit fails the batch.
  void Registro(const QList<CampoFixo>& campos, const QStringList& valores);
  // The range's first and last issue dates, the cursor back on the first note.
  std::pair<QDate, QDate> DatasDoLote();
  // The header "1" of that version, the office's municipal registration and the range's dates.
  void Cabecalho(const QList<CampoFixo>& campos, const QString& versao);
  // 1 or 2 for a client in Brazil (anything else is refused), 3 abroad.
  QString TipoTomador();
  // The note's text column cut to the width, and its value with two decimals implied.
  QString TextoNota(int indice, const char* cache, int largura) const;
  QString ValorNota(int indice, const char* cache) const;
};

}  // namespace zuli::nfse::texto
