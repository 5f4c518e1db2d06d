#pragma once

#include "core/FieldRules.h"

namespace orlith {

class TValidatorEdit;

// Sets the edit up as the new-connection dialog's field of this kind: the keys and
// length of the field's rule, the dialog's password character and hint. Text already in
// the edit is held to them.
void ApplyConnectionFieldSettings(TValidatorEdit& edit, TTextField field);

}  // namespace orlith
