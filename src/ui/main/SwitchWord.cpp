/*
 * Makes a label that shows a switch's word usable from the keyboard and by assistive tools. The
 * first construction installs an accessibility factory once. That factory gives Qt a check-box
 * interface for each TSwitchWord, whose checked state follows IsOn and whose toggle or press
 * action emits Activated. keyPressEvent emits the same signal for Space, Return and Enter, so
 * every path reaches one signal.
 */
#include "ui/main/SwitchWord.h"

#include <QAccessibleWidget>
#include <QKeyEvent>

namespace orlith {
namespace {

class TSwitchAccessible : public QAccessibleWidget {
public:
    explicit TSwitchAccessible(TSwitchWord* word)
        : QAccessibleWidget(word, QAccessible::CheckBox) {}

    // Checked is recomputed on each query from whether the text currently reads ON, so no separate
    // state is kept.
    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.checkable = true;
        state.checked = Word().IsOn();
        return state;
    }
    QStringList actionNames() const override {
        return QStringList{toggleAction()} + QAccessibleWidget::actionNames();
    }
    // Toggle and press both emit Activated, just as a click does; other actions go to the base
    // class.
    void doAction(const QString& action) override {
        if (action == toggleAction() || action == pressAction())
            emit Word().Activated();
        else
            QAccessibleWidget::doAction(action);
    }

private:
    // The factory builds this interface only for a TSwitchWord, so widget() is always one.
    TSwitchWord& Word() const { return *static_cast<TSwitchWord*>(widget()); }
};

QAccessibleInterface* SwitchAccessible(const QString& className, QObject* object) {
    auto* word = qobject_cast<TSwitchWord*>(object);
    // Returning null for any other object, or for a subclass with its own class name, leaves Qt to
    // use its default interface.
    if (word == nullptr || className != QLatin1String(TSwitchWord::staticMetaObject.className()))
        return nullptr;
    return new TSwitchAccessible(word);
}

}  // namespace

TSwitchWord::TSwitchWord(const QString& switchName, QWidget* parent) : QLabel(parent) {
    // A function-local static is initialised only once, so the factory is installed at most once
    // however many switch words are built.
    static const bool installed = [] {
        QAccessible::installFactory(SwitchAccessible);
        return true;
    }();
    (void)installed;
    setAccessibleName(switchName);
    // A label takes no focus by default; StrongFocus lets Tab and clicks give it focus so the key
    // handling can run.
    setFocusPolicy(Qt::StrongFocus);
}

void TSwitchWord::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if (key != Qt::Key_Space && key != Qt::Key_Return && key != Qt::Key_Enter) {
        QLabel::keyPressEvent(event);
        return;
    }
    // Auto-repeat is ignored, so holding Space turns the switch over only once.
    if (!event->isAutoRepeat()) emit Activated();
}

}  // namespace orlith
