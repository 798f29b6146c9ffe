#pragma once

#include "model/planned_change.h"

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

namespace velmora {

// The question before a write sends its first value: what will change on the charger, value by
// value, or that nothing will. Accepted means write; Cancel, the default button and Escape,
// means send nothing. The caller opens it with open(), so no nested event loop runs while the
// write waits for the answer.
class WritePreviewDialog : public QDialog {
    Q_OBJECT
public:
    explicit WritePreviewDialog(const PlannedChanges &changes, QWidget *parent = nullptr);

    QString question() const;
    QString changeList() const;
    QPushButton *writeButton() const { return m_write; }
    QPushButton *cancelButton() const { return m_cancel; }

private:
    QString m_question;
    QPlainTextEdit *m_list = nullptr;
    QPushButton *m_write = nullptr;
    QPushButton *m_cancel = nullptr;
};

} // namespace velmora
