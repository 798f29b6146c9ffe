#include "table/memory_grid.h"

#include "model/plain_memory_table.h"

#include <QAbstractButton>
#include <QApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionHeader>
#include <QToolTip>

namespace velmora {

namespace {

const QColor kGridLineColor(192, 192, 192);
const QColor kBeyondCellsColor(128, 128, 128);

// Grid lines in light grey whatever the platform style draws by default.
class GridLineStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returnData) const override {
        if (hint == SH_Table_GridLineColor)
            return int(kGridLineColor.rgb());
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

// Qt's corner button draws an empty header section; ours carries the "#" heading of column 0.
class CornerHeading : public QObject {
public:
    CornerHeading(QAbstractButton *corner, QString text)
        : QObject(corner), m_corner(corner), m_text(std::move(text)) {}

    bool eventFilter(QObject *watched, QEvent *event) override {
        if (watched != m_corner || event->type() != QEvent::Paint)
            return false;
        QPainter painter(m_corner);
        QStyleOptionHeader option;
        option.initFrom(m_corner);
        option.state |= QStyle::State_Enabled; // a heading, not a disabled button
        option.palette.setCurrentColorGroup(QPalette::Active);
        option.rect = m_corner->rect();
        option.text = m_text;
        option.textAlignment = Qt::AlignCenter;
        option.position = QStyleOptionHeader::OnlyOneSection;
        m_corner->style()->drawControl(QStyle::CE_Header, &option, &painter, m_corner);
        return true;
    }

private:
    QAbstractButton *m_corner;
    QString m_text;
};

} // namespace

MemoryGrid::MemoryGrid(QWidget *parent)
    : QTableWidget(parent), m_style(std::make_unique<GridLineStyle>()) {
    setStyle(m_style.get());
    horizontalHeader()->setStyle(m_style.get());
    verticalHeader()->setStyle(m_style.get());
    setFont(gridFont());

    // Cells keep the window colours; only the area beyond them is dark grey.
    m_cellBackground = palette().brush(QPalette::Base);
    QPalette viewportPalette = viewport()->palette();
    viewportPalette.setColor(QPalette::Base, kBeyondCellsColor);
    viewport()->setPalette(viewportPalette);

    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    setUpHeadings();
}

MemoryGrid::~MemoryGrid() {
    // The headers and the view refer to the style; let them go before it does.
    setStyle(nullptr);
    horizontalHeader()->setStyle(nullptr);
    verticalHeader()->setStyle(nullptr);
}

QFont MemoryGrid::gridFont() {
    // Faces of similar width first, so the headings fit the grid as they were meant to.
    static const bool substituted = [] {
        QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"),
                                   {QStringLiteral("Microsoft Sans Serif"),
                                    QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"),
                                    QStringLiteral("Arial"), QStringLiteral("Helvetica")});
        return true;
    }();
    Q_UNUSED(substituted);
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(8.25);
    font.setWeight(QFont::Normal);
    return font;
}

void MemoryGrid::setUpHeadings() {
    const QStringList headings = QString::fromLatin1(kMemoryTableHeadings).split(QLatin1Char('|'));
    setColumnCount(kColumns - 1);
    setHorizontalHeaderLabels(headings.mid(1));

    QHeaderView *top = horizontalHeader();
    QHeaderView *left = verticalHeader();
    top->setHighlightSections(false);
    left->setHighlightSections(false);
    top->setSectionsClickable(false);
    left->setSectionsClickable(false);
    top->setFont(font());
    left->setFont(font());

    // Each column just as wide as its heading; the user cannot resize rows or columns.
    const QFontMetrics metrics(font());
    const int margin = style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, top);
    for (int c = 0; c < columnCount(); ++c)
        top->resizeSection(c, metrics.horizontalAdvance(headings[c + 1]) + 2 * margin + 2);
    top->setSectionResizeMode(QHeaderView::Fixed);
    top->setMinimumSectionSize(1);
    left->setMinimumSectionSize(1);
    left->setDefaultSectionSize(metrics.height() + 3);
    left->setSectionResizeMode(QHeaderView::Fixed);
    left->setDefaultAlignment(Qt::AlignCenter);
    left->setFixedWidth(metrics.horizontalAdvance(headings[0]) + 2 * margin + 4);
    top->setFixedHeight(metrics.height() + 3);

    if (auto *corner = findChild<QAbstractButton *>())
        corner->installEventFilter(new CornerHeading(corner, headings[0]));
}

