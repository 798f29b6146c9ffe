#pragma once

#include <QValidator>

class QLineEdit;

namespace velmora {

// Whether `text` can stand in a cell or a calibration field: one line, without a line break, a
// tab or any other control character, which would split a command on the charger's line and a
// record in the memory file.
bool isOneLine(const QString &text);

// Keeps a line edit to one line. A paste or a typed character that would break the line is not
// taken: the field keeps what it held, is drawn marked and says why in its tip until its text
// next changes.
class OneLineValidator : public QValidator {
    Q_OBJECT
public:
    // Installs itself on `field`, which owns it.
    explicit OneLineValidator(QLineEdit &field);

    State validate(QString &input, int &position) const override;

    // Why the last input was refused; empty while nothing is refused.
    QString refusal() const { return m_refusal; }

    static QString refusalText();

signals:
    void refusedChanged(bool refused);

private:
    void setRefused(bool refused);

    QLineEdit &m_field;
    QString m_refusal;
};

} // namespace velmora
