/*
 * Turns charger settings into the bytes of a memory file and back, and finds texts that would not
 * survive the trip. The writer and the reader walk the same field lists in the same order, so a
 * change to one side has to be matched in the other. Reading is a single forward pass that shares
 * a position, a line number and a count of fields. Its helpers leave their message in one error
 * slot and signal failure by their return value, and the first failure ends the pass. The writer
 * does not check its texts, so findUnstorableText() has to run before it.
 */
#include "memfile/memory_file_format.h"

#include <QCoreApplication>
#include <QStringList>

#include "memfile/shown_text.h"

#include <algorithm>

#include <utility>

namespace velmora {

namespace {

// Gives the free functions and the reader here a tr() with one translation context. Existing
// translations are looked up by that context string, so changing it would lose them.
struct Texts {
    Q_DECLARE_TR_FUNCTIONS(velmora::MemoryFileFormat)
};

// Used by the writer only. The reader spells out the same two bytes where it checks a line's end
// and where it counts lines, so all of them have to agree.
const QLatin1StringView kLineEnd("\r\n");

// Reads a memory file in the one form formatMemoryFile() gives it, a byte at a time, and says
// where it stops being that form. Running out of bytes before the end is told apart from any
// other difference, since a file cut short is the common fault of a whole one.
class StrictReader {
public:
    // Keeps a reference, not a copy, so the bytes must outlive the reader.
    explicit StrictReader(const QByteArray &bytes) : m_bytes(bytes) {}

    // The whole file's settings, or why the bytes are not a memory file.
    MemoryFileParse read() {
        if (auto error = findForeignBytes())
            return failed(*error);
        // Filled as the lines are read; on a failure it is dropped, so a caller gets a whole set
        // of settings or none.
        ChargerSettings settings;
        for (int record = 0; record < kMemoryCount; ++record) {
            MemorySettings memory;
            if (!readRecord(record, memory))
                return failed(m_error);
            settings.memories.append(memory);
        }
        for (const CalibrationField field : kCalibrationFields) {
            std::optional<QString> text = readCalibrationLine(field);
            if (!text)
                return failed(m_error);
            settings.calibration[field] = *text;
        }
        if (m_pos < m_bytes.size()) {
            return failed(Texts::tr("line %1 should not be there: a memory file ends with the "
                                    "line break of line %2")
                              .arg(m_line)
                              .arg(m_line - 1));
        }
        return {std::move(settings), QString()};
    }

private:
    static MemoryFileParse failed(const QString &error) { return {std::nullopt, error}; }

    // A byte-order mark or a NUL: things a text editor may add that this program never writes.
    std::optional<QString> findForeignBytes() const {
        // The mark is looked for before any NUL, because UTF-16 text is usually full of NULs and
        // the encoding explains the trouble better.
        const char *encoding = nullptr;
        if (m_bytes.startsWith("\xEF\xBB\xBF"))
            encoding = "UTF-8";
        else if (m_bytes.startsWith("\xFF\xFE") || m_bytes.startsWith("\xFE\xFF"))
            encoding = "UTF-16";
        if (encoding) {
            return Texts::tr("line 1 starts with a %1 byte-order mark, which a memory file never "
                             "holds")
                .arg(QLatin1String(encoding));
        }
        if (const qsizetype nul = m_bytes.indexOf('\0'); nul >= 0)
            return Texts::tr("line %1 holds a NUL character, which a memory file never holds")
                .arg(m_bytes.left(nul).count("\r\n") + 1);
        return std::nullopt;
    }

    bool atEnd() const { return m_pos >= m_bytes.size(); }
    // Only valid when atEnd() is false; callers test that first.
    char peek() const { return m_bytes[m_pos]; }

    // The file ends before it is whole: how many fields it holds and where.
    bool cutShort() {
        const int lastLine = m_pos > 0 && m_bytes[m_pos - 1] == '\n' ? m_line - 1 : m_line;
        m_error = Texts::tr("the file is cut short: it holds only %1 of the %2 fields and ends "
                            "on line %3")
                      .arg(m_fields)
                      .arg(kMemoryFileFields)
                      .arg(std::max(lastLine, 1));
        return false;
    }

