#pragma once

#include <QFile>
#include <QProcess>
#include <QString>

#include <sys/mount.h>

namespace velk::test {

// A fresh ext4 disk of `megabytes` in the image file `image`, loop-mounted
// at the folder `target` (the suite runs as root) for as long as the object
// lives. The loop device goes with the last unmount.
class LoopDisk {
public:
    LoopDisk(const QString& image, const QString& target, int megabytes = 8)
        : m_target(QFile::encodeName(target))
    {
        QFile file(image);
        if (!file.open(QIODevice::WriteOnly) || !file.resize(qint64(megabytes) << 20)) {
            m_error = "cannot make the image";
            return;
        }
        file.close();
        if (QProcess::execute(QStringLiteral("mkfs.ext4"), {QStringLiteral("-q"), image}) != 0) {
            m_error = "mkfs.ext4 failed";
            return;
        }
        m_ok = QProcess::execute(QStringLiteral("mount"), {QStringLiteral("-o"), QStringLiteral("loop"), image, target}) == 0;
        if (!m_ok)
            m_error = "mount -o loop failed";
    }
    ~LoopDisk()
    {
        if (m_ok)
            ::umount2(m_target.constData(), MNT_DETACH);
    }
    LoopDisk(const LoopDisk&) = delete;
    LoopDisk& operator=(const LoopDisk&) = delete;

    bool ok() const { return m_ok; }
    const char* error() const { return m_error; }

private:
    QByteArray m_target;
    bool m_ok = false;
    const char* m_error = "";
};

} // namespace velk::test
