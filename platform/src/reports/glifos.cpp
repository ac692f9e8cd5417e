#include <platform/glifos.h>

#include <QFont>
#include <QGlyphRun>
#include <QList>
#include <QPainter>
#include <QPointF>
#include <QRawFont>

#include <array>
#include <cmath>

namespace platform {

namespace {
constexpr char16_t kNenhum = 256;  // no next character: the text's last
}  // namespace

struct Glifos::Dados {
  explicit Dados(QRawFont fonte) : fonte(std::move(fonte)) {}

  quint32 glifo(char16_t c) {
    if (!lidos[c]) {
      indices[c] = fonte.glyphIndexesForString(QString(QChar(c))).value(0);
      lidos[c] = true;
    }
    return indices[c];
  }
  // Each character's advance before the next (the font kerns pairs only), asked of the font once.
  double avanco(char16_t c, char16_t seguinte) {
    if (seguinte > 0xFF || seguinte < 0x20 || glifo(seguinte) == 0) seguinte = kNenhum;
    // A row of pairs only for a character the texts hold.
    std::unique_ptr<std::array<double, 257>>& linha = avancos[c];
    if (!linha) {
      linha = std::make_unique<std::array<double, 257>>();
      linha->fill(std::nan(""));
    }
    double& a = (*linha)[seguinte];
    if (std::isnan(a)) {
      QList<quint32> par{glifo(c)};
      if (seguinte != kNenhum) par << glifo(seguinte);
      a = fonte.advancesForGlyphIndexes(par, QRawFont::KernedAdvances).value(0).x();
    }
    return a;
  }

  QRawFont fonte;
  std::array<quint32, 256> indices{};
  std::array<bool, 256> lidos{};
  std::array<std::unique_ptr<std::array<double, 257>>, 256> avancos;
  QList<quint32> glifosPagina;
  QList<QPointF> posicoesPagina;
};

Glifos::Glifos(const QFont& fonte, const QPaintDevice& device)
    : F(std::make_unique<Dados>(QRawFont::fromFont(QFont(fonte, &device)))) {}

Glifos::~Glifos() = default;

std::optional<double> Glifos::Largura(QStringView texto) {
  if (!F->fonte.isValid()) return std::nullopt;
  double x = 0;
  for (qsizetype i = 0; i < texto.size(); ++i) {
    const char16_t c = texto[i].unicode();
    if (c > 0xFF || c < 0x20 || F->glifo(c) == 0) return std::nullopt;
    x += F->avanco(c, i + 1 < texto.size() ? texto[i + 1].unicode() : kNenhum);
  }
  return x;
}

void Glifos::Juntar(QStringView texto, const QPointF& origem) {
  double x = 0;
  for (qsizetype i = 0; i < texto.size(); ++i) {
    const char16_t c = texto[i].unicode();
    F->glifosPagina << F->glifo(c);
    F->posicoesPagina << QPointF(origem.x() + x, origem.y());
    x += F->avanco(c, i + 1 < texto.size() ? texto[i + 1].unicode() : kNenhum);
  }
}

void Glifos::Pintar(QPainter& pintor) {
  if (F->glifosPagina.isEmpty()) return;
  QGlyphRun run;
  run.setRawFont(F->fonte);
  run.setGlyphIndexes(F->glifosPagina);
  run.setPositions(F->posicoesPagina);
  pintor.drawGlyphRun(QPointF(0, 0), run);
  F->glifosPagina.clear();
  F->posicoesPagina.clear();
}

}  // namespace platform
