#pragma once

#include <QDialog>
#include <QPixmap>

namespace velmora {

// "About": the program's title, its version and licence, a credit and two notices over a
// picture. Modal, without a close box; OK closes it. A new one is made for every opening.
class AboutDialog : public QDialog {
    Q_OBJECT
public:
    explicit AboutDialog(QWidget *parent = nullptr);

    // The 300 x 311 background, drawn here rather than shipped as a file.
    static QPixmap backgroundPicture();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPixmap m_background;
};

} // namespace velmora
