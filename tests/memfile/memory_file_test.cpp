/*
 * These GoogleTest cases save charger settings to a memory file and load them back, mostly by way
 * of two fixture helpers that turn each outcome into an optional message. An empty optional means
 * success, so comparing it with an expected text checks both that the call failed and what it
 * said. The cases work in the fixture's folder, or on paths outside it such as a device, and check
 * that a refused load leaves the settings alone and a refused save leaves the disk alone. Several
 * depend on the order of their setup: old contents, permissions, a full disk or a size limit must
 * be in place before the call under test.
 */
#include "memfile/memory_file.h"

#include "awkward_files.h"
#include "memfile/memory_file_format.h"
#include "memfile_fixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velmora {
namespace {

using testing::AsNobody;
using testing::readBytes;
using testing::tenMemories;
using testing::tenMemoriesCalibrated;
using testing::writeBytes;
using namespace awkward_files;

// Fixture whose folder `m_dir` and table `m_settings` come from the base class. Tests that call
// expectUntouched() rely on `m_settings` starting out equal to tenMemoriesCalibrated(), so a test
// that changes the table or loads a file successfully must make that check first.
class MemoryFile : public testing::TenRowsInAFolder {
protected:
    QString path(const QString &name) const { return m_dir.filePath(name); }
    // QDir::System is needed to see FIFOs, sockets, device nodes and links to nothing, which
    // AllEntries alone leaves out. Without it the before-and-after comparisons would miss exactly
    // the entries that the refusal tests create.
    QStringList entries() const {
        return QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
    }

    // The message of a save that fails, which fails as a write; nothing for one that succeeds.
    static std::optional<QString> save(const QString &path, const ChargerSettings &settings,
                                       ExistingFile existing = ExistingFile::Replace) {
        // The failure's place is not looked at here; a test that cares about it calls
        // saveMemoryFile() itself.
        const std::optional<Failure> failure = saveMemoryFile(path, settings, existing);
        if (!failure)
            return std::nullopt;
        // Fatal ASSERT macros need a function that returns void, so a wrong kind is recorded here
        // without stopping, and the message is still returned for the caller to compare.
        EXPECT_EQ(failure->kind, Failure::Kind::FileUnwritable);
        return failure->detail;
    }

    // The message of a load that fails as `kind`; nothing for one that succeeds, whose settings
    // then replace `settings`, as a load replaces what the table holds.
    static std::optional<QString> load(const QString &path, ChargerSettings &settings,
                                       Failure::Kind kind = Failure::Kind::FileUnreadable) {
        // Success is judged by whether `read.settings` holds a value; `read.failure` is only
        // consulted when it does not. `settings` is assigned in the success branch alone, which is
        // what lets expectUntouched() mean something after a failed load.
        MemoryFileLoad read = loadMemoryFile(path);
        if (read.settings) {
            settings = std::move(*read.settings);
            return std::nullopt;
        }
        EXPECT_EQ(read.failure.kind, kind);
        // Every load failure that passes through this helper must point at the table as a whole,
        // not at a single cell, unlike the save failures that name a cell or calibration field.
        EXPECT_EQ(read.failure.place, Place::table());
        return read.failure.detail;
    }

