#include "ui/controls/FieldRuleEdit.h"

#include "ui/controls/ValidatorEdit.h"

namespace orlith {

void ApplyFieldRule(TValidatorEdit& edit, TTextField field) {
    const TFieldRule& rule = FieldRule(field);
    // Keys and mode at once: one after the other, the text would meet a mix of the old and
    // the new set (a password after a name would lose its asterisks).
    edit.SetKeys(QString::fromUtf8(rule.Keys.data(), static_cast<qsizetype>(rule.Keys.size())),
                 rule.Mode == TKeyMode::Allowed ? veUseKeysAllowed : veUseKeysForbidden);
    edit.setMaxLength(static_cast<int>(rule.MaxLength));
}

}  // namespace orlith
