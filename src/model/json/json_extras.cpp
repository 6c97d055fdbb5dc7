// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/json/json_extras.h"

JsonExtras::JsonExtras(QList<Member> members)
{
    // An empty list leaves m_data null, which is what isEmpty() tests.
    if (members.isEmpty())
        return;
    m_data = new Data;
    m_data->members = std::move(members);
}

QList<JsonExtras::Member> JsonExtras::members() const
{
    return m_data ? m_data->members : QList<Member> {};
}

bool JsonExtras::operator==(const JsonExtras &other) const
{
    // The same shared data is equal at once; otherwise the members are compared, and two empty
    // sets both give empty lists.
    return m_data == other.m_data || members() == other.members();
}
