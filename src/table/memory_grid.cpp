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
#include <QStyledItemDelegate>
#include <QToolTip>

#include <vector>

namespace velmora {

namespace {

const QColor kGridLineColor(192, 192, 192);
const QColor kBeyondCellsColor(128, 128, 128);

// Beside each cell's text: its reference text and the reason of a problem found with it.
constexpr int kReferenceRole = Qt::UserRole + 1;
constexpr int kProblemRole = Qt::UserRole + 2;

QString referenceOf(const QTableWidgetItem *cell) {
    return cell->data(kReferenceRole).toString();
}
QString problemOf(const QTableWidgetItem *cell) {
    return cell->data(kProblemRole).toString();
}

// Grid lines in light grey whatever the platform style draws by default.
class GridLineStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returnData) const override {
        if (hint == SH_Table_GridLineColor)
            return int(kGridLineColor.rgb());
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }

    // A heading with a colour of its own (the row a command works on, a problem) comes with a
    // palette made afresh for every paint, and the style keeps what it draws in the pixmap cache
    // under the palette's key: every paint of a busy row would add an entry, and a day of
    // commands would fill the cache. Equal palettes are handed on as one, so the cache finds
    // what it drew before.
    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget) const override {
        if (element == CE_HeaderSection) {
            if (const auto *header = qstyleoption_cast<const QStyleOptionHeaderV2 *>(option)) {
                QStyleOptionHeaderV2 shared(*header);
                shared.palette = sharedPalette(header->palette);
                return QProxyStyle::drawControl(element, &shared, painter, widget);
            }
        }
        QProxyStyle::drawControl(element, option, painter, widget);
    }

private:
    const QPalette &sharedPalette(const QPalette &palette) const {
        for (const QPalette &known : m_palettes)
            if (known == palette && known.resolveMask() == palette.resolveMask())
                return known;
        // A few colours are ever in use; a theme change starts afresh.
        if (m_palettes.size() >= kMaxPalettes)
            m_palettes.clear();
        m_palettes.push_back(palette);
        return m_palettes.back();
    }

    static constexpr std::size_t kMaxPalettes = 16;
    mutable std::vector<QPalette> m_palettes;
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

// The style's own focus rectangle is a faint dotted line that vanishes on the highlight. The
// current cell gets a frame of two rings instead, one in the text colour and one in the base
// colour, so that one of them stands out on a plain, a marked and a highlighted cell alike.
class CurrentCellFrame : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override {
        QStyleOptionViewItem plain = option;
        plain.state &= ~QStyle::State_HasFocus;
        QStyledItemDelegate::paint(painter, plain, index);
        const auto *view = qobject_cast<const QAbstractItemView *>(option.widget);
        if (!view || view->currentIndex() != index)
            return;
        painter->save();
        painter->setBrush(Qt::NoBrush);
        const QRect outer = option.rect.adjusted(0, 0, -1, -1);
        painter->setPen(QPen(option.palette.color(QPalette::Text), 1));
        painter->drawRect(outer);
        painter->drawRect(outer.adjusted(1, 1, -1, -1));
        painter->setPen(QPen(option.palette.color(QPalette::Base), 1));
        painter->drawRect(outer.adjusted(2, 2, -2, -2));
        painter->restore();
    }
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
    // Tab leaves the grid for the next control; the arrow keys move within it.
    setTabKeyNavigation(false);
    setItemDelegate(new CurrentCellFrame(this));
    // The frame follows the current cell, also when the focus is elsewhere.
    connect(this, &QTableWidget::currentCellChanged, viewport(), qOverload<>(&QWidget::update));
    setAccessibleName(tr("Memory table"));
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
    const QStringList headings = memoryTableHeadings().split(QLatin1Char('|'));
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
    item->setData(kReferenceRole, text);
    item->setBackground(m_cellBackground);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return item;
}

QTableWidgetItem *MemoryGrid::tableItem(int row, int column) const {
    if (row < 1 || row >= Rows() || column < 0 || column >= kColumns)
        return nullptr;
    return column == 0 ? verticalHeaderItem(row - 1) : item(row - 1, column - 1);
}

void MemoryGrid::setCellText(QTableWidgetItem *cell, const QString &text, bool heading) {
    if (!cell || cell->text() == text)
        return;
    cell->setText(text);
    cell->setData(kProblemRole, QVariant()); // the problem was with the old text
    refreshMark(cell, heading);
    emit marksChanged();
}