QTableWidgetItem *MemoryGrid::newCell(const QString &text) const {
    auto *item = new QTableWidgetItem(text);
    item->setBackground(m_cellBackground);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return item;
}

int MemoryGrid::Rows() const {
    return rowCount() + 1;
}

void MemoryGrid::SetRows(int rows) {
    const int memoryRows = qMax(0, rows - 1);
    const int old = rowCount();
    setRowCount(memoryRows);
    for (int r = old; r < memoryRows; ++r) {
        setVerticalHeaderItem(r, new QTableWidgetItem(QString()));
        for (int c = 0; c < columnCount(); ++c)
            setItem(r, c, newCell(QString()));
    }
}

void MemoryGrid::AddItem(const QString &text) {
    const QStringList cells = splitRowText(text);
    const int r = rowCount();
    insertRow(r);
    setVerticalHeaderItem(r, new QTableWidgetItem(cells[0]));
    for (int c = 1; c < kColumns; ++c)
        setItem(r, c - 1, newCell(cells[c]));
    if (!currentIndex().isValid())
        setCurrentCell(0, 0);
}

QString MemoryGrid::TextMatrix(int row, int column) const {
    if (row < 0 || row >= Rows() || column < 0 || column >= kColumns)
        return QString();
    if (row == 0) {
        if (column == 0)
            return QString::fromLatin1(kMemoryTableHeadings).section(QLatin1Char('|'), 0, 0);
        return horizontalHeaderItem(column - 1)->text();
    }
    if (column == 0) {
        const QTableWidgetItem *header = verticalHeaderItem(row - 1);
        return header ? header->text() : QString();
    }
    const QTableWidgetItem *cell = item(row - 1, column - 1);
    return cell ? cell->text() : QString();
}

void MemoryGrid::SetTextMatrix(int row, int column, const QString &text) {
    if (row < 1 || row >= Rows() || column < 0 || column >= kColumns)
        return;
    if (column == 0)
        verticalHeaderItem(row - 1)->setText(text);
    else
        item(row - 1, column - 1)->setText(text);
}

int MemoryGrid::Row() const {
    return currentIndex().isValid() ? currentRow() + 1 : 0;
}

bool MemoryGrid::hasCurrentCell() const {
    return currentIndex().isValid();
}

QString MemoryGrid::Text() const {
    const QTableWidgetItem *cell = currentItem();
    return cell ? cell->text() : QString();
}

void MemoryGrid::SetText(const QString &text) {
    if (QTableWidgetItem *cell = currentItem())
        cell->setText(text);
}

int MemoryGrid::CellLeft() const {
    return viewport()->geometry().left() + visualRect(currentIndex()).left();
}

int MemoryGrid::CellTop() const {
    return viewport()->geometry().top() + visualRect(currentIndex()).top();
}

int MemoryGrid::CellWidth() const {
    return visualRect(currentIndex()).width();
}

void MemoryGrid::SetFocus() {
    setFocus(Qt::OtherFocusReason);
}

void MemoryGrid::setCurrentTableCell(int row, int column) {
    setCurrentCell(row - 1, column - 1);
}

bool MemoryGrid::viewportEvent(QEvent *event) {
    // Columns are only as wide as their headings, so a longer value shows whole in a tip.
    if (event->type() == QEvent::ToolTip) {
        const auto *help = static_cast<QHelpEvent *>(event);
        const QTableWidgetItem *cell = itemAt(help->pos());
        if (cell && !cell->text().isEmpty())
            QToolTip::showText(help->globalPos(), cell->text(), viewport());
        else
            QToolTip::hideText();
        return true;
    }
    return QTableWidget::viewportEvent(event);
}

void MemoryGrid::mouseDoubleClickEvent(QMouseEvent *event) {
    // A double click edits the cell under the pointer; its first click has made it current
    // already, unless the press went elsewhere.
    const QModelIndex index = indexAt(event->position().toPoint());
    if (index.isValid()) {
        if (index != currentIndex())
            setCurrentIndex(index);
        emit editRequested();
        event->accept();
        return;
    }
    QTableWidget::mouseDoubleClickEvent(event);
}

void MemoryGrid::keyPressEvent(QKeyEvent *event) {
    // Enter opens the editor whatever modifier is held; every other key is the grid's.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        emit editRequested();
        event->accept();
        return;
    }
    QTableWidget::keyPressEvent(event);
}

} // namespace velmora
