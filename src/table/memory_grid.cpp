#include "table/memory_grid.h"

#include "model/table_headings.h"
#include "table/font_faces.h"
#include "table/memory_table_model.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFontDatabase>
#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionHeader>
#include <QStyledItemDelegate>
#include <QToolTip>

#include <algorithm>
#include <cmath>
#include <vector>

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
    explicit CurrentCellFrame(MemoryGrid &grid) : QStyledItemDelegate(&grid), m_grid(grid) {}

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

protected:
    // Cells keep the grid's base colour, tinted by their mark; the viewport's own is the dark
    // grey beyond them.
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        const auto mark = EditMark(index.data(MemoryTableModel::MarkRole).toInt());
        option->backgroundBrush = mark == EditMark::None
                                      ? m_grid.palette().brush(QPalette::Base)
                                      : QBrush(markBackground(mark, m_grid.palette()));
    }

private:
    MemoryGrid &m_grid;
};

// The "#" headings: the row a command works on is highlighted, a memory with a problem tinted.
class RowHeadings : public QHeaderView {
public:
    explicit RowHeadings(MemoryGrid &grid) : QHeaderView(Qt::Vertical, &grid), m_grid(grid) {}

protected:
    void initStyleOptionForIndex(QStyleOptionHeader *option, int logicalIndex) const override {
        QHeaderView::initStyleOptionForIndex(option, logicalIndex);
        const QPalette &colours = m_grid.palette();
        if (logicalIndex + 1 == m_grid.busyRow()) {
            setBackground(option, colours.highlight());
            option->palette.setBrush(QPalette::ButtonText, colours.highlightedText());
        } else if (m_grid.mark(logicalIndex + 1, kNumberColumn) == EditMark::Problem) {
            setBackground(option, QBrush(markBackground(EditMark::Problem, colours)));
        }
    }

private:
    static void setBackground(QStyleOptionHeader *option, const QBrush &brush) {
        option->palette.setBrush(QPalette::Button, brush);
        option->palette.setBrush(QPalette::Window, brush);
    }

    MemoryGrid &m_grid;
};

} // namespace

MemoryGrid::MemoryGrid(MemoryTableModel &model, QWidget *parent)
    : QTableView(parent), m_model(model), m_style(std::make_unique<GridLineStyle>()) {
    setVerticalHeader(new RowHeadings(*this));
    setModel(&m_model);
    setStyle(m_style.get());
    horizontalHeader()->setStyle(m_style.get());
    verticalHeader()->setStyle(m_style.get());
    setFont(gridFont());

    // Cells keep the window colours; only the area beyond them is dark grey.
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
    setItemDelegate(new CurrentCellFrame(*this));
    // The frame follows the current cell, also when the focus is elsewhere.
    connect(selectionModel(), &QItemSelectionModel::currentChanged, viewport(),
            qOverload<>(&QWidget::update));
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
    static const QString family = chosenFontFamily(
        QStringLiteral("MS Sans Serif"), QFontDatabase::families(), currentFontPlatform());
    QFont font(family);
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(8.25);
    font.setWeight(QFont::Normal);
    return font;
}

namespace {
// The widest text a column is expected to hold, a type name or a value of four digits, in whole
// pixels: the cell needs the fraction of a pixel that rounding the advance would drop.
int widestValue(int column, const QFont &font) {
    const QFontMetricsF metrics(font);
    QStringList texts;
    if (column == columnOf(MemoryField::Type)) {
        texts = {QStringLiteral("NiCd"), QStringLiteral("NiMh"), QStringLiteral("LiIon")};
    } else {
        for (char digit = '0'; digit <= '9'; ++digit)
            texts << QString(4, QLatin1Char(digit));
    }
    qreal widest = 0;
    for (const QString &text : texts)
        widest = std::max(widest, metrics.horizontalAdvance(text));
    return int(std::ceil(widest));
}
} // namespace

void MemoryGrid::setUpHeadings() {
    const QStringList headings = memoryTableHeadings().split(QLatin1Char('|'));
    QHeaderView *top = horizontalHeader();
    QHeaderView *left = verticalHeader();
    top->setHighlightSections(false);
    left->setHighlightSections(false);
    top->setSectionsClickable(false);
    left->setSectionsClickable(false);
    top->setFont(font());
    left->setFont(font());

    // Each column just as wide as its heading, and wider only where its values would not fit
    // (the LiIon value's four digits under its short heading); the user cannot resize rows or
    // columns.
    const QFontMetrics metrics(font());
    const int margin = style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, top);
    // The cell's text stands inside a margin on either side and the grid line.
    const int cellMargin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
    for (int c = 0; c < m_model.columnCount(); ++c) {
        const int heading = metrics.horizontalAdvance(headings[c + 1]) + 2 * margin + 2;
        const int value = widestValue(c + 1, font()) + 2 * cellMargin + 1;
        top->resizeSection(c, std::max(heading, value));
    }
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