    // The settings as a load that fails must leave them.
    void expectUntouched() const { EXPECT_EQ(m_settings, tenMemoriesCalibrated()); }
};

TEST_F(MemoryFile, SaveLoadSaveGivesTheSameBytes) {
    // Two values that a careless writer or reader would lose: an empty cell must keep its position
    // in the record, and the comma in "1,5" must not be taken for the one that separates fields.
    m_settings.memories[2].current = QString();
    m_settings.memories[4].drop = QStringLiteral("1,5");
    const QString first = path(QStringLiteral("first.txt"));
    ASSERT_EQ(save(first, m_settings), std::nullopt);
    EXPECT_EQ(readBytes(first), formatMemoryFile(m_settings));

    ChargerSettings loaded;
    ASSERT_EQ(load(first, loaded), std::nullopt);
    // Stops the test before the indexing below could run past the end of a shorter list.
    ASSERT_EQ(loaded.memories.size(), 10);
    EXPECT_EQ(loaded.memories[2].current, QString());
    EXPECT_EQ(loaded.memories[4].drop, QStringLiteral("1,5"));
    EXPECT_EQ(loaded.calibration.mA, QStringLiteral("2.5"));
    EXPECT_EQ(loaded.calibration.mV, QStringLiteral("4.88"));
    for (int memory = 0; memory < 10; ++memory) {
        SCOPED_TRACE(memory);
        // The number is the record's first field, the LiIon value stays empty.
        EXPECT_EQ(loaded.memories[memory].number, QString::number(memory));
        // `m_settings` still holds what was saved, so it serves as the reference for the types.
        EXPECT_EQ(loaded.memories[memory].type, m_settings.memories[memory].type);
        EXPECT_EQ(loaded.memories[memory].liIon, QString());
    }

    const QString second = path(QStringLiteral("second.txt"));
    ASSERT_EQ(save(second, loaded), std::nullopt);
    // Comparing the two files rather than the two tables also catches differences in quoting,
    // order or line breaks.
    EXPECT_EQ(readBytes(second), readBytes(first));
}

// A record's number is its memory's: records in another order would write each memory with
// another's values.
TEST_F(MemoryFile, RecordsOutOfOrderChangeNothingAndSayWhere) {
    const QString file = path(QStringLiteral("hand.txt"));
    QByteArray bytes;
    for (int memory = 0; memory < 10; ++memory)
        bytes += QByteArray::number(9 - memory) + ",\"NiCd\",\"1\",\"2\",\"3\",\"4\"\r\n";
    bytes += "\"a\"\r\n\"b\"\r\n";
    ASSERT_TRUE(writeBytes(file, bytes));

    EXPECT_EQ(load(file, m_settings, Failure::Kind::FileMalformed),
              QStringLiteral("Cannot read \"%1\": line 1 should begin with the record number 0, "
                             "not \"9\"")
                  .arg(file));
    // This has to come before the second load, which succeeds and replaces `m_settings`.
    expectUntouched();

    // In order, the same records load, each number its memory's.
    bytes.clear();
    // Each record has six fields: the unquoted number and five quoted texts. The sixth, "4",
    // arrives as the time, and liIon stays empty because no field of the record fills it. Two
    // lines with one calibration text each follow the ten records.
    for (int memory = 0; memory < 10; ++memory)
        bytes += QByteArray::number(memory) + ",\"NiCd\",\"1\",\"2\",\"3\",\"4\"\r\n";
    bytes += "\"a\"\r\n\"b\"\r\n";
    ASSERT_TRUE(writeBytes(file, bytes));
    ASSERT_EQ(load(file, m_settings), std::nullopt);
    ASSERT_EQ(m_settings.memories.size(), 10);
    EXPECT_EQ(m_settings.memories[0].number, QStringLiteral("0"));
    EXPECT_EQ(m_settings.memories[9].number, QStringLiteral("9"));
    EXPECT_EQ(m_settings.memories[9].time, QStringLiteral("4"));
    EXPECT_EQ(m_settings.memories[9].liIon, QString());
    EXPECT_EQ(m_settings.calibration,
              (CalibrationSettings{QStringLiteral("a"), QStringLiteral("b")}));
}

TEST_F(MemoryFile, MissingFileChangesNothingAndSaysWhy) {
    const QString file = path(QStringLiteral("absent.txt"));
    EXPECT_EQ(load(file, m_settings),
              QStringLiteral("Cannot read \"%1\": No such file or directory").arg(file));
    expectUntouched();
}

// A shortened file is refused whole, however little is missing, so a table never ends up holding
// part of a file.
TEST_F(MemoryFile, CutFileChangesNothingAndSaysWhere) {
    const QString file = path(QStringLiteral("short.txt"));
    const QByteArray whole = formatMemoryFile(m_settings);
    // A whole file has 10 records of 6 fields plus 2 calibration fields, 62 in all, on 12 lines.
    // Cutting at the start of record 5 leaves records 0 to 4, which is 5 x 6 = 30 fields. Taking
    // three bytes off the end removes the closing quote of the last field. Taking one byte off
    // leaves every field complete but breaks the final line break, and that alone is enough for a
    // refusal.
    const std::pair<QByteArray, QString> cases[] = {
        {whole.left(whole.indexOf("5,")), "it holds only 30 of the 62 fields and ends on line 5"},
        // mV/AD 4.88 would load as 4.8.
        {whole.left(whole.size() - 3), "the quoted field 62 of the 62 on line 12 never closes"},
        {whole.left(whole.size() - 1),
         "line 12, which holds the last field, does not end with a line break"},
    };
    // Every case overwrites the same file, and since no load may succeed, `m_settings` can be
    // checked against its starting value each time.
    for (const auto &[bytes, reason] : cases) {
        SCOPED_TRACE(reason.toStdString());
        ASSERT_TRUE(writeBytes(file, bytes));
        EXPECT_EQ(load(file, m_settings, Failure::Kind::FileMalformed),
                  QStringLiteral("Cannot read \"%1\": the file is cut short: ").arg(file) + reason);
        expectUntouched();
    }
}

TEST_F(MemoryFile, UnreadableFileChangesNothingAndSaysWhy) {
    const QString file = path(QStringLiteral("locked.txt"));
    // The contents do not matter, as the load must fail before it can read them.
    ASSERT_TRUE(writeBytes(file, formatMemoryFile(ChargerSettings())));
    // An empty permission set takes the read right from everyone, the owner included.
    ASSERT_TRUE(QFile::setPermissions(file, QFileDevice::Permissions()));

    // Declared outside the block so that the message outlives `nobody`, whose scope covers only
    // the probe and the load.
    std::optional<QString> error;
    {
        AsNobody nobody;
        // If this plain open succeeds, permissions do not bind the current user and the load could
        // not fail as expected, so the test is skipped rather than reported as broken.
        if (QFile probe(file); probe.open(QIODevice::ReadOnly))
            GTEST_SKIP() << "file permissions are not enforced here";
        error = load(file, m_settings);
    }
    EXPECT_EQ(error, QStringLiteral("Cannot read \"%1\": Permission denied").arg(file));
    expectUntouched();
}

TEST_F(MemoryFile, FailedSaveLeavesTheOldFileAsItWas) {
    const QString folder = path(QStringLiteral("locked"));
    ASSERT_TRUE(QDir().mkdir(folder));
    const QString file = folder + QStringLiteral("/charger.txt");
    const QByteArray old = "the old contents\r\n";
    ASSERT_TRUE(writeBytes(file, old));
    // The file itself may be written: only a save that truncates it in place would get through.
    ASSERT_TRUE(QFile::setPermissions(file, QFileDevice::ReadOther | QFileDevice::WriteOther |
                                                QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    // Mode 0555 lets everyone list and enter the folder but not create, rename or remove entries
    // in it. A save that first writes a new file beside the old one therefore cannot start. The
    // mode is set after charger.txt is written, since creating that file needs the write right.
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0555), 0);

    std::optional<QString> error;
    {
        AsNobody nobody;
        // Opening for writing would create the probe file, so success shows that the folder's mode
        // is not enforced. When the open fails nothing is created, and the folder listing at the
        // end can expect charger.txt alone.
        if (QFile probe(folder + QStringLiteral("/probe")); probe.open(QIODevice::WriteOnly))
            GTEST_SKIP() << "folder permissions are not enforced here";
        error = save(file, m_settings);
    }
    ASSERT_TRUE(error);
    EXPECT_TRUE(error->startsWith(QStringLiteral("Cannot write \"%1\": ").arg(file)))
        << error->toStdString();
    // A message longer than its prefix must carry some reason; the wording of that reason is left
    // open.
    EXPECT_GT(error->size(), QStringLiteral("Cannot write \"%1\": ").arg(file).size());
    EXPECT_EQ(readBytes(file), old);
    // Any other name here would be a leftover of the failed save.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{QStringLiteral("charger.txt")});
}

TEST_F(MemoryFile, SaveReplacesAnExistingFileWhole) {
    const QString file = path(QStringLiteral("charger.txt"));
    // The comparison below is exact, so a single 'x' surviving behind the new contents would fail
    // the test.
    ASSERT_TRUE(writeBytes(file, QByteArray(4000, 'x')));
    ASSERT_EQ(save(file, m_settings), std::nullopt);
    EXPECT_EQ(readBytes(file), formatMemoryFile(m_settings));
}

TEST_F(MemoryFile, SaveRefusesATableWithoutTenMemoryRows) {
    const QString file = path(QStringLiteral("charger.txt"));
    const QByteArray old = "the old contents\r\n";
    ASSERT_TRUE(writeBytes(file, old));
    // Four rows instead of ten: the save must refuse before it touches the existing file, which is
    // compared afterwards.
    m_settings.memories.resize(4);
    EXPECT_EQ(save(file, m_settings),
              QStringLiteral("Cannot write \"%1\": the table holds only 4 of the 10 memory rows")
                  .arg(file));
    EXPECT_EQ(readBytes(file), old);
}

// Anything but a regular file or a new name is refused before a byte is written, and stays what it
// was; so does a name in a folder that is not there.
TEST_F(MemoryFile, SaveReplacesOnlyARegularFile) {
    // One kind of obstacle: `make` puts it at the target path, `reason` is the end of the expected
    // message, and `stillThere` checks after the refusal that the obstacle is still what it was.
    struct Case {
        const char *what;
        QString name;
        std::function<bool(const QString &)> make; // empty: nothing to make
        QString reason;
        std::function<bool(const QString &)> stillThere;
        // Set only for the device node. It turns a failing `make` into a printed note instead of a
        // test failure.
        bool needsRoot = false;
    };
    const auto isFolder = [](const QString &p) { return QFileInfo(p).isDir(); };
    const Case cases[] = {
        {"folder", QStringLiteral("folder"), [](const QString &p) { return QDir().mkdir(p); },
         QStringLiteral("it is a folder, not a file"), isFolder},
        {"FIFO", QStringLiteral("fifo"), makeFifo,
         QStringLiteral("it is a FIFO (named pipe), not a regular file"), isFifo},
        {"socket", QStringLiteral("socket"), makeSocket,
         QStringLiteral("it is a socket, not a regular file"), isSocket},
        {"device node", QStringLiteral("null"), makeDeviceNode,
         QStringLiteral("it is a device, not a regular file"), isCharacterDevice, true},
        {"link to a FIFO", QStringLiteral("link"),
         [this](const QString &p) {
             // The FIFO is made first and the link then points at it. The save must judge what the
             // link leads to, so the expected reason is the FIFO's.
             return makeFifo(path(QStringLiteral("target"))) &&
                    QFile::link(path(QStringLiteral("target")), p);
         },
         QStringLiteral("it is a FIFO (named pipe), not a regular file"),
         [this](const QString &p) {
             // Both halves are checked, because a save could spoil either one: replace the link
             // with a file, or replace the FIFO behind it.
             return QFileInfo(p).isSymLink() && isFifo(path(QStringLiteral("target")));
         }},
        {"missing folder",
         QStringLiteral("absent/charger.txt"),
         {},
         QStringLiteral("the folder \"%1\" does not exist").arg(path(QStringLiteral("absent"))),
         [](const QString &p) { return !QFileInfo::exists(QFileInfo(p).path()); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString target = path(c.name);
        // The test for an empty `make` comes first because calling an empty std::function throws.
        if (c.make && !c.make(target)) {
            if (c.needsRoot) {
                std::printf("[   NOTE   ] %s not tested: only root may make one\n", c.what);
                continue;
            }
            ADD_FAILURE() << "cannot make a " << c.what << " here: " << std::strerror(errno);
            continue;
        }
        // Taken after `make`, and anew for each case, because the obstacles of earlier cases stay
        // in the folder. Any difference after the save is then the save's own doing.
        const QStringList before = entries();
        // Passing both texts to one arg() call fills the two places in a single pass, so a percent
        // sign in the path is not taken for a place marker.
        EXPECT_EQ(save(target, m_settings),
                  QStringLiteral("Cannot write \"%1\": %2").arg(target, c.reason));
        EXPECT_TRUE(c.stillThere(target));
        EXPECT_EQ(entries(), before);
    }
    EXPECT_EQ(save(QString(), m_settings),
              QStringLiteral("Cannot write \"\": no file name was given"));
}

TEST_F(MemoryFile, SaveFollowsALinkToARegularFile) {
    const QString target = path(QStringLiteral("target.txt"));
    const QString link = path(QStringLiteral("link.txt"));
    ASSERT_TRUE(writeBytes(target, "old\r\n"));
    ASSERT_TRUE(QFile::link(target, link));
    // The save must write through the link. Putting a new file at the link's own name would turn
    // the link into a regular file and leave the target with its old text, and the two checks
    // below catch one each.
    ASSERT_EQ(save(link, m_settings), std::nullopt);
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(readBytes(target), formatMemoryFile(m_settings));
}

// A save that must not replace: the name is refused as the file is put in place, whatever
// stands there by then, and only the finished file ever gets the name.
TEST_F(MemoryFile, ASaveThatKeepsExistingFilesRefusesATakenNameAtTheLastStep) {
    const QString fresh = path(QStringLiteral("fresh.txt"));
    ASSERT_EQ(save(fresh, m_settings, ExistingFile::Keep), std::nullopt);
    EXPECT_EQ(readBytes(fresh), formatMemoryFile(m_settings));
    // The same rights as a file that a replacing save creates, not a temporary file's.
    const QString replaced = path(QStringLiteral("replaced.txt"));
    // Created under a new name in the default Replace mode, as the reference for the permissions a
    // newly saved file should get.
    ASSERT_EQ(save(replaced, m_settings), std::nullopt);
    EXPECT_EQ(QFileInfo(fresh).permissions(), QFileInfo(replaced).permissions());

    const struct {
        const char *what;
        std::function<bool(const QString &)> make;
    } cases[] = {
        {"a file", [](const QString &p) { return writeBytes(p, "theirs"); }},
        {"a link to a file",
         [this](const QString &p) {
             return writeBytes(path(QStringLiteral("target")), "theirs") &&
                    QFile::link(path(QStringLiteral("target")), p);
         }},
        {"a link to nothing",
         [this](const QString &p) { return QFile::link(path(QStringLiteral("nowhere")), p); }},
    };
    // All cases use the name taken.txt, so what the previous case left there is removed first.
    // Removing a link takes away the link and not its target, which is why "target" is removed
    // separately. On the first pass there is nothing to remove, and the results are ignored.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QString target = path(QStringLiteral("taken.txt"));
        QFile::remove(target);
        QFile::remove(path(QStringLiteral("target")));
        ASSERT_TRUE(c.make(target));
        // Listed once the name is taken, so that an equal listing afterwards shows that the save
        // neither removed the entry nor added one.
        const QStringList before = entries();
        EXPECT_EQ(save(target, m_settings, ExistingFile::Keep),
                  QStringLiteral("Cannot write \"%1\": a file of that name exists, so it was "
                                 "left as it is and nothing was saved")
                      .arg(target));
        EXPECT_EQ(entries(), before) << "the temporary file was left behind";
        // QFileInfo::exists() follows links, so it is false for the link to nothing, which has no
        // contents to compare. The other two cases must still read "theirs".
        if (QFileInfo(target).exists()) {
            EXPECT_EQ(readBytes(target), "theirs");
        }
    }
}

// What the file cannot carry is refused whole, naming where it is, instead of written as '?'.
TEST_F(MemoryFile, SaveRefusesTextsTheFileCannotCarry) {
    // `change` spoils one value in an otherwise valid table, `place` is where the failure must
    // point, and `reason` is how the message must end.
    struct Case {
        const char *what;
        std::function<void(ChargerSettings &)> change;
        Place place;
        QString reason;
    };
    // Latin-1 ends at U+00FF, so all three characters are out of range. U+1F50B takes two UTF-16
    // units in a QString but must be reported as one character. U+202E is invisible, so the
    // message gives only its number. The last case has no unstorable character: 70000 digits plus
    // 384 bytes for the rest make 70384, above the limit of 65536, and as no single cell is blamed
    // the place is the whole table.
    const Case cases[] = {
        {"euro sign in a cell",
         [](ChargerSettings &s) { s.memories[3].current = QStringLiteral("8\u20AC0"); },
         Place::memoryValue(3, MemoryField::Current),
         QStringLiteral(
             "the text of memory 3 in column \"Current (mA)\" holds \"\u20AC\" (U+20AC), "
             "which a Latin-1 file cannot store")},
        {"character beyond the first plane",
         [](ChargerSettings &s) { s.memories[0].type = QString::fromUcs4(U"Li\U0001F50B"); },
         Place::memoryValue(0, MemoryField::Type),
         QStringLiteral("the text of memory 0 in column \"Type\" holds \"%1\" (U+1F50B), which a "
                        "Latin-1 file cannot store")
             .arg(QString::fromUcs4(U"\U0001F50B"))},
        {"invisible character in a calibration field",
         [](ChargerSettings &s) { s.calibration.mV = QStringLiteral("4\u202E88"); },
         Place::calibration(CalibrationField::MilliVolts),
         QStringLiteral("the field \"mV/AD calibration\" holds U+202E, which a Latin-1 file "
                        "cannot store")},
        {"texts too long to load again",
         [](ChargerSettings &s) { s.memories[9].time = QString(70000, QLatin1Char('9')); },
         Place::table(),
         QStringLiteral("the texts make a file of 70384 bytes, more than a memory file can hold "
                        "(at most 65536)")},
    };
    const QString file = path(QStringLiteral("charger.txt"));
    const QByteArray old = "the old contents\r\n";
    ASSERT_TRUE(writeBytes(file, old));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh table for each case, so that the fault of one case does not carry over into the
        // next.
        ChargerSettings settings = tenMemories();
        c.change(settings);
        EXPECT_EQ(save(file, settings),
                  QStringLiteral("Cannot write \"%1\": %2").arg(file, c.reason));
        // The failure names the value at fault, so the window can point at it.
        EXPECT_EQ(saveMemoryFile(file, settings)->place, c.place);
        EXPECT_EQ(readBytes(file), old);
        // The refusal must not leave a second file in the folder either.
        EXPECT_EQ(entries(), QStringList{QStringLiteral("charger.txt")});
    }
}

// The disk that fills up under a save: the system's reason is given and the old file stays whole.
TEST_F(MemoryFile, SaveOntoAFullFileSystemKeepsTheOldFile) {
    const QString folder = path(QStringLiteral("full"));
    ASSERT_TRUE(QDir().mkdir(folder));
    // The object lives until the test ends, so the file system is still there for the checks after
    // the saves.
    FullFileSystem disk;
    std::string why;
    if (!disk.mount(folder, &why))
        GTEST_SKIP() << why;
    const QString file = folder + QStringLiteral("/charger.txt");
    const QByteArray old = "the old contents\r\n";
    // The old file must be written while there is still room, that is, after the mount and before
    // fill().
    ASSERT_TRUE(writeBytes(file, old));
    ASSERT_TRUE(disk.fill());

    EXPECT_EQ(save(file, m_settings),
              QStringLiteral("Cannot write \"%1\": No space left on device").arg(file));
    EXPECT_EQ(readBytes(file), old);
    // A new name on the full disk leaves no empty file behind either.
    const QString fresh = folder + QStringLiteral("/new.txt");
    EXPECT_EQ(save(fresh, m_settings),
              QStringLiteral("Cannot write \"%1\": No space left on device").arg(fresh));
    // "filler" belongs to the setup. entryList() sorts by name, so the expected list is in that
    // order, and new.txt must not appear in it.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files),
              (QStringList{QStringLiteral("charger.txt"), QStringLiteral("filler")}));
}

