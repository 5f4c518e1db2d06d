#pragma once

#include <QLineEdit>

namespace orlith {

// Whether the key set names the only characters accepted or the ones refused.
enum TUseKeys { veUseKeysForbidden = 0, veUseKeysAllowed = 1 };

// A one-line edit that filters characters: a refused key beeps and is dropped, and any
// text that arrives another way (pasted, assigned) loses its refused characters before
// Changed reports it. Control characters count too (backspace only works where the set
// allows it), but the edit keys (select all, copy, cut, paste, undo, redo) always work:
// a paste beeps for the characters it drops and inserts the rest.
class TValidatorEdit : public QLineEdit {
    Q_OBJECT

public:
    explicit TValidatorEdit(QWidget* parent = nullptr);

    QString Keys() const { return KeySet; }
    void SetKeys(const QString& keys);
    TUseKeys UseKeys() const { return Mode; }
    void SetUseKeys(TUseKeys mode);
    // Both at once, so that the text is held only to the new set.
    void SetKeys(const QString& keys, TUseKeys mode);
    bool Accepts(QChar character) const;
    // The text without the characters this field refuses.
    QString Cleaned(const QString& text) const;
    // Inserts the clipboard's text held to the set: refused characters beep and stay out.
    void Paste();

signals:
    // The text changed and holds no refused character.
    void Changed(const QString& text);
    // A typed character was refused; the system beep has sounded.
    void Refused();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    // True when refused characters were removed (which changes the text again).
    bool RemoveRefused();
    void Clean();

    QString KeySet;
    TUseKeys Mode = veUseKeysForbidden;
};

}  // namespace orlith
