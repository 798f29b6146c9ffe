#pragma once

// A pseudo-terminal for a child process's standard error, so that a test sees what a user at a
// terminal sees: the child opens slavePath() as its stream, the test reads what arrived.
#include <QByteArray>
#include <QString>

#include <cerrno>
#include <cstdlib>

#include <fcntl.h>
#include <unistd.h>

class PseudoTerminal {
public:
    PseudoTerminal() {
        m_master = ::posix_openpt(O_RDWR | O_NOCTTY);
        if (m_master < 0 || ::grantpt(m_master) != 0 || ::unlockpt(m_master) != 0)
            return;
        const char *name = ::ptsname(m_master);
        if (!name)
            return;
        m_slavePath = QString::fromLocal8Bit(name);
        // Held open here too, so that what the child wrote stays readable after it ended.
        m_slave = ::open(name, O_RDWR | O_NOCTTY);
        ::fcntl(m_master, F_SETFL, ::fcntl(m_master, F_GETFL) | O_NONBLOCK);
    }
    ~PseudoTerminal() {
        if (m_slave >= 0)
            ::close(m_slave);
        if (m_master >= 0)
            ::close(m_master);
    }
    PseudoTerminal(const PseudoTerminal &) = delete;
    PseudoTerminal &operator=(const PseudoTerminal &) = delete;

    bool isOpen() const { return m_slave >= 0; }
    QString slavePath() const { return m_slavePath; }

    // Everything written to the terminal so far, its line ends as the terminal shows them
    // ("\r\n").
    QByteArray readAll() {
        QByteArray bytes;
        char buffer[4096];
        for (;;) {
            const ssize_t got = ::read(m_master, buffer, sizeof buffer);
            if (got > 0) {
                bytes.append(buffer, got);
                continue;
            }
            if (got < 0 && errno == EINTR)
                continue;
            return bytes;
        }
    }

private:
    int m_master = -1;
    int m_slave = -1;
    QString m_slavePath;
};
