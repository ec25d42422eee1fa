/*
 * Supplies Chinese and English wording for interface text that depends on the folder layout
 * reported by the Locations service. Each function gives macOS its own pair and every other layout
 * one generic pair. SystemWords picks the file manager wording once, when it is built.
 */
#include "ui/models/SystemWords.h"

#include "platform/core/ServiceRegistry.h"

namespace velk::models::systemwords {

// Asks the service registry on every call, so the answer is whatever layout Locations reports at
// that moment.
Layout currentLayout()
{
    return platform::core::service<platform::locations::Locations>()->layout();
}

WordPair revealInFileManager(Layout layout)
{
    if (layout == Layout::macOS)
        return {QStringLiteral("在 Finder 中显示"), QStringLiteral("Reveal in Finder")};
    return {QStringLiteral("在文件管理器中显示"), QStringLiteral("Show in File Manager")};
}

// On macOS the folder list is ignored and only /System is named. Otherwise the list is joined once
// per language: {"/usr", "/etc"} gives "/usr、/etc" in the Chinese text and "/usr, /etc" in the
// English. An empty list leaves the parentheses empty.
WordPair systemFilesNote(Layout layout, const QStringList& folders)
{
    if (layout == Layout::macOS) {
        return {QStringLiteral("其中包含 /System 系统目录。这些文件属于 macOS，删除可能导致系统或更新异常，而且经常会被系统保护而删不掉。"),
                QStringLiteral("Some files are in /System. They belong to macOS. Deleting them can break the system "
                               "or updates, and System Integrity Protection often blocks the deletion.")};
    }
    const QString zhList = folders.join(QStringLiteral("、"));
    const QString enList = folders.join(QStringLiteral(", "));
    return {QStringLiteral("其中包含系统目录（%1）中的文件。这些文件属于操作系统，删除可能导致系统或软件包更新异常。").arg(zhList),
            QStringLiteral("Some files are in system folders (%1). They belong to the operating system. Deleting them "
                           "can break the system or its package updates.")
                .arg(enList)};
}

// The macOS wording points to local snapshots under the system's storage settings; the other
// layouts also mention a program still holding a deleted file open.
WordPair heldSpaceAdvice(Layout layout)
{
    if (layout == Layout::macOS) {
        return {QStringLiteral("若仍不变，检查「系统设置 \u203a 储存空间」是否有本地快照占用。"),
                QStringLiteral("If it still doesn\u2019t change, check System Settings \u203a Storage for local snapshots.")};
    }
    return {QStringLiteral("若仍不变，检查是否有程序仍打开着已删除的文件，或是否有文件系统快照占用。"),
            QStringLiteral("If it still doesn\u2019t change, check for a program that still has a deleted file open, "
                           "or for a file system snapshot.")};
}

} // namespace velk::models::systemwords

namespace velk::models {

// The pair is fixed when the object is built; a later change of layout does not alter it.
SystemWords::SystemWords(QObject* parent)
    : QObject(parent)
    , m_reveal(systemwords::revealInFileManager(systemwords::currentLayout()))
{
}

} // namespace velk::models
