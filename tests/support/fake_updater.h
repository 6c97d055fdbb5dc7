// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/updater.h"

// An update framework that records what it is asked in a record the test keeps: the
// update component owns the updater itself.
class FakeUpdater final : public Updater
{
public:
    struct Record {
        bool started = false;
        bool checks = false;
        bool downloads = false;
        int checkRequests = 0;
        int touches = 0; // changes of either automatic flag
    };

    explicit FakeUpdater(Record &record, bool configured = true)
        : m_record(record)
        , m_configured(configured)
    {
    }
    bool configured() const override { return m_configured; }
    void start() override { m_record.started = true; }
    bool automaticallyChecks() const override { return m_record.checks; }
    bool automaticallyDownloads() const override { return m_record.downloads; }
    void setAutomaticallyChecks(bool on) override
    {
        m_record.checks = on;
        ++m_record.touches;
    }
    void setAutomaticallyDownloads(bool on) override
    {
        m_record.downloads = on;
        ++m_record.touches;
    }
    void checkForUpdates() override { ++m_record.checkRequests; }

private:
    Record &m_record;
    bool m_configured;
};
