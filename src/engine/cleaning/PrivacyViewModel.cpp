/*
 * Keeps the privacy items on the main thread, mirrors them to the list model, and runs scans and
 * cleans on the executor's background queue. scan copies the items into a job that rescans each
 * one with PrivacyFileSafety::scanLocations and passes the copies back through toMain to
 * finishScan, which replaces m_items whole. clean copies cleanableItems, trashes their scanned
 * targets through the FileRemover service, and then finishClean publishes the failures and starts
 * a new scan. Each flag setter emits only on a real change, and also emits summaryChanged, because
 * canClean and the sizes depend on those flags.
 */
#include "engine/cleaning/PrivacyViewModel.h"

#include "engine/cleaning/PrivacyFileSafety.h"
#include "platform/core/Executor.h"
#include "platform/files/FileRemover.h"
#include "common/format/Formatting.h"
#include "platform/locations/Locations.h"
#include "platform/core/ServiceRegistry.h"

#include <QPointer>

namespace velk::cleaning {
namespace {

QString fileStyle(qint64 bytes)
{
    return fmt::byteCount(bytes, fmt::ByteStyle::File);
}

} // namespace

// m_model is given m_items, which the header declares first, so the list is already filled when
// the model is built.
PrivacyViewModel::PrivacyViewModel(QObject* parent)
    : QObject(parent)
    , m_items(PrivacyItem::allTargets())
    , m_model(m_items, this)
{
}

// ---- Derived state --------------------------------------------------------

qint64 PrivacyViewModel::totalFoundSize() const
{
    // Sums over every item, selected or not; an item whose scan failed contributes 0.
    qint64 total = 0;
    for (const PrivacyItem& item : m_items)
        total += item.totalSize;
    return total;
}

QString PrivacyViewModel::totalFoundSizeFormatted() const
{
    return fileStyle(totalFoundSize());
}

QList<PrivacyItem> PrivacyViewModel::cleanableItems() const
{
    // Returns copies, so a clean job can hold them while the user keeps editing the selection.
    QList<PrivacyItem> cleanable;
    for (const PrivacyItem& item : m_items) {
        if (item.isSelected && item.hasCleanableFiles())
            cleanable.append(item);
    }
    return cleanable;
}

bool PrivacyViewModel::canClean() const
{
    // Needs a finished scan and no running job; while a rescan runs, hasScanned is false, so this
    // stays false.
    return m_hasScanned && !m_isScanning && !m_isCleaning && !cleanableItems().isEmpty();
}

qint64 PrivacyViewModel::selectedSize() const
{
    qint64 total = 0;
    for (const PrivacyItem& item : cleanableItems())
        total += item.totalSize;
    return total;
}

QString PrivacyViewModel::selectedSizeFormatted() const
{
    return fileStyle(selectedSize());
}

bool PrivacyViewModel::hasSelection() const
{
    return std::any_of(m_items.cbegin(), m_items.cend(), [](const PrivacyItem& i) { return i.isSelected; });
}

// ---- Selection ------------------------------------------------------------

void PrivacyViewModel::setAllSelected(bool selected)
{
    // Selecting all skips items with no files and always skips mail attachments; clearing
    // unselects every item. All rows are reported as changed either way.
    for (PrivacyItem& item : m_items)
        item.isSelected = selected && item.hasCleanableFiles() && !item.isMailAttachments();
    m_model.allRowsChanged();
    emit summaryChanged();
}

void PrivacyViewModel::setSelected(int row, bool selected)
{
    // A row out of range, or a request that changes nothing, emits no signals.
    if (row < 0 || row >= m_items.size() || m_items[row].isSelected == selected)
        return;
    m_items[row].isSelected = selected;
    m_model.rowChanged(row);
    emit summaryChanged();
}

// ---- Scanning -------------------------------------------------------------

void PrivacyViewModel::scan()
{
    if (m_isScanning || m_isCleaning)
        return;
    setIsScanning(true);
    // Cleared for the whole scan, so old results cannot enable cleaning before the new ones
    // arrive.
    setHasScanned(false);

    const QPointer<PrivacyViewModel> self(this);
    const std::shared_ptr<const platform::locations::Locations> locations = platform::core::service<platform::locations::Locations>();
    platform::core::Executor* executor = platform::core::service<platform::core::Executor>().get();
    // The job works on its own copy of m_items, so the list the model shows is never touched off
    // the main thread.
    executor->run(platform::core::Priority::UserInitiated, [self, executor, locations, items = m_items]() mutable {
        // Each item is reset before it is scanned, so a failed scan leaves no stale targets or
        // sizes behind.
        for (PrivacyItem& item : items) {
            item.scannedTargets.clear();
            item.totalSize = 0;
            item.itemCount = 0;
            item.scanError.reset();
            item.scanErrorEn.reset();
            item.didScan = true;
            PrivacyFileSafety::ScanResult result = PrivacyFileSafety::scanLocations(item.paths, *locations);
            // A target that fails is unselected and keeps only its message, in both languages.
            if (result.failure) {
                item.scanError = result.failure->text();
                item.scanErrorEn = result.failure->textEn();
                item.isSelected = false;
                continue;
            }
            item.scannedTargets = std::move(result.targets);
            item.totalSize = result.size;
            item.itemCount = int(item.scannedTargets.size());
        }
        // The rescanned copies are moved into a callback that toMain runs on the main thread with
        // self.
        executor->toMain(self, [self, items = std::move(items)]() mutable { self->finishScan(std::move(items)); });
    });
}

// The scan's copies replace the items whole: selections made while it ran
// give way to the ones it started with.
void PrivacyViewModel::finishScan(QList<PrivacyItem> scanned)
{
    m_items = std::move(scanned);
    m_model.allRowsChanged();
    emit summaryChanged();
    setIsScanning(false);
    setHasScanned(true);
}

// ---- Cleaning -------------------------------------------------------------

void PrivacyViewModel::clean()
{
    if (!canClean())
        return;
    // hasScanned stays true; canClean is held false by isCleaning instead.
    setIsCleaning(true);

    const QPointer<PrivacyViewModel> self(this);
    const std::shared_ptr<platform::files::FileRemover> remover = platform::core::service<platform::files::FileRemover>();
    platform::core::Executor* executor = platform::core::service<platform::core::Executor>().get();
    // The selection is fixed when the job starts; changes made during the clean have no effect on
    // it.
    executor->run(platform::core::Priority::UserInitiated, [self, executor, remover, items = cleanableItems()] {
        QList<RemovalFailure> failures;
        for (const PrivacyItem& item : items) {
            // Each item's files come from its last scan; failures from all items are collected
            // into one list.
            failures << PrivacyFileSafety::clean(item.scannedTargets,
                                                 [&remover](const QString& path) { return remover->moveToTrash(path); });
        }
        executor->toMain(self, [self, failures] { self->finishClean(failures); });
    });
}

void PrivacyViewModel::finishClean(const QList<RemovalFailure>& failures)
{
    // isCleaning must be cleared before scan() is called, or scan's guard would return and skip
    // the rescan.
    setFailures(failures);
    setIsCleaning(false);
    scan();
}

// ---- Published flags ------------------------------------------------------

void PrivacyViewModel::clearFailures()
{
    setFailures({});
}

void PrivacyViewModel::setFailures(const QList<RemovalFailure>& failures)
{
    // An identical list emits nothing, so clearing an empty list is silent.
    if (m_failures == failures)
        return;
    m_failures = failures;
    emit failureCountChanged();
}

void PrivacyViewModel::setIsScanning(bool value)
{
    if (m_isScanning == value)
        return;
    m_isScanning = value;
    emit isScanningChanged();
    emit summaryChanged();
}

void PrivacyViewModel::setIsCleaning(bool value)
{
    if (m_isCleaning == value)
        return;
    m_isCleaning = value;
    emit isCleaningChanged();
    emit summaryChanged();
}

void PrivacyViewModel::setHasScanned(bool value)
{
    if (m_hasScanned == value)
        return;
    m_hasScanned = value;
    emit hasScannedChanged();
    emit summaryChanged();
}

} // namespace velk::cleaning
