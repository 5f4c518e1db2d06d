#pragma once

#include "core/FieldRules.h"

namespace orlith {

class TValidatorEdit;

// The edit takes the keys and length the field's rule allows.
void ApplyFieldRule(TValidatorEdit& edit, TTextField field);

}  // namespace orlith
