#pragma once

#include "app/port_choice.h"
#include "app/write_settings.h"
#include "charger/port_probe.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStandardItemModel;

namespace velmora {

// "Setup": the charger's port and speed and the write settings (the guarantees of a write and the
// question before one). The port list shows every port detected, with the description, maker and
// serial number that Qt reports, each by its stable name where it has one; it is filled afresh
// when the window opens and by Refresh, and a path typed into it survives both. "Find the
// charger" asks each detected port for the charger, only when pressed, and chooses the port and
// speed that answered. OK hands back plain PortSettings and WriteSettings; Cancel leaves
// everything as it was. The window does not reach into its widgets.
class SetupDialog : public QDialog {
    Q_OBJECT
public:
    using PortDetector = std::function<QList<DetectedPort>()>;

    SetupDialog(const PortSettings &current, PortDetector detect, QWidget *parent = nullptr);

    PortSettings settings() const;

    // The four write switches; as WriteSettings() until set.
    void setWriteSettings(const WriteSettings &settings);
    WriteSettings writeSettings() const;
    // Shows where the backups go, for reading and copying only.
    void setBackupFolder(const QString &folder);
    // The port name of a stand-in for the charger (the built-in simulator): the field shows it
    // in the user's language and hands back the name itself.
    void setStandInPort(const QString &name);

public slots:
    void refreshPorts();
    // Starts the search for the charger on the detected ports; searchStarting() comes first.
    void findCharger();

signals:
    // The search is about to open the ports: whoever holds one of them open lets go now.
    void searchStarting();
    // The search is over; the port and speed that answered are chosen if one did.
    void searchFinished(const PortSearch &result);

private:
    void showPortInfo(const QString &path);
    void showSearchResult(const PortSearch &result);
    // The detected port that `path` names, by either of its names.
    const DetectedPort *detectedPort(const QString &path) const;

    QString standInCaption() const;

    PortDetector m_detect;
    QString m_standIn;
    QList<DetectedPort> m_detected;
    QStandardItemModel *m_ports = nullptr;
    QComboBox *m_port = nullptr;
    QComboBox *m_speed = nullptr;
    QLabel *m_portInfo = nullptr;
    QPushButton *m_find = nullptr;
    QLabel *m_findResult = nullptr;
    PortProbe *m_probe = nullptr;
    QCheckBox *m_verify = nullptr;
    QCheckBox *m_backup = nullptr;
    QCheckBox *m_sendAll = nullptr;
    QCheckBox *m_preview = nullptr;
    QLineEdit *m_backupFolder = nullptr;
};

} // namespace velmora