// A write the system refuses without a full disk, as a file-size limit does: the same outcome,
// on any machine.
TEST_F(MemoryFile, SaveOverAFileSizeLimitKeepsTheOldFile) {
    const QString file = path(QStringLiteral("charger.txt"));
    const QByteArray old = "the old contents\r\n";
    // Written before the limit is set, so that the limit affects only the save.
    ASSERT_TRUE(writeBytes(file, old));

    std::optional<QString> error;
    {
        // Beyond the limit a write fails with EFBIG instead of ending the process.
        const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        // The original limits are kept so that they can be put back right after the save, before
        // anything else in the process writes a file.
        rlimit previous{};
        ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &previous), 0);
        rlimit limit = previous;
        // Only the soft limit is lowered. An unprivileged process may raise that again up to the
        // hard limit, which makes the restoring call possible. The formatted table is longer than
        // 100 bytes, so the save runs into the limit partway.
        limit.rlim_cur = 100;
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
        error = save(file, m_settings);
        ::setrlimit(RLIMIT_FSIZE, &previous);
        std::signal(SIGXFSZ, previousHandler);
    }
    EXPECT_EQ(error, QStringLiteral("Cannot write \"%1\": File too large").arg(file));
    EXPECT_EQ(readBytes(file), old);
    EXPECT_EQ(entries(), QStringList{QStringLiteral("charger.txt")});
}

