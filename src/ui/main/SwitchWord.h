#pragma once

#include <QLabel>

namespace orlith {

// The ON or OFF word of a switch. A screen reader sees a check box named by the switch,
// checked while the word says ON, whose action turns the switch over as a click does.
// Tab reaches it; Space or Enter turns it over.
class TSwitchWord : public QLabel {
    Q_OBJECT

public:
    explicit TSwitchWord(const QString& switchName, QWidget* parent = nullptr);

    bool IsOn() const { return text() == tr("ON"); }

signals:
    void Activated();

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace orlith
