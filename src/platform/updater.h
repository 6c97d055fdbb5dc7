// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The application-update framework. Debian's package manager updates Kelvo, so the
// Linux build carries the null updater and the update component stays "not configured".
class Updater
{
public:
    virtual ~Updater() = default;
    // The deployment carries what the framework needs (a feed and a signing key).
    virtual bool configured() const = 0;
    virtual void start() = 0;
    virtual bool automaticallyChecks() const = 0;
    virtual bool automaticallyDownloads() const = 0;
    virtual void setAutomaticallyChecks(bool on) = 0;
    virtual void setAutomaticallyDownloads(bool on) = 0;
    virtual void checkForUpdates() = 0;
};

class NullUpdater : public Updater
{
public:
    bool configured() const override { return false; }
    void start() override { }
    bool automaticallyChecks() const override { return false; }
    bool automaticallyDownloads() const override { return false; }
    void setAutomaticallyChecks(bool) override { }
    void setAutomaticallyDownloads(bool) override { }
    void checkForUpdates() override { }
};