// Only a regular file of memory-file size is read; nothing else is opened or read into memory.
// The alarm ends the test if a load ever waits on a FIFO or reads an endless device again.
TEST_F(MemoryFile, LoadReadsOnlyASmallRegularFile) {
    // Unlike the table for saving, this one holds complete paths, so that it can name /dev/zero
    // outside the test folder. An empty `make` means there is nothing to create.
    struct Case {
        const char *what;
        QString path;
        std::function<bool(const QString &)> make;
        QString reason;
    };
    // Returns a maker for a file of the given size. resize() extends the file without the test
    // having to supply the bytes, which keeps the 300 MB case quick.
    const auto regularOf = [](qint64 size) {
        return [size](const QString &p) {
            QFile file(p);
            return file.open(QIODevice::WriteOnly) && file.resize(size);
        };
    };
    // 65537 is one byte above the limit of 65536 and pins the boundary from above;
    // LoadTakesAFileOfExactlyTheLimit pins it from below.
    const Case cases[] = {
        {"FIFO without a writer", path(QStringLiteral("fifo")), makeFifo,
         QStringLiteral("it is a FIFO (named pipe), not a regular file")},
        {"endless device",
         QStringLiteral("/dev/zero"),
         {},
         QStringLiteral("it is a device, not a regular file")},
        {"folder", path(QStringLiteral("folder")), [](const QString &p) { return QDir().mkdir(p); },
         QStringLiteral("it is a folder, not a file")},
        {"socket", path(QStringLiteral("socket")), makeSocket,
         QStringLiteral("it is a socket, not a regular file")},
        {"one byte over the limit", path(QStringLiteral("large.txt")), regularOf(65537),
         QStringLiteral("it holds 65537 bytes, more than a memory file can (at most 65536)")},
        {"300 MB", path(QStringLiteral("huge.txt")), regularOf(300'000'000),
         QStringLiteral("it holds 300000000 bytes, more than a memory file can (at most 65536)")},
        {"empty name", QString(), {}, QStringLiteral("no file name was given")},
    };
    ::alarm(10);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        if (c.make && !c.make(c.path)) {
            ADD_FAILURE() << "cannot make a " << c.what << " here";
            continue;
        }
        EXPECT_EQ(load(c.path, m_settings),
                  QStringLiteral("Cannot read \"%1\": %2").arg(c.path, c.reason));
        // Checked after each refusal, so a case that alters the table is reported under its own
        // trace.
        expectUntouched();
    }
    ::alarm(0);
}

