#pragma once

#include "charger/line_format.h"
#include "sim/charger_simulator.h"
#include "window/main_window.h"
#include "window_fixture.h"

#include <QLabel>
#include <QSignalSpy>

#include <string>

namespace window_test {

// The window on a charger simulator over a real pseudo-terminal, its backups kept in the test's
// own folder.
class ChargerWindowFixture : public WindowFixture {
protected:
    ChargerWindowFixture() : WindowFixture({}) {}

    void beforeWindow() override {
        std::string error;
        ASSERT_TRUE(m_sim.start(&error)) << error;
        m_port = {QString::fromStdString(m_sim.devicePath()), velmora::kDefaultBaudRate};
    }
    void SetUp() override {
        WindowFixture::SetUp();
        if (HasFatalFailure())
            return;
        // Never the user's own data folder.
        m_window->setBackupFolder(backupFolder());
    }

    QString backupFolder() const { return path("backups"); }
    template <typename T> T *find(const char *name) {
        return m_window->findChild<T *>(QLatin1String(name));
    }
    QString status() { return find<QLabel>("lblStatus")->text(); }
    // Whether the running charger command (if any) ended within `ms`.
    bool waitForCommand(int ms = 20000) {
        QSignalSpy ended(m_window.get(), &velmora::MainWindow::chargerCommandEnded);
        return !m_window->isChargerCommandRunning() || ended.wait(ms);
    }

    velmora::sim::ChargerSimulator m_sim;
};

} // namespace window_test
