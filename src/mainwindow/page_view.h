#pragma once

#include <QWidget>

// A page of the main window: redrawn in place on every change the store publishes.
class PageView : public QWidget
{
    Q_OBJECT
public:
    using QWidget::QWidget;
    virtual void refresh() {}
};

// A page not built yet: its symbol, its title and a line saying it is coming.
class ComingSoonPage : public PageView
{
    Q_OBJECT
public:
    ComingSoonPage(const QString &title, const QString &detail, const QString &icon, QWidget *parent = nullptr);
    static QString detailText();
};
