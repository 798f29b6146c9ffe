#pragma once

#include "app/port_choice.h"

#include <QDialog>

class QComboBox;

namespace velmora {

// "Setup": the charger's port and speed. It hands back a plain PortSettings; the window does
// not reach into its widgets.
class SetupDialog : public QDialog {
    Q_OBJECT
public:
    SetupDialog(const PortSettings &current, const QList<DetectedPort> &detected,
                QWidget *parent = nullptr);

    PortSettings settings() const;

private:
    QComboBox *m_port = nullptr;
    QComboBox *m_speed = nullptr;
};

} // namespace velmora
