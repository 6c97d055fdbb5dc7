#pragma once

#include <QMainWindow>

class UserDefaults;

// The main window: 1280 × 860, titled, its frame remembered under "KelvoDuskDashboard".
// Closing it only hides it; Kelvo keeps running from its tray menu.
class DashboardWindow : public QMainWindow
{
    Q_OBJECT
public:
    static inline const QString kFrameKey = QStringLiteral("KelvoDuskDashboard");
    static constexpr int kWidth = 1280;
    static constexpr int kHeight = 860;

    explicit DashboardWindow(UserDefaults &defaults, QWidget *parent = nullptr);

    // The window's whole content. On a screen smaller than its minimum size it scrolls
    // inside the window instead of pushing the window past the screen.
    void setContent(QWidget *content);

    // Centres the window on the primary screen, or takes the frame saved by an earlier
    // run when there is one; either way inside the screen's free area.
    void placeInitially();
    void saveFrame() const;

signals:
    // The window was shown (true) or hidden, closed or minimised (false).
    void shownChanged(bool shown);

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    // Keeps the frame (title bar included, known once the window manager framed it)
    // inside the free area of its screen.
    void fitToScreen(bool fromSavedFrame);

    UserDefaults &m_defaults;
    QSize m_contentMinimum;
};