QModelIndex MemoryGrid::tableIndex(int row, int column) const {
    if (row < 1 || column < 1)
        return {};
    return m_model.index(row - 1, column - 1);
}

namespace {
// Table cell (row, column) as a place in the model; the "#" column is the memory.
Place placeAtCell(int row, int column) {
    if (row < 1)
        return Place::table();
    if (column == kNumberColumn)
        return Place::memory(row - 1);
    if (const std::optional<MemoryField> field = fieldAtColumn(column))
        return Place::memoryValue(row - 1, *field);
    return Place::table();
}
} // namespace

QString MemoryGrid::cellText(int row, int column) const {
    if (row == 0 && column >= 0 && column < kTableColumns)
        return memoryTableHeadings().section(QLatin1Char('|'), column, column);
    return m_model.value(placeAtCell(row, column));
}

EditMark MemoryGrid::mark(int row, int column) const {
    return m_model.mark(placeAtCell(row, column));
}

QString MemoryGrid::tipText(int row, int column) const {
    return m_model.tipText(placeAtCell(row, column));
}

int MemoryGrid::tableRows() const {
    return m_model.memoryCount() + 1;
}

void MemoryGrid::rowsInserted(const QModelIndex &parent, int first, int last) {
    QTableView::rowsInserted(parent, first, last);
    // The first memory a read or a load brings makes a cell current for the editor.
    if (!currentIndex().isValid())
        setCurrentIndex(m_model.index(0, 0));
}

bool MemoryGrid::hasCurrentCell() const {
    return currentIndex().isValid();
}

int MemoryGrid::currentTableRow() const {
    return currentIndex().isValid() ? currentIndex().row() + 1 : 0;
}

int MemoryGrid::currentTableColumn() const {
    return currentIndex().isValid() ? currentIndex().column() + 1 : 0;
}

Place MemoryGrid::currentPlace() const {
    return MemoryTableModel::placeOf(currentIndex());
}

QString MemoryGrid::currentText() const {
    return m_model.value(currentPlace());
}

void MemoryGrid::setCurrentText(const QString &text) {
    const Place place = currentPlace();
    const QString before = m_model.value(place);
    if (m_model.setValue(place, text))
        emit cellEdited(place, before, text);
}

QRect MemoryGrid::cellRect(int row, int column) const {
    const QModelIndex index = tableIndex(row, column);
    if (!index.isValid())
        return {};
    return visualRect(index).translated(viewport()->geometry().topLeft());
}

QRect MemoryGrid::currentCellRect() const {
    return cellRect(currentTableRow(), currentTableColumn());
}

void MemoryGrid::setBusyRow(int row) {
    const int before = m_busyRow;
    m_busyRow = row >= 1 && row < tableRows() ? row : 0;
    for (const int changed : {before, m_busyRow})
        if (changed >= 1 && changed < tableRows())
            verticalHeader()->headerDataChanged(Qt::Vertical, changed - 1, changed - 1);
}

void MemoryGrid::setCurrentTableCell(int row, int column) {
    setCurrentIndex(tableIndex(row, column));
}

void MemoryGrid::showPlace(const Place &place) {
    const QModelIndex index = m_model.indexOf(place);
    setCurrentIndex(index);
    scrollTo(index);
}

bool MemoryGrid::viewportEvent(QEvent *event) {
    if (event->type() == QEvent::ToolTip) {
        const auto *help = static_cast<QHelpEvent *>(event);
        const QModelIndex index = indexAt(help->pos());
        const QString tip =
            index.isValid() ? m_model.tipText(MemoryTableModel::placeOf(index)) : QString();
        if (!tip.isEmpty())
            QToolTip::showText(help->globalPos(), tip, viewport());
        else
            QToolTip::hideText();
        return true;
    }
    return QTableView::viewportEvent(event);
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
    QTableView::mouseDoubleClickEvent(event);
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
    QTableView::keyPressEvent(event);
}

} // namespace velmora