    // Returns false so that a caller can record the message and give up in one statement, as with
    // cutShort().
    bool fail(const QString &error) {
        m_error = error;
        return false;
    }

    // What stands at the read position, up to the line's end, as a message quotes it.
    QString shownRest() const {
        qsizetype end = m_pos;
        while (end < m_bytes.size() && m_bytes[end] != '\r' && m_bytes[end] != '\n')
            ++end;
        // The cut is made before control characters are escaped, so an escape is not split, though
        // the shown text may then be longer than 20 characters.
        constexpr qsizetype kShown = 20;
        QString text = QString::fromLatin1(m_bytes.mid(m_pos, std::min(end - m_pos, kShown)));
        if (end - m_pos > kShown)
            text += QStringLiteral("...");
        return escapeControlCharacters(text);
    }

    // A text between double quotes, none of them inside, on one line.
    std::optional<QString> readQuoted(int fieldOfLine) {
        // On success the position is just past the closing quote and the field is counted.
        // `fieldOfLine` counts from 1 and serves only the messages.
        if (atEnd()) {
            cutShort();
            return std::nullopt;
        }
        if (peek() != '"') {
            fail(Texts::tr("field %1 on line %2 is not a text in double quotes, but \"%3\"")
                     .arg(fieldOfLine)
                     .arg(m_line)
                     .arg(shownRest()));
            return std::nullopt;
        }
        const qsizetype begin = ++m_pos;
        // Commas and TABs belong to the text. Stopping at a line break keeps a missing quote from
        // swallowing the following lines, so the error names the line where the quote was left
        // open.
        while (!atEnd() && peek() != '"' && peek() != '\r' && peek() != '\n')
            ++m_pos;
        if (atEnd()) {
            // This message counts fields across the file, not the line: breaking off inside the
            // third field of record 2 gives 2 * 6 + 2 + 1, field 15 of 62.
            m_error = Texts::tr("the file is cut short: the quoted field %1 of the %2 on line %3 "
                                "never closes")
                          .arg(m_fields + 1)
                          .arg(kMemoryFileFields)
                          .arg(m_line);
            return std::nullopt;
        }
        if (peek() != '"') {
            fail(Texts::tr("the quoted field %1 on line %2 does not close before the line ends")
                     .arg(fieldOfLine)
                     .arg(m_line));
            return std::nullopt;
        }
        const QString text = QString::fromLatin1(m_bytes.mid(begin, m_pos - begin));
        ++m_pos;
        ++m_fields;
        return text;
    }

    // `fieldsRead` is how many fields of the line stand before this comma. A line break here means
    // the record is too short, which gets its own message.
    bool readComma(int fieldsRead) {
        if (atEnd())
            return cutShort();
        if (peek() == ',') {
            ++m_pos;
            return true;
        }
        if (peek() == '\r' || peek() == '\n')
            return fail(Texts::tr("line %1 ends after field %2, where a memory record has six "
                                  "fields")
                            .arg(m_line)
                            .arg(fieldsRead));
        return fail(Texts::tr("line %1 holds \"%2\" after field %3, where a comma belongs")
                        .arg(m_line)
                        .arg(shownRest())
                        .arg(fieldsRead));
    }

