/*
 * Draws a header button from one of two SVG pictures, chosen by whether the button is current,
 * multiplies the palette's header shade over that picture, then paints the bold caption and the
 * focus mark. A page button also reaches screen readers through a private accessible interface. A
 * factory, installed once by the first button built, hands that interface out only for page
 * buttons. It reports each one as a selectable page tab, selected while current, with a press
 * action that clicks it. SetCurrent repaints the button and, for a page button, sends a
 * selected-state change so assistive tools notice the move.
 */
#include "ui/main/HeaderButton.h"

#include <QAccessibleWidget>
#include <QPainter>
#include <QSvgRenderer>
#include <algorithm>

#include "ui/controls/Palette.h"

namespace orlith {
namespace {

class THeaderPageAccessible : public QAccessibleWidget {
public:
    explicit THeaderPageAccessible(THeaderButton* button)
        : QAccessibleWidget(button, QAccessible::PageTab) {}

    // An empty accessible name falls back to the button's caption, so a tab without a set name is
    // still announced by its visible text.
    QString text(QAccessible::Text kind) const override {
        const QString own = QAccessibleWidget::text(kind);
        return kind == QAccessible::Name && own.isEmpty() ? Button().text() : own;
    }
    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.selectable = true;
        state.selected = Button().IsCurrent();
        return state;
    }
    // The press action is listed ahead of the base widget's actions; doAction routes it to
    // click(), the same path a mouse click takes.
    QStringList actionNames() const override {
        return QStringList{pressAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& action) override {
        if (action == pressAction())
            Button().click();
        else
            QAccessibleWidget::doAction(action);
    }

private:
    THeaderButton& Button() const { return *static_cast<THeaderButton*>(widget()); }
};

// Returning null for any other object, for a button that is not a page, or for another class name
// lets Qt go on to its default interface.
QAccessibleInterface* HeaderPageAccessible(const QString& className, QObject* object) {
    auto* button = qobject_cast<THeaderButton*>(object);
    if (button == nullptr || !button->IsPage() ||
        className != QLatin1String(THeaderButton::staticMetaObject.className()))
        return nullptr;
    return new THeaderPageAccessible(button);
}

}  // namespace

THeaderButton::THeaderButton(const QString& caption, int width, bool page, QWidget* parent)
    : TKeyboardButton(parent), Page(page) {
    // The function-local static runs the lambda once per process, so the factory is installed by
    // the first button constructed and never added twice.
    static const bool installed = [] {
        QAccessible::installFactory(HeaderPageAccessible);
        return true;
    }();
    (void)installed;
    setCursor(Qt::PointingHandCursor);
    setText(caption);
    QFont bold = font();
    bold.setBold(true);
    setFont(bold);
    // The design's width, or more where the font needs it.
    setFixedSize(std::max(width, QFontMetrics(bold).horizontalAdvance(caption) + 28), kHeight);
}

// A repeated value returns early, so no repaint and no accessibility event are sent for it.
void THeaderButton::SetCurrent(bool current) {
    if (Current == current) return;
    Current = current;
    update();
    if (!Page) return;
    // Only the selected flag is marked in the change set; a screen reader then reads the new value
    // through the interface's state().
    QAccessible::State changed;
    changed.selected = true;
    QAccessibleStateChangeEvent event(this, changed);
    QAccessible::updateAccessibility(&event);
}

void THeaderButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Both renderers are static: they are loaded on the first paint and shared by every header
    // button.
    static QSvgRenderer normal(QStringLiteral(":/icons/header-button.svg"));
    static QSvgRenderer current(QStringLiteral(":/icons/header-button-current.svg"));
    (Current ? current : normal).render(&painter, QRectF(rect()));
    // The pale art is shaded to the palette, so the caption keeps its contrast.
    painter.setCompositionMode(QPainter::CompositionMode_Multiply);
    painter.fillRect(rect(), Colours().HeaderShade);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setPen(palette().color(QPalette::WindowText));
    // While the button is held down the caption's rectangle shifts by (1, 1), so the text sits one
    // pixel right and one down.
    painter.drawText(rect().translated(isDown() ? QPoint(1, 1) : QPoint()), Qt::AlignCenter,
                     text());
    // Focus is drawn last, so it lies above the picture, the shade and the caption.
    DrawFocus(painter);
}

}  // namespace orlith
