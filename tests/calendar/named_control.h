// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QWidget>

#include <gtest/gtest.h>

#include "support/find_named.h"
#include "ui/widgets/shape_button.h"

// A control the test needs, by the name a screen reader reads; a missing one fails the test.
template <class T = ShapeButton> T *named(const QWidget &root, const QString &name)
{
    T *control = findNamed<T>(root, name);
    EXPECT_TRUE(control) << name.toStdString();
    return control;
}