    // CR LF after a line's last field.
    bool readLineEnd(int fieldsOfLine) {
        // The last field is counted before its line end is read, so this holds only on the twelfth
        // line. There cutShort() would claim that 62 of 62 fields are a shortage, hence the
        // separate message.
        const bool last = m_fields == kMemoryFileFields;
        // A lone CR as the very last byte is a CR LF cut in half, so it counts as a file cut short
        // and not as a wrong line ending.
        if (atEnd() || (peek() == '\r' && m_pos + 1 == m_bytes.size())) {
            if (!last)
                return cutShort();
            return fail(Texts::tr("the file is cut short: line %1, which holds the last field, "
                                  "does not end with a line break")
                            .arg(m_line));
        }
        // The only place where m_line advances. mid() gives a shorter slice near the end of the
        // bytes, so looking two bytes ahead cannot overrun.
        if (m_bytes.mid(m_pos, 2) == "\r\n") {
            m_pos += 2;
            ++m_line;
            return true;
        }
        // Reached by a bare LF, as in a file saved with Unix line ends, or by a CR with something
        // other than LF after it.
        if (peek() == '\r' || peek() == '\n')
            return fail(Texts::tr("line %1 does not end with carriage return and line feed, as "
                                  "every line of a memory file does")
                            .arg(m_line));
        // `fieldsOfLine` only chooses the wording: 1 for a calibration line, otherwise a record.
        if (peek() == ',' && fieldsOfLine == 1)
            return fail(Texts::tr("line %1 holds more than one field").arg(m_line));
        if (peek() == ',')
            return fail(Texts::tr("line %1 holds more than six fields").arg(m_line));
        return fail(
            Texts::tr("line %1 holds \"%2\" after its last field").arg(m_line).arg(shownRest()));
    }

    // `record,"type","current","temp","drop","time"` CR LF, the number being the record's own.
    bool readRecord(int record, MemorySettings &memory) {
        const qsizetype begin = m_pos;
        while (!atEnd() && peek() != ',' && peek() != '\r' && peek() != '\n')
            ++m_pos;
        if (atEnd())
            return cutShort();
        const QByteArray number = m_bytes.mid(begin, m_pos - begin);
        // Compared as bytes and not as a number, so "03" or " 3" is refused for record 3, as are
        // records out of order or repeated.
        if (number != QByteArray::number(record)) {
            m_pos = begin;
            // An empty number without a comma means the line has nothing on it. A line that starts
            // with a comma gets the other message, quoting an empty number.
            if (number.isEmpty() && peek() != ',')
                return fail(Texts::tr("line %1 is empty, where the record of memory %2 belongs")
                                .arg(m_line)
                                .arg(record));
            return fail(Texts::tr("line %1 should begin with the record number %2, not \"%3\"")
                            .arg(m_line)
                            .arg(record)
                            .arg(escapeControlCharacters(QString::fromLatin1(number.left(20)))));
        }
        ++m_fields;
        memory.number = QString::fromLatin1(number);
        // The record number was field 1, so entry `at` follows comma at + 1 and is field at + 2:
        // the first written text is field 2, after field 1.
        for (std::size_t at = 0; at < kWrittenFields.size(); ++at) {
            if (!readComma(int(at) + 1))
                return false;
            std::optional<QString> text = readQuoted(int(at) + 2);
            if (!text)
                return false;
            // A memory's texts hold no TAB, as the table's row texts cannot carry one; a blank
            // keeps the cells in place.
            memory[kWrittenFields[at]] = text->replace(QLatin1Char('\t'), QLatin1Char(' '));
        }
        return readLineEnd(kMemoryFileFieldsPerRecord);
    }

    // `"text"` CR LF.
    std::optional<QString> readCalibrationLine(CalibrationField field) {
        // A wrong first character is caught here to name the calibration value expected. Running
        // out of bytes is left to readQuoted(), which reports the file as cut short.
        if (!atEnd() && peek() != '"') {
            fail(Texts::tr("line %1 should hold the %2 as one text in double quotes, but "
                           "begins \"%3\"")
                     .arg(m_line)
                     .arg(calibrationFieldName(field), shownRest()));
            return std::nullopt;
        }
        // An empty text, `""`, is a valid value; only the empty optional means failure.
        std::optional<QString> text = readQuoted(1);
        if (!text || !readLineEnd(1))
            return std::nullopt;
        return text;
    }