TEST_F(MemoryFile, LoadTakesAFileOfExactlyTheLimit) {
    const QString file = path(QStringLiteral("padded.txt"));
    ChargerSettings padded;
    // All ten rows must exist before measuring, since the padding goes into one of them and the
    // measured size has to be that of a complete table.
    padded.memories.resize(kMemoryCount);
    // The size of the table with empty texts is what the format itself costs. Each 'x' takes one
    // byte in Latin-1, so filling the remainder with them brings the file to the limit exactly.
    const qsizetype padding = kMaxMemoryFileBytes - formatMemoryFile(padded).size();
    padded.memories[0].type = QString(padding, QLatin1Char('x'));
    const QByteArray bytes = formatMemoryFile(padded);
    // Confirms that calculation; if the format ever adds bytes that depend on the text, the test
    // stops here instead of testing a different size.
    ASSERT_EQ(bytes.size(), kMaxMemoryFileBytes);
    ASSERT_TRUE(writeBytes(file, bytes));
    EXPECT_EQ(load(file, m_settings), std::nullopt);
    EXPECT_EQ(m_settings.memories.size(), 10);
    // The long text must come back whole, which shows that a file at the limit is not cut while
    // reading.
    EXPECT_EQ(m_settings.memories[0].type, padded.memories[0].type);
}

} // namespace
} // namespace velmora
