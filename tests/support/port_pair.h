#pragma once

// Two serial ports for a search for the charger: the project's charger simulator on one
// pseudo-terminal, and silence on another whose every received byte the test can read. A third
// helper holds a port as another program would, with flock() on the device.
#include "raw_pty.h"
#include "sim/charger_simulator.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <string>

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <unistd.h>

// A port that never answers; what it was sent stays readable on its master side.
class SilentPort {
public:
    SilentPort() { openRawPty(&m_master, &m_slave, &m_path); }
    ~SilentPort() {
        if (m_master >= 0)
            ::close(m_master);
        if (m_slave >= 0)
            ::close(m_slave);
    }
    SilentPort(const SilentPort &) = delete;
    SilentPort &operator=(const SilentPort &) = delete;

    bool isValid() const { return m_master >= 0; }
    QString path() const { return m_path; }

    // Everything the port was sent so far (waits a moment for bytes still on their way).
    QByteArray received() {
        pollfd fd{m_master, POLLIN, 0};
        while (::poll(&fd, 1, 50) > 0 && (fd.revents & POLLIN)) {
            char buffer[256];
            const ssize_t n = ::read(m_master, buffer, sizeof buffer);
            if (n <= 0)
                break;
            m_received.append(buffer, n);
        }
        return m_received;
    }

private:
    int m_master = -1;
    int m_slave = -1;
    QString m_path;
    QByteArray m_received;
};

// The simulator and the silent port together.
struct PortPair {
    explicit PortPair(velmora::sim::SimulatorOptions options = {}) : sim(options) {
        started = sim.start(&error);
    }
    bool isValid() const { return started && silent.isValid(); }
    QString simPath() const { return QString::fromStdString(sim.devicePath()); }

    velmora::sim::ChargerSimulator sim;
    SilentPort silent;
    bool started = false;
    std::string error;
};

// Another program's hold on `device`: an flock() on a descriptor of its own, as picocom takes
// one. Locks of flock() belong to the open file, so this process's own other opens are refused
// as another program's would be.
class HeldPort {
public:
    explicit HeldPort(const QString &device) {
        m_fd = ::open(QFile::encodeName(device).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        m_held = m_fd >= 0 && ::flock(m_fd, LOCK_EX | LOCK_NB) == 0;
    }
    ~HeldPort() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    HeldPort(const HeldPort &) = delete;
    HeldPort &operator=(const HeldPort &) = delete;
    bool isHeld() const { return m_held; }

private:
    int m_fd = -1;
    bool m_held = false;
};
