#pragma once

#include "fake_file_prompts.h"
#include "table/memory_grid.h"
#include "window/main_window.h"
#include "window_test_support.h"

#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace window_test {

// Edits a cell as the user does: double click, type over the text, Enter.
inline void editCell(velmora::MemoryGrid &grid, int row, int column, const QString &text) {
    const QRect cell = grid.visualRect(grid.model()->index(row - 1, column - 1));
    QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, cell.center());
    auto *editor = grid.parentWidget()->findChild<QLineEdit *>("txtVal");
    ASSERT_TRUE(editor && editor->isVisible());
    editor->selectAll();
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
}

// The window on `port`, shown active, with prepared answers for its file prompts and its
// remembered settings in a folder of the test's own.
class WindowFixture : public ::testing::Test {
protected:
    explicit WindowFixture(velmora::PortSettings port) : m_port(std::move(port)) {}

    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        keepSettingsIn(m_dir);
        beforeWindow();
        if (HasFatalFailure())
            return;
        auto prompts = std::make_unique<FakeFilePrompts>();
        m_prompts = prompts.get();
        m_window = std::make_unique<velmora::MainWindow>(m_port, std::move(prompts));
        ASSERT_TRUE(showActive(*m_window));
    }
    void TearDown() override {
        closeOtherWindows(m_window.get());
        m_window.reset();
    }

    // Runs once the settings folder is the test's own and before the window reads it.
    virtual void beforeWindow() {}

    QString path(const char *name) const { return m_dir.filePath(QLatin1String(name)); }

    velmora::PortSettings m_port;
    QTemporaryDir m_dir;
    FakeFilePrompts *m_prompts = nullptr;
    std::unique_ptr<velmora::MainWindow> m_window;
};

} // namespace window_test
