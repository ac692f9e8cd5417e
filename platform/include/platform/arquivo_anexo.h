#pragma once
// The one way the program adds to a log-like file, beside arquivo_seguro.h's
// whole files: the bytes go at its end, without reading or moving what it
// holds (created when absent); written, flushed to the disk and checked. On
// any failure the file is cut back to its former length and platform::Error
// names it, so an append is whole or not there at all. ArquivoSeguro's test
// deviation (a full disk at a write or at the close) holds here too.
#include <QByteArray>
#include <QString>

namespace platform {

void AnexarAoArquivo(const QString& destino, const QByteArray& bytes);

}  // namespace platform
