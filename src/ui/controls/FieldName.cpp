/*
 * Links a label to its field and names the field from the label's text: "&Name:" gives "Name".
 */
#include "ui/controls/FieldName.h"

#include <QLabel>

namespace orlith {

void NameByLabel(QLabel& label, QWidget& field) {
    label.setBuddy(&field);
    QString name = label.text();
    name.remove(QLatin1Char('&'));
    if (name.endsWith(QLatin1Char(':'))) name.chop(1);
    field.setAccessibleName(name.trimmed());
}

}  // namespace orlith
