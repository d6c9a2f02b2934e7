// Language packs, registered as start-up registers them. A pack that passes the check is
// registered, and every file the resource system finds in it, through its folders, reads
// whole and unpacked, and each of the program's tables it holds is a JSON object; a pack
// that fails is never registered.

#include "fuzzsupport.h"

#include "platform/filelimits.h"
#include "platform/resourcepackcheck.h"
#include "platform/resources.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>

namespace {
const QString PACK_ROOT = QStringLiteral(":/lang");
const char* const TABLES[] = {"strings.json", "menus.json",   "accelerators.json", "toolbars.json",
                              "dialogs.json", "cursors.json", "gridlayouts.json"};

// Reads every file of the registered pack; answers how many bytes they hold.
qint64 ReadEveryFile()
{
    qint64 unpacked = 0;
    QDirIterator files(PACK_ROOT, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        // A file for another language than the user's is listed but not found.
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QByteArray content = file.readAll();
        FuzzCheck(content.size() == file.size(), "a file of a checked pack did not read whole");
        unpacked += content.size();
    }
    return unpacked;
}

// Whether the pack's table, when it has one for the user's language, is a JSON object as
// the program parses it.
bool IsObjectOrNoFile(const QString& table)
{
    QFile file(PACK_ROOT + u'/' + table);
    if (!QFileInfo(file).isFile() || !file.open(QIODevice::ReadOnly))
        return true;
    return QJsonDocument::fromJson(file.readAll()).isObject();
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    InitFuzzEnvironment(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const ResourcePackFault fault = CheckResourcePack(QByteArrayView(data, qsizetype(size)), LANGUAGE_PACK_LIMITS).fault;
    const LanguagePackRegistration registration =
        RegisterLanguagePack(WriteFuzzFile(QStringLiteral("French.rcc"), data, size));
    FuzzCheck(registration.file == FileOpenStatus::ok, "the pack file could not be read");
    FuzzCheck(registration.pack.fault == fault, "the registration found another fault than the check");
    if (!registration) {
        FuzzCheck(!QFileInfo::exists(PACK_ROOT), "a refused pack was registered");
        return 0;
    }
    FuzzCheck(ReadEveryFile() <= MAX_LANGUAGE_PACK_UNPACKED_SIZE, "a checked pack unpacked beyond the limit");
    for (const char* table : TABLES) {
        FuzzCheck(IsObjectOrNoFile(QString::fromLatin1(table)), "a table of a checked pack is no JSON object");
        LookupResource(QString::fromLatin1(table), QStringLiteral("1"));
    }
    UnregisterLanguagePack();
    return 0;
}
