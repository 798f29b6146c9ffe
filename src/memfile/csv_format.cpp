/*
 * Writes the charger's settings as a CSV table and reads such a table back. Writing pads and
 * quotes each row through appendRow(). Reading goes in stages, each of which can stop with a
 * message: parseCsv() checks the bytes and decodes them, RowReader splits the text into rows that
 * remember their line, and LayoutReader accepts only the header, the memories and the calibration
 * rows in their fixed order. The two readers keep references to their input, so the text and the
 * rows must outlive them.
 */
#include "memfile/csv_format.h"

#include "memfile/shown_text.h"
#include "model/table_headings.h"

#include <QCoreApplication>
#include <QStringConverter>
#include <QStringList>

#include <algorithm>
#include <utility>

namespace velmora {

namespace {

struct Texts {
    Q_DECLARE_TR_FUNCTIONS(velmora::CsvFormat)
};

// The memory number comes first, then one column for each written field.
constexpr int kColumns = 1 + int(kWrittenFields.size());
const QLatin1StringView kRowEnd("\r\n");
const QByteArray kUtf8Mark("\xEF\xBB\xBF");

// The header's names: the table's headings as the program knows them, untranslated, so that a
// file written in one language loads in every other.
QStringList headerNames() {
    // The headings are one string divided by '|'; section() picks the part for a column, and
    // trimmed() drops the padding around it.
    const QString headings = QString::fromLatin1(kMemoryTableHeadings);
    QStringList names;
    for (int column = 0; column < kColumns; ++column)
        names << headings.section(QLatin1Char('|'), column, column).trimmed();
    return names;
}

QString quotedIfNeeded(const QString &text) {
    // White space at either end is quoted too, so that a program which trims bare fields does not
    // change the value.
    const bool needs = text.contains(QLatin1Char(',')) || text.contains(QLatin1Char('"')) ||
                       text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n')) ||
                       (!text.isEmpty() && (text.front().isSpace() || text.back().isSpace()));
    if (!needs)
        return text;
    QString quoted = text;
    // Inner quotes are doubled before the outer pair is added, or the outer pair would be doubled
    // as well: 5"x becomes "5""x".
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

// Short rows are filled with empty fields, so a calibration row is as wide as a memory row. The
// list is taken by value because it is padded and quoted in place.
void appendRow(QString &text, QStringList fields) {
    while (fields.size() < kColumns)
        fields << QString();
    for (QString &field : fields)
        field = quotedIfNeeded(field);
    text += fields.join(QLatin1Char(',')) + kRowEnd;
}

// One row as it stood in the file: its fields and the line it begins on.
struct Row {
    QStringList fields;
    // Kept for messages: a quoted field may span lines, so the line cannot be worked out from the
    // row's index.
    int line = 1;
};

// Splits RFC 4180 text into rows. A quoted field may hold commas, doubled quotes and line
// breaks; a quote anywhere else, or anything but a comma or a line end after a closing quote,
// is broken quoting.
class RowReader {
public:
    explicit RowReader(const QString &text) : m_text(text) {}

    std::optional<QList<Row>> read() {
        QList<Row> rows;
        // A line end after the last row adds no row, but an empty line is a row with one empty
        // field, which the layout check then refuses.
        while (m_pos < m_text.size()) {
            Row row{{}, m_line};
            if (!readRow(row.fields))
                return std::nullopt;
            rows << row;
        }
        return rows;
    }
    const QString &error() const { return m_error; }

private:
    bool fail(const QString &error) {
        m_error = error;
        return false;
    }
    bool atEnd() const { return m_pos >= m_text.size(); }
    QChar peek() const { return m_text[m_pos]; }

    // A line end here, CR LF or LF, taken; false when there is none.
    bool takeLineEnd() {
        // mid() returns a shorter string near the end of the text, so this needs no bounds check.
        // A CR alone is not a line end.
        if (m_text.mid(m_pos, 2) == QLatin1String("\r\n"))
            m_pos += 2;
        else if (!atEnd() && peek() == QLatin1Char('\n'))
            ++m_pos;
        else
            return false;
        ++m_line;
        return true;
    }

    // Stores at least one field, which lets LayoutReader call front() unchecked. Text that ends in
    // a comma gets a last empty field: "a," gives "a" and "".
    bool readRow(QStringList &fields) {
        for (;;) {
            QString field;
            if (!readField(field, int(fields.size()) + 1))
                return false;
            fields << field;
            if (atEnd() || takeLineEnd())
                return true;
            ++m_pos; // the comma readField() stopped at
        }
    }

    bool readField(QString &field, int number) {
        if (!atEnd() && peek() == QLatin1Char('"'))
            return readQuoted(field, number);
        // Stops at the comma or line end without taking it; readRow() decides from it whether the
        // row goes on.
        while (!atEnd() && peek() != QLatin1Char(',') && peek() != QLatin1Char('\n')) {
            if (peek() == QLatin1Char('"'))
                return fail(Texts::tr("field %1 on line %2 holds a double quote without being "
                                      "quoted itself")
                                .arg(number)
                                .arg(m_line));
            // Only a CR followed by LF ends the field; a lone CR is kept as part of the value.
            if (peek() == QLatin1Char('\r') && m_text.mid(m_pos, 2) == QLatin1String("\r\n"))
                break;
            field += peek();
            ++m_pos;
        }
        return true;
    }

    bool readQuoted(QString &field, int number) {
        // m_line moves on with each line break inside the field, so the opening line is kept for
        // the message about a missing closing quote.
        const int startLine = m_line;
        ++m_pos;
        for (;;) {
            if (atEnd())
                return fail(Texts::tr("the file is cut short: the quoted field %1 on line %2 "
                                      "never closes")
                                .arg(number)
                                .arg(startLine));
            // Counts the LF and still lets it be appended below. A CR LF inside quotes is thus
            // kept whole and counted once.
            if (peek() == QLatin1Char('\n'))
                ++m_line;
            if (peek() != QLatin1Char('"')) {
                field += peek();
                ++m_pos;
                continue;
            }
            // Past a quote, a second one means a literal quote and the field goes on; anything
            // else means the field has closed. So "a""b" gives a"b.
            ++m_pos;
            if (!atEnd() && peek() == QLatin1Char('"')) {
                field += QLatin1Char('"');
                ++m_pos;
                continue;
            }
            break;
        }
        // The comma or line end is only looked at here and stays for readRow() to take.
        if (atEnd() || peek() == QLatin1Char(',') || peek() == QLatin1Char('\n') ||
            m_text.mid(m_pos, 2) == QLatin1String("\r\n"))
            return true;
        return fail(Texts::tr("the quoted field %1 on line %2 is followed by \"%3\", where a "
                              "comma or the line's end belongs")
                        .arg(number)
                        .arg(m_line)
                        .arg(shownRest()));
    }

    // What stands at the read position, up to the line's end, as a message quotes it.
    QString shownRest() const {
        constexpr qsizetype kShown = 20;
        qsizetype end = m_pos;
        while (end < m_text.size() && m_text[end] != QLatin1Char('\r') &&
               m_text[end] != QLatin1Char('\n'))
            ++end;
        // Quotes at most 20 characters and marks a cut with "...". Control characters are escaped,
        // since the text comes straight from the file.
        QString text = m_text.mid(m_pos, std::min(end - m_pos, kShown));
        if (end - m_pos > kShown)
            text += QLatin1String("...");
        return escapeControlCharacters(text);
    }

    const QString &m_text;
    qsizetype m_pos = 0;
    int m_line = 1;
    QString m_error;
};

// Holds the rows to the layout formatCsv() writes.
class LayoutReader {
public:
    explicit LayoutReader(const QList<Row> &rows) : m_rows(rows) {}

    std::optional<ChargerSettings> read() {
        if (!readHeader())
            return std::nullopt;
        ChargerSettings settings;
        for (int index = 0; index < kMemoryCount; ++index) {
            MemorySettings memory;
            if (!readMemory(index, memory))
                return std::nullopt;
            settings.memories << memory;
        }
        for (const CalibrationField field : kCalibrationFields) {
            if (!readCalibration(field, settings.calibration[field]))
                return std::nullopt;
        }
        // One header row, the memories and the calibration rows. With the earlier rows already
        // checked, a longer list has its first surplus row at this index.
        const qsizetype expected = 1 + kMemoryCount + qsizetype(kCalibrationFields.size());
        if (m_rows.size() > expected) {
            fail(Texts::tr("line %1 should not be there: the file ends with the row \"%2\"")
                     .arg(m_rows[expected].line)
                     .arg(calibrationFieldKey(kCalibrationFields.back())));
            return std::nullopt;
        }
        return settings;
    }
    const QString &error() const { return m_error; }

private:
    bool fail(const QString &error) {
        m_error = error;
        return false;
    }

    static QString shown(const QString &text) {
        constexpr qsizetype kShown = 30;
        return escapeControlCharacters(
            text.size() > kShown ? text.left(kShown) + QLatin1String("...") : text);
    }

    // The row at `at`, or why the file ends before it; `what` names the row that belongs there.
    const Row *rowAt(qsizetype at, const QString &what) {
        if (at < m_rows.size())
            return &m_rows[at];
        // Rows count their lines from 1, so 0 can only mean that there are no rows at all.
        const int last = m_rows.isEmpty() ? 0 : m_rows.back().line;
        fail(last == 0 ? Texts::tr("the file is empty, where a header row belongs")
                       : Texts::tr("the file is cut short: it ends after line %1, where %2 "
                                   "belongs")
                             .arg(last)
                             .arg(what));
        return nullptr;
    }

    bool readHeader() {
        // No name is needed for the row: the header is absent only from an empty file, and that
        // message does not use it.
        const Row *row = rowAt(0, QString());
        if (!row)
            return false;
        // The names must match exactly, in number, order and case. Quoting makes no difference, as
        // RowReader has already removed it.
        if (row->fields == headerNames())
            return true;
        return fail(Texts::tr("line %1 should be the header \"%2\", not \"%3\"")
                        .arg(row->line)
                        .arg(headerNames().join(QLatin1Char(',')),
                             shown(row->fields.join(QLatin1Char(',')))));
    }

    bool readMemory(int index, MemorySettings &memory) {
        // Row 0 is the header, so memory 3 stands at row 4.
        const Row *row = rowAt(1 + index, Texts::tr("the row of memory %1").arg(index));
        if (!row)
            return false;
        const QString number = QString::number(index);
        // Compared as text, so "03" or " 3" is refused for memory 3, and so are rows out of order.
        if (row->fields.front() != number)
            return fail(Texts::tr("line %1 should begin with the memory number %2, not \"%3\"")
                            .arg(row->line)
                            .arg(number, shown(row->fields.front())));
        if (row->fields.size() != kColumns)
            return fail(Texts::tr("line %1 holds %2 fields, where a memory row has %3")
                            .arg(row->line)
                            .arg(row->fields.size())
                            .arg(kColumns));
        memory.number = number;
        // Field 0 is the memory number, hence the shift by one. kWrittenFields sets the column
        // order here and in formatCsv(), which keeps the two in step.
        for (std::size_t at = 0; at < kWrittenFields.size(); ++at) {
            // A memory's texts hold no TAB, as the table's row texts cannot carry one.
            memory[kWrittenFields[at]] = QString(row->fields[qsizetype(at) + 1])
                                             .replace(QLatin1Char('\t'), QLatin1Char(' '));
        }
        return true;
    }

    bool readCalibration(CalibrationField field, QString &value) {
        const QString key = calibrationFieldKey(field);
        // The row is found by the field's number, while formatCsv() writes in the order of
        // kCalibrationFields; the two orders must agree.
        const Row *row = rowAt(1 + kMemoryCount + calibrationFieldNumber(field),
                               Texts::tr("the row \"%1\"").arg(key));
        if (!row)
            return false;
        if (row->fields.front() != key)
            return fail(Texts::tr("line %1 should begin with \"%2\", not \"%3\"")
                            .arg(row->line)
                            .arg(key, shown(row->fields.front())));
        // Accepts the row with or without its trailing empty fields, up to the table's width. The
        // std::min keeps the start of the range within a row of a single field, which the size
        // check below then refuses.
        const bool padded =
            row->fields.size() <= kColumns &&
            std::all_of(row->fields.begin() + std::min<qsizetype>(2, row->fields.size()),
                        row->fields.end(), [](const QString &f) { return f.isEmpty(); });
        if (row->fields.size() < 2 || !padded)
            return fail(Texts::tr("line %1 should hold \"%2\" and the value, and nothing after "
                                  "them")
                            .arg(row->line)
                            .arg(key));
        value = row->fields[1];
        return true;
    }

    const QList<Row> &m_rows;
    QString m_error;
};

MemoryFileParse failed(const QString &error) {
    return {std::nullopt, error};
}

} // namespace

QByteArray formatCsv(const ChargerSettings &settings) {
    const MemorySettings none;
    QString text;
    appendRow(text, headerNames());
    for (int index = 0; index < kMemoryCount; ++index) {
        // A memory the settings do not hold is written from a default one, so the file has a row
        // for each memory, as LayoutReader requires.
        const MemorySettings &memory =
            settings.holdsMemory(index) ? settings.memories[index] : none;
        QStringList fields{QString::number(index)};
        for (const MemoryField field : kWrittenFields)
            fields << memory[field];
        appendRow(text, fields);
    }
    for (const CalibrationField field : kCalibrationFields)
        appendRow(text, {calibrationFieldKey(field), settings.calibration[field]});
    return text.toUtf8();
}

MemoryFileParse parseCsv(const QByteArray &bytes) {
    // A leading byte order mark is accepted and skipped, though formatCsv() writes none.
    QByteArrayView body(bytes);
    if (body.startsWith(kUtf8Mark))
        body = body.sliced(kUtf8Mark.size());
    if (const qsizetype nul = body.indexOf('\0'); nul >= 0)
        return failed(Texts::tr("line %1 holds a NUL character, which a CSV file of the table "
                                "never holds")
                          .arg(body.first(nul).count('\n') + 1));
    // Stateless makes a sequence cut off at the end of the bytes an error, where a stateful
    // decoder would wait for more input.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // decode() does its work on conversion to QString, so the type is spelled out: with auto,
    // hasError() would be asked before anything was decoded.
    const QString text = decoder.decode(body);
    if (decoder.hasError())
        return failed(Texts::tr("the file is not UTF-8 text"));
    RowReader rows(text);
    const std::optional<QList<Row>> read = rows.read();
    if (!read)
        return failed(rows.error());
    LayoutReader layout(*read);
    std::optional<ChargerSettings> settings = layout.read();
    if (!settings)
        return failed(layout.error());
    // The same texts a memory file can hold, so that the table can always be saved.
    if (const auto unstorable = findUnstorableText(*settings))
        return failed(unstorable->detail);
    return {std::move(settings), QString()};
}

const SettingsFileForm &csvFileForm() {
    // parseCsv() does not check the size itself; the limit is there for whoever reads the file.
    static constexpr SettingsFileForm kForm{&formatCsv, &parseCsv, kMaxCsvFileBytes};
    return kForm;
}

bool looksLikeCsv(const QByteArray &bytes) {
    QByteArrayView body(bytes);
    if (body.startsWith(kUtf8Mark))
        body = body.sliced(kUtf8Mark.size());
    // Only the first heading and its comma are compared, bare or quoted, so a match is no promise
    // that parseCsv() will accept the rest.
    const QByteArray first = headerNames().front().toUtf8();
    return body.startsWith(first + ',') || body.startsWith('"' + first + "\",");
}

} // namespace velmora
