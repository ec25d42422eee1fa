#pragma once

#include "support/TempTree.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <memory>
#include <optional>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace velk::test {

// A folder made below a system area for one test (the suite runs as root in
// CI), with that area's folder made too when it is missing; both go
// afterwards, and nothing else there is touched. Tests run side by side in
// several processes, so one area is used by one test at a time (a lock file
// per area in the temporary folder): the test that made a missing area is
// then the one that removes it.
class SystemAreaFolder {
public:
    explicit SystemAreaFolder(const QString& area)
        : m_area(area)
        , m_lock(lockFor(area))
        , m_madeArea(!QDir(area).exists() && QDir().mkpath(area))
        , m_dir(std::make_unique<QTemporaryDir>(area + "/velk-test-XXXXXX"))
    {
        m_dir->setAutoRemove(false);
    }
    ~SystemAreaFolder()
    {
        if (m_dir->isValid())
            removeNativeTree(QFile::encodeName(m_dir->path()));
        m_dir.reset();
        if (m_madeArea)
            QDir().rmdir(m_area);
        if (m_lock >= 0)
            ::close(m_lock);
    }
    SystemAreaFolder(const SystemAreaFolder&) = delete;
    SystemAreaFolder& operator=(const SystemAreaFolder&) = delete;

    bool isValid() const { return m_lock >= 0 && m_dir->isValid(); }
    QString path() const { return m_dir->path(); }

private:
    // Waits until no other test uses `area`; the descriptor holding the lock.
    static int lockFor(const QString& area)
    {
        const QString name = QDir::tempPath() + "/velk-test-area" + QString(area).replace(u'/', u'-') + ".lock";
        const int fd = ::open(QFile::encodeName(name).constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0 && ::flock(fd, LOCK_EX) != 0) {
            ::close(fd);
            return -1;
        }
        return fd;
    }

    QString m_area;
    int m_lock;
    bool m_madeArea;
    std::unique_ptr<QTemporaryDir> m_dir;
};

// Where a home really lies and how HOME reaches it, as distributions and
// users lay homes out.
enum class HomeLayout {
    LinkIntoVarHome,   // HOME=/home/u, a link to /var/home/u (Fedora's atomic desktops)
    UsersFolderLink,   // HOME=/home/u with /home itself a link to /var/home
    InVarHome,         // HOME=/var/home/u
    LinkToAnotherDisk, // HOME=/home/ana, a link to /data/ana
    InSrv,             // HOME=/srv/w, no link
};

inline const char* nameOf(HomeLayout layout)
{
    switch (layout) {
    case HomeLayout::LinkIntoVarHome: return "a home linked into /var/home";
    case HomeLayout::UsersFolderLink: return "the users folder a link to /var/home";
    case HomeLayout::InVarHome: return "a home in /var/home";
    case HomeLayout::LinkToAnotherDisk: return "a home linked to another disk";
    case HomeLayout::InSrv: return "a home in /srv";
    }
    return "";
}

inline constexpr HomeLayout kHomeLayouts[] = {HomeLayout::LinkIntoVarHome, HomeLayout::UsersFolderLink,
                                              HomeLayout::InVarHome, HomeLayout::LinkToAnotherDisk,
                                              HomeLayout::InSrv};

// One home laid out as `layout` says: `home` is HOME's spelling, `realHome`
// where it really lies. Links and the other disk's folder live in a
// temporary tree; homes in a system area are folders of their own there.
class LaidOutHome {
public:
    explicit LaidOutHome(HomeLayout layout)
    {
        switch (layout) {
        case HomeLayout::LinkIntoVarHome:
            m_area.emplace(QStringLiteral("/var/home"));
            m_realHome = m_area->path();
            m_home = m_tree.link("home/u", m_realHome);
            break;
        case HomeLayout::UsersFolderLink:
            m_area.emplace(QStringLiteral("/var/home"));
            m_realHome = m_area->path();
            m_home = m_tree.link("home", QStringLiteral("/var/home")) + m_realHome.mid(m_realHome.lastIndexOf(u'/'));
            break;
        case HomeLayout::InVarHome:
            m_area.emplace(QStringLiteral("/var/home"));
            m_home = m_realHome = m_area->path();
            break;
        case HomeLayout::LinkToAnotherDisk:
            m_realHome = m_tree.dir("data/ana");
            m_home = m_tree.link("home/ana", m_realHome);
            break;
        case HomeLayout::InSrv:
            m_area.emplace(QStringLiteral("/srv"));
            m_home = m_realHome = m_area->path();
            break;
        }
    }

    bool isValid() const { return m_tree.isValid() && (!m_area || m_area->isValid()); }
    // HOME as the user's session spells it.
    QString home() const { return m_home; }
    QString realHome() const { return m_realHome; }
    // A file of `size` bytes at `relative` below the home, made through its
    // real path; returns that real path.
    QString file(const QString& relative, qint64 size) const
    {
        const QString path = m_realHome + u'/' + relative;
        QDir().mkpath(QFileInfo(path).absolutePath());
        TempTree::writeFile(path, size);
        return path;
    }
    const TempTree& tree() const { return m_tree; }

private:
    TempTree m_tree;
    std::optional<SystemAreaFolder> m_area;
    QString m_home;
    QString m_realHome;
};

} // namespace velk::test
