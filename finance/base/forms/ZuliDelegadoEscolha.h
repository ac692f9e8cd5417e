/*
 * Supplies a line editor for a grid cell with an action at its right end that calls a function
 * given by the owner. The value returned is put in the editor, committed to the model and the
 * editor closed.
 */
#pragma once

#include <QAction>
#include <QLineEdit>
#include <QPainter>
#include <QStyledItemDelegate>

#include <functional>

// A grid cell typed in, with an ellipsis that asks a lookup for its value.
class TZuliDelegadoEscolha : public QStyledItemDelegate {
 public:
  TZuliDelegadoEscolha(QObject* parent, QString nomeEditor, QString nomeAcao, std::function<QVariant()> escolher)
      : QStyledItemDelegate(parent),
        FNomeEditor(std::move(nomeEditor)),
        FNomeAcao(std::move(nomeAcao)),
        FEscolher(std::move(escolher)) {}

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override {
    auto* editor = new QLineEdit(parent);
    editor->setObjectName(FNomeEditor);
    // The icon is painted at run time; the painter must end before the pixmap is handed to QIcon.
    QPixmap reticencias(16, 16);
    reticencias.fill(Qt::transparent);
    QPainter p(&reticencias);
    p.drawText(reticencias.rect(), Qt::AlignCenter, QStringLiteral("…"));
    p.end();
    QAction* acao = editor->addAction(QIcon(reticencias), QLineEdit::TrailingPosition);
    acao->setObjectName(FNomeAcao);
    // createEditor is const, but the signals emitted later need a non-const delegate.
    auto* self = const_cast<TZuliDelegadoEscolha*>(this);
    // With the editor as context, the connection ends when the editor is destroyed. A null value
    // means nothing was chosen and leaves the typed text open for editing; otherwise the commit
    // must precede the close, or the value would not reach the model.
    QObject::connect(acao, &QAction::triggered, editor, [self, editor] {
      const QVariant valor = self->FEscolher();
      if (valor.isNull()) return;
      editor->setText(valor.toString());
      emit self->commitData(editor);
      emit self->closeEditor(editor);
    });
    return editor;
  }

 private:
  QString FNomeEditor, FNomeAcao;
  std::function<QVariant()> FEscolher;
};
