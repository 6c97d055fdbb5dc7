// SPDX-License-Identifier: GPL-3.0-or-later
#include "companion/notch_layout.h"

NotchLayout::NotchLayout(QObject *parent)
    : QObject(parent)
{
}

void NotchLayout::setWidth(double value)
{
    // The field is stored before either signal fires, and the property's own signal comes before
    // changed, so a handler of either reads the new value through the getter.
    m_width = value;
    emit widthChanged();
    emit changed();
}

void NotchLayout::setSafeTop(double value)
{
    m_safeTop = value;
    emit safeTopChanged();
    emit changed();
}

void NotchLayout::setReveal(double value)
{
    // No range is enforced here; reveal is stored as given.
    m_reveal = value;
    emit revealChanged();
    emit changed();
}

void NotchLayout::setStageHeight(double value)
{
    m_stageHeight = value;
    emit stageHeightChanged();
    emit changed();
}

void NotchLayout::setBubbleWidth(double value)
{
    m_bubbleWidth = value;
    emit bubbleWidthChanged();
    emit changed();
}
