#include "ui/controls/FieldRuleEdit.h"

#include "ui/controls/ValidatorEdit.h"

namespace orlith {

void ApplyFieldRule(TValidatorEdit& edit, TTextField field) {
    const TFieldRule& rule = FieldRule(field);
    edit.SetUseKeys(rule.Mode == TKeyMode::Allowed ? veUseKeysAllowed : veUseKeysForbidden);
    edit.SetKeys(QString::fromUtf8(rule.Keys.data(), static_cast<qsizetype>(rule.Keys.size())));
    edit.setMaxLength(static_cast<int>(rule.MaxLength));
}

}  // namespace orlith
