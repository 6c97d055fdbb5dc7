#pragma once

#include <QMainWindow>

class QSettings;

// The main window: 1280 × 860, titled, its frame remembered under "KelvoDuskDashboard".
// Closing it only hides it; Kelvo keeps running from its tray menu.
class DashboardWindow : public QMainWindow
{
    Q_OBJECT
public:
    static inline const QString kFrameKey = QStringLiteral("KelvoDuskDashboard");

    explicit DashboardWindow(QString settingsFile, QWidget *parent = nullptr);

    // Centres the window on the primary screen, then takes the frame saved by an earlier
    // run in its place, when there is one.
    void placeInitially();
    void saveFrame() const;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QString m_settingsFile;
};
