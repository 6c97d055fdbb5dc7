// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDBusConnection>
#include <QDBusObjectPath>
#include <QList>
#include <QObject>

// A UPower device as the service publishes it.
class FakeUPowerDevice : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.UPower.Device")
    Q_PROPERTY(uint Type MEMBER type)
    Q_PROPERTY(bool PowerSupply MEMBER powerSupply)
    Q_PROPERTY(double Energy MEMBER energy)
    Q_PROPERTY(double EnergyFull MEMBER energyFull)
    Q_PROPERTY(uint State MEMBER state)

public:
    uint type = 2; // battery
    bool powerSupply = true;
    double energy = 0;
    double energyFull = 0;
    uint state = 2; // discharging
};

// The service object; its devices are listed in the order they were added.
class FakeUPower : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.UPower")

public:
    QList<QDBusObjectPath> devices;

public slots:
    QList<QDBusObjectPath> EnumerateDevices() { return devices; }
};
