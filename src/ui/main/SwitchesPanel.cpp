#include "ui/main/SwitchesPanel.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>

#include "ui/controls/Palette.h"
#include "ui/main/SwitchWord.h"

namespace orlith {
namespace {

TSwitchWord* AddSwitch(QGridLayout& grid, int row, const QString& caption, const char* name,
                       QObject* filter) {
    grid.addWidget(new QLabel(caption), row, 0);
    auto* value = new TSwitchWord(QString(caption).remove(QLatin1Char(':')));
    value->setObjectName(QString::fromLatin1(name));
    value->setCursor(Qt::PointingHandCursor);
    value->installEventFilter(filter);
    grid.addWidget(value, row, 1);
    return value;
}

// Bold green ON or bold red OFF, underlined while the pointer is over it or it has the
// focus. The rule names the word alone: its tooltip, which takes the word's style sheet,
// stays plain.
void Restyle(QLabel& label, bool hovered) {
    const bool emphasised = hovered || label.hasFocus();
    const bool on = label.text() == QObject::tr("ON");
    label.setStyleSheet(
        QStringLiteral("QLabel#%1 { color: %2; font-weight: bold; text-decoration: %3; }")
            .arg(label.objectName(), (on ? Colours().On : Colours().Alarm).name(),
                 emphasised ? QStringLiteral("underline") : QStringLiteral("none")));
}

// Called on every tray refresh: a word already showing its state is left as it is.
void ShowSwitch(QLabel& label, bool on, const QString& onHint, const QString& offHint) {
    if (label.text() == (on ? QObject::tr("ON") : QObject::tr("OFF"))) return;
    label.setText(on ? QObject::tr("ON") : QObject::tr("OFF"));
    label.setStatusTip(on ? onHint : offHint);
    label.setToolTip(label.statusTip());
    Restyle(label, label.underMouse());
}

}  // namespace

TSwitchesPanel::TSwitchesPanel(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("SwitchesPanel"));
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(8, 4, 8, 4);
    grid->setVerticalSpacing(2);
    grid->setColumnStretch(1, 1);
    TSwitchWord* monitoring = AddSwitch(*grid, 0, tr("Monitoring:"), "lbMonitoring", this);
    TSwitchWord* sound = AddSwitch(*grid, 1, tr("Sound:"), "lbSound", this);
    connect(monitoring, &TSwitchWord::Activated, this, &TSwitchesPanel::MonitoringClicked);
    connect(sound, &TSwitchWord::Activated, this, &TSwitchesPanel::SoundClicked);
    Monitoring = monitoring;
    Sound = sound;
}

void TSwitchesPanel::Show(bool monitoring, bool sound) {
    ShowSwitch(*Monitoring, monitoring, tr("The monitoring is enabled. Click here to disable it."),
               tr("The monitoring is disabled. Click here to enable it."));
    ShowSwitch(*Sound, sound, tr("The notification sound is enabled. Click here to disable it."),
               tr("The notification sound is disabled. Click here to enable it."));
}

QString TSwitchesPanel::MonitoringText() const {
    return Monitoring->text();
}

QString TSwitchesPanel::SoundText() const {
    return Sound->text();
}

// The words underline while the pointer is over them or they have the focus, and act on a
// left click.
bool TSwitchesPanel::eventFilter(QObject* watched, QEvent* event) {
    auto* label = qobject_cast<QLabel*>(watched);
    if (!label) return false;
    if (event->type() == QEvent::Enter || event->type() == QEvent::Leave) {
        Restyle(*label, event->type() == QEvent::Enter);
    } else if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
        Restyle(*label, label->underMouse());
    } else if (event->type() == QEvent::MouseButtonRelease &&
               static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton &&
               label->rect().contains(static_cast<QMouseEvent*>(event)->position().toPoint())) {
        emit(label == Monitoring ? MonitoringClicked() : SoundClicked());
        return true;
    }
    return false;
}

}  // namespace orlith
