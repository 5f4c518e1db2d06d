/*
 * Exposes a glyph check box to screen readers as a check box, through a factory that Qt asks for
 * each widget. The interface reads the name and the checked and mixed states from the box. It maps
 * the toggle and press actions onto Click, so an action from a screen reader behaves as a click
 * and emits Clicked.
 */
#include "ui/controls/BitCheckBoxAccessible.h"

#include <QAccessibleWidget>

#include "ui/controls/BitCheckBox.h"

namespace orlith {
namespace {

class TBitCheckBoxAccessible : public QAccessibleWidget {
public:
    explicit TBitCheckBoxAccessible(TBitCheckBox* box)
        : QAccessibleWidget(box, QAccessible::CheckBox) {}

    // A name given to the box, else its caption; the group's title, which Qt would give
    // every box of a group alike, only for a box without a caption.
    QString text(QAccessible::Text kind) const override {
        // The caption is returned without its '&' accelerator marks.
        if (kind == QAccessible::Name && Box().accessibleName().isEmpty() &&
            !Box().Caption().isEmpty())
            return Box().Caption().remove(QLatin1Char('&'));
        return QAccessibleWidget::text(kind);
    }
    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.checkable = true;
        state.checked = Box().State() == cbChecked;
        state.checkStateMixed = Box().State() == cbGrayed;
        return state;
    }
    QStringList actionNames() const override {
        QStringList names = QAccessibleWidget::actionNames();
        // Toggle is listed first, ahead of the actions the base widget offers.
        names.prepend(toggleAction());
        return names;
    }
    void doAction(const QString& action) override {
        if (action == toggleAction() || action == pressAction())
            Box().Click();
        else
            QAccessibleWidget::doAction(action);
    }

private:
    TBitCheckBox& Box() const { return *static_cast<TBitCheckBox*>(widget()); }
};

QAccessibleInterface* BitCheckBoxAccessible(const QString& className, QObject* object) {
    auto* box = qobject_cast<TBitCheckBox*>(object);
    // Only an object whose class is exactly TBitCheckBox gets this interface; for a derived class
    // or any other object the factory returns null, leaving it to other factories.
    if (box == nullptr || className != QLatin1String(TBitCheckBox::staticMetaObject.className()))
        return nullptr;
    return new TBitCheckBoxAccessible(box);
}

}  // namespace

void InstallBitCheckBoxAccessible() {
    // The static is initialised once, so the factory is installed a single time however many boxes
    // are made.
    static const bool installed = [] {
        QAccessible::installFactory(BitCheckBoxAccessible);
        return true;
    }();
    (void)installed;
}

}  // namespace orlith