void MemoryGrid::refreshMark(QTableWidgetItem *cell, bool heading) {
    const QString problem = problemOf(cell);
    if (heading) {
        // The "#" column is never edited; it shows the row a command works on, or a problem.
        const bool busy = m_busyRow >= 1 && cell == verticalHeaderItem(m_busyRow - 1);
        if (busy) {
            cell->setBackground(palette().highlight());
            cell->setForeground(palette().highlightedText());
        } else {
            cell->setData(Qt::ForegroundRole, QVariant());
            if (problem.isEmpty())
                cell->setData(Qt::BackgroundRole, QVariant());
            else
                cell->setBackground(markBackground(EditMark::Problem, palette()));
        }
        cell->setToolTip(problem);
        return;
    }
    const EditMark mark = editMark(cell->text(), referenceOf(cell), problem);
    cell->setBackground(mark == EditMark::None ? m_cellBackground
                                               : QBrush(markBackground(mark, palette())));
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
    if (memoryRows < old)
        emit marksChanged(); // changed cells may have gone with their rows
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
            return memoryTableHeadings().section(QLatin1Char('|'), 0, 0);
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
    setCellText(tableItem(row, column), text, column == 0);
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
    QTableWidgetItem *cell = currentItem();
    if (!cell || cell->text() == text)
        return;
    const QString before = cell->text();
    setCellText(cell, text, false);
    emit cellEdited(cell->row() + 1, cell->column() + 1, before, text);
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

void MemoryGrid::setBusyRow(int row) {
    const int before = m_busyRow;
    m_busyRow = row >= 1 && row < Rows() ? row : 0;
    for (const int changed : {before, m_busyRow})
        if (changed >= 1 && changed < Rows())
            if (QTableWidgetItem *heading = verticalHeaderItem(changed - 1))
                refreshMark(heading, true);
}

void MemoryGrid::setCurrentTableCell(int row, int column) {
    setCurrentCell(row - 1, column - 1);
}

void MemoryGrid::takeReference() {
    for (int row = 1; row < Rows(); ++row)
        takeRowReference(row);
}

void MemoryGrid::takeRowReference(int row) {
    if (row < 1 || row >= Rows())
        return;
    for (int column = 1; column < kColumns; ++column) {
        QTableWidgetItem *cell = tableItem(row, column);
        cell->setData(kReferenceRole, cell->text());
        refreshMark(cell, false);
    }
    emit marksChanged();
}

void MemoryGrid::setReference(int row, int column, const QString &text) {
    if (column < 1)
        return; // the "#" column is never edited
    QTableWidgetItem *cell = tableItem(row, column);
    if (!cell)
        return;
    cell->setData(kReferenceRole, text);
    refreshMark(cell, false);
    emit marksChanged();
}

QString MemoryGrid::referenceText(int row, int column) const {
    const QTableWidgetItem *cell = column >= 1 ? tableItem(row, column) : nullptr;
    return cell ? referenceOf(cell) : QString();
}

bool MemoryGrid::hasChanges() const {
    for (int row = 1; row < Rows(); ++row) {
        for (int column = 1; column < kColumns; ++column) {
            const QTableWidgetItem *cell = tableItem(row, column);
            if (cell->text() != referenceOf(cell))
                return true;
        }
    }
    return false;
}

void MemoryGrid::markProblem(int row, int column, const QString &reason) {
    if (row < 1 || row >= Rows() || column < -1 || column >= kColumns)
        return;
    const int first = column < 0 ? 0 : column;
    const int last = column < 0 ? kColumns - 1 : column;
    for (int c = first; c <= last; ++c) {
        QTableWidgetItem *cell = tableItem(row, c);
        cell->setData(kProblemRole, reason);
        refreshMark(cell, c == 0);
    }
    emit marksChanged();
}

EditMark MemoryGrid::mark(int row, int column) const {
    const QTableWidgetItem *cell = tableItem(row, column);
    if (!cell)
        return EditMark::None;
    if (column == 0)
        return problemOf(cell).isEmpty() ? EditMark::None : EditMark::Problem;
    return editMark(cell->text(), referenceOf(cell), problemOf(cell));
}

QString MemoryGrid::tipText(int row, int column) const {
    const QTableWidgetItem *cell = tableItem(row, column);
    if (!cell)
        return QString();
    // Columns are only as wide as their headings, so a longer value shows whole here.
    QStringList lines;
    if (!cell->text().isEmpty())
        lines << cell->text();
    const QString reference = column == 0 ? cell->text() : referenceOf(cell);
    const QString marks = markTip(cell->text(), reference, problemOf(cell));
    if (!marks.isEmpty())
        lines << marks;
    return lines.join(QLatin1Char('\n'));
}

bool MemoryGrid::viewportEvent(QEvent *event) {
    if (event->type() == QEvent::ToolTip) {
        const auto *help = static_cast<QHelpEvent *>(event);
        const QTableWidgetItem *cell = itemAt(help->pos());
        const QString tip = cell ? tipText(cell->row() + 1, cell->column() + 1) : QString();
        if (!tip.isEmpty())
            QToolTip::showText(help->globalPos(), tip, viewport());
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

void MemoryGrid::keyboardSearch(const QString &search) {
    // Typing would jump to the first row starting with the key and silently change the memory
    // that "Write selected mem" writes; the current cell moves only by the arrow keys and clicks.
    Q_UNUSED(search);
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
