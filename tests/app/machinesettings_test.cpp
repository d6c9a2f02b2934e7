// The machine settings name the installation folder and the language pack. They are read
// whatever the system's temporary folder is: not a folder, read-only, full, or one where
// another user puts a pipe at the name of every new file.

#include "apptest.h"
#include "foundation/apppaths.h"
#include "platform/profile.h"
#include "platform/resources.h"
#include "resources/stringids.h"
#include "support/languagepack.h"

#include <QDir>
#include <QFile>
#include <QStringList>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

enum class TempFolderKind {
    plainFile,          // TMPDIR names a regular file
    readOnly,           // nothing can be created in the folder
    full,               // the folder's file system has no room left
    pipesOverNewFiles,  // every new file there is replaced by a pipe at once
};

const char* KindName(TempFolderKind kind)
{
    switch (kind) {
    case TempFolderKind::plainFile:
        return "a plain file";
    case TempFolderKind::readOnly:
        return "a read-only folder";
    case TempFolderKind::full:
        return "a full folder";
    case TempFolderKind::pipesOverNewFiles:
        return "a folder where pipes replace new files";
    }
    return "?";
}

// How long a read may wait on one of the pipes before it gets a writer (which ends the
// wait), and how often the folder is watched.
constexpr auto PIPE_WRITER_AFTER = std::chrono::seconds(2);
constexpr int WATCH_MS = 20;

// Pipes renamed over every regular file made in a folder, as another user may do in a
// temporary folder without the sticky bit. A read that waits on one of them is freed by a
// writer that comes and goes, and is recorded.
class PipeRenamer {
public:
    PipeRenamer(const QString& folder, const QString& pipeFolder) : m_folder(folder), m_pipeFolder(pipeFolder)
    {
        m_inotify = inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
        if (m_inotify >= 0 && inotify_add_watch(m_inotify, QFile::encodeName(folder).constData(), IN_CREATE) >= 0)
            m_thread = std::thread([this] { Watch(); });
    }
    ~PipeRenamer()
    {
        m_done = true;
        if (m_thread.joinable())
            m_thread.join();
        if (m_inotify >= 0)
            close(m_inotify);
    }
    PipeRenamer(const PipeRenamer&) = delete;
    PipeRenamer& operator=(const PipeRenamer&) = delete;

    bool Watching() const { return m_thread.joinable(); }
    // The regular files that were made in the folder, each now a pipe.
    QStringList Replaced() const
    {
        const std::lock_guard lock(m_mutex);
        return m_replaced;
    }
    // Whether a read waited on a pipe until it was given a writer.
    bool SteppedIn() const { return m_steppedIn; }

private:
    struct Pipe {
        QByteArray path;
        std::chrono::steady_clock::time_point placed;
    };

    void Watch()
    {
        std::vector<Pipe> pipes;
        pollfd watch{m_inotify, POLLIN, 0};
        while (!m_done) {
            if (poll(&watch, 1, WATCH_MS) > 0)
                ReplaceNewFiles(pipes);
            for (const Pipe& pipe : pipes) {
                if (std::chrono::steady_clock::now() - pipe.placed < PIPE_WRITER_AFTER)
                    continue;
                // Opening for writing without waiting succeeds only while a reader waits.
                const int writer = open(pipe.path.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                if (writer >= 0) {
                    close(writer);
                    m_steppedIn = true;
                }
            }
        }
    }

    void ReplaceNewFiles(std::vector<Pipe>& pipes)
    {
        alignas(inotify_event) char events[4096];
        const ssize_t length = read(m_inotify, events, sizeof events);
        for (ssize_t at = 0; at < length;) {
            const auto* event = reinterpret_cast<const inotify_event*>(events + at);
            at += ssize_t(sizeof(inotify_event) + event->len);
            const QString name = QFile::decodeName(QByteArray(event->name));
            const QByteArray path = QFile::encodeName(QDir(m_folder).filePath(name));
            struct stat status {};
            if (event->len == 0 || lstat(path.constData(), &status) != 0 || !S_ISREG(status.st_mode))
                continue;
            const QByteArray pipe = QFile::encodeName(QDir(m_pipeFolder).filePath(QString::number(pipes.size())));
            if (mkfifo(pipe.constData(), 0600) != 0 || rename(pipe.constData(), path.constData()) != 0)
                continue;
            pipes.push_back({path, std::chrono::steady_clock::now()});
            const std::lock_guard lock(m_mutex);
            m_replaced.append(name);
        }
    }

    QString m_folder;
    QString m_pipeFolder;
    int m_inotify = -1;
    std::atomic<bool> m_done = false;
    std::atomic<bool> m_steppedIn = false;
    mutable std::mutex m_mutex;
    QStringList m_replaced;
    std::thread m_thread;
};

// TMPDIR pointed at a temporary folder of the kind while the object lives. A read-only or
// full folder is a small file system mounted for the superuser, whom permission bits do not
// stop; another user gets a folder without write permission, and no full one.
class UnusableTempFolder {
public:
    UnusableTempFolder(TempFolderKind kind, const QString& root)
        : m_path(QDir(root).filePath(QStringLiteral("tmp"))), m_savedTmpDir(qgetenv("TMPDIR"))
    {
        QDir().mkpath(root);
        if (kind == TempFolderKind::plainFile) {
            QFile file(m_path);
            m_made = file.open(QIODevice::WriteOnly);
        } else {
            m_made = QDir().mkpath(m_path) && Prepare(kind, root);
        }
        qputenv("TMPDIR", QFile::encodeName(m_path));
    }
    ~UnusableTempFolder()
    {
        m_renamer.reset();
        if (m_mounted)
            umount2(QFile::encodeName(m_path).constData(), MNT_DETACH);
        chmod(QFile::encodeName(m_path).constData(), 0700);
        if (m_savedTmpDir.isNull())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", m_savedTmpDir);
    }
    UnusableTempFolder(const UnusableTempFolder&) = delete;
    UnusableTempFolder& operator=(const UnusableTempFolder&) = delete;

