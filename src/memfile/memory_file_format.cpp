#include "memfile/memory_file_format.h"

#include <QCoreApplication>
#include <QStringList>

#include "model/number_form.h"

#include <algorithm>

#include <utility>

namespace velmora {

namespace {

struct Texts {
    Q_DECLARE_TR_FUNCTIONS(velmora::MemoryFileFormat)
};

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

// Takes the fields of a memory file one after another, not caring where the lines break, and
// notes what ends each field, so that a file cut short can be told from a whole one.
class FieldReader {
public:
    // What came after the last field taken.
    enum class End {
        Comma,
        LineEnd,
        // The file ends right after the field, or after a CR whose LF is missing: cut short.
        Cut,
        // A quoted field whose closing quote never comes: cut short inside it.
        OpenQuote,
    };

    explicit FieldReader(const QByteArray &bytes) : m_text(QString::fromLatin1(bytes)) {
        // A CR alone ends a line only in a file whose lines end that way; elsewhere a CR alone
        // at the end is the first half of a CR LF that was cut off.
        const auto first = std::find_if(m_text.cbegin(), m_text.cend(), isLineEnd);
        m_bareCarriageReturns = first != m_text.cend() && *first == QLatin1Char('\r') &&
                                (first + 1 == m_text.cend() || first[1] != QLatin1Char('\n'));
    }

