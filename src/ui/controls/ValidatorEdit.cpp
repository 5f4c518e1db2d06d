/*
 * Filters a line edit's characters against a key set whose mode makes it an allow list or a deny
 * list. keyPressEvent drops refused typed characters and lets the edit keys through. Paste inserts
 * only the accepted part of the clipboard. Every text change also passes through Clean, which
 * strips refused characters and emits Changed only once the text is clean.
 */
#include "ui/controls/ValidatorEdit.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <algorithm>
#include <array>

namespace orlith {
namespace {

// Keys that edit rather than type: they work whatever the set holds.
constexpr std::array kEditKeys = {QKeySequence::SelectAll, QKeySequence::Copy, QKeySequence::Cut,
                                  QKeySequence::Paste,     QKeySequence::Undo, QKeySequence::Redo};

// The character a key types, control characters included (Ctrl+C types 3, Backspace 8);
// a key that types nothing (arrows, Delete) gives a null character.
QChar TypedCharacter(const QKeyEvent& event) {
    const int key = event.key();
    const bool control = event.modifiers().testFlag(Qt::ControlModifier);
    // Ctrl with a letter maps to control codes 1 to 26: Ctrl+C gives 3.
    if (control && key >= Qt::Key_A && key <= Qt::Key_Z)
        return QChar(static_cast<char16_t>(key - Qt::Key_A + 1));
    if (key == Qt::Key_Backspace) return QChar(u'\b');
    // Other Ctrl combinations type nothing and are not filtered here.
    if (control) return {};
    const QString text = event.text();
    // Text longer than one character, or a non-printing one, counts as nothing typed; it reaches
    // the line edit, and Clean strips it afterwards.
    return text.size() == 1 && text[0].isPrint() ? text[0] : QChar();
}

bool IsEditKey(const QKeyEvent& event) {
    return std::any_of(kEditKeys.begin(), kEditKeys.end(),
                       [&event](QKeySequence::StandardKey key) { return event.matches(key); });
}

}  // namespace

TValidatorEdit::TValidatorEdit(QWidget* parent) : QLineEdit(parent) {
    connect(this, &QLineEdit::textChanged, this, &TValidatorEdit::Clean);
}

bool TValidatorEdit::Accepts(QChar character) const {
    const bool listed = KeySet.contains(character);
    // With the set "0123456789" in allowed mode, '5' passes and 'a' is refused; forbidden mode
    // turns this round. An empty set refuses everything when allowed, and nothing when forbidden.
    return Mode == veUseKeysAllowed ? listed : !listed;
}

QString TValidatorEdit::Cleaned(const QString& text) const {
    QString kept;
    kept.reserve(text.size());
    for (QChar character : text)
        if (Accepts(character)) kept.append(character);
    return kept;
}

void TValidatorEdit::SetKeys(const QString& keys) {
    KeySet = keys;
    // Each setter cleans the current text at once against the new rule.
    RemoveRefused();
}

void TValidatorEdit::SetUseKeys(TUseKeys mode) {
    Mode = mode;
    RemoveRefused();
}

void TValidatorEdit::SetKeys(const QString& keys, TUseKeys mode) {
    KeySet = keys;
    Mode = mode;
    RemoveRefused();
}

void TValidatorEdit::Paste() {
    if (isReadOnly()) return;
    const QString pasted = QGuiApplication::clipboard()->text();
    const QString kept = Cleaned(pasted);
    if (kept.size() != pasted.size()) {
        QApplication::beep();
        emit Refused();
    }
    insert(kept);
}

void TValidatorEdit::keyPressEvent(QKeyEvent* event) {
    // Paste is handled before the edit keys, which include it, so the clipboard is always
    // filtered.
    if (event->matches(QKeySequence::Paste)) {
        event->accept();
        Paste();
        return;
    }
    // Edit keys pass even though some, such as Ctrl+C, would map to a control character.
    if (IsEditKey(*event)) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    const QChar typed = TypedCharacter(*event);
    if (!typed.isNull() && !Accepts(typed)) {
        event->accept();
        QApplication::beep();
        emit Refused();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

// Setting the cleaned text changes it once more; that change finds nothing to remove.
bool TValidatorEdit::RemoveRefused() {
    const QString current = text();
    const QString kept = Cleaned(current);
    if (kept == current) return false;
    // The cursor moves left by the number of characters removed and is clamped at 0. For example,
    // "a1b2" with the cursor at 4 and digits refused becomes "ab" with the cursor at 2.
    const int cursor = cursorPosition() - static_cast<int>(current.size() - kept.size());
    setText(kept);
    setCursorPosition(std::max(0, cursor));
    return true;
}

void TValidatorEdit::Clean() {
    // After a removal, setText fires textChanged again, and that inner Clean emits Changed with
    // the clean text; the outer call stays silent, so Changed comes once.
    if (!RemoveRefused()) emit Changed(text());
}

}  // namespace orlith
