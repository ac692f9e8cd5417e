#pragma once
// The title a clerk reads for a report that a register or a process offers
// (its print choices): set by the library that draws the report.
#include <QString>

namespace platform {

void RegistrarTituloRelatorio(const QString& nome, const QString& titulo);
void RemoverTituloRelatorio(const QString& nome);
// The registered title; else the caption of the report's menu entry; else its
// name's words ("ZuliRRServicoFixoRelacao" reads "Servico Fixo Relacao"), so
// that no choice shows a class name.
QString TituloRelatorio(const QString& nome);

}  // namespace platform
