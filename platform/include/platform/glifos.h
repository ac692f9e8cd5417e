#pragma once
// The text painter of the printed documents: the glyphs of Latin text in one
// font, placed by the font's own advances, gathered for the page and painted
// as one glyph run. Shaping every cell of a long print through the text
// layout was a third of its time. A text the font cannot show whole is left
// to the painter's own layout (Largura answers nullopt).
#include <QStringView>

#include <memory>
#include <optional>

class QFont;
class QPaintDevice;
class QPainter;
class QPointF;

namespace platform {

class Glifos {
 public:
  Glifos(const QFont& fonte, const QPaintDevice& device);
  ~Glifos();
  Glifos(const Glifos&) = delete;
  Glifos& operator=(const Glifos&) = delete;

  // The text's width, or nullopt when the font cannot show it whole.
  std::optional<double> Largura(QStringView texto);
  // The text's glyphs at `origem` (its baseline), kept for the page: only a
  // text Largura measured.
  void Juntar(QStringView texto, const QPointF& origem);
  // The page's glyphs, in one run; then none kept.
  void Pintar(QPainter& pintor);

 private:
  struct Dados;
  std::unique_ptr<Dados> F;
};

}  // namespace platform
