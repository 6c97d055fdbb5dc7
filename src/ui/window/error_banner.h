// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

class QAbstractButton;
class QLabel;
class StoreView;

// The store's error sentence on an orange band with "Dismiss": it follows the store,
// shows only while there is an error, and dismissing clears the error (nothing is saved).
// While a save has failed, "Try again" saves at once.
class ErrorBanner : public QWidget
{
    Q_OBJECT
public:
    explicit ErrorBanner(StoreView &store, QWidget *parent = nullptr);

    // Reads the store's error again.
    void refresh();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    StoreView &m_store;
    QLabel *m_text;
    QAbstractButton *m_retry;
};
