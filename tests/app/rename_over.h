// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <gtest/gtest.h>

#include <cstdio>

// Puts `bytes` in place of `file` as a sync tool or an editor does: a new file written
// beside it and renamed over it.
inline void renameOver(const QString &file, const QByteArray &bytes)
{
    const QString temporary = file + QStringLiteral(".sync-tmp");
    QFile out(temporary);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(bytes);
    out.close();
    ASSERT_EQ(
        ::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(file).constData()), 0);
}
