#pragma once

// A pseudo-terminal pair in raw mode, for tests that stand in for the charger on one side: a
// cooked line would echo and hold bytes back until a newline.
#include <QString>

#include <pty.h>
#include <termios.h>

// Opens the pair; false when the system gives none. *path is the side the program opens.
inline bool openRawPty(int *master, int *slave, QString *path) {
    char name[256] = {};
    if (::openpty(master, slave, name, nullptr, nullptr) != 0)
        return false;
    *path = QString::fromLocal8Bit(name);
    termios tio{};
    ::tcgetattr(*slave, &tio);
    ::cfmakeraw(&tio);
    ::tcsetattr(*slave, TCSANOW, &tio);
    return true;
}
