#pragma once

#include <QLabel>

namespace velmora {

// The one-line status label. A text longer than the line is cut at a character boundary and
// ends in "…"; its tip then shows the whole text. text() is always the whole text.
class StatusLine : public QLabel {
    Q_OBJECT
public:
    explicit StatusLine(QWidget *parent = nullptr);

    // Replaces the line's text. A screen reader names the control "Status line" and reads the
    // text as its description, so it is set here with the text.
    void setStatus(const QString &text);

    // What the line shows of the text.
    QString shownText() const;
    bool isElided() const { return shownText() != text(); }
    // A line the tip always adds below the text, such as where the last backup went; empty for
    // none.
    void setNote(const QString &note);
    // What the tip shows: the whole text when it is cut, then the note.
    QString tipText() const;

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_note;
};

} // namespace velmora
