#pragma once

#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <sys/mount.h>

#include <string>

namespace velk::test {

// The file systems a LoopDisk can hold: ext4 and btrfs through the kernel,
// NTFS through ntfs-3g (FUSE), as Debian mounts a dual-boot data partition.
enum class DiskFormat { Ext4, Btrfs, Ntfs };

// A fresh disk of `megabytes` (0: the smallest the file system takes) in the
// image file `image`, mounted at the folder `target` (the suite runs as
// root) for as long as the object lives. A loop device goes with the last
// unmount; ntfs-3g reads the image itself and ends with its unmount.
class LoopDisk {
public:
    LoopDisk(const QString& image, const QString& target, DiskFormat format = DiskFormat::Ext4, int megabytes = 0)
        : m_target(QFile::encodeName(target))
    {
        // btrfs refuses a device under about 110 MB; the image is sparse, so
        // its size costs nothing until written.
        const int size = megabytes > 0 ? megabytes : format == DiskFormat::Btrfs ? 128 : 8;
        QFile file(image);
        if (!file.open(QIODevice::WriteOnly) || !file.resize(qint64(size) << 20)) {
            m_error = "cannot make the image";
            return;
        }
        file.close();
        switch (format) {
        case DiskFormat::Ext4:
            m_ok = run("mkfs.ext4", {"-q", image}) && run("mount", {"-o", "loop", image, target});
            break;
        case DiskFormat::Btrfs:
            m_ok = run("mkfs.btrfs", {"-q", image}) && run("mount", {"-o", "loop", image, target});
            break;
        case DiskFormat::Ntfs:
            m_ok = run("mkntfs", {"-F", "-f", "-q", image}) && run("ntfs-3g", {image, target});
            break;
        }
    }
    ~LoopDisk()
    {
        // A FUSE daemon ends with a plain unmount; a disk still busy goes
        // when the last user lets go.
        if (m_ok && ::umount2(m_target.constData(), 0) != 0)
            ::umount2(m_target.constData(), MNT_DETACH);
    }
    LoopDisk(const LoopDisk&) = delete;
    LoopDisk& operator=(const LoopDisk&) = delete;

    bool ok() const { return m_ok; }
    const char* error() const { return m_error.c_str(); }

    // Whether this machine can mount a FUSE file system at all (containers
    // often lack the device).
    static bool fuseAvailable() { return QFile::exists(QStringLiteral("/dev/fuse")); }

    // Runs a tool for a disk (`btrfs subvolume create …`), its output kept
    // for error() when it fails.
    bool run(const char* program, const QStringList& arguments)
    {
        QProcess process;
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(QString::fromLatin1(program), arguments);
        const bool finished = process.waitForFinished(60000);
        if (finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0)
            return true;
        m_error = std::string(program) + " failed: " + process.readAll().trimmed().toStdString();
        return false;
    }

private:
    QByteArray m_target;
    bool m_ok = false;
    std::string m_error;
};

} // namespace velk::test
