/*
 * Builds the one environment every fuzz target shares: an offscreen Qt application, a temporary
 * installation folder with profile and Symbol folders, a profile redirected into it, and a message
 * sink that answers IDOK and counts each message. The other functions read this state, so
 * InitFuzzEnvironment must run first, since g_folder stays null until it does.
 */
#include "fuzzsupport.h"

#include "document/kestrovadoc.h"
#include "platform/archive.h"
#include "platform/messages.h"
#include "platform/profile.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

namespace {
QTemporaryDir* g_folder = nullptr;
int g_messageCount = 0;
} // namespace

void InitFuzzEnvironment(int* argc, char*** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Alive for the whole run, as in the program.
    new QApplication(*argc, *argv);
    g_folder = new QTemporaryDir;
    const QDir root(g_folder->path());
    root.mkpath(QStringLiteral("profile"));
    root.mkpath(QStringLiteral("Symbol"));
    const QString machineFile = root.filePath(QStringLiteral("profile/machine.ini"));
    {
        QSettings machine(machineFile, QSettings::IniFormat);
        machine.setValue(QStringLiteral("Product/InstallDir"), g_folder->path());
    }
    RedirectProfile(root.filePath(QStringLiteral("profile/user.ini")), machineFile);
    SetMessageSink([](const MessageRequest&) {
        ++g_messageCount;
        return int(IDOK);
    });
}

QString FuzzFolder() { return g_folder->path(); }

QString WriteFuzzFile(const QString& relative, const std::uint8_t* data, std::size_t size)
{
    const QString path = QDir(FuzzFolder()).filePath(relative);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // Truncate drops the previous input's bytes when this one is shorter; a failed or partial
    // write aborts rather than let the target read the wrong file.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || file.write(reinterpret_cast<const char*>(data), qint64(size)) != qint64(size)) {
        std::fprintf(stderr, "cannot write the input file %s\n", qPrintable(path));
        std::abort();
    }
    return path;
}

int FuzzMessageCount() { return g_messageCount; }

void FuzzCheck(bool condition, const char* what)
{
    if (condition)
        return;
    std::fprintf(stderr, "contract broken: %s\n", what);
    std::abort();
}

QByteArray JobBytes(CKestrovaDoc& doc)
{
    CArchive archive = CArchive::ForStoring();
    doc.Serialize(archive);
    return archive.Data();
}
