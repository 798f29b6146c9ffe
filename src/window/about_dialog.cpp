/*
 * Builds a fixed-size box of labels over a picture drawn in code. The constructor renders the
 * picture once into m_background, and paintEvent copies it before the child widgets paint
 * themselves on top. Labels and button sit at fixed positions given in twips and no layout moves
 * them, so a longer text or another font has to fit the room left for it.
 */
#include "window/about_dialog.h"

#include "table/memory_grid.h"
#include "velmora_version.h"
#include "window/twips.h"

#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>

namespace velmora {

namespace {

void addLabel(QWidget *parent, const QString &text, int leftTwips, int topTwips,
              const QString &name, bool bold = false) {
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setAttribute(Qt::WA_TranslucentBackground);
    label->setAlignment(Qt::AlignCenter);
    QPalette palette = label->palette();
    // Near-white text, because the picture behind is dark whatever the desktop's palette is.
    palette.setColor(QPalette::WindowText, QColor(245, 248, 255));
    label->setPalette(palette);
    if (bold) {
        QFont font = label->font();
        font.setBold(true);
        label->setFont(font);
    }
    label->move(twips(leftTwips), twips(topTwips));
    // Measured last, when the bold font is already set; measured earlier, a bold text could be cut
    // off.
    label->adjustSize();
}

} // namespace

AboutDialog::AboutDialog(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      m_background(backgroundPicture()) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(AboutDialog::tr("About"));
    setModal(true);
    // The texts are placed for the window's own face, whoever opens the dialog.
    setFont(MemoryGrid::gridFont());
    // At 15 twips to the pixel this is 298 x 310, just inside the 300 x 311 picture, so no edge
    // stays unpainted. A larger dialog needs a larger picture.
    setFixedSize(twips(4470), twips(4650));

    // The dialog's font has to be set before these calls: addLabel sizes a label once, and a later
    // font would not resize it.
    addLabel(this, AboutDialog::tr("PIC Velmora controller software"), 240, 120,
             QStringLiteral("lblTitle"), true);
    addLabel(this, AboutDialog::tr("By"), 3120, 480, QStringLiteral("lblBy"));
    addLabel(this, QStringLiteral("Velmora"), 3120, 1080, QStringLiteral("lblAuthor"));
    // Under the title, in the sky left clear above the battery and the traces.
    addLabel(this, AboutDialog::tr("Version %1").arg(QLatin1String(VELMORA_VERSION_STRING)), 240,
             405, QStringLiteral("lblVersion"));
    addLabel(this, AboutDialog::tr("MIT License"), 240, 615, QStringLiteral("lblLicence"));
    addLabel(this, AboutDialog::tr("Free software, without any warranty."), 240, 3600,
             QStringLiteral("lblNotice1"));
    addLabel(this, AboutDialog::tr("Check settings before charging."), 600, 4080,
             QStringLiteral("lblNotice2"));

    auto *ok = new QPushButton(AboutDialog::tr("OK"), this);
    ok->setObjectName(QStringLiteral("Command1"));
    ok->setGeometry(twips(3720), twips(4200), twips(615), twips(375));
    ok->setDefault(true);
    ok->setFocus();
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

void AboutDialog::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    // Drawn unscaled from the top left corner; what reaches beyond the dialog is clipped.
    painter.drawPixmap(0, 0, m_background);
}

QPixmap AboutDialog::backgroundPicture() {
    QPixmap picture(300, 311);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);

    // Night-blue sky over a workbench.
    QLinearGradient sky(0, 0, 0, 311);
    sky.setColorAt(0.0, QColor(18, 32, 72));
    sky.setColorAt(0.7, QColor(28, 78, 120));
    sky.setColorAt(1.0, QColor(16, 40, 60));
    // A new pixmap's content is undefined, so the sky has to cover all of it before anything else
    // is drawn.
    p.fillRect(picture.rect(), sky);

    // Faint circuit traces.
    p.setPen(QPen(QColor(90, 160, 200, 70), 2));
    for (int i = 0; i < 6; ++i) {
        // Traces start 34 pixels apart and step down 16, with the step 12 further right each time:
        // the first runs at y = 60 to x = 40 and goes on at y = 76 from x = 60, the last steps
        // from y = 230 to 246.
        const int y = 60 + i * 34;
        QPainterPath trace(QPointF(0, y));
        trace.lineTo(40 + i * 12, y);
        trace.lineTo(60 + i * 12, y + 16);
        trace.lineTo(300, y + 16);
        p.drawPath(trace);
        p.setBrush(QColor(90, 160, 200, 90));
        p.drawEllipse(QPointF(60 + i * 12, y + 16), 3, 3);
        // drawPath fills with the current brush, so without this the next open trace would be
        // filled as a shape.
        p.setBrush(Qt::NoBrush);
    }

    // A battery cell with its charge bars.
    const QRectF body(70, 100, 100, 125);
    p.setPen(QPen(QColor(230, 236, 245), 4));
    p.setBrush(QColor(20, 30, 50, 180));
    p.drawRoundedRect(body, 10, 10);
    p.setBrush(QColor(230, 236, 245));
    // The terminal is centred on the body at x = 120 and overlaps its top edge by a pixel, so no
    // gap shows.
    p.drawRoundedRect(QRectF(100, 87, 40, 14), 4, 4);
    const QColor bars[] = {QColor(120, 220, 110), QColor(170, 225, 90), QColor(230, 210, 70)};
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 3; ++i) {
        p.setBrush(bars[i]);
        // Bars stack upwards from the bottom: their tops lie at 189, 153 and 117, each 26 high
        // with a gap of 10, all inside the body's 100 to 225.
        p.drawRoundedRect(QRectF(82, 189 - i * 36, 76, 26), 4, 4);
    }

    // The charging bolt beside it.
    QPainterPath bolt;
    bolt.moveTo(230, 104);
    bolt.lineTo(204, 166);
    bolt.lineTo(224, 166);
    bolt.lineTo(212, 226);
    bolt.lineTo(248, 150);
    bolt.lineTo(227, 150);
    bolt.lineTo(244, 104);
    bolt.closeSubpath();
    p.setBrush(QColor(255, 200, 60));
    // The bars were drawn without a pen, so the outline needs one again.
    p.setPen(QPen(QColor(255, 240, 180), 2));
    p.drawPath(bolt);
    return picture;
}

} // namespace velmora
