#pragma once

#include <QWidget>

class QLabel;

namespace orlith {

// The two program-wide switches under the connection list, Monitoring and Sound, each an
// ON or OFF word that turns the switch over when clicked.
class TSwitchesPanel : public QWidget {
    Q_OBJECT

public:
    explicit TSwitchesPanel(QWidget* parent = nullptr);

    void Show(bool monitoring, bool sound);
    QString MonitoringText() const;
    QString SoundText() const;
    QLabel& MonitoringWord() const { return *Monitoring; }

signals:
    void MonitoringClicked();
    void SoundClicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* Monitoring;
    QLabel* Sound;
};

}  // namespace orlith
