/*
 * Gives a text field its own context menu. On each request ActionsOf gathers the selection state,
 * whether the field is writable, and the four edit actions for either a one-line or a multi-line
 * field. A modal menu then shows them at the click point, each action enabled only where it can
 * act.
 */
#include "ui/controls/TextEditMenu.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>

#include "ui/controls/ValidatorEdit.h"

namespace orlith {
namespace {

// What the menu needs of either kind of field.
struct TFieldActions {
    bool HasSelection;
    bool Writable;
    std::function<void()> Cut, Copy, Paste, Delete;
};

// A filtering field pastes through its own rule.
std::function<void()> PasteOf(QLineEdit* line) {
    // A filtering field's paste goes through TValidatorEdit::Paste, so the menu drops refused
    // characters just as Ctrl+V does.
    if (auto* filtered = qobject_cast<TValidatorEdit*>(line))
        return [filtered] { filtered->Paste(); };
    return [line] { line->paste(); };
}

TFieldActions ActionsOf(QWidget& field) {
    if (auto* line = qobject_cast<QLineEdit*>(&field))
        return {line->hasSelectedText(),  !line->isReadOnly(), [line] { line->cut(); },
                [line] { line->copy(); }, PasteOf(line),       [line] { line->del(); }};
    // Any field that is not a QLineEdit is taken as a QPlainTextEdit, so the field must be one of
    // the two.
    auto* memo = qobject_cast<QPlainTextEdit*>(&field);
    return {memo->textCursor().hasSelection(), !memo->isReadOnly(),
            [memo] { memo->cut(); },           [memo] { memo->copy(); },
            [memo] { memo->paste(); },         [memo] { memo->textCursor().removeSelectedText(); }};
}

}  // namespace

void UseTextEditMenu(QWidget& field) {
    field.setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(
        &field, &QWidget::customContextMenuRequested, &field, [&field](const QPoint& at) {
            // The field takes the focus first, so it shows as focused while the menu is open.
            field.setFocus(Qt::PopupFocusReason);
            const TFieldActions actions = ActionsOf(field);
            // The clipboard is read each time the menu opens; Paste needs non-empty text and a
            // writable field, while Copy also works on a read-only one.
            const bool clipboardText = !QGuiApplication::clipboard()->text().isEmpty();
            QMenu menu(&field);
            menu.addAction(QObject::tr("C&ut"), actions.Cut)
                ->setEnabled(actions.HasSelection && actions.Writable);
            menu.addAction(QObject::tr("&Copy"), actions.Copy)->setEnabled(actions.HasSelection);
            menu.addAction(QObject::tr("&Paste"), actions.Paste)
                ->setEnabled(clipboardText && actions.Writable);
            menu.addAction(QObject::tr("&Delete"), actions.Delete)
                ->setEnabled(actions.HasSelection && actions.Writable);
            // exec blocks until the menu closes; the chosen action has run by then, and the menu
            // is destroyed when the lambda returns.
            menu.exec(field.mapToGlobal(at));
        });
}

}  // namespace orlith