    const QByteArray &m_bytes;
    qsizetype m_pos = 0;
    int m_line = 1;
    int m_fields = 0; // fields read whole so far
    // Set before a helper returns false or an empty optional, and meaningful only then.
    QString m_error;
};

// The first character of `text` beyond Latin-1, as a message shows it: itself where it can be
// seen, and its code point.
std::optional<QString> firstBeyondLatin1(const QString &text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].unicode() <= 0xFF)
            continue;
        char32_t code = text[i].unicode();
        // A character beyond U+FFFF takes two QChars, which are joined so that the message shows
        // one code point: D83D DE00 becomes U+1F600. A surrogate without its partner keeps its own
        // value.
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            code = QChar::surrogateToUcs4(text[i], text[i + 1]);
        // Padded to at least four digits: 0x141 gives U+0141, while five-digit codes stay as they
        // are.
        const QString number = QStringLiteral("U+") +
                               QString::number(uint(code), 16).toUpper().rightJustified(4, u'0');
        // Something invisible, such as the zero-width space U+200B, or a lone surrogate would show
        // nothing useful between quotes, so only its number is given.
        if (!QChar::isPrint(code))
            return number;
        return QStringLiteral("\"%1\" (%2)").arg(QString::fromUcs4(&code, 1), number);
    }
    return std::nullopt;
}

// The first character of `text` that cannot stand between a field's quotes, as a message names
// it: a double quote would end the field, a line break the line, and a NUL makes the file one
// that loading refuses.
std::optional<QString> firstOutsideQuotes(const QString &text) {
    for (const QChar c : text) {
        if (c == QLatin1Char('"'))
            return Texts::tr("a double quote");
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            return Texts::tr("a line break");
        if (c == QChar(0))
            return Texts::tr("a NUL character");
    }
    return std::nullopt;
}

// Does no escaping, as the format has none; a quote inside `text` would end the field early when
// read back.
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
        // A memory that is not held still gets its line, because the reader insists on every
        // record being present.
        const MemorySettings &memory =
            settings.holdsMemory(index) ? settings.memories[index] : none;
        // Writes the index and not the memory's own number, since the reader accepts only the
        // index in this place.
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
    // Memories that are not held are skipped because empty values are written for them. The
    // memory's number is not checked either, as it does not go into the file.
    for (int index = 0; index < kMemoryCount && settings.holdsMemory(index); ++index) {
        for (const MemoryField field : kWrittenFields) {
            const QString &text = settings.memories[index][field];
            if (const auto character = firstBeyondLatin1(text)) {
                return Failure{Failure::Kind::FileUnwritable, Place::memoryValue(index, field),
                               Texts::tr("the text of memory %1 in column \"%2\" holds %3, "
                                         "which a Latin-1 file cannot store")
                                   .arg(index)
                                   .arg(memoryFieldName(field), *character)};
            }
            // Reached only when the whole text fits Latin-1, so a text with both a quote and a
            // euro sign is reported for the euro sign, whichever comes first.
            if (const auto character = firstOutsideQuotes(text)) {
                return Failure{Failure::Kind::FileUnwritable, Place::memoryValue(index, field),
                               Texts::tr("the text of memory %1 in column \"%2\" holds %3, "
                                         "which a memory file cannot store")
                                   .arg(index)
                                   .arg(memoryFieldName(field), *character)};
            }
        }
    }
    for (const CalibrationField field : kCalibrationFields) {
        const QString &text = settings.calibration[field];
        if (const auto character = firstBeyondLatin1(text))
            return Failure{Failure::Kind::FileUnwritable, Place::calibration(field),
                           Texts::tr("the field \"%1\" holds %2, which a Latin-1 file cannot store")
                               .arg(calibrationFieldName(field), *character)};
        if (const auto character = firstOutsideQuotes(text))
            return Failure{Failure::Kind::FileUnwritable, Place::calibration(field),
                           Texts::tr("the field \"%1\" holds %2, which a memory file cannot "
                                     "store")
                               .arg(calibrationFieldName(field), *character)};
    }
    return std::nullopt;
}

MemoryFileParse parseMemoryFile(const QByteArray &bytes) {
    // Each parse takes a fresh reader, as nothing resets the position and the counters after a
    // pass.
    return StrictReader(bytes).read();
}

const SettingsFileForm &memoryFileForm() {
    // Static, so the returned reference stays valid for as long as the program runs and callers
    // may keep it.
    static constexpr SettingsFileForm kForm{&formatMemoryFile, &parseMemoryFile,
                                            kMaxMemoryFileBytes};
    return kForm;
}

} // namespace velmora
