#include <platform/arquivo_anexo.h>
#include <platform/arquivo_seguro.h>
#include <platform/error.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <unistd.h>

#include <atomic>
#include <memory>
#include <vector>

namespace platform {

namespace {
std::atomic<bool> desviado{false};
std::atomic<int> falharEm{0};
std::atomic<int> escritas{0};

QString Nativo(const QString& caminho) { return QDir::toNativeSeparators(caminho); }
QString DiscoCheio() { return QStringLiteral("Não há espaço livre no dispositivo"); }
// A device that failed without saying why ("Unknown error") failed as a full
// disk does: the user is told what to do, not a default text.
QString Motivo(const QIODevice& d) {
  const QString e = d.errorString();
  return e.isEmpty() || e == QLatin1String("Unknown error") ? DiscoCheio() : e;
}
}  // namespace

ArquivoSeguro::ArquivoSeguro(const QString& destino) : FDestino(destino), FArquivo(destino) {
  const QString pasta = QFileInfo(destino).absolutePath();
  if (!QDir().mkpath(pasta))
    throw Error(
        QStringLiteral("Não foi possível criar a pasta \"%1\" do arquivo \"%2\".").arg(Nativo(pasta), Nativo(destino)));
  // Never written in place: without a file aside there is no file.
  FArquivo.setDirectWriteFallback(false);
  // Unbuffered: a buffered write that fails only at the close would go unseen
  // by the file aside, and a short file would take the target's name.
  if (!FArquivo.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
    throw Error(
        QStringLiteral("Não foi possível criar o arquivo \"%1\": %2").arg(Nativo(destino), FArquivo.errorString()));
  QIODevice::open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

ArquivoSeguro::~ArquivoSeguro() {
  if (!FConcluido && FArquivo.isOpen()) FArquivo.cancelWriting();
}

qint64 ArquivoSeguro::writeData(const char* dados, qint64 tamanho) {
  if (!FFalha.isEmpty()) return -1;
  if (desviado) {
    const int n = ++escritas;
    if (n == falharEm) {
      FFalha = DiscoCheio();
      setErrorString(FFalha);
      return -1;
    }
  }
  const qint64 feitos = FArquivo.write(dados, tamanho);
  if (feitos != tamanho) {
    FFalha = Motivo(FArquivo);
    setErrorString(FFalha);
    return -1;
  }
  FEscritos += feitos;
  return feitos;
}

void ArquivoSeguro::Falhar(const QString& motivo) {
  if (FArquivo.isOpen()) FArquivo.cancelWriting();
  FFalha = motivo;
  QIODevice::close();
  throw Error(QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2. O arquivo anterior, se havia, foi mantido.")
                  .arg(Nativo(FDestino), motivo));
}

void ArquivoSeguro::Escrever(const QByteArray& bytes) {
  if (!FFalha.isEmpty()) Falhar(FFalha);
  if (bytes.isEmpty()) return;
  if (write(bytes) != bytes.size()) Falhar(FFalha.isEmpty() ? Motivo(*this) : FFalha);
}

void ArquivoSeguro::Descarregar() {
  if (!FFalha.isEmpty()) Falhar(FFalha);
  if (!FArquivo.flush()) Falhar(Motivo(FArquivo));
}

void ArquivoSeguro::Concluir() {
  if (FConcluido) return;
  if (!FFalha.isEmpty()) Falhar(FFalha);
  if (desviado && falharEm == FalharNoFechamento) Falhar(DiscoCheio());
  if (!FArquivo.flush() || FArquivo.error() != QFileDevice::NoError) Falhar(Motivo(FArquivo));
  // commit() syncs to the disk and renames; a write error seen earlier by the file makes it refuse.
  if (!FArquivo.commit()) Falhar(Motivo(FArquivo));
  FConcluido = true;
  QIODevice::close();
}

void ArquivoSeguro::Gravar(const QString& destino, const QByteArray& bytes) {
  ArquivoSeguro f(destino);
  f.Escrever(bytes);
  f.Concluir();
}

void ArquivoSeguro::GravarTodos(const QList<QPair<QString, QByteArray>>& arquivos, QString* falhou) {
  std::vector<std::unique_ptr<ArquivoSeguro>> gravados;
  const QString* atual = nullptr;
  try {
    for (const auto& [destino, bytes] : arquivos) {
      atual = &destino;
      gravados.push_back(std::make_unique<ArquivoSeguro>(destino));
      gravados.back()->Escrever(bytes);
    }
    for (const auto& g : gravados) {
      atual = &g->Destino();
      g->Descarregar();
    }
    for (const auto& g : gravados) {
      atual = &g->Destino();
      g->Concluir();
    }
  } catch (const Error&) {
    if (falhou && atual) *falhou = *atual;
    throw;
  }
}

void ArquivoSeguro::Copiar(const QString& origem, const QString& destino) {
  QFile f(origem);
  if (!QFileInfo(origem).isFile() || !f.open(QIODevice::ReadOnly))
    throw Error(QStringLiteral("Não foi possível ler o arquivo \"%1\": %2").arg(Nativo(origem), f.errorString()));
  ArquivoSeguro copia(destino);
  char bloco[65536];
  for (;;) {
    const qint64 lidos = f.read(bloco, sizeof bloco);
    if (lidos < 0)
      throw Error(QStringLiteral("Não foi possível ler o arquivo \"%1\": %2").arg(Nativo(origem), f.errorString()));
    if (lidos == 0) break;
    copia.Escrever(QByteArray::fromRawData(bloco, lidos));
  }
  copia.Concluir();
}

void AnexarAoArquivo(const QString& destino, const QByteArray& bytes) {
  const QString pasta = QFileInfo(destino).absolutePath();
  if (!QDir().mkpath(pasta))
    throw Error(
        QStringLiteral("Não foi possível criar a pasta \"%1\" do arquivo \"%2\".").arg(Nativo(pasta), Nativo(destino)));
  QFile f(destino);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
    throw Error(QStringLiteral("Não foi possível abrir o arquivo \"%1\" para acrescentar: %2")
                    .arg(Nativo(destino), f.errorString()));
  const qint64 antes = f.size();
  const auto falhar = [&](const QString& motivo) {
    // What was there stays exactly as it was: no half line at its end.
    f.resize(antes);
    f.close();
    throw Error(QStringLiteral("Não foi possível acrescentar ao arquivo \"%1\": %2. O que ele tinha foi mantido.")
                    .arg(Nativo(destino), motivo));
  };
  if (desviado && ++escritas == falharEm) falhar(DiscoCheio());
  if (f.write(bytes) != bytes.size()) falhar(f.errorString().isEmpty() ? DiscoCheio() : f.errorString());
  if (desviado && falharEm == ArquivoSeguro::FalharNoFechamento) falhar(DiscoCheio());
  if (!f.flush() || ::fsync(f.handle()) != 0 || f.error() != QFileDevice::NoError)
    falhar(f.errorString().isEmpty() ? DiscoCheio() : f.errorString());
  f.close();
}

void ArquivoSeguro::DesviarParaTeste(int aEscrita) {
  escritas = 0;
  falharEm = aEscrita;
  desviado = true;
}

void ArquivoSeguro::RestaurarDesvio() {
  desviado = false;
  falharEm = 0;
  escritas = 0;
}

int ArquivoSeguro::EscritasDesdeODesvio() { return escritas; }

}  // namespace platform