    // The next field, or nothing when the text has run out.
    std::optional<QString> next() {
        if (m_end == End::Comma) {
            // A comma always promises a field, even an empty one at a line's or the file's end.
            skipWhile(isBlank);
        } else {
            // At the start of a line: blank lines hold no fields.
            skipWhile([](QChar c) { return isBlank(c) || isLineEnd(c); });
            if (m_pos == m_text.size())
                return std::nullopt;
        }
        m_fieldStart = m_pos;

        QString value;
        if (m_pos < m_text.size() && m_text[m_pos] == QLatin1Char('"')) {
            ++m_pos;
            const qsizetype close = m_text.indexOf(QLatin1Char('"'), m_pos);
            if (close < 0) {
                value = m_text.mid(m_pos);
                m_pos = m_text.size();
                m_end = End::OpenQuote;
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
                value = exactNumberForm(value);
        }
        consumeSeparator();
        return value;
    }

    End end() const { return m_end; }
    // The line (from 1) on which the last field taken starts.
    int lineOfLastField() const { return lineAt(m_fieldStart); }
    // The last line (from 1) that holds anything but line breaks.
    int lastLine() const {
        qsizetype end = m_text.size();
        while (end > 0 && isLineEnd(m_text[end - 1]))
            --end;
        return lineAt(end);
    }

private:
    static bool isNotSeparator(QChar c) { return c != QLatin1Char(',') && !isLineEnd(c); }

    template <typename Predicate> void skipWhile(Predicate predicate) {
        while (m_pos < m_text.size() && predicate(m_text[m_pos]))
            ++m_pos;
    }

    void consumeSeparator() {
        if (m_pos == m_text.size()) {
            m_end = End::Cut;
            return;
        }
        const QChar c = m_text[m_pos++];
        m_end = End::LineEnd;
        if (c == QLatin1Char(','))
            m_end = End::Comma;
        else if (c == QLatin1Char('\r') && m_pos < m_text.size() &&
                 m_text[m_pos] == QLatin1Char('\n'))
            ++m_pos;
        else if (c == QLatin1Char('\r') && m_pos == m_text.size() && !m_bareCarriageReturns)
            m_end = End::Cut;
    }

    // Counts CR LF, CR alone and LF alone as one line break each.
    int lineAt(qsizetype pos) const {
        int line = 1;
        for (qsizetype i = 0; i < pos && i < m_text.size(); ++i) {
            if (m_text[i] == QLatin1Char('\n') ||
                (m_text[i] == QLatin1Char('\r') &&
                 (i + 1 == m_text.size() || m_text[i + 1] != QLatin1Char('\n'))))
                ++line;
        }
        return line;
    }

    QString m_text;
    qsizetype m_pos = 0;
    qsizetype m_fieldStart = 0;
    End m_end = End::LineEnd;
    bool m_bareCarriageReturns = false;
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

QByteArray formatMemoryFile(const ChargerSettings &settings) {
    const MemorySettings none;
    QString text;
    for (int index = 0; index < kMemoryCount; ++index) {
        const MemorySettings &memory =
            settings.holdsMemory(index) ? settings.memories[index] : none;
        text += QString::number(index);
        for (const MemoryField field : kWrittenFields) {
            text += QLatin1Char(',');
            appendQuoted(text, memory[field]);
        }
        text += kLineEnd;
    }
    for (const CalibrationField field : kCalibrationFields) {
        appendQuoted(text, settings.calibration[field]);
        text += kLineEnd;
    }
    return text.toLatin1();
}

std::optional<Failure> findUnstorableText(const ChargerSettings &settings) {
    for (int index = 0; index < kMemoryCount && settings.holdsMemory(index); ++index) {
        for (const MemoryField field : kWrittenFields) {
            if (const auto character = firstBeyondLatin1(settings.memories[index][field])) {
                return Failure{Failure::Kind::FileUnwritable, Place::memoryValue(index, field),
                               Texts::tr("the text of memory %1 in column \"%2\" holds %3, "
                                         "which a Latin-1 file cannot store")
                                   .arg(index)
                                   .arg(memoryFieldName(field), *character)};
            }
        }
    }
    for (const CalibrationField field : kCalibrationFields) {
        if (const auto character = firstBeyondLatin1(settings.calibration[field]))
            return Failure{Failure::Kind::FileUnwritable, Place::calibration(field),
                           Texts::tr("the field \"%1\" holds %2, which a Latin-1 file cannot store")
                               .arg(calibrationFieldName(field), *character)};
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
        if (reader.end() == FieldReader::End::OpenQuote) {
            return {std::nullopt,
                    Texts::tr("the file is cut short: the quoted field %1 of the %2 on line "
                              "%3 never closes")
                        .arg(fields.size() + 1)
                        .arg(kMemoryFileFields)
                        .arg(reader.lineOfLastField())};
        }
        fields.append(*field);
    }
    if (fields.size() < kMemoryFileFields) {
        return {std::nullopt, Texts::tr("the file is cut short: it holds only %1 of the %2 "
                                        "fields and ends on line %3")
                                  .arg(fields.size())
                                  .arg(kMemoryFileFields)
                                  .arg(reader.lastLine())};
    }
    // The last field's line must end as every line of the file does; a file that stops right
    // after it may have lost the end of that very field.
    if (reader.end() == FieldReader::End::Cut) {
        return {std::nullopt, Texts::tr("the file is cut short: line %1, which holds the "
                                        "last field, does not end with a line break")
                                  .arg(reader.lineOfLastField())};
    }

    ChargerSettings settings;
    for (int record = 0; record < kMemoryCount; ++record) {
        // A memory's texts hold no TAB, as the table's row texts cannot carry one; a blank keeps
        // the cells in place.
        auto cell = [&fields, record](int at) {
            return QString(fields[record * kMemoryFileFieldsPerRecord + at])
                .replace(QLatin1Char('\t'), QLatin1Char(' '));
        };
        MemorySettings memory;
        memory.number = cell(0);
        for (std::size_t at = 0; at < kWrittenFields.size(); ++at)
            memory[kWrittenFields[at]] = cell(int(at) + 1);
        settings.memories.append(memory);
    }
    settings.calibration.mA = fields[kMemoryFileFields - 2];
    settings.calibration.mV = fields[kMemoryFileFields - 1];
    return {std::move(settings), QString()};
}

} // namespace velmora
