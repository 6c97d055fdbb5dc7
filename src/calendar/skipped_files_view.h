// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QWidget>

#include "platform/event_store.h"

class QLabel;
class QPushButton;

// Under a calendar of the manage sheet: how many of its files were skipped and why, and
// the files themselves behind a "Show files" button. Hidden while none was skipped.
class SkippedFilesView : public QWidget
{
    Q_OBJECT
public:
    explicit SkippedFilesView(QWidget *parent = nullptr);

    // The list names this many files, then says how many more there are.
    static constexpr qsizetype kListedFiles = 50;

    void setFiles(const QList<SkippedFile> &files);

private:
    void showList(bool shown);

    QList<SkippedFile> m_files;
    QLabel *m_summary;
    QPushButton *m_disclosure;
    QLabel *m_list;
};
