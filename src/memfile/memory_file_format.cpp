#include "memfile/memory_file_format.h"

#include "model/number_form.h"

#include <utility>

namespace velmora {

namespace {

const QLatin1StringView kLineEnd("\r\n");

bool isBlank(QChar c) {
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}
bool isLineEnd(QChar c) {
    return c == QLatin1Char('\r') || c == QLatin1Char('\n');
}

// Trims spaces and tabs only: QString::trimmed() would also eat a Latin-1 no-break space.
QString trimBlanks(const QString &text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlank(text[begin]))
        ++begin;
    while (end > begin && isBlank(text[end - 1]))
        --end;
    return text.mid(begin, end - begin);
}

// Takes the fields of a memory file one after another, not caring where the lines break.
class FieldReader {
public:
    explicit FieldReader(const QByteArray &bytes) : m_text(QString::fromLatin1(bytes)) {}

    // The next field, or nothing when the text has run out.
    std::optional<QString> next() {
        if (m_afterComma) {
            // A comma always promises a field, even an empty one at a line's or the file's end.
            skipWhile(isBlank);
        } else {
            // At the start of a line: blank lines hold no fields.
            skipWhile([](QChar c) { return isBlank(c) || isLineEnd(c); });
            if (m_pos == m_text.size())
                return std::nullopt;
        }
        m_afterComma = false;

        QString value;
        if (m_pos < m_text.size() && m_text[m_pos] == QLatin1Char('"')) {
            ++m_pos;
            const qsizetype close = m_text.indexOf(QLatin1Char('"'), m_pos);
            if (close < 0) {
                // An open quote runs to the end of the file.
                value = m_text.mid(m_pos);
                m_pos = m_text.size();
                return value;
            }
            value = m_text.mid(m_pos, close - m_pos);
            m_pos = close + 1;
            skipWhile(isNotSeparator); // whatever trails the closing quote is not part of it
        } else {
            const qsizetype begin = m_pos;
            skipWhile(isNotSeparator);
            value = trimBlanks(m_text.mid(begin, m_pos - begin));
            if (isOneNumber(value))
                value = numberForm(value);
        }
        consumeSeparator();
        return value;
    }

private:
    static bool isNotSeparator(QChar c) { return c != QLatin1Char(',') && !isLineEnd(c); }

    template <typename Predicate> void skipWhile(Predicate predicate) {
        while (m_pos < m_text.size() && predicate(m_text[m_pos]))
            ++m_pos;
    }

    void consumeSeparator() {
        if (m_pos == m_text.size())
            return;
        const QChar c = m_text[m_pos++];
        if (c == QLatin1Char(','))
            m_afterComma = true;
        else if (c == QLatin1Char('\r') && m_pos < m_text.size() &&
                 m_text[m_pos] == QLatin1Char('\n'))
            ++m_pos;
    }

    QString m_text;
    qsizetype m_pos = 0;
    bool m_afterComma = false;
};

// The first character of `text` beyond Latin-1, as a message shows it: itself where it can be
// seen, and its code point.
std::optional<QString> firstBeyondLatin1(const QString &text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].unicode() <= 0xFF)
            continue;
        char32_t code = text[i].unicode();
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            code = QChar::surrogateToUcs4(text[i], text[i + 1]);
        const QString number = QStringLiteral("U+") +
                               QString::number(uint(code), 16).toUpper().rightJustified(4, u'0');
        if (!QChar::isPrint(code))
            return number;
        return QStringLiteral("\"%1\" (%2)").arg(QString::fromUcs4(&code, 1), number);
    }
    return std::nullopt;
}

void appendQuoted(QString &line, const QString &text) {
    line += QLatin1Char('"');
    line += text;
    line += QLatin1Char('"');
}

} // namespace

QByteArray formatMemoryFile(const MemoryTable &table, const CalibrationFields &calibration) {
    QString text;
    for (int row = 1; row <= MemoryTable::kMemoryRows; ++row) {
        text += QString::number(row - 1);
        for (int column = 1; column < kMemoryFileFieldsPerRecord; ++column) {
            text += QLatin1Char(',');
            appendQuoted(text, table.TextMatrix(row, column));
        }
        text += kLineEnd;
    }
    appendQuoted(text, calibration.mACalibration());
    text += kLineEnd;
    appendQuoted(text, calibration.mVCalibration());
    text += kLineEnd;
    return text.toLatin1();
}

std::optional<QString> findUnstorableText(const MemoryTable &table,
                                          const CalibrationFields &calibration) {
    const QString cannotStore = QStringLiteral(", which a Latin-1 file cannot store");
    for (int row = 1; row <= MemoryTable::kMemoryRows; ++row) {
        for (int column = 1; column < kMemoryFileFieldsPerRecord; ++column) {
            if (const auto character = firstBeyondLatin1(table.TextMatrix(row, column))) {
                return QStringLiteral("the text of memory %1 in column \"%2\" holds %3")
                           .arg(row - 1)
                           .arg(memoryColumnName(column), *character) +
                       cannotStore;
            }
        }
    }
    const std::pair<QString, QString> fields[] = {
        {QStringLiteral("mA/AD calibration"), calibration.mACalibration()},
        {QStringLiteral("mV/AD calibration"), calibration.mVCalibration()},
    };
    for (const auto &[name, text] : fields) {
        if (const auto character = firstBeyondLatin1(text))
            return QStringLiteral("the field \"%1\" holds %2").arg(name, *character) + cannotStore;
    }
    return std::nullopt;
}

MemoryFileParse parseMemoryFile(const QByteArray &bytes) {
    FieldReader reader(bytes);
    QStringList fields;
    while (fields.size() < kMemoryFileFields) {
        std::optional<QString> field = reader.next();
        if (!field)
            break;
        fields.append(*field);
    }
    if (fields.size() < kMemoryFileFields) {
        return {std::nullopt, QStringLiteral("the file holds only %1 of the %2 fields")
                                  .arg(fields.size())
                                  .arg(kMemoryFileFields)};
    }

    MemoryFileContents contents;
    for (int record = 0; record < MemoryTable::kMemoryRows; ++record) {
        QStringList cells =
            fields.mid(record * kMemoryFileFieldsPerRecord, kMemoryFileFieldsPerRecord);
        // A TAB would split the row text into one cell too many; a blank keeps the cells in place.
        for (QString &cell : cells)
            cell.replace(QLatin1Char('\t'), QLatin1Char(' '));
        contents.rowTexts.append(cells.join(QLatin1Char('\t')));
    }
    contents.mACalibration = fields[kMemoryFileFields - 2];
    contents.mVCalibration = fields[kMemoryFileFields - 1];
    return {std::move(contents), QString()};
}

} // namespace velmora
