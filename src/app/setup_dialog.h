#pragma once

#include "app/port_choice.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace velmora {

// "Setup": the charger's port and speed, and the two guarantees of a write. It hands back plain
// PortSettings and WriteSafety; the window does not reach into its widgets.
class SetupDialog : public QDialog {
    Q_OBJECT
public:
    SetupDialog(const PortSettings &current, const QList<DetectedPort> &detected,
                QWidget *parent = nullptr);

    PortSettings settings() const;

    // The two write switches; both on until set.
    void setWriteSafety(const WriteSafety &safety);
    WriteSafety writeSafety() const;
    // Shows where the backups go, for reading and copying only.
    void setBackupFolder(const QString &folder);

private:
    QComboBox *m_port = nullptr;
    QComboBox *m_speed = nullptr;
    QCheckBox *m_verify = nullptr;
    QCheckBox *m_backup = nullptr;
    QLineEdit *m_backupFolder = nullptr;
};

} // namespace velmora
