#pragma once

#include <QChar>
#include <QString>

#include "core/FieldRules.h"
#include "ui/controls/ValidatorEdit.h"

namespace orlith {

// What an edit of the new-connection dialog is set up with: keys and length come from
// the field's rule, the password character and the hint from the dialog.
struct TFieldSettings {
    QChar PasswordChar;  // null: the text shows
    QString Keys;
    TUseKeys UseKeys = veUseKeysForbidden;
    int MaxLength = 0;
    QString Hint;
};

TFieldSettings ConnectionFieldSettings(TTextField field);

// Text already in the edit is held to the new keys and length.
void ApplyFieldSettings(TValidatorEdit& edit, const TFieldSettings& settings);

}  // namespace orlith