    // False when a folder of the kind cannot be made here.
    bool Made() const { return m_made; }
    const PipeRenamer* Renamer() const { return m_renamer.get(); }

private:
    bool Prepare(TempFolderKind kind, const QString& root)
    {
        const QByteArray path = QFile::encodeName(m_path);
        switch (kind) {
        case TempFolderKind::plainFile:
            break;
        case TempFolderKind::readOnly:
            if (geteuid() != 0)
                return chmod(path.constData(), 0555) == 0;
            return Mount(MS_RDONLY);
        case TempFolderKind::full:
            return geteuid() == 0 && Mount(0) && Fill();
        case TempFolderKind::pipesOverNewFiles: {
            const QString pipes = QDir(root).filePath(QStringLiteral("pipes"));
            if (!QDir().mkpath(pipes))
                return false;
            m_renamer = std::make_unique<PipeRenamer>(m_path, pipes);
            return m_renamer->Watching();
        }
        }
        return true;
    }
    bool Mount(unsigned long flags)
    {
        m_mounted = mount("tmpfs", QFile::encodeName(m_path).constData(), "tmpfs", flags, "size=4k,mode=0777") == 0;
        return m_mounted;
    }
    // Writes until the file system has no room left.
    bool Fill() const
    {
        QFile filler(QDir(m_path).filePath(QStringLiteral("filler")));
        if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            return false;
        const QByteArray block(1024, 'x');
        while (filler.write(block) == block.size()) {
        }
        return true;
    }

    QString m_path;
    QByteArray m_savedTmpDir;
    bool m_made = false;
    bool m_mounted = false;
    std::unique_ptr<PipeRenamer> m_renamer;
};

class MachineSettingsTest : public AppTest {};

// The installation folder that the settings name (not the test program's own folder) and
// the language pack they name are used at every start, whatever the temporary folder.
TEST_F(MachineSettingsTest, TheStartReadsThemWhateverTheTemporaryFolder)
{
    ASSERT_TRUE(BuildLanguagePack(
        {{QStringLiteral("strings.json"), QStringLiteral(R"({"%1": "Prêt"})").arg(IDS_IDLE_MESSAGE).toUtf8()}},
        m_installation.Path(QStringLiteral("French.rcc"))));
    m_installation.SetMachineValue(QStringLiteral("Language"), QStringLiteral("French.rcc"));
    ASSERT_NE(QDir(m_installation.Root()).canonicalPath(), QDir(QCoreApplication::applicationDirPath()).canonicalPath());
    std::string notMade;
    for (const TempFolderKind kind : {TempFolderKind::plainFile, TempFolderKind::readOnly, TempFolderKind::full,
                                      TempFolderKind::pipesOverNewFiles}) {
        SCOPED_TRACE(KindName(kind));
        const UnusableTempFolder temp(kind, m_installation.Path(QStringLiteral("temporary%1").arg(int(kind))));
        if (!temp.Made()) {
            notMade += std::string(notMade.empty() ? "" : ", ") + KindName(kind);
            continue;
        }
        const std::size_t before = m_messages.Ids().size();
        EXPECT_TRUE(Start());
        const std::vector<int> ids = m_messages.Ids();
        EXPECT_EQ(std::vector<int>(ids.begin() + qsizetype(before), ids.end()), std::vector<int>{});
        EXPECT_EQ(g_appPaths.GetInstallDir().toStdString(), m_installation.Root().toStdString());
        EXPECT_EQ(LoadString(IDS_IDLE_MESSAGE).toStdString(), "Prêt");
        Stop();
        if (const PipeRenamer* renamer = temp.Renamer()) {
            EXPECT_EQ(renamer->Replaced().join(u' ').toStdString(), "") << "the start made files in the temporary folder";
            EXPECT_FALSE(renamer->SteppedIn()) << "the start waited on a pipe";
        }
    }
    if (!notMade.empty())
        GTEST_SKIP() << "only the superuser can mount the file systems of " << notMade << " here";
}

} // namespace
